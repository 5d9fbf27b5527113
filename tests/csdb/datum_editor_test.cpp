/*
 * Drives the datum editor through in-memory controls, calling its event handlers as a window
 * would. Picking a datum loads its fields and rows, picking a type refills the method list and
 * governs which targets are offered, and saving checks the fields, may ask a question and then
 * writes datums.ini. The tests follow that path and compare controls, rows, messages and the text
 * of single sections. Where a question is expected, its answer is queued before the call that asks
 * it.
 */
#include "csdb/datum_editor.h"

#include <gtest/gtest.h>

#include "csdb/datum_db.h"
#include "editor_fixture.h"

namespace marquill {
namespace {

using platform::Answer;
using Rows = std::vector<DatumTransformation>;

class DatumEditorTest : public test::EditorFixture {
 protected:
  // Members are complete before the constructor body runs, so the form can be loaded here and the
  // tests start from a loaded editor.
  DatumEditorTest() { editor_.Form_Load(); }

  // Picks a target or method for a row as the user does in the grid.
  void PickTarget(int row, const char* target) {
    // The order matters: entering the cell makes it the current one, and the focus event fills the
    // list of targets. Only then can SetText find the name; a name that is not in the list selects
    // nothing.
    editor_.grdDatumsTrans_EnterCell(row, 1);
    editor_.cmbDatumsTransDatum_GotFocus();
    transDatum_.SetText(target);
  }
  // Needs no focus event, because the method list was already filled when the type was chosen.
  void PickMethod(int row, const char* method) {
    editor_.grdDatumsTrans_EnterCell(row, 2);
    transMethod_.SetText(method);
  }
  std::string Section(const char* name) const {
    const std::string text = FileText("datums.ini");
    // The brackets are part of the search, so a name that is only the beginning of a longer one
    // does not match.
    const std::size_t at = text.find(std::string("[") + name + "]");
    if (at == std::string::npos) return {};
    // The added 2 keeps the line end in front of the next header. In "[A]\r\nB=1\r\n\r\n[C]" the
    // search gives 10, so 12 characters are returned, blank line included. That is why sections
    // from the middle of the file end in two line ends in the expected texts.
    return text.substr(at, text.find("\r\n[", at + 1) - at + 2);
  }

  platform::MemoryPickList datums_{/*sorted=*/true};
  platform::MemoryTextBox shortName_, fullName_;
  platform::MemoryPickList type_;
  platform::MemoryPickList ellipsoid_{/*sorted=*/true};
  platform::MemoryCheckBox showIn_, showOut_;
  // Unlike the datum and ellipsoid lists, these two are not sorted, so the tests see the order in
  // which the editor adds the items.
  platform::MemoryPickList transDatum_, transMethod_;
  MemoryEditorView view_;
  // Built from the controls and the view, so it has to be declared after them.
  DatumEditor editor_{{datums_, shortName_, fullName_, type_, ellipsoid_, showIn_, showOut_,
                       transDatum_, transMethod_},
                      view_};
};

TEST_F(DatumEditorTest, OpensOnAnEmptyNewDatum) {
  EXPECT_EQ(datums_.Items(), (std::vector<std::string>{"NAD 27", "NAD 83", "NAVD 88", "NGVD 29",
                                                       "Old Local", "WGS 84"}));
  // Ellipsoids whose "Show" is 1 only.
  EXPECT_EQ(ellipsoid_.Items(), (std::vector<std::string>{"Clarke 1866", "GRS 80"}));
  EXPECT_EQ(type_.Items(), (std::vector<std::string>{"Horizontal", "Vertical", "3D"}));
  EXPECT_EQ(type_.ListIndex(), -1);
  EXPECT_EQ(showIn_.Value(), 1);
  EXPECT_EQ(showOut_.Value(), 1);
  EXPECT_TRUE(editor_.Rows.empty());
  // Grid row 0 holds the headings, which puts the first transformation in grid row 1: grid row n
  // is Rows[n - 1].
  EXPECT_EQ(editor_.Cell(0, 1), "Target Datum");
  EXPECT_EQ(editor_.Cell(0, 2), "Transformation Method");
  EXPECT_FALSE(view_.IsVisible("cmbDatumsTransDatum"));
  EXPECT_TRUE(editor_.NewRecord);
  EXPECT_FALSE(editor_.Dirty);
}

TEST_F(DatumEditorTest, TheTypeFillsTheMethodList) {
  // The count with the first and last name pins down a whole group of methods without listing it.
  struct Case {
    const char* type;
    int count;
    std::string first, last;
    bool ellipsoidEnabled;
  };
  const Case cases[] = {
      {"Horizontal", 100, "NADCON NAD 27 to NAD 83", "NADCON Wyoming HPGN to NAD 83 (1986)", true},
      {"Vertical", 10, "VERTCON NGVD 29 to NAVD 88", "GEOID09 NAVD 88 to NAD 83", false},
      {"3D", 15, "GEOID99 NAD 83 to NAVD 88",
       "HTDP 3.2.3 NAD 83 (2007/2011/CORS) to WGS 84 (G1674)", true},
  };
  // Chosen before the loop so that "Vertical" has an ellipsoid to take away. The order of the
  // cases matters too, as "3D" has to come after it.
  ellipsoid_.SetText("GRS 80");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    type_.SetText(c.type);
    // Stops the test on a wrong count, since List(c.count - 1) below relies on it.
    ASSERT_EQ(transMethod_.ListCount(), c.count);
    EXPECT_EQ(transMethod_.List(0), c.first);
    EXPECT_EQ(transMethod_.List(c.count - 1), c.last);
    EXPECT_EQ(view_.IsEnabled("cmbDatumsEllipsoid"), c.ellipsoidEnabled);
    // The drop-down shows the longest name whole.
    EXPECT_GT(transMethod_.DropDownWidthPixels(), transMethod_.WidthPixels());
  }
  // "Vertical" took the ellipsoid away; "3D" gave the box back, empty.
  EXPECT_EQ(ellipsoid_.ListIndex(), -1);

  // A loaded datum is not changed by selecting its own type; another type marks
  // it, and going back does not take the mark away.
  editor_.Dirty = false;  // the new datum is dropped
  datums_.SetText("NAD 83");
  EXPECT_EQ(type_.Text(), "3D");
  EXPECT_EQ(transMethod_.ListCount(), 15);
  // Loading sets the type box as well, and that must not be taken for an edit by the user.
  EXPECT_FALSE(editor_.Dirty);
  type_.SetText("Horizontal");
  EXPECT_TRUE(editor_.Dirty);
  type_.SetText("3D");
  EXPECT_TRUE(editor_.Dirty);
  // The rows stay as they were, methods of another group included.
  EXPECT_EQ(editor_.Rows.size(), 3u);
  EXPECT_TRUE(ShownTexts().empty());
}

TEST_F(DatumEditorTest, LoadingReadsTheRowsAndTheTargetListFollowsTheType) {
  datums_.SetText("NAD 83");
  EXPECT_EQ(shortName_.Text(), "NAD 83");
  EXPECT_EQ(fullName_.Text(), "North American Datum of 1983");
  EXPECT_EQ(ellipsoid_.Text(), "GRS 80");
  EXPECT_EQ(editor_.Rows,
            (Rows{{"NAD 27", "NADCON NAD 83 to NAD 27"},
                  {"NAVD 88", "GEOID09 NAD 83 to NAVD 88"},
                  {"WGS 84", "HTDP 3.2.3 NAD 83 (2007/2011/CORS) to WGS 84 (G1674)"}}));
  EXPECT_FALSE(editor_.Dirty);

  struct Case {
    const char* type;
    std::vector<std::string> targets;
  };
  // In file order, never the datum itself nor one whose "Show" is not 1 (WGS 84).
  const Case cases[] = {
      {"Horizontal", {"NAD 27", "Old Local"}},
      {"Vertical", {"NAVD 88", "NGVD 29"}},
      {"3D", {"NAVD 88", "NGVD 29"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    type_.SetText(c.type);
    // The targets are checked after the focus event, which fills the list for the type chosen at
    // that moment.
    editor_.cmbDatumsTransDatum_GotFocus();
    EXPECT_EQ(transDatum_.Items(), c.targets);
  }
  // Index -1 selects nothing, and without a type there are no targets to offer.
  type_.SetListIndex(-1);
  editor_.cmbDatumsTransDatum_GotFocus();
  EXPECT_EQ(transDatum_.ListCount(), 0);

  // A vertical datum shows no ellipsoid; a hidden ellipsoid is shown for its datum.
  editor_.Dirty = false;  // the type changes are dropped
  datums_.SetText("NAVD 88");
  EXPECT_EQ(ellipsoid_.ListIndex(), -1);
  EXPECT_FALSE(view_.IsEnabled("cmbDatumsEllipsoid"));
  datums_.SetText("Old Local");
  EXPECT_EQ(ellipsoid_.Text(), "Sphere");
  EXPECT_EQ(showIn_.Value(), 0);
  EXPECT_FALSE(editor_.Dirty);
  // "Sphere" was added to the list for "Old Local" alone, so loading the next datum has to take it
  // out again.
  datums_.SetText("NAD 27");
  EXPECT_EQ(ellipsoid_.Items(), (std::vector<std::string>{"Clarke 1866", "GRS 80"}));
}

TEST_F(DatumEditorTest, TheGridTakesItsTextsFromTheInCellLists) {
  datums_.SetText("NAD 27");
  editor_.cmdDatumsTransAdd_Click();
  EXPECT_TRUE(editor_.Dirty);
  // "NAD 27" comes with one row, so the added one is grid row 2 and becomes the current row.
  EXPECT_EQ(editor_.Row, 2);
  PickTarget(2, "NAD 27");  // the datum itself is no target
  EXPECT_TRUE(transDatum_.Text().empty());
  PickTarget(2, "Old Local");
  EXPECT_TRUE(view_.IsVisible("cmbDatumsTransDatum") == false);
  // A finished pick hides the list and moves the current cell back to column 0.
  EXPECT_EQ(editor_.Col, 0);
  PickMethod(2, "NADCON NAD 27 to NAD 83");
  EXPECT_EQ(editor_.Rows[1], (DatumTransformation{"Old Local", "NADCON NAD 27 to NAD 83"}));

  // A target some row already has, this one included.
  transDatum_.AddItem("NAD 83");
  // The focus event is left out here on purpose: it would fill the list anew, and the item just
  // added by hand has to stay in it.
  editor_.grdDatumsTrans_EnterCell(2, 1);
  transDatum_.SetText("NAD 83");
  EXPECT_EQ(ShownTexts(), std::vector<std::string>{
                              "A transformation to the 'NAD 83' datum has already been defined."});
  EXPECT_EQ(LastTitle(), "Transformation Already Exists");
  EXPECT_EQ(messages_.Shown().back().icon, platform::Icon::Information);
  // The refused pick leaves the row's former target in place.
  EXPECT_EQ(editor_.Rows[1].Target, "Old Local");
  EXPECT_FALSE(view_.IsVisible("cmbDatumsTransDatum"));

  // Remove takes the current row; with one row left, the grid keeps its headings.
  editor_.grdDatumsTrans_EnterCell(1, 0);
  editor_.cmdDatumsTransRemove_Click();
  EXPECT_EQ(editor_.Rows, (Rows{{"Old Local", "NADCON NAD 27 to NAD 83"}}));
  // No cell is entered between the clicks, so the first removal has to leave a current row that
  // still exists. What was grid row 2 is now grid row 1.
  editor_.cmdDatumsTransRemove_Click();
  EXPECT_TRUE(editor_.Rows.empty());
  editor_.cmdDatumsTransRemove_Click();  // nothing to remove
  EXPECT_TRUE(editor_.Rows.empty());
}

TEST_F(DatumEditorTest, SaveChecksInOrder) {
  struct Case {
    const char* name;
    const char* type;
    const char* ellipsoid;
    bool emptyRow;
    std::string message;
    std::string focus;
  };
  // Each case breaks a single rule, so its message can come from that rule alone. "A=B" would be
  // cut at the equals sign if it were used as a key. " show in ", without its spaces and whatever
  // its case, is the section's own "Show In" key, which a row to such a datum would share.
  const Case cases[] = {
      {"", "3D", "GRS 80", false, "Can not save datum. A short name is required.",
       "txtDatumsShortName"},
      {"  ", "3D", "GRS 80", false, "Can not save datum. A short name is required.",
       "txtDatumsShortName"},
      // A datum's name is also a key in other datums' sections.
      {"A=B", "3D", "GRS 80", false,
       "Can not save datum. The short name can not be used as a datum name.", "txtDatumsShortName"},
      {"[X]", "3D", "GRS 80", false,
       "Can not save datum. The short name can not be used as a datum name.", "txtDatumsShortName"},
      {";X", "3D", "GRS 80", false,
       "Can not save datum. The short name can not be used as a datum name.", "txtDatumsShortName"},
      {" show in ", "3D", "GRS 80", false,
       "Can not save datum. The short name can not be used as a datum name.", "txtDatumsShortName"},
      {"D1", "", "GRS 80", false, "Can not save datum. A datum type is required.", "cmbDatumsType"},
      {"D1", "Horizontal", "", false, "Can not save datum. An ellipsoid is required.",
       "cmbDatumsEllipsoid"},
      {"D1", "3D", "GRS 80", true, "Can not save datum. Transformations are not fully defined.",
       "grdDatumsTrans"},
  };
  const std::string before = FileText("datums.ini");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message + " " + c.name);
    // Starts again from an empty new datum, so nothing entered for one case carries over into the
    // next.
    editor_.RESET_Form();
    shortName_.SetText(c.name);
    type_.SetText(c.type);
    ellipsoid_.SetText(c.ellipsoid);
    if (c.emptyRow) editor_.cmdDatumsTransAdd_Click();
    // The result is dropped on purpose: a call returns the texts shown since the one before, so
    // messages from filling the form do not count below.
    ShownTexts();
    EXPECT_FALSE(editor_.SAVE_Datum());
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{c.message});
    EXPECT_EQ(LastTitle(), "Invalid Datum");
    EXPECT_EQ(messages_.Shown().back().icon, platform::Icon::Exclamation);
    EXPECT_EQ(view_.Focus, c.focus);
  }
  // The checks come before any writing, so a refused save leaves the file as it was.
  EXPECT_EQ(FileText("datums.ini"), before);

  // A vertical datum needs no ellipsoid.
  editor_.RESET_Form();
  shortName_.SetText("IGLD 85");
  type_.SetText("Vertical");
  EXPECT_TRUE(editor_.cmdDatumsOK_Click());
  // The Ellipsoid key is left out altogether, not written with an empty value.
  EXPECT_EQ(Section("IGLD 85"),
            "[IGLD 85]\r\nFull Name=\r\nType=Vertical\r\nShow In=1\r\n"
            "Show Out=1\r\n");
}

TEST_F(DatumEditorTest, ANewDatumIsWrittenKeyByKeyInOrder) {
  editor_.cmdDatumsNew_Click();
  shortName_.SetText("D1");
  type_.SetText("Horizontal");
  ellipsoid_.SetText("Clarke 1866");
  editor_.cmdDatumsTransAdd_Click();
  // The target name becomes the key of the row, and the method picked next becomes its value.
  PickTarget(1, "NAD 27");
  PickMethod(1, "NADCON NAD 27 to NAD 83");
  ASSERT_TRUE(editor_.cmdDatumsOK_Click());
  const std::string section =
      "[D1]\r\nFull Name=\r\nType=Horizontal\r\nEllipsoid=Clarke 1866\r\nShow In=1\r\n"
      "Show Out=1\r\nNAD 27=NADCON NAD 27 to NAD 83\r\n";
  EXPECT_EQ(Section("D1"), section);
  // Loaded and saved again under its own name, it is written in place.
  editor_.RESET_Form();
  // A loaded datum is no longer a new record, so saving it asks about changes to an existing datum
  // and not about overwriting one.
  datums_.SetText("D1");
  fullName_.SetText("Datum one");
  messages_.QueueAnswer(Answer::Yes);
  ASSERT_TRUE(editor_.cmdDatumsOK_Click());
  EXPECT_EQ(ShownTexts(), std::vector<std::string>{"Save changes made to existing datum 'D1'?"});
  EXPECT_EQ(Section("D1"),
            "[D1]\r\nFull Name=Datum one\r\nType=Horizontal\r\n"
            "Ellipsoid=Clarke 1866\r\nShow In=1\r\nShow Out=1\r\n"
            "NAD 27=NADCON NAD 27 to NAD 83\r\n");
}

TEST_F(DatumEditorTest, ARemovedRowLosesItsKeyWhenTheDatumIsSavedUnderItsOwnName) {
  // Before: the key stayed, and the row came back at the next load.
  datums_.SetText("NAD 83");
  // Grid row 2 is the row to "NAVD 88", so that is the key expected to go while the keys around it
  // keep their places.
  editor_.grdDatumsTrans_EnterCell(2, 0);
  editor_.cmdDatumsTransRemove_Click();
  messages_.QueueAnswer(Answer::Yes);
  // Starting a new datum with unsaved edits asks first, and the Yes queued above saves them before
  // the form is emptied.
  editor_.cmdDatumsNew_Click();
  EXPECT_FALSE(editor_.Dirty);
  EXPECT_EQ(Section("NAD 83"),
            "[NAD 83]\r\nFull Name=North American Datum of 1983\r\nType=3D\r\n"
            "Ellipsoid=GRS 80\r\nShow In=1\r\nShow Out=1\r\nNAD 27=NADCON NAD 83 to NAD 27\r\n"
            "WGS 84=HTDP 3.2.3 NAD 83 (2007/2011/CORS) to WGS 84 (G1674)\r\n\r\n");
  datums_.SetText("NAD 83");
  EXPECT_EQ(editor_.Rows.size(), 2u);

  // Saved as a new datum over an existing one, the old keys stay.
  editor_.cmdDatumsNew_Click();
  shortName_.SetText("NAVD 88");
  type_.SetText("3D");
  ellipsoid_.SetText("GRS 80");
  messages_.QueueAnswer(Answer::Yes);
  ASSERT_TRUE(editor_.SAVE_Datum());
  // Type, Show In and Show Out are replaced where they stood. Full Name and Ellipsoid were not in
  // the section, so they are added after its last key and before the blank line. The "NGVD 29" row
  // stays because it was never loaded into the grid, so it does not count as removed.
  EXPECT_EQ(Section("NAVD 88"),
            "[NAVD 88]\r\nType=3D\r\nShow In=1\r\nShow Out=1\r\n"
            "NGVD 29=VERTCON NAVD 88 to NGVD 29\r\nFull Name=\r\n"
            "Ellipsoid=GRS 80\r\n\r\n");
}

TEST_F(DatumEditorTest, RetypedVerticalKeepsItsEllipsoidKey) {
  datums_.SetText("NAD 27");
  // This empties the ellipsoid box, yet the key survives the save because a vertical datum's
  // ellipsoid is not written at all. The row stays as well, since it was not removed from the
  // grid.
  type_.SetText("Vertical");
  messages_.QueueAnswer(Answer::Yes);
  ASSERT_TRUE(editor_.cmdDatumsOK_Click());
  EXPECT_EQ(Section("NAD 27"),
            "[NAD 27]\r\nFull Name=North American Datum of 1927\r\n"
            "Type=Vertical\r\nEllipsoid=Clarke 1866\r\nShow In=1\r\n"
            "Show Out=1\r\nNAD 83=NADCON NAD 27 to NAD 83\r\n\r\n");
}

TEST_F(DatumEditorTest, ANameDifferingOnlyInCaseAsksBeforeWritingIntoThatSection) {
  // Before: no question, and the keys went into the "NAD 27" section.
  const std::string before = FileText("datums.ini");
  shortName_.SetText("nad 27");
  type_.SetText("Horizontal");
  ellipsoid_.SetText("GRS 80");
  messages_.QueueAnswer(Answer::No);
  // Answering No still returns true although nothing is written. False is kept for a save that was
  // refused or failed.
  EXPECT_TRUE(editor_.cmdDatumsOK_Click());
  EXPECT_EQ(ShownTexts(), std::vector<std::string>{"A datum with the short name 'nad 27' already "
                                                   "exists. Would you like to overwrite it?"});
  EXPECT_EQ(FileText("datums.ini"), before);
}

TEST_F(DatumEditorTest, AFailedWriteKeepsTheEditorOpenWithItsEdits) {
  datums_.SetText("NAD 27");
  fullName_.SetText("Changed");
  {
    // Writes fail while this object lives. The inner block ends that before the checks below.
    test::ScopedWriteFailure full;
    messages_.QueueAnswer(Answer::Yes);
    EXPECT_FALSE(editor_.cmdDatumsOK_Click());
  }
  // The mark may be cleared only after a successful write, or the edits could be dropped later
  // without a question.
  EXPECT_TRUE(editor_.Dirty);
  EXPECT_EQ(fullName_.Text(), "Changed");
  // The question about saving was shown first, so the write error is the last text.
  EXPECT_EQ(ShownTexts().back(), "Can not write the file '" + folder_.File("datums.ini") + "'.");
}

}  // namespace
}  // namespace marquill
