#pragma once
// zones.ini, the zones of the coordinate-system database: one section per zone,
// named by its coordinate system, "~" and its short name; a coordinate system has
// no record of its own.  The zone editor writes it; the pick lists, the grid stages
// and the coordinate computation job read it.

#include <string>
#include <string_view>
#include <vector>

namespace marquill {

// The file in the program folder.
std::string Zones_GET_FilePath();

// Keys, in the order a save writes the common ones.
inline constexpr const char* kZoneKeyFullName = "Full Name";
inline constexpr const char* kZoneKeyHorizontalDatum = "Horizontal Datum";
inline constexpr const char* kZoneKeyComputationalEllipsoid = "Computational Ellipsoid";
inline constexpr const char* kZoneKeyVerticalDatum = "Vertical Datum";
inline constexpr const char* kZoneKeyProjection = "Projection";
inline constexpr const char* kZoneKeyShowIn = "Show In";
inline constexpr const char* kZoneKeyShowOut = "Show Out";
inline constexpr const char* kZoneKeyCentralLatitude = "Central Latitude";
inline constexpr const char* kZoneKeyCentralLongitude = "Central Longitude";
inline constexpr const char* kZoneKeyFalseNorthing = "False Northing";
inline constexpr const char* kZoneKeyFalseEasting = "False Easting";
inline constexpr const char* kZoneKeyScaleFactor = "Scale Factor";
inline constexpr const char* kZoneKeyNorthernParallel = "Northern Parallel";
inline constexpr const char* kZoneKeySouthernParallel = "Southern Parallel";
inline constexpr const char* kZoneKeyAzimuth = "Azimuth";
inline constexpr const char* kZoneKeyPositiveLatitudeDirection = "Positive Latitude Direction";
inline constexpr const char* kZoneKeyPositiveLongitudeDirection = "Positive Longitude Direction";
inline constexpr const char* kZoneKeyLinearUnits = "Linear Units";

// The six projections, in the order the zone editor lists them.
inline constexpr const char* kProjectionTransverseMercator = "Transverse Mercator";
inline constexpr const char* kProjectionLambertOneParallel =
    "Lambert Conformal Conic - One Parallel";
inline constexpr const char* kProjectionLambertTwoParallels =
    "Lambert Conformal Conic - Two Parallels";
inline constexpr const char* kProjectionObliqueMercatorHotine = "Oblique Mercator - Hotine";
inline constexpr const char* kProjectionTransverseMercatorNad27 =
    "Transverse Mercator - NAD 27 Equations";
inline constexpr const char* kProjectionLambertNad27 = "Lambert Conformal Conic - NAD 27 Equations";
inline constexpr const char* kZoneProjections[] = {
    kProjectionTransverseMercator,      kProjectionLambertOneParallel,
    kProjectionLambertTwoParallels,     kProjectionObliqueMercatorHotine,
    kProjectionTransverseMercatorNad27, kProjectionLambertNad27};

// The parameter groups of the projections: P1 scale factor, P2 two parallels,
// P3 scale factor and azimuth.  None for a text that names no projection.
enum class ZoneParameterGroup { None, P1, P2, P3 };
ZoneParameterGroup Zones_GET_ParameterGroup(std::string_view projection);
// The keys of a group in the order a save writes them (none for None).
const std::vector<const char*>& Zones_GET_ParameterKeys(ZoneParameterGroup group);

// Coordinate system + "~" + zone, as typed (nothing trimmed).
std::string Zones_MAKE_SectionName(std::string_view coordinateSystem, std::string_view zone);
// The two parts around the first "~", as they stand; false when there is no "~".
bool Zones_SPLIT_SectionName(std::string_view section, std::string& coordinateSystem,
                             std::string& zone);

// The section names in file order (none for a missing file).
std::vector<std::string> Zones_READ_SectionNames();

// One zone as the zone editor holds it.  Every value is the stored text (the
// angles packed "DDD.MMSSssss"), except the two show flags, which are whole numbers.
struct ZoneRecord {
  std::string FullName;
  std::string HorizontalDatum;
  std::string ComputationalEllipsoid;
  std::string VerticalDatum;
  std::string Projection;
  int ShowIn = 1;
  int ShowOut = 1;
  std::string CentralLatitude;
  std::string CentralLongitude;
  std::string FalseNorthing;
  std::string FalseEasting;
  std::string ScaleFactor;
  std::string NorthernParallel;
  std::string SouthernParallel;
  std::string Azimuth;
  std::string PositiveLatitudeDirection = "N";
  std::string PositiveLongitudeDirection = "W";
  std::string LinearUnits = "Meters";
};

// Every key of the section, whatever its projection, with the editor's defaults
// for missing or empty values ("Show In"/"Show Out" that hold no whole number
// read as 1).  A missing section reads as a record of defaults.
ZoneRecord Zones_READ_Zone(std::string_view section);

// Writes the seven common keys, then the keys of the projection's group, in that
// order, in one rewrite of the file; removes nothing (keys of another group stay).
// False, reported to the user, when the file cannot be written.
bool Zones_WRITE_Zone(std::string_view section, const ZoneRecord& zone);

// Removes the zone's section with all its keys.
bool Zones_DELETE_Zone(std::string_view section);

}  // namespace marquill
