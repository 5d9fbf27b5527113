/*
 * Holds the path functions to real files, folders, links and mounts made in a temporary folder,
 * and the encoding functions to fixed byte strings. The path tests go from joining text, through
 * finding what exists, to deciding whether two names reach one file, even one not yet made. The
 * encoding tests cover conversion between Windows-1252 and UTF-8, the check for well-formed UTF-8,
 * and the console text that has to cope with both in one string.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "platform/encoding.h"
#include "platform/paths.h"
#include "support/private_mounts.h"
#include "support/test_support.h"

namespace marquill::platform {
namespace {

TEST(PathsTest, JoinUsesOneSlashAndTakesBackslashes) {
  const char* cases[][3] = {
      {"/opt/m", "NGS\\VERTCON", "/opt/m/NGS/VERTCON"},
      {"/opt/m/", "/zones.ini", "/opt/m/zones.ini"},
      {"/", "x", "/x"},
      {"", "x", "x"},
      {"a", "", "a"},
  };
  for (const auto& c : cases) EXPECT_EQ(JoinPath(c[0], c[1]), c[2]);
  EXPECT_EQ(FolderOfPath("C:\\data\\a.ctl"), "C:/data");
  EXPECT_EQ(FolderOfPath("a.ctl"), "");
}

TEST(PathsTest, ProgramFolderFollowsMarquillHome) {
  test::ScopedProgramFolder home("/srv/marquill/");
  EXPECT_EQ(ProgramFolder(), "/srv/marquill");
  EXPECT_EQ(ProgramPath("RKDFiles"), "/srv/marquill/RKDFiles");
}

TEST(PathsTest, ShortPathIsTheWholeAbsolutePathOfWhatExists) {
  test::TempFolder temp;
  // canonical takes symbolic links out of the temporary folder's own path, so the expected texts
  // hold even where that folder is reached through a link.
  const std::string base = std::filesystem::canonical(temp.Path()).string();
  // Longer than the 254 characters an 8.3 form had room for, with blanks.
  const std::string deep =
      base + "/" + std::string(120, 'd') + "/survey data " + std::string(120, 'e');
  std::filesystem::create_directories(deep);
  test::WriteBytes(deep + "/SITE FILE.CTL", "");

  // The current folder belongs to the whole process, so it is kept here and put back right after
  // the one relative lookup; the later checks use absolute paths.
  const std::string previous = CurrentFolder();
  ASSERT_TRUE(ChangeFolder(deep));
  EXPECT_EQ(GET_ShortPath("SITE FILE.CTL"), deep + "/SITE FILE.CTL") << "relative";
  ChangeFolder(previous);
  EXPECT_EQ(GET_ShortPath(deep + "/SITE FILE.CTL"), deep + "/SITE FILE.CTL");
  // The parts below base make 1 + 120 + 13 + 120 = 254 characters, and "/SITE FILE.CTL" adds 14,
  // so the path passes 254 whatever the length of base.
  EXPECT_GT(GET_ShortPath(deep + "/SITE FILE.CTL").size(), 254u);
  EXPECT_EQ(GET_ShortPath(base + "\\" + std::string(120, 'd')), base + "/" + std::string(120, 'd'))
      << "a folder, named with a backslash";
  EXPECT_EQ(GET_ShortPath(deep + "/MISSING.CTL"), "");
  EXPECT_EQ(GET_ShortPath(""), "");
}

// One file whether or not it is there yet: a link that names nothing yet names
// the file a write through it would make.
TEST(PathsTest, SameFileByIdentityOrByWhereAWriteWouldGo) {
  namespace fs = std::filesystem;
  test::TempFolder temp;
  const std::string base = fs::canonical(temp.Path()).string();
  fs::create_directories(base + "/work");
  test::WriteBytes(base + "/work/THERE.TXT", "");
  // A relative target is read from the folder that holds the link, so this one leads to
  // base/work/THERE.TXT whatever the current folder is.
  fs::create_symlink("work/THERE.TXT", base + "/link-there");
  fs::create_symlink(base + "/work/MISSING.TXT", base + "/link-missing");
  fs::create_symlink("link-missing", base + "/link-to-link-missing");
  // Two links that name each other never end at a file. The comparison has to come back with false
  // for them instead of following them forever or throwing.
  fs::create_symlink("loop-b", base + "/loop-a");
  fs::create_symlink("loop-a", base + "/loop-b");
  struct Case {
    std::string first;
    std::string second;
    bool same;
  };
  // Names of files that do not exist compare by case, so missing.txt and MISSING.TXT are two
  // files, while "." and ".." steps and backslashes make no difference.
  const Case cases[] = {
      {base + "/link-there", base + "/work/THERE.TXT", true},
      {base + "/work/../work/THERE.TXT", base + "\\work\\THERE.TXT", true},
      {base + "/work/missing.txt", base + "/work/MISSING.TXT", false},
      {base + "/work/./MISSING.TXT", base + "/work/MISSING.TXT", true},
      {base + "/link-missing", base + "/work/MISSING.TXT", true},
      {base + "/link-to-link-missing", base + "/work/MISSING.TXT", true},
      {base + "/link-missing", base + "/work/OTHER.TXT", false},
      {base + "/loop-a", base + "/work/MISSING.TXT", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first + " " + c.second);
    // Both orders are checked, since the answer must not depend on which path comes first.
    EXPECT_EQ(IsSameFile(c.first, c.second), c.same);
    EXPECT_EQ(IsSameFile(c.second, c.first), c.same);
  }
}

// A file not there yet is one by where a write would make it: its folder by
// identity, so that a mount of the folder under another name, which no text
// of the path shows, reaches the same file; its name as written.
TEST(PathsTest, AFileNotThereYetIsOneThroughAMountOfItsFolder) {
  namespace fs = std::filesystem;
  test::TempFolder temp;
  const std::string base = fs::canonical(temp.Path()).string();
  fs::create_directories(base + "/work/sub");
  fs::create_directories(base + "/mounted");
  test::WriteBytes(base + "/work/THERE.TXT", "");
  // While the lambda runs, the work folder can also be reached as "mounted". Its checks report
  // back through the returned bool, which arrives as run.passed.
  const test::BindMountRun run = test::RunWithBindMount(base + "/work", base + "/mounted", [&] {
    struct Case {
      std::string first;
      std::string second;
      bool same;
    };
    const Case cases[] = {
        {base + "/mounted/NEW.TXT", base + "/work/NEW.TXT", true},
        {base + "/mounted/sub/../NEW.TXT", base + "/work/./NEW.TXT", true},
        {base + "/mounted/THERE.TXT", base + "/work/THERE.TXT", true},
        {base + "/mounted/new.txt", base + "/work/NEW.TXT", false},
        {base + "/mounted/sub/NEW.TXT", base + "/work/NEW.TXT", false},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.first + " " + c.second);
      EXPECT_EQ(IsSameFile(c.first, c.second), c.same);
      EXPECT_EQ(IsSameFile(c.second, c.first), c.same);
    }
    // The place is the identity of the folder plus the name as written, so asking through the
    // mount gives the identity of work itself.
    EXPECT_EQ(PlaceOfFile(base + "/mounted/NEW.TXT"),
              (FilePlace{*IdentityOf(base + "/work"), "NEW.TXT"}));
    // Neither ".." nor "/" ends in a name that a write could create in a folder, so there is no
    // place to return.
    EXPECT_FALSE(PlaceOfFile(base + "/mounted/.."));
    EXPECT_FALSE(PlaceOfFile("/"));
    return !::testing::Test::HasFailure();
  });
  // Where the mount could not be made the test is skipped with the reason, before run.passed is
  // looked at.
  if (!run.mounted) GTEST_SKIP() << run.why;
  EXPECT_TRUE(run.passed);
}

TEST(EncodingTest, Windows1252AndUtf8RoundTrip) {
  // The last byte, 81, has no character in Windows-1252. It travels as U+0081, bytes C2 81, and
  // comes back unchanged, so the round trip loses nothing; ConsoleText shows the same byte as "?".
  const std::string cp1252 = "Caf\xE9 45\xB0 \x80 \x93q\x94 \x81";
  const std::string utf8 = Cp1252ToUtf8(cp1252);
  EXPECT_EQ(utf8, "Caf\xC3\xA9 45\xC2\xB0 \xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D \xC2\x81");
  EXPECT_EQ(Utf8ToCp1252(utf8), cp1252);
  // A character of three bytes gives a single "?", not one for each byte.
  EXPECT_EQ(Utf8ToCp1252("\xE4\xB8\xAD|\xFF|\xC3"), "?|?|?") << "unmappable, invalid, cut off";
}

// Only well-formed UTF-8 counts, wherever in a long ASCII run the fault lies.
TEST(EncodingTest, IsUtf8TakesWellFormedSequencesOnly) {
  struct Case {
    std::string bytes;
    bool utf8;
    const char* what;
  };
  // 21 is not a multiple of 4, 8 or 16, so a check that steps through ASCII in such blocks meets
  // the odd byte inside a block, not at its edge.
  const std::string run(21, 'x');
  // The three overlong rows all spell 2F, the slash, in more bytes than it needs. A decoder that
  // only adds up the bits would accept them.
  const Case cases[] = {
      {"", true, "empty"},
      {"J. M\xC3\xBCller 45\xC2\xB0 \xE2\x82\xAC \xF0\x9F\x98\x80", true, "two, three, four bytes"},
      {"\xEF\xBF\xBF \xF4\x8F\xBF\xBF \xED\x9F\xBF", true, "U+FFFF, U+10FFFF, U+D7FF"},
      {"J. M\xFCller", false, "Windows-1252"},
      {"\xC0\xAF", false, "overlong two"},
      {"\xE0\x80\xAF", false, "overlong three"},
      {"\xF0\x80\x80\xAF", false, "overlong four"},
      {"\xED\xA0\x80", false, "surrogate"},
      {"\xF4\x90\x80\x80", false, "above U+10FFFF"},
      {"\xF5\x80\x80\x80", false, "no such lead byte"},
      {"\xBF", false, "continuation alone"},
      {"\xE2\x82", false, "cut off at the end"},
      {"\xE2\x82x", false, "cut off in the middle"},
      {run + "\xC3\xBC" + run, true, "within ASCII runs"},
      {run + "\xFC" + run, false, "Windows-1252 within ASCII runs"},
      {run + "\xC3", false, "cut off after a run"},
  };
  for (const Case& c : cases) EXPECT_EQ(IsUtf8(c.bytes), c.utf8) << c.what;
}

// The console's text: a file's Windows-1252 bytes become their characters, a
// file's name in UTF-8 stays as it is, every line ends in LF alone, and nothing
// reaches the terminal that would steer it.
TEST(EncodingTest, ConsoleTextIsUtf8WithLfLineEnds) {
  struct Case {
    std::string text;
    std::string shown;
    const char* what;
  };
  // Some literals are split before "d" because a hex escape takes in every hex digit that follows,
  // and "\xB3d" would be one escape. The row with controls gives its length, 10, because the text
  // holds a zero byte that would otherwise end it.
  const Case cases[] = {
      {"CAF\xC9", "CAF\xC3\x89", "Windows-1252"},
      {"CAF\xC9\xB6", "CAF\xC3\x89\xC2\xB6", "a capital and the line-end mark, U+0276 in UTF-8"},
      {"JOS\xC9\x92S", "JOS\xC3\x89\xE2\x80\x99S", "a capital and a quote, U+0252 in UTF-8"},
      {"/home/j/CAF\xC3\x89.CTL: CAF\xC9", "/home/j/CAF\xC3\x89.CTL: CAF\xC3\x89",
       "a name in UTF-8 beside a text"},
      {"\xCE\xB1\xCE\xB2 \xD0\xB6 \xC5\x81\xC3\xB3" "d\xC5\xBA \xE4\xB8\xAD \xF0\x9F\x98\x80",
       "\xCE\xB1\xCE\xB2 \xD0\xB6 \xC5\x81\xC3\xB3" "d\xC5\xBA \xE4\xB8\xAD \xF0\x9F\x98\x80",
       "names in Greek, Cyrillic, Polish, Chinese, and a sign of four bytes"},
      {"\xC2\x85", "\xC3\x82\xE2\x80\xA6", "a control character of UTF-8 read as two signs"},
      {"a\r\nb\rc\nd\r", "a\nb\nc\nd\n", "line ends"},
      {std::string("\x1B[2J\x07\0x\x7F\tz", 10), "?[2J??x?\tz", "controls but the tab"},
      {"\x80 \x81 \x8D \x8F \x90 \x9D", "\xE2\x82\xAC ? ? ? ? ?", "the five undefined bytes"},
      {"45\xB0 \xC3", "45\xC2\xB0 \xC3\x83", "a sequence cut off at the end"},
  };
  for (const Case& c : cases) EXPECT_EQ(ConsoleText(c.text), c.shown) << c.what;

  // Written in blocks, with nothing taken from the heap: the same bytes.
  std::string text;
  std::string shown;
  // Each turn adds three bytes and expects three, 1,200 in all. A block that ends between CR and
  // LF must still give one LF, not two.
  for (int i = 0; i < 400; ++i) text += "\xC9\r\n", shown += "\xC3\x89\n";
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  WriteToConsole(file, text);
  // Going back to the start is also what C requires between writing to a stream and reading from
  // it.
  std::rewind(file);
  // The buffer has one byte more than expected, so surplus output makes the texts differ instead
  // of being cut off unseen.
  std::string written(shown.size() + 1, '\0');
  written.resize(std::fread(written.data(), 1, written.size(), file));
  std::fclose(file);
  EXPECT_EQ(written, shown);
}

}  // namespace
}  // namespace marquill::platform
