/*
 * Checks reading, writing and deleting in INI-style profile files, working on real files in
 * temporary folders. Reads are compared by value, while writes and deletions are compared by the
 * bytes of the whole file, so a change to any unrelated line shows up. Failed writes report
 * through the message service, which the tests replace with a scripted one to check the wording
 * and the number of messages. Section and key names match without regard to case or surrounding
 * blanks across reads, writes, removals and deletions, and several cases depend on that.
 */
#include "platform/profile_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/scripted_messages.h"
#include "support/test_support.h"

namespace marquill::platform {
namespace {

using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

// A file as a person would write it by hand: a comment before the first section,
// blanks around names and values, names in mixed case, a key without "=", blank
// lines between sections and a last line without its line end.
constexpr std::string_view kHandWritten =
    "; coordinate systems of the office\r\n"
    "[SPC - State Plane~0401 - Zone 1]\r\n"
    "Projection = Lambert Conformal Conic - Two Parallels\r\n"
    "scale factor=0.9999\r\n"
    "\r\n"
    "  [ UTM~10 ]  \r\n"
    "Show In=0\r\n"
    "Orphan\r\n"
    "Full Name = \"Universal Transverse Mercator \" \r\n"
    "; end of UTM\r\n"
    "\r\n"
    "\r\n"
    "[Datum \xC9]\r\n"
    "Type=3D";

TEST(ProfileFilesTest, ReadsNamesAndValuesAsTheProfileFunctionsDo) {
  TempFolder folder;
  const std::string path = folder.File("zones.ini");
  // The hand-written text ends without a line end, so one is added before the extra section. That
  // section differs from the first only in case: the name list reports both, but a lookup stops at
  // the first, which is why "Twice" is not found below.
  WriteBytes(path,
             std::string(kHandWritten) + "\r\n[spc - state plane~0401 - zone 1]\r\nTwice=1\r\n");

  EXPECT_EQ(ReadProfileSectionNames(path),
            (std::vector<std::string>{"SPC - State Plane~0401 - Zone 1", "UTM~10", "Datum \xC9",
                                      "spc - state plane~0401 - zone 1"}));
  // An empty optional means the key was not found; an optional holding "" means it is there
  // without a value, as with "Orphan". The quoted "Full Name" shows that quotes protect a trailing
  // blank which would otherwise be trimmed.
  struct Case {
    std::string_view section, key;
    std::optional<std::string> value;
  };
  const Case cases[] = {
      {"SPC - State Plane~0401 - Zone 1", "Projection",
       "Lambert Conformal Conic - Two Parallels"},
      {"spc - STATE plane~0401 - zone 1", "SCALE FACTOR", "0.9999"},  // case does not count
      {" UTM~10 ", " show in ", "0"},                                  // nor surrounding blanks
      {"UTM~10", "Orphan", ""},                                        // a key without "="
      {"UTM~10", "Full Name", "Universal Transverse Mercator "},      // quotes go
      {"UTM~10", "; end of UTM", std::nullopt},                        // comments are not keys
      {"datum \xE9", "type", "3D"},  // accented letters fold like the code page's
      {"SPC - State Plane~0401 - Zone 1", "Twice", std::nullopt},  // the first section counts
      {"UTM~10", "Projection", std::nullopt},
      {"UTM~11", "Show In", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadProfileValue(path, c.section, c.key), c.value) << c.section << " / " << c.key;
  }

  // A missing file is a file without sections.
  EXPECT_TRUE(ReadProfileSectionNames(folder.File("none.ini")).empty());
  EXPECT_EQ(ReadProfileValue(folder.File("none.ini"), "UTM~10", "Show In"), std::nullopt);
}

TEST(ProfileFilesTest, WriteChangesOneLineAndKeepsTheRestOfTheFile) {
  struct Case {
    const char* what;
    std::string_view section, key, value;
    std::string expected;
  };
  // Any rewrite gives the last line its missing line end, so "Type=3D" ends in CR LF in each
  // expected text, even where another section was changed.
  const std::string crlfTail = std::string(kHandWritten) + "\r\n";
  const Case cases[] = {
      {"replaced in place, keeping the key's spelling", "spc - state plane~0401 - zone 1",
       "Scale Factor", "0.99996",
       "; coordinate systems of the office\r\n"
       "[SPC - State Plane~0401 - Zone 1]\r\n"
       "Projection = Lambert Conformal Conic - Two Parallels\r\n"
       "scale factor=0.99996\r\n"
       "\r\n"
       "  [ UTM~10 ]  \r\n"
       "Show In=0\r\n"
       "Orphan\r\n"
       "Full Name = \"Universal Transverse Mercator \" \r\n"
       "; end of UTM\r\n"
       "\r\n"
       "\r\n"
       "[Datum \xC9]\r\n"
       "Type=3D\r\n"},
      {"added after the section's last line, before its blank lines", "UTM~10", "Show Out", "1",
       "; coordinate systems of the office\r\n"
       "[SPC - State Plane~0401 - Zone 1]\r\n"
       "Projection = Lambert Conformal Conic - Two Parallels\r\n"
       "scale factor=0.9999\r\n"
       "\r\n"
       "  [ UTM~10 ]  \r\n"
       "Show In=0\r\n"
       "Orphan\r\n"
       "Full Name = \"Universal Transverse Mercator \" \r\n"
       "; end of UTM\r\n"
       "Show Out=1\r\n"
       "\r\n"
       "\r\n"
       "[Datum \xC9]\r\n"
       "Type=3D\r\n"},
      {"a key without \"=\" gets its value", "UTM~10", "orphan", "x",
       "; coordinate systems of the office\r\n"
       "[SPC - State Plane~0401 - Zone 1]\r\n"
       "Projection = Lambert Conformal Conic - Two Parallels\r\n"
       "scale factor=0.9999\r\n"
       "\r\n"
       "  [ UTM~10 ]  \r\n"
       "Show In=0\r\n"
       "Orphan=x\r\n"
       "Full Name = \"Universal Transverse Mercator \" \r\n"
       "; end of UTM\r\n"
       "\r\n"
       "\r\n"
       "[Datum \xC9]\r\n"
       "Type=3D\r\n"},
      {"a new section at the end", "NAD 27", "Type", "Horizontal",
       crlfTail + "[NAD 27]\r\nType=Horizontal\r\n"},
  };
  // Each case starts from a fresh copy of the file, so no edit carries over into the next
  // expectation.
  for (const Case& c : cases) {
    TempFolder folder;
    const std::string path = folder.File("zones.ini");
    WriteBytes(path, kHandWritten);
    EXPECT_TRUE(WriteProfileValue(path, c.section, c.key, c.value)) << c.what;
    EXPECT_EQ(ReadBytes(path), c.expected) << c.what;
    // The value is read back under the caller's spelling, "Scale Factor" for instance, though the
    // file still says "scale factor".
    EXPECT_EQ(ReadProfileValue(path, c.section, c.key), std::string(c.value)) << c.what;
  }
}

TEST(ProfileFilesTest, WritesCreateTheFileAndAreReadBackWithAnyLineEnd) {
  TempFolder folder;
  const std::string path = folder.File("datums.ini");
  // The file does not exist yet: the write creates it, with the section header first and the keys
  // in the order given.
  EXPECT_TRUE(WriteProfileValues(path, "NAD 83",
                                 {{"Full Name", "North American Datum of 1983"},
                                  {"Type", "Horizontal"},
                                  {"Type", "3D"}}));  // a second write of a key replaces it
  EXPECT_EQ(ReadBytes(path), "[NAD 83]\r\nFull Name=North American Datum of 1983\r\nType=3D\r\n");

  // A bare LF and a lone CR both end a line when read. A write turns every line end into CR LF,
  // including those of section B, which it does not otherwise touch.
  WriteBytes(path, "[A]\nk=1\n[B]\rk=2\r");
  EXPECT_EQ(ReadProfileValue(path, "B", "k"), std::optional<std::string>("2"));
  EXPECT_TRUE(WriteProfileValue(path, "A", "k", "3"));
  EXPECT_EQ(ReadBytes(path), "[A]\r\nk=3\r\n[B]\r\nk=2\r\n");

  // A UTF-8 mark from a text editor neither hides the first section nor is lost.
  WriteBytes(path, "\xEF\xBB\xBF[A]\r\nk=1\r\n");
  EXPECT_EQ(ReadProfileValue(path, "a", "K"), std::optional<std::string>("1"));
  EXPECT_TRUE(WriteProfileValue(path, "A", "k", "2"));
  EXPECT_EQ(ReadBytes(path), "\xEF\xBB\xBF[A]\r\nk=2\r\n");
}

TEST(ProfileFilesTest, DeleteRemovesTheWholeSectionWhereverItStands) {
  TempFolder folder;
  const std::string path = folder.File("ellipsoids.ini");
  // Two sections match the name, one in the middle and one at the end, and both must go. Of the
  // two blank lines around the first, one stays to separate GRS 80 from WGS 84.
  WriteBytes(path,
             "[GRS 80]\r\nShow=1\r\n\r\n[Clarke 1866]\r\nShow=1\r\nFlattening=0.0034\r\n\r\n"
             "[WGS 84]\r\nShow=0\r\n[clarke 1866]\r\nShow=0\r\n");
  EXPECT_TRUE(DeleteProfileSection(path, "CLARKE 1866"));
  EXPECT_EQ(ReadBytes(path), "[GRS 80]\r\nShow=1\r\n\r\n[WGS 84]\r\nShow=0\r\n");

  const std::string before = ReadBytes(path);
  // Deleting what is not there counts as success. The file keeps its bytes, and a missing file is
  // not created.
  EXPECT_TRUE(DeleteProfileSection(path, "Airy"));
  EXPECT_EQ(ReadBytes(path), before);
  EXPECT_TRUE(DeleteProfileSection(folder.File("none.ini"), "Airy"));
  EXPECT_FALSE(std::filesystem::exists(folder.File("none.ini")));
}

TEST(ProfileFilesTest, WhatCannotBeWrittenIsToldAndLeavesTheFileAsItWas) {
  TempFolder folder;
  const std::string path = folder.File("datums.ini");
  WriteBytes(path, "[NAD 27]\r\nType=Horizontal\r\n");
  // The scripted messages take the place of the real ones for as long as `use` lives, so it has to
  // be set up before the first failing write.
  ScriptedMessages script;
  ScopedMessages use(script);

  struct Case {
    std::string_view section, key, value;
    std::string message;
  };
  // Each of these texts would change the structure of the file if written: "A=B" would be split at
  // its first "=", "[X]" would read as a section, ";X" as a comment, and the line break in the
  // value would start a section B. The message quotes the offending part, be it key, value or
  // section.
  const Case cases[] = {
      {"NAD 27", "A=B", "x", "Can not write 'A=B' to the file '" + path + "'."},
      {"NAD 27", "[X]", "x", "Can not write '[X]' to the file '" + path + "'."},
      {"NAD 27", ";X", "x", "Can not write ';X' to the file '" + path + "'."},
      {"NAD 27", "  ", "x", "Can not write '  ' to the file '" + path + "'."},
      {"NAD 27", "Type", "a\r\n[B]", "Can not write 'a\r\n[B]' to the file '" + path + "'."},
      {"", "Type", "x", "Can not write '' to the file '" + path + "'."},
  };
  for (const Case& c : cases) {
    // Emptying the record first makes the count of one below belong to this case alone.
    script.Clear();
    EXPECT_FALSE(WriteProfileValue(path, c.section, c.key, c.value)) << c.key;
    ASSERT_EQ(script.Shown().size(), 1u) << c.key;
    EXPECT_EQ(script.Shown()[0].text, c.message);
    EXPECT_EQ(script.Shown()[0].icon, Icon::Exclamation);
  }
  // One bad entry among several: none is written.
  EXPECT_FALSE(WriteProfileValues(path, "NAD 27", {{"Type", "3D"}, {"A=B", "x"}}));
  EXPECT_EQ(ReadBytes(path), "[NAD 27]\r\nType=Horizontal\r\n");

  // A folder where the file should be, and a folder that does not exist.
  for (const std::string& target : {folder.Path(), folder.File("missing/datums.ini")}) {
    // Here the names are fine and the file itself is the trouble, so the message gives the path
    // and no key. The missing folder is not created to make the write succeed.
    script.Clear();
    EXPECT_FALSE(WriteProfileValue(target, "NAD 27", "Type", "3D"));
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(script.Shown()[0].text, "Can not write the file '" + target + "'.");
  }
  script.Clear();
  EXPECT_FALSE(DeleteProfileSection(folder.Path(), "NAD 27"));
  EXPECT_EQ(script.Shown().size(), 1u);
}

// Written as bytes, a UTF-16 file would no longer decode: the write is refused.
TEST(ProfileFilesTest, AFileInUtf16IsNotWritten) {
  TempFolder folder;
  const std::string path = folder.File("zones.ini");
  ScriptedMessages script;
  ScopedMessages use(script);
  // The lengths are spelled out because a view made from a plain literal would stop at the first
  // zero byte. The marked files hold 2 bytes of mark and 5 characters of 2 bytes, 12 in all; the
  // unmarked one holds 8 characters, 16 bytes. The digit is written \x31 because "\01" would be
  // read as a single octal escape.
  const std::string_view cases[] = {
      std::string_view("\xFF\xFE[\0A\0]\0\r\0\n\0", 12),      // little-endian with its mark
      std::string_view("\xFE\xFF\0[\0A\0]\0\r\0\n", 12),      // big-endian with its mark
      std::string_view("[\0A\0]\0\r\0\n\0K\0=\0\x31\0", 16),  // no mark
  };
  for (const std::string_view bytes : cases) {
    WriteBytes(path, bytes);
    // Deletion has to be refused as well: unlike the absent section of an ordinary file, which
    // deletes with success, the result here is false with one message.
    for (const bool deleting : {false, true}) {
      script.Clear();
      EXPECT_FALSE(deleting ? DeleteProfileSection(path, "A")
                            : WriteProfileValue(path, "A", "Show In", "0"));
      ASSERT_EQ(script.Shown().size(), 1u);
      EXPECT_EQ(script.Shown()[0].text, "Can not write the file '" + path + "'.");
      EXPECT_EQ(ReadBytes(path), bytes);
    }
  }
}

TEST(ProfileFilesTest, AWriteMayRemoveKeysOfItsSectionInTheSameRewrite) {
  TempFolder folder;
  const std::string path = folder.File("datums.ini");
  // The key "NAD 27" stands twice in the first section, in two spellings, and is also the name of
  // the second section, which must survive its removal.
  WriteBytes(path,
             "[NAD 83]\r\nType=3D\r\nNAD 27=a\r\nnad 27 =b\r\nWGS 84=c\r\n\r\n"
             "[NAD 27]\r\nNAD 83=d\r\nWGS 84=e\r\n");
  // Every line of a removed key goes, as the file matches keys; a key also
  // written stays; other sections are untouched.
  EXPECT_TRUE(WriteProfileValues(path, "nad 83", {{"Type", "Horizontal"}, {"WGS 84", "f"}},
                                 {" NAD 27", "WGS 84", "Missing"}));
  EXPECT_EQ(ReadBytes(path),
            "[NAD 83]\r\nType=Horizontal\r\nWGS 84=f\r\n\r\n"
            "[NAD 27]\r\nNAD 83=d\r\nWGS 84=e\r\n");
}

}  // namespace
}  // namespace marquill::platform
