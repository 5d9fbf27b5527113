#include "geodesy/projections/tmerc_nad27.h"

#include "geodesy/projections/math.h"
#include "geodesy/projections/tmerc.h"

namespace marquill {

namespace {

// The series scale with the semimajor axis: handed it in U.S. survey feet
// (1200/3937 m), they give every grid value in feet.
constexpr double kFeetPerMeter = 3937.0 / 1200.0;

// The zone of the "Transverse Mercator - NAD 27 Equations" family, apart from the
// 1983 family's zone so that neither INIT disturbs the other.
projection::TransverseMercatorSeries zone;

}  // namespace

void NAD27TMercator_INIT_Constants(double a, double e, double phi0, double lambda0, double FN,
                                   double FE, double k0) {
  zone.Init(a * kFeetPerMeter, e, phi0, lambda0, FN, FE, k0);
}

void NAD27TMercator_CONVERT_ToGrid(double latitude, double longitude, double& northing,
                                   double& easting, double& convergence, double& scaleFactor) {
  projection::Deliver(zone.ToGrid(latitude, longitude), northing, easting, convergence,
                      scaleFactor);
}

void NAD27TMercator_CONVERT_ToGeographic(double northing, double easting, double& latitude,
                                         double& longitude, double& convergence,
                                         double& scaleFactor) {
  projection::Deliver(zone.ToGeographic(northing, easting), latitude, longitude, convergence,
                      scaleFactor);
}

}  // namespace marquill
