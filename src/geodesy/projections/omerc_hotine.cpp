/*
 * Projects points onto a plane laid along an oblique line through a centre, by way of the
 * aposphere, and back. INIT fixes the constants of one shared zone; it returns nothing, so a zone
 * it could not build shows only as NoValue from the conversions. ToGrid forms u along the line and
 * v across it, then turns them by alphac. ToGeographic undoes those steps and calls ToGrid on the
 * point found for its convergence and scale factor.
 */
#include "geodesy/projections/omerc_hotine.h"

#include <cmath>

#include "geodesy/projections/lcc_two_parallels.h"
#include "geodesy/projections/math.h"
#include "model/survey_records.h"

namespace marquill {

namespace {

struct HotineZone {
  bool ready = false;
  double a = 0, e = 0, FN = 0, FE = 0, alphac = 0;
  double sinAlphac = 0, cosAlphac = 0;
  double G0 = 0, G2 = 0, G4 = 0, G6 = 0;  // conformal latitude to geodetic latitude
  double B = 0;                           // aposphere constant
  double C = 0;                           // logarithm of the aposphere's E
  double AoverB = 0;
  double lambda0 = 0;  // longitude of the natural origin
  double sinGamma0 = 0, cosGamma0 = 0;
  double Aovera = 0;
};

HotineZone zone;

}  // namespace

void NAD83OMercator_INIT_Constants(double a, double e, double phic, double lambdac, double FN,
                                   double FE, double k0, double alphac) {
  zone = HotineZone{};
  zone.a = a;
  zone.e = e;
  zone.FN = FN;
  zone.FE = FE;
  zone.alphac = alphac;
  zone.sinAlphac = std::sin(alphac);
  zone.cosAlphac = std::cos(alphac);

  const double e2 = e * e, e4 = e2 * e2, e6 = e4 * e2, e8 = e4 * e4;
  const double e2prime = e2 / (1 - e2);

  // c2 to c8 multiply sin 2chi to sin 8chi in the latitude series. The G values regroup it as sin
  // chi cos chi times powers of cos^2 chi, so the inverse needs one sine and one cosine. For
  // example, sin 4chi = sin chi cos chi (8 cos^2 chi - 4), hence 8 c4 in G2 and -4 c4 in G0.
  const double c2 = e2 / 2 + 5 * e4 / 24 + e6 / 12 + 13 * e8 / 360;
  const double c4 = 7 * e4 / 48 + 29 * e6 / 240 + 811 * e8 / 11520;
  const double c6 = 7 * e6 / 120 + 81 * e8 / 1120;
  const double c8 = 4279 * e8 / 161280;
  zone.G0 = 2 * (c2 - 2 * c4 + 3 * c6 - 4 * c8);
  zone.G2 = 8 * (c4 - 4 * c6 + 10 * c8);
  zone.G4 = 32 * (c6 - 6 * c8);
  zone.G6 = 128 * c8;

  const double cosPhic = std::cos(phic), sinPhic = std::sin(phic);
  const double cos2 = cosPhic * cosPhic;
  zone.B = std::sqrt(1 + e2prime * cos2 * cos2);

  const double W0 = std::sqrt(1 - e2 * sinPhic * sinPhic);
  const double A1 = zone.B * a * std::sqrt(1 - e2) / (W0 * W0);

  const double Qc = NAD83Lambert_GET_IsometricLatitude(phic, e);
  const double D = zone.B * std::sqrt(1 - e2) / (cosPhic * W0);
  // C makes B * Qc + C equal arccosh(D) at the centre. On a sphere at 60 degrees, B = 1, D = 2 and
  // Qc = arccosh(2) = 1.317, so C = 0.
  zone.C = Math_ArcCosh(D) - zone.B * Qc;
  zone.AoverB = A1 * k0 / zone.B;

  const double gamma0 = Math_ArcSin(std::sin(alphac) * a * cosPhic / (A1 * W0));
  zone.sinGamma0 = std::sin(gamma0);
  zone.cosGamma0 = std::cos(gamma0);
  // Places the natural origin so that the centre falls on the line v = 0: there V = -sinGamma0 * S
  // / cosGamma0, and both sides of the quotient in ToGrid reduce to T.
  zone.lambda0 =
      lambdac + Math_ArcSin(zone.sinGamma0 * Math_Sinh(zone.B * Qc + zone.C) / zone.cosGamma0) / zone.B;
  zone.Aovera = A1 * k0 / a;

  // A centre at a pole, or an azimuth the aposphere cannot carry, leaves constants
  // that are not numbers; such a zone converts no point.
  zone.ready = std::isfinite(zone.C) && std::isfinite(zone.lambda0) && std::isfinite(zone.AoverB) &&
               projection::ScaleFactorUsable(k0);
}

void NAD83OMercator_CONVERT_ToGrid(double latitude, double longitude, double& northing,
                                   double& easting, double& convergence, double& scaleFactor) {
  // The scale factor divides by the cosine of the latitude.
  if (!zone.ready || !projection::LatitudeInDomain(latitude, false)) {
    projection::DeliverNoValue(northing, easting, convergence, scaleFactor);
    return;
  }
  const double w = zone.B * NAD83Lambert_GET_IsometricLatitude(latitude, zone.e) + zone.C;
  const double S = Math_Sinh(w);
  const double T = Math_Cosh(w);
  // Reduced before the multiplication: B exceeds 1 on an ellipsoid, so a spare full turn would no
  // longer be one.
  const double dl = zone.B * projection::ReduceLongitude(longitude - zone.lambda0);
  const double V = std::sin(dl);
  const double cosDl = std::cos(dl);
  const double sg = zone.sinGamma0, cg = zone.cosGamma0;

  // u and v are both zero at the natural origin (w = 0, dl = 0), so FN and FE are the grid values
  // of that point, not in general of the centre.
  const double u = zone.AoverB * std::atan((cg * S - sg * V) / cosDl);
  const double v = zone.AoverB / 2 * std::log((T - sg * S - cg * V) / (sg * S + T + cg * V));

  projection::Results out;
  // With alphac = 30 degrees, u = 1000 and v = 0 add 866.03 to FN and 500 to FE.
  out.first = u * zone.cosAlphac - v * zone.sinAlphac + zone.FN;
  out.second = v * zone.cosAlphac + u * zone.sinAlphac + zone.FE;
  out.convergence = std::atan((sg - cg * S * V) / (cg * T * cosDl)) - zone.alphac;
  const double sinPhi = std::sin(latitude);
  out.scaleFactor = zone.Aovera * std::sqrt(1 - zone.e * zone.e * sinPhi * sinPhi) *
                    std::cos(u / zone.AoverB) / (cosDl * std::cos(latitude));
  projection::Deliver(out, northing, easting, convergence, scaleFactor);
}

void NAD83OMercator_CONVERT_ToGeographic(double northing, double easting, double& latitude,
                                         double& longitude, double& convergence,
                                         double& scaleFactor) {
  if (!zone.ready) {
    projection::DeliverNoValue(latitude, longitude, convergence, scaleFactor);
    return;
  }
  const double dN = northing - zone.FN, dE = easting - zone.FE;
  const double u = dN * zone.cosAlphac + dE * zone.sinAlphac;
  const double v = dE * zone.cosAlphac - dN * zone.sinAlphac;
  const double vp = v / zone.AoverB, up = u / zone.AoverB;
  const double Sp = Math_Sinh(vp), Tp = Math_Cosh(vp), Vp = std::sin(up);
  const double sg = zone.sinGamma0, cg = zone.cosGamma0;

  const double Q =
      (0.5 * std::log((Tp - sg * Sp + cg * Vp) / (sg * Sp + Tp - cg * Vp)) - zone.C) / zone.B;
  // Q is the isometric latitude again and chi its conformal latitude; the series below then gives
  // phi without iteration.
  const double chi = 2 * std::atan((std::exp(Q) - 1) / (std::exp(Q) + 1));
  const double cosChi = std::cos(chi), c2 = cosChi * cosChi;
  const double phi =
      chi + std::sin(chi) * cosChi * (zone.G0 + zone.G2 * c2 + zone.G4 * c2 * c2 + zone.G6 * c2 * c2 * c2);
  const double lambda = projection::ReduceLongitude(
      zone.lambda0 - std::atan((sg * Vp + cg * Sp) / std::cos(up)) / zone.B);

  double gridN = 0, gridE = 0;
  projection::Results out;
  out.first = phi;
  out.second = lambda;
  // The grid values are computed only for the test below: a refused point has NoValue in all four
  // outputs, so testing one is enough.
  NAD83OMercator_CONVERT_ToGrid(phi, lambda, gridN, gridE, out.convergence, out.scaleFactor);
  if (IsNoValue(gridN)) {  // the computed point lies where ToGrid cannot go
    projection::DeliverNoValue(latitude, longitude, convergence, scaleFactor);
    return;
  }
  projection::Deliver(out, latitude, longitude, convergence, scaleFactor);
}

}  // namespace marquill
