/*
 * Checks the length conversions between meters, U.S. survey feet and international feet, which
 * take a unit by name or by code. Results are compared exactly, because the looked-up forms must
 * give the same bits as the plain call.
 */
#include "model/distances.h"

#include <gtest/gtest.h>

#include "model/survey_records.h"

namespace marquill {
namespace {

TEST(DistancesTest, ConvertsWithTheLibraryFactors) {
  struct Case {
    double value;
    const char* from;
    const char* to;
    double result;
  };
  const Case cases[] = {
      {100, "Meters", "F", 328.0833333333333},
      {100, "F", "M", 30.480060960121918},
      {100, "U.S. Survey Feet", "Meters", 30.480060960121918},
      {100, "I", "M", 30.48},
      {100, "M", "I", 100 * 3.280839895},
      {100, "I", "F", 100 * 0.999998},
      {100, "M", "Meters", 100},  // both name meters
      {NoValue, "Meters", "F", NoValue},
      {NoValue, "", "F", NoValue},
      {NoValue, "F", "F", NoValue},
      {12.5, "", "Meters", 12.5},              // unknown source: already in the target unit
      {12.5, "DDD.MMSSssss", "F", 12.5},
      {12.5, "Meters", "", NoValue},           // unknown target: cannot convert
      {12.5, "Meters", "meters", NoValue},
      {12.5, "m", "F", 12.5},                  // codes are case-sensitive too
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Distances_CONVERT_Units(c.value, c.from, c.to), c.result)
        << c.value << " " << c.from << "->" << c.to;
  }
}

// Loops over many points look the names up once; every value comes out as the
// conversion of each value alone gives it, to the bit.
TEST(DistancesTest, AConversionLookedUpOnceGivesEachConversionsValue) {
  const char* units[] = {"Meters", "U.S. Survey Feet", "International Feet", "M", "F", "I",
                         "", "meters", "DDD.MMSSssss"};
  const double values[] = {100, -12.5, 0, NoValue, 1e300};
  for (const char* from : units) {
    for (const char* to : units) {
      const LengthConversion conversion(from, to);
      // One toUnits serves all values of a pair and is asked for its source again each time, so a
      // repeated source must not change the result.
      LengthConversionTo toUnits(to);
      for (const double value : values) {
        const double each = Distances_CONVERT_Units(value, from, to);
        EXPECT_EQ(conversion(value), each) << value << " " << from << "->" << to;
        EXPECT_EQ(toUnits.From(UnitName(from))(value), each) << value << " " << from << "->" << to;
      }
    }
  }
}

TEST(DistancesTest, FootToFootAndBackIsNotTheIdentity) {
  // 1 survey foot becomes 1.000002, and times 0.999998 that is 0.999999999996, so a round trip
  // through the other foot loses a little.
  const double there = Distances_CONVERT_Units(1, "F", "I");
  EXPECT_EQ(Distances_CONVERT_Units(there, "I", "F"), 0.9999999999960001);
}

TEST(DistancesTest, UnitNamesAndCodesAreUnitsExactly) {
  for (const char* unit : {"Meters", "U.S. Survey Feet", "International Feet", "M", "F", "I"}) {
    EXPECT_TRUE(Distances_IS_Unit(unit)) << unit;
  }
  for (const char* text : {"", "meters", "Feet", " M", "DDD.dddddd"}) {
    EXPECT_FALSE(Distances_IS_Unit(text)) << text;
  }
}

}  // namespace
}  // namespace marquill
