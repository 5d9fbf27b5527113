#include "geodesy/projections/math.h"

#include <cmath>
#include <numbers>

#include "model/survey_records.h"

namespace marquill {

double Math_ArcSin(double x) {
  if (std::fabs(x) == 1.0) return (x > 0 ? 1.0 : -1.0) * 2.0 * std::atan(1.0);
  return std::atan(x / std::sqrt(1.0 - x * x));
}

double Math_Sinh(double x) { return (std::exp(x) - std::exp(-x)) / 2.0; }

double Math_Cosh(double x) { return (std::exp(x) + std::exp(-x)) / 2.0; }

double Math_ArcCosh(double x) { return std::log(x + std::sqrt(x * x - 1.0)); }

namespace projection {

namespace {

// Half pi as the library forms it, and how close to it a latitude counts as a pole.
const double kHalfPi = 2.0 * std::atan(1.0);
constexpr double kPoleTolerance = 1e-10;
constexpr double kPi = std::numbers::pi;

}  // namespace

void Deliver(const Results& results, double& first, double& second, double& convergence,
             double& scaleFactor) {
  if (!std::isfinite(results.first) || !std::isfinite(results.second) ||
      !std::isfinite(results.convergence) || !std::isfinite(results.scaleFactor)) {
    DeliverNoValue(first, second, convergence, scaleFactor);
    return;
  }
  first = results.first;
  second = results.second;
  convergence = results.convergence;
  scaleFactor = results.scaleFactor;
}

void DeliverNoValue(double& first, double& second, double& convergence, double& scaleFactor) {
  first = NoValue;
  second = NoValue;
  convergence = NoValue;
  scaleFactor = NoValue;
}

bool LatitudeInDomain(double latitude, bool poleAllowed) {
  if (!std::isfinite(latitude)) return false;
  const double limit = poleAllowed ? kHalfPi + kPoleTolerance : kHalfPi - kPoleTolerance;
  return std::fabs(latitude) < limit;
}

double ReduceLongitude(double angle) {
  if (angle > -kPi && angle <= kPi) return angle;
  // The remainder is exact and lies in [-pi, pi]; -pi itself is the same meridian
  // as pi.  Infinity and NaN give NaN.
  const double reduced = std::remainder(angle, 2 * kPi);
  return reduced <= -kPi ? kPi : reduced;
}

bool ScaleFactorUsable(double k0) {
  return std::isfinite(k0) && k0 > 0;
}

}  // namespace projection
}  // namespace marquill
