#pragma once
// The opening of both grid stages: from a coordinate system, a zone and a
// horizontal datum to a projection family with its ellipsoid and parameters, read
// from the coordinate-system database as the conversion has read it, brought to
// the families' conventions (radians, latitude positive north, longitude positive
// west, false values in the family's working unit), and the family initialised.
//
// A zone that cannot give a sound definition is refused before any point is
// touched: an unknown projection, a missing or unreadable number or angle, a
// value outside the range any zone or ellipsoid of the earth has, "Linear Units"
// other than a length unit's name or code, a direction other than N/S and
// E/W/-W, an initialisation that fails.

#include <optional>
#include <string>
#include <string_view>

#include "model/profiles.h"
#include "model/survey_records.h"
#include "platform/profile_files.h"

namespace marquill {

enum class ProjectionFamily {
  TransverseMercator,
  LambertOneParallel,
  LambertTwoParallels,
  ObliqueMercatorHotine,
  TransverseMercatorNad27,
  LambertNad27,
};

struct ZoneDefinition {
  std::string SectionName;  // the zones.ini section the keys came from
  std::string Projection;
  ProjectionFamily Family = ProjectionFamily::TransverseMercator;
  // "Meters", or "U.S. Survey Feet" for the two NAD 27 families.
  const char* WorkingUnit = "";
  // A NAD 27 Transverse Mercator zone numbered 5002 to 5009: the Alaska equations,
  // which take the zone's values with every point and need no initialisation.
  bool Alaska = false;
  std::string EllipsoidName;
  double SemimajorAxis = NoValue;     // meters
  double Eccentricity = NoValue;      // first eccentricity
  std::string LatitudeDirection;      // as stored
  std::string LongitudeDirection;     // as stored
  double CentralLatitude = NoValue;   // radians, positive north
  double CentralLongitude = NoValue;  // radians, positive west
  double NorthernParallel = NoValue;  // the two two-parallel families only
  double SouthernParallel = NoValue;
  double ScaleFactor = NoValue;    // every family but the two-parallel ones
  double Azimuth = NoValue;        // Hotine only, radians as stored
  std::string LinearUnits;         // a length unit's name or code, as stored
  double FalseNorthing = NoValue;  // in WorkingUnit
  double FalseEasting = NoValue;   // in WorkingUnit
};

// The number the zone text begins with ("5002 - Alaska 2" gives 5002), 0 when it
// begins with none ("AK").
int CoordConvert_GET_ZoneNumber(std::string_view zone);

// The coordinate-system database as one conversion sees it: each file is read
// when first needed and held for the rest of that conversion, so its two zone
// lookups share one reading of zones.ini.  Never kept beyond the conversion: an
// edit made in the editors between two conversions counts at the next one.
class CoordinateSystemFiles {
 public:
  const platform::ProfileFile& Zones() { return Get(zones_, kZonesIni); }
  const platform::ProfileFile& Datums() { return Get(datums_, kDatumsIni); }
  const platform::ProfileFile& Ellipsoids() { return Get(ellipsoids_, kEllipsoidsIni); }

 private:
  static const platform::ProfileFile& Get(std::optional<platform::ProfileFile>& file,
                                          const char* name);
  std::optional<platform::ProfileFile> zones_, datums_, ellipsoids_;
};

// Reads the zone of `coordinateSystem` + "~" + `zone` (or, when that section has
// no projection, the section FIND_ZoneSection finds for their codes) and
// initialises its family.  The ellipsoid is the zone's computational ellipsoid,
// else the one of `horizontalDatum` in datums.ini.  False after a message to the
// user when the zone cannot be used.
bool CoordConvert_READ_Zone(std::string_view coordinateSystem, std::string_view zone,
                            std::string_view horizontalDatum, ZoneDefinition& definition);
// The same from the files as this conversion has read them.
bool CoordConvert_READ_Zone(CoordinateSystemFiles& files, std::string_view coordinateSystem,
                            std::string_view zone, std::string_view horizontalDatum,
                            ZoneDefinition& definition);

}  // namespace marquill
