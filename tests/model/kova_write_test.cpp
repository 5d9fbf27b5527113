#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/angles.h"
#include "model/conversion_settings.h"
#include "model/kova_format.h"
#include "model/translation_buffer.h"
#include "platform/clock.h"
#include "platform/numbers.h"
#include "platform/scripted_messages.h"
#include "platform/text_files.h"
#include "support/test_support.h"
#include "support/unprivileged_writes.h"

namespace marquill {
namespace {

using platform::Buttons;
using platform::Icon;
using platform::ScopedMessages;
using platform::ScriptedMessages;
using ReadFn = bool (*)(const std::string&);
using WriteFn = bool (*)(const std::string&);

// The three tagged-record file types, their reader and writer.
struct FileType {
  ReadFn read;
  WriteFn write;
  const char* extension;
};
const FileType kControl{KOVAFiles_READ_ControlFile, KOVAFiles_WRITE_ControlFile, "CTL"};
const FileType kPointsAndChains{KOVAFiles_READ_PointsAndChainsFile,
                                KOVAFiles_WRITE_PointsAndChainsFile, "PAC"};
const FileType kProject{KOVAFiles_READ_ProjectFile, KOVAFiles_WRITE_ProjectFile, "PRJ"};

// Each writer with the words its refusals use.
struct WriterWords {
  const FileType* type;
  const char* title;
  const char* subject;
};
const WriterWords kWriterWords[] = {
    {&kControl, "Invalid KOVA Control File", "An KOVA Control File"},
    {&kPointsAndChains, "Invalid KOVA Points and Chains File", "An KOVA Points and Chains File"},
    {&kProject, "Invalid KOVA File", "An KOVA File"},
};

constexpr double kDeg = kDegreesToRadians;
constexpr const char* kVersionLine = "VR:KOVA Zezevarode 1.0.0";
constexpr const char* kDateLine = "DT:03/07/2024";
constexpr const char* kCloseLine = "CP:03/07/2024 9:05:01";
// Why a carried line went out changed, as the notice of changed texts says.
const std::string kMarksDropped =
    "a line was written without the UTF-8 marks at its start, which are skipped there when a "
    "KOVA file is read";
const std::string kMarksLineLeftOut =
    "a line of nothing but UTF-8 marks and blanks was left out, since a KOVA file can hold no "
    "blank line";

// The carried lines of a point or a chain, those of its two fields together and
// sorted: a line may be written among the one and come back among the other.
std::vector<std::string> CarriedLinesOf(std::string_view description, std::string_view other) {
  std::vector<std::string> lines = platform::SplitLines(description);
  for (std::string& line : platform::SplitLines(other)) lines.push_back(std::move(line));
  std::sort(lines.begin(), lines.end());
  return lines;
}

std::string Fixture(const std::string& name) {
  return test::TestDataPath("model/kova/" + name);
}

class KovaWriteTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetTranslationBuffer();
    ResetConversionSettings();
  }
  void TearDown() override {
    ResetTranslationBuffer();
    ResetConversionSettings();
  }

  // The lines of a file the writer wrote; every line must end in CR LF.
  std::vector<std::string> WrittenLines(WriteFn write, const char* name = "OUT.TXT") {
    const std::string path = folder.File(name);
    EXPECT_TRUE(write(path));
    const std::string bytes = test::ReadBytes(path);
    EXPECT_TRUE(bytes.empty() || bytes.ends_with("\r\n"));
    std::vector<std::string> lines = platform::SplitLines(bytes);
    return lines;
  }

  // The lines of the first point block: from its opener up to the next opener.
  std::vector<std::string> FirstPointBlock(WriteFn write) {
    const std::vector<std::string> lines = WrittenLines(write);
    std::vector<std::string> block;
    bool inBlock = false;
    for (const std::string& line : lines) {
      if (line.starts_with("AC:") && line != "AC:PR") {
        if (inBlock) break;
        inBlock = true;
      }
      if (inBlock) block.push_back(line);
    }
    return block;
  }

  // One point in meters with plane coordinates, in a file of the given units.
  SurveyPoint& OnePlanePoint(const std::string& fileUnits) {
    OutputHeader.Reference.HorizontalUnits = fileUnits;
    OutputHeader.Reference.VerticalUnits = fileUnits;
    OutputPoints.assign(1, SurveyPoint{});
    SurveyPoint& p = OutputPoints[0];
    p.Name = "1";
    p.HorizontalUnits = p.VerticalUnits = "Meters";
    return p;
  }

  ScriptedMessages script;
  ScopedMessages use{script};
  platform::FixedClock clock{{2024, 3, 7, 9, 5, 1}};
  platform::ScopedClock useClock{clock};
  test::TempFolder folder;
};

TEST_F(KovaWriteTest, EveryTypeIsWrittenAsEveryTypeWithTheExpectedText) {
  struct Type {
    const char* fixture;
    ReadFn read;
    WriteFn write;
    const char* extension;
  };
  const Type types[] = {
      {"control.CTL", KOVAFiles_READ_ControlFile, KOVAFiles_WRITE_ControlFile, "CTL"},
      {"points_and_chains.PAC", KOVAFiles_READ_PointsAndChainsFile,
       KOVAFiles_WRITE_PointsAndChainsFile, "PAC"},
      {"project.PRJ", KOVAFiles_READ_ProjectFile, KOVAFiles_WRITE_ProjectFile, "PRJ"},
  };
  for (const Type& from : types) {
    for (const Type& to : types) {
      const std::string stem = std::filesystem::path(from.fixture).stem().string();
      const std::string expected = Fixture("written/" + stem + "." + to.extension);
      SCOPED_TRACE(expected);
      ResetTranslationBuffer();
      ASSERT_TRUE(from.read(Fixture(from.fixture)));
      MoveInputToOutput();
      const std::string out = folder.File(stem + "." + to.extension);
      ASSERT_TRUE(to.write(out));
      EXPECT_EQ(test::ReadBytes(out), test::ReadBytes(expected));

      // What was written reads back as its own type.
      ClearInputSide();
      EXPECT_TRUE(to.read(out));
      EXPECT_EQ(InputPoints.size(), OutputPoints.size());
    }
  }
  EXPECT_TRUE(script.Shown().empty());
}

TEST_F(KovaWriteTest, WritingAWrittenFileAgainKeepsItsOldDatedRecordsAsHeaderLines) {
  OutputHeader.Reference = {
      "WISCRS - Wisconsin County", "Dane - Dane County", "NAD 83", "Meters", "", "Meters"};
  OutputPoints.resize(1);
  const std::string first = folder.File("FIRST.PAC");
  ASSERT_TRUE(KOVAFiles_WRITE_PointsAndChainsFile(first));
  ASSERT_TRUE(KOVAFiles_READ_PointsAndChainsFile(first));
  MoveInputToOutput();
  clock.Set({2025, 12, 31, 23, 59, 58});
  const std::vector<std::string> lines = WrittenLines(KOVAFiles_WRITE_PointsAndChainsFile);
  const std::vector<std::string> header(lines.begin(), lines.begin() + 12);
  EXPECT_EQ(header, (std::vector<std::string>{"AC:PR", "CO:Dane County", kVersionLine, kDateLine,
                                              "CS:WISCRS", "ZN:Dane", "HD:NAD 83", "UL:M",
                                              kVersionLine, "DT:12/31/2025", "AC:PD", "PN:"}));
}

TEST_F(KovaWriteTest, BlankHeaderLinesKeptFromAnotherFileAreLeftOut) {
  // An SRV header record of "#" alone is kept as an empty line.
  OutputHeader.HeaderLines = "OB:SMITH\r\n\r\n   \r\nWE:CLEAR\r\n";
  OutputPoints.resize(1);
  const std::string path = folder.File("OUT.CTL");
  ASSERT_TRUE(KOVAFiles_WRITE_ControlFile(path));
  ASSERT_TRUE(KOVAFiles_READ_ControlFile(path));
  EXPECT_EQ(InputHeader.HeaderLines,
            "OB:SMITH\r\nWE:CLEAR\r\n" + std::string(kVersionLine) + "\r\n" + kDateLine);
  EXPECT_TRUE(script.Shown().empty());
}

// Point records kept with the header of a points-and-chains or project file go
// back only into a file of that type: the control reader would give them to the
// first point, the points-and-chains reader refuses control coordinates.
TEST_F(KovaWriteTest, PointRecordsOfAHeaderBlockGoBackOnlyIntoTheirOwnType) {
  struct Case {
    const FileType* from;
    std::vector<std::string> lines;
    const FileType* to;
    bool kept;
  };
  const std::vector<std::string> projectLines = {"AC:PR", "YC:1", "XX:2",  "PD:NOTE", "FE:HDR",
                                                 "AC:OS", "PN:1", "YC:10", "XC:20",   "ZC:30"};
  const std::vector<std::string> pacLines = {"AC:PR", "HE:5", "FE:HDR", "PD:NOTE", "GM:L",
                                             "AC:PD", "PN:1", "YY:10",  "XX:20",   "ZZ:30"};
  const Case cases[] = {
      {&kProject, projectLines, &kProject, true},
      {&kProject, projectLines, &kPointsAndChains, false},
      {&kProject, projectLines, &kControl, false},
      {&kPointsAndChains, pacLines, &kPointsAndChains, true},
      {&kPointsAndChains, pacLines, &kProject, false},
      {&kPointsAndChains, pacLines, &kControl, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from->extension) + " as " + c.to->extension);
    ResetTranslationBuffer();
    const std::string in = folder.File(std::string("IN.") + c.from->extension);
    std::string bytes;
    for (const std::string& line : c.lines) bytes += line + "\r\n";
    test::WriteBytes(in, bytes);
    ASSERT_TRUE(c.from->read(in));
    const std::string keptLines = InputHeader.HeaderPointLines;
    ASSERT_FALSE(keptLines.empty());
    MoveInputToOutput();

    const std::string out = folder.File(std::string("OUT.") + c.to->extension);
    ASSERT_TRUE(c.to->write(out));
    ClearInputSide();
    ASSERT_TRUE(c.to->read(out));
    EXPECT_EQ(InputHeader.HeaderPointLines, c.kept ? keptLines : "");
    ASSERT_EQ(InputPoints.size(), 1u);
    const SurveyPoint& first = InputPoints[0];
    EXPECT_EQ(first.Name, "1");
    EXPECT_EQ(first.Northing, 10.0);
    EXPECT_EQ(first.FeatureCode, "");
    EXPECT_EQ(first.DescriptionLines, "");
    EXPECT_TRUE(IsNoValue(first.EllipsoidHeight));
    EXPECT_EQ(first.Geometry, "P");
  }
  EXPECT_TRUE(script.Shown().empty());
}

// A header block's angle record that is a number but no packed angle ("LT:45.7",
// 70 minutes) is kept with the header: its reader tells of it through the angle
// parser and reads on.  Written back into its type it goes out as it was, and the
// file reads back with it, told of again as when it was first read.
TEST_F(KovaWriteTest, AHeaderBlocksAngleTheParserTellsOfGoesBackAsItWas) {
  for (const FileType* type : {&kPointsAndChains, &kProject}) {
    SCOPED_TRACE(type->extension);
    ResetTranslationBuffer();
    const std::string in = folder.File(std::string("IN.") + type->extension);
    test::WriteBytes(in, "AC:PR\r\nLT:45.7\r\nAC:PD\r\nPN:1\r\n");
    const auto toldOnce = [this] {
      ASSERT_EQ(script.Shown().size(), 1u);
      EXPECT_EQ(script.Shown()[0].title, "Invalid Angle");
      EXPECT_TRUE(script.Shown()[0].text.starts_with("Invalid Angle '45.7'. "))
          << script.Shown()[0].text;
      script.Clear();
    };
    script.Clear();
    ASSERT_TRUE(type->read(in));
    toldOnce();
    MoveInputToOutput();
    const std::string out = folder.File(std::string("OUT.") + type->extension);
    ASSERT_TRUE(type->write(out));
    EXPECT_TRUE(script.Shown().empty());
    ClearInputSide();
    ASSERT_TRUE(type->read(out));
    toldOnce();
    EXPECT_EQ(InputHeader.HeaderPointLines, "LT:45.7");
  }
}

TEST_F(KovaWriteTest, CountyIsWrittenOnlyForWisconsinCountySystems) {
  struct Case {
    const char* system;
    const char* zone;
    std::vector<std::string> records;
  };
  const Case cases[] = {
      {"WISCRS - Wisconsin County",
       "Dane - Dane County",
       {"CS:WISCRS", "ZN:Dane", "CO:Dane County"}},
      {"WCCS", "Iron-Iron County ", {"CS:WCCS", "ZN:Iron", "CO:Iron County"}},
      {"WCCS", "Iron", {"CS:WCCS", "ZN:Iron"}},
      {"WCCS", "Iron - ", {"CS:WCCS", "ZN:Iron"}},
      {"SPCS - State Plane", "0401 - California 1", {"CS:SPCS", "ZN:0401"}},
      {"", "0401 - California 1", {"ZN:0401"}},
      {"GCS - Geographic Coordinates", "", {"CS:GCS"}},
  };
  for (const Case& c : cases) {
    OutputHeader.Reference.CoordinateSystem = c.system;
    OutputHeader.Reference.Zone = c.zone;
    const std::vector<std::string> lines = WrittenLines(KOVAFiles_WRITE_ControlFile);
    // Between "AC:PR" and the version line.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end() - 2), c.records) << c.system;
  }
}

TEST_F(KovaWriteTest, LengthsAreConvertedToTheUnitOfTheFile) {
  struct Case {
    const char* fileUnits;
    const char* unitRecord;
    const char* northing;  // of 1000 m
    const char* height;    // ellipsoid height of 12.5 m, three decimals
    const char* error;     // 0.5 m
  };
  const Case cases[] = {
      {"Meters", "UL:M", "YC:1000.0000", "HE:12.500", "SY:0.5000"},
      {"U.S. Survey Feet", "UL:F", "YC:3280.8333", "HE:41.010", "SY:1.6404"},
      {"International Feet", "UL:I", "YC:3280.8399", "HE:41.010", "SY:1.6404"},
  };
  for (const Case& c : cases) {
    SurveyPoint& p = OnePlanePoint(c.fileUnits);
    p.Northing = 1000;
    p.Easting = 0;
    p.Elevation = -3;
    p.EllipsoidHeight = 12.5;
    p.NorthingError = 0.5f;
    const std::vector<std::string> lines = WrittenLines(KOVAFiles_WRITE_ControlFile);
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.unitRecord), lines.end()) << c.fileUnits;
    for (const char* record : {c.northing, c.height, c.error}) {
      EXPECT_NE(std::find(lines.begin(), lines.end(), record), lines.end())
          << c.fileUnits << ": " << record;
    }
  }
  // Feet to meters, by value.
  SurveyPoint& p = OnePlanePoint("Meters");
  p.HorizontalUnits = p.VerticalUnits = "U.S. Survey Feet";
  p.Northing = 100;
  p.Easting = -100;
  p.Elevation = 1;
  const std::vector<std::string> block = FirstPointBlock(KOVAFiles_WRITE_ControlFile);
  EXPECT_EQ(block,
            (std::vector<std::string>{"AC:OS", "PN:1", "YC:30.4801", "XC:-30.4801", "ZC:0.3048"}));
}

TEST_F(KovaWriteTest, GeographicUnitsTakeTheVerticalUnitAndNoticeAnotherAngleFormat) {
  struct Case {
    const char* horizontal;
    const char* vertical;
    bool reprojection;
    bool notice;
    const char* unitRecord;  // nullptr: none
    const char* elevation;   // of 10 m
  };
  const Case cases[] = {
      {"DDD.dddddd", "U.S. Survey Feet", true, true, "UL:F", "ZC:32.8083"},
      {"DDD MM SS.ssss", "Meters", false, false, "UL:M", "ZC:10.0000"},
      {"DDD.MMSSssss", "", true, false, nullptr, "ZC:10.0000"},
      {"Meters", "Meters", true, false, "UL:M", "ZC:10.0000"},
  };
  for (const Case& c : cases) {
    script.Clear();
    ReprojectionFlag = c.reprojection;
    OutputHeader.Reference.HorizontalUnits = c.horizontal;
    OutputHeader.Reference.VerticalUnits = c.vertical;
    OutputPoints.assign(1, SurveyPoint{});
    OutputPoints[0].IsGeographic = true;
    OutputPoints[0].Elevation = 10;
    OutputPoints[0].VerticalUnits = "Meters";
    const std::vector<std::string> lines = WrittenLines(KOVAFiles_WRITE_ControlFile);

    ASSERT_EQ(script.Shown().size(), c.notice ? 1u : 0u) << c.horizontal;
    if (c.notice) {
      EXPECT_EQ(script.Shown()[0].title, "Angle Format");
      EXPECT_EQ(script.Shown()[0].text,
                "KOVA File Format specifies Latitudes and Longitudes be written in the "
                "'DDD.MMSSssss' format.  Latitudes and Longitudes will be converted to this "
                "format.");
      EXPECT_EQ(script.Shown()[0].icon, Icon::Information);
    }
    const bool hasUnit = std::find_if(lines.begin(), lines.end(),
                                      [](auto& l) { return l.starts_with("UL:"); }) != lines.end();
    EXPECT_EQ(hasUnit, c.unitRecord != nullptr) << c.horizontal;
    if (c.unitRecord) {
      EXPECT_NE(std::find(lines.begin(), lines.end(), c.unitRecord), lines.end());
    }
    EXPECT_EQ(lines.back(), c.elevation) << c.horizontal;
  }
}

TEST_F(KovaWriteTest, GeographicPointsHaveNoPlaneCoordinates) {
  struct Case {
    WriteFn write;
    bool horizontalControl;
    bool verticalControl;
    double elevation;
    std::vector<std::string> coordinates;
  };
  const Case cases[] = {
      {KOVAFiles_WRITE_ControlFile, false, false, NoValue, {}},
      {KOVAFiles_WRITE_ControlFile, false, false, 5, {"ZC:5.0000"}},
      {KOVAFiles_WRITE_PointsAndChainsFile,
       true,
       true,
       NoValue,
       {"YY:-99999", "XX:-99999", "ZZ:-99999"}},
      {KOVAFiles_WRITE_PointsAndChainsFile,
       false,
       false,
       5,
       {"YY:-99999", "XX:-99999", "ZZ:5.0000"}},
      {KOVAFiles_WRITE_ProjectFile, true, true, NoValue, {"YC:-99999", "XC:-99999", "ZC:-99999"}},
      {KOVAFiles_WRITE_ProjectFile, false, true, 5, {"YY:-99999", "XX:-99999", "ZC:5.0000"}},
      {KOVAFiles_WRITE_ProjectFile, true, false, 5, {"YC:-99999", "XC:-99999", "ZZ:5.0000"}},
  };
  for (const Case& c : cases) {
    OutputPoints.assign(1, SurveyPoint{});
    SurveyPoint& p = OutputPoints[0];
    p.Name = "G";
    p.Geometry = "";
    p.IsGeographic = true;
    p.HorizontalControl = c.horizontalControl;
    p.VerticalControl = c.verticalControl;
    p.Elevation = c.elevation;
    p.Northing = 1;  // not written: the point is geographic
    const std::vector<std::string> block = FirstPointBlock(c.write);
    ASSERT_GE(block.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(block.begin() + 2, block.end()), c.coordinates);
  }
}

TEST_F(KovaWriteTest, RecordsOfAPointComeInTheirOrderAndConventions) {
  OutputPoints.assign(1, SurveyPoint{});
  SurveyPoint& p = OutputPoints[0];
  p.Name = "P1";
  p.ActivityCode = "SS";
  p.Northing = 10;
  p.Easting = 20;
  p.Elevation = 0.5;
  p.HorizontalControl = true;
  p.Latitude = -(10 + 30 / 60.0) * kDeg;  // 10 30 north, held south positive
  p.LatitudeDirection = "S";
  p.Longitude = -(80 + 15 / 60.0) * kDeg;  // 80 15 west, held west negative
  p.LongitudeDirection = "-W";
  p.EllipsoidHeight = -1.2345;
  p.DescriptionLines = "PD:ONE\r\nPD:TWO";
  p.FeatureCode = "FC";
  p.Geometry = "L";
  p.GeoidHeight = 30.0005;
  p.ScaleFactor = 0.999912345678;
  p.ConvergenceAngle = (1 + 2 / 60.0 + 3.04 / 3600) * kDeg;
  p.Group = "";
  p.GroupNumber = "17";
  p.Class = "CL1";
  p.ExtraLines = "XY:1\r\nZY:2";
  p.NorthingError = 0.001f;
  p.EastingError = 0.002f;
  p.HeightError = 0.003f;

  const std::vector<std::string> tail = {"HE:-1.235", "PD:ONE", "PD:TWO", "FE:FC"};
  const std::vector<std::string> rest = {"HG:30.001", "SF:0.99991235", "CA:1.02030"};
  const std::vector<std::string> errors = {"CL:CL1",    "XY:1",      "ZY:2",
                                           "SY:0.0010", "SX:0.0020", "SZ:0.0030"};
  auto join = [](std::vector<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
  };
  const std::vector<std::string> latLong = {"LT:10.300000000", "LG:80.150000000"};
  EXPECT_EQ(FirstPointBlock(KOVAFiles_WRITE_ControlFile),
            join({{"AC:OS", "PN:P1", "YC:10.0000", "XC:20.0000", "ZC:0.5000"},
                  latLong,
                  tail,
                  rest,
                  errors}));
  EXPECT_EQ(FirstPointBlock(KOVAFiles_WRITE_PointsAndChainsFile),
            join({{"AC:PD", "PN:P1", "YY:10.0000", "XX:20.0000", "ZZ:0.5000"},
                  latLong,
                  tail,
                  {"GM:L"},
                  rest,
                  {"GR:17"},
                  errors}));
  EXPECT_EQ(FirstPointBlock(KOVAFiles_WRITE_ProjectFile),
            join({{"AC:SS", "PN:P1", "YC:10.0000", "XC:20.0000", "ZZ:0.5000"},
                  latLong,
                  tail,
                  {"GM:L"},
                  rest,
                  errors}));

  p.Group = "G";
  const std::vector<std::string> block = FirstPointBlock(KOVAFiles_WRITE_PointsAndChainsFile);
  EXPECT_EQ(std::count_if(block.begin(), block.end(), [](auto& l) { return l.starts_with("GR:"); }),
            1)
      << "the group number stands in only for a missing group";
  EXPECT_NE(std::find(block.begin(), block.end(), "GR:G"), block.end());

  p.LatitudeDirection = "s";  // no such direction: no latitude rather than a wrong one
  const std::vector<std::string> bad = FirstPointBlock(KOVAFiles_WRITE_ControlFile);
  EXPECT_EQ(bad[5], "LG:80.150000000");
}

TEST_F(KovaWriteTest, ConversionResultsFollowTheSettingsAfterAReprojection) {
  struct Case {
    bool reprojection;
    bool latLong, scaleFactor, convergence;
    const char* system;
    WriteFn write;
    bool expectLatLong, expectScaleFactor, expectConvergence;
  };
  const Case cases[] = {
      {false, false, false, false, "SPCS", KOVAFiles_WRITE_ControlFile, true, true, true},
      {true, false, false, false, "SPCS", KOVAFiles_WRITE_ControlFile, false, false, false},
      {true, true, false, true, "SPCS", KOVAFiles_WRITE_PointsAndChainsFile, true, false, true},
      {true, false, true, false, kGeographicCoordinateSystem, KOVAFiles_WRITE_ProjectFile, true,
       true, false},
      {true, false, true, false, kGeographicCoordinateSystem, KOVAFiles_WRITE_ControlFile, false,
       true, false},
  };
  for (const Case& c : cases) {
    ReprojectionFlag = c.reprojection;
    ConversionSettings.ComputeLatLong = c.latLong;
    ConversionSettings.ComputeScaleFactor = c.scaleFactor;
    ConversionSettings.ComputeConvergence = c.convergence;
    OutputHeader.Reference.CoordinateSystem = c.system;
    OutputPoints.assign(1, SurveyPoint{});
    OutputPoints[0].Latitude = 0.5;
    OutputPoints[0].Longitude = 1.5;
    OutputPoints[0].ScaleFactor = 1;
    OutputPoints[0].ConvergenceAngle = 0.01;
    const std::vector<std::string> block = FirstPointBlock(c.write);
    auto has = [&block](const char* tag) {
      return std::any_of(block.begin(), block.end(), [tag](auto& l) { return l.starts_with(tag); });
    };
    EXPECT_EQ(has("LT:"), c.expectLatLong);
    EXPECT_EQ(has("LG:"), c.expectLatLong);
    EXPECT_EQ(has("SF:"), c.expectScaleFactor);
    EXPECT_EQ(has("CA:"), c.expectConvergence);
  }
}

TEST_F(KovaWriteTest, ChainListFollowsThePointsWhenThereAreChains) {
  OutputPoints.resize(2);
  ChainRecord chain;
  chain.FeatureCode = "EP";
  chain.DescriptionLines = "CD:EDGE";
  chain.FigureCode = "F";
  chain.PointListLines = "PL:1,2";
  chain.ChainNumberLines = "CH:4";
  chain.ExtraLines = "XY:x";
  chain.Group = "G";
  chain.Class = "C";
  OutputChains = {chain, ChainRecord{}};
  const std::vector<std::string> chains = {"BG:BEGIN CHAIN LIST",
                                           "AC:CH",
                                           "FE:EP",
                                           "CD:EDGE",
                                           "FG:F",
                                           "PL:1,2",
                                           "CH:4",
                                           "XY:x",
                                           "GR:G",
                                           "CL:C",
                                           "AC:CH",
                                           "EG:END CHAIN LIST",
                                           kCloseLine};
  for (WriteFn write : {KOVAFiles_WRITE_PointsAndChainsFile, KOVAFiles_WRITE_ProjectFile}) {
    const std::vector<std::string> lines = WrittenLines(write);
    ASSERT_GT(lines.size(), chains.size());
    EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<long>(chains.size()), lines.end()),
              chains);
  }
  const std::vector<std::string> control = WrittenLines(KOVAFiles_WRITE_ControlFile);
  EXPECT_EQ(control.back(), "ZC:-99999.0000") << "control files have no chain list";

  OutputChains.clear();
  const std::vector<std::string> none = WrittenLines(KOVAFiles_WRITE_PointsAndChainsFile);
  EXPECT_EQ(none.back(), "GM:P") << "no chains, no list";
}

TEST_F(KovaWriteTest, AFileWithoutPointsHasItsHeaderAndChains) {
  OutputChains.resize(1);
  OutputChains[0].PointListLines = "PL:A,B";
  EXPECT_EQ(WrittenLines(KOVAFiles_WRITE_ProjectFile, "EMPTY.EDI"),
            (std::vector<std::string>{"AC:PR", kVersionLine, kDateLine, "BG:BEGIN CHAIN LIST",
                                      "AC:CH", "PL:A,B", "EG:END CHAIN LIST", kCloseLine}));
  EXPECT_EQ(WrittenLines(KOVAFiles_WRITE_ControlFile),
            (std::vector<std::string>{"AC:PR", kVersionLine, kDateLine}));
}

TEST_F(KovaWriteTest, AFileThatCannotBeWrittenIsReportedAndLeftAlone) {
  OutputPoints.resize(1);
  const std::string missingFolder = folder.File("NO SUCH FOLDER/OUT.CTL");
  const std::string existing = folder.File("KEEP.PAC");
  test::WriteBytes(existing, "old\r\n");
  std::filesystem::create_directory(folder.File("A FOLDER.PRJ"));
  const struct {
    WriteFn write;
    std::string path;
  } cases[] = {
      {KOVAFiles_WRITE_ControlFile, missingFolder},
      {KOVAFiles_WRITE_PointsAndChainsFile, existing + "/NOT A FOLDER.PAC"},
      {KOVAFiles_WRITE_ProjectFile, folder.File("A FOLDER.PRJ")},
  };
  for (const auto& c : cases) {
    script.Clear();
    EXPECT_FALSE(c.write(c.path)) << c.path;
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(script.Shown()[0].title, "File Not Written");
    EXPECT_EQ(script.Shown()[0].text, "The file '" + c.path + "' can not be written.");
    EXPECT_EQ(script.Shown()[0].buttons, Buttons::OK);
    EXPECT_EQ(script.Shown()[0].icon, Icon::Exclamation);
  }
  EXPECT_FALSE(std::filesystem::exists(missingFolder));
  EXPECT_EQ(test::ReadBytes(existing), "old\r\n");
  EXPECT_TRUE(std::filesystem::is_directory(folder.File("A FOLDER.PRJ")));
  // Nothing half-written is left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                          std::filesystem::directory_iterator()),
            2);
}

// A read-only file would otherwise be replaced: the folder lets the rename through.
TEST_F(KovaWriteTest, AFileTheUserMayNotWriteIsRefusedWithTheWritersMessage) {
  OutputPoints.resize(1);
  std::filesystem::permissions(folder.Path(), std::filesystem::perms::all);
  const std::string path = folder.File("READ ONLY.PAC");
  test::WriteBytes(path, "old\r\n");
  const test::UnprivilegedUser who = test::UnprivilegedUserOfThisRun();
  ASSERT_EQ(::chown(path.c_str(), who.user, who.group), 0);
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  EXPECT_TRUE(test::RunAsUnprivilegedUser([&] {
    return !KOVAFiles_WRITE_PointsAndChainsFile(path) && script.Shown().size() == 1 &&
           script.Shown()[0].title == "File Not Written" &&
           script.Shown()[0].text == "The file '" + path + "' can not be written.";
  }));
  EXPECT_EQ(test::ReadBytes(path), "old\r\n");
}

TEST_F(KovaWriteTest, AValueItsReaderWouldRefuseRefusesTheFileBeforeAnythingIsWritten) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct Case {
    const FileType* type;
    void (*change)(SurveyPoint&);
    const char* title;
    const char* detail;  // empty: the file is written and reads back
  };
  const Case cases[] = {
      // An SRV point id the 8 characters of a name cannot hold.
      {&kControl, [](SurveyPoint& p) { p.Name = "LONGNAME123"; }, "Invalid KOVA Control File",
       "Point Name can not exceeed 8 characters."},
      {&kPointsAndChains, [](SurveyPoint& p) { p.Name = "ABCDEFGHI"; },
       "Invalid KOVA Points and Chains File", "Point Name can not exceeed 8 characters."},
      {&kProject, [](SurveyPoint& p) { p.Name = "12345678"; }, "", ""},
      {&kControl, [](SurveyPoint& p) { p.Northing = kNaN; }, "Invalid KOVA Control File",
       "Northing Coordinate must be numeric."},
      // Finite in memory, but its 15 digits round beyond the largest double.
      {&kPointsAndChains, [](SurveyPoint& p) { p.Easting = DBL_MAX; },
       "Invalid KOVA Points and Chains File", "Easting Coordinate must be numeric."},
      {&kProject, [](SurveyPoint& p) { p.Elevation = kInf; }, "Invalid KOVA File",
       "Elevation Coordinate must be numeric."},
      {&kProject,
       [](SurveyPoint& p) {
         p.Elevation = -kInf;
         p.VerticalControl = true;
       },
       "Invalid File", "Elevation Coordinate must be numeric."},
      // A geographic point writes no plane coordinates: nothing to refuse.
      {&kControl,
       [](SurveyPoint& p) {
         p.IsGeographic = true;
         p.Northing = kNaN;
       },
       "", ""},
      {&kControl, [](SurveyPoint& p) { p.Latitude = kNaN; }, "Invalid KOVA Control File",
       "Latitude must be numeric."},
      {&kPointsAndChains, [](SurveyPoint& p) { p.Longitude = kInf; },
       "Invalid KOVA Points and Chains File", "Longitude must be numeric."},
      {&kProject, [](SurveyPoint& p) { p.ConvergenceAngle = kNaN; }, "Invalid KOVA File",
       "Convergance Angle must be numeric."},
      {&kControl, [](SurveyPoint& p) { p.EllipsoidHeight = kNaN; }, "Invalid KOVA Control File",
       "Ellipsoid Height must be numeric."},
      {&kControl, [](SurveyPoint& p) { p.GeoidHeight = -kInf; }, "Invalid KOVA Control File",
       "Geoid Height must be numeric."},
      {&kProject, [](SurveyPoint& p) { p.ScaleFactor = kInf; }, "Invalid KOVA File",
       "Scale Factor must be numeric."},
      // Meters to the file's feet take an error estimate beyond single precision.
      {&kPointsAndChains, [](SurveyPoint& p) { p.NorthingError = 3e38f; },
       "Invalid KOVA Points and Chains File", "Northing Error Estimate must be numeric."},
      {&kControl, [](SurveyPoint& p) { p.EastingError = std::numeric_limits<float>::quiet_NaN(); },
       "Invalid KOVA Control File", "Easting Error Estimate must be numeric."},
      {&kProject, [](SurveyPoint& p) { p.HeightError = 2e38f; }, "Invalid KOVA File",
       "Elevation Error Estimate must be numeric."},
      {&kProject,
       [](SurveyPoint& p) {
         p.Easting = 1e301;
         p.HeightError = 1e37f;
         p.Latitude = 1e10;
       },
       "", ""},
      // A project file opens a point with its activity code: the reader would take
      // one beginning "PR" for the header's, one beginning "CH" for a chain's.
      {&kProject, [](SurveyPoint& p) { p.ActivityCode = "PRISM"; }, "Invalid KOVA File",
       "An KOVA File can not carry the line 'AC:PRISM' there: it would not be read back as it "
       "is."},
      {&kProject, [](SurveyPoint& p) { p.ActivityCode = "CHECK"; }, "Invalid KOVA File",
       "An KOVA File can not carry the line 'AC:CHECK' there: it would not be read back as it "
       "is."},
      {&kProject, [](SurveyPoint& p) { p.ActivityCode = " PR"; }, "", ""},
      {&kControl, [](SurveyPoint& p) { p.ActivityCode = "PRISM"; }, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type->extension) + ": " + c.detail);
    ResetTranslationBuffer();
    script.Clear();
    OnePlanePoint("U.S. Survey Feet");
    OutputPoints.push_back(OutputPoints[0]);
    OutputPoints[0].Northing = 10;
    c.change(OutputPoints[1]);
    const std::string path = folder.File(std::string("OUT.") + c.type->extension);
    test::WriteBytes(path, "old\r\n");

    if (*c.detail == '\0') {
      ASSERT_TRUE(c.type->write(path));
      EXPECT_TRUE(script.Shown().empty());
      ClearInputSide();
      ASSERT_TRUE(c.type->read(path));
      ASSERT_EQ(InputPoints.size(), 2u);
      EXPECT_EQ(InputPoints[1].Name, OutputPoints[1].Name);
      EXPECT_EQ(InputPoints[1].ActivityCode,
                c.type == &kProject ? OutputPoints[1].ActivityCode : PointText());
      EXPECT_TRUE(script.Shown().empty());
      continue;
    }
    EXPECT_FALSE(c.type->write(path));
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(script.Shown()[0].title, c.title);
    EXPECT_EQ(script.Shown()[0].text,
              std::string(c.type == &kControl           ? "Invalid KOVA Control File"
                          : c.type == &kPointsAndChains ? "Invalid KOVA Points and Chains File"
                                                        : "Invalid KOVA File") +
                  " '" + path + "'.\r\nError in point 2 '" + OutputPoints[1].Name + "'.\r\n" +
                  c.detail);
    EXPECT_EQ(script.Shown()[0].buttons, Buttons::OK);
    EXPECT_EQ(script.Shown()[0].icon, Icon::Exclamation);
    EXPECT_EQ(test::ReadBytes(path), "old\r\n");
  }
}

// Lines carried whole from another file (a summary index file's "SY:abc") go out
// as they are, so each writer checks them as its reader would check them in the
// file, and refuses, with the reader's words, what the reader would refuse; the
// message names the line (here always the last), for the words alone would read
// as if the point's, chain's or header's own field were wrong.
TEST_F(KovaWriteTest, CarriedLinesItsReaderWouldRefuseRefuseTheFile) {
  enum class Carrier { PointExtra, PointDescription, ChainExtra, ChainNumbers, Header, Project };
  struct Case {
    const FileType* type;
    Carrier carrier;
    const char* lines;
    const char* title;  // empty: the file is written with the lines in it
    const char* detail;
  };
  const char* control = "Invalid KOVA Control File";
  const char* pac = "Invalid KOVA Points and Chains File";
  const char* project = "Invalid KOVA File";
  const Case cases[] = {
      {&kControl, Carrier::PointExtra, "AH:A\r\nSY:abc", control,
       "Northing Error Estimate must be numeric."},
      {&kControl, Carrier::PointExtra, "SY:", control, "Northing Error Estimate must be numeric."},
      {&kPointsAndChains, Carrier::PointExtra, "SX:1e39", pac,
       "Easting Error Estimate must be numeric."},
      {&kProject, Carrier::PointExtra, "SZ:-", project,
       "Elevation Error Estimate must be numeric."},
      {&kControl, Carrier::PointExtra, "XX:5", control,
       "An KOVA Control File can not contain computed coordinates."},
      {&kPointsAndChains, Carrier::PointExtra, "ZC:5", pac,
       "An KOVA Points and Chains File can not contain control coordinates."},
      {&kProject, Carrier::PointExtra, "ZC:high", "Invalid File",
       "Elevation Coordinate must be numeric."},
      {&kProject, Carrier::PointExtra, "ZZ:high", project, "Elevation Coordinate must be numeric."},
      {&kControl, Carrier::PointExtra, "YC:1,5", control, "Northing Coordinate must be numeric."},
      {&kPointsAndChains, Carrier::PointExtra, "XX:east", pac,
       "Easting Coordinate must be numeric."},
      {&kControl, Carrier::PointExtra, "PN:LONGNAME9", control,
       "Point Name can not exceeed 8 characters."},
      {&kControl, Carrier::PointExtra, "HE:abc", control, "Ellipsoid Height must be numeric."},
      {&kControl, Carrier::PointExtra, "HG:abc", control, "Geoid Height must be numeric."},
      {&kControl, Carrier::PointExtra, "SF:abc", control, "Scale Factor must be numeric."},
      {&kControl, Carrier::PointExtra, "CA:abc", control, "Convergance Angle must be numeric."},
      {&kPointsAndChains, Carrier::PointDescription, "PD:PIN\r\nLT:north", pac,
       "Latitude must be numeric."},
      // The first line the reader would refuse, as the lines are written: the
      // description comes before the other carried lines.
      {&kControl, Carrier::PointDescription, "PD:PIN\r\nLG:west", control,
       "Longitude must be numeric."},
      // The reader takes any line end: a lone LF or CR starts a line of its own.
      {&kPointsAndChains, Carrier::PointExtra, "CM:one\nHE:x", pac,
       "Ellipsoid Height must be numeric."},
      {&kControl, Carrier::PointExtra, "CM:one\rSY:x", control,
       "Northing Error Estimate must be numeric."},
      {&kPointsAndChains, Carrier::ChainExtra, "XY:1\r\nSF:x", pac,
       "Scale Factor must be numeric."},
      {&kProject, Carrier::ChainNumbers, "CH:1\r\nCA:bad", project,
       "Convergance Angle must be numeric."},
      {&kControl, Carrier::Header, "OB:SMITH\r\nHG:abc", control, "Geoid Height must be numeric."},
      {&kProject, Carrier::Project, "PR:JOB\rSX:y", project,
       "Easting Error Estimate must be numeric."},

      // What the reader keeps whole goes out as it is, and reads back as it was
      // (blanks at the ends of lines aside).
      {&kControl, Carrier::PointExtra, "AH:A\r\nAV:2\r\nsy:abc\r\nSY\r\nCM:SY:abc   ", "", ""},
      {&kPointsAndChains, Carrier::PointDescription, "PD:12\r\nPD:SY:abc", "", ""},
      {&kPointsAndChains, Carrier::ChainExtra, "XY:1", "", ""},
      {&kProject, Carrier::ChainNumbers, "CH:1\r\nCH:abc", "", ""},
      // A control file has no chain list: its chains' lines go nowhere.
      {&kControl, Carrier::ChainExtra, "SF:x", "", ""},
      // Blank header lines are left out, not refused.
      {&kPointsAndChains, Carrier::Header, "OB:SMITH\r\n\r\nWE:CLEAR", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type->extension) + ": " + c.lines);
    ResetTranslationBuffer();
    script.Clear();
    OnePlanePoint("Meters");
    OutputPoints.push_back(OutputPoints[0]);
    SurveyPoint& carrier = OutputPoints[1];
    carrier.Name = "B";
    ChainRecord chain;
    chain.ChainName = "EDGE";
    chain.PointListLines = "PL:1,B";
    std::string where = "Error in point 2 'B'";
    switch (c.carrier) {
      case Carrier::PointExtra:
        carrier.ExtraLines = c.lines;
        break;
      case Carrier::PointDescription:
        carrier.DescriptionLines = c.lines;
        // Refused too, but written after the description.
        if (*c.title != '\0') carrier.ExtraLines = "SY:abc";
        break;
      case Carrier::ChainExtra:
        chain.ExtraLines = c.lines;
        where = "Error in chain 2 'EDGE'";
        break;
      case Carrier::ChainNumbers:
        chain.ChainNumberLines = c.lines;
        where = "Error in chain 2 'EDGE'";
        break;
      case Carrier::Header:
        OutputHeader.HeaderLines = c.lines;
        where = "Error in the header";
        break;
      case Carrier::Project:
        OutputHeader.ProjectLine = c.lines;
        where = "Error in the header";
        break;
    }
    OutputChains = {ChainRecord{}, chain};
    OutputChains[0].PointListLines = "PL:1";
    const std::string path = folder.File(std::string("OUT.") + c.type->extension);
    test::WriteBytes(path, "old\r\n");

    if (*c.title == '\0') {
      ASSERT_TRUE(c.type->write(path));
      EXPECT_TRUE(script.Shown().empty());
      const std::string written = test::ReadBytes(path);
      if (c.carrier != Carrier::Header &&
          !(c.carrier == Carrier::ChainExtra && c.type == &kControl)) {
        EXPECT_NE(written.find(std::string("\r\n") + c.lines + "\r\n"), std::string::npos);
      }
      ClearInputSide();
      ASSERT_TRUE(c.type->read(path));
      ASSERT_EQ(InputPoints.size(), 2u);
      EXPECT_TRUE(script.Shown().empty());
      std::string back;
      switch (c.carrier) {
        case Carrier::PointExtra:
          back = InputPoints[1].ExtraLines;
          break;
        case Carrier::PointDescription:
          back = InputPoints[1].DescriptionLines;
          break;
        case Carrier::ChainExtra:
        case Carrier::ChainNumbers:
          if (c.type == &kControl) continue;
          ASSERT_EQ(InputChains.size(), 2u);
          back = c.carrier == Carrier::ChainExtra ? InputChains[1].ExtraLines
                                                  : InputChains[1].ChainNumberLines;
          break;
        case Carrier::Header:
          back = InputHeader.HeaderLines;
          break;
        case Carrier::Project:
          back = InputHeader.ProjectLine;
          break;
      }
      // The lines as the reader gives them: blanks at their ends dropped, blank
      // header lines left out, and the header's dated records after the others.
      std::string expected;
      for (const std::string& line : platform::SplitLines(c.lines)) {
        if (line.empty()) continue;
        expected += std::string(expected.empty() ? "" : "\r\n") +
                    std::string(platform::TrimEndSpaces(line));
      }
      if (c.carrier == Carrier::Header) {
        expected += std::string("\r\n") + kVersionLine + "\r\n" + kDateLine;
      }
      EXPECT_EQ(back, expected);
      continue;
    }
    EXPECT_FALSE(c.type->write(path));
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(script.Shown()[0].title, c.title);
    const std::string fileTitle = c.type == &kControl           ? control
                                  : c.type == &kPointsAndChains ? pac
                                                                : project;
    const std::string named = platform::SplitLines(c.lines).back();
    EXPECT_EQ(script.Shown()[0].text, fileTitle + " '" + path + "'.\r\n" + where +
                                          ", on the line '" + named + "'.\r\n" + c.detail);
    EXPECT_EQ(script.Shown()[0].icon, Icon::Exclamation);
    EXPECT_EQ(test::ReadBytes(path), "old\r\n");

    // The reader refuses the same lines in a point of its file with the same words.
    script.Clear();
    const std::string opener = c.type == &kPointsAndChains ? "AC:PD" : "AC:OS";
    const std::string in = folder.File(std::string("IN.") + c.type->extension);
    test::WriteBytes(in, "AC:PR\r\n" + opener + "\r\nPN:1\r\n" + c.lines + "\r\n");
    ClearInputSide();
    EXPECT_FALSE(c.type->read(in));
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(script.Shown()[0].title, c.title);
    EXPECT_TRUE(script.Shown()[0].text.ends_with(std::string("\r\n") + c.detail))
        << script.Shown()[0].text;
  }
}

// A carried line goes out only where its reader keeps it whole again as a carried
// line of the same record: a point's description and other lines are both its
// carried lines, and so are a chain's, so a line may come back among the other of
// the two.  A line its reader would place in a field, act on (a new point at
// "AC:"), leave out or keep with another record refuses the file, the line named,
// and the old file stays; a point's own datum lines go out as a comment (here the
// header has no datum).  Every record a reader tells apart, in every place a
// writer puts carried lines, for every writer; beside each, the file as the writer
// would have written it shows what its reader does with the line there.
TEST_F(KovaWriteTest, CarriedLinesGoOutOnlyWhereTheirReaderKeepsThemWhole) {
  // A line of each record the readers tell apart, with a value they take, and
  // "CM:" for the records they do not.
  // clang-format off
  const std::string lines[] = {
      "PR:JOB",     "AC:OS",      "PN:X",        "LT:45.3000", "LG:120.1500",
      "CA:0.0100",  "SX:0.5",     "SY:0.5",      "SZ:0.5",     "HE:5",
      "HG:5",       "SF:1",       "PD:PIN",      "GM:P",       "FE:XX",
      "GR:G",       "CL:C",       "CS:SPC83",    "ZN:0401",    "HD:NAD 83",
      "VD:NAVD 88", "UL:M",       "XC:5",        "YC:5",       "ZC:5",
      "XX:5",       "YY:5",       "ZZ:5",        "BG:BEGIN CHAIN LIST",
      "EG:END CHAIN LIST",        "CP:03/07/2024 9:05:01",     "CD:CURB",
      "FG:CURB",    "PL:1,B",     "CH:7",        "CM:NOTE"};
  enum class Place {
    Project, Header, HeaderPoints, Description, PointExtra,
    ChainDescription, PointList, ChainNumbers, ChainExtra,
  };
  // clang-format on
  const char* header = "Error in the header.";
  const char* point = "Error in point 2 'B'.";
  const char* chain = "Error in chain 2 'EDGE'.";
  const char* loose = "BG EG CP CD FG PL CH CM";  // a control file has no chain list
  const char* outsideChains = "CD FG PL CH CM";
  const char* pointLoose = "PD BG EG CP CD FG PL CH CM";
  const char* pointOutsideChains = "PD CD FG PL CH CM";
  const char* headerPoints = "PN LT LG CA SX SY SZ HE HG SF PD GM FE GR CL XX YY ZZ";
  const struct {
    Place place;
    const char* where;
    // The tags kept there by the control, points-and-chains and project readers;
    // nullptr where that writer puts no such lines.
    const char* kept[3];
  } places[] = {
      {Place::Project, header, {"PR", "PR", "PR"}},
      {Place::Header, header, {loose, outsideChains, outsideChains}},
      {Place::HeaderPoints,
       header,
       {nullptr, headerPoints, "PN LT LG CA SX SY SZ HE HG SF PD GM FE GR CL XX YY ZZ XC YC ZC"}},
      {Place::Description, point, {pointLoose, pointOutsideChains, pointOutsideChains}},
      {Place::PointExtra, point, {pointLoose, pointOutsideChains, pointOutsideChains}},
      {Place::ChainDescription, chain, {nullptr, "CD CM", "CD CM"}},
      {Place::PointList, chain, {nullptr, "PL", "PL"}},
      {Place::ChainNumbers, chain, {nullptr, "CH", "CH"}},
      {Place::ChainExtra, chain, {nullptr, "CD CM", "CD CM"}},
  };
  const struct {
    const FileType* type;
    const char* title;
    const char* subject;  // as the reader's sentences on what the type can not contain
    const char* opener;
    const char* label;
  } writers[] = {
      {&kControl, "Invalid KOVA Control File", "An KOVA Control File", "AC:OS",
       kKovaControlFilesLabel},
      {&kPointsAndChains, "Invalid KOVA Points and Chains File", "An KOVA Points and Chains File",
       "AC:PD", kKovaPointsAndChainsFilesLabel},
      {&kProject, "Invalid KOVA File", "An KOVA File", "AC:OS", kKovaProjectFilesLabel},
  };
  // What the reader gave back in the place, blanks at the ends of lines dropped: a
  // point's or a chain's carried lines as those of both its fields (CarriedLinesOf).
  const auto back = [](Place place) -> std::vector<std::string> {
    const std::size_t chains = InputChains.size();
    const ChainRecord none;
    const ChainRecord& edge = chains == 2 ? InputChains[1] : none;
    const SurveyPoint* b = InputPoints.size() == 2 ? &InputPoints[1] : nullptr;
    switch (place) {
      case Place::Project:
        return platform::SplitLines(InputHeader.ProjectLine);
      case Place::Header:
        return platform::SplitLines(InputHeader.HeaderLines);
      case Place::HeaderPoints:
        return platform::SplitLines(InputHeader.HeaderPointLines);
      case Place::Description:
      case Place::PointExtra:
        return b ? CarriedLinesOf(b->DescriptionLines, b->ExtraLines) : std::vector<std::string>{};
      case Place::ChainDescription:
      case Place::ChainExtra:
        return CarriedLinesOf(edge.DescriptionLines, edge.ExtraLines);
      case Place::PointList:
        return platform::SplitLines(edge.PointListLines);
      case Place::ChainNumbers:
        return platform::SplitLines(edge.ChainNumberLines);
    }
    return {};
  };
  int w = 0;
  for (const auto& writer : writers) {
    const FileType& type = *writer.type;
    for (const auto& at : places) {
      const char* keptSet = at.kept[w];
      if (keptSet == nullptr) continue;
      for (const std::string& line : lines) {
        SCOPED_TRACE(std::string(type.extension) + " " + at.where + " " +
                     std::to_string(static_cast<int>(at.place)) + ": " + line);
        const std::string tag = line.substr(0, 2);
        // One project line goes out of several, the last, and the others are
        // told (OfSeveralProjectLinesTheLastGoesOutAndTheOthersAreTold).
        if (at.place == Place::Header && tag == "PR") continue;
        const bool kept =
            (" " + std::string(keptSet) + " ").find(" " + tag + " ") != std::string::npos;
        // A station's own datum: the reader would take it for the file's.
        const bool ownDatum = (at.place == Place::Description || at.place == Place::PointExtra) &&
                              (tag == "HD" || tag == "VD");

        ResetTranslationBuffer();
        script.Clear();
        OnePlanePoint("Meters");
        OutputPoints.push_back(OutputPoints[0]);
        SurveyPoint& b = OutputPoints[1];
        b.Name = "B";
        OutputChains.assign(2, ChainRecord{});
        OutputChains[0].PointListLines = "PL:1";
        ChainRecord& edge = OutputChains[1];
        edge.ChainName = "EDGE";
        const std::string lineBack = !ownDatum     ? line
                                     : tag == "HD" ? "CM:HORIZONTAL DATUM = NAD 83"
                                                   : "CM:VERTICAL DATUM = NAVD 88";
        std::vector<std::string> expectedBack = {lineBack};
        // A project line of its own: another would take its place.
        OutputHeader.ProjectLine = "PR:OWN";
        switch (at.place) {
          case Place::Project:
            OutputHeader.ProjectLine = line;
            break;
          case Place::Header:
            OutputHeader.HeaderLines = "OB:SMITH\r\n" + line;
            expectedBack = {"OB:SMITH", line, kVersionLine, kDateLine};
            break;
          case Place::HeaderPoints:
            OutputHeader.HeaderPointLines = line;
            OutputHeader.HeaderPointLinesType = writer.label;
            break;
          case Place::Description:
            b.DescriptionLines = line;
            break;
          case Place::PointExtra:
            b.ExtraLines = "AH:A\r\n" + line;
            expectedBack = CarriedLinesOf("AH:A", lineBack);
            break;
          case Place::ChainDescription:
            edge.DescriptionLines = line;
            break;
          case Place::PointList:
            edge.PointListLines = line;
            break;
          case Place::ChainNumbers:
            edge.ChainNumberLines = line;
            break;
          case Place::ChainExtra:
            edge.ExtraLines = line;
            break;
        }
        const std::string path = folder.File(std::string("OUT.") + type.extension);
        test::WriteBytes(path, "old\r\n");
        const bool written = type.write(path);
        EXPECT_EQ(written, kept || ownDatum);
        if (written) {
          // The file reads back as it was written: the line where it was, every
          // point and chain and their names as they were.
          EXPECT_TRUE(script.Shown().empty());
          ClearInputSide();
          ASSERT_TRUE(type.read(path));
          ASSERT_EQ(InputPoints.size(), 2u);
          EXPECT_EQ(InputPoints[0].Name, "1");
          EXPECT_EQ(InputPoints[1].Name, "B");
          EXPECT_EQ(InputChains.size(), &type == &kControl ? 0u : 2u);
          EXPECT_EQ(back(at.place), expectedBack);
        } else {
          // The reader's own words name the line beside the record it is in.
          std::string where = at.where;
          std::string detail = std::string(writer.subject) + " can not carry the line '" + line +
                               "' there: it would not be read back as it is.";
          if (&type == &kControl && (tag == "XX" || tag == "YY" || tag == "ZZ")) {
            detail = "An KOVA Control File can not contain computed coordinates.";
          } else if (&type == &kPointsAndChains && (tag == "XC" || tag == "YC" || tag == "ZC")) {
            detail = "An KOVA Points and Chains File can not contain control coordinates.";
          }
          if (!detail.ends_with("as it is.")) {
            where.insert(where.size() - 1, ", on the line '" + line + "'");
          }
          ASSERT_EQ(script.Shown().size(), 1u);
          EXPECT_EQ(script.Shown()[0].title, writer.title);
          EXPECT_EQ(script.Shown()[0].text,
                    std::string(writer.title) + " '" + path + "'.\r\n" + where + "\r\n" + detail);
          EXPECT_EQ(test::ReadBytes(path), "old\r\n");
        }

        // The file as the writer would write it with the line in its place: the
        // reader gives the line back there exactly where the writer writes it.
        const auto in = [&at, &line](Place place) {
          return place == at.place ? line + "\r\n" : "";
        };
        std::string text = in(Place::Project) + "AC:PR\r\n" + in(Place::Header) +
                           in(Place::HeaderPoints) + writer.opener + "\r\nPN:1\r\n" +
                           writer.opener + "\r\nPN:B\r\n" + in(Place::Description) +
                           in(Place::PointExtra);
        if (&type != &kControl) {
          text += "BG:BEGIN CHAIN LIST\r\nAC:CH\r\nPL:1\r\nAC:CH\r\n" +
                  in(Place::ChainDescription) + in(Place::PointList) + in(Place::ChainNumbers) +
                  in(Place::ChainExtra) + "EG:END CHAIN LIST\r\n";
        }
        const std::string handMade = folder.File(std::string("IN.") + type.extension);
        test::WriteBytes(handMade, text);
        ClearInputSide();
        const bool read = type.read(handMade);
        EXPECT_EQ(read && back(at.place) == std::vector<std::string>{line} &&
                      InputPoints.size() == 2 && InputPoints[1].Name == "B",
                  kept);
      }
    }
    ++w;
  }
}

// No line of a written file begins with a UTF-8 mark: every reader skips marks
// there, so a carried line that begins with one would come back without it, and
// a line of a mark alone would come back blank, which the reader refuses (an SRV
// header record of "#" and a mark).  A carried line goes out without its marks, a
// line blank then is left out, and so, without a word, is a line that was blank;
// the user is told once, after the file is written, naming the record each was
// carried by and the first line.  The line
// is then judged as the reader reads it: one the reader would place still
// refuses the file.  A point's name is no line start: it goes out as it is.
TEST_F(KovaWriteTest, CarriedLinesGoOutWithoutMarksAtTheirStartAndTheUserIsToldOnce) {
  const std::string mark = "\xEF\xBB\xBF";
  // clang-format off
  enum class Place {
    Project, Header, HeaderPoints, Description, PointExtra,
    ChainDescription, PointList, ChainNumbers, ChainExtra, Name,
  };
  // clang-format on
  const struct {
    Place place;
    std::string lines;
    std::vector<std::string> back;  // the lines read back in the place
    std::string before;             // the first line changed ("": none)
    std::string after;              // as it went out ("": left out)
    int changes;
    const char* refusedAs = nullptr;  // the line the refusal names
  } cases[] = {
      {Place::Header, "OB:SMITH\r\n" + mark, {"OB:SMITH"}, mark, "", 1},
      {Place::Header, mark + "CM:5\r\n  \r\n", {"CM:5"}, mark + "CM:5", "CM:5", 1},
      {Place::Project, mark + "PR:JOB", {"PR:JOB"}, mark + "PR:JOB", "PR:JOB", 1},
      {Place::HeaderPoints, "PN:X\r\n" + mark + "GM:P", {"PN:X", "GM:P"}, mark + "GM:P", "GM:P", 1},
      {Place::Description, mark + "PD:PIN", {"PD:PIN"}, mark + "PD:PIN", "PD:PIN", 1},
      // Blank lines carry nothing: left out without a word.
      {Place::PointExtra,
       "CM:one\r\n   \r\nCM:two\r\n" + mark + mark + "CM:3\r\n",
       {"CM:3", "CM:one", "CM:two"},
       mark + mark + "CM:3",
       "CM:3",
       1},
      {Place::ChainDescription, mark + "CD:CURB", {"CD:CURB"}, mark + "CD:CURB", "CD:CURB", 1},
      {Place::PointList, mark + "PL:1,B", {"PL:1,B"}, mark + "PL:1,B", "PL:1,B", 1},
      {Place::ChainNumbers, "CH:7\r\n" + mark, {"CH:7"}, mark, "", 1},
      {Place::ChainExtra, "CM:X\n\r\n", {"CM:X"}, "", "", 0},
      {Place::Name, mark + "1", {mark + "1"}, "", "", 0},
      {Place::Description, mark + "SY:5", {}, "", "", 0, "SY:5"},
      {Place::Header, mark + "UL:M", {}, "", "", 0, "UL:M"},
  };
  for (const WriterWords& w : kWriterWords) {
    for (const auto& c : cases) {
      const bool chains = c.place >= Place::ChainDescription && c.place <= Place::ChainExtra;
      if ((chains || c.place == Place::HeaderPoints) && w.type == &kControl) continue;
      SCOPED_TRACE(std::string(w.type->extension) + " " +
                   std::to_string(static_cast<int>(c.place)) + ": " + c.lines);
      ResetTranslationBuffer();
      script.Clear();
      SurveyPoint& p = OnePlanePoint("Meters");
      OutputChains.assign(1, ChainRecord{});
      ChainRecord& edge = OutputChains[0];
      edge.ChainName = "EDGE";
      edge.PointListLines = "PL:1";
      std::string where = "point 1 '1'";
      switch (c.place) {
        case Place::Project:
          OutputHeader.ProjectLine = c.lines;
          where = "the header";
          break;
        case Place::Header:
          OutputHeader.HeaderLines = c.lines;
          where = "the header";
          break;
        case Place::HeaderPoints:
          OutputHeader.HeaderPointLines = c.lines;
          OutputHeader.HeaderPointLinesType =
              w.type == &kProject ? kKovaProjectFilesLabel : kKovaPointsAndChainsFilesLabel;
          where = "the header";
          break;
        case Place::Description:
          p.DescriptionLines = c.lines;
          break;
        case Place::PointExtra:
          p.ExtraLines = c.lines;
          break;
        case Place::ChainDescription:
          edge.DescriptionLines = c.lines;
          break;
        case Place::PointList:
          edge.PointListLines = c.lines;
          break;
        case Place::ChainNumbers:
          edge.ChainNumberLines = c.lines;
          break;
        case Place::ChainExtra:
          edge.ExtraLines = c.lines;
          break;
        case Place::Name:
          p.Name = c.lines;
          break;
      }
      if (chains) where = "chain 1 'EDGE'";
      const std::string path = folder.File(std::string("OUT.") + w.type->extension);
      test::WriteBytes(path, "old\r\n");
      if (c.refusedAs != nullptr) {
        EXPECT_FALSE(w.type->write(path));
        ASSERT_EQ(script.Shown().size(), 1u);
        EXPECT_EQ(script.Shown()[0].text, std::string(w.title) + " '" + path + "'.\r\nError in " +
                                              where + ".\r\n" + w.subject +
                                              " can not carry the line '" + c.refusedAs +
                                              "' there: it would not be read back as it is.");
        EXPECT_EQ(test::ReadBytes(path), "old\r\n");
        continue;
      }
      ASSERT_TRUE(w.type->write(path));
      const std::string bytes = test::ReadBytes(path);
      EXPECT_FALSE(bytes.starts_with(mark));
      EXPECT_EQ(bytes.find("\n" + mark), std::string::npos);
      if (c.changes == 0) {
        EXPECT_TRUE(script.Shown().empty());
      } else {
        ASSERT_EQ(script.Shown().size(), 1u);
        // The notice names the chain by its chain number where it has one.
        const std::string owner = where == "the header"            ? "The header"
                                  : !chains                        ? "Point '1'"
                                  : c.place == Place::ChainNumbers ? "Chain '7'"
                                                                   : "Chain 'EDGE'";
        EXPECT_EQ(script.Shown()[0].text,
                  "The file '" + path +
                      "' was written, but one text could not be written as it was.\r\n\r\n" +
                      owner + ": " + (c.after.empty() ? kMarksLineLeftOut : kMarksDropped) +
                      ".  The first: '" + c.before + "' " +
                      (c.after.empty() ? std::string("was left out.")
                                       : "was written as '" + c.after + "'."));
        EXPECT_EQ(script.Shown()[0].title, "Texts Changed");
        EXPECT_EQ(script.Shown()[0].icon, Icon::Information);
      }

      script.Clear();
      ClearInputSide();
      ASSERT_TRUE(w.type->read(path));
      EXPECT_TRUE(script.Shown().empty());
      ASSERT_EQ(InputPoints.size(), 1u);
      const SurveyPoint& b = InputPoints[0];
      const ChainRecord none;
      const ChainRecord& e = InputChains.size() == 1 ? InputChains[0] : none;
      std::vector<std::string> back;
      switch (c.place) {
        case Place::Project:
          back = {InputHeader.ProjectLine};
          break;
        case Place::Header:
          back = platform::SplitLines(InputHeader.HeaderLines);
          EXPECT_EQ(back.back(), kDateLine);
          back.resize(back.size() - 2);  // the writer's own dated records
          break;
        case Place::HeaderPoints:
          back = platform::SplitLines(InputHeader.HeaderPointLines);
          break;
        case Place::Description:
        case Place::PointExtra:
          back = CarriedLinesOf(b.DescriptionLines, b.ExtraLines);
          break;
        case Place::ChainDescription:
        case Place::ChainExtra:
          back = CarriedLinesOf(e.DescriptionLines, e.ExtraLines);
          break;
        case Place::PointList:
          back = platform::SplitLines(e.PointListLines);
          break;
        case Place::ChainNumbers:
          back = platform::SplitLines(e.ChainNumberLines);
          break;
        case Place::Name:
          back = {b.Name.str()};
          break;
      }
      EXPECT_EQ(back, c.back);
    }
  }
}

// A KOVA file keeps no chain names: the notice of changed texts names a chain by
// its chain number, the value of its first "CH:" line as the file has it, which
// the user finds it by; a chain without one by the name its own file gave it (an
// SRV chain's), else by its place in the chain list.  Only the first ten chains
// a reason touched are named, so the places named here are the ones that show
// each ending of an ordinal.
TEST_F(KovaWriteTest, TheNoticeNamesAChainByItsChainNumberElseByItsNameElseByItsPlace) {
  const std::string mark = "\xEF\xBB\xBF";
  OnePlanePoint("Meters");
  OutputChains.assign(25, ChainRecord{});
  for (ChainRecord& chain : OutputChains) chain.PointListLines = "PL:1";
  OutputChains[0].ChainNumberLines = mark + "CH:12  \r\nCH:13";
  OutputChains[0].ChainName = "C12";
  OutputChains[1].ChainName = "EDGE";
  OutputChains[1].ChainNumberLines = "CH:";  // no number
  const int marked[] = {1, 2, 3, 4, 11, 12, 13, 21, 22, 23};
  for (const int n : marked) OutputChains[n - 1].ExtraLines = mark + "CM:" + std::to_string(n);
  for (const FileType* type : {&kPointsAndChains, &kProject}) {
    SCOPED_TRACE(type->extension);
    script.Clear();
    const std::string path = folder.File(std::string("OUT.") + type->extension);
    ASSERT_TRUE(type->write(path));
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(script.Shown()[0].text,
              "The file '" + path +
                  "' was written, but 11 texts could not be written as they were.\r\n\r\n"
                  "Chains '12', 'EDGE', '3rd in the chain list', '4th in the chain list', "
                  "'11th in the chain list', '12th in the chain list', '13th in the chain list', "
                  "'21st in the chain list', '22nd in the chain list' and '23rd in the chain "
                  "list': " +
                  kMarksDropped + ".  The first: '" + mark + "CH:12  ' was written as 'CH:12  '.");
  }
}

// A point's "HD:" and "VD:" lines record the datums of its own station (an NGS
// data sheet keeps them so); as they are, the reader would take them for the
// file's.  One that says what the header's line says is left out; one that differs
// goes out as the data sheet reader's comment for a station's own datum.  The file
// reads back with the header's datums and the point's other lines, nothing lost,
// and no message.  Values compare as the reader reads them: blanks at their ends
// do not count.
TEST_F(KovaWriteTest, APointsOwnDatumLinesAreLeftOutOrGoOutAsComments) {
  const struct {
    const char* horizontal;  // the header's datums
    const char* vertical;
    const char* description;
    const char* extra;
    std::vector<std::string> back;  // the point's carried lines, sorted
    const char* refused;            // the line named; nullptr: written
    const char* marked = nullptr;   // the one line told of, marks and all
    const char* toldAs = nullptr;   // and as it went out
  } cases[] = {
      {"NAD 83(2011)",
       "NAVD 88",
       "NM:BOULDER",
       "AH:ADJUSTED\r\nHD:NAD 83(2011)\r\nAV:ADJUSTED\r\nVD:NAVD 88   ",
       {"AH:ADJUSTED", "AV:ADJUSTED", "NM:BOULDER"},
       nullptr},
      {"NAD 83(1992)",
       "NAVD 88",
       "NM:G 49\r\nHD:NAD 83(1986)",
       "CM:one\rVD:NGVD 29  \r\nhd:lower case",
       {"CM:HORIZONTAL DATUM = NAD 83(1986)", "CM:VERTICAL DATUM = NGVD 29", "CM:one", "NM:G 49",
        "hd:lower case"},
       nullptr},
      // No vertical datum in the header: none to leave a line out for.
      {"",
       "None",
       "",
       "HD:\r\nVD:None\r\nVD:\r\nHD:NAD 27",
       {"CM:HORIZONTAL DATUM = NAD 27", "CM:VERTICAL DATUM = None"},
       nullptr},
      // Only the datums: every other line the reader would place still refuses.
      {"NAD 83", "NAVD 88", "", "HD:NAD 27\r\nZN:0401", {}, "ZN:0401"},
      // Marks before a datum line: told as the line went out, but not of one that
      // the header's datum leaves out.
      {"NAD 83",
       "NAVD 88",
       "\xEF\xBB\xBF"
       "HD:NAD 83",
       "\xEF\xBB\xBF"
       "VD:NGVD 29",
       {"CM:VERTICAL DATUM = NGVD 29"},
       nullptr,
       "\xEF\xBB\xBF"
       "VD:NGVD 29",
       "CM:VERTICAL DATUM = NGVD 29"},
  };
  for (const WriterWords& w : kWriterWords) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(w.type->extension) + ": " + c.description + " | " + c.extra);
      ResetTranslationBuffer();
      script.Clear();
      SurveyPoint& p = OnePlanePoint("Meters");
      OutputHeader.Reference.HorizontalDatum = c.horizontal;
      OutputHeader.Reference.VerticalDatum = c.vertical;
      p.DescriptionLines = c.description;
      p.ExtraLines = c.extra;
      const std::string path = folder.File(std::string("OUT.") + w.type->extension);
      test::WriteBytes(path, "old\r\n");
      if (c.refused != nullptr) {
        EXPECT_FALSE(w.type->write(path));
        ASSERT_EQ(script.Shown().size(), 1u);
        EXPECT_EQ(script.Shown()[0].text, std::string(w.title) + " '" + path +
                                              "'.\r\nError in point 1 '1'.\r\n" + w.subject +
                                              " can not carry the line '" + c.refused +
                                              "' there: it would not be read back as it is.");
        EXPECT_EQ(test::ReadBytes(path), "old\r\n");
        continue;
      }
      ASSERT_TRUE(w.type->write(path));
      if (c.marked == nullptr) {
        EXPECT_TRUE(script.Shown().empty());
      } else {
        ASSERT_EQ(script.Shown().size(), 1u);
        EXPECT_EQ(script.Shown()[0].text,
                  "The file '" + path +
                      "' was written, but one text could not be written as it was.\r\n\r\n"
                      "Point '1': " +
                      kMarksDropped + ".  The first: '" + c.marked + "' was written as '" +
                      c.toldAs + "'.");
      }
      script.Clear();
      ClearInputSide();
      ASSERT_TRUE(w.type->read(path));
      EXPECT_EQ(InputHeader.Reference.HorizontalDatum, c.horizontal);
      EXPECT_EQ(InputHeader.Reference.VerticalDatum,
                std::string(c.vertical) == "None" ? "" : c.vertical);
      ASSERT_EQ(InputPoints.size(), 1u);
      EXPECT_EQ(InputPoints[0].Name, "1");
      EXPECT_EQ(CarriedLinesOf(InputPoints[0].DescriptionLines, InputPoints[0].ExtraLines), c.back);
      EXPECT_TRUE(script.Shown().empty());
    }
  }
}

// Another file may keep its project line among the header lines (an SRV header
// record "#PR:"), and files joined one after another may each have one; the
// reader takes each back as the project line, a later one in place of the one
// before.  One goes out, the last, and the user is told of the others.
TEST_F(KovaWriteTest, OfSeveralProjectLinesTheLastGoesOutAndTheOthersAreTold) {
  struct Case {
    const char* projectLine;
    const char* headerLines;
    std::vector<const char*> leftOut;
  };
  const Case cases[] = {
      {"", "OB:SMITH\r\nPR:JOB\r\nWE:CLEAR", {}},
      {"PR:OWN", "OB:SMITH\r\nPR:JOB\r\nWE:CLEAR", {"PR:OWN"}},
      {"", "PR:ONE\r\nOB:SMITH\r\nPR:TWO\r\nPR:JOB\r\nWE:CLEAR", {"PR:ONE", "PR:TWO"}},
      {"PR:OWN", "OB:SMITH\r\n\xEF\xBB\xBFPR:ONE\r\nPR:JOB\r\nWE:CLEAR", {"PR:OWN", "PR:ONE"}},
  };
  for (const WriterWords& w : kWriterWords) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(w.type->extension) + ": " + c.headerLines);
      ResetTranslationBuffer();
      script.Clear();
      OnePlanePoint("Meters");
      OutputHeader.ProjectLine = c.projectLine;
      OutputHeader.HeaderLines = c.headerLines;
      const std::string path = folder.File(std::string("OUT.") + w.type->extension);
      ASSERT_TRUE(w.type->write(path));
      if (c.leftOut.empty()) {
        EXPECT_TRUE(script.Shown().empty());
      } else {
        ASSERT_EQ(script.Shown().size(), 1u);
        const std::size_t n = c.leftOut.size();
        EXPECT_EQ(script.Shown()[0].text,
                  "The file '" + path + "' was written, but " +
                      (n == 1 ? std::string("one text could not be written as it was.")
                              : std::to_string(n) + " texts could not be written as they were.") +
                      "\r\n\r\nThe header: a line was left out, since a KOVA file keeps one "
                      "project line (\"PR:\"): the last.  The first: '" +
                      c.leftOut.front() + "' was left out.");
      }
      ClearInputSide();
      ASSERT_TRUE(w.type->read(path));
      EXPECT_EQ(InputHeader.ProjectLine, "PR:JOB");
      EXPECT_EQ(InputHeader.HeaderLines,
                std::string("OB:SMITH\r\nWE:CLEAR\r\n") + kVersionLine + "\r\n" + kDateLine);
    }
  }
}

TEST(KovaWrapPointListTest, LongListsBreakAfterACommaWithinEightyCharacters) {
  const std::string eighty = "PL:" + std::string(76, '1') + ",";  // 80 characters
  struct Case {
    const char* name;
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"80 characters stay whole", eighty, eighty},
      {"81 characters break after the last comma within 80", eighty + "2", eighty + "\r\nPL:2"},
      {"the break trims blanks", "PL:1, " + std::string(70, '2') + " , 3333333333",
       "PL:1, " + std::string(70, '2') + " ,\r\nPL:3333333333"},
      {"no comma within 80: one line", "PL:" + std::string(90, '9') + ",1",
       "PL:" + std::string(90, '9') + ",1"},
      {"no comma left after a break", "PL:1," + std::string(90, '9'),
       "PL:1,\r\nPL:" + std::string(90, '9')},
      {"a break at a line end leaves no empty line", "PL:" + std::string(75, '5') + ",\r\nPL:6,7",
       "PL:" + std::string(75, '5') + ",\r\nPL:6,7"},
      {"a break at a line end with more to come",
       "PL:" + std::string(75, '5') + ",\r\nPL:" + std::string(40, '6') + "," +
           std::string(40, '7'),
       "PL:" + std::string(75, '5') + ",\r\nPL:" + std::string(40, '6') +
           ",\r\nPL:" + std::string(40, '7')},
  };
  for (const Case& c : cases) EXPECT_EQ(KOVAFiles_WRAP_PointList(c.in), c.out) << c.name;

  // A long list: every line at most 80 characters, every name kept in order.
  std::string list = "PL:";
  for (int i = 0; i < 200; ++i) list += (i ? "," : "") + std::to_string(1000 + i);
  const std::vector<std::string> lines = platform::SplitLines(KOVAFiles_WRAP_PointList(list));
  std::string names;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_LE(lines[i].size(), 80u);
    ASSERT_TRUE(lines[i].starts_with("PL:"));
    if (i + 1 < lines.size()) {
      EXPECT_TRUE(lines[i].ends_with(","));
    }
    names += lines[i].substr(3);
  }
  EXPECT_EQ("PL:" + names, list);
}

}  // namespace
}  // namespace marquill
