/*
 * Maps zones to sections of the zones file and back. A section is named by coordinate system and
 * zone joined with a tilde, and its projection decides which parameter keys belong to it. Reading
 * takes in every parameter field with defaults for absent ones, while writing goes through the
 * projection's parameter group and stores just that group's keys. Nothing is cached: each read,
 * write or delete works on the file itself, so callers see earlier changes.
 */
#include "csdb/zone_db.h"

#include "model/profiles.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/profile_files.h"

namespace marquill {

namespace {

// A missing key and an empty value read alike.
std::string ValueOr(const platform::ProfileFile& file, std::string_view section,
                    std::string_view key, std::string_view defaultValue) {
  std::optional<std::string> value = file.Value(section, key);
  if (!value || value->empty()) return std::string(defaultValue);
  // Returning *value alone would copy the string, since it is part of the optional and not a local
  // of its own; the move avoids that.
  return std::move(*value);
}

}  // namespace

std::string Zones_GET_FilePath() { return platform::ProgramPath(kZonesIni); }

// Compares the exact projection text. An unknown or empty projection falls to None, and such a
// zone is written without any parameters.
ZoneParameterGroup Zones_GET_ParameterGroup(std::string_view projection) {
  if (projection == kProjectionTransverseMercator || projection == kProjectionLambertOneParallel ||
      projection == kProjectionTransverseMercatorNad27) {
    return ZoneParameterGroup::P1;
  }
  if (projection == kProjectionLambertTwoParallels || projection == kProjectionLambertNad27) {
    return ZoneParameterGroup::P2;
  }
  if (projection == kProjectionObliqueMercatorHotine) return ZoneParameterGroup::P3;
  return ZoneParameterGroup::None;
}

// The order here is the order in which Zones_WRITE_Zone passes the entries on. P1 has 8 keys; P2
// trades the scale factor for two parallels and has 9; P3 adds the azimuth to P1's keys and has 9.
// The lists are static, so the returned reference stays valid.
const std::vector<const char*>& Zones_GET_ParameterKeys(ZoneParameterGroup group) {
  static const std::vector<const char*> none;
  static const std::vector<const char*> p1 = {
      kZoneKeyCentralLatitude, kZoneKeyCentralLongitude, kZoneKeyFalseNorthing,
      kZoneKeyFalseEasting, kZoneKeyScaleFactor, kZoneKeyPositiveLatitudeDirection,
      kZoneKeyPositiveLongitudeDirection, kZoneKeyLinearUnits};
  static const std::vector<const char*> p2 = {
      kZoneKeyCentralLatitude, kZoneKeyCentralLongitude, kZoneKeyFalseNorthing,
      kZoneKeyFalseEasting, kZoneKeyNorthernParallel, kZoneKeySouthernParallel,
      kZoneKeyPositiveLatitudeDirection, kZoneKeyPositiveLongitudeDirection, kZoneKeyLinearUnits};
  static const std::vector<const char*> p3 = {
      kZoneKeyCentralLatitude, kZoneKeyCentralLongitude, kZoneKeyFalseNorthing,
      kZoneKeyFalseEasting, kZoneKeyScaleFactor, kZoneKeyAzimuth,
      kZoneKeyPositiveLatitudeDirection, kZoneKeyPositiveLongitudeDirection, kZoneKeyLinearUnits};
  switch (group) {
    case ZoneParameterGroup::P1: return p1;
    case ZoneParameterGroup::P2: return p2;
    case ZoneParameterGroup::P3: return p3;
    case ZoneParameterGroup::None: break;
  }
  return none;
}

// "UTM" and "10 North" give "UTM~10 North". The coordinate system must not contain a tilde itself,
// because the split cuts at the first one; the zone name may.
std::string Zones_MAKE_SectionName(std::string_view coordinateSystem, std::string_view zone) {
  return std::string(coordinateSystem) + "~" + std::string(zone);
}

// "A~B~C" gives "A" and "B~C". Without a tilde both outputs keep their old values. The section
// must not be a view into either output string, as the first assignment would change the text the
// second still reads.
bool Zones_SPLIT_SectionName(std::string_view section, std::string& coordinateSystem,
                             std::string& zone) {
  const std::size_t tilde = section.find('~');
  if (tilde == std::string_view::npos) return false;
  coordinateSystem = section.substr(0, tilde);
  zone = section.substr(tilde + 1);
  return true;
}

std::vector<std::string> Zones_READ_SectionNames() {
  return platform::ReadProfileSectionNames(Zones_GET_FilePath());
}

ZoneRecord Zones_READ_Zone(std::string_view section) {
  // The file is read once and the lambda takes all values from that copy, so one record cannot mix
  // two states of the file.
  const platform::ProfileFile file = platform::ProfileFile::Read(Zones_GET_FilePath());
  const auto text = [&](const char* key, std::string_view defaultValue = {}) {
    return ValueOr(file, section, key, defaultValue);
  };
  ZoneRecord zone;
  zone.FullName = text(kZoneKeyFullName);
  zone.HorizontalDatum = text(kZoneKeyHorizontalDatum);
  zone.ComputationalEllipsoid = text(kZoneKeyComputationalEllipsoid);
  zone.VerticalDatum = text(kZoneKeyVerticalDatum);
  zone.Projection = text(kZoneKeyProjection);
  // A missing or empty key counts as "1", so a zone without these entries has both flags on.
  zone.ShowIn = ToWholeNumber(text(kZoneKeyShowIn, "1"), 1);
  zone.ShowOut = ToWholeNumber(text(kZoneKeyShowOut, "1"), 1);
  // All parameters are read whatever the projection is; those the section does not hold stay
  // empty.
  zone.CentralLatitude = text(kZoneKeyCentralLatitude);
  zone.CentralLongitude = text(kZoneKeyCentralLongitude);
  zone.FalseNorthing = text(kZoneKeyFalseNorthing);
  zone.FalseEasting = text(kZoneKeyFalseEasting);
  zone.ScaleFactor = text(kZoneKeyScaleFactor);
  zone.NorthernParallel = text(kZoneKeyNorthernParallel);
  zone.SouthernParallel = text(kZoneKeySouthernParallel);
  zone.Azimuth = text(kZoneKeyAzimuth);
  // These three get a usable default instead of an empty text: north, west and meters.
  zone.PositiveLatitudeDirection = text(kZoneKeyPositiveLatitudeDirection, "N");
  zone.PositiveLongitudeDirection = text(kZoneKeyPositiveLongitudeDirection, "W");
  zone.LinearUnits = text(kZoneKeyLinearUnits, "Meters");
  return zone;
}

// Seven common entries come first, then those of the projection's group: 15 in all for P1, 16 for
// P2 or P3, 7 for None. The result is that of the profile write, so a failure reaches the caller.
bool Zones_WRITE_Zone(std::string_view section, const ZoneRecord& zone) {
  std::vector<platform::ProfileEntry> entries = {
      {kZoneKeyFullName, zone.FullName},
      {kZoneKeyHorizontalDatum, zone.HorizontalDatum},
      {kZoneKeyComputationalEllipsoid, zone.ComputationalEllipsoid},
      {kZoneKeyVerticalDatum, zone.VerticalDatum},
      {kZoneKeyProjection, zone.Projection},
      {kZoneKeyShowIn, platform::FormatInteger(zone.ShowIn)},
      {kZoneKeyShowOut, platform::FormatInteger(zone.ShowOut)},
  };
  // The explicit reference return type keeps the lambda from copying the string it picks.
  const auto valueOf = [&zone](std::string_view key) -> const std::string& {
    if (key == kZoneKeyCentralLatitude) return zone.CentralLatitude;
    if (key == kZoneKeyCentralLongitude) return zone.CentralLongitude;
    if (key == kZoneKeyFalseNorthing) return zone.FalseNorthing;
    if (key == kZoneKeyFalseEasting) return zone.FalseEasting;
    if (key == kZoneKeyScaleFactor) return zone.ScaleFactor;
    if (key == kZoneKeyNorthernParallel) return zone.NorthernParallel;
    if (key == kZoneKeySouthernParallel) return zone.SouthernParallel;
    if (key == kZoneKeyAzimuth) return zone.Azimuth;
    if (key == kZoneKeyPositiveLatitudeDirection) return zone.PositiveLatitudeDirection;
    if (key == kZoneKeyPositiveLongitudeDirection) return zone.PositiveLongitudeDirection;
    // Any key not named above ends here. A key newly added to a parameter group needs its own line
    // in this lambda, or it would be stored with the linear units as its value.
    return zone.LinearUnits;
  };
  // The group is taken from the record being written, so after a change of projection the new
  // group's keys are the ones sent.
  for (const char* key : Zones_GET_ParameterKeys(Zones_GET_ParameterGroup(zone.Projection))) {
    entries.push_back({key, valueOf(key)});
  }
  return platform::WriteProfileValues(Zones_GET_FilePath(), section, entries);
}

bool Zones_DELETE_Zone(std::string_view section) {
  return platform::DeleteProfileSection(Zones_GET_FilePath(), section);
}

}  // namespace marquill
