#include "platform/qt/qt_file_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QMessageBox>
#include <QSettings>
#include <QStyle>
#include <QTimer>
#include <QTreeView>
#include <filesystem>

#include "platform/qt/form_design.h"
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

// The detail view of the open and save dialogs shows its Size, Type and Date
// Modified columns whole, header and cells, in the program's font: a column is
// as wide as its texts and the margins the style draws them within.
TEST(QtFileDialogsTest, DetailColumnsShowTheirTextsWhole) {
  test::TempFolder temp;
  test::WriteBytes(temp.File("points.txt"), std::string(317, 'x'));
  test::WriteBytes(temp.File("SITE SURVEY.CTL"), std::string(123456, 'x'));
  std::filesystem::create_directory(temp.File("Job Folder"));
  for (const FileDialogKind kind : {FileDialogKind::Open, FileDialogKind::Save}) {
    SCOPED_TRACE(kind == FileDialogKind::Open ? "open" : "save");
    // The columns as a dialog first shows them: Qt keeps their last widths and
    // resize modes in the user's settings, which would hide how it sizes them.
    QSettings(QSettings::UserScope, QStringLiteral("QtProject"))
        .remove(QStringLiteral("FileDialog/treeViewHeader"));
    int columnsChecked = 0;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      dialog->setViewMode(QFileDialog::Detail);
      auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
      ASSERT_NE(view, nullptr);
      // The folder is read in the background: wait for its three entries.
      const QAbstractItemModel* model = view->model();
      for (int tries = 0; tries < 500 && model->rowCount(view->rootIndex()) < 3; ++tries) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
      }
      ASSERT_EQ(model->rowCount(view->rootIndex()), 3);
      QApplication::processEvents();
      const QHeaderView* header = view->header();
      const QStyle* style = view->style();
      const int headerMargin = style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
      const int cellMargin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
      const QFontMetrics headerFont(header->font());
      const QFontMetrics cellFont(view->font());
      EXPECT_EQ(view->font().family(), DesignFont().family());
      for (int column = 1; column <= 3; ++column) {
        const QString title = model->headerData(column, Qt::Horizontal).toString();
        const int width = header->sectionSize(column);
        EXPECT_GE(width, headerFont.horizontalAdvance(title) + 2 * headerMargin) << FromQString(title);
        for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
          const QString text = model->index(row, column, view->rootIndex()).data().toString();
          EXPECT_GE(width, cellFont.horizontalAdvance(text) + 2 * cellMargin)
              << FromQString(title) << ": " << FromQString(text);
        }
        ++columnsChecked;
      }
      dialog->reject();
    });
    QtFileDialogs dialogs;
    FileDialog dialog;
    dialog.Title = "Open";
    dialog.Filter = "All Files (*.*)|*.*";
    dialog.InitialFolder = temp.Path();
    EXPECT_EQ(dialogs.Show(kind, dialog), "");
    EXPECT_EQ(columnsChecked, 3);
  }
}

// A dialog opens in a folder of any name and gives back the chosen file's path
// as the file system names it, so that the file is found.
TEST(QtFileDialogsTest, FoldersAndFilesOfAnyNameCrossAsTheFileSystemNamesThem) {
  struct Case {
    const char* folder;
    const char* file;
    FileDialogKind kind;
  };
  const Case cases[] = {
      {"Données", "CAFÉ.CTL", FileDialogKind::Open},
      {"東京", "αβ.PAC", FileDialogKind::Save},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    test::TempFolder temp;
    const std::string folder = temp.File(c.folder);
    std::filesystem::create_directory(folder);
    const std::string file = folder + "/" + c.file;
    if (c.kind == FileDialogKind::Open) test::WriteBytes(file, "PN:1\r\n");
    QString openedIn;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      openedIn = dialog->directory().absolutePath();
      // The name as the user sees it and picks it.  A dialog that cannot find
      // it says so in a box of its own, which is closed.
      dialog->selectFile(QString::fromUtf8(c.file));
      QTimer::singleShot(0, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
          box->reject();
        }
      });
      static_cast<QDialog*>(dialog)->accept();
      if (dialog->isVisible()) {
        ADD_FAILURE() << "the dialog did not take the file";
        dialog->reject();
      }
    });
    QtFileDialogs dialogs;
    FileDialog dialog;
    dialog.Title = "Select the Input File:";
    dialog.Filter = "All Files (*.*)|*.*";
    dialog.InitialFolder = folder;
    dialog.Flags = c.kind == FileDialogKind::Open ? kDialogFileMustExist : 0;
    EXPECT_EQ(dialogs.Show(c.kind, dialog), file);
    EXPECT_EQ(openedIn.toStdString(), folder);
  }
}

}  // namespace
}  // namespace marquill::platform::qt
