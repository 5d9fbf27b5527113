/*
 * Exercises the two conversions between a list layout, with one record to a line, and a record
 * layout that packs a group's records into lines of about 79 characters, and then the functions
 * that show either layout in a text box. The first tests hand line vectors straight to the
 * conversions and compare whole results, so a moved cut or a lost blank fails. Most of them lean
 * on the round trip: what one conversion wraps, the other has to join again. The last tests go
 * through a box and a scratch object that is passed to each view change and carries the state
 * between them.
 */
#include "shell/record_list_views.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/rich_text_box.h"
#include "platform/text_files.h"
#include "shell/text_editor.h"
#include "support/test_support.h"

namespace marquill {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Reads the sample again on each call, so the round trip is compared with the file's own lines and
// not with a second expected list.
Lines Fixture() {
  return *platform::ReadTextLines(test::TestDataPath("shell/route9.pac"));
}

// "a,b,c" of the numbers first..last, each written with two digits.
std::string Names(int first, int last) {
  // The numbers get no padding, so the two-digit width that the length sums below count on holds
  // for 10 to 99. A range of n such numbers takes 3n - 1 characters.
  std::string names;
  for (int n = first; n <= last; ++n) {
    if (!names.empty()) names += ',';
    names += std::to_string(n);
  }
  return names;
}

TEST(RecordListViewsTest, PointsAndChainsFileInTheRecordLayoutAndBack) {
  // The sample opens with a PR record, so its layout has no empty first line, unlike the lists
  // below that open with an AC record.
  const Lines records = KOVAFileRoutines_BUILD_RecordLayout(Fixture());
  const Lines expected = {
      "PR:Route 9 Widening",
      "AC:PR  CS:SPC83  ZN:0401  HD:NAD83  UL:F  VR:KOVA Zezevarode 2.4  DT:03/14/2024",
      "AC:PD  PN:100  YY:2045123.4567  XX:6012345.6789  ZZ:152.3400",
      "       PD:IRON PIN FOUND IN MONUMENT BOX AT THE NORTHEAST CORNER OF LOT 7",
      "       FE:IP",
      "AC:PD  PN:101  YY:2045200.1234  XX:6012400.9876  ZZ:150.1200",
      "       PD:Note: fence corner  FE:FC",
      "BG:BEGIN CHAIN LIST",
      "AC:CH  FE:EP  CD:EDGE OF PAVEMENT  PL:100,101,102,103,104,105,106,107,108,109,",
      "       PL:110,111,112,113,114,115,116,117,118,119,120,121,122,123,124,125,126,",
      // The chain number follows the point list on its last line.
      "       PL:127,128,129,130,131,132,133,134,135,136,137,138,139,140  CH:1",
      "AC:CH  FE:FC  PL:101,100",
      "EG:END CHAIN LIST",
      "CP:03/14/2024 9:05:12",
  };
  EXPECT_EQ(records, expected);
  for (const std::string& line : records) EXPECT_LE(line.size(), 80u) << line;
  // The point lists were cut as full as they go, so the round trip gives the
  // file back line for line, the chain number included.
  EXPECT_EQ(KOVAFileRoutines_BUILD_ListLayout(records), Fixture());
}

TEST(RecordListViewsTest, RecordLayoutRules) {
  struct Case {
    const char* name;
    Lines list;
    Lines records;
  };
  // With 60 characters of padding, "AC:PD  PD:" comes to 70 and "  FE:IP" brings it to 77. "
  // GR:7" would make 83, so that record moves to a continuation line.
  const std::string pad60(60, 'D');
  // A list that opens with an AC record gives an empty first line, and AC:OS adds its own, hence
  // two at the start of the first case. The line without a colon is dropped. In the wrapping case
  // "AC:CH  PL:" takes 10 characters and 10 to 32 with the closing comma 69, which is 79 exactly.
  // Where no comma of the point list itself is in reach, the line stays long: 102 characters in
  // the last case.
  const Case cases[] = {
      {"an empty line before each AC:OS group; BG starts a line; EG stands alone",
       {"AC:OS", "PN:1", "YC:10.0000", "no colon here", "AC:OS", "PN:2", "BG:BEGIN CHAIN LIST",
        "AC:CH", "PL:1,2", "EG:END CHAIN LIST", "CP:01/02/2024 9:30:00"},
       {"", "", "AC:OS  PN:1  YC:10.0000", "", "AC:OS  PN:2", "BG:BEGIN CHAIN LIST",
        "AC:CH  PL:1,2", "EG:END CHAIN LIST", "CP:01/02/2024 9:30:00"}},
      {"a group longer than 79 characters continues after seven blanks",
       {"AC:PD", "PD:" + pad60, "FE:IP", "GR:7"},
       {"", "AC:PD  PD:" + pad60 + "  FE:IP", "       GR:7"}},
      {"a point list wraps at its last comma at or before character 79",
       {"AC:CH", "PL:" + Names(10, 49)},
       {"", "AC:CH  PL:" + Names(10, 32) + ",", "       PL:" + Names(33, 49)}},
      {"short point lists stay apart", {"AC:CH", "PL:1,2", "PL:3"}, {"", "AC:CH  PL:1,2  PL:3"}},
      // A comma of another record is no place to wrap a point list: the text
      // after it would be read back as points.
      {"a comma before the point list",
       {"AC:CH", "CD:A," + pad60, "PL:1234567890123456789012345"},
       {"", "AC:CH  CD:A," + pad60 + "  PL:1234567890123456789012345"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KOVAFileRoutines_BUILD_RecordLayout(c.list), c.records) << c.name;
  }
}

TEST(RecordListViewsTest, ListLayoutRejoinsAndRecutsPointLists) {
  struct Case {
    const char* name;
    Lines records;
    Lines list;
  };
  // "PL:" and the numbers 10 to 34 make 77 characters, so the cut falls at the comma after 34.
  // That comma is dropped at the cut, while the record layout keeps its comma at the line's end.
  // In the second case 33,34 joins the list before it and the result just fits on one line.
  const Case cases[] = {
      {"a wrapped list is re-cut at its last comma at or before character 77",
       {"", "AC:CH  PL:" + Names(10, 32) + ",", "       PL:" + Names(33, 49)},
       {"AC:CH", "PL:" + Names(10, 34), "PL:" + Names(35, 49)}},
      {"records after the list on its last line stay records",
       {"AC:CH  PL:" + Names(10, 32) + ",", "       PL:33,34  CH:1  GR:2", "       FE:EP"},
       {"AC:CH", "PL:" + Names(10, 34), "CH:1", "GR:2", "FE:EP"}},
      {"a value runs to the next two blanks; a colon inside it stays",
       {"AC:PD  PD:Note: fence corner  PN:5", "CP:01/02/2024 9:30:00"},
       {"AC:PD", "PD:Note: fence corner", "PN:5", "CP:01/02/2024 9:30:00"}},
      {"a list of 78 characters without a comma stays whole",
       {"AC:CH  PL:" + std::string(78, '7')},
       {"AC:CH", "PL:" + std::string(78, '7')}},
      {"a list that ends the text with a comma", {"AC:CH  PL:1,2,"}, {"AC:CH", "PL:1,2,"}},
      {"tags shorter than two characters", {":x  A:y"}, {":x", "A:y"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KOVAFileRoutines_BUILD_ListLayout(c.records), c.list) << c.name;
  }
}

// Two blanks part the records of a line only where a tag and its ":" follow
// them: a value's own blanks, doubled, leading or trailing, come back byte for
// byte from the record layout.
TEST(RecordListViewsTest, ValuesKeepTheirOwnBlanksThroughTheRecordLayout) {
  // With this padding the PD record ends at character 73, and "FE:IP  " with its two parting
  // blanks would reach 82. A value with trailing blanks therefore starts a continuation line and
  // is followed there by another record.
  const std::string pad50(50, 'D');
  const Lines lists[] = {
      {"AC:PD", "PN:7", "PD:IRON  PIN", "FE:IP"},
      {"AC:PD", "PD:IRON ", "FE:IP", "PD:  LEADING", "GR:TRAILING  "},
      {"AC:PD", "PD:", "FE:", "CD:Note:  see  sketch", ":x", "A:  y"},
      {"AC:PD", "PD:" + pad50 + "   WIDE  GAPS", "FE:IP  ", "GR:7"},
      {"AC:CH", "CD:EDGE  OF  PAVEMENT", "PL:1,2", "CH:1  A"},
  };
  // When a value's blanks meet the parting ones, the last two before the tag part the records and
  // the rest belong to the value. The edited line below shows it: of three blanks before FE, one
  // stays with "PIN".
  for (const Lines& list : lists) {
    const Lines records = KOVAFileRoutines_BUILD_RecordLayout(list);
    EXPECT_EQ(KOVAFileRoutines_BUILD_ListLayout(records), list) << testing::PrintToString(records);
  }
  // A record-layout line as the user may have edited it.
  EXPECT_EQ(KOVAFileRoutines_BUILD_ListLayout(Lines{"AC:PD  PD:IRON  PIN   FE:IP  CH:1"}),
            (Lines{"AC:PD", "PD:IRON  PIN ", "FE:IP", "CH:1"}));
}

TEST(RecordListViewsTest, LayoutsUseAPrivateScratchFolderAndLeaveTheFileAlone) {
  test::TempFolder temp;
  const std::string shown = temp.File("route9.pac");
  const std::string original = test::ReadBytes(test::TestDataPath("shell/route9.pac"));
  test::WriteBytes(shown, original);
  // Files of the user's that scratch files beside the shown file would replace.
  test::WriteBytes(shown + ".lst", "my list\r\n");
  test::WriteBytes(shown + ".rec", "my records\r\n");

  platform::MemoryRichTextBox box;
  ASSERT_TRUE(TextEditor_LOAD_File(shown, box));
  // Held by pointer so that the test can destroy it before the end and see what becomes of its
  // folder.
  auto scratch = std::make_unique<LayoutScratch>();

  ASSERT_TRUE(KOVAFileRoutines_SHOW_RecordView(box, *scratch));
  EXPECT_EQ(box.Text().substr(0, 20), "PR:Route 9 Widening\n");
  // A copy of the path, because it is still needed after the scratch object is gone.
  const std::string folder = scratch->Folder.Path();
  ASSERT_FALSE(folder.empty());
  EXPECT_NE(fs::path(folder).parent_path(), fs::path(temp.Path()));
  // The base name is set while the record layout is shown and empty again once the list layout is
  // back. The .rec and .lst files likewise replace each other.
  EXPECT_EQ(scratch->ViewBaseName, folder + "/route9.pac");
  EXPECT_TRUE(platform::FileExists(folder + "/route9.pac.rec"));
  EXPECT_FALSE(platform::FileExists(folder + "/route9.pac.lst"));

  ASSERT_TRUE(KOVAFileRoutines_SHOW_ListViewLocked(box, *scratch));
  EXPECT_EQ(box.Text(), TextEditor_TO_BoxText(original));
  EXPECT_TRUE(box.Locked());
  EXPECT_EQ(scratch->ViewBaseName, "");
  EXPECT_TRUE(platform::FileExists(folder + "/route9.pac.lst"));
  EXPECT_FALSE(platform::FileExists(folder + "/route9.pac.rec"));

  // Back to the record layout first, so that the editable list view also starts from packed lines,
  // after the locked view has left the box locked.
  ASSERT_TRUE(KOVAFileRoutines_SHOW_RecordView(box, *scratch));
  ASSERT_TRUE(KOVAFileRoutines_SHOW_ListViewEditable(box, *scratch));
  EXPECT_FALSE(box.Locked());
  EXPECT_EQ(box.FileName(), shown) << "the box goes on showing the user's file";

  EXPECT_EQ(test::ReadBytes(shown), original);
  EXPECT_EQ(test::ReadBytes(shown + ".lst"), "my list\r\n");
  EXPECT_EQ(test::ReadBytes(shown + ".rec"), "my records\r\n");
  // Three entries are the shown file and the user's .lst and .rec, so a scratch file left beside
  // them would raise the count.
  EXPECT_EQ(std::distance(fs::directory_iterator(temp.Path()), fs::directory_iterator()), 3);

  scratch.reset();
  EXPECT_FALSE(fs::exists(folder)) << "the scratch folder goes with the window";
}

TEST(RecordListViewsTest, ADocumentWithoutAFileHasLayoutsToo) {
  platform::MemoryRichTextBox box("AC:OS\nPN:1\n");
  LayoutScratch scratch;
  // Both empty lines come from the layout: one because the text opens with an AC record, one for
  // the AC:OS group. The way back drops them, so the text returns unchanged.
  ASSERT_TRUE(KOVAFileRoutines_SHOW_RecordView(box, scratch));
  EXPECT_EQ(box.Text(), "\n\nAC:OS  PN:1\n");
  ASSERT_TRUE(KOVAFileRoutines_SHOW_ListViewEditable(box, scratch));
  EXPECT_EQ(box.Text(), "AC:OS\nPN:1\n");
}

}  // namespace
}  // namespace marquill
