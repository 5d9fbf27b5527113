#include "platform/qt/qt_file_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QTimer>

#include "platform/qt/qt_text.h"
#include "support/test_support.h"

namespace marquill::platform::qt {
namespace {

TEST(QtFileDialogsTest, FiltersBecomeQtNameFilters) {
  struct Case {
    const char* filter;
    QStringList expected;
  };
  const Case cases[] = {
      {"KOVA Control Files (*.CTL)|*.CTL", {"KOVA Control Files (*.CTL)"}},
      {"Translation/Filter Files (*.TRN)|*.trn", {"Translation/Filter Files (*.TRN)"}},
      {"Available Point Numbers|Avail", {"Available Point Numbers (Avail)"}},
      {"Text|*.txt;*.csv|All|*.*", {"Text (*.txt *.csv)", "All (*.*)"}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(QtNameFilters(c.filter), c.expected) << c.filter;
}

// Answers the file dialog that is about to open with `name` typed in it, and
// records how it was set up.
void AnswerNextDialog(const QString& name, QFileDialog::AcceptMode* mode, QString* suffix) {
  QTimer::singleShot(0, [=] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    *mode = dialog->acceptMode();
    *suffix = dialog->defaultSuffix();
    if (name.isEmpty()) {
      dialog->reject();
    } else {
      dialog->selectFile(name);
      static_cast<QDialog*>(dialog)->accept();
    }
  });
}

TEST(QtFileDialogsTest, SaveAddsTheDefaultExtensionAndCancelGivesNothing) {
  test::TempFolder temp;
  QtFileDialogs dialogs;
  FileDialog dialog;
  dialog.Title = "Output to File:";
  dialog.Filter = "User-Defined ASCII Files (*.*)|*.*";
  dialog.InitialFolder = temp.Path();
  dialog.Flags = kDialogOverwritePrompt | kDialogHideReadOnly | kDialogPathMustExist;
  dialog.DefaultExtension = "txt";

  QFileDialog::AcceptMode mode{};
  QString suffix;
  AnswerNextDialog(ToQString(temp.File("points")), &mode, &suffix);
  EXPECT_EQ(dialogs.Show(FileDialogKind::Save, dialog), temp.File("points.txt"));
  EXPECT_EQ(mode, QFileDialog::AcceptSave);
  EXPECT_EQ(suffix, "txt");

  AnswerNextDialog({}, &mode, &suffix);
  dialog.DefaultExtension.clear();
  EXPECT_EQ(dialogs.Show(FileDialogKind::Open, dialog), "");
  EXPECT_EQ(mode, QFileDialog::AcceptOpen);
  EXPECT_EQ(suffix, "");
}

}  // namespace
}  // namespace marquill::platform::qt
