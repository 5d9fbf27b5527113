#pragma once
// Lambert conformal conic with two standard parallels as the State Plane
// Coordinate System of 1927 computes it: the cone derived exactly from the
// zone's ellipsoid, the mapping radius of a point from the meridian length to the
// central parallel through a power series, the meridian length from the
// rectifying latitude with the fixed Clarke 1866 constants.  Grid values in U.S.
// survey feet.
//
// One zone at a time, kept by the INIT.  Angles in radians, latitudes positive
// north, longitudes positive west, lengths in U.S. survey feet, the semimajor axis
// in meters.

namespace marquill {

// Stores the zone.  A failed radius check shows "Error - Mapping Radius does not
// compute properly" and returns false; the zone then converts nothing (NoValue)
// until an INIT succeeds.  The false northing is added to every northing (and
// taken off before the inverse).
bool NAD27Lambert_INIT_Constants(double phiN, double phiS, double phib, double lambda0, double FN,
                                 double FE, double a, double e);

void NAD27Lambert_CONVERT_ToGrid(double latitude, double longitude, double& northing,
                                 double& easting, double& convergence, double& scaleFactor);

// Grid values no point of the cone has (level with the apex or beyond it, not
// finite, or so far from the zone that the inverse's three passes do not settle to
// 0.001 ft) give NoValue.
void NAD27Lambert_CONVERT_ToGeographic(double northing, double easting, double& latitude,
                                       double& longitude, double& convergence, double& scaleFactor);

// (1 - e^2 sin^2 latitude)^0.5.
double NAD27Lambert_GET_W(double latitude, double e);
// Scale factor at a latitude for a mapping radius R (feet), on Clarke 1866.
double NAD27Lambert_GET_ScaleFactor(double latitude, double R);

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
