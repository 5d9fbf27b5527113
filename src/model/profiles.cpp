/*
 * Reads and writes profile values through the platform layer, and finds a zone's section and
 * default values in zones.ini. Section names travel either as a list or as one string with a NUL
 * after each name, which the split turns back into a list. The section search compares codes cut
 * from both halves of a name, whereas the defaults lookup joins the halves it is given unchanged,
 * so a caller holding only codes needs the search.
 */
#include "model/profiles.h"

#include <cmath>
#include <limits>
#include <optional>

#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/profile_files.h"
#include "platform/text_case.h"

namespace marquill {

namespace {

// The code of a name half: its text before the first "-", without blanks, in
// capitals; nothing when the half has no "-".
bool CodeOf(std::string_view half, std::string& code) {
  // Without a "-" the caller's string keeps its earlier content, so the result must be tested
  // before the code is read.
  const std::size_t dash = half.find('-');
  if (dash == std::string_view::npos) return false;
  code = platform::ToUpper1252(platform::TrimSpaces(half.substr(0, dash)));
  return true;
}

}  // namespace

std::string READ_IniValue(const std::string& file, std::string_view section, std::string_view key,
                          std::string_view defaultValue) {
  std::optional<std::string> value = platform::ReadProfileValue(file, section, key);
  if (!value || value->empty()) return std::string(defaultValue);
  return std::move(*value);
}

std::int32_t WRITE_IniValue(const std::string& file, std::string_view section, std::string_view key,
                            std::string_view value) {
  return platform::WriteProfileValue(file, section, key, value) ? 1 : 0;
}

std::string READ_IniSectionNames(const std::string& file) {
  std::string names;
  for (const std::string& name : platform::ReadProfileSectionNames(file)) {
    names += name;
    names.push_back('\0');
  }
  return names;
}

std::vector<std::string> SPLIT_IniSectionNames(std::string_view names) {
  std::vector<std::string> list;
  std::size_t start = 0;
  for (std::size_t zero = names.find('\0'); zero != std::string_view::npos;
       zero = names.find('\0', start)) {
    list.emplace_back(names.substr(start, zero - start));
    start = zero + 1;
  }
  // A last name that lacks its NUL is still taken; after a final NUL `start` equals the size and
  // nothing is added.
  if (start < names.size()) list.emplace_back(names.substr(start));
  return list;
}

int ToWholeNumber(std::string_view text, int fallback) {
  const std::optional<double> value = platform::ParseNumber(text);
  if (!value || *value != std::trunc(*value)) return fallback;
  // Tested while still a double, because casting a value outside int's range is undefined:
  // 3000000000 gives the fallback.
  if (*value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max()) {
    return fallback;
  }
  return static_cast<int>(*value);
}

void GET_ZoneDefaults(std::string_view coordinateSystem, std::string_view zone,
                      std::string& horizontalDatum, std::string& verticalDatum,
                      std::string& linearUnits) {
  const std::string section = std::string(coordinateSystem) + "~" + std::string(zone);
  const platform::ProfileFile file = platform::ProfileFile::Read(platform::ProgramPath(kZonesIni));
  // All three outputs are overwritten even when the section is missing, so a caller's earlier
  // values do not survive.
  horizontalDatum = file.Value(section, "Horizontal Datum").value_or("");
  verticalDatum = file.Value(section, "Vertical Datum").value_or("");
  linearUnits = file.Value(section, "Linear Units").value_or("");
}

std::string FIND_ZoneSection(std::string_view coordinateSystem, std::string_view zone) {
  return FIND_ZoneSection(platform::ReadProfileSectionNames(platform::ProgramPath(kZonesIni)),
                          coordinateSystem, zone);
}

std::string FIND_ZoneSection(const std::vector<std::string>& sectionNames,
                             std::string_view coordinateSystem, std::string_view zone) {
  const std::string wantedSystem = platform::ToUpper1252(platform::TrimSpaces(coordinateSystem));
  const std::string wantedZone = platform::ToUpper1252(platform::TrimSpaces(zone));
  std::string systemCode;
  std::string zoneCode;
  for (const std::string& name : sectionNames) {
    const std::size_t tilde = name.find('~');
    if (tilde == std::string::npos) continue;
    const std::string_view whole = name;
    // The order matters: each code is compared only after CodeOf has filled it, as both strings
    // are reused from name to name. "tx83-Texas~4204-South" is found by "TX83" and "4204", and is
    // returned with its spelling unchanged.
    if (CodeOf(whole.substr(tilde + 1), zoneCode) && zoneCode == wantedZone &&
        CodeOf(whole.substr(0, tilde), systemCode) && systemCode == wantedSystem) {
      return name;
    }
  }
  return {};
}

}  // namespace marquill
