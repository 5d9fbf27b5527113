#pragma once
// Angles: radians inside every record, text in one of four formats outside.
// The parsers tell the user about a bad angle themselves and give NoValue.

#include <optional>
#include <string>
#include <string_view>

namespace marquill {

// The four angle formats, in the order the units pick list shows them.
inline constexpr const char* kAngleFormatDMS = "DDD MM SS.ssss";
inline constexpr const char* kAngleFormatPackedDMS = "DDD.MMSSssss";
inline constexpr const char* kAngleFormatDecimalDegrees = "DDD.dddddd";
inline constexpr const char* kAngleFormatDM = "DDD MM.mmmm";

// Whether `name` is one of the four formats.
inline bool IsAngleFormat(std::string_view name) {
  return name == kAngleFormatDMS || name == kAngleFormatPackedDMS ||
         name == kAngleFormatDecimalDegrees || name == kAngleFormatDM;
}

// Conversion constants of the original library, kept to the bit: its degree
// factor lies slightly below the correctly rounded pi/180, its radian factor
// slightly above 180/pi, and its full turn is 2 pi cut to 15 digits.  Results
// stored in users' files were computed with these.
inline constexpr double kDegreesToRadians = 0.017453292519943278;
inline constexpr double kRadiansToDegrees = 57.29577951308238;
inline constexpr double kFullTurn = 6.28318530717958;
inline constexpr double kLargestSeconds = 59.9999999999999;

// Degree sign of the Western code page (byte 176).
inline constexpr const char* kDegreeSign = "\xB0";

double Angles_PARSE_DMS(std::string_view text);
double Angles_PARSE_DM(std::string_view text);
double Angles_PARSE_PackedDMS(std::string_view text);
// Angles_PARSE_PackedDMS's value for the plain form the writers give, a sign,
// degrees, the point and nothing but digits after it, with minutes and seconds
// in range; nothing for any other text, which the full parser then takes (and
// tells the user about).  A text of the plain form is always numeric.
std::optional<double> ReadPlainPackedDMS(std::string_view text);
double Angles_PARSE_DecimalDegrees(std::string_view text);  // silent on failure
double Angles_PARSE_ByFormat(std::string_view text, std::string_view formatName);

std::string Angles_FORMAT_DMS(double radians, int decimals, bool withSymbols);
std::string Angles_FORMAT_DM(double radians, int decimals, bool withSymbols);
std::string Angles_FORMAT_PackedDMS(double radians, int decimals);
// Angles_FORMAT_PackedDMS's text added to the end of `text`.
void AppendPackedDMS(std::string& text, double radians, int decimals);
// Angles_FORMAT_PackedDMS's text written at `out`, which has
// platform::kFixedTextRoom bytes of room; gives its end.
char* PutPackedDMS(char* out, double radians, int decimals);
std::string Angles_FORMAT_DecimalDegrees(double radians, int decimals, bool withSymbols);

// Re-expresses an angle from one direction convention ("N", "S"; "E", "W", "-W")
// in another; NoValue for a pair that does not convert.
double Angles_CONVERT_Direction(double radians, std::string_view fromDirection,
                                std::string_view toDirection);

}  // namespace marquill
