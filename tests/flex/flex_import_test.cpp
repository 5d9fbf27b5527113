/*
 * Feeds small files to FlexIn_READ_File and checks the points left in InputPoints, the header text
 * in InputHeader and the messages shown when a line stops the read. Those results are shared
 * global state, so the fixture resets the translation buffer around each test. Questions to the
 * user are answered from a scripted queue that has to be filled before the read starts. The layout
 * passed in decides how a line is split and which kind of value each field holds.
 */
#include "flex/flex_import.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/angles.h"
#include "model/translation_buffer.h"
#include "platform/scripted_messages.h"
#include "support/test_support.h"

namespace marquill::flex {
namespace {

using platform::Answer;
using platform::ScopedMessages;
using platform::ScriptedMessages;

// Positions matter for the "Column Specific" delimiter and stay empty otherwise. Units and
// directions get fixed values here, and a test overrides the ones it is about.
ImportLayout Layout(std::string delimiter, std::vector<std::string> kinds,
                    std::vector<std::string> positions = {}) {
  ImportLayout layout;
  layout.Delimiter = std::move(delimiter);
  layout.Kinds = std::move(kinds);
  layout.Positions = std::move(positions);
  layout.HorizontalUnits = "US Survey Feet";
  layout.VerticalUnits = "US Survey Feet";
  layout.LatitudeDirection = "N";
  layout.LongitudeDirection = "W";
  return layout;
}

const std::vector<std::string> kNEN{"Point ID", "Northing", "Easting"};

// Gives the complete expected text of a refusal. Lines are numbered from 1.
std::string Invalid(const std::string& path, const char* reason, int line) {
  return std::string("An error occurred reading the file.  ") + reason + "\r\nFile: '" + path +
         "'\r\nLine: '" + std::to_string(line) + "'";
}

class FlexImportTest : public testing::Test {
 protected:
  // Resetting before as well as after keeps points left by another test out of this one.
  void SetUp() override { ResetTranslationBuffer(); }
  void TearDown() override { ResetTranslationBuffer(); }

  // Each call overwrites the same file, so a path returned earlier then leads to the new bytes.
  // The blank in the name checks that such paths work.
  std::string FileOf(const std::string& bytes) {
    const std::string path = folder_.File("in put.txt");
    test::WriteBytes(path, bytes);
    return path;
  }

  test::TempFolder folder_;
  // Must be declared before scope_, which refers to it; members are destroyed in reverse order, so
  // the scope ends first.
  ScriptedMessages messages_;
  ScopedMessages scope_{messages_};
};

struct Expected {
  std::string name;
  double northing;
  double easting;
};

TEST_F(FlexImportTest, FilesToPointsOrTheLineThatStops) {
  struct Case {
    const char* what;
    std::string bytes;
    ImportLayout layout;
    std::vector<Answer> answers;
    bool ok;
    std::vector<Expected> points;
    std::string headerLines;
    const char* reason;  // when refused with "Invalid File"
    int line;
  };
  ImportLayout headers = Layout("Comma", kNEN);
  headers.HeaderStart = "PROJ";
  headers.IgnoreStart = "PR";
  // An empty field refuses the line, even past the last column, as in "1,100,200,". Start
  // positions count from 1: with 1, 9 and 21 the name is characters 1 to 8, so "PT1" keeps its
  // five trailing blanks. A 13-character line has nothing at 21, so Easting fails as not numeric.
  // With " | " as delimiter, "1,x,2" is one field and fails on the count before any number is
  // looked at.
  const Case cases[] = {
      {"empty", "", Layout("Comma", kNEN), {}, true, {}, "", nullptr, 0},
      {"blank lines only", "\r\n\r\n", Layout("Comma", kNEN), {}, true, {}, "", nullptr, 0},
      {"headers only, both prefixes",
       "PROJ a\r\nPROJECT b\r\n",
       headers,
       {},
       true,
       {},
       "PROJ a\r\nPROJECT b",
       nullptr,
       0},
      {"prefix case, ignore",
       "PRx\r\nproj 1\r\n",
       headers,
       {},
       false,
       {},
       "",
       "Insufficient number of arguments.",
       2},
      {"comma",
       "1,100.5,200.25\r\n",
       Layout("Comma", kNEN),
       {},
       true,
       {{"1", 100.5, 200.25}},
       "",
       nullptr,
       0},
      {"LF alone ends a line",
       "1,1,2\n2,3,4\n",
       Layout("Comma", kNEN),
       {},
       true,
       {{"1", 1, 2}, {"2", 3, 4}},
       "",
       nullptr,
       0},
      {"blank line counted",
       "1,1,2\r\n\r\n1,,2\r\n",
       Layout("Comma", kNEN),
       {},
       false,
       {},
       "",
       "Insufficient number of arguments.",
       3},
      {"three blanks",
       "   \r\n",
       Layout("Comma", kNEN),
       {},
       false,
       {},
       "",
       "Insufficient number of arguments.",
       1},
      {"trailing comma beyond the columns",
       "1,100,200,\r\n",
       Layout("Comma", {"Point ID"}),
       {},
       false,
       {},
       "",
       "Insufficient number of arguments.",
       1},
      {"two blanks in Space",
       "1 2  3\r\n",
       Layout("Space", kNEN),
       {},
       false,
       {},
       "",
       "Insufficient number of arguments.",
       1},
      {"tabs and a text delimiter",
       "a\tb\r\n",
       Layout("Tab", {"Point ID", "Feature Code"}),
       {},
       true,
       {{"a", NoValue, NoValue}},
       "",
       nullptr,
       0},
      {"not numeric",
       "1,x,2\r\n",
       Layout(" | ", kNEN),
       {},
       false,
       {},
       "",
       "Insufficient number of arguments.",
       1},
      {"northing letters",
       "1 | x | 2\r\n",
       Layout(" | ", kNEN),
       {},
       false,
       {},
       "",
       "Northing requires a numeric value.",
       1},
      {"huge exponent",
       "1,1e999,2\r\n",
       Layout("Comma", kNEN),
       {},
       false,
       {},
       "",
       "Northing requires a numeric value.",
       1},
      {"subset Yes asks once",
       "1,1,2,9\r\n2,3,4,9,9\r\n",
       Layout("Comma", kNEN),
       {Answer::Yes},
       true,
       {{"1", 1, 2}, {"2", 3, 4}},
       "",
       nullptr,
       0},
      {"subset No", "1,1,2,9\r\n", Layout("Comma", kNEN), {Answer::No}, false, {}, "", nullptr, 0},
      {"column specific 1/9/21",
       "PT1     100.5       200.25 \r\n",
       Layout("Column Specific", kNEN, {"1", "9", "21"}),
       {},
       true,
       {{"PT1     ", 100.5, 200.25}},
       "",
       nullptr,
       0},
      {"column specific short line",
       "PT1     100.5\r\n",
       Layout("Column Specific", kNEN, {"1", "9", "21"}),
       {},
       false,
       {},
       "",
       "Easting requires a numeric value.",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    messages_.Clear();
    // One Yes covers the whole file: the subset case has surplus fields on both lines but queues a
    // single answer.
    for (Answer answer : c.answers) messages_.QueueAnswer(answer);
    ResetTranslationBuffer();
    // A refused file must leave this one point in place, while a successful read replaces it, even
    // with an empty list.
    InputPoints.resize(1);  // what the caller left
    const std::string path = FileOf(c.bytes);
    ASSERT_EQ(FlexIn_READ_File(path, c.layout), c.ok);
    if (!c.ok) {
      EXPECT_EQ(InputPoints.size(), 1u);
      if (c.reason) {
        // The refusal comes as one more message after the questions asked. Answering No to the
        // subset question ends the read without a further message.
        ASSERT_EQ(messages_.Shown().size(), c.answers.size() + 1);
        EXPECT_EQ(messages_.Shown().back().title, "Invalid File");
        EXPECT_EQ(messages_.Shown().back().text, Invalid(path, c.reason, c.line));
      } else {
        EXPECT_EQ(messages_.Shown().size(), c.answers.size());
      }
      continue;
    }
    EXPECT_EQ(messages_.Shown().size(), c.answers.size());
    EXPECT_EQ(InputHeader.HeaderLines, c.headerLines);
    ASSERT_EQ(InputPoints.size(), c.points.size());
    for (std::size_t i = 0; i < c.points.size(); ++i) {
      EXPECT_EQ(InputPoints[i].Name, c.points[i].name);
      // Exact equality also holds for the case without coordinates, where both sides are NoValue.
      EXPECT_EQ(InputPoints[i].Northing, c.points[i].northing);
      EXPECT_EQ(InputPoints[i].Easting, c.points[i].easting);
      EXPECT_FALSE(InputPoints[i].IsGeographic);
    }
  }
}

TEST_F(FlexImportTest, AnglesAttributesAndUnits) {
  ImportLayout geo = Layout("Comma", {"Point ID", "Latitude", "Longitude", "Ellipsoid Height",
                                      "Attribute", "Attribute", "Convergance Angle"});
  // For geographic columns the horizontal units carry the angle format: "45 30 0" is 45 + 30/60 =
  // 45.5 degrees, and the blanks around it do no harm.
  geo.HorizontalUnits = kAngleFormatDMS;
  geo.VerticalUnits = "Meters";
  geo.LongitudeDirection = "-W";
  ASSERT_TRUE(FlexIn_READ_File(FileOf("A, 45 30 0 ,90 15 0,12.5,a,b,0 30 0\r\n"), geo));
  ASSERT_EQ(InputPoints.size(), 1u);
  const SurveyPoint& p = InputPoints[0];
  EXPECT_NEAR(p.Latitude, 45.5 * kDegreesToRadians, 1e-15);
  EXPECT_NEAR(p.Longitude, 90.25 * kDegreesToRadians, 1e-15);
  EXPECT_NEAR(p.ConvergenceAngle, 0.5 * kDegreesToRadians, 1e-15);
  // The direction is stored beside the angle and does not change its sign: the longitude stays
  // positive.
  EXPECT_EQ(p.LongitudeDirection, "-W");
  EXPECT_EQ(p.VerticalUnits.str(), "Meters");
  // An angle format is not a length unit, so the point's horizontal units stay empty.
  EXPECT_EQ(p.HorizontalUnits.str(), "");
  // Repeated Attribute columns are gathered in column order, one "CM:" line for each.
  EXPECT_EQ(p.ExtraLines, "CM:a\r\nCM:b");
  EXPECT_FALSE(p.IsGeographic);

  // A plane convergence column reads decimal degrees, as the plane export writes it.
  ImportLayout plane = Layout("Comma", {"Point ID", "Northing", "Easting", "Convergance Angle",
                                        "Scale Factor", "Point Description"});
  ASSERT_TRUE(FlexIn_READ_File(FileOf("1,1,2,-1.25,0.99996,on the hill\r\n"), plane));
  EXPECT_NEAR(InputPoints[0].ConvergenceAngle, -1.25 * kDegreesToRadians, 1e-15);
  EXPECT_EQ(InputPoints[0].ScaleFactor, 0.99996);
  EXPECT_EQ(InputPoints[0].DescriptionLines, "PD:on the hill");
  EXPECT_EQ(InputPoints[0].HorizontalUnits.str(), "US Survey Feet");

  // Drops earlier messages so that the count below covers this read alone.
  messages_.Clear();
  geo.HorizontalUnits = kAngleFormatDecimalDegrees;
  const std::string path = FileOf("A,north,90,1,a,b,0\r\n");
  EXPECT_FALSE(FlexIn_READ_File(path, geo));
  ASSERT_EQ(messages_.Shown().size(), 1u) << "the parser itself stays silent";
  EXPECT_EQ(messages_.Shown()[0].text, Invalid(path, "Invalid Latitude.", 1));
}

// Room for points is claimed for the lines that hold something the layout reads,
// not for every line: a file of a great many empty lines, or of lines the layout
// takes for its header or ignores, between two points takes room for two.
TEST_F(FlexImportTest, RoomForPointsFollowsTheFilledLinesNotTheLineEnds) {
  constexpr std::size_t kFillers = 100000;
  const ImportLayout plain = Layout("Comma", kNEN);
  ImportLayout prefixed = plain;
  prefixed.HeaderStart = "#";
  prefixed.IgnoreStart = "REM";
  struct Case {
    const char* filler;
    const ImportLayout& layout;
  };
  // The fillers include a lone CR as a line end, and empty lines are tried again with prefixes
  // set, where they match neither one.
  const Case cases[] = {{"\r\n", plain},        {"\n", plain},
                        {"\r", plain},           {"\r\n", prefixed},
                        {"REM a,b,c\r\n", prefixed}, {"#CM a,b\n", prefixed}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.filler));
    std::string file = "1,100.5,200.5\r\n";
    for (std::size_t i = 0; i < kFillers; ++i) file += c.filler;
    // The last line has no line end and must still give a point.
    file += "2,101.5,201.5";
    ASSERT_TRUE(FlexIn_READ_File(FileOf(file), c.layout));
    ASSERT_EQ(InputPoints.size(), 2u);
    EXPECT_EQ(InputPoints[1].Name, "2");
    // Size would be 2 in any case, so capacity is what shows the reservation. Up to 4 leaves slack
    // for vector growth, while a slot per line would mean about 100,002.
    EXPECT_LE(InputPoints.capacity(), 4u);
  }
  EXPECT_TRUE(messages_.Shown().empty());
}

TEST_F(FlexImportTest, MissingFileIsNamed) {
  // Nothing is written under this name, and its line break has to appear unchanged in the message.
  const std::string path = folder_.File("no such\nfile.txt");
  EXPECT_FALSE(FlexIn_READ_File(path, Layout("Comma", kNEN)));
  ASSERT_EQ(messages_.Shown().size(), 1u);
  EXPECT_EQ(messages_.Shown()[0].title, "File Not Found");
  EXPECT_EQ(messages_.Shown()[0].text, "The file '" + path + "' can not be found.");
}

}  // namespace
}  // namespace marquill::flex
