#pragma once
// Alaska zones 2 to 9 of the State Plane Coordinate System of 1927: Transverse
// Mercator zones with one latitude of origin (54 N) and one scale factor (0.9999),
// both built into fixed series.  No state: the zone's false easting and central
// meridian come with every call; its central latitude is not read.
//
// Angles in radians, latitudes positive north, longitudes positive west; grid
// values and the false easting in U.S. survey feet; no false northing.

namespace marquill {

void NAD27AK2to9_CONVERT_ToGrid(double latitude, double longitude, double FE, double phi0,
                                double lambda0, double& northing, double& easting,
                                double& convergence, double& scaleFactor);

void NAD27AK2to9_CONVERT_ToGeographic(double northing, double easting, double FE, double phi0,
                                      double lambda0, double& latitude, double& longitude,
                                      double& convergence, double& scaleFactor);

double NAD27AK2to9_GET_Convergence(double lambda0, double latitude, double longitude);

double NAD27AK2to9_GET_ScaleFactor(double latitude, double easting, double FE);

}  // namespace marquill
