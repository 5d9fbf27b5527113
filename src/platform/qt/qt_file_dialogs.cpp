/*
 * Runs a modal file dialog for an open or save request and returns the chosen path. Show sets the
 * box up from the request, with its filters rewritten by QtNameFilters and its columns sized by
 * FitDetailColumns, and only then runs it. An empty string means that nothing was chosen.
 */
#include "platform/qt/qt_file_dialogs.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>

#include "platform/qt/qt_text.h"
#include "platform/qt/qt_window_fit.h"

namespace marquill::platform::qt {

QStringList QtNameFilters(std::string_view filter) {
  const QStringList parts = ToQString(filter).split(u'|');
  QStringList filters;
  // Parts are taken in pairs: a last label without a pattern is dropped, and an empty filter,
  // split into one empty part, gives no filters.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString& label = parts[i];
    QString patterns = parts[i + 1];
    patterns.replace(u';', u' ');
    // "Text|*.txt;*.csv" becomes "Text (*.txt *.csv)", while "Text (*.txt)|*.txt" keeps its label
    // as it is.
    if (label.endsWith(u'(' + patterns + u')', Qt::CaseInsensitive)) {
      filters << label;
    } else {
      filters << label + QStringLiteral(" (") + patterns + QChar(u')');
    }
  }
  return filters;
}

void FitDetailColumns(QFileDialog& box) {
  // This view belongs to Qt's own dialog, so Show must set DontUseNativeDialog before calling
  // here.
  auto* view = box.findChild<QTreeView*>(QStringLiteral("treeView"));
  if (view == nullptr) return;
  QHeaderView* header = view->header();
  // Qt sizes these columns once, from sample texts measured without the cell's
  // margins, which cuts "317 bytes" and a date in the program's font; sized to
  // their texts, the names take the room left beside them.
  header->setStretchLastSection(false);
  header->setSectionResizeMode(0, QHeaderView::Stretch);
  for (int section = 1; section < header->count(); ++section) {
    header->setSectionResizeMode(section, QHeaderView::ResizeToContents);
  }
}

std::string QtFileDialogs::Show(FileDialogKind kind, const FileDialog& dialog) {
  QFileDialog box(ActiveOwner(), ToQString(dialog.Title), PathToQString(dialog.InitialFolder));
  box.setOption(QFileDialog::DontUseNativeDialog, true);
  const QStringList filters = QtNameFilters(dialog.Filter);
  if (!filters.isEmpty()) box.setNameFilters(filters);
  if (kind == FileDialogKind::Save) {
    box.setAcceptMode(QFileDialog::AcceptSave);
    box.setFileMode(QFileDialog::AnyFile);
    // The option is the flag reversed: without kDialogOverwritePrompt the box replaces a file
    // unasked.
    box.setOption(QFileDialog::DontConfirmOverwrite, (dialog.Flags & kDialogOverwritePrompt) == 0);
    if (!dialog.DefaultExtension.empty()) {
      box.setDefaultSuffix(ToQString(dialog.DefaultExtension));
    }
  } else {
    box.setAcceptMode(QFileDialog::AcceptOpen);
    box.setFileMode((dialog.Flags & kDialogFileMustExist) != 0 ? QFileDialog::ExistingFile
                                                               : QFileDialog::AnyFile);
  }
  FitDetailColumns(box);
  if (box.exec() != QDialog::Accepted) return {};
  const QStringList chosen = box.selectedFiles();
  return chosen.isEmpty() ? std::string() : PathFromQString(chosen.first());
}

}  // namespace marquill::platform::qt
