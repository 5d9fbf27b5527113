/*
 * Converts Alaska zone positions to grid feet and back with closed power series, without
 * iteration: forward in the longitude difference from the central meridian, inverse in the
 * easting's offset from FE. Each conversion checks its latitude, gathers four values in a local
 * Results and hands them over together through Deliver, or ends in DeliverNoValue. Both directions
 * take convergence and scale factor from the same two functions, so these are computed last, once
 * position and easting are known.
 */
#include "geodesy/projections/alaska_nad27.h"

#include <cmath>

#include "geodesy/projections/math.h"

namespace marquill {

using projection::kArcSecondsPerRadian;
using projection::kRadiansPerArcSecond;

namespace {

// Fixed constants of the 1927 Alaska zones 2 to 9 (Clarke 1866, scale 0.9999 on
// the central meridian, origin at 54 N), from the U.S. Coast and Geodetic
// Survey's plane coordinate tables for Alaska.
constexpr double kOriginRectifyingSeconds = 193900.05442;  // rectifying latitude of 54 N
constexpr double kFeetPerArcSecond = 101.269278503;        // of grid northing
// The reciprocal of kFeetPerArcSecond; the two must change together or a round trip no longer
// closes.
constexpr double kArcSecondsPerFoot = 0.00987466302498;
constexpr double kSecondE2 = 0.0068147849;                 // second eccentricity squared
// Read by the scale factor alone. The coordinate series have 0.9999 worked into their
// coefficients, so changing this would not move a point.
constexpr double kK0 = 0.9999;
constexpr double kScaleCoefficient = 881.572821;

// Longitude difference from the central meridian in units of 10^4 arc-seconds,
// positive east.
double LongitudeTerm(double lambda0, double longitude) {
  // Longitudes count positive west, hence lambda0 minus longitude: a point one degree east gives
  // 3600 / 1e4 = 0.36.
  return projection::ReduceLongitude(lambda0 - longitude) * kArcSecondsPerRadian / 1e4;
}

}  // namespace

// Odd in q, so the sign follows the side of the meridian and is positive east. At 60 N with q =
// 0.36 the leading term is 0.36 * 0.8660 * 10000, about 3118 arc-seconds.
double NAD27AK2to9_GET_Convergence(double lambda0, double latitude, double longitude) {
  const double q = LongitudeTerm(lambda0, longitude);
  const double c = std::cos(latitude), c2 = c * c, c4 = c2 * c2, c6 = c4 * c2;
  const double s = std::sqrt(1 - c2);  // sin latitude, never negative
  const double q2 = q * q;
  return q * s *
         (10000 + 7.83481 * q2 * (c2 + (2.044 / 1e2) * c4 + (0.9 / 1e4) * c6) +
          (0.3683 / 1e2) * q2 * q2 * (3 * c4 - c2)) *
         kRadiansPerArcSecond;
}

// The offset is squared, so both sides of the meridian scale alike. At 60 N and 500,000 ft from
// FE, p is 0.5 and the result about 1.000185.
double NAD27AK2to9_GET_ScaleFactor(double latitude, double easting, double FE) {
  const double c = std::cos(latitude);
  const double w = 1 + kSecondE2 * c * c;
  const double p = (easting - FE) / 1e6;
  return kK0 * (1 + w * w / kScaleCoefficient * p * p);
}

void NAD27AK2to9_CONVERT_ToGrid(double latitude, double longitude, double FE, double /*phi0*/,
                                double lambda0, double& northing, double& easting,
                                double& convergence, double& scaleFactor) {
  // Nothing below divides by the cosine of the latitude, only by w, which is at least 1; the
  // footpoint check of the inverse passes false instead.
  if (!projection::LatitudeInDomain(latitude, true)) {
    projection::DeliverNoValue(northing, easting, convergence, scaleFactor);
    return;
  }
  const double q = LongitudeTerm(lambda0, longitude);
  const double q2 = q * q, q4 = q2 * q2;
  const double c = std::cos(latitude), c2 = c * c, c4 = c2 * c2, c6 = c4 * c2;
  const double s = std::sqrt(1 - c2);
  // A square root here, unlike the w of the scale factor and the v of the inverse.
  const double w = std::sqrt(1 + kSecondE2 * c2);

  projection::Results out;
  out.second = FE + q * c * 1017862.15 / w *
                        (1 - (1 - 2 * c2 - (0.681478 / 1e2) * c4) * (3.91740509 / 1e4) * q2 +
                         (1 - 20 * c2 + 23.6047 * c4 + 0.4907 * c6) * (4.60382 / 1e8) * q4);
  // Meridian distance first, then the rise away from the meridian, even in q. At 54 N and q = 0,
  // 194400 - 193900.05442 less a correction of 499.9456 gives northing zero.
  out.first =
      (latitude * kArcSecondsPerRadian - kOriginRectifyingSeconds -
       (1052.893943 - 4.483386 * c2 + (2.3559 / 1e2) * c4) * s * c) *
          kFeetPerArcSecond +
      q2 * s * 24673.6748 * c / w *
          (1 + (6 * c2 - 1 + (6.133306 / 1e2) * c4 + (1.8577 / 1e4) * c6) * (1.958703 / 1e4) * q2 +
           (1 - 60 * c2 + 117.75 * c4 + 4.089 * c6) * (1.5346 / 1e8) * q4);
  out.convergence = NAD27AK2to9_GET_Convergence(lambda0, latitude, longitude);
  // Needs out.second already set with FE included, since the function subtracts FE again.
  out.scaleFactor = NAD27AK2to9_GET_ScaleFactor(latitude, out.second, FE);
  projection::Deliver(out, northing, easting, convergence, scaleFactor);
}

void NAD27AK2to9_CONVERT_ToGeographic(double northing, double easting, double FE, double /*phi0*/,
                                      double lambda0, double& latitude, double& longitude,
                                      double& convergence, double& scaleFactor) {
  const double omegaSeconds = kArcSecondsPerFoot * northing + kOriginRectifyingSeconds;
  const double omega = omegaSeconds * kRadiansPerArcSecond;
  const double cw = std::cos(omega), cw2 = cw * cw;
  // Footpoint latitude, where the central meridian has this northing: northing 0 gives
  // 193900.05442 + 499.9456 = 194400 seconds, 54 N.
  const double phi1Seconds =
      omegaSeconds + (1047.546691 + 6.193011 * cw2 + (5.0699 / 1e2) * cw2 * cw2) * std::sqrt(1 - cw2) * cw;
  const double phi1 = phi1Seconds * kRadiansPerArcSecond;
  // The series divide by the cosine of the footpoint latitude.
  if (!projection::LatitudeInDomain(phi1, false)) {
    projection::DeliverNoValue(latitude, longitude, convergence, scaleFactor);
    return;
  }
  const double c = std::cos(phi1), c2 = c * c, c4 = c2 * c2;
  const double p = (easting - FE) / 1e6, p2 = p * p, p4 = p2 * p2;
  const double v = 1 + kSecondE2 * c2;

  const double phiSeconds =
      phi1Seconds -
      v * v * 233.973645 * p2 * std::sqrt(1 / c2 - 1) *
          (1 - (3 / c2 + 1.9591113 + (8.1359 / 1e2) * c2 + (2.79 / 1e4) * c4) * (1.8905604 / 1e4) * p2 +
           (45 / c4 + 15.5 - 0.307 / c2 + 1.53 * c2) * v * (1.42969 / 1e8) * p4);
  // East of the meridian p is positive and lowers the west-positive longitude.
  const double lambdaSeconds =
      lambda0 * kArcSecondsPerRadian -
      p * std::sqrt(v) / c * 9824.513072 *
          (1 - (2 / c2 - 1 + kSecondE2 * c2) * v * (3.7811208 / 1e4) * p2 +
           (24 / c4 + 1.054 - 20 / c2 - (1.36 / 1e2) * c2) * v * v * (4.2890624 / 1e8) * p4);

  projection::Results out;
  out.first = phiSeconds * kRadiansPerArcSecond;
  // An easting far beyond the zone takes the series past a pole: no position.
  if (!projection::LatitudeInDomain(out.first, true)) {
    projection::DeliverNoValue(latitude, longitude, convergence, scaleFactor);
    return;
  }
  out.second = projection::ReduceLongitude(lambdaSeconds * kRadiansPerArcSecond);
  out.convergence = NAD27AK2to9_GET_Convergence(lambda0, out.first, out.second);
  out.scaleFactor = NAD27AK2to9_GET_ScaleFactor(out.first, easting, FE);
  projection::Deliver(out, latitude, longitude, convergence, scaleFactor);
}

}  // namespace marquill
