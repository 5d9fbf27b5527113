/*
 * Drives the find and replace functions against an in-memory text box, whose selection is the only
 * state carried from one call to the next. A search starts after the current selection, so
 * repeated calls walk forward through the text. The single-step replace acts on the selection an
 * earlier find left behind, while replace-all covers the text from its start wherever the
 * selection lies. Tables of short texts pin down case folding, word edges and empty search texts.
 */
#include "shell/find_replace.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/rich_text_box.h"

namespace marquill {
namespace {

using platform::MemoryRichTextBox;

TEST(FindReplaceTest, FindGoesForwardFromTheSelectionWithoutWrapping) {
  MemoryRichTextBox box("PN:100 pn:100 PN:1000");
  EXPECT_TRUE(FindReplace_FIND_Next(box, "pn:100", false, false));
  EXPECT_EQ(box.SelStart(), 0);
  EXPECT_EQ(box.SelLength(), 6);
  EXPECT_EQ(box.FocusCount(), 1);
  EXPECT_TRUE(FindReplace_FIND_Next(box, "pn:100", false, false)) << "the next one, not the same";
  EXPECT_EQ(box.SelStart(), 7);
  EXPECT_TRUE(FindReplace_FIND_Next(box, "pn:100", false, false));
  EXPECT_EQ(box.SelStart(), 14);
  EXPECT_FALSE(FindReplace_FIND_Next(box, "pn:100", false, false)) << "no wrap to the start";
  EXPECT_EQ(box.SelStart(), 14) << "the selection stays";

  // With the caret at the end nothing lies ahead, though "PN" stands earlier. The focus count of 3
  // below matches the three successful finds: the two failed ones gave the box no focus.
  box.SetSel(box.TextLength(), 0);
  EXPECT_FALSE(FindReplace_FIND_Next(box, "PN", false, false));
  EXPECT_EQ(box.FocusCount(), 3);
}

TEST(FindReplaceTest, CaseAndWholeWordOptions) {
  struct Case {
    const char* text;
    const char* find;
    bool matchCase;
    bool wholeWord;
    int found;  // position, -1 for none
  };
  // For whole words, letters, digits and the underscore continue a word, while blanks, colons and
  // commas end it. In "X100 _100 100_ 100" the first three candidates each touch such a character,
  // so the match is the one at 15.
  const Case cases[] = {
      {"Iron Pin IRON", "IRON", false, false, 0},
      {"Iron Pin IRON", "IRON", true, false, 9},
      {"Caf\xC9 caf\xE9", "caf\xE9", true, false, 5},
      {"Caf\xC9 caf\xE9", "caf\xE9", false, false, 0},  // Windows-1252 letters fold too
      {"PN:1000 PN:100", "100", false, true, 11},
      {"PN:1000 PN:100", "100", false, false, 3},
      {"X100 _100 100_ 100", "100", false, true, 15},
      {"pin\xE9 pin", "pin", false, true, 5},  // an accented letter continues a word
      {"PN:100,101", "100", false, true, 3},
      {"AC:OS", ":OS", false, true, 2},  // edges that are no letters
      {"Pin", "pin", true, true, -1},
      {"Pin", "", false, false, -1},  // an empty text finds nothing
  };
  for (const Case& c : cases) {
    MemoryRichTextBox box(c.text);
    const bool found = FindReplace_FIND_Next(box, c.find, c.matchCase, c.wholeWord);
    EXPECT_EQ(found, c.found >= 0) << c.text << " / " << c.find;
    if (found) {
      EXPECT_EQ(box.SelStart(), c.found) << c.text << " / " << c.find;
    }
  }
}

TEST(FindReplaceTest, ReplaceFindsFirstThenReplacesWhatItFound) {
  MemoryRichTextBox box("A x A x A");
  // The replacement comes before the search text in the arguments. Nothing is selected yet, so
  // this call has nothing to replace.
  EXPECT_TRUE(FindReplace_REPLACE_Next(box, "B", "A", false, false)) << "only finds";
  EXPECT_EQ(box.Text(), "A x A x A");
  EXPECT_EQ(box.SelStart(), 0);
  EXPECT_TRUE(FindReplace_REPLACE_Next(box, "B", "a", false, false));
  EXPECT_EQ(box.Text(), "B x A x A");
  EXPECT_EQ(box.SelStart(), 4) << "and selects the following one";
  EXPECT_TRUE(FindReplace_REPLACE_Next(box, "B", "A", false, false));
  // The result tells whether a further match was selected, not whether a replacement took place:
  // here the "A" at 8 is replaced and the call still returns false.
  EXPECT_FALSE(FindReplace_REPLACE_Next(box, "B", "A", false, false)) << "replaces the last";
  EXPECT_EQ(box.Text(), "B x B x B");

  // With match case, a selection in another case is not replaced.
  MemoryRichTextBox cased("a A");
  cased.SetSel(0, 1);
  EXPECT_TRUE(FindReplace_REPLACE_Next(cased, "B", "A", true, false));
  EXPECT_EQ(cased.Text(), "a A");
  EXPECT_EQ(cased.SelStart(), 2);

  // An empty selection equals an empty search text, so a plain comparison would insert "B" at the
  // caret. The text must stay as it was.
  MemoryRichTextBox empty("A x");
  empty.SetSel(0, 0);
  EXPECT_FALSE(FindReplace_REPLACE_Next(empty, "B", "", false, false));
  EXPECT_EQ(empty.Text(), "A x");
}

TEST(FindReplaceTest, ReplaceAllCountsAndPutsTheCaretBack) {
  struct Case {
    const char* text;
    const char* find;
    const char* replacement;
    bool matchCase;
    bool wholeWord;
    const char* result;
    int count;
  };
  const Case cases[] = {
      {"A x A x A", "A", "B", false, false, "B x B x B", 3},
      {"A x A x A", "Q", "B", false, false, "A x A x A", 0},
      {"a x A", "A", "B", false, false, "B x B", 2},
      {"a x A", "A", "B", true, false, "a x B", 1},
      {"aaa", "a", "aa", false, false, "aaaaaa", 3},  // ends: the search goes on after
      {"PN:100 PN:1000", "100", "200", false, true, "PN:200 PN:1000", 1},
      {"aa a", "a", "", false, true, "aa ", 1},
      // Removing a word joins what stood around it: "b" then follows "x" directly.
      {"x a b", " a ", "", false, true, "xb", 1},
      {"xab", "a", "", false, true, "xab", 0},
      // After a replacement the search sees the inserted text before it.
      {"a,a", "a", "b", false, true, "b,b", 2},
      {"A x", "", "B", false, false, "A x", 0},  // an empty text replaces nothing
  };
  for (const Case& c : cases) {
    MemoryRichTextBox box(c.text);
    // The selection starts at 2, yet the match at 0 is counted too: "A x A x A" gives 3.
    box.SetSel(2, 1);
    EXPECT_EQ(FindReplace_REPLACE_All(box, c.replacement, c.find, c.matchCase, c.wholeWord),
              c.count)
        << c.text << " / " << c.find;
    EXPECT_EQ(box.Text(), c.result) << c.text << " / " << c.find;
    // The caret returns to its old offset, capped at the new length. The shortest result, "xb",
    // still has room for 2. The selected character is not selected again.
    EXPECT_EQ(box.SelStart(), std::min(2, box.TextLength()));
    EXPECT_EQ(box.SelLength(), 0);
  }
}

}  // namespace
}  // namespace marquill
