#pragma once
// zones.ini, the zones of the coordinate-system database: one section per zone,
// named by its coordinate system, "~" and its short name; a coordinate system has
// no record of its own.  The zone editor writes it; the pick lists, the grid stages
// and the coordinate computation job read it.

#include <string>
#include <string_view>
#include <vector>

#include "model/cs_database_keys.h"

namespace marquill {

// The file in the program folder.
std::string Zones_GET_FilePath();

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
