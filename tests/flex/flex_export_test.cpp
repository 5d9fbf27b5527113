#include "flex/flex_export.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "flex/flex_import.h"
#include "geodesy/conversion_database.h"
#include "model/angles.h"
#include "model/translation_buffer.h"
#include "platform/app_info.h"
#include "platform/clock.h"
#include "platform/scripted_messages.h"
#include "platform/text_files.h"
#include "support/test_support.h"

namespace marquill::flex {
namespace {

using platform::Answer;

constexpr const char* kGcs = "GCS - Geographic Coordinates";
constexpr const char* kTmSystem = "TM - Test";
constexpr const char* kTmZone = "1 - Mercator";

SurveyPoint PlanePoint(const char* name, double northing, double easting) {
  SurveyPoint p;
  p.Name = name;
  p.Northing = northing;
  p.Easting = easting;
  p.HorizontalUnits = "Meters";
  p.VerticalUnits = "Meters";
  return p;
}

std::vector<FormatColumn> Columns(std::vector<FormatColumn> columns) {
  return columns;
}

ExportLayout PlaneLayout(std::vector<FormatColumn> columns, std::string delimiter = "Comma") {
  ExportLayout l;
  l.CoordinateType = "Plane";
  l.HorizontalUnits = "Meters";
  l.VerticalUnits = "Meters";
  l.VerticalDatum = "None";
  l.LatitudeDirection = "N";
  l.LongitudeDirection = "W";
  l.Delimiter = std::move(delimiter);
  l.Columns = std::move(columns);
  return l;
}

std::string Line(const SurveyPoint& p, const ExportLayout& l) {
  return PointLine(p, SortedColumns(l.Columns), SeparatorOf(l.Delimiter), l);
}

TEST(FlexExportLineTest, PointLines) {
  const std::vector<FormatColumn> nen{
      {"Point ID", "1", ""}, {"Northing", "2", "3"}, {"Easting", "3", "3"}};
  const SurveyPoint pt1 = PlanePoint("PT1", 100.5, 200.25);
  SurveyPoint described = pt1;
  described.DescriptionLines = "PD:FOUND IRON PIN\r\nPD:IN CONCRETE";
  described.ScaleFactor = 0.99996;
  described.Latitude = 45.5 * kDegreesToRadians;
  described.LatitudeDirection = "N";
  SurveyPoint unset;
  unset.Name = "U";
  ExportLayout feet = PlaneLayout(nen);
  feet.HorizontalUnits = "U.S. Survey Feet";
  ExportLayout south = PlaneLayout({{"Latitude", "1", "2"}});
  south.HorizontalUnits = kAngleFormatDecimalDegrees;
  south.LatitudeDirection = "S";
  struct Case {
    const char* what;
    SurveyPoint point;
    ExportLayout layout;
    std::string line;
  };
  const Case cases[] = {
      {"comma", pt1, PlaneLayout(nen), "PT1,100.500,200.250"},
      {"typed delimiter", pt1, PlaneLayout(nen, " | "), "PT1 | 100.500 | 200.250"},
      {"empty feature code", pt1,
       PlaneLayout({{"Point ID", "1", ""}, {"Feature Code", "2", ""}, {"Northing", "3", "1"}}),
       "PT1,,100.5"},
      {"column specific 1/11/21", pt1,
       PlaneLayout({{"Point ID", "1", ""}, {"Northing", "11", "3"}, {"Easting", "21", "3"}},
                   "Column Specific"),
       "PT1       100.500   200.250"},
      {"a name cut at 6", PlanePoint("THIRTEENCHARS", 1, 2),
       PlaneLayout({{"Point ID", "1", ""}, {"Northing", "6", "0"}}, "Column Specific"), "THIRT1"},
      {"first column at 5", pt1, PlaneLayout({{"Point ID", "5", ""}}, "Column Specific"),
       "    PT1"},
      {"sorted by position, ties in grid order", pt1,
       PlaneLayout({{"Easting", "9", "0"}, {"Point ID", "1", ""}, {"Northing", "9", "0"}}),
       "PT1,200,101"},
      {"NoValue with d 2", unset, PlaneLayout({{"Northing", "1", "2"}, {"Latitude", "2", "2"}}),
       "-99999.00,-99999.00"},
      {"0.99996 with d 6 and 0, PD lines", described,
       PlaneLayout({{"Scale Factor", "1", "6"},
                    {"Scale Factor", "2", "0"},
                    {"Point Description", "3", ""}}),
       "0.999960,1,FOUND IRON PIN  IN CONCRETE"},
      {"metres to US feet", pt1, feet, "PT1,329.724,656.987"},
      {"N to S", described, south, "-45.50"},
      {"unknown kind", pt1, PlaneLayout({{"Point ID", "1", ""}, {"Colour", "2", ""}}), "PT1"},
      {"no length target keeps the value", pt1,
       PlaneLayout({{"Orthometric Height", "1", "1"}, {"Northing Error Estimate", "2", "1"}}),
       "-99999.0,-99999.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Line(c.point, c.layout), c.line);
  }
  // 100.5 m is 329.724 US feet: 100.5 * 3.2808333...
  EXPECT_NEAR(100.5 * 3.2808333333333333, 329.7238, 1e-4);

  SurveyPoint heights = pt1;
  heights.Elevation = 12.25;
  heights.EastingError = 0.03f;
  ExportLayout none =
      PlaneLayout({{"Orthometric Height", "1", "2"}, {"Easting Error Estimate", "2", "3"}});
  none.VerticalUnits = "";
  none.HorizontalUnits = kAngleFormatDMS;
  EXPECT_EQ(Line(heights, none), "12.25,0.030");
  EXPECT_EQ(FlexOut_FORMAT_FixedWidth("abc", 1), "");
  EXPECT_EQ(FlexOut_FORMAT_FixedWidth("abc", 4), "abc");
}

class FlexExportTest : public test::ConversionDatabaseTest {
 protected:
  void SetUp() override {
    ConversionDatabaseTest::SetUp();
    ResetTranslationBuffer();
    WriteZones({test::TransverseMercatorZone(std::string(kTmSystem) + "~" + kTmZone)});
  }
  void TearDown() override {
    ResetTranslationBuffer();
    ConversionDatabaseTest::TearDown();
  }
  std::string Out() const { return folder_.File("out put.txt"); }

  using ScopedClock = platform::ScopedService<platform::Clock, platform::InstallClock>;
  platform::FixedClock clock_{{2026, 3, 7}};
  ScopedClock clockScope_{clock_};
};

TEST_F(FlexExportTest, HeaderBlocks) {
  ExportLayout l = PlaneLayout({{"Point ID", "1", ""}});
  l.CoordinateSystem = "WISCRS - Wisconsin County";
  l.Zone = "WI-27 - Dane";
  l.HorizontalDatum = "NAD 83";
  l.VerticalDatum = "NAVD 88";
  l.VerticalUnits = "U.S. Survey Feet";
  l.HeaderPrefix = "# ";
  l.FormatName = "My Format";
  FileHeader header;
  header.HeaderLines = "first\r\nsecond";
  const std::string vr = "# VR:" + platform::AppTitleWithVersion();
  EXPECT_EQ(
      HeaderBlock(l, header),
      (std::vector<std::string>{"# AC:PR", "# CS:WISCRS", "# ZN:WI", "# CO:27 - Dane",
                                "# HD:NAD 83", "# VD:NAVD 88", "# CM:HORIZONTAL UNITS - Meters",
                                "# CM:VERTICAL UNITS - U.S. Survey Feet", "# first", "# second", vr,
                                "# DT:03/07/2026", "# CM:FLEXED OUT USING My Format"}));
  ExportLayout g = l;
  g.CoordinateSystem = kGcs;
  g.Zone = "";
  g.ZoneEnabled = false;
  g.VerticalDatum = "None";
  g.VerticalUnitsEnabled = false;
  g.HorizontalUnits = kAngleFormatDMS;
  g.HeaderPrefix = "";
  g.FormatName = "";
  EXPECT_EQ(HeaderBlock(g, FileHeader{}),
            (std::vector<std::string>{"AC:PR", "CS:GCS", "HD:NAD 83", "UL:DDD MM SS.ssss",
                                      "VR:" + platform::AppTitleWithVersion(), "DT:03/07/2026",
                                      "CM:FLEXED OUT USING UNDEFINED FORMAT"}));
}

TEST_F(FlexExportTest, ReprojectsToGeographicAndReadsBack) {
  OutputHeader.Reference = {kTmSystem, kTmZone, "NAD 83", "Meters", "None", ""};
  OutputHeader.HeaderLines = "kept";
  SurveyPoint p = PlanePoint("P 1", 101000, 550000);
  p.FeatureCode = "IP";
  p.DescriptionLines = "PD:pin";
  p.Elevation = 10;
  OutputPoints = {p};
  ExportLayout l;
  l.CoordinateType = "Geographic";
  l.CoordinateSystem = kGcs;
  l.ZoneEnabled = false;
  l.HorizontalDatum = "NAD 83";
  l.HorizontalUnits = kAngleFormatDMS;
  l.VerticalDatum = "None";
  l.VerticalUnitsEnabled = false;
  l.LatitudeDirection = "N";
  l.LongitudeDirection = "W";
  l.Delimiter = "Comma";
  l.Columns = {{"Point ID", "1", ""},     {"Latitude", "2", "5"},
               {"Longitude", "3", "5"},   {"Orthometric Height", "4", "3"},
               {"Feature Code", "5", ""}, {"Point Description", "6", ""}};
  l.WriteHeader = true;
  l.HeaderPrefix = "#";

  // A write that fails leaves the projected points in place, so a retry does not
  // reproject geographic ones.
  const std::string folderAsFile = folder_.File("sub");
  test::WriteBytes(folderAsFile, "x");
  EXPECT_FALSE(FlexOut_WRITE_File(folderAsFile + "/out.txt", l));
  EXPECT_EQ(OutputPoints[0].Northing, 101000);
  ASSERT_EQ(Messages().back(),
            "File Not Written|The file '" + folderAsFile + "/out.txt' can not be written.");

  ASSERT_TRUE(FlexOut_WRITE_File(Out(), l)) << testing::PrintToString(Messages());
  const std::string text = test::ReadBytes(Out());
  EXPECT_NE(text.find("#CS:GCS\r\n#HD:NAD 83\r\n#UL:DDD MM SS.ssss\r\n#kept\r\n"),
            std::string::npos)
      << text;
  // PROJ (cs2cs, tmerc on GRS80): 0.904702604 N, 74.550611613 W.
  EXPECT_NE(text.find("\r\nP 1,0 54 16.92937,74 33 02.20181,10.000,IP,pin\r\n"), std::string::npos)
      << text;

  ImportLayout in;
  in.Delimiter = "Comma";
  in.HeaderStart = "#";
  in.Kinds = {"Point ID",           "Latitude",     "Longitude",
              "Orthometric Height", "Feature Code", "Point Description"};
  in.HorizontalUnits = kAngleFormatDMS;
  in.VerticalUnits = "Meters";
  in.LatitudeDirection = "N";
  in.LongitudeDirection = "W";
  ASSERT_TRUE(FlexIn_READ_File(Out(), in));
  ASSERT_EQ(InputPoints.size(), 1u);
  const SurveyPoint& back = InputPoints[0];
  EXPECT_EQ(back.Name, "P 1");
  EXPECT_NEAR(back.Latitude, OutputPoints[0].Latitude, 1e-5 / 3600 * kDegreesToRadians);
  EXPECT_NEAR(back.Longitude, OutputPoints[0].Longitude, 1e-5 / 3600 * kDegreesToRadians);
  EXPECT_EQ(back.Elevation, 10);
  EXPECT_EQ(back.FeatureCode, "IP");
  EXPECT_EQ(back.DescriptionLines, "PD:pin");
}

TEST_F(FlexExportTest, RefusalsLeaveNoFile) {
  OutputPoints = {PlanePoint("A,B", 1, 2)};
  ExportLayout l = PlaneLayout({{"Point ID", "1", ""}, {"Northing", "2", "0"}});
  l.CoordinateType = "Geographic";
  EXPECT_FALSE(FlexOut_WRITE_File(Out(), l));
  EXPECT_EQ(Messages().back(),
            "Conversion Error|The input file does not have sufficient coordinate system "
            "information defined.  The coordinates can not be converted from plane to geographic.");

  l.CoordinateType = "Plane";
  messages_.QueueAnswer(Answer::No);
  EXPECT_FALSE(FlexOut_WRITE_File(Out(), l));
  EXPECT_EQ(Messages().back(),
            "Delimiter in Field|The Point ID of point 'A,B' contains the delimiter.  Readers of "
            "the file will split it there.  Write the file anyway?");
  EXPECT_FALSE(platform::FileExists(Out()));
  messages_.QueueAnswer(Answer::Yes);
  ASSERT_TRUE(FlexOut_WRITE_File(Out(), l));
  EXPECT_EQ(test::ReadBytes(Out()), "A,B,1\r\n");

  OutputPoints.clear();
  l.WriteHeader = true;
  ASSERT_TRUE(FlexOut_WRITE_File(Out(), l));
  EXPECT_EQ(test::ReadBytes(Out()).find("AC:PR\r\n"), 0u);
}

}  // namespace
}  // namespace marquill::flex
