#include "geodesy/projections/lcc_nad27.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geodesy/projections/lcc_two_parallels.h"
#include "geodesy/projections/math.h"
#include "geodesy/reference_table.h"
#include "model/survey_records.h"
#include "platform/scripted_messages.h"

namespace marquill {
namespace {

using test::Clarke1866;
using test::Radians;

// Tennessee of 1927: parallels 36 25 and 35 15, origin 34 40 N 86 W, false
// easting 2 000 000 ft, false northing 100 000 ft.
constexpr double kFE = 2000000, kFN = 100000;
const double kPhiN = Radians(36 + 25.0 / 60), kPhiS = Radians(35.25), kPhib = Radians(34 + 40.0 / 60);
const double kLambda0 = Radians(86);

bool InitZone(double phiN = kPhiN, double phiS = kPhiS, double falseNorthing = kFN) {
  const auto clarke = Clarke1866();
  return NAD27Lambert_INIT_Constants(phiN, phiS, kPhib, kLambda0, falseNorthing, kFE, clarke.a, clarke.e);
}

TEST(Nad27LambertTest, OriginCentralMeridianAndCentralParallel) {
  ASSERT_TRUE(InitZone());
  double n, e, c, k;
  // The false northing is carried: the origin lies at it, within 0.02 ft.
  NAD27Lambert_CONVERT_ToGrid(kPhib, kLambda0, n, e, c, k);
  EXPECT_NEAR(n, kFN, 0.02);
  EXPECT_EQ(e, kFE);
  EXPECT_EQ(c, 0);

  // On the central parallel (arcsin n) the scale factor is k0; the convergence of a
  // point 1 degree east is n times 1 degree, which gives n.
  NAD27Lambert_CONVERT_ToGrid(Radians(36), kLambda0 - Radians(1), n, e, c, k);
  const double cone = c / Radians(1);
  EXPECT_GT(e, kFE);
  double k0, kAtCentral;
  NAD27Lambert_CONVERT_ToGrid(Math_ArcSin(cone), kLambda0, n, e, c, kAtCentral);
  NAD27Lambert_CONVERT_ToGrid(Math_ArcSin(cone) + Radians(0.5), kLambda0, n, e, c, k0);
  EXPECT_LT(kAtCentral, k0);
  NAD27Lambert_CONVERT_ToGrid(Math_ArcSin(cone) - Radians(0.5), kLambda0, n, e, c, k0);
  EXPECT_LT(kAtCentral, k0);
  // The same cone in the closed form gives the same scale there.
  const auto clarke = Clarke1866();
  ASSERT_TRUE(NAD83Lambert_INIT_Constants(kPhiN, kPhiS, kPhib, kLambda0, 0, 0, clarke.a, clarke.e));
  double closedK;
  NAD83Lambert_CONVERT_ToGrid(Math_ArcSin(cone), kLambda0, n, e, c, closedK);
  EXPECT_NEAR(kAtCentral, closedK, 1e-9);
}

TEST(Nad27LambertTest, RoundTripAndSwappedParallels) {
  ASSERT_TRUE(InitZone());
  struct Point {
    double lat, dLon;
  } points[] = {{34.7, 0}, {35.8, -4}, {36.6, 3}, {32.7, 2}, {36.7, -4}};
  for (const auto& p : points) {
    SCOPED_TRACE(p.lat);
    const double lambda = kLambda0 - Radians(p.dLon);
    double n, e, c, k, lat, lon, c2, k2;
    ASSERT_TRUE(InitZone());
    NAD27Lambert_CONVERT_ToGrid(Radians(p.lat), lambda, n, e, c, k);
    NAD27Lambert_CONVERT_ToGeographic(n, e, lat, lon, c2, k2);
    EXPECT_NEAR(lat, Radians(p.lat), 1e-5 * 4.848136811095355e-06);
    EXPECT_NEAR(lon, lambda, 1e-5 * 4.848136811095355e-06);
    EXPECT_NEAR(c2, c, 1e-12);
    EXPECT_NEAR(k2, k, 1e-10);

    double ns, es, cs, ks;
    ASSERT_TRUE(InitZone(kPhiS, kPhiN));
    NAD27Lambert_CONVERT_ToGrid(Radians(p.lat), lambda, ns, es, cs, ks);
    EXPECT_NEAR(ns, n, 1e-6);
    EXPECT_NEAR(es, e, 1e-6);
  }
}

// A failed radius check shows the message and returns false; the zone then
// converts nothing rather than a mixture of two zones' constants.
TEST(Nad27LambertTest, FailedRadiusCheckStopsTheZone) {
  platform::ScriptedMessages messages;
  platform::ScopedMessages use(messages);
  ASSERT_TRUE(InitZone());
  EXPECT_FALSE(InitZone(kPhiN, kPhiN));
  ASSERT_EQ(messages.Shown().size(), 1u);
  EXPECT_EQ(messages.Shown()[0].text, "Error - Mapping Radius does not compute properly");
  EXPECT_EQ(messages.Shown()[0].title, "KOVA Zezevarode");
  EXPECT_EQ(messages.Shown()[0].icon, platform::Icon::None);
  double n, e, c, k;
  NAD27Lambert_CONVERT_ToGrid(kPhib, kLambda0, n, e, c, k);
  EXPECT_EQ(n, NoValue);
  NAD27Lambert_CONVERT_ToGeographic(kFN, kFE, n, e, c, k);
  EXPECT_EQ(n, NoValue);
}

TEST(Nad27LambertTest, OutOfDomainGivesNoValue) {
  ASSERT_TRUE(InitZone(kPhiN, kPhiS, 0));
  const double halfPi = 2 * std::atan(1.0);
  double n, e, c, k;
  for (double lat : {halfPi, -halfPi, std::nan(""), Radians(700)}) {
    NAD27Lambert_CONVERT_ToGrid(lat, kLambda0, n, e, c, k);
    EXPECT_EQ(n, NoValue);
    EXPECT_EQ(e, NoValue);
    EXPECT_EQ(c, NoValue);
    EXPECT_EQ(k, NoValue);
  }
  // The whole minutes of a latitude, as the 1927 computation holds them.
  EXPECT_TRUE(projection::Nad27SplitMinutes(Radians(-45.5), n, e));
  EXPECT_EQ(n, -2730);
  EXPECT_NEAR(e, 0, 1e-9);
}

// Grid values no point of the cone has: not a number, infinite, on or beyond the
// apex, or so far from the zone that the inverse's passes do not settle (55 N on
// the central meridian).
TEST(Nad27LambertTest, ImpossibleGridValuesGiveNoValue) {
  ASSERT_TRUE(InitZone());
  const double inf = INFINITY;
  struct Case {
    double northing, easting;
  } cases[] = {
      {kFN, -inf},  {kFN, inf},    {-inf, kFE}, {inf, kFE},   {std::nan(""), kFE},
      {kFN, 1e300}, {kFN, -1e300}, {1e12, kFE}, {-1e12, kFE}, {1e300, kFE},
      {kFN, 1e12},  {-1e9, 1e9},   {3e7, kFE},  {-4e7, kFE},  {7655799.350, kFE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.northing) + " " + std::to_string(c.easting));
    double lat, lon, conv, k;
    NAD27Lambert_CONVERT_ToGeographic(c.northing, c.easting, lat, lon, conv, k);
    EXPECT_EQ(lat, NoValue);
    EXPECT_EQ(lon, NoValue);
    EXPECT_EQ(conv, NoValue);
    EXPECT_EQ(k, NoValue);
  }
  // A point 5 degrees south of the zone and 40 degrees east keeps its position.
  double n, e, c, k, lat, lon;
  NAD27Lambert_CONVERT_ToGrid(Radians(30), kLambda0 - Radians(40), n, e, c, k);
  NAD27Lambert_CONVERT_ToGeographic(n, e, lat, lon, c, k);
  EXPECT_NEAR(lat, Radians(30), 1e-10);
  EXPECT_NEAR(lon, kLambda0 - Radians(40), 1e-10);
}

}  // namespace
}  // namespace marquill
