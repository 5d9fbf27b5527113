/*
 * Writes small INI files into a temporary folder and checks what the profile functions store, read
 * and find in them. Plain reads and writes are given a path, but the zone lookups take none: the
 * fixture makes its folder the program folder, so the zones.ini written there is the one they
 * search. Stored flags are turned from text into whole numbers as a separate step, with a fallback
 * of their own.
 */
#include "model/profiles.h"

#include <gtest/gtest.h>

#include "platform/error_record.h"
#include "platform/scripted_messages.h"
#include "support/test_support.h"

namespace marquill {
namespace {

using test::ReadBytes;
using test::ScopedProgramFolder;
using test::TempFolder;
using test::WriteBytes;

class ProfilesTest : public testing::Test {
 protected:
  std::string File(const char* name) const { return folder_.File(name); }

  // Must stay ahead of home_, whose initializer uses this folder's path.
  TempFolder folder_;
  ScopedProgramFolder home_{folder_.Path()};
};

TEST_F(ProfilesTest, EmptyAndMissingValuesReadAsTheDefault) {
  const std::string path = File("flexin.ini");
  const std::string longValue(30000, 'x');
  WriteBytes(path, "[Layout]\r\nDelimiter=\r\nColumns=PN,YC,XC\r\nLong=" + longValue + "\r\n");
  struct Case {
    std::string file;
    std::string_view section, key;
    std::string expected;
  };
  const Case cases[] = {
      {path, "Layout", "Columns", "PN,YC,XC"},
      {path, "layout", "COLUMNS", "PN,YC,XC"},
      {path, "Layout", "Delimiter", "dflt"},  // empty value
      {path, "Layout", "Missing", "dflt"},
      {path, "Other", "Columns", "dflt"},
      {File("none.ini"), "Layout", "Columns", "dflt"},
      {path, "Layout", "Long", longValue},  // read whole, however long
  };
  for (const Case& c : cases) {
    EXPECT_EQ(READ_IniValue(c.file, c.section, c.key, "dflt"), c.expected) << c.key;
  }
}

TEST_F(ProfilesTest, WriteReportsSuccessAsNonZero) {
  const std::string path = File("datums.ini");
  EXPECT_NE(WRITE_IniValue(path, "NAD 83", "Type", "Horizontal"), 0);
  EXPECT_EQ(READ_IniValue(path, "NAD 83", "Type", ""), "Horizontal");

  // Put in place after the write that succeeds, so the one message counted below comes from the
  // write into a folder that was never created.
  platform::ScriptedMessages script;
  platform::ScopedMessages use(script);
  EXPECT_EQ(WRITE_IniValue(File("missing/datums.ini"), "NAD 83", "Type", "3D"), 0);
  EXPECT_EQ(script.Shown().size(), 1u);
}

TEST_F(ProfilesTest, SectionNamesComeZeroTerminatedInFileOrder) {
  const std::string path = File("datums.ini");
  WriteBytes(path, "[NAD 83]\r\nType=Horizontal\r\n[NAVD 88]\r\n[NAD 27]\r\n");
  const std::string names = READ_IniSectionNames(path);
  // The length is given because a plain literal would end at its first NUL: 7 + 8 + 7 = 22
  // characters, each name counted with its own NUL.
  EXPECT_EQ(names, std::string("NAD 83\0NAVD 88\0NAD 27\0", 22));
  EXPECT_EQ(SPLIT_IniSectionNames(names),
            (std::vector<std::string>{"NAD 83", "NAVD 88", "NAD 27"}));
  EXPECT_EQ(READ_IniSectionNames(File("none.ini")), "");
  EXPECT_TRUE(SPLIT_IniSectionNames("").empty());
}

TEST(WholeNumberTest, StoredFlagsReadAsWholeNumbersOrTheFallback) {
  struct Case {
    std::string_view text;
    int expected;
  };
  // No text here holds a 7, so a 7 can only be the fallback. "1.0" and "1e0" are whole and give 1,
  // "0.5" is not, and "1E10" is 10,000,000,000, above what a 32-bit int holds.
  const Case cases[] = {{"1", 1},   {" 0 ", 0},  {"1.0", 1},          {"-1", -1}, {"2", 2},
                        {"", 7},    {"yes", 7},  {"0.5", 7},          {"1e0", 1},
                        {"1E10", 7}, {"1,0", 7}};
  for (const Case& c : cases) EXPECT_EQ(ToWholeNumber(c.text, 7), c.expected) << c.text;
}

// Three zones as a user's file holds them, one with its codes only, one without
// "-" in its halves and one datum-less section without "~".
constexpr std::string_view kZones =
    "[SPC - State Plane~0401 - Zone 1]\r\n"
    "Horizontal Datum=NAD 83\r\nVertical Datum=NAVD 88\r\nLinear Units=U.S. Survey Feet\r\n"
    "[SPC~0402]\r\n"
    "[SPC - State Plane~0402 - Zone 2]\r\n"
    "Horizontal Datum=NAD 83\r\nVertical Datum=\r\n"
    "[NAD 83~Zone]\r\n"
    "[Notes]\r\n"
    "[UTM - Universal Transverse Mercator~10 - Zone 10]\r\n";

TEST_F(ProfilesTest, ZoneDefaultsComeFromTheExactSection) {
  WriteBytes(File("zones.ini"), kZones);
  struct Case {
    std::string_view system, zone;
    std::string horizontal, vertical, units;
  };
  const Case cases[] = {
      {"SPC - State Plane", "0401 - Zone 1", "NAD 83", "NAVD 88", "U.S. Survey Feet"},
      {"SPC - State Plane", "0402 - Zone 2", "NAD 83", "", ""},
      {"SPC - State Plane ", "0401 - Zone 1", "", "", ""},  // not trimmed: another section
      {"SPC", "0401", "", "", ""},
  };
  for (const Case& c : cases) {
    // Filled beforehand, so an expected "" shows that all three are overwritten even where the
    // section or key is missing.
    std::string horizontal = "x", vertical = "x", units = "x";
    GET_ZoneDefaults(c.system, c.zone, horizontal, vertical, units);
    EXPECT_EQ(horizontal, c.horizontal) << c.system << "~" << c.zone;
    EXPECT_EQ(vertical, c.vertical);
    EXPECT_EQ(units, c.units);
  }
}

TEST_F(ProfilesTest, FindZoneSectionComparesTrimmedCapitalCodes) {
  WriteBytes(File("zones.ini"), kZones);
  struct Case {
    std::string_view system, zone;
    std::string expected;
  };
  // Only the code before "-" in each half is compared, and the section's full name is returned. "
  // 0402" thus passes over "SPC~0402", which comes first in the file, and finds "SPC - State
  // Plane~0402 - Zone 2".
  const Case cases[] = {
      {"spc", " 0402", "SPC - State Plane~0402 - Zone 2"},
      {" SPC ", "0401  ", "SPC - State Plane~0401 - Zone 1"},
      {"utm", "10", "UTM - Universal Transverse Mercator~10 - Zone 10"},
      {"SPC", "0403", ""},
      {"NAD 83", "Zone", ""},  // halves without "-" are never found
      {"SPC", "0402 - Zone 2", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FIND_ZoneSection(c.system, c.zone), c.expected) << c.system << "~" << c.zone;
  }
  // Zone 0401 was found above, so "" here also shows that the file is read again on each call.
  WriteBytes(File("zones.ini"), "");
  EXPECT_EQ(FIND_ZoneSection("SPC", "0401"), "");
}

}  // namespace
}  // namespace marquill
