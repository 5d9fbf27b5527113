#pragma once
// Numbers as text.  Files always carry "." as the decimal separator, whatever the
// user's locale, and rounding copies the original platform: a value is first taken
// at 15 significant digits, and halves of the last kept digit go away from zero.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace marquill::platform {

// 10^0 to 10^19, every power of ten a 64-bit whole number holds, for laying out
// and rounding decimal figures in whole numbers.
inline constexpr std::uint64_t kPowersOfTen[] = {1u,
                                                 10u,
                                                 100u,
                                                 1000u,
                                                 10000u,
                                                 100000u,
                                                 1000000u,
                                                 10000000u,
                                                 100000000u,
                                                 1000000000u,
                                                 10000000000u,
                                                 100000000000u,
                                                 1000000000000u,
                                                 10000000000000u,
                                                 100000000000000u,
                                                 1000000000000000u,
                                                 10000000000000000u,
                                                 100000000000000000u,
                                                 1000000000000000000u,
                                                 10000000000000000000u};

// The text without the spaces and tabs around it: blanks around a number or an
// angle are spaces and tabs alike.
std::string_view TrimBlanks(std::string_view text);
// Spaces only, where a tab is part of the text (names, record values, columns).
std::string_view TrimSpaces(std::string_view text);
std::string_view TrimEndSpaces(std::string_view text);

// Optional sign, digits with at most one decimal point (at least one digit),
// optional exponent, blanks before and after.  The empty text, "inf", "nan" and
// hexadecimal forms are not numeric.
bool IsNumeric(std::string_view text);

// The value of a numeric text; nothing when the text is not numeric or its value
// does not fit in a double.
std::optional<double> ParseNumber(std::string_view text);

// Whole-number conversion of the original platform: the nearest whole number,
// halves to the even neighbour (2.5 gives 2, 3.5 gives 4).
double RoundHalfEven(double value);

// `decimals` digits after the point, rounded half away from zero on the value's
// 15-significant-digit decimal form (2.675 gives 2.68).  A zero before the point
// unless `leadingZero` is false (".5000"); "-" only when the rounded value is not
// zero; no digit grouping.
std::string FormatFixed(double value, int decimals, bool leadingZero = true);
// FormatFixed's text added to the end of `text`, for writers that build their
// lines in place.
void AppendFixed(std::string& text, double value, int decimals, bool leadingZero = true);

// FormatFixed with a leading zero and the integer digits grouped by threes with
// ",", as screen reports show numbers ("1,234.5000", "-12,345,678.000"), in any
// locale.
std::string FormatGrouped(double value, int decimals);

// The value rounded the way FormatFixed writes it.
double RoundHalfAway(double value, int decimals);
// FormatFixed's text (with a leading zero) and, in `rounded`, RoundHalfAway's
// value, from one conversion.
std::string FormatRounded(double value, int decimals, double& rounded);

// FormatFixed's text (with a leading zero) as one whole number in units of its
// last decimal ("-12.3400" with 4 decimals is 123400, negative), and the value
// ParseNumber reads from that text, for writers that lay the figures out
// themselves.  False when the value is not finite or the number is beyond 2^53.
struct FixedUnits {
  bool negative = false;  // and not zero
  std::uint64_t units = 0;
  double value = 0;
};
bool ToFixedUnits(double value, int decimals, FixedUnits& fixed);
// Such a whole number written as FormatFixed writes its value (with a leading
// zero), "-" first when `negative`.
void AppendFixedUnits(std::string& text, bool negative, std::uint64_t units, int decimals);

// The room a text of AppendFixed or AppendFixedUnits with at most 20 decimals may
// take when it is written at a place in memory: the 309 figures of the largest
// double, its sign, its point and the decimals, and the whole words the layout
// copies past the text's end.
inline constexpr std::size_t kFixedTextRoom = 352;
// AppendFixed's and AppendFixedUnits's texts (with a leading zero) written at
// `out`, which has kFixedTextRoom bytes of room; `decimals` at most 20.  Give
// the end of the text.  For writers that lay out millions of numbers in a block
// of their own, where adding each to a string costs more than making it.
char* PutFixed(char* out, double value, int decimals);
char* PutFixedUnits(char* out, bool negative, std::uint64_t units, int decimals);

// What ParseNumber reads from FormatFixed's text (`decimals` decimals) or
// FormatGeneral's text of the value, without the detour through the text.
std::optional<double> ValueOfFixed(double value, int decimals);
std::optional<double> ValueOfGeneral(double value);

// The platform's general text of a double: at most 15 significant digits, no
// trailing zeros, no point for a whole value.  Exponent form ("3.35281066474748E-03",
// "1.5E-05", "1E+15") when the decimal exponent is 15 or more, below -4, or when the
// plain form would need more than 15 digits after the leading zeros of a value
// below 1.
std::string FormatGeneral(double value);
// FormatGeneral's text added to the end of `text`.
void AppendGeneral(std::string& text, double value);

// Whole number in plain digits, "-" for negatives.
std::string FormatInteger(std::int64_t value);

}  // namespace marquill::platform
