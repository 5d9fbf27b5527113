#pragma once
// Lengths: meters, U.S. survey feet and international feet.

#include <string_view>

namespace marquill {

// Long names, as records and pick lists hold them, in pick-list order ...
inline constexpr const char* kUnitMeters = "Meters";
inline constexpr const char* kUnitUSSurveyFeet = "U.S. Survey Feet";
inline constexpr const char* kUnitInternationalFeet = "International Feet";
// ... and the one-letter codes of tagged files.
inline constexpr const char* kUnitCodeMeters = "M";
inline constexpr const char* kUnitCodeUSSurveyFeet = "F";
inline constexpr const char* kUnitCodeInternationalFeet = "I";

// The value in `toUnits`.  A source unit that is no length unit means the value is
// already in the target unit (it comes back unchanged); a known source unit with a
// target that is no length unit gives NoValue.  Names and codes compare exactly.
double Distances_CONVERT_Units(double value, std::string_view fromUnits, std::string_view toUnits);

// Whether the text is a length unit name or code, exactly.
bool Distances_IS_Unit(std::string_view units);

}  // namespace marquill
