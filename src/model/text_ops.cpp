/*
 * Rewrites numbers and splits paths by scanning text, with no state kept between calls. The number
 * code takes its digits from the platform's general format and only moves the decimal point. Both
 * path functions search from the end.
 */
#include "model/text_ops.h"

#include <cstdlib>

#include "platform/numbers.h"

namespace marquill {

namespace {

constexpr std::string_view kSeparators = "\\/";

}  // namespace

int GET_TextWidthPixels(const platform::TextMeasure& window, std::string_view text) {
  return window.TextWidthPixels(text);
}

std::string FORMAT_PlainNumber(double value) {
  const std::string general = platform::FormatGeneral(value);
  const std::size_t e = general.find('E');
  if (e == std::string::npos) return general;

  // Mantissa digits d1 d2 ... dk and exponent n: the value is d1.d2...dk x 10^n.
  std::string_view mantissa = std::string_view(general).substr(0, e);
  std::string text;
  if (!mantissa.empty() && mantissa.front() == '-') {
    text.push_back('-');
    mantissa.remove_prefix(1);
  }
  std::string digits;
  for (char c : mantissa) {
    if (c != '.') digits.push_back(c);
  }
  // atoi reads the sign and skips leading zeros, so "E-03" gives -3.
  const int exponent = std::atoi(general.c_str() + e + 1);
  if (exponent < 0) {
    text += "0.";
    // Exponent -3 puts two zeros before the digits: 3.35E-03 becomes 0.00335.
    text.append(static_cast<std::size_t>(-exponent - 1), '0');
    text += digits;
  } else {
    // The general text takes exponent form from 10^15 on, beyond its 15 digits.
    const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
    // substr stops at the end of shorter digits; for 1E+15 whole is 16, and the next line adds 15
    // zeros.
    text += digits.substr(0, whole);
    if (digits.size() < whole) text.append(whole - digits.size(), '0');
    if (digits.size() > whole) text += "." + digits.substr(whole);
  }
  return text;
}

std::string GET_FileName(std::string_view path) {
  const std::size_t separator = path.find_last_of(kSeparators);
  if (separator == std::string_view::npos) return std::string(path);
  return std::string(path.substr(separator + 1));
}

bool CHECK_OutputFileName(std::string_view path) {
  const std::size_t separator = path.find_last_of(kSeparators);
  const std::size_t point = path.rfind('.');
  if (separator == std::string_view::npos || separator + 1 == path.size()) return false;
  if (point == std::string_view::npos || point + 1 == path.size()) return false;
  // A point in a folder name, as in "a.b/c", lies before the separator and fails here, as does
  // "a/.txt".
  return point > separator + 1;
}

}  // namespace marquill
