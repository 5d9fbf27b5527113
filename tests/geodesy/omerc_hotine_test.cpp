#include "geodesy/projections/omerc_hotine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "geodesy/reference_table.h"
#include "model/survey_records.h"

namespace marquill {
namespace {

using test::Degrees;
using test::Grs80;
using test::Radians;

// A zone in the shape of Alaska zone 1 (SPCS 83): centre 57 N 133 40 W, central
// line azimuth arctan(-3/4), scale 0.9999, false easting 5 000 000 m and false
// northing -5 000 000 m from the natural origin.
constexpr double kFN = -5000000, kFE = 5000000, kK0 = 0.9999;
const double kPhic = Radians(57), kLambdac = Radians(133 + 40.0 / 60);
const double kAlphac = std::atan(-3.0 / 4.0);

void InitZone() {
  const auto grs = Grs80();
  NAD83OMercator_INIT_Constants(grs.a, grs.e, kPhic, kLambdac, kFN, kFE, kK0, kAlphac);
}

TEST(HotineTest, CentreAndRoundTrip) {
  InitZone();
  double n, e, c, k;
  NAD83OMercator_CONVERT_ToGrid(kPhic, kLambdac, n, e, c, k);
  EXPECT_NEAR(c, 0, 1e-14);
  EXPECT_NEAR(k, kK0, 1e-14);
  // Measured from the natural origin, not from the centre.
  EXPECT_GT(std::hypot(n - kFN, e - kFE), 1e6);

  struct Point {
    double lat, lon;  // degrees, west positive
  } points[] = {{57, 133.6666666666667}, {55, 131}, {59.5, 139}, {54.2, 129.5}, {60, 141}};
  for (const auto& p : points) {
    SCOPED_TRACE(p.lat);
    NAD83OMercator_CONVERT_ToGrid(Radians(p.lat), Radians(p.lon), n, e, c, k);
    double lat, lon, c2, k2;
    NAD83OMercator_CONVERT_ToGeographic(n, e, lat, lon, c2, k2);
    EXPECT_NEAR(Degrees(lat), p.lat, 1e-10);
    EXPECT_NEAR(Degrees(lon), p.lon, 1e-10);
    // The inverse's convergence and scale are those of ToGrid at its result.
    double n3, e3, c3, k3;
    NAD83OMercator_CONVERT_ToGrid(lat, lon, n3, e3, c3, k3);
    EXPECT_EQ(c2, c3);
    EXPECT_EQ(k2, k3);
  }
  // East of the central meridian in the north: positive convergence relative to
  // the centre's meridian.
  double cEast, cWest;
  NAD83OMercator_CONVERT_ToGrid(kPhic, kLambdac - Radians(1), n, e, cEast, k);
  NAD83OMercator_CONVERT_ToGrid(kPhic, kLambdac + Radians(1), n, e, cWest, k);
  EXPECT_GT(cEast, 0);
  EXPECT_LT(cWest, 0);
}

// PROJ's omerc from the natural origin (+no_uoff, gamma = alpha).
TEST(HotineTest, AgreesWithProj) {
  InitZone();
  const auto grs = Grs80();
  const auto rows = test::ReadReferenceTable("omerc_hotine_proj.txt");
  ASSERT_EQ(rows.size(), 7u * 7);
  double forward = 0, inverse = 0, convergence = 0, scale = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE("lat " + row.fields[0] + " lon " + row.fields[1]);
    const double phi = Radians(row.Number(0)), lambda = Radians(-row.Number(1));
    const double x = row.Number(2), y = row.Number(3);
    double n, e, c, k;
    NAD83OMercator_CONVERT_ToGrid(phi, lambda, n, e, c, k);
    const double dForward = std::hypot(n - y, e - x);
    EXPECT_LT(dForward, 0.001);
    forward = std::max(forward, dForward);
    // PROJ prints these to 8 decimals.
    EXPECT_NEAR(Degrees(c), row.Number(4), 6e-9);
    EXPECT_NEAR(k, row.Number(5), 6e-9);
    convergence = std::max(convergence, std::fabs(Degrees(c) - row.Number(4)));
    scale = std::max(scale, std::fabs(k - row.Number(5)));

    double lat, lon;
    NAD83OMercator_CONVERT_ToGeographic(y, x, lat, lon, c, k);
    const double dInverse = test::GroundDistance(lat, lon, phi, lambda, grs.a);
    EXPECT_LT(dInverse, 0.001);
    inverse = std::max(inverse, dInverse);
  }
  std::printf("[ measured ] Hotine: forward %.4f mm, inverse %.4f mm, convergence %.1e deg, scale %.1e (PROJ prints 8 decimals)\n",
              forward * 1000, inverse * 1000, convergence, scale);
}

TEST(HotineTest, OutOfDomainGivesNoValue) {
  InitZone();
  const double halfPi = 2 * std::atan(1.0);
  double n, e, c, k;
  for (double lat : {halfPi, -halfPi, std::nan("")}) {
    NAD83OMercator_CONVERT_ToGrid(lat, kLambdac, n, e, c, k);
    EXPECT_EQ(n, NoValue);
    EXPECT_EQ(e, NoValue);
    EXPECT_EQ(c, NoValue);
    EXPECT_EQ(k, NoValue);
  }
  // A centre at a pole has no aposphere: the zone converts nothing.
  const auto grs = Grs80();
  NAD83OMercator_INIT_Constants(grs.a, grs.e, halfPi, kLambdac, kFN, kFE, kK0, kAlphac);
  NAD83OMercator_CONVERT_ToGrid(Radians(57), kLambdac, n, e, c, k);
  EXPECT_EQ(n, NoValue);
  NAD83OMercator_CONVERT_ToGeographic(0, 0, n, e, c, k);
  EXPECT_EQ(n, NoValue);
}

}  // namespace
}  // namespace marquill
