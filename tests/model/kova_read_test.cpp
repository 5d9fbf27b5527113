/*
 * Drives the three KOVA readers with small files and checks what they leave in the shared
 * InputHeader, InputPoints and InputChains. A file comes from the fixture folder or is built from
 * lines by CrLf and FileOf; the reader returns whether it took the file, and its messages land in
 * the scripted list. A refused file must leave all three as they were, so refusal tests plant
 * values first. Since the three outlive a test, they are reset around each one, and tests with
 * several reads clear them or rely on a read replacing them.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/angles.h"
#include "model/kova_format.h"
#include "model/translation_buffer.h"
#include "platform/scripted_messages.h"
#include "platform/text_files.h"
#include "support/test_support.h"

namespace marquill {
namespace {

using platform::Buttons;
using platform::Icon;
using platform::ScopedMessages;
using platform::ScriptedMessages;
using ReadFn = bool (*)(const std::string&);

constexpr double kDeg = kDegreesToRadians;

std::string Fixture(const char* name) {
  return test::TestDataPath(std::string("model/kova/") + name);
}

std::string CrLf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

class KovaReadTest : public testing::Test {
 protected:
  // The input side is shared by the tests of the program, so it is reset before a test, against
  // what another left, and after it, for the next.
  void SetUp() override { ResetTranslationBuffer(); }
  void TearDown() override { ResetTranslationBuffer(); }

  // A file of the given bytes in the test's folder.
  std::string FileOf(const std::string& bytes, const char* name = "in.txt") {
    // Calls that keep the default name write to the same path, so a file has to be read before the
    // next one is made.
    const std::string path = folder.File(name);
    test::WriteBytes(path, bytes);
    return path;
  }

  ScriptedMessages script;
  ScopedMessages use{script};
  test::TempFolder folder;
};

TEST_F(KovaReadTest, ControlFileFillsHeaderAndEveryPointRecord) {
  // A chain planted beforehand shows at the end that this reader neither fills nor clears
  // InputChains.
  ChainRecord untouched;
  untouched.FigureCode = "kept";
  InputChains = {untouched};

  ASSERT_TRUE(KOVAFiles_READ_ControlFile(Fixture("control.CTL")));
  EXPECT_TRUE(script.Shown().empty());

  EXPECT_EQ(InputHeader.ProjectLine, "PR:RIVER BRIDGE");
  EXPECT_EQ(InputHeader.HeaderLines, "OB:J SMITH\r\nVR:FIELDBOOK 2.1\r\nDT:01/15/2024");
  const CoordinateReference& ref = InputHeader.Reference;
  EXPECT_EQ(ref.CoordinateSystem, "SPC83");
  EXPECT_EQ(ref.Zone, "0401");
  EXPECT_EQ(ref.HorizontalDatum, "NAD 83");
  EXPECT_EQ(ref.VerticalDatum, "NAVD 88");
  EXPECT_EQ(ref.HorizontalUnits, "U.S. Survey Feet");
  EXPECT_EQ(ref.VerticalUnits, "U.S. Survey Feet");

  ASSERT_EQ(InputPoints.size(), 2u);
  const SurveyPoint& p = InputPoints[0];
  EXPECT_EQ(p.Name, "100");
  EXPECT_EQ(p.Northing, 2000123.456);
  EXPECT_EQ(p.Easting, 6000456.789);
  EXPECT_EQ(p.Elevation, 101.234);
  EXPECT_TRUE(p.HorizontalControl);
  EXPECT_TRUE(p.VerticalControl);
  // Compared within a tolerance, because the sum written here and the reader's own steps may round
  // differently in the last bits.
  EXPECT_NEAR(p.Latitude, (37 + 45 / 60.0 + 12.345678 / 3600) * kDeg, 1e-14);
  EXPECT_NEAR(p.Longitude, (122 + 1 / 60.0 + 30 / 3600.0) * kDeg, 1e-14);
  EXPECT_NEAR(p.ConvergenceAngle, -(30 / 60.0 + 15 / 3600.0) * kDeg, 1e-15);
  EXPECT_EQ(p.EllipsoidHeight, 70.123);
  EXPECT_EQ(p.GeoidHeight, -31.111);
  EXPECT_EQ(p.ScaleFactor, 0.99994321);
  // The error estimates are floats, so the expected values need the f: 0.012 as a double is not
  // equal to 0.012f.
  EXPECT_EQ(p.NorthingError, 0.012f);
  EXPECT_EQ(p.EastingError, 0.015f);
  EXPECT_EQ(p.HeightError, 0.021f);
  EXPECT_EQ(p.DescriptionLines, "PD:IRON PIN FOUND\r\nPD:IN MONUMENT WELL");
  EXPECT_EQ(p.FeatureCode, "CP");
  EXPECT_EQ(p.Geometry, "L");
  EXPECT_EQ(p.Group, "CTRL");
  EXPECT_EQ(p.Class, "PRIMARY");
  // Tags are matched by case, so the lower-case pd: line is not taken as a description but kept
  // whole with the point's other extra lines.
  EXPECT_EQ(p.ExtraLines, "IH:5.120\r\npd:lower-case tag is kept whole");
  EXPECT_EQ(p.ActivityCode, "") << "control files keep no activity codes";
  EXPECT_EQ(p.HorizontalUnits, "U.S. Survey Feet");

  EXPECT_EQ(InputPoints[1].Name, "101");
  EXPECT_EQ(InputPoints[1].Elevation, NoValue) << "-99999 reads as the absent value";

  ASSERT_EQ(InputChains.size(), 1u) << "the control reader leaves the chains alone";
  EXPECT_EQ(InputChains[0].FigureCode, "kept");
}

TEST_F(KovaReadTest, PointsAndChainsFileFillsItsChainList) {
  ASSERT_TRUE(KOVAFiles_READ_PointsAndChainsFile(Fixture("points_and_chains.PAC")));
  EXPECT_TRUE(script.Shown().empty());
  EXPECT_EQ(InputHeader.HeaderLines, "WE:SUNNY");
  EXPECT_EQ(InputHeader.Reference.HorizontalUnits, "Meters");

  ASSERT_EQ(InputPoints.size(), 3u);
  EXPECT_EQ(InputPoints[0].Elevation, 35.0);
  EXPECT_FALSE(InputPoints[0].HorizontalControl);
  EXPECT_FALSE(InputPoints[0].VerticalControl);
  EXPECT_EQ(InputPoints[0].Group, "G1");
  EXPECT_EQ(InputPoints[0].ExtraLines, "RR:1.500");
  EXPECT_EQ(InputPoints[1].Geometry, "L");
  EXPECT_EQ(InputPoints[1].ExtraLines, "CD:A CHAIN DESCRIPTION OUTSIDE A CHAIN")
      << "a chain record outside any chain stays with the point being read";
  EXPECT_EQ(InputPoints[2].Name, "A-17");

  ASSERT_EQ(InputChains.size(), 2u);
  const ChainRecord& first = InputChains[0];
  EXPECT_TRUE(first.Keep);
  EXPECT_EQ(first.FeatureCode, "TC");
  EXPECT_EQ(first.DescriptionLines, "CD:CURB LINE\r\nCD:WEST SIDE");
  EXPECT_EQ(first.FigureCode, "F1");
  // The chain's PL: records are not split into names: both stay whole lines, tag and closing comma
  // included, joined by CR LF.
  EXPECT_EQ(first.PointListLines,
            "PL:200,201,A-17,1001,1002,1003,1004,1005,1006,1007,1008,1009,1010,1011,1012,\r\n"
            "PL:1013,1014,1015");
  EXPECT_EQ(first.ChainNumberLines, "CH:1");
  EXPECT_EQ(first.Group, "G2");
  EXPECT_EQ(first.Class, "LINES");
  EXPECT_EQ(first.ExtraLines, "XY:an unknown record of the chain");
  const ChainRecord& second = InputChains[1];
  EXPECT_EQ(second.FeatureCode, "EP");
  EXPECT_EQ(second.PointListLines, "PL:201,A-17");
  EXPECT_EQ(second.Group, "") << "a chain does not take the group of the chain before it";
  EXPECT_EQ(second.Class, "");
  EXPECT_EQ(second.DescriptionLines, "");
}

TEST_F(KovaReadTest, ProjectFileKeepsActivityCodesAndBothKindsOfCoordinates) {
  ASSERT_TRUE(KOVAFiles_READ_ProjectFile(Fixture("project.PRJ")));
  EXPECT_TRUE(script.Shown().empty());
  // A PL: record is a chain's only inside a chain; in the header block it stays a header line like
  // TK:.
  EXPECT_EQ(InputHeader.HeaderLines, "TK:STAKEOUT\r\nPL:A POINT LIST IN THE HEADER");
  EXPECT_EQ(InputHeader.Reference.VerticalDatum, "None");
  EXPECT_EQ(InputHeader.Reference.VerticalUnits, "International Feet");

  ASSERT_EQ(InputPoints.size(), 3u);
  const char* codes[] = {"OS", "PD", "SS"};
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(InputPoints[i].ActivityCode, codes[i]);
  // The two control flags are separate: YC: and XC: set the horizontal one, while a computed ZZ:
  // elevation leaves the vertical one off.
  EXPECT_TRUE(InputPoints[0].HorizontalControl);
  EXPECT_FALSE(InputPoints[0].VerticalControl) << "YC:, XC: and ZZ: on one point";
  EXPECT_TRUE(InputPoints[2].VerticalControl);
  EXPECT_EQ(InputPoints[2].Group, "AFTER LIST")
      << "after the chain list a record is the last point's";

  EXPECT_EQ(InputPoints[0].ExtraLines, "MM:an unknown record");
  EXPECT_NEAR(InputPoints[0].Longitude, -75.5 * kDeg, 1e-14) << "a packed angle keeps its sign";

  ASSERT_EQ(InputChains.size(), 1u);
  const ChainRecord& chain = InputChains[0];
  EXPECT_EQ(chain.Group, "G9");
  EXPECT_EQ(chain.Class, "FENCE");
  EXPECT_EQ(chain.FeatureCode, "FN");
  EXPECT_EQ(chain.DescriptionLines, "CD:NORTH FENCE");
  EXPECT_EQ(chain.FigureCode, "2");
  EXPECT_EQ(chain.ChainNumberLines, "CH:7");
  EXPECT_EQ(chain.PointListLines.size(), 102u) << "one long line, as read";
}

TEST_F(KovaReadTest, FileWithoutPointRecordsGivesOneEmptyPoint) {
  const struct {
    ReadFn read;
    const char* bytes;
  } cases[] = {
      {KOVAFiles_READ_ControlFile, "AC:PR\r\nUL:M\r\n"},
      {KOVAFiles_READ_PointsAndChainsFile, "AC:PR\r\nUL:M\r\n"},
      {KOVAFiles_READ_ProjectFile, "AC:PR\r\nUL:M\r\n"},
      {KOVAFiles_READ_ControlFile, ""},
  };
  for (const auto& c : cases) {
    // Clears what the reader before left, so that the one point and the empty chain list are this
    // read's own.
    ClearInputSide();
    ASSERT_TRUE(c.read(FileOf(c.bytes))) << c.bytes;
    ASSERT_EQ(InputPoints.size(), 1u) << c.bytes;
    const SurveyPoint& p = InputPoints[0];
    EXPECT_EQ(p.Name, "");
    EXPECT_EQ(p.Northing, NoValue);
    EXPECT_EQ(p.Elevation, NoValue);
    EXPECT_EQ(p.HorizontalUnits, std::string(c.bytes).empty() ? "" : "Meters");
    EXPECT_TRUE(InputChains.empty());
  }
}

TEST_F(KovaReadTest, LinesBeforeTheFirstBlockAreAPointOfTheirOwn) {
  // An AC: record stores the point gathered so far. PN:0 comes before the first one, so AC:OS
  // stores it without an activity code; AC:PD then stores point 1, and the end of the file stores
  // point 2.
  ASSERT_TRUE(KOVAFiles_READ_ProjectFile(FileOf(CrLf({"PN:0", "AC:OS", "PN:1", "AC:PD", "PN:2"}))));
  ASSERT_EQ(InputPoints.size(), 3u);
  EXPECT_EQ(InputPoints[0].Name, "0");
  EXPECT_EQ(InputPoints[0].ActivityCode, "");
  EXPECT_EQ(InputPoints[1].ActivityCode, "OS");
  EXPECT_EQ(InputPoints[2].ActivityCode, "PD");
}

TEST_F(KovaReadTest, AFileThatBeginsWithAPointGainsNoEmptyPoint) {
  for (ReadFn read : {KOVAFiles_READ_ControlFile, KOVAFiles_READ_PointsAndChainsFile,
                      KOVAFiles_READ_ProjectFile}) {
    ClearInputSide();
    // The first AC:OS finds nothing gathered before it and stores no point. The third follows the
    // second at once, and the block between them is stored as a point without a name, which makes
    // 3.
    ASSERT_TRUE(read(FileOf(CrLf({"AC:OS", "PN:1", "AC:OS", "AC:OS", "PN:3"}))));
    ASSERT_EQ(InputPoints.size(), 3u) << "an empty block of the file is still a point";
    EXPECT_EQ(InputPoints[0].Name, "1");
    EXPECT_EQ(InputPoints[1].Name, "");
    EXPECT_EQ(InputPoints[2].Name, "3");
  }
}

TEST_F(KovaReadTest, PointRecordsOfTheHeaderBlockNameTheFirstPointOfAControlFileOnly) {
  const std::string path =
      FileOf(CrLf({"AC:PR", "PN:FIRST", "FE:HDR", "AC:OS", "YC:1", "AC:OS", "PN:SECOND"}));
  // In a control file the header block gathers into the point that the first AC:OS goes on with,
  // so YC:1 lands on FIRST and the second AC:OS is what stores it.
  ASSERT_TRUE(KOVAFiles_READ_ControlFile(path));
  ASSERT_EQ(InputPoints.size(), 2u);
  EXPECT_EQ(InputPoints[0].Name, "FIRST");
  EXPECT_EQ(InputPoints[0].FeatureCode, "HDR");

  // The other types start every point afresh; the header keeps such records whole
  // instead of losing them.
  const std::string project = FileOf(CrLf(
      {"AC:PR", "PN:FIRST", "PD:JOB NOTE", "XX:5", "FE:HDR", "AC:OS", "YC:1", "AC:OS", "PN:SECOND"}));
  ASSERT_TRUE(KOVAFiles_READ_ProjectFile(project));
  ASSERT_EQ(InputPoints.size(), 2u);
  EXPECT_EQ(InputPoints[0].Name, "");
  EXPECT_EQ(InputPoints[0].Northing, 1.0);
  EXPECT_EQ(InputPoints[0].FeatureCode, "");
  EXPECT_EQ(InputHeader.HeaderLines, "");
  // The records are kept apart from HeaderLines, and the label beside them tells which file type
  // they came from.
  EXPECT_EQ(InputHeader.HeaderPointLines, "PN:FIRST\r\nPD:JOB NOTE\r\nXX:5\r\nFE:HDR");
  EXPECT_EQ(InputHeader.HeaderPointLinesType, kKovaProjectFilesLabel);

  const std::string chains =
      FileOf(CrLf({"AC:PR", "PN:FIRST", "XC:5", "AC:OS", "YY:1"}));
  EXPECT_FALSE(KOVAFiles_READ_PointsAndChainsFile(chains))
      << "control coordinates stay an error of a points-and-chains file";
}

TEST_F(KovaReadTest, AHeaderBlockAfterPointsClosesThePointBeforeIt) {
  // Files joined one after another: every later header block loses no point before
  // it, and stands as the first block does: in a control file its point records
  // name the point that follows it, its other records go to the header.
  struct Case {
    ReadFn read;
    std::vector<std::string> lines;
    // names, northings and eastings run in parallel, one entry for each expected point; NoValue
    // marks a coordinate the file does not give.
    std::vector<std::string> names;
    std::vector<double> northings;
    std::vector<double> eastings;
    std::string headerLines;
    std::string headerPointLines;
  };
  // In the first case the second AC:PR stores point 1 with 10 and 5 before CM:second goes to the
  // header, and AC:OS opens point 2. In the third, the later header block already holds PN:2 with
  // its coordinates; the AC:OS after it goes on with that point and adds FE:CP, and the next one
  // stores it, so three points result and not four. The fifth case ends in a header block without
  // point records, which adds no point.
  const Case cases[] = {
      {KOVAFiles_READ_ControlFile,
       {"AC:PR", "AC:OS", "PN:1", "YC:10", "XC:5", "AC:PR", "CM:second", "AC:OS", "PN:2", "YC:20"},
       {"1", "2"},
       {10, 20},
       {5, NoValue},
       "CM:second",
       ""},
      {KOVAFiles_READ_ControlFile,
       {"AC:PR", "PN:A", "AC:OS", "YC:1", "AC:PR", "PN:B", "XC:7", "AC:OS", "YC:2"},
       {"A", "B"},
       {1, 2},
       {NoValue, 7},
       "",
       ""},
      {KOVAFiles_READ_ControlFile,
       {"AC:PR", "AC:OS", "PN:1", "YC:10", "XC:5", "AC:PR", "CM:second", "PN:2", "YC:20", "XC:7",
        "ZC:3", "AC:OS", "FE:CP", "AC:OS", "PN:3"},
       {"1", "2", "3"},
       {10, 20, NoValue},
       {5, 7, NoValue},
       "CM:second",
       ""},
      // A later header block that ends the file names a last point as a file of a
      // header block alone does.
      {KOVAFiles_READ_ControlFile,
       {"AC:PR", "AC:OS", "PN:1", "AC:PR", "PN:2", "YC:20"},
       {"1", "2"},
       {NoValue, 20},
       {NoValue, NoValue},
       "",
       ""},
      {KOVAFiles_READ_ControlFile,
       {"AC:PR", "AC:OS", "PN:1", "AC:PR", "CM:nothing after"},
       {"1"},
       {NoValue},
       {NoValue},
       "CM:nothing after",
       ""},
      {KOVAFiles_READ_PointsAndChainsFile,
       {"AC:PR", "AC:PD", "PN:1", "YY:10", "BG:", "AC:CH", "PL:1", "EG:", "AC:PR", "AC:PD", "PN:2"},
       {"1", "2"},
       {10, NoValue},
       {NoValue, NoValue},
       "",
       ""},
      {KOVAFiles_READ_ProjectFile,
       {"AC:PR", "AC:OS", "PN:1", "AC:PR", "PN:X", "AC:OS", "PN:2", "AC:PD", "PN:3"},
       {"1", "2", "3"},
       {NoValue, NoValue, NoValue},
       {NoValue, NoValue, NoValue},
       "",
       "PN:X"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines.back());
    ClearInputSide();
    ASSERT_TRUE(c.read(FileOf(CrLf(c.lines))));
    ASSERT_EQ(InputPoints.size(), c.names.size());
    for (std::size_t k = 0; k < c.names.size(); ++k) {
      EXPECT_EQ(InputPoints[k].Name, c.names[k]) << k;
      EXPECT_EQ(InputPoints[k].Northing, c.northings[k]) << k;
      EXPECT_EQ(InputPoints[k].Easting, c.eastings[k]) << k;
    }
    EXPECT_EQ(InputHeader.HeaderLines, c.headerLines);
    EXPECT_EQ(InputHeader.HeaderPointLines, c.headerPointLines);
  }
  EXPECT_TRUE(script.Shown().empty());
}

TEST_F(KovaReadTest, ChainListsEndWhereTheFileSays) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::size_t chains;
    std::string lastPoints;
    std::string lastPointGroup;
  };
  // A chain list runs from BG:, or from the first chain opener, to EG: or the end of the file.
  // GR:IN is read inside the list and belongs to the chain; GR:OUT comes after EG: and belongs to
  // the last point again.
  const Case cases[] = {
      {"two chains",
       {"AC:OS", "PN:1", "BG:", "AC:CH", "PL:1,2", "AC:CH", "PL:2,3", "EG:"},
       2,
       "PL:2,3",
       ""},
      {"no end record", {"AC:OS", "BG:", "AC:CH", "PL:1,2", "AC:CH", "PL:4,5"}, 2, "PL:4,5", ""},
      {"empty list", {"AC:OS", "BG:", "EG:"}, 0, "", ""},
      {"AC:CHAIN opens a chain", {"AC:OS", "AC:CHAIN", "PL:7"}, 1, "PL:7", ""},
      {"group inside and after", {"AC:OS", "BG:", "AC:CH", "GR:IN", "EG:", "GR:OUT"}, 1, "", "OUT"},
  };
  for (const Case& c : cases) {
    // Nothing is cleared between the cases: 'empty list' expects 0 chains right after a file that
    // left 2, so a read has to replace the list.
    ASSERT_TRUE(KOVAFiles_READ_PointsAndChainsFile(FileOf(CrLf(c.lines)))) << c.name;
    ASSERT_EQ(InputChains.size(), c.chains) << c.name;
    if (c.chains > 0) {
      EXPECT_EQ(InputChains.back().PointListLines, c.lastPoints) << c.name;
    }
    EXPECT_EQ(InputPoints.back().Group, c.lastPointGroup) << c.name;
  }
  // Reads what the last case left, so 'group inside and after' has to stay the last one.
  EXPECT_EQ(InputChains[0].Group, "IN");
}

// Room for points is claimed for every line that opens a block, a UTF-8 mark
// before it or not (files joined); what the chains' openers claimed goes back
// once the file is read, so that it does not stand in the way of the rest of
// the run.
TEST_F(KovaReadTest, RoomClaimedForTheChainsOfAFileIsGivenBack) {
  // The mark and AC:OS are two literals, because in a single one the hex escape before the A would
  // run on into it, A being a hex digit too.
  std::vector<std::string> lines = {"AC:PR", "\xEF\xBB\xBF" "AC:OS", "PN:1", "BG:"};
  for (int i = 0; i < 1000; ++i) {
    lines.push_back("AC:CH");
    lines.push_back("PL:1,1");
  }
  lines.push_back("EG:");
  const std::string path = FileOf(CrLf(lines));
  // AC:PR, the marked AC:OS and 1000 times AC:CH make 1002; without skipping the mark the count
  // would be 1001.
  EXPECT_EQ(platform::CountLinesStartingWith(path, "AC:", platform::LineMarks::Skipped), 1002u);
  ASSERT_TRUE(KOVAFiles_READ_PointsAndChainsFile(path));
  ASSERT_EQ(InputPoints.size(), 1u);
  EXPECT_EQ(InputPoints[0].Name, "1");
  EXPECT_EQ(InputChains.size(), 1000u);
  // Room was claimed for each of the 1002 openers while one point is stored, so a capacity of 1
  // shows that the rest was returned.
  EXPECT_EQ(InputPoints.capacity(), 1u);
}

TEST_F(KovaReadTest, ChainRecordsOutsideAChainStayWhereTheyStand) {
  // PL:1,2 comes before BG: and CH:9 after EG:, so both are extra lines of point 1, in file order,
  // and the chain between them leaves no trace there.
  const std::string path = FileOf(CrLf({"AC:PROJECT", "FG:HEADER FIGURE", "AC:PD", "PN:1", "PL:1,2",
                                        "BG:", "AC:CH", "PL:1", "EG:", "CH:9"}));
  ASSERT_TRUE(KOVAFiles_READ_PointsAndChainsFile(path));
  EXPECT_EQ(InputHeader.HeaderLines, "FG:HEADER FIGURE") << "AC:PROJECT opens the header";
  ASSERT_EQ(InputPoints.size(), 1u);
  EXPECT_EQ(InputPoints[0].ExtraLines, "PL:1,2\r\nCH:9");
  ASSERT_EQ(InputChains.size(), 1u);
  EXPECT_EQ(InputChains[0].PointListLines, "PL:1");
  EXPECT_EQ(InputChains[0].ChainNumberLines, "");
}

TEST_F(KovaReadTest, ControlFileReadsAChainOpenerAsAPoint) {
  // This reader has no chain list: AC:CH stores point 1 and opens a second one, which takes FE:EP
  // as its feature code, while BG:, PL: and EG: are extra lines of the point they stand in.
  const std::string path = FileOf(CrLf({"AC:PR", "AC:OS", "PN:1", "BG:BEGIN CHAIN LIST", "AC:CH",
                                        "PL:1,2", "FE:EP", "EG:END CHAIN LIST"}));
  ASSERT_TRUE(KOVAFiles_READ_ControlFile(path));
  ASSERT_EQ(InputPoints.size(), 2u);
  EXPECT_EQ(InputPoints[0].ExtraLines, "BG:BEGIN CHAIN LIST");
  EXPECT_EQ(InputPoints[1].ExtraLines, "PL:1,2\r\nEG:END CHAIN LIST");
  EXPECT_EQ(InputPoints[1].FeatureCode, "EP");
}

TEST_F(KovaReadTest, EachPointCarriesTheUnitsInForceWhenItIsStored) {
  // A point takes its units when it is stored, not when it is opened. Point 1 is stored by the
  // second AC:OS under UL:M; point 2 is opened under UL:M too, but UL:F comes before the AC:OS
  // that stores it; point 3 is stored at the end of the file, still under UL:F.
  const std::string path = FileOf(
      CrLf({"UL:M", "AC:OS", "PN:1", "AC:OS", "PN:2", "UL:F", "AC:OS", "PN:3", "UL:i", "UL:X"}));
  ASSERT_TRUE(KOVAFiles_READ_ControlFile(path));
  ASSERT_EQ(InputPoints.size(), 3u) << "a unit record before the first AC: makes no point";
  EXPECT_EQ(InputPoints[0].HorizontalUnits, "Meters");
  EXPECT_EQ(InputPoints[1].HorizontalUnits, "U.S. Survey Feet") << "stored after UL:F";
  EXPECT_EQ(InputPoints[2].VerticalUnits, "U.S. Survey Feet")
      << "lower case and unknown change nothing";
  EXPECT_EQ(InputHeader.Reference.HorizontalUnits, "U.S. Survey Feet");
}

TEST_F(KovaReadTest, ValuesAreTakenAsWritten) {
  // Lone LF and lone CR end lines as CR LF does; the last line needs no end.
  const std::string path =
      FileOf("AC:PR\nAC:OS\nPN: 1234567\rHE:1234.567891\r\nLT: 45.3015 \nSZ:-99999\nVD:None");
  ASSERT_TRUE(KOVAFiles_READ_ControlFile(path));
  ASSERT_EQ(InputPoints.size(), 1u);
  const SurveyPoint& p = InputPoints[0];
  // The name keeps its blank and is then exactly 8 characters, the longest allowed; one more would
  // refuse the file.
  EXPECT_EQ(p.Name, " 1234567") << "the blank after the colon counts towards 8 characters";
  EXPECT_EQ(p.EllipsoidHeight, 1234.567891);
  // Blanks around an angle are dropped, and 45.3015 is read as 45 degrees, 30 minutes and 15
  // seconds, not as a decimal fraction.
  EXPECT_NEAR(p.Latitude, (45 + 30 / 60.0 + 15 / 3600.0) * kDeg, 1e-14);
  EXPECT_TRUE(IsNoValue(p.HeightError));
  EXPECT_EQ(InputHeader.Reference.VerticalDatum, "None");
  EXPECT_TRUE(script.Shown().empty());
}

TEST_F(KovaReadTest, BlanksAroundAnglesAreSpacesAndTabsAlike) {
  // The angle written 45.3015, about 45.504167 in decimal degrees; the minus covers the whole sum,
  // minutes and seconds included.
  constexpr double kSouth = -(45 + 30 / 60.0 + 15 / 3600.0) * kDeg;
  struct Case {
    const char* record;
    double latitude;
  };
  // The sign has to survive the blanks before it: a minus missed behind a tab would put the point
  // on the other side of zero.
  const Case cases[] = {
      {"LT:\t-45.3015", kSouth},
      {"LT: \t -45.3015", kSouth},
      {"LT:-45.3015\t", kSouth},
      {"LT:\t45.3015\t \t", -kSouth},
  };
  for (const Case& c : cases) {
    ResetTranslationBuffer();
    ASSERT_TRUE(KOVAFiles_READ_ControlFile(FileOf(CrLf({"AC:OS", c.record})))) << c.record;
    EXPECT_NEAR(InputPoints[0].Latitude, c.latitude, 1e-14) << c.record;
  }
  EXPECT_TRUE(script.Shown().empty());
}

TEST_F(KovaReadTest, AnAngleTheParserRefusesIsReportedAndReadingGoesOn) {
  // 45.7500 would mean 75 minutes, so it is numeric but no angle. Unlike a record that is not
  // numeric, it costs the latitude alone: the box is shown, the field stays absent and PN:9 is
  // still read.
  ASSERT_TRUE(KOVAFiles_READ_ControlFile(FileOf(CrLf({"AC:PR", "AC:OS", "LT:45.7500", "PN:9"}))));
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0].title, "Invalid Angle");
  EXPECT_EQ(InputPoints[0].Latitude, NoValue);
  EXPECT_EQ(InputPoints[0].Name, "9");
}

// A point whose lines pass what a point's text can hold (4 GB, too dear for a
// test file) refuses the file as points that do not fit in memory do, and
// stores nothing.  Its text raises std::length_error then: here the angle
// parser's box, in the midst of the point, raises it in its place.
TEST_F(KovaReadTest, APointTooLongToHoldRefusesTheFile) {
  // Planted so that a store by a refused read shows: neither 5 points nor 2 chains nor this
  // project line can come from the file below.
  InputHeader.ProjectLine = "PR:BEFORE";
  InputPoints.resize(5);
  InputChains.resize(2);
  const ReadFn readers[] = {KOVAFiles_READ_ControlFile, KOVAFiles_READ_PointsAndChainsFile,
                            KOVAFiles_READ_ProjectFile};
  for (const ReadFn read : readers) {
    // Raises the given exception when the box titled 'Invalid Angle' comes up. LT:45.7500, with
    // its 75 minutes, calls for that box in the second point, when the first is already complete,
    // so the read has to give up finished work as well.
    test::FaultAtBox faults("Invalid Angle",
                            std::make_exception_ptr(std::length_error("longer than 4 GB")));
    // Takes the fixture's place for this pass of the loop, since the messages have to go to faults
    // and not to script.
    ScopedMessages useFaults(faults);
    EXPECT_FALSE(read(FileOf(CrLf({"AC:PR", "AC:OS", "PN:1", "AC:OS", "CM:LONG", "LT:45.7500"}))));
    EXPECT_TRUE(faults.Raised());
    ASSERT_EQ(test::MessageTexts(faults),
              std::vector<std::string>{"There is not enough memory to finish this translation."});
    EXPECT_EQ(faults.Shown()[0].icon, Icon::Exclamation);
    EXPECT_EQ(InputHeader.ProjectLine, "PR:BEFORE");
    EXPECT_EQ(InputPoints.size(), 5u);
    EXPECT_EQ(InputChains.size(), 2u);
  }
}

TEST_F(KovaReadTest, BadFilesAreRefusedWithTheirMessageAndStoreNothing) {
  struct Case {
    ReadFn read;
    std::vector<std::string> lines;
    const char* title;
    // The message text, with "@" standing for the path.
    std::string text;
  };
  const std::string ctl = "Invalid KOVA Control File '@'.\r\n";
  const std::string pacLine = "Invalid KOVA Points and Chains File '@'.\r\n";
  const std::string pacField = "Invalid KOVA Points and Chains File: '@'\r\n";
  const std::string prjLine = "Invalid KOVA File '@'.\r\n";
  const std::string prjField = "Invalid KOVA File: '@'\r\n";
  const char* ctlTitle = "Invalid KOVA Control File";
  const char* pacTitle = "Invalid KOVA Points and Chains File";
  const char* prjTitle = "Invalid KOVA File";
  const Case cases[] = {
      {KOVAFiles_READ_ControlFile,
       {"AC:PR", "", "AC:OS"},
       ctlTitle,
       ctl + "Error on line 2.\r\nAn KOVA Control File can not contain blank lines."},
      {KOVAFiles_READ_ControlFile,
       {"AC:OS", "PN:1", "   "},
       ctlTitle,
       ctl + "Error on line 3.\r\nAn KOVA Control File can not contain blank lines."},
      {KOVAFiles_READ_ControlFile,
       {"AC:OS", "YC:1", "ZZ:5"},
       ctlTitle,
       ctl + "Error on line 3.\r\nAn KOVA Control File can not contain computed coordinates."},
      {KOVAFiles_READ_ControlFile,
       {"AC:OS", "PN:123456789"},
       ctlTitle,
       ctl + "Error on line 2.\r\nPoint Name can not exceeed 8 characters."},
      {KOVAFiles_READ_ControlFile,
       {"AC:OS", "XC:12,5"},
       ctlTitle,
       ctl + "Error on line 2.\r\nEasting Coordinate must be numeric."},
      {KOVAFiles_READ_ControlFile,
       {"AC:OS", "YC:"},
       ctlTitle,
       ctl + "Error on line 2.\r\nNorthing Coordinate must be numeric."},
      {KOVAFiles_READ_ControlFile,
       {"AC:OS", "ZC:1e400"},
       ctlTitle,
       ctl + "Error on line 2.\r\nElevation Coordinate must be numeric."},
      {KOVAFiles_READ_ControlFile,
       {"AC:OS", "SX:1e39"},
       ctlTitle,
       ctl + "Error on line 2.\r\nEasting Error Estimate must be numeric."},
      {KOVAFiles_READ_ControlFile,
       {"AC:OS", "SY:x"},
       ctlTitle,
       ctl + "Error on line 2.\r\nNorthing Error Estimate must be numeric."},
      {KOVAFiles_READ_ControlFile,
       {"AC:OS", "SZ:1O"},
       ctlTitle,
       ctl + "Error on line 2.\r\nElevation Error Estimate must be numeric."},
      {KOVAFiles_READ_ControlFile,
       {"AC:OS", "LT:N45.30"},
       ctlTitle,
       ctl + "Error on line 2.\r\nLatitude must be numeric."},
      {KOVAFiles_READ_ControlFile,
       {"AC:OS", "LG:"},
       ctlTitle,
       ctl + "Error on line 2.\r\nLongitude must be numeric."},
      {KOVAFiles_READ_ControlFile,
       {"AC:OS", "HE:?"},
       ctlTitle,
       ctl + "Error on line 2.\r\nEllipsoid Height must be numeric."},
      {KOVAFiles_READ_ControlFile,
       {"AC:OS", "HG:1.2.3"},
       ctlTitle,
       ctl + "Error on line 2.\r\nGeoid Height must be numeric."},
      {KOVAFiles_READ_ControlFile,
       {"AC:OS", "CA:-"},
       ctlTitle,
       ctl + "Error on line 2.\r\nConvergance Angle must be numeric."},
      {KOVAFiles_READ_ControlFile,
       {"AC:OS", "SF:one"},
       ctlTitle,
       ctl + "Error on line 2.\r\nScale Factor must be numeric."},

      {KOVAFiles_READ_PointsAndChainsFile,
       {"AC:PD", "YY:1", ""},
       pacTitle,
       pacLine + "Error on line 3.\r\nAn KOVA Points and Chains File can not contain blank lines."},
      {KOVAFiles_READ_PointsAndChainsFile,
       {"AC:PD", "XC:1"},
       pacTitle,
       pacLine + "Error on line 2.\r\nAn KOVA Points and Chains File can not contain control "
                 "coordinates."},
      {KOVAFiles_READ_PointsAndChainsFile,
       {"AC:PD", "PN:ABCDEFGHI"},
       pacTitle,
       pacField + "Error on Line: 2\r\nPoint Name can not exceeed 8 characters."},
      {KOVAFiles_READ_PointsAndChainsFile,
       {"AC:PD", "ZZ:high"},
       pacTitle,
       pacField + "Error on Line: 2\r\nElevation Coordinate must be numeric."},
      {KOVAFiles_READ_PointsAndChainsFile,
       {"AC:PD", "BG:", "AC:CH", "SF:x"},
       pacTitle,
       pacField + "Error on Line: 4\r\nScale Factor must be numeric."},

      {KOVAFiles_READ_ProjectFile,
       {"AC:PR", " "},
       prjTitle,
       prjLine + "Error on line 2.\r\nAn KOVA File can not contain blank lines."},
      {KOVAFiles_READ_ProjectFile,
       {"AC:OS", "ZC:high"},
       "Invalid File",
       prjField + "Error on Line: 2\r\nElevation Coordinate must be numeric."},
      {KOVAFiles_READ_ProjectFile,
       {"AC:OS", "ZZ:high"},
       prjTitle,
       prjField + "Error on Line: 2\r\nElevation Coordinate must be numeric."},
      {KOVAFiles_READ_ProjectFile,
       {"AC:OS", "YY:1", "XC:east"},
       prjTitle,
       prjField + "Error on Line: 3\r\nEasting Coordinate must be numeric."},
      {KOVAFiles_READ_ProjectFile,
       {"AC:OS", "CA:1,5"},
       prjTitle,
       prjField + "Error on Line: 2\r\nConvergance Angle must be numeric."},

      // An exponent beyond any integer gives no number that fits.
      {KOVAFiles_READ_ProjectFile,
       {"AC:OS", "YY:12e99999999999999999999"},
       prjTitle,
       prjField + "Error on Line: 2\r\nNorthing Coordinate must be numeric."},
      {KOVAFiles_READ_ControlFile,
       {"AC:OS", "HE:1E+9223372036854775808"},
       ctlTitle,
       ctl + "Error on line 2.\r\nEllipsoid Height must be numeric."},

      // Point records kept with the header of the other two types are checked as a
      // point's records are.
      {KOVAFiles_READ_ProjectFile,
       {"AC:PR", "XX:abc", "AC:OS"},
       prjTitle,
       prjField + "Error on Line: 2\r\nEasting Coordinate must be numeric."},
      {KOVAFiles_READ_ProjectFile,
       {"AC:PR", "ZC:", "AC:OS"},
       "Invalid File",
       prjField + "Error on Line: 2\r\nElevation Coordinate must be numeric."},
      {KOVAFiles_READ_PointsAndChainsFile,
       {"AC:PR", "FE:EP", "PN:ABCDEFGHI", "AC:PD"},
       pacTitle,
       pacField + "Error on Line: 3\r\nPoint Name can not exceeed 8 characters."},
      {KOVAFiles_READ_PointsAndChainsFile,
       {"AC:PD", "PN:1", "AC:PR", "LT:N45"},
       pacTitle,
       pacField + "Error on Line: 4\r\nLatitude must be numeric."},
      {KOVAFiles_READ_PointsAndChainsFile,
       {"AC:PR", "SZ:1e39"},
       pacTitle,
       pacField + "Error on Line: 2\r\nElevation Error Estimate must be numeric."},
  };
  for (const Case& c : cases) {
    ResetTranslationBuffer();
    // The read has to leave these as they are; no case has lines for five points, so a store would
    // show in the sizes.
    InputHeader.ProjectLine = "PR:BEFORE";
    InputPoints.resize(5);
    InputChains.resize(2);
    script.Clear();
    const std::string path = FileOf(CrLf(c.lines));
    std::string text = c.text;
    // The folder's path is known only at run time, so it replaces the one '@' each expected text
    // holds. Without an '@', find gives npos and replace throws.
    text.replace(text.find('@'), 1, path);

    EXPECT_FALSE(c.read(path)) << c.text;
    ASSERT_EQ(script.Shown().size(), 1u) << c.text;
    EXPECT_EQ(script.Shown()[0].title, c.title);
    EXPECT_EQ(script.Shown()[0].text, text);
    EXPECT_EQ(script.Shown()[0].buttons, Buttons::OK);
    EXPECT_EQ(script.Shown()[0].icon, Icon::Exclamation);
    EXPECT_EQ(InputHeader.ProjectLine, "PR:BEFORE") << c.text;
    EXPECT_EQ(InputPoints.size(), 5u) << c.text;
    EXPECT_EQ(InputChains.size(), 2u) << c.text;
  }
}

TEST_F(KovaReadTest, MissingAndUnreadableFilesAreRefusedByEveryReader) {
  const struct {
    ReadFn read;
    const char* title;
  } readers[] = {
      {KOVAFiles_READ_ControlFile, "Invalid KOVA Control File"},
      {KOVAFiles_READ_PointsAndChainsFile, "Invalid KOVA Points and Chains File"},
      {KOVAFiles_READ_ProjectFile, "Invalid KOVA File"},
  };
  const std::string missing = folder.File("NOFILE.CTL");
  // A regular file that cannot be read, even by a privileged user.
  const std::string unreadable = "/proc/self/mem";
  // A pipe no one writes: there, but not a file to read (nor to wait on).
  const std::string pipe = folder.File("in.CTL");
  // Opening a pipe for reading normally waits until someone opens it for writing, so a reader that
  // did not look at the kind of file first would hang this test instead of failing it.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0);
  for (const auto& r : readers) {
    script.Clear();
    EXPECT_FALSE(r.read(missing));
    EXPECT_FALSE(r.read(folder.Path())) << "a folder is no file";
    EXPECT_FALSE(r.read(unreadable));
    EXPECT_FALSE(r.read(pipe));
    ASSERT_EQ(script.Shown().size(), 4u);
    EXPECT_EQ(script.Shown()[0].title, "File Not Found");
    EXPECT_EQ(script.Shown()[0].text, "The file '" + missing + "' can not be found.");
    EXPECT_EQ(script.Shown()[0].icon, Icon::Exclamation);
    // A folder is reported like a missing file. The two paths that exist but cannot be read as
    // files get the reader's own title and 'can not be opened' instead.
    EXPECT_EQ(script.Shown()[1].title, "File Not Found");
    EXPECT_EQ(script.Shown()[2].title, r.title);
    EXPECT_EQ(script.Shown()[2].text, "The file '/proc/self/mem' can not be opened.");
    EXPECT_EQ(script.Shown()[3].title, r.title);
    EXPECT_EQ(script.Shown()[3].text, "The file '" + pipe + "' can not be opened.");
    EXPECT_TRUE(InputPoints.empty());
  }
}

}  // namespace
}  // namespace marquill
