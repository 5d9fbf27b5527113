/*
 * Checks how the two given values among a, b, f and e are completed to all four, in place through
 * the arguments, and how impossible input is refused. A refusal returns false, keeps the arguments
 * and leaves its number, text and source in the platform's error record. That record is shared
 * state, so it is cleared around each test and again before each failing case. The last test calls
 * the single formula functions directly, which report failure by their return value as well.
 */
#include "geodesy/ellipsoids.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "platform/error_record.h"

namespace marquill {
namespace {

// Marks a value as not given. Other negative numbers, such as the -0.2 and -10 below, count as
// given and reach the checks of the formulas.
constexpr double kMissing = -1;

// The fields stand in the order of the function's arguments. Being four doubles, they leave no
// padding, which the byte comparison of the failure test relies on.
struct Params {
  double a, b, f, e;
};

class EllipsoidsTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::ClearError(); }
  void TearDown() override { platform::ClearError(); }
};

// a = 10, b = 8, f = 0.2, e = 0.6 fit together: every accepted pair yields the
// other two; with all four given, f and e are recomputed from a and b.
TEST_F(EllipsoidsTest, EveryPairYieldsTheOtherTwo) {
  // From a and f, b = 10 * (1 - 0.2) = 8; from a and b, e = sqrt(1 - 64 / 100) = 0.6; from b and
  // e, a = 8 / sqrt(1 - 0.36) = 10.
  const Params cases[] = {
      {10, 8, kMissing, kMissing}, {10, kMissing, 0.2, kMissing}, {10, kMissing, kMissing, 0.6},
      {kMissing, 8, 0.2, kMissing}, {kMissing, 8, kMissing, 0.6}, {10, 8, 0.5, 0.9},
  };
  for (const auto& c : cases) {
    // The function writes into its arguments, so each row works on a copy.
    Params p = c;
    SCOPED_TRACE(std::to_string(c.a) + " " + std::to_string(c.b) + " " + std::to_string(c.f) + " " +
                 std::to_string(c.e));
    ASSERT_TRUE(Ellipsoids_GET_Parameters(p.a, p.b, p.f, p.e));
    EXPECT_NEAR(p.a, 10, 1e-13);
    EXPECT_NEAR(p.b, 8, 1e-13);
    EXPECT_NEAR(p.f, 0.2, 1e-15);
    EXPECT_NEAR(p.e, 0.6, 1e-15);
    EXPECT_EQ(platform::Err().Number, 0);
  }
  // The given pair is never changed.
  Params p{10, kMissing, 0.2, kMissing};
  ASSERT_TRUE(Ellipsoids_GET_Parameters(p.a, p.b, p.f, p.e));
  EXPECT_EQ(p.a, 10);
  EXPECT_EQ(p.f, 0.2);

  // Equal axes are accepted and give exactly zero for f and e; only a semiminor axis above the
  // semimajor one is refused.
  Params sphere{6371000, 6371000, kMissing, kMissing};
  ASSERT_TRUE(Ellipsoids_GET_Parameters(sphere.a, sphere.b, sphere.f, sphere.e));
  EXPECT_EQ(sphere.f, 0);
  EXPECT_EQ(sphere.e, 0);

  // GRS 80 from a and 1/f.
  Params grs{6378137, kMissing, 1 / 298.257222101, kMissing};
  ASSERT_TRUE(Ellipsoids_GET_Parameters(grs.a, grs.b, grs.f, grs.e));
  EXPECT_NEAR(grs.b, 6356752.314140, 1e-6);
  EXPECT_NEAR(grs.e, 0.0818191910428, 1e-13);
}

// Every failure: its text and source in the error record, False, and the four
// values exactly as they were passed.
TEST_F(EllipsoidsTest, FailuresLeaveTheValuesAndSayWhy) {
  // Reached when b comes out above a: f = -0.2 gives b = 12 for a = 10. With a = -10 and e = 0.6,
  // b would be -8, which is also above a, so this text wins over the one for an axis that is not
  // positive.
  const std::string semiminorTooLarge =
      "The computed Ellipsoid Semiminor Axis is greater than the Semimajor Axis.  Check the other "
      "ellipsoid parameters.";
  const std::string semimajorTooSmall =
      "The computed Ellipsoid Semimajor Axis is less than the Semiminor Axis.  Check the other "
      "ellipsoid parameters.";
  const std::string semiminorNotPositive =
      "The computed Ellipsoid Semiminor Axis is not greater than zero.  Check the other ellipsoid "
      "parameters.";
  // Covers more than a division by zero: b = -8 with f = 2 would give a = 8, a plausible number
  // from a negative axis, and is still refused.
  const std::string semimajorNotComputable =
      "The Ellipsoid Semimajor Axis can not be computed.  Check the other ellipsoid parameters.";
  // The source names the step that refused: in "baf", b is computed from a and f.
  struct Case {
    Params given;
    std::string description;
    std::string source;
  } cases[] = {
      {{8, 10, kMissing, kMissing},
       "Can not compute the Ellipsoid Flattening. The Semimajor Axis must be greater than the "
       "Semiminor Axis.",
       "modEllipsoids.Ellipsoids_GET_fab"},
      {{10, kMissing, -0.2, kMissing}, semiminorTooLarge, "modEllipsoids.Ellipsoids_GET_baf"},
      {{kMissing, 8, 1.5, kMissing}, semimajorTooSmall, "modEllipsoids.Ellipsoids_GET_abf"},
      {{kMissing, kMissing, 0.2, 0.6},
       "Can not compute ellipsoid parameters. Two ellipsoidal parameters are required in any "
       "combination other than Flattening and Eccentricity.",
       "modEllipsoids.Ellipsoids_GET_Parameters"},
      {{10, kMissing, kMissing, kMissing},
       "Can not compute ellipsoid parameters. Two ellipsoid parameters must be defined in order "
       "to compute all four parameters.",
       "modEllipsoids.Ellipsoids_GET_Parameters"},
      {{kMissing, kMissing, kMissing, kMissing},
       "Can not compute ellipsoid parameters. Two ellipsoid parameters must be defined in order "
       "to compute all four parameters.",
       "modEllipsoids.Ellipsoids_GET_Parameters"},
      // Parameters that describe no ellipsoid, where a formula would divide by
      // zero or take the root of a negative number.
      {{0, 0, kMissing, kMissing},
       "Can not compute the Ellipsoid Flattening. The Semimajor and Semiminor Axes must be "
       "greater than zero.",
       "modEllipsoids.Ellipsoids_GET_fab"},
      {{10, -12, kMissing, kMissing},
       "Can not compute the Ellipsoid Flattening. The Semimajor and Semiminor Axes must be "
       "greater than zero.",
       "modEllipsoids.Ellipsoids_GET_fab"},
      {{10, kMissing, 2.5, kMissing}, semiminorNotPositive, "modEllipsoids.Ellipsoids_GET_baf"},
      {{10, kMissing, kMissing, 1.2}, semiminorNotPositive, "modEllipsoids.Ellipsoids_GET_bae"},
      {{-10, kMissing, kMissing, 0.6}, semiminorTooLarge, "modEllipsoids.Ellipsoids_GET_bae"},
      {{kMissing, 8, 1, kMissing}, semimajorNotComputable, "modEllipsoids.Ellipsoids_GET_abf"},
      {{kMissing, -8, 2, kMissing}, semimajorNotComputable, "modEllipsoids.Ellipsoids_GET_abf"},
      {{kMissing, 8, kMissing, 1}, semimajorNotComputable, "modEllipsoids.Ellipsoids_GET_abe"},
      {{kMissing, 8, kMissing, 1.5}, semimajorNotComputable, "modEllipsoids.Ellipsoids_GET_abe"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.description);
    // Neighboring rows can expect the same text and source, so without this a record left by the
    // row before could pass for the current one.
    platform::ClearError();
    Params p = c.given;
    EXPECT_FALSE(Ellipsoids_GET_Parameters(p.a, p.b, p.f, p.e));
    EXPECT_EQ(platform::Err().Number, 1);
    EXPECT_EQ(platform::Err().Description, c.description);
    EXPECT_EQ(platform::Err().Source, c.source);
    // Comparing bytes shows any change at all, even one a tolerance would hide or a rewritten sign
    // of zero.
    EXPECT_EQ(std::memcmp(&p, &c.given, sizeof p), 0);
  }
}

// The -1 returned here equals the mark for a missing value, so a caller has to look at the result
// before using it as a parameter.
TEST_F(EllipsoidsTest, FormulaFunctionsReturnMinusOneOnFailure) {
  EXPECT_EQ(Ellipsoids_GET_eab(8, 10), -1);
  EXPECT_EQ(platform::Err().Source, "modEllipsoids.Ellipsoids_GET_eab");
  EXPECT_EQ(platform::Err().Description,
            "Can not compute the Ellipsoid Eccentricity. The Semimajor Axis must be greater than "
            "the Semiminor Axis.");
  // The larger axis comes first. The exact comparison holds the function to this very formula,
  // with the same rounding.
  EXPECT_EQ(Ellipsoids_GET_fab(10, 8), (10.0 - 8.0) / 10.0);
  // These two are inverses: sqrt(0.2 * (2 - 0.2)) = 0.6 and 1 - sqrt(1 - 0.36) = 0.2.
  EXPECT_NEAR(Ellipsoids_GET_ef(0.2), 0.6, 1e-15);
  EXPECT_NEAR(Ellipsoids_GET_fe(0.6), 0.2, 1e-15);
}

}  // namespace
}  // namespace marquill
