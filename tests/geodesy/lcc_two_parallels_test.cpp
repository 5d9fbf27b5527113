/*
 * Exercises the Lambert conic with two standard parallels: exact values at the origin, closed-form
 * reference rows in two zones, a southern zone, and the refusal of bad zones and bad points.
 * NAD83Lambert_INIT_Constants compares mapping radii and returns false with a message when they
 * disagree; otherwise its constants serve the CONVERT calls that follow. That state is shared by
 * the whole program, so a test that converts first sets its own zone. Longitudes are radians,
 * positive west.
 */
#include "geodesy/projections/lcc_two_parallels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "geodesy/reference_table.h"
#include "model/survey_records.h"
#include "platform/scripted_messages.h"

namespace marquill {
namespace {

using test::Clarke1866;
using test::Degrees;
using test::Grs80;
using test::Radians;

// The two offsets differ and neither is zero, so swapping or dropping one shows up at the origin.
constexpr double kNb = 100000, kEb = 600000;

// The parallels go in north first, then the origin latitude and central meridian. The ellipsoid
// comes last here, whereas LambertNI_INIT_Constants takes it first.
bool InitGrs80Zone() {
  const auto grs = Grs80();
  return NAD83Lambert_INIT_Constants(Radians(44), Radians(36), Radians(40), Radians(100), kNb, kEb,
                                     grs.a, grs.e);
}

TEST(LambertTwoParallelsTest, OriginParallelsAndSides) {
  platform::ScriptedMessages messages;
  platform::ScopedMessages use(messages);
  ASSERT_TRUE(InitGrs80Zone());
  EXPECT_TRUE(messages.Shown().empty());

  double n, e, c, k;
  NAD83Lambert_CONVERT_ToGrid(Radians(40), Radians(100), n, e, c, k);
  EXPECT_EQ(n, kNb);
  EXPECT_EQ(e, kEb);
  EXPECT_EQ(c, 0);

  // Scale is 1 along both standard parallels whatever the longitude, so the point is put 3 degrees
  // west of the central meridian instead of on it.
  for (double parallel : {36.0, 44.0}) {
    NAD83Lambert_CONVERT_ToGrid(Radians(parallel), Radians(103), n, e, c, k);
    EXPECT_NEAR(k, 1.0, 1e-14) << parallel;
  }

  // East of the central meridian: convergence n times the longitude difference,
  // easting above Eb.
  NAD83Lambert_CONVERT_ToGrid(Radians(41), Radians(98), n, e, c, k);
  // Dividing the convergence by the 2 degree difference leaves the cone constant, which is the
  // sine of the central parallel. For parallels 36 and 44 it must fall close to sin 40, about
  // 0.643, and the bounds allow a tenth of a degree either way.
  const double sinCentral = c / Radians(2);
  EXPECT_GT(c, 0);
  EXPECT_GT(e, kEb);
  EXPECT_GT(sinCentral, std::sin(Radians(39.9)));
  EXPECT_LT(sinCentral, std::sin(Radians(40.1)));

  // The inverse returns the latitude to better than 1e-11 degrees.
  double lat, lon, c2, k2;
  NAD83Lambert_CONVERT_ToGeographic(n, e, lat, lon, c2, k2);
  EXPECT_NEAR(Degrees(lat), 41, 1e-11);
  EXPECT_NEAR(Degrees(lon), 98, 1e-11);
  EXPECT_NEAR(c2, c, 1e-15);
  EXPECT_NEAR(k2, k, 1e-14);
}

// Closed form of GeographicLib's ConicProj over a zone of 10 degrees of latitude
// around the origin, both directions.
TEST(LambertTwoParallelsTest, AgreesWithClosedForm) {
  struct Zone {
    const char* name;
    test::TestEllipsoid ellipsoid;
    double phiN, phiS, phib, lambda0;  // degrees, west positive
  } zones[] = {
      {"GRS80", Grs80(), 44, 36, 40, 100},
      {"Clarke1866", Clarke1866(), 42 + 41.0 / 60, 41 + 43.0 / 60, 41, 71.5},
  };
  const auto rows = test::ReadReferenceTable("lcc_two_parallels_exact.txt");
  ASSERT_EQ(rows.size(), 2u * 121);
  double forward = 0, inverse = 0, convergence = 0, scale = 0;
  for (const auto& zone : zones) {
    // Each zone is set once and its rows are converted before the next INIT replaces the
    // constants.
    ASSERT_TRUE(NAD83Lambert_INIT_Constants(Radians(zone.phiN), Radians(zone.phiS), Radians(zone.phib),
                                            Radians(zone.lambda0), kNb, kEb, zone.ellipsoid.a,
                                            zone.ellipsoid.e));
    for (const auto& row : rows) {
      // Rows are tied to a zone by name alone. A row whose name fits neither zone would be skipped
      // without a failure, since the count above covers only the total.
      if (row.fields[0] != zone.name) continue;
      SCOPED_TRACE(row.fields[0] + " lat " + row.fields[1] + " dlon " + row.fields[2]);
      const double phi = Radians(row.Number(1)), lambda = Radians(zone.lambda0 - row.Number(2));
      const double x = row.Number(3), y = row.Number(4);
      double n, e, c, k;
      NAD83Lambert_CONVERT_ToGrid(phi, lambda, n, e, c, k);
      const double dForward = std::hypot(n - kNb - y, e - kEb - x);
      EXPECT_LT(dForward, 0.0001);
      forward = std::max(forward, dForward);
      // Convergence and scale differences are only collected for the printed line; the limits in
      // this test apply to the forward and inverse distances.
      convergence = std::max(convergence, std::fabs(Degrees(c) - row.Number(5)) * 3600);
      scale = std::max(scale, std::fabs(k - row.Number(6)));

      double lat, lon;
      NAD83Lambert_CONVERT_ToGeographic(y + kNb, x + kEb, lat, lon, c, k);
      const double dInverse = test::GroundDistance(lat, lon, phi, lambda, zone.ellipsoid.a);
      EXPECT_LT(dInverse, 0.0001);
      inverse = std::max(inverse, dInverse);
    }
  }
  std::printf("[ measured ] Lambert two parallels: forward %.2e mm, inverse %.2e mm, convergence %.1e\", scale %.1e\n",
              forward * 1000, inverse * 1000, convergence, scale);
}

// A cone that opens south (both parallels south of the equator) converts both ways.
TEST(LambertTwoParallelsTest, SouthernZoneRoundTrip) {
  const auto grs = Grs80();
  // The northern parallel is still passed first, and here it is the one nearer the equator, -36.
  // Negative longitudes are east, so -149 lies 2 degrees east of the central meridian at -147 and
  // its easting must exceed kEb.
  ASSERT_TRUE(NAD83Lambert_INIT_Constants(Radians(-36), Radians(-44), Radians(-40), Radians(-147),
                                          kNb, kEb, grs.a, grs.e));
  double n, e, c, k;
  NAD83Lambert_CONVERT_ToGrid(Radians(-38), Radians(-149), n, e, c, k);
  EXPECT_GT(e, kEb);
  EXPECT_GT(k, 0.99);
  double lat, lon, c2, k2;
  NAD83Lambert_CONVERT_ToGeographic(n, e, lat, lon, c2, k2);
  EXPECT_NEAR(Degrees(lat), -38, 1e-11);
  EXPECT_NEAR(Degrees(lon), -149, 1e-11);
  EXPECT_NEAR(k2, k, 1e-14);
  EXPECT_NEAR(c2, c, 1e-15);
}

// A failed radius check shows its message and returns false; the zone then
// converts nothing rather than converting with stale constants.
TEST(LambertTwoParallelsTest, FailedRadiusCheckStopsTheZone) {
  platform::ScriptedMessages messages;
  platform::ScopedMessages use(messages);
  // A good zone is loaded first so that usable constants exist; the conversions below then show
  // that the failed INIT put them out of use.
  ASSERT_TRUE(InitGrs80Zone());
  const auto grs = Grs80();
  // Equal parallels leave no cone constant (0 / 0).
  EXPECT_FALSE(NAD83Lambert_INIT_Constants(Radians(40), Radians(40), Radians(40), Radians(100), kNb,
                                           kEb, grs.a, grs.e));
  ASSERT_EQ(messages.Shown().size(), 1u);
  EXPECT_EQ(messages.Shown()[0].text, "Error - Mapping Radius does not compute properly");
  EXPECT_EQ(messages.Shown()[0].title, "KOVA Zezevarode");
  EXPECT_EQ(messages.Shown()[0].buttons, platform::Buttons::OK);
  EXPECT_EQ(messages.Shown()[0].icon, platform::Icon::None);

  double n, e, c, k;
  NAD83Lambert_CONVERT_ToGrid(Radians(41), Radians(100), n, e, c, k);
  EXPECT_EQ(n, NoValue);
  EXPECT_EQ(k, NoValue);
  NAD83Lambert_CONVERT_ToGeographic(kNb, kEb, n, e, c, k);
  EXPECT_EQ(n, NoValue);

  // A later good INIT brings the family back.
  ASSERT_TRUE(InitGrs80Zone());
  NAD83Lambert_CONVERT_ToGrid(Radians(40), Radians(100), n, e, c, k);
  EXPECT_EQ(n, kNb);
}

TEST(LambertTwoParallelsTest, RadiusCheckIsInSinglePrecision) {
  // Between 2^23 and 2^24 neighbouring floats are 1 apart. 12345678.9 and 12345679.0 both round to
  // 12345679 and agree, while 12345680.9 rounds to 12345681 and does not.
  EXPECT_TRUE(projection::MappingRadiiAgree(12345678.9, 12345678.9 + 0.1));  // same float
  EXPECT_FALSE(projection::MappingRadiiAgree(12345678.9, 12345680.9));
  // Equal doubles are not enough: 1e39 exceeds the largest float, about 3.4e38, and must be
  // refused even against itself.
  EXPECT_FALSE(projection::MappingRadiiAgree(1e39, 1e39));  // beyond single precision
  EXPECT_FALSE(projection::MappingRadiiAgree(std::nan(""), std::nan("")));
}

TEST(LambertTwoParallelsTest, OutOfDomainGivesNoValue) {
  ASSERT_TRUE(InitGrs80Zone());
  const double halfPi = 2 * std::atan(1.0);
  double n, e, c, k;
  // At either pole the isometric latitude grows without bound, so the limits themselves are
  // refused along with the value that is not a number.
  for (double lat : {halfPi, -halfPi, std::nan("")}) {
    NAD83Lambert_CONVERT_ToGrid(lat, Radians(100), n, e, c, k);
    EXPECT_EQ(n, NoValue);
    EXPECT_EQ(e, NoValue);
    EXPECT_EQ(c, NoValue);
    EXPECT_EQ(k, NoValue);
  }
  // The apex of the cone, (Nb + Rb, Eb), has no direction to the central meridian.
  const auto grs = Grs80();
  const double phiN = Radians(44), phiS = Radians(36);
  const double QN = NAD83Lambert_GET_IsometricLatitude(phiN, grs.e);
  const double QS = NAD83Lambert_GET_IsometricLatitude(phiS, grs.e);
  const double WN = NAD83Lambert_GET_W(phiN, grs.e), WS = NAD83Lambert_GET_W(phiS, grs.e);
  // Rebuilds the zone's constants from the same Q and W functions: the cone constant from the two
  // parallels, then K, then the radius Rb at the origin latitude 40. Moving north by the whole of
  // Rb leaves a radius of zero, where the angle would come from 0 over 0.
  const double cone = std::log(std::cos(phiN) * WS / (std::cos(phiS) * WN)) / (QS - QN);
  const double K = grs.a * std::cos(phiN) * std::exp(cone * QN) / (cone * WN);
  const double Rb = K / std::exp(cone * NAD83Lambert_GET_IsometricLatitude(Radians(40), grs.e));
  NAD83Lambert_CONVERT_ToGeographic(kNb + Rb, kEb, n, e, c, k);
  EXPECT_EQ(n, NoValue);
  EXPECT_EQ(e, NoValue);
  EXPECT_EQ(c, NoValue);
  EXPECT_EQ(k, NoValue);
}

}  // namespace
}  // namespace marquill
