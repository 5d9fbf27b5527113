#pragma once
// Transverse Mercator in the closed series of the State Plane Coordinate System of
// 1983 (NOAA Manual NOS NGS 5, Stem 1990): the meridian distance through the
// rectifying latitude, and series in the longitude difference (forward) and in the
// easting (inverse).  No iteration.
//
// One zone at a time: the INIT keeps the zone's constants for every conversion
// that follows it.  Angles in radians, latitudes positive north, longitudes
// positive west, lengths in meters.  A point the series cannot take (a pole, a
// number that is not finite), and every point of a zone whose INIT had no usable
// scale factor, gives NoValue in all four outputs.

#include "geodesy/projections/math.h"

namespace marquill {

void NAD83TMercator_INIT_Constants(double a, double e, double phi0, double lambda0, double N0,
                                   double E0, double k0);

void NAD83TMercator_CONVERT_ToGrid(double latitude, double longitude, double& northing,
                                   double& easting, double& convergence, double& scaleFactor);

void NAD83TMercator_CONVERT_ToGeographic(double northing, double easting, double& latitude,
                                         double& longitude, double& convergence,
                                         double& scaleFactor);

namespace projection {

// The series with the constants of one zone.  Both Transverse Mercator families
// compute with it, each keeping a zone of its own.  The results are in the unit
// of the semimajor axis and false offsets handed to Init.
class TransverseMercatorSeries {
 public:
  void Init(double a, double e, double phi0, double lambda0, double N0, double E0, double k0);
  // {northing, easting, convergence, scale factor}; NaN where the point has none.
  Results ToGrid(double latitude, double longitude) const;
  // {latitude, longitude, convergence, scale factor}.
  Results ToGeographic(double northing, double easting) const;

 private:
  double RectifyingLatitude(double phi) const;

  bool ready_ = false;  // false until an Init has stored usable constants
  double a_ = 0, e_ = 0, e2prime_ = 0;
  double lambda0_ = 0, N0_ = 0, E0_ = 0, k0_ = 0;
  double r_ = 0;                              // radius of the rectifying sphere
  double U0_ = 0, U2_ = 0, U4_ = 0, U6_ = 0;  // latitude to rectifying latitude
  double V0_ = 0, V2_ = 0, V4_ = 0, V6_ = 0;  // rectifying latitude back to latitude
  double S0_ = 0;                             // scaled meridian distance of the origin
};

}  // namespace projection
}  // namespace marquill
