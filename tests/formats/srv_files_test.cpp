#include "formats/srv_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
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

using platform::Buttons;
using platform::Icon;

// Why a text was written in another form, as the notice tells it.
constexpr std::string_view kWhyNoFeatureCode =
    "a feature code \"-1\" was left out, since an SRV file writes \"-1\" for a point "
    "without a feature code and reads it back as none";
constexpr std::string_view kWhyPointWords =
    "description words that an SRV file would take for something else were left out: after "
    "the first word, numbers, \"BEGIN\", \"END\" and the one-letter words P, C, G, F, X and U, "
    "in either case, and words beginning with \"#\"";
constexpr std::string_view kWhyChainWords =
    "description words that an SRV file would take for something else were left out: "
    "numbers, the one-letter words F, G, X and U, words holding \"+\", and every word of a "
    "chain without a feature code";
constexpr std::string_view kWhyAttribute =
    "the attribute was left out, since an SRV file takes a chain's attribute only for its "
    "starting station, one word holding \"+\" that is no number (such as 12+34.50)";
constexpr std::string_view kWhyHeaderLine =
    "lines that an SRV file would take for one of its own records (CS:, HD:, ZN:, VD:, UL:, "
    "AC:PR, CM:START DATA, AV:1.000000) were written after a blank";

class SrvFilesTest : public testing::Test {
 protected:
  void SetUp() override { ResetTranslationBuffer(); }
  void TearDown() override { ResetTranslationBuffer(); }

  bool Read(const std::string& bytes) {
    const std::string path = folder.File("IN.SRV");
    test::WriteBytes(path, bytes);
    ClearInputSide();
    return SRVFiles_READ_File(path);
  }

  // The lines of the file the writer made of the output side.
  std::vector<std::string> Written() {
    const std::string path = folder.File("OUT.SRV");
    EXPECT_TRUE(SRVFiles_WRITE_File(path));
    const std::string bytes = test::ReadBytes(path);
    EXPECT_TRUE(bytes.ends_with("\r\n"));
    return platform::SplitLines(bytes);
  }

  // The point and chain records after the header.
  std::vector<std::string> Records() {
    std::vector<std::string> lines = Written();
    std::vector<std::string> records;
    for (const std::string& line : lines) {
      if (!line.starts_with("#")) records.push_back(line);
    }
    return records;
  }

  static SurveyPoint Point(const std::string& name, double northing, double easting,
                           double elevation, const std::string& code = "EP") {
    SurveyPoint point;
    point.Name = name;
    point.Northing = northing;
    point.Easting = easting;
    point.Elevation = elevation;
    point.FeatureCode = code;
    point.HorizontalUnits = point.VerticalUnits = "Meters";
    return point;
  }

  static ChainRecord Chain(const std::string& name, const std::string& list) {
    ChainRecord chain;
    chain.ChainName = name;
    chain.PointListLines = list;
    chain.Keep = true;
    return chain;
  }

  // The one notice of the texts written in another form: how many, then each
  // reason as Told gives it.
  void ExpectChanged(const std::string& path, std::size_t count, const std::string& reasons) {
    ASSERT_EQ(messages.Shown().size(), 1u);
    const platform::MessageBoxRequest& shown = messages.Shown()[0];
    EXPECT_EQ(shown.title, "Texts Changed");
    EXPECT_EQ(shown.icon, Icon::Information);
    EXPECT_EQ(shown.text, "The file '" + path + "' was written, but " +
                              (count == 1 ? std::string("one text could not be written as it was.")
                                          : std::to_string(count) +
                                                " texts could not be written as they were.") +
                              reasons);
  }

  // One reason of the notice: whose texts, why, and the first of them.
  static std::string Told(const std::string& owners, std::string_view why,
                          const std::string& before, const std::string& after) {
    return "\r\n\r\n" + owners + ": " + std::string(why) + ".  The first: '" + before + "' " +
           (after.empty() ? std::string("was left out.") : "was written as '" + after + "'.");
  }

  void PlaneHeader() {
    OutputHeader.Reference = {"SPC83 - State Plane NAD 83",
                              "0401 - California 1",
                              "NAD 83",
                              "Meters",
                              "NAVD 88",
                              "Meters"};
  }

  test::TempFolder folder;
  platform::ScriptedMessages messages;
  platform::ScopedMessages useMessages{messages};
  platform::FixedClock clock{{2024, 3, 7, 9, 5, 1}};
  platform::ScopedClock useClock{clock};
};

TEST_F(SrvFilesTest, ReadsPointsChainsAndHeaderRecords) {
  const std::string file =
      "#AC:PR\r\n"
      "#CS:SPC83\r\n#ZN:0401\r\n#HD:NAD 83\r\n#VD:NAVD 88\r\n"
      "#CM:OUTPUT FROM\r\n#vr:SOMETHING\r\n#CM:START DATA\r\n"
      "P G 1 100.5 200.25 3.5 EP A1 EDGE OF\r\n"
      "#UL:F\r\n"
      "c u 7 1000 101.5 201.5 4 TC A2 word 12 p\r\n"
      "\r\n"
      "BEGIN CURB X 3 10+00 TC LEFT SIDE\r\n"
      "P G 2 110.0 210.0 5.0 -1 B1 FIRST\r\n"
      "P G 2 111.0 211.0 5.0 -1 B2\r\n"
      "END\r\n"
      "END\r\n"
      "BEGIN WALL\r\n"
      "P 9 120.0 220.0 6.0 OWN C1\r\n";
  ASSERT_TRUE(Read(file));
  EXPECT_TRUE(messages.Shown().empty());

  EXPECT_EQ(InputHeader.Reference,
            (CoordinateReference{"SPC83", "0401", "NAD 83", "U.S. Survey Feet", "NAVD 88",
                                 "U.S. Survey Feet"}));
  EXPECT_EQ(InputHeader.HeaderLines, "CM:OUTPUT FROM\r\nvr:SOMETHING");
  EXPECT_EQ(InputHeader.ProjectLine, "");

  ASSERT_EQ(InputPoints.size(), 5u);
  const SurveyPoint& a1 = InputPoints[0];
  EXPECT_EQ(a1.Name, "A1");
  EXPECT_EQ(a1.GroupNumber, "1");
  EXPECT_EQ(a1.Easting, 100.5);
  EXPECT_EQ(a1.Northing, 200.25);
  EXPECT_EQ(a1.Elevation, 3.5);
  EXPECT_EQ(a1.DescriptionLines, "PD:EDGE OF");
  EXPECT_EQ(a1.HorizontalUnits, "");  // committed before "#UL:"
  // A whole-number easting is a group number; "12" after the description, too.
  const SurveyPoint& a2 = InputPoints[1];
  EXPECT_EQ(a2.Geometry, "p");
  EXPECT_EQ(a2.Class, "u");
  EXPECT_EQ(a2.GroupNumber, "12");
  EXPECT_EQ(a2.Easting, 101.5);
  EXPECT_EQ(a2.Northing, 201.5);
  EXPECT_EQ(a2.Elevation, 4.0);
  EXPECT_EQ(a2.FeatureCode, "TC");
  EXPECT_EQ(a2.DescriptionLines, "PD:word");
  EXPECT_EQ(a2.HorizontalUnits, "U.S. Survey Feet");
  EXPECT_EQ(a2.VerticalUnits, "U.S. Survey Feet");
  // Block points take the block's code; a block without one leaves their own.
  EXPECT_EQ(InputPoints[2].FeatureCode, "TC");
  EXPECT_EQ(InputPoints[2].DescriptionLines, "PD:FIRST");
  EXPECT_EQ(InputPoints[4].FeatureCode, "OWN");

  // The second "END" closes nothing; the open block at the end is kept.
  ASSERT_EQ(InputChains.size(), 2u);
  const ChainRecord& curb = InputChains[0];
  EXPECT_EQ(curb.ChainName, "CURB");
  EXPECT_EQ(curb.FigureCode, "CURB");
  // The points' class and group words inside the block are the chain's too.
  EXPECT_EQ(curb.Class, "G");
  EXPECT_EQ(curb.Group, "2");
  EXPECT_EQ(curb.Attribute, "10+00");
  EXPECT_EQ(curb.FeatureCode, "TC");
  EXPECT_EQ(curb.DescriptionLines, "CD:LEFT SIDE");
  EXPECT_EQ(curb.PointListLines, "PL:B1,B2");
  EXPECT_TRUE(curb.Keep);
  const ChainRecord& wall = InputChains[1];
  EXPECT_EQ(wall.ChainName, "WALL");
  EXPECT_EQ(wall.Class, "G");  // carried over from the block before
  EXPECT_EQ(wall.Group, "9");
  EXPECT_EQ(wall.PointListLines, "PL:C1");
}

TEST_F(SrvFilesTest, AnyLineEndReadsAlikeAndOneLineIsAFile) {
  const std::string crlf = "#UL:M\r\nP G 1 1.5 2.5 3.5 EP A\r\nP G 1 4.5 5.5 6.5 EP B\r\n";
  ASSERT_TRUE(Read(crlf));
  const std::vector<SurveyPoint> expected = InputPoints;
  for (const std::string& other :
       {std::string("#UL:M\nP G 1 1.5 2.5 3.5 EP A\nP G 1 4.5 5.5 6.5 EP B\n"),
        std::string("#UL:M\rP G 1 1.5 2.5 3.5 EP A\rP G 1 4.5 5.5 6.5 EP B")}) {
    ASSERT_TRUE(Read(other));
    EXPECT_EQ(InputPoints, expected);
  }
  // A file of one point record holds that point.
  ASSERT_TRUE(Read("P G 1 1.5 2.5 3.5 EP A\r\n"));
  ASSERT_EQ(InputPoints.size(), 1u);
  EXPECT_EQ(InputPoints[0].Name, "A");
  EXPECT_TRUE(messages.Shown().empty());
}

// Room for points is claimed for the lines that can hold one, not for every line:
// a file of a great many blank, short or comment lines between two points takes
// room for those two.
TEST_F(SrvFilesTest, RoomForPointsFollowsThePointsNotTheLines) {
  constexpr std::size_t kFillers = 100000;
  for (const char* filler : {"\r\n", "\n", "\r", "      \r\n", "#CM:NOTE\r\n", "#UL:M\n",
                             "#CM a b c d\r\n", "#CM a b c d e f\n"}) {
    SCOPED_TRACE(testing::PrintToString(filler));
    std::string file = "P G 1 1.5 2.5 3.5 EP A\r\n";
    file.reserve(file.size() * 2 + kFillers * std::strlen(filler));
    for (std::size_t i = 0; i < kFillers; ++i) file += filler;
    file += "P G 1 4.5 5.5 6.5 EP B\r\n";
    // The guess the reader claims room from.
    EXPECT_EQ(formats::CountLinesWith(file, "", 4, "#"), 2u);
    ASSERT_TRUE(Read(file));
    ASSERT_EQ(InputPoints.size(), 2u);
    EXPECT_EQ(InputPoints[1].Name, "B");
    EXPECT_LE(InputPoints.capacity(), 4u);
  }
  EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(SrvFilesTest, RefusesWhatItCannotRead) {
  struct Case {
    const char* file;
    const char* title;
    const char* detail;  // what follows the path in the text
  };
  const Case cases[] = {
      {"\r\n  \r\n", "Invalid SRV File", ". The file doesn't seem to contain any data."},
      {"", "Invalid SRV File", ". The file doesn't seem to contain any data."},
      {"#UL:M\r\nBEGIN\r\n", "Invalid Chain Name",
       ".  An error occurred on line '2.  A chain must have a name."},
      {"P G 1 1.5 X2 3 EP A", "Invalid Northing",
       ".  An error occurred on line '1'.  The northing coordinate must be numeric."},
      // Three blanks leave an empty word where the elevation should be.
      {"\r\nP G 1 1.5 2.5   3.5 EP A", "Invalid Elevation",
       ".  An error occurred on line '2'.  The elevation must be numeric."},
      {"P G 1 1.5 2.5 1e999 EP A", "Invalid Elevation",
       ".  An error occurred on line '1'.  The elevation must be numeric."},
      {"P G 1 1.5 2.5 3.5", "Invalid Feature Code",
       ".  An error occurred on line '1'.  A feature code is required."},
      {"P G 1 1.5 2.5 3.5 EP", "Invalid Point ID",
       ".  An error occurred on line '1'.  A point id is required."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    messages.Clear();
    InputPoints.assign(1, SurveyPoint{});
    const std::string path = folder.File("BAD.SRV");
    test::WriteBytes(path, c.file);
    EXPECT_FALSE(SRVFiles_READ_File(path));
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown()[0].title, c.title);
    EXPECT_EQ(messages.Shown()[0].text, "Invalid CAiCE SRV File '" + path + c.detail);
    EXPECT_EQ(messages.Shown()[0].icon, Icon::Exclamation);
    EXPECT_EQ(InputPoints.size(), 1u);  // untouched
  }
  messages.Clear();
  EXPECT_FALSE(SRVFiles_READ_File(folder.File("NONE.SRV")));
  EXPECT_EQ(messages.Shown().at(0).title, "File Not Found");
}

TEST_F(SrvFilesTest, BeginInsideAnOpenBlockKeepsThatBlock) {
  ASSERT_TRUE(
      Read("BEGIN ONE EP\r\nP G 1 1.5 2.5 3.5 -1 A\r\nBEGIN TWO EP\r\n"
           "P G 1 4.5 5.5 6.5 -1 B\r\nEND\r\n"));
  ASSERT_EQ(InputChains.size(), 2u);
  EXPECT_EQ(InputChains[0].PointListLines, "PL:A");
  EXPECT_EQ(InputChains[1].PointListLines, "PL:B");
}

TEST_F(SrvFilesTest, WritesHeaderRecordsAndPointsOutsideChainsFirst) {
  OutputHeader.ProjectLine = "PR:ROAD";
  OutputHeader.HeaderLines =
      "CO:OLD COUNTY\r\nVR:OLD VERSION\r\nre:created by dravik\r\nOB:SMITH\r\nDT:01/01/2000";
  OutputHeader.Reference = {
      "WISCRS - Wisconsin County", "ADAMS - 0101", "NAD 83 (HARN)", "Meters", "None", "Meters"};
  OutputPoints = {Point("P1", 1.0, 2.0, 3.0), Point("P2", 4.0, 5.0, 6.0),
                  Point("C1", 10.0, 20.0, 30.0), Point("C2", 11.0, 21.0, 31.0),
                  Point("C3", 12.0, 22.0, 32.0)};
  OutputPoints[1].FeatureCode.clear();
  OutputPoints[1].DescriptionLines = "PD:TOP\r\nPD:OF CURB";
  OutputPoints[2].GroupNumber = "7";
  OutputPoints[3].Group = "3";
  OutputPoints[4].Group = "G1";  // no number: no group word at all
  OutputChains = {Chain("CURB", "PL:C1,C2,\r\nPL:C3")};
  OutputChains[0].FeatureCode = "EP";

  const std::vector<std::string> expected{
      "#AC:PR",
      "#PR:ROAD",
      "#OB:SMITH",
      "#CS:WISCRS",
      "#ZN:ADAMS",
      "#CO:0101",
      "#HD:NAD 83 (HARN)",
      "#UL:M",
      "#CM:OUTPUT FROM",
      "#VR:KOVA Zezevarode 1.0.0",
      "#DT:03/07/2024",
      "#CM:START DATA",
      "P G 1 2.0000 1.0000 3.0000 EP P1",
      "P G 1 5.0000 4.0000 6.0000 -1 P2 TOP OF CURB",
      "BEGIN CURB EP ",
      "P G 7 20.0000 10.0000 30.0000 EP C1",
      "P G 3 21.0000 11.0000 31.0000 EP C2",
      "P G 22.0000 12.0000 32.0000 EP C3",
      "END",
  };
  EXPECT_EQ(Written(), expected);
  EXPECT_EQ(OutputHeader.Reference.HorizontalUnits, "M");
  EXPECT_EQ(OutputChains[0].PointListLines, "PL:C1,C2\r\nPL:C3");
  EXPECT_EQ(OutputChains[0].ExtraLines,
            "BEGIN CURB EP \r\nP G 7 20.0000 10.0000 30.0000 EP C1\r\n"
            "P G 3 21.0000 11.0000 31.0000 EP C2\r\nP G 22.0000 12.0000 32.0000 EP C3\r\nEND");
  EXPECT_FALSE(OutputPoints[2].PendingOutput);
  EXPECT_TRUE(OutputPoints[0].PendingOutput);
}

// The county a Wisconsin zone gives replaces every county line, and a header
// keeps one county line: what is lost so is told, as is a change far into a
// long description, where it happened.
TEST_F(SrvFilesTest, TellsOfCountyLinesLostAndOfAChangeFarIntoALine) {
  constexpr std::string_view kCountyOfTheZone =
      "the county line (\"CO:\") was left out, since an SRV file names the county its zone gives";
  constexpr std::string_view kOneCounty =
      "a line was left out, since the header of an SRV file keeps one county line (\"CO:\"): "
      "the last";
  const std::string description =
      "PD:IRON PIN FOUND IN MONUMENT BOX AT THE NORTHEAST CORNER OF THE LOT 12 P X BEGIN";
  struct Case {
    const char* what;
    const char* system;
    const char* zone;
    const char* headerLines;
    std::string pointDescription;
    const char* countyWritten;  // the "#CO:" line, or none
    std::size_t count;          // texts told
    std::string reasons;
  };
  const Case cases[] = {
      {"Wisconsin zone, another county line", "WISCRS - Wisconsin County", "Dane - 0130",
       "CO:OLD COUNTY", "", "#CO:0130", 1,
       Told("The header", kCountyOfTheZone, "CO:OLD COUNTY", "")},
      {"Wisconsin zone, its own county line", "WISCRS - Wisconsin County", "Dane - 0130", "CO:0130",
       "", "#CO:0130", 0, ""},
      {"Wisconsin zone, two lines, one its own", "WCCS - Wisconsin", "Dane - 0130",
       "CO:0130\r\nCO:OLD", "", "#CO:0130", 1, Told("The header", kCountyOfTheZone, "CO:OLD", "")},
      {"other zone, two county lines", "SPC83 - State Plane NAD 83", "0401 - California 1",
       "CO:FIRST\r\nOB:SMITH\r\nCO:SECOND", "", "#CO:SECOND", 1,
       Told("The header", kOneCounty, "CO:FIRST", "")},
      {"other zone, one county line", "SPC83 - State Plane NAD 83", "0401 - California 1",
       "CO:ONLY", "", "#CO:ONLY", 0, ""},
      {"description words left out past the start a message shows", "SPC83 - State Plane NAD 83",
       "0401 - California 1", "", description, nullptr, 1,
       // "12", "P", "X" and "BEGIN" go: the two differ from column 69 on.
       Told("Point 'P1'", kWhyPointWords, "...ST CORNER OF THE LOT 12 P X BEGIN",
            "...ST CORNER OF THE LOT")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetTranslationBuffer();
    messages.Clear();
    OutputHeader.HeaderLines = c.headerLines;
    OutputHeader.Reference = {c.system, c.zone, "NAD 83", "Meters", "None", "Meters"};
    OutputPoints = {Point("P1", 1.0, 2.0, 3.0)};
    OutputPoints[0].DescriptionLines = c.pointDescription;
    const std::vector<std::string> lines = Written();
    std::vector<std::string> counties;
    for (const std::string& line : lines) {
      if (line.starts_with("#CO:")) counties.push_back(line);
    }
    EXPECT_EQ(counties, c.countyWritten ? std::vector<std::string>{c.countyWritten}
                                        : std::vector<std::string>{});
    if (c.count == 0) {
      EXPECT_TRUE(messages.Shown().empty());
    } else {
      ExpectChanged(folder.File("OUT.SRV"), c.count, c.reasons);
    }
  }
}

TEST_F(SrvFilesTest, WritesInTheFileUnitAndWithoutOneUnconverted) {
  PlaneHeader();
  OutputHeader.Reference.HorizontalUnits = "U.S. Survey Feet";
  OutputPoints = {Point("A", 100.0, 200.0, 10.0)};
  EXPECT_EQ(Records(), std::vector<std::string>{"P G 1 656.1667 328.0833 32.8083 EP A"});
  EXPECT_EQ(OutputPoints[0].Easting, 200.0);  // the record in the buffer keeps its metres

  // A unit given by its letter, or for geographic data the height's: the same.
  for (const auto& [horizontal, vertical] :
       {std::pair{"F", "Meters"}, std::pair{"DDD.MMSSssss", "F"}}) {
    SCOPED_TRACE(horizontal);
    PlaneHeader();
    OutputHeader.Reference.HorizontalUnits = horizontal;
    OutputHeader.Reference.VerticalUnits = vertical;
    const std::vector<std::string> lines = Written();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "#UL:F"), lines.end());
    EXPECT_EQ(lines.back(), "P G 1 656.1667 328.0833 32.8083 EP A");
    ASSERT_TRUE(SRVFiles_READ_File(folder.File("OUT.SRV")));
    EXPECT_EQ(InputPoints.at(0).HorizontalUnits, "U.S. Survey Feet");
  }

  // No unit named: the coordinates go out as they are, not as -99999.
  PlaneHeader();
  OutputHeader.Reference.HorizontalUnits.clear();
  const std::vector<std::string> lines = Written();
  EXPECT_EQ(lines.back(), "P G 1 200.0000 100.0000 10.0000 EP A");
  for (const std::string& line : lines) EXPECT_FALSE(line.starts_with("#UL:")) << line;
}

TEST_F(SrvFilesTest, ChainBlocksNamesGapsAndShortChains) {
  struct Case {
    const char* what;
    std::vector<ChainRecord> chains;
    std::vector<std::string> expected;  // records after the header
  };
  const auto unnamed = [](const std::string& list) { return Chain("", list); };
  const std::string a = "P G 1 1.0000 1.0000 1.0000 EP A";
  const std::string b = "P G 1 2.0000 2.0000 2.0000 EP B";
  const std::string c = "P G 1 3.0000 3.0000 3.0000 EP C";
  const std::string d = "P G 1 4.0000 4.0000 4.0000 EP D";
  const Case cases[] = {
      {"gap and unnamed chains",
       {unnamed("PL:A,B,GAP,C,D"), unnamed("PL:A,C"), unnamed("PL:B,D")},
       {"BEGIN CH1 ", a, b, "END", "BEGIN CH2 ", c, d, "END", "BEGIN CH3 ", a, c, "END",
        "BEGIN CH4 ", b, d, "END"}},
      {"a trailing gap keeps the chain",
       {Chain("L", "PL:A,B,C,GAP"), Chain("M", "PL:D,")},
       {d, "BEGIN L ", a, b, c, "END"}},
      {"a closed figure stays closed",
       {Chain("F", "PL:A,B,C,A")},
       {d, "BEGIN F ", a, b, c, a, "END"}},
      {"a point in two chains, a name without a point",
       {Chain("L", "PL:A,B,NONE"), Chain("M", "PL:B,C")},
       {d, "BEGIN L ", a, b, "END", "BEGIN M ", b, c, "END"}},
      {"a one-point chain leaves its point on its own", {Chain("S", "PL:B")}, {a, b, c, d}},
      {"a one-point chain's point stays in the kept block",
       {Chain("S", "PL:B"), Chain("T", "PL:A,B")},
       {c, d, "BEGIN T ", a, b, "END"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    ResetTranslationBuffer();
    PlaneHeader();
    OutputPoints = {Point("A", 1, 1, 1), Point("B", 2, 2, 2), Point("C", 3, 3, 3),
                    Point("D", 4, 4, 4)};
    OutputChains = test.chains;
    EXPECT_EQ(Records(), test.expected);
  }
}

TEST_F(SrvFilesTest, RefusesWordsTheReaderWouldTakeForSomethingElse) {
  struct Case {
    const char* what;
    SurveyPoint point;
    ChainRecord chain;
    std::string text;
  };
  SurveyPoint blankName = Point("A 1", 1, 2, 3);
  SurveyPoint blankCode = Point("A", 1, 2, 3, "E P");
  ChainRecord numberCode = Chain("L", "PL:A");
  numberCode.FeatureCode = "12";
  SurveyPoint largest = Point("A", 1, 2, std::numeric_limits<double>::max());
  largest.HorizontalUnits = largest.VerticalUnits = "U.S. Survey Feet";
  ChainRecord numberLines = Chain("", "PL:A");
  numberLines.ChainNumberLines = "CH:5\r\nCH:6";
  ChainRecord blankLine = Chain("", "PL:A");
  blankLine.ChainNumberLines = "CH:5 A";
  const Case cases[] = {
      {"a blank in a name",
       blankName,
       {},
       "Point 'A 1' can not be written to a CAiCE SRV File.  Its point id 'A 1' would be read "
       "back as something else."},
      {"a blank in a code",
       blankCode,
       {},
       "Point 'A' can not be written to a CAiCE SRV File.  Its feature code 'E P' would be read "
       "back as something else."},
      {"a number as a chain's code", Point("A", 1, 2, 3), numberCode,
       "Chain 'L' can not be written to a CAiCE SRV File.  Its feature code '12' would be read "
       "back as something else."},
      {"a northing beyond every number in feet", Point("A", 1e308, 2, 3), {},
       "Point 'A' can not be written to a CAiCE SRV File.  Its northing 'Inf' would be read "
       "back as something else."},
      {"a number whose figures round past the largest", largest, {},
       "Point 'A' can not be written to a CAiCE SRV File.  Its elevation '" +
           platform::FormatFixed(std::numeric_limits<double>::max(), 4) +
           "' would be read back as something else."},
      {"a chain named by two lines", Point("A", 1, 2, 3), numberLines,
       "Chain 1 'CH:5' can not be written to a CAiCE SRV File.  It is named by its lines, and its "
       "name can not carry the line 'CH:6': it would not be read back as it is."},
      {"a chain named by a line with a blank", Point("A", 1, 2, 3), blankLine,
       "Chain 1 'CH:5 A' can not be written to a CAiCE SRV File.  It is named by its lines, and "
       "its name can not carry the line 'CH:5 A': it would not be read back as it is."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetTranslationBuffer();
    messages.Clear();
    PlaneHeader();
    OutputHeader.Reference.HorizontalUnits = "U.S. Survey Feet";
    OutputPoints = {c.point};
    if (!c.chain.PointListLines.empty()) OutputChains = {c.chain};
    const std::string path = folder.File(std::string(c.what) + ".SRV");
    EXPECT_FALSE(SRVFiles_WRITE_File(path));
    EXPECT_FALSE(platform::FileExists(path));
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown()[0].text, c.text);
    EXPECT_EQ(messages.Shown()[0].title, "Invalid SRV Data");
  }

  // The first word after the id is a description whatever it looks like.
  ResetTranslationBuffer();
  PlaneHeader();
  OutputPoints = {Point("A", 1, 2, 3)};
  OutputPoints[0].DescriptionLines = "PD:12.5 LEFT";
  EXPECT_EQ(Records(), std::vector<std::string>{"P G 1 2.0000 1.0000 3.0000 EP A 12.5 LEFT"});

  messages.Clear();
  OutputHeader.Reference.CoordinateSystem = "GCS - Geographic Coordinates";
  EXPECT_FALSE(SRVFiles_WRITE_File(folder.File("GEO.SRV")));
  ASSERT_EQ(messages.Shown().size(), 1u);
  EXPECT_EQ(messages.Shown()[0].title, "Plane Coordiantes Required");
  EXPECT_EQ(messages.Shown()[0].text, "A Caice SRV File must contain plane coordinates.");
}

// The notice shows the words as the file would have carried them (one blank
// between them, without the tags that begin their lines) and as it carries them.
TEST_F(SrvFilesTest, DescriptionWordsThatWouldReadBackAsSomethingElseAreLeftOut) {
  struct Case {
    const char* description;
    const char* writtenWords;  // after the point's id
    const char* readBack;      // the description the reader gives back
    const char* told;          // the words as the notice shows them, none when not told
  };
  const Case cases[] = {
      {"PD:PIN 2 FT BELOW GRADE", "PIN FT BELOW GRADE", "PD:PIN FT BELOW GRADE",
       "PIN 2 FT BELOW GRADE"},
      {"PD:TREE 24 IN OAK\r\nPD:P 1.5 END BEGIN x #7 G", "TREE IN OAK", "PD:TREE IN OAK",
       "TREE 24 IN OAK P 1.5 END BEGIN x #7 G"},
      {"PD:12.5 LEFT", "12.5 LEFT", "PD:12.5 LEFT", nullptr},
      {"PD:LEFT\r\nPD:end", "LEFT", "PD:LEFT", "LEFT end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    ResetTranslationBuffer();
    messages.Clear();
    PlaneHeader();
    OutputPoints = {Point("P1", 1, 2, 3)};
    OutputPoints[0].DescriptionLines = c.description;
    const std::string path = folder.File("OUT.SRV");
    EXPECT_EQ(Records(), std::vector<std::string>{std::string("P G 1 2.0000 1.0000 3.0000 EP P1 ") +
                                                  c.writtenWords});
    if (c.told != nullptr) {
      ExpectChanged(path, 1, Told("Point 'P1'", kWhyPointWords, c.told, c.writtenWords));
    } else {
      EXPECT_TRUE(messages.Shown().empty());
    }
    ASSERT_TRUE(SRVFiles_READ_File(path));
    ASSERT_EQ(InputPoints.size(), 1u);
    EXPECT_EQ(InputPoints[0].DescriptionLines, c.readBack);
  }
}

// A description of two lines loses a word far into its second: the notice
// shows where, and keeps to one line of text inside its quotes.
TEST_F(SrvFilesTest, TheNoticeShowsWhereAWordOfALongDescriptionWent) {
  PlaneHeader();
  OutputPoints = {Point("P1", 1, 2, 3)};
  OutputPoints[0].DescriptionLines =
      "PD:IRON PIN FOUND IN MONUMENT BOX AT THE NORTHEAST CORNER OF LOT SEVEN\r\n"
      "PD:SEE TIE TO FENCE CORNER AND TO THE WITNESS POST NORTH OF IT 12 FT";
  const std::string path = folder.File("OUT.SRV");
  EXPECT_EQ(Records(), std::vector<std::string>{
                           "P G 1 2.0000 1.0000 3.0000 EP P1 IRON PIN FOUND IN MONUMENT BOX AT "
                           "THE NORTHEAST CORNER OF LOT SEVEN SEE TIE TO FENCE CORNER AND TO THE "
                           "WITNESS POST NORTH OF IT FT"});
  ASSERT_EQ(messages.Shown().size(), 1u);
  // The words as the file would carry them differ from those it carries at the
  // 129th character, where "12" stood: 60 characters of each from 20 before it.
  EXPECT_EQ(messages.Shown()[0].text,
            "The file '" + path +
                "' was written, but one text could not be written as it was.\r\n\r\n"
                "Point 'P1': description words that an SRV file would take for something else "
                "were left out: after the first word, numbers, \"BEGIN\", \"END\" and the "
                "one-letter words P, C, G, F, X and U, in either case, and words beginning with "
                "\"#\".  The first: '...SS POST NORTH OF IT 12 FT' was written as "
                "'...SS POST NORTH OF IT FT'.");
}

// Only the tag that begins a description line or a point-list line is the
// file's: one elsewhere is part of a word or a name, which goes out and reads
// back as it stands, without a word to the user.
TEST_F(SrvFilesTest, OnlyTheTagThatBeginsALineIsTakenOff) {
  struct Case {
    const char* point;  // the description of point A
    const char* chain;  // of chain L
    const char* pointWords;
    const char* chainWords;
    const char* pointBack;
    const char* chainBack;
  };
  const Case cases[] = {
      {"PD:IRON PD: PIN", "CD:EDGE CD: LIP", "IRON PD: PIN", "EDGE CD: LIP", "PD:IRON PD: PIN",
       "CD:EDGE CD: LIP"},
      {"PD:BACK PD:OF\r\nPD:CURBPD:LINE", "CD:CD:X\r\nCD:Y", "BACK PD:OF CURBPD:LINE", "CD:X Y",
       "PD:BACK PD:OF CURBPD:LINE", "CD:CD:X Y"},
      // A line without its tag is words all the same.
      {"IRON\r\nPD:PIN", "EDGE\r\nCD:LIP", "IRON PIN", "EDGE LIP", "PD:IRON PIN",
       "CD:EDGE LIP"},
      {"PD:PD:X", "", "PD:X", "", "PD:PD:X", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.point);
    ResetTranslationBuffer();
    messages.Clear();
    PlaneHeader();
    OutputPoints = {Point("A", 1, 1, 1), Point("XPL:1", 2, 2, 2)};
    OutputPoints[0].DescriptionLines = c.point;
    OutputChains = {Chain("L", "PL:A,\r\nPL:XPL:1")};
    OutputChains[0].FeatureCode = "EP";
    OutputChains[0].DescriptionLines = c.chain;
    const std::string chainWords = *c.chainWords ? std::string(c.chainWords) + " " : "";
    EXPECT_EQ(Records(), (std::vector<std::string>{
                             "BEGIN L EP " + chainWords,
                             "P G 1 1.0000 1.0000 1.0000 EP A " + std::string(c.pointWords),
                             "P G 1 2.0000 2.0000 2.0000 EP XPL:1", "END"}));
    EXPECT_TRUE(messages.Shown().empty());
    ASSERT_TRUE(SRVFiles_READ_File(folder.File("OUT.SRV")));
    ASSERT_EQ(InputPoints.size(), 2u);
    EXPECT_EQ(InputPoints[0].DescriptionLines, c.pointBack);
    ASSERT_EQ(InputChains.size(), 1u);
    EXPECT_EQ(InputChains[0].DescriptionLines, c.chainBack);
    EXPECT_EQ(InputChains[0].PointListLines, "PL:A,XPL:1");
  }
}

TEST_F(SrvFilesTest, ChainDescriptionWordsAndManyPointsLeftOutAreToldOnce) {
  PlaneHeader();
  for (int k = 0; k < 25; ++k) {
    OutputPoints.push_back(Point("N" + std::to_string(k), 1000 + k, 2000 + k, 3));
    OutputPoints.back().DescriptionLines = "PD:PIN 2 FT";
  }
  OutputChains = {Chain("EDGE", "PL:N0,N1"), Chain("LIP", "PL:N2,N3")};
  OutputChains[0].FeatureCode = "EP";
  OutputChains[0].DescriptionLines = "CD:LEFT 12 EDGE F";
  // Without a code every word would be read as the code or after it.
  OutputChains[1].DescriptionLines = "CD:CURB";
  const std::string path = folder.File("OUT.SRV");
  ASSERT_TRUE(SRVFiles_WRITE_File(path));
  // The points on their own come first in the file, then each chain and its points.
  ExpectChanged(path, 27,
                Told("Points 'N4', 'N5', 'N6', 'N7', 'N8', 'N9', 'N10', 'N11', 'N12', 'N13' and "
                     "15 more points",
                     kWhyPointWords, "PIN 2 FT", "PIN FT") +
                    Told("Chains 'EDGE' and 'LIP'", kWhyChainWords, "LEFT 12 EDGE F", "LEFT EDGE"));

  ASSERT_TRUE(SRVFiles_READ_File(path));
  ASSERT_EQ(InputChains.size(), 2u);
  EXPECT_EQ(InputChains[0].DescriptionLines, "CD:LEFT EDGE");
  EXPECT_EQ(InputChains[0].FeatureCode, "EP");
  EXPECT_EQ(InputChains[1].DescriptionLines, "");
  EXPECT_EQ(InputChains[1].FeatureCode, "");
  ASSERT_EQ(InputPoints.size(), 25u);
  EXPECT_EQ(InputPoints[24].DescriptionLines, "PD:PIN FT");
}

// Every point told of is named, in the order the file holds them: the points on
// their own, then those of each chain written.  A point of a chain too short to
// write goes out in the chain that holds it too, and is told of there.
TEST_F(SrvFilesTest, PointsAreNamedInTheNoticeInTheOrderOfTheFile) {
  PlaneHeader();
  for (const char* name : {"A", "B", "C", "D"}) {
    OutputPoints.push_back(Point(name, 1, 2, 3));
    OutputPoints.back().DescriptionLines = "PD:PIN 2 FT";
  }
  OutputChains = {Chain("S", "PL:B"), Chain("T", "PL:A,B")};
  EXPECT_EQ(Records(), (std::vector<std::string>{"P G 1 2.0000 1.0000 3.0000 EP C PIN FT",
                                                 "P G 1 2.0000 1.0000 3.0000 EP D PIN FT",
                                                 "BEGIN T ",
                                                 "P G 1 2.0000 1.0000 3.0000 EP A PIN FT",
                                                 "P G 1 2.0000 1.0000 3.0000 EP B PIN FT",
                                                 "END"}));
  ExpectChanged(folder.File("OUT.SRV"), 4,
                Told("Points 'C', 'D', 'A' and 'B'", kWhyPointWords, "PIN 2 FT", "PIN FT"));
}

// A chain without a name is named in the notice as the file names it: "CH" and
// the counter, the name of its first block the file holds.  Every chain told of
// is named; a chain too short to be written is not told of.
TEST_F(SrvFilesTest, ChainsAreNamedInTheNoticeAsTheFileNamesThem) {
  struct Case {
    const char* what;
    std::vector<ChainRecord> chains;
    std::size_t told;
    std::string owners;  // as the notice names them
    std::string first;   // the words of the first description told of
  };
  // Without a feature code every description word would be read as the code.
  const auto unnamed = [](const std::string& list, const std::string& description) {
    ChainRecord chain = Chain("", list);
    chain.DescriptionLines = description;
    return chain;
  };
  const auto named = [&unnamed](const std::string& name, const std::string& list,
                                const std::string& description) {
    ChainRecord chain = unnamed(list, description);
    chain.ChainName = name;
    return chain;
  };
  const auto figure = [&unnamed](const std::string& code, const std::string& list,
                                 const std::string& description) {
    ChainRecord chain = unnamed(list, description);
    chain.FigureCode = code;
    return chain;
  };
  const Case cases[] = {
      {"two chains",
       {unnamed("PL:A,B", "CD:CURB"), unnamed("PL:C,D", "CD:LIP")},
       2,
       "Chains 'CH1' and 'CH2'",
       "CURB"},
      {"a named chain takes no number",
       {unnamed("PL:A,B", ""), named("L", "PL:C,D", "CD:LIP"), unnamed("PL:A,C", "CD:X")},
       2,
       "Chains 'L' and 'CH2'",
       "LIP"},
      {"a chain too short to keep takes its number all the same",
       {unnamed("PL:A", "CD:SHORT"), unnamed("PL:B,C", "CD:CURB")},
       1,
       "Chain 'CH2'",
       "CURB"},
      {"a figure code names the chain",
       {unnamed("PL:A,B,GAP,C,D", ""), figure("FIG", "PL:A,B", "CD:CURB")},
       1,
       "Chain 'FIG'",
       "CURB"},
      {"a gap before",
       {unnamed("PL:A,B,GAP,C,D", ""), unnamed("PL:B,C", "CD:CURB")},
       1,
       "Chain 'CH3'",
       "CURB"},
      {"a gap first: the block the file holds is the second",
       {unnamed("PL:GAP,A,B", "CD:CURB"), unnamed("PL:C,D", "CD:LIP")},
       2,
       "Chains 'CH2' and 'CH3'",
       "CURB"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    ResetTranslationBuffer();
    messages.Clear();
    PlaneHeader();
    OutputPoints = {Point("A", 1, 1, 1), Point("B", 2, 2, 2), Point("C", 3, 3, 3),
                    Point("D", 4, 4, 4)};
    OutputChains = test.chains;
    const std::vector<std::string> records = Records();
    const std::size_t quote = test.owners.find('\'');
    const std::string name =
        test.owners.substr(quote + 1, test.owners.find('\'', quote + 1) - quote - 1);
    EXPECT_NE(std::find(records.begin(), records.end(), "BEGIN " + name + " "), records.end())
        << name;
    ExpectChanged(folder.File("OUT.SRV"), test.told,
                  Told(test.owners, kWhyChainWords, test.first, ""));
  }
}

// A chain's attribute is the word with "+" that the reader takes for its
// starting station; one it would pass over (a number, "1e+5") or split is left
// out and told.  A chain too short to write is not told of at all.
TEST_F(SrvFilesTest, ChainAttributesReadBackOrAreTold) {
  struct Case {
    const char* attribute;
    const char* back;
    bool told;
  };
  const Case cases[] = {
      {"12+34.5", "12+34.5", false},
      {"+", "+", false},
      {"1e+5", "", true},
      {"A +B", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attribute);
    ResetTranslationBuffer();
    messages.Clear();
    PlaneHeader();
    OutputPoints = {Point("A", 1, 1, 1), Point("B", 2, 2, 2), Point("C", 3, 3, 3)};
    OutputChains = {Chain("L", "PL:A,B"), Chain("S", "PL:C")};
    OutputChains[0].Attribute = c.attribute;
    OutputChains[1].DescriptionLines = "CD:NOT WRITTEN";
    const std::string path = folder.File("OUT.SRV");
    Written();
    if (c.told) {
      ExpectChanged(path, 1, Told("Chain 'L'", kWhyAttribute, c.attribute, ""));
    } else {
      EXPECT_TRUE(messages.Shown().empty());
    }
    ASSERT_TRUE(SRVFiles_READ_File(path));
    ASSERT_EQ(InputChains.size(), 1u);
    EXPECT_EQ(InputChains[0].Attribute, c.back);
  }
}

// A header line the reader would take for its own record goes out after a
// blank, and reads back as the line it then is; one of blanks alone is left out.
// A feature code "-1" is the file's "no code": it reads back as none.
TEST_F(SrvFilesTest, HeaderLinesAndCodesTheReaderWouldTakeOtherwise) {
  struct Case {
    const char* line;
    const char* written;  // after "#"; nullptr: left out
    bool told;
  };
  const Case cases[] = {
      {"OB:SMITH", "OB:SMITH", false},
      {"CS:SPC27", " CS:SPC27", true},
      {"UL:F", " UL:F", true},
      {"ac:pr", " ac:pr", true},
      {"CM:START  DATA ", " CM:START  DATA ", true},  // two blanks read as one
      {"AV:1.000000", " AV:1.000000", true},
      {"AV:1.0000001", "AV:1.0000001", false},
      {"\xEF\xBB\xBF" "CM:5", "\xEF\xBB\xBF" "CM:5", false},  // no line start after "#"
      {" HD:X", " HD:X", false},
      {"   ", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ResetTranslationBuffer();
    messages.Clear();
    PlaneHeader();
    OutputHeader.HeaderLines = std::string("OB:FIRST\r\n") + c.line;
    OutputPoints = {Point("A", 1, 2, 3)};
    const std::string path = folder.File("OUT.SRV");
    const std::vector<std::string> lines = Written();
    EXPECT_EQ(lines.at(2), c.written ? "#" + std::string(c.written) : "#CS:SPC83");
    EXPECT_EQ(SrvHeaderLineAsWritten(c.line), c.written ? c.written : "");
    if (c.told) {
      ExpectChanged(path, 1, Told("The header", kWhyHeaderLine, c.line, c.written));
    } else {
      EXPECT_TRUE(messages.Shown().empty());
    }
    ASSERT_TRUE(SRVFiles_READ_File(path));
    EXPECT_EQ(InputHeader.Reference.CoordinateSystem, "SPC83");
    const std::vector<std::string> back = platform::SplitLines(InputHeader.HeaderLines);
    ASSERT_GE(back.size(), 2u);
    EXPECT_EQ(back[0], "OB:FIRST");
    if (c.written) {
      std::string readBack(platform::TrimEndSpaces(c.written));
      if (const std::size_t two = readBack.find("  "); two != std::string::npos) {
        readBack.erase(two, 1);
      }
      EXPECT_EQ(back[1], readBack);
    }
  }

  ResetTranslationBuffer();
  messages.Clear();
  PlaneHeader();
  OutputPoints = {Point("A", 1, 2, 3, "-1")};
  const std::string path = folder.File("OUT.SRV");
  EXPECT_EQ(Records(), std::vector<std::string>{"P G 1 2.0000 1.0000 3.0000 -1 A"});
  ExpectChanged(path, 1, Told("Point 'A'", kWhyNoFeatureCode, "-1", ""));
  ASSERT_TRUE(SRVFiles_READ_File(path));
  EXPECT_EQ(InputPoints.at(0).FeatureCode, "");
}

TEST_F(SrvFilesTest, WhatIsWrittenReadsBack) {
  PlaneHeader();
  OutputHeader.Reference.HorizontalUnits = "International Feet";
  OutputHeader.Reference.VerticalUnits = "International Feet";
  for (int k = 0; k < 7; ++k) {
    SurveyPoint point = Point("N" + std::to_string(k), 1000.125 + k, -2000.5 - k, k * 0.25,
                              k < 2    ? "TREE"
                              : k == 2 ? ""
                                       : "EP");
    point.HorizontalUnits = point.VerticalUnits = "International Feet";
    point.Geometry = k % 2 ? "C" : "P";
    point.Class = "F";
    point.GroupNumber = std::to_string(k);
    if (k == 1) point.DescriptionLines = "PD:OAK THIRTY INCH";
    OutputPoints.push_back(point);
  }
  OutputChains = {Chain("EDGE", "PL:N3,N4"), Chain("LIP", "PL:N5,N6")};
  OutputChains[0].FeatureCode = OutputChains[1].FeatureCode = "EP";
  // Inside a block the points' class and group words are the chain's too.
  OutputChains[0].Class = "F";
  OutputChains[0].Group = "4";
  OutputChains[0].DescriptionLines = "CD:LEFT EDGE";
  OutputChains[1].Class = "F";
  OutputChains[1].Group = "6";
  const std::vector<SurveyPoint> points = OutputPoints;
  const std::vector<ChainRecord> chains = OutputChains;
  Written();

  ASSERT_TRUE(SRVFiles_READ_File(folder.File("OUT.SRV")));
  ASSERT_EQ(InputPoints.size(), points.size());
  for (std::size_t k = 0; k < points.size(); ++k) {
    SurveyPoint expected = points[k];
    expected.PendingOutput = true;
    EXPECT_EQ(InputPoints[k], expected) << k;
  }
  ASSERT_EQ(InputChains.size(), chains.size());
  for (std::size_t c = 0; c < chains.size(); ++c) {
    EXPECT_EQ(InputChains[c].ChainName, chains[c].ChainName);
    EXPECT_EQ(InputChains[c].FeatureCode, chains[c].FeatureCode);
    EXPECT_EQ(InputChains[c].Class, chains[c].Class);
    EXPECT_EQ(InputChains[c].Group, chains[c].Group);
    EXPECT_EQ(InputChains[c].DescriptionLines, chains[c].DescriptionLines);
    EXPECT_EQ(InputChains[c].PointListLines, chains[c].PointListLines);
  }
}

}  // namespace
}  // namespace marquill
