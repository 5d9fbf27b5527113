// The conversion pipeline: which stages run for which references, what a failure
// at each stage leaves behind (the points as before, no report, no "GD:" line),
// the report window of a single-point run; and numbers on the shipped database:
// NGS's l176 points and every shipped zone through the whole pipeline.

#include "geodesy/pipeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "geodesy/conversion_database.h"
#include "geodesy/reference_table.h"
#include "geodesy/report.h"
#include "model/angles.h"
#include "model/cs_database_keys.h"
#include "model/translation_buffer.h"
#include "platform/numbers.h"
#include "platform/profile_files.h"
#include "platform/text_files.h"

namespace marquill {
namespace {

using test::Radians;

// Sections of the zone file are named system, tilde, zone, so the two TM names joined that way
// give a section name. kGcs is matched with its exact letters: the same words in lower case are
// looked up as a grid system and fail, as a case further down shows.
constexpr const char* kGcs = "GCS - Geographic Coordinates";
constexpr const char* kTmSystem = "TM - Test";
constexpr const char* kTmZone = "1 - Mercator";

// The references of one run, in the order of the pipeline's parameters.
struct References {
  // Whatever a test leaves unset goes to the pipeline as an empty string, "None" or false. With
  // the input units empty, the run takes the units from each point itself.
  std::string inCS, outCS, inZone, outZone, inHDatum, outHDatum, inHUnits, outHUnits;
  std::string inVDatum = "None", outVDatum = "None", inVUnits, outVUnits;
  bool convergence = false, scaleFactor = false, latLong = false, geoidHeights = false;
  std::string geoidModel;

  // Takes its arguments from the members at the moment of the call, so a test can change one
  // member and run again. The literal false before the geoid model is the one argument a test
  // can't set through this struct.
  bool operator()() {
    return CoordConvert_CONVERT_Points(
        inCS, outCS, inZone, outZone, inHDatum, outHDatum, inHUnits, outHUnits, inVDatum, outVDatum,
        inVUnits, outVUnits, convergence, scaleFactor, latLong, geoidHeights, false, geoidModel);
  }
};

// Longitude is west positive here: 75 means 75 W, the central meridian of the test TM zone.
// Latitude 0 with longitude 75 is therefore that zone's origin and converts to its false northing
// 1000 and false easting 500000.
SurveyPoint GeographicPoint(const char* name, double latitudeDegrees, double longitudeDegrees) {
  SurveyPoint p;
  p.Name = name;
  p.Latitude = Radians(latitudeDegrees);
  p.Longitude = Radians(longitudeDegrees);
  p.IsGeographic = true;
  p.HorizontalUnits = "DDD.MMSSssss";
  p.Elevation = 10;
  p.VerticalUnits = "Meters";
  return p;
}

// Equal datums keep the horizontal transformation out of the run. The vertical units stay empty; a
// test that needs a height conversion sets them itself.
References GeographicToTm() {
  References run;
  run.inCS = kGcs;
  run.outCS = kTmSystem;
  run.outZone = kTmZone;
  run.inHDatum = run.outHDatum = "NAD 83";
  run.inHUnits = "DDD.MMSSssss";
  run.outHUnits = "Meters";
  return run;
}

// The points, the settings and the input header are globals that outlive a test, so the input side
// is cleared both before and after each one.
class PipelineTest : public test::ConversionDatabaseTest {
 protected:
  void SetUp() override {
    ConversionDatabaseTest::SetUp();
    ClearInputSide();
    // The tests name the first zone by its full system and zone names, and the second by the short
    // forms "SPC83" and "0401", which the lookup has to match to the longer section name.
    WriteZones({test::TransverseMercatorZone(std::string(kTmSystem) + "~" + kTmZone),
                test::LambertZone("SPC83 - State Plane NAD 83~0401 - California I")});
  }
  void TearDown() override {
    ConversionDatabaseTest::TearDown();
    ClearInputSide();
  }
  // The pipeline takes no points as an argument: a test assigns them here before the run and reads
  // the results from the same list afterwards.
  static std::vector<SurveyPoint>& Points() { return ConversionSettings.ConversionPoints; }
};

TEST_F(PipelineTest, GeographicInputSkipsTheGridToGeographicStage) {
  Points() = {GeographicPoint("P1", 0, 75)};
  References run = GeographicToTm();
  run.outVUnits = "U.S. Survey Feet";
  ASSERT_TRUE(run());
  const SurveyPoint& p = Points()[0];
  EXPECT_NEAR(p.Northing, 1000, 1e-6);
  EXPECT_NEAR(p.Easting, 500000, 1e-6);
  EXPECT_EQ(p.HorizontalUnits, "Meters");
  // The point's own "Meters" is the source unit, as the run names none, so 10 m becomes 32.8083
  // ft. The comparison is exact, so the pipeline has to arrive at the same double as this single
  // multiplication; dividing by a rounded inverse could miss it in the last bit.
  EXPECT_EQ(p.Elevation, 10 * 3.2808333333333333);
  // This flag marks geographic output, so it stays false when the result is plane coordinates.
  EXPECT_FALSE(ConversionSettings.ComputeLatLong);
  // The report's input block was written from the point before it changed.
  EXPECT_NE(ConversionSettings.ReportText.find("Latitude: \t\t\t0.000000000 (N)"),
            std::string::npos)
      << ConversionSettings.ReportText;
  EXPECT_EQ(Messages(), std::vector<std::string>{});
  EXPECT_EQ(forms_.ShownForms().size(), 0u);
}

// The point starts at the TM zone's false values, goes to the Lambert zone in feet and comes back.
// The second run names no input units either: it relies on the first having written "U.S. Survey
// Feet" into the point.
TEST_F(PipelineTest, PlaneToPlaneRunsBothGridStagesAndNoTransformationForEqualDatums) {
  SurveyPoint p;
  p.Name = "P1";
  p.Northing = 1000;
  p.Easting = 500000;
  p.HorizontalUnits = "Meters";
  Points() = {p};
  References run;
  run.inCS = kTmSystem;
  run.inZone = kTmZone;
  run.outCS = "SPC83";
  run.outZone = "0401";
  run.inHDatum = run.outHDatum = "NAD 83";
  run.outHUnits = "U.S. Survey Feet";
  ASSERT_TRUE(run());
  // Back again, to the false values of the first zone.
  std::swap(run.inCS, run.outCS);
  // Systems and zones must be swapped together, as a zone is looked up under its own system.
  std::swap(run.inZone, run.outZone);
  run.outHUnits = "Meters";
  ASSERT_TRUE(run());
  EXPECT_NEAR(Points()[0].Northing, 1000, 1e-6);
  EXPECT_NEAR(Points()[0].Easting, 500000, 1e-6);
  EXPECT_EQ(Messages(), std::vector<std::string>{});
}

// Both runs happen in one process under the same zone name, so zone constants kept from the first
// run would give 1000 again instead of 2000.
TEST_F(PipelineTest, AZoneEditedBetweenTwoRunsCountsAtTheNextRun) {
  Points() = {GeographicPoint("P1", 0, 75)};
  References run = GeographicToTm();
  ASSERT_TRUE(run());
  EXPECT_NEAR(Points()[0].Northing, 1000, 1e-6);
  WriteZones({test::With(test::TransverseMercatorZone(std::string(kTmSystem) + "~" + kTmZone),
                         "False Northing", "2000")});
  // The first run replaced the point's contents with its result, so the second needs a fresh
  // geographic point.
  Points() = {GeographicPoint("P1", 0, 75)};
  ASSERT_TRUE(run());
  EXPECT_NEAR(Points()[0].Northing, 2000, 1e-6);
}

TEST_F(PipelineTest, GeographicToGeographicTransformsAndMarksTheOutputGeographic) {
  Points() = {GeographicPoint("P1", 40, 74)};
  const SurveyPoint before = Points()[0];
  References run = GeographicToTm();
  run.outCS = kGcs;
  run.outZone = "";
  run.outHDatum = "NAD 83 (2011)";
  run.outHUnits = "DDD MM SS.ssss";
  // The datums differ and the run asks whether to go on without a transformation. The answer has
  // to be queued before the run, because the question comes up inside it.
  messages_.QueueAnswer(platform::Answer::Yes);
  ASSERT_TRUE(run());
  EXPECT_TRUE(ConversionSettings.ComputeLatLong);
  // After a Yes the point comes out equal to the input in every compared field, including its
  // angle format, although the run asked for another one. The output format is not written into
  // the point.
  EXPECT_EQ(Points()[0], before);
  ASSERT_EQ(messages_.Shown().size(), 1u);
  EXPECT_EQ(messages_.Shown()[0].title, "Convert Coordiantes Without Datum Transformation?");
}

// Each case gets through the stages before the one it names and fails there, so later cases leave
// more work to be undone. The order of the checks in the pipeline decides which message appears.
TEST_F(PipelineTest, AFailureAtAnyStageLeavesThePointsAsTheyWere) {
  SurveyPoint plane;
  plane.Name = "P1";
  plane.Northing = 376289.1;
  plane.Easting = 2000000;
  plane.HorizontalUnits = "Meters";
  plane.Elevation = 100;
  plane.VerticalUnits = "U.S. Survey Feet";
  // Differs from the first point in name, units, northing, longitude direction and geoid model, so
  // a restore that copied only coordinates, or gave one point's units to all, would show.
  SurveyPoint other = plane;
  other.Name = "P2";
  other.HorizontalUnits = "International Feet";
  other.Northing = 1234567.0;
  other.VerticalUnits = "M";
  other.LongitudeDirection = "-W";
  other.GeoidModel = "GEOID03";
  struct Case {
    const char* what;
    const char* inCS;
    const char* outZone;
    const char* outHDatum;
    const char* outVDatum;
    const char* message;
  };
  // The first case reaches the grid stage because its lower-case name is not taken for geographic
  // input; it is then looked up as a system with zone '0401'. The others start from a zone that
  // exists. Expected messages are written as title, bar, text.
  const Case cases[] = {
      {"grid to geographic", "gcs - geographic coordinates", "1 - Mercator", "NAD 83", "None",
       "Coordiante System Error|Unknown Coordinate System or Zone 'gcs - geographic "
       "coordinates' and '0401'."},
      {"horizontal transformation", "SPC83", "1 - Mercator", "WGS 84", "None",
       "No Datum Transformation|No datum transformation exists for 'NAD 83' to 'WGS 84'."},
      {"vertical stage", "SPC83", "1 - Mercator", "NAD 83", "NGVD 29",
       "No Datum Transformation|No datum transformation exists for 'None' to 'NGVD 29'."},
      {"geographic to grid", "SPC83", "9 - Nowhere", "NAD 83", "None",
       "Coordiante System Error|Unknown Coordinate System or Zone 'TM - Test' and '9 - "
       "Nowhere'."},
  };
  // Sets up everything a case depends on, so cases can run in any order and more than once. It
  // leaves the points unchecked, because the callers expect different contents: restored in the
  // normal case, half converted when they are discarded.
  const auto runCase = [&](const Case& c) {
    messages_.Clear();
    // In this mode a run that succeeds opens the results window, so the check for shown forms at
    // the end of the test has something to catch.
    ConversionSettings.SinglePointMode = true;
    ConversionSettings.ComputeLatLong = false;
    Points() = {plane, other, plane};
    References run;
    run.inCS = c.inCS;
    run.inZone = "0401";
    run.outCS = kTmSystem;
    run.outZone = c.outZone;
    run.inHDatum = "NAD 83";
    run.outHDatum = c.outHDatum;
    run.outHUnits = "Meters";
    run.outVDatum = c.outVDatum;
    run.outVUnits = "Meters";
    run.geoidHeights = false;
    EXPECT_FALSE(run());
    EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
    EXPECT_EQ(InputHeader.HeaderLines, "");
    EXPECT_FALSE(ConversionSettings.ComputeLatLong);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    runCase(c);
    EXPECT_EQ(Points(), (std::vector<SurveyPoint>{plane, other, plane}));
  }
  // A caller that throws its points away on failure gets them as far as the
  // run went, and the same message; once it is gone, runs keep their copy again.
  const Case& last = cases[std::size(cases) - 1];
  {
    // Works through its lifetime: runs inside this block keep no copy of the points, and the
    // closing brace brings the copy back for the run after it.
    const PointsDiscardedOnFailure discarded;
    runCase(last);
    ASSERT_EQ(Points().size(), 3u);
    // The grid to geographic stage had already filled in the latitude when the last stage failed.
    // This needs the last entry of the table to be a late failure; a case added after it that
    // fails in the first stage would break this check.
    EXPECT_NE(Points()[0].Latitude, plane.Latitude);
  }
  runCase(last);
  EXPECT_EQ(Points(), (std::vector<SurveyPoint>{plane, other, plane}));
  // Messages are cleared for each case but forms are not, so this covers all the runs above.
  EXPECT_EQ(forms_.ShownForms().size(), 0u);
}

// In both cases the bad point comes second, after one that can be converted, so the run must also
// leave the first point unchanged.
TEST_F(PipelineTest, APointWithoutUnitsOrWithAHeightOutOfRangeStopsTheRun) {
  SurveyPoint plane;
  plane.Name = "P1";
  plane.Northing = 1000;
  plane.Easting = 500000;
  plane.HorizontalUnits = "Meters";
  SurveyPoint noUnits = plane;
  noUnits.Name = "P2";
  noUnits.HorizontalUnits = "";
  SurveyPoint high = GeographicPoint("HIGH", 40, 74);
  // 1e308 m is still a finite double, but times 3.2808 it is about 3.28e308, beyond the largest
  // double of about 1.8e308. The overflow appears only on conversion to feet, not in the input.
  high.Elevation = 1e308;
  struct Case {
    const char* what;
    std::vector<SurveyPoint> points;
    const char* inCS;
    const char* outCS;
    const char* message;
  };
  const Case cases[] = {
      {"plane coordinates without a length unit",
       {plane, noUnits},
       kTmSystem,
       "SPC83",
       "Horizontal Units Required|You must specify the input Horizontal Units."},
      {"a height that overflows in the output unit",
       {GeographicPoint("P1", 40, 74), high},
       kGcs,
       kGcs,
       "Coordinate Conversion Error|The point 'HIGH' has a height that can not be converted."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    messages_.Clear();
    ConversionSettings.SinglePointMode = true;
    Points() = c.points;
    References run;
    run.inCS = c.inCS;
    run.inZone = kTmZone;
    run.outCS = c.outCS;
    // The geographic case is handed zone names as well. It still gets as far as the height check,
    // so a zone given with geographic coordinates does not stop a run.
    run.outZone = "0401";
    run.inHDatum = run.outHDatum = "NAD 83";
    run.outHUnits = "Meters";
    // Equal vertical datums keep a missing vertical transformation from ending the run before the
    // units and heights are looked at.
    run.inVDatum = run.outVDatum = "NAVD 88";
    run.outVUnits = "U.S. Survey Feet";
    EXPECT_FALSE(run());
    EXPECT_EQ(Points(), c.points);
    EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
  }
  EXPECT_EQ(forms_.ShownForms().size(), 0u);
}

TEST_F(PipelineTest, ASinglePointRunEndsInTheResultsWindow) {
  ConversionSettings.SinglePointMode = true;
  Points() = {GeographicPoint("P1", 0, 75)};
  // The window opens inside the run, so its answer has to be waiting beforehand; each run that
  // shows the window gets its own queued answer.
  forms_.Queue(kCoordinateResultsForm, platform::FormAnswer{true, {}});
  References run = GeographicToTm();
  run.scaleFactor = true;
  ASSERT_TRUE(run());
  ASSERT_EQ(forms_.ShownForms().size(), 1u);
  const std::string& report = forms_.ShownForms()[0].inputs.at(kCoordinateResultsText);
  // The window shows the converted point.
  EXPECT_NE(report.find("Northing (Y): \t\t1,000.0000 (Meters)"), std::string::npos);
  // The point lies on the central meridian, where a transverse Mercator has the scale factor of
  // its zone, 0.9996, here printed to nine decimals.
  EXPECT_NE(report.find("Scale Factor: \t\t0.999600000"), std::string::npos);

  // Geographic output: the report, then the writers' flag.
  forms_.Queue(kCoordinateResultsForm, platform::FormAnswer{true, {}});
  Points() = {GeographicPoint("P1", 0, 75)};
  run.outCS = kGcs;
  run.outZone = "";
  run.outHUnits = "DDD.dddddd";
  ASSERT_TRUE(run());
  // The count runs on from the first window, so 2 means that this run opened exactly one.
  EXPECT_EQ(forms_.ShownForms().size(), 2u);
  EXPECT_TRUE(ConversionSettings.ComputeLatLong);
}

// The references are chosen to cause trouble if looked at: NAD 83 to WGS 84 fails with a message
// when there are points. Success without a message shows that the empty list is noticed first, and
// the earlier report text has to survive.
TEST_F(PipelineTest, NoPointsIsNothingToDo) {
  ConversionSettings.SinglePointMode = true;
  ConversionSettings.ReportText = "earlier";
  References run = GeographicToTm();
  run.outCS = kGcs;
  run.outHDatum = "WGS 84";
  run.geoidHeights = true;
  run.geoidModel = "GEOID09";
  EXPECT_TRUE(run());
  EXPECT_EQ(ConversionSettings.ReportText, "earlier");
  EXPECT_FALSE(ConversionSettings.ComputeLatLong);
  EXPECT_EQ(InputHeader.HeaderLines, "");
  EXPECT_EQ(Messages(), std::vector<std::string>{});
  EXPECT_EQ(forms_.ShownForms().size(), 0u);
}

// --- The shipped database --------------------------------------------------

struct Row {
  // Longitude is east positive, as in the file, and is negated wherever a west-positive point is
  // built from it. The zone is text because its leading zero counts.
  std::string datum, zone;
  double lonDegrees, latDegrees, eastingFeet, northingFeet;
};

// Blank lines and lines starting with '#' are skipped. A data line must hold at least six fields,
// in the order datum, zone, longitude, latitude, easting, northing, since they are taken by index.
// A file that can't be read fails the expectation and gives an empty list.
std::vector<Row> L176Rows() {
  std::vector<Row> rows;
  const auto lines = platform::ReadTextLines(test::TestDataPath("csdb/l176_state_plane.txt"));
  EXPECT_TRUE(lines.has_value());
  for (const std::string& line : lines.value_or(std::vector<std::string>{})) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> f;
    std::size_t start = 0;
    while (start < line.size()) {
      // After the last field find returns npos, which min turns into the line's length. With two
      // spaces in a row end equals start, so the next line adds no empty field: "83  101" gives
      // "83" and "101".
      const std::size_t end = std::min(line.find(' ', start), line.size());
      if (end > start) f.push_back(line.substr(start, end - start));
      start = end + 1;
    }
    const auto number = [](const std::string& text) {
      return platform::ParseNumber(text).value_or(NoValue);
    };
    // Three-digit zones get the leading zero that the database uses, so "101" becomes "0101".
    rows.push_back({f[0], (f[1].size() < 4 ? "0" : "") + f[1], number(f[2]), number(f[3]),
                    number(f[4]), number(f[5])});
  }
  return rows;
}

std::string System(const Row& row) {
  return row.datum == "83" ? "SPC83" : "SPC27";
}
std::string Datum(const Row& row) {
  return row.datum == "83" ? "NAD 83" : "NAD 27";
}

class ShippedPipelineTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetConversionSettings(); }
  void TearDown() override {
    // A message box nobody expected fails the test here, with its text, so the tests below need no
    // message checks of their own.
    for (const auto& box : messages_.Shown()) ADD_FAILURE() << box.title << ": " << box.text;
    ResetConversionSettings();
  }
  static std::vector<SurveyPoint>& Points() { return ConversionSettings.ConversionPoints; }

  test::ScopedProgramFolder home_{test::BuiltProgramFolder()};
  platform::ScriptedMessages messages_;
  platform::ScopedMessages useMessages_{messages_};
};

// The shipped zones, read once.
class ShippedZones {
 public:
  // The path is resolved when the object is made, so it has to be made while the fixture's program
  // folder is in force, as in the test bodies.
  ShippedZones() : zones_(platform::ProfileFile::Read(platform::ProgramPath(kZonesIni))) {}
  const platform::ProfileFile& File() const { return zones_; }
  std::string Value(const std::string& section, const char* key) const {
    return zones_.Value(section, key).value_or("");
  }
  // Every family holds NGS's l176 values to 0.003 ft but the 1927 Lambert
  // equations, which hold them to 0.01 ft (0.0072 ft at worst, in Alaska 10).
  double ToleranceFeet(const std::string& section) const {
    return Value(section, kZoneKeyProjection) == kProjectionLambertNad27 ? 0.01 : 0.003;
  }

 private:
  platform::ProfileFile zones_;
};

// Goes through the rows in blocks of neighbours with the same datum and zone and converts each
// block in one run. A zone whose rows were scattered would be converted in several runs, with the
// same checks.
TEST_F(ShippedPipelineTest, NgsL176PointsThroughThePipeline) {
  const std::vector<Row> rows = L176Rows();
  ASSERT_EQ(rows.size(), 490u);
  const ShippedZones zones;
  // The largest difference of the 1927 Lambert zones, and of every other zone.
  double largestLambert27 = 0, largest = 0;
  int converted = 0;
  // The points of one zone in one run.
  for (std::size_t first = 0; first < rows.size();) {
    std::size_t end = first;
    while (end < rows.size() && rows[end].datum == rows[first].datum &&
           rows[end].zone == rows[first].zone) {
      ++end;
    }
    const Row& zoneRow = rows[first];
    const std::string section = FIND_ZoneSection(System(zoneRow), zoneRow.zone);
    SCOPED_TRACE(System(zoneRow) + " " + zoneRow.zone);
    // Runs parallel to the points: entry i is the row that point i was made from. The comparison
    // below depends on the pipeline keeping the number and order of the points.
    std::vector<const Row*> used;
    Points().clear();
    for (std::size_t i = first; i < end; ++i) {
      if (zoneRow.zone == "5400") continue;
      SurveyPoint p;
      p.Name = "L176";
      p.Latitude = Radians(rows[i].latDegrees);
      p.Longitude = Radians(-rows[i].lonDegrees);
      p.HorizontalUnits = "DDD.MMSSssss";
      Points().push_back(p);
      used.push_back(&rows[i]);
    }
    // Has to come before the continue below; otherwise the loop would stay on the Guam block
    // forever.
    first = end;
    if (zoneRow.zone == "5400") {  // Guam's polyconic zone is not shipped
      EXPECT_EQ(section, "");
      continue;
    }
    ASSERT_NE(section, "");
    std::string model;
    ASSERT_TRUE(CoordConvert_CONVERT_Points(kGcs, System(zoneRow), "", zoneRow.zone, Datum(zoneRow),
                                            Datum(zoneRow), "", "U.S. Survey Feet", "None", "None",
                                            "", "", false, false, false, false, false, model));
    for (std::size_t i = 0; i < used.size(); ++i) {
      // The larger of the two axis differences, not the distance, since the tolerance applies to
      // each coordinate.
      const double difference = std::max(std::fabs(Points()[i].Northing - used[i]->northingFeet),
                                         std::fabs(Points()[i].Easting - used[i]->eastingFeet));
      EXPECT_LT(difference, zones.ToleranceFeet(section)) << used[i]->latDegrees;
      // The tolerance also tells the families apart: 0.01 selects the 1927 Lambert maximum, and
      // 0.003, not being greater than itself, selects the other.
      double& kept = zones.ToleranceFeet(section) > 0.003 ? largestLambert27 : largest;
      kept = std::max(kept, difference);
      ++converted;
    }
  }
  std::printf(
      "[ measured ] %d l176 points, largest difference %.4f ft (1927 Lambert zones %.4f ft)\n",
      converted, largest, largestLambert27);
}

TEST_F(ShippedPipelineTest, NgsPointsOnTwoZonesConvertFromOneZoneToTheOther) {
  // l176 gives these points in both zones of a pair.
  const std::vector<Row> rows = L176Rows();
  const ShippedZones zones;
  int pairs = 0;
  double largest = 0;
  for (const Row& from : rows) {
    for (const Row& to : rows) {
      // The condition is symmetric, so each shared point is found twice and converted in both
      // directions. Exact comparison of the degrees works because both values are parsed from the
      // file in the same way.
      if (from.datum != to.datum || from.zone == to.zone || from.latDegrees != to.latDegrees ||
          from.lonDegrees != to.lonDegrees) {
        continue;
      }
      SCOPED_TRACE(System(from) + " " + from.zone + " to " + to.zone);
      const std::string fromSection = FIND_ZoneSection(System(from), from.zone);
      const std::string toSection = FIND_ZoneSection(System(to), to.zone);
      SurveyPoint p;
      p.Name = "PAIR";
      p.Northing = from.northingFeet;
      p.Easting = from.eastingFeet;
      p.HorizontalUnits = "U.S. Survey Feet";
      Points() = {p};
      std::string model;
      ASSERT_TRUE(CoordConvert_CONVERT_Points(
          System(from), System(to), from.zone, to.zone, Datum(from), Datum(to), "",
          "U.S. Survey Feet", "None", "None", "", "", false, false, false, false, false, model));
      // One conversion involves two zones, so the looser of their tolerances applies.
      const double tolerance =
          std::max(zones.ToleranceFeet(fromSection), zones.ToleranceFeet(toSection));
      EXPECT_NEAR(Points()[0].Northing, to.northingFeet, tolerance);
      EXPECT_NEAR(Points()[0].Easting, to.eastingFeet, tolerance);
      largest = std::max({largest, std::fabs(Points()[0].Northing - to.northingFeet),
                          std::fabs(Points()[0].Easting - to.eastingFeet)});
      ++pairs;
    }
  }
  std::printf("[ measured ] %d pairs of zones, largest difference %.4f ft\n", pairs, largest);
  // Without this the test would pass having compared nothing if no rows matched. Both directions
  // count, so 10 stands for five pairings.
  EXPECT_GE(pairs, 10);
}

// One shipped zone with a point a little north and west of its origin (its
// centre for Hotine), in east-positive longitude, and that point in the zone.
struct ZonePoint {
  std::string system, zone, datum;
  SurveyPoint geographic, grid;
};

// Overwrites the global points with each zone's point in turn, so callers set their own points
// after this returns. A zone that fails to convert is reported but still gets an entry.
std::vector<ZonePoint> PointsOfEveryZone(const ShippedZones& zones) {
  std::vector<ZonePoint> all;
  for (const std::string& section : zones.File().SectionNames()) {
    const std::size_t tilde = section.find('~');
    ZonePoint z{section.substr(0, tilde),
                section.substr(tilde + 1),
                zones.Value(section, kZoneKeyHorizontalDatum),
                {},
                {}};
    const auto angle = [&](const char* key, const char* direction, const char* to) {
      return Angles_CONVERT_Direction(Angles_PARSE_PackedDMS(zones.Value(section, key)),
                                      zones.Value(section, direction), to);
    };
    SurveyPoint& p = z.geographic;
    p.Name = "ORIGIN";
    p.Latitude =
        angle(kZoneKeyCentralLatitude, kZoneKeyPositiveLatitudeDirection, "N") + Radians(0.3);
    // With "-W" west is negative, so subtracting moves the point west: an origin at 75 W is -75
    // and becomes -75.2. Near the 180th meridian the result can fall below -180 degrees.
    p.Longitude =
        angle(kZoneKeyCentralLongitude, kZoneKeyPositiveLongitudeDirection, "-W") - Radians(0.2);
    p.LongitudeDirection = "-W";
    p.HorizontalUnits = "DDD.MMSSssss";
    ConversionSettings.ConversionPoints = {p};
    std::string model;
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and won't
    // compile in a function that returns one.
    EXPECT_TRUE(CoordConvert_CONVERT_Points(kGcs, z.system, "", z.zone, z.datum, z.datum, "",
                                            "Meters", "None", "None", "", "", false, false, false,
                                            false, false, model))
        << section;
    z.grid = ConversionSettings.ConversionPoints[0];
    all.push_back(std::move(z));
  }
  return all;
}

TEST_F(ShippedPipelineTest, EveryShippedZoneConvertsToGeographicCoordinates) {
  const ShippedZones zones;
  double largest = 0;
  for (const ZonePoint& z : PointsOfEveryZone(zones)) {
    SCOPED_TRACE(z.system + "~" + z.zone);
    Points() = {z.grid};
    std::string model;
    ASSERT_TRUE(CoordConvert_CONVERT_Points(z.system, kGcs, z.zone, "", z.datum, z.datum, "Meters",
                                            "DDD.MMSSssss", "None", "None", "", "", false, false,
                                            false, false, false, model));
    // Radians to meters on the earth's radius, as near as a round trip needs.
    const double west = Angles_CONVERT_Direction(z.geographic.Longitude, "-W", "W");
    // The remainder drops whole turns, so 179.9 and -180.1 degrees count as the same longitude.
    // The longitude difference is not reduced by the cosine of the latitude, which makes the check
    // stricter away from the equator. The limit of 0.001 m is about 1.6e-10 radians.
    largest = std::max(
        {largest, std::fabs(Points()[0].Latitude - z.geographic.Latitude) * 6.4e6,
         std::fabs(std::remainder(Points()[0].Longitude - west, 2 * std::numbers::pi)) * 6.4e6});
  }
  std::printf("[ measured ] every zone there and back within %.6f m\n", largest);
  EXPECT_LT(largest, 0.001);
}

// Takes each point to UTM by two routes, from its own zone's grid and straight from geographic
// coordinates, and compares the results. No reference values are needed, as the routes have to
// agree with each other.
TEST_F(ShippedPipelineTest, EveryShippedZoneConvertsToTheUtmZoneOfItsPoint) {
  const ShippedZones zones;
  // Per UTM zone: the points that went there from other zones, and what they became.
  struct ToUtm {
    // Filled in step, so the same index means the same point in both lists.
    std::vector<SurveyPoint> geographic, direct;
  };
  std::map<std::pair<std::string, int>, ToUtm> toUtm;
  for (const ZonePoint& z : PointsOfEveryZone(zones)) {
    SCOPED_TRACE(z.system + "~" + z.zone);
    double eastDegrees = z.geographic.Longitude * kRadiansToDegrees;
    // A point moved west across the 180th meridian, say to -180.2, becomes 179.8 and falls in zone
    // 60 instead of below zone 1.
    if (eastDegrees < -180) eastDegrees += 360;
    // UTM zones are 6 degrees wide, counted eastward from 180 W: -122.2 gives 57.8 / 6 = 9.63,
    // floored to 9, so zone 10. Exactly 180 would give 61, which the clamp brings back to 60.
    const int utmZone =
        std::clamp(static_cast<int>(std::floor((eastDegrees + 180) / 6)) + 1, 1, 60);
    // Tests for a prefix, so a datum such as "NAD 83 (2011)" also goes to UTM83; any other datum
    // goes to UTM27.
    const std::string utmSystem = z.datum.rfind("NAD 83", 0) == 0 ? "UTM83" : "UTM27";
    Points() = {z.grid};
    std::string model;
    ASSERT_TRUE(CoordConvert_CONVERT_Points(z.system, utmSystem, z.zone, std::to_string(utmZone),
                                            z.datum, z.datum, "Meters", "Meters", "None", "None",
                                            "", "", false, false, false, false, false, model));
    ToUtm& to = toUtm[{utmSystem, utmZone}];
    to.geographic.push_back(z.geographic);
    to.direct.push_back(Points()[0]);
  }
  // The same points straight from geographic coordinates.
  double largest = 0;
  for (auto& [utm, to] : toUtm) {
    Points() = to.geographic;
    // The group may hold points from zones with different NAD 83 datum names. One name for both
    // input and output is enough, because equal datums bring in no transformation.
    const std::string datum = utm.first == "UTM83" ? "NAD 83" : "NAD 27";
    std::string model;
    ASSERT_TRUE(CoordConvert_CONVERT_Points(kGcs, utm.first, "", std::to_string(utm.second), datum,
                                            datum, "", "Meters", "None", "None", "", "", false,
                                            false, false, false, false, model));
    // Both routes asked for meters, so the coordinates can be subtracted directly.
    for (std::size_t i = 0; i < to.direct.size(); ++i) {
      largest = std::max({largest, std::fabs(to.direct[i].Northing - Points()[i].Northing),
                          std::fabs(to.direct[i].Easting - Points()[i].Easting)});
    }
  }
  std::printf("[ measured ] every zone to UTM within %.6f m\n", largest);
  EXPECT_LT(largest, 0.001);
}

}  // namespace
}  // namespace marquill
