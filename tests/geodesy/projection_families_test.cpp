// What every projection family does alike: the longitude it is handed and the one
// it returns are reduced to (-180, 180] degrees, a zone built on constants that
// make no projection converts nothing, and grid values that are no number give
// NoValue.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "geodesy/projections/alaska_nad27.h"
#include "geodesy/projections/lcc_nad27.h"
#include "geodesy/projections/lcc_one_parallel.h"
#include "geodesy/projections/lcc_two_parallels.h"
#include "geodesy/projections/omerc_hotine.h"
#include "geodesy/projections/tmerc.h"
#include "geodesy/projections/tmerc_nad27.h"
#include "geodesy/reference_table.h"
#include "model/survey_records.h"

namespace marquill {
namespace {

using test::Radians;

using Convert = std::function<void(double, double, double&, double&, double&, double&)>;

// One family with a zone whose central meridian is 179.5 W, so that its points
// lie on both sides of the 180th meridian.
struct Family {
  std::string name;
  std::function<void()> init;
  Convert toGrid, toGeographic;
};

constexpr double kLambda0 = 179.5;  // degrees west

std::vector<Family> Families() {
  const auto grs = test::Grs80();
  const auto clarke = test::Clarke1866();
  const double lambda0 = Radians(kLambda0);
  return {
      {"Transverse Mercator",
       [=] { NAD83TMercator_INIT_Constants(grs.a, grs.e, 0, lambda0, 0, 500000, 0.9996); },
       NAD83TMercator_CONVERT_ToGrid, NAD83TMercator_CONVERT_ToGeographic},
      {"Lambert one parallel",
       [=] { LambertNI_INIT_Constants(grs.a, grs.e, Radians(52), lambda0, 0, 200000, 0.9999); },
       LambertNI_CONVERT_ToGrid, LambertNI_CONVERT_ToGeographic},
      {"Lambert two parallels",
       [=] {
         ASSERT_TRUE(NAD83Lambert_INIT_Constants(Radians(53), Radians(51), Radians(50), lambda0, 0,
                                                 600000, grs.a, grs.e));
       },
       NAD83Lambert_CONVERT_ToGrid, NAD83Lambert_CONVERT_ToGeographic},
      {"Hotine",
       [=] {
         NAD83OMercator_INIT_Constants(grs.a, grs.e, Radians(52), lambda0, -5000000, 5000000,
                                       0.9999, std::atan(-0.75));
       },
       NAD83OMercator_CONVERT_ToGrid, NAD83OMercator_CONVERT_ToGeographic},
      {"Transverse Mercator NAD 27",
       [=] {
         NAD27TMercator_INIT_Constants(clarke.a, clarke.e, Radians(51), lambda0, 0, 500000, 0.9999);
       },
       NAD27TMercator_CONVERT_ToGrid, NAD27TMercator_CONVERT_ToGeographic},
      {"Alaska NAD 27", [] {},
       [=](double lat, double lon, double& n, double& e, double& c, double& k) {
         NAD27AK2to9_CONVERT_ToGrid(lat, lon, 500000, Radians(54), lambda0, n, e, c, k);
       },
       [=](double n, double e, double& lat, double& lon, double& c, double& k) {
         NAD27AK2to9_CONVERT_ToGeographic(n, e, 500000, Radians(54), lambda0, lat, lon, c, k);
       }},
      {"Lambert NAD 27",
       [=] {
         ASSERT_TRUE(NAD27Lambert_INIT_Constants(Radians(53), Radians(51), Radians(50), lambda0, 0,
                                                 3000000, clarke.a, clarke.e));
       },
       NAD27Lambert_CONVERT_ToGrid, NAD27Lambert_CONVERT_ToGeographic},
  };
}

struct Values {
  double first, second, convergence, scale;
};

Values Convert1(const Convert& convert, double a, double b) {
  Values v{};
  convert(a, b, v.first, v.second, v.convergence, v.scale);
  return v;
}

// A point 1 degree west of the central meridian, at 180.5 W, is the same point
// however many turns its longitude carries; the inverse returns it as 179.5 E.
TEST(ProjectionFamiliesTest, LongitudeReducedBothWays) {
  const double lat = Radians(52);
  const double west = Radians(kLambda0 + 1);  // 180.5 W
  const double turn = Radians(360);
  for (const Family& family : Families()) {
    SCOPED_TRACE(family.name);
    family.init();
    const Values grid = Convert1(family.toGrid, lat, west);
    ASSERT_NE(grid.first, NoValue);
    for (double given : {west - turn, west + turn, west - 3 * turn}) {
      const Values again = Convert1(family.toGrid, lat, given);
      EXPECT_NEAR(again.first, grid.first, 1e-6);
      EXPECT_NEAR(again.second, grid.second, 1e-6);
      EXPECT_NEAR(again.convergence, grid.convergence, 1e-12);
      EXPECT_NEAR(again.scale, grid.scale, 1e-12);
    }
    // West of the central meridian: convergence negative, as for every family.
    EXPECT_LT(grid.convergence, 0);

    const Values back = Convert1(family.toGeographic, grid.first, grid.second);
    EXPECT_NEAR(back.first, lat, 1e-9);
    EXPECT_NEAR(back.second, west - turn, 1e-9);  // 179.5 E, west positive
  }
}

// A point just across 0 degrees, handed over the long way round, in UTM zones 30
// and 31 on GRS 80 (PROJ 9: proj +proj=utm +zone=Z [+south] +ellps=GRS80).
TEST(ProjectionFamiliesTest, UtmAcrossTheZeroMeridian) {
  const auto grs = test::Grs80();
  struct Case {
    double centralWest, falseNorthing, lat, lonWest, northing, easting;
  } cases[] = {
      {3, 0, 45, 359.5, 4988911.8385, 775853.7290},          // zone 30, 0.5 E
      {-3, 0, 45, -359.5, 4988911.8385, 224146.2710},        // zone 31, 0.5 W
      {-3, 0, 45, 359.5, 4985991.0172, 302961.6718},         // zone 31, 0.5 E
      {3, 10000000, -45, 359.5, 5011088.1615, 775853.7290},  // zone 30 south, 0.5 E
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.centralWest) + " " + std::to_string(c.lonWest));
    NAD83TMercator_INIT_Constants(grs.a, grs.e, 0, Radians(c.centralWest), c.falseNorthing, 500000,
                                  0.9996);
    const Values grid = Convert1(NAD83TMercator_CONVERT_ToGrid, Radians(c.lat), Radians(c.lonWest));
    EXPECT_NEAR(grid.first, c.northing, 0.001);
    EXPECT_NEAR(grid.second, c.easting, 0.001);
    const Values back = Convert1(NAD83TMercator_CONVERT_ToGeographic, c.northing, c.easting);
    EXPECT_NEAR(back.first, Radians(c.lat), 1e-9);
    EXPECT_NEAR(back.second, Radians(std::remainder(c.lonWest, 360)), 1e-9);
  }
}

// Constants that make no projection: a scale factor that is zero, negative or not
// a number, and a one-parallel cone whose parallel is a pole.  Every point of such
// a zone is NoValue both ways, until an INIT with sound constants.
TEST(ProjectionFamiliesTest, UnusableConstantsConvertNothing) {
  const auto grs = test::Grs80();
  const auto clarke = test::Clarke1866();
  const double nan = std::nan(""), inf = INFINITY;
  const double lambda0 = Radians(100);
  struct Case {
    std::string what;
    std::function<void(double k0, double phi0)> init;
    Convert toGrid, toGeographic;
    double k0, phi0;
  };
  const auto tm = [&](double k0, double phi0) {
    NAD83TMercator_INIT_Constants(grs.a, grs.e, phi0, lambda0, 0, 500000, k0);
  };
  const auto lni = [&](double k0, double phi0) {
    LambertNI_INIT_Constants(grs.a, grs.e, phi0, lambda0, 0, 200000, k0);
  };
  const auto tm27 = [&](double k0, double phi0) {
    NAD27TMercator_INIT_Constants(clarke.a, clarke.e, phi0, lambda0, 0, 500000, k0);
  };
  const auto hotine = [&](double k0, double phi0) {
    NAD83OMercator_INIT_Constants(grs.a, grs.e, phi0, lambda0, 0, 500000, k0, std::atan(-0.75));
  };
  const Convert tmGrid = NAD83TMercator_CONVERT_ToGrid, tmGeo = NAD83TMercator_CONVERT_ToGeographic;
  const Convert lniGrid = LambertNI_CONVERT_ToGrid, lniGeo = LambertNI_CONVERT_ToGeographic;
  const Convert tm27Grid = NAD27TMercator_CONVERT_ToGrid,
                tm27Geo = NAD27TMercator_CONVERT_ToGeographic;
  const Convert hoGrid = NAD83OMercator_CONVERT_ToGrid, hoGeo = NAD83OMercator_CONVERT_ToGeographic;
  const double phi = Radians(40), halfPi = 2 * std::atan(1.0);
  const Case cases[] = {
      {"TM k0 0", tm, tmGrid, tmGeo, 0, phi},
      {"TM k0 negative", tm, tmGrid, tmGeo, -0.9996, phi},
      {"TM k0 NaN", tm, tmGrid, tmGeo, nan, phi},
      {"TM k0 infinite", tm, tmGrid, tmGeo, inf, phi},
      {"Lambert 1 k0 0", lni, lniGrid, lniGeo, 0, phi},
      {"Lambert 1 k0 negative", lni, lniGrid, lniGeo, -0.9999, phi},
      {"Lambert 1 k0 NaN", lni, lniGrid, lniGeo, nan, phi},
      {"Lambert 1 k0 infinite", lni, lniGrid, lniGeo, inf, phi},
      {"Lambert 1 north pole", lni, lniGrid, lniGeo, 0.9999, halfPi},
      {"Lambert 1 south pole", lni, lniGrid, lniGeo, 0.9999, -halfPi},
      {"TM 27 k0 0", tm27, tm27Grid, tm27Geo, 0, phi},
      {"TM 27 k0 negative", tm27, tm27Grid, tm27Geo, -0.9999, phi},
      {"TM 27 k0 NaN", tm27, tm27Grid, tm27Geo, nan, phi},
      {"Hotine k0 0", hotine, hoGrid, hoGeo, 0, phi},
      {"Hotine k0 negative", hotine, hoGrid, hoGeo, -0.9999, phi},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.init(0.9999, phi);
    const Values sound = Convert1(c.toGrid, Radians(40.5), lambda0 - Radians(0.5));
    ASSERT_NE(sound.first, NoValue);

    c.init(c.k0, c.phi0);
    for (const Values& v :
         {Convert1(c.toGrid, Radians(40.5), lambda0 - Radians(0.5)),
          Convert1(c.toGrid, c.phi0, lambda0), Convert1(c.toGeographic, sound.first, sound.second),
          Convert1(c.toGeographic, 0, 500000)}) {
      EXPECT_EQ(v.first, NoValue);
      EXPECT_EQ(v.second, NoValue);
      EXPECT_EQ(v.convergence, NoValue);
      EXPECT_EQ(v.scale, NoValue);
    }

    c.init(0.9999, phi);
    const Values again = Convert1(c.toGrid, Radians(40.5), lambda0 - Radians(0.5));
    EXPECT_EQ(again.first, sound.first);
    EXPECT_EQ(again.second, sound.second);
  }
}

// Grid values that are no number, or beyond any number a zone's series can take.
TEST(ProjectionFamiliesTest, GridValuesThatAreNoNumberGiveNoValue) {
  const double inf = INFINITY, nan = std::nan("");
  struct Case {
    double northing, easting;
  } cases[] = {{0, -inf}, {0, inf}, {-inf, 0},  {inf, 0},
               {nan, 0},  {0, nan}, {0, 1e300}, {0, -1e300}};
  for (const Family& family : Families()) {
    family.init();
    for (const auto& c : cases) {
      SCOPED_TRACE(family.name + " " + std::to_string(c.northing) + " " +
                   std::to_string(c.easting));
      const Values v = Convert1(family.toGeographic, c.northing, c.easting);
      EXPECT_EQ(v.first, NoValue);
      EXPECT_EQ(v.second, NoValue);
      EXPECT_EQ(v.convergence, NoValue);
      EXPECT_EQ(v.scale, NoValue);
    }
  }
}

}  // namespace
}  // namespace marquill
