#include "geodesy/tools/htdp.h"

#include <gtest/gtest.h>

#include "geodesy/tool_fixture.h"
#include "platform/modal_forms.h"

namespace marquill {
namespace {

using platform::JoinPath;

// Left in the folder after a good run and removed after a failed one, unlike GEOCON and the geoid
// tool, which clear up in both cases.
const std::vector<std::string> kWorkFiles{"htdp.bat", "htdp.con", "htdp.inp", "htdp.out", "junk"};

class HtdpTest : public test::ToolRunTest {
 protected:
  SurveyPoint Geo(const std::string& name, double latitude, double westLongitude,
                  double ellipsoidHeight) {
    SurveyPoint point = Point(name, latitude, westLongitude);
    point.EllipsoidHeight = ellipsoidHeight;
    return point;
  }
  // The dialog answers OK with these dates.
  void QueueDates(const char* in = "1,1,2010", const char* out = "12,31,2014") {
    // An answer serves one showing of the dialog, so loops have to queue a new one on each pass.
    forms_.Queue(kHTDPDatesForm,
                 platform::FormAnswer{true, {{kHTDPDateInField, in}, {kHTDPDateOutField, out}}});
  }
  std::string Message() const {
    return script_.Shown().empty() ? std::string("(none)") : script_.Shown()[0].text;
  }
  // Sorted so that it can be compared with FilesIn; capitals come before small letters, as in
  // STANDIN.LOG before htdp.
  static std::vector<std::string> With(std::vector<std::string> files,
                                       std::initializer_list<const char*> more) {
    files.insert(files.end(), more.begin(), more.end());
    std::sort(files.begin(), files.end());
    return files;
  }

  platform::ScriptedForms forms_;
  // Must follow forms_, which it refers to, so that it is destroyed before it.
  platform::ScopedModalForms useForms_{forms_};
};

TEST_F(HtdpTest, WorkFilesCarryTheDatesAndOneLinePerPoint) {
  EXPECT_EQ(HTDP_FORMAT_Date(2010, 1, 1), "1,1,2010");
  EXPECT_EQ(HTDP_FORMAT_Date(2014, 12, 31), "12,31,2014");
  const ToolFrame frame{"HTDP Error", program_, "htdp"};
  ASSERT_TRUE(HTDP_WRITE_ConFile(frame, "1,1,2010", "1,8,2014"));
  EXPECT_EQ(test::ReadBytes(JoinPath(program_, "htdp.con")),
            "\n4\nhtdp.out\n1\n9\n1\n1,1,2010\n1\n1,8,2014\n3\nhtdp.inp\n0\n");
  ASSERT_TRUE(HTDP_WRITE_BatFile(frame));
  // The old output is deleted first, so a run that writes nothing is noticed instead of yielding
  // earlier results.
  EXPECT_EQ(test::ReadBytes(JoinPath(program_, "htdp.bat")),
            "rm -f 'htdp.out'\nrm -f 'junk'\n'./htdp' <htdp.con >junk\n");
  SurveyPoint east = Geo("E \"quoted\"", 10, 0, 10);
  // Becomes 360 - 283.5 = 76.5 in the input line, as longitudes are written west positive. The
  // height of 10 ft goes as 3.048 m, and the double quotes in the name turn into single ones
  // because the name is itself enclosed in double quotes.
  east.Longitude = 283.5 * kDegreesToRadians;
  east.LongitudeDirection = "E";
  east.VerticalUnits = "International Feet";
  ASSERT_TRUE(HTDP_WRITE_InpFile(frame, {Geo("BM12", 38.5, 77.25, 12.5), east}));
  EXPECT_EQ(test::ReadBytes(JoinPath(program_, "htdp.inp")),
            "38.500000000,77.250000000,12.5,\"BM12\"\n"
            "10.000000000,76.500000000,3.048,\"E 'quoted'\"\n");
}

TEST_F(HtdpTest, EveryPointMovesAndTheWorkFilesStayForALook) {
  const std::string folder = Install("NGS/HTDP", "HTDP.EXE");
  SurveyPoint east = Geo("E", 39, 0, 100);
  // 282 degrees east, the same meridian as 78 west.
  east.Longitude = (360 - 78) * kDegreesToRadians;
  east.LongitudeDirection = "E";
  SurveyPoint feet = Geo("F", 40, 79, 1000);
  feet.VerticalUnits = "U.S. Survey Feet";
  Points() = {Geo("A", 38, 77, 10), east, feet};
  const std::vector<SurveyPoint> before = Points();
  QueueDates();
  ASSERT_TRUE(HTDP_RUN_Transformation("HTDP 3.2.3 NAD 83 (2007/2011/CORS) to WGS 84 (G1674)"))
      << Message();
  EXPECT_TRUE(script_.Shown().empty());
  const double second = kDegreesToRadians / 3600;
  // The stand-in moves 0.5" north and 0.25" west and raises by 1.234 m.
  EXPECT_NEAR(Points()[0].Latitude, before[0].Latitude + 0.5 * second, 1e-12);
  EXPECT_NEAR(Points()[0].Longitude, before[0].Longitude + 0.25 * second, 1e-12);
  EXPECT_NEAR(Points()[0].EllipsoidHeight, 11.234, 1e-9);
  EXPECT_EQ(Points()[1].LongitudeDirection, "E");
  // The point keeps its letter E, so a shift to the west lowers its longitude.
  EXPECT_NEAR(Points()[1].Longitude, before[1].Longitude - 0.25 * second, 1e-11);
  // 1000 ft went as 304.8006096... m and came back as 306.035 m.
  EXPECT_NEAR(Points()[2].EllipsoidHeight, 306.035 * 3.2808333333333333, 1e-9);
  EXPECT_EQ(FilesIn(folder), With(kWorkFiles, {"HTDP.EXE", "STANDIN.LOG"}));
  EXPECT_EQ(Log(folder), "HTDP | " + folder + "\n");
  EXPECT_EQ(platform::CurrentFolder(), program_);
}

TEST_F(HtdpTest, BlocksReachTheirPointsByNameRoundThePointsOnce) {
  Install("NGS/HTDP", "htdp");
  // "blanks": angles padded with blanks, and a last block whose unread lines are blank.
  for (const char* request : {"reverse", "east lowercase", "blanks", "reverse blanks"}) {
    SCOPED_TRACE(request);
    test::ScopedVariable use("MARQUILL_NGS_STANDIN", request);
    // Two points share the name X, so a name alone does not settle which point a block belongs to.
    // A point that has its block must not take a second one, or the other X would be left without.
    Points() = {Geo("X", 30, 90, 1), Geo("Y", 31, 91, 2), Geo("X", 32, 92, 3)};
    const std::vector<SurveyPoint> before = Points();
    QueueDates();
    ASSERT_TRUE(HTDP_RUN_Transformation("HTDP")) << Message();
    EXPECT_NEAR(Points()[1].EllipsoidHeight, 2 + 1.234, 1e-9);
    EXPECT_NEAR(Points()[1].Latitude, before[1].Latitude + 0.5 * kDegreesToRadians / 3600, 1e-12);
    // The two X points each take one X block: in reverse order each the other's.
    std::vector<double> heights{Points()[0].EllipsoidHeight, Points()[2].EllipsoidHeight};
    // Which X gets which block depends on the order of the output, so the heights are compared as
    // a set.
    std::sort(heights.begin(), heights.end());
    EXPECT_NEAR(heights[0], 1 + 1.234, 1e-9);
    EXPECT_NEAR(heights[1], 3 + 1.234, 1e-9);
    // The "east lowercase" output must be turned back to the direction that the points had before.
    for (const SurveyPoint& point : Points()) EXPECT_EQ(point.LongitudeDirection, "W");
  }
}

TEST_F(HtdpTest, AnyFaultyBlockDisregardsTheWholeTransformation) {
  const std::string folder = Install("NGS/HTDP", "htdp");
  const std::string notAll =
      "Transformation was not successful for all points.  Transformation disregarded.";
  // The first three faults are met while a block is being read. The next three leave readable
  // blocks that do not match the points one to one: an unknown name, a missing block, or one given
  // twice.
  const std::pair<const char*, std::string> cases[] = {
      {"badlabel", "Error reading transformed points."},
      {"cut", "Error reading transformed points."},
      {"badletter", "Invalid transformed latitiude direction 'Q'.  Transformation disregarded."},
      {"stranger", notAll},
      {"drop", notAll},
      {"repeat", notAll},
      {"nothing", "An error occurred.  Points could not be transformed."},
  };
  for (const auto& [request, message] : cases) {
    SCOPED_TRACE(request);
    script_.Clear();
    test::ScopedVariable use("MARQUILL_NGS_STANDIN", request);
    Points() = {Geo("A", 30, 90, 1), Geo("B", 31, 91, 2)};
    const std::vector<SurveyPoint> before = Points();
    QueueDates();
    EXPECT_FALSE(HTDP_RUN_Transformation("HTDP"));
    EXPECT_EQ(Points(), before);
    EXPECT_EQ(Message(), message);
    EXPECT_EQ(script_.Shown()[0].title, "HTDP Error");
    EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"STANDIN.LOG", "htdp"}));
  }
}

TEST_F(HtdpTest, NothingRunsWithoutDatesOrWithAPointMissingItsHeight) {
  const std::string folder = Install("NGS/HTDP", "htdp");
  Points() = {Geo("A", 30, 90, 1), Geo("NO HEIGHT", 31, 91, NoValue)};
  const std::vector<SurveyPoint> before = Points();
  // The dates are asked for before the points are checked, so this run uses up an answer even
  // though it fails for the missing height.
  QueueDates();
  EXPECT_FALSE(HTDP_RUN_Transformation("HTDP"));
  EXPECT_EQ(Message(),
            "Point 'NO HEIGHT' is missing either Latitude, Longitude, or Ellipsoid Height.  Can "
            "not transform between reference frames.");

  script_.Clear();
  Points()[1].EllipsoidHeight = 5;
  // A default answer is not an accepted one and stands for Cancel.
  forms_.Queue(kHTDPDatesForm, platform::FormAnswer{});
  EXPECT_FALSE(HTDP_RUN_Transformation("HTDP"));
  ASSERT_EQ(script_.Shown().size(), 1u);
  EXPECT_EQ(script_.Shown()[0].title, "HTDP Aborted");
  EXPECT_EQ(script_.Shown()[0].text, "HTDP Transformation aborted.");
  EXPECT_EQ(Log(folder), "");
  EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"htdp"});

  script_.Clear();
  // With the program gone the run ends before the dialog, so no answer is queued for it.
  std::filesystem::remove(JoinPath(folder, "htdp"));
  EXPECT_FALSE(HTDP_RUN_Transformation("HTDP"));
  EXPECT_EQ(Message(), "HTDP can not be executed.");
  // Both queued answers were used, by the first two runs.
  EXPECT_EQ(forms_.PendingAnswers(), 0u);
  EXPECT_EQ(forms_.ShownForms().size(), 2u) << "no dates asked for without the program";
}

TEST_F(HtdpTest, HandMadeBlocksAreReadByTheirColumns) {
  const ToolFrame frame{"HTDP Error", program_, "htdp"};
  std::string out;
  // The reader skips seven heading lines before the first block.
  for (int i = 0; i < 7; ++i) out += "heading\r\n";
  // Builds an angle line: label padded to 35 columns, value right-aligned in the next 16, then the
  // direction letter. The value may have at most 16 characters, since the padding is an unsigned
  // difference.
  const auto line = [](const char* label, const char* value, const char* letter) {
    std::string text = std::string("  ") + label;
    text.resize(35, ' ');
    std::string field = value;
    field.insert(0, 16 - field.size(), ' ');
    return text + field + letter;
  };
  // The height field is 18 columns wide, two more than an angle, and is followed by the unit
  // letter.
  std::string height = "  ELLIP. HT.";
  height.resize(35, ' ');
  out += "  B  \r\n" + line("LATITUDE", "12 30 15.12345", "S") + "\r\n" +
         line("LONGITUDE", "1 2 3.5", "E") + "\r\n" + height + "           -10.125i\r\n" +
         "x\r\ny\r\nz\r\n\r\n";
  // This block ends its lines with a bare newline and the file with an extra empty line, both of
  // which have to be accepted.
  out += "A\n" + line("LATITUDE", "38 0 0", "N") + "\n" + line("LONGITUDE", "77 0 0", "W") + "\n" +
         height + "                12M\nx\ny\nz\n\n\n";
  test::WriteBytes(JoinPath(program_, "htdp.out"), out);
  // B comes first in the output but second here, so the blocks must be placed by name.
  std::vector<SurveyPoint> points{Geo("A", 0, 0, 0), Geo("B", 0, 0, 0)};
  ASSERT_TRUE(HTDP_READ_OutFile(frame, points)) << Message();
  // A south latitude is stored as a negative angle.
  EXPECT_NEAR(points[1].Latitude, -(12 + 30 / 60.0 + 15.12345 / 3600) * kDegreesToRadians, 1e-15);
  // 1 2 3.5 east is 1.034306 degrees, which counted to the west is 358.965694.
  EXPECT_NEAR(points[1].Longitude, kFullTurn - (1 + 2 / 60.0 + 3.5 / 3600) * kDegreesToRadians,
              1e-14);
  // The letter i marks feet, converted at 0.3048 m, while M leaves the 12 as it is.
  EXPECT_DOUBLE_EQ(points[1].EllipsoidHeight, -10.125 * 0.3048);
  EXPECT_NEAR(points[0].Latitude, 38 * kDegreesToRadians, 1e-15);
  EXPECT_DOUBLE_EQ(points[0].EllipsoidHeight, 12);
}

}  // namespace
}  // namespace marquill
