#pragma once
// The open and save dialogs as Qt's own file dialog (not the desktop's, whose
// patterns may match letter case, which survey file names do not respect).

#include <QStringList>
#include <string_view>

#include "platform/file_dialogs.h"

namespace marquill::platform::qt {

class QtFileDialogs : public FileDialogService {
 public:
  std::string Show(FileDialogKind kind, const FileDialog& dialog) override;
};

// The dialog's filter ("label|pattern|label|pattern") as Qt's name filters:
// "label (pattern)", or the label alone when it already ends in its pattern in
// parentheses.  Several patterns of one entry ("*.txt;*.csv") are separated by
// blanks.
QStringList QtNameFilters(std::string_view filter);

}  // namespace marquill::platform::qt
