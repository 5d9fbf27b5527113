/*
 * Drives the ellipsoid editor through in-memory controls and checks the boxes, the messages and
 * ellipsoids.ini. Texts put in the boxes pass through an update or lost-focus call, which derives
 * the missing parameters; a save then checks the boxes, asks before replacing a record and writes
 * the file. The flattening box holds 1/f while the file holds f, so several tests follow the value
 * through both forms. Each question takes its answer from a queue, which must be filled before the
 * call that asks and be empty at teardown.
 */
#include "csdb/ellipsoid_editor.h"

#include <gtest/gtest.h>

#include "csdb/ellipsoid_db.h"
#include "editor_fixture.h"

namespace marquill {
namespace {

using platform::Answer;
using platform::Icon;

class EllipsoidEditorTest : public test::EditorFixture {
 protected:
  // The base fixture has already copied the database files and set the program folder, so the load
  // finds them.
  EllipsoidEditorTest() { editor_.Form_Load(); }

  // Only sets texts; the derivation is started separately by the test. The inverseF argument is
  // 1/f, as the box shows it.
  void Fill(const char* a, const char* b, const char* inverseF, const char* e) {
    shortName_.SetText("Test");
    semiMajor_.SetText(a);
    semiMinor_.SetText(b);
    flattening_.SetText(inverseF);
    eccentricity_.SetText(e);
  }
  std::vector<std::string> Boxes() const {
    return {semiMajor_.Text(), semiMinor_.Text(), flattening_.Text(), eccentricity_.Text()};
  }

  platform::MemoryPickList list_{/*sorted=*/true};
  platform::MemoryTextBox shortName_, fullName_, semiMajor_, semiMinor_, flattening_, eccentricity_;
  platform::MemoryCheckBox show_;
  MemoryEditorView view_;
  // Built from the controls and the view, so it has to be declared after them.
  EllipsoidEditor editor_{
      {list_, shortName_, fullName_, semiMajor_, semiMinor_, flattening_, eccentricity_, show_},
      view_};
};

TEST_F(EllipsoidEditorTest, LeavingABoxDerivesTheOtherTwo) {
  // One row gives the boxes as typed, the code of the box being left, the boxes expected
  // afterwards and the message, empty when none may appear.
  struct Case {
    std::vector<std::string> before;  // a, b, 1/f, e
    const char* code;
    std::vector<std::string> after;
    std::string message;
  };
  const std::string axes =
      "Can not compute the Ellipsoid Flattening. The Semimajor Axis must be greater than the "
      "Semiminor Axis.\r\n\r\nFunction: modEllipsoids.Ellipsoids_GET_fab";
  // First row: f = 1/5 = 0.2, so b = 10 * (1 - 0.2) = 8 and e = sqrt(0.2 * (2 - 0.2)) = 0.6.
  // Second row: b = 10 * sqrt(1 - 0.81) = 4.3589 and 1/f = 10 / (10 - 4.3589) = 1.7727, replacing
  // the old 8 and 5. A row that ends in a message leaves the boxes as typed, and a single value or
  // none is passed over without a message.
  const Case cases[] = {
      {{"10", "", "5", ""}, "f", {"10", "8", "5", "0.6"}, ""},
      // With a record on screen the semimajor axis pairs with every other box.
      {{"10", "8", "5", "0.9"}, "e", {"10", "4.35889894354067", "1.77270357327663", "0.9"}, ""},
      {{"10", "20", "", ""}, "b", {"10", "20", "", ""}, axes},
      {{"", "", "298", "0.08"},
       "e",
       {"", "", "298", "0.08"},
       "Can not compute ellipsoid parameters. Two ellipsoidal parameters are required in any "
       "combination other than Flattening and Eccentricity.\r\n\r\nFunction: "
       "modEllipsoids.Ellipsoids_GET_Parameters"},
      // -1 is "not given" to the derivation.
      {{"6378137", "", "-1", ""},
       "f",
       {"6378137", "", "-1", ""},
       "Can not compute ellipsoid parameters. Two ellipsoid parameters must be defined in order "
       "to compute all four parameters.\r\n\r\nFunction: modEllipsoids.Ellipsoids_GET_Parameters"},
      {{"", "", "", "0.08"}, "e", {"", "", "", "0.08"}, ""},
      {{"", "", "", ""}, "a", {"", "", "", ""}, ""},
      {{"6378137", "", "12a", ""}, "f", {"6378137", "", "12a", ""}, "Invalid Flattening."},
      {{"1,5", "2", "", ""}, "a", {"1,5", "2", "", ""}, "Invalid Semimajor axis."},
      // A sphere: 1/f shows as "0", and "0" typed means the sphere.
      {{"6371000", "6371000", "", ""}, "b", {"6371000", "6371000", "0", "0"}, ""},
      {{"6371000", "", "0", ""}, "f", {"6371000", "6371000", "0", "0"}, ""},
      {{"6371000", "", "", ""},
       "x",
       {"6371000", "", "", ""},
       "Can not compute ellipsoid parameters. Received an unknown parameter."},
  };
  for (const Case& c : cases) {
    // The parentheses build a std::string first; without them two plain character pointers would
    // be added, which does not compile.
    SCOPED_TRACE(c.code +
                 (" " + c.before[0] + "/" + c.before[1] + "/" + c.before[2] + "/" + c.before[3]));
    // Called for its side effect: it moves past the boxes of earlier rows, so only this row's
    // message is compared below.
    ShownTexts();
    Fill(c.before[0].c_str(), c.before[1].c_str(), c.before[2].c_str(), c.before[3].c_str());
    editor_.UPDATE_Parameters(c.code);
    EXPECT_EQ(Boxes(), c.after);
    const std::vector<std::string> shown = ShownTexts();
    EXPECT_EQ(shown,
              c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
  }
}

TEST_F(EllipsoidEditorTest, LoadingShowsTheInverseFlatteningAndLeavesTheRecordClean) {
  struct Case {
    const char* name;
    std::vector<std::string> boxes;
    int show;
  };
  const Case cases[] = {
      {"GRS 80", {"6378137", "6356752.31414036", "298.257222101", "0.0818191910428158"}, 1},
      {"Sphere", {"6371007", "6371007", "0", "0"}, 0},
      // A hand-edited flattening that is no number shows an empty box.
      {"Hand Edited", {"6378137", "", "", ""}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Setting the list's text counts as picking the record, and the editor loads it without a
    // further call.
    list_.SetText(c.name);
    EXPECT_EQ(list_.Text(), c.name);
    EXPECT_EQ(shortName_.Text(), c.name);
    EXPECT_EQ(Boxes(), c.boxes);
    EXPECT_EQ(show_.Value(), c.show);
    EXPECT_FALSE(editor_.Dirty);
    EXPECT_FALSE(editor_.NewRecord);
    // Tabbing through without typing re-derives, and still changes nothing.
    editor_.txtEllipsoidsSemiMinor_LostFocus();
    EXPECT_FALSE(editor_.Dirty);
  }
  // Typing and then restoring the text leaves the record changed.
  fullName_.SetText("x");
  fullName_.SetText("");
  EXPECT_TRUE(editor_.Dirty);
}

TEST_F(EllipsoidEditorTest, SaveStoresTheFlatteningItself) {
  editor_.cmdEllipsoidsNew_Click();
  EXPECT_EQ(view_.Focus, "txtEllipsoidsShortName");
  Fill("6378137", "", "298.257223563", "");
  // Fill has put "Test" here, so the real name has to come after it.
  shortName_.SetText("WGS 84");
  // Derives b = 6378137 * (1 - 1/298.257223563), about 6356752.314, and e. Without this step the
  // save would stop at the empty semiminor axis.
  editor_.txtEllipsoidsFlattening_LostFocus();
  show_.SetValue(0);
  ASSERT_TRUE(editor_.cmdEllipsoidsOK_Click());
  // Compares from the section header to the end of the file, so the new record must also be the
  // last one. Flattening is 1/298.257223563, not the typed number.
  EXPECT_EQ(FileText("ellipsoids.ini").substr(FileText("ellipsoids.ini").find("[WGS 84]")),
            "[WGS 84]\r\nFull Name=\r\nSemimajor Axis=6378137\r\n"
            "Semiminor Axis=6356752.31424518\r\nFlattening=0.00335281066474748\r\n"
            "Eccentricity=0.0818191908426215\r\nShow=0\r\n");
  // Hidden from the other editors' lists, still in this one's.
  editor_.RESET_Form();
  EXPECT_EQ(list_.Items(),
            (std::vector<std::string>{"Clarke 1866", "GRS 80", "Hand Edited", "Sphere", "WGS 84"}));
  // The list control sorts its names and this call does not, hence GRS 80 first. Hand Edited is
  // missing as well, although the editor shows it ticked.
  EXPECT_EQ(Ellipsoids_READ_PickListNames(), (std::vector<std::string>{"GRS 80", "Clarke 1866"}));
}

TEST_F(EllipsoidEditorTest, ALoadedRecordSavedUnderItsOwnNameReadsBackTheSame) {
  const std::string before = FileText("ellipsoids.ini");
  // Hand Edited is left out because it loads with an empty semiminor axis, which a save refuses.
  for (const char* name : {"GRS 80", "Clarke 1866", "Sphere"}) {
    SCOPED_TRACE(name);
    list_.SetText(name);
    // Changes the name and puts it back, so the record counts as edited while its texts equal the
    // stored ones.
    fullName_.SetText("x");
    fullName_.SetText(editor_.BaseFullName);
    // The name exists already, so the save will ask whether to overwrite it.
    messages_.QueueAnswer(Answer::Yes);
    ASSERT_TRUE(editor_.SAVE_Ellipsoid());
    // Lets the next pick start from a record that counts as unchanged.
    editor_.Dirty = false;
  }
  // The flattening went from f to 1/f and back to f, so equal bytes show that rounding for display
  // loses nothing for these records.
  EXPECT_EQ(FileText("ellipsoids.ini"), before);
}

TEST_F(EllipsoidEditorTest, SaveChecksInOrder) {
  struct Case {
    std::vector<std::string> boxes;  // short name, a, b, 1/f, e
    std::string message;
    std::string title;
    std::string focus;
  };
  // Several rows spoil a later box too, so that the message shows which check comes first: with an
  // empty a and "x" for b, only a is reported. For each number box, the test for an empty text
  // comes before the test for a number. 1e999 is beyond the range of a double and counts as
  // non-numeric.
  const Case cases[] = {
      {{"", "1", "1", "1", "1"},
       "Can not save Ellipsoid.  A Short Name is required.",
       "Invalid Ellipsoid",
       "txtEllipsoidsShortName"},
      // Blanks name no section the file can hold.
      {{"   ", "1", "1", "1", "1"},
       "Can not save Ellipsoid.  A Short Name is required.",
       "Invalid Ellipsoid",
       "txtEllipsoidsShortName"},
      {{"E", "", "x", "1", "1"},
       "Can not save Ellipsoid.  A Semimajor Axis is required.",
       "Invalid Ellipsoid",
       "txtEllipsoidsSemiMajor"},
      {{"E", "a", "", "1", "1"},
       "Invalid Semimajor axis.",
       "Non-numeric Value",
       "txtEllipsoidsSemiMajor"},
      {{"E", "1", "", "x", "1"},
       "Can not save Ellipsoid.  A Semiminor Axis is required.",
       "Invalid Ellipsoid",
       "txtEllipsoidsSemiMinor"},
      {{"E", "1", "1e999", "", ""},
       "Invalid Semiminor axis.",
       "Non-numeric Value",
       "txtEllipsoidsSemiMinor"},
      {{"E", "1", "1", "", "x"},
       "Can not save Ellipsoid.  A Flattening is required.",
       "Invalid Ellipsoid",
       "txtEllipsoidsFlattening"},
      {{"E", "1", "1", "1/298", ""},
       "Invalid Flattening.",
       "Non-numeric Value",
       "txtEllipsoidsFlattening"},
      {{"E", "1", "1", "1", ""},
       "Can not save Ellipsoid.  An Eccentricity is required.",
       "Invalid Ellipsoid",
       "txtEllipsoidsEccentricity"},
      {{"E", "1", "1", "1", "e"},
       "Invalid Eccentricity.",
       "Non-numeric Value",
       "txtEllipsoidsEccentricity"},
  };
  const std::string before = FileText("ellipsoids.ini");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message + " " + c.boxes[0] + c.boxes[1] + c.boxes[2] + c.boxes[3]);
    ShownTexts();
    shortName_.SetText(c.boxes[0]);
    semiMajor_.SetText(c.boxes[1]);
    semiMinor_.SetText(c.boxes[2]);
    flattening_.SetText(c.boxes[3]);
    eccentricity_.SetText(c.boxes[4]);
    EXPECT_FALSE(editor_.SAVE_Ellipsoid());
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{c.message});
    EXPECT_EQ(LastTitle(), c.title);
    EXPECT_EQ(view_.Focus, c.focus);
  }
  EXPECT_EQ(FileText("ellipsoids.ini"), before);
}

TEST_F(EllipsoidEditorTest, ANameDifferingOnlyInCaseIsAnExistingRecord) {
  const std::string before = FileText("ellipsoids.ini");
  editor_.cmdEllipsoidsNew_Click();
  Fill("6378137", "6356752.3", "298.25", "0.08");
  // Differs from the stored "GRS 80" by case and by a trailing blank, and still matches it. The
  // question quotes the name as typed, blank included.
  shortName_.SetText("grs 80 ");
  messages_.QueueAnswer(Answer::No);
  // No: nothing written, and the caller goes on.
  EXPECT_TRUE(editor_.SAVE_Ellipsoid());
  EXPECT_EQ(ShownTexts(), std::vector<std::string>{"An ellipsoid with the short name 'grs 80 ' "
                                                   "already exists. Would you like to overwrite "
                                                   "it?"});
  EXPECT_EQ(LastTitle(), "Overwrite Ellipsoid?");
  EXPECT_EQ(view_.Focus, "txtEllipsoidsShortName");
  EXPECT_EQ(FileText("ellipsoids.ini"), before);
}

TEST_F(EllipsoidEditorTest, AFailedWriteKeepsTheEditsAndTheRecord) {
  list_.SetText("Clarke 1866");
  fullName_.SetText("Changed");
  {
    // Covers both the save and the delete, since each has to write the file. The block ends before
    // the checks, which lifts the limit.
    test::ScopedWriteFailure full;
    messages_.QueueAnswer(Answer::Yes);  // save changes to the existing record
    EXPECT_FALSE(editor_.cmdEllipsoidsOK_Click());
    messages_.QueueAnswer(Answer::Yes);
    editor_.cmdEllipsoidsDelete_Click();
  }
  EXPECT_TRUE(editor_.Dirty);
  EXPECT_EQ(fullName_.Text(), "Changed");
  EXPECT_EQ(list_.Text(), "Clarke 1866");
  const std::vector<std::string> shown = ShownTexts();
  // The overwrite question, the write failure, the delete question and the write failure again, so
  // the failures stand at 1 and 3.
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[1], "Can not write the file '" + folder_.File("ellipsoids.ini") + "'.");
  EXPECT_EQ(shown[3], shown[1]);
  // The old name is still in the file, so a failed write must not cut the existing file short.
  EXPECT_EQ(Ellipsoids_READ_Ellipsoid("Clarke 1866").FullName, "Clarke 1866");
}

}  // namespace
}  // namespace marquill
