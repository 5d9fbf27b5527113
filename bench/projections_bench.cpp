// Every point of a batch conversion goes through one family's ToGrid or
// ToGeographic; the INIT runs once per batch.  ns per point per family.

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "geodesy/projections/alaska_nad27.h"
#include "geodesy/projections/lcc_nad27.h"
#include "geodesy/projections/lcc_one_parallel.h"
#include "geodesy/projections/lcc_two_parallels.h"
#include "geodesy/projections/omerc_hotine.h"
#include "geodesy/projections/tmerc.h"
#include "geodesy/projections/tmerc_nad27.h"

namespace {

using namespace marquill;

// The conversions and INIT calls below are given angles in radians, so degrees are multiplied by
// this first. West longitude is passed as a positive number: 100 W is 100 * kRad.
constexpr double kRad = std::numbers::pi / 180;
constexpr double kA = 6378137.0;
// First eccentricity from the inverse flattening, e² = 2f − f² with f = 1 / 298.257222101, which
// gives about 0.081819.
const double kE = std::sqrt(2 / 298.257222101 - 1 / (298.257222101 * 298.257222101));

// Holds either kind of coordinate pair: RunToGeographic also stores grid points in it, with the
// northing in lat and the easting in lon.
struct Point {
  double lat, lon;
};

// A spread of points around 40 N 100 W (Hotine: 57 N 133 40 W), 0.01 degree apart.
std::vector<Point> Points(double lat0, double lon0) {
  // 32 by 32 gives 1,024 points in radians, row by row with longitude changing fastest. For lat0 =
  // 40 the latitudes run from 38.5 to 41.6 in steps of 0.1 degree.
  std::vector<Point> points;
  for (int i = 0; i < 32; ++i)
    for (int j = 0; j < 32; ++j) points.push_back({(lat0 - 1.5 + i * 0.1) * kRad, (lon0 - 1.5 + j * 0.1) * kRad});
  return points;
}

using ToGrid = void (*)(double, double, double&, double&, double&, double&);

// The family's INIT must have run before this, because toGrid receives only the point and its four
// outputs, no zone constants. The call goes through a pointer for every family, so that overhead
// is the same in each result.
void RunToGrid(benchmark::State& state, ToGrid toGrid, const std::vector<Point>& points) {
  double n, e, c, k;
  for (auto _ : state) {
    for (const auto& p : points) {
      toGrid(p.lat, p.lon, n, e, c, k);
      // Nothing else reads the results; without these the compiler could drop work whose output is
      // unused.
      benchmark::DoNotOptimize(n);
      benchmark::DoNotOptimize(e);
    }
  }
  // One iteration converts the whole list, so the item rate is points per second and its inverse
  // is the time per point.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(points.size()));
}

// The inverse needs valid grid coordinates, so the geographic points are first projected with the
// same family under the same constants. That pass lies before the state loop and is not timed.
void RunToGeographic(benchmark::State& state, ToGrid toGrid, ToGrid toGeographic,
                     const std::vector<Point>& points) {
  std::vector<Point> grid;
  for (const auto& p : points) {
    double n, e, c, k;
    toGrid(p.lat, p.lon, n, e, c, k);
    grid.push_back({n, e});
  }
  double lat, lon, c, k;
  for (auto _ : state) {
    for (const auto& g : grid) {
      toGeographic(g.lat, g.lon, lat, lon, c, k);
      benchmark::DoNotOptimize(lat);
      benchmark::DoNotOptimize(lon);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(grid.size()));
}

void InitTM() { NAD83TMercator_INIT_Constants(kA, kE, 40 * kRad, 100 * kRad, 0, 500000, 0.9999); }
void InitLambert() {
  // The parallels come first, north before south (44 and 36), and the sample latitudes of 38.5 to
  // 41.6 lie between them.
  NAD83Lambert_INIT_Constants(44 * kRad, 36 * kRad, 40 * kRad, 100 * kRad, 0, 600000, kA, kE);
}
void InitLambertNI() { LambertNI_INIT_Constants(kA, kE, 40 * kRad, 100 * kRad, 0, 600000, 0.9999); }
void InitHotine() {
  // The central longitude is 133 degrees 40 minutes, about 133.6667, the value the Hotine
  // benchmarks centre their points on. The last argument is an angle in radians, atan(-0.75),
  // about -36.87 degrees.
  NAD83OMercator_INIT_Constants(kA, kE, 57 * kRad, (133 + 40.0 / 60) * kRad, -5000000, 5000000, 0.9999,
                                std::atan(-0.75));
}

// Each benchmark calls its own INIT, so it does not depend on which others ran before it or were
// filtered out.
void BM_TMercator_ToGrid(benchmark::State& s) { InitTM(); RunToGrid(s, NAD83TMercator_CONVERT_ToGrid, Points(40, 100)); }
void BM_TMercator_ToGeographic(benchmark::State& s) {
  InitTM();
  RunToGeographic(s, NAD83TMercator_CONVERT_ToGrid, NAD83TMercator_CONVERT_ToGeographic, Points(40, 100));
}
void BM_Lambert_ToGrid(benchmark::State& s) { InitLambert(); RunToGrid(s, NAD83Lambert_CONVERT_ToGrid, Points(40, 100)); }
void BM_Lambert_ToGeographic(benchmark::State& s) {
  InitLambert();
  RunToGeographic(s, NAD83Lambert_CONVERT_ToGrid, NAD83Lambert_CONVERT_ToGeographic, Points(40, 100));
}
void BM_LambertNI_ToGrid(benchmark::State& s) { InitLambertNI(); RunToGrid(s, LambertNI_CONVERT_ToGrid, Points(40, 100)); }
void BM_LambertNI_ToGeographic(benchmark::State& s) {
  InitLambertNI();
  RunToGeographic(s, LambertNI_CONVERT_ToGrid, LambertNI_CONVERT_ToGeographic, Points(40, 100));
}
void BM_Hotine_ToGrid(benchmark::State& s) {
  InitHotine();
  RunToGrid(s, NAD83OMercator_CONVERT_ToGrid, Points(57, 133.6667));
}
void BM_Hotine_ToGeographic(benchmark::State& s) {
  InitHotine();
  RunToGeographic(s, NAD83OMercator_CONVERT_ToGrid, NAD83OMercator_CONVERT_ToGeographic, Points(57, 133.6667));
}

// NAD 27 families: Clarke 1866, grid in U.S. survey feet.
constexpr double kClarkeA = 6378206.4;
// Here the eccentricity comes from the two semiaxes, sqrt(a² − b²) / a, about 0.08227.
const double kClarkeE = std::sqrt(kClarkeA * kClarkeA - 6356583.8 * 6356583.8) / kClarkeA;
void InitTM27() { NAD27TMercator_INIT_Constants(kClarkeA, kClarkeE, 40 * kRad, 100 * kRad, 0, 500000, 0.9999); }
void InitLambert27() {
  NAD27Lambert_INIT_Constants(41 * kRad, 39 * kRad, 38 * kRad, 100 * kRad, 0, 2000000, kClarkeA, kClarkeE);
}
// The Alaska operations take the zone with every point.
void AlaskaToGrid(double lat, double lon, double& n, double& e, double& c, double& k) {
  // Fixes the zone arguments so that the call fits the ToGrid signature. AlaskaToGeographic must
  // pass the same three values, or it would invert a different projection from the one that made
  // its grid points.
  NAD27AK2to9_CONVERT_ToGrid(lat, lon, 500000, 54 * kRad, 100 * kRad, n, e, c, k);
}
void AlaskaToGeographic(double n, double e, double& lat, double& lon, double& c, double& k) {
  NAD27AK2to9_CONVERT_ToGeographic(n, e, 500000, 54 * kRad, 100 * kRad, lat, lon, c, k);
}

void BM_TMercator27_ToGrid(benchmark::State& s) { InitTM27(); RunToGrid(s, NAD27TMercator_CONVERT_ToGrid, Points(40, 100)); }
void BM_TMercator27_ToGeographic(benchmark::State& s) {
  InitTM27();
  RunToGeographic(s, NAD27TMercator_CONVERT_ToGrid, NAD27TMercator_CONVERT_ToGeographic, Points(40, 100));
}
// No INIT is needed, since the wrapper supplies the zone on each call. The points span latitudes
// 56.5 to 59.6, north of the 54 degrees passed there.
void BM_Alaska27_ToGrid(benchmark::State& s) { RunToGrid(s, AlaskaToGrid, Points(58, 100)); }
void BM_Alaska27_ToGeographic(benchmark::State& s) { RunToGeographic(s, AlaskaToGrid, AlaskaToGeographic, Points(58, 100)); }
void BM_Lambert27_ToGrid(benchmark::State& s) { InitLambert27(); RunToGrid(s, NAD27Lambert_CONVERT_ToGrid, Points(40, 100)); }
void BM_Lambert27_ToGeographic(benchmark::State& s) {
  InitLambert27();
  RunToGeographic(s, NAD27Lambert_CONVERT_ToGrid, NAD27Lambert_CONVERT_ToGeographic, Points(40, 100));
}

BENCHMARK(BM_TMercator_ToGrid);
BENCHMARK(BM_TMercator_ToGeographic);
BENCHMARK(BM_Lambert_ToGrid);
BENCHMARK(BM_Lambert_ToGeographic);
BENCHMARK(BM_LambertNI_ToGrid);
BENCHMARK(BM_LambertNI_ToGeographic);
BENCHMARK(BM_Hotine_ToGrid);
BENCHMARK(BM_Hotine_ToGeographic);
BENCHMARK(BM_TMercator27_ToGrid);
BENCHMARK(BM_TMercator27_ToGeographic);
BENCHMARK(BM_Alaska27_ToGrid);
BENCHMARK(BM_Alaska27_ToGeographic);
BENCHMARK(BM_Lambert27_ToGrid);
BENCHMARK(BM_Lambert27_ToGeographic);

}  // namespace
