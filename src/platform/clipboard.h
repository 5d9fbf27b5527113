#pragma once
// The clipboard, as text.  The system clipboard on a display (Qt), a clipboard of
// the program's own without one and in tests.

#include <string>
#include <string_view>

#include "platform/service_slot.h"

namespace marquill::platform {

class ClipboardService {
 public:
  virtual ~ClipboardService() = default;
  // Replaces whatever the clipboard held with the text (Windows-1252 bytes, lines
  // separated by "\n").
  virtual void SetText(std::string_view text) = 0;
  // The clipboard's text; empty when it holds none.
  virtual std::string GetText() const = 0;
};

// A clipboard held in memory, shared by the windows of this program only.
class MemoryClipboard : public ClipboardService {
 public:
  void SetText(std::string_view text) override { text_ = text; }
  std::string GetText() const override { return text_; }

 private:
  std::string text_;
};

// The service in use; a MemoryClipboard until something else is installed.
ClipboardService& Clipboard();
// Installs a service (not owned) and returns the one it replaces; nullptr goes
// back to the memory one.
ClipboardService* InstallClipboard(ClipboardService* service);

using ScopedClipboard = ScopedService<ClipboardService, InstallClipboard>;

}  // namespace marquill::platform
