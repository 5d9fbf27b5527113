#include "geodesy/projections/tmerc.h"

#include <cmath>

#include "geodesy/projections/math.h"

namespace marquill {

namespace {

// The zone in use, written only by the INIT.
struct TMercatorZone {
  bool ready = false;  // false until an INIT has stored usable constants
  double a = 0, e = 0, e2prime = 0;
  double phi0 = 0, lambda0 = 0, N0 = 0, E0 = 0, k0 = 0;
  double r = 0;                       // radius of the rectifying sphere
  double U0 = 0, U2 = 0, U4 = 0, U6 = 0;  // latitude to rectifying latitude
  double V0 = 0, V2 = 0, V4 = 0, V6 = 0;  // rectifying latitude back to latitude
  double S0 = 0;                      // scaled meridian distance of the origin
};

TMercatorZone zone;

// Rectifying latitude of phi from the cosine-power series.
double RectifyingLatitude(double phi) {
  const double c2 = std::cos(phi) * std::cos(phi);
  return phi + std::sin(phi) * std::cos(phi) *
                   (zone.U0 + zone.U2 * c2 + zone.U4 * c2 * c2 + zone.U6 * c2 * c2 * c2);
}

}  // namespace

void NAD83TMercator_INIT_Constants(double a, double e, double phi0, double lambda0, double N0,
                                   double E0, double k0) {
  zone = TMercatorZone{};
  zone.a = a;
  zone.e = e;
  zone.phi0 = phi0;
  zone.lambda0 = lambda0;
  zone.N0 = N0;
  zone.E0 = E0;
  zone.k0 = k0;

  const double e2 = e * e;
  zone.e2prime = e2 / (1 - e2);
  // Third flattening.
  const double n = (1 - std::sqrt(1 - e2)) / (1 + std::sqrt(1 - e2));
  const double n2 = n * n, n3 = n2 * n, n4 = n3 * n;
  zone.r = a * (1 - n) * (1 - n2) * (1 + 9 * n2 / 4 + 225 * n4 / 64);

  const double u2 = -3 * n / 2 + 9 * n3 / 16;
  const double u4 = 15 * n2 / 16 - 15 * n4 / 32;
  const double u6 = -35 * n3 / 48;
  const double u8 = 315 * n4 / 512;
  zone.U0 = 2 * (u2 - 2 * u4 + 3 * u6 - 4 * u8);
  zone.U2 = 8 * (u4 - 4 * u6 + 10 * u8);
  zone.U4 = 32 * (u6 - 6 * u8);
  zone.U6 = 128 * u8;

  const double h2 = 3 * n / 2 - 27 * n3 / 32;
  const double h4 = 21 * n2 / 16 - 55 * n4 / 32;
  const double h6 = 151 * n3 / 96;
  const double h8 = 1097 * n4 / 512;
  zone.V0 = 2 * (h2 - 2 * h4 + 3 * h6 - 4 * h8);
  zone.V2 = 8 * (h4 - 4 * h6 + 10 * h8);
  zone.V4 = 32 * (h6 - 6 * h8);
  zone.V6 = 128 * h8;

  zone.S0 = k0 * RectifyingLatitude(phi0) * zone.r;
  zone.ready = true;
}

void NAD83TMercator_CONVERT_ToGrid(double latitude, double longitude, double& northing,
                                   double& easting, double& convergence, double& scaleFactor) {
  // The series take the tangent of the latitude: the poles are outside them.
  if (!zone.ready || !projection::LatitudeInDomain(latitude, false)) {
    projection::DeliverNoValue(northing, easting, convergence, scaleFactor);
    return;
  }
  const double phi = latitude;
  const double sinPhi = std::sin(phi), cosPhi = std::cos(phi);
  const double L = (longitude - zone.lambda0) * cosPhi;
  const double S = zone.k0 * RectifyingLatitude(phi) * zone.r;

  const double t = std::tan(phi);
  const double t2 = t * t, t4 = t2 * t2, t6 = t4 * t2;
  const double eta2 = zone.e2prime * cosPhi * cosPhi;
  const double R = zone.k0 * zone.a / std::sqrt(1 - zone.e * zone.e * sinPhi * sinPhi);

  const double A1 = -R;
  const double A2 = R * t / 2;
  const double A3 = (1 - t2 + eta2) / 6;
  const double A4 = (5 - t2 + eta2 * (9 + 4 * eta2)) / 12;
  const double A5 = (5 - 18 * t2 + t4 + eta2 * (14 - 58 * t2)) / 120;
  const double A6 = (61 - 58 * t2 + t4 + eta2 * (270 - 330 * t2)) / 360;
  const double A7 = (61 - 479 * t2 + 179 * t4 - t6) / 5040;
  const double L2 = L * L;

  projection::Results out;
  out.first = S - zone.S0 + zone.N0 + A2 * L2 * (1 + L2 * (A4 + A6 * L2));
  out.second = zone.E0 + A1 * L * (1 + L2 * (A3 + L2 * (A5 + A7 * L2)));

  const double C1 = -t;
  const double C3 = (1 + 3 * eta2 + 2 * eta2 * eta2) / 3;
  const double C5 = (2 - t2) / 15;
  out.convergence = C1 * L * (1 + L2 * (C3 + C5 * L2));

  const double F2 = (1 + eta2) / 2;
  const double F4 = (5 - 4 * t2 + eta2 * (9 - 24 * t2)) / 12;
  out.scaleFactor = zone.k0 * (1 + F2 * L2 * (1 + F4 * L2));

  projection::Deliver(out, northing, easting, convergence, scaleFactor);
}

void NAD83TMercator_CONVERT_ToGeographic(double northing, double easting, double& latitude,
                                         double& longitude, double& convergence,
                                         double& scaleFactor) {
  if (!zone.ready) {
    projection::DeliverNoValue(latitude, longitude, convergence, scaleFactor);
    return;
  }
  const double omega = (northing - zone.N0 + zone.S0) / (zone.k0 * zone.r);
  const double cosOmega = std::cos(omega);
  const double c2 = cosOmega * cosOmega;
  const double phif =
      omega + std::sin(omega) * cosOmega * (zone.V0 + zone.V2 * c2 + zone.V4 * c2 * c2 + zone.V6 * c2 * c2 * c2);
  // The footpoint at a pole would divide by its cosine below.
  if (!projection::LatitudeInDomain(phif, false)) {
    projection::DeliverNoValue(latitude, longitude, convergence, scaleFactor);
    return;
  }

  const double sinPhif = std::sin(phif), cosPhif = std::cos(phif);
  const double tf = std::tan(phif);
  const double tf2 = tf * tf, tf4 = tf2 * tf2, tf6 = tf4 * tf2;
  const double etaf2 = zone.e2prime * cosPhif * cosPhif;
  const double Rf = zone.k0 * zone.a / std::sqrt(1 - zone.e * zone.e * sinPhif * sinPhif);
  const double Q = (easting - zone.E0) / Rf;
  const double Q2 = Q * Q;

  const double B2 = -tf * (1 + etaf2) / 2;
  const double B4 = -(5 + 3 * tf2 + etaf2 * (1 - 9 * tf2) - 4 * etaf2 * etaf2) / 12;
  const double B6 = (61 + 90 * tf2 + 45 * tf4 + etaf2 * (46 - 252 * tf2 - 90 * tf4)) / 360;

  projection::Results out;
  out.first = phif + B2 * Q2 * (1 + Q2 * (B4 + B6 * Q2));

  const double B3 = -(1 + 2 * tf2 + etaf2) / 6;
  const double B5 = (5 + 28 * tf2 + 24 * tf4 + etaf2 * (6 + 8 * tf2)) / 120;
  const double B7 = -(61 + 662 * tf2 + 1320 * tf4 + 720 * tf6) / 5040;
  const double L = Q * (1 + Q2 * (B3 + Q2 * (B5 + B7 * Q2)));
  out.second = zone.lambda0 - L / cosPhif;

  const double D1 = tf;
  const double D3 = -(1 + tf2 - etaf2 - 2 * etaf2 * etaf2) / 3;
  const double D5 = (2 + 5 * tf2 + 3 * tf4) / 15;
  out.convergence = D1 * Q * (1 + Q2 * (D3 + D5 * Q2));

  const double G2 = (1 + etaf2) / 2;
  const double G4 = (1 + 5 * etaf2) / 12;
  out.scaleFactor = zone.k0 * (1 + G2 * Q2 * (1 + G4 * Q2));

  projection::Deliver(out, latitude, longitude, convergence, scaleFactor);
}

}  // namespace marquill
