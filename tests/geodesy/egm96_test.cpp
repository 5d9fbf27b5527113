#include "geodesy/tools/egm96.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "geodesy/tool_fixture.h"

namespace marquill {
namespace {

using platform::JoinPath;

class Egm96Test : public test::ToolRunTest {
 protected:
  // The stand-in's geoid height: latitude / 10 m, written with 3 decimals.
  static double Height(double latitude) { return std::round(latitude * 100) / 1000; }

  // One output line in fixed columns of 14, 14 and 12 characters; 282.75 becomes " 282.750000000".
  // The height is passed as text so that a test chooses its exact digits.
  static std::string Line(double latitude, double eastLongitude, const char* height) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%14.9f%14.9f%12s", latitude, eastLongitude, height);
    return buffer;
  }
};

TEST_F(Egm96Test, PointsWithCoordinatesGetHeightsAndTheModelInTheirUnits) {
  const std::string folder = Install("NGA/EGM96", "F477.EXE");
  test::WriteBytes(JoinPath(folder, "EGM96.BAT"), "left from elsewhere");
  SurveyPoint feet = Point("F", 10.5, 0);
  feet.Longitude = 283.5 * kDegreesToRadians;
  feet.LongitudeDirection = "E";
  feet.VerticalUnits = "U.S. Survey Feet";
  // This point stands second on purpose. The second output line belongs to the third point, so
  // pairing by plain index would give the heights to the wrong points.
  SurveyPoint unsent = Point("U", 0, 0);
  unsent.Latitude = NoValue;
  unsent.GeoidHeight = 4;
  unsent.GeoidModel = "GEOID09";
  SurveyPoint south = Point("S", 0, 10);
  south.Latitude = 33.25 * kDegreesToRadians;
  south.LatitudeDirection = "S";
  Points() = {Point("A", 38.5, 77.25), unsent, feet, south};

  ASSERT_TRUE(EGM96_RUN_GeoidHeights());
  EXPECT_TRUE(script_.Shown().empty());
  EXPECT_DOUBLE_EQ(Points()[0].GeoidHeight, Height(38.5));
  EXPECT_EQ(Points()[0].GeoidModel, "EGM96");
  EXPECT_EQ(Points()[1].GeoidHeight, 4);
  EXPECT_EQ(Points()[1].GeoidModel, "GEOID09");
  // The height comes back in meters and is stored in the point's vertical units: 10.5 degrees
  // gives 1.05 m, or about 3.445 feet.
  EXPECT_DOUBLE_EQ(Points()[2].GeoidHeight, Height(10.5) * 3.2808333333333333);
  // A south latitude is sent negative, so 33.25 S gives -3.325 m.
  EXPECT_DOUBLE_EQ(Points()[3].GeoidHeight, Height(-33.25));
  EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"F477.EXE", "STANDIN.LOG"}));
  EXPECT_EQ(Log(folder), "F477 | " + folder + "\n");
  EXPECT_EQ(platform::CurrentFolder(), program_);
}

TEST_F(Egm96Test, TheInputFileSendsLongitudesEastPositive) {
  const std::string folder = JoinPath(program_, "NGA/EGM96");
  std::filesystem::create_directories(folder);
  const ToolFrame frame{"EGM96 Error", folder, "F477"};
  SurveyPoint unsent = Point("U", 0, 0);
  // One missing coordinate is enough to leave a point out.
  unsent.Longitude = NoValue;
  ASSERT_TRUE(EGM96_WRITE_InputFile(frame, {Point("A", 38.5, 77.25), unsent, Point("B", 1, 0.5)}));
  // West longitudes become 360 minus the value: 77.25 gives 282.75 and 0.5 gives 359.5.
  EXPECT_EQ(test::ReadBytes(JoinPath(folder, "INPUT.DAT")),
            "38.500000000 282.750000000\n1.000000000 359.500000000\n");
}

TEST_F(Egm96Test, LinesThatDoNotPairWithTheSentPointsChangeNothing) {
  const std::string folder = Install("NGA/EGM96", "f477");
  const std::string mismatch = "An error occurred while computing EGM96 Geoid Heights.";
  const std::pair<const char*, std::string> cases[] = {
      {"drop", "F477 gave fewer lines than points were sent.  " + mismatch},
      {"repeat", "F477 gave more lines than points were sent.  " + mismatch},
      {"reverse", mismatch},
      {"badfield", "The geoid height '1x5' in OUTF477.DAT of f477 is not a number."},
      {"nothing", "The program 'f477' left no file 'OUTF477.DAT' in '" + folder + "'."}};
  for (const auto& [request, message] : cases) {
    SCOPED_TRACE(request);
    script_.Clear();
    test::ScopedVariable use("MARQUILL_NGS_STANDIN", request);
    Points() = {Point("A", 35, 80), Point("B", 36, 81)};
    const std::vector<SurveyPoint> before = Points();
    EXPECT_FALSE(EGM96_RUN_GeoidHeights());
    EXPECT_EQ(Points(), before);
    ASSERT_EQ(script_.Shown().size(), 1u);
    EXPECT_EQ(script_.Shown()[0].title, "EGM96 Error");
    EXPECT_EQ(script_.Shown()[0].text, message);
  }
  // The failed runs also clear away their input and output files.
  EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"STANDIN.LOG", "f477"}));

  script_.Clear();
  std::filesystem::remove(JoinPath(folder, "f477"));
  EXPECT_FALSE(EGM96_RUN_GeoidHeights());
  ASSERT_EQ(script_.Shown().size(), 1u);
  EXPECT_EQ(script_.Shown()[0].text,
            "Can not compute Geoid heights.  The required file(s) can not be found.");
}

TEST_F(Egm96Test, HandMadeLinesPairWithinAHundredMillionthOfARadian) {
  const std::string folder = JoinPath(program_, "NGA/EGM96");
  std::filesystem::create_directories(folder);
  const ToolFrame frame{"EGM96 Error", folder, "F477"};
  // Written with nine decimals this is 38.500000286, which still pairs with 38.5; the other value,
  // 38.500001146, is beyond the limit of 1e-8 radian.
  const double nearby = 38.5 + 5e-9 * kRadiansToDegrees;  // 5e-9 radian away
  const double apart = 38.5 + 2e-8 * kRadiansToDegrees;
  // Carriage returns and a blank last line must not count as extra points.
  test::WriteBytes(JoinPath(folder, "OUTF477.DAT"),
                   Line(nearby, 282.75, "-33.125") + "\r\n" + Line(0.25, 0.5, "2") + "\r\n\r\n");
  std::vector<SurveyPoint> points{Point("A", 38.5, 77.25), Point("B", 0.25, 359.5)};
  ASSERT_TRUE(EGM96_READ_OutputFile(frame, points));
  EXPECT_DOUBLE_EQ(points[0].GeoidHeight, -33.125);
  EXPECT_DOUBLE_EQ(points[1].GeoidHeight, 2);

  test::WriteBytes(JoinPath(folder, "OUTF477.DAT"), Line(apart, 282.75, "1") + "\n");
  points = {Point("A", 38.5, 77.25)};
  EXPECT_FALSE(EGM96_READ_OutputFile(frame, points));
  ASSERT_EQ(script_.Shown().size(), 1u);
  EXPECT_EQ(script_.Shown()[0].text, "An error occurred while computing EGM96 Geoid Heights.");
}

}  // namespace
}  // namespace marquill
