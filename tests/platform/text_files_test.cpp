#include "platform/text_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <random>

#include "support/test_support.h"
#include "support/unprivileged_writes.h"

namespace marquill::platform {
namespace {

using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

TEST(TextFilesTest, LinesEndWithCrLfLfOrLoneCr) {
  struct Case {
    std::string_view bytes;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"a\n\rb", {"a", "", "b"}},  // LF then a lone CR: two ends
      {"", {}},
      {"\r\n", {""}},
      {std::string_view("x\0y\xB0", 4), {std::string("x\0y\xB0", 4)}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SplitLines(c.bytes), c.lines);
    EXPECT_EQ(CountLines(c.bytes), c.lines.size());
  }
  // Line ends are looked for eight bytes at a time: each end at each place of
  // such a group, and lines longer than one.
  for (std::size_t at = 0; at < 18; ++at) {
    for (const std::string_view end : {"\r\n", "\n", "\r"}) {
      const std::string first(at, 'a');
      const std::string text = first + std::string(end) + "bbbbbbbbb\xB0" + std::string(end);
      EXPECT_EQ(SplitLines(text), (std::vector<std::string>{first, "bbbbbbbbb\xB0"})) << at;
      EXPECT_EQ(CountLines(text.substr(0, text.size() - end.size())), 2u) << at;
    }
  }
  // Texts long enough that the count runs over many groups of eight, whose line
  // ends fall anywhere, beside bytes that differ from CR and LF only in their
  // high bit.
  std::mt19937 random(7);
  const char bytes[] = {'\r', '\n', 'a', '\x8D', '\x8A', '\x0B'};
  for (int turn = 0; turn < 300; ++turn) {
    std::string text(std::uniform_int_distribution<std::size_t>(0, 5000)(random), 'a');
    for (char& c : text) c = bytes[std::uniform_int_distribution<int>(0, 5)(random)];
    ASSERT_EQ(CountLines(text), SplitLines(text).size()) << turn;
  }
}

// The file reader reads in blocks of 1 MiB; a line end may fall on the edge of a
// block, and a line may be longer than a block.  It gives the lines SplitLines
// gives for the whole text.
TEST(TextFilesTest, FileLineReaderGivesTheLinesOfTheWholeTextAcrossItsBlocks) {
  constexpr std::size_t kBlock = 1 << 20;
  const auto endingAt = [](std::size_t end, std::string_view lineEnd, std::string_view after) {
    std::string text(end - 1, 'x');
    text[7] = '\n';
    text += lineEnd;
    text += after;
    return text;
  };
  const std::string cases[] = {
      endingAt(kBlock, "\r\n", "next\r\nlast"),  // CR last in the block, LF first in the next
      endingAt(kBlock, "\r", "\r\nnext"),        // a lone CR there, then an empty line
      endingAt(kBlock, "\r\n\r\n", "next"),      // CR LF on the edge, then an empty line
      endingAt(kBlock + 1, "\n", "next\r"),      // ends with a lone CR
      std::string(3 * kBlock + 5, 'y') + "\r\nshort\n",  // a line of more than three blocks
      "a\rb\n\rc",
      std::string("x\0y\xB0\r\n\0", 7),
      "\r\n",
      "",
  };
  TempFolder folder;
  const std::string path = folder.File("lines.txt");
  for (const std::string& text : cases) {
    SCOPED_TRACE(text.size());
    WriteBytes(path, text);
    FileLineReader reader(path);
    ASSERT_TRUE(reader.Open());
    std::vector<std::string> lines;
    std::string_view line;
    while (reader.Next(line)) lines.emplace_back(line);
    EXPECT_FALSE(reader.Failed());
    EXPECT_EQ(lines, SplitLines(text));
  }
  FileLineReader missing(folder.File("missing.txt"));
  EXPECT_FALSE(missing.Open());
  FileLineReader aFolder(folder.Path());
  EXPECT_FALSE(aFolder.Open());
}

// Counting line starts reads raw blocks: a start split between two blocks, or
// whose line end is the last byte of a block, is still counted once, and a match
// inside a line is not.  The count is what the lines themselves give.
TEST(TextFilesTest, CountLinesStartingWithAgreesWithTheLinesAcrossBlocks) {
  constexpr std::size_t kBlock = 1 << 20;
  std::vector<std::string> cases = {"AC:", "AC", "xAC:\rAC:\nAC:\r\nAC:", "AC:AC:\n\nAC:x", ""};
  // "AC:" at every offset around the edge of the first and the second block.
  for (const std::size_t edge : {kBlock, 2 * kBlock}) {
    for (std::size_t at = edge - 4; at <= edge + 1; ++at) {
      for (const char* lineEnd : {"\n", "\r", "\r\n"}) {
        std::string text(at - std::strlen(lineEnd), 'x');
        text += lineEnd;
        text += "AC:PD\r\nPN:1";
        cases.push_back(std::move(text));
      }
    }
  }
  TempFolder folder;
  const std::string path = folder.File("count.txt");
  for (const std::string& text : cases) {
    SCOPED_TRACE(text.size());
    WriteBytes(path, text);
    std::size_t expected = 0;
    for (const std::string& line : SplitLines(text)) expected += line.starts_with("AC:") ? 1 : 0;
    EXPECT_EQ(CountLinesStartingWith(path, "AC:"), expected);
  }
  EXPECT_EQ(CountLinesStartingWith(folder.File("missing.txt"), "AC:"), std::nullopt);
  EXPECT_EQ(CountLinesStartingWith(folder.Path(), "AC:"), std::nullopt);
}

TEST(TextFilesTest, WriterWritesCrLfAndReplacesTheTargetOnlyOnCommit) {
  TempFolder folder;
  const std::string path = folder.File("out.ctl");
  WriteBytes(path, "old\r\n");

  {
    TextFileWriter writer(path);
    ASSERT_TRUE(writer.Open());
    writer.WriteLine("PN:1");
    writer.WriteLine("XC:5");
    // Not committed: the old file stays and no temporary file is left behind.
  }
  EXPECT_EQ(ReadBytes(path), "old\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                          std::filesystem::directory_iterator()),
            1);

  ASSERT_TRUE(WriteTextLines(path, {"PN:1", "XC:5"}));
  EXPECT_EQ(ReadBytes(path), "PN:1\r\nXC:5\r\n");
}

TEST(TextFilesTest, WriterGivesAnOrdinaryFileModeNotAPrivateOne) {
  TempFolder folder;
  const std::string path = folder.File("new.txt");
  ASSERT_TRUE(WriteFileBytes(path, "x"));
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_NE(st.st_mode & 0044, 0u) << "others cannot read a file the user made";
}

TEST(TextFilesTest, UnwritableTargetsFailWithoutTouchingAnything) {
  TempFolder folder;
  EXPECT_FALSE(WriteTextLines(folder.File("missing/out.txt"), {"x"}));
  EXPECT_FALSE(WriteTextLines(folder.Path(), {"x"}));  // a folder is no file
  EXPECT_FALSE(ReadTextLines(folder.File("nothing.txt")));
  EXPECT_FALSE(ReadTextLines(folder.Path()));
}

TEST(TextFilesTest, WriterWritesOnlyWhatTheUserMayWriteAndWritesThroughLinks) {
  test::ExpectWritesOnlyWhatTheUserMayWrite([](const std::string& path, const std::string& text) {
    return WriteTextLines(path, {text});
  });
}

TEST(TextFilesTest, WriterReplacesOnlyRegularFiles) {
  test::ExpectOnlyRegularFilesAreReplaced([](const std::string& path, const std::string& text) {
    return WriteTextLines(path, {text});
  });
}

TEST(TextFilesTest, WriterFollowsNoLinkOfAnotherUserInASharedFolder) {
  test::ExpectLinksOfOthersInSharedFoldersAreNotFollowed(
      [](const std::string& path, const std::string& text) { return WriteTextLines(path, {text}); });
}

TEST(TextFilesTest, WriterKilledBeforeItsCommitLeavesNoFile) {
  test::ExpectAKilledWriterLeavesNothing(
      [](const std::string& path, const std::string& text) { return WriteFileBytes(path, text); },
      [](const std::string& path, const std::string& text) {
        TextFileWriter writer(path);
        if (!writer.Open()) return false;
        writer.Write(text);  // larger than the buffer: on its way to the disk
        return true;
      });
}

TEST(TextFilesTest, WriterPastTheSizeLimitFailsAndLeavesTheOldFile) {
  test::ExpectAWritePastTheSizeLimitFails(
      [](const std::string& path, const std::string& text) { return WriteFileBytes(path, text); });
}

// A UTF-8 mark at the very start of a file is no part of its first line for any
// reader of text; anywhere else, a second one after it included, it is text.
// ReadFileBytes gives the file as it is.  Readers of survey and filter files
// (LineMarks::Skipped) skip the marks at the start of every line too, where
// files saved with one were joined; marks that end the file are no line.
TEST(TextFilesTest, TextReadersSkipAUtf8MarkAtTheStartOfTheFileRecordReadersAtEveryLine) {
  constexpr std::size_t kBlock = 1 << 20;
  const std::string mark(kUtf8Mark);
  using Lines = std::vector<std::string>;
  struct Case {
    std::string bytes;
    std::string text;  // what the text readers see
    Lines records;     // the lines the readers of survey files see
  };
  const Case cases[] = {
      {mark + "AC:PR\r\nPN:1\r\n", "AC:PR\r\nPN:1\r\n", {"AC:PR", "PN:1"}},
      {mark + "AC:PD\nAC:PD", "AC:PD\nAC:PD", {"AC:PD", "AC:PD"}},
      {mark, "", {}},
      {mark + "\r\n", "\r\n", {""}},
      {mark + mark + "AC:PR", mark + "AC:PR", {"AC:PR"}},
      {"AC:PR\r\n" + mark + "AC:PD\r\n", "AC:PR\r\n" + mark + "AC:PD\r\n", {"AC:PR", "AC:PD"}},
      {mark + "AC:PR\n" + mark + mark + "AC:PD", "AC:PR\n" + mark + mark + "AC:PD",
       {"AC:PR", "AC:PD"}},
      {"AC:PR\r" + mark + "\r" + mark + "AC:PD", "AC:PR\r" + mark + "\r" + mark + "AC:PD",
       {"AC:PR", "", "AC:PD"}},
      {"AC:PR\r\n" + mark, "AC:PR\r\n" + mark, {"AC:PR"}},
      {"AC:PR\r\n" + mark + "\r", "AC:PR\r\n" + mark + "\r", {"AC:PR", ""}},
      {" " + mark + "AC:PR", " " + mark + "AC:PR", {" " + mark + "AC:PR"}},
      {"AC:PR " + mark + "AC:PD", "AC:PR " + mark + "AC:PD", {"AC:PR " + mark + "AC:PD"}},
      {"\xEF\xBB", "\xEF\xBB", {"\xEF\xBB"}},
      {"\xEF\xBB" "AC:PR", "\xEF\xBB" "AC:PR", {"\xEF\xBB" "AC:PR"}},
      {"\xBB\xEF\xBF" "AC:PR", "\xBB\xEF\xBF" "AC:PR", {"\xBB\xEF\xBF" "AC:PR"}},
      {"", "", {}},
      // Longer than a block: the lines across the edge are still whole.
      {mark + std::string(kBlock, 'x') + "\r\nAC:PD", std::string(kBlock, 'x') + "\r\nAC:PD",
       {std::string(kBlock, 'x'), "AC:PD"}},
      // A mark across the edge of the first block, and one at its very end.
      {std::string(kBlock - 2, 'x') + "\n" + mark + "AC:PD",
       std::string(kBlock - 2, 'x') + "\n" + mark + "AC:PD",
       {std::string(kBlock - 2, 'x'), "AC:PD"}},
      {std::string(kBlock - 4, 'x') + "\n" + mark + "AC:PD",
       std::string(kBlock - 4, 'x') + "\n" + mark + "AC:PD",
       {std::string(kBlock - 4, 'x'), "AC:PD"}},
  };
  TempFolder folder;
  const std::string path = folder.File("marked.CTL");
  const auto openers = [](const Lines& lines) {
    std::size_t count = 0;
    for (const std::string& line : lines) count += line.starts_with("AC:") ? 1 : 0;
    return count;
  };
  const auto fileLines = [&path](LineMarks marks) {
    FileLineReader reader(path, marks);
    EXPECT_TRUE(reader.Open());
    Lines lines;
    for (std::string_view line; reader.Next(line);) lines.emplace_back(line);
    EXPECT_FALSE(reader.Failed());
    return lines;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes.substr(0, 16)));
    WriteBytes(path, c.bytes);
    EXPECT_EQ(ReadFileBytes(path), c.bytes);
    EXPECT_EQ(ReadTextBytes(path), c.text);
    MappedTextFile mapped;
    ASSERT_TRUE(mapped.Open(path));
    EXPECT_EQ(mapped.Text(), c.text);
    EXPECT_EQ(ReadTextLines(path), SplitLines(c.text));
    EXPECT_EQ(fileLines(LineMarks::Kept), SplitLines(c.text));
    EXPECT_EQ(CountLinesStartingWith(path, "AC:"), openers(SplitLines(c.text)));

    EXPECT_EQ(fileLines(LineMarks::Skipped), c.records);
    // Seen where it lies, from its first byte, the file ends where its text does
    // and has the same records.
    const std::string_view whole = mapped.Bytes();
    EXPECT_EQ(whole, c.text.empty() ? c.text : c.bytes);
    EXPECT_EQ(whole.data() + whole.size(), mapped.Text().data() + mapped.Text().size());
    for (const std::string_view text : {std::string_view(c.text), whole}) {
      Lines records;
      LineCursor cursor(text, LineMarks::Skipped);
      for (std::string_view line; cursor.Next(line);) records.emplace_back(line);
      EXPECT_EQ(records, c.records);
    }
    EXPECT_EQ(CountLinesStartingWith(path, "AC:", LineMarks::Skipped), openers(c.records));
  }
}

// The count a reader sizes its list by never falls below the lines it reads:
// several marks before a line start (one is always seen whole), with the edge
// of a block at every byte of them, inside a mark too, for each line end
// before them.
TEST(TextFilesTest, CountWithMarksSkippedHoldsAcrossTheEdgeOfABlock) {
  constexpr std::size_t kBlock = 1 << 20;
  const std::string mark(kUtf8Mark);
  TempFolder folder;
  const std::string path = folder.File("joined.CTL");
  for (const std::size_t marks : {2u, 3u}) {
    for (const char* lineEnd : {"\n", "\r", "\r\n"}) {
      std::string run;
      for (std::size_t i = 0; i < marks; ++i) run += mark;
      run += "AC:PD";
      for (std::size_t cut = 0; cut <= run.size(); ++cut) {
        SCOPED_TRACE(testing::Message() << marks << " marks, cut " << cut << " "
                                        << testing::PrintToString(lineEnd));
        std::string text = "AC:PR\r\n";
        text += std::string(kBlock - cut - std::strlen(lineEnd) - text.size(), 'x');
        text += lineEnd;
        text += run;
        ASSERT_EQ(text.size(), kBlock - cut + run.size());
        WriteBytes(path, text);
        EXPECT_EQ(CountLinesStartingWith(path, "AC:", LineMarks::Skipped), 2u);
      }
    }
  }
}

// A reader takes regular files only.  A pipe that no one writes would keep an
// open waiting for ever, a device may never end; FileExists still sees them, so
// that a caller tells the user the file cannot be read rather than that it is not
// there.
TEST(TextFilesTest, ReadersRefuseAnythingButARegularFileWithoutWaiting) {
  TempFolder folder;
  const std::string pipe = folder.File("tccin.tmp");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0);
  std::filesystem::create_symlink(pipe, folder.File("link-to-pipe"));
  struct Case {
    std::string path;
    bool exists;
  };
  const Case cases[] = {
      {pipe, true},
      {folder.File("link-to-pipe"), true},
      {"/dev/null", true},
      {folder.Path(), false},
      {folder.File("missing"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(FileExists(c.path), c.exists);
    EXPECT_EQ(ReadFileBytes(c.path), std::nullopt);
    EXPECT_EQ(ReadTextLines(c.path), std::nullopt);
    EXPECT_EQ(CountLinesStartingWith(c.path, "AC:"), std::nullopt);
    FileLineReader reader(c.path);
    EXPECT_FALSE(reader.Open());
    MappedTextFile mapped;
    EXPECT_FALSE(mapped.Open(c.path));
  }
}

// A file seen mapped that another program makes shorter takes its last pages
// away; touching them ends the program with a message naming the file, not with
// the system's bus error.  A second mapping while one is held is read instead,
// and gives the same text.  The message names the file as the console shows
// text: a name in UTF-8 as it is, a Windows-1252 byte as its character.
TEST(TextFilesTest, AMappedFileMadeShorterEndsTheRunWithAMessage) {
  TempFolder folder;
  const std::string path = folder.File("tcc\xC3\xA9\xE9n.tmp");
  const std::string text(3 * 65536, 'x');
  WriteBytes(path, text);
  MappedTextFile mapped;
  ASSERT_TRUE(mapped.Open(path));
  MappedTextFile second;
  ASSERT_TRUE(second.Open(path));
  EXPECT_EQ(second.Text(), text);
  EXPECT_EXIT(
      {
        std::filesystem::resize_file(path, 0);
        volatile char last = mapped.Text().back();
        (void)last;
        std::_Exit(0);
      },
      testing::ExitedWithCode(1),
      "The file '" + folder.File("tcc\xC3\xA9\xC3\xA9n.tmp") + "' was changed while it was read.");
  mapped.Close();
  EXPECT_TRUE(mapped.Text().empty());
}

TEST(TextFilesTest, ReadsBackWhatWasWrittenByteForByte) {
  TempFolder folder;
  const std::string path = folder.File("cp1252.txt");
  const std::string line = "PD:Caf\xE9 \xB0 \x80";
  ASSERT_TRUE(WriteTextLines(path, {line, ""}));
  const auto lines = ReadTextLines(path);
  ASSERT_TRUE(lines);
  EXPECT_EQ(*lines, (std::vector<std::string>{line, ""}));
  EXPECT_TRUE(FileExists(path));
  EXPECT_TRUE(DeleteFile(path));
  EXPECT_FALSE(FileExists(path));
  EXPECT_TRUE(DeleteFile(path)) << "deleting what is gone succeeds";
}

}  // namespace
}  // namespace marquill::platform
