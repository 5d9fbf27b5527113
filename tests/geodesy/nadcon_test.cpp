/*
 * Drives the NADCON datum shift from method name to changed points, using small grid files written
 * into the program folder. NADCON_GET_GridName picks the file stem and direction,
 * NADCON_READ_GridHeaders loads the limits of that grid, and the point, shift and convert calls
 * then work on this selection, so the order matters. NADCON_RUN_Transformation needs only the
 * method name and works on the list returned by Points(). Refusals are read back from script_,
 * which collects the messages shown.
 */
#include "geodesy/nadcon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "csdb/transformation_methods.h"
#include "geodesy/nadcon_grid_files.h"
#include "geodesy/tool_fixture.h"

namespace marquill {
namespace {

using platform::JoinPath;

constexpr const char* kOutside =
    "The point to be converted does not fall within the selected NADCON grid.  Can not convert "
    "point.";

using Grid = test::NadconGrid;
using Plane = test::ShiftPlane;
constexpr Plane kLas = test::kLatitudeShifts;
constexpr Plane kLos = test::kLongitudeShifts;

class NadconTest : public test::ToolRunTest {
 public:
  // The base SetUp runs first because the folder path is built from program_, which belongs to the
  // base class.
  void SetUp() override {
    ToolRunTest::SetUp();
    folder_ = JoinPath(program_, "NGS/NADCON");
    std::filesystem::create_directories(folder_);
  }
  // The two files take separate headers and separate planes, so a test can make them disagree or
  // spoil just one.
  void WriteGrids(const std::string& stem, const Grid& las, const Grid& los,
                  const Plane& latShift = kLas, const Plane& lonShift = kLos) {
    test::WriteBytes(JoinPath(folder_, stem + ".las"), test::NadconGridBytes(las, latShift));
    test::WriteBytes(JoinPath(folder_, stem + ".los"), test::NadconGridBytes(los, lonShift));
  }
  // Called with no arguments this writes a matching pair named conus, the stem that the NAD 27 and
  // NAD 83 methods select.
  void WriteGrids(const std::string& stem = "conus", const Grid& grid = Grid()) {
    WriteGrids(stem, grid, grid);
  }
  // EXPECT is used since ASSERT can't return from a function with a result. The empty string keeps
  // a missing message from indexing an empty list, so the caller's comparison fails normally.
  std::string OnlyMessage() {
    EXPECT_EQ(script_.Shown().size(), 1u);
    return script_.Shown().empty() ? std::string() : script_.Shown()[0].text;
  }
  std::string folder_;
};

TEST_F(NadconTest, TheHundredMethodNamesSelectTheirGridAndDirection) {
  const std::vector<std::string>& methods = TransformationMethodList("Horizontal");
  int known = 0;
  for (const std::string& method : methods) {
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    if (method.rfind("NADCON", 0) != 0) continue;
    ++known;
    ASSERT_TRUE(NADCON_GET_GridName(method)) << method;
  }
  EXPECT_EQ(known, 100);
  struct Case {
    const char* method;
    const char* stem;
    bool forward;
  };
  const Case cases[] = {
      {"NADCON NAD 27 to NAD 83", "conus", true},
      {"NADCON NAD 83 to NAD 27", "conus", false},
      {"NADCON NAD 83 (1986) to Alabama HPGN", "alhpgn", true},
      {"NADCON Alabama HPGN to NAD 83 (1996)", "alhpgn", false},
      {"NADCON NAD 83 (1986) to Texas HPGN (East of 100\xB0 Longitude)", "ethpgn", true},
      {"NADCON Samoa (Western Islands) HPGN to NAD 83 (1986)", "wshpgn", false},
      {"NADCON Zudazodoz HPGN to NAD 83 (1986)", "wihpgn", false},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(NADCON_GET_GridName(c.method)) << c.method;
    EXPECT_EQ(NADCON_GridStem(), c.stem) << c.method;
    EXPECT_EQ(NADCON_GridForward(), c.forward) << c.method;
  }
  EXPECT_TRUE(script_.Shown().empty());
  // Each name misses a known one by a single detail: the year 1986 for 1996, lower case, the
  // absent degree byte, a trailing space. Names are therefore matched byte for byte, with no
  // trimming.
  for (const char* unknown :
       {"NADCON Alabama HPGN to NAD 83 (1986)", "NADCON nad 27 to NAD 83",
        "NADCON NAD 83 (1986) to Texas HPGN (East of 100 Longitude)", "NADCON NAD 27 to NAD 83 "}) {
    script_.Clear();
    EXPECT_FALSE(NADCON_GET_GridName(unknown)) << unknown;
    ASSERT_EQ(script_.Shown().size(), 1u);
    EXPECT_EQ(script_.Shown()[0].title, "Unkown NADCON Conversion");
    EXPECT_EQ(script_.Shown()[0].text, "Unkown NADCON Conversion.");
  }
}

TEST_F(NadconTest, TheGridIsEnteredStrictlyInsideItsSinglePrecisionLimits) {
  Grid wide;
  // With the default 25 columns the east limit is 170 + 24 x 1 = 194, beyond 180; the last check
  // in this test uses it.
  wide.xmin = 170;
  wide.dx = 1;
  WriteGrids("wide", wide, wide);
  WriteGrids();
  ASSERT_TRUE(NADCON_GET_GridName("NADCON NAD 27 to NAD 83"));
  ASSERT_TRUE(NADCON_READ_GridHeaders());
  // Limits run to the last node, one step fewer than the count: -100 + 24 x 0.25 = -94 and 30 + 20
  // x 0.25 = 35.
  EXPECT_EQ(NADCON_GridXMax(), -94.0f);
  EXPECT_EQ(NADCON_GridYMax(), 35.0f);
  struct Case {
    double latitude, longitude;
    bool inside;
  };
  const Case cases[] = {
      {30, -97, false},     {35, -97, false},          {32, -100, false},
      {32, -94, false},     {30 + 1e-9, -97, false},  // single precision: exactly 30
      {30.0001, -97, true}, {34.9999, -94.0001, true}, {32, -99.9999, true},
  };
  for (const Case& c : cases) {
    script_.Clear();
    EXPECT_EQ(NADCON_GET_PointInGrid(c.latitude, c.longitude), c.inside)
        << c.latitude << " " << c.longitude;
    EXPECT_EQ(script_.Shown().size(), c.inside ? 0u : 1u);
  }
  // The last row and column interpolate with the nodes beyond them.
  double latitude = 34.9999, longitude = -94.0001;
  // The point sits at row (34.9999 - 30) / 0.25 = 19.9996 and column 23.9996, so it needs the
  // final nodes, row 20 and column 24. The shift there is about 47", and the call writes the
  // result over its arguments.
  ASSERT_TRUE(NADCON_CONVERT_Forward(latitude, longitude));
  EXPECT_NEAR(latitude, 34.9999 + kLas.At(19.9996, 23.9996) / 3600, 1e-12);

  // An east limit past 180 is brought back west; the west limit stays as stored.
  NADCON_GET_GridName("NADCON NAD 83 (1986) to Wyoming HPGN");
  std::filesystem::rename(JoinPath(folder_, "wide.las"), JoinPath(folder_, "wyhpgn.las"));
  // The stem stays lower case while this file is named in capitals, so the grid must be found
  // whatever the case of its name.
  std::filesystem::rename(JoinPath(folder_, "wide.los"), JoinPath(folder_, "WYHPGN.LOS"));
  ASSERT_TRUE(NADCON_READ_GridHeaders());
  EXPECT_EQ(NADCON_GridXMax(), 194.0f - 360.0f);
}

TEST_F(NadconTest, ForwardShiftsMatchHandValuesAndInverseUndoesThem) {
  WriteGrids();
  SurveyPoint east = Point("E", 31.1, 0);
  // This is the same place as the first point, written as 261.7 east, so both must move by the
  // same amount on the ground.
  east.Longitude = (360 - 98.3) * kDegreesToRadians;
  east.LongitudeDirection = "E";
  east.Elevation = 12;
  Points() = {Point("W", 31.1, 98.3), east, Point("X", 33.3, 95.05)};
  const std::vector<SurveyPoint> before = Points();

  ASSERT_TRUE(NADCON_RUN_Transformation("NADCON NAD 27 to NAD 83"));
  EXPECT_TRUE(script_.Shown().empty());
  // At 31.1 N 98.3 W: row 4.4, column 6.8; latitude shift 1 + 2.2 + 1.7 +
  // 0.0625 x 29.92 = 6.77", longitude shift -2 + 0.55 - 3.4 + 0.03125 x 29.92 =
  // -3.915" (east).
  EXPECT_NEAR(Points()[0].Latitude * kRadiansToDegrees, 31.1 + 6.77 / 3600, 1e-12);
  EXPECT_NEAR(Points()[0].Longitude * kRadiansToDegrees, 98.3 - 3.915 / 3600, 1e-12);
  EXPECT_EQ(Points()[1].LongitudeDirection, "E");
  // The stored shift adds to a west longitude, so an east longitude takes it with the opposite
  // sign: -3.915" raises 261.7.
  EXPECT_NEAR(Points()[1].Longitude * kRadiansToDegrees, 360 - 98.3 + 3.915 / 3600, 1e-10);
  EXPECT_EQ(Points()[1].Elevation, 12);

  // Subtracting the shift read at the converted position would not pass. Over the distance moved
  // the first point's latitude shift changes by about 0.009", or 2.6e-6 degrees, far above the
  // 1e-9 allowed, so the inverse has to find the position whose forward shift leads here.
  ASSERT_TRUE(NADCON_RUN_Transformation("NADCON NAD 83 to NAD 27"));
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_NEAR(Points()[i].Latitude * kRadiansToDegrees, before[i].Latitude * kRadiansToDegrees,
                1e-9)
        << i;
    EXPECT_NEAR(Points()[i].Longitude * kRadiansToDegrees, before[i].Longitude * kRadiansToDegrees,
                1e-9)
        << i;
  }
}

TEST_F(NadconTest, InterpolationAgreesWithProjOnAConusSizedGrid) {
  // A grid of the conus extent whose values vary irregularly; the reference
  // values are PROJ 9.1's bilinear interpolation of the same floats (the grid
  // written as a GTX file, read by vgridshift through cct).
  Grid conus;
  // At the default spacing of 0.25 these counts reach from -131 to -63 in longitude and from 20 to
  // 50 in latitude.
  conus.nc = 273;
  conus.nr = 121;
  conus.xmin = -131;
  conus.ymin = 20;
  std::string bytes = test::NadconGridBytes(conus, {0, 0, 0, 0});
  // A record is the leading word plus 273 floats, 1096 bytes. Row r starts at record r + 1 because
  // the header fills the first, and 4 more bytes skip the leading word, so the first value lies at
  // byte 1100.
  const std::size_t record = 4 * (273 + 1);
  for (int r = 0; r < conus.nr; ++r) {
    for (int c = 0; c < conus.nc; ++c) {
      const float value = static_cast<float>(1.5 + std::sin(r * 0.1) + std::cos(c * 0.07) +
                                             0.37 * std::sin(r * c * 0.003));
      std::memcpy(&bytes[record * (r + 1) + 4 + 4 * static_cast<std::size_t>(c)], &value, 4);
    }
  }
  test::WriteBytes(JoinPath(folder_, "conus.las"), bytes);
  test::WriteBytes(JoinPath(folder_, "conus.los"), bytes);
  ASSERT_TRUE(NADCON_GET_GridName("NADCON NAD 27 to NAD 83"));
  ASSERT_TRUE(NADCON_READ_GridHeaders());
  struct Case {
    double latitude, longitude, proj;
  };
  const Case cases[] = {
      {29.718506290, -120.735273157, -0.511000039}, {39.525015502, -126.065781232, 2.320019021},
      {36.075742489, -106.130467428, 2.545090867},  {21.748807765, -96.494518858, 1.261513141},
      {21.134119840, -101.510766425, 1.909593905},  {22.104265599, -124.823329353, 2.302927144}};
  for (const Case& c : cases) {
    for (bool las : {true, false}) {
      // Longitude is signed here, negative west, and the result is the interpolated value in the
      // file's own units. Both files hold the same bytes, so either choice must give the same
      // number.
      const std::optional<double> shift = NADCON_GET_Shift(c.latitude, c.longitude, las);
      ASSERT_TRUE(shift);
      EXPECT_NEAR(*shift, c.proj, 1e-8) << c.latitude << " " << c.longitude;
    }
  }
}

TEST_F(NadconTest, AFailingPointLeavesEveryPointAsItWas) {
  Grid shortGrid;
  struct Case {
    const char* name;
    std::function<void(NadconTest&)> setUp;
    const char* method;
    double latitude;  // of the second point; the first always shifts
    std::string message;
  };
  const std::string las = JoinPath(program_, "NGS/NADCON/conus.las");
  const std::string los = JoinPath(program_, "NGS/NADCON/conus.los");
  const Case cases[] = {
      {"no coordinates", [](NadconTest& t) { t.WriteGrids(); }, "NADCON NAD 27 to NAD 83", NoValue,
       kOutside},
      {"zero shift",
       [](NadconTest& t) {
         // Only the latitude file is zero. A zero from one file is enough to refuse the point,
         // even though the longitude file has a shift for it.
         t.WriteGrids("conus", Grid(), Grid(), {0, 0, 0, 0}, kLos);
       },
       "NADCON NAD 27 to NAD 83", 32,
       "The NADCON grid 'conus' gives no shift at the point.  Can not convert point."},
      {"inverse leaving the grid",
       [](NadconTest& t) {
         // A shift of -1800" is half a degree south, so undoing it takes 34.9 to 35.4, beyond the
         // limit of 35. The first point goes from 31 to 31.5 and stays inside.
         t.WriteGrids("conus", Grid(), Grid(), {-1800, 0, 0, 0}, kLos);
       },
       "NADCON NAD 83 to NAD 27", 34.9, kOutside},
      {"headers differ in their text only",
       [](NadconTest& t) {
         Grid other;
         // The grid geometry is identical, so this fails only because the identification text is
         // part of the header comparison.
         other.identification = "NADCON TEST GRID 2";
         t.WriteGrids("conus", Grid(), other);
       },
       "NADCON NAD 27 to NAD 83", 32,
       "The 'conus' LAS and LOS file headers do not match.  Can not perform the NADCON "
       "conversion(s)."},
      {"short file",
       [&](NadconTest& t) {
         t.WriteGrids();
         // A record here is 104 bytes, so cutting 100 leaves the last row nothing but its leading
         // word. The point at 34.9 lies at row 19.6 and needs that row; the one at 31 reads row 4
         // and is unaffected.
         std::filesystem::resize_file(los, std::filesystem::file_size(los) - 100);
       },
       "NADCON NAD 27 to NAD 83", 34.9,
       "The NADCON grid file '" + los +
           "' ends before the grid values of the point.  Can not convert point."},
      {"missing file",
       [&](NadconTest& t) {
         t.WriteGrids();
         std::filesystem::remove(las);
       },
       "NADCON NAD 27 to NAD 83", 32,
       "The NADCON grid file '" + las +
           "' can not be read.  Can not perform the NADCON conversion(s)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    script_.Clear();
    // Every case writes the whole conus pair again before spoiling it, which repairs what the
    // previous case truncated or removed.
    c.setUp(*this);
    SurveyPoint second = Point("B", 0, 96.5);
    // NoValue is a marker, and scaling it to radians would turn it into an ordinary number, so it
    // is passed on unchanged.
    second.Latitude = IsNoValue(c.latitude) ? NoValue : c.latitude * kDegreesToRadians;
    Points() = {Point("A", 31, 97), second};
    const std::vector<SurveyPoint> before = Points();
    EXPECT_FALSE(NADCON_RUN_Transformation(c.method));
    // The first point must be unchanged too, even where it could have been shifted, so results may
    // reach the list only once all points have succeeded.
    EXPECT_EQ(Points(), before);
    EXPECT_EQ(OnlyMessage(), c.message);
    if (!script_.Shown().empty()) {
      EXPECT_EQ(script_.Shown()[0].title, "NADCON Error");
    }
  }
}

// Found by fuzzing: a header claiming about two thousand million rows and columns
// put the offsets of a point far up the grid past any integer.  Such a point is
// refused as one past the file's end.
TEST_F(NadconTest, AHeaderClaimingMoreRowsThanAnyFileHoldsIsRefused) {
  const std::string bytes =
      test::ReadBytes(test::TestDataPath("geodesy/fuzz/nadcon_header_offsets_beyond_int64.bin"));
  test::WriteBytes(JoinPath(folder_, "conus.las"), bytes);
  test::WriteBytes(JoinPath(folder_, "conus.los"), bytes);
  const NadconGridHeader header = NADCON_PARSE_Header(bytes);
  for (double f : {0.37, 0.5, 0.999}) {
    SCOPED_TRACE(f);
    SurveyPoint point = Point("A", 0, 0);
    // Positions are fractions of the extent the header claims. With about 2e9 columns a record
    // takes about 8e9 bytes, so a row near 2e9 would start around 1.6e19, above the 9.2e18 that a
    // signed 64-bit integer holds.
    point.Latitude = (header.YMIN + f * header.DY * (header.NR - 1.0)) * kDegreesToRadians;
    point.Longitude = (header.XMIN + f * header.DX * (header.NC - 1.0)) * kDegreesToRadians;
    point.LongitudeDirection = "-W";
    Points() = {point};
    const std::vector<SurveyPoint> before = Points();
    EXPECT_FALSE(NADCON_RUN_Transformation("NADCON NAD 27 to NAD 83"));
    EXPECT_EQ(Points(), before);
  }
}

}  // namespace
}  // namespace marquill
