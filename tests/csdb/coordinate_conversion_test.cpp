// The coordinate conversion dialog and the single point entry without their
// windows, on the shipped database: how the dialog opens, how one choice fills,
// enables and disables the others, what OK refuses, stores and runs, and what it
// remembers.

#include "csdb/coordinate_conversion.h"

#include <gtest/gtest.h>

#include <exception>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "csdb/manual_coord_entry.h"
#include "geodesy/report.h"
#include "model/angles.h"
#include "model/conversion_settings.h"
#include "platform/modal_forms.h"
#include "platform/paths.h"
#include "platform/scripted_messages.h"
#include "platform/settings.h"
#include "support/test_support.h"

namespace marquill {
namespace {

// These texts have to match the entries of the coordinate system lists exactly, since the tests
// choose by text.
constexpr const char* kGcs = "GCS - Geographic Coordinates";
constexpr const char* kSpc83 = "SPC83 - State Plane NAD 83";
constexpr const char* kSection = "Coordinate Conversion";

// The dialog's controls in memory, with the view that remembers the focus.
struct Dialog {
  platform::MemoryPickList csIn{true}, zoneIn, hDatumIn, hUnitsIn, vDatumIn, vUnitsIn;
  platform::MemoryPickList csOut{true}, zoneOut, hDatumOut, hUnitsOut, vDatumOut, vUnitsOut;
  platform::MemoryCheckBox scaleFactor, convAngle, latLong, geoid;
  platform::MemoryPickList geoidModel;
  MemoryEditorView view;
  // Declared after the controls and the view, because members are built in order and these must
  // exist when they are handed to the engine.
  CoordinateConversion engine{
      {csIn, zoneIn, hDatumIn, hUnitsIn, vDatumIn, vUnitsIn, csOut, zoneOut, hDatumOut, hUnitsOut,
       vDatumOut, vUnitsOut, scaleFactor, convAngle, latLong, geoid, geoidModel},
      view};
};

class CoordinateConversionTest : public ::testing::Test {
 protected:
  // ConversionSettings is shared by the whole process, so it is reset before and after each test.
  // The database is a copy in the test's own folder, which lets a test overwrite its files.
  void SetUp() override {
    ResetConversionSettings();
    test::CopyShippedDatabase(folder_.Path());
  }
  void TearDown() override {
    // A form opened without a queued answer, or an answer that no form asked for, fails the test
    // here even when its own checks passed.
    EXPECT_EQ(forms_.Unexpected(), std::vector<std::string>{});
    EXPECT_EQ(forms_.PendingAnswers(), 0u);
    ResetConversionSettings();
  }

  void Remember(const std::vector<std::pair<std::string, std::string>>& values) {
    for (const auto& [key, value] : values) settings_.Save(kSection, key, value);
  }

  // A complete choice: California I in meters with NAVD 88 to geographic.
  static void ChooseZoneToGeographic(Dialog& d) {
    // The order matters: the system fills the zone list, and the zone brings its datums and units.
    // That is why the input side needs just two choices to end up with NAD 83, Meters and NAVD 88.
    // Geographic output has no zone, so its lists are set one by one.
    d.csIn.SetText(kSpc83);
    d.zoneIn.SetText("0401 - California I");
    d.csOut.SetText(kGcs);
    d.hDatumOut.SetText("NAD 83");
    d.hUnitsOut.SetText("DDD.MMSSssss");
    d.vDatumOut.SetText("NAVD 88");
    d.vUnitsOut.SetText("Meters");
  }

  static SurveyPoint PlanePoint() {
    SurveyPoint point;
    point.Name = "CP1";
    point.Northing = 600000;
    point.Easting = 2100000;
    point.Elevation = 100;
    point.HorizontalUnits = "Meters";
    point.VerticalUnits = "Meters";
    return point;
  }

  // The order of these members matters. The folder must exist before it becomes the program
  // folder, and the settings, messages and forms before they are put in use. Destruction runs
  // backwards, so they are taken out of use before they go away.
  test::TempFolder folder_;
  test::ScopedProgramFolder home_{folder_.Path()};
  platform::MemorySettings settings_;
  platform::ScopedSettings useSettings_{settings_};
  platform::ScriptedMessages messages_;
  platform::ScopedMessages useMessages_{messages_};
  platform::ScriptedForms forms_;
  platform::ScopedModalForms useForms_{forms_};
};

TEST_F(CoordinateConversionTest, Openings) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> remembered;
    CoordinateReference input;
    // Texts of CS, zone, horizontal datum and units, vertical datum and units (input side).
    std::vector<std::string> inputTexts;
    std::vector<int> boxes;  // scale factor, convergence, lat long, geoid
  };
  // The check box values are text: "0" clears a box, and "yes" sets it just as "1" does. Without a
  // remembered value the first two boxes start checked and the other two unchecked.
  const std::vector<std::pair<std::string, std::string>> remembered = {
      {"Input Coordinate System", kSpc83},
      {"Input Zone", "0402 - California II"},
      {"Input Horizontal Datum", "NAD 27"},
      {"Input Horizontal Units", "U.S. Survey Feet"},
      {"Input Vertical Datum", "NAVD 88"},
      {"Input Vertical Units", "International Feet"},
      {"Scale Factor", "0"},
      {"Convergence Angle", "yes"},
      {"Lat Long", "1"},
      {"Geoid Heights", "1"},
      {"Geoid Model", "GEOID09"}};
  // On the geographic side the remembered zone is dropped and the vertical datum follows the 3D
  // horizontal datum, with the units left empty. In the last case the remembered name is gone from
  // the database, but its code 0401 still finds the zone, which then supplies the datums and
  // units.
  const std::vector<Case> cases = {
      {"nothing remembered", {}, {}, {"", "", "", "", "", ""}, {1, 1, 0, 0}},
      {"remembered",
       remembered,
       {},
       {kSpc83, "0402 - California II", "NAD 27", "U.S. Survey Feet", "NAVD 88",
        "International Feet"},
       {0, 1, 1, 1}},
      // The same coordinate system keeps the remembered units; the new zone brings
      // its own datums and units where the caller names none.
      {"input reference over remembered",
       remembered,
       {kSpc83, "0401 - California I", "", "", "", ""},
       {kSpc83, "0401 - California I", "NAD 83", "Meters", "NAVD 88", "Meters"},
       {0, 1, 1, 1}},
      {"geographic on a 3D datum",
       remembered,
       {kGcs, "", "NAD 83 (2011)", "DDD.MMSSssss", "", ""},
       {kGcs, "", "NAD 83 (2011)", "DDD.MMSSssss", "NAD 83 (2011)", ""},
       {0, 1, 1, 1}},
      {"vanished zone, same code",
       {{"Input Coordinate System", kSpc83}, {"Input Zone", "0401 - Old California"}},
       {},
       {kSpc83, "0401 - California I", "NAD 83", "Meters", "NAVD 88", "Meters"},
       {1, 1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Assigned in place, because the object itself was put in use by the fixture; a new one would
    // not be seen by the dialog.
    settings_ = platform::MemorySettings();
    Remember(c.remembered);
    ConversionSettings.InputReference = c.input;
    // Set beforehand so that the check after Form_Load proves that loading clears it.
    ConversionSettings.ConversionAccepted = true;
    Dialog d;
    d.engine.Form_Load();
    EXPECT_FALSE(ConversionSettings.ConversionAccepted);
    EXPECT_EQ(d.csIn.List(0), kGcs);
    EXPECT_EQ(d.csOut.List(0), kGcs);
    EXPECT_EQ(d.csIn.ListCount(), 5);
    EXPECT_EQ((std::vector<std::string>{d.csIn.Text(), d.zoneIn.Text(), d.hDatumIn.Text(),
                                        d.hUnitsIn.Text(), d.vDatumIn.Text(), d.vUnitsIn.Text()}),
              c.inputTexts);
    EXPECT_EQ((std::vector<int>{d.scaleFactor.Value(), d.convAngle.Value(), d.latLong.Value(),
                                d.geoid.Value()}),
              c.boxes);
    // The model list is usable just when the geoid box is checked, and the zone list whenever the
    // input system is not geographic.
    EXPECT_EQ(d.engine.IsEnabled("cmbConvertFGeoid"), c.boxes[3] == 1);
    EXPECT_EQ(d.engine.IsEnabled("cmbConvertFZoneIn"), c.inputTexts[0] != kGcs);
    // More than two remembered values means the full list of eleven, which includes a geoid model.
    // The other cases remember two values or none.
    EXPECT_EQ(d.geoidModel.Text(), c.remembered.size() > 2 ? "GEOID09" : "");
    ConversionSettings.InputReference = {};
  }
}

TEST_F(CoordinateConversionTest, FactorBoxesFollowBothSides) {
  struct Case {
    const char* in;
    const char* out;
    bool latLong, factors;
  };
  // The lat long box needs plane systems on both sides. The scale factor and convergence boxes
  // need one on either side, so geographic to geographic disables all three.
  const Case cases[] = {{kSpc83, kSpc83, true, true},
                        {kSpc83, kGcs, false, true},
                        {kGcs, kSpc83, false, true},
                        {kGcs, kGcs, false, false}};
  for (const Case& c : cases) {
    // The choice on either side has to bring the boxes up to date, so both orders must reach the
    // same state.
    for (const bool inputFirst : {true, false}) {
      SCOPED_TRACE(std::string(c.in) + " > " + c.out + (inputFirst ? " input first" : ""));
      Dialog d;
      d.engine.Form_Load();
      if (inputFirst) d.csIn.SetText(c.in);
      d.csOut.SetText(c.out);
      if (!inputFirst) d.csIn.SetText(c.in);
      EXPECT_EQ(d.engine.IsEnabled("chkConvertFLatLong"), c.latLong);
      EXPECT_EQ(d.engine.IsEnabled("chkConvertFScaleFactor"), c.factors);
      EXPECT_EQ(d.engine.IsEnabled("chkConvertFConvAngle"), c.factors);
    }
  }
}

TEST_F(CoordinateConversionTest, NoInputHeightsBeforeAndAfterTheOutputSystem) {
  for (const bool outputFirst : {true, false}) {
    SCOPED_TRACE(outputFirst);
    Dialog d;
    d.engine.Form_Load();
    // Checked first, so that the geoid model list would be enabled if the missing input heights
    // did not prevent it.
    d.geoid.SetValue(1);
    d.csIn.SetText(kSpc83);
    // When the output system is chosen after None, filling its lists must not bring the heights
    // back; both orders have to end with None and disabled height controls.
    if (outputFirst) d.csOut.SetText(kGcs);
    d.vDatumIn.SetText("None");
    if (!outputFirst) d.csOut.SetText(kGcs);
    EXPECT_EQ(d.vDatumOut.Text(), "None");
    for (const char* control : {"cmbConvertFVUnitsIn", "cmbConvertFVDatumOut",
                                "cmbConvertFVUnitsOut", "chkConvertFGeoid", "cmbConvertFGeoid"}) {
      EXPECT_FALSE(d.engine.IsEnabled(control)) << control;
    }
    // A real vertical datum undoes the effect of None on these controls, including the geoid box
    // and its list.
    d.vDatumIn.SetText("NAVD 88");
    for (const char* control : {"cmbConvertFVUnitsIn", "cmbConvertFVDatumOut",
                                "cmbConvertFVUnitsOut", "chkConvertFGeoid", "cmbConvertFGeoid"}) {
      EXPECT_TRUE(d.engine.IsEnabled(control)) << control;
    }
  }
}

TEST_F(CoordinateConversionTest, OkRefusesEveryIncompleteChoice) {
  struct Case {
    const char* what;
    // Applied to a choice that is otherwise complete, so the one message shown belongs to the item
    // that the change took away.
    void (*change)(Dialog&);
    const char* caption;
    const char* text;
    const char* focus;
  };
  const Case cases[] = {
      {"1", [](Dialog& d) { d.csIn.SetListIndex(-1); }, "Coordinate System Required",
       "You must specify the input Coordinate System.", "cmbConvertFCSIn"},
      {"2", [](Dialog& d) { d.zoneIn.SetListIndex(-1); }, "Zone Required",
       "You must specify the input Zone.", "cmbConvertFZoneIn"},
      {"3", [](Dialog& d) { d.hDatumIn.SetListIndex(-1); }, "Horizontal Datum Requied",
       "You must specify the input Horizonal Datum.", "cmbConvertFHDatumIn"},
      {"4", [](Dialog& d) { d.hUnitsIn.SetListIndex(-1); }, "Horizontal Units Required",
       "You must specify the input Horizontal Units.", "cmbConvertFHUnitsIn"},
      {"5", [](Dialog& d) { d.vUnitsIn.SetListIndex(-1); }, "Vertical Units Required",
       "You must specify the Vertical Units.", "cmbConvertFVUnitsIn"},
      {"6", [](Dialog& d) { d.csOut.SetListIndex(-1); }, "Coordinate System Required",
       "You must specify the output Coordinate System.", "cmbConvertFCSOut"},
      {"7",
       [](Dialog& d) {
         // The output system is changed here, so the other output lists are set again and the zone
         // alone stays empty.
         d.csOut.SetText(kSpc83);
         d.hDatumOut.SetText("NAD 83");
         d.hUnitsOut.SetText("Meters");
         d.vDatumOut.SetText("NAVD 88");
         d.vUnitsOut.SetText("Meters");
       },
       "Zone Required", "You must specify the output Zone.", "cmbConvertFZoneOut"},
      {"8", [](Dialog& d) { d.hDatumOut.SetListIndex(-1); }, "Horizontal Datum Requied",
       "You must specify the output Horizonal Datum.", "cmbConvertFHDatumOut"},
      {"9", [](Dialog& d) { d.hUnitsOut.SetListIndex(-1); }, "Horizontal Units Required",
       "You must specify the output Horizontal Units.", "cmbConvertFHUnitsOut"},
      {"10", [](Dialog& d) { d.vDatumIn.SetListIndex(-1); }, "Vertical Datum Requied",
       "You must specify the input Vertical Datum.", "cmbConvertFVDatumIn"},
      {"11", [](Dialog& d) { d.vDatumOut.SetListIndex(-1); }, "Vertical Datum Required",
       "You must specify the output Vertical Datum.", "cmbConvertFVDatumOut"},
      {"12", [](Dialog& d) { d.vUnitsOut.SetListIndex(-1); }, "Vertical Units Required",
       "You must specify the output Vertical Units.", "cmbConvertFVUnitsOut"},
      // The output vertical units list is disabled: the focus goes to the nearest
      // enabled control before it.
      {"12 disabled",
       [](Dialog& d) {
         d.vDatumOut.SetText("NGVD 29");
         d.vUnitsOut.SetListIndex(-1);
         // None on the input side disables both the output vertical datum and its units, so the
         // focus has to pass over two controls to reach the horizontal units.
         d.vDatumIn.SetText("None");
         d.vDatumOut.SetListIndex(-1);
         d.engine.cmbConvertFVDatumIn_Click();
         d.vDatumOut.SetListIndex(-1);
       },
       "Vertical Units Required", "You must specify the output Vertical Units.",
       "cmbConvertFHUnitsOut"},
      {"13",
       [](Dialog& d) {
         d.geoid.SetValue(1);
         d.geoidModel.SetListIndex(-1);
       },
       "Geoid Model Required",
       "You must specfiy the Geoid Model to use in order to Compute Geoid Heights.",
       "cmbConvertFGeoid"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Dialog d;
    d.engine.Form_Load();
    ChooseZoneToGeographic(d);
    c.change(d);
    // Discards anything shown while loading and choosing, so the count below covers the OK click
    // alone.
    messages_.Clear();
    // Emptied so that the last check of the loop shows a refused OK storing no output reference.
    ConversionSettings.OutputReference = {};
    EXPECT_FALSE(d.engine.cmdConvertFOK_Click());
    ASSERT_EQ(messages_.Shown().size(), 1u);
    EXPECT_EQ(messages_.Shown()[0].title, c.caption);
    EXPECT_EQ(messages_.Shown()[0].text, c.text);
    EXPECT_EQ(messages_.Shown()[0].icon, platform::Icon::Exclamation);
    EXPECT_EQ(d.view.Focus, c.focus);
    EXPECT_EQ(ConversionSettings.OutputReference, CoordinateReference{});
  }
}

TEST_F(CoordinateConversionTest, MultiPointRunConvertsAndRemembers) {
  Dialog d;
  d.engine.Form_Load();
  ChooseZoneToGeographic(d);
  d.latLong.SetValue(1);  // checked but disabled: no flag
  ConversionSettings.ConversionPoints = {PlanePoint()};
  // A marker value: it must survive the run, because a disabled model list is not stored.
  ConversionSettings.GeoidModel = "from before";
  ASSERT_TRUE(d.engine.cmdConvertFOK_Click());
  EXPECT_TRUE(ConversionSettings.ConversionAccepted);
  const SurveyPoint& point = ConversionSettings.ConversionPoints[0];
  // PROJ: cs2cs EPSG:26941 EPSG:4269 gives 40.2278835213 -120.8249469353.
  EXPECT_EQ(Angles_FORMAT_PackedDMS(point.Latitude, 5), "40.134038068");
  // The longitude is kept positive for west, so the negative value from PROJ appears without its
  // sign: 0.8249469353 degrees is 49 minutes 29.80897 seconds.
  EXPECT_EQ(Angles_FORMAT_PackedDMS(point.Longitude, 5), "120.492980897");
  EXPECT_EQ(ConversionSettings.OutputReference,
            (CoordinateReference{kGcs, "", "NAD 83", "DDD.MMSSssss", "NAVD 88", "Meters"}));
  EXPECT_TRUE(ConversionSettings.ComputeScaleFactor);
  EXPECT_TRUE(ConversionSettings.ComputeConvergence);
  EXPECT_FALSE(ConversionSettings.ComputeGeoidHeights);
  EXPECT_EQ(ConversionSettings.GeoidModel, "from before") << "the model list is disabled";
  // The whole map is compared, so an extra or missing key fails as well. Empty choices are
  // remembered as empty text, and a box is remembered by its check mark even when it is disabled.
  const std::map<std::pair<std::string, std::string>, std::string> expected = {
      {{kSection, "Input Coordinate System"}, kSpc83},
      {{kSection, "Input Zone"}, "0401 - California I"},
      {{kSection, "Input Horizontal Datum"}, "NAD 83"},
      {{kSection, "Input Horizontal Units"}, "Meters"},
      {{kSection, "Input Vertical Datum"}, "NAVD 88"},
      {{kSection, "Input Vertical Units"}, "Meters"},
      {{kSection, "Output Coordinate System"}, kGcs},
      {{kSection, "Output Zone"}, ""},
      {{kSection, "Output Horizontal Datum"}, "NAD 83"},
      {{kSection, "Output Horizontal Units"}, "DDD.MMSSssss"},
      {{kSection, "Output Vertical Datum"}, "NAVD 88"},
      {{kSection, "Output Vertical Units"}, "Meters"},
      {{kSection, "Scale Factor"}, "1"},
      {{kSection, "Convergence Angle"}, "1"},
      {{kSection, "Lat Long"}, "1"},
      {{kSection, "Geoid Heights"}, "0"},
      {{kSection, "Geoid Model"}, ""}};
  EXPECT_EQ(settings_.Values(), expected);
}

TEST_F(CoordinateConversionTest, FailedRunKeepsTheDialogThePointsAndTheSettings) {
  test::ScopedNoDisplay noDisplay;
  Dialog d;
  d.engine.Form_Load();
  ChooseZoneToGeographic(d);
  d.hDatumOut.SetText("NAD 27");  // no NADCON grids in this program folder
  ConversionSettings.ConversionPoints = {PlanePoint()};
  // False keeps the dialog open, so another datum can be chosen after the message.
  EXPECT_FALSE(d.engine.cmdConvertFOK_Click());
  EXPECT_FALSE(ConversionSettings.ConversionAccepted);
  // The point must come back untouched, because a second OK would convert the same points again.
  EXPECT_EQ(ConversionSettings.ConversionPoints[0], PlanePoint());
  EXPECT_FALSE(messages_.Shown().empty());
  EXPECT_TRUE(settings_.Values().empty());
  // The chosen references are stored before the conversion starts, so they stay in
  // ConversionSettings after a failure, whereas the remembered settings are saved after a success.
  EXPECT_EQ(ConversionSettings.OutputReference.HorizontalDatum, "NAD 27");
  d.engine.cmdConvertFCancel_Click();
  EXPECT_FALSE(ConversionSettings.ConversionAccepted);
}

// Memory running out, or another fault, while OK converts (here where a datum
// shift's grid is looked for): the points may be half converted, so they are
// dropped; the dialog says so once and closes unaccepted, remembering nothing.
TEST_F(CoordinateConversionTest, AFaultWhileConvertingDropsThePointsAndCloses) {
  test::ScopedNoDisplay noDisplay;
  struct Case {
    // Held as an exception pointer so that one table can carry different exception types. Running
    // out of memory has a fixed text, and the other fault adds its own description.
    std::exception_ptr fault;
    const char* message;
  };
  const Case cases[] = {
      {std::make_exception_ptr(std::bad_alloc()),
       "There is not enough memory to convert the coordinates."},
      {std::make_exception_ptr(std::runtime_error("no grid")),
       "Could not convert the coordinates.\r\nno grid"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    Dialog d;
    d.engine.Form_Load();
    ChooseZoneToGeographic(d);
    d.hDatumOut.SetText("NAD 27");  // no NADCON grids in this program folder
    ConversionSettings.ConversionPoints = {PlanePoint()};
    // Raises the fault at the message about the NADCON grid, which comes up in the middle of the
    // conversion. The scope below puts it in place of the fixture's messages for one pass of the
    // loop.
    test::FaultAtBox faults("The NADCON grid", c.fault);
    platform::ScopedMessages use(faults);
    // True means that the dialog closes and not that the conversion succeeded; a caller has to
    // look at ConversionAccepted for that.
    EXPECT_TRUE(d.engine.cmdConvertFOK_Click());
    EXPECT_TRUE(faults.Raised());
    EXPECT_EQ(test::MessageTexts(faults), std::vector<std::string>{c.message});
    EXPECT_FALSE(ConversionSettings.ConversionAccepted);
    EXPECT_TRUE(ConversionSettings.ConversionPoints.empty());
    EXPECT_TRUE(settings_.Values().empty());
  }
}

TEST_F(CoordinateConversionTest, SinglePointAsksForThePointOnEveryOk) {
  Dialog d;
  d.engine.Form_Load();
  ChooseZoneToGeographic(d);
  d.vDatumIn.SetText("None");
  ConversionSettings.SinglePointMode = true;
  // A default answer stands for a cancelled entry: OK then returns false, the dialog stays open
  // and the next OK asks for the point again.
  forms_.Queue("frmManualCoordEntry", platform::FormAnswer{});
  EXPECT_FALSE(d.engine.cmdConvertFOK_Click());
  EXPECT_EQ(d.engine.Tag, "False");
  EXPECT_FALSE(ConversionSettings.ConversionAccepted);

  // Plays the part of the entry form, which hands its point over through ConversionSettings and
  // not through its answer. The elevation is NoValue because the input side has no heights.
  forms_.Queue("frmManualCoordEntry", [](const platform::FormFields&) {
    SurveyPoint point = PlanePoint();
    point.Elevation = NoValue;
    ConversionSettings.ConversionPoints = {point};
    return platform::FormAnswer{true, {}};
  });
  std::string report;
  // The results form is shown after a successful conversion. Its text is captured here so that the
  // point's name can be looked for in the report.
  forms_.Queue(kCoordinateResultsForm, [&report](const platform::FormFields& fields) {
    report = fields.at(kCoordinateResultsText);
    return platform::FormAnswer{};
  });
  EXPECT_TRUE(d.engine.cmdConvertFOK_Click());
  EXPECT_EQ(d.engine.Tag, "True");
  EXPECT_TRUE(ConversionSettings.ConversionAccepted);
  EXPECT_NE(report.find("CP1"), std::string::npos) << report;
  const platform::FormFields expected = {{"Geographic", "False"},
                                         {"HeightEnabled", "False"},
                                         {"HorizontalUnits", "Meters"},
                                         {"VerticalUnits", "Meters"},
                                         {"HeightType", ""}};
  // Index 0 is the cancelled entry, 1 the second entry and 2 the results form.
  EXPECT_EQ(forms_.ShownForms()[1].inputs, expected);
  // Meters was chosen at first, but choosing None for the input heights carries over to the output
  // side, and its units are then stored as empty.
  EXPECT_EQ(ConversionSettings.OutputReference.VerticalUnits, "") << "output vertical datum None";
}

TEST_F(CoordinateConversionTest, HeightTypeFollowsTheInputVerticalDatum) {
  for (const auto& [datum, type] : std::vector<std::pair<std::string, std::string>>{
           {"NAVD 88", "Orthometric"}, {"NAD 83 (2011)", "Ellipsoid"}}) {
    SCOPED_TRACE(datum);
    Dialog d;
    d.engine.Form_Load();
    ChooseZoneToGeographic(d);
    // Changes the input system after the helper has run, so the datum and units that came with the
    // zone have to be chosen anew.
    d.csIn.SetText(kGcs);
    d.hDatumIn.SetText("NAD 83 (2011)");
    d.hUnitsIn.SetText("DDD.MMSSssss");
    d.vDatumIn.SetText(datum);
    d.vUnitsIn.SetText("Meters");
    ConversionSettings.SinglePointMode = true;
    // Cancelling is enough here, since what matters is the set of inputs given to the form when it
    // opens.
    forms_.Queue("frmManualCoordEntry", platform::FormAnswer{});
    EXPECT_FALSE(d.engine.cmdConvertFOK_Click());
    // A vertical datum such as NAVD 88 asks for orthometric heights, while a 3D datum such as NAD
    // 83 (2011) asks for heights above the ellipsoid.
    EXPECT_EQ(forms_.ShownForms().back().inputs.at("HeightType"), type);
    EXPECT_EQ(forms_.ShownForms().back().inputs.at("Geographic"), "True");
  }
}

TEST_F(CoordinateConversionTest, EditAsksFirstAndOpensTheChosenEditor) {
  Dialog d;
  d.engine.Form_Load();
  d.csIn.SetText(kSpc83);
  const int zones = d.zoneIn.ListCount();
  // The question comes before any editor; with Cancel none may open.
  messages_.QueueAnswer(platform::Answer::Cancel);
  d.engine.cmdConvertFEdit_Click();
  EXPECT_TRUE(forms_.ShownForms().empty());
  ASSERT_EQ(messages_.Shown().size(), 1u);
  EXPECT_EQ(messages_.Shown()[0].title, "Edit Parameters?");
  EXPECT_EQ(messages_.Shown()[0].buttons, platform::Buttons::OKCancel);

  const std::pair<EditParameters, const char*> editors[] = {
      {EditParameters::Zones, "frmZones"},
      {EditParameters::Datums, "frmDatums"},
      {EditParameters::Ellipsoids, "frmEllipsoids"}};
  for (const auto& [option, form] : editors) {
    d.engine.EditOption = option;
    messages_.QueueAnswer(platform::Answer::OK);
    forms_.Queue(form, [this](const platform::FormFields&) {
      // Empties the zone table while the editor is open. If the dialog read it again afterwards,
      // the zone count at the end would change.
      test::WriteBytes(folder_.File("zones.ini"), "");
      return platform::FormAnswer{true, {}};
    });
    d.engine.cmdConvertFEdit_Click();
  }
  EXPECT_EQ(forms_.ShownForms().size(), 3u);
  EXPECT_EQ(d.zoneIn.ListCount(), zones) << "the lists are not refilled";
}

// The single point entry.
struct Entry {
  platform::MemoryTextBox geoPN, geoLat, geoLong, geoHeight, planePN, planeY, planeX, planeZ;
  platform::MemoryPickList latDir, longDir;
  MemoryEditorView view;
  // Declared last, so the text boxes, direction lists and view exist when the engine is built with
  // them.
  ManualCoordEntry engine{
      {geoPN, geoLat, latDir, geoLong, longDir, geoHeight, planePN, planeY, planeX, planeZ}, view};
};

TEST_F(CoordinateConversionTest, EntryRefusesWhatItCannotTake) {
  struct Case {
    bool geographic;
    std::vector<const char*> texts;  // lat/northing, long/easting, height
    const char* title;
    const char* text;
    const char* focus;
  };
  // Each row has one bad field. A unit sign, a direction letter, a blank between digits and a
  // number too large for a double (1e999) are all refused as not numeric. An empty coordinate gets
  // the "Required" text, but an empty height gets the "Invalid" one.
  const Case cases[] = {
      {true, {"", "122", "1"}, "Latitude Required", "You must enter a Latitude.", "txtMCEGeoLat"},
      {true,
       {"40\xB0", "122", "1"},
       "Invalid Latitude",
       "Latitude must be a numeric value.",
       "txtMCEGeoLat"},
      {true, {"40", "", "1"}, "Longitude Required", "You must enter a Longitude.", "txtMCEGeoLong"},
      {true,
       {"40", "W122", "1"},
       "Invalid Longitude",
       "Longitude must be a numeric value.",
       "txtMCEGeoLong"},
      {true,
       {"40", "122", ""},
       "Invalid Height",
       "Height must be a numeric value.",
       "txtMCEGeoHeight"},
      {false, {"", "2", "1"}, "Northing Required", "You must enter a Northing.", "txtMCEPlaneY"},
      {false,
       {"1 000", "2", "1"},
       "Invalid Northing",
       "Northing must be a numeric value.",
       "txtMCEPlaneY"},
      {false, {"1", "", "1"}, "Easting Required", "You must enter an Easting.", "txtMCEPlaneX"},
      {false,
       {"1", "x", "1"},
       "Invalid Easting",
       "Easting must be a numeric value.",
       "txtMCEPlaneX"},
      {false,
       {"1", "2", "1e999"},
       "Invalid Height",
       "Height must be a numeric value.",
       "txtMCEPlaneZ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Entry e;
    e.engine.SET_Defaults(c.geographic, true, c.geographic ? "DDD.MMSSssss" : "Meters", "Meters",
                          "Orthometric");
    (c.geographic ? e.geoLat : e.planeY).SetText(c.texts[0]);
    (c.geographic ? e.geoLong : e.planeX).SetText(c.texts[1]);
    (c.geographic ? e.geoHeight : e.planeZ).SetText(c.texts[2]);
    // A point from an earlier entry must still be there after a refusal.
    ConversionSettings.ConversionPoints = {PlanePoint()};
    messages_.Clear();
    // The same handler serves both frames; the flag given to SET_Defaults decides which fields it
    // reads.
    EXPECT_FALSE(e.engine.cmdMCEPlaneOK_Click());
    ASSERT_EQ(messages_.Shown().size(), 1u);
    EXPECT_EQ(messages_.Shown()[0].title, c.title);
    EXPECT_EQ(messages_.Shown()[0].text, c.text);
    EXPECT_EQ(e.view.Focus, c.focus);
    EXPECT_EQ(ConversionSettings.ConversionPoints, std::vector<SurveyPoint>{PlanePoint()});
  }
}

TEST_F(CoordinateConversionTest, EntryBuildsThePoint) {
  struct Case {
    const char* what;
    bool geographic, heightEnabled;
    const char* heightType;
    double elevation, ellipsoidHeight;
    const char* verticalUnits;
  };
  // The height type matters for geographic points alone, where "Ellipsoid" sends the height to
  // EllipsoidHeight. A plane point puts it in Elevation whatever the type says. With heights
  // disabled, both fields are NoValue and the units are empty.
  const Case cases[] = {
      {"geographic orthometric", true, true, "Orthometric", 12.5, NoValue, "Meters"},
      {"geographic ellipsoid", true, true, "Ellipsoid", NoValue, 12.5, "Meters"},
      {"geographic no height", true, false, "", NoValue, NoValue, ""},
      {"plane ellipsoid type", false, true, "Ellipsoid", 12.5, NoValue, "Meters"},
      {"plane no height", false, false, "", NoValue, NoValue, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Entry e;
    e.engine.SET_Defaults(c.geographic, c.heightEnabled,
                          c.geographic ? "DDD MM SS.ssss" : "U.S. Survey Feet", "Meters",
                          c.heightType);
    EXPECT_EQ(e.view.IsVisible("fraMCEGeo"), c.geographic);
    EXPECT_EQ(e.view.IsVisible("fraMCEPlane"), !c.geographic);
    EXPECT_EQ(e.view.IsEnabled("txtMCEPlaneZ"), c.heightEnabled);
    // The fields of both frames are filled in every case, so reading from the hidden frame would
    // give a wrong point instead of an empty one.
    e.geoLat.SetText("45 30 15.1234");
    e.geoLong.SetText("122 0 0");
    e.longDir.SetText("E");
    e.geoHeight.SetText("12.5");
    // The blanks around the numbers are deliberate: they are accepted at the ends, unlike the
    // blank inside "1 000".
    e.planeY.SetText(" 1000.25");
    e.planeX.SetText("2000.5 ");
    e.planeZ.SetText("12.5");
    e.planePN.SetText(c.geographic ? "" : "P7");
    // Two earlier points, so that the size check shows the new point replacing the list and not
    // being appended to it.
    ConversionSettings.ConversionPoints = {PlanePoint(), PlanePoint()};
    ASSERT_TRUE(e.engine.cmdMCEPlaneOK_Click());
    ASSERT_EQ(ConversionSettings.ConversionPoints.size(), 1u);
    const SurveyPoint& p = ConversionSettings.ConversionPoints[0];
    EXPECT_EQ(p.IsGeographic, c.geographic);
    if (c.geographic) {
      // The entry 45 30 15.1234 is 45.504200944 degrees, and the point holds it in radians.
      EXPECT_NEAR(p.Latitude, (45 + 30 / 60.0 + 15.1234 / 3600) * kDegreesToRadians, 1e-12);
      EXPECT_EQ(p.LongitudeDirection, "E");
      EXPECT_EQ(p.Name, "");
      EXPECT_EQ(p.HorizontalUnits, "DDD MM SS.ssss");
    } else {
      // Exact comparison is fine here, because 1000.25 and 2000.5 have exact binary values.
      EXPECT_EQ(p.Northing, 1000.25);
      EXPECT_EQ(p.Easting, 2000.5);
      EXPECT_EQ(p.Name, "P7");
    }
    // NoValue must compare equal to itself for these checks to work, so it cannot be a NaN.
    EXPECT_EQ(p.Elevation, c.elevation);
    EXPECT_EQ(p.EllipsoidHeight, c.ellipsoidHeight);
    EXPECT_EQ(p.VerticalUnits, c.verticalUnits);
  }
}

// An angle the parser refuses keeps the window open on its field instead of
// publishing a point without it; the silent decimal-degree parser gets the
// field's own message.
TEST_F(CoordinateConversionTest, EntryKeepsAnUnparsedAngle) {
  struct Case {
    const char* units;
    const char* latitude;
    std::size_t messages;
  };
  // 75 minutes is out of range, and the degrees-minutes-seconds parser reports it itself. "1 2" is
  // refused silently by the decimal-degree parser, so the field's message is shown. One message is
  // expected either way, not two.
  const Case cases[] = {{"DDD MM SS.ssss", "45 75 0", 1}, {"DDD.dddddd", "1 2", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.units);
    Entry e;
    e.engine.SET_Defaults(true, false, c.units, "", "");
    e.geoLat.SetText(c.latitude);
    e.geoLong.SetText("122");
    ConversionSettings.ConversionPoints.clear();
    messages_.Clear();
    EXPECT_FALSE(e.engine.cmdMCEPlaneOK_Click());
    EXPECT_TRUE(ConversionSettings.ConversionPoints.empty());
    EXPECT_EQ(e.view.Focus, "txtMCEGeoLat");
    EXPECT_EQ(messages_.Shown().size(), c.messages);
  }
  // The messages are cleared at the start of each pass, so this looks at the decimal-degree case,
  // the last one in the table.
  EXPECT_EQ(messages_.Shown()[0].text, "Latitude must be a numeric value.");
}

}  // namespace
}  // namespace marquill
