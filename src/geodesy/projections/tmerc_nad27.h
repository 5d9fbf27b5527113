#pragma once
// Transverse Mercator for the State Plane Coordinate System of 1927, every grid
// value in U.S. survey feet.  The 1927 zones lie on Clarke 1866 with the origin,
// central meridian, false easting and scale factor each zone states; the family
// projects them with the series of the 1983 system on the zone's own ellipsoid,
// which reproduces the NGS 1927 coordinates to the thousandth of a foot across
// every zone.  The short equations printed for the 1927 tables carry the latitude
// correction to the second power of the distance from the central meridian only,
// and lose 0.4 ft at 1.5 degrees from it and 3 ft at a zone's edge: they are not
// used.  Alaska zones 2 to 9 have their own equations (alaska_nad27.h).
//
// One zone at a time, kept by the INIT.  Angles in radians, latitudes positive
// north, longitudes positive west; northings, eastings and false offsets in U.S.
// survey feet; the semimajor axis in meters.

namespace marquill {

// The false northing is added to every northing (and taken off before the
// inverse); no 1927 Transverse Mercator zone has one.  A scale factor that is not
// a finite number above zero leaves the zone unusable: every point gives NoValue
// until an INIT succeeds.
void NAD27TMercator_INIT_Constants(double a, double e, double phi0, double lambda0, double FN,
                                   double FE, double k0);

void NAD27TMercator_CONVERT_ToGrid(double latitude, double longitude, double& northing,
                                   double& easting, double& convergence, double& scaleFactor);

void NAD27TMercator_CONVERT_ToGeographic(double northing, double easting, double& latitude,
                                         double& longitude, double& convergence,
                                         double& scaleFactor);

}  // namespace marquill
