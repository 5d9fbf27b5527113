#pragma once
// Transverse Mercator in the closed series of the State Plane Coordinate System of
// 1983 (NOAA Manual NOS NGS 5, Stem 1990): the meridian distance through the
// rectifying latitude, and series in the longitude difference (forward) and in the
// easting (inverse).  No iteration.
//
// One zone at a time: the INIT keeps the zone's constants for every conversion
// that follows it.  Angles in radians, latitudes positive north, longitudes
// positive west, lengths in meters.  A point the series cannot take (a pole, a
// number that is not finite) gives NoValue in all four outputs.

namespace marquill {

void NAD83TMercator_INIT_Constants(double a, double e, double phi0, double lambda0, double N0,
                                   double E0, double k0);

void NAD83TMercator_CONVERT_ToGrid(double latitude, double longitude, double& northing,
                                   double& easting, double& convergence, double& scaleFactor);

void NAD83TMercator_CONVERT_ToGeographic(double northing, double easting, double& latitude,
                                         double& longitude, double& convergence,
                                         double& scaleFactor);

}  // namespace marquill
