#include "geodesy/tools/geoid.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geodesy/tool_fixture.h"

namespace marquill {
namespace {

using platform::JoinPath;

class GeoidTest : public test::ToolRunTest {
 protected:
  // The stand-in's geoid height: -west longitude / 10 m, written with 3 decimals.
  static double Height(double westLongitude) { return -std::round(westLongitude * 100) / 1000; }
};

TEST_F(GeoidTest, ModelsHaveTheirCodesAndAnUnknownOneRunsNothing) {
  // The codes cannot be computed from the model's number: GEOID06 is 5 and GEOID09 is 7. Names
  // must match exactly, including case, and an unknown one gives an empty code.
  const std::pair<const char*, const char*> codes[] = {
      {"GEOID99", "1"},   {"GEOID03", "3"}, {"GEOID06", "5"}, {"GEOID09", "7"},
      {"GEOID12A", "12"}, {"geoid09", ""},  {"GEOID12", ""}};
  for (const auto& [model, code] : codes) EXPECT_EQ(Geoid_GET_ModelCode(model), code) << model;

  const std::string folder = Install("NGS/GEOID", "intg.exe");
  ToolFrame frame{"Geoid Height Error", folder, "intg.exe"};
  ASSERT_TRUE(Geoid_WRITE_ConFile(frame, "GEOID09"));
  ASSERT_TRUE(Geoid_WRITE_BatFile(frame));
  // The model's code, here 7, is the one line that depends on the model.
  EXPECT_EQ(test::ReadBytes(JoinPath(folder, "geoid.con")),
            "\n\n\n7\n\n2\n2\n2\ngeoid.inp\ngeoid.out\n");
  // Old output is removed before the program starts, so a run that fails cannot leave an earlier
  // result to be read as new.
  EXPECT_EQ(test::ReadBytes(JoinPath(folder, "geoid.bat")),
            "rm -f 'geoid.out'\nrm -f 'junk'\n'./intg.exe' <geoid.con >junk\n");

  Points() = {Point("A", 35, 80, 1)};
  EXPECT_FALSE(Geoid_RUN_Intg("GEOID96 NAD 83 to NAVD 88"));
  ASSERT_EQ(script_.Shown().size(), 1u);
  EXPECT_EQ(script_.Shown()[0].title, "Unknown Geoid Model");
  EXPECT_EQ(script_.Shown()[0].text, "Unknown geoid model 'GEOID96'.");
  EXPECT_EQ(Log(folder), "") << "no run";
  // The geoid.con and geoid.bat written directly above are gone too, so even a refused run clears
  // the work files.
  EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"intg.exe"});
}

TEST_F(GeoidTest, AModelGivesGeoidHeightsAndAMethodDerivesTheOtherHeight) {
  const std::string folder = Install("NGS/GEOID", "INTG");
  SurveyPoint feet = Point("F", 36, 81, 100);
  feet.VerticalUnits = "International Feet";
  feet.EllipsoidHeight = 50;
  SurveyPoint unsent = Point("U", 0, 0, 9);
  // A point without a longitude cannot be interpolated. It is left out of the input and does not
  // make the run fail.
  unsent.Longitude = NoValue;
  unsent.EllipsoidHeight = 8;
  const std::vector<SurveyPoint> before{Point("A", 35, 80, 1), feet, unsent};

  Points() = before;
  ASSERT_TRUE(Geoid_RUN_Intg("GEOID12A"));
  // Height(80) is -round(8000) / 1000 = -8 m.
  EXPECT_DOUBLE_EQ(Points()[0].GeoidHeight, Height(80));
  EXPECT_EQ(Points()[0].GeoidModel, "GEOID12A");
  // The program's -8.1 m is stored as about -26.575, since the point is in feet.
  EXPECT_DOUBLE_EQ(Points()[1].GeoidHeight, Height(81) * 3.280839895);
  EXPECT_EQ(Points()[2].GeoidHeight, NoValue);
  EXPECT_EQ(Points()[2].GeoidModel, "");
  EXPECT_EQ(Points()[0].Elevation, 1) << "a bare model changes no other height";

  Points() = before;
  ASSERT_TRUE(Geoid_RUN_Intg("GEOID09 NAD 83 to NAVD 88"));
  // The elevation of 1 is replaced by NoValue: a derived height that cannot be computed is
  // cleared, so no old value passes for a result.
  EXPECT_EQ(Points()[0].Elevation, NoValue) << "no ellipsoid height";
  // 50 - (-26.575) gives about 76.575 ft.
  EXPECT_DOUBLE_EQ(Points()[1].Elevation, 50 - Height(81) * 3.280839895);
  EXPECT_EQ(Points()[2].Elevation, NoValue) << "not sent, so no geoid height";

  Points() = before;
  ASSERT_TRUE(Geoid_RUN_Intg("GEOID03 NAVD 88 to NAD 83"));
  // The other direction adds: 1 + (-8) = -7 m.
  EXPECT_DOUBLE_EQ(Points()[0].EllipsoidHeight, 1 + Height(80));
  EXPECT_EQ(Points()[0].GeoidModel, "GEOID03");
  EXPECT_TRUE(script_.Shown().empty());
  EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"INTG", "STANDIN.LOG"}));
  EXPECT_EQ(platform::CurrentFolder(), program_);
}

TEST_F(GeoidTest, ConvertingHeightsFollowsTheSourceDatum) {
  struct Case {
    const char* method;
    double elevation, ellipsoid, geoid;
    double wantElevation, wantEllipsoid;
  };
  // Elevation is ellipsoid height minus geoid height: 20.5 - (-30.25) = 50.75, and the reverse
  // adds. The source height is never changed, and a missing source or geoid height makes the
  // target NoValue, even where it held a number such as 5 or 1.
  const Case cases[] = {
      {"GEOID09 NAD 83 to NAVD 88", 5, 20.5, -30.25, 50.75, 20.5},
      {"GEOID09 NAD 83 to NAVD 88", 5, NoValue, -30.25, NoValue, NoValue},
      {"GEOID09 NAD 83 to NAVD 88", 5, 20.5, NoValue, NoValue, 20.5},
      {"GEOID99 NAVD 88 to NAD 83", 50.75, 1, -30.25, 50.75, 20.5},
      {"GEOID99 NAVD 88 to NAD 83", NoValue, 1, -30.25, NoValue, NoValue},
      {"GEOID12A NAD 83 to NAVD 88", 5, 20.5, -30.25, 50.75, 20.5},
      {"GEOID12A NAVD 88 to NAD 83", 50.75, 1, -30.25, 50.75, 20.5},
  };
  for (const Case& c : cases) {
    std::vector<SurveyPoint> points{Point("P", 30, 90, c.elevation)};
    points[0].EllipsoidHeight = c.ellipsoid;
    points[0].GeoidHeight = c.geoid;
    ASSERT_TRUE(Geoid_CONVERT_Heights(c.method, points)) << c.method;
    // Exact comparison works because .25, .5 and .75 have exact binary forms.
    EXPECT_EQ(points[0].Elevation, c.wantElevation) << c.method;
    EXPECT_EQ(points[0].EllipsoidHeight, c.wantEllipsoid) << c.method;
  }
  Points() = {Point("P", 30, 90, 1)};
  // Without a list the function works on the shared Points().
  EXPECT_FALSE(Geoid_CONVERT_Heights("GEOID09 NGVD 29 to NAVD 88"));
  ASSERT_EQ(script_.Shown().size(), 1u);
  EXPECT_EQ(script_.Shown()[0].title, "Aborting Datum Transformation");
  EXPECT_EQ(script_.Shown()[0].text,
            "Can not perform vertical datum transformation 'GEOID09 NGVD 29 to NAVD 88'.");
  EXPECT_EQ(Points()[0].Elevation, 1);
}

TEST_F(GeoidTest, AFailedRunKeepsEveryHeightIncludingGeoidHeightsAlreadyRead) {
  const std::string folder = Install("NGS/GEOID", "intg");
  // The three faults are a point without a result, a field that is no number, and no output at
  // all.
  const std::pair<const char*, std::string> cases[] = {
      {"drop",
       "The geoid interpolator gave no geoid height for point 'B'.  No height was changed."},
      {"badfield", "The geoid height '1x5' in geoid.out of intg is not a number."},
      {"nothing", "The program 'intg' left no file 'geoid.out' in '" + folder + "'."}};
  for (const auto& [request, message] : cases) {
    SCOPED_TRACE(request);
    script_.Clear();
    test::ScopedVariable use("MARQUILL_NGS_STANDIN", request);
    // A gets a good result before B's is found missing, so a height stored too early would show in
    // A.
    Points() = {Point("A", 35, 80, 1), Point("B", 36, 80, 2)};
    const std::vector<SurveyPoint> before = Points();
    EXPECT_FALSE(Geoid_RUN_Intg("GEOID09 NAD 83 to NAVD 88"));
    EXPECT_EQ(Points(), before);
    ASSERT_EQ(script_.Shown().size(), 1u);
    EXPECT_EQ(script_.Shown()[0].title, "Geoid Height Error");
    EXPECT_EQ(script_.Shown()[0].text, message);
  }
  // A source datum the method cannot have: the geoid heights read stay out too.
  script_.Clear();
  Points() = {Point("A", 35, 80, 1)};
  // Here the program succeeds and the conversion fails afterwards, so geoid heights may be stored
  // only once the conversion is done too.
  EXPECT_FALSE(Geoid_RUN_Intg("GEOID09 NGVD 29 to NAVD 88"));
  EXPECT_EQ(Points()[0].GeoidHeight, NoValue);
  EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"STANDIN.LOG", "intg"}));
}

TEST_F(GeoidTest, HandMadeOutputLinesAreReadByTheirColumnsFromTheFirst) {
  const std::string folder = JoinPath(program_, "NGS/GEOID");
  // Nothing is installed in this test, so the folder has to be made by hand.
  std::filesystem::create_directories(folder);
  const ToolFrame frame{"Geoid Height Error", folder, "intg"};
  const std::string lead(32, ' ');
  // The height takes the eight columns after the 32 leading ones, and the rest of the line is the
  // name, which may contain blanks and end in one.
  test::WriteBytes(JoinPath(folder, "geoid.out"),
                   lead + " -31.123BM12\r\n" + lead + "   2.5  TWO WORDS \r\n");
  std::vector<SurveyPoint> points{Point("BM12", 38.5, 77.25), Point("TWO WORDS", 39, 78)};
  points[0].VerticalUnits = "International Feet";
  ASSERT_TRUE(Geoid_READ_OutFile(frame, "GEOID99", points));
  EXPECT_DOUBLE_EQ(points[0].GeoidHeight, -31.123 * 3.280839895);
  EXPECT_DOUBLE_EQ(points[1].GeoidHeight, 2.5);
  EXPECT_EQ(points[1].GeoidModel, "GEOID99");
}

}  // namespace
}  // namespace marquill
