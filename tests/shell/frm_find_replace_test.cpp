#include "shell/frm_find_replace.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTextEdit>
#include <memory>

#include "platform/qt/qt_rich_text_box.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_window_fit.h"
#include "platform/scripted_messages.h"

namespace marquill {
namespace {

using platform::qt::QtRichTextBox;

// A window with a text box, as a viewer has one.
struct BoxWindow {
  BoxWindow() : edit(new QTextEdit(window.get())), box(edit) {}
  std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
  QTextEdit* edit;
  QtRichTextBox box;
};

struct Placement {
  const char* name;
  QWidget* control;
  QRect pixels;
};

// At the design's place and height; as wide as designed, or wider for a caption
// that needs more room in the platform's font.
void ExpectPlaced(const Placement& p) {
  const QRect actual = p.control->geometry();
  EXPECT_EQ(actual.topLeft(), p.pixels.topLeft()) << p.name;
  EXPECT_EQ(actual.height(), p.pixels.height()) << p.name;
  EXPECT_GE(actual.width(), p.pixels.width()) << p.name;
  EXPECT_GE(actual.width(), p.control->sizeHint().width()) << p.name << ": caption cut";
}

TEST(FrmFindReplaceTest, FindAndReplaceLayouts) {
  BoxWindow window;
  frmFindReplace* dialog = FindReplace_SHOW_Find(window.box, window.window.get());
  EXPECT_EQ(dialog->parentWidget(), window.window.get());
  EXPECT_FALSE(dialog->isModal());
  EXPECT_EQ(dialog->TargetType, 1);

  // The design's twips at 15 a pixel.
  const Placement fixed[] = {
      {"lblFRFind", dialog->lblFRFind, {8, 16, 73, 17}},
      {"txtFRFind", dialog->txtFRFind, {80, 16, 201, 19}},
      {"lblFRReplace", dialog->lblFRReplace, {8, 40, 81, 17}},
      {"txtFRReplace", dialog->txtFRReplace, {80, 40, 201, 19}},
      {"cmdFRFind", dialog->cmdFRFind, {288, 13, 73, 25}},
      {"cmdFRCancel", dialog->cmdFRCancel, {288, 48, 73, 25}},
      {"cmdFRReplace", dialog->cmdFRReplace, {288, 88, 73, 25}},
      {"cmdFRReplaceAll", dialog->cmdFRReplaceAll, {288, 120, 73, 25}},
  };
  // The fields and buttons where the design put them, or moved right together as
  // far as the labels' text needs to keep its gap from the fields, and the window
  // as much wider, but for the pixel its right margin (9 px in the design) gives
  // up to equal its left (8 px) once widened.
  const int moved = dialog->txtFRFind->x() - 80;
  EXPECT_GE(moved, 0);
  const int width = moved > 0 ? 370 + moved - 1 : 370;
  EXPECT_GE(dialog->txtFRReplace->x() - (8 + dialog->lblFRReplace->sizeHint().width()),
            platform::qt::kLabelGap);
  for (const Placement& p : fixed) {
    if (p.control->inherits("QLabel")) {
      ExpectPlaced(p);
    } else {
      EXPECT_EQ(p.control->geometry(), p.pixels.translated(moved, 0)) << p.name;
    }
  }
  EXPECT_EQ(dialog->lblFRFind->text(), "Find What:");
  EXPECT_EQ(dialog->lblFRReplace->text(), "Replace With:");
  EXPECT_EQ(dialog->cmdFRFind->text(), "&Find Next");
  EXPECT_EQ(dialog->cmdFRCancel->text(), "&Cancel");
  EXPECT_EQ(dialog->cmdFRShowReplace->text(), "&Replace...");
  EXPECT_EQ(dialog->cmdFRReplace->text(), "&Replace");
  EXPECT_EQ(dialog->cmdFRReplaceAll->text(), "Replace &All");
  EXPECT_EQ(dialog->chkFRMatchWord->text(), "Match whole word only");
  EXPECT_EQ(dialog->chkFRMatchCase->text(), "Match case");

  // Find: 2160 twips high with its frame, the replace controls hidden.
  EXPECT_EQ(dialog->windowTitle(), "Find");
  EXPECT_EQ(dialog->size(), QSize(width, 119));
  ExpectPlaced({"chkFRMatchWord", dialog->chkFRMatchWord, {8, 64, 137, 17}});
  ExpectPlaced({"chkFRMatchCase", dialog->chkFRMatchCase, {8, 88, 81, 17}});
  EXPECT_EQ(dialog->cmdFRShowReplace->geometry(), QRect(288 + moved, 80, 73, 25));
  EXPECT_TRUE(dialog->cmdFRShowReplace->isVisible());
  for (QWidget* hidden :
       {static_cast<QWidget*>(dialog->lblFRReplace), static_cast<QWidget*>(dialog->txtFRReplace),
        static_cast<QWidget*>(dialog->cmdFRReplace),
        static_cast<QWidget*>(dialog->cmdFRReplaceAll)}) {
    EXPECT_FALSE(hidden->isVisible());
  }
  EXPECT_TRUE(dialog->cmdFRFind->isDefault());
  EXPECT_EQ(dialog->focusWidget(), dialog->txtFRFind);

  // "&Replace..." switches to the replace layout, 2760 twips high.
  dialog->cmdFRShowReplace->click();
  EXPECT_EQ(dialog->windowTitle(), "Replace");
  EXPECT_EQ(dialog->size(), QSize(width, 159));
  ExpectPlaced({"chkFRMatchWord", dialog->chkFRMatchWord, {8, 104, 137, 17}});
  ExpectPlaced({"chkFRMatchCase", dialog->chkFRMatchCase, {8, 128, 81, 17}});
  EXPECT_FALSE(dialog->cmdFRShowReplace->isVisible());
  EXPECT_TRUE(dialog->txtFRReplace->isVisible());
  EXPECT_TRUE(dialog->cmdFRReplaceAll->isVisible());
  EXPECT_TRUE(dialog->cmdFRReplace->isDefault());
  EXPECT_FALSE(dialog->cmdFRFind->isDefault());

  QPointer<frmFindReplace> guard(dialog);
  dialog->cmdFRCancel->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(guard.isNull()) << "Cancel closes and deletes the dialog";
}

TEST(FrmFindReplaceTest, ButtonsFindReplaceAndReport) {
  platform::ScriptedMessages script;
  platform::ScopedMessages use(script);
  BoxWindow window;
  window.box.SetText("A x A x A");
  frmFindReplace* dialog = FindReplace_SHOW_Replace(window.box, window.window.get());

  dialog->txtFRFind->setText("a");
  dialog->txtFRReplace->setText("B");
  dialog->cmdFRFind->click();
  EXPECT_EQ(window.box.SelStart(), 0);
  EXPECT_EQ(window.box.SelLength(), 1);
  dialog->cmdFRReplace->click();
  EXPECT_EQ(window.box.Text(), "B x A x A");
  EXPECT_EQ(window.box.SelStart(), 4);
  EXPECT_TRUE(script.Shown().empty());

  dialog->chkFRMatchCase->setChecked(true);
  dialog->cmdFRFind->click();
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0].text, "Search String Not Found.");
  EXPECT_EQ(script.Shown()[0].icon, platform::Icon::Information);
  EXPECT_EQ(script.Shown()[0].title, "KOVA Zezevarode");

  dialog->chkFRMatchCase->setChecked(false);
  window.box.SetText("A x A x A");
  dialog->txtFRFind->setText("A");
  dialog->cmdFRReplaceAll->click();
  EXPECT_EQ(window.box.Text(), "B x B x B");
  EXPECT_EQ(script.Shown().back().text, "Replaced 'A' with 'B' 3 time(s).");
  EXPECT_EQ(script.Shown().back().icon, platform::Icon::Information);
  dialog->cmdFRReplaceAll->click();
  EXPECT_EQ(script.Shown().back().text, "Replaced 'A' with 'B' 0 time(s).");

  // An empty search text never loops: nothing found, nothing replaced.
  dialog->txtFRFind->clear();
  dialog->cmdFRFind->click();
  EXPECT_EQ(script.Shown().back().text, "Search String Not Found.");
  dialog->cmdFRReplace->click();
  EXPECT_EQ(script.Shown().back().text, "Search String Not Found.");
  dialog->cmdFRReplaceAll->click();
  EXPECT_EQ(script.Shown().back().text, "Replaced '' with 'B' 0 time(s).");
  EXPECT_EQ(window.box.Text(), "B x B x B");

  // A target that is not a rich text box is never searched.
  dialog->SET_Type(2);
  dialog->txtFRFind->setText("B");
  window.box.SetSel(0, 0);
  dialog->cmdFRFind->click();
  EXPECT_EQ(window.box.SelLength(), 0);
  EXPECT_EQ(script.Shown().back().text, "Search String Not Found.");
  dialog->cmdFRReplaceAll->click();
  EXPECT_EQ(script.Shown().back().text, "Replaced 'B' with 'B' 0 time(s).");
}

TEST(FrmFindReplaceTest, EachDialogSearchesTheBoxOfItsOwnWindow) {
  platform::ScriptedMessages script;
  platform::ScopedMessages use(script);
  auto first = std::make_unique<BoxWindow>();
  BoxWindow second;
  first->box.SetText("PN:1 first");
  second.box.SetText("PN:2 second");
  frmFindReplace* firstDialog = FindReplace_SHOW_Find(first->box, first->window.get());
  FindReplace_SHOW_Find(second.box, second.window.get());

  // The dialog opened first still acts on its own window's box.
  firstDialog->txtFRFind->setText("first");
  firstDialog->cmdFRFind->click();
  EXPECT_EQ(first->box.SelText(), "first");
  EXPECT_EQ(second.box.SelLength(), 0);
  EXPECT_TRUE(script.Shown().empty());

  // It closes with its window and can act on nothing after.
  QPointer<frmFindReplace> guard(firstDialog);
  first.reset();
  EXPECT_TRUE(guard.isNull());
}

TEST(FrmFindReplaceTest, HideShowReplaceDisablesTheReplaceButton) {
  BoxWindow window;
  frmFindReplace* dialog = FindReplace_SHOW_Find(window.box, window.window.get());
  dialog->HideShowReplace();
  EXPECT_FALSE(dialog->cmdFRShowReplace->isEnabled());
  EXPECT_TRUE(dialog->cmdFRShowReplace->isVisible());
}

}  // namespace
}  // namespace marquill
