// The coordinate-system database the program folder ships (zones.ini, datums.ini,
// ellipsoids.ini), read from the build's program folder: every zone is complete
// and in a family the conversion knows, every datum's transformations are methods
// of the list and every method is reachable, the ellipsoids are consistent, and
// the zones project NGS's published State Plane points (program l176) and PROJ's
// UTM points to within 0.003 U.S. survey foot.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "csdb/datum_db.h"
#include "csdb/ellipsoid_db.h"
#include "csdb/transformation_methods.h"
#include "csdb/zone_db.h"
#include "geodesy/ellipsoids.h"
#include "geodesy/projections/alaska_nad27.h"
#include "geodesy/projections/lcc_nad27.h"
#include "geodesy/projections/lcc_one_parallel.h"
#include "geodesy/projections/lcc_two_parallels.h"
#include "geodesy/projections/omerc_hotine.h"
#include "geodesy/projections/tmerc.h"
#include "geodesy/projections/tmerc_nad27.h"
#include "model/angles.h"
#include "model/distances.h"
#include "model/profiles.h"
#include "model/survey_records.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/profile_files.h"
#include "platform/scripted_messages.h"
#include "platform/text_case.h"
#include "platform/text_files.h"
#include "support/test_support.h"

namespace marquill {
namespace {

constexpr const char* kSpc83 = "SPC83 - State Plane NAD 83";
constexpr const char* kSpc27 = "SPC27 - State Plane NAD 27";
constexpr const char* kUtm83 = "UTM83 - UTM NAD 83";
constexpr const char* kUtm27 = "UTM27 - UTM NAD 27";

constexpr const char* kMeters = "Meters";
constexpr const char* kUsFeet = "U.S. Survey Feet";
constexpr const char* kInternationalFeet = "International Feet";

constexpr double kRadiansPerDegree = 0.017453292519943295;

// Every test reads the build's program folder; no database message may appear.
class ShippedDatabaseTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (const auto& shown : script_.Shown()) ADD_FAILURE() << "message: " << shown.text;
  }

  test::ScopedProgramFolder home_{test::BuiltProgramFolder()};
  platform::ScriptedMessages script_;
  platform::ScopedMessages use_{script_};
};

bool IsNumber(const std::string& text) {
  return platform::ParseNumber(text).has_value();
}
double Number(const std::string& text) {
  return platform::ParseNumber(text).value_or(NoValue);
}

// The number the zone part of a section begins with ("5002 - Alaska 2" gives 5002).
int ZoneNumber(const std::string& section) {
  std::string system, zone;
  Zones_SPLIT_SectionName(section, system, zone);
  int number = 0;
  for (char c : zone) {
    if (c < '0' || c > '9') break;
    number = number * 10 + (c - '0');
  }
  return number;
}

TEST_F(ShippedDatabaseTest, ZonesCoverEveryStatePlaneAndUtmZone) {
  const auto names = SPLIT_IniSectionNames(READ_IniSectionNames(Zones_GET_FilePath()));
  std::map<std::string, int> zonesPerSystem;
  std::set<std::string> seen;
  for (const std::string& section : names) {
    std::string system, zone;
    ASSERT_TRUE(Zones_SPLIT_SectionName(section, system, zone)) << section;
    ++zonesPerSystem[system];
    EXPECT_TRUE(seen.insert(platform::ToUpper1252(section)).second) << "twice: " << section;
  }
  // 1983: every zone of NGS's definitions; 1927: every zone but Guam (a polyconic
  // zone, which no projection family computes); UTM zones 1 to 60 north.
  const std::map<std::string, int> expected{
      {kSpc83, 123}, {kSpc27, 133}, {kUtm83, 60}, {kUtm27, 60}};
  EXPECT_EQ(zonesPerSystem, expected);

  // The conversion finds a zone by its codes.
  struct Lookup {
    const char* system;
    const char* zone;
    const char* section;
  };
  const Lookup lookups[] = {
      {"SPC83", "0401", "SPC83 - State Plane NAD 83~0401 - California I"},
      {"SPC27", "0401", "SPC27 - State Plane NAD 27~0401 - California I"},
      {"spc27", "5005", "SPC27 - State Plane NAD 27~5005 - Alaska 5"},
      {"SPC83", "5010", "SPC83 - State Plane NAD 83~5010 - Alaska 10"},
      {"SPC83", "5200", "SPC83 - State Plane NAD 83~5200 - Puerto Rico and Virgin Islands"},
      {"SPC27", "5202", "SPC27 - State Plane NAD 27~5202 - Virgin Islands St. Croix"},
      {"UTM83", "10", "UTM83 - UTM NAD 83~10 - Zone 10 (126W to 120W)"},
      {"UTM27", "60", "UTM27 - UTM NAD 27~60 - Zone 60 (174E to 180E)"},
      {"SPC27", "5400", ""},
  };
  for (const Lookup& lookup : lookups) {
    EXPECT_EQ(FIND_ZoneSection(lookup.system, lookup.zone), lookup.section)
        << lookup.system << " " << lookup.zone;
  }
}

TEST_F(ShippedDatabaseTest, EveryZoneHoldsACompleteDefinitionOfItsFamily) {
  const auto zones = platform::ProfileFile::Read(Zones_GET_FilePath());
  const auto datums = platform::ProfileFile::Read(Datums_GET_FilePath());
  const auto ellipsoids = platform::ProfileFile::Read(Ellipsoids_GET_FilePath());
  const std::vector<std::string> projections(std::begin(kZoneProjections),
                                             std::end(kZoneProjections));
  const auto has = [](const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
  };
  const auto datumNames = datums.SectionNames();
  const auto ellipsoidNames = ellipsoids.SectionNames();

  for (const std::string& section : zones.SectionNames()) {
    SCOPED_TRACE(section);
    const auto value = [&](const char* key) { return zones.Value(section, key).value_or(""); };
    std::string system, zone;
    Zones_SPLIT_SectionName(section, system, zone);
    const std::string projection = value(kZoneKeyProjection);
    ASSERT_TRUE(has(projections, projection)) << projection;
    EXPECT_EQ(value(kZoneKeyShowIn), "1");
    EXPECT_EQ(value(kZoneKeyShowOut), "1");
    EXPECT_FALSE(value(kZoneKeyFullName).empty());

    // Datums and ellipsoid name sections of the other two files.
    const std::string datum = value(kZoneKeyHorizontalDatum);
    ASSERT_TRUE(has(datumNames, datum)) << datum;
    EXPECT_NE(datums.Value(datum, kDatumKeyType).value_or(""), kDatumTypeVertical);
    const std::string vertical = value(kZoneKeyVerticalDatum);
    if (!vertical.empty()) {
      ASSERT_TRUE(has(datumNames, vertical)) << vertical;
      EXPECT_NE(datums.Value(vertical, kDatumKeyType).value_or(""), kDatumTypeHorizontal);
    }
    const std::string ellipsoid = value(kZoneKeyComputationalEllipsoid);
    if (!ellipsoid.empty()) {
      EXPECT_TRUE(has(ellipsoidNames, ellipsoid)) << ellipsoid;
    }

    // Every key of the family's group, each in the form its reader takes: the
    // angles packed with 5 decimals (they read back to the same text), numbers,
    // directions, a length unit.
    for (const char* key : Zones_GET_ParameterKeys(Zones_GET_ParameterGroup(projection))) {
      const std::string text = value(key);
      ASSERT_FALSE(text.empty()) << key;
      const std::string name = key;
      if (name == kZoneKeyFalseNorthing || name == kZoneKeyFalseEasting ||
          name == kZoneKeyScaleFactor) {
        EXPECT_TRUE(IsNumber(text)) << key << "=" << text;
      } else if (name == kZoneKeyPositiveLatitudeDirection) {
        EXPECT_TRUE(text == "N" || text == "S") << text;
      } else if (name == kZoneKeyPositiveLongitudeDirection) {
        EXPECT_TRUE(text == "W" || text == "E") << text;
      } else if (name == kZoneKeyLinearUnits) {
        EXPECT_TRUE(text == kMeters || text == kUsFeet || text == kInternationalFeet) << text;
      } else {
        EXPECT_EQ(Angles_FORMAT_PackedDMS(Angles_PARSE_PackedDMS(text), 5), text) << key;
      }
    }

    // The families and units each coordinate system uses.
    const int number = ZoneNumber(section);
    const std::string units = value(kZoneKeyLinearUnits);
    if (system == kSpc83) {
      EXPECT_EQ(datum, "NAD 83");
      EXPECT_TRUE(projection == kProjectionTransverseMercator ||
                  projection == kProjectionLambertTwoParallels ||
                  (projection == kProjectionObliqueMercatorHotine && number == 5001));
      // Meters, except the states that defined their zones in feet.
      const std::set<int> internationalFeet{201, 202, 203, 3900}, usFeet{501, 502, 503, 600};
      EXPECT_EQ(units, internationalFeet.count(number) ? kInternationalFeet
                       : usFeet.count(number)          ? kUsFeet
                                                       : kMeters);
      EXPECT_EQ(ellipsoid, "");
    } else if (system == kSpc27) {
      EXPECT_EQ(datum, "NAD 27");
      EXPECT_EQ(units, kUsFeet);
      const bool michiganLambert = number >= 2111 && number <= 2113;
      if (number == 5001) {
        EXPECT_EQ(projection, kProjectionObliqueMercatorHotine);
      } else if (michiganLambert) {
        EXPECT_EQ(projection, kProjectionLambertTwoParallels);
      } else if (number == 5300) {
        EXPECT_EQ(projection, kProjectionLambertOneParallel);
      } else {
        EXPECT_TRUE(projection == kProjectionTransverseMercatorNad27 ||
                    projection == kProjectionLambertNad27);
      }
      EXPECT_EQ(ellipsoid, michiganLambert ? "Clarke 1866 Michigan" : "");
      // The Alaska equations are chosen by the zone number, 5002 to 5009.
      if (number >= 5002 && number <= 5009) {
        EXPECT_EQ(projection, kProjectionTransverseMercatorNad27);
      }
    } else {
      EXPECT_EQ(datum, system == kUtm83 ? "NAD 83" : "NAD 27");
      EXPECT_EQ(projection, kProjectionTransverseMercator);
      EXPECT_EQ(units, kMeters);
      EXPECT_EQ(value(kZoneKeyScaleFactor), "0.9996");
      EXPECT_EQ(value(kZoneKeyFalseEasting), "500000");
      EXPECT_EQ(value(kZoneKeyFalseNorthing), "0");
    }
  }
}

// The datum keys that are not transformations.
bool IsDatumKey(const std::string& key) {
  for (const char* name : {kDatumKeyFullName, kDatumKeyType, kDatumKeyEllipsoid, kDatumKeyShowIn,
                           kDatumKeyShowOut, kDatumKeyShow}) {
    if (key == name) return true;
  }
  return false;
}

const std::vector<std::string>& Methods(const std::string& type) {
  return TransformationMethodList(type);
}

bool InGroup(const std::string& type, const std::string& method) {
  const auto& names = Methods(type);
  return std::find(names.begin(), names.end(), method) != names.end();
}

TEST_F(ShippedDatabaseTest, DatumsStoreMethodsOfTheListAndReachEveryOne) {
  const auto names = Datums_READ_Names();
  const auto ellipsoidNames = Ellipsoids_READ_Names();
  std::set<std::string> stored;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(IsDatumKey(name));
    const DatumRecord datum = Datums_READ_Datum(name);
    const std::string type = datum.Type;
    ASSERT_TRUE(type == kDatumTypeHorizontal || type == kDatumTypeVertical || type == kDatumType3D);
    // The pick lists read both show keys without a default; only the KML export's
    // frame stays out of them.
    const std::string shown = name == "EPSG::6326" ? "0" : "1";
    EXPECT_EQ(READ_IniValue(Datums_GET_FilePath(), name, kDatumKeyShowIn, ""), shown);
    EXPECT_EQ(READ_IniValue(Datums_GET_FilePath(), name, kDatumKeyShowOut, ""), shown);
    if (type == kDatumTypeVertical) {
      EXPECT_EQ(datum.Ellipsoid, "");
    } else {
      EXPECT_NE(std::find(ellipsoidNames.begin(), ellipsoidNames.end(), datum.Ellipsoid),
                ellipsoidNames.end())
          << datum.Ellipsoid;
    }
    for (const DatumTransformation& row : datum.Transformations) {
      SCOPED_TRACE(row.Target);
      EXPECT_TRUE(IS_TransformationMethod(row.Method)) << row.Method;
      EXPECT_NE(row.Target, name);
      // A method of the datum's own group, or of the target's.
      const std::string targetType = Datums_READ_Datum(row.Target).Type;
      EXPECT_TRUE(InGroup(type, row.Method) || InGroup(targetType, row.Method)) << row.Method;
      stored.insert(row.Method);
    }
  }
  // Every method of the list leads from one shipped datum to another, but the two
  // GEOID12A methods, which no shipped datum names (a user's database may).
  for (const char* type : {kDatumTypeHorizontal, kDatumTypeVertical, kDatumType3D}) {
    for (const std::string& method : Methods(type)) {
      EXPECT_EQ(stored.count(method), method.rfind("GEOID12A", 0) == 0 ? 0u : 1u) << method;
    }
  }
  EXPECT_EQ(stored.size(), 115u);

  // Each kind of method between the datums its name speaks of.
  struct Way {
    const char* source;
    const char* target;
    const char* method;
  };
  const Way ways[] = {
      {"NAD 27", "NAD 83", "NADCON NAD 27 to NAD 83"},
      {"NAD 83", "NAD 27", "NADCON NAD 83 to NAD 27"},
      {"NAD 83", "California HPGN (Above 37\xB0 Latitude)",
       "NADCON NAD 83 (1986) to California HPGN (Above 37\xB0 Latitude)"},
      {"California HPGN (Above 37\xB0 Latitude)", "NAD 83",
       "NADCON California HPGN to NAD 83 (1986) (Above 37\xB0 Latitude)"},
      {"Alabama HPGN", "NAD 83", "NADCON Alabama HPGN to NAD 83 (1996)"},
      {"NGVD 29", "NAVD 88", "VERTCON NGVD 29 to NAVD 88"},
      {"NAVD 88", "NGVD 29", "VERTCON NAVD 88 to NGVD 29"},
      {"NAD 83 (HARN)", "NAD 83 (2007)", "GEOCON Beta NAD 83 (HARN) to NAD 83 (2007) - CONUS"},
      {"NAD 83 (2007)", "NAD 83 (HARN)", "GEOCON Beta NAD 83 (2007) to NAD 83 (HARN) - CONUS"},
      {"NAD 83 (2007)", "NAD 83 (2011)", "GEOCON11 Beta NAD 83 (2007) to NAD 83 (2011) - CONUS"},
      {"NAD 83 (2011)", "NAD 83 (2007)", "GEOCON11 Beta NAD 83 (2011) to NAD 83 (2007) - CONUS"},
      {"NAD 83 (2011)", "WGS 84 (G1674)", "HTDP 3.2.3 NAD 83 (2007/2011/CORS) to WGS 84 (G1674)"},
      {"NAD 83 (2007)", "NAVD 88", "GEOID09 NAD 83 to NAVD 88"},
      {"NAVD 88", "NAD 83 (2011)", ""},
      // The KML export's transformation: horizontally from each NAD 83 realisation
      // HTDP knows, and with NAVD 88 heights.
      {"NAD 83 (CORS96)", "EPSG::6326", "HTDP 3.2.3 NAD 83 (2007/2011/CORS) to WGS 84 (G1674)"},
      {"NAD 83 (CORS96) Alaska", "EPSG::6326",
       "HTDP 3.2.3 NAD 83 (2007/2011/CORS) to WGS 84 (G1674)"},
      {"NAD 83 (2007)", "EPSG::6326", "HTDP 3.2.3 NAD 83 (2007/2011/CORS) to WGS 84 (G1674)"},
      {"NAD 83 (2011)", "EPSG::6326", "HTDP 3.2.3 NAD 83 (2007/2011/CORS) to WGS 84 (G1674)"},
      {"NAVD 88", "EPSG::6326", "HTDP 3.2.3 NAD 83 (2007/2011/CORS) to WGS 84 (G1674)"},
      {"EPSG::6326", "NAD 83 (2011)", ""},
      {"NAD 83 (2011)", "NAVD 88", ""},
  };
  for (const Way& way : ways) {
    EXPECT_EQ(READ_IniValue(Datums_GET_FilePath(), way.source, way.target, ""), way.method)
        << way.source << " to " << way.target;
  }
}

TEST_F(ShippedDatabaseTest, EllipsoidsHoldFourConsistentParameters) {
  const auto names = Ellipsoids_READ_Names();
  EXPECT_EQ(names,
            (std::vector<std::string>{"Clarke 1866", "GRS 80", "WGS 84", "Clarke 1866 Michigan"}));
  std::map<std::string, EllipsoidRecord> records;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const EllipsoidRecord record = Ellipsoids_READ_Ellipsoid(name);
    records[name] = record;
    EXPECT_EQ(record.Show, 1);
    const double a = Number(record.SemimajorAxis), b = Number(record.SemiminorAxis);
    const double f = Number(record.Flattening), e = Number(record.Eccentricity);
    // The file keeps 15 significant digits: b and e derived from a and f agree
    // with the stored ones to the last of them, and f derived from a and b to what
    // b's last digit (10 nm of some 21 km of a - b) leaves of it.
    double b2 = -1, f2 = f, e2 = -1, a2 = a;
    ASSERT_TRUE(Ellipsoids_GET_Parameters(a2, b2, f2, e2));
    EXPECT_NEAR(b2, b, b * 1e-14);
    EXPECT_NEAR(e2, e, e * 1e-14);
    EXPECT_NEAR(Ellipsoids_GET_fab(a, b), f, f * 1e-12);
  }
  // 1/f = 298.257223563, stored as the flattening itself.
  EXPECT_EQ(records["WGS 84"].Flattening, "0.00335281066474748");
  EXPECT_EQ(records["GRS 80"].Flattening, "0.00335281068118232");
  // Michigan's 1927 Lambert figure: Clarke 1866 enlarged by 1.0000382 (NGS).
  EXPECT_NEAR(Number(records["Clarke 1866 Michigan"].SemimajorAxis), 6378206.4 * 1.0000382, 1e-6);
  EXPECT_EQ(records["Clarke 1866 Michigan"].Eccentricity, records["Clarke 1866"].Eccentricity);
}

// ---------------------------------------------------------------------------
// Projecting with a shipped zone, reading its keys as the conversion's zone
// lookup reads them.

struct GridPoint {
  double northingFeet = NoValue;
  double eastingFeet = NoValue;
};

// The three database files as read once: the projection tests look up hundreds
// of points, and every READ_IniValue reads its whole file afresh.
struct Database {
  platform::ProfileFile zones = platform::ProfileFile::Read(Zones_GET_FilePath());
  platform::ProfileFile datums = platform::ProfileFile::Read(Datums_GET_FilePath());
  platform::ProfileFile ellipsoids = platform::ProfileFile::Read(Ellipsoids_GET_FilePath());
};

// A value as READ_IniValue gives it with an empty default.
std::string Read(const platform::ProfileFile& file, std::string_view section,
                 std::string_view key) {
  return file.Value(section, key).value_or("");
}

// The point (degrees, east and north positive) in the zone of the section, in
// U.S. survey feet, with the zone read as the conversion's zone lookup reads it.
// NoValue when the section names no family.
GridPoint ProjectWithZone(const Database& db, const std::string& section, double latitudeDeg,
                          double longitudeDegEast) {
  const auto key = [&](const char* name) { return Read(db.zones, section, name); };
  const std::string projection = key(kZoneKeyProjection);
  std::string ellipsoid = key(kZoneKeyComputationalEllipsoid);
  if (ellipsoid.empty())
    ellipsoid = Read(db.datums, key(kZoneKeyHorizontalDatum), kDatumKeyEllipsoid);
  const double a = Number(Read(db.ellipsoids, ellipsoid, kEllipsoidKeySemimajorAxis));
  const double e = Number(Read(db.ellipsoids, ellipsoid, kEllipsoidKeyEccentricity));

  const std::string latitudeDirection = key(kZoneKeyPositiveLatitudeDirection);
  const std::string longitudeDirection = key(kZoneKeyPositiveLongitudeDirection);
  const auto latitude = [&](const char* name) {
    return Angles_CONVERT_Direction(Angles_PARSE_PackedDMS(key(name)), latitudeDirection, "N");
  };
  const double phi0 = latitude(kZoneKeyCentralLatitude);
  const double lambda0 = Angles_CONVERT_Direction(
      Angles_PARSE_PackedDMS(key(kZoneKeyCentralLongitude)), longitudeDirection, "W");
  const bool nad27 =
      projection == kProjectionTransverseMercatorNad27 || projection == kProjectionLambertNad27;
  const char* working = nad27 ? kUsFeet : kMeters;
  const std::string units = key(kZoneKeyLinearUnits);
  const double FN = Distances_CONVERT_Units(Number(key(kZoneKeyFalseNorthing)), units, working);
  const double FE = Distances_CONVERT_Units(Number(key(kZoneKeyFalseEasting)), units, working);
  const double k0 = Number(key(kZoneKeyScaleFactor));

  const double lat = latitudeDeg * kRadiansPerDegree;
  const double lon = Angles_CONVERT_Direction(longitudeDegEast * kRadiansPerDegree, "E", "W");
  double n = NoValue, x = NoValue, c, k;
  if (projection == kProjectionTransverseMercator) {
    NAD83TMercator_INIT_Constants(a, e, phi0, lambda0, FN, FE, k0);
    NAD83TMercator_CONVERT_ToGrid(lat, lon, n, x, c, k);
  } else if (projection == kProjectionLambertOneParallel) {
    LambertNI_INIT_Constants(a, e, phi0, lambda0, FN, FE, k0);
    LambertNI_CONVERT_ToGrid(lat, lon, n, x, c, k);
  } else if (projection == kProjectionLambertTwoParallels) {
    EXPECT_TRUE(NAD83Lambert_INIT_Constants(latitude(kZoneKeyNorthernParallel),
                                            latitude(kZoneKeySouthernParallel), phi0, lambda0, FN,
                                            FE, a, e));
    NAD83Lambert_CONVERT_ToGrid(lat, lon, n, x, c, k);
  } else if (projection == kProjectionObliqueMercatorHotine) {
    NAD83OMercator_INIT_Constants(a, e, phi0, lambda0, FN, FE, k0,
                                  Angles_PARSE_PackedDMS(key(kZoneKeyAzimuth)));
    NAD83OMercator_CONVERT_ToGrid(lat, lon, n, x, c, k);
  } else if (projection == kProjectionTransverseMercatorNad27) {
    const int number = ZoneNumber(section);
    if (number > 5001 && number < 5010) {
      NAD27AK2to9_CONVERT_ToGrid(lat, lon, FE, phi0, lambda0, n, x, c, k);
    } else {
      NAD27TMercator_INIT_Constants(a, e, phi0, lambda0, FN, FE, k0);
      NAD27TMercator_CONVERT_ToGrid(lat, lon, n, x, c, k);
    }
  } else if (projection == kProjectionLambertNad27) {
    EXPECT_TRUE(NAD27Lambert_INIT_Constants(latitude(kZoneKeyNorthernParallel),
                                            latitude(kZoneKeySouthernParallel), phi0, lambda0, FN,
                                            FE, a, e));
    NAD27Lambert_CONVERT_ToGrid(lat, lon, n, x, c, k);
  } else {
    return {};
  }
  return {Distances_CONVERT_Units(n, working, kUsFeet),
          Distances_CONVERT_Units(x, working, kUsFeet)};
}

// FIND_ZoneSection over the file as read once (the lookup itself is tested above).
std::string FindSection(const Database& db, const std::string& system, const std::string& zone) {
  for (const std::string& section : db.zones.SectionNames()) {
    std::string sectionSystem, sectionZone;
    if (!Zones_SPLIT_SectionName(section, sectionSystem, sectionZone)) continue;
    if (sectionSystem.rfind(system + " - ", 0) == 0 && sectionZone.rfind(zone + " - ", 0) == 0)
      return section;
  }
  return "";
}

struct ReferencePoint {
  std::vector<std::string> fields;
  double Field(std::size_t i) const { return i < fields.size() ? Number(fields[i]) : NoValue; }
};

std::vector<ReferencePoint> ReadPoints(const char* name) {
  std::vector<ReferencePoint> points;
  const auto lines = platform::ReadTextLines(test::TestDataPath(std::string("csdb/") + name));
  EXPECT_TRUE(lines.has_value()) << name;
  for (const std::string& line : lines.value_or(std::vector<std::string>{})) {
    if (line.empty() || line[0] == '#') continue;
    ReferencePoint point;
    std::size_t start = 0;
    while (start < line.size()) {
      const std::size_t end = std::min(line.find(' ', start), line.size());
      if (end > start) point.fields.push_back(line.substr(start, end - start));
      start = end + 1;
    }
    points.push_back(std::move(point));
  }
  return points;
}

// The largest differences per family, printed for the record.
class Largest {
 public:
  void Add(const std::string& family, double difference) {
    double& largest = largest_[family];
    largest = std::max(largest, difference);
  }
  void Print(const char* against) const {
    for (const auto& [family, difference] : largest_) {
      std::printf("[ measured ] %s against %s: largest difference %.4f ft\n", family.c_str(),
                  against, difference);
    }
  }

 private:
  std::map<std::string, double> largest_;
};

// The 1927 Lambert equations reproduce l176 to 0.01 ft (measured in the projection
// tests); every other family, the 1927 Transverse Mercator zones included, holds
// 0.003 ft.
constexpr double kNad27LambertFeet = 0.01;
constexpr double kToleranceFeet = 0.003;

TEST_F(ShippedDatabaseTest, StatePlaneZonesProjectNgsPoints) {
  const auto points = ReadPoints("l176_state_plane.txt");
  ASSERT_EQ(points.size(), 490u);
  const Database db;
  Largest largest;
  std::map<std::string, double> bestInZone;  // the smallest difference of each zone
  int projected = 0;
  for (const ReferencePoint& point : points) {
    const std::string system = point.fields[0] == "83" ? "SPC83" : "SPC27";
    const std::string code = (point.fields[1].size() < 4 ? "0" : "") + point.fields[1];
    SCOPED_TRACE(system + " " + code + " at " + point.fields[3] + " " + point.fields[2]);
    const std::string section = FindSection(db, system, code);
    if (code == "5400") {  // Guam's polyconic zone is not shipped
      EXPECT_EQ(section, "");
      continue;
    }
    ASSERT_NE(section, "");
    const std::string projection = Read(db.zones, section, kZoneKeyProjection);
    const GridPoint grid = ProjectWithZone(db, section, point.Field(3), point.Field(2));
    const double dE = std::fabs(grid.eastingFeet - point.Field(4));
    const double dN = std::fabs(grid.northingFeet - point.Field(5));
    const double tolerance =
        projection == kProjectionLambertNad27 ? kNad27LambertFeet : kToleranceFeet;
    EXPECT_LT(dE, tolerance);
    EXPECT_LT(dN, tolerance);
    largest.Add(system + " " + projection, std::max(dE, dN));
    double& best = bestInZone.try_emplace(section, 1e9).first->second;
    best = std::min(best, std::max(dE, dN));
    ++projected;
  }
  // The table of zones: every family, Alaska 1, 2 and 10 on both datums, and the
  // zones with a false northing, a unit or an ellipsoid of their own each
  // reproduce an NGS point to 0.003 ft.
  for (const char* section : {
           "SPC83 - State Plane NAD 83~5001 - Alaska 1",
           "SPC83 - State Plane NAD 83~5002 - Alaska 2",
           "SPC83 - State Plane NAD 83~5010 - Alaska 10",
           "SPC83 - State Plane NAD 83~0101 - Alabama East",
           "SPC83 - State Plane NAD 83~0201 - Arizona East",
           "SPC83 - State Plane NAD 83~0501 - Colorado North",
           "SPC83 - State Plane NAD 83~0600 - Connecticut",
           "SPC83 - State Plane NAD 83~2113 - Michigan South",
           "SPC83 - State Plane NAD 83~3900 - South Carolina",
           "SPC27 - State Plane NAD 27~5001 - Alaska 1",
           "SPC27 - State Plane NAD 27~5002 - Alaska 2",
           "SPC27 - State Plane NAD 27~5010 - Alaska 10",
           "SPC27 - State Plane NAD 27~0101 - Alabama East",
           "SPC27 - State Plane NAD 27~0407 - California VII",
           "SPC27 - State Plane NAD 27~3104 - New York Long Island",
           "SPC27 - State Plane NAD 27~4100 - Tennessee",
           "SPC27 - State Plane NAD 27~5202 - Virgin Islands St. Croix",
           "SPC27 - State Plane NAD 27~2113 - Michigan South",
           "SPC27 - State Plane NAD 27~5300 - American Samoa",
       }) {
    SCOPED_TRACE(section);
    ASSERT_TRUE(bestInZone.count(section));
    EXPECT_LT(bestInZone[section], kToleranceFeet);
  }
  std::printf("[ measured ] %d l176 points in %zu zones\n", projected, bestInZone.size());
  largest.Print("NGS l176");
}

TEST_F(ShippedDatabaseTest, UtmZonesProjectProjPoints) {
  const Database db;
  Largest largest;
  for (const ReferencePoint& point : ReadPoints("utm_proj.txt")) {
    SCOPED_TRACE(point.fields[0] + " zone " + point.fields[1]);
    const std::string section = FindSection(db, point.fields[0], point.fields[1]);
    ASSERT_NE(section, "");
    const GridPoint grid = ProjectWithZone(db, section, point.Field(3), point.Field(2));
    const double dE =
        std::fabs(grid.eastingFeet - Distances_CONVERT_Units(point.Field(4), kMeters, kUsFeet));
    const double dN =
        std::fabs(grid.northingFeet - Distances_CONVERT_Units(point.Field(5), kMeters, kUsFeet));
    EXPECT_LT(dE, kToleranceFeet);
    EXPECT_LT(dN, kToleranceFeet);
    largest.Add(point.fields[0] + " Transverse Mercator", std::max(dE, dN));
  }
  largest.Print("PROJ");
}

}  // namespace
}  // namespace marquill
