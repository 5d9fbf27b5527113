#pragma once
// Shared math of the projection families, and the rule by which every family
// reports a point it cannot convert.
//
// The four functions keep the forms of the original library (an arcsine built from
// the one-argument arctangent, hyperbolic functions from exponentials) because the
// projection constants were fixed with them; their results agree with the
// standard library's to the last bit or two.  Outside their domain (|x| > 1 for
// Math_ArcSin, x < 1 for Math_ArcCosh) they give NaN, and the family that called
// them turns the point into NoValue.

namespace marquill {

// pi/2 with the sign of x when |x| is exactly 1, else Atn(x / Sqr(1 - x^2)).
double Math_ArcSin(double x);
double Math_Sinh(double x);
double Math_Cosh(double x);
// Log(x + Sqr(x^2 - 1)).
double Math_ArcCosh(double x);

namespace projection {

// Angle units of the NAD 27 equations, to the digits their tables were made with.
inline constexpr double kArcSecondsPerRadian = 206264.80624709657;
inline constexpr double kRadiansPerArcSecond = 4.848136811095355e-06;
inline constexpr double kDegreesPerRadian = 57.29577951308238;

// The four results of one conversion.  A family computes into this and hands it to
// Deliver, which writes NoValue into all four outputs when any result is not a
// finite number: a point outside the domain of a formula (a pole where a family
// divides by the cosine of the latitude, the apex of a cone, an argument out of
// range) never leaves NaN or infinity in a survey record.
struct Results {
  double first = 0;   // northing, or latitude
  double second = 0;  // easting, or longitude
  double convergence = 0;
  double scaleFactor = 0;
};

void Deliver(const Results& results, double& first, double& second, double& convergence,
             double& scaleFactor);
void DeliverNoValue(double& first, double& second, double& convergence, double& scaleFactor);

// A latitude a family may take: a finite number no further from the equator than
// the poles.  With `poleAllowed` false the poles themselves are refused too (within
// 1e-10 rad, about 0.6 mm), for the families whose formulas divide by the cosine or
// take the tangent of the latitude there.
bool LatitudeInDomain(double latitude, bool poleAllowed);

// A longitude, or a difference of two, brought into (-pi, pi]: a point handed over
// as 359.5 degrees west lies 0.5 degrees east.  Every family reduces the point's
// longitude minus its central meridian before it projects, and the longitude it
// returns, so that neither depends on which of the equal angles the caller chose.
// A value already in range is returned unchanged; one that is not finite stays so.
double ReduceLongitude(double angle);

// A scale factor on which a zone can be built: a finite number above zero.  With
// zero every point would land on the false origin, and a negative one mirrors the
// grid.
bool ScaleFactorUsable(double k0);

}  // namespace projection
}  // namespace marquill
