#include "model/angles.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "model/survey_records.h"
#include "platform/messages.h"
#include "platform/numbers.h"

namespace marquill {

namespace {

using platform::FormatFixed;
using platform::FormatGeneral;
using platform::ParseNumber;

constexpr const char* kInvalidAngleTitle = "Invalid Angle";
constexpr const char* kNoValueText = "-99999";

// Formatting works with up to this many decimals: beyond 15 significant digits a
// double has nothing more to say.
constexpr int kMaxDecimals = 15;

enum class AnglePart { Degrees, Minutes, Seconds };

double InvalidAngle(std::string_view shown, AnglePart part) {
  std::string text = "Invalid Angle '" + std::string(shown);
  switch (part) {
    case AnglePart::Degrees:
      text += "'. Degrees portion must be a number.";
      break;
    case AnglePart::Minutes:
      text += "'. Minutes portion must be positive and not exceed 59.";
      break;
    case AnglePart::Seconds:
      text += "'. Seconds portion must be positive and not exceed 59.9999999999999.";
      break;
  }
  platform::MsgBox(text, platform::Buttons::OK, platform::Icon::Exclamation, kInvalidAngleTitle);
  return NoValue;
}

// The first three blank-separated parts of a text (further parts are never read)
// and how many parts there are, counting up to three.
struct BlankParts {
  std::string_view part[3];
  std::size_t count = 0;
  std::size_t size() const { return count; }
  std::string_view operator[](std::size_t i) const { return part[i]; }
};

BlankParts SplitAtBlanks(std::string_view text) {
  BlankParts parts;
  std::size_t start = 0;
  while (parts.count < 3) {
    const std::size_t blank = text.find(' ', start);
    parts.part[parts.count++] =
        text.substr(start, blank == std::string_view::npos ? text.npos : blank - start);
    if (blank == std::string_view::npos) break;
    start = blank + 1;
  }
  return parts;
}

// A whole-number part: the nearest whole number, halves to even.
std::optional<double> WholeNumber(std::string_view part) {
  std::optional<double> value = ParseNumber(part);
  if (!value) return std::nullopt;
  return platform::RoundHalfEven(*value);
}

int ClampDecimals(int decimals) {
  return decimals < 0 ? 0 : (decimals > kMaxDecimals ? kMaxDecimals : decimals);
}

// A whole number as FormatFixed writes it with no decimals, without the detour
// through decimal digits while it fits in 15 of them.
std::string WholeText(double whole) {
  if (std::fabs(whole) < 1e15) return platform::FormatInteger(static_cast<std::int64_t>(whole));
  return FormatFixed(whole, 0);
}

// At least two digits before the point ("05.1200"); the point stays when there
// are no decimals ("15.").
std::string TwoDigitFixed(std::string text, int decimals) {
  const std::size_t point = text.find('.');
  const std::size_t intDigits = point == std::string::npos ? text.size() : point;
  if (intDigits < 2) text.insert(0, 2 - intDigits, '0');
  if (decimals == 0) text += ".";
  return text;
}

std::string TwoDigits(double whole) {
  std::string text = WholeText(whole);
  if (text.size() < 2) text.insert(0, 2 - text.size(), '0');
  return text;
}

// Degrees (and minutes) of the angle after it has been rounded to `decimals` + 4
// decimals of a degree, as the formatters start.
struct RoundedDegrees {
  bool negative;
  double degrees;  // absolute value
};

RoundedDegrees RoundForFormatting(double radians, int decimals) {
  // What the decimal degrees formatter writes, as a number.
  const double degrees = radians == NoValue ? -99999.0
                                            : platform::ValueOfFixed(radians * kRadiansToDegrees,
                                                                     ClampDecimals(decimals + 4))
                                                  .value_or(0.0);
  return {degrees < 0, std::fabs(degrees)};
}

// Checked degrees (without sign), minutes and seconds as radians.
double DmsToRadians(bool negative, double degrees, double minutes, double seconds) {
  // The decimal degrees are taken at their 15-digit value, as they always have
  // been by going through their text.
  const double decimalDegrees = (minutes / 60 + degrees) + seconds / 3600;
  const std::optional<double> degrees15 = platform::ValueOfGeneral(decimalDegrees);
  const double radians = degrees15 ? *degrees15 * kDegreesToRadians : NoValue;
  return negative ? -radians : radians;
}

}  // namespace

// The blank-separated parsers read the angle without the spaces and tabs around
// it, so that a tab before the sign keeps the sign, and show it so in a message.

double Angles_PARSE_DMS(std::string_view text) {
  text = platform::TrimBlanks(text);
  const BlankParts parts = SplitAtBlanks(text);

  const std::optional<double> wholeDegrees = WholeNumber(parts[0]);
  if (!wholeDegrees) return InvalidAngle(text, AnglePart::Degrees);
  // The sign is read from the text, so that "-0 30 00" is negative.
  const bool negative = !parts[0].empty() && parts[0].front() == '-';
  const double degrees = std::fabs(*wholeDegrees);

  double minutes = 0.0;
  if (parts.size() > 1) {
    const std::optional<double> value = WholeNumber(parts[1]);
    if (!value) return InvalidAngle(text, AnglePart::Minutes);
    minutes = *value;
  }
  if (minutes < 0 || minutes > 59) return InvalidAngle(text, AnglePart::Minutes);
  double seconds = 0.0;
  if (parts.size() > 2) {
    const std::optional<double> value = ParseNumber(parts[2]);
    if (!value) return InvalidAngle(text, AnglePart::Seconds);
    seconds = *value;
  }
  if (seconds < 0 || seconds > kLargestSeconds) return InvalidAngle(text, AnglePart::Seconds);

  return DmsToRadians(negative, degrees, minutes, seconds);
}

double Angles_PARSE_DM(std::string_view text) {
  text = platform::TrimBlanks(text);
  const BlankParts parts = SplitAtBlanks(text);
  if (!WholeNumber(parts[0])) return InvalidAngle(text, AnglePart::Degrees);

  double minutes = 0.0;
  if (parts.size() > 1) {
    const std::optional<double> value = ParseNumber(parts[1]);
    if (!value) return InvalidAngle(text, AnglePart::Minutes);
    minutes = *value;
  }
  const double wholeMinutes = std::trunc(minutes);
  const double seconds = (minutes - wholeMinutes) * 60;
  if (wholeMinutes < 0 || wholeMinutes > 59) return InvalidAngle(text, AnglePart::Minutes);
  if (seconds < 0 || seconds > kLargestSeconds) return InvalidAngle(text, AnglePart::Seconds);

  return Angles_PARSE_DMS(std::string(parts[0]) + " " + FormatGeneral(wholeMinutes) + " " +
                          FormatGeneral(seconds));
}

std::optional<double> ReadPlainPackedDMS(std::string_view text) {
  text = platform::TrimBlanks(text);
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  std::size_t at = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) ++at;

  // Up to 15 figures of degrees and of seconds, so that each is an exact whole
  // number before the seconds' one division, as the general number reader has it.
  constexpr std::size_t kFigures = 15;
  const std::size_t degreesAt = at;
  std::uint64_t degrees = 0;
  for (; at < text.size() && isDigit(text[at]); ++at) {
    if (at - degreesAt == kFigures) return std::nullopt;
    degrees = degrees * 10 + static_cast<std::uint64_t>(text[at] - '0');
  }
  if (at == degreesAt || at == text.size() || text[at] != '.') return std::nullopt;
  const std::string_view after = text.substr(at + 1);
  if (after.size() > kFigures + 2) return std::nullopt;
  std::uint64_t secondsFigures = 0;
  for (std::size_t i = 0; i < after.size(); ++i) {
    if (!isDigit(after[i])) return std::nullopt;
    if (i >= 2) secondsFigures = secondsFigures * 10 + static_cast<std::uint64_t>(after[i] - '0');
  }

  // One figure after the point counts as tens of minutes; a third figure alone
  // is not yet seconds.
  double minutes = 0;
  if (after.size() == 1) minutes = (after[0] - '0') * 10;
  if (after.size() >= 2) minutes = (after[0] - '0') * 10 + (after[1] - '0');
  double seconds = 0;
  if (after.size() >= 4) {
    constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3,  1e4,  1e5,  1e6,
                                       1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13};
    seconds = static_cast<double>(secondsFigures) / kPowersOfTen[after.size() - 4];
  }
  if (minutes > 59 || seconds > kLargestSeconds) return std::nullopt;
  return DmsToRadians(negative, static_cast<double>(degrees), minutes, seconds);
}

double Angles_PARSE_PackedDMS(std::string_view text) {
  if (const std::optional<double> plain = ReadPlainPackedDMS(text)) return *plain;
  text = platform::TrimBlanks(text);
  const std::size_t point = text.find('.');
  if (point == std::string_view::npos) {
    if (!WholeNumber(text)) return InvalidAngle(text, AnglePart::Degrees);
    return Angles_PARSE_DMS(std::string(text) + " 0 0");
  }

  // Nothing (or a lone sign) before the point means 0 degrees, keeping the sign.
  std::string degreesText(text.substr(0, point));
  if (degreesText.empty() || degreesText == "+" || degreesText == "-") degreesText += "0";
  const std::optional<double> wholeDegrees = WholeNumber(degreesText);
  if (!wholeDegrees) return InvalidAngle(text, AnglePart::Degrees);

  const std::string_view after = text.substr(point + 1);
  double minutes = 0.0;
  if (!after.empty()) {
    const std::optional<double> value = WholeNumber(after.substr(0, 2));
    if (!value || after.substr(0, 2).find_first_not_of("0123456789") != std::string_view::npos)
      return InvalidAngle(text, AnglePart::Minutes);
    // One digit after the point counts as tens of minutes: 45.3 is 45 30.
    minutes = after.size() == 1 ? *value * 10 : *value;
  }
  std::string secondsText = "0";
  double seconds = 0.0;
  if (after.size() >= 4) {
    secondsText = std::string(after.substr(2, 2)) + "." + std::string(after.substr(4));
    const std::optional<double> value = ParseNumber(secondsText);
    if (!value || after.substr(2).find_first_not_of("0123456789") != std::string_view::npos)
      return InvalidAngle(text, AnglePart::Seconds);
    seconds = *value;
  }
  if (minutes < 0 || minutes > 59) return InvalidAngle(text, AnglePart::Minutes);
  if (seconds < 0 || seconds > kLargestSeconds) return InvalidAngle(text, AnglePart::Seconds);

  // Degrees with a blank in them fall apart in the DMS parser, which then tells
  // the user; any other text gives what the DMS parser would give for its parts.
  if (degreesText.find(' ') != std::string::npos)
    return Angles_PARSE_DMS(degreesText + " " + FormatGeneral(minutes) + " " + secondsText);
  const bool negative = degreesText.front() == '-';
  return DmsToRadians(negative, std::fabs(*wholeDegrees), minutes, seconds);
}

double Angles_PARSE_DecimalDegrees(std::string_view text) {
  const std::optional<double> degrees = ParseNumber(text);
  if (!degrees) return NoValue;
  return *degrees * kDegreesToRadians;
}

double Angles_PARSE_ByFormat(std::string_view text, std::string_view formatName) {
  if (formatName == kAngleFormatDMS) return Angles_PARSE_DMS(text);
  if (formatName == kAngleFormatPackedDMS) return Angles_PARSE_PackedDMS(text);
  if (formatName == kAngleFormatDecimalDegrees) return Angles_PARSE_DecimalDegrees(text);
  if (formatName == kAngleFormatDM) return Angles_PARSE_DM(text);
  platform::MsgBox("Unknown Angular Format. Can not convert angle to radians.",
                   platform::Buttons::OK, platform::Icon::Exclamation, "Invalid Angular Format");
  return NoValue;
}

std::string Angles_FORMAT_DecimalDegrees(double radians, int decimals, bool withSymbols) {
  if (radians == NoValue) return kNoValueText;
  std::string text = FormatFixed(radians * kRadiansToDegrees, ClampDecimals(decimals));
  if (withSymbols) text += kDegreeSign;
  return text;
}

namespace {

// The degrees, minutes and seconds as the DMS formatter writes them, the seconds
// with at least two digits before the point and the point kept without decimals.
struct DmsTexts {
  bool negative = false;
  std::string degrees;
  std::string minutes;
  std::string seconds;

  std::string Joined(bool withSymbols) const {
    std::string text = negative ? "-" : "";
    text += degrees;
    if (withSymbols) text += kDegreeSign;
    text += ' ';
    text += minutes;
    if (withSymbols) text += '\'';
    text += ' ';
    text += seconds;
    if (withSymbols) text += '"';
    return text;
  }
};

// An angle's whole degrees and minutes and its seconds as written (FormatFixed's
// text), after the carries.
struct DmsValues {
  bool negative = false;
  double degrees = 0;
  double minutes = 0;
  std::string seconds;

  DmsTexts Texts(int decimals) const {
    return {negative, WholeText(degrees), TwoDigits(minutes), TwoDigitFixed(seconds, decimals)};
  }
};

// Nothing for an angle that has no such values; a value that comes out of range
// is reported as the formatter would write it, with or without symbols.
std::optional<DmsValues> DmsValuesOf(double radians, int decimals, bool withSymbols) {
  if (radians == NoValue || !std::isfinite(radians)) return std::nullopt;
  const RoundedDegrees rounded = RoundForFormatting(radians, decimals);

  double wholeDegrees = std::trunc(rounded.degrees);
  const double minutes = (rounded.degrees - wholeDegrees) * 60;
  double wholeMinutes = std::trunc(minutes);
  double seconds = (minutes - wholeMinutes) * 60;

  // The seconds as written, and their value as written, which the carry and the
  // check go by.
  double secondsWritten = 0;
  std::string secondsText = platform::FormatRounded(seconds, decimals, secondsWritten);
  if (secondsWritten >= 60) {
    seconds -= 60;
    if (seconds < 0) seconds = 0;
    wholeMinutes += 1;
    secondsText = platform::FormatRounded(seconds, decimals, secondsWritten);
  }
  if (wholeMinutes >= 60) {
    wholeMinutes -= 60;
    wholeDegrees += 1;
  }

  DmsValues values{rounded.negative, wholeDegrees, wholeMinutes, std::move(secondsText)};
  if (wholeMinutes < 0 || wholeMinutes > 59) {
    InvalidAngle(values.Texts(decimals).Joined(withSymbols), AnglePart::Minutes);
    return std::nullopt;
  }
  if (seconds < 0 || secondsWritten > kLargestSeconds) {
    InvalidAngle(values.Texts(decimals).Joined(withSymbols), AnglePart::Seconds);
    return std::nullopt;
  }
  return values;
}

}  // namespace

std::string Angles_FORMAT_DMS(double radians, int decimals, bool withSymbols) {
  decimals = ClampDecimals(decimals);
  const std::optional<DmsValues> values = DmsValuesOf(radians, decimals, withSymbols);
  return values ? values->Texts(decimals).Joined(withSymbols) : kNoValueText;
}

namespace {

using platform::kPowersOfTen;

// The packed text of the angles every writer gives, computed as DmsValuesOf
// computes them but with the seconds as a whole number of their last decimal:
// the degrees with the minutes and seconds for decimals, `units` of the last of
// `figures` decimals.  False for any angle that takes the general way: no value,
// too large for whole numbers, or out of range after rounding (which the general
// way tells the user about).
struct UsualPackedDMS {
  bool negative = false;
  std::uint64_t units = 0;
  int figures = 0;
};

bool ToUsualPackedDMS(double radians, int decimals, UsualPackedDMS& packed) {
  if (radians == NoValue || !std::isfinite(radians)) return false;
  platform::FixedUnits rounded;
  if (!platform::ToFixedUnits(radians * kRadiansToDegrees, ClampDecimals(decimals + 4), rounded)) {
    return false;
  }
  const bool negative = rounded.value < 0;
  const double degrees = std::fabs(rounded.value);
  double wholeDegrees = std::trunc(degrees);
  const double minutes = (degrees - wholeDegrees) * 60;
  double wholeMinutes = std::trunc(minutes);
  double seconds = (minutes - wholeMinutes) * 60;
  platform::FixedUnits written;
  if (!platform::ToFixedUnits(seconds, decimals, written)) return false;
  if (written.value >= 60) {
    seconds -= 60;
    if (seconds < 0) seconds = 0;
    wholeMinutes += 1;
    if (!platform::ToFixedUnits(seconds, decimals, written)) return false;
  }
  if (wholeMinutes >= 60) {
    wholeMinutes -= 60;
    wholeDegrees += 1;
  }
  if (wholeMinutes < 0 || wholeMinutes > 59 || seconds < 0 || written.value > kLargestSeconds ||
      !(wholeDegrees < 1e15)) {
    return false;
  }

  // The minutes and seconds are the decimals of the degrees, the seconds below 60
  // with two figures before their left-out point: one fixed-point number, when
  // it fits in 64 bits.
  const int figures = decimals + 4;
  const std::uint64_t scale = kPowersOfTen[figures];
  const auto whole = static_cast<std::uint64_t>(wholeDegrees);
  if (whole >= (~std::uint64_t{0} / scale) - 1) return false;
  const std::uint64_t fraction =
      static_cast<std::uint64_t>(wholeMinutes) * kPowersOfTen[decimals + 2] + written.units;
  packed = {negative, whole * scale + fraction, figures};
  return true;
}

// AppendPackedDMS the general way.
void AppendUnusualPackedDMS(std::string& text, double radians, int decimals) {
  const std::optional<DmsValues> values = DmsValuesOf(radians, decimals, false);
  if (!values) {
    text += kNoValueText;
    return;
  }
  if (values->negative) text += '-';
  text += WholeText(values->degrees);
  text += '.';
  const int minutes = static_cast<int>(values->minutes);  // 0 to 59 here
  text += static_cast<char>('0' + minutes / 10);
  text += static_cast<char>('0' + minutes % 10);
  const std::string& seconds = values->seconds;
  const std::size_t point = seconds.find('.');
  if ((point == std::string::npos ? seconds.size() : point) < 2) text += '0';
  for (const char c : seconds) {
    if (c != '.') text += c;
  }
}

}  // namespace

// "DDD.MMSSssss": the DMS texts run together, the seconds' point left out, laid
// out in place.
void AppendPackedDMS(std::string& text, double radians, int decimals) {
  decimals = ClampDecimals(decimals);
  if (UsualPackedDMS packed; ToUsualPackedDMS(radians, decimals, packed)) {
    platform::AppendFixedUnits(text, packed.negative, packed.units, packed.figures);
    return;
  }
  AppendUnusualPackedDMS(text, radians, decimals);
}

char* PutPackedDMS(char* out, double radians, int decimals) {
  decimals = ClampDecimals(decimals);
  if (UsualPackedDMS packed; ToUsualPackedDMS(radians, decimals, packed)) {
    return platform::PutFixedUnits(out, packed.negative, packed.units, packed.figures);
  }
  std::string text;
  AppendUnusualPackedDMS(text, radians, decimals);
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

std::string Angles_FORMAT_PackedDMS(double radians, int decimals) {
  std::string text;
  AppendPackedDMS(text, radians, decimals);
  return text;
}

std::string Angles_FORMAT_DM(double radians, int decimals, bool withSymbols) {
  if (radians == NoValue || !std::isfinite(radians)) return kNoValueText;
  decimals = ClampDecimals(decimals);
  const RoundedDegrees rounded = RoundForFormatting(radians, decimals);

  double wholeDegrees = std::trunc(rounded.degrees);
  double minutes = (rounded.degrees - wholeDegrees) * 60;
  if (platform::RoundHalfAway(minutes, decimals) >= 60) {
    minutes -= 60;
    if (minutes < 0) minutes = 0;
    wholeDegrees += 1;
  }

  std::string text = rounded.negative ? "-" : "";
  text += FormatFixed(wholeDegrees, 0);
  if (withSymbols) text += kDegreeSign;
  text += " " + TwoDigitFixed(FormatFixed(minutes, decimals), decimals);
  if (withSymbols) text += "'";
  return text;
}

double Angles_CONVERT_Direction(double radians, std::string_view fromDirection,
                                std::string_view toDirection) {
  if (radians == NoValue) return NoValue;
  double a = radians;
  if (fromDirection == "-W") {
    a = -a;
    fromDirection = "W";
  }
  if (fromDirection == "N" || fromDirection == "S") {
    if (toDirection == fromDirection) return a;
    if (toDirection == "N" || toDirection == "S") return -a;
    return NoValue;
  }
  if (fromDirection != "E" && fromDirection != "W") return NoValue;

  // Longitudes are normalised once into the positive turn of their own convention.
  if (a < 0) a += kFullTurn;
  if (toDirection == fromDirection) return a;
  if (toDirection == "E" || toDirection == "W") return kFullTurn - a;
  if (toDirection == "-W") return fromDirection == "W" ? -a : a - kFullTurn;
  return NoValue;
}

}  // namespace marquill
