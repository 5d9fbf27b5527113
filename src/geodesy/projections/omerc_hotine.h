#pragma once
// Hotine oblique Mercator on the aposphere, as the State Plane Coordinate System of
// 1983 defines Alaska zone 1 (NOAA Manual NOS NGS 5; Snyder, Map Projections: A
// Working Manual, USGS PP 1395): a centre, the azimuth of the central line there
// and the scale factor on it.  u and v are measured from the natural
// origin, where the central line crosses the aposphere's equator, then rotated by
// the azimuth and shifted by the false northing and easting.
//
// One zone at a time, kept by the INIT.  Angles in radians, latitudes positive
// north, longitudes positive west, the azimuth with its stored sign, lengths in
// meters.  A scale factor that is not a finite number above zero leaves the zone
// unusable (NoValue for every point) until an INIT succeeds.

namespace marquill {

void NAD83OMercator_INIT_Constants(double a, double e, double phic, double lambdac, double FN,
                                   double FE, double k0, double alphac);

void NAD83OMercator_CONVERT_ToGrid(double latitude, double longitude, double& northing,
                                   double& easting, double& convergence, double& scaleFactor);

// Convergence and scale factor are those ToGrid gives at the computed point.
void NAD83OMercator_CONVERT_ToGeographic(double northing, double easting, double& latitude,
                                         double& longitude, double& convergence,
                                         double& scaleFactor);

}  // namespace marquill
