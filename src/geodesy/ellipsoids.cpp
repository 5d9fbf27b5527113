/*
 * Completes an ellipsoid's axis lengths, flattening and eccentricity from two known ones.
 * Ellipsoids_GET_Parameters looks for the first usable pair, lets one formula compute and check a
 * missing value, and runs a second formula for the other. A formula that rejects its input goes
 * through Fail, which fills the error record and returns -1. The caller's variables are written in
 * Derive alone, after both results are known, so a failure leaves them as they were.
 */
#include "geodesy/ellipsoids.h"

#include <cmath>
#include <string>

#include "platform/error_record.h"

namespace marquill {

namespace {

// The same number marks a missing input and a failed result. Both are compared exactly, so a
// formula must return this very value to be seen as failed.
constexpr double kNotGiven = -1.0;
constexpr double kFailed = -1.0;

bool Given(double value) { return value != kNotGiven; }

double Fail(const char* procedure, const char* description) {
  platform::SetError(1, description, std::string("modEllipsoids.") + procedure);
  return kFailed;
}

constexpr const char* kSemiminorTooLarge =
    "The computed Ellipsoid Semiminor Axis is greater than the Semimajor Axis.  Check the other "
    "ellipsoid parameters.";
constexpr const char* kSemimajorTooSmall =
    "The computed Ellipsoid Semimajor Axis is less than the Semiminor Axis.  Check the other "
    "ellipsoid parameters.";
// Past the checks above, parameters that describe no ellipsoid (an axis of zero
// or below, a flattening or eccentricity of one or more) would divide by zero or
// take the root of a negative number; they fail the same way instead.
constexpr const char* kSemiminorNotPositive =
    "The computed Ellipsoid Semiminor Axis is not greater than zero.  Check the other ellipsoid "
    "parameters.";
constexpr const char* kSemimajorNotComputable =
    "The Ellipsoid Semimajor Axis can not be computed.  Check the other ellipsoid parameters.";

// Writes the pair's two results, the first already tested, only when the second
// succeeded too.
bool Derive(double first, double& firstOut, double second, double& secondOut) {
  // The second formula runs on values the first has already accepted, so this test is a backstop.
  // It must stay ahead of the two writes to keep them together.
  if (second == kFailed) return false;
  firstOut = first;
  secondOut = second;
  return true;
}

}  // namespace

// The order of the tests picks the message: a = 0 with b = 5 is reported as axes in the wrong
// order, while a = b = 0 reaches the second test. With a = 10 and b = 8 the result is 2 / 10 =
// 0.2.
double Ellipsoids_GET_fab(double a, double b) {
  if (a < b)
    return Fail("Ellipsoids_GET_fab",
                "Can not compute the Ellipsoid Flattening. The Semimajor Axis must be greater than "
                "the Semiminor Axis.");
  if (a <= 0 || b <= 0)
    return Fail("Ellipsoids_GET_fab",
                "Can not compute the Ellipsoid Flattening. The Semimajor and Semiminor Axes must "
                "be greater than zero.");
  return (a - b) / a;
}

double Ellipsoids_GET_eab(double a, double b) {
  if (a < b)
    return Fail("Ellipsoids_GET_eab",
                "Can not compute the Ellipsoid Eccentricity. The Semimajor Axis must be greater "
                "than the Semiminor Axis.");
  if (a <= 0 || b <= 0)
    return Fail("Ellipsoids_GET_eab",
                "Can not compute the Ellipsoid Eccentricity. The Semimajor and Semiminor Axes "
                "must be greater than zero.");
  // The first test keeps the root's argument from going negative and the second keeps the divisor
  // above zero. For a = 10 and b = 8 this is sqrt(36) / 10 = 0.6; a sphere gives 0.
  return std::sqrt(std::pow(a, 2) - std::pow(b, 2)) / a;
}

double Ellipsoids_GET_baf(double a, double f) {
  const double b = a - a * f;
  if (b > a) return Fail("Ellipsoids_GET_baf", kSemiminorTooLarge);
  // Written as a negation so that NaN fails too, since every comparison with NaN is false.
  if (!(b > 0)) return Fail("Ellipsoids_GET_baf", kSemiminorNotPositive);
  return b;
}

double Ellipsoids_GET_bae(double a, double e) {
  // An eccentricity above 1 makes the root's argument negative and b NaN. That slips past b > a
  // and is caught by the negated test after it.
  const double b = std::sqrt(std::pow(a, 2) - std::pow(e, 2) * std::pow(a, 2));
  if (b > a) return Fail("Ellipsoids_GET_bae", kSemiminorTooLarge);
  if (!(b > 0)) return Fail("Ellipsoids_GET_bae", kSemiminorNotPositive);
  return b;
}

double Ellipsoids_GET_abf(double b, double f) {
  const double a = b / (1 - f);
  if (a < b) return Fail("Ellipsoids_GET_abf", kSemimajorTooSmall);
  // A flattening of exactly 1 divides by zero and gives infinity, which is not less than b, so the
  // finiteness test has to catch it. A flattening of 2 with b = 1 gives a = -1 and already fails
  // above.
  if (!(b > 0) || !std::isfinite(a)) return Fail("Ellipsoids_GET_abf", kSemimajorNotComputable);
  return a;
}

double Ellipsoids_GET_abe(double b, double e) {
  const double a = std::sqrt(std::pow(b, 2) / (1 - std::pow(e, 2)));
  if (a < b) return Fail("Ellipsoids_GET_abe", kSemimajorTooSmall);
  // Infinity from e = 1 and NaN from e above 1 both end here.
  if (!(b > 0) || !std::isfinite(a)) return Fail("Ellipsoids_GET_abe", kSemimajorNotComputable);
  return a;
}

// Has no check of its own: f must lie between 0 and 2 for a real root. The axis formulas run
// before it narrow that to 0 up to, but not including, 1. For f = 0.2 it gives sqrt(0.4 - 0.04) =
// 0.6.
double Ellipsoids_GET_ef(double f) { return std::sqrt(2 * f - std::pow(f, 2)); }

// The inverse of Ellipsoids_GET_ef over that range: e = 0.6 gives 1 - sqrt(0.64) = 0.2. An e above
// 1 would give NaN, so the axis formula must run first.
double Ellipsoids_GET_fe(double e) { return 1 - std::sqrt(1 - std::pow(e, 2)); }

bool Ellipsoids_GET_Parameters(double& a, double& b, double& f, double& e) {
  // The first formula of a pair is tested before the second runs.
  if (Given(a) && Given(b)) {
    const double newF = Ellipsoids_GET_fab(a, b);
    if (newF == kFailed) return false;
    return Derive(newF, f, Ellipsoids_GET_eab(a, b), e);
  }
  if (Given(a) && Given(f)) {
    const double newB = Ellipsoids_GET_baf(a, f);
    if (newB == kFailed) return false;
    return Derive(newB, b, Ellipsoids_GET_ef(f), e);
  }
  if (Given(a) && Given(e)) {
    const double newB = Ellipsoids_GET_bae(a, e);
    if (newB == kFailed) return false;
    return Derive(newB, b, Ellipsoids_GET_fe(e), f);
  }
  if (Given(b) && Given(f)) {
    const double newA = Ellipsoids_GET_abf(b, f);
    if (newA == kFailed) return false;
    return Derive(newA, a, Ellipsoids_GET_ef(f), e);
  }
  if (Given(b) && Given(e)) {
    const double newA = Ellipsoids_GET_abe(b, e);
    if (newA == kFailed) return false;
    return Derive(newA, a, Ellipsoids_GET_fe(e), f);
  }
  // Flattening and eccentricity fix each other but say nothing about size, so that pair gets its
  // own message.
  const char* description =
      Given(f) && Given(e)
          ? "Can not compute ellipsoid parameters. Two ellipsoidal parameters are required in any "
            "combination other than Flattening and Eccentricity."
          : "Can not compute ellipsoid parameters. Two ellipsoid parameters must be defined in "
            "order to compute all four parameters.";
  platform::SetError(1, description, "modEllipsoids.Ellipsoids_GET_Parameters");
  return false;
}

}  // namespace marquill
