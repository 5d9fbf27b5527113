/*
 * Exercises MemoryPickList, the in-memory pick list, through its public calls alone. Items go in
 * through AddItem, a selection is made by position or by text, and the state is read back through
 * Items, ListIndex, Text and ItemData. The selection handler is the one path back to the caller,
 * so a click count and the text seen inside it show when it runs. Each test builds its own lists
 * and shares nothing with the others.
 */
#include "platform/pick_list.h"

#include <gtest/gtest.h>

namespace marquill::platform {
namespace {

using Texts = std::vector<std::string>;

TEST(PickListTest, SortedListsPlaceWhatIsAddedAndIndexesWin) {
  MemoryPickList sorted(/*sorted=*/true);
  for (const char* text : {"utm", "SPC", "GCS", "spc", "Utm"}) sorted.AddItem(text);
  // Case does not count in the order; equal texts keep the order they came in.
  EXPECT_EQ(sorted.Items(), (Texts{"GCS", "SPC", "spc", "utm", "Utm"}));
  // An explicit index overrides the sort: 0 puts "None" ahead of "GCS", and 99, far past the five
  // items, appends.
  sorted.AddItem("None", 0);
  sorted.AddItem("Zed", 99);
  EXPECT_EQ(sorted.Items(), (Texts{"None", "GCS", "SPC", "spc", "utm", "Utm", "Zed"}));

  MemoryPickList plain;
  for (const char* text : {"b", "a"}) plain.AddItem(text);
  plain.AddItem("c", 1);
  EXPECT_EQ(plain.Items(), (Texts{"b", "c", "a"}));
  // Inserting "c" at 1 moved "a" to 2, so this number belongs to "a". Positions outside 0 to 2
  // read as an empty text or 0.
  plain.SetItemData(2, -2025);
  EXPECT_EQ(plain.ItemData(2), -2025);
  EXPECT_EQ(plain.ItemData(0), 0);
  EXPECT_EQ(plain.List(3), "");
  EXPECT_EQ(plain.ItemData(-1), 0);
}

TEST(PickListTest, SelectingByCodeRunsTheHandlerAndNothingElseDoes) {
  MemoryPickList list;
  int clicks = 0;
  std::string seen;
  list.SetSelectionHandler([&] {
    ++clicks;
    seen = list.Text();
  });
  for (const char* text : {"0401 - Zone 1", "0402 - Zone 2", "None"}) list.AddItem(text);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(list.ListIndex(), -1);

  list.SetListIndex(1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(seen, "0402 - Zone 2");
  list.SetListIndex(1);  // the same item again: the handler runs again
  EXPECT_EQ(clicks, 2);
  list.SetText("None");
  EXPECT_EQ(clicks, 3);
  EXPECT_EQ(list.ListIndex(), 2);

  // Clearing the selection does not run the handler, so the count stays at 3 through all three
  // calls.
  list.SetListIndex(-1);
  list.SetListIndex(7);  // not an item: ignored
  list.SetText("none");  // texts compare exactly
  EXPECT_EQ(clicks, 3);
  EXPECT_EQ(list.ListIndex(), -1);
  EXPECT_EQ(list.Text(), "");
}

TEST(PickListTest, SelectionFollowsItsItemAndGoesWithIt) {
  MemoryPickList list;
  for (const char* text : {"A", "B", "C"}) list.AddItem(text);
  list.SetListIndex(1);
  // The new item goes in before the selected "B", whose index moves from 1 to 2 with it.
  list.AddItem("first", 0);
  EXPECT_EQ(list.ListIndex(), 2);
  list.RemoveItem(0);
  EXPECT_EQ(list.ListIndex(), 1);
  EXPECT_EQ(list.Text(), "B");
  // Removing the selected item leaves nothing selected; the selection does not pass to "C", which
  // takes over index 1.
  list.RemoveItem(1);
  EXPECT_EQ(list.ListIndex(), -1);
  EXPECT_EQ(list.Text(), "");
  list.SetListIndex(0);
  list.Clear();
  EXPECT_EQ(list.ListCount(), 0);
  EXPECT_EQ(list.ListIndex(), -1);
}

TEST(PickListTest, EditableListsKeepATypedText) {
  MemoryPickList list(/*sorted=*/true, /*editable=*/true);
  list.AddItem("SPC - State Plane");
  list.SetText("LDP - Low Distortion");
  EXPECT_EQ(list.ListIndex(), -1);
  EXPECT_EQ(list.Text(), "LDP - Low Distortion");
  // Adding an item must not disturb a typed text that matches none. Once "UTM" is in the list,
  // setting that text selects it at index 1, after "SPC - State Plane".
  list.AddItem("UTM");
  EXPECT_EQ(list.Text(), "LDP - Low Distortion");
  list.SetText("UTM");
  EXPECT_EQ(list.ListIndex(), 1);
  EXPECT_EQ(list.Text(), "UTM");
  list.Clear();
  EXPECT_EQ(list.Text(), "");

  MemoryPickList pickOnly;
  pickOnly.AddItem("UTM");
  // Without the editable flag a text that is not an item is dropped, not kept.
  pickOnly.SetText("LDP");
  EXPECT_EQ(pickOnly.Text(), "");
}

}  // namespace
}  // namespace marquill::platform
