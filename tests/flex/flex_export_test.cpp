/*
 * Checks how survey points become lines of text, how the header block is put together, and how a
 * whole file is written or refused. PointLine and HeaderBlock are called directly with a layout.
 * The file tests fill the shared OutputPoints and OutputHeader, call FlexOut_WRITE_File, and in
 * several cases read the result back through FlexIn_READ_File into InputPoints. That shared state
 * is reset around each fixture test, and a fixed clock keeps the header's date line predictable.
 */
#include "flex/flex_export.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "flex/flex_import.h"
#include "geodesy/conversion_database.h"
#include "model/angles.h"
#include "model/translation_buffer.h"
#include "platform/app_info.h"
#include "platform/clock.h"
#include "platform/numbers.h"
#include "platform/scripted_messages.h"
#include "platform/text_files.h"
#include "support/flex_layouts.h"
#include "support/test_support.h"

namespace marquill::flex {
namespace {

using platform::Answer;

constexpr const char* kGcs = "GCS - Geographic Coordinates";
constexpr const char* kTmSystem = "TM - Test";
constexpr const char* kTmZone = "1 - Mercator";

// Makes a point with plane coordinates in metres. Latitude, longitude, elevation and error
// estimates keep their defaults, which are written as -99999 unless a test sets them.
SurveyPoint PlanePoint(const char* name, double northing, double easting) {
  SurveyPoint p;
  p.Name = name;
  p.Northing = northing;
  p.Easting = easting;
  p.HorizontalUnits = "Meters";
  p.VerticalUnits = "Meters";
  return p;
}

// Makes a plane layout in metres with no vertical datum. It sets no header options, so tests that
// need a header turn it on themselves. Each column is a kind, a position and a number of decimals,
// all given as text.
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

// Formats one point the way a file line is formed. Columns are sorted by position first, because
// PointLine takes them in output order, and the delimiter's name is turned into its text: Comma
// becomes ",", while typed text such as " | " is used as it stands.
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
  // Angles are held in radians and written in degrees, so this latitude comes out as 45.5, or as
  // -45.50 when the layout's direction is S and the point's is N.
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
  // With Column Specific a position is the 1-based place where a field starts. Positions 1, 11 and
  // 21 pad PT1 with seven spaces to fill ten places. Positions 1 and 6 leave five places, so
  // THIRTEENCHARS becomes THIRT and the next value follows at once. PointLine just cuts here;
  // refusing such a name is left to FlexOut_WRITE_File. An empty value still keeps its delimiter,
  // while an unknown kind adds neither a field nor a delimiter. Halves round away from zero, so
  // 100.5 with no decimals gives 101.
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
  // A blank vertical unit and an angle format as the horizontal unit name no length to convert to,
  // so the elevation and the error estimate are written in the unit they are stored in.
  ExportLayout none =
      PlaneLayout({{"Orthometric Height", "1", "2"}, {"Easting Error Estimate", "2", "3"}});
  none.VerticalUnits = "";
  none.HorizontalUnits = kAngleFormatDMS;
  EXPECT_EQ(Line(heights, none), "12.25,0.030");
  // A width of 1 leaves no room for a character, and a width of 4 returns the three characters
  // without padding.
  EXPECT_EQ(FlexOut_FORMAT_FixedWidth("abc", 1), "");
  EXPECT_EQ(FlexOut_FORMAT_FixedWidth("abc", 4), "abc");
}

// Adds a Transverse Mercator zone to the conversion database so that plane points can be
// reprojected, and empties the shared buffers before and after each test so that no points or
// header lines carry over.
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
  // The clock is declared before the scope that installs it, so it is still alive when the scope
  // is destroyed.
  platform::FixedClock clock_{{2026, 3, 7}};
  ScopedClock clockScope_{clock_};
};

TEST_F(FlexExportTest, HeaderBlocks) {
  ExportLayout l = PlaneLayout({{"Point ID", "1", ""}});
  // A system is written by the code before its " - ", giving WISCRS. The zone is split at its
  // first hyphen: WI goes on the ZN line and "27 - Dane" on the CO line. The prefix goes before
  // the file's own header lines as well as the generated ones.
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
  // The same layout turned geographic. A disabled zone leaves out the ZN and CO lines, a vertical
  // datum of None leaves out VD, and the angle format goes on a UL line in place of the comment
  // lines that carry length units.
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
  // The header's reference says which system the points are in now, and the layout below says
  // which one to write. The conversion needs both.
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
  // A plain file stands where the path needs a folder, so the output file can't be created.
  test::WriteBytes(folderAsFile, "x");
  EXPECT_FALSE(FlexOut_WRITE_File(folderAsFile + "/out.txt", l));
  EXPECT_EQ(OutputPoints[0].Northing, 101000);
  ASSERT_EQ(Messages().back(),
            "File Not Written|The file '" + folderAsFile + "/out.txt' can not be written.");

  ASSERT_TRUE(FlexOut_WRITE_File(Out(), l)) << testing::PrintToString(Messages());
  // The header is searched for first, then the point's line. Its latitude of 0.904702604 degrees
  // is 54.28215624 minutes, and 0.28215624 minutes is 16.92937 seconds, which gives "0 54
  // 16.92937".
  const std::string text = test::ReadBytes(Out());
  EXPECT_NE(text.find("#CS:GCS\r\n#HD:NAD 83\r\n#UL:DDD MM SS.ssss\r\n#kept\r\n"),
            std::string::npos)
      << text;
  // PROJ (cs2cs, tmerc on GRS80): 0.904702604 N, 74.550611613 W.
  EXPECT_NE(text.find("\r\nP 1,0 54 16.92937,74 33 02.20181,10.000,IP,pin\r\n"), std::string::npos)
      << text;

  // The import layout has to mirror the export's: the same delimiter, the same kinds in file
  // order, and a header start equal to the prefix, or the header lines would be taken for points.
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
  // The successful write has put the converted latitude and longitude into OutputPoints, so they
  // can be compared with what was read. Seconds carry five decimals, and the tolerance of 1e-5
  // second is twice the largest rounding error, turned into radians.
  EXPECT_NEAR(back.Latitude, OutputPoints[0].Latitude, 1e-5 / 3600 * kDegreesToRadians);
  EXPECT_NEAR(back.Longitude, OutputPoints[0].Longitude, 1e-5 / 3600 * kDegreesToRadians);
  EXPECT_EQ(back.Elevation, 10);
  EXPECT_EQ(back.FeatureCode, "IP");
  // The file holds just "pin". The import puts the PD: back in front.
  EXPECT_EQ(back.DescriptionLines, "PD:pin");
}

TEST_F(FlexExportTest, RefusalsLeaveTheOldFile) {
  // The name holds the delimiter too, yet the last message is about the conversion: the header is
  // empty after the reset, so the plane points have no system to be converted from.
  OutputPoints = {PlanePoint("A,B", 1, 2)};
  ExportLayout l = PlaneLayout({{"Point ID", "1", ""}, {"Northing", "2", "0"}});
  l.CoordinateType = "Geographic";
  test::WriteBytes(Out(), "old\r\n");
  EXPECT_FALSE(FlexOut_WRITE_File(Out(), l));
  EXPECT_EQ(Messages().back(),
            "Conversion Error|The input file does not have sufficient coordinate system "
            "information defined.  The coordinates can not be converted from plane to geographic.");
  EXPECT_EQ(test::ReadBytes(Out()), "old\r\n");

  // Having no points is no error. The old file is replaced by one that starts with the header, and
  // without a prefix its first line is plain AC:PR.
  OutputPoints.clear();
  l.CoordinateType = "Plane";
  l.WriteHeader = true;
  ASSERT_TRUE(FlexOut_WRITE_File(Out(), l));
  EXPECT_EQ(test::ReadBytes(Out()).find("AC:PR\r\n"), 0u);
}

// Gives the import layout that reads a file written with this export layout. The columns are
// passed in sorted order because that is how the fields stand in the file, whatever their order in
// the grid.
ImportLayout Matching(const ExportLayout& l) {
  return test::MatchingImportLayout(l, SortedColumns(l.Columns));
}

// A name or a number that would not read back as written through the matching
// import refuses the file before it takes the old one's place.
TEST_F(FlexExportTest, NamesAndNumbersThatWouldReadBackOtherwiseRefuseTheFile) {
  const std::vector<FormatColumn> idNorthing{{"Point ID", "1", ""}, {"Northing", "2", "3"}};
  ExportLayout comma = PlaneLayout(idNorthing);
  // A digit as the delimiter shows that numbers are checked as well as names: 1.5 is written
  // 1.500, which holds the 5.
  ExportLayout five = PlaneLayout(idNorthing, "5");
  ExportLayout narrow =
      PlaneLayout({{"Point ID", "1", ""}, {"Northing", "6", "3"}}, "Column Specific");
  ExportLayout northingFirst =
      PlaneLayout({{"Northing", "1", "3"}, {"Point ID", "6", ""}}, "Column Specific");
  ExportLayout feet = PlaneLayout({{"Point ID", "1", ""}, {"Easting Error Estimate", "2", "3"}});
  feet.HorizontalUnits = "U.S. Survey Feet";
  ExportLayout prefixed = comma;
  prefixed.WriteHeader = true;
  prefixed.HeaderPrefix = "P";
  SurveyPoint wideError = PlanePoint("E", 1, 2);
  // A single holds at most about 3.4e38. This estimate fits in metres, but multiplied by about
  // 3.28 for feet it is past that limit and becomes infinite.
  wideError.EastingError = 3e38f;
  SurveyPoint largestError = PlanePoint("E", 1, 2);
  // The largest single needs no conversion here, since the layout is in metres too. What refuses
  // it is its printed figures, which round up to more than a single can hold.
  largestError.EastingError = std::numeric_limits<float>::max();
  ExportLayout metres = PlaneLayout({{"Point ID", "1", ""}, {"Easting Error Estimate", "2", "3"}});
  // With 000 between fields, a height of 10 and a northing of 7 would be written 100007. A reader
  // splits at the first 000 and gets 1 and 07, so the height would be wrong although neither
  // number holds the delimiter.
  ExportLayout zeros = PlaneLayout(
      {{"Point ID", "1", ""}, {"Orthometric Height", "2", "0"}, {"Northing", "3", "0"}}, "000");
  // Positions 1 and 2 leave the northing a single place, so 12 doesn't fit.
  ExportLayout oneColumn =
      PlaneLayout({{"Northing", "1", "0"}, {"Point ID", "2", ""}}, "Column Specific");
  // The layout stays in metres, which is no angle format. A latitude of 0.5 radians could be
  // written as 28.65 degrees but not read back as an angle.
  ExportLayout planeLatitude = PlaneLayout({{"Point ID", "1", ""}, {"Latitude", "2", "2"}});
  ExportLayout degrees = planeLatitude;
  degrees.HorizontalUnits = kAngleFormatDecimalDegrees;
  ExportLayout dms = planeLatitude;
  dms.HorizontalUnits = kAngleFormatDMS;
  SurveyPoint latitude = PlanePoint("A", 1, 2);
  latitude.Latitude = 0.5;
  SurveyPoint noValueDegrees = latitude;
  // In degrees this angle is exactly -99999, the figure that stands for no value, so the import
  // would drop a latitude the point really has.
  noValueDegrees.Latitude = NoValue * kDegreesToRadians;
  SurveyPoint hugeLatitude = latitude;
  // Turning the largest double from radians into degrees multiplies it by about 57.3, which
  // overflows to infinity.
  hugeLatitude.Latitude = std::numeric_limits<double>::max();
  struct Case {
    const char* what;
    SurveyPoint point;
    ExportLayout layout;
    std::string why;  // after "Point '<name>' can not be written in this format.  "
  };
  // The narrow layouts refuse where PointLine would cut, because a shortened name or number is a
  // different one. The prefix P matters since PT1 would begin its line with it and be skipped as a
  // header line.
  const Case cases[] = {
      {"a name holding the delimiter", PlanePoint("A,B", 1, 2), comma,
       "Its Point ID 'A,B' holds the delimiter ',', where its line would be split."},
      {"a number holding the delimiter", PlanePoint("A", 1.5, 2), five,
       "Its Northing '1.500' holds the delimiter '5', where its line would be split."},
      {"a name wider than its columns", PlanePoint("THIRTEENCHARS", 1, 2), narrow,
       "Its Point ID 'THIRTEENCHARS' is wider than its 5 columns."},
      {"a number wider than its columns", PlanePoint("A", 12345.5, 2), northingFirst,
       "Its Northing '12345.500' is wider than its 5 columns."},
      {"a number wider than its one column", PlanePoint("A", 12, 2), oneColumn,
       "Its Northing '12' is wider than its 1 column."},
      {"a latitude beside a length unit", latitude, planeLatitude,
       "Its Latitude '28.65' can not be read back, since the horizontal units 'Meters' are no "
       "angle format."},
      {"an angle that reads back as no value", noValueDegrees, degrees,
       "Its Latitude '-99999.00' would be read back as no value."},
      // The angle formatters would write it as 0.
      {"an angle whose degrees are beyond every number", hugeLatitude, dms,
       "Its Latitude 'Inf' is not a number."},
      {"a number beyond every number", PlanePoint("A", std::numeric_limits<double>::infinity(), 2),
       comma, "Its Northing 'Inf' is not a number."},
      {"an error estimate beyond a single's range", wideError, feet,
       "Its Easting Error Estimate 'Inf' is not a number."},
      {"a number whose figures round past the largest",
       PlanePoint("A", std::numeric_limits<double>::max(), 2), comma,
       "Its Northing '" + platform::FormatFixed(std::numeric_limits<double>::max(), 3) +
           "' is not a number."},
      {"an error estimate whose figures round past a single's range", largestError, metres,
       "Its Easting Error Estimate '" +
           platform::FormatFixed(std::numeric_limits<float>::max(), 3) + "' is not a number."},
      {"a number that runs into the delimiter", PlanePoint("A", 7, 2), zeros,
       "Its Orthometric Height '10' runs into the delimiter '000', where its line would be "
       "split."},
      {"a line that begins with the header prefix", PlanePoint("PT1", 1, 2), prefixed,
       "Its line would begin with the header prefix 'P' and be read back as a header line."},
      {"a line that begins with a mark",
       PlanePoint("\xEF\xBB\xBF"
                  "A",
                  1, 2),
       comma, "Its line would begin with a UTF-8 mark, which is read as no part of it."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    messages_.Clear();
    // The first point fits all of these layouts, so the single message has to name the second one.
    // It also shows that one bad point refuses the whole file, good points included.
    OutputPoints = {PlanePoint("FIRST", 9, 9), c.point};
    // The height of 10 serves the 000 delimiter case; the other layouts have no height column.
    OutputPoints[1].Elevation = 10;
    // The old file is written afresh for each case, so finding it unchanged shows that this
    // refusal left it alone.
    test::WriteBytes(Out(), "old\r\n");
    EXPECT_FALSE(FlexOut_WRITE_File(Out(), c.layout));
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], "Invalid Field|Point '" + c.point.Name +
                                 "' can not be written in this format.  " + c.why);
    EXPECT_EQ(test::ReadBytes(Out()), "old\r\n");
  }
}

// A descriptive text that would not read back as written goes out in the nearest
// form that does, the user hears of it once, in words that say why, and the
// matching import reads every line back as it was written.
TEST_F(FlexExportTest, DescriptiveTextsGoOutInTheNearestFormThatReadsBack) {
  SurveyPoint described = PlanePoint("A", 1, 2);
  // The two description lines are joined by two spaces and lose their PD:, giving "PIN, FOUND  IN
  // ROAD" before any change is made to suit the layout.
  described.DescriptionLines = "PD:PIN, FOUND\r\nPD:IN ROAD";
  described.FeatureCode = "#TAG";
  ExportLayout comma = PlaneLayout(
      {{"Point ID", "1", ""}, {"Point Description", "2", ""}, {"Feature Code", "3", ""}});
  // The description has places 3 to 6, so its first four characters, "PIN,", are kept and the
  // northing follows directly.
  ExportLayout narrow =
      PlaneLayout({{"Point ID", "1", ""}, {"Point Description", "3", ""}, {"Northing", "7", "1"}},
                  "Column Specific");
  ExportLayout one =
      PlaneLayout({{"Point ID", "1", ""}, {"Feature Code", "2", ""}, {"Northing", "3", "1"}},
                  "Column Specific");
  // Both columns start at 2, which leaves the feature code no width at all, so it is left out.
  ExportLayout tied =
      PlaneLayout({{"Point ID", "1", ""}, {"Feature Code", "2", ""}, {"Northing", "2", "1"}},
                  "Column Specific");
  // A line is read up to column 999. Starting at 996 leaves four places, though no column follows
  // to set that limit.
  ExportLayout last =
      PlaneLayout({{"Point ID", "1", ""}, {"Point Description", "996", ""}}, "Column Specific");
  // The feature code comes first on the line and a header is written, so a code that starts with #
  // would turn the point's line into a header line.
  ExportLayout codeFirst = PlaneLayout({{"Feature Code", "1", ""}, {"Point ID", "2", ""}});
  codeFirst.WriteHeader = true;
  codeFirst.HeaderPrefix = "#";
  SurveyPoint marked = described;
  marked.FeatureCode =
      "\xEF\xBB\xBF"
      "CP";
  // Removing the mark alone isn't enough here: the # behind it would then begin the line, so both
  // have to go.
  SurveyPoint markedPrefixed = described;
  markedPrefixed.FeatureCode =
      "\xEF\xBB\xBF"
      "#CP";
  // AB0 followed by the delimiter 000 would read AB0000, which splits after AB and leaves a stray
  // 0 in the next field. Dropping the last 0 gives AB000A.
  SurveyPoint zeroCode = described;
  zeroCode.FeatureCode = "AB0";
  // This takes two steps: leaving out 000 gives XY0, and its last 0 would then run into the
  // delimiter that follows, which leaves XY.
  SurveyPoint zerosCode = described;
  zerosCode.FeatureCode = "X000Y0";
  const ExportLayout zeros = PlaneLayout({{"Feature Code", "1", ""}, {"Point ID", "2", ""}}, "000");
  // Leaving out the ab in the middle of XaabbY gives XabY, which holds the delimiter again, so the
  // removal has to go on until none is left, at XY.
  SurveyPoint abCode = described;
  abCode.FeatureCode = "XaabbY";
  const ExportLayout ab = PlaneLayout({{"Feature Code", "1", ""}, {"Point ID", "2", ""}}, "ab");
  const std::string marksGone =
      "the feature code was written without the UTF-8 marks that began its line, which the "
      "import skips";
  const std::string prefixGone = "with the header prefix '#', which would make it a header line";
  struct Case {
    const char* what;
    SurveyPoint point;
    ExportLayout layout;
    std::string line;    // the point's line
    std::string why;     // the reason the notice gives
    std::string before;  // the text noted and what it became
    std::string after;
  };
  const Case cases[] = {
      {"the delimiter left out", described, comma, "A,PIN FOUND  IN ROAD,#TAG",
       "the point description was written without the delimiter ',' it held, which would split "
       "its line there",
       "PIN, FOUND  IN ROAD", "PIN FOUND  IN ROAD"},
      {"cut to its columns", described, narrow, "A PIN,1.0",
       "the point description was cut to the 4 columns the layout has for it",
       "PIN, FOUND  IN ROAD", "PIN,"},
      {"cut to one column", described, one, "A#1.0",
       "the feature code was cut to the 1 column the layout has for it", "#TAG", "#"},
      {"left out where the next column starts at the same position", described, tied, "A1.0",
       "the feature code was left out, as the layout starts the next column at the same "
       "position",
       "#TAG", ""},
      {"cut where the import stops reading", described, last, "A" + std::string(994, ' ') + "PIN,",
       "the point description was cut at column 999, where the import stops reading a line",
       "PIN, FOUND  IN ROAD", "PIN,"},
      {"without the header prefix that begins the line", described, codeFirst, "TAG,A",
       "the feature code was written without what would begin its line " + prefixGone, "#TAG",
       "TAG"},
      {"without a mark that begins the line", marked, codeFirst, "CP,A", marksGone,
       "\xEF\xBB\xBF"
       "CP",
       "CP"},
      {"without a mark and the header prefix behind it", markedPrefixed, codeFirst, "CP,A",
       marksGone + ", and what would then begin it " + prefixGone,
       "\xEF\xBB\xBF"
       "#CP",
       "CP"},
      {"without what would run into the delimiter", zeroCode, zeros, "AB000A",
       "the feature code was written without the characters at its end that would run into the "
       "delimiter '000' after it and split its line there",
       "AB0", "AB"},
      {"without the delimiter and what would run into it", zerosCode, zeros, "XY000A",
       "the feature code was written without the delimiter '000' it held and the characters at "
       "its end that would run into the one after it",
       "X000Y0", "XY"},
      // Leaving one delimiter out makes another.
      {"without every delimiter", abCode, ab, "XYabA",
       "the feature code was written without the delimiter 'ab' it held, which would split its "
       "line there",
       "XaabbY", "XY"},
  };
  // Each case checks three things: the point's line, the one notice that explains the change, and
  // what the matching import makes of the file.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    messages_.Clear();
    OutputPoints = {c.point};
    ASSERT_TRUE(FlexOut_WRITE_File(Out(), c.layout)) << testing::PrintToString(Messages());
    const std::vector<std::string> lines = platform::SplitLines(test::ReadBytes(Out()));
    ASSERT_FALSE(lines.empty());
    // The point's line is the last one whether or not the layout writes a header before it.
    EXPECT_EQ(lines.back(), c.line);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], "Texts Changed|The file '" + Out() +
                                 "' was written, but one text could not be written as it "
                                 "was.\r\n\r\nPoint 'A': " +
                                 c.why + ".  The first: '" + c.before + "' " +
                                 (c.after.empty() ? std::string("was left out.")
                                                  : "was written as '" + c.after + "'."));

    ASSERT_TRUE(FlexIn_READ_File(Out(), Matching(c.layout))) << testing::PrintToString(Messages());
    ASSERT_EQ(InputPoints.size(), 1u);
    const SurveyPoint& back = InputPoints[0];
    // The changed text is either the description or the feature code. The expected descriptions
    // begin with PIN, which tells which field to compare, and a description comes back with PD: in
    // front.
    const bool description = c.after.starts_with("PIN");
    EXPECT_EQ(description ? back.DescriptionLines.str() : back.FeatureCode.str(),
              description ? "PD:" + c.after : c.after);
  }
}

// The header's lines go out without the UTF-8 marks at their start, which the
// import skips; a line of nothing but marks is left out.
TEST_F(FlexExportTest, HeaderLinesWithoutTheirMarks) {
  OutputHeader.HeaderLines =
      "\xEF\xBB\xBF"
      "JOB 7\r\n"
      "\xEF\xBB\xBF\xEF\xBB\xBF\r\nkept";
  OutputPoints = {PlanePoint("A", 1, 2)};
  ExportLayout l = PlaneLayout({{"Point ID", "1", ""}});
  l.WriteHeader = true;
  ASSERT_TRUE(FlexOut_WRITE_File(Out(), l));
  // JOB 7 and kept stand on neighbouring lines, so the line of marks is gone altogether and leaves
  // no blank line behind.
  EXPECT_NE(test::ReadBytes(Out()).find("\r\nJOB 7\r\nkept\r\n"), std::string::npos);
  ASSERT_EQ(Messages().size(), 1u);
  // Two different changes make one message: the count covers both, and each kind gets its own
  // sentence with its first example.
  EXPECT_EQ(Messages()[0],
            "Texts Changed|The file '" + Out() +
                "' was written, but 2 texts could not be written as they were.\r\n\r\nThe "
                "header: a line was written without the UTF-8 marks at its start, which the "
                "import skips.  The first: '\xEF\xBB\xBF"
                "JOB 7' was written as 'JOB 7'.\r\n\r\nThe header: a line of nothing but UTF-8 "
                "marks was left out.  The first: '\xEF\xBB\xBF\xEF\xBB\xBF' was left out.");
}

// A point without a latitude is written "-99999", every file's "no value", and
// reads back without one, as a length does.
TEST_F(FlexExportTest, AnAngleWithoutAValueReadsBackWithoutOne) {
  ExportLayout l = PlaneLayout({{"Point ID", "1", ""},
                                {"Latitude", "2", "4"},
                                {"Longitude", "3", "4"},
                                {"Orthometric Height", "4", "2"}});
  l.CoordinateType = "Geographic";
  // Degrees, minutes and seconds are the harder format for a missing angle, since -99999 must go
  // out as a plain number and not be split into its parts.
  l.HorizontalUnits = kAngleFormatDMS;
  SurveyPoint with;
  with.Name = "W";
  with.Latitude = 0.5;
  with.Longitude = 1.25;
  SurveyPoint without;
  without.Name = "WO";
  OutputPoints = {with, without};
  ASSERT_TRUE(FlexOut_WRITE_File(Out(), l)) << testing::PrintToString(Messages());
  EXPECT_NE(test::ReadBytes(Out()).find("\r\nWO,-99999.0000,-99999.0000,-99999.00\r\n"),
            std::string::npos);
  ASSERT_TRUE(FlexIn_READ_File(Out(), Matching(l))) << testing::PrintToString(Messages());
  ASSERT_EQ(InputPoints.size(), 2u);
  // Four decimals of a second are written, so the tolerance is 1e-4 second in radians. The missing
  // values below are compared exactly, because they must come back as NoValue itself and not as
  // -99999 degrees turned into radians.
  EXPECT_NEAR(InputPoints[0].Latitude, 0.5, 1e-4 / 3600 * kDegreesToRadians);
  EXPECT_EQ(InputPoints[1].Latitude, NoValue);
  EXPECT_EQ(InputPoints[1].Longitude, NoValue);
  EXPECT_EQ(InputPoints[1].Elevation, NoValue);
}

}  // namespace
}  // namespace marquill::flex
