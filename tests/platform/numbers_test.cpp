#include "platform/numbers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace marquill::platform {
namespace {

TEST(NumbersTest, NumericTextIsSignDigitsOnePointAndExponentWithBlanksAround) {
  struct Case {
    const char* text;
    bool numeric;
  };
  const Case cases[] = {
      {"12", true},      {" -12.5 ", true}, {"+3", true},     {".5", true},   {"15.", true},
      {"1.5E-05", true}, {"2e3", true},     {"1E+15", true},  {"", false},    {"   ", false},
      {".", false},      {"-", false},      {"1.2.3", false}, {"12A", false}, {"1e", false},
      {"inf", false},    {"nan", false},    {"0x1A", false},  {"1,5", false}, {"- 1", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsNumeric(c.text), c.numeric) << "'" << c.text << "'";
}

TEST(NumbersTest, ParseNumberReadsNumericTextsOnly) {
  EXPECT_EQ(ParseNumber(" -12.5 "), std::optional<double>(-12.5));
  EXPECT_EQ(ParseNumber("+3"), std::optional<double>(3.0));
  EXPECT_EQ(ParseNumber("1.5E-05"), std::optional<double>(1.5e-05));
  EXPECT_EQ(ParseNumber("1e-400"), std::optional<double>(0.0));
  EXPECT_EQ(ParseNumber("0.0000001e-320"), std::optional<double>(0.0));
  EXPECT_FALSE(ParseNumber("200e306"));
  EXPECT_FALSE(ParseNumber("1e400"));  // beyond a double
  // Exponents beyond a long: too large stays too large, too small is still zero.
  EXPECT_FALSE(ParseNumber("12e99999999999999999999"));
  EXPECT_FALSE(ParseNumber("800000.5e9223372036854775807"));
  EXPECT_EQ(ParseNumber("12e-99999999999999999999"), std::optional<double>(0.0));
  EXPECT_EQ(ParseNumber("0.001e-9223372036854775808"), std::optional<double>(0.0));
  EXPECT_FALSE(ParseNumber("12A"));
  EXPECT_FALSE(ParseNumber(""));
}

// The exponent may have more digits than any integer holds; the value is then
// far beyond a double, or zero.
TEST(NumbersTest, ExponentsOfAnyLengthAreTooLargeOrTooSmall) {
  struct Case {
    const char* text;
    std::optional<double> value;
  };
  const Case cases[] = {
      {"12e99999999999999999999", std::nullopt},
      {"-12E+99999999999999999999", std::nullopt},
      {"1e9223372036854775808", std::nullopt},
      {"0.001e99999999999999999999999999999999999999", std::nullopt},
      {"12e-99999999999999999999", 0.0},
      {"1e-9223372036854775809", 0.0},
      {"0e99999999999999999999", 0.0},
      {"0.001e311", 1e308},
      {"1e309", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseNumber(c.text), c.value) << c.text;
}

TEST(NumbersTest, WholeNumbersRoundHalvesToEven) {
  const double cases[][2] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {2.4999, 2}, {-0.6, -1}, {7, 7}};
  for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c[0]), c[1]) << c[0];
}

TEST(NumbersTest, FixedFormatRoundsHalvesAwayFromZeroOnTheDecimalValue) {
  struct Case {
    double value;
    int decimals;
    bool leadingZero;
    const char* text;
  };
  const Case cases[] = {
      {2.675, 2, true, "2.68"},  // binary 2.67499999... but decimal 2.675
      {-2.675, 2, true, "-2.68"},
      {0.125, 2, true, "0.13"},
      {2.5, 0, true, "3"},
      {-2.5, 0, true, "-3"},
      {0.5, 4, false, ".5000"},
      {-0.25, 4, false, "-.2500"},
      {1000, 4, false, "1000.0000"},
      {0.5, 6, true, "0.500000"},
      {9.9999, 3, true, "10.000"},
      {-0.0004, 3, true, "0.000"},  // no sign on a value that rounds to zero
      {123456789012.345678, 2, true, "123456789012.35"},
      {1e20, 1, true, "100000000000000000000.0"},
      {1.5e-10, 12, true, "0.000000000150"},
      {0.0, 2, true, "0.00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatFixed(c.value, c.decimals, c.leadingZero), c.text) << c.value;
    // Writers add the same text to a line in place.
    std::string line = "YY:";
    AppendFixed(line, c.value, c.decimals, c.leadingZero);
    EXPECT_EQ(line, std::string("YY:") + c.text);
    // The text and its value from one conversion are the two from two.
    double rounded = 0;
    EXPECT_EQ(FormatRounded(c.value, c.decimals, rounded), FormatFixed(c.value, c.decimals));
    EXPECT_EQ(rounded, RoundHalfAway(c.value, c.decimals)) << c.value;
    // Writers that lay out the figures themselves get the same figures and value,
    // where the figures make a whole number of at most 2^53.
    FixedUnits units;
    if (ToFixedUnits(c.value, c.decimals, units)) {
      std::string figures = FormatFixed(c.value, c.decimals);
      std::erase(figures, '.');
      std::erase(figures, '-');
      EXPECT_EQ(units.units, std::stoull(figures)) << c.value;
      EXPECT_EQ(units.negative, FormatFixed(c.value, c.decimals)[0] == '-') << c.value;
      EXPECT_EQ(units.value, RoundHalfAway(c.value, c.decimals)) << c.value;
    } else {
      EXPECT_EQ(c.value, 1e20);
    }
  }
  FixedUnits units;
  EXPECT_FALSE(ToFixedUnits(std::numeric_limits<double>::infinity(), 2, units));
  EXPECT_FALSE(ToFixedUnits(std::nan(""), 2, units));
  EXPECT_EQ(RoundHalfAway(2.675, 2), 2.68);
  // More decimals than any double has digits for.
  EXPECT_EQ(FormatFixed(-1.5, 90), "-1.5" + std::string(89, '0'));
}

// Writers that lay out numbers in a block of their own get the text AppendFixed
// adds, the long ones too, and nothing past the room they gave.
TEST(NumbersTest, NumbersLaidOutInPlaceAreTheAppendedTexts) {
  std::vector<double> values = {0.0, -0.0, 2.675, -2.675, 0.125, 9.9999, -0.0004, 1e15, 1e16,
                                123456789012.345678, 1e20, -1.5e-10, 5e-324,
                                std::numeric_limits<double>::max(),
                                -std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::infinity(), std::nan("")};
  std::mt19937_64 random(20261212);
  for (int i = 0; i < 20000; ++i) {
    values.push_back(std::ldexp(std::uniform_real_distribution<double>(-1, 1)(random),
                                std::uniform_int_distribution<int>(-40, 80)(random)));
  }
  constexpr char kCanary = '\x7f';
  for (const double value : values) {
    for (int decimals = 0; decimals <= 20; ++decimals) {
      std::string expected;
      AppendFixed(expected, value, decimals);
      char room[kFixedTextRoom + 8];
      std::fill(std::begin(room), std::end(room), kCanary);
      char* end = PutFixed(room, value, decimals);
      ASSERT_EQ(std::string(room, end), expected) << value << " " << decimals;
      ASSERT_EQ(std::count(room + kFixedTextRoom, std::end(room), kCanary), 8);

      const auto units = static_cast<std::uint64_t>(std::fabs(value) * 1e6);
      expected.clear();
      AppendFixedUnits(expected, value < 0, units, decimals);
      ASSERT_EQ(std::string(room, PutFixedUnits(room, value < 0, units, decimals)), expected)
          << units << " " << decimals;
    }
  }
}

// The number texts as their rules say, the slow and plain way, from the
// correctly rounded 15-digit decimal value as text: the reference the fast
// layouts are held to, digit for digit.
struct Digits15 {
  bool negative = false;
  std::string digits;  // 15 of them; all zeros for zero
  int exponent = 0;    // of the first: d.dddd... x 10^exponent
};

Digits15 Reference15(double value) {
  char text[64];
  const auto end =
      std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 14).ptr;
  const std::string written(text, end);  // "-d.dddddddddddddde+xx"
  Digits15 d;
  d.negative = written[0] == '-';
  const std::size_t e = written.find('e');
  for (std::size_t i = d.negative ? 1 : 0; i < e; ++i) {
    if (written[i] != '.') d.digits += written[i];
  }
  d.exponent = std::stoi(written.substr(e + 1));
  if (d.digits.find_first_not_of('0') == std::string::npos) d = {false, std::string(15, '0'), 0};
  return d;
}

std::string NotFinite(double value) {
  return std::isnan(value) ? "NaN" : (value < 0 ? "-Inf" : "Inf");
}

// Half away from zero at `decimals` on the 15-digit value.
std::string ReferenceFixed(double value, int decimals, bool leadingZero) {
  if (!std::isfinite(value)) return NotFinite(value);
  decimals = std::max(decimals, 0);
  const Digits15 d = Reference15(value);
  std::string whole, fraction;
  if (d.exponent >= 0) {
    whole = d.digits.substr(0, std::min<std::size_t>(15, d.exponent + 1));
    whole.append(static_cast<std::size_t>(d.exponent + 1) - whole.size(), '0');
    if (d.exponent + 1 < 15) fraction = d.digits.substr(d.exponent + 1);
  } else {
    whole = "0";
    fraction = std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
  }
  bool up = false;
  if (fraction.size() > static_cast<std::size_t>(decimals)) {
    up = fraction[static_cast<std::size_t>(decimals)] >= '5';
    fraction.resize(static_cast<std::size_t>(decimals));
  }
  fraction.append(static_cast<std::size_t>(decimals) - fraction.size(), '0');
  std::string figures = whole + fraction;
  for (std::size_t i = figures.size(); up && i-- > 0;) {
    up = figures[i] == '9';
    figures[i] = up ? '0' : static_cast<char>(figures[i] + 1);
  }
  if (up) figures.insert(0, "1");
  whole = figures.substr(0, figures.size() - fraction.size());
  fraction = figures.substr(whole.size());
  whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
  const bool zero = figures.find_first_not_of('0') == std::string::npos;
  std::string text = d.negative && !zero ? "-" : "";
  if (leadingZero || whole != "0" || decimals == 0) text += whole;
  if (decimals > 0) text += "." + fraction;
  return text;
}

// The general form as the platform's was written before it was laid out in
// place: the 15 digits without trailing zeros, plain or with an exponent.
std::string ReferenceGeneral(double value) {
  if (!std::isfinite(value)) return NotFinite(value);
  const Digits15 d = Reference15(value);
  std::string digits = d.digits;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  if (digits == "0") return "0";
  const int e = d.exponent;
  const int leadingZeros = e < 0 ? -e - 1 : 0;
  const bool exponentForm =
      e >= 15 || e < -4 || (e < 0 && leadingZeros + static_cast<int>(digits.size()) > 15);
  std::string text = d.negative ? "-" : "";
  if (exponentForm) {
    text += digits[0];
    if (digits.size() > 1) text += "." + digits.substr(1);
    const std::string magnitude = std::to_string(std::abs(e));
    text += std::string("E") + (e < 0 ? "-" : "+") + (magnitude.size() < 2 ? "0" : "") + magnitude;
  } else if (e >= 0) {
    const auto whole = static_cast<std::size_t>(e) + 1;
    if (digits.size() <= whole) {
      text += digits + std::string(whole - digits.size(), '0');
    } else {
      text += digits.substr(0, whole) + "." + digits.substr(whole);
    }
  } else {
    text += "0." + std::string(static_cast<std::size_t>(leadingZeros), '0') + digits;
  }
  return text;
}

// Values where a layout goes wrong if it goes wrong anywhere: halves of the
// last kept digit at every decimal count, 15 to 17 significant digits, the
// edges of the plain and exponent forms, huge and tiny values, negative zero,
// NoValue, and random doubles of every size.
std::vector<double> HardValues() {
  std::vector<double> values = {0.0,
                                -0.0,
                                -99999,
                                -99999.5,
                                99999.99995,
                                0.5,
                                -0.5,
                                2.675,
                                1.005,
                                1.0000000000000002,
                                0.9999999999999999,
                                1e15,
                                -1e15,
                                999999999999999.0,
                                999999999999999.5,
                                9.999999999999995e14,
                                1e16,
                                1e20,
                                1e22,
                                1e23,
                                1e300,
                                1e308,
                                std::numeric_limits<double>::max(),
                                -std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::min(),
                                std::numeric_limits<double>::denorm_min(),
                                1e-5,
                                9.99999999999999e-6,
                                1e-4,
                                0.00099999999999999995,
                                1e-10,
                                1.5e-10,
                                123456789012.345678,
                                std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity(),
                                std::nan("")};
  std::mt19937_64 random(20261213);
  const auto digitsOf = [&random](int count) {
    std::string digits = std::to_string(std::uniform_int_distribution<int>(1, 9)(random));
    while (static_cast<int>(digits.size()) < count) {
      digits += static_cast<char>('0' + std::uniform_int_distribution<int>(0, 9)(random));
    }
    return digits;
  };
  const auto read = [](const std::string& text) {
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
  };
  for (int decimals = 0; decimals <= 20; ++decimals) {
    for (int figures = 1; figures <= 17; ++figures) {
      // A half of the `decimals`th decimal, with `figures` figures before it.
      for (int turn = 0; turn < 20; ++turn) {
        std::string digits = digitsOf(figures) + "5";
        const int whole = std::uniform_int_distribution<int>(-3, figures)(random);
        const std::string text = whole <= 0 ? "0." + std::string(-whole, '0') + digits
                                            : digits.substr(0, whole) + "." + digits.substr(whole);
        const double value = read(text);
        values.push_back(random() % 2 ? value : -value);
        values.push_back(std::round(value * 1e4) / 1e4 + 0.5 / std::pow(10.0, decimals));
      }
    }
  }
  for (int figures = 15; figures <= 17; ++figures) {
    for (int exponent = -30; exponent <= 30; ++exponent) {
      values.push_back(read(digitsOf(figures) + "e" + std::to_string(exponent - figures + 1)));
    }
  }
  for (int turn = 0; turn < 6000; ++turn) {
    values.push_back(std::ldexp(std::uniform_real_distribution<double>(-1, 1)(random),
                                std::uniform_int_distribution<int>(-70, 70)(random)));
    const auto bits = random();
    const auto any = std::bit_cast<double>(bits);
    if (std::isfinite(any)) values.push_back(any);
  }
  return values;
}

// Every text of a double the platform lays out fast is the text the rules give:
// the fixed form at every decimal count, with and without a leading zero, in a
// string and in place, and the general form.
TEST(NumbersTest, FastTextsAreTheReferenceTextsForHardValues) {
  for (const double value : HardValues()) {
    ASSERT_EQ(FormatGeneral(value), ReferenceGeneral(value)) << value;
    for (int decimals = 0; decimals <= 20; ++decimals) {
      const std::string expected = ReferenceFixed(value, decimals, true);
      ASSERT_EQ(FormatFixed(value, decimals), expected) << value << " " << decimals;
      ASSERT_EQ(FormatFixed(value, decimals, false), ReferenceFixed(value, decimals, false))
          << value << " " << decimals;
      char room[kFixedTextRoom];
      ASSERT_EQ(std::string(room, PutFixed(room, value, decimals)), expected)
          << value << " " << decimals;
    }
  }
}

TEST(NumbersTest, GeneralFormIsTheShortestFifteenDigitText) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {0.00335281066474748, "3.35281066474748E-03"},
      {1.0 / 298.257223563, "3.35281066474748E-03"},
      {0.000015, "1.5E-05"},
      {0.00001, "1E-05"},
      {0.0001, "0.0001"},
      {0.001234, "0.001234"},
      {45.5, "45.5"},
      {-12, "-12"},
      {6378137, "6378137"},
      {0.1 + 0.2, "0.3"},
      {123456789012345.0, "123456789012345"},
      {1e15, "1E+15"},
      {0.0, "0"},
      {0.0818191910428158, "8.18191910428158E-02"},  // 16 places after the point
      {0.123456789012345, "0.123456789012345"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatGeneral(c.value), c.text) << c.value;
}

TEST(NumbersTest, FormatGroupedGroupsTheWholeDigitsByThrees) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  };
  const Case cases[] = {
      {1234.5, 4, "1,234.5000"},
      {-1994.25, 4, "-1,994.2500"},
      {123.456, 3, "123.456"},
      {0.5, 3, "0.500"},
      {-0.0004, 3, "0.000"},
      {12345678.9, 0, "12,345,679"},
      {999999.9996, 3, "1,000,000.000"},
      {-100000, 2, "-100,000.00"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatGrouped(c.value, c.decimals), c.text) << c.value;
}

}  // namespace
}  // namespace marquill::platform
