#pragma once
// The four defining parameters of a reference ellipsoid, completed from any two:
// semimajor axis a and semiminor axis b (meters), flattening f = (a - b) / a (the
// fraction, never its inverse) and first eccentricity e, e^2 = (a^2 - b^2) / a^2.
//
// A formula function that cannot give its value fills the error record (number 1,
// its message, source "modEllipsoids." and its own name) and returns exactly -1;
// callers treat -1 as failure whatever its cause.

namespace marquill {

// -1 (exactly) marks a parameter that is not given.  Derives the missing values
// from the first given pair of (a, b), (a, f), (a, e), (b, f), (b, e) and writes
// them; true then.  On failure nothing is written, the error record says why and
// where, and the result is false.
bool Ellipsoids_GET_Parameters(double& a, double& b, double& f, double& e);

double Ellipsoids_GET_fab(double a, double b);
double Ellipsoids_GET_eab(double a, double b);
double Ellipsoids_GET_baf(double a, double f);
double Ellipsoids_GET_bae(double a, double e);
double Ellipsoids_GET_abf(double b, double f);
double Ellipsoids_GET_abe(double b, double e);
double Ellipsoids_GET_ef(double f);
double Ellipsoids_GET_fe(double e);

}  // namespace marquill
