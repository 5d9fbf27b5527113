#pragma once
// Lambert conformal conic with one standard parallel (the zone's central latitude)
// carrying the zone's scale factor.  It works with the meridian distance from the
// standard parallel and a power series in that distance up to the seventh power;
// the inverse solves the series and then the meridian distance by Newton passes.
//
// One zone at a time, kept by the INIT.  Angles in radians, latitudes positive
// north, longitudes positive west, lengths in meters.  A standard parallel on the
// equator or at a pole, or a scale factor that is not a finite number above zero,
// leaves the zone unusable: every point gives NoValue until an INIT succeeds.

namespace marquill {

void LambertNI_INIT_Constants(double a, double e, double phi0, double lambda0, double N0,
                              double E0, double k0);

void LambertNI_CONVERT_ToGrid(double latitude, double longitude, double& northing,
                              double& easting, double& convergence, double& scaleFactor);

// Within a zone each Newton iteration settles in one to three passes; a point
// whose iteration has not settled after kLambertNIMaxPasses passes (far outside
// any zone) gives NoValue in all four outputs.
void LambertNI_CONVERT_ToGeographic(double northing, double easting, double& latitude,
                                    double& longitude, double& convergence, double& scaleFactor);

// Point scale factor at a latitude, from the zone constants.
double LambertNI_GET_ScaleFactor(double latitude);

inline constexpr int kLambertNIMaxPasses = 50;

}  // namespace marquill
