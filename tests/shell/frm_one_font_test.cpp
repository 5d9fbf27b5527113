// One font in every window the program shows: its forms, their menus, the message
// and input boxes, the file dialogs and the tool tips, all in the design's font
// rather than some in the desktop's.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFontInfo>
#include <QMenu>
#include <QStringList>
#include <QTimer>
#include <QToolTip>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/file_dialogs.h"
#include "platform/qt/form_design.h"
#include "platform/qt/qt_file_dialogs.h"
#include "platform/qt/qt_messages.h"
#include "shell/frm_text_editor.h"
#include "support/test_support.h"

namespace marquill {
namespace {

// The face and size a font comes out in here, which is what the user sees.
std::string Shown(const QFont& font) {
  const QFontInfo info(font);
  return info.family().toStdString() + " " + std::to_string(info.pointSizeF());
}

// The kinds of widget in the window, itself included, that show another font
// than the design's, each with the font it shows; empty when all show the
// design's.
std::string OtherFonts(const QWidget* window) {
  const std::string design = Shown(platform::qt::DesignFont());
  QList<const QWidget*> widgets{window};
  for (const QWidget* child : window->findChildren<const QWidget*>()) widgets << child;
  QStringList other;
  for (const QWidget* widget : widgets) {
    const std::string shown = Shown(widget->font());
    if (shown != design)
      other << QString("%1: %2").arg(widget->metaObject()->className(), shown.c_str());
  }
  other.removeDuplicates();
  return other.join("; ").toStdString();
}

// Checks the fonts of the modal box about to open, then closes it.
void CheckNextBox(const char* kind) {
  QTimer::singleShot(0, [kind] {
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr) << kind;
    EXPECT_EQ(OtherFonts(box), "") << kind;
    box->reject();
  });
}

TEST(OneFontTest, EveryKindOfWindowShowsTheDesignFont) {
  test::TempFolder temp;
  test::ScopedProgramFolder home(temp.Path());
  std::filesystem::create_directories(temp.File("TRNFiles"));

  std::unique_ptr<frmTextEditor> form(frmTextEditor::Create(nullptr));
  EXPECT_EQ(OtherFonts(form.get()), "") << "form";
  for (const QMenu* menu : {form->mnuFile, form->mnuEdit, form->mnuView}) {
    EXPECT_EQ(OtherFonts(menu), "") << menu->title().toStdString();
  }
  const std::unique_ptr<QMenu> context(form->rtbTextEditor->createStandardContextMenu());
  EXPECT_EQ(OtherFonts(context.get()), "") << "the text box's own menu";
  EXPECT_EQ(Shown(QToolTip::font()), Shown(platform::qt::DesignFont())) << "tool tips";

  platform::qt::QtMessages messages;
  CheckNextBox("message box");
  messages.Show({"Conversion Complete.", "Conversion Complete", platform::Buttons::OK,
                 platform::Icon::Information});
  CheckNextBox("input box");
  messages.Input({"Number:", "KOVA Zezevarode", "1"});

  platform::qt::QtFileDialogs dialogs;
  platform::FileDialog open;
  open.Title = "Open";
  open.Filter = "KOVA Control Files (*.CTL)|*.CTL";
  open.InitialFolder = temp.Path();
  CheckNextBox("file dialog");
  dialogs.Show(platform::FileDialogKind::Open, open);
}

}  // namespace
}  // namespace marquill
