#include "geodesy/projections/tmerc_nad27.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geodesy/reference_table.h"
#include "model/survey_records.h"

namespace marquill {
namespace {

using test::Clarke1866;
using test::Radians;

constexpr double kFE = 500000, kK0 = 0.9999;  // feet; Alabama East of 1927: k 1 - 1/25000
const double kPhi0 = Radians(30.5), kLambda0 = Radians(85 + 50.0 / 60);

void InitZone(double falseNorthing = 0) {
  const auto clarke = Clarke1866();
  NAD27TMercator_INIT_Constants(clarke.a, clarke.e, kPhi0, kLambda0, falseNorthing, kFE, kK0);
}

TEST(Nad27TransverseMercatorTest, OriginCentralMeridianAndSides) {
  InitZone();
  double n, e, c, k;
  NAD27TMercator_CONVERT_ToGrid(kPhi0, kLambda0, n, e, c, k);
  EXPECT_NEAR(n, 0, 1e-6);
  EXPECT_EQ(e, kFE);
  EXPECT_EQ(c, 0);
  EXPECT_EQ(k, kK0);

  NAD27TMercator_CONVERT_ToGrid(Radians(33), kLambda0, n, e, c, k);
  EXPECT_EQ(e, kFE);
  EXPECT_EQ(c, 0);
  EXPECT_EQ(k, kK0);

  double west[4], east[4];
  NAD27TMercator_CONVERT_ToGrid(Radians(33), kLambda0 + Radians(1), west[0], west[1], west[2], west[3]);
  NAD27TMercator_CONVERT_ToGrid(Radians(33), kLambda0 - Radians(1), east[0], east[1], east[2], east[3]);
  EXPECT_LT(west[1], kFE);
  EXPECT_LT(west[2], 0);
  EXPECT_GT(east[1], kFE);
  EXPECT_GT(east[2], 0);
  // The scale factor grows with the square of the distance from the meridian (to
  // the fourth-order terms, 1e-4 of the growth at 2 degrees).
  double k2;
  NAD27TMercator_CONVERT_ToGrid(Radians(33), kLambda0 - Radians(2), n, e, c, k2);
  EXPECT_NEAR((k2 - kK0) / (east[3] - kK0), std::pow((e - kFE) / (east[1] - kFE), 2), 1e-3);
}

TEST(Nad27TransverseMercatorTest, RoundTripWithin2Degrees) {
  InitZone();
  for (double dLon : {-2.0, -1.0, -0.25, 0.5, 1.5, 2.0}) {
    for (double lat : {25.0, 31.0, 38.0}) {
      SCOPED_TRACE(std::to_string(lat) + " " + std::to_string(dLon));
      double n, e, c, k, latBack, lonBack, c2, k2;
      NAD27TMercator_CONVERT_ToGrid(Radians(lat), kLambda0 - Radians(dLon), n, e, c, k);
      NAD27TMercator_CONVERT_ToGeographic(n, e, latBack, lonBack, c2, k2);
      EXPECT_NEAR(latBack, Radians(lat), 1e-4 * 4.848136811095355e-06);
      EXPECT_NEAR(lonBack, kLambda0 - Radians(dLon), 1e-4 * 4.848136811095355e-06);
      // The forward and inverse series of the scale factor agree to 1e-10.
      EXPECT_NEAR(k2, k, 1e-10);
      EXPECT_NEAR(c2, c, 1e-10);
    }
  }
}

// Out to a zone's edge and beyond, where the short 1927 equations are feet off:
// PROJ 9 (proj +proj=tmerc +lat_0=30.5 +lon_0=-85.83333333333333 +k=0.9999
// +x_0=152400.3048006096 +ellps=clrk66 +units=us-ft -f %.4f).
TEST(Nad27TransverseMercatorTest, FarFromTheMeridianAgreesWithProj) {
  InitZone();
  struct Case {
    double lat, dLonEast, easting, northing;
  } cases[] = {
      {31, 1.5, 969988.5024, 185009.6258},
      {33, 3, 1419913.7240, 922470.7472},
      {38, -3, -364522.6265, 2743100.8142},
      {25, 4, 1825389.2460, -1979774.2283},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.lat) + " " + std::to_string(c.dLonEast));
    double n, e, conv, k;
    NAD27TMercator_CONVERT_ToGrid(Radians(c.lat), kLambda0 - Radians(c.dLonEast), n, e, conv, k);
    EXPECT_NEAR(e, c.easting, 0.003);
    EXPECT_NEAR(n, c.northing, 0.003);
  }
}

// A zone with a false northing carries it in both directions.
TEST(Nad27TransverseMercatorTest, FalseNorthingIsApplied) {
  InitZone(100000);
  double n, e, c, k;
  NAD27TMercator_CONVERT_ToGrid(kPhi0, kLambda0, n, e, c, k);
  EXPECT_NEAR(n, 100000, 1e-6);
  double lat, lon;
  NAD27TMercator_CONVERT_ToGeographic(100000, kFE, lat, lon, c, k);
  EXPECT_NEAR(lat, kPhi0, 1e-4 * 4.848136811095355e-06);
}

TEST(Nad27TransverseMercatorTest, OutOfDomainGivesNoValue) {
  InitZone();
  const double halfPi = 2 * std::atan(1.0);
  double n, e, c, k;
  // A pole, and latitudes that are no latitude.
  for (double lat : {halfPi, -halfPi, std::nan(""), Radians(600)}) {
    NAD27TMercator_CONVERT_ToGrid(lat, kLambda0, n, e, c, k);
    EXPECT_EQ(n, NoValue);
    EXPECT_EQ(e, NoValue);
    EXPECT_EQ(c, NoValue);
    EXPECT_EQ(k, NoValue);
  }
  // A northing whose footpoint lies beyond the pole.
  NAD27TMercator_CONVERT_ToGeographic(4e7, kFE, n, e, c, k);
  EXPECT_EQ(n, NoValue);
}

}  // namespace
}  // namespace marquill
