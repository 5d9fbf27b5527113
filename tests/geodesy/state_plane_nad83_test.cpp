// The four families against NGS's own State Plane 1983 program (l176), through
// zones of every kind: Transverse Mercator (Alabama East, Alaska 2), Lambert
// (Massachusetts Mainland, Alaska 10) and Hotine (Alaska 1).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "geodesy/projections/lcc_two_parallels.h"
#include "geodesy/projections/omerc_hotine.h"
#include "geodesy/projections/tmerc.h"
#include "geodesy/reference_table.h"

namespace marquill {
namespace {

using test::Grs80;
using test::Radians;

// U.S. survey foot = 1200/3937 m.
constexpr double kFeetPerMeter = 3937.0 / 1200.0;

double Dms(double d, double m, double s = 0) { return Radians(d + m / 60 + s / 3600); }

// Sets up the zone and returns the function that projects one point, or nothing
// for a zone the table does not know.
using ToGrid = void (*)(double, double, double&, double&, double&, double&);

ToGrid InitZone(int zone) {
  const auto grs = Grs80();
  switch (zone) {
    case 101:
      NAD83TMercator_INIT_Constants(grs.a, grs.e, Dms(30, 30), Dms(85, 50), 0, 200000, 0.99996);
      return NAD83TMercator_CONVERT_ToGrid;
    case 5002:
      NAD83TMercator_INIT_Constants(grs.a, grs.e, Dms(54, 0), Dms(142, 0), 0, 500000, 0.9999);
      return NAD83TMercator_CONVERT_ToGrid;
    case 2001:
      EXPECT_TRUE(NAD83Lambert_INIT_Constants(Dms(42, 41), Dms(41, 43), Dms(41, 0), Dms(71, 30), 750000,
                                              200000, grs.a, grs.e));
      return NAD83Lambert_CONVERT_ToGrid;
    case 5010:
      EXPECT_TRUE(NAD83Lambert_INIT_Constants(Dms(53, 50), Dms(51, 50), Dms(51, 0), Dms(176, 0), 0,
                                              1000000, grs.a, grs.e));
      return NAD83Lambert_CONVERT_ToGrid;
    case 5001:
      NAD83OMercator_INIT_Constants(grs.a, grs.e, Dms(57, 0), Dms(133, 40), -5000000, 5000000, 0.9999,
                                    -Dms(36, 52, 11.6315));
      return NAD83OMercator_CONVERT_ToGrid;
  }
  return nullptr;
}

TEST(StatePlaneNad83Test, AgreesWithNgsL176) {
  const auto rows = test::ReadReferenceTable("l176_nad83_points.txt");
  ASSERT_EQ(rows.size(), 13u);
  double largest = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE("zone " + row.fields[0] + " lat " + row.fields[2]);
    const int zone = static_cast<int>(row.Number(0));
    const ToGrid toGrid = InitZone(zone);
    ASSERT_NE(toGrid, nullptr);
    double n, e, c, k;
    toGrid(Radians(row.Number(2)), Radians(-row.Number(1)), n, e, c, k);
    const double dE = e * kFeetPerMeter - row.Number(3), dN = n * kFeetPerMeter - row.Number(4);
    // l176 prints thousandths of a foot.
    EXPECT_LT(std::fabs(dE), 0.0011);
    EXPECT_LT(std::fabs(dN), 0.0011);
    largest = std::max({largest, std::fabs(dE), std::fabs(dN)});
  }
  std::printf("[ measured ] State Plane 83 against l176: largest difference %.4f ft\n", largest);
}

}  // namespace
}  // namespace marquill
