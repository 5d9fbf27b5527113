/*
 * Checks the base the converters share: reading and writing numbers, cutting and padding records,
 * reading the job and input files, replacing the output file, and running a program to its exit
 * status. The number and record tests are tables of text and result. The file tests work in a
 * temporary folder and look at the bytes on disk. They hold the output file to one order of calls,
 * Open and then Commit, with the old content kept until a commit brings records.
 */
#include "converters/frame.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "converters/converter_test_support.h"
#include "support/test_support.h"
#include "support/unprivileged_writes.h"

namespace marquill {
namespace {

TEST(ConverterNumberTest, ReadsTheFirstFreeFormItem) {
  constexpr double kKept = -7.0;  // what the target held before
  struct Case {
    const char* text;
    bool converts;
    double value;
  };
  // An item ends at a blank, comma or slash, so 1,234.5 reads as 1. Whatever stands before that
  // end must be a number as a whole: 12.5 M reads, 12.5M does not. D is an exponent letter like E.
  // A value too small becomes zero and converts, while one too large fails. A failed read leaves
  // the target alone, which lets callers set a default first.
  const Case cases[] = {
      {"123.45 OLD", true, 123.45},
      {"1,5", true, 1.0},
      {"1,234.5", true, 1.0},
      {"1.5D2", true, 150.0},
      {"1.5d-2", true, 0.015},
      {"2E3", true, 2000.0},
      {"   -.25", true, -0.25},
      {"+3.", true, 3.0},
      {"12.5 M", true, 12.5},
      {"10/3", true, 10.0},
      {"1e-400", true, 0.0},  // below the smallest double: zero
      {"12A", false, kKept},
      {"12+50", false, kKept},
      {"12.5M", false, kKept},
      {"ABC", false, kKept},
      {"", false, kKept},
      {"      ", false, kKept},
      {",5", false, kKept},
      {"/5", false, kKept},
      {".", false, kKept},
      {"-", false, kKept},
      {"1E", false, kKept},
      {"1.2.3", false, kKept},
      {"1E999", false, kKept},  // beyond a double
      {"inf", false, kKept},
  };
  for (const Case& c : cases) {
    double target = kKept;
    EXPECT_EQ(Converter_READ_Number(c.text, target), c.converts) << "'" << c.text << "'";
    EXPECT_DOUBLE_EQ(target, c.value) << "'" << c.text << "'";
  }
}

TEST(ConverterNumberTest, ReadsWholeNumbersWithoutAPoint) {
  struct Case {
    const char* text;
    bool converts;
    int value;
  };
  // A point makes the read fail instead of being cut off, and so does a value beyond an int. The
  // target then keeps its -100.
  const Case cases[] = {
      {" 2", true, 2}, {"-3 X", true, -3}, {"+12,", true, 12}, {"2.0", false, -100},
      {"", false, -100}, {"A", false, -100}, {"99999999999", false, -100},
  };
  for (const Case& c : cases) {
    int target = -100;
    EXPECT_EQ(Converter_READ_WholeNumber(c.text, target), c.converts) << "'" << c.text << "'";
    EXPECT_EQ(target, c.value) << "'" << c.text << "'";
  }
}

TEST(ConverterNumberTest, WritesFourDecimalsWithoutLeadingZeroOrBlanks) {
  struct Case {
    double value;
    const char* text;
  };
  // The limit is 20 characters, sign and decimals included. 15 digits, the point and 4 decimals
  // just fit; a minus sign makes 21, and the field is filled with 20 asterisks instead of losing
  // digits. Rounding can add a digit: 9.99995 becomes 10.0000.
  const Case cases[] = {
      {1000.0, "1000.0000"},
      {-1000000.0, "-1000000.0000"},
      {0.5, ".5000"},
      {0.0, ".0000"},
      {-0.25, "-.2500"},
      {123.456789, "123.4568"},
      {-400.0, "-400.0000"},
      {0.00004, ".0000"},
      {-0.00004, ".0000"},  // no sign on a value that rounds to zero
      {0.00005, ".0001"},   // halves go away from zero
      {-2.00005, "-2.0001"},
      {9.99995, "10.0000"},
      {123456789012345.0, "123456789012345.0000"},  // exactly 20 characters
      {-123456789012345.0, "********************"},
      {1.0e16, "********************"},
      {std::numeric_limits<double>::quiet_NaN(), "********************"},
  };
  for (const Case& c : cases) EXPECT_EQ(Converter_FORMAT_Value(c.value), c.text) << c.value;

  RecordWriter out;
  Converter_WRITE_TagValue(out, "YC:", 123.456789);
  Converter_WRITE_TagValue(out, "37=", 1.0e16);
  EXPECT_EQ(out.Lines, (std::vector<std::string>{"YC:123.4568", "37=********************"}));
}

TEST(ConverterRecordTest, StationsAreWrittenUpToTheirLastNonBlank) {
  RecordWriter out;
  // Blanks before the station are kept and those after it dropped. The second call has nothing but
  // blanks and writes no record at all, which is why one line is expected from two calls.
  Converter_WRITE_Station(out, FixedRecord("  12+50", 25));
  Converter_WRITE_Station(out, std::string(25, ' '));
  EXPECT_EQ(out.Lines, std::vector<std::string>{"ST:  12+50"});

  // The length stays at 10: the two plus signs taken out come back as blanks at the end, so
  // columns counted from the record's length still hold.
  EXPECT_EQ(RemovePlusSigns("12+50.00+ "), "1250.00   ");
  EXPECT_EQ(FixedRecord("ABCDEF", 3), "ABC");
  EXPECT_EQ(FixedRecord("AB", 4), "AB  ");
  // Columns count from 1 and both ends are included: 4 to 8 is five characters, and those past the
  // end of the record read as blanks.
  EXPECT_EQ(Columns("XC:12.5", 4, 8), "12.5 ");
  EXPECT_EQ(Columns("XC", 4, 5), "  ");
}

TEST(ConverterRecordTest, FileNameIsTheTextAfterTheLastSeparator) {
  struct Case {
    const char* path;
    const char* name;
  };
  // A slash, a backslash or a drive colon ends the folder part, and trailing blanks go. A
  // separator at the very first character does not count, so /RT5.ALI stays whole.
  const Case cases[] = {
      {"/data/job/RT5.ALI", "RT5.ALI"}, {"C:\\DATA\\RT5.ALI  ", "RT5.ALI"}, {"C:RT5.ALI", "RT5.ALI"},
      {"RT5.ALI", "RT5.ALI"},           {"/RT5.ALI", "/RT5.ALI"},
  };
  for (const Case& c : cases) EXPECT_EQ(FileNameOfPath(c.path), c.name) << c.path;
}

TEST(ConverterJobFileTest, ReadsTwoWholeLinesWithoutTrailingBlanks) {
  test::TempFolder folder;
  const std::string job = folder.File("TRANS.JOB");
  const std::string longPath = "/" + std::string(100, 'd') + "/IN.ALI";

  // The path is 108 characters long and must come back uncut. The third line is ignored.
  test::WriteBytes(job, longPath + "   \r\n/out/OUT.ALI\r\nEXTRA\r\n");
  std::optional<ConverterJob> paths = Converter_READ_JobFile(job);
  ASSERT_TRUE(paths);
  EXPECT_EQ(paths->InputPath, longPath);
  EXPECT_EQ(paths->OutputPath, "/out/OUT.ALI");

  test::WriteBytes(job, "IN.ALI\nOUT.ALI");  // LF line ends, no end on the last line
  paths = Converter_READ_JobFile(job);
  ASSERT_TRUE(paths);
  EXPECT_EQ(paths->OutputPath, "OUT.ALI");

  // One path is not enough: without a second line there is no job, the same result as for a
  // missing file.
  test::WriteBytes(job, "IN.ALI\r\n");
  EXPECT_FALSE(Converter_READ_JobFile(job));
  EXPECT_FALSE(Converter_READ_JobFile(folder.File("MISSING.JOB")));
}

// An editor that saves a file as UTF-8 may put a mark before it: it is no part of
// the first record, nor, where files saved so were joined, of the record that
// begins the next file.  Anywhere else its bytes are the record's.
TEST(ConverterRecordTest, Utf8MarksAtTheStartOfARecordAreNoPartOfIt) {
  struct Case {
    std::string bytes;
    std::vector<std::string> records;
  };
  // Repeated marks are all dropped. A mark with a line end after it leaves an empty record, but a
  // mark at the very end of the file leaves none. Two of the mark's three bytes are not a mark and
  // stay in the record.
  const Case cases[] = {
      {"\xEF\xBB\xBF" "PI 1 100.0 200.0\r\nPT 2\r\n", {"PI 1 100.0 200.0", "PT 2"}},
      {"\xEF\xBB\xBF", {}},
      {"\xEF\xBB\xBF\xEF\xBB\xBF" "PI", {"PI"}},
      {"PI\r\n\xEF\xBB\xBF" "PT", {"PI", "PT"}},
      {"PI\n\xEF\xBB\xBF" "PT\r\xEF\xBB\xBF\xEF\xBB\xBF" "PC\r\n", {"PI", "PT", "PC"}},
      {"PI\r\n\xEF\xBB\xBF\r\nPT", {"PI", "", "PT"}},
      {"PI\r\n\xEF\xBB\xBF", {"PI"}},
      {"PI \xEF\xBB\xBF" "PT", {"PI \xEF\xBB\xBF" "PT"}},
      {"\xEF\xBB" "PI", {"\xEF\xBB" "PI"}},
  };
  test::TempFolder folder;
  const std::string path = folder.File("CTRL.PTS");
  for (const Case& c : cases) {
    test::WriteBytes(path, c.bytes);
    EXPECT_EQ(Converter_READ_Records(path), c.records) << testing::PrintToString(c.bytes);
  }
  test::WriteBytes(path, "\xEF\xBB\xBF" "IN.ALI\r\nOUT.ALI\r\n");
  const std::optional<ConverterJob> job = Converter_READ_JobFile(path);
  ASSERT_TRUE(job);
  EXPECT_EQ(job->InputPath, "IN.ALI");
}

TEST(ConverterOutputFileTest, TargetChangesOnlyWhenRecordsAreCommitted) {
  test::TempFolder folder;
  const std::string target = folder.File("OUT.FLA");
  test::WriteBytes(target, "OLD\r\n");

  {
    // Each block ends the output object's life before the file is read, so whatever its destructor
    // does is part of what is checked.
    ConverterOutputFile output;
    ASSERT_TRUE(output.Open(target));
    EXPECT_TRUE(output.Commit({}));  // nothing written: the file keeps its content
  }
  EXPECT_EQ(test::ReadBytes(target), "OLD\r\n");
  {
    ConverterOutputFile output;
    ASSERT_TRUE(output.Open(target));
  }  // never committed
  EXPECT_EQ(test::ReadBytes(target), "OLD\r\n");
  {
    ConverterOutputFile output;
    ASSERT_TRUE(output.Open(target));
    EXPECT_TRUE(output.Commit({"15=A", "80=1.0000"}));
  }
  EXPECT_EQ(test::ReadBytes(target), "15=A\r\n80=1.0000\r\n");

  ConverterOutputFile output;
  // A folder, a file in a folder that does not exist and a blank name are all refused at Open,
  // before any records are made.
  EXPECT_FALSE(output.Open(folder.Path()));
  EXPECT_FALSE(output.Open(folder.File("missing/OUT.FLA")));
  EXPECT_FALSE(output.Open("   "));
}

TEST(ConverterOutputFileTest, WritesOnlyWhatTheUserMayWriteAndWritesThroughLinks) {
  // The helper gets one function that writes a whole file, so a refusal at Open and one at Commit
  // look the same to it: false. Commit is not tried after a failed Open.
  test::ExpectWritesOnlyWhatTheUserMayWrite([](const std::string& path, const std::string& text) {
    ConverterOutputFile output;
    return output.Open(path) && output.Commit({text});
  });
}

TEST(ConverterOutputFileTest, ReplacesOnlyRegularFiles) {
  test::ExpectOnlyRegularFilesAreReplaced([](const std::string& path, const std::string& text) {
    ConverterOutputFile output;
    return output.Open(path) && output.Commit({text});
  });
}

TEST(ConverterOutputFileTest, FollowsNoLinkOfAnotherUserInASharedFolder) {
  test::ExpectLinksOfOthersInSharedFoldersAreNotFollowed(
      [](const std::string& path, const std::string& text) {
        ConverterOutputFile output;
        return output.Open(path) && output.Commit({text});
      });
}

TEST(ConverterOutputFileTest, KilledBeforeItsCommitLeavesNoFile) {
  // The first function is the complete write, the second stops once the file is open and no record
  // has been given.
  test::ExpectAKilledWriterLeavesNothing(
      [](const std::string& path, const std::string& text) {
        ConverterOutputFile output;
        return output.Open(path) && output.Commit({text});
      },
      [](const std::string& path, const std::string&) {
        ConverterOutputFile output;
        return output.Open(path);  // the records are written by the commit
      });
}

TEST(ConverterOutputFileTest, PastTheSizeLimitFailsAndLeavesTheOldFile) {
  test::ExpectAWritePastTheSizeLimitFails([](const std::string& path, const std::string& text) {
    ConverterOutputFile output;
    return output.Open(path) && output.Commit({text});
  });
}

// The job file and the input are read only when they are regular files: a pipe
// no one writes would keep the converter waiting for ever.
TEST(ConverterJobFileTest, ReadsOnlyRegularFilesWithoutWaiting) {
  test::TempFolder folder;
  const std::string pipe = folder.File("TRANS.JOB");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0);
  // A refused file gives a false result. That differs from the empty but valid record list of a
  // file holding only a mark, so /dev/null must not pass as an empty file.
  for (const std::string& path : {pipe, std::string("/dev/null"), folder.Path()}) {
    EXPECT_FALSE(Converter_READ_JobFile(path)) << path;
    EXPECT_FALSE(Converter_READ_Records(path)) << path;
  }
}

// A run that needs more memory than it gets says so and fails; the output file it
// had opened stays as it was.
TEST(ConverterProgramTest, RunOutOfMemoryFailsWithItsMessageAndLeavesTheOutput) {
  test::TempFolder here;
  test::WriteBytes(here.File("OUT.FLA"), "OLD\r\n");
  test::ConsoleRecorder console;
  const int status = Converter_RUN_Program(console, [&](ConverterConsole& said) {
    ConverterOutputFile output;
    // Success is returned on purpose when Open fails: the status check below then fails, and the
    // test cannot pass without having reached the throw.
    if (!output.Open(here.File("OUT.FLA"))) return kConverterSucceeded;
    said.Say(" READING");
    // The exception leaves while the output is open, so its destructor runs without a commit
    // before the message is said.
    throw std::bad_alloc();
  });
  EXPECT_EQ(status, kConverterFailed);
  EXPECT_EQ(console.Lines,
            (std::vector<std::string>{" READING", " NOT ENOUGH MEMORY - TRANSLATION INCOMPLETE"}));
  EXPECT_EQ(test::ReadBytes(here.File("OUT.FLA")), "OLD\r\n");
  // One entry means that OUT.FLA is alone and no half-made file was left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(here.Path()),
                          std::filesystem::directory_iterator()),
            1);

  test::ConsoleRecorder quiet;
  EXPECT_EQ(Converter_RUN_Program(quiet, [](ConverterConsole&) { return kConverterSucceeded; }),
            kConverterSucceeded);
  EXPECT_TRUE(quiet.Lines.empty());
}

}  // namespace
}  // namespace marquill
