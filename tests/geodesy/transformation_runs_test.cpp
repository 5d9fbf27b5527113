// The pipeline with the outside programs' stand-ins in their tool folders: the
// runner the database names does run, with the method or model the selection
// hands it, and a runner that fails leaves the points as they were.

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "geodesy/conversion_database.h"
#include "geodesy/nadcon_grid_files.h"
#include "geodesy/pipeline.h"
#include "geodesy/tools/htdp.h"
#include "geodesy/vertical_stage.h"
#include "model/angles.h"
#include "model/translation_buffer.h"
#include "platform/paths.h"

namespace marquill {
namespace {

constexpr const char* kGcs = "GCS - Geographic Coordinates";

class TransformationRunsTest : public test::ConversionDatabaseTest {
 protected:
  void SetUp() override {
    ConversionDatabaseTest::SetUp();
    previous_ = platform::CurrentFolder();
    ClearInputSide();
  }
  void TearDown() override {
    platform::ChangeFolder(previous_);
    ClearInputSide();
    ConversionDatabaseTest::TearDown();
  }

  // The stand-in as `name` in the tool folder `relative` of the program folder.
  void Install(const std::string& relative, const std::string& name) {
    const std::string folder = folder_.File(relative);
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(test::TestToolPath("ngs_standin"), folder + "/" + name,
                               std::filesystem::copy_options::overwrite_existing);
  }

  // A geographic point (degrees north and west) with heights in meters.
  static SurveyPoint Point(double latitude, double westLongitude) {
    SurveyPoint p;
    p.Name = "P1";
    p.Latitude = latitude * kDegreesToRadians;
    p.Longitude = westLongitude * kDegreesToRadians;
    p.IsGeographic = true;
    p.HorizontalUnits = "DDD MM SS.ssss";
    p.Elevation = 100;
    p.EllipsoidHeight = 70;
    p.VerticalUnits = "Meters";
    return p;
  }

  // Geographic to geographic between the datums, with geoid heights when a model
  // is named.
  static bool Convert(const char* inHDatum, const char* outHDatum, const char* inVDatum,
                      const char* outVDatum, std::string model = "") {
    return CoordConvert_CONVERT_Points(kGcs, kGcs, "", "", inHDatum, outHDatum, "",
                                       "DDD MM SS.ssss", inVDatum, outVDatum, "Meters", "Meters",
                                       false, false, false, !model.empty(), false, model);
  }

  static std::vector<SurveyPoint>& Points() { return ConversionSettings.ConversionPoints; }

  test::ScopedNoDisplay noDisplay_;
  std::string previous_;
};

TEST_F(TransformationRunsTest, GeoidHeightsAddOneHeaderLinePerRun) {
  Install("NGS/GEOID", "intg");
  Points() = {Point(36, 80)};
  ASSERT_TRUE(Convert("NAD 83", "NAD 83", "None", "None", "GEOID09"));
  // The stand-in's geoid height: minus the west longitude over ten, in meters.
  EXPECT_DOUBLE_EQ(Points()[0].GeoidHeight, -8.0);
  EXPECT_EQ(Points()[0].GeoidModel, "GEOID09");
  EXPECT_EQ(InputHeader.HeaderLines, "GD:GEOID09");

  InputHeader.HeaderLines = "OB:SURVEYOR";
  ASSERT_TRUE(Convert("NAD 83", "NAD 83", "None", "None", "GEOID09"));
  EXPECT_EQ(InputHeader.HeaderLines, "OB:SURVEYOR\r\nGD:GEOID09");
  EXPECT_EQ(Messages(), std::vector<std::string>{});
}

TEST_F(TransformationRunsTest, TheVerticalMethodOrModelReachesItsRunner) {
  Install("NGS/GEOID", "intg");
  Install("NGS/VERTCON", "vertcon");
  Install("NGA/EGM96", "F477");

  // GEOID09 from NAVD 88: the ellipsoid height from the elevation.
  Points() = {Point(36, 80)};
  ASSERT_TRUE(Convert("NAD 83", "NAD 83", "NAVD 88", "NAD 83 (2007)"));
  EXPECT_DOUBLE_EQ(Points()[0].EllipsoidHeight, 100 - 8.0);

  // GEOID12A both ways: the one height from the other.
  Points() = {Point(36, 80)};
  ASSERT_TRUE(Convert("NAD 83", "NAD 83", "NAVD 88", "NAD 83 (2011)"));
  EXPECT_DOUBLE_EQ(Points()[0].EllipsoidHeight, 100 - 8.0);
  EXPECT_EQ(Points()[0].GeoidModel, "GEOID12A");
  Points() = {Point(36, 80)};
  ASSERT_TRUE(Convert("NAD 83", "NAD 83", "NAD 83 (2011)", "NAVD 88"));
  EXPECT_DOUBLE_EQ(Points()[0].Elevation, 70 + 8.0);

  // VERTCON: the shift is the latitude over a hundred.
  Points() = {Point(36, 80)};
  ASSERT_TRUE(Convert("NAD 83", "NAD 83", "NGVD 29", "NAVD 88"));
  EXPECT_DOUBLE_EQ(Points()[0].Elevation, 100 + 0.36);

  // EGM96 geoid heights: the latitude over ten; a GEOID12A model is a geoid model.
  Points() = {Point(36, 80)};
  ASSERT_TRUE(CoordConvert_CONVERT_Heights("None", "None", "", "Meters", true, "EGM96"));
  EXPECT_DOUBLE_EQ(Points()[0].GeoidHeight, 3.6);
  ASSERT_TRUE(CoordConvert_CONVERT_Heights("None", "None", "", "Meters", true, "GEOID12A"));
  EXPECT_DOUBLE_EQ(Points()[0].GeoidHeight, -8.0);
  EXPECT_EQ(Messages(), std::vector<std::string>{});
}

TEST_F(TransformationRunsTest, AHorizontalMethodReachesItsRunnerAndAFailedOneChangesNothing) {
  Install("NGS/GEOCON", "geocon");
  Points() = {Point(36, 80)};
  ASSERT_TRUE(Convert("NAD 83 (HARN)", "NAD 83 (2007)", "None", "None"));
  // The stand-in adds 0.12345" to the latitude.
  EXPECT_NEAR(Points()[0].Latitude, (36 + 0.12345 / 3600) * kDegreesToRadians, 1e-11);
  EXPECT_EQ(Messages(), std::vector<std::string>{});

  // GEOCON11 has no program here: its message, and the points as they were,
  // also after a grid stage had run before it.
  WriteZones({test::TransverseMercatorZone("TM - Test~1 - Mercator")});
  SurveyPoint plane = Point(36, 80);
  plane.Northing = 4000000;
  plane.Easting = 400000;
  plane.HorizontalUnits = "Meters";
  Points() = {plane};
  std::string model;
  EXPECT_FALSE(CoordConvert_CONVERT_Points(
      "TM - Test", kGcs, "1 - Mercator", "", "NAD 83 (2007)", "NAD 83 (2011)", "Meters",
      "DDD MM SS.ssss", "None", "None", "", "", false, false, false, false, false, model));
  EXPECT_EQ(Points(), std::vector<SurveyPoint>{plane});
  ASSERT_EQ(messages_.Shown().size(), 1u);
  EXPECT_EQ(messages_.Shown()[0].title, "GEOCON 11 Error");
}

TEST_F(TransformationRunsTest, ANadconShiftRunsBetweenTwoZones) {
  // The test grid pair spans 30 to 35 N and 94 to 100 W.  At 31 N 97 W (row 4,
  // column 12) it shifts the latitude by 1 + 2 + 3 + 3 = 9" and the west
  // longitude by -2 + 0.5 - 6 + 1.5 = -6".
  const std::string grids = folder_.File("NGS/NADCON");
  std::filesystem::create_directories(grids);
  test::WriteBytes(platform::JoinPath(grids, "conus.las"),
                   test::NadconGridBytes(test::NadconGrid(), test::kLatitudeShifts));
  test::WriteBytes(platform::JoinPath(grids, "conus.los"),
                   test::NadconGridBytes(test::NadconGrid(), test::kLongitudeShifts));
  // The NAD 27 zone has its origin on 31 N 97 W; the NAD 83 zone has its origin
  // where the grid moves that point, so the origin comes out as its false values.
  test::ZoneSection nad27 = test::TransverseMercatorNad27Zone("SPC27 - Test~0101 - Grid");
  nad27 = test::With(nad27, "Central Latitude", "31.00000");
  nad27 = test::With(nad27, "Central Longitude", "97.00000");
  test::ZoneSection nad83 = test::TransverseMercatorZone("SPC83 - Test~0101 - Grid");
  nad83 = test::With(nad83, "Central Latitude", "31.00090");
  nad83 = test::With(nad83, "Central Longitude", "96.59540");
  WriteZones({nad27, nad83});

  SurveyPoint origin;
  origin.Name = "ORIGIN";
  origin.Northing = 0;
  origin.Easting = 500000;
  origin.HorizontalUnits = "U.S. Survey Feet";
  const auto convert = [] {
    std::string model;
    return CoordConvert_CONVERT_Points("SPC27", "SPC83", "0101", "0101", "NAD 27", "NAD 83",
                                       "U.S. Survey Feet", "Meters", "None", "None", "", "", false,
                                       false, false, false, false, model);
  };
  Points() = {origin};
  ASSERT_TRUE(convert());
  EXPECT_NEAR(Points()[0].Northing, 1000, 1e-6);
  EXPECT_NEAR(Points()[0].Easting, 500000, 1e-6);
  EXPECT_EQ(Points()[0].HorizontalUnits, "Meters");
  EXPECT_EQ(Messages(), std::vector<std::string>{});

  // A point some 370 miles north of the origin lies off the grid: the run stops
  // with NADCON's message, and the point that was on the grid is not shifted.
  SurveyPoint north = origin;
  north.Name = "NORTH";
  north.Northing = 2000000;
  Points() = {origin, north};
  EXPECT_FALSE(convert());
  EXPECT_EQ(Points(), (std::vector<SurveyPoint>{origin, north}));
  EXPECT_EQ(Messages(),
            std::vector<std::string>{
                "NADCON Error|The point to be converted does not fall within the selected "
                "NADCON grid.  Can not convert point."});
}

TEST_F(TransformationRunsTest, AShiftThatIsNoNumberStopsTheRunAndNamesThePoint) {
  const std::string grids = folder_.File("NGS/NADCON");
  std::filesystem::create_directories(grids);
  const test::ShiftPlane noNumber{std::numeric_limits<double>::quiet_NaN(), 0, 0, 0};
  test::WriteBytes(platform::JoinPath(grids, "conus.las"),
                   test::NadconGridBytes(test::NadconGrid(), noNumber));
  test::WriteBytes(platform::JoinPath(grids, "conus.los"),
                   test::NadconGridBytes(test::NadconGrid(), test::kLongitudeShifts));
  Points() = {Point(31, 97)};
  const std::vector<SurveyPoint> before = Points();
  EXPECT_FALSE(Convert("NAD 27", "NAD 83", "None", "None"));
  EXPECT_EQ(Points(), before);
  EXPECT_EQ(Messages(), std::vector<std::string>{"Coordinate Conversion Error|The point 'P1' can "
                                                 "not be transformed from 'NAD 27' to 'NAD 83'."});
}

TEST_F(TransformationRunsTest, ACancelledHtdpDateDialogStopsTheRunWithThePointsAsTheyWere) {
  Install("NGS/HTDP", "htdp");
  Points() = {Point(36, 80)};
  const std::vector<SurveyPoint> before = Points();
  forms_.Queue(kHTDPDatesForm, platform::FormAnswer{false, {}});
  EXPECT_FALSE(Convert("NAD 83 (2007)", "WGS 84", "None", "None"));
  EXPECT_EQ(Points(), before);
  EXPECT_EQ(forms_.ShownForms().size(), 1u);
  EXPECT_EQ(Messages(), std::vector<std::string>{"HTDP Aborted|HTDP Transformation aborted."});
}

}  // namespace
}  // namespace marquill
