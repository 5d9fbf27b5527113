#include "platform/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace marquill::platform {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The value as 15 significant decimal digits and the power of ten of the first:
// value = d1.d2...d15 x 10^exponent.
struct Decimal15 {
  bool negative = false;
  std::string digits;  // exactly 15 digits, first non-zero unless the value is 0
  int exponent = 0;
};

Decimal15 ToDecimal15(double value) {
  Decimal15 d;
  // "[-]d.dddddddddddddde[+-]xx", correctly rounded as printf's "%.14e" gives it,
  // and many times faster: every number a survey file carries passes through here.
  char buffer[40];
  const std::to_chars_result result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
  const char* p = buffer;
  if (*p == '-') {
    d.negative = true;
    ++p;
  }
  d.digits.reserve(15);
  for (; p < result.ptr && *p != 'e'; ++p) {
    if (IsDigit(*p)) d.digits.push_back(*p);
  }
  if (p < result.ptr) {
    ++p;  // the 'e'
    const bool negativeExponent = *p == '-';
    if (*p == '+' || *p == '-') ++p;
    int exponent = 0;
    for (; p < result.ptr; ++p) exponent = exponent * 10 + (*p - '0');
    d.exponent = negativeExponent ? -exponent : exponent;
  }
  if (d.digits.find_first_not_of('0') == std::string::npos) {
    d.negative = false;
    d.exponent = 0;
  }
  return d;
}

// Rough power of ten of a numeric text, enough to tell overflow from underflow.
// The exponent's digits may be more than any integer holds: it is counted only
// up to a bound far beyond the range of a double.
long DecimalExponent(std::string_view text) {
  constexpr long kBound = 1'000'000'000;
  long position = 0;  // of the first significant digit, relative to the point
  bool seenPoint = false;
  bool found = false;
  long integerDigits = 0;
  std::size_t i = 0;
  for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
    const char c = text[i];
    if (c == '.') {
      seenPoint = true;
    } else if (IsDigit(c)) {
      if (!found && c != '0') {
        found = true;
        position = seenPoint ? position - 1 : 0;
      } else if (!found && seenPoint) {
        --position;
      }
      if (found && !seenPoint && integerDigits < kBound) ++integerDigits;
    }
  }
  long exponent = 0;
  bool negativeExponent = false;
  if (i < text.size()) {
    ++i;  // the 'e'
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
    for (; i < text.size() && IsDigit(text[i]); ++i) {
      exponent = std::min(kBound, exponent * 10 + (text[i] - '0'));
    }
  }
  if (negativeExponent) exponent = -exponent;
  return (integerDigits > 0 ? integerDigits - 1 : position) + exponent;
}

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool IsNumeric(std::string_view text) {
  text = TrimBlanks(text);
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t expDigits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  return i == text.size();
}

std::optional<double> ParseNumber(std::string_view text) {
  if (!IsNumeric(text)) return std::nullopt;
  text = TrimBlanks(text);
  if (text.front() == '+') text.remove_prefix(1);
  double value = 0.0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) {
    // Out of range is either too large for a double (refused) or too small
    // (taken as zero).
    if (ec == std::errc::result_out_of_range && DecimalExponent(text) < 0) return 0.0;
    return std::nullopt;
  }
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

double RoundHalfEven(double value) { return std::nearbyint(value); }

std::string FormatFixed(double value, int decimals, bool leadingZero) {
  if (decimals < 0) decimals = 0;
  if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value < 0 ? "-Inf" : "Inf");
  const Decimal15 d = ToDecimal15(value);

  // The digit of the decimal value at a power of ten; beyond the 15 digits the
  // decimal value has only zeros.
  const auto digitAt = [&d](int power) {
    const int index = d.exponent - power;
    return index >= 0 && index < 15 ? d.digits[static_cast<std::size_t>(index)] : '0';
  };

  // Integer and fraction digits side by side, one extra place in front for a carry.
  const int intLen = d.exponent >= 0 ? d.exponent + 1 : 1;
  std::string all(static_cast<std::size_t>(1 + intLen + decimals), '0');
  for (int i = 0; i < intLen + decimals; ++i) {
    all[static_cast<std::size_t>(1 + i)] = digitAt(intLen - 1 - i);
  }
  // Round half away from zero at `decimals`: only the next digit decides, since
  // the 15 digits are the whole decimal value.
  if (digitAt(-decimals - 1) >= '5') {
    std::size_t i = all.size() - 1;
    while (all[i] == '9') all[i--] = '0';
    ++all[i];
  }

  const std::size_t pointAt = all.size() - static_cast<std::size_t>(decimals);
  std::size_t first = all.find_first_not_of('0');
  const bool isZero = first == std::string::npos;
  // At least one integer digit: "0" before the point.
  if (first == std::string::npos || first >= pointAt) first = pointAt - 1;

  std::string text;
  text.reserve(all.size() + 2);
  if (d.negative && !isZero) text.push_back('-');
  const bool bareZero = first == pointAt - 1 && all[first] == '0';
  if (!bareZero || leadingZero || decimals == 0) text.append(all, first, pointAt - first);
  if (decimals > 0) {
    text.push_back('.');
    text.append(all, pointAt, std::string::npos);
  }
  return text;
}

std::string FormatGrouped(double value, int decimals) {
  std::string text = FormatFixed(value, decimals, true);
  const std::size_t digits = text.find_first_of("0123456789");
  if (digits == std::string::npos) return text;  // "NaN", "Inf"
  std::size_t end = text.find('.');
  if (end == std::string::npos) end = text.size();
  for (std::size_t at = end; at > digits + 3; at -= 3) text.insert(at - 3, 1, ',');
  return text;
}

double RoundHalfAway(double value, int decimals) {
  return ParseNumber(FormatFixed(value, decimals)).value_or(value);
}

std::string FormatGeneral(double value) {
  if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value < 0 ? "-Inf" : "Inf");
  const Decimal15 d = ToDecimal15(value);
  std::string digits = d.digits;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  if (digits == "0") return "0";

  const int e = d.exponent;
  const int leadingZeros = e < 0 ? -e - 1 : 0;
  const bool exponentForm =
      e >= 15 || e < -4 || (e < 0 && leadingZeros + static_cast<int>(digits.size()) > 15);

  std::string text = d.negative ? "-" : "";
  if (exponentForm) {
    text.push_back(digits[0]);
    if (digits.size() > 1) {
      text.push_back('.');
      text.append(digits, 1);
    }
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "E%c%02d", e < 0 ? '-' : '+', e < 0 ? -e : e);
    text += exponent;
  } else if (e >= 0) {
    const std::size_t intLen = static_cast<std::size_t>(e) + 1;
    if (digits.size() <= intLen) {
      text += digits;
      text.append(intLen - digits.size(), '0');
    } else {
      text.append(digits, 0, intLen);
      text.push_back('.');
      text.append(digits, intLen);
    }
  } else {
    text += "0.";
    text.append(static_cast<std::size_t>(leadingZeros), '0');
    text += digits;
  }
  return text;
}

std::string FormatInteger(std::int64_t value) { return std::to_string(value); }

}  // namespace marquill::platform
