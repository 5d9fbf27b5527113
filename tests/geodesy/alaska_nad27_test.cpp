#include "geodesy/projections/alaska_nad27.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geodesy/reference_table.h"
#include "model/survey_records.h"

namespace marquill {
namespace {

using test::Radians;

constexpr double kFE = 500000;
const double kLambda0 = Radians(142);  // Alaska zone 2

TEST(Nad27AlaskaTest, CentralMeridianAndOrigin) {
  double n, e, c, k;
  NAD27AK2to9_CONVERT_ToGrid(Radians(54), kLambda0, kFE, Radians(54), kLambda0, n, e, c, k);
  EXPECT_NEAR(n, 0, 0.01);
  EXPECT_EQ(e, kFE);
  EXPECT_EQ(c, 0);
  EXPECT_EQ(k, 0.9999);

  // The zone's central latitude is not read.
  double n2, e2, c2, k2;
  NAD27AK2to9_CONVERT_ToGrid(Radians(58), Radians(143), kFE, Radians(54), kLambda0, n, e, c, k);
  NAD27AK2to9_CONVERT_ToGrid(Radians(58), Radians(143), kFE, Radians(40), kLambda0, n2, e2, c2, k2);
  EXPECT_EQ(n, n2);
  EXPECT_EQ(e, e2);
  // West of the central meridian: easting below FE, negative convergence.
  EXPECT_LT(e, kFE);
  EXPECT_LT(c, 0);
}

TEST(Nad27AlaskaTest, RoundTripWithin2Degrees) {
  // The series return the point to about 3e-5 arc-seconds (0.8 mm) at 2 degrees,
  // short of 1e-5 (measured; the series are kept as published).
  for (double dLon : {-2.0, -1.0, 0.5, 2.0}) {
    for (double lat : {54.0, 60.0, 66.0}) {
      SCOPED_TRACE(std::to_string(lat) + " " + std::to_string(dLon));
      double n, e, c, k, latBack, lonBack, c2, k2;
      NAD27AK2to9_CONVERT_ToGrid(Radians(lat), kLambda0 - Radians(dLon), kFE, 0, kLambda0, n, e, c, k);
      NAD27AK2to9_CONVERT_ToGeographic(n, e, kFE, 0, kLambda0, latBack, lonBack, c2, k2);
      EXPECT_NEAR(latBack, Radians(lat), 5e-5 * 4.848136811095355e-06);
      EXPECT_NEAR(lonBack, kLambda0 - Radians(dLon), 5e-5 * 4.848136811095355e-06);
      EXPECT_NEAR(k2, k, 1e-10);
    }
  }
}

TEST(Nad27AlaskaTest, OutOfDomainGivesNoValue) {
  double lat, lon, c, k;
  // A northing whose footpoint is beyond the pole.
  NAD27AK2to9_CONVERT_ToGeographic(3e7, kFE, kFE, 0, kLambda0, lat, lon, c, k);
  EXPECT_EQ(lat, NoValue);
  EXPECT_EQ(lon, NoValue);
  EXPECT_EQ(c, NoValue);
  EXPECT_EQ(k, NoValue);
  NAD27AK2to9_CONVERT_ToGrid(std::nan(""), kLambda0, kFE, 0, kLambda0, lat, lon, c, k);
  EXPECT_EQ(lat, NoValue);
}

}  // namespace
}  // namespace marquill
