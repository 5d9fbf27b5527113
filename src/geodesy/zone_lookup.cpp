#include "geodesy/zone_lookup.h"

#include <numbers>
#include <optional>

#include "geodesy/projections/lcc_nad27.h"
#include "geodesy/projections/lcc_one_parallel.h"
#include "geodesy/projections/lcc_two_parallels.h"
#include "geodesy/projections/omerc_hotine.h"
#include "geodesy/projections/tmerc.h"
#include "geodesy/projections/tmerc_nad27.h"
#include "model/angles.h"
#include "model/cs_database_keys.h"
#include "model/distances.h"
#include "model/profiles.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/profile_files.h"

namespace marquill {

namespace {

constexpr const char* kLookupTitle = "Coordinate System Error";

struct FamilyName {
  const char* projection;
  ProjectionFamily family;
  const char* workingUnit;
};

// Compared exactly, in this order.
constexpr FamilyName kFamilies[] = {
    {kProjectionTransverseMercator, ProjectionFamily::TransverseMercator, kUnitMeters},
    {kProjectionLambertOneParallel, ProjectionFamily::LambertOneParallel, kUnitMeters},
    {kProjectionLambertTwoParallels, ProjectionFamily::LambertTwoParallels, kUnitMeters},
    {kProjectionObliqueMercatorHotine, ProjectionFamily::ObliqueMercatorHotine, kUnitMeters},
    {kProjectionTransverseMercatorNad27, ProjectionFamily::TransverseMercatorNad27,
     kUnitUSSurveyFeet},
    {kProjectionLambertNad27, ProjectionFamily::LambertNad27, kUnitUSSurveyFeet},
};

// One section of one database file, read once for the lookup; a missing key and
// an empty value read alike.
class Section {
 public:
  Section(const platform::ProfileFile& file, std::string name)
      : file_(file), name_(std::move(name)) {}
  std::string Text(const char* key) const {
    std::optional<std::string> value = file_.Value(name_, key);
    return value ? std::move(*value) : std::string();
  }
  const std::string& Name() const { return name_; }

 private:
  const platform::ProfileFile& file_;
  std::string name_;
};

void Refuse(const std::string& what, const std::string& name, const char* key) {
  platform::MsgBox(
      what + " '" + name + "': the value of '" + key + "' is missing or can not be used.",
      platform::Buttons::OK, platform::Icon::Exclamation, kLookupTitle);
}

// The bounds a stored value must lie within, both included; NaN lies in none.
struct Range {
  double low, high;
  bool Holds(double value) const { return value >= low && value <= high; }
};

constexpr double kDegree = std::numbers::pi / 180;
// Wide enough for every zone and ellipsoid of the earth, narrow enough that a
// slipped digit or a value in the wrong unit is caught before it becomes a
// plausible but wrong coordinate, or an infinite one.
constexpr Range kLatitudes{-90 * kDegree, 90 * kDegree};
constexpr Range kLongitudes{-360 * kDegree, 360 * kDegree};
constexpr Range kSemimajorAxes{6300000, 6400000};
constexpr Range kScaleFactors{0.9, 1.1};
constexpr Range kFalseValues{-100000000, 100000000};  // in the zone's own length unit
constexpr double kEccentricityLimit = 0.2;            // excluded

// A decimal number the stored text holds completely and that lies within
// `range`; a message naming the owner and the key when it does not.
bool ReadNumber(const Section& section, const char* owner, const char* key, const Range& range,
                double& value) {
  const std::optional<double> number = platform::ParseNumber(section.Text(key));
  if (!number || !range.Holds(*number)) {
    Refuse(owner, section.Name(), key);
    return false;
  }
  value = *number;
  return true;
}

// A packed "DDD.MMSSssss" angle within `range` as stored, re-expressed from the
// zone's direction into `toDirection`.  An empty key or an angle out of range is
// refused here; a text the angle parser refuses has had its "Invalid Angle"
// message there.
bool ReadAngle(const Section& section, const char* key, const Range& range,
               const std::string& direction, const char* toDirection, double& value) {
  const std::string text = section.Text(key);
  if (text.empty()) {
    Refuse("Zone", section.Name(), key);
    return false;
  }
  const double parsed = Angles_PARSE_PackedDMS(text);
  if (IsNoValue(parsed)) return false;
  if (!range.Holds(parsed)) {
    Refuse("Zone", section.Name(), key);
    return false;
  }
  value = toDirection ? Angles_CONVERT_Direction(parsed, direction, toDirection) : parsed;
  return true;
}

bool ReadDirection(const Section& section, const char* key,
                   std::initializer_list<const char*> known, std::string& value) {
  value = section.Text(key);
  for (const char* letter : known) {
    if (value == letter) return true;
  }
  Refuse("Zone", section.Name(), key);
  return false;
}

bool HasScaleFactor(ProjectionFamily family) {
  return family != ProjectionFamily::LambertTwoParallels &&
         family != ProjectionFamily::LambertNad27;
}

bool HasParallels(ProjectionFamily family) {
  return !HasScaleFactor(family);
}

bool Initialise(const ZoneDefinition& z) {
  switch (z.Family) {
    case ProjectionFamily::TransverseMercator:
      NAD83TMercator_INIT_Constants(z.SemimajorAxis, z.Eccentricity, z.CentralLatitude,
                                    z.CentralLongitude, z.FalseNorthing, z.FalseEasting,
                                    z.ScaleFactor);
      return true;
    case ProjectionFamily::LambertOneParallel:
      LambertNI_INIT_Constants(z.SemimajorAxis, z.Eccentricity, z.CentralLatitude,
                               z.CentralLongitude, z.FalseNorthing, z.FalseEasting, z.ScaleFactor);
      return true;
    case ProjectionFamily::LambertTwoParallels:
      // A zone whose cone radii disagree has had its message and converts nothing.
      return NAD83Lambert_INIT_Constants(z.NorthernParallel, z.SouthernParallel, z.CentralLatitude,
                                         z.CentralLongitude, z.FalseNorthing, z.FalseEasting,
                                         z.SemimajorAxis, z.Eccentricity);
    case ProjectionFamily::ObliqueMercatorHotine:
      NAD83OMercator_INIT_Constants(z.SemimajorAxis, z.Eccentricity, z.CentralLatitude,
                                    z.CentralLongitude, z.FalseNorthing, z.FalseEasting,
                                    z.ScaleFactor, z.Azimuth);
      return true;
    case ProjectionFamily::TransverseMercatorNad27:
      if (!z.Alaska) {
        NAD27TMercator_INIT_Constants(z.SemimajorAxis, z.Eccentricity, z.CentralLatitude,
                                      z.CentralLongitude, z.FalseNorthing, z.FalseEasting,
                                      z.ScaleFactor);
      }
      return true;
    case ProjectionFamily::LambertNad27:
      return NAD27Lambert_INIT_Constants(z.NorthernParallel, z.SouthernParallel, z.CentralLatitude,
                                         z.CentralLongitude, z.FalseNorthing, z.FalseEasting,
                                         z.SemimajorAxis, z.Eccentricity);
  }
  return false;
}

}  // namespace

const platform::ProfileFile& CoordinateSystemFiles::Get(std::optional<platform::ProfileFile>& file,
                                                        const char* name) {
  if (!file) file = platform::ProfileFile::Read(platform::ProgramPath(name));
  return *file;
}

int CoordConvert_GET_ZoneNumber(std::string_view zone) {
  std::size_t i = 0;
  while (i < zone.size() && zone[i] == ' ') ++i;
  int number = 0;
  // Nine digits at most: no zone number is longer, and the value cannot overflow.
  for (int digits = 0; i < zone.size() && zone[i] >= '0' && zone[i] <= '9' && digits < 9;
       ++i, ++digits) {
    number = number * 10 + (zone[i] - '0');
  }
  return number;
}

bool CoordConvert_READ_Zone(std::string_view coordinateSystem, std::string_view zone,
                            std::string_view horizontalDatum, ZoneDefinition& definition) {
  CoordinateSystemFiles files;
  return CoordConvert_READ_Zone(files, coordinateSystem, zone, horizontalDatum, definition);
}

bool CoordConvert_READ_Zone(CoordinateSystemFiles& files, std::string_view coordinateSystem,
                            std::string_view zone, std::string_view horizontalDatum,
                            ZoneDefinition& definition) {
  ZoneDefinition z;
  const platform::ProfileFile& zones = files.Zones();

  // The section as named, else the one whose codes match (short forms such as
  // "SPC83" and "0401").
  z.SectionName = std::string(coordinateSystem) + "~" + std::string(zone);
  z.Projection = Section(zones, z.SectionName).Text(kZoneKeyProjection);
  if (z.Projection.empty()) {
    z.SectionName = FIND_ZoneSection(zones.SectionNames(), coordinateSystem, zone);
    if (z.SectionName.empty()) {
      platform::MsgBox("Unknown Coordinate System or Zone '" + std::string(coordinateSystem) +
                           "' and '" + std::string(zone) + "'.",
                       platform::Buttons::OK, platform::Icon::Exclamation,
                       "Coordiante System Error");
      return false;
    }
    z.Projection = Section(zones, z.SectionName).Text(kZoneKeyProjection);
  }
  const Section section(zones, z.SectionName);

  // A projection no family computes would leave the points in the input's plane
  // coordinates while the run reports success; it is refused instead.
  const FamilyName* family = nullptr;
  for (const FamilyName& candidate : kFamilies) {
    if (z.Projection == candidate.projection) family = &candidate;
  }
  if (family == nullptr) {
    platform::MsgBox(
        "Unknown Projection '" + z.Projection + "' in the zone '" + z.SectionName + "'.",
        platform::Buttons::OK, platform::Icon::Exclamation, kLookupTitle);
    return false;
  }
  z.Family = family->family;
  z.WorkingUnit = family->workingUnit;
  z.Alaska = z.Family == ProjectionFamily::TransverseMercatorNad27 &&
             CoordConvert_GET_ZoneNumber(zone) > 5001 && CoordConvert_GET_ZoneNumber(zone) < 5010;

  // A computational ellipsoid overrides the ellipsoid of the datum the caller names.
  z.EllipsoidName = section.Text(kZoneKeyComputationalEllipsoid);
  if (z.EllipsoidName.empty()) {
    z.EllipsoidName =
        Section(files.Datums(), std::string(horizontalDatum)).Text(kDatumKeyEllipsoid);
  }
  const Section ellipsoid(files.Ellipsoids(), z.EllipsoidName);
  if (!ReadNumber(ellipsoid, "Ellipsoid", kEllipsoidKeySemimajorAxis, kSemimajorAxes,
                  z.SemimajorAxis) ||
      !ReadNumber(ellipsoid, "Ellipsoid", kEllipsoidKeyEccentricity, {0, kEccentricityLimit},
                  z.Eccentricity)) {
    return false;
  }
  if (z.Eccentricity == kEccentricityLimit) {
    Refuse("Ellipsoid", z.EllipsoidName, kEllipsoidKeyEccentricity);
    return false;
  }

  if (!ReadDirection(section, kZoneKeyPositiveLatitudeDirection, {"N", "S"}, z.LatitudeDirection) ||
      !ReadDirection(section, kZoneKeyPositiveLongitudeDirection, {"E", "W", "-W"},
                     z.LongitudeDirection)) {
    return false;
  }
  if (!ReadAngle(section, kZoneKeyCentralLatitude, kLatitudes, z.LatitudeDirection, "N",
                 z.CentralLatitude) ||
      !ReadAngle(section, kZoneKeyCentralLongitude, kLongitudes, z.LongitudeDirection, "W",
                 z.CentralLongitude)) {
    return false;
  }
  if (HasParallels(z.Family) && (!ReadAngle(section, kZoneKeyNorthernParallel, kLatitudes,
                                            z.LatitudeDirection, "N", z.NorthernParallel) ||
                                 !ReadAngle(section, kZoneKeySouthernParallel, kLatitudes,
                                            z.LatitudeDirection, "N", z.SouthernParallel))) {
    return false;
  }
  if (HasScaleFactor(z.Family) &&
      !ReadNumber(section, "Zone", kZoneKeyScaleFactor, kScaleFactors, z.ScaleFactor)) {
    return false;
  }
  // The azimuth is taken as stored, whatever the zone's directions say.
  if (z.Family == ProjectionFamily::ObliqueMercatorHotine &&
      !ReadAngle(section, kZoneKeyAzimuth, kLongitudes, "", nullptr, z.Azimuth)) {
    return false;
  }
  // A length unit's name or its one-letter code, as everywhere a unit is read.
  // Anything else, a misspelling or an empty text included, would leave the false
  // values unconverted and silently in the wrong unit.
  z.LinearUnits = section.Text(kZoneKeyLinearUnits);
  if (!Distances_IS_Unit(z.LinearUnits)) {
    Refuse("Zone", z.SectionName, kZoneKeyLinearUnits);
    return false;
  }
  if (!ReadNumber(section, "Zone", kZoneKeyFalseNorthing, kFalseValues, z.FalseNorthing) ||
      !ReadNumber(section, "Zone", kZoneKeyFalseEasting, kFalseValues, z.FalseEasting)) {
    return false;
  }
  z.FalseNorthing = Distances_CONVERT_Units(z.FalseNorthing, z.LinearUnits, z.WorkingUnit);
  z.FalseEasting = Distances_CONVERT_Units(z.FalseEasting, z.LinearUnits, z.WorkingUnit);

  if (!Initialise(z)) return false;
  definition = std::move(z);
  return true;
}

}  // namespace marquill
