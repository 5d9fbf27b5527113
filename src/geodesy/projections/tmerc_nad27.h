#pragma once
// Transverse Mercator as the State Plane Coordinate System of 1927 computes it:
// the series constants of the Clarke 1866 figure written into the formulas as
// fixed numbers, the rectifying latitude carried as whole minutes plus seconds,
// two-pass corrections, every grid value in U.S. survey feet.  These are what
// make the results agree with the published 1927 tables.
//
// One zone at a time, kept by the INIT.  Angles in radians, latitudes positive
// north, longitudes positive west; northings, eastings and false offsets in U.S.
// survey feet; the semimajor axis in meters.

namespace marquill {

// The false northing is added to every northing (and taken off before the
// inverse); no 1927 Transverse Mercator zone has one.
void NAD27TMercator_INIT_Constants(double a, double e, double phi0, double lambda0, double FN,
                                   double FE, double k0);

void NAD27TMercator_CONVERT_ToGrid(double latitude, double longitude, double& northing,
                                   double& easting, double& convergence, double& scaleFactor);

void NAD27TMercator_CONVERT_ToGeographic(double northing, double easting, double& latitude,
                                         double& longitude, double& convergence,
                                         double& scaleFactor);

// Scale factor at a latitude and easting (feet).
double NAD27TMercator_GET_ScaleFactor(double latitude, double easting);

namespace projection {
// Rectifying latitude of the Clarke 1866 figure as the 1927 tables form it, in
// arc-seconds: latitude'' minus this correction.
double Nad27RectifyingCorrection(double latitude);
// Footpoint latitude from a rectifying latitude: omega'' plus this correction.
double Nad27FootpointCorrection(double omega);
// Splits a latitude into whole minutes (as the 16-bit whole number the 1927
// computation holds them in) and the remaining arc-seconds; false when the
// minutes do not fit.
bool Nad27SplitMinutes(double latitude, double& minutes, double& seconds);
}  // namespace projection

}  // namespace marquill
