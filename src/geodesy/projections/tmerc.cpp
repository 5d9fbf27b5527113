/*
 * Converts between geographic and transverse Mercator grid coordinates by evaluating series of
 * fixed length. Init has to run first: it turns the ellipsoid and zone parameters into the
 * coefficients that both directions read, and decides last whether the zone can be used. ToGrid
 * and ToGeographic change no state and return four numbers, or four NaNs for a zone or point they
 * can't take; the free functions pass these to Deliver for the caller's references. The free
 * functions share one zone, so an INIT replaces it for every later conversion and must not run
 * while another call is converting.
 */
#include "geodesy/projections/tmerc.h"

#include <cmath>
#include <limits>

namespace marquill {

namespace {

// The zone of the "Transverse Mercator" family, written only by its INIT.
projection::TransverseMercatorSeries zone;

}  // namespace

void NAD83TMercator_INIT_Constants(double a, double e, double phi0, double lambda0, double N0,
                                   double E0, double k0) {
  zone.Init(a, e, phi0, lambda0, N0, E0, k0);
}

void NAD83TMercator_CONVERT_ToGrid(double latitude, double longitude, double& northing,
                                   double& easting, double& convergence, double& scaleFactor) {
  projection::Deliver(zone.ToGrid(latitude, longitude), northing, easting, convergence,
                      scaleFactor);
}

void NAD83TMercator_CONVERT_ToGeographic(double northing, double easting, double& latitude,
                                         double& longitude, double& convergence,
                                         double& scaleFactor) {
  projection::Deliver(zone.ToGeographic(northing, easting), latitude, longitude, convergence,
                      scaleFactor);
}

namespace projection {

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// NaN in all four places, so a refused point can't come out with some values filled and others
// not.
constexpr Results kNoResult{kNaN, kNaN, kNaN, kNaN};
}  // namespace

// Rectifying latitude of phi from the cosine-power series.
double TransverseMercatorSeries::RectifyingLatitude(double phi) const {
  const double c2 = std::cos(phi) * std::cos(phi);
  // The correction is a multiple of sin times cos, so it vanishes at the equator, where both
  // latitudes are zero.
  return phi +
         std::sin(phi) * std::cos(phi) * (U0_ + U2_ * c2 + U4_ * c2 * c2 + U6_ * c2 * c2 * c2);
}

// The reset to a default object keeps constants of the previous zone from surviving into this one.
void TransverseMercatorSeries::Init(double a, double e, double phi0, double lambda0, double N0,
                                    double E0, double k0) {
  *this = TransverseMercatorSeries{};
  a_ = a;
  e_ = e;
  lambda0_ = lambda0;
  N0_ = N0;
  E0_ = E0;
  k0_ = k0;

  const double e2 = e * e;
  e2prime_ = e2 / (1 - e2);
  // Third flattening.
  const double n = (1 - std::sqrt(1 - e2)) / (1 + std::sqrt(1 - e2));
  const double n2 = n * n, n3 = n2 * n, n4 = n3 * n;
  // For a = 6378137 and n of about 0.0016792 this gives about 6367449.1, a little less than a.
  r_ = a * (1 - n) * (1 - n2) * (1 + 9 * n2 / 4 + 225 * n4 / 64);

  // u2 to u8 multiply the sines of 2, 4, 6 and 8 times the latitude. The U terms regroup them as
  // powers of the squared cosine, so RectifyingLatitude needs one sine and one cosine: sin 4x =
  // sin x cos x (8 cos² x - 4), hence the -4 u4 in U0_ and the 8 u4 in U2_.
  const double u2 = -3 * n / 2 + 9 * n3 / 16;
  const double u4 = 15 * n2 / 16 - 15 * n4 / 32;
  const double u6 = -35 * n3 / 48;
  const double u8 = 315 * n4 / 512;
  U0_ = 2 * (u2 - 2 * u4 + 3 * u6 - 4 * u8);
  U2_ = 8 * (u4 - 4 * u6 + 10 * u8);
  U4_ = 32 * (u6 - 6 * u8);
  U6_ = 128 * u8;

  // The same regrouping for the way back, used in ToGeographic.
  const double h2 = 3 * n / 2 - 27 * n3 / 32;
  const double h4 = 21 * n2 / 16 - 55 * n4 / 32;
  const double h6 = 151 * n3 / 96;
  const double h8 = 1097 * n4 / 512;
  V0_ = 2 * (h2 - 2 * h4 + 3 * h6 - 4 * h8);
  V2_ = 8 * (h4 - 4 * h6 + 10 * h8);
  V4_ = 32 * (h6 - 6 * h8);
  V6_ = 128 * h8;

  // Has to follow the U terms and r_, which RectifyingLatitude and this product read.
  S0_ = k0 * RectifyingLatitude(phi0) * r_;
  // A scale factor of zero would put every point on the false origin.
  ready_ = ScaleFactorUsable(k0) && std::isfinite(S0_) && std::isfinite(r_) && r_ > 0 &&
           std::isfinite(lambda0) && std::isfinite(N0) && std::isfinite(E0);
}

Results TransverseMercatorSeries::ToGrid(double latitude, double longitude) const {
  // The series take the tangent of the latitude: the poles are outside them.
  if (!ready_ || !LatitudeInDomain(latitude, false)) return kNoResult;
  const double phi = latitude;
  const double sinPhi = std::sin(phi), cosPhi = std::cos(phi);
  const double L = ReduceLongitude(longitude - lambda0_) * cosPhi;
  const double S = k0_ * RectifyingLatitude(phi) * r_;

  const double t = std::tan(phi);
  const double t2 = t * t, t4 = t2 * t2, t6 = t4 * t2;
  const double eta2 = e2prime_ * cosPhi * cosPhi;
  const double R = k0_ * a_ / std::sqrt(1 - e_ * e_ * sinPhi * sinPhi);

  // Longitudes count positive west, so L is positive west of the central meridian. The minus sign
  // makes the easting fall below E0_ there and rise above it to the east.
  const double A1 = -R;
  const double A2 = R * t / 2;
  const double A3 = (1 - t2 + eta2) / 6;
  const double A4 = (5 - t2 + eta2 * (9 + 4 * eta2)) / 12;
  const double A5 = (5 - 18 * t2 + t4 + eta2 * (14 - 58 * t2)) / 120;
  const double A6 = (61 - 58 * t2 + t4 + eta2 * (270 - 330 * t2)) / 360;
  const double A7 = (61 - 479 * t2 + 179 * t4 - t6) / 5040;
  const double L2 = L * L;

  Results out;
  // Northing uses even powers of L and easting odd ones: points mirrored in the central meridian
  // share a northing and lie equally far on either side of E0_. With L = 0 the result is S - S0_ +
  // N0_ and E0_.
  out.first = S - S0_ + N0_ + A2 * L2 * (1 + L2 * (A4 + A6 * L2));
  out.second = E0_ + A1 * L * (1 + L2 * (A3 + L2 * (A5 + A7 * L2)));

  const double C1 = -t;
  const double C3 = (1 + 3 * eta2 + 2 * eta2 * eta2) / 3;
  const double C5 = (2 - t2) / 15;
  out.convergence = C1 * L * (1 + L2 * (C3 + C5 * L2));

  const double F2 = (1 + eta2) / 2;
  const double F4 = (5 - 4 * t2 + eta2 * (9 - 24 * t2)) / 12;
  out.scaleFactor = k0_ * (1 + F2 * L2 * (1 + F4 * L2));
  return out;
}

Results TransverseMercatorSeries::ToGeographic(double northing, double easting) const {
  if (!ready_) return kNoResult;
  // Undoes the false northing and the scale: a northing equal to N0_ gives the rectifying latitude
  // of the origin.
  const double omega = (northing - N0_ + S0_) / (k0_ * r_);
  const double cosOmega = std::cos(omega);
  const double c2 = cosOmega * cosOmega;
  // The footpoint latitude, that of the point on the central meridian with this northing. The
  // series below step from it to the real point.
  const double phif =
      omega + std::sin(omega) * cosOmega * (V0_ + V2_ * c2 + V4_ * c2 * c2 + V6_ * c2 * c2 * c2);
  // The footpoint at a pole would divide by its cosine below.
  if (!LatitudeInDomain(phif, false)) return kNoResult;

  const double sinPhif = std::sin(phif), cosPhif = std::cos(phif);
  const double tf = std::tan(phif);
  const double tf2 = tf * tf, tf4 = tf2 * tf2, tf6 = tf4 * tf2;
  const double etaf2 = e2prime_ * cosPhif * cosPhif;
  const double Rf = k0_ * a_ / std::sqrt(1 - e_ * e_ * sinPhif * sinPhif);
  // The distance from the central meridian as a fraction of the scaled radius of curvature. At the
  // false easting it is zero, and the point is the footpoint itself.
  const double Q = (easting - E0_) / Rf;
  const double Q2 = Q * Q;

  const double B2 = -tf * (1 + etaf2) / 2;
  const double B4 = -(5 + 3 * tf2 + etaf2 * (1 - 9 * tf2) - 4 * etaf2 * etaf2) / 12;
  const double B6 = (61 + 90 * tf2 + 45 * tf4 + etaf2 * (46 - 252 * tf2 - 90 * tf4)) / 360;

  Results out;
  out.first = phif + B2 * Q2 * (1 + Q2 * (B4 + B6 * Q2));
  // An easting far beyond any zone takes the series past a pole: no position.
  if (!LatitudeInDomain(out.first, true)) return kNoResult;

  const double B3 = -(1 + 2 * tf2 + etaf2) / 6;
  const double B5 = (5 + 28 * tf2 + 24 * tf4 + etaf2 * (6 + 8 * tf2)) / 120;
  const double B7 = -(61 + 662 * tf2 + 1320 * tf4 + 720 * tf6) / 5040;
  const double L = Q * (1 + Q2 * (B3 + Q2 * (B5 + B7 * Q2)));
  // Q grows eastward while longitude grows westward, so the offset is subtracted.
  out.second = ReduceLongitude(lambda0_ - L / cosPhif);

  const double D1 = tf;
  const double D3 = -(1 + tf2 - etaf2 - 2 * etaf2 * etaf2) / 3;
  const double D5 = (2 + 5 * tf2 + 3 * tf4) / 15;
  out.convergence = D1 * Q * (1 + Q2 * (D3 + D5 * Q2));

  const double G2 = (1 + etaf2) / 2;
  const double G4 = (1 + 5 * etaf2) / 12;
  out.scaleFactor = k0_ * (1 + G2 * Q2 * (1 + G4 * Q2));
  return out;
}

}  // namespace projection
}  // namespace marquill
