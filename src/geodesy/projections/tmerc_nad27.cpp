#include "geodesy/projections/tmerc_nad27.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "geodesy/projections/math.h"

namespace marquill {

using projection::kArcSecondsPerRadian;
using projection::kDegreesPerRadian;
using projection::kRadiansPerArcSecond;

namespace {

// Fixed constants of the 1927 Transverse Mercator zones (Clarke 1866, U.S. survey
// feet), as the U.S. Coast and Geodetic Survey's plane coordinate projection
// tables give them.
constexpr double kFeetPerArcSecond = 101.2794065;        // of meridian, per second of rectifying latitude
constexpr double kArcSecondsPerFoot = 0.009873675553;    // the inverse
constexpr double kMetersPerArcSecond = 30.92241724;      // on the semimajor axis
constexpr double kE2 = 0.006768658;                      // eccentricity squared
constexpr double kSecondE2 = 0.0068147849;               // second eccentricity squared
constexpr double kLongitudeCubic = 3.9174;               // with the scaling 10^4
constexpr double kEastingCubic = 4.0831;                 // meters, with the scaling 10^5
constexpr double kLatitudeCorrection = 25.52381;         // with the scaling 10^10
constexpr double kConvergenceCorrection = 1.9587;        // with the scaling 10^12
constexpr double kFeetPerMeterForward = 3.28083333;      // forward easting
constexpr double kMetersPerFootInverse = 0.3048006099;   // inverse easting, 1 / 3.28083333 to ten digits
constexpr double kFeetPerMeter = 3.2808333333333333;     // U.S. survey foot = 1200/3937 m
constexpr double kScaleCoefficient = 881.749162;         // with the scaling 10^6

struct Nad27TMercatorZone {
  bool ready = false;
  double FN = 0, FE = 0;
  double L0 = 0;      // central meridian, arc-seconds west
  double M0 = 0;      // whole minutes of the origin's rectifying latitude
  double S0 = 0;      // and the remaining arc-seconds
  double k0 = 0;
  double CE = 0;      // easting correction coefficient
};

Nad27TMercatorZone zone;

double Cube(double x) { return x * x * x; }

// Latitude on the central meridian at the foot of the point's parallel arc, in
// two passes of one formula (x in meters).
double CentralMeridianLatitude(double phi, double x) {
  const double phiSeconds = phi * kArcSecondsPerRadian;
  const double sinPhi = std::sin(phi);
  const double w = 1 - kE2 * sinPhi * sinPhi;
  const double phia = (phiSeconds + (kLatitudeCorrection / 1e10) * x * x * w * w * std::tan(phi)) *
                      kRadiansPerArcSecond;
  const double sinPhia = std::sin(phia);
  const double wa = 1 - kE2 * sinPhia * sinPhia;
  return (phiSeconds + (kLatitudeCorrection / 1e10) * x * x * wa * wa * std::tan(phia)) *
         kRadiansPerArcSecond;
}

// Convergence from the longitude difference in arc-seconds (positive east).
double Convergence(double phi1, double phi, double dLambda) {
  const double phim = (phi1 + phi) / 2;
  const double cosPhim = std::cos(phim);
  return (std::sin(phim) + cosPhim * cosPhim * (kConvergenceCorrection / 1e12) * dLambda * dLambda *
                               std::sin(phim)) *
         dLambda * kRadiansPerArcSecond;
}

}  // namespace

namespace projection {

double Nad27RectifyingCorrection(double latitude) {
  const double c2 = std::cos(latitude) * std::cos(latitude);
  return (1052.893882 - c2 * (4.483344 - 0.02352 * c2)) * std::sin(latitude) * std::cos(latitude);
}

double Nad27FootpointCorrection(double omega) {
  const double c2 = std::cos(omega) * std::cos(omega);
  return (1047.54671 + c2 * (6.19276 + 0.050912 * c2)) * std::sin(omega) * std::cos(omega);
}

bool Nad27SplitMinutes(double latitude, double& minutes, double& seconds) {
  const double d = latitude * kDegreesPerRadian;
  const double whole = std::trunc(60 * d);
  if (!(std::fabs(whole) <= std::numeric_limits<std::int16_t>::max())) return false;
  const std::int16_t M = static_cast<std::int16_t>(whole);
  minutes = M;
  seconds = 3600 * d - 60 * minutes;
  return true;
}

}  // namespace projection

void NAD27TMercator_INIT_Constants(double a, double e, double phi0, double lambda0, double FN,
                                   double FE, double k0) {
  zone = Nad27TMercatorZone{};
  zone.FN = FN;
  zone.FE = FE;
  zone.L0 = lambda0 * kArcSecondsPerRadian;
  zone.k0 = k0;

  const double omega0 = phi0 * kArcSecondsPerRadian - projection::Nad27RectifyingCorrection(phi0);
  zone.M0 = std::trunc(omega0 / 60);
  zone.S0 = omega0 - 60 * zone.M0;

  const double e2 = e * e, sin0 = std::sin(phi0);
  const double rho0 = (1 - e2) * a / std::pow(1 - e2 * sin0 * sin0, 3.0 / 2.0) * kFeetPerMeter;
  const double nu0 = a / std::sqrt(1 - e2 * sin0 * sin0) * kFeetPerMeter;
  zone.CE = 1e15 * (1 / (k0 * k0 * rho0 * 6 * nu0));
  zone.ready = std::isfinite(zone.CE) && std::isfinite(zone.S0) && k0 != 0;
}

double NAD27TMercator_GET_ScaleFactor(double latitude, double easting) {
  const double c2 = std::cos(latitude) * std::cos(latitude);
  const double w = 1 + kSecondE2 * c2;
  const double p = (easting - zone.FE) / 1e6;
  return zone.k0 * (1 + w * w / (kScaleCoefficient * zone.k0 * zone.k0) * p * p);
}

void NAD27TMercator_CONVERT_ToGrid(double latitude, double longitude, double& northing,
                                   double& easting, double& convergence, double& scaleFactor) {
  // The latitude corrections take the tangent of the latitude.
  if (!zone.ready || !projection::LatitudeInDomain(latitude, false)) {
    projection::DeliverNoValue(northing, easting, convergence, scaleFactor);
    return;
  }
  const double phi = latitude;
  const double dLambda = zone.L0 - longitude * kArcSecondsPerRadian;
  const double dLambda1 = dLambda - kLongitudeCubic * Cube(dLambda / 1e4);
  const double sinPhi = std::sin(phi);
  const double xPrime = std::cos(phi) * kMetersPerArcSecond / std::sqrt(1 - kE2 * sinPhi * sinPhi) * dLambda1;
  const double x = xPrime + kEastingCubic * Cube(xPrime / 1e5);
  const double X = x * kFeetPerMeterForward * zone.k0;

  projection::Results out;
  out.second = zone.CE * Cube(X / 1e5) + X + zone.FE;

  const double phi1 = CentralMeridianLatitude(phi, x);
  double M = 0, S = 0;
  if (!projection::Nad27SplitMinutes(phi1, M, S)) {
    projection::DeliverNoValue(northing, easting, convergence, scaleFactor);
    return;
  }
  const double C = projection::Nad27RectifyingCorrection(phi1);
  const double dOmega = (M - zone.M0) * 60 + S - zone.S0 - C;
  out.first = zone.k0 * kFeetPerArcSecond * dOmega + zone.FN;

  out.convergence = Convergence(phi1, phi, dLambda);
  out.scaleFactor = NAD27TMercator_GET_ScaleFactor(phi, out.second);
  projection::Deliver(out, northing, easting, convergence, scaleFactor);
}

void NAD27TMercator_CONVERT_ToGeographic(double northing, double easting, double& latitude,
                                         double& longitude, double& convergence,
                                         double& scaleFactor) {
  if (!zone.ready) {
    projection::DeliverNoValue(latitude, longitude, convergence, scaleFactor);
    return;
  }
  const double Eprime = easting - zone.FE;
  const double X1 = Eprime - zone.CE * Cube(Eprime / 1e5);
  const double X = Eprime - zone.CE * Cube(X1 / 1e5);
  const double x = X * kMetersPerFootInverse / zone.k0;

  const double S = kArcSecondsPerFoot / zone.k0 * (northing - zone.FN) + zone.S0;
  const double omega = (60 * zone.M0 + S) * kRadiansPerArcSecond;
  const double S1 = S + projection::Nad27FootpointCorrection(omega);
  const double phi1 = (60 * zone.M0 + S1) * kRadiansPerArcSecond;
  // The footpoint at a pole would take its tangent, and the latitude its cosine.
  if (!projection::LatitudeInDomain(phi1, false)) {
    projection::DeliverNoValue(latitude, longitude, convergence, scaleFactor);
    return;
  }
  const double sinPhi1 = std::sin(phi1);
  const double w1 = 1 - kE2 * sinPhi1 * sinPhi1;
  const double S2 = S1 - kLatitudeCorrection * (x / 1e5) * (x / 1e5) * w1 * w1 * std::tan(phi1);
  const double phi = (60 * zone.M0 + S2) * kRadiansPerArcSecond;
  if (!projection::LatitudeInDomain(phi, false)) {
    projection::DeliverNoValue(latitude, longitude, convergence, scaleFactor);
    return;
  }

  const double xa = x - kEastingCubic * Cube(x / 1e5);
  const double xPrime = x - kEastingCubic * Cube(xa / 1e5);
  const double sinPhi = std::sin(phi);
  const double dLambda1 = std::sqrt(1 - kE2 * sinPhi * sinPhi) * xPrime / (std::cos(phi) * kMetersPerArcSecond);
  const double dLambdaE = dLambda1 + kLongitudeCubic * Cube(dLambda1 / 1e4);
  const double lambdaSeconds = zone.L0 - dLambda1 - kLongitudeCubic * Cube(dLambdaE / 1e4);

  projection::Results out;
  out.first = phi;
  out.second = lambdaSeconds * kRadiansPerArcSecond;
  const double phiCentral = CentralMeridianLatitude(phi, x);
  const double dLambda = zone.L0 - out.second * kArcSecondsPerRadian;
  out.convergence = Convergence(phiCentral, phi, dLambda);
  out.scaleFactor = NAD27TMercator_GET_ScaleFactor(phi, easting);
  projection::Deliver(out, latitude, longitude, convergence, scaleFactor);
}

}  // namespace marquill
