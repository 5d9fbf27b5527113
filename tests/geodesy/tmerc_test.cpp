/*
 * Checks a transverse Mercator projection in both directions: on its central meridian, against a
 * table of exact values, and at inputs with no valid result. The converters take no zone argument;
 * they work with whatever the last INIT call stored, so every test must initialise before
 * converting. Angles are in radians and longitude counts positive to the west, which is why an
 * eastward offset is subtracted from the central meridian. Results come back through reference
 * arguments, northing before easting.
 */
#include "geodesy/projections/tmerc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "geodesy/projections/math.h"
#include "model/survey_records.h"
#include "geodesy/reference_table.h"

namespace marquill {
namespace {

using test::Clarke1866;
using test::Degrees;
using test::Grs80;
using test::Radians;

TEST(TransverseMercatorTest, OriginAndCentralMeridian) {
  const auto grs = Grs80();
  const double phi0 = Radians(30.5), lambda0 = Radians(85 + 50.0 / 60);
  NAD83TMercator_INIT_Constants(grs.a, grs.e, phi0, lambda0, 1000, 200000, 0.99996);

  double n, e, c, k;
  NAD83TMercator_CONVERT_ToGrid(phi0, lambda0, n, e, c, k);
  EXPECT_NEAR(n, 1000, 1e-9);
  // Exact equality is intended: with no longitude difference, the series terms must add nothing at
  // all, not even a rounding residue.
  EXPECT_EQ(e, 200000);
  EXPECT_EQ(c, 0);
  EXPECT_EQ(k, 0.99996);

  // On the central meridian: easting E0, no convergence, scale k0, both ways.
  NAD83TMercator_CONVERT_ToGrid(Radians(33), lambda0, n, e, c, k);
  EXPECT_EQ(e, 200000);
  EXPECT_EQ(c, 0);
  EXPECT_EQ(k, 0.99996);
  double lat, lon;
  NAD83TMercator_CONVERT_ToGeographic(n, 200000, lat, lon, c, k);
  EXPECT_EQ(lon, lambda0);
  EXPECT_EQ(c, 0);
  EXPECT_EQ(k, 0.99996);
  EXPECT_NEAR(lat, Radians(33), 1e-11);

  // East of the central meridian (smaller west longitude): easting above E0 and a
  // positive convergence.
  NAD83TMercator_CONVERT_ToGrid(Radians(33), lambda0 - Radians(1), n, e, c, k);
  EXPECT_GT(e, 200000);
  EXPECT_GT(c, 0);
}

// Exact transverse Mercator (GeographicLib) on GRS 80 and Clarke 1866, both
// directions, figures per band of distance from the central meridian.
TEST(TransverseMercatorTest, AgreesWithExactTransverseMercator) {
  const auto rows = test::ReadReferenceTable("tmerc_exact.txt");
  // A fatal check on 616 rows, because with an empty table the loop would not run and the zero
  // maxima would pass every later limit.
  ASSERT_EQ(rows.size(), 2u * 22 * 14);
  // Largest difference per band: |dlon| up to 1, 2, 3, 4, 5 degrees.
  double forward[6] = {}, inverse[6] = {}, convergence[6] = {}, scale[6] = {};
  double roundTrip35 = 0;
  const double lambda0 = Radians(99);
  for (const auto& row : rows) {
    const auto ell = row.fields[0] == "GRS80" ? Grs80() : Clarke1866();
    // Repeated for each row because the ellipsoid changes. The zero false origin lets the results
    // be compared directly with the table's x and y.
    NAD83TMercator_INIT_Constants(ell.a, ell.e, 0, lambda0, 0, 0, 0.9999);
    const double latDeg = row.Number(1), dlonDeg = row.Number(2);
    const double x = row.Number(3), y = row.Number(4), gamma = row.Number(5), kRef = row.Number(6);
    // Rounds the offset up to whole degrees: -2.5 goes to band 3, exactly 2 to band 2 and 0 to
    // band 0. Offsets must stay within 5 degrees, the last index of the arrays.
    const int band = static_cast<int>(std::ceil(std::fabs(dlonDeg)));
    const double phi = Radians(latDeg), lambda = lambda0 - Radians(dlonDeg);

    double n, e, c, k;
    NAD83TMercator_CONVERT_ToGrid(phi, lambda, n, e, c, k);
    forward[band] = std::max(forward[band], std::hypot(n - y, e - x));
    convergence[band] = std::max(convergence[band], std::fabs(Degrees(c) - gamma) * 3600);
    scale[band] = std::max(scale[band], std::fabs(k - kRef));

    double lat, lon;
    // Starts from the table's coordinates, not the forward result, so that matching errors in the
    // two directions cannot cancel. The table has x first, hence the swapped order.
    NAD83TMercator_CONVERT_ToGeographic(y, x, lat, lon, c, k);
    inverse[band] = std::max(inverse[band], test::GroundDistance(lat, lon, phi, lambda, ell.a));

    NAD83TMercator_CONVERT_ToGrid(phi, lambda, n, e, c, k);
    NAD83TMercator_CONVERT_ToGeographic(n, e, lat, lon, c, k);
    if (std::fabs(dlonDeg) <= 3.5)
      roundTrip35 = std::max({roundTrip35, std::fabs(lat - phi), std::fabs(lon - lambda)});
    SCOPED_TRACE(row.fields[0] + " lat " + row.fields[1] + " dlon " + row.fields[2]);
    // Band 5 is measured and printed but held to no limit.
    if (band <= 4) {
      EXPECT_LT(std::hypot(n - y, e - x), 0.001);
    }
  }
  for (int band = 1; band <= 5; ++band) {
    std::printf("[ measured ] TM band %d deg: forward %.4f mm, inverse %.4f mm, convergence %.2e\", scale %.1e\n",
                band, forward[band] * 1000, inverse[band] * 1000, convergence[band], scale[band]);
  }
  std::printf("[ measured ] TM round trip within 3.5 deg: %.1e rad\n", roundTrip35);
  // 1e-10 rad is about 0.6 mm on the ground (times a radius near 6,378 km).
  EXPECT_LT(roundTrip35, 1e-10);
  for (int band = 1; band <= 4; ++band) EXPECT_LT(inverse[band], 0.001) << "band " << band;
}

TEST(TransverseMercatorTest, OutOfDomainGivesNoValue) {
  const auto grs = Grs80();
  NAD83TMercator_INIT_Constants(grs.a, grs.e, 0, Radians(99), 0, 500000, 0.9996);
  const double halfPi = 2 * std::atan(1.0);
  struct Case {
    const char* what;
    double lat, lon;
  } cases[] = {
      {"north pole", halfPi, Radians(99)},
      {"south pole", -halfPi, Radians(100)},
      {"beyond the pole", Radians(95), Radians(99)},
      {"latitude not a number", std::nan(""), Radians(99)},
      {"longitude infinite", Radians(40), INFINITY},
  };
  for (const auto& c : cases) {
    // Preset to 1 so that a call returning without writing its outputs is caught.
    double n = 1, e = 1, g = 1, k = 1;
    NAD83TMercator_CONVERT_ToGrid(c.lat, c.lon, n, e, g, k);
    EXPECT_EQ(n, NoValue) << c.what;
    EXPECT_EQ(e, NoValue) << c.what;
    EXPECT_EQ(g, NoValue) << c.what;
    EXPECT_EQ(k, NoValue) << c.what;
  }
  // A northing past the pole.
  double lat = 1, lon = 1, g = 1, k = 1;
  // The pole lies near 9,998 km here (a quarter meridian of about 10,002 km times 0.9996), so
  // 12,000 km has no latitude.
  NAD83TMercator_CONVERT_ToGeographic(12000000, 500000, lat, lon, g, k);
  EXPECT_EQ(lat, NoValue);
  EXPECT_EQ(k, NoValue);
}

}  // namespace
}  // namespace marquill
