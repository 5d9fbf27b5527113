#include "geodesy/projections/lcc_nad27.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "geodesy/projections/lcc_two_parallels.h"
#include "geodesy/projections/math.h"

namespace marquill {

using projection::kArcSecondsPerRadian;
using projection::kDegreesPerRadian;
using projection::kRadiansPerArcSecond;

namespace {

// Fixed constants of the 1927 Lambert zones (Clarke 1866), as the U.S. Coast and
// Geodetic Survey's plane coordinate projection tables give them.
constexpr double kFeetPerArcSecond = 101.2794065;      // of meridian, per second of rectifying latitude
constexpr double kArcSecondsPerFoot = 0.009873675553;
constexpr double kFeetPerMeter = 3.2808333333333333;   // U.S. survey foot = 1200/3937 m
constexpr double kE2 = 0.006768658;                    // Clarke 1866 eccentricity squared
constexpr double kSemimajorFeet = 20925832.16;         // Clarke 1866 semimajor axis
// How closely the inverse's three passes must reproduce the mapping radius (feet),
// the thousandth of a foot of the 1927 tables.  Within a zone they settle to 1e-7
// ft; some 8 degrees of latitude from the central parallel they no longer reach
// 0.001 ft, and farther out they swing to any value.
constexpr double kSettledRadiusFeet = 0.001;

struct Nad27LambertZone {
  bool ready = false;
  double FN = 0, FE = 0;
  double lambda0 = 0;   // central meridian, west positive
  double n = 0;         // cone constant, sine of the central parallel
  double R0 = 0;        // mapping radius at the central parallel
  double Rb = 0;        // mapping radius at the latitude of origin
  double k0 = 0;        // scale on the central parallel
  double M0 = 0, S0 = 0;  // rectifying latitude of the central parallel: minutes, seconds
  double C2 = 0, C3 = 0, C4 = 0;
};

Nad27LambertZone zone;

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

double NAD27Lambert_GET_W(double latitude, double e) {
  const double s = std::sin(latitude);
  return std::pow(1 - e * e * s * s, 0.5);
}

double NAD27Lambert_GET_ScaleFactor(double latitude, double R) {
  const double s = std::sin(latitude);
  return zone.n * R * std::sqrt(1 - kE2 * s * s) / (kSemimajorFeet * std::cos(latitude));
}

bool NAD27Lambert_INIT_Constants(double phiN, double phiS, double phib, double lambda0, double FN,
                                 double FE, double a, double e) {
  zone.ready = false;
  zone.FN = FN;
  zone.FE = FE;
  zone.lambda0 = lambda0;

  const double QN = NAD83Lambert_GET_IsometricLatitude(phiN, e);
  const double WN = NAD27Lambert_GET_W(phiN, e);
  const double QS = NAD83Lambert_GET_IsometricLatitude(phiS, e);
  const double WS = NAD27Lambert_GET_W(phiS, e);
  zone.n = std::log(std::cos(phiN) * WS / (std::cos(phiS) * WN)) / (QS - QN);
  const double n = zone.n;

  const double phi0 = Math_ArcSin(n);
  const double Q0 = NAD83Lambert_GET_IsometricLatitude(phi0, e);
  const double W0 = NAD27Lambert_GET_W(phi0, e);

  const double K = std::cos(phiN) * a * std::exp(n * QN) / (n * WN);
  const double K2 = std::cos(phiS) * a * std::exp(n * QS) / (WS * n);
  const double R0m = K / std::exp(n * Q0);
  const double Rb = K / std::exp(n * NAD83Lambert_GET_IsometricLatitude(phib, e)) * kFeetPerMeter;
  // The radius check; a radius of the origin that is not a number fails it too.
  if (!projection::MappingRadiiAgree(K, K2) || !std::isfinite(Rb) || !std::isfinite(R0m)) {
    projection::ShowMappingRadiusMessage();
    return false;
  }
  zone.R0 = R0m * kFeetPerMeter;
  zone.Rb = Rb;
  zone.k0 = std::tan(phi0) * W0 * R0m / a;

  const double omega0 = phi0 * kArcSecondsPerRadian - projection::Nad27RectifyingCorrection(phi0);
  zone.M0 = std::trunc(omega0 / 60);
  zone.S0 = omega0 - 60 * zone.M0;

  const double e2 = e * e;
  const double rho0 = (1 - e2) * a / std::pow(1 - e2 * n * n, 3.0 / 2.0) * kFeetPerMeter;
  const double nu0 = a / std::sqrt(1 - e2 * n * n) * kFeetPerMeter;
  const double t0 = std::tan(phi0);
  zone.C2 = 1e16 * (1 / (rho0 * 6 * nu0));
  zone.C3 = 1e24 * t0 / (std::pow(rho0 * nu0, 3.0 / 2.0) * 24);
  zone.C4 = 1e32 * (3 * t0 * t0 + 5) / (nu0 * nu0 * nu0 * rho0 * 120);
  zone.ready = std::isfinite(zone.k0) && std::isfinite(zone.C4) && std::isfinite(zone.S0);
  return true;
}

void NAD27Lambert_CONVERT_ToGrid(double latitude, double longitude, double& northing,
                                 double& easting, double& convergence, double& scaleFactor) {
  // The scale factor divides by the cosine of the latitude.
  if (!zone.ready || !projection::LatitudeInDomain(latitude, false)) {
    projection::DeliverNoValue(northing, easting, convergence, scaleFactor);
    return;
  }
  double M = 0, S = 0;
  if (!projection::Nad27SplitMinutes(latitude, M, S)) {
    projection::DeliverNoValue(northing, easting, convergence, scaleFactor);
    return;
  }
  const double C = projection::Nad27RectifyingCorrection(latitude);
  const double s = (C + (zone.M0 - M) * 60 + zone.S0 - S) * kFeetPerArcSecond;
  const double u = s / 1e8;
  const double R = zone.k0 * s * (1 + u * u * (zone.C2 - u * zone.C3 + u * u * zone.C4)) + zone.R0;
  const double theta = projection::ReduceLongitude(zone.lambda0 - longitude) * zone.n;
  const double half = std::sin(theta / 2);

  projection::Results out;
  out.first = 2 * R * half * half + zone.Rb - R + zone.FN;
  out.second = R * std::sin(theta) + zone.FE;
  out.convergence = theta;
  out.scaleFactor = NAD27Lambert_GET_ScaleFactor(latitude, R);
  projection::Deliver(out, northing, easting, convergence, scaleFactor);
}

void NAD27Lambert_CONVERT_ToGeographic(double northing, double easting, double& latitude,
                                       double& longitude, double& convergence,
                                       double& scaleFactor) {
  const double N = northing - zone.FN;
  const double Rprime = zone.Rb - N;
  // Every point of the cone lies within a quarter turn of the central meridian as
  // seen from the apex, on the side of it where the origin is: a grid point level
  // with the apex or beyond it, or one that is not a finite number, has no
  // position.
  if (!zone.ready || !std::isfinite(easting) || !(Rprime / zone.R0 > 0)) {
    projection::DeliverNoValue(latitude, longitude, convergence, scaleFactor);
    return;
  }
  const double theta = std::atan((easting - zone.FE) / Rprime);

  projection::Results out;
  out.convergence = theta;
  out.second = projection::ReduceLongitude(zone.lambda0 - theta / zone.n);

  const double R = Rprime / std::cos(theta);
  const double half = std::sin(theta / 2);
  const double s0 = (2 * R * half * half + zone.Rb - zone.R0 - N) / zone.k0;
  double s = s0;
  for (int pass = 0; pass < 3; ++pass) {
    const double u = s / 1e8;
    s = s0 / (1 + u * u * zone.C2 - u * u * u * zone.C3 + u * u * u * u * zone.C4);
  }
  // Far from the zone the passes do not settle on the meridian length of the
  // radius: such a point gets no position rather than a wrong one.
  const double u = s / 1e8;
  const double residual =
      s * (1 + u * u * zone.C2 - u * u * u * zone.C3 + u * u * u * u * zone.C4) - s0;
  if (!(std::fabs(residual * zone.k0) <= kSettledRadiusFeet)) {
    projection::DeliverNoValue(latitude, longitude, convergence, scaleFactor);
    return;
  }

  // Rectifying latitude as whole minutes and seconds, shifted by 600 minutes.
  const double Momega = zone.M0 - 600;
  const double Somega = zone.S0 + 36000 - kArcSecondsPerFoot * s;
  const double omega = (60 * Momega + Somega) * kRadiansPerArcSecond;
  const double Sphi = Somega + projection::Nad27FootpointCorrection(omega);
  const double phi = (60 * Momega + Sphi) * kRadiansPerArcSecond;
  if (!projection::LatitudeInDomain(phi, false)) {
    projection::DeliverNoValue(latitude, longitude, convergence, scaleFactor);
    return;
  }
  out.first = phi;
  out.scaleFactor = NAD27Lambert_GET_ScaleFactor(phi, R);
  projection::Deliver(out, latitude, longitude, convergence, scaleFactor);
}

}  // namespace marquill
