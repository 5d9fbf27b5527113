#include "geodesy/tools/geocon.h"

#include <gtest/gtest.h>

#include "geodesy/tool_fixture.h"

namespace marquill {
namespace {

using platform::JoinPath;

// Degrees, minutes and seconds as radians.
double Dms(int degrees, int minutes, double seconds) {
  return (degrees + minutes / 60.0 + seconds / 3600.0) * kDegreesToRadians;
}

class GeoconTest : public test::ToolRunTest {
 protected:
  // Takes degrees, with the longitude counted positive to the west. The horizontal units are set
  // because they decide the unit of the north and east error estimates after a run.
  SurveyPoint Geo(const std::string& name, double latitude, double westLongitude,
                  double ellipsoidHeight) {
    SurveyPoint point = Point(name, latitude, westLongitude);
    point.EllipsoidHeight = ellipsoidHeight;
    point.HorizontalUnits = "Meters";
    return point;
  }
  // Gives "(none)" when fewer messages were shown, so a failed check prints something readable
  // instead of indexing past the end.
  std::string Message(std::size_t n = 0) const {
    return script_.Shown().size() > n ? script_.Shown()[n].text : std::string("(none)");
  }
};

TEST_F(GeoconTest, MethodNamesGiveTheAnswersOrTheirMessage) {
  const ToolFrame frame{"GEOCON Error", program_, "geocon"};
  struct Case {
    const char* name;
    const char* answers;  // the region and direction lines; nullptr: refused
    const char* title;
    const char* message;
  };
  // The last " - " divides transformation from region: in the case with " - X - CONUS", the X
  // stays with the transformation, which is then unknown. Without a divider the whole name is
  // reported as the region. Blanks around the region do not matter, as in " -  PR/VI ", but case
  // does, so "conus" is refused. Going from the older to the newer realization answers Y, the
  // reverse N.
  const Case cases[] = {
      {"GEOCON Beta NAD 83 (HARN) to NAD 83 (2007) - CONUS", "1\nY\n", "", ""},
      {"GEOCON Beta NAD 83 (2007) to NAD 83 (HARN) - Alaska", "2\nN\n", "", ""},
      {"GEOCON11 Beta NAD 83 (2007) to NAD 83 (2011)  -  PR/VI ", "3\nY\n", "", ""},
      {"GEOCON11 Beta NAD 83 (2011) to NAD 83 (2007) - X - CONUS", nullptr,
       "Unknown GEOCON Transformation",
       "Unknown GEOCON transformation 'GEOCON11 Beta NAD 83 (2011) to NAD 83 (2007) - X'."},
      {"GEOCON11 Beta NAD 83 (2011) to NAD 83 (2007) - conus", nullptr, "Unknown GEOCON Region",
       "Unknown GEOCON region 'conus'."},
      {"GEOCON11 Beta NAD 83 (2011) to NAD 83 (2007)", nullptr, "Unknown GEOCON Region",
       "Unknown GEOCON region 'GEOCON11 Beta NAD 83 (2011) to NAD 83 (2007)'."},
  };
  for (const Case& c : cases) {
    script_.Clear();
    // Without this, a file from the case before would hide that a refused name writes none.
    platform::DeleteFile(JoinPath(program_, "geocon.con"));
    EXPECT_EQ(GEOCON_WRITE_ConFile(frame, c.name), c.answers != nullptr) << c.name;
    if (c.answers != nullptr) {
      // Five file names come first, then the two answers from the table, then an empty line. For
      // CONUS forward the last lines are "1", "Y" and the empty one.
      EXPECT_EQ(
          test::ReadBytes(JoinPath(program_, "geocon.con")),
          std::string("geocon.inp\ngeocon.out\nqual.out\nclip.out\nnote.out\n") + c.answers + "\n")
          << c.name;
      EXPECT_TRUE(script_.Shown().empty());
    } else {
      EXPECT_FALSE(platform::FileExists(JoinPath(program_, "geocon.con")));
      ASSERT_EQ(script_.Shown().size(), 1u) << c.name;
      EXPECT_EQ(script_.Shown()[0].title, c.title);
      EXPECT_EQ(script_.Shown()[0].text, c.message);
    }
  }
  script_.Clear();
  // No program is installed in this test, yet the complaint is about the name, so the method is
  // checked before the program's files are looked for.
  EXPECT_FALSE(GEOCON_RUN_Transformation("HTDP 3.2.3 NAD 83 (2007/2011/CORS) to WGS 84 (G1674)"));
  ASSERT_EQ(script_.Shown().size(), 1u);
  EXPECT_EQ(script_.Shown()[0].title, "Unknown GEOCON Translation");
  EXPECT_EQ(script_.Shown()[0].text,
            "'HTDP 3.2.3 NAD 83 (2007/2011/CORS) to WGS 84 (G1674)' is not a GEOCON Translation.  "
            "Can not perform translation.");
  // These names are good, so the runs get as far as the missing files. The prefix GEOCON11 or
  // GEOCON selects the title and the datum named in the message.
  for (const auto& [method, title, text] :
       {std::tuple{"GEOCON11 Beta NAD 83 (2007) to NAD 83 (2011) - CONUS", "GEOCON 11 Error",
                   "Can not convert to/from NAD 83 (2011).  The required file(s) can not be "
                   "found."},
        std::tuple{"GEOCON Beta NAD 83 (2007) to NAD 83 (HARN) - CONUS", "GEOCON Error",
                   "Can not convert to/from NAD 83(2007).  The required file(s) can not be "
                   "found."}}) {
    script_.Clear();
    EXPECT_FALSE(GEOCON_RUN_Transformation(method));
    ASSERT_EQ(script_.Shown().size(), 1u);
    EXPECT_EQ(script_.Shown()[0].title, title);
    EXPECT_EQ(script_.Shown()[0].text, text);
  }
}

TEST_F(GeoconTest, InputRecordsFillTheirColumns) {
  // Fills a four-letter name such as BM12 up to the 30 columns of the name field.
  const std::string blank26(26, ' ');
  SurveyPoint east = Geo("EAST", 0, 0, 0.5);
  east.Latitude = Dms(38, 29, 59.999996);  // the seconds carry into the minutes
  // 283.5 degrees east is 360 - 283.5 = 76.5 degrees west, written as 076 30 00.00000 W, since the
  // records carry west longitudes.
  east.Longitude = 283.5 * kDegreesToRadians;
  east.LongitudeDirection = "E";
  SurveyPoint feet = Geo("FEET", 40, 100, 10);
  // Heights are written in whole millimeters whatever the point's unit: 10 survey feet are 10 *
  // 1200 / 3937 = 3.048006 m, which gives 3048.
  feet.VerticalUnits = "U.S. Survey Feet";
  struct Case {
    SurveyPoint point;
    // Written as four digits with leading zeros, so 0 to 9999 is the range, which is also why a
    // batch ends at ten thousand points.
    int ssn;
    // An empty expected record means that this half of the pair is not compared for the case.
    std::string record80;
    std::string record86;
  };
  const Case cases[] = {
      {Geo("BM12", 0, 0, 0.5), 0, "", ""},
      {east, 17, "      *80*0017EAST" + blank26 + "38300000000N076300000000W",
       "      *86*0017" + std::string(30, ' ') + "     500"},
      {Geo("TOP", 45, 120, 9999.999), 9999, "",
       "      *86*9999" + std::string(30, ' ') + " 9999999"},
      {Geo("LOW", 45, 120, -12.345), 1, "", "      *86*0001" + std::string(30, ' ') + "  -12345"},
      {feet, 2, "", "      *86*0002" + std::string(30, ' ') + "    3048"},
      {Geo("A NAME OF MORE THAN THIRTY CHARACTERS", 5.5, 65.25, 1), 3,
       "      *80*0003A NAME OF MORE THAN THIRTY CHA05300000000N065150000000W", ""},
  };
  // Taken by copy because the BM12 case is completed inside the loop.
  for (Case c : cases) {
    // Seconds are written as two digits plus five decimals without a point. 38 30 0.12345 becomes
    // 38 30 0012345 and 77 15 0.5 becomes 077 15 0050000, with three digits for the degrees of
    // longitude.
    if (c.point.Name == "BM12") {
      c.point.Latitude = Dms(38, 30, 0.12345);
      c.point.Longitude = Dms(77, 15, 0.5);
      c.record80 = "      *80*0000BM12" + blank26 + "38300012345N077150050000W";
      c.record86 = "      *86*0000" + std::string(30, ' ') + "     500";
    }
    const auto records = GEOCON_FORMAT_Records(c.point, c.ssn);
    ASSERT_TRUE(records) << c.point.Name;
    if (!c.record80.empty()) {
      EXPECT_EQ(records->first, c.record80) << c.point.Name;
    }
    if (!c.record86.empty()) {
      EXPECT_EQ(records->second, c.record86) << c.point.Name;
    }
  }
  EXPECT_TRUE(script_.Shown().empty());

  SurveyPoint noHeight = Geo("NH", 40, 100, NoValue);
  // The latitude stays positive and the letter alone puts the point in the south, so this shows
  // that the letter is taken into account when the region is judged.
  SurveyPoint south = Geo("SOUTH", 14.25, 170, 1);
  south.LatitudeDirection = "S";
  // The two heights lie half a millimeter beyond the limits, while 9999.999 m in the table above
  // still passes as 9999999 mm. Each refusal returns no records and shows its own message.
  const std::pair<SurveyPoint, std::string> refused[] = {
      {Geo("HIGH", 40, 100, 9999.9995),
       "Ellipsoid Heights greater than 9999.999 meters can not be converted using GEOCON."},
      {Geo("DEEP", 40, 100, -9999.9995),
       "Ellipsoid Heights less than -9999.999 meters can not be converted using GEOCON."},
      {south,
       "Point 'SOUTH' lies outside every GEOCON region.  Can not perform GEOCON "
       "Transformation."},
      {noHeight,
       "Point does not contain Latitude, Longitude, and Ellipsoid Height.  Can not perform GEOCON "
       "Transformation."}};
  for (const auto& [point, message] : refused) {
    script_.Clear();
    EXPECT_FALSE(GEOCON_FORMAT_Records(point, 0)) << point.Name;
    EXPECT_EQ(Message(), message);
  }
}

// The four points combine metric and foot units with projected and geographic coordinates, because
// each combination scales the results differently.
TEST_F(GeoconTest, ARunMovesEveryPointAndAddsTheEstimates) {
  const std::string folder = Install("NGS/GEOCON11", "GeoCon11");
  SurveyPoint own = Geo("OWN", 39, 78, 100);
  // Errors already present are added to the program's estimates as a plain sum, not as the root of
  // squares: 0.01 + 0.015 for north.
  own.NorthingError = 0.01f;
  own.EastingError = 0.02f;
  own.HeightError = 0.5f;
  own.LongitudeDirection = "E";
  // 282 degrees east is the same meridian as 78 west. The point comes back with the letter W and
  // 78 degrees plus the shift, not with its former east longitude.
  own.Longitude = (360 - 78) * kDegreesToRadians;
  SurveyPoint feet = Geo("FEET", 40, 79, 1000);
  // With feet as horizontal unit the north estimate of 1.5 cm is stored as 0.015 * 3.28083 =
  // 0.0492 ft.
  feet.HorizontalUnits = "U.S. Survey Feet";
  feet.VerticalUnits = "U.S. Survey Feet";
  SurveyPoint geographic = Geo("GEO", 41, 80, -20);
  geographic.HorizontalUnits = "DDD MM SS.ssss";
  geographic.NorthingError = 0.25f;
  SurveyPoint geographicFeet = Geo("GEOFT", 42, 81, 0);
  geographicFeet.HorizontalUnits = "DDD MM SS.ssss";
  geographicFeet.VerticalUnits = "U.S. Survey Feet";
  Points() = {own, feet, geographic, geographicFeet};
  const std::vector<SurveyPoint> before = Points();

  ASSERT_TRUE(GEOCON_RUN_Transformation("GEOCON11 Beta NAD 83 (2011) to NAD 83 (2007) - CONUS"))
      << Message();
  EXPECT_TRUE(script_.Shown().empty());
  const double seconds = kDegreesToRadians / 3600;
  // The stand-in moves 0.12345" north and 0.5" west, raises by 123 mm, and
  // estimates 1.5, 2.5 and 3.5 cm.
  EXPECT_NEAR(Points()[0].Latitude, Dms(39, 0, 0.12345), 1e-12);
  EXPECT_NEAR(Points()[0].Longitude, Dms(78, 0, 0.5), 1e-12);
  EXPECT_EQ(Points()[0].LongitudeDirection, "W");
  EXPECT_EQ(Points()[0].LatitudeDirection, "N");
  EXPECT_NEAR(Points()[0].EllipsoidHeight, 100.123, 1e-9);
  EXPECT_FLOAT_EQ(Points()[0].NorthingError, 0.01f + 0.015f);
  EXPECT_FLOAT_EQ(Points()[0].EastingError, 0.02f + 0.025f);
  EXPECT_FLOAT_EQ(Points()[0].HeightError, 0.5f + 0.035f);
  EXPECT_NEAR(Points()[1].Latitude, before[1].Latitude + 0.12345 * seconds, 1e-12);
  // 1000 ft went as 304801 mm and came back 123 mm higher.
  EXPECT_NEAR(Points()[1].EllipsoidHeight, 304.924 * 3.2808333333333333, 1e-9);
  EXPECT_FLOAT_EQ(Points()[1].NorthingError, static_cast<float>(0.015 * 3.2808333333333333));
  EXPECT_FLOAT_EQ(Points()[1].HeightError, static_cast<float>(0.035 * 3.2808333333333333));
  // Geographic points take their north and east estimates in their vertical units.
  EXPECT_FLOAT_EQ(Points()[2].NorthingError, 0.25f + 0.015f);
  EXPECT_FLOAT_EQ(Points()[2].EastingError, 0.025f);
  EXPECT_FLOAT_EQ(Points()[2].HeightError, 0.035f);
  EXPECT_NEAR(Points()[2].EllipsoidHeight, -19.877, 1e-9);
  EXPECT_FLOAT_EQ(Points()[3].NorthingError, static_cast<float>(0.015 * 3.2808333333333333));
  EXPECT_FLOAT_EQ(Points()[3].EastingError, static_cast<float>(0.025 * 3.2808333333333333));
  EXPECT_FLOAT_EQ(Points()[3].HeightError, static_cast<float>(0.035 * 3.2808333333333333));
  EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"GeoCon11", "STANDIN.LOG", "STANDIN.RUNS"}));
  // A single line means that all four points went in one run.
  EXPECT_EQ(Log(folder), "GEOCON11 | " + folder + "\n");
  // The log shows that the program ran in its own folder; the caller's current folder has to be
  // back afterwards.
  EXPECT_EQ(platform::CurrentFolder(), program_);
}

TEST_F(GeoconTest, BatchesOfTenThousandAllOrNothingAndNoMoreThanFour) {
  const std::string folder = Install("NGS/GEOCON", "geocon.exe");
  const std::string method = "GEOCON Beta NAD 83 (HARN) to NAD 83 (2007) - CONUS";
  std::vector<SurveyPoint> many;
  // Heights repeat from 0 to 99, so the points on both sides of the batch border differ: P9999 has
  // 99 m and P10000 has 0 m. A result given to the wrong batch would show in the height.
  for (int i = 0; i < 20001; ++i) many.push_back(Geo("P" + std::to_string(i), 38, 77, i % 100));

  // One point more than a full batch, which forces a second run holding a single point.
  Points().assign(many.begin(), many.begin() + 10001);
  ASSERT_TRUE(GEOCON_RUN_Transformation(method)) << Message();
  EXPECT_EQ(Log(folder), "GEOCON | " + folder + "\nGEOCON | " + folder + "\n");
  EXPECT_NEAR(Points()[10000].EllipsoidHeight, 0.123, 1e-9) << "SSN 0000 of the second batch";
  EXPECT_NEAR(Points()[9999].EllipsoidHeight, 99.123, 1e-9);

  // A failing third batch: the first two stay as they were too.
  platform::DeleteFile(JoinPath(folder, "STANDIN.RUNS"));
  // 20001 points make batches of 10000, 10000 and 1, so two good runs come before the failing one.
  // Results must therefore be held back until the last batch has been read. The variable stays set
  // to the end of the test, which does not disturb the last check because nothing is run there.
  test::ScopedVariable fail("MARQUILL_NGS_STANDIN", "fail3");
  Points() = many;
  EXPECT_FALSE(GEOCON_RUN_Transformation(method));
  EXPECT_EQ(Message(), "An error occurred executing GEOCON.");
  EXPECT_EQ(script_.Shown()[0].title, "GEOCON Execution Error");
  EXPECT_TRUE(Points() == many);

  script_.Clear();
  // The log of the earlier runs has to go, or the empty log below would prove nothing.
  platform::DeleteFile(JoinPath(folder, "STANDIN.LOG"));
  // One more than four batches of 10000 points.
  Points().assign(40001, Geo("P", 38, 77, 1));
  EXPECT_FALSE(GEOCON_RUN_Transformation(method));
  EXPECT_EQ(Message(), "GEOCON can transform at most 40000 points in one run; there are 40001.");
  EXPECT_EQ(Log(folder), "") << "refused before any run";
}

TEST_F(GeoconTest, OutputThatDoesNotMatchThePointsChangesNothing) {
  Install("NGS/GEOCON", "geocon");
  const std::pair<const char*, const char*> cases[] = {
      {"wrongtype", "Unexpected GEOCON Record."},
      {"cut", "Unexpected GEOCON Record."},
      {"wrongssn", "GEOCON SSN record mismatch."},
      {"wrongname", "GEOCON record does not match point id."},
      {"wrongletter", "Unknown Latitude direction."},
      {"drop",
       "GEOCON returned 1 of the 2 points of the batch.  Can not perform GEOCON "
       "Transformation."},
      {"noqual", "An error occurred executing GEOCON."},
  };
  for (const auto& [request, message] : cases) {
    SCOPED_TRACE(request);
    script_.Clear();
    test::ScopedVariable use("MARQUILL_NGS_STANDIN", request);
    // Two points are needed to see a half-applied batch, where A would be moved before the fault
    // is met at B.
    Points() = {Geo("A", 38, 77, 1), Geo("B", 39, 78, 2)};
    const std::vector<SurveyPoint> before = Points();
    EXPECT_FALSE(GEOCON_RUN_Transformation("GEOCON Beta NAD 83 (HARN) to NAD 83 (2007) - CONUS"));
    EXPECT_EQ(Points(), before);
    EXPECT_EQ(Message(), message);
  }
}

TEST_F(GeoconTest, HandMadeOutputRecordsAreReadByTheirColumns) {
  const ToolFrame frame{"GEOCON Error", program_, "geocon"};
  const std::string name30 = "BM12" + std::string(26, ' ');
  // *80*: SSN 11-14, name 15-44, latitude 45-55 and letter 56, longitude 57-68
  // and letter 69; *86*: millimeters 46-52; *94*: centimeters 31-40, 51-60, 61-70.
  const std::string out = "      *80*0001" + name30 + "38300123456S077150000001E\r\n" +
                          "      *86*0001" + std::string(31, ' ') + "  -1234\r\n" +
                          "      *80*0000A" + std::string(29, ' ') + "01020304050N001020304050W\n" +
                          "      *86*0000" + std::string(31, ' ') + "     12\n\n";
  // The estimates are matched by SSN like the coordinates, and -2.5 cm is given on purpose to show
  // what becomes of a sign.
  const std::string qual = "      *94*0001" + std::string(16, ' ') + "       1.5" +
                           std::string(10, ' ') + "      -2.5" + "        10\r\n" +
                           "      *94*0000" + std::string(16, ' ') + "         0" +
                           std::string(10, ' ') + "         0" + "         0\r\n";
  // The name is in capitals although the program is told to write geocon.out, so the reader has to
  // find the file without regard to case.
  test::WriteBytes(JoinPath(program_, "GEOCON.OUT"), out);
  test::WriteBytes(JoinPath(program_, "qual.out"), qual);
  // The records come with SSN 0001 first, and that is the index into this list: 0001 goes to
  // points[1], BM12, and 0000 to points[0], A. Their order in the file does not matter.
  std::vector<SurveyPoint> points{Geo("A", 0, 0, 0), Geo("BM12", 0, 0, 0)};
  ASSERT_TRUE(GEOCON_READ_OutFile(frame, 0, points)) << Message();
  // The digits 38300123456 split into 38, 30 and 01.23456 seconds.
  EXPECT_NEAR(points[1].Latitude, Dms(38, 30, 1.23456), 1e-15);
  EXPECT_EQ(points[1].LatitudeDirection, "S");
  EXPECT_NEAR(points[1].Longitude, Dms(77, 15, 0.00001), 1e-15);
  EXPECT_EQ(points[1].LongitudeDirection, "E");
  // Millimeters become meters: -1234 gives -1.234.
  EXPECT_DOUBLE_EQ(points[1].EllipsoidHeight, -1.234);
  EXPECT_FLOAT_EQ(points[1].NorthingError, 0.015f);
  // The estimate is stored by its size alone, so -2.5 cm gives +0.025 m.
  EXPECT_FLOAT_EQ(points[1].EastingError, 0.025f);
  EXPECT_FLOAT_EQ(points[1].HeightError, 0.1f);
  EXPECT_NEAR(points[0].Latitude, Dms(1, 2, 3.0405), 1e-15);
  EXPECT_NEAR(points[0].Longitude, Dms(1, 2, 3.0405), 1e-15);
  EXPECT_DOUBLE_EQ(points[0].EllipsoidHeight, 0.012);
  // The output is deleted once read, under the name it was found by, so a later run cannot take it
  // for its own.
  EXPECT_FALSE(platform::FileExists(JoinPath(program_, "GEOCON.OUT")));

  // An SSN outside the batch, or one that is no number, names no point.
  for (const char* ssn : {"0002", "00 1", "-001"}) {
    script_.Clear();
    test::WriteBytes(JoinPath(program_, "geocon.out"),
                     "      *80*" + std::string(ssn) + name30 + "38300123456N077150000001W\n" +
                         "      *86*" + ssn + std::string(31, ' ') + "      1\n");
    test::WriteBytes(JoinPath(program_, "qual.out"),
                     "      *94*" + std::string(ssn) + std::string(16, ' ') + "         0" +
                         std::string(10, ' ') + "         0" + "         0\n");
    points = {Geo("A", 0, 0, 0), Geo("BM12", 0, 0, 0)};
    EXPECT_FALSE(GEOCON_READ_OutFile(frame, 0, points)) << ssn;
    EXPECT_EQ(Message(), "GEOCON record does not match point id.") << ssn;
  }
}

}  // namespace
}  // namespace marquill
