/*
 * Carries a point through the isometric latitude Q to a cone radius R and an angle gamma, and
 * back. INIT turns the parallels and the origin into the constants of one shared zone, which both
 * conversions read, so it must succeed before them and a new INIT changes what they return. The
 * inverse takes gamma and R from the plane, then Q, and solves for the sine of the latitude.
 */
#include "geodesy/projections/lcc_two_parallels.h"

#include <cfloat>
#include <cmath>

#include "geodesy/projections/math.h"
#include "platform/messages.h"

namespace marquill {

namespace {

struct LambertZone {
  bool ready = false;  // false until an INIT has passed its radius check
  double a = 0, e = 0, lambda0 = 0, Nb = 0, Eb = 0;
  // n, K, Rb and R share one sign: parallels south of the equator give n < 0 and negative radii.
  double n = 0;   // cone constant
  double K = 0;   // cone radius at the equator
  double Rb = 0;  // cone radius at the grid origin
};

LambertZone zone;

// n * R is positive in either hemisphere. On phiN, R is a cos(phiN) / (n W), so the result is 1.
double ScaleFactor(double phi, double R) {
  return NAD83Lambert_GET_W(phi, zone.e) * zone.n * R / (zone.a * std::cos(phi));
}

}  // namespace

namespace projection {

bool MappingRadiiAgree(double K1, double K2) {
  // Tested before the casts, because converting a finite double beyond the float range is
  // undefined and two equal infinities would compare as agreeing. Near 12,000,000 single precision
  // steps by 1: 11999999.6 and 12000000.4 agree, 12000000.4 and 12000000.6 do not.
  const auto fitsSingle = [](double x) { return std::isfinite(x) && std::fabs(x) <= FLT_MAX; };
  if (!fitsSingle(K1) || !fitsSingle(K2)) return false;
  return static_cast<float>(K1) == static_cast<float>(K2);
}

void ShowMappingRadiusMessage() {
  platform::MsgBox("Error - Mapping Radius does not compute properly", platform::Buttons::OK,
                   platform::Icon::None);
}

}  // namespace projection

double NAD83Lambert_GET_IsometricLatitude(double latitude, double e) {
  const double s = std::sin(latitude);
  return (std::log((1 + s) / (1 - s)) - e * std::log((1 + e * s) / (1 - e * s))) / 2;
}

double NAD83Lambert_GET_W(double latitude, double e) {
  const double s = std::sin(latitude);
  return std::sqrt(1 - e * e * s * s);
}

bool NAD83Lambert_INIT_Constants(double phiN, double phiS, double phib, double lambda0, double Nb,
                                 double Eb, double a, double e) {
  // Cleared first because the fields below are overwritten before the check: a failed INIT does
  // not bring the earlier zone back.
  zone.ready = false;
  zone.a = a;
  zone.e = e;
  zone.lambda0 = lambda0;
  zone.Eb = Eb;
  zone.Nb = Nb;

  const double QN = NAD83Lambert_GET_IsometricLatitude(phiN, e);
  const double WN = NAD83Lambert_GET_W(phiN, e);
  const double QS = NAD83Lambert_GET_IsometricLatitude(phiS, e);
  const double WS = NAD83Lambert_GET_W(phiS, e);
  const double Qb = NAD83Lambert_GET_IsometricLatitude(phib, e);

  // Equal parallels give 0 / 0 here; the NaN reaches both radii and fails the check below.
  // Swapping the parallels flips both signs and leaves n unchanged.
  zone.n = std::log((std::cos(phiN) * WS) / (std::cos(phiS) * WN)) / (QS - QN);

  const double K1 = a * std::cos(phiN) * std::exp(zone.n * QN) / (zone.n * WN);
  const double K2 = a * std::cos(phiS) * std::exp(zone.n * QS) / (zone.n * WS);
  if (!projection::MappingRadiiAgree(K1, K2)) {
    projection::ShowMappingRadiusMessage();
    return false;
  }
  const double Rb = K1 / std::exp(zone.n * Qb);
  if (!std::isfinite(Rb)) {  // an origin the cone cannot reach
    projection::ShowMappingRadiusMessage();
    return false;
  }
  zone.K = K1;
  zone.Rb = Rb;
  zone.ready = true;
  return true;
}

void NAD83Lambert_CONVERT_ToGrid(double latitude, double longitude, double& northing,
                                 double& easting, double& convergence, double& scaleFactor) {
  // The scale factor divides by the cosine of the latitude.
  if (!zone.ready || !projection::LatitudeInDomain(latitude, false)) {
    projection::DeliverNoValue(northing, easting, convergence, scaleFactor);
    return;
  }
  const double Q = NAD83Lambert_GET_IsometricLatitude(latitude, zone.e);
  const double R = zone.K / std::exp(zone.n * Q);
  // Reduced before the multiplication, since n is a fraction: with n = 0.6 a spare turn of 360
  // degrees would add 216 degrees to gamma.
  const double gamma = projection::ReduceLongitude(zone.lambda0 - longitude) * zone.n;

  projection::Results out;
  out.first = zone.Nb + zone.Rb - R * std::cos(gamma);
  out.second = R * std::sin(gamma) + zone.Eb;
  out.convergence = gamma;
  out.scaleFactor = ScaleFactor(latitude, R);
  projection::Deliver(out, northing, easting, convergence, scaleFactor);
}

void NAD83Lambert_CONVERT_ToGeographic(double northing, double easting, double& latitude,
                                       double& longitude, double& convergence,
                                       double& scaleFactor) {
  if (!zone.ready) {
    projection::DeliverNoValue(latitude, longitude, convergence, scaleFactor);
    return;
  }
  const double Rprime = zone.Rb - northing + zone.Nb;
  const double Eprime = easting - zone.Eb;
  // For n < 0 Rprime is negative near the central meridian. The quotient cancels that sign, where
  // a two-argument arctangent would be off by half a turn.
  const double gamma = std::atan(Eprime / Rprime);

  projection::Results out;
  out.second = projection::ReduceLongitude(zone.lambda0 - gamma / zone.n);
  out.convergence = gamma;

  // The radius carries the sign of the cone constant, as in the forward direction:
  // a cone opening south (n < 0) has negative radii, and its logarithm below
  // needs K / R positive.
  double R = std::sqrt(Rprime * Rprime + Eprime * Eprime);
  if (zone.n < 0) R = -R;
  const double Q = std::log(zone.K / R) / zone.n;

  const double twoQ = std::exp(2 * Q);  // once: the call is not free, nor folded by the compiler
  // The start is tanh(Q), the sine of the latitude on a sphere, already the solution when e = 0.
  // f1 is the isometric latitude of s minus Q, f2 its derivative.
  double s = (twoQ - 1) / (twoQ + 1);
  const double e = zone.e, e2 = e * e;
  for (int pass = 0; pass < 3; ++pass) {
    const double f1 = (std::log((1 + s) / (1 - s)) - e * std::log((1 + e * s) / (1 - e * s))) / 2 - Q;
    const double f2 = 1 / (1 - s * s) - e2 / (1 - e2 * s * s);
    s = s - f1 / f2;
  }
  const double phi = Math_ArcSin(s);
  if (!projection::LatitudeInDomain(phi, false)) {
    projection::DeliverNoValue(latitude, longitude, convergence, scaleFactor);
    return;
  }
  out.first = phi;
  out.scaleFactor = ScaleFactor(phi, R);
  projection::Deliver(out, latitude, longitude, convergence, scaleFactor);
}

}  // namespace marquill
