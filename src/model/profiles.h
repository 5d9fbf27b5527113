#pragma once
// Access to the profile (.ini) files of the program folder: the coordinate-system
// database (zones.ini, datums.ini, ellipsoids.ini) and the ASCII layouts, and the
// two zone lookups of the conversion dialogs and stages.  Every call reads the
// file afresh; nothing is cached.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace marquill {

// The database files, in the program folder (platform::ProgramPath).
inline constexpr const char* kZonesIni = "zones.ini";
inline constexpr const char* kDatumsIni = "datums.ini";
inline constexpr const char* kEllipsoidsIni = "ellipsoids.ini";

// The key's value, or `defaultValue` when the file, the section or the key is
// missing or the value is empty.  Values are read whole, however long.
std::string READ_IniValue(const std::string& file, std::string_view section, std::string_view key,
                          std::string_view defaultValue);

// Writes the key (creating file, section and key as needed); non-zero on success.
// A write that cannot be done has been reported to the user, naming the file.
std::int32_t WRITE_IniValue(const std::string& file, std::string_view section,
                            std::string_view key, std::string_view value);

// All section names of the file in file order, each followed by the zero
// character; empty for a missing file or a file without sections.  There is no
// limit on how many names come back.
std::string READ_IniSectionNames(const std::string& file);

// The names of READ_IniSectionNames as a list (the empty text after the last
// zero character is not a name).
std::vector<std::string> SPLIT_IniSectionNames(std::string_view names);

// The whole number a stored value holds ("1", " 0 ", "1.0"), or `fallback` when it
// holds none (empty, "yes", "0.5", out of range).
int ToWholeNumber(std::string_view text, int fallback);

// "Horizontal Datum", "Vertical Datum" and "Linear Units" of the zones.ini section
// coordinate system + "~" + zone (exactly as passed); empty where missing.
void GET_ZoneDefaults(std::string_view coordinateSystem, std::string_view zone,
                      std::string& horizontalDatum, std::string& verticalDatum,
                      std::string& linearUnits);

// The first zones.ini section whose coordinate-system and zone codes (the text
// before the first "-" of each half of the name, without blanks, in capitals)
// equal the given ones (without blanks, in capitals); empty when none does.
// Names without "~" or without a "-" in either half never match.
std::string FIND_ZoneSection(std::string_view coordinateSystem, std::string_view zone);
// The same among the section names of a zones.ini already read.
std::string FIND_ZoneSection(const std::vector<std::string>& sectionNames,
                             std::string_view coordinateSystem, std::string_view zone);

}  // namespace marquill
