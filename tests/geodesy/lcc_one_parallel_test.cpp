/*
 * Checks the Lambert conic with one standard parallel three ways: against the values fixed at its
 * origin, against a table of closed-form results, and with input that has no answer.
 * LambertNI_INIT_Constants leaves the zone in state that both CONVERT functions read, as they take
 * no zone argument, so each test sets its zone before converting. Angles are radians with
 * longitude positive west, so a smaller longitude lies further east.
 */
#include "geodesy/projections/lcc_one_parallel.h"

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

constexpr double kN0 = 250000, kE0 = 1500000, kK0 = 0.9999;

void InitZone() {
  const auto grs = Grs80();
  LambertNI_INIT_Constants(grs.a, grs.e, Radians(40), Radians(100), kN0, kE0, kK0);
}

TEST(LambertOneParallelTest, OriginAndCentralMeridian) {
  InitZone();
  double n, e, c, k;
  LambertNI_CONVERT_ToGrid(Radians(40), Radians(100), n, e, c, k);
  // The origin is compared exactly, so the forward conversion may leave no rounding residue there;
  // only the latitude from the inverse gets a tolerance.
  EXPECT_EQ(n, kN0);
  EXPECT_EQ(e, kE0);
  EXPECT_EQ(c, 0);
  EXPECT_EQ(k, kK0);

  double lat, lon;
  LambertNI_CONVERT_ToGeographic(kN0, kE0, lat, lon, c, k);
  EXPECT_NEAR(lat, Radians(40), 1e-15);
  EXPECT_EQ(lon, Radians(100));
  EXPECT_EQ(c, 0);

  // On the central meridian: easting E0, no convergence.
  LambertNI_CONVERT_ToGrid(Radians(41.5), Radians(100), n, e, c, k);
  EXPECT_EQ(e, kE0);
  EXPECT_EQ(c, 0);
  EXPECT_GT(n, kN0);

  // East of it: positive convergence, easting above E0; and back.
  LambertNI_CONVERT_ToGrid(Radians(41.5), Radians(98.5), n, e, c, k);
  EXPECT_GT(c, 0);
  EXPECT_GT(e, kE0);
  double c2, k2;
  LambertNI_CONVERT_ToGeographic(n, e, lat, lon, c2, k2);
  EXPECT_NEAR(Degrees(lat), 41.5, 1e-9);
  EXPECT_NEAR(Degrees(lon), 98.5, 1e-12);
  EXPECT_NEAR(c2, c, 1e-15);
  EXPECT_NEAR(k2, k, 1e-12);
}

// GeographicLib's closed-form conic with one standard parallel: the series is
// held to 0.1 mm within 250 km of the origin; the figure beyond is reported.
TEST(LambertOneParallelTest, AgreesWithClosedFormWithin250km) {
  InitZone();
  const auto grs = Grs80();
  const auto rows = test::ReadReferenceTable("lcc_one_parallel_exact.txt");
  // Pinning the row count makes a missing or shortened table fail here instead of letting the loop
  // pass over few rows or none.
  ASSERT_EQ(rows.size(), 13u * 9);
  double forward = 0, inverse = 0, scale = 0, forwardBeyond = 0, inverseBeyond = 0, scaleBeyond = 0;
  double convergence = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE("lat " + row.fields[1] + " dlon " + row.fields[2]);
    // The table counts longitude differences positive east, so they are subtracted from the
    // central meridian: a difference of 1.5 becomes 98.5 west.
    const double phi = Radians(row.Number(1)), lambda = Radians(100 - row.Number(2));
    const double x = row.Number(3), y = row.Number(4);
    // The distance is taken on the table's offsets from the origin, before kN0 and kE0 are added.
    const bool inside = std::hypot(x, y) <= 250000;
    double n, e, c, k;
    LambertNI_CONVERT_ToGrid(phi, lambda, n, e, c, k);
    const double dForward = std::hypot(n - kN0 - y, e - kE0 - x);
    const double dScale = std::fabs(k - row.Number(6));
    convergence = std::max(convergence, std::fabs(Degrees(c) - row.Number(5)) * 3600);
    double lat, lon;
    // The inverse starts from the table's coordinates, not from the forward result, so equal and
    // opposite errors in the two directions can't hide each other. It overwrites c and k, which is
    // why their differences are taken above.
    LambertNI_CONVERT_ToGeographic(y + kN0, x + kE0, lat, lon, c, k);
    const double dInverse = test::GroundDistance(lat, lon, phi, lambda, grs.a);
    if (inside) {
      EXPECT_LT(dForward, 0.0001);
      EXPECT_LT(dInverse, 0.0001);
      EXPECT_LT(dScale, 2e-7);
      forward = std::max(forward, dForward);
      inverse = std::max(inverse, dInverse);
      scale = std::max(scale, dScale);
    } else {
      forwardBeyond = std::max(forwardBeyond, dForward);
      inverseBeyond = std::max(inverseBeyond, dInverse);
      scaleBeyond = std::max(scaleBeyond, dScale);
    }
  }
  std::printf("[ measured ] Lambert one parallel within 250 km: forward %.4f mm, inverse %.4f mm, scale %.1e;"
              " beyond (to 390 km): forward %.3f mm, inverse %.3f mm, scale %.1e; convergence %.1e\"\n",
              forward * 1000, inverse * 1000, scale, forwardBeyond * 1000, inverseBeyond * 1000,
              scaleBeyond, convergence);
}

// A point far outside any zone does not settle; the iterations stop after a
// bounded number of passes and the point is NoValue.
TEST(LambertOneParallelTest, OutOfDomainGivesNoValue) {
  InitZone();
  struct Case {
    const char* what;
    double northing, easting;
  } cases[] = {
      {"far beyond the apex", kN0 + 4e8, kE0},
      {"northing not a number", std::nan(""), kE0},
      {"easting infinite", kN0, INFINITY},
  };
  for (const auto& c : cases) {
    // Starting at 1 makes an output that the call never wrote differ from NoValue and fail.
    double lat = 1, lon = 1, g = 1, k = 1;
    LambertNI_CONVERT_ToGeographic(c.northing, c.easting, lat, lon, g, k);
    EXPECT_EQ(lat, NoValue) << c.what;
    EXPECT_EQ(lon, NoValue) << c.what;
    EXPECT_EQ(g, NoValue) << c.what;
    EXPECT_EQ(k, NoValue) << c.what;
  }
  double n, e, g, k;
  LambertNI_CONVERT_ToGrid(std::nan(""), Radians(100), n, e, g, k);
  EXPECT_EQ(n, NoValue);

  // A standard parallel on the equator has no cone.
  const auto grs = Grs80();
  // The cone constant is the sine of the standard parallel, which is 0 here. This call also
  // replaces the good zone, so the conversion after it must not fall back on the earlier
  // constants.
  LambertNI_INIT_Constants(grs.a, grs.e, 0, Radians(100), kN0, kE0, kK0);
  LambertNI_CONVERT_ToGrid(Radians(1), Radians(100), n, e, g, k);
  EXPECT_EQ(n, NoValue);
  EXPECT_EQ(k, NoValue);
}

}  // namespace
}  // namespace marquill
