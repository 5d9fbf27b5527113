/*
 * Drives QtPickList over real combo boxes and checks it from both sides: what goes in through the
 * list is read back from the widget, and what the widget does is read back through the list. The
 * steps of a test build on one another, as later indexes depend on the entries added and removed
 * before them. The list does not own its combo: the last test deletes the combo while the list
 * lives on.
 */
#include "platform/qt/qt_pick_list.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QWidget>

#include "model/pick_lists.h"
#include "model/text_ops.h"
#include "platform/qt/qt_text.h"

namespace marquill::platform::qt {
namespace {

TEST(QtPickListTest, ComboBoxBehavesAsAPickList) {
  QWidget form;
  auto* combo = new QComboBox(&form);
  QtPickList list(combo, /*sorted=*/true);
  int clicks = 0;
  list.SetSelectionHandler([&] { ++clicks; });

  // Sorting ignores case: the order becomes 45° N, gcs, SPC, UTM, where plain byte order would put
  // gcs last.
  for (const char* text : {"UTM", "SPC", "gcs", "45\xB0 N"}) list.AddItem(text);
  EXPECT_EQ(combo->count(), 4);
  EXPECT_EQ(combo->itemText(0), QString::fromUtf8("45\u00B0 N"));
  EXPECT_EQ(list.List(1), "gcs");
  EXPECT_EQ(list.List(3), "UTM");
  // Unlike a bare combo box, filling selects nothing.
  EXPECT_EQ(list.ListIndex(), -1);
  EXPECT_EQ(list.Text(), "");

  list.SetItemData(2, 2025);
  EXPECT_EQ(list.ItemData(2), 2025);
  EXPECT_EQ(list.ItemData(9), 0);

  list.SetListIndex(2);
  EXPECT_EQ(clicks, 1) << "code's choice runs the handler once";
  EXPECT_EQ(list.Text(), "SPC");
  // Emitting the signal by hand leaves the combo's current entry at 2.
  emit combo->activated(3);  // the user's choice
  EXPECT_EQ(clicks, 2);

  combo->setCurrentIndex(2);
  // The chosen entry itself goes, and no neighbour is chosen in its place. Neither this nor Clear
  // runs the handler, so clicks stays at 2.
  list.RemoveItem(2);
  EXPECT_EQ(list.ListIndex(), -1);
  list.Clear();
  EXPECT_EQ(list.ListCount(), 0);
  EXPECT_EQ(clicks, 2);
}

TEST(QtPickListTest, EditableComboKeepsTypedText) {
  QComboBox combo;
  combo.setEditable(true);
  QtPickList list(&combo);
  list.SetText("LDP - Low Distortion");
  list.AddItem("SPC");
  // An added entry neither becomes the choice nor replaces the typed text; setting text equal to
  // an entry, as below, does choose it.
  EXPECT_EQ(list.ListIndex(), -1);
  EXPECT_EQ(list.Text(), "LDP - Low Distortion");
  list.SetText("SPC");
  EXPECT_EQ(list.ListIndex(), 0);
  list.SetListIndex(-1);
  EXPECT_EQ(list.Text(), "");
}

TEST(QtPickListTest, MeasuresInTheParentsFontAndWidensTheDropDown) {
  QWidget form;
  QFont font = form.font();
  font.setPointSize(24);
  form.setFont(font);
  auto* combo = new QComboBox(&form);
  QFont small = combo->font();
  small.setPointSize(6);
  combo->setFont(small);
  combo->resize(40, 20);
  QtPickList list(combo);
  const std::string longest = "SPC - State Plane Coordinates~0401 - California Zone 1";
  for (const std::string& text : {std::string("UTM"), longest}) list.AddItem(text);

  const int expected = QFontMetrics(font).horizontalAdvance(ToQString(longest));
  ASSERT_GT(expected, QFontMetrics(small).horizontalAdvance(ToQString(longest)))
      << "the two fonts must measure apart for this test to tell them apart";
  EXPECT_EQ(GET_TextWidthPixels(list.ParentMeasure(), longest), expected);
  SET_DropDownWidth_ComboBox(list);
  // The longest entry plus 23 pixels outgrows the 40 pixel control, so the entry decides the
  // width.
  EXPECT_EQ(combo->view()->minimumWidth(), expected + 23);
  EXPECT_EQ(list.DropDownWidthPixels(), expected + 23);

  // Items narrower than the control: the control's width.
  list.Clear();
  list.AddItem("A");
  combo->resize(expected + 500, 20);
  SET_DropDownWidth_ComboBox(list);
  EXPECT_EQ(list.DropDownWidthPixels(), expected + 500);

  // A combo that is gone measures nothing and lists nothing.
  delete combo;
  EXPECT_EQ(list.ListCount(), 0);
  EXPECT_EQ(list.ParentMeasure().TextWidthPixels("x"), 0);
}

}  // namespace
}  // namespace marquill::platform::qt
