#include "geodesy/projections/lcc_one_parallel.h"

#include <cmath>

#include "geodesy/projections/math.h"

namespace marquill {

namespace {

struct LambertNIZone {
  bool ready = false;
  double a = 0, e = 0, e2prime = 0;
  double phi0 = 0, lambda0 = 0, N0 = 0, E0 = 0, k0 = 0;
  double nu0 = 0, rho0 = 0, R0 = 0;
  double A0 = 0, A2 = 0, A4 = 0, A6 = 0;
  double M0 = 0;
  double sinPhi0 = 0;
  // Coefficients of the distance series and of the scale factor series.
  double c3 = 0, c4 = 0, c5 = 0, c6 = 0, c7 = 0;
  double k2 = 0, k3 = 0, k4 = 0;
};

LambertNIZone zone;

// Inverse iterations stop after the first pass whose correction is below these.
constexpr double kSeriesTolerance = 5e-05;    // meters
constexpr double kLatitudeTolerance = 5e-07;  // radians

// Meridian distance from the equator.
double MeridianDistance(double phi) {
  return zone.a * (zone.A0 * phi - zone.A2 * std::sin(2 * phi) + zone.A4 * std::sin(4 * phi) -
                   zone.A6 * std::sin(6 * phi));
}

// Distance along the central meridian on the cone for a meridian distance s from
// the standard parallel (before the scale factor), and its derivative.
double Series(double s) {
  const double s2 = s * s, s3 = s2 * s;
  return s + zone.c3 * s3 + zone.c4 * s3 * s + zone.c5 * s3 * s2 + zone.c6 * s3 * s3 +
         zone.c7 * s3 * s3 * s;
}

double SeriesDerivative(double s) {
  const double s2 = s * s, s3 = s2 * s;
  return 1 + 3 * zone.c3 * s2 + 4 * zone.c4 * s3 + 5 * zone.c5 * s3 * s + 6 * zone.c6 * s3 * s2 +
         7 * zone.c7 * s3 * s3;
}

}  // namespace

void LambertNI_INIT_Constants(double a, double e, double phi0, double lambda0, double N0,
                              double E0, double k0) {
  zone = LambertNIZone{};
  zone.a = a;
  zone.e = e;
  zone.phi0 = phi0;
  zone.lambda0 = lambda0;
  zone.N0 = N0;
  zone.E0 = E0;
  zone.k0 = k0;

  const double e2 = e * e, e4 = e2 * e2, e6 = e4 * e2;
  const double sin0 = std::sin(phi0);
  zone.e2prime = e2 / (1 - e2);
  zone.nu0 = a / std::sqrt(1 - e2 * sin0 * sin0);
  zone.rho0 = (1 - e2) * a / std::pow(1 - e2 * sin0 * sin0, 3.0 / 2.0);
  zone.R0 = zone.nu0 * k0 / std::tan(phi0);

  zone.A0 = 1 - e2 / 4 - 3 * e4 / 64 - 5 * e6 / 256;
  zone.A2 = (3.0 / 8.0) * (e2 + e4 / 4 + 15 * e6 / 128);
  zone.A4 = (15.0 / 256.0) * (e4 + 3 * e6 / 4);
  zone.A6 = (35.0 / 3072.0) * e6;
  zone.M0 = MeridianDistance(phi0);
  zone.sinPhi0 = sin0;

  const double t0 = std::tan(phi0), t02 = t0 * t0, c0 = std::cos(phi0);
  const double rho = zone.rho0, nu = zone.nu0, ep2 = zone.e2prime;
  zone.c3 = 1 / (6 * rho * nu);
  zone.c4 = t0 * (1 - 4 * ep2 * c0 * c0) / (24 * rho * nu * nu);
  zone.c5 = (5 + 3 * t02 - 3 * ep2 - ep2 * c0 * c0) / (120 * rho * rho * nu * nu);
  zone.c6 = t0 * (7 + 4 * t02) / (240 * rho * rho * nu * nu * nu);
  zone.c7 = (61 + 180 * t02 + 60 * t02 * t02) / (5040 * rho * rho * rho * nu * nu * nu);

  zone.k2 = 1 / (2 * rho * nu);
  zone.k3 = t0 / (6 * rho * nu * nu);
  zone.k4 = (5 + 3 * t02) / (24 * rho * rho * nu * nu);

  // A standard parallel on the equator or at a pole has no cone (at a pole the
  // constants stay finite but the series give nonsense), and a scale factor of
  // zero would put every point on the false origin.
  zone.ready = std::isfinite(zone.R0) && std::isfinite(zone.c7) && zone.sinPhi0 != 0 &&
               projection::LatitudeInDomain(phi0, false) && projection::ScaleFactorUsable(k0);
}

double LambertNI_GET_ScaleFactor(double latitude) {
  const double s = MeridianDistance(latitude) - zone.M0;
  const double s2 = s * s;
  return zone.k0 * (1 + s2 * zone.k2 + s2 * s * zone.k3 + s2 * s2 * zone.k4);
}

void LambertNI_CONVERT_ToGrid(double latitude, double longitude, double& northing,
                              double& easting, double& convergence, double& scaleFactor) {
  if (!zone.ready || !projection::LatitudeInDomain(latitude, true)) {
    projection::DeliverNoValue(northing, easting, convergence, scaleFactor);
    return;
  }
  const double s = MeridianDistance(latitude) - zone.M0;
  const double u = zone.k0 * Series(s);
  const double gamma = projection::ReduceLongitude(zone.lambda0 - longitude) * zone.sinPhi0;
  const double Eprime = (zone.R0 - u) * std::sin(gamma);

  projection::Results out;
  out.second = zone.E0 + Eprime;
  out.first = zone.N0 + u + std::tan(gamma / 2) * Eprime;
  out.convergence = gamma;
  out.scaleFactor = LambertNI_GET_ScaleFactor(latitude);
  projection::Deliver(out, northing, easting, convergence, scaleFactor);
}

void LambertNI_CONVERT_ToGeographic(double northing, double easting, double& latitude,
                                    double& longitude, double& convergence, double& scaleFactor) {
  if (!zone.ready) {
    projection::DeliverNoValue(latitude, longitude, convergence, scaleFactor);
    return;
  }
  const double dE = easting - zone.E0;
  const double gamma = std::atan(dE / (zone.R0 - (northing - zone.N0)));
  const double u = (northing - zone.N0) - dE * std::tan(gamma / 2);
  const double target = u / zone.k0;

  // Meridian distance from the standard parallel whose series value is u / k0.
  double s = target;
  bool settled = false;
  for (int pass = 0; pass < kLambertNIMaxPasses && std::isfinite(s); ++pass) {
    const double ds = (target - Series(s)) / SeriesDerivative(s);
    s += ds;
    if (std::fabs(ds) < kSeriesTolerance) {
      settled = true;
      break;
    }
  }
  // Latitude whose meridian distance from the equator is M0 + s.
  const double goal = zone.M0 + s;
  double phi = goal / (zone.a * zone.A0);
  if (settled) {
    settled = false;
    for (int pass = 0; pass < kLambertNIMaxPasses && std::isfinite(phi); ++pass) {
      const double dphi =
          (goal - MeridianDistance(phi)) /
          (zone.a * (zone.A0 - 2 * zone.A2 * std::cos(2 * phi) + 4 * zone.A4 * std::cos(4 * phi) -
                     6 * zone.A6 * std::cos(6 * phi)));
      phi += dphi;
      if (std::fabs(dphi) < kLatitudeTolerance) {
        settled = true;
        break;
      }
    }
  }
  if (!settled || !projection::LatitudeInDomain(phi, true)) {
    projection::DeliverNoValue(latitude, longitude, convergence, scaleFactor);
    return;
  }

  projection::Results out;
  out.first = phi;
  out.second = projection::ReduceLongitude(zone.lambda0 - gamma / zone.sinPhi0);
  out.convergence = gamma;
  out.scaleFactor = LambertNI_GET_ScaleFactor(phi);
  projection::Deliver(out, latitude, longitude, convergence, scaleFactor);
}

}  // namespace marquill
