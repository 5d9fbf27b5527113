#pragma once
// The system clipboard, through Qt.

#include "platform/clipboard.h"

namespace marquill::platform::qt {

class QtClipboard : public ClipboardService {
 public:
  void SetText(std::string_view text) override;
  std::string GetText() const override;
};

}  // namespace marquill::platform::qt
