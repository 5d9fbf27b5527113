#include "model/distances.h"

#include "model/survey_records.h"

namespace marquill {

namespace {

// Factors of the original library, kept to the bit so that stored results repeat.
// 1200/3937 m is the U.S. survey foot and 0.3048 m the international foot; the
// meter-to-international-foot factor is cut to nine decimals and the foot-to-foot
// ratios rounded to six, so a conversion there and back is not exactly the identity.
constexpr double kMetersToUSFeet = 3.2808333333333333;
constexpr double kMetersToIntlFeet = 3.280839895;
constexpr double kUSFeetToMeters = 0.3048006096012192;
constexpr double kUSFeetToIntlFeet = 1.000002;
constexpr double kIntlFeetToMeters = 0.3048;
constexpr double kIntlFeetToUSFeet = 0.999998;

enum class Unit { Meters, USFeet, IntlFeet, Unknown };

Unit UnitOf(std::string_view text) {
  if (text == kUnitMeters || text == kUnitCodeMeters) return Unit::Meters;
  if (text == kUnitUSSurveyFeet || text == kUnitCodeUSSurveyFeet) return Unit::USFeet;
  if (text == kUnitInternationalFeet || text == kUnitCodeInternationalFeet) return Unit::IntlFeet;
  return Unit::Unknown;
}

// Factor from the row unit to the column unit.
constexpr double kFactor[3][3] = {
    {1.0, kMetersToUSFeet, kMetersToIntlFeet},
    {kUSFeetToMeters, 1.0, kUSFeetToIntlFeet},
    {kIntlFeetToMeters, kIntlFeetToUSFeet, 1.0},
};

}  // namespace

double Distances_CONVERT_Units(double value, std::string_view fromUnits, std::string_view toUnits) {
  if (toUnits == fromUnits) return value;
  if (value == NoValue) return NoValue;
  const Unit from = UnitOf(fromUnits);
  if (from == Unit::Unknown) return value;
  const Unit to = UnitOf(toUnits);
  if (to == Unit::Unknown) return NoValue;
  if (from == to) return value;
  return value * kFactor[static_cast<int>(from)][static_cast<int>(to)];
}

LengthConversion::LengthConversion(std::string_view fromUnits, std::string_view toUnits) {
  // Distances_CONVERT_Units's cases: a value that comes back unchanged (NoValue
  // too), NoValue whatever the value, or a factor that leaves NoValue alone.
  if (toUnits == fromUnits) return;
  const Unit from = UnitOf(fromUnits);
  if (from == Unit::Unknown) return;
  const Unit to = UnitOf(toUnits);
  if (to == Unit::Unknown) {
    kind_ = Kind::Nothing;
  } else if (from != to) {
    kind_ = Kind::Scale;
    factor_ = kFactor[static_cast<int>(from)][static_cast<int>(to)];
  }
}

bool Distances_IS_Unit(std::string_view units) {
  return UnitOf(units) != Unit::Unknown;
}

}  // namespace marquill
