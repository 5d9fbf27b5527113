#include "platform/numbers.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace marquill::platform {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The value as 15 significant decimal digits and the power of ten of the first:
// value = d1.d2...d15 x 10^exponent, the digits held as one whole number.
struct Decimal15 {
  bool negative = false;
  std::uint64_t significand = 0;  // 15 digits, 10^14 <= significand < 10^15, or 0
  int exponent = 0;
};

constexpr std::uint64_t kSmallest15 = kPowersOfTen[14];
// 10^-5 to 10^15 as the nearest doubles, for a first guess of a decimal exponent.
constexpr double kDecades[] = {1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1e0,  1e1,  1e2,  1e3,  1e4, 1e5,
                               1e6,  1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
constexpr std::uint64_t kBeyond15 = kPowersOfTen[15];

// The 15 digits of a magnitude from 1e-5 to below 1e15, the range nearly every
// number of a survey file lies in, in exact integer arithmetic: the double is
// m x 2^k, so m x 10^(14 - exponent) / 2^-k, rounded half to even, is the
// correctly rounded decimal that printf's "%.14e" gives.  False outside the range.
[[gnu::always_inline]] inline bool ExactDecimal15(double magnitude, Decimal15& d) {
  // The fields of the double itself: the range leaves out zero, subnormals and
  // the values that are not finite, so the leading bit is always implied.
  const auto bits = std::bit_cast<std::uint64_t>(magnitude);
  const int binaryExponent = static_cast<int>(bits >> 52) - 1022;  // magnitude in [2^(e-1), 2^e)
  if (binaryExponent < -1021 || binaryExponent > 1024) return false;
  const std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  const int shift = 53 - binaryExponent;  // magnitude = mantissa / 2^shift
  if (shift <= 0 || shift >= 127) return false;
  // An estimate of the decimal exponent, corrected by the digits it gives.
  // floor((e - 1) log10 2) in integer arithmetic (78913 / 2^18 is log10 2 to 6 digits)
  // is the exponent or one short; a look at the next power of ten nearly always
  // settles it before the first try, which saves a second one.
  int exponent = ((binaryExponent - 1) * 78913) >> 18;
  if (exponent >= -5 && exponent < 14 && magnitude >= kDecades[exponent + 6]) ++exponent;
  for (int attempt = 0; attempt < 4; ++attempt) {
    if (exponent < -5 || exponent > 14) return false;
    const unsigned __int128 scaled =
        static_cast<unsigned __int128>(mantissa) * kPowersOfTen[14 - exponent];
    // The digits with one more bit, which tells whether half a unit or more is
    // cut off: more than half rounds up, exactly half to the even neighbour.
    const auto digitsAndHalf = static_cast<std::uint64_t>(scaled >> (shift - 1));
    std::uint64_t digits = digitsAndHalf >> 1;
    if ((digitsAndHalf & 1) != 0) {
      const unsigned __int128 belowHalf = (static_cast<unsigned __int128>(1) << (shift - 1)) - 1;
      if ((scaled & belowHalf) != 0 || (digits & 1) != 0) ++digits;
    }
    if (digits >= kBeyond15) {
      ++exponent;
    } else if (digits < kSmallest15) {
      --exponent;
    } else {
      d.significand = digits;
      d.exponent = exponent;
      return true;
    }
  }
  return false;
}

// Any magnitude: "[-]d.dddddddddddddde[+-]xx", correctly rounded as printf's
// "%.14e" gives it.
[[gnu::noinline]] Decimal15 AnyDecimal15(double value) {
  Decimal15 d;
  d.negative = std::signbit(value);
  char buffer[40];
  const std::to_chars_result result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
  const char* p = buffer;
  if (*p == '-') ++p;
  for (; p < result.ptr && *p != 'e'; ++p) {
    if (IsDigit(*p)) d.significand = d.significand * 10 + static_cast<std::uint64_t>(*p - '0');
  }
  if (p < result.ptr) {
    ++p;  // the 'e'
    const bool negativeExponent = *p == '-';
    if (*p == '+' || *p == '-') ++p;
    int exponent = 0;
    for (; p < result.ptr; ++p) exponent = exponent * 10 + (*p - '0');
    d.exponent = negativeExponent ? -exponent : exponent;
  }
  if (d.significand == 0) d = Decimal15{};
  return d;
}

[[gnu::always_inline]] inline Decimal15 ToDecimal15(double value) {
  Decimal15 d;
  if (value == 0) return d;
  d.negative = std::signbit(value);
  if (ExactDecimal15(std::fabs(value), d)) return d;
  return AnyDecimal15(value);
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

std::string_view TrimEndSpaces(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return TrimEndSpaces(text);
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

namespace {

// The value of a plain decimal text ("-123.4567", no exponent) whose digits make
// a whole number of at most 2^53 and that has at most 22 decimals: both that
// number and the power of ten are exact doubles, so one division gives the
// correctly rounded value, as the general conversion does.  Nothing for any
// other text, which then takes the general way.
std::optional<double> ParsePlainDecimal(std::string_view text) {
  std::size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) ++i;
  std::uint64_t digits = 0;
  int count = 0;      // digits from the first that is not zero
  int decimals = -1;  // digits after the point, once there is one
  bool anyDigit = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (IsDigit(c)) {
      anyDigit = true;
      if (digits != 0 || c != '0') ++count;
      if (count > 16) return std::nullopt;
      digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
      if (decimals >= 0) ++decimals;
    } else if (c == '.' && decimals < 0) {
      decimals = 0;
    } else {
      return std::nullopt;
    }
  }
  if (!anyDigit || digits > (std::uint64_t{1} << 53) || decimals > 22) return std::nullopt;
  const double value = static_cast<double>(digits) / kExactPowersOfTen[decimals < 0 ? 0 : decimals];
  return negative ? -value : value;
}

}  // namespace

// ParsePlainDecimal for the texts nearly every file holds, a sign, at most 19
// figures and a point, without blanks around them: one pass, a few operations a
// figure.  At most 19 figures cannot overflow, and a whole number of at most 2^53
// has at most 16 significant ones, so the value is the one ParsePlainDecimal
// gives.  False for any other text, which then takes the full way.
[[gnu::always_inline]] inline bool ParseShortDecimal(std::string_view text, double& value) {
  const char* p = text.data();
  const char* const end = p + text.size();
  if (p == end) return false;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  const char* const first = p;
  std::uint64_t digits = 0;
  while (p != end && static_cast<unsigned char>(*p - '0') < 10) {
    digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
    ++p;
  }
  std::ptrdiff_t figures = p - first;
  std::ptrdiff_t decimals = 0;
  if (p != end && *p == '.') {
    const char* const point = ++p;
    while (p != end && static_cast<unsigned char>(*p - '0') < 10) {
      digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
      ++p;
    }
    decimals = p - point;
    figures += decimals;
  }
  if (p != end || figures == 0 || figures > 19 || digits > (std::uint64_t{1} << 53)) return false;
  const double magnitude = static_cast<double>(digits) / kExactPowersOfTen[decimals];
  value = negative ? -magnitude : magnitude;
  return true;
}

std::optional<double> ParseNumber(std::string_view text) {
  if (double value = 0; ParseShortDecimal(text, value)) return value;
  if (const std::optional<double> plain = ParsePlainDecimal(TrimBlanks(text))) return plain;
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

double RoundHalfEven(double value) {
  return std::nearbyint(value);
}

namespace {

// A value as FormatFixed writes it: `units` followed by `zeros` zeros, in units
// of the last of `decimals` decimals.
struct FixedDigits {
  bool negative = false;  // and not zero
  std::uint64_t units = 0;
  std::size_t zeros = 0;
};

// value / 10^power for a power from 1 to 15, each by its own constant, which the
// compiler turns into a multiplication: a division by a variable is many times
// slower, and every figure written takes one.
[[gnu::always_inline]] inline std::uint64_t DivideByPowerOfTen(std::uint64_t value, int power) {
  switch (power) {
    case 1: return value / kPowersOfTen[1];
    case 2: return value / kPowersOfTen[2];
    case 3: return value / kPowersOfTen[3];
    case 4: return value / kPowersOfTen[4];
    case 5: return value / kPowersOfTen[5];
    case 6: return value / kPowersOfTen[6];
    case 7: return value / kPowersOfTen[7];
    case 8: return value / kPowersOfTen[8];
    case 9: return value / kPowersOfTen[9];
    case 10: return value / kPowersOfTen[10];
    case 11: return value / kPowersOfTen[11];
    case 12: return value / kPowersOfTen[12];
    case 13: return value / kPowersOfTen[13];
    case 14: return value / kPowersOfTen[14];
    default: return value / kPowersOfTen[15];
  }
}

// ToFixedDigits without the 15 digits for nearly every value: the value's
// units of the last decimal straight from its bits, y = m x 10^decimals / 2^shift.
// The 15-digit value lies within half a unit of its 15th digit of y, which is at
// most 0.5 x 10^(figures - 14) of a unit of the last decimal when y has `figures`
// whole figures; so when y's fraction is further than twice that from a half, both
// round to the same whole number, and half away from zero at `decimals` is y
// rounded to the nearest.  False, for the full way, near a half and for values
// of more than 13 figures in those units, of less than 2^-16, or not finite.
// 10^-k of 2^64 rounded up, and one more for the fraction's cut bits: how near
// a half a fraction of 64 bits may be for its rounding to need the full way.
constexpr std::uint64_t NearHalf(int k) {
  const unsigned __int128 whole = static_cast<unsigned __int128>(1) << 64;
  return static_cast<std::uint64_t>((whole + kPowersOfTen[k] - 1) / kPowersOfTen[k]) + 1;
}
constexpr std::uint64_t kNearHalf[] = {
    ~std::uint64_t{0}, NearHalf(1), NearHalf(2),  NearHalf(3),  NearHalf(4),
    NearHalf(5),       NearHalf(6), NearHalf(7),  NearHalf(8),  NearHalf(9),
    NearHalf(10),      NearHalf(11), NearHalf(12), NearHalf(13), NearHalf(14)};

[[gnu::always_inline]] inline bool QuickFixedDigits(double value, int decimals,
                                                    FixedDigits& fixed) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  const int shift = 1075 - biased;  // |value| = mantissa / 2^shift
  if (biased == 0 || shift < 1 || shift > 69 || decimals > 19) return false;
  const std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  const unsigned __int128 scaled = static_cast<unsigned __int128>(mantissa) * kPowersOfTen[decimals];
  const unsigned __int128 whole = scaled >> shift;
  if (whole >= kPowersOfTen[13]) return false;
  const auto units = static_cast<std::uint64_t>(whole);
  // The fraction's first 64 bits: the fraction lies from it to one 2^-64 above.
  const auto fraction = static_cast<std::uint64_t>((scaled << (128 - shift)) >> 64);
  constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
  const std::uint64_t fromHalf = fraction >= kHalf ? fraction - kHalf : kHalf - fraction;
  // The count of whole figures comes from the bits, the estimate at most one short.
  const int estimate = std::bit_width(units) * 1233 >> 12;
  const int figures = units == 0 ? 0 : estimate + (units >= kPowersOfTen[estimate] ? 1 : 0);
  if (fromHalf <= kNearHalf[14 - figures]) return false;
  fixed.units = units + (fraction >= kHalf ? 1 : 0);
  fixed.zeros = 0;
  fixed.negative = (bits >> 63) != 0 && fixed.units != 0;
  return true;
}

[[gnu::always_inline]] inline FixedDigits ToFixedDigits(double value, int decimals) {
  if (FixedDigits quick; QuickFixedDigits(value, decimals, quick)) return quick;
  const Decimal15 d = ToDecimal15(value);
  // The 15 digits stand for 14 - exponent decimals; when more are cut off, round
  // half away from zero at `decimals`: only the next digit decides, since the 15
  // digits are the whole decimal value.
  const int digitDecimals = 14 - d.exponent;
  FixedDigits fixed;
  if (d.significand != 0 && digitDecimals <= decimals) {
    fixed.units = d.significand;
    fixed.zeros = static_cast<std::size_t>(decimals - digitDecimals);
  } else if (d.significand != 0) {
    const int cut = digitDecimals - decimals;
    if (cut <= 15) {
      // The first digit cut off is 5 or more when the rest is half a unit or more.
      const std::uint64_t unit = kPowersOfTen[cut];
      fixed.units = DivideByPowerOfTen(d.significand, cut);
      if (d.significand - fixed.units * unit >= unit / 2) ++fixed.units;
    }
  }
  fixed.negative = d.negative && fixed.units != 0;
  return fixed;
}

// digits x 10^power when both are exact doubles (digits up to 2^53, power within
// 22 of zero): one multiplication or division then rounds correctly, and gives
// what reading the decimal text gives.  Nothing otherwise.
std::optional<double> ExactDecimalValue(bool negative, std::uint64_t digits, long power) {
  if (digits > (std::uint64_t{1} << 53) || power < -22 || power > 22) return std::nullopt;
  const double whole = static_cast<double>(digits);
  const double value =
      power < 0 ? whole / kExactPowersOfTen[-power] : whole * kExactPowersOfTen[power];
  return negative ? -value : value;
}

}  // namespace

namespace {

const char* NotFiniteText(double value) {
  return std::isnan(value) ? "NaN" : (value < 0 ? "-Inf" : "Inf");
}

// "00" to "99", two figures at a time.
constexpr char kFigurePairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The last two figures of `units` ending at `end`, which `units` then loses;
// gives where they begin.
[[gnu::always_inline]] inline char* PutPair(char* end, std::uint64_t& units) {
  const std::uint64_t rest = units / 100;
  const auto pair = static_cast<std::size_t>(units - rest * 100) * 2;
  end -= 2;
  end[0] = kFigurePairs[pair];
  end[1] = kFigurePairs[pair + 1];
  units = rest;
  return end;
}

// Writes `count` figures ending at `end`, right to left: the `zeros` still to
// write, then the digits of `units` (zeros once they are used up), taking both
// from the caller's.  Figure by figure, so that a short number costs no call to
// copy it.
char* PutFigures(char* end, std::uint64_t& units, std::size_t& zeros, std::size_t count) {
  for (; count > 0 && zeros > 0; --count, --zeros) *--end = '0';
  for (; count >= 2; count -= 2) {
    end = PutPair(end, units);
  }
  if (count > 0) {
    *--end = static_cast<char>('0' + units % 10);
    units /= 10;
  }
  return end;
}

// The figures of `units` right to left, two at a time, ending at `end`: all of
// them, at least one.
[[gnu::always_inline]] inline char* PutWhole(char* end, std::uint64_t units) {
  while (units >= 100) {
    end = PutPair(end, units);
  }
  if (units >= 10) {
    end -= 2;
    end[0] = kFigurePairs[units * 2];
    end[1] = kFigurePairs[units * 2 + 1];
  } else {
    *--end = static_cast<char>('0' + units);
  }
  return end;
}

// The figures of nearly every number: the 15 digits reach to the last decimal or
// beyond, so `units` holds every figure and no zero follows it (`fixed.zeros` is
// 0).  Laid out right to left so that they end at `end`; gives where they begin.
// At most 20 decimals, which take at most 38 places.
[[gnu::always_inline]] inline char* PutUnits(char* end, const FixedDigits& fixed, int decimals,
                                             bool leadingZero) {
  std::uint64_t units = fixed.units;
  char* begin = end;
  int count = decimals;
  for (; count >= 2; count -= 2) {
    begin = PutPair(begin, units);
  }
  if (count > 0) {
    *--begin = static_cast<char>('0' + units % 10);
    units /= 10;
  }
  if (decimals > 0) *--begin = '.';
  if (units != 0) {
    begin = PutWhole(begin, units);
  } else if (leadingZero || decimals == 0) {
    *--begin = '0';
  }
  if (fixed.negative) *--begin = '-';
  return begin;
}

// Eight figures of a number below 10^8 in one word, in reading order in memory
// on a little-endian machine: the halves, quarters and eighths of the figures
// split side by side in the word's lanes, each by a multiplication and a shift
// that divide exactly for numbers of their size (checked for all 10^8).
[[gnu::always_inline]] inline std::uint64_t EightFigures(std::uint32_t value) {
  std::uint64_t lanes = (value / 10000) | (static_cast<std::uint64_t>(value % 10000) << 32);
  std::uint64_t high = ((lanes * 10486) >> 20) & 0x0000007F0000007Fu;  // / 100
  lanes = high | ((lanes - high * 100) << 16);
  high = ((lanes * 103) >> 10) & 0x000F000F000F000Fu;  // / 10
  lanes = high | ((lanes - high * 10) << 8);
  return lanes + 0x3030303030303030u;  // "0" in every byte
}

// PutUnits for `units` below 10^16 and at most 16 decimals, laid out left to
// right from `out` sixteen figures at a time; gives the end.  `out` has room for
// 64 bytes, more than is written: whole words are copied and the end cut.
[[gnu::always_inline]] inline char* PutSixteenUnits(char* out, const FixedDigits& fixed,
                                                    int decimals, bool leadingZero) {
  const std::uint64_t high = EightFigures(static_cast<std::uint32_t>(fixed.units / 100000000));
  const std::uint64_t low = EightFigures(static_cast<std::uint32_t>(fixed.units % 100000000));
  char figures[32] = {};
  std::memcpy(figures, &high, 8);
  std::memcpy(figures + 8, &low, 8);
  // The zeros before the first figure that is not one, from the bytes that differ from "0".
  const std::uint64_t highSet = high ^ 0x3030303030303030u;
  const std::uint64_t lowSet = low ^ 0x3030303030303030u;
  const int leading = highSet != 0 ? std::countr_zero(highSet) / 8
                                   : 8 + (lowSet != 0 ? std::countr_zero(lowSet) / 8 : 8);
  const int wholeRoom = 16 - decimals;
  if (fixed.negative) *out++ = '-';
  if (leading < wholeRoom) {
    std::memcpy(out, figures + leading, 16);
    out += wholeRoom - leading;
  } else if (leadingZero || decimals == 0) {
    *out++ = '0';
  }
  if (decimals > 0) {
    *out++ = '.';
    std::memcpy(out, figures + wholeRoom, 16);
    out += decimals;
  }
  return out;
}

// True when PutSixteenUnits lays out FixedDigits with no zeros after the units.
[[gnu::always_inline]] inline bool SixteenUnitsFit(const FixedDigits& fixed, int decimals) {
  return std::endian::native == std::endian::little && fixed.units < kPowersOfTen[16] &&
         decimals <= 16;
}

// FixedDigits with no zeros after the units, laid out into `text`.
[[gnu::always_inline]] inline void AppendUnits(std::string& text, const FixedDigits& fixed,
                                               int decimals, bool leadingZero) {
  char room[64];
  if (SixteenUnitsFit(fixed, decimals)) {
    const char* const stop = PutSixteenUnits(room, fixed, decimals, leadingZero);
    text.append(room, static_cast<std::size_t>(stop - room));
  } else {
    char* const end = room + 40;
    const char* const begin = PutUnits(end, fixed, decimals, leadingZero);
    text.append(begin, static_cast<std::size_t>(end - begin));
  }
}

void AppendFixedDigits(std::string& text, const FixedDigits& fixed, int decimals,
                       bool leadingZero) {
  if (fixed.zeros == 0 && decimals <= 20) {
    AppendUnits(text, fixed, decimals, leadingZero);
    return;
  }
  // The figures: the whole number `units`, zeros after it, and zeros before it
  // enough for one figure before the point.  The count of its digits comes from
  // its bits, none for zero (whose figure is then such a zero): the estimate
  // from log10 2 is at most one short.
  const int estimate = std::bit_width(fixed.units | 1) * 1233 >> 12;  // 1233 / 2^12 ~ log10 2
  const auto unitCount =
      static_cast<std::size_t>(estimate + (fixed.units >= kPowersOfTen[estimate] ? 1 : 0));
  const auto afterPoint = static_cast<std::size_t>(decimals);
  const std::size_t figures = std::max(unitCount + fixed.zeros, afterPoint + 1);
  const std::size_t beforePoint = figures - afterPoint;
  const bool dropZero = !leadingZero && afterPoint > 0 && beforePoint == 1 &&
                        (figures > unitCount + fixed.zeros || fixed.units == 0);

  // Laid out right to left in one piece, with room for the sign and the point;
  // on the heap only for more figures than a double ever has.
  char stackRoom[80];
  std::string heapRoom;
  char* room = stackRoom;
  std::size_t roomSize = sizeof stackRoom;
  if (figures + 2 > roomSize) {
    heapRoom.resize(figures + 2);
    room = heapRoom.data();
    roomSize = heapRoom.size();
  }
  char* const end = room + roomSize;
  std::uint64_t units = fixed.units;
  std::size_t zeros = fixed.zeros;
  char* begin = PutFigures(end, units, zeros, afterPoint);
  if (afterPoint > 0) *--begin = '.';
  begin = PutFigures(begin, units, zeros, dropZero ? 0 : beforePoint);
  if (fixed.negative) *--begin = '-';
  text.append(begin, static_cast<std::size_t>(end - begin));
}

}  // namespace

void AppendFixed(std::string& text, double value, int decimals, bool leadingZero) {
  if (decimals < 0) decimals = 0;
  if (!std::isfinite(value)) {
    text += NotFiniteText(value);
    return;
  }
  const FixedDigits fixed = ToFixedDigits(value, decimals);
  if (fixed.zeros == 0 && decimals <= 20) {
    AppendUnits(text, fixed, decimals, leadingZero);
    return;
  }
  AppendFixedDigits(text, fixed, decimals, leadingZero);
}

std::string FormatRounded(double value, int decimals, double& rounded) {
  if (decimals < 0) decimals = 0;
  rounded = value;
  if (!std::isfinite(value)) return NotFiniteText(value);
  const FixedDigits fixed = ToFixedDigits(value, decimals);
  std::string text;
  AppendFixedDigits(text, fixed, decimals, true);
  const std::optional<double> exact =
      ExactDecimalValue(fixed.negative, fixed.units, static_cast<long>(fixed.zeros) - decimals);
  rounded = exact ? *exact : ParseNumber(text).value_or(value);
  return text;
}

std::string FormatFixed(double value, int decimals, bool leadingZero) {
  std::string text;
  AppendFixed(text, value, decimals, leadingZero);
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

bool ToFixedUnits(double value, int decimals, FixedUnits& fixed) {
  if (decimals < 0) decimals = 0;
  if (!std::isfinite(value) || decimals > 22) return false;
  const FixedDigits digits = ToFixedDigits(value, decimals);
  constexpr std::uint64_t kLargest = std::uint64_t{1} << 53;
  if (digits.zeros > 15 || digits.units > kLargest / kPowersOfTen[digits.zeros]) return false;
  fixed.negative = digits.negative;
  fixed.units = digits.units * kPowersOfTen[digits.zeros];
  // The whole number and the power of ten are exact doubles, so one division
  // gives the correctly rounded value, as reading the text does.
  const double magnitude = static_cast<double>(fixed.units) / kExactPowersOfTen[decimals];
  fixed.value = fixed.negative ? -magnitude : magnitude;
  return true;
}

void AppendFixedUnits(std::string& text, bool negative, std::uint64_t units, int decimals) {
  FixedDigits fixed;
  fixed.negative = negative;
  fixed.units = units;
  AppendFixedDigits(text, fixed, decimals < 0 ? 0 : decimals, true);
}

namespace {

// A text laid out the long way, copied to `out`.
char* PutText(char* out, const std::string& text) {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

}  // namespace

char* PutFixed(char* out, double value, int decimals) {
  if (decimals < 0) decimals = 0;
  if (std::isfinite(value)) {
    const FixedDigits fixed = ToFixedDigits(value, decimals);
    if (fixed.zeros == 0 && SixteenUnitsFit(fixed, decimals)) {
      return PutSixteenUnits(out, fixed, decimals, true);
    }
  }
  std::string text;
  AppendFixed(text, value, decimals);
  return PutText(out, text);
}

char* PutFixedUnits(char* out, bool negative, std::uint64_t units, int decimals) {
  if (decimals < 0) decimals = 0;
  FixedDigits fixed;
  fixed.negative = negative;
  fixed.units = units;
  if (SixteenUnitsFit(fixed, decimals)) return PutSixteenUnits(out, fixed, decimals, true);
  std::string text;
  AppendFixedUnits(text, negative, units, decimals);
  return PutText(out, text);
}

std::optional<double> ValueOfFixed(double value, int decimals) {
  if (decimals < 0) decimals = 0;
  if (std::isfinite(value)) {
    const FixedDigits fixed = ToFixedDigits(value, decimals);
    const std::optional<double> exact =
        ExactDecimalValue(fixed.negative, fixed.units, static_cast<long>(fixed.zeros) - decimals);
    if (exact) return exact;
  }
  return ParseNumber(FormatFixed(value, decimals));
}

double RoundHalfAway(double value, int decimals) {
  return ValueOfFixed(value, decimals).value_or(value);
}

std::optional<double> ValueOfGeneral(double value) {
  if (std::isfinite(value)) {
    const Decimal15 d = ToDecimal15(value);
    if (d.significand == 0) return 0.0;
    const std::optional<double> exact =
        ExactDecimalValue(d.negative, d.significand, d.exponent - 14);
    if (exact) return exact;
  }
  return ParseNumber(FormatGeneral(value));
}

namespace {

// The general text of a finite value laid out from `out`, which has room for
// kGeneralTextRoom bytes (whole words are copied past the text's end); gives the
// end.  The digits come from the 15-digit value as one whole number, its
// trailing zeros dropped, laid out eight at a time.
constexpr std::size_t kGeneralTextRoom = 48;
char* PutGeneral(char* out, double value) {
  const Decimal15 d = ToDecimal15(value);
  if (d.significand == 0) {
    *out++ = '0';
    return out;
  }
  // The 15 digits as 16 figures, the first a zero.
  char figures[32] = {};
  if constexpr (std::endian::native == std::endian::little) {
    const std::uint64_t high = EightFigures(static_cast<std::uint32_t>(d.significand / 100000000));
    const std::uint64_t low = EightFigures(static_cast<std::uint32_t>(d.significand % 100000000));
    std::memcpy(figures, &high, 8);
    std::memcpy(figures + 8, &low, 8);
  } else {
    std::uint64_t rest = d.significand;
    for (int at = 15; at >= 0; --at, rest /= 10) figures[at] = static_cast<char>('0' + rest % 10);
  }
  const char* const digits = figures + 1;
  // The digits left once the trailing zeros are dropped; the first is never a zero.
  int count = 15;
  while (digits[count - 1] == '0') --count;

  const int e = d.exponent;
  const int leadingZeros = e < 0 ? -e - 1 : 0;
  const bool exponentForm = e >= 15 || e < -4 || (e < 0 && leadingZeros + count > 15);
  if (d.negative) *out++ = '-';
  if (exponentForm) {
    *out++ = digits[0];
    if (count > 1) {
      *out++ = '.';
      std::memcpy(out, digits + 1, 16);
      out += count - 1;
    }
    *out++ = 'E';
    *out++ = e < 0 ? '-' : '+';
    const int magnitude = e < 0 ? -e : e;
    if (magnitude >= 100) *out++ = static_cast<char>('0' + magnitude / 100);
    *out++ = static_cast<char>('0' + magnitude / 10 % 10);
    *out++ = static_cast<char>('0' + magnitude % 10);
  } else if (e >= 0) {
    const int whole = e + 1;
    std::memcpy(out, digits, 16);
    if (count <= whole) {
      out += count;
      for (int zero = count; zero < whole; ++zero) *out++ = '0';
    } else {
      out += whole;
      *out++ = '.';
      std::memcpy(out, digits + whole, 16);
      out += count - whole;
    }
  } else {
    *out++ = '0';
    *out++ = '.';
    for (int zero = 0; zero < leadingZeros; ++zero) *out++ = '0';
    std::memcpy(out, digits, 16);
    out += count;
  }
  return out;
}

}  // namespace

void AppendGeneral(std::string& text, double value) {
  if (!std::isfinite(value)) {
    text += NotFiniteText(value);
    return;
  }
  char room[kGeneralTextRoom];
  text.append(room, static_cast<std::size_t>(PutGeneral(room, value) - room));
}

std::string FormatGeneral(double value) {
  std::string text;
  AppendGeneral(text, value);
  return text;
}

std::string FormatInteger(std::int64_t value) {
  return std::to_string(value);
}

}  // namespace marquill::platform
