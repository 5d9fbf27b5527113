#pragma once
// Lambert conformal conic with two standard parallels, in the closed form of the
// State Plane Coordinate System of 1983 (NOAA Manual NOS NGS 5) built on the
// isometric latitude; the inverse finds the latitude by three Newton passes.
//
// One zone at a time, kept by the INIT.  Angles in radians, latitudes positive
// north, longitudes positive west, lengths in meters.  The INIT takes the two
// parallels first and the ellipsoid last.

namespace marquill {

// Stores the zone.  When the cone radius computed from the northern parallel and
// the one computed from the southern parallel disagree in single precision, it
// shows "Error - Mapping Radius does not compute properly" and returns false: the
// zone is then unusable and every conversion gives NoValue until an INIT succeeds.
bool NAD83Lambert_INIT_Constants(double phiN, double phiS, double phib, double lambda0, double Nb,
                                 double Eb, double a, double e);

void NAD83Lambert_CONVERT_ToGrid(double latitude, double longitude, double& northing,
                                 double& easting, double& convergence, double& scaleFactor);

void NAD83Lambert_CONVERT_ToGeographic(double northing, double easting, double& latitude,
                                       double& longitude, double& convergence, double& scaleFactor);

// Isometric latitude Q of a latitude on the ellipsoid of eccentricity e.
double NAD83Lambert_GET_IsometricLatitude(double latitude, double e);
// (1 - e^2 sin^2 latitude)^0.5.
double NAD83Lambert_GET_W(double latitude, double e);

namespace projection {
// The radius check of both two-parallel Lambert INITs: the two radii must be the
// same single-precision number.  A radius that single precision cannot hold (not
// finite, or beyond its range) fails the check too.
bool MappingRadiiAgree(double K1, double K2);
// Shows the radius message of the two-parallel Lambert INITs.
void ShowMappingRadiusMessage();
}  // namespace projection

}  // namespace marquill
