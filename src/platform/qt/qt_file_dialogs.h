#pragma once
// The open and save dialogs as Qt's own file dialog (not the desktop's, whose
// patterns may match letter case, which survey file names do not respect).

#include <QFileDialog>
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

// The detail view's Size, Type and Date Modified columns as wide as their
// header's and their cells' texts in the dialog's font, the name column taking
// what room is left.
void FitDetailColumns(QFileDialog& box);

}  // namespace marquill::platform::qt
