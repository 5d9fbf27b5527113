/*
 * Drives the zone editor through in-memory controls and queued message answers, against a
 * zones.ini in the test folder. Choosing a system resets the form and lists that system's zones;
 * choosing a zone fills the frame that fits its projection. A save checks the fields, turns angles
 * into the packed form and writes one section. Unsaved edits lead to a question before the form
 * moves on, so the tests queue an answer before the call that asks. They then compare the messages
 * shown, the control with the focus and the text of the file.
 */
#include "csdb/zone_editor.h"

#include <gtest/gtest.h>

#include <functional>

#include "csdb/zone_db.h"
#include "editor_fixture.h"

namespace marquill {
namespace {

using platform::Answer;
using platform::MemoryPickList;
using platform::MemoryTextBox;

using MemoryFrame = MemoryZoneEditor::Frame;

class ZoneEditorTest : public test::EditorFixture {
 public:  // the check table's cases reach the boxes
  // Each case starts from a loaded form, with the lists already filled.
  ZoneEditorTest() { editor_.Form_Load(); }

  // The system has to be set first: it resets the form and fills the zone list from which the
  // second line picks.
  void Choose(const char* system, const char* zone) {
    cs_.SetText(system);
    zones_.SetText(zone);
  }
  // A complete new Transverse Mercator zone of "SPCS 83".
  void FillNewZone(const char* name) {
    cs_.SetText("SPCS 83");
    // Choosing the system comes before the other fields because it starts an empty record and
    // would wipe them. The ellipsoid stays blank, so a later save has no override question to ask.
    // In the packed unit below, 30.3 means 30 degrees 30 minutes and 85.5 means 85 degrees 50
    // minutes.
    editor_.cmbZonesCS_Click();
    shortName_.SetText(name);
    hDatum_.SetText("NAD 83");
    projection_.SetText("Transverse Mercator");
    p1_.lat.SetText("30.3");
    p1_.lon.SetText("85.5");
    p1_.fn.SetText("0");
    p1_.fe.SetText("200000");
    p1_.sf.SetText("0.99996");
    p1_.linearUnits.SetText("Meters");
    p1_.angularUnits.SetText("DDD.MMSSssss");
  }
  // Gives one section as it stands in the file, header included, or an empty string when there is
  // none, so empty() serves as the test for a deleted zone. The name is searched by exact case.
  std::string Section(const std::string& name) const {
    const std::string text = FileText("zones.ini");
    const std::size_t at = text.find("[" + name + "]");
    if (at == std::string::npos) return {};
    // The next header marks the end. Adding 2 keeps the line break that closes the last key and
    // leaves the bracket out; the last section runs to the end of the file.
    const std::size_t end = text.find("\r\n[", at + 1);
    return text.substr(at, end == std::string::npos ? std::string::npos : end - at + 2);
  }

  // The editor and its controls in memory, under the names the cases use.
  MemoryZoneEditor zone_;
  // These are references into zone_, so zone_ has to stay declared above them.
  MemoryPickList& cs_ = zone_.cs;
  MemoryPickList& zones_ = zone_.zones;
  MemoryPickList& hDatum_ = zone_.hDatum;
  MemoryPickList& ellipsoid_ = zone_.ellipsoid;
  MemoryPickList& vDatum_ = zone_.vDatum;
  MemoryPickList& projection_ = zone_.projection;
  MemoryTextBox& shortName_ = zone_.shortName;
  MemoryTextBox& fullName_ = zone_.fullName;
  platform::MemoryCheckBox& showIn_ = zone_.showIn;
  platform::MemoryCheckBox& showOut_ = zone_.showOut;
  MemoryFrame& p1_ = zone_.p1;
  MemoryFrame& p2_ = zone_.p2;
  MemoryFrame& p3_ = zone_.p3;
  MemoryEditorView& view_ = zone_.view;
  ZoneEditor& editor_ = zone_.editor;
};

TEST_F(ZoneEditorTest, OpensWithTheListsFilled) {
  EXPECT_EQ(cs_.Items(), (std::vector<std::string>{"Local", "SPCS 27", "SPCS 83"}));
  // No system is chosen yet, so there are no zones to offer.
  EXPECT_EQ(zones_.ListCount(), 0);
  // Datums whose "Show In" is 1 (or missing) by type; ellipsoids whose "Show" is 1.
  EXPECT_EQ(hDatum_.Items(), (std::vector<std::string>{"NAD 27", "NAD 83", "WGS 84"}));
  EXPECT_EQ(vDatum_.Items(), (std::vector<std::string>{"NAD 83", "NAVD 88", "WGS 84"}));
  EXPECT_EQ(ellipsoid_.Items(), (std::vector<std::string>{"Clarke 1866", "GRS 80"}));
  EXPECT_EQ(projection_.ListCount(), 6);
  EXPECT_EQ(projection_.ListIndex(), -1);
  // Until a projection is chosen, the first frame is shown but locked.
  EXPECT_TRUE(view_.IsVisible("fraZonesP1"));
  EXPECT_FALSE(view_.IsEnabled("fraZonesP1"));
  EXPECT_FALSE(view_.IsVisible("fraZonesP3"));
  // The reset ran before the unit lists were filled.
  EXPECT_EQ(p1_.linearUnits.ListIndex(), -1);
  EXPECT_EQ(p1_.angularUnits.ListCount(), 4);
  EXPECT_EQ(p1_.latDirection.Text(), "N");
}

TEST_F(ZoneEditorTest, AHotineZoneLoadsIntoTheThirdFrame) {
  Choose("SPCS 83", "5001 - Alaska 1");
  EXPECT_EQ(zones_.Items(), (std::vector<std::string>{"0101 - Alabama East", "0401 - California 1",
                                                      "5001 - Alaska 1"}));
  EXPECT_TRUE(view_.IsVisible("fraZonesP3"));
  EXPECT_TRUE(view_.IsEnabled("fraZonesP3"));
  EXPECT_FALSE(view_.IsVisible("fraZonesP1"));
  EXPECT_EQ(shortName_.Text(), "5001 - Alaska 1");
  EXPECT_EQ(hDatum_.Text(), "NAD 83");
  EXPECT_EQ(vDatum_.ListIndex(), -1);
  EXPECT_EQ(p3_.lat.Text(), "57.000000000");
  EXPECT_EQ(p3_.lon.Text(), "133.400000000");
  EXPECT_EQ(p3_.az.Text(), "-36.520114625");
  EXPECT_EQ(p3_.sf.Text(), "0.9999");
  // The file has no key for angular units. Angles are stored packed, so a loaded zone shows the
  // packed unit: the azimuth above reads as minus 36 degrees 52 minutes 1.14625 seconds.
  EXPECT_EQ(p3_.angularUnits.Text(), "DDD.MMSSssss");
  EXPECT_EQ(p3_.linearUnits.Text(), "Meters");
  EXPECT_TRUE(p1_.lat.Text().empty());
  // Filling the controls during a load must not count as an edit, or the next choice would ask to
  // save a zone nobody changed.
  EXPECT_FALSE(editor_.Dirty);
  EXPECT_FALSE(editor_.NewRecord);

  // Values the pick-only lists do not offer are shown for this zone only.
  Choose("Local", "Site");
  EXPECT_EQ(hDatum_.Text(), "Old Local");
  EXPECT_EQ(ellipsoid_.Text(), "Sphere");
  EXPECT_EQ(p1_.linearUnits.Text(), "Chains");
  EXPECT_EQ(p1_.longDirection.Text(), "E");
  EXPECT_FALSE(editor_.Dirty);
  // Choosing a system resets; the frame of the last projection stays in view.
  cs_.SetText("SPCS 27");
  // The reset takes the borrowed entries "Old Local" and "Chains" out of the lists again. It also
  // picks Meters now, which it could not do at opening, when the unit lists were still empty.
  EXPECT_EQ(hDatum_.Items(), (std::vector<std::string>{"NAD 27", "NAD 83", "WGS 84"}));
  EXPECT_EQ(p1_.linearUnits.Items(),
            (std::vector<std::string>{"Meters", "U.S. Survey Feet", "International Feet"}));
  EXPECT_EQ(p1_.linearUnits.Text(), "Meters");
  EXPECT_TRUE(editor_.NewRecord);
}

TEST_F(ZoneEditorTest, AScaleRatioBecomesAScaleFactor) {
  struct Case {
    const char* typed;
    const char* after;
    bool refused;
  };
  // A ratio 1:n becomes 1 - 1/n: 1:25000 gives 1 - 0.00004 = 0.99996, and 1:10000 gives 0.9999. A
  // plain number passes unchanged. A zero, missing or non-numeric n is refused, and the typed text
  // stays in the box for correction.
  const Case cases[] = {
      {"1:25000", "0.99996", false}, {"1:10000", "0.9999", false}, {"0.9996", "0.9996", false},
      {"1:abc", "1:abc", true},      {"1:0", "1:0", true},         {"1:", "1:", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    p1_.sf.SetText(c.typed);
    // Cleared so that a refused row cannot pass on the focus an earlier row left.
    view_.Focus.clear();
    editor_.txtZonesSF_LostFocus(0);
    EXPECT_EQ(p1_.sf.Text(), c.after);
    const std::vector<std::string> shown = ShownTexts();
    EXPECT_EQ(shown.size(), c.refused ? 1u : 0u);
    if (c.refused) {
      EXPECT_EQ(shown[0],
                "The Scale Factor must be a numeric value or a ratio in the format of '1:25000'");
      EXPECT_EQ(LastTitle(), "Invalid Scale Factor");
      EXPECT_EQ(view_.Focus, "txtZonesP1SF");
    }
  }
}

TEST_F(ZoneEditorTest, SaveChecksInOrder) {
  struct Case {
    const char* what;
    const char* projection;
    // Breaks one field of an otherwise complete form. It is handed the fixture because the lambdas
    // in the table capture nothing.
    std::function<void(ZoneEditorTest&)> spoil;
    std::string message;
    std::string focus;
  };
  // The projection picks the frame that is checked, so the focus names carry P1, P2 or P3 to
  // match. "1e999" is too large for a double and counts as not numeric, as does "4O", which ends
  // in a letter. The ratio "1:25" fails here because it is converted when the box loses focus, not
  // by the save.
  const Case cases[] = {
      {"system", "Transverse Mercator", [](ZoneEditorTest& t) { t.cs_.SetText(""); },
       "Can not save Zone.  A Coordinate System is required.", "cmbZonesCS"},
      {"system ~", "Transverse Mercator", [](ZoneEditorTest& t) { t.cs_.SetText("A~B"); },
       "Can not save Zone.  The Coordinate System can not contain the '~' character.",
       "cmbZonesCS"},
      {"name", "Transverse Mercator", [](ZoneEditorTest& t) { t.shortName_.SetText(""); },
       "Can not save Zone.  A Short Name is required.", "txtZonesShortName"},
      {"name ~", "Transverse Mercator", [](ZoneEditorTest& t) { t.shortName_.SetText("~"); },
       "Can not save Zone.  The Short Name can not contain the '~' character.",
       "txtZonesShortName"},
      {"datum", "Transverse Mercator", [](ZoneEditorTest& t) { t.hDatum_.SetListIndex(-1); },
       "Can not save Zone.  A Horizontal Datum is required.", "cmbZonesHDatum"},
      {"projection", "", [](ZoneEditorTest&) {}, "Can not save Zone.  A Projection is required.",
       "cmbZonesProjection"},
      {"P1 latitude", "Transverse Mercator", [](ZoneEditorTest& t) { t.p1_.lat.SetText(""); },
       "Can not save Zone.  A Central Latitude is required.", "txtZonesP1Lat"},
      {"P2 longitude", "Lambert Conformal Conic - Two Parallels",
       [](ZoneEditorTest& t) { t.p2_.lon.SetText("abc"); },
       "Can not save Zone.  The Central Longitude is not a numeric value.", "txtZonesP2Long"},
      {"P1 northing", "Transverse Mercator", [](ZoneEditorTest& t) { t.p1_.fn.SetText(""); },
       "Can not save Zone.  A False Northing is required.", "txtZonesP1FN"},
      {"P3 easting", "Oblique Mercator - Hotine",
       [](ZoneEditorTest& t) { t.p3_.fe.SetText("1e999"); },
       "Can not save Zone.  The False Easting is not a numeric value.", "txtZonesP3FE"},
      {"P3 scale", "Oblique Mercator - Hotine", [](ZoneEditorTest& t) { t.p3_.sf.SetText("1:25"); },
       "Can not save Zone.  The Scale Factor is not a numeric value.", "txtZonesP3SF"},
      {"P2 northern", "Lambert Conformal Conic - NAD 27 Equations",
       [](ZoneEditorTest& t) { t.p2_.np.SetText(""); },
       "Can not save Zone.  A Northern Parallel is required.", "txtZonesP2NP"},
      {"P2 southern", "Lambert Conformal Conic - Two Parallels",
       [](ZoneEditorTest& t) { t.p2_.sp.SetText("4O"); },
       "Can not save Zone.  The Southern Parallel is not a numeric value.", "txtZonesP2SP"},
      {"P3 azimuth", "Oblique Mercator - Hotine", [](ZoneEditorTest& t) { t.p3_.az.SetText(""); },
       "Can not save Zone.  An Azimuth is required.", "txtZonesP3Az"},
      {"P1 latitude direction", "Transverse Mercator",
       [](ZoneEditorTest& t) { t.p1_.latDirection.SetListIndex(-1); },
       "Can not save Zone.  A Positive Latitude Direction is required.", "cmbZonesP1Lat"},
      {"P2 longitude direction", "Lambert Conformal Conic - Two Parallels",
       [](ZoneEditorTest& t) { t.p2_.longDirection.SetListIndex(-1); },
       "Can not save Zone.  A Positive Longitude Direction is required.", "cmbZonesP2Long"},
      {"P3 linear units", "Oblique Mercator - Hotine",
       [](ZoneEditorTest& t) { t.p3_.linearUnits.SetListIndex(-1); },
       "Can not save Zone.  Linear Units are required.", "cmbZonesP3UL"},
      {"P1 angular units", "Transverse Mercator - NAD 27 Equations",
       [](ZoneEditorTest& t) { t.p1_.angularUnits.SetListIndex(-1); },
       "Can not save Zone.  Angular Units are required.", "cmbZonesP1UA"},
      // Blanks between the parts of an angle: not one number.
      {"P1 angle with blanks", "Transverse Mercator",
       [](ZoneEditorTest& t) {
         t.p1_.angularUnits.SetText("DDD MM SS.ssss");
         t.p1_.lat.SetText("45 30 0");
       },
       "Can not save Zone.  The Central Latitude is not a numeric value.", "txtZonesP1Lat"},
  };
  const std::string before = FileText("zones.ini");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The reset undoes the row before. The direction lists depend on it, since nothing below sets
    // them and some rows clear them.
    editor_.RESET_Form();
    cs_.SetText("New System");
    shortName_.SetText("Z");
    hDatum_.SetText("NAD 83");
    projection_.SetText(c.projection);
    // All three frames get valid values, so the row's projection alone decides which one the save
    // looks at. The text 10 has to pass as an angle, a length and a scale.
    for (MemoryFrame* f : {&p1_, &p2_, &p3_}) {
      for (MemoryTextBox* box :
           {&f->lat, &f->lon, &f->fn, &f->fe, &f->sf, &f->np, &f->sp, &f->az}) {
        box->SetText("10");
      }
      f->linearUnits.SetText("Meters");
      f->angularUnits.SetText("DDD.MMSSssss");
    }
    // The damage comes last, since the lines above would repair it. Messages raised until then are
    // dropped, so that what is compared comes from the save.
    c.spoil(*this);
    ShownTexts();
    EXPECT_FALSE(editor_.SAVE_Zone());
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{c.message});
    EXPECT_EQ(LastTitle(), "Invalid Zone");
    EXPECT_EQ(view_.Focus, c.focus);
  }
  // One comparison serves the whole table: none of the refused saves may leave a trace in the
  // file.
  EXPECT_EQ(FileText("zones.ini"), before);
}

TEST_F(ZoneEditorTest, AnglesAreStoredPackedWhateverTheUnitsTyped) {
  FillNewZone("Z1");
  // Decimal degrees are turned into packed degrees, minutes and seconds. 45.5 is 45 degrees 30
  // minutes, stored as 45.300000000. For -121.2520833333 the fraction gives 15.125 minutes, which
  // is 15 minutes 7.5 seconds, stored as -121.150750000 with its sign kept.
  p1_.angularUnits.SetText("DDD.dddddd");
  p1_.lat.SetText("45.5");
  p1_.lon.SetText("-121.2520833333");
  ASSERT_TRUE(editor_.SAVE_Zone());
  EXPECT_EQ(Section("SPCS 83~Z1"),
            "[SPCS 83~Z1]\r\nFull Name=\r\nHorizontal Datum=NAD 83\r\n"
            "Computational Ellipsoid=\r\nVertical Datum=\r\nProjection=Transverse Mercator\r\n"
            "Show In=1\r\nShow Out=1\r\nCentral Latitude=45.300000000\r\n"
            "Central Longitude=-121.150750000\r\nFalse Northing=0\r\nFalse Easting=200000\r\n"
            "Scale Factor=0.99996\r\nPositive Latitude Direction=N\r\n"
            "Positive Longitude Direction=W\r\nLinear Units=Meters\r\n");

  // A packed angle with 60 minutes passes as a number but not as an angle: the
  // parser says so, and nothing is written (before: "-99999" went to the file).
  const std::string before = FileText("zones.ini");
  FillNewZone("Z2");
  p1_.lon.SetText("45.6000");
  EXPECT_FALSE(editor_.SAVE_Zone());
  EXPECT_EQ(LastTitle(), "Invalid Angle");
  EXPECT_EQ(view_.Focus, "txtZonesP1Long");
  EXPECT_EQ(FileText("zones.ini"), before);
  ShownTexts();
}

TEST_F(ZoneEditorTest, ALoadedZoneSavedUnderItsOwnNameReadsBackTheSame) {
  // One zone for each of the three frames, so each parameter group makes the round trip from file
  // to form and back.
  for (const char* zone : {"0101 - Alabama East", "5001 - Alaska 1", "0401 - California 1"}) {
    SCOPED_TRACE(zone);
    const std::string section = std::string("SPCS 83~") + zone;
    const ZoneRecord before = Zones_READ_Zone(section);
    const std::string fileBefore = FileText("zones.ini");
    Choose("SPCS 83", zone);
    // Changing the name and putting it back marks the form as edited without altering a value. The
    // save therefore runs, and any difference in the file would come from the round trip itself.
    fullName_.SetText("changed");
    fullName_.SetText(before.FullName);
    messages_.QueueAnswer(Answer::Yes);  // save changes made to the existing zone
    ASSERT_TRUE(editor_.cmdZonesOK_Click());
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{
                                std::string("Save changes made to existing zone '") + zone + "'?"});
    EXPECT_EQ(FileText("zones.ini"), fileBefore);
  }
  // A P2 save neither tests nor removes the stale "Scale Factor".
  EXPECT_NE(Section("SPCS 83~0401 - California 1").find("Scale Factor=0.9999\r\n"),
            std::string::npos);
}

TEST_F(ZoneEditorTest, ARenameAddsASectionAndACaseVariantAsks) {
  Choose("SPCS 83", "0101 - Alabama East");
  // The save uses the name in the box, not the one loaded. The new name is not taken, so a second
  // section appears with the loaded values and the old section stays.
  shortName_.SetText("0102 - Alabama West");
  ASSERT_TRUE(editor_.SAVE_Zone());  // no question
  EXPECT_FALSE(Section("SPCS 83~0101 - Alabama East").empty());
  EXPECT_NE(Section("SPCS 83~0102 - Alabama West").find("Central Latitude=30.300000000"),
            std::string::npos);

  // A typed system and a name that differ only in case reach an existing section:
  // the overwrite question comes (before: a silent overwrite).
  const std::string before = FileText("zones.ini");
  editor_.Dirty = false;
  // With Dirty cleared above, New has no pending edits to ask about, so the one answer queued
  // below is left for the overwrite question.
  editor_.cmdZonesNew_Click();
  FillNewZone("x");
  // Set by hand so that the save surely treats the form as a new zone rather than as the one
  // loaded earlier.
  editor_.NewRecord = true;
  cs_.SetText("spcs 83");  // typed, not picked
  shortName_.SetText("0101 - ALABAMA EAST");
  messages_.QueueAnswer(Answer::No);
  // Answering No still returns true: nothing is written, but the save does not count as refused.
  // The ellipsoid question in the next test differs, since No there returns false and moves the
  // focus to the field.
  EXPECT_TRUE(editor_.SAVE_Zone());
  EXPECT_EQ(ShownTexts(), std::vector<std::string>{"A zone with the short name '0101 - ALABAMA "
                                                   "EAST' already exists. Would you like to "
                                                   "overwrite it?"});
  EXPECT_EQ(FileText("zones.ini"), before);
}

TEST_F(ZoneEditorTest, TheComputationalEllipsoidIsConfirmedAtEverySave) {
  FillNewZone("Z1");
  ellipsoid_.SetText("GRS 80");
  messages_.QueueAnswer(Answer::No);
  EXPECT_FALSE(editor_.SAVE_Zone());
  EXPECT_EQ(LastTitle(), "Override Datum Ellipsoid?");
  EXPECT_EQ(view_.Focus, "cmbZonesEllipsoid");
  // The second save asks again although nothing was changed in between, so it needs an answer of
  // its own.
  messages_.QueueAnswer(Answer::Yes);
  EXPECT_TRUE(editor_.SAVE_Zone());
  EXPECT_NE(Section("SPCS 83~Z1").find("Computational Ellipsoid=GRS 80\r\n"), std::string::npos);
  ShownTexts();
}

TEST_F(ZoneEditorTest, DeleteRefusesWhenTheSystemChanged) {
  Choose("SPCS 83", "0101 - Alabama East");
  // This system is not in the list, so the text counts as typed, and the editor is told of it
  // through the lost focus event.
  cs_.SetText("SPCS 99");
  editor_.cmbZonesCS_LostFocus();
  EXPECT_TRUE(editor_.Dirty);
  // No answer is queued: the refusal comes before the question whether to delete, and its message
  // is the only one shown.
  editor_.cmdZonesDelete_Click();
  EXPECT_EQ(ShownTexts(),
            std::vector<std::string>{"Can not delete zone. The coordinate system has changed."});
  EXPECT_EQ(LastTitle(), "Can not Delete Zone");
  EXPECT_FALSE(Section("SPCS 83~0101 - Alabama East").empty());

  // With the system as loaded, Delete removes the section and refills the lists.
  editor_.Dirty = false;
  // Dirty was cleared above so that this choice raises no save question and the queued Yes goes to
  // the delete.
  Choose("Local", "Site");
  messages_.QueueAnswer(Answer::Yes);
  editor_.cmdZonesDelete_Click();
  EXPECT_EQ(ShownTexts(), std::vector<std::string>{
                              "Are you sure you want to permanently delete the 'Site' zone?"});
  EXPECT_TRUE(Section("Local~Site").empty());
  // "Site" was the only zone of "Local", so the system leaves the list with it. No system is
  // selected afterwards, which leaves the zone list empty and the form on a new record.
  EXPECT_EQ(cs_.Items(), (std::vector<std::string>{"SPCS 27", "SPCS 83"}));
  EXPECT_EQ(zones_.ListCount(), 0);
  EXPECT_TRUE(editor_.NewRecord);
}

TEST_F(ZoneEditorTest, ChoosingASystemSavesFirstThenStartsANewRecord) {
  Choose("SPCS 83", "0101 - Alabama East");
  // An invalid easting makes the save fail after the user has agreed to it, which is the case
  // where the new system must not be taken.
  p1_.fe.SetText("abc");
  messages_.QueueAnswer(Answer::Yes);
  cs_.SetText("SPCS 27");  // the save refuses: the form keeps the edited zone
  EXPECT_EQ(ShownTexts(), (std::vector<std::string>{
                              "Save changes made to existing zone '0101 - Alabama East'?",
                              "Can not save Zone.  The False Easting is not a numeric value."}));
  EXPECT_EQ(p1_.fe.Text(), "abc");
  // The choice is undone as well, so the system shown again matches the zone still being edited.
  EXPECT_EQ(cs_.Text(), "SPCS 83");
  EXPECT_TRUE(editor_.Dirty);
  // The zone goes into its own system (before: into the chosen one, over the
  // SPCS 27 zone of the same name).
  const std::string nad27 = Section("SPCS 27~0101 - Alabama East");
  // The form is still marked as edited, so with a valid easting the same choice asks again and
  // this time goes through.
  p1_.fe.SetText("200001");
  messages_.QueueAnswer(Answer::Yes);
  cs_.SetText("SPCS 27");
  EXPECT_EQ(ShownTexts(),
            std::vector<std::string>{"Save changes made to existing zone '0101 - Alabama East'?"});
  EXPECT_NE(Section("SPCS 83~0101 - Alabama East").find("False Easting=200001\r\n"),
            std::string::npos);
  EXPECT_EQ(Section("SPCS 27~0101 - Alabama East"), nad27);
  EXPECT_EQ(cs_.Text(), "SPCS 27");
  EXPECT_TRUE(editor_.NewRecord);
  EXPECT_FALSE(editor_.Dirty);
  EXPECT_TRUE(shortName_.Text().empty());
  // The list now holds the zones of the chosen system, while the form itself is empty.
  EXPECT_EQ(zones_.Items(), std::vector<std::string>{"0101 - Alabama East"});
  ShownTexts();
}

TEST_F(ZoneEditorTest, AFailedWriteKeepsTheEditorOpenWithItsEdits) {
  Choose("SPCS 83", "0101 - Alabama East");
  p1_.fn.SetText("10");
  {
    // Writes fail until the end of this block; the checks after it run with writing restored.
    test::ScopedWriteFailure full;
    messages_.QueueAnswer(Answer::Yes);
    EXPECT_FALSE(editor_.cmdZonesOK_Click());
    messages_.QueueAnswer(Answer::Yes);
    // Set again so that the check after the block also shows that the failed delete leaves the
    // mark standing.
    editor_.Dirty = true;
    editor_.cmdZonesDelete_Click();
  }
  EXPECT_TRUE(editor_.Dirty);
  EXPECT_EQ(p1_.fn.Text(), "10");
  // The zone is still selected, because the lists are refilled and the form reset only once the
  // section is really gone.
  EXPECT_EQ(zones_.Text(), "0101 - Alabama East");
  EXPECT_EQ(ShownTexts().back(), "Can not write the file '" + folder_.File("zones.ini") + "'.");
  EXPECT_FALSE(Section("SPCS 83~0101 - Alabama East").empty());
}

}  // namespace
}  // namespace marquill
