#include "formats/wsi_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "formats/format_text.h"
#include "model/translation_buffer.h"
#include "platform/clock.h"
#include "platform/numbers.h"
#include "platform/scripted_messages.h"
#include "platform/text_files.h"
#include "support/test_support.h"

namespace marquill {
namespace {

using platform::Icon;

constexpr const char* kHeading =
    "     PT ID           X              Y              Z      REMARKS        AH  AV";
const std::string kRuler(80, '=');

// A point row in its columns: name 3-10 and X 13-26 right-aligned, Y 29-41 and
// Z 44-56 right-aligned, the remark from 59 left-aligned in 13, then the codes.
std::string Row(const std::string& name, const std::string& x, const std::string& y,
                const std::string& z, const std::string& remark, const std::string& codes) {
  const auto right = [](const std::string& text, std::size_t width) {
    return std::string(width - text.size(), ' ') + text;
  };
  return "  " + right(name, 8) + "  " + right(x, 14) + "  " + right(y, 13) + "  " + right(z, 13) +
         "  " + remark + std::string(13 - remark.size(), ' ') + codes;
}

// A group block as the writer lays it out, around the given rows and lines.
std::string Group(const std::string& name, const std::string& rows) {
  return "\r\nGR:" + name + "\r\n\r\n" + kHeading + "\r\n" + kRuler + "\r\n" + rows;
}

class WsiFilesTest : public testing::Test {
 protected:
  void SetUp() override { ResetTranslationBuffer(); }
  void TearDown() override { ResetTranslationBuffer(); }

  bool Read(const std::string& bytes) {
    const std::string path = folder.File("IN.WSI");
    test::WriteBytes(path, bytes);
    ClearInputSide();
    return WSIFiles_READ_File(path);
  }

  std::vector<std::string> Written() {
    const std::string path = folder.File("OUT.WSI");
    EXPECT_TRUE(WSIFiles_WRITE_File(path));
    const std::string bytes = test::ReadBytes(path);
    EXPECT_TRUE(bytes.ends_with("\r\n"));
    return platform::SplitLines(bytes);
  }

  static SurveyPoint Point(const std::string& name, double northing, double easting,
                           double elevation) {
    SurveyPoint point;
    point.Name = name;
    point.Northing = northing;
    point.Easting = easting;
    point.Elevation = elevation;
    point.HorizontalUnits = point.VerticalUnits = "Meters";
    return point;
  }

  void PlaneHeader() {
    OutputHeader.Reference = {"SPC83 - State Plane NAD 83",
                              "0401 - California 1",
                              "NAD 83",
                              "Meters",
                              "NAVD 88",
                              "Meters"};
  }

  // A file of one point, F1, in U.S. survey feet, as the writer writes it: the
  // file joined after another in the tests of joined files.
  std::string WriteFeetFile(const char* name) {
    ResetTranslationBuffer();
    PlaneHeader();
    OutputHeader.Reference.HorizontalUnits = OutputHeader.Reference.VerticalUnits =
        "U.S. Survey Feet";
    SurveyPoint feet = Point("F1", 100, 200, 3);
    feet.HorizontalUnits = feet.VerticalUnits = "U.S. Survey Feet";
    OutputPoints = {feet};
    const std::string path = folder.File(name);
    EXPECT_TRUE(WSIFiles_WRITE_File(path));
    return path;
  }

  test::TempFolder folder;
  platform::ScriptedMessages messages;
  platform::ScopedMessages useMessages{messages};
  platform::FixedClock clock{{2024, 3, 7, 9, 5, 1}};
  platform::ScopedClock useClock{clock};
};

TEST_F(WsiFilesTest, ReadsHeaderGroupsRowsAndTheirLines) {
  const std::string file =
      "AC:PR\r\nPR:PROJECT\r\nHD:NAD 83\r\nCS:SPC83\r\nZN:0401\r\nVD:NAVD 88\r\nHT:ORTHO\r\n"
      "UL:F\r\nVR:KOVA Zezevarode 1.0.0   \r\n" +
      Group("10", Row("17", "1000000.000", "2000000.000", "100.000", "TREE", "  ADJ NHT") +
                      "\r\nOW:STATE\r\nPD:NEAR ROAD\r\nTY:DISK\r\nNM:MARK 17\r\n" +
                      Row("A2", "", "2000001.500", "", "HMOD", "     GPS") + "\r\n") +
      "\r\nCM:BETWEEN GROUPS\r\n" +
      Group("UNCLASSIFIED POINTS", Row("B1", "-1.250", "-2.000", "", "", "") + "\r\n");
  ASSERT_TRUE(Read(file));
  EXPECT_TRUE(messages.Shown().empty());
  EXPECT_EQ(InputHeader.Reference,
            (CoordinateReference{"SPC83", "0401", "NAD 83", "U.S. Survey Feet", "NAVD 88",
                                 "U.S. Survey Feet"}));
  EXPECT_EQ(InputHeader.HeaderLines,
            "PR:PROJECT\r\nHT:ORTHO\r\nVR:KOVA Zezevarode 1.0.0\r\nCM:BETWEEN GROUPS");

  ASSERT_EQ(InputPoints.size(), 3u);
  const SurveyPoint& p17 = InputPoints[0];
  EXPECT_EQ(p17.Name, "17");
  EXPECT_EQ(p17.Group, "10");
  EXPECT_EQ(p17.Easting, 1000000.0);
  EXPECT_EQ(p17.Northing, 2000000.0);
  EXPECT_EQ(p17.Elevation, 100.0);
  EXPECT_EQ(p17.FeatureCode, "TREE");
  EXPECT_EQ(p17.DescriptionLines, "PD:NEAR ROAD");
  EXPECT_EQ(p17.ExtraLines, "AH:ADJ\r\nAV:NHT\r\nOW:STATE\r\nTY:DISK\r\nNM:MARK 17");
  EXPECT_EQ(p17.HorizontalUnits, "U.S. Survey Feet");
  // Blank X columns leave the easting without a value; Y is still read.
  const SurveyPoint& a2 = InputPoints[1];
  EXPECT_EQ(a2.Easting, NoValue);
  EXPECT_EQ(a2.Northing, 2000001.5);
  EXPECT_EQ(a2.Elevation, NoValue);
  EXPECT_EQ(a2.FeatureCode, "HMOD");
  EXPECT_EQ(a2.ExtraLines, "AV:GPS");
  EXPECT_EQ(InputPoints[2].Group, "UNCLASSIFIED POINTS");
  EXPECT_EQ(InputPoints[2].Easting, -1.25);
}

// Room for points is claimed for the rows, not for every line that begins with
// two blanks: a file of a great many blank lines takes room for its rows only.
TEST_F(WsiFilesTest, RoomForPointsFollowsTheRowsNotTheLines) {
  constexpr std::size_t kFillers = 100000;
  for (const char* filler : {"\r\n", "  \r\n", "     \n", "  \r"}) {
    SCOPED_TRACE(testing::PrintToString(filler));
    std::string blanks;
    blanks.reserve(kFillers * std::strlen(filler));
    for (std::size_t i = 0; i < kFillers; ++i) blanks += filler;
    const std::string file =
        "AC:PR\r\nUL:M\r\n" + blanks +
        Group("10", Row("17", "1.000", "2.000", "3.000", "", "") + "\r\n" +
                        Row("18", "4.000", "5.000", "6.000", "", "") + "\r\n") +
        blanks;
    // The guess the reader claims room from: the two rows, and the heading,
    // which begins with blanks too.
    EXPECT_EQ(formats::CountLinesWith(file, "  ", 2), 3u);
    ASSERT_TRUE(Read(file));
    ASSERT_EQ(InputPoints.size(), 2u);
    EXPECT_EQ(InputPoints[1].Name, "18");
    EXPECT_LE(InputPoints.capacity(), 4u);
  }
  EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(WsiFilesTest, UnitsAndHeightKinds) {
  struct Case {
    const char* header;
    const char* units;
    double elevation;
    double ellipsoidHeight;
    const char* verticalDatum;
  };
  const Case cases[] = {
      {"VD:NAVD 88\r\n", "Meters", 5.5, NoValue, "NAVD 88"},
      {"VD:NAVD 88\r\nUL:M\r\n", "Meters", 5.5, NoValue, "NAVD 88"},
      {"UL:International\r\n", "International Feet", 5.5, NoValue, ""},
      {"VD:NAVD 88\r\nHT:ELLIP\r\n", "Meters", NoValue, 5.5, ""},
  };
  const std::string rows = Group("G", Row("1", "1.000", "2.000", "5.500", "", "") + "\r\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    ASSERT_TRUE(Read(std::string("AC:PR\r\n") + c.header + rows));
    EXPECT_EQ(InputHeader.Reference.HorizontalUnits, c.units);
    EXPECT_EQ(InputHeader.Reference.VerticalUnits, c.units);
    EXPECT_EQ(InputHeader.Reference.VerticalDatum, c.verticalDatum);
    EXPECT_EQ(InputPoints.at(0).Elevation, c.elevation);
    EXPECT_EQ(InputPoints.at(0).EllipsoidHeight, c.ellipsoidHeight);
  }

  const struct {
    std::string file;
    const char* text;
  } refusals[] = {
      {"AC:PR\r\nUL:X\r\n" + rows, "Invalid WSI File.  Unknown units."},
      {"AC:PR\r\nUL:\r\n" + rows, "Invalid WSI File.  Unknown units."},
      {"AC:PR\r\nUL:M\r\n" + Group("G", ""), "Invalid WSI File.  The file holds no points."},
      {"", "Invalid WSI File.  The file holds no points."},
  };
  for (const auto& refusal : refusals) {
    messages.Clear();
    InputPoints.assign(1, SurveyPoint{});
    EXPECT_FALSE(Read(refusal.file));
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown()[0].text, refusal.text);
    EXPECT_EQ(messages.Shown()[0].title, "KOVA Zezevarode");
    EXPECT_EQ(messages.Shown()[0].icon, Icon::Exclamation);
  }
  messages.Clear();
  const std::string missing = folder.File("NONE.WSI");
  EXPECT_FALSE(WSIFiles_READ_File(missing));
  EXPECT_EQ(messages.Shown().at(0).text, "The file '" + missing + "' can not be found.");
  EXPECT_EQ(messages.Shown().at(0).title, "File Not Found");
}

TEST_F(WsiFilesTest, TagValueAndSourceCode) {
  struct TagCase {
    const char* block;
    const char* tag;
    bool wholeLine;
    bool remove;
    const char* result;
    const char* blockAfter;
  };
  const TagCase tagCases[] = {
      {"PD:A\r\nNM:ONE\r\nNM:TWO", "NM:", false, true, "TWO", "PD:A"},
      {"PD:A\r\nNM:ONE\r\nNM:TWO", "NM:", false, false, "TWO", "PD:A\r\nNM:ONE\r\nNM:TWO"},
      {"NM:ONE\r\n\r\nPD:A", "NM:", true, true, "NM:ONE", "\r\nPD:A"},
      {"NM:ONE", "NM:", true, true, "NM:ONE", ""},
      {"PD:DELETE THIS DATA ITEM\r\nNM:X", "NM:", false, true, "X", "PD:DELETE THIS DATA ITEM"},
      {"PD:A", "", false, true, "", "PD:A"},
      {"", "NM:", false, true, "", ""},
      {"NM", "NM:", false, true, "", "NM"},
  };
  for (const TagCase& c : tagCases) {
    SCOPED_TRACE(c.block);
    std::string block = c.block;
    EXPECT_EQ(WSIFiles_GET_TagValue(block, c.tag, c.wholeLine, c.remove), c.result);
    EXPECT_EQ(block, c.blockAfter);
  }

  const struct {
    const char* word;
    const char* code;
  } codes[] = {
      {"ADJUSTED", "ADJ"}, {"GPS OBS", "GPS"}, {" readjust ", "RAD"}, {"N HEIGHT", "NHT"},
      {"VERTCON", "VCN"},  {"Network", "NET"}, {"ab", "ab"},          {" Q ", "Q"},
  };
  for (const auto& c : codes) EXPECT_EQ(WSIFiles_GET_SourceCode(c.word), c.code) << c.word;
}

TEST_F(WsiFilesTest, WritesHeaderGroupsAndRows) {
  OutputHeader.ProjectLine = "PR:IGNORED";  // the header lines' own "PR:" comes first
  OutputHeader.HeaderLines =
      "AC:PR\r\nPR:PROJECT\r\nOB:SMITH\r\nVR:OLD\r\nDT:01/01/2000\r\nCO:OLD\r\nRE:JONES\r\n"
      "I2:TWO\r\nI0:ZERO\r\nUL:M\r\nHD:NAD 27";
  OutputHeader.Reference = {"WISCRS - Wisconsin County", "ADAMS - 0101", "NAD 83 (HARN)",
                            "U.S. Survey Feet",          "NAVD 88",      "U.S. Survey Feet"};
  SurveyPoint a = Point("A", 100.0, 200.0, 10.0);
  a.Group = "10";
  a.FeatureCode = "TREE";
  a.ExtraLines = "AH:ADJUSTED\r\nAV:N HEIGHT\r\nNM:MARK A\r\nCM:KEPT";
  SurveyPoint b = Point("BB", 1.0, 2.0, NoValue);
  b.Group = "1";
  b.ExtraLines =
      "CM:This is a Height Modernization Survey Station.\r\nCM:Retrieval Date = MAY 1, 2012";
  b.DescriptionLines = "PD:NEAR";
  SurveyPoint c = Point("CCCCCCCC", NoValue, NoValue, -1.5);
  c.HorizontalUnits = c.VerticalUnits = "U.S. Survey Feet";
  c.ExtraLines = "AH:X\r\nAV:GPS OBS";
  SurveyPoint d = Point("D", 5.0, 6.0, 7.0);
  d.Group = "2";
  OutputPoints = {a, b, c, d};

  const std::string heading = kHeading;
  const std::vector<std::string> expected{
      "AC:PR",
      "PR:PROJECT",
      "CO:0101",
      "HD:NAD 83 (HARN)",
      "CS:WISCRS",
      "ZN:ADAMS",
      "VD:NAVD 88",
      "HT:ORTHO",
      "UL:F",
      "RE:JONES",
      "DT:01/01/2000",
      "I0:ZERO",
      "I2:TWO",
      "OB:SMITH",
      "VR:KOVA Zezevarode 1.0.0",
      "DT:03/07/2024",
      "",
      "GR:10",
      "",
      heading,
      kRuler,
      Row("A", "656.167", "328.083", "32.808", "TREE", "  ADJ NHT"),
      "NM:MARK A",
      "CM:KEPT",
      "",
      "GR:1",
      "",
      heading,
      kRuler,
      Row("BB", "6.562", "3.281", "", "HMOD", "       "),
      "PD:NEAR",
      "RE:MAY 1, 2012",
      "",
      "GR:2",
      "",
      heading,
      kRuler,
      Row("D", "19.685", "16.404", "22.966", "", "       "),
      "",
      "GR:UNCLASSIFIED POINTS",
      "",
      heading,
      kRuler,
      // A one-letter code fills its three columns: the vertical code stays in its own.
      Row("CCCCCCCC", "", "", "-1.500", "", "  X   GPS"),
      // The last block ends as every other does.
      "",
  };
  EXPECT_EQ(Written(), expected);
  EXPECT_EQ(OutputHeader.Reference.HorizontalUnits, "F");
  EXPECT_EQ(OutputHeader.HeaderLines, "OB:SMITH");
  EXPECT_NEAR(OutputPoints[0].Easting, 656.1666667, 1e-6);  // stored converted
  EXPECT_EQ(OutputPoints[0].ExtraLines, "CM:KEPT");
  EXPECT_EQ(OutputPoints[1].ExtraLines, "RE:MAY 1, 2012");
}

// A unit named by its letter is that unit: the coordinates are converted to it,
// and the file says so.
TEST_F(WsiFilesTest, AUnitNamedByItsLetterIsTheFilesUnit) {
  const struct {
    const char* letter;
    const char* unit;
    double northing;  // of 1000 m
  } cases[] = {{"M", "Meters", 1000.0},
               {"F", "U.S. Survey Feet", 3280.833},
               {"I", "International Feet", 3280.840}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.letter);
    ResetTranslationBuffer();
    PlaneHeader();
    OutputHeader.Reference.HorizontalUnits = OutputHeader.Reference.VerticalUnits = c.letter;
    OutputPoints = {Point("A", 1000, 2000, 3)};
    const std::vector<std::string> lines = Written();
    EXPECT_NE(std::find(lines.begin(), lines.end(), std::string("UL:") + c.letter), lines.end());
    ASSERT_TRUE(WSIFiles_READ_File(folder.File("OUT.WSI")));
    EXPECT_EQ(InputPoints.at(0).HorizontalUnits, c.unit);
    EXPECT_EQ(InputPoints.at(0).Northing, c.northing);
  }
  EXPECT_TRUE(messages.Shown().empty());
}

// The header keeps one line of each of its placed tags, and a point one "OW:",
// "TY:" and "NM:" line: the last.  The lines before it, and a county line the
// zone's county replaces, are left out and told.
TEST_F(WsiFilesTest, LinesAFileKeepsOneOfAreTheLastAndTheOthersAreTold) {
  const struct {
    const char* system;
    const char* headerLines;
    const char* pointLines;
    std::vector<std::string> written;  // the placed lines and the point's lines
    const char* notice;                // after "was written, but "
  } cases[] = {
      {"SPC83",
       "PR:ONE\r\nCO:A\r\nI3:X\r\nPR:TWO\r\nCO:B\r\nI3:Y\r\nCM:KEPT",
       "NM:ONE\r\nOW:STATE\r\nNM:TWO\r\nNM:THREE",
       {"PR:TWO", "CO:B", "I3:Y", "CM:KEPT", "OW:STATE", "NM:THREE"},
       "5 texts could not be written as they were.\r\n\r\nThe header: a line was left out, "
       "since the header of a summary index file keeps one line of each of \"PR:\", \"HY:\", "
       "\"NM:\", \"ID:\", \"CL:\", \"CO:\", \"RE:\", \"DT:\" and \"I0:\" to \"I9:\": the last.  "
       "The first: 'PR:ONE' was left out.\r\n\r\nPoint 'A': a line was left out, since a "
       "summary index file keeps one \"OW:\", one \"TY:\" and one \"NM:\" line for a point: the "
       "last.  The first: 'NM:ONE' was left out."},
      {"WISCRS - Wisconsin",
       "CO:0101  \r\nCO:OLD",
       "OW:STATE",
       {"CO:0101", "OW:STATE"},
       "one text could not be written as it was.\r\n\r\nThe header: the county line (\"CO:\") "
       "was left out, since a summary index file names the county its zone gives.  The first: "
       "'CO:OLD' was left out."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.system);
    ResetTranslationBuffer();
    messages.Clear();
    PlaneHeader();
    OutputHeader.Reference.CoordinateSystem = c.system;
    OutputHeader.Reference.Zone = "ADAMS - 0101";
    OutputHeader.HeaderLines = c.headerLines;
    SurveyPoint point = Point("A", 1, 2, 3);
    point.ExtraLines = c.pointLines;
    OutputPoints = {point};
    std::vector<std::string> placed;
    for (const std::string& line : Written()) {
      for (const char* tag : {"PR:", "CO:", "I3:", "CM:", "OW:", "NM:"}) {
        if (line.starts_with(tag)) placed.push_back(line);
      }
    }
    EXPECT_EQ(placed, c.written);
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown()[0].text,
              "The file '" + folder.File("OUT.WSI") + "' was written, but " + c.notice);
  }
}

// A KOVA file's project name is its project line, not one of its header lines:
// it goes where a summary index file names its project, and reads back there.
TEST_F(WsiFilesTest, TheProjectLineNamesTheProjectWhereTheHeaderLinesDoNot) {
  PlaneHeader();
  OutputHeader.ProjectLine = "PR:ROAD 7";
  OutputHeader.HeaderLines = "HY:101\r\nOB:SMITH";
  OutputPoints = {Point("A", 1.0, 2.0, 3.0)};
  const std::vector<std::string> lines = Written();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[1], "PR:ROAD 7");
  EXPECT_EQ(lines[2], "HY:101");

  ASSERT_TRUE(WSIFiles_READ_File(folder.File("OUT.WSI")));
  EXPECT_TRUE(InputHeader.HeaderLines.starts_with("PR:ROAD 7\r\nHY:101\r\n"))
      << InputHeader.HeaderLines;
}

TEST_F(WsiFilesTest, RefusesWhatTheReaderWouldReadOtherwise) {
  struct Case {
    const char* what;
    SurveyPoint point;
    const char* header;  // coordinate system
    const char* title;
    const char* text;
  };
  const Case cases[] = {
      {"a nine-character name", Point("ABCDEFGHI", 1, 2, 3), "SPC83", "Invalid WSI Data",
       "Point 'ABCDEFGHI' can not be written to a summary index file.  Its point name "
       "'ABCDEFGHI' is wider than its 8 columns."},
      {"a wide easting", Point("A", 1, 12345678901.5, 3), "SPC83", "Invalid WSI Data",
       "Point 'A' can not be written to a summary index file.  Its easting '12345678901.500' is "
       "wider than its 14 columns."},
      {"a wide northing", Point("A", -1234567890.5, 1, 3), "SPC83", "Invalid WSI Data",
       "Point 'A' can not be written to a summary index file.  Its northing '-1234567890.500' is "
       "wider than its 13 columns."},
      {"geographic data", Point("A", 1, 2, 3), "GCS - Geographic Coordinates",
       "Plane Coordiantes Required",
       "A Tavrenia Summary Index File must contain plane coordinates."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetTranslationBuffer();
    messages.Clear();
    PlaneHeader();
    OutputHeader.Reference.CoordinateSystem = c.header;
    OutputPoints = {c.point};
    const std::string path = folder.File("OUT.WSI");
    EXPECT_FALSE(WSIFiles_WRITE_File(path));
    EXPECT_FALSE(platform::FileExists(path));
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown()[0].title, c.title);
    EXPECT_EQ(messages.Shown()[0].text, c.text);
  }
  messages.Clear();
  ResetTranslationBuffer();
  PlaneHeader();
  EXPECT_FALSE(WSIFiles_WRITE_File(folder.File("EMPTY.WSI")));
  EXPECT_EQ(messages.Shown().at(0).text, "Invalid WSI File.  The file holds no points.");
}

TEST_F(WsiFilesTest, FeatureCodesWiderThanTheirColumnsAreCutAndToldOnce) {
  struct Case {
    const char* code;
    const char* readBack;
  };
  const Case cases[] = {
      {"DECIDUOUS-TREE", "DECIDUOUS-TRE"},
      {"FOURTEEN CHARS", "FOURTEEN CHAR"},
      {"TWELVE CHAR X", "TWELVE CHAR X"},
      // Cut before a blank, the code reads back without it.
      {"TWELVE CHARS TOO LONG", "TWELVE CHARS"},
      // Blanks around a code are lost as those at the end of a line are; only
      // those before it are told.
      {"CP  ", "CP"},
      {"  CP", "CP"},
      {"   CUT AND BLANKS", "CUT AND BL"},
  };
  PlaneHeader();
  for (const Case& c : cases) {
    SurveyPoint point = Point("P" + std::to_string(OutputPoints.size()), 1, 2, 3);
    point.FeatureCode = c.code;
    point.ExtraLines = "AH:ADJUSTED\r\nAV:LEVELING";
    OutputPoints.push_back(point);
  }
  // Many more such points are counted, not listed.
  for (int k = 0; k < 30; ++k) {
    OutputPoints.push_back(Point("Q" + std::to_string(k), 1, 2, 3));
    OutputPoints.back().FeatureCode = "DECIDUOUS-TREE";
  }
  const std::string path = folder.File("OUT.WSI");
  Written();

  ASSERT_EQ(messages.Shown().size(), 1u);
  EXPECT_EQ(messages.Shown()[0].title, "Texts Changed");
  EXPECT_EQ(
      messages.Shown()[0].text,
      "The file '" + path +
          "' was written, but 35 texts could not be written as they were.\r\n\r\n"
          "Points 'P0', 'P1', 'P3', 'Q0', 'Q1', 'Q2', 'Q3', 'Q4', 'Q5', 'Q6' and 23 more points: "
          "the feature code was cut to the 13 columns a summary index file has for one.  "
          "The first: 'DECIDUOUS-TREE' was written as 'DECIDUOUS-TRE'.\r\n\r\n"
          "Point 'P5': the feature code lost the blanks before it, which a summary index "
          "file does not keep.  The first: '  CP' was written as 'CP'.\r\n\r\n"
          "Point 'P6': the feature code was cut to the 13 columns a summary index file has "
          "for one, and lost the blanks before it, which the file does not keep.  The "
          "first: '   CUT AND BLANKS' was written as 'CUT AND BL'.");
  EXPECT_EQ(messages.Shown()[0].icon, Icon::Information);

  ASSERT_TRUE(WSIFiles_READ_File(path));
  ASSERT_EQ(InputPoints.size(), OutputPoints.size());
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    EXPECT_EQ(InputPoints[k].FeatureCode, cases[k].readBack) << k;
    EXPECT_EQ(InputPoints[k].ExtraLines, "AH:ADJ\r\nAV:LEV") << "the codes stay in their columns";
  }
  EXPECT_EQ(InputPoints.back().FeatureCode, "DECIDUOUS-TRE");
}

// The accuracy columns hold one code each: a position-source word of the table
// goes into them as the file's own code for it, untold; any other word that
// would not read back as it is, and every accuracy line that would not read
// back at all, is told.
TEST_F(WsiFilesTest, AccuracyWordsReadBackAsTheirCodesOrAreTold) {
  const char* const kHorizontalCut =
      "the horizontal accuracy (\"AH:\") was cut to the 3 columns a summary index file has "
      "for it: its first three characters, in capitals";
  const char* const kVerticalCut =
      "the vertical accuracy (\"AV:\") was cut to the 3 columns a summary index file has for "
      "it: its first three characters, in capitals";
  const char* const kHorizontalLeftOut =
      "a horizontal accuracy (\"AH:\") was left out, since a summary index file holds one for "
      "a point, the last it has, and none without a word";
  const char* const kVerticalLeftOut =
      "a vertical accuracy (\"AV:\") was left out, since a summary index file holds one for a "
      "point, the last it has, and none without a word";
  struct Case {
    const char* lines;  // the point's further lines
    const char* codes;  // the row from column 72
    const char* back;   // its further lines read back
    const char* why;    // nullptr: not told
    const char* before;
    const char* after;  // empty: left out
  };
  const Case cases[] = {
      {"AH:ADJUSTED\r\nAV:N HEIGHT", "  ADJ NHT", "AH:ADJ\r\nAV:NHT", nullptr, "", ""},
      {"AH: readjust \r\nAV:gps obs", "  RAD GPS", "AH:RAD\r\nAV:GPS", nullptr, "", ""},
      {"AH:ab\r\nAV: Q ", "  ab  Q", "AH:ab\r\nAV:Q", nullptr, "", ""},
      {"AH:0.012 m", "  0.0", "AH:0.0", kHorizontalCut, "AH:0.012 m", "AH:0.0"},
      {"AV:SECOND ORDER CLASS II", "     SEC", "AV:SEC", kVerticalCut, "AV:SECOND ORDER CLASS II",
       "AV:SEC"},
      {"AH:adjx", "  ADJ", "AH:ADJ", kHorizontalCut, "AH:adjx", "AH:ADJ"},
      {"AH:ADJUSTED\r\nCM:X\r\nAH:LEVELING", "  LEV", "AH:LEV\r\nCM:X", kHorizontalLeftOut,
       "AH:ADJUSTED", ""},
      {"AV:  \r\nCM:X", "", "CM:X", kVerticalLeftOut, "AV:  ", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    ResetTranslationBuffer();
    messages.Clear();
    PlaneHeader();
    SurveyPoint point = Point("7", 10, 20, 30);
    point.ExtraLines = c.lines;
    OutputPoints = {point};
    const std::string path = folder.File("OUT.WSI");
    const std::vector<std::string> lines = Written();
    const std::string row = Row("7", "20.000", "10.000", "30.000", "", c.codes);
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [&row](const std::string& line) {
                             return platform::TrimEndSpaces(line) == platform::TrimEndSpaces(row);
                           }),
              lines.end());
    if (c.why == nullptr) {
      EXPECT_TRUE(messages.Shown().empty());
    } else {
      ASSERT_EQ(messages.Shown().size(), 1u);
      const std::string change = *c.after == '\0'
                                     ? std::string("was left out.")
                                     : "was written as '" + std::string(c.after) + "'.";
      EXPECT_EQ(messages.Shown()[0].text,
                "The file '" + path +
                    "' was written, but one text could not be written as it "
                    "was.\r\n\r\nPoint '7': " +
                    c.why + ".  The first: '" + c.before + "' " + change);
    }
    ASSERT_TRUE(WSIFiles_READ_File(path));
    EXPECT_EQ(InputPoints.at(0).ExtraLines, c.back);
  }
}

// Every line the writer carries reads back as what was written, where it was
// written.  A line the reader would take for a row, a record of its own, the
// blank line that ends a block, or that begins with a UTF-8 mark, which every
// reader skips, goes out in the nearest form that reads back as itself.
TEST_F(WsiFilesTest, CarriedLinesReadBackAsWrittenInTheirPlace) {
  const std::string kMark = "\xEF\xBB\xBF";
  // What happened to a line, as the notice tells it.
  const std::string marks =
      "lost the invisible UTF-8 marks at its start, which a summary index file skips";
  const std::string blanks =
      "was written beginning with one blank where it began with more, since a summary index "
      "file reads a line beginning with two blanks as a point's row";
  const std::string joined =
      "was written after a blank, since a summary index file could read \"AC:PR\" as the start "
      "of another file joined to it";
  const std::string record =
      "was written after a blank, since a summary index file would read it as a record of its "
      "own (\"AC:PR\", \"HD:\", \"CS:\", \"ZN:\", \"VD:\", \"HT:\", \"UL:\" or \"GR:\")";
  const std::string onlyMarks = "a line of nothing but invisible UTF-8 marks was left out";
  struct Case {
    std::string line;
    WsiPlace place;
    std::string written;  // empty: left out
    std::string why;      // empty: not told
  };
  const Case cases[] = {
      {"CM:KEPT  ", WsiPlace::Point, "CM:KEPT  ", ""},
      {"       999     6000999.000    2000999.000          9.000", WsiPlace::Point,
       " 999     6000999.000    2000999.000          9.000", "a line " + blanks},
      {"  X1", WsiPlace::Point, " X1", "a line " + blanks},
      {" X1", WsiPlace::Point, " X1", ""},
      {"AC:PR  ", WsiPlace::Point, " AC:PR  ", "a line " + joined},
      {kMark + "AC:PR", WsiPlace::Point, " AC:PR", "a line " + marks + ", and " + joined},
      {"AC:PRX", WsiPlace::Point, "AC:PRX", ""},
      {kMark + "CM:5", WsiPlace::Point, "CM:5", "a line " + marks},
      {kMark + kMark + "  PD:X", WsiPlace::Point, " PD:X", "a line " + marks + ", and " + blanks},
      {kMark + " ", WsiPlace::Point, "", onlyMarks},
      {"   ", WsiPlace::Point, "", ""},
      {"UL:X", WsiPlace::Point, "UL:X", ""},
      {"GR:5", WsiPlace::Header, " GR:5", "a line " + record},
      {kMark + "HD:NAD 27", WsiPlace::Header, " HD:NAD 27", "a line " + marks + ", and " + record},
      {kMark + "HT:ELLIP", WsiPlace::Header, " HT:ELLIP", "a line " + marks + ", and " + record},
      {kMark + "AC:PR", WsiPlace::Header, " AC:PR", "a line " + marks + ", and " + record},
      {kMark + "  CM:INDENTED", WsiPlace::Header, "  CM:INDENTED", "a line " + marks},
      {"  CM:INDENTED", WsiPlace::Header, "  CM:INDENTED", ""},
      {kMark, WsiPlace::Header, "", onlyMarks},
      {"", WsiPlace::Header, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.line));
    EXPECT_EQ(WsiLineAsWritten(c.line, c.place), c.written);
    ResetTranslationBuffer();
    messages.Clear();
    PlaneHeader();
    OutputHeader.HeaderLines = "OB:FIRST";
    SurveyPoint point = Point("1", 10, 20, 30);
    SurveyPoint next = Point("2", 11, 21, 31);
    if (c.place == WsiPlace::Header) {
      OutputHeader.HeaderLines += "\r\n" + c.line + "\r\nOB:LAST";
    } else {
      point.ExtraLines = "CM:FIRST\r\n" + c.line + "\r\nCM:LAST";
    }
    OutputPoints = {point, next};
    const std::string path = folder.File("OUT.WSI");
    Written();
    if (!c.why.empty()) {
      ASSERT_EQ(messages.Shown().size(), 1u);
      const std::string owner = c.place == WsiPlace::Header ? "The header" : "Point '1'";
      const std::string change =
          c.written.empty() ? "was left out." : "was written as '" + c.written + "'.";
      EXPECT_EQ(messages.Shown()[0].text,
                "The file '" + path +
                    "' was written, but one text could not be written as it "
                    "was.\r\n\r\n" +
                    owner + ": " + c.why + ".  The first: '" + c.line + "' " + change);
    } else {
      EXPECT_TRUE(messages.Shown().empty());
    }

    ASSERT_TRUE(WSIFiles_READ_File(path));
    ASSERT_EQ(InputPoints.size(), 2u);
    EXPECT_EQ(InputPoints[1].Name, "2");
    EXPECT_EQ(InputHeader.Reference.HorizontalDatum, "NAD 83");
    EXPECT_EQ(InputPoints[0].Elevation, 30);
    const std::string back(platform::TrimEndSpaces(c.written));
    const std::string middle = back.empty() ? "\r\n" : "\r\n" + back + "\r\n";
    if (c.place == WsiPlace::Header) {
      EXPECT_NE(InputHeader.HeaderLines.find("OB:FIRST" + middle + "OB:LAST\r\nVR:"),
                std::string::npos)
          << InputHeader.HeaderLines;
    } else {
      EXPECT_EQ(InputPoints[0].ExtraLines, "CM:FIRST" + middle + "CM:LAST");
    }
  }
}

// Two files joined one after the other: the second file's header starts again,
// its units hold for its own points, where the first file ends its last block
// with a blank line.  Where it does not, as the writer wrote files before, the
// second's "AC:PR" may be a line of the first's last point, which would read
// the second's rows in the first's metres: the file is refused, naming it.
TEST_F(WsiFilesTest, AHeaderAfterAGroupBlockStartsAJoinedFileWithItsOwnUnits) {
  PlaneHeader();
  OutputPoints = {Point("M1", 609601.219, 500000.5, 12.5)};
  const std::string first = folder.File("FIRST.WSI");
  ASSERT_TRUE(WSIFiles_WRITE_File(first));
  const std::string second = WriteFeetFile("SECOND.WSI");
  ASSERT_FALSE(HasFailure());
  const std::string firstBytes = test::ReadBytes(first);
  ASSERT_TRUE(firstBytes.ends_with("\r\n\r\n"));
  const std::string withoutBlank = firstBytes.substr(0, firstBytes.size() - 2);

  ASSERT_TRUE(Read(firstBytes + test::ReadBytes(second)));
  ASSERT_EQ(InputPoints.size(), 2u);
  EXPECT_EQ(InputPoints[0].Name, "M1");
  EXPECT_EQ(InputPoints[0].Northing, 609601.219);
  EXPECT_EQ(InputPoints[0].HorizontalUnits, "Meters");
  EXPECT_EQ(InputPoints[0].VerticalUnits, "Meters");
  EXPECT_EQ(InputPoints[0].ExtraLines, "");
  EXPECT_EQ(InputPoints[1].Name, "F1");
  EXPECT_EQ(InputPoints[1].HorizontalUnits, "U.S. Survey Feet");
  EXPECT_EQ(InputPoints[1].Northing, 100);
  EXPECT_EQ(InputHeader.Reference.HorizontalUnits, "U.S. Survey Feet");

  for (const std::string& start : {withoutBlank, "\xEF\xBB\xBF" + withoutBlank + "\xEF\xBB\xBF"}) {
    SCOPED_TRACE(start.size());
    messages.Clear();
    const std::string file = start + test::ReadBytes(second);
    EXPECT_FALSE(Read(file));
    ASSERT_EQ(messages.Shown().size(), 1u);
    const std::size_t line = platform::SplitLines(withoutBlank).size() + 1;
    EXPECT_EQ(messages.Shown()[0].text,
              "Invalid WSI File.  Line " + std::to_string(line) +
                  " 'AC:PR' may start the header of another file joined to this one or belong to "
                  "point 'M1' before it, and the two readings differ: read as a line of the "
                  "point, the rows after it are in Meters; read as a joined file's header, in "
                  "U.S. Survey Feet.  A blank line before 'AC:PR' makes it the start of a joined "
                  "file; a blank at its start keeps it a line of the point.");
  }
}

// Summary index files as the writer wrote them before it ended its last block
// with a blank line, when it carried a point's lines whole, "AC:PR" among them:
// every row stays a point and every point keeps its lines, where the "AC:PR"
// read as a joined file's header would give the rows after it the same
// coordinates.  Where it would not (a file in feet, whose joined file would be
// in metres; lines naming another datum; a file joined after it in other
// units), the file is refused, naming the "AC:PR" and what tells the readings
// apart; a file joined in the same units starts again with its own header.
TEST_F(WsiFilesTest, SummaryIndexFilesAsWrittenBefore) {
  const std::string fixture = test::ReadBytes(test::TestDataPath("formats/WRITTEN_BEFORE.WSI"));
  std::vector<std::string> rows = platform::SplitLines(fixture);
  // The fixture without its carried line: each case puts in its own.
  const auto carried = std::find(rows.begin() + 1, rows.end(), "AC:PR") - rows.begin();
  ASSERT_EQ(rows.at(static_cast<std::size_t>(carried) - 1).substr(0, 10), "       100");
  rows.erase(rows.begin() + carried);

  const std::string joined = WriteFeetFile("JOINED.WSI");
  ASSERT_FALSE(HasFailure());

  const std::string feetOrMetres =
      "read as a line of the point, the rows after it are in U.S. Survey Feet; read as a joined "
      "file's header, in Meters";
  struct Case {
    const char* what;
    const char* owner;               // the point whose row the lines follow
    std::vector<std::string> lines;  // after that row
    std::string after;               // after the file
    const char* ownLines;            // the owner's lines read back
    // What tells the readings of the file's last "AC:PR" apart, in a file of
    // metres and in one of feet; empty: it reads.  "@" stands for the number
    // of the line "HD:NAD 27".
    std::string inMetres = {};
    std::string inFeet = {};
  };
  const std::string otherDatum =
      "read as a joined file's header, line @ 'HD:NAD 27' names another coordinate system, zone "
      "or datum than a file before it";
  const Case cases[] = {
      {"AC:PR after a row", "100", {"AC:PR"}, "", "AC:PR"},
      {"behind a UTF-8 mark",
       "100",
       {"\xEF\xBB\xBF"
        "AC:PR"},
       "",
       "AC:PR"},
      // Followed by a group block, as a file starts, it reads as a joined
      // file's header without lines, in a file of metres.
      {"a block's last line", "105", {"AC:PR"}, "", "", "", feetOrMetres},
      {"a header without its heights line at a block's end",
       "105",
       {"AC:PR", "UL:F", "HD:NAD 27", "CM:KEPT"},
       "",
       "",
       otherDatum,
       otherDatum},
      {"the file's last line", "200", {"AC:PR"}, "", "AC:PR"},
      {"a new file joined after it",
       "100",
       {"AC:PR"},
       test::ReadBytes(joined),
       "AC:PR",
       "read as a line of the point, the rows after it are in Meters; read as a joined file's "
       "header, in U.S. Survey Feet"},
  };
  const struct {
    const char* line;
    const char* units;
  } fileUnits[] = {{"UL:M", "Meters"}, {"UL:F", "U.S. Survey Feet"}};
  for (const auto& [unitsLine, units] : fileUnits) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ", " + unitsLine);
      std::string file;
      for (const std::string& row : rows) {
        file += (row == "UL:M" ? unitsLine : row) + "\r\n";
        if (row.starts_with("  ") && formats::TrimSpaces(formats::Columns(row, 3, 10)) == c.owner) {
          for (const std::string& line : c.lines) file += line + "\r\n";
        }
      }
      file += c.after;
      if (&c == &cases[0] && std::string_view(units) == "Meters") {
        EXPECT_EQ(file, fixture);
      }
      messages.Clear();
      std::string difference = std::string_view(units) == "Meters" ? c.inMetres : c.inFeet;
      if (!difference.empty()) {
        const std::vector<std::string> lines = platform::SplitLines(file);
        const auto numberOf = [&lines](const char* text) {
          return std::to_string(lines.rend() - std::find(lines.rbegin(), lines.rend(), text));
        };
        if (const std::size_t at = difference.find('@'); at != std::string::npos) {
          difference.replace(at, 1, numberOf("HD:NAD 27"));
        }
        EXPECT_FALSE(Read(file));
        ASSERT_EQ(messages.Shown().size(), 1u);
        EXPECT_EQ(messages.Shown()[0].title, "KOVA Zezevarode");
        EXPECT_EQ(messages.Shown()[0].text,
                  "Invalid WSI File.  Line " + numberOf("AC:PR") +
                      " 'AC:PR' may start the header of another file joined to this one or "
                      "belong to point '" +
                      (c.after.empty() ? c.owner : "200") +
                      "' before it, and the two readings differ: " + difference +
                      ".  A blank line before 'AC:PR' makes it the start of a joined file; a "
                      "blank at its start keeps it a line of the point.");
        continue;
      }
      ASSERT_TRUE(Read(file));
      EXPECT_TRUE(messages.Shown().empty());
      std::vector<std::string> names{"100", "101", "102", "103", "104", "105", "200"};
      if (!c.after.empty()) names.push_back("F1");
      ASSERT_EQ(InputPoints.size(), names.size());
      for (std::size_t k = 0; k < names.size(); ++k) {
        const SurveyPoint& point = InputPoints[k];
        EXPECT_EQ(point.Name, names[k]);
        EXPECT_EQ(point.ExtraLines, point.Name == c.owner ? c.ownLines : "") << point.Name;
        EXPECT_EQ(point.HorizontalUnits, point.Name == "F1" ? "U.S. Survey Feet" : units);
      }
      EXPECT_EQ(InputPoints[6].Northing, 2000200.0);
      EXPECT_EQ(InputHeader.Reference.HorizontalDatum, "NAD 83");
      if (!c.after.empty()) {
        EXPECT_EQ(InputPoints[7].Northing, 100.0);
      }
    }
  }
}

// Lines after an "AC:PR" that follows the last row of a block, up to the blank
// line and the group line after it, as a file starts: a joined file's header
// where each is a line a header holds, one of them a line no point carries, or
// where there are none; else the point's.  The file is in metres and the lines name no other units,
// datum, system or zone, so both readings give every point the same
// coordinates, and only the lines tell.
TEST_F(WsiFilesTest, WhichLinesAfterABlocksLastAcPrAreAHeader) {
  const std::string fixture = test::ReadBytes(test::TestDataPath("formats/WRITTEN_BEFORE.WSI"));
  // The fixture's header lines but for the records the reader takes for its own.
  const std::string header =
      "PR:WRITTEN BEFORE\r\nHT:ORTHO\r\nVR:KOVA Zezevarode 1.0.0\r\nDT:03/07/2024";
  struct Case {
    const char* what;
    std::vector<std::string> lines;  // after point 105's row and its "AC:PR"
    const char* headerLines;         // those the header keeps; null: all the point's
  };
  const Case cases[] = {
      {"none", {}, ""},
      {"a project line and an information line", {"PR:NEXT", "I0:INFO"}, "PR:NEXT\r\nI0:INFO"},
      {"a datum, a system and a zone", {"HD:NAD 83", "CS:SPC83", "ZN:0401"}, ""},
      {"another \"AC:PR\" and a date", {"AC:PR", "DT:01/02/2003"}, "DT:01/02/2003"},
      // A station's datum and designation, a retrieval date and a class.
      {"lines a point carries too", {"HD:NAD 83", "NM:STATION", "RE:01/02/2003", "CL:A"}, nullptr},
      {"a comment among them", {"PR:NEXT", "CM:NOTE"}, nullptr},
      {"a line after a blank among them", {"PR:NEXT", " CS:SPC83"}, nullptr},
      {"a tag in small letters among them", {"PR:NEXT", "zn:0401"}, nullptr},
  };
  const std::string row105 = "       105 ";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string own = "AC:PR";
    for (const std::string& line : c.lines) own += "\r\n" + line;
    const std::size_t at = fixture.find("\r\n", fixture.find(row105)) + 2;
    messages.Clear();
    ASSERT_TRUE(Read(std::string(fixture).insert(at, own + "\r\n")));
    EXPECT_TRUE(messages.Shown().empty());
    const std::vector<std::string> names{"100", "101", "102", "103", "104", "105", "200"};
    ASSERT_EQ(InputPoints.size(), names.size());
    for (std::size_t k = 0; k < names.size(); ++k) {
      const SurveyPoint& point = InputPoints[k];
      EXPECT_EQ(point.Name, names[k]);
      EXPECT_EQ(point.HorizontalUnits, "Meters");
      // Each of the fixture's heights is its point's name.
      EXPECT_EQ(point.Elevation, std::stod(names[k])) << point.Name;
    }
    EXPECT_EQ(InputPoints[0].ExtraLines, "AC:PR");
    EXPECT_EQ(InputPoints[5].ExtraLines, c.headerLines != nullptr ? "" : own);
    const std::string added = c.headerLines != nullptr && *c.headerLines != '\0'
                                  ? std::string("\r\n") + c.headerLines
                                  : "";
    EXPECT_EQ(InputHeader.HeaderLines, header + added);
    EXPECT_EQ(InputHeader.Reference,
              (CoordinateReference{"SPC83", "0401", "NAD 83", "Meters", "", "Meters"}));
  }
}

// An "AC:PR" in a group block after a row of its file may end the block as the
// header of a file joined after it, or stay a line of the point before it.
// Where both readings give every row after it the same coordinates and heights,
// the lines after it tell which (a header's lines and a group line after the
// blank line, as a file starts, make it a header); where they do not, the file
// is refused, naming the line and what tells the two readings apart, whatever
// the lines after it look like.  A row after it in its block makes it the
// point's: a header holds no row.
TEST_F(WsiFilesTest, AnAcPrInAGroupBlockIsAJoinedHeaderOrAPointsLine) {
  const std::string first =
      "AC:PR\r\nHD:NAD 83\r\nCS:SPC83\r\nZN:0401\r\nHT:ORTHO\r\nUL:F\r\n" +
      Group("A", Row("100", "1000.000", "2000.000", "10.000", "", "") + "\r\n");
  const std::string groupB =
      Group("B", Row("200", "3000.000", "4000.000", "20.000", "", "") + "\r\n");
  const std::string feet = "U.S. Survey Feet";
  enum Reading { kPointsLine, kJoined, kRefused };
  struct Case {
    const char* what;
    std::string after;  // the lines after point 100's row
    Reading reading;
    const char* ownLines;  // point 100's, read as its lines; refused: what tells the readings apart
    std::vector<std::string> names = {};
    std::string units = {};  // of the last point
    bool ellipsoid = false;  // its height an ellipsoid height
    double z = 20.0;         // its height
    std::string file = {};   // the whole file, where not the first file and `after`
    std::size_t owner = 0;   // the point whose row the "AC:PR" follows
    int refusedAt = 1;       // of the "AC:PR" lines, the one refused
  };
  // Both in feet, with one system, zone and datum: point 200 of the first is
  // the last of its file, after which the second's header starts.
  const std::string road = test::ReadBytes(test::TestDataPath("formats/ROAD.WSI"));
  const std::string carried = test::ReadBytes(test::TestDataPath("formats/CARRIED.WSI"));
  const std::vector<std::string> both{"100", "200"};
  const char* const kFeetOrMetres =
      "read as a line of the point, the rows after it are in U.S. Survey Feet; read as a joined "
      "file's header, in Meters";
  const Case cases[] = {
      {"a row follows in the block",
       "AC:PR\r\nUL:M\r\n" + Row("101", "1.000", "2.000", "3.000", "", "") + "\r\n" + groupB,
       kPointsLine,
       "AC:PR\r\nUL:M",
       {"100", "101", "200"},
       feet,
       false},
      {"no row follows anywhere",
       "AC:PR\r\nUL:M\r\nCM:NOTE\r\n",
       kPointsLine,
       "AC:PR\r\nUL:M\r\nCM:NOTE",
       {"100"},
       feet,
       false,
       10.0},
      // A header's lines up to the blank line and a group line after it, as a
      // file starts: read as the point's, they would leave the joined file
      // without its header and the point with lines no point carries.
      {"a header without its \"HT:\" line that reads alike",
       "AC:PR\r\nHD:NAD 83\r\nCS:SPC83\r\nZN:0401\r\nUL:F\r\n" + groupB, kJoined, "", both, feet,
       false},
      {"the samples ROAD and CARRIED joined",
       "",
       kJoined,
       "AV:GPS",
       {"100", "200", "100", "101"},
       feet,
       false,
       99.5,
       road + carried,
       1},
      // The blank line is not followed by the group line a file's start has.
      {"a header's lines, then a line before the group line",
       "AC:PR\r\nHD:NAD 83\r\nCS:SPC83\r\nUL:F\r\n\r\nCM:BETWEEN" + groupB, kPointsLine,
       "AC:PR\r\nHD:NAD 83\r\nCS:SPC83\r\nUL:F", both, feet, false},
      {"the joined file would name what holds already",
       "AC:PR\r\nUL:F\r\nHD:NAD 83\r\nCM:NOTE\r\n" + groupB, kPointsLine,
       "AC:PR\r\nUL:F\r\nHD:NAD 83\r\nCM:NOTE", both, feet, false},
      // A units line between the blocks holds for both readings alike.
      {"a units line before the next group", "AC:PR\r\n\r\nUL:I" + groupB, kPointsLine, "AC:PR",
       both, "International Feet", false},
      // The point's reading starts a joined file at the "AC:PR" after the blank
      // line; the other reads that file's header as its own.
      {"a joined file after a blank line", "AC:PR\r\n\r\nAC:PR\r\nHD:NAD 83\r\nHT:ORTHO" + groupB,
       kPointsLine, "AC:PR", both, "Meters", false},
      // What tells the two readings apart: the units, the heights, a line one
      // of them refuses, a group line.
      {"a lone \"AC:PR\" ends the block", "AC:PR\r\n" + groupB, kRefused, kFeetOrMetres},
      {"\"AC:PR\" lines alone end the block", "AC:PR\r\nAC:PR\r\n" + groupB, kRefused,
       kFeetOrMetres},
      {"a header's lines that name no units", "AC:PR\r\nPR:NEXT\r\nHT:ORTHO\r\n" + groupB, kRefused,
       kFeetOrMetres},
      {"a header in metres", "AC:PR\r\nHD:NAD 83\r\nUL:M\r\n" + groupB, kRefused, kFeetOrMetres},
      {"nothing but a comment", "AC:PR\r\nCM:NOTE\r\n" + groupB, kRefused, kFeetOrMetres},
      {"a comment after a blank line", "AC:PR\r\n\r\nCM:BETWEEN" + groupB, kRefused, kFeetOrMetres},
      // The first "AC:PR" reads alike either way, for the units line after it
      // names the file's own units; the second's header would name none.
      {"after the point's units line",
       "AC:PR\r\nUL:F\r\nAC:PR\r\nCM:NOTE\r\n" + groupB,
       kRefused,
       kFeetOrMetres,
       {},
       "",
       false,
       20.0,
       {},
       0,
       2},
      {"ellipsoid heights", "AC:PR\r\nUL:F\r\nHT:ELLIP\r\n" + groupB, kRefused,
       "read as a line of the point, the heights of the rows after it are elevations; read as a "
       "joined file's header, ellipsoid heights"},
      {"another datum", "AC:PR\r\nUL:F\r\nHD:NAD 27\r\n" + groupB, kRefused,
       "read as a joined file's header, line 15 'HD:NAD 27' names another coordinate system, zone "
       "or datum than a file before it"},
      {"units the reader does not know", "AC:PR\r\nUL:X\r\n" + groupB, kRefused,
       "read as a joined file's header, line 14 'UL:X' names units the reader does not know"},
      {"a group line with no blank line before it", "AC:PR\r\nUL:F" + groupB, kRefused,
       "a group line follows it in its block, which starts a group in a joined file's header and "
       "not among the point's lines"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = c.file.empty() ? first + c.after : c.file;
    messages.Clear();
    const bool read = Read(file);
    if (c.reading == kRefused) {
      const std::vector<std::string> lines = platform::SplitLines(file);
      auto at = lines.begin();
      for (int k = 0; k < c.refusedAt; ++k) at = std::find(at + 1, lines.end(), "AC:PR");
      EXPECT_FALSE(read);
      ASSERT_EQ(messages.Shown().size(), 1u);
      EXPECT_EQ(messages.Shown()[0].title, "KOVA Zezevarode");
      EXPECT_EQ(messages.Shown()[0].text,
                "Invalid WSI File.  Line " + std::to_string(at - lines.begin() + 1) +
                    " 'AC:PR' may start the header of another file joined to this one or belong "
                    "to point '100' before it, and the two readings differ: " +
                    c.ownLines +
                    ".  A blank line before 'AC:PR' makes it the start of a joined file; a "
                    "blank at its start keeps it a line of the point.");
      continue;
    }
    ASSERT_TRUE(read);
    EXPECT_TRUE(messages.Shown().empty());
    ASSERT_EQ(InputPoints.size(), c.names.size());
    for (std::size_t k = 0; k < c.names.size(); ++k) EXPECT_EQ(InputPoints[k].Name, c.names[k]);
    EXPECT_EQ(InputPoints[0].HorizontalUnits, feet);
    EXPECT_EQ(InputPoints[c.owner].ExtraLines, c.ownLines);
    const SurveyPoint& last = InputPoints.back();
    EXPECT_EQ(last.HorizontalUnits, c.units);
    EXPECT_EQ(last.VerticalUnits, c.units);
    EXPECT_EQ(last.Elevation, c.ellipsoid ? NoValue : c.z);
    EXPECT_EQ(last.EllipsoidHeight, c.ellipsoid ? c.z : NoValue);
    EXPECT_EQ(InputHeader.Reference.HorizontalUnits, c.units);
    EXPECT_EQ(InputHeader.Reference.HorizontalDatum, "NAD 83");
  }
}

// What the row's columns cannot hold refuses the file, and a row with nothing in
// its columns still reads back as the point it is.
TEST_F(WsiFilesTest, RowsOfNoNumberOrOfBlanksOnly) {
  PlaneHeader();
  OutputHeader.Reference.HorizontalUnits = "U.S. Survey Feet";
  OutputPoints = {Point("A", 1, 1e308, 3)};
  const std::string path = folder.File("OUT.WSI");
  EXPECT_FALSE(WSIFiles_WRITE_File(path));
  EXPECT_FALSE(platform::FileExists(path));
  ASSERT_EQ(messages.Shown().size(), 1u);
  EXPECT_EQ(messages.Shown()[0].title, "Invalid WSI Data");
  EXPECT_EQ(messages.Shown()[0].text,
            "Point 'A' can not be written to a summary index file.  Its easting 'Inf' is not a "
            "number.");

  ResetTranslationBuffer();
  messages.Clear();
  PlaneHeader();
  SurveyPoint empty = Point("", NoValue, NoValue, NoValue);
  empty.DescriptionLines = "PD:ONLY A NOTE";
  // A line that merely holds the station's comment keeps it, and is not joined to
  // the next.
  empty.ExtraLines = "XCM:This is a Height Modernization Survey Station.\r\nCM:NEXT";
  OutputPoints = {empty, Point("B", 1, 2, 3)};
  const std::vector<std::string> lines = Written();
  EXPECT_NE(std::find(lines.begin(), lines.end(), Row("", "", "", "-99999.000", "", "       ")),
            lines.end());
  EXPECT_TRUE(messages.Shown().empty());
  ASSERT_TRUE(WSIFiles_READ_File(path));
  ASSERT_EQ(InputPoints.size(), 2u);
  EXPECT_EQ(InputPoints[0].Name, "");
  EXPECT_EQ(InputPoints[0].Elevation, NoValue);
  EXPECT_EQ(InputPoints[0].FeatureCode, "");
  EXPECT_EQ(InputPoints[0].DescriptionLines, "PD:ONLY A NOTE");
  EXPECT_EQ(InputPoints[0].ExtraLines,
            "XCM:This is a Height Modernization Survey Station.\r\nCM:NEXT");
  EXPECT_EQ(InputPoints[1].Name, "B");
}

TEST_F(WsiFilesTest, WhatIsWrittenReadsBack) {
  PlaneHeader();
  OutputHeader.HeaderLines = "PR:ROUND TRIP\r\nOB:SMITH";
  std::vector<SurveyPoint> points;
  for (int k = 0; k < 6; ++k) {
    SurveyPoint point = Point(k == 5 ? "12345678" : "P" + std::to_string(k), 4000000.125 - k,
                              -99999.5 + k, k == 2 ? NoValue : 1234.5 + k);
    point.Group = k < 3 ? "ONE" : "TWO";
    point.FeatureCode = k % 2 ? "EP" : "";
    point.DescriptionLines = k == 1 ? "PD:FIRST\r\nPD:SECOND" : "";
    point.ExtraLines = k == 3 ? "AH:A\r\nAV:LEVELING\r\nCM:NOTE" : "";
    points.push_back(point);
  }
  OutputPoints = points;
  Written();
  ASSERT_TRUE(WSIFiles_READ_File(folder.File("OUT.WSI")));
  ASSERT_EQ(InputPoints.size(), points.size());
  for (std::size_t k = 0; k < points.size(); ++k) {
    SurveyPoint expected = points[k];
    if (k == 3) expected.ExtraLines = "AH:A\r\nAV:LEV\r\nCM:NOTE";
    EXPECT_EQ(InputPoints[k], expected) << k;
  }
  EXPECT_EQ(InputHeader.Reference,
            (CoordinateReference{"SPC83", "0401", "NAD 83", "Meters", "NAVD 88", "Meters"}));
}

}  // namespace
}  // namespace marquill
