#pragma once
// Lengths: meters, U.S. survey feet and international feet.

#include <string>
#include <string_view>

#include "model/survey_records.h"
#include "model/unit_name.h"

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

// Distances_CONVERT_Units from one unit to another with the names looked at
// once, for loops over many values in the same units; the same value to the bit.
class LengthConversion {
 public:
  LengthConversion() = default;  // leaves every value as it is
  LengthConversion(std::string_view fromUnits, std::string_view toUnits);
  double operator()(double value) const {
    switch (kind_) {
      case Kind::Same: return value;
      case Kind::Nothing: return NoValue;
      case Kind::Scale: break;
    }
    return value == NoValue ? NoValue : value * factor_;
  }

 private:
  enum class Kind { Same, Nothing, Scale };
  Kind kind_ = Kind::Same;
  double factor_ = 1.0;
};

// LengthConversion to one unit from each point's own units, looked up again only
// when a point's units are not the last point's: the points of a run nearly
// always share them.
class LengthConversionTo {
 public:
  explicit LengthConversionTo(std::string_view toUnits) : to_(toUnits) {}
  const LengthConversion& From(const UnitName& fromUnits) {
    if (!known_ || !(fromUnits == from_)) {
      from_ = fromUnits;
      conversion_ = LengthConversion(from_, to_);
      known_ = true;
    }
    return conversion_;
  }

 private:
  std::string to_;
  UnitName from_;
  LengthConversion conversion_;
  bool known_ = false;
};

}  // namespace marquill
