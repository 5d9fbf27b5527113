// The three NAD 27 families against NGS's l176 State Plane 1927 points and PROJ's
// +init=nad27 zones, in every Transverse Mercator and Lambert zone that l176
// covers and every Alaska zone 2 to 9.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "geodesy/projections/alaska_nad27.h"
#include "geodesy/projections/lcc_nad27.h"
#include "geodesy/projections/tmerc_nad27.h"
#include "geodesy/reference_table.h"

namespace marquill {
namespace {

using test::Clarke1866;
using test::Radians;

// One reference point and its zone, as the table gives them (degrees east and
// north positive, feet).
struct Nad27Point {
  int zone;
  std::string kind;  // "tmerc", "lcc" or "alaska"
  double lat0, lon0, k0, lat1, lat2, fe, fn;
  double lon, lat;
  double eL176, nL176, eProj, nProj;
};

std::vector<Nad27Point> ReadPoints() {
  std::vector<Nad27Point> points;
  for (const auto& row : test::ReadReferenceTable("nad27_state_plane.txt")) {
    points.push_back({static_cast<int>(row.Number(0)), row.fields[1], row.Number(2), row.Number(3),
                      row.Number(4), row.Number(5), row.Number(6), row.Number(7), row.Number(8),
                      row.Number(9), row.Number(10), row.Number(11), row.Number(12), row.Number(13),
                      row.Number(14)});
  }
  return points;
}

struct Grid {
  double n, e, c, k;
};
struct Geographic {
  double lat, lon, c, k;
};

// Sets up the point's zone (the Alaska zones have no INIT) and converts it.
Grid ToGrid(const Nad27Point& p) {
  const auto clarke = Clarke1866();
  Grid g{};
  const double lat = Radians(p.lat), lon = Radians(-p.lon);
  if (p.kind == "alaska") {
    NAD27AK2to9_CONVERT_ToGrid(lat, lon, p.fe, Radians(p.lat0), Radians(-p.lon0), g.n, g.e, g.c, g.k);
  } else if (p.kind == "tmerc") {
    NAD27TMercator_INIT_Constants(clarke.a, clarke.e, Radians(p.lat0), Radians(-p.lon0), p.fn, p.fe, p.k0);
    NAD27TMercator_CONVERT_ToGrid(lat, lon, g.n, g.e, g.c, g.k);
  } else {
    EXPECT_TRUE(NAD27Lambert_INIT_Constants(Radians(std::max(p.lat1, p.lat2)), Radians(std::min(p.lat1, p.lat2)),
                                            Radians(p.lat0), Radians(-p.lon0), p.fn, p.fe, clarke.a, clarke.e));
    NAD27Lambert_CONVERT_ToGrid(lat, lon, g.n, g.e, g.c, g.k);
  }
  return g;
}

// The inverse, with the zone set up by ToGrid.
Geographic ToGeographic(const Nad27Point& p, double n, double e) {
  Geographic g{};
  if (p.kind == "alaska")
    NAD27AK2to9_CONVERT_ToGeographic(n, e, p.fe, Radians(p.lat0), Radians(-p.lon0), g.lat, g.lon, g.c, g.k);
  else if (p.kind == "tmerc")
    NAD27TMercator_CONVERT_ToGeographic(n, e, g.lat, g.lon, g.c, g.k);
  else
    NAD27Lambert_CONVERT_ToGeographic(n, e, g.lat, g.lon, g.c, g.k);
  return g;
}

TEST(StatePlaneNad27Test, AgreesWithL176AndProj) {
  const auto points = ReadPoints();
  ASSERT_EQ(points.size(), 251u);
  const double feetPerRadian = Clarke1866().a * 3937.0 / 1200.0;
  struct Figures {
    double l176 = 0, proj = 0, inverse = 0, roundTripSeconds = 0;
    int count = 0;
  };
  std::map<std::string, Figures> figures;
  for (const auto& p : points) {
    SCOPED_TRACE("zone " + std::to_string(p.zone) + " lat " + std::to_string(p.lat) + " lon " +
                 std::to_string(p.lon));
    const Grid g = ToGrid(p);
    const double dProj = std::max(std::fabs(g.e - p.eProj), std::fabs(g.n - p.nProj));
    const double dL176 = std::max(std::fabs(g.e - p.eL176), std::fabs(g.n - p.nL176));
    // l176 gives thousandths of a foot.  Every Transverse Mercator point, out to
    // 1.26 degrees from its central meridian, and every Alaska point holds 0.003 ft;
    // the 1927 Lambert equations hold 0.01 ft.
    const double tolerance = p.kind == "lcc" ? 0.01 : 0.003;
    EXPECT_LT(dProj, tolerance);
    EXPECT_LT(dL176, tolerance);

    // The published grid values back to geographic.
    const Geographic back = ToGeographic(p, p.nProj, p.eProj);
    const double dInverse =
        test::GroundDistance(back.lat, back.lon, Radians(p.lat), Radians(-p.lon), 1) * feetPerRadian;
    EXPECT_LT(dInverse, tolerance);

    // Our own grid values back: the round trip of the equations themselves.
    const Geographic trip = ToGeographic(p, g.n, g.e);
    const double tripSeconds = std::max(std::fabs(trip.lat - Radians(p.lat)), std::fabs(trip.lon - Radians(-p.lon))) *
                               206264.80624709657;
    // The round trip: 1e-4" for Transverse Mercator, 1e-5" for Lambert; the Alaska
    // series return 2.6e-5" at their worst point of the table.
    EXPECT_LT(tripSeconds, p.kind == "tmerc" ? 1e-4 : p.kind == "lcc" ? 1e-5 : 3e-5);
    // The scale factor is the same whichever way it is computed.
    EXPECT_NEAR(trip.k, g.k, 1e-9);
    EXPECT_NEAR(trip.c, g.c, 1e-9);

    Figures& f = figures[p.kind];
    f.l176 = std::max(f.l176, dL176);
    f.proj = std::max(f.proj, dProj);
    f.inverse = std::max(f.inverse, dInverse);
    f.roundTripSeconds = std::max(f.roundTripSeconds, tripSeconds);
    ++f.count;
  }
  for (const auto& [kind, f] : figures) {
    std::printf("[ measured ] NAD 27 %s (%d points): largest difference %.4f ft from l176, %.4f ft from PROJ;"
                " inverse %.4f ft; round trip %.1e\"\n",
                kind.c_str(), f.count, f.l176, f.proj, f.inverse, f.roundTripSeconds);
  }
}

}  // namespace
}  // namespace marquill
