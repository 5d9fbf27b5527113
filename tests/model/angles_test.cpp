/*
 * Checks the conversions between angles in radians and their texts, and between direction
 * conventions. The full parsers answer a bad text with NoValue, and all but the decimal degree
 * parser also show a message, which the fixture's script collects. Because that script gathers
 * every message of a test, a test that counts them per text clears it first. The plain packed
 * reader and the in-place packed writer are held to exactly the results of the full parser and the
 * appending writer.
 */
#include "model/angles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "model/survey_records.h"
#include "platform/numbers.h"
#include "platform/scripted_messages.h"

namespace marquill {
namespace {

using platform::Icon;
using platform::ScopedMessages;
using platform::ScriptedMessages;

// Expected values use the library's own factor, so they can be compared exactly or within a few
// units of the last digit.
constexpr double kDeg = kDegreesToRadians;

// A message is 'Invalid Angle' and an opening quote, then the text as given, then one of these
// tails, which therefore start with the closing quote.
const std::string kMinutesTail = "'. Minutes portion must be positive and not exceed 59.";
const std::string kSecondsTail =
    "'. Seconds portion must be positive and not exceed 59.9999999999999.";

class AnglesTest : public testing::Test {
 protected:
  ScriptedMessages script;
  // Refers to script, so it has to be declared after it and is destroyed before it.
  ScopedMessages use{script};
};

TEST_F(AnglesTest, OneAngleInAllFourFormats) {
  // 0.5042 degrees is 30.252 minutes, and 0.252 minutes is 15.12 seconds. The decimals asked for
  // count on the last part of each format: seconds, minutes or degrees.
  const double radians = 45.5042 * kDeg;
  struct Case {
    const char* format;
    const char* text;
  };
  const Case cases[] = {
      {kAngleFormatDMS, "45 30 15.1200"},
      {kAngleFormatPackedDMS, "45.30151200"},
      {kAngleFormatDecimalDegrees, "45.504200"},
      {kAngleFormatDM, "45 30.2520"},
  };
  EXPECT_EQ(Angles_FORMAT_DMS(radians, 4, false), "45 30 15.1200");
  EXPECT_EQ(Angles_FORMAT_PackedDMS(radians, 4), "45.30151200");
  EXPECT_EQ(Angles_FORMAT_DecimalDegrees(radians, 6, false), "45.504200");
  EXPECT_EQ(Angles_FORMAT_DM(radians, 4, false), "45 30.2520");
  for (const Case& c : cases) {
    EXPECT_NEAR(Angles_PARSE_ByFormat(c.text, c.format), radians, 1e-13) << c.format;
  }
  EXPECT_TRUE(script.Shown().empty());
}

TEST_F(AnglesTest, ParsersUseTheLibraryDegreeFactor) {
  // Not the correctly rounded pi/4: stored results depend on the library's factor.
  EXPECT_EQ(Angles_PARSE_DMS("45"), 0.7853981633974475);
  EXPECT_EQ(Angles_PARSE_DMS("45 30"), 45.5 * kDeg);
  // The text -99999 is read as an ordinary angle here, not turned into the NoValue marker.
  EXPECT_EQ(Angles_PARSE_DecimalDegrees("-99999"), -99999 * kDeg);
  EXPECT_EQ(Angles_PARSE_DecimalDegrees("12A"), NoValue);
  EXPECT_TRUE(script.Shown().empty()) << "decimal degrees fail silently";
}

TEST_F(AnglesTest, ValidTextsParseToDegrees) {
  struct Case {
    double (*parse)(std::string_view);
    const char* text;
    double degrees;
  };
  // The minus counts even on zero degrees, where the number alone compares equal to plus zero.
  // Packed digits go by place: in 45.3 the 3 is the tens of the minutes, so it means 30, and
  // 45.30151234 is 30 minutes and 15.1234 seconds.
  const Case cases[] = {
      {Angles_PARSE_DMS, "-0 30 00", -0.5},
      {Angles_PARSE_DM, "-0 30.0000", -0.5},
      {Angles_PARSE_PackedDMS, "-0.3000", -0.5},
      {Angles_PARSE_PackedDMS, "-.3000", -0.5},
      {Angles_PARSE_PackedDMS, "45.3", 45.5},
      {Angles_PARSE_PackedDMS, "45.305", 45.5},  // the third digit is ignored
      {Angles_PARSE_PackedDMS, "45.3015", 45 + 30 / 60.0 + 15 / 3600.0},
      {Angles_PARSE_PackedDMS, "45.30151234", 45 + 30 / 60.0 + 15.1234 / 3600.0},
      {Angles_PARSE_PackedDMS, "45", 45},
      {Angles_PARSE_PackedDMS, "45.", 45},
      {Angles_PARSE_PackedDMS, "-118.0000", -118},
      {Angles_PARSE_DMS, "10 0 59.9999999999999", 10 + 59.9999999999999 / 3600},
      {Angles_PARSE_DMS, "40000 0 0", 40000},  // no 16-bit limit on degrees
      {Angles_PARSE_DMS, "45 30.5 00", 45.5},  // whole minutes, halves to even
      {Angles_PARSE_DM, "45", 45},
  };
  for (const Case& c : cases) {
    // For 40000 degrees, about 698 radians, neighbouring doubles lie farther apart than 1e-14, so
    // that row has to match exactly.
    EXPECT_NEAR(c.parse(c.text), c.degrees * kDeg, 1e-14) << c.text;
  }
  EXPECT_TRUE(script.Shown().empty());
}

// Spaces and tabs around an angle are not part of it: the sign after a tab
// counts as after a space, and a message shows the angle without them.
TEST_F(AnglesTest, BlanksAroundAnAngleAreSpacesAndTabsAlike) {
  struct Case {
    double (*parse)(std::string_view);
    const char* text;
    double degrees;
  };
  const Case cases[] = {
      {Angles_PARSE_PackedDMS, "\t-45.3015", -(45 + 30 / 60.0 + 15 / 3600.0)},
      {Angles_PARSE_PackedDMS, " -45.3015", -(45 + 30 / 60.0 + 15 / 3600.0)},
      {Angles_PARSE_PackedDMS, "\t -.3000\t ", -0.5},
      {Angles_PARSE_PackedDMS, "\t45.3000", 45.5},
      {Angles_PARSE_DMS, "\t-45 30 00", -45.5},
      {Angles_PARSE_DMS, " \t-0 30 00", -0.5},
      {Angles_PARSE_DMS, "-45 30 00\t", -45.5},
      {Angles_PARSE_DM, "\t-45 30.0000", -45.5},
      {Angles_PARSE_DM, "-45 30.0000 \t", -45.5},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(c.parse(c.text), c.degrees * kDeg, 1e-14) << c.text;
  }
  EXPECT_TRUE(script.Shown().empty());

  // 75 minutes is out of range, which brings up the message; its text must show the angle without
  // the tab and the blank.
  EXPECT_EQ(Angles_PARSE_PackedDMS("\t-45.7500 "), NoValue);
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0].text, "Invalid Angle '-45.7500" + kMinutesTail);
}

TEST_F(AnglesTest, BadTextsShowTheirMessageAndGiveNoValue) {
  struct Case {
    double (*parse)(std::string_view);
    const char* text;
    std::string tail;
  };
  const std::string degreesTail = "'. Degrees portion must be a number.";
  // The message names the part that failed. In the degrees and minutes form, -0.5 is reported
  // against the seconds but 60.5 against the minutes. 1e400 is beyond the range of a double and so
  // counts as no number.
  const Case cases[] = {
      {Angles_PARSE_DMS, "45 60 00", kMinutesTail},
      {Angles_PARSE_DMS, "45 -1 00", kMinutesTail},
      {Angles_PARSE_DMS, "45 30 60", kSecondsTail},
      {Angles_PARSE_DMS, "45 30 -1", kSecondsTail},
      {Angles_PARSE_DM, "10 -0.5", kSecondsTail},
      {Angles_PARSE_DM, "10 60.5", kMinutesTail},
      {Angles_PARSE_PackedDMS, "45.7500", kMinutesTail},
      {Angles_PARSE_PackedDMS, "45.3060", kSecondsTail},
      // Texts that cannot be taken apart.
      {Angles_PARSE_DMS, "", degreesTail},
      {Angles_PARSE_DMS, "N45 30 00", degreesTail},
      {Angles_PARSE_DMS, "45  30", kMinutesTail},  // a doubled blank leaves an empty part
      {Angles_PARSE_DMS, "45 30 1O", kSecondsTail},
      {Angles_PARSE_DMS, "1e400 0 0", degreesTail},
      {Angles_PARSE_DM, "45 x", kMinutesTail},
      {Angles_PARSE_PackedDMS, "4x.3000", degreesTail},
      {Angles_PARSE_PackedDMS, "45.3a00", kMinutesTail},
      {Angles_PARSE_PackedDMS, "45.301x", kSecondsTail},
  };
  for (const Case& c : cases) {
    // Without this the count of one below would include the messages of earlier rows.
    script.Clear();
    EXPECT_EQ(c.parse(c.text), NoValue) << c.text;
    ASSERT_EQ(script.Shown().size(), 1u) << c.text;
    EXPECT_EQ(script.Shown()[0].title, "Invalid Angle");
    EXPECT_EQ(script.Shown()[0].text, "Invalid Angle '" + std::string(c.text) + c.tail);
    EXPECT_EQ(script.Shown()[0].icon, Icon::Exclamation);
  }
}

TEST_F(AnglesTest, UnknownFormatNameIsRefusedExactly) {
  // The angle itself is a good packed one, so only the case of the format name can be at fault.
  EXPECT_EQ(Angles_PARSE_ByFormat("45.3000", "ddd.mmssssss"), NoValue);
  EXPECT_EQ(Angles_PARSE_ByFormat("45.3000", "DDD.mmSSssss"), NoValue);
  ASSERT_EQ(script.Shown().size(), 2u);
  EXPECT_EQ(script.Shown()[0].title, "Invalid Angular Format");
  EXPECT_EQ(script.Shown()[0].text, "Unknown Angular Format. Can not convert angle to radians.");
}

TEST_F(AnglesTest, FormattersCarrySecondsAndMinutes) {
  struct Case {
    double degrees;
    int decimals;
    const char* dms;
    const char* packed;
    const char* dm;
  };
  // 10.99999 degrees is 10 59 59.964: at one decimal the seconds round to 60.0 and carry up to 11
  // 00 00.0, at four they stay. 45.99999933 has 59.99996 minutes, which round to 60.0000 and
  // carry, while its 59.9976 seconds do not. With no decimals the spaced forms keep their point
  // and the packed form ends without one.
  const Case cases[] = {
      {10.99999, 1, "11 00 00.0", "11.00000", "11 00.0"},
      {10.99999, 4, "10 59 59.9640", "10.59599640", "10 59.9994"},
      {45.99999933, 4, "45 59 59.9976", "45.59599976", "46 00.0000"},  // only DM carries
      {-0.5, 4, "-0 30 00.0000", "-0.30000000", "-0 30.0000"},
      {45.5042, 5, "45 30 15.12000", "45.301512000", "45 30.25200"},
      {45.5, 5, "45 30 00.00000", "45.300000000", "45 30.00000"},
      {45.5042, 0, "45 30 15.", "45.3015", "45 30."},
      {0.0, 2, "0 00 00.00", "0.000000", "0 00.00"},
      {40000.25, 1, "40000 15 00.0", "40000.15000", "40000 15.0"},
  };
  for (const Case& c : cases) {
    const double radians = c.degrees * kDeg;
    EXPECT_EQ(Angles_FORMAT_DMS(radians, c.decimals, false), c.dms) << c.degrees;
    EXPECT_EQ(Angles_FORMAT_PackedDMS(radians, c.decimals), c.packed) << c.degrees;
    EXPECT_EQ(Angles_FORMAT_DM(radians, c.decimals, false), c.dm) << c.degrees;
  }
  EXPECT_TRUE(script.Shown().empty());
}

TEST_F(AnglesTest, FormattersWriteSymbolsAndNoValue) {
  // The degree sign is the single byte B0, as in Latin-1, not the two bytes of UTF-8.
  EXPECT_EQ(Angles_FORMAT_DMS(45.5042 * kDeg, 4, true), "45\xB0 30' 15.1200\"");
  EXPECT_EQ(Angles_FORMAT_DM(45.5042 * kDeg, 4, true), "45\xB0 30.2520'");
  EXPECT_EQ(Angles_FORMAT_DecimalDegrees(-0.5 * kDeg, 6, true), "-0.500000\xB0");
  EXPECT_EQ(Angles_FORMAT_DecimalDegrees(0.5 * kDeg, 6, false), "0.500000");
  // The plus turns each lambda into a plain function pointer. Without it the four would have four
  // different types, and the list could not be deduced.
  for (auto format : {+[](double r) { return Angles_FORMAT_DMS(r, 4, false); },
                      +[](double r) { return Angles_FORMAT_DM(r, 4, false); },
                      +[](double r) { return Angles_FORMAT_PackedDMS(r, 5); },
                      +[](double r) { return Angles_FORMAT_DecimalDegrees(r, 6, false); }}) {
    // The marker is written as a bare number, with no decimals and no splitting into minutes,
    // whichever formatter gets it.
    EXPECT_EQ(format(NoValue), "-99999");
  }
}

// Writers that lay out their lines in a block of their own get the text
// AppendPackedDMS adds, for the usual angles and the unusual ones alike.
TEST_F(AnglesTest, PackedAnglesLaidOutInPlaceAreTheAppendedTexts) {
  // Both zeros, a value that nearly carries, the marker, numbers far too large for an angle,
  // infinity and NaN: the in-place writer must agree on these too.
  std::vector<double> radians = {NoValue, 0.0, -0.0, 45.99999933 * kDeg, -0.5 * kDeg,
                                 359.99999999999 * kDeg, 1e17, -1e300, 1e308,
                                 std::numeric_limits<double>::infinity(), std::nan("")};
  // The fixed seed repeats the same angles on each run with the same library, so a mismatch can be
  // found again.
  std::mt19937_64 random(20261212);
  for (int i = 0; i < 20000; ++i) {
    // Seven radians is a little more than a full turn, in either direction.
    radians.push_back(std::uniform_real_distribution<double>(-7, 7)(random));
  }
  for (const double r : radians) {
    // Goes from a negative count up to 16, so the two writers must also agree on counts outside
    // everyday use.
    for (int decimals = -1; decimals <= 16; ++decimals) {
      std::string expected;
      AppendPackedDMS(expected, r, decimals);
      char room[platform::kFixedTextRoom];
      // PutPackedDMS returns the length, which bounds the string, so no closing zero is needed.
      // The call fills the room before the string copies it.
      ASSERT_EQ(std::string(room, PutPackedDMS(room, r, decimals)), expected)
          << r << " " << decimals;
    }
  }
}

TEST_F(AnglesTest, PackedFormRoundTripsTheFileForm) {
  // Five decimals of seconds after two digits each for minutes and seconds make nine digits:
  // 0.000012345 is 0.12345 seconds.
  for (const char* text : {"45.301512000", "-118.000000000", "0.000012345", "33.595959990"}) {
    EXPECT_EQ(Angles_FORMAT_PackedDMS(Angles_PARSE_PackedDMS(text), 5), text);
  }
}

// Readers take the plain packed form the writers give without the full parser;
// every other text is left to it, and so are its messages.
TEST_F(AnglesTest, PlainPackedFormReadsAsTheFullParserReadsIt) {
  for (const char* text : {"45.301512000", "-118.000000000", "+33.595959990", "\t-0.3", "7.",
                           "12.5", "12.305", "0045.30", "359.5959999999999"}) {
    const std::optional<double> plain = ReadPlainPackedDMS(text);
    ASSERT_TRUE(plain.has_value()) << text;
    // Equal to the last bit, so a reader may use either path without changing a stored result.
    EXPECT_EQ(*plain, Angles_PARSE_PackedDMS(text)) << text;
  }
  // No value here means 'not the plain form', not 'bad angle': the full parser reads 45 as 45
  // degrees. A caller has to hand such a text on rather than refuse it, and no message is shown at
  // this point.
  for (const char* text : {"45.6000", "45.3061", "45.30x", ".5", "-.5", "45", "1234567890123456.0",
                           "45.301512345678901234", "4 5.30", "1e2.30", ""}) {
    EXPECT_EQ(ReadPlainPackedDMS(text), std::nullopt) << text;
  }
  EXPECT_TRUE(script.Shown().empty());
}

TEST(AngleDirectionsTest, ConvertsBetweenConventions) {
  struct Case {
    double in;
    const char* from;
    const char* to;
    double out;
  };
  // A negative W angle is brought up by one turn: -1 becomes 2 pi - 1, about 5.283. '-W' is the W
  // angle with its sign turned, so 1 east gives 1 - 2 pi there. Latitude and longitude letters do
  // not mix, and letters are matched by case. Since the turn is added once only, -7 stays negative
  // at about -0.717.
  const Case cases[] = {
      {-1, "W", "W", 5.28318530717958},
      {1, "E", "W", 5.28318530717958},
      {1, "W", "-W", -1},
      {-1, "-W", "W", 1},
      {1, "W", "E", 5.28318530717958},
      {1, "E", "-W", 1 - kFullTurn},
      {0.5, "N", "S", -0.5},
      {0.5, "S", "S", 0.5},
      {0.5, "N", "E", NoValue},
      {0.5, "n", "N", NoValue},
      {0.5, "W", "w", NoValue},
      {0.5, "", "N", NoValue},
      {-7, "W", "W", -7 + kFullTurn},  // added once only
      {NoValue, "N", "N", NoValue},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Angles_CONVERT_Direction(c.in, c.from, c.to), c.out) << c.from << "->" << c.to;
  }
}

}  // namespace
}  // namespace marquill
