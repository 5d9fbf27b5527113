// The zone lookup and the two grid stages, seen through the points they convert,
// on a small hand-written database: a zone's origin gives its false values, and
// otherwise a stage gives what the family gives when called with the parameters
// the zone should have been read as.

#include "geodesy/stages.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "geodesy/conversion_database.h"
#include "geodesy/projections/alaska_nad27.h"
#include "geodesy/projections/lcc_nad27.h"
#include "geodesy/projections/omerc_hotine.h"
#include "geodesy/projections/tmerc.h"
#include "geodesy/projections/tmerc_nad27.h"
#include "geodesy/reference_table.h"
#include "geodesy/zone_lookup.h"
#include "model/angles.h"

namespace marquill {
namespace {

using test::Radians;

// Semimajor axis in meters and eccentricity, not its square: 0.0818191910 squared is about
// 0.00669438. The families are given these directly, so they have to agree with the ellipsoids the
// stages read from the database.
constexpr double kGrsA = 6378137, kGrsE = 0.0818191910428158;
constexpr double kClarkeA = 6378206.4, kClarkeE = 0.0822718542230039;
// 1200/3937 of a meter. It is longer than the international foot of 0.3048 by two parts in a
// million, which makes one foot on a false easting of 500000, so a mixed-up foot shows.
constexpr double kUsFoot = 0.3048006096012192;

// A section name is the coordinate system, a tilde and the zone. The stages are called with the
// two parts apart, and refusals quote the joined name.
constexpr const char* kTm = "TM - Test~1 - Mercator";

// Takes degrees and stores radians. The direction letters keep their defaults, north and west
// positive, so 75 stands for 75 W.
SurveyPoint Geographic(const char* name, double latitudeDegrees, double longitudeDegrees) {
  SurveyPoint p;
  p.Name = name;
  p.Latitude = Radians(latitudeDegrees);
  p.Longitude = Radians(longitudeDegrees);
  p.IsGeographic = true;
  p.HorizontalUnits = "DDD.MMSSssss";
  return p;
}

// The units are stored as given, so a test can pass an empty or misspelt unit and see the stage
// refuse it.
SurveyPoint Plane(const char* name, double northing, double easting, const char* units) {
  SurveyPoint p;
  p.Name = name;
  p.Northing = northing;
  p.Easting = easting;
  p.HorizontalUnits = units;
  return p;
}

// Northing and easting are in the unit the test asked for; the convergence is in radians.
struct Grid {
  double northing, easting, convergence, scale;
};

// A test starts from the zones written in SetUp; tests that need a faulty zone write their own.
// The stages convert the points of the global settings in place, so a test loads that list, calls
// a stage and reads the same list back.
class StagesTest : public test::ConversionDatabaseTest {
 protected:
  void SetUp() override {
    ConversionDatabaseTest::SetUp();
    // Most of these zones come from a template, several with a few values replaced, so a failing
    // row points at the replaced key. With returns the changed section, which lets calls nest.
    // Angles are packed text: 15.00000 is 15 degrees, and the digits after the point are minutes
    // and then seconds.
    std::vector<test::ZoneSection> zones{
        test::TransverseMercatorZone(kTm),
        test::With(test::TransverseMercatorZone("TM - Test~2 - East"),
                   "Positive Longitude Direction", "E"),
        test::With(test::With(test::TransverseMercatorZone("TM - Test~3 - South"),
                              "Positive Latitude Direction", "S"),
                   "Central Latitude", "10.00000"),
        test::With(test::With(test::With(test::TransverseMercatorZone("TM - Test~4 - Feet"),
                                         "Linear Units", "International Feet"),
                              "False Easting", "2000"),
                   "Central Longitude", "15.00000"),
        test::With(test::TransverseMercatorZone("TM - Test~5 - Clarke"), "Computational Ellipsoid",
                   "Clarke 1866"),
        test::With(test::With(test::TransverseMercatorZone("TM - Test~6 - Greenwich"),
                              "Positive Longitude Direction", "E"),
                   "Central Longitude", "1.00000"),
        test::LambertZone("SPC83 - State Plane NAD 83~0401 - California I"),
        test::LambertNad27Zone("SPC27 - State Plane NAD 27~0401 - California I"),
        test::With(test::With(test::TransverseMercatorNad27Zone("SPC27 - Test~0101 - Feet"),
                              "Linear Units", "International Feet"),
                   "False Northing", "1000"),
        {"OM - Test~1 - Hotine",
         {{"Projection", "Oblique Mercator - Hotine"},
          {"Positive Latitude Direction", "S"},
          {"Positive Longitude Direction", "E"},
          {"Central Latitude", "-57.00000"},
          {"Central Longitude", "-133.40000"},
          {"Scale Factor", "0.9999"},
          {"Azimuth", "323.0748368"},
          {"Linear Units", "Meters"},
          {"False Northing", "-5000000"},
          {"False Easting", "5000000"}}},
    };
    // 5002 and 5009 are the ends of the range that gets the Alaska formulas, 5001 and 5010 lie
    // just outside it, and the last zone has no number. All six have the same parameters, so
    // nothing but the number at the start of the zone text can make their results differ.
    for (const char* zone : {"5001 - Alaska 1", "5002 - Alaska 2", "5005 - Alaska 5",
                             "5009 - Alaska 9", "5010 - Alaska 10", "AK - Alaska"}) {
      zones.push_back(test::TransverseMercatorNad27Zone(std::string("SPC27 - Test~") + zone));
    }
    WriteZones(zones);
  }

  static std::vector<SurveyPoint>& Points() { return ConversionSettings.ConversionPoints; }

  // One point projected into the zone, in `units`.
  Grid Project(const std::string& cs, const std::string& zone, const char* datum, double lat,
               double lon, const char* units = "Meters") {
    // Replaces the whole list, so points a test loaded earlier are gone after this call.
    Points() = {Geographic("P1", lat, lon)};
    // EXPECT and not ASSERT, as ASSERT can not be used in a function that returns a value. After a
    // failed conversion the Grid returned holds whatever the point held.
    EXPECT_TRUE(CoordConvert_CONVERT_GeographicToGrid(cs, zone, datum, units)) << zone;
    const SurveyPoint& p = Points()[0];
    return {p.Northing, p.Easting, p.ConvergenceAngle, p.ScaleFactor};
  }
};

// What a family gives for a point after the INIT the test names.
Grid Expected(const std::function<void()>& init,
              void (*forward)(double, double, double&, double&, double&, double&), double lat,
              double lon) {
  // The forward function takes no ellipsoid or zone, so it depends on the constants the INIT has
  // just set. They are shared with the stages, which is why the INIT runs anew for each expected
  // value.
  init();
  Grid g{};
  forward(Radians(lat), Radians(lon), g.northing, g.easting, g.convergence, g.scale);
  return g;
}

// Each row converts one point through the lookup and compares it with the zone's false values or
// with the family called directly. In the Greenwich row the zone's meridian of 1 E becomes -1 and
// the point lies at 1 W, so the two have to come out 2 degrees apart across zero.
TEST_F(StagesTest, TheLookupReadsEveryKindOfZoneAsItsFamilyNeedsIt) {
  struct Case {
    const char* what;
    const char* cs;
    const char* zone;
    const char* datum;
    double lat, lon;
    const char* units;
    std::function<Grid()> expected;
  };
  // Returns a function of the point. The parameters are captured by copy, because they are gone by
  // the time the returned function runs. Longitudes are positive to the west, as the family takes
  // them.
  const auto tm = [](double a, double e, double lat0, double lon0, double fn, double fe) {
    return [=](double lat, double lon) {
      return Expected([=] { NAD83TMercator_INIT_Constants(a, e, lat0, lon0, fn, fe, 0.9996); },
                      NAD83TMercator_CONVERT_ToGrid, lat, lon);
    };
  };
  // The false values are in U.S. survey feet here. The row whose zone is stored in international
  // feet multiplies by 0.999998, which is exactly 0.3048 * 3937 / 1200, so a false easting of
  // 500000 becomes 499999.
  const auto nad27tm = [](double fn, double fe) {
    return [=](double lat, double lon) {
      return Expected(
          [=] {
            NAD27TMercator_INIT_Constants(kClarkeA, kClarkeE, Radians(54), Radians(154), fn, fe,
                                          0.9999);
          },
          NAD27TMercator_CONVERT_ToGrid, lat, lon);
    };
  };
  const auto alaska = [](double lat, double lon) {
    Grid g{};
    // Here the false easting, latitude and meridian go in with the call, so no INIT comes first
    // and no false northing is passed.
    NAD27AK2to9_CONVERT_ToGrid(Radians(lat), Radians(lon), 500000, Radians(54), Radians(154),
                               g.northing, g.easting, g.convergence, g.scale);
    return g;
  };
  const Case cases[] = {
      {"origin gives the false values", "TM - Test", "1 - Mercator", "NAD 83", 0, 75, "Meters",
       [] {
         // The point (0, 75) is the zone's origin. Both offsets from it are zero, so the false
         // values come out as they are, the convergence is 0 and the scale on the central meridian
         // is the zone's own factor.
         return Grid{1000, 500000, 0, 0.9996};
       }},
      {"short forms find the section", "tm", " 1", "NAD 83", 0, 75, "M",
       [] {
         // The same zone and point as the row above, found by a lower-case name and a number with
         // a blank before it, with the code M for meters.
         return Grid{1000, 500000, 0, 0.9996};
       }},
      {"Lambert origin", "SPC83", "0401", "NAD 83", 39 + 20.0 / 60, 122, "Meters",
       [] {
         // The zero scale is no prediction: it tells the loop below to leave the convergence and
         // scale of this row unchecked.
         return Grid{500000, 2000000, 0, 0};
       }},
      {"the datum passed gives the ellipsoid", "TM - Test", "1 - Mercator", "NAD 27", 40, 74,
       "Meters", [&] { return tm(kClarkeA, kClarkeE, 0, Radians(75), 1000, 500000)(40, 74); }},
      {"a computational ellipsoid overrides the datum's", "TM - Test", "5 - Clarke", "NAD 83", 40,
       74, "Meters", [&] { return tm(kClarkeA, kClarkeE, 0, Radians(75), 1000, 500000)(40, 74); }},
      {"an east-positive zone turns west-positive", "TM - Test", "2 - East", "NAD 83", 0, -75,
       "Meters",
       [] {
         // The zone's stored 75 counts to the east, so its meridian is 75 E, which is -75 in the
         // west-positive longitudes of the points. Read without the sign change it would lie 150
         // degrees away.
         return Grid{1000, 500000, 0, 0.9996};
       }},
      {"a point across the prime meridian from its zone's meridian", "TM - Test", "6 - Greenwich",
       "NAD 83", 0, 1, "Meters",
       [&] { return tm(kGrsA, kGrsE, 0, Radians(-1), 1000, 500000)(0, 1); }},
      {"a south-positive zone negates its latitude", "TM - Test", "3 - South", "NAD 83", -10, 75,
       "Meters",
       [] {
         // The stored 10.00000 counts to the south, so the origin lies at latitude -10, where this
         // point is.
         return Grid{1000, 500000, 0, 0.9996};
       }},
      {"international feet reach a meter family in meters", "TM - Test", "4 - Feet", "NAD 83", 0,
       15, "Meters",
       [] {
         // 1000 and 2000 international feet are 304.8 m and 609.6 m. Taken as U.S. survey feet the
         // easting would be off by about 1.2 mm, far more than the tolerance of 1e-6.
         return Grid{1000 * 0.3048, 2000 * 0.3048, 0, 0.9996};
       }},
      {"and a NAD 27 family in U.S. survey feet", "SPC27 - Test", "0101 - Feet", "NAD 27", 57, 151,
       "U.S. Survey Feet", [&] { return nad27tm(1000 * 0.999998, 500000 * 0.999998)(57, 151); }},
      {"the Hotine azimuth is taken as stored", "OM - Test", "1 - Hotine", "NAD 83", 56, 133,
       "Meters",
       [] {
         return Expected(
             [] {
               // The zone holds -57 with south positive and -133.40000 with east positive. Both
               // signs turn, which gives 57 N and 133 degrees 40 minutes W. The azimuth keeps its
               // sign: 323.0748368 is 323 degrees 7 minutes 48.368 seconds.
               NAD83OMercator_INIT_Constants(kGrsA, kGrsE, Radians(57), Radians(133 + 40.0 / 60),
                                             -5000000, 5000000, 0.9999,
                                             Angles_PARSE_PackedDMS("323.0748368"));
             },
             NAD83OMercator_CONVERT_ToGrid, 56, 133);
       }},
      {"5001 is no Alaska zone", "SPC27 - Test", "5001 - Alaska 1", "NAD 27", 56, 152, "F",
       [&] { return nad27tm(0, 500000)(56, 152); }},
      {"5002 is", "SPC27 - Test", "5002 - Alaska 2", "NAD 27", 56, 152, "F",
       [&] { return alaska(56, 152); }},
      {"5009 is", "SPC27 - Test", "5009 - Alaska 9", "NAD 27", 56, 152, "F",
       [&] { return alaska(56, 152); }},
      {"5010 is not", "SPC27 - Test", "5010 - Alaska 10", "NAD 27", 56, 152, "F",
       [&] { return nad27tm(0, 500000)(56, 152); }},
      {"nor is a zone without a number", "SPC27 - Test", "AK - Alaska", "NAD 27", 56, 152, "F",
       [&] { return nad27tm(0, 500000)(56, 152); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Grid got = Project(c.cs, c.zone, c.datum, c.lat, c.lon, c.units);
    // The expected value is held as a function so that it is worked out here, after the stage has
    // run, and not while the table is built. Its own INIT then replaces the constants the stage
    // left behind.
    const Grid want = c.expected();
    EXPECT_NEAR(got.northing, want.northing, 1e-6);
    EXPECT_NEAR(got.easting, want.easting, 1e-6);
    // A scale of 0 in the expected Grid marks a row that predicts the coordinates alone.
    if (want.scale != 0) {
      EXPECT_NEAR(got.convergence, want.convergence, 1e-12);
      EXPECT_NEAR(got.scale, want.scale, 1e-12);
    }
  }
  EXPECT_EQ(Messages(), std::vector<std::string>{});
}

// Each row has one reason for refusal. Both stages are called with it, and each has to return
// false, report once and leave the list as it was. The list holds a geographic and a plane point,
// so either stage would have something to change if it started converting too early.
TEST_F(StagesTest, AZoneThatCannotBeUsedIsRefusedBeforeAnyPointChanges) {
  const std::string zoneError = "Coordinate System Error|";
  const auto tmWith = [](const char* key, const char* value) {
    return test::With(test::TransverseMercatorZone(kTm), key, value);
  };
  struct Case {
    const char* what;
    test::ZoneSection zone;
    const char* cs;
    const char* name;
    std::string message;
  };
  // The false easting 5OO000 has two letters O in it, so a reader that stopped at the first letter
  // would take it for 5. The message of the last row comes from the family's INIT and not from the
  // checks of the zone's values, which is why its title differs.
  const Case cases[] = {
      {"unknown names", test::TransverseMercatorZone(kTm), "XX - None", "99",
       "Coordiante System Error|Unknown Coordinate System or Zone 'XX - None' and '99'."},
      {"no projection", tmWith("Projection", ""), "TM", "1",
       zoneError + "Unknown Projection '' in the zone '" + kTm + "'."},
      {"a misspelt projection", tmWith("Projection", "Transverse Mercater"), "TM - Test",
       "1 - Mercator",
       zoneError + "Unknown Projection 'Transverse Mercater' in the zone '" + kTm + "'."},
      {"no scale factor", tmWith("Scale Factor", ""), "TM - Test", "1 - Mercator",
       zoneError + "Zone '" + kTm +
           "': the value of 'Scale Factor' is missing or can not be used."},
      {"a false easting that is no number", tmWith("False Easting", "5OO000"), "TM - Test",
       "1 - Mercator",
       zoneError + "Zone '" + kTm +
           "': the value of 'False Easting' is missing or can not be used."},
      {"an empty angle", tmWith("Central Latitude", ""), "TM - Test", "1 - Mercator",
       zoneError + "Zone '" + kTm +
           "': the value of 'Central Latitude' is missing or can not be used."},
      {"a direction of no convention", tmWith("Positive Longitude Direction", "WEST"), "TM - Test",
       "1 - Mercator",
       zoneError + "Zone '" + kTm +
           "': the value of 'Positive Longitude Direction' is missing or can not be used."},
      {"an ellipsoid without a number", tmWith("Computational Ellipsoid", "Broken"), "TM - Test",
       "1 - Mercator",
       zoneError + "Ellipsoid 'Broken': the value of 'Semimajor Axis' is missing or can not be "
                   "used."},
      {"a two-parallel zone whose INIT fails",
       test::With(test::LambertZone(kTm), "Northern Parallel", "40.00000"), "TM - Test",
       "1 - Mercator", "KOVA Zezevarode|Error - Mapping Radius does not compute properly"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteZones({c.zone});
    // The recorder gathers messages across calls, so without this a row would also see those of
    // the rows before it.
    messages_.Clear();
    const std::vector<SurveyPoint> before{Geographic("P1", 0, 75), Plane("P2", 1000, 500000, "M")};
    Points() = before;
    EXPECT_FALSE(CoordConvert_CONVERT_GeographicToGrid(c.cs, c.name, "NAD 83", "Meters"));
    EXPECT_EQ(Points(), before);
    EXPECT_FALSE(CoordConvert_CONVERT_GridToGeographic(c.cs, c.name, "NAD 83"));
    EXPECT_EQ(Points(), before);
    // The same message twice, once from each stage.
    EXPECT_EQ(Messages(), (std::vector<std::string>{c.message, c.message}));
  }
}

// Here the text can be well formed and the value still be out of bounds. The accepted rows hold
// the other side of the limits: a scale factor of 1.1 passes and 1.1001 does not, an eccentricity
// of 0.1999 passes and 0.2 does not, a longitude of 360 degrees passes and -361 does not.
TEST_F(StagesTest, AZoneWithAUnitOrValueNoZoneOfTheEarthHasIsRefused) {
  // Tenth, Huge and Flat have one value out of bounds each, while Least and Most are accepted.
  // They are added behind the usual ellipsoids and written once, as the rows below rewrite the
  // zones alone.
  test::WriteBytes(folder_.File("ellipsoids.ini"),
                   std::string(test::kEllipsoidsText) +
                       "[Tenth]\r\nSemimajor Axis=637813.7\r\nEccentricity=0.08\r\n"
                       "[Huge]\r\nSemimajor Axis=6378137e10\r\nEccentricity=0.08\r\n"
                       "[Flat]\r\nSemimajor Axis=6378137\r\nEccentricity=0.2\r\n"
                       "[Least]\r\nSemimajor Axis=6300000\r\nEccentricity=0\r\n"
                       "[Most]\r\nSemimajor Axis=6400000\r\nEccentricity=0.1999\r\n");
  const auto tmWith = [](const char* key, const char* value) {
    return test::With(test::TransverseMercatorZone(kTm), key, value);
  };
  // The owner is the section at fault: a bad ellipsoid is reported under its own name, not under
  // that of the zone that asks for it.
  const auto refused = [](const char* owner, const char* name, const char* key) {
    return std::string("Coordinate System Error|") + owner + " '" + name + "': the value of '" +
           key + "' is missing or can not be used.";
  };
  struct Case {
    const char* what;
    test::ZoneSection zone;
    std::string message;  // empty: the zone is sound
  };
  // The limit on false values applies to the number as stored, before the unit is brought in.
  // 100000000.5 U.S. survey feet are about 30480061 m, far below 100000000, yet the row is
  // refused, while 100000000 in a zone in meters passes.
  const Case cases[] = {
      {"a misspelt length unit", tmWith("Linear Units", "U.S. Survey Fet"),
       refused("Zone", kTm, "Linear Units")},
      {"no length unit", tmWith("Linear Units", ""), refused("Zone", kTm, "Linear Units")},
      {"a false northing that overflows", tmWith("False Northing", "1e308"),
       refused("Zone", kTm, "False Northing")},
      {"a false easting just over the limit in feet",
       test::With(tmWith("Linear Units", "U.S. Survey Feet"), "False Easting", "-100000000.5"),
       refused("Zone", kTm, "False Easting")},
      {"a central latitude past the pole", tmWith("Central Latitude", "95.00000"),
       refused("Zone", kTm, "Central Latitude")},
      {"a central longitude past a turn", tmWith("Central Longitude", "-361.00000"),
       refused("Zone", kTm, "Central Longitude")},
      {"a parallel past the pole", test::With(test::LambertZone(kTm), "Southern Parallel", "-91"),
       refused("Zone", kTm, "Southern Parallel")},
      {"a scale factor too small", tmWith("Scale Factor", "0.8999"),
       refused("Zone", kTm, "Scale Factor")},
      {"a scale factor too large", tmWith("Scale Factor", "1.1001"),
       refused("Zone", kTm, "Scale Factor")},
      {"a semimajor axis a tenth of the earth's", tmWith("Computational Ellipsoid", "Tenth"),
       refused("Ellipsoid", "Tenth", "Semimajor Axis")},
      {"a semimajor axis ten orders too large", tmWith("Computational Ellipsoid", "Huge"),
       refused("Ellipsoid", "Huge", "Semimajor Axis")},
      {"an eccentricity of 0.2", tmWith("Computational Ellipsoid", "Flat"),
       refused("Ellipsoid", "Flat", "Eccentricity")},
      {"the least ellipsoid", tmWith("Computational Ellipsoid", "Least"), ""},
      {"the largest ellipsoid", tmWith("Computational Ellipsoid", "Most"), ""},
      {"the limits of every zone value",
       test::With(test::With(test::With(test::With(tmWith("Scale Factor", "1.1"), "False Northing",
                                                   "-100000000"),
                                        "False Easting", "100000000"),
                             "Central Latitude", "-90.00000"),
                  "Central Longitude", "360.00000"),
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteZones({c.zone});
    messages_.Clear();
    // A sound zone is read without a word; the points are left out, as the
    // limits put the zone's origin far from them.
    const std::vector<SurveyPoint> before =
        c.message.empty()
            ? std::vector<SurveyPoint>{}
            : std::vector<SurveyPoint>{Geographic("P1", 0, 75), Plane("P2", 1000, 500000, "M")};
    Points() = before;
    // An empty message stands for a sound zone, so it also gives the expected return value. With
    // no points in the list, the call still has to read the zone and succeed.
    EXPECT_EQ(
        CoordConvert_CONVERT_GeographicToGrid("TM - Test", "1 - Mercator", "NAD 83", "Meters"),
        c.message.empty());
    EXPECT_EQ(Points(), before);
    EXPECT_EQ(CoordConvert_CONVERT_GridToGeographic("TM - Test", "1 - Mercator", "NAD 83"),
              c.message.empty());
    EXPECT_EQ(Points(), before);
    const std::vector<std::string> none, twice{c.message, c.message};
    EXPECT_EQ(Messages(), c.message.empty() ? none : twice);
  }
}

TEST_F(StagesTest, AZonesLinearUnitsAreALengthUnitsNameOrCodeAndNothingElse) {
  // The zone's origin (0, 75) lands on its false values, 1000 and 500000 in the
  // zone's unit, here brought to meters.
  struct Case {
    const char* units;
    double meters;  // one unit in meters; 0: the zone is refused
  };
  // The codes are single capital letters and case counts, so m and f are refused. MF and FT would
  // pass a match on the first letter alone, and U would pass as the beginning of a full name.
  const Case cases[] = {
      {"Meters", 1},
      {"M", 1},
      {"U.S. Survey Feet", kUsFoot},
      {"F", kUsFoot},
      {"International Feet", 0.3048},
      {"I", 0.3048},
      {"m", 0},
      {"f", 0},
      {"meters", 0},
      {"Meter", 0},
      {"FT", 0},
      {"MF", 0},
      {"Feet", 0},
      {"U", 0},
  };
  const std::string refusal = std::string("Coordinate System Error|Zone '") + kTm +
                              "': the value of 'Linear Units' is missing or can not be used.";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.units);
    WriteZones({test::With(test::TransverseMercatorZone(kTm), "Linear Units", c.units)});
    messages_.Clear();
    // An exact comparison is right here, as 0 is a mark written in the table and not a computed
    // value.
    if (c.meters == 0) {
      const std::vector<SurveyPoint> before{Geographic("P1", 0, 75)};
      Points() = before;
      EXPECT_FALSE(CoordConvert_CONVERT_GeographicToGrid("TM - Test", "1 - Mercator", "NAD 83",
                                                         "Meters"));
      EXPECT_EQ(Points(), before);
      EXPECT_EQ(Messages(), std::vector<std::string>{refusal});
      continue;
    }
    const Grid g = Project("TM - Test", "1 - Mercator", "NAD 83", 0, 75);
    // The easting tells the two feet apart: 500000 gives 152400.3048 m in U.S. survey feet and
    // 152400 m in international feet.
    EXPECT_NEAR(g.northing, 1000 * c.meters, 1e-6);
    EXPECT_NEAR(g.easting, 500000 * c.meters, 1e-6);
    EXPECT_TRUE(Messages().empty());
  }
}

TEST_F(StagesTest, APointWithoutALengthUnitOrAFiniteResultIsRefused) {
  // The value is finite in meters. The SPC27 zone works in U.S. survey feet, where it would be
  // about 3.28e308, above the largest double of about 1.8e308, so it becomes infinite when the
  // units change.
  const SurveyPoint far = Plane("FAR", 1e308, 500000, "Meters");
  SurveyPoint endless = Geographic("ENDLESS", 0, 75);
  endless.Longitude = std::numeric_limits<double>::infinity();
  struct Case {
    const char* what;
    bool toGrid;
    const char* cs;
    const char* zone;
    std::vector<SurveyPoint> points;
    std::string message;
  };
  const Case cases[] = {
      {"plane coordinates without units",
       false,
       "TM - Test",
       "1 - Mercator",
       {Plane("P1", 1000, 500000, "Meters"), Plane("P2", 1000, 500000, "")},
       "Horizontal Units Required|You must specify the input Horizontal Units."},
      {"plane coordinates in no length unit",
       false,
       "TM - Test",
       "1 - Mercator",
       {Plane("P1", 1000, 500000, "U.S. Survey Fet")},
       "Horizontal Units Required|You must specify the input Horizontal Units."},
      {"a northing that overflows in the working unit",
       false,
       "SPC27",
       "0401",
       {Plane("P1", 500000, 600000, "Meters"), far},
       "Coordinate Conversion Error|The point 'FAR' can not be converted from the zone 'SPC27 - "
       "State Plane NAD 27~0401 - California I'."},
      {"a longitude that is not finite",
       true,
       "TM - Test",
       "1 - Mercator",
       {Geographic("P1", 0, 75), endless},
       "Coordinate Conversion Error|The point 'ENDLESS' can not be projected into the zone '" +
           std::string(kTm) + "'."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    messages_.Clear();
    Points() = c.points;
    EXPECT_FALSE(c.toGrid ? CoordConvert_CONVERT_GeographicToGrid(c.cs, c.zone, "NAD 83", "Meters")
                          : CoordConvert_CONVERT_GridToGeographic(c.cs, c.zone, "NAD 83"));
    // The failing point is the last of its row and has to stay as it was. Points ahead of it are
    // not compared here, because they may have been converted by the time it is reached.
    EXPECT_EQ(Points().back(), c.points.back());
    EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
  }
  // Units stand before anything else: no point has changed.
  Points() = {Plane("P1", 1000, 500000, "Meters"), Plane("P2", 1000, 500000, "")};
  EXPECT_FALSE(CoordConvert_CONVERT_GridToGeographic("TM - Test", "1 - Mercator", "NAD 83"));
  EXPECT_EQ(Points()[0], Plane("P1", 1000, 500000, "Meters"));
}

TEST_F(StagesTest, GeographicToGridConvertsEveryPointWithBothAngles) {
  SurveyPoint half = Geographic("HALF", 40, 74);
  // One angle without a value makes the point incomplete. It is passed over, not refused: the call
  // succeeds and the point comes back unchanged, units included.
  half.Longitude = NoValue;
  SurveyPoint southEast = Geographic("SE", -10, 80);
  // The same place, 10 S and 80 W, written the other way round: 10 with S positive and -80 with E
  // positive. The stage has to turn both signs and set the letters to N and W before it projects.
  southEast.LatitudeDirection = "S";
  southEast.LongitudeDirection = "E";
  southEast.Latitude = Radians(10);
  southEast.Longitude = Radians(-80);
  southEast.NorthingError = 0.01f;
  southEast.HorizontalUnits = "F";
  Points() = {half, southEast};

  ASSERT_TRUE(CoordConvert_CONVERT_GeographicToGrid("TM - Test", "1 - Mercator", "NAD 83",
                                                    "U.S. Survey Feet"));
  EXPECT_EQ(Points()[0], half);
  const SurveyPoint& p = Points()[1];
  EXPECT_DOUBLE_EQ(p.Latitude, Radians(-10));
  EXPECT_NEAR(p.Longitude, Radians(80), 1e-14);
  EXPECT_EQ(p.LatitudeDirection, "N");
  EXPECT_EQ(p.LongitudeDirection, "W");
  EXPECT_FALSE(p.IsGeographic);
  EXPECT_EQ(p.HorizontalUnits, "U.S. Survey Feet");
  // The family works in meters, so its result is divided by the foot for comparison with the
  // point. Convergence and scale have no length unit and are compared as they are.
  const Grid meters = Expected(
      [] { NAD83TMercator_INIT_Constants(kGrsA, kGrsE, 0, Radians(75), 1000, 500000, 0.9996); },
      NAD83TMercator_CONVERT_ToGrid, -10, 80);
  EXPECT_NEAR(p.Northing, meters.northing / kUsFoot, 1e-6);
  EXPECT_NEAR(p.Easting, meters.easting / kUsFoot, 1e-6);
  EXPECT_NEAR(p.ConvergenceAngle, meters.convergence, 1e-12);
  EXPECT_NEAR(p.ScaleFactor, meters.scale, 1e-12);
  // Its error estimates were already in feet; NoValue stays NoValue.
  EXPECT_EQ(p.NorthingError, 0.01f);
  EXPECT_EQ(p.EastingError, NoValueSingle);

  // A point held in an angle format has its estimates in its vertical units.
  SurveyPoint angles = Geographic("ANG", 40, 74);
  angles.HorizontalUnits = "DDD.MMSSssss";
  angles.VerticalUnits = "Meters";
  // The horizontal unit is an angle format and gives no length, so the vertical unit counts:
  // 0.3048 m becomes 1 international foot.
  angles.NorthingError = 0.3048f;
  Points() = {angles};
  ASSERT_TRUE(CoordConvert_CONVERT_GeographicToGrid("TM - Test", "1 - Mercator", "NAD 83",
                                                    "International Feet"));
  EXPECT_FLOAT_EQ(Points()[0].NorthingError, 1.0f);

  // A NAD 27 zone's feet multiplied into meters.
  const Grid feet = Project("SPC27 - State Plane NAD 27", "0401 - California I", "NAD 27", 40, 121,
                            "U.S. Survey Feet");
  const Grid inMeters =
      Project("SPC27 - State Plane NAD 27", "0401 - California I", "NAD 27", 40, 121, "Meters");
  // Compared to the bit, which holds if the stage gets meters by one multiplication with this same
  // factor. A detour through another unit could change the last digit.
  EXPECT_EQ(inMeters.northing, feet.northing * kUsFoot);
  EXPECT_EQ(inMeters.easting, feet.easting * kUsFoot);
  EXPECT_EQ(Messages(), std::vector<std::string>{});
}

TEST_F(StagesTest, GeographicToGridRefusesWhatItCannotConvert) {
  SurveyPoint letters = Geographic("Q1", 40, 74);
  letters.LongitudeDirection = "X";
  // The zone's cone opens to the north, and the opposite pole lies infinitely far out on it, so
  // there are no coordinates to give.
  SurveyPoint pole = Geographic("POLE", -90, 122);
  struct Case {
    const char* what;
    std::vector<SurveyPoint> points;
    const char* units;
    const char* message;
  };
  const Case cases[] = {
      {"units that are no length unit",
       {Geographic("P1", 40, 121)},
       "Feet",
       "Unknown horizontal units 'Feet'.  Can not convert coordinates."},
      {"direction letters that do not convert",
       {Geographic("P1", 40, 121), letters},
       "Meters",
       "The point 'Q1' has the directions 'N' and 'X', which can not be converted."},
      {"a position the family cannot take",
       {pole},
       "Meters",
       "The point 'POLE' can not be projected into the zone 'SPC83 - State Plane NAD 83~0401 - "
       "California I'."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    messages_.Clear();
    Points() = c.points;
    // The zone is sound in these rows, so the refusals carry the title for conversions and not the
    // one for coordinate systems. The short names find the section, but the message for the pole
    // still quotes its full name.
    EXPECT_FALSE(CoordConvert_CONVERT_GeographicToGrid("SPC83", "0401", "NAD 83", c.units));
    EXPECT_EQ(Points().back(), c.points.back());
    EXPECT_EQ(Messages(),
              std::vector<std::string>{std::string("Coordinate Conversion Error|") + c.message});
  }
}

// Plane input is first brought to the unit the zone's family works in, then converted. The point
// keeps its plane coordinates in that unit beside the new angles, so a later stage finds both.
TEST_F(StagesTest, GridToGeographicLeavesPointsInTheWorkingUnit) {
  SurveyPoint feet = Plane("F1", 10000, 1640000, "International Feet");
  feet.NorthingError = 1.0f;
  feet.EastingError = 2.0f;
  // Points without a full pair of plane coordinates are passed over: HALF lacks an easting and GEO
  // was given neither. Both have to come back unchanged while the points around them are
  // converted.
  SurveyPoint halfPlane = Plane("HALF", 10000, NoValue, "Meters");
  SurveyPoint fromReader = Geographic("GEO", 40, 74);
  SurveyPoint both = Plane("BOTH", 100000, 400000, "Meters");
  // Already marked geographic, with angles of 1 rad that do not belong to its plane coordinates.
  // The plane pair decides: the point is converted and the old angles are overwritten.
  both.IsGeographic = true;
  both.Latitude = 1;
  both.Longitude = 1;
  Points() = {feet, halfPlane, fromReader, both};

  ASSERT_TRUE(CoordConvert_CONVERT_GridToGeographic("TM - Test", "1 - Mercator", "NAD 83"));
  // Called after the stage, which sets the same constants from the zone's text. Called before it,
  // these values would be overwritten and the check would use the stage's own.
  NAD83TMercator_INIT_Constants(kGrsA, kGrsE, 0, Radians(75), 1000, 500000, 0.9996);
  const auto check = [](const SurveyPoint& p, double northing, double easting) {
    double lat, lon, c, k;
    NAD83TMercator_CONVERT_ToGeographic(northing, easting, lat, lon, c, k);
    // The plane values are compared exactly: feet are multiplied by 0.3048 once, and meters are
    // not touched.
    EXPECT_EQ(p.Northing, northing);
    EXPECT_EQ(p.Easting, easting);
    // The zone's meridian was read from its text, the test's from degrees.
    EXPECT_NEAR(p.Latitude, lat, 1e-12);
    EXPECT_NEAR(p.Longitude, lon, 1e-12);
    EXPECT_NEAR(p.ConvergenceAngle, c, 1e-12);
    EXPECT_NEAR(p.ScaleFactor, k, 1e-12);
    EXPECT_TRUE(p.IsGeographic);
    EXPECT_EQ(p.HorizontalUnits, "Meters");
    EXPECT_EQ(p.LatitudeDirection, "N");
    EXPECT_EQ(p.LongitudeDirection, "W");
  };
  check(Points()[0], 10000 * 0.3048, 1640000 * 0.3048);
  // The product is formed in double and then narrowed to float, which gives the same bits as the
  // stage.
  EXPECT_EQ(Points()[0].NorthingError, static_cast<float>(1.0 * 0.3048));
  EXPECT_EQ(Points()[0].EastingError, static_cast<float>(2.0 * 0.3048));
  EXPECT_EQ(Points()[1], halfPlane);
  EXPECT_EQ(Points()[2], fromReader);
  check(Points()[3], 100000, 400000);

  // Meters on a NAD 27 zone end in U.S. survey feet.
  Points() = {Plane("M1", 500000, 600000, "Meters")};
  ASSERT_TRUE(CoordConvert_CONVERT_GridToGeographic("SPC27", "0401", "NAD 27"));
  EXPECT_EQ(Points()[0].HorizontalUnits, "U.S. Survey Feet");
  // 3937/1200 feet to the meter makes 500000 m about 1640416.667 ft. EXPECT_DOUBLE_EQ allows a few
  // units in the last place, since this factor and a division by the foot may round differently.
  EXPECT_DOUBLE_EQ(Points()[0].Northing, 500000 * 3.2808333333333333);

  // An Alaska zone takes the zone's false easting and central meridian.
  Points() = {Plane("A5", 916074.825, 1640416.667, "F")};
  ASSERT_TRUE(CoordConvert_CONVERT_GridToGeographic("SPC27 - Test", "5005 - Alaska 5", "NAD 27"));
  double lat, lon, c, k;
  // The point is in U.S. survey feet already, so the same numbers go to the family unscaled,
  // together with the false easting, latitude and meridian the zone should have been read as.
  NAD27AK2to9_CONVERT_ToGeographic(916074.825, 1640416.667, 500000, Radians(54), Radians(154), lat,
                                   lon, c, k);
  EXPECT_NEAR(Points()[0].Latitude, lat, 1e-12);
  EXPECT_NEAR(Points()[0].Longitude, lon, 1e-12);
  EXPECT_EQ(Messages(), std::vector<std::string>{});
}

TEST(ZoneNumberTest, IsTheNumberTheZoneTextBeginsWith) {
  EXPECT_EQ(CoordConvert_GET_ZoneNumber("5002 - Alaska 2"), 5002);
  EXPECT_EQ(CoordConvert_GET_ZoneNumber("5009"), 5009);
  // Without leading digits the number is 0. That lies outside 5002 to 5009, so such a zone is
  // converted by the ordinary family.
  EXPECT_EQ(CoordConvert_GET_ZoneNumber("AK"), 0);
  EXPECT_EQ(CoordConvert_GET_ZoneNumber(""), 0);
  // More digits than an int can hold stop at 999999999 instead of overflowing, which is also
  // outside the Alaska range.
  EXPECT_EQ(CoordConvert_GET_ZoneNumber("99999999999999999999"), 999999999);
}

}  // namespace
}  // namespace marquill
