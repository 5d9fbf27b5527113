#include "geodesy/tools/vertcon.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geodesy/tool_fixture.h"
#include "model/distances.h"

namespace marquill {
namespace {

using platform::JoinPath;

class VertconTest : public test::ToolRunTest {
 protected:
  // Creates the tool folder but puts no program in it, which is enough for the steps that only
  // write or read files.
  ToolFrame HandFrame() {
    const std::string folder = JoinPath(program_, "NGS/VERTCON");
    std::filesystem::create_directories(folder);
    return ToolFrame{"Vertcon Error", folder, "vertcon"};
  }
  // The stand-in's shift: latitude / 100 m, written with 3 decimals.
  static double Shift(double latitude) { return std::round(latitude * 10) / 1000; }
};

TEST_F(VertconTest, WorkFilesHoldTheAnswersTheScriptAndOneLinePerPointWithCoordinates) {
  const ToolFrame frame = HandFrame();
  SurveyPoint east = Point("E1", 10, 0);
  // 283.5 degrees east is 360 - 283.5 = 76.5 degrees west, the longitude expected in the input
  // file.
  east.Longitude = 283.5 * kDegreesToRadians;
  east.LongitudeDirection = "E";
  SurveyPoint south = Point("S1", 0, 1);
  south.Latitude = 12.25 * kDegreesToRadians;
  // The angle itself stays positive; the letter S is what makes the file say -12.25.
  south.LatitudeDirection = "S";
  SurveyPoint noCoordinates = Point("NONE", 0, 0);
  // One missing coordinate is enough to leave the point out, so four points give three lines.
  noCoordinates.Latitude = NoValue;
  const std::vector<SurveyPoint> points{Point("BM12", 38.5, 77.25), east, noCoordinates, south};

  ASSERT_TRUE(Vertcon_WRITE_ConFile(frame));
  ASSERT_TRUE(Vertcon_WRITE_BatFile(frame));
  ASSERT_TRUE(Vertcon_WRITE_InpFile(frame, points));
  EXPECT_EQ(test::ReadBytes(JoinPath(frame.toolFolder, "vertcon.con")),
            "Y\n2\nvertcon.inp\nN\nvertcon.out\n");
  // The old output is deleted before the program starts, so a program that writes nothing can not
  // leave an earlier run's file to be read as its own.
  EXPECT_EQ(test::ReadBytes(JoinPath(frame.toolFolder, "vertcon.bat")),
            "rm -f 'vertcon.out'\nrm -f 'junk'\n'./vertcon' oht <vertcon.con >junk\n");
  EXPECT_EQ(test::ReadBytes(JoinPath(frame.toolFolder, "vertcon.inp")),
            "38.500000000 77.250000000" + std::string(16, ' ') + "BM12\n" +
                "10.000000000 76.500000000" + std::string(16, ' ') + "E1\n" +
                "-12.250000000 1.000000000" + std::string(16, ' ') + "S1\n");
}

TEST_F(VertconTest, ShiftsReachTheirPointsInTheirUnitsBothWaysAndNoWorkFileStays) {
  // Installed in capitals with an extension here, and in small letters with or without one in
  // other tests; the runner has to find each form.
  const std::string folder = Install("NGS/VERTCON", "VERTCON.EXE");
  SurveyPoint feet = Point("F1", 40.125, 100.5, 1000);
  feet.VerticalUnits = "U.S. Survey Feet";
  // This point has coordinates but no elevation: the shift must not be added to the NoValue
  // marker.
  SurveyPoint noHeight = Point("NH", 41, 101);
  SurveyPoint noCoordinates = Point("NC", 0, 0, 50);
  noCoordinates.Longitude = NoValue;
  Points() = {Point("BM12", 38.5, 77.25, 100), feet, noHeight, noCoordinates};
  const std::vector<SurveyPoint> before = Points();

  ASSERT_TRUE(Vertcon_RUN_Transformation(true))
      << (script_.Shown().empty() ? "" : script_.Shown()[0].text);
  EXPECT_DOUBLE_EQ(Points()[0].Elevation, 100 + Shift(38.5));
  // The shift is in meters and the height in feet: round(401.25) / 1000 = 0.401 m, times 3.28083
  // is about 1.3156 ft.
  EXPECT_DOUBLE_EQ(Points()[1].Elevation, 1000 + Shift(40.125) * 3.2808333333333333);
  EXPECT_EQ(Points()[2].Elevation, NoValue);
  EXPECT_EQ(Points()[3].Elevation, 50);
  EXPECT_EQ(Points()[0].Latitude, before[0].Latitude);
  EXPECT_EQ(Points()[0].EllipsoidHeight, before[0].EllipsoidHeight);

  // Starts from the heights the first run left and takes the same shifts off again, so the points
  // return to their first values within rounding.
  ASSERT_TRUE(Vertcon_RUN_Transformation(false));
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_NEAR(Points()[i].Elevation, before[i].Elevation, 1e-9) << i;
  }
  EXPECT_TRUE(script_.Shown().empty());
  EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"STANDIN.LOG", "VERTCON.EXE"}));
  EXPECT_EQ(Log(folder), "VERTCON oht | " + folder + "\nVERTCON oht | " + folder + "\n");
  EXPECT_EQ(platform::CurrentFolder(), program_);
}

TEST_F(VertconTest, PointsSharingANameEachTakeOneLineOfThatName) {
  Install("NGS/VERTCON", "vertcon");
  // Shares the name X but has no latitude. Matching by name alone would hand it the first X line
  // and move the other points on by one.
  SurveyPoint unsent = Point("X", 0, 0, 7);
  unsent.Latitude = NoValue;
  const std::vector<SurveyPoint> before{unsent, Point("X", 30, 90, 1), Point("Y", 31, 90, 2),
                                        Point("X", 32, 90, 3), Point("X", 33, 90, 4)};
  const std::vector<double> xShifts{Shift(30), Shift(32), Shift(33)};
  const std::size_t xPoints[] = {1, 3, 4};
  for (const char* order : {"", "reverse"}) {
    SCOPED_TRACE(order);
    test::ScopedVariable request("MARQUILL_NGS_STANDIN", order);
    Points() = before;
    ASSERT_TRUE(Vertcon_RUN_Transformation(true));
    EXPECT_EQ(Points()[0].Elevation, 7) << "never sent, so it takes no line";
    // Y is the only point of its name, so it gets 0.31 in either order.
    EXPECT_NEAR(Points()[2].Elevation, 2 + Shift(31), 1e-9);
    // Lines in input order reach their own points; in any other order each point
    // of the name still takes exactly one line of it, never one twice.
    std::vector<double> taken;
    for (std::size_t i : xPoints) taken.push_back(Points()[i].Elevation - before[i].Elevation);
    if (std::string(order).empty()) {
      for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(taken[k], xShifts[k], 1e-9) << k;
    }
    // Sorting drops which point took which line: 0.33, 0.32, 0.30 becomes the expected 0.30, 0.32,
    // 0.33, while a line used twice would show as a repeated value.
    std::sort(taken.begin(), taken.end());
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(taken[k], xShifts[k], 1e-9) << k;
  }
}

TEST_F(VertconTest, AFailedRunNamesItsCauseAndChangesNoPoint) {
  const std::string folder = Install("NGS/VERTCON", "vertcon.exe");
  SurveyPoint noUnits = Point("U", 36, 80, 5);
  noUnits.VerticalUnits = "";
  struct Case {
    const char* request;
    bool withUnitlessPoint;
    std::string message;
  };
  // In the 'drop' case A and B have good shifts and only C has none, yet A and B must keep their
  // old heights: no height may change until every sent point has its shift.
  const Case cases[] = {
      {"drop", false, "VERTCON gave no height shift for point 'C'.  No height was changed."},
      {"badfield", false, "The height shift '1x5' in vertcon.out of vertcon.exe is not a number."},
      {"nothing", false,
       "The program 'vertcon.exe' left no file 'vertcon.out' in '" + folder + "'."},
      {"", true,
       "The heights of point 'U' are held in '', which the height shift can not be given in."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    script_.Clear();
    test::ScopedVariable request("MARQUILL_NGS_STANDIN", c.request);
    Points() = {Point("A", 35, 80, 1), Point("B", 35.5, 80, 2), Point("C", 36, 80, 3)};
    // Added last, so the three points before it could be shifted if units were checked only as
    // each height is changed.
    if (c.withUnitlessPoint) Points().push_back(noUnits);
    const std::vector<SurveyPoint> before = Points();
    EXPECT_FALSE(Vertcon_RUN_Transformation(true));
    EXPECT_EQ(Points(), before);
    ASSERT_EQ(script_.Shown().size(), 1u);
    EXPECT_EQ(script_.Shown()[0].title, "Vertcon Error");
    EXPECT_EQ(script_.Shown()[0].text, c.message);
    EXPECT_EQ(script_.Shown()[0].icon, platform::Icon::Exclamation);
    // Work files go after a failure as well. The log stays from one case to the next, so this
    // listing does not tell whether the program ran in a later case.
    EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"STANDIN.LOG", "vertcon.exe"}));
  }
}

TEST_F(VertconTest, AMissingProgramWritesNothingAndSaysSo) {
  const std::string folder = JoinPath(program_, "NGS/VERTCON");
  std::filesystem::create_directories(folder);
  // This old output must be neither read nor deleted: the missing program is noticed before any
  // file is touched.
  test::WriteBytes(JoinPath(folder, "vertcon.out"), "stale");
  Points() = {Point("A", 35, 80, 1)};
  EXPECT_FALSE(Vertcon_RUN_Transformation(true));
  ASSERT_EQ(script_.Shown().size(), 1u);
  EXPECT_EQ(script_.Shown()[0].title, "Vertcon Error");
  EXPECT_EQ(script_.Shown()[0].text,
            "Can not perform Vertcon conversions.  The required file(s) can not be found.");
  EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"vertcon.out"});
  EXPECT_EQ(Points()[0].Elevation, 1);
}

TEST_F(VertconTest, HandMadeOutputLinesAreReadByTheirColumns) {
  const ToolFrame frame = HandFrame();
  // Heading first; the shift in characters 33-39, the name from 41 on; any line end.
  const std::string lead = "  38.500000000   77.250000000   ";
  // With 32 characters in front, the seven of ' -0.123' fill columns 33 to 39, a blank takes 40
  // and the name starts at 41.
  ASSERT_EQ(lead.size(), 32u);
  // The capitals in the file name check that the output is found whatever its case. The name with
  // a blank matches no point and is passed over without failing the read.
  test::WriteBytes(JoinPath(frame.toolFolder, "VERTCON.OUT"),
                   "heading that is never a point   -9.999 BM12\r\n" + lead + " -0.123 BM12  \n" +
                       lead + "  0.050 OTHER\r\n" + lead + "  1.000 NOT SENT\n\n");
  std::vector<SurveyPoint> points{Point("BM12", 38.5, 77.25, 10), Point("OTHER", 39, 78, 20)};
  // false takes the shift off: 10 - (-0.123) = 10.123 and 20 - 0.050 = 19.95.
  ASSERT_TRUE(Vertcon_READ_OutFile(frame, false, points));
  EXPECT_DOUBLE_EQ(points[0].Elevation, 10.123);
  EXPECT_DOUBLE_EQ(points[1].Elevation, 19.95);
}

}  // namespace
}  // namespace marquill
