// Where windows open: centred over their owner's window, an ownerless one centred
// on the screen, and always wholly on the screen.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QTimer>
#include <string>

#include "platform/file_dialogs.h"
#include "platform/qt/qt_file_dialogs.h"
#include "platform/scripted_messages.h"
#include "shell/frm_program_forms.h"
#include "shell/frm_text_editor.h"
#include "shell/frm_translate.h"
#include "support/test_support.h"

namespace marquill {
namespace {

QRect Available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// The window lies wholly on the screen and, where it can, centred over `over`.
// One larger than the screen starts at its top left corner, where its title bar
// and its first controls can be reached.
void ExpectCentredOver(const QWidget* window, const QRect& over, const std::string& what) {
  SCOPED_TRACE(what);
  const QRect frame = window->frameGeometry();
  const bool fits = frame.width() <= Available().width() && frame.height() <= Available().height();
  const QRect onScreen =
      fits ? frame : QRect(frame.topLeft(), frame.size().boundedTo(Available().size()));
  EXPECT_TRUE(Available().contains(onScreen))
      << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
  if (frame.width() > Available().width()) {
    EXPECT_EQ(frame.left(), Available().left());
  }
  if (frame.height() > Available().height()) {
    EXPECT_EQ(frame.top(), Available().top());
  }
  const QRect room = Available().adjusted(frame.width() / 2, frame.height() / 2,
                                          -(frame.width() - frame.width() / 2),
                                          -(frame.height() - frame.height() / 2));
  if (fits && room.contains(over.center())) {
    EXPECT_LE(std::abs(frame.center().x() - over.center().x()), 1);
    EXPECT_LE(std::abs(frame.center().y() - over.center().y()), 1);
  }
}

class FrmWindowPlacementTest : public ::testing::Test {
 protected:
  test::ScopedProgramFolder home_{test::BuiltProgramFolder()};
  platform::ScriptedMessages messages_;
  platform::ScopedMessages useMessages_{messages_};
};

TEST_F(FrmWindowPlacementTest, WindowsOpenCentredOverTheirOwnerAndOnTheScreen) {
  frmTranslate main;
  main.Form_Load();
  main.show();
  ExpectCentredOver(&main, Available(), "the main window, over the screen");

  // The owner anywhere, at a corner too: the viewer over it, but never off the screen.
  const QPoint centred = main.pos();
  EXPECT_EQ(main.size(), QSize(343, 215)) << "the design's size, nothing in it cut";
  for (const QPoint corner : {centred, Available().topLeft(),
                              Available().bottomRight() - QPoint(main.width(), main.height())}) {
    main.move(corner);
    frmTextEditor* viewer = frmTextEditor::Create(&main);
    ExpectCentredOver(viewer, main.frameGeometry(), "the viewer over the main window");

    // Save As from the viewer, through the program's own file dialogs.
    QApplication::setActiveWindow(viewer);
    bool seen = false;
    QTimer::singleShot(0, [&] {
      QWidget* dialog = QApplication::activeModalWidget();
      ASSERT_NE(dialog, nullptr);
      seen = true;
      ExpectCentredOver(dialog, viewer->frameGeometry(), "Save As over the viewer");
      static_cast<QDialog*>(dialog)->reject();
    });
    platform::qt::QtFileDialogs files;
    platform::FileDialog saveAs;
    saveAs.Title = "Save As";
    files.Show(platform::FileDialogKind::Save, saveAs);
    EXPECT_TRUE(seen);
    viewer->close();
  }

  // Every registered form over the window it was opened from.
  main.move(centred);
  QApplication::setActiveWindow(&main);
  platform::RegisteredForms forms;
  RegisterProgramForms(forms);
  for (const std::string& name : forms.Names()) {
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr) << name;
      ExpectCentredOver(dialog, main.frameGeometry(), name + " over the main window");
      dialog->done(QDialog::Rejected);
    });
    forms.Show(name, {});
  }
  main.close();
}

// A window opened before its frame is known (here one without any) is placed by
// its inside: centred over its owner, not shifted by the frame its owner has.
TEST_F(FrmWindowPlacementTest, AWindowWhoseFrameIsNotKnownIsCentredByItsInside) {
  frmTranslate main;
  main.Form_Load();
  main.show();
  ASSERT_FALSE(main.frameGeometry() == main.geometry()) << "the owner has a frame";
  QDialog dialog(&main, Qt::Dialog | Qt::FramelessWindowHint);
  dialog.resize(120, 60);
  dialog.show();
  ASSERT_EQ(dialog.frameGeometry(), dialog.geometry()) << "the dialog has none";
  // Within the pixel that halving an odd difference in size leaves.
  const QPoint off = dialog.geometry().center() - main.geometry().center();
  EXPECT_LE(std::abs(off.x()), 1);
  EXPECT_LE(std::abs(off.y()), 1);
  dialog.close();
  main.close();
}

}  // namespace
}  // namespace marquill
