/*
 * Checks the elementary functions against the standard library, and the helpers in projection that
 * screen a family's input and results. The tests share no state and can run in any order.
 * Identities, and values that have to pass through untouched, are compared exactly; where two
 * routes to a number may round differently, a small tolerance is used.
 */
#include "geodesy/projections/math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "model/survey_records.h"

namespace marquill {
namespace {

TEST(ProjectionMathTest, Identities) {
  EXPECT_EQ(Math_ArcSin(1), 2 * std::atan(1.0));
  EXPECT_EQ(Math_ArcSin(-1), -2 * std::atan(1.0));
  EXPECT_EQ(Math_ArcSin(0), 0);
  EXPECT_EQ(Math_ArcCosh(1), 0);
  EXPECT_EQ(Math_Sinh(0), 0);
  EXPECT_EQ(Math_Cosh(0), 1);

  struct Case {
    double x;
  } cases[] = {{-0.99}, {-0.5}, {0.1}, {0.7071067811865476}, {0.95}};
  for (const auto& c : cases) {
    EXPECT_NEAR(Math_ArcSin(c.x), std::asin(c.x), 1e-14) << c.x;
    EXPECT_NEAR(Math_Sinh(c.x * 3), std::sinh(c.x * 3), 1e-14) << c.x;
    EXPECT_NEAR(Math_Cosh(c.x * 3), std::cosh(c.x * 3), 1e-14) << c.x;
    EXPECT_NEAR(Math_ArcCosh(2 + c.x), std::acosh(2 + c.x), 1e-14) << c.x;
  }
}

// Outside their domain the functions give NaN, which the families turn into NoValue.
TEST(ProjectionMathTest, OutsideTheDomain) {
  EXPECT_TRUE(std::isnan(Math_ArcSin(1.0000001)));
  EXPECT_TRUE(std::isnan(Math_ArcCosh(0.5)));

  double a = 1, b = 2, c = 3, d = 4;
  projection::Deliver({10, 20, 0.1, 1.0001}, a, b, c, d);
  EXPECT_EQ(a, 10);
  EXPECT_EQ(d, 1.0001);
  // The outputs hold finite numbers from the call before, so the checks below show that one NaN
  // clears all four, the finite ones included.
  projection::Deliver({10, std::nan(""), 0.1, 1.0001}, a, b, c, d);
  EXPECT_EQ(a, NoValue);
  EXPECT_EQ(b, NoValue);
  EXPECT_EQ(c, NoValue);
  EXPECT_EQ(d, NoValue);
  projection::Deliver({10, 20, INFINITY, 1}, a, b, c, d);
  EXPECT_EQ(a, NoValue);

  const double halfPi = 2 * std::atan(1.0);
  EXPECT_TRUE(projection::LatitudeInDomain(halfPi, true));
  EXPECT_FALSE(projection::LatitudeInDomain(halfPi, false));
  // With false the poles are shut out with a margin: 1e-11 rad from the pole is still refused and
  // 1e-9 rad is accepted.
  EXPECT_FALSE(projection::LatitudeInDomain(-halfPi + 1e-11, false));
  EXPECT_TRUE(projection::LatitudeInDomain(halfPi - 1e-9, false));
  EXPECT_FALSE(projection::LatitudeInDomain(halfPi + 0.01, true));
  EXPECT_FALSE(projection::LatitudeInDomain(std::nan(""), true));
}

TEST(ProjectionMathTest, ReduceLongitude) {
  const double pi = std::numbers::pi, degree = pi / 180;
  struct Case {
    double angle, reduced;
  } cases[] = {
      {0.3, 0.3},
      {-0.3, -0.3},
      {pi, pi},
      {-pi, pi},
      {3 * pi, pi},
      {-3 * pi, pi},
      {359.5 * degree, -0.5 * degree},
      {-359.5 * degree, 0.5 * degree},
      {2 * pi + 0.25, 0.25},
      {-720 * degree - 0.25, -0.25},
      {1e6 * 2 * pi + 0.5, 0.5},
  };
  // The range takes in pi but not -pi, so -pi and -3 * pi both give pi. Near a million turns,
  // about 6.28e6, neighbouring doubles are roughly 1e-9 apart, so a much tighter tolerance could
  // fail there.
  for (const auto& c : cases)
    EXPECT_NEAR(projection::ReduceLongitude(c.angle), c.reduced, 1e-9) << c.angle;
  // A value in range comes back to the bit.
  EXPECT_EQ(projection::ReduceLongitude(-pi + 1e-15), -pi + 1e-15);
  EXPECT_TRUE(std::isnan(projection::ReduceLongitude(INFINITY)));
  EXPECT_TRUE(std::isnan(projection::ReduceLongitude(std::nan(""))));

  EXPECT_TRUE(projection::ScaleFactorUsable(0.9996));
  for (double k0 : {0.0, -0.9996, double(INFINITY), std::nan("")})
    EXPECT_FALSE(projection::ScaleFactorUsable(k0)) << k0;
}

}  // namespace
}  // namespace marquill
