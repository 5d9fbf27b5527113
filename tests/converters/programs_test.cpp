// The four converter programs as the main program runs them: no arguments, in a
// work folder holding TRANS.JOB.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "support/test_support.h"

// POSIX leaves it to the program to declare this. The child passes it on, so the converter runs
// with the environment of the test.
extern char** environ;

namespace marquill {
namespace {

struct ProgramRun {
  // Stays -1 when the converter could not be started or did not exit by itself, so it cannot be
  // mistaken for the statuses 0 and 1 that the tests expect.
  int exitStatus = -1;
  std::string console;
};

// Runs a converter in `folder` with no input on its console, under a limit on
// the size of its files (ulimit -f) when one is given, with the limit's signal as
// the system sets it.
ProgramRun RunConverter(const std::string& program, const std::string& folder,
                        rlim_t sizeLimit = RLIM_INFINITY) {
  // The console text goes to a folder of its own, so the work folder holds just what the test and
  // the converter put there.
  test::TempFolder consoleFolder;
  const std::string consolePath = consoleFolder.File("console.txt");
  const std::string path = test::BuiltProgramFolder() + "/Veltrix/" + program;

  // Built before the fork, so that the child has nothing left to allocate. execve takes pointers
  // to non-const characters and needs the closing null pointer.
  std::vector<char*> argv{const_cast<char*>(path.c_str()), nullptr};
  const pid_t pid = ::fork();
  // The child leaves through execve or _exit. A plain exit would run the test program's exit
  // handlers and flush its copied buffers a second time. Status 126 stands for a failed set-up and
  // 127 for a program that could not be executed, as in a shell.
  if (pid == 0) {
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open(consolePath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const rlimit limit{sizeLimit, sizeLimit};
    // Both files are opened before the folder changes and the limit applies. An ignored signal
    // stays ignored across execve, so SIGXFSZ is set back explicitly in case the test was started
    // with it ignored. The limit is inherited by the converter and leaves the test process itself
    // untouched.
    if (in < 0 || out < 0 || ::dup2(in, STDIN_FILENO) < 0 || ::dup2(out, STDOUT_FILENO) < 0 ||
        ::chdir(folder.c_str()) != 0 || std::signal(SIGXFSZ, SIG_DFL) == SIG_ERR ||
        ::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
      ::_exit(126);
    }
    ::execve(path.c_str(), argv.data(), environ);
    ::_exit(127);
  }
  ProgramRun run;
  if (pid < 0) {
    ADD_FAILURE() << "cannot start " << path;
    return run;
  }
  int status = 0;
  // A signal arriving in the test process can interrupt the wait; it is simply started again so
  // that the child is still collected.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A converter killed by a signal, for example by SIGXFSZ at the size limit, shows up as -1 and
  // not as its failure status 1.
  run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.console = test::ReadBytes(consolePath);
  return run;
}

std::string Fixture(const char* name) { return test::ReadBytes(test::TestDataPath(std::string("converters/") + name)); }

// A work folder with the job file and copies of the given fixtures.
class WorkFolder {
 public:
  // An empty job means that no TRANS.JOB is written at all, which is how the missing job file is
  // tested. Each pair names the fixture first and then the file it becomes in the folder.
  explicit WorkFolder(std::string job, std::vector<std::pair<const char*, const char*>> files = {}) {
    if (!job.empty()) test::WriteBytes(folder_.File("TRANS.JOB"), job);
    for (const auto& [fixture, name] : files) test::WriteBytes(folder_.File(name), Fixture(fixture));
  }
  const std::string& Path() const { return folder_.Path(); }
  std::string File(const char* name) const { return folder_.File(name); }
  bool Has(const char* name) const { return std::filesystem::exists(folder_.File(name)); }

 private:
  test::TempFolder folder_;
};

TEST(ConverterProgramsTest, ConvertAlignmentsAndPointsAsTheJobSays) {
  struct Case {
    const char* program;
    const char* input;     // fixture, copied into the work folder as `inputName`
    const char* inputName;
    const char* outputName;
    const char* expected;  // fixture
    const char* console;
  };
  // CHN2GDM takes both kinds of alignment. With plain_end.pi it reports two steps, first PI to
  // PC/PT and then the FLA output; with curve.pcpt it reports just the second. PTS2GDM ends with a
  // line of its own instead of "END OF PROGRAM".
  const Case cases[] = {
      {"VTX2ARC", "curve.pi", "RT5.PI", "RT5.ALI", "curve.pcpt",
       " SUCCESSFUL PI TO PC/PT ALIGNMENT TRANSFORMATION\n END OF PROGRAM VTX2ARC\n"},
      // A plain end point and an empty group after the last PI: the curve stays.
      {"VTX2ARC", "plain_end.pi", "RT5.PI", "RT5.ALI", "plain_end.pcpt",
       " SUCCESSFUL PI TO PC/PT ALIGNMENT TRANSFORMATION\n END OF PROGRAM VTX2ARC\n"},
      {"CHN2GDM", "plain_end.pi", "RT5.PI", "RT5.FLA", "plain_end.fla",
       " SUCCESSFUL PI TO PC/PT ALIGNMENT TRANSFORMATION\n"
       " SUCCESSFUL KOVA PC/PT TO GEODIMETER FLA TRANSFORMATION\n END OF PROGRAM CHN2GDM\n"},
      {"ARC2VTX", "curve.pcpt", "RT5.ALI", "RT5.PI", "curve_back.pi",
       " SUCCESSFUL PC/PT TO PI ALIGNMENT TRANSFORMATION\n END OF PROGRAM ARC2VTX\n"},
      {"CHN2GDM", "curve.pcpt", "RT5.ALI", "RT5.FLA", "curve.fla",
       " SUCCESSFUL KOVA PC/PT TO GEODIMETER FLA TRANSFORMATION\n END OF PROGRAM CHN2GDM\n"},
      {"PTS2GDM", "CTRL.CTL", "CTRL.CTL", "CTRL.ARE", "ctrl.area", " Successful completion of PTS2GDM\n"},
  };
  for (const Case& c : cases) {
    // Paths as the launchers write them: whole, absolute, with CR LF.
    test::TempFolder data;
    test::WriteBytes(data.File(c.inputName), Fixture(c.input));
    // The data files lie in another folder than TRANS.JOB, so a converter that looked for them
    // beside the job file would fail here.
    WorkFolder work(data.File(c.inputName) + "\r\n" + data.File(c.outputName) + "\r\n");
    const ProgramRun run = RunConverter(c.program, work.Path());
    EXPECT_EQ(run.exitStatus, 0) << c.program;
    EXPECT_EQ(run.console, c.console) << c.program;
    EXPECT_EQ(test::ReadBytes(data.File(c.outputName)), Fixture(c.expected)) << c.program;
  }
}

TEST(ConverterProgramsTest, CHN2GDMWritesOneFilePerStationEquationPass) {
  // Plain file names in the job are taken from the work folder. The two equations make three
  // passes, and the pass number goes between the output's name and its extension, so OUT.FLA
  // itself must not appear.
  WorkFolder work("ROUTE7.PI\r\nOUT.FLA\r\n", {{"equations.pi", "ROUTE7.PI"}});
  const ProgramRun run = RunConverter("CHN2GDM", work.Path());
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.console,
            " SUCCESSFUL PI TO PC/PT ALIGNMENT TRANSFORMATION\n"
            " SUCCESSFUL KOVA PC/PT TO GEODIMETER FLA TRANSFORMATION\n"
            " END OF PROGRAM CHN2GDM\n");
  // Offsets 0, then equation 1 (-5), then both (+5).
  EXPECT_EQ(test::ReadBytes(work.File("OUT1.FLA")), Fixture("equations1.fla"));
  EXPECT_EQ(test::ReadBytes(work.File("OUT2.FLA")), Fixture("equations2.fla"));
  EXPECT_EQ(test::ReadBytes(work.File("OUT3.FLA")), Fixture("equations3.fla"));
  EXPECT_FALSE(work.Has("OUT.FLA"));
  EXPECT_FALSE(work.Has("OUT4.FLA"));
  EXPECT_EQ(test::ReadBytes(work.File("JJJJJJJJ.ALI")), Fixture("equations.ali"));
}

TEST(ConverterProgramsTest, CHN2GDMNumbersTheTenthPassAndBeyond) {
  std::string pi = "AC:PR\r\nTY:PI\r\n";
  // Block i has back station 100 * i and ahead station 100 * i + 1, a difference of 1. Ten blocks
  // make eleven passes, since the first pass applies none of them.
  for (int i = 1; i <= 10; ++i) {
    pi += "AC:EQ\r\nEQ:" + std::to_string(i) + "\r\nSB:" + std::to_string(i * 100) + "\r\nST:" +
          std::to_string(i * 100 + 1) + "\r\n";
  }
  pi += "AC:OS\r\nST:0\r\nYC:0\r\nXC:0\r\n";
  WorkFolder work("R.PI\r\nOUT.FLA\r\n");
  test::WriteBytes(work.File("R.PI"), pi);
  const ProgramRun run = RunConverter("CHN2GDM", work.Path());
  EXPECT_EQ(run.exitStatus, 0);
  // Passes 10 and 11 need two digits in the file name. Pass 11 has all ten differences added, so
  // its station is 10.0000, while pass 1 writes zero as .0000 without a leading digit.
  for (int pass = 1; pass <= 11; ++pass) {
    const std::string name = "OUT" + std::to_string(pass) + ".FLA";
    // Each pass adds one more equation of difference 1 to the start station 0.  The
    // lone point is written as the PC-marked point after the (missing) last curve.
    const std::string station = pass == 1 ? ".0000" : std::to_string(pass - 1) + ".0000";
    EXPECT_EQ(test::ReadBytes(work.File(name.c_str())),
              "15=R.PI\r\n80=" + station + "\r\n37=.0000\r\n38=.0000\r\n64=.0000\r\n")
        << name;
  }
}

TEST(ConverterProgramsTest, CHN2GDMWritesNoPassFileOverItsInput) {
  // With one station equation the first pass would write R1.PI.
  const std::string pi = "AC:PR\r\nTY:PI\r\nAC:EQ\r\nSB:1\r\nST:2\r\nAC:OS\r\nYC:1\r\nXC:1\r\n";
  // The two names in the job differ, so comparing them alone would not reveal the clash; it
  // appears once the pass number turns R.PI into R1.PI.
  WorkFolder work("R1.PI\r\nR.PI\r\n");
  test::WriteBytes(work.File("R1.PI"), pi);
  const ProgramRun run = RunConverter("CHN2GDM", work.Path());
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.console,
            " SUCCESSFUL PI TO PC/PT ALIGNMENT TRANSFORMATION\n"
            " INVALID FILE NAME - TRY AGAIN\n"
            " END OF PROGRAM CHN2GDM\n");
  EXPECT_EQ(test::ReadBytes(work.File("R1.PI")), pi);
  // The run ends at the refused name and does not go on to the file of the second pass.
  EXPECT_FALSE(work.Has("R2.PI"));
}

TEST(ConverterProgramsTest, CHN2GDMKeepsAnInputNamedAsItsWorkFile) {
  // A PI alignment is converted into JJJJJJJJ.ALI in the work folder; an input of
  // that name, left by an earlier run, is not written over.
  WorkFolder work("JJJJJJJJ.ALI\r\nOUT.FLA\r\n", {{"curve.pi", "JJJJJJJJ.ALI"}});
  const ProgramRun run = RunConverter("CHN2GDM", work.Path());
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(test::ReadBytes(work.File("JJJJJJJJ.ALI")), Fixture("curve.pi"));
  // Sparing the input does not stop the conversion: the FLA file is still written and the run
  // counts as a success.
  EXPECT_TRUE(work.Has("OUT.FLA"));
}

TEST(ConverterProgramsTest, CHN2GDMDoesNotWaitForEnterWithoutAConsole) {
  WorkFolder work("PC.ALI\r\nOUT.FLA\r\n");
  // The header has no TY:PI, so the file is taken as a PC/PT alignment and its SI:PI record brings
  // up the prompt. Input comes from /dev/null, where a read ends at once, so the run goes on
  // without a key press.
  test::WriteBytes(work.File("PC.ALI"), "AC:PR\r\nAC:OS\r\nSI:PI\r\nST:5\r\nYC:1\r\nXC:2\r\n");
  const ProgramRun run = RunConverter("CHN2GDM", work.Path());
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.console,
            " AN SI:PI WAS FOUND IN YOUR ALIGNMENT FILE WHICH SHOULD NOT\n"
            " HAPPEN FOR A PC/PT ALIGNMENT.  PRESS ENTER TO CONTINUE.\n"
            " SUCCESSFUL KOVA PC/PT TO GEODIMETER FLA TRANSFORMATION\n"
            " END OF PROGRAM CHN2GDM\n");
  EXPECT_EQ(test::ReadBytes(work.File("OUT.FLA")), "15=PC.ALI\r\n80=5.0000\r\n37=1.0000\r\n38=2.0000\r\n");
}

TEST(ConverterProgramsTest, FailuresSaySoAndEndWithAFailureStatus) {
  constexpr const char* kNoJob = " NO OR INCOMPLETE TRANS.JOB - TRANSLATION INCOMPLETE\n";
  struct Case {
    const char* what;
    const char* program;
    const char* job;  // empty: no TRANS.JOB
    const char* input;
    const char* console;
  };
  // In the TY:PI case AC:PR and the 23 numbered records come first, which makes TY:PI record 25,
  // beyond the 20 named in the label. The cases with ./IN.ALI spell the input's path differently,
  // so comparing the two job lines as text would not catch them.
  const Case cases[] = {
      {"no job file", "VTX2ARC", "", nullptr, " NO OR INCOMPLETE TRANS.JOB - TRANSLATION INCOMPLETE\n END OF PROGRAM VTX2ARC\n"},
      {"no job file", "PTS2GDM", "", nullptr, kNoJob},
      {"one-line job file", "CHN2GDM", "IN.ALI\r\n", "AC:PR\r\n",
       " NO OR INCOMPLETE TRANS.JOB - TRANSLATION INCOMPLETE\n END OF PROGRAM CHN2GDM\n"},
      {"one-line job file", "ARC2VTX", "IN.ALI\r\n", "AC:PR\r\n",
       " NO OR INCOMPLETE TRANS.JOB - TRANSLATION INCOMPLETE\n END OF PROGRAM ARC2VTX\n"},
      {"input missing", "VTX2ARC", "MISSING.PI\r\nOUT.ALI\r\n", nullptr,
       " PI ALIGNMENT FILE NOT FOUND - TRY AGAIN\n END OF PROGRAM VTX2ARC\n"},
      {"input missing", "ARC2VTX", "MISSING.ALI\r\nOUT.ALI\r\n", nullptr,
       " PC/PT ALIGNMENT FILE NOT FOUND - TRY AGAIN\n END OF PROGRAM ARC2VTX\n"},
      {"input missing", "CHN2GDM", "MISSING.ALI\r\nOUT.ALI\r\n", nullptr,
       " KOVA ALIGNMENT FILE NOT FOUND - TRY AGAIN\n END OF PROGRAM CHN2GDM\n"},
      {"blank input path", "PTS2GDM", "   \r\nOUT.ALI\r\n", nullptr, " KOVA FILE NOT FOUND - TRY AGAIN\n"},
      {"output equal to input", "VTX2ARC", "IN.ALI\r\nIN.ALI\r\n", "AC:PR\r\nAC:OS\r\nYC:1\r\nXC:1\r\n",
       " INVALID FILE NAME - TRY AGAIN\n END OF PROGRAM VTX2ARC\n"},
      {"output equal to input", "ARC2VTX", "IN.ALI\r\n./IN.ALI\r\n", "AC:PR\r\nAC:OS\r\nYC:1\r\nXC:1\r\n",
       " INVALID FILE NAME - TRY AGAIN\n END OF PROGRAM ARC2VTX\n"},
      {"output equal to input", "CHN2GDM", "IN.ALI\r\n./IN.ALI\r\n",
       "AC:PR\r\nAC:OS\r\nYC:1\r\nXC:1\r\n",
       " INVALID FILE NAME - TRY AGAIN\n END OF PROGRAM CHN2GDM\n"},
      {"output equal to input", "PTS2GDM", "IN.ALI\r\nIN.ALI\r\n", "PN:1\r\nZC:1\r\n",
       " INVALID FILE NAME - TRY AGAIN\n"},
      {"output folder missing", "PTS2GDM", "IN.ALI\r\nNOWHERE/OUT.ARE\r\n", "PN:1\r\nZC:1\r\n",
       " KOVA FILE NOT FOUND - TRY AGAIN\n"},
      {"no point group", "ARC2VTX", "IN.ALI\r\nOUT.ALI\r\n", "AC:PR\r\nPR:X\r\n",
       " FOUND NO PC/PT INFORMATION - TRANSLATION INCOMPLETE\n END OF PROGRAM ARC2VTX\n"},
      {"no point group", "CHN2GDM", "IN.ALI\r\nOUT.ALI\r\n", "AC:PR\r\nPR:X\r\n",
       " FOUND NO PC/PT INFORMATION - TRANSLATION INCOMPLETE\n END OF PROGRAM CHN2GDM\n"},
      {"TY:PI after the first 20 records", "CHN2GDM", "IN.ALI\r\nOUT.ALI\r\n",
       "AC:PR\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12\r\n13\r\n14\r\n15\r\n16\r\n17\r\n18\r\n19\r\n"
       "20\r\n21\r\n22\r\n23\r\nTY:PI\r\nAC:OS\r\nYC:1\r\nXC:1\r\n",
       " HEADER OF ALIGNMENT FILE HAS TY:PI IN IT SO NO TRANSFORMATION PERFORMED\n END OF PROGRAM CHN2GDM\n"},
  };
  for (const Case& c : cases) {
    WorkFolder work(c.job);
    if (c.input != nullptr) test::WriteBytes(work.File("IN.ALI"), c.input);
    // An earlier output is present in every case, but what becomes of it is not checked here; the
    // next test does that for two kinds of failure.
    test::WriteBytes(work.File("OUT.ALI"), "EARLIER\r\n");
    const ProgramRun run = RunConverter(c.program, work.Path());
    EXPECT_EQ(run.exitStatus, 1) << c.what << ", " << c.program;
    EXPECT_EQ(run.console, c.console) << c.what << ", " << c.program;
    // This matters most where output and input are the same file: the refusal has to come before
    // anything is opened for writing.
    if (c.input != nullptr) {
      EXPECT_EQ(test::ReadBytes(work.File("IN.ALI")), c.input) << c.what << ", " << c.program;
    }
  }
}

TEST(ConverterProgramsTest, FailedRunKeepsWhatItWroteOrTheEarlierOutput) {
  // No PI information: the header that was copied is written.
  WorkFolder header("IN.PI\r\nOUT.ALI\r\n");
  // AC:PR and PR:X are copied and TY:PI is dropped before the lack of points is noticed, so the
  // earlier output is replaced by those two records although the run fails.
  test::WriteBytes(header.File("IN.PI"), "AC:PR\r\nPR:X\r\nTY:PI\r\n");
  test::WriteBytes(header.File("OUT.ALI"), "EARLIER\r\n");
  ProgramRun run = RunConverter("VTX2ARC", header.Path());
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.console, " FOUND NO PI INFORMATION - TRANSLATION INCOMPLETE\n END OF PROGRAM VTX2ARC\n");
  EXPECT_EQ(test::ReadBytes(header.File("OUT.ALI")), "AC:PR\r\nPR:X\r\n");

  // Input missing: the output is not touched.
  WorkFolder missing("MISSING.PI\r\nOUT.ALI\r\n");
  test::WriteBytes(missing.File("OUT.ALI"), "EARLIER\r\n");
  run = RunConverter("VTX2ARC", missing.Path());
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(test::ReadBytes(missing.File("OUT.ALI")), "EARLIER\r\n");
}

// Under a limit on the size of its files (ulimit -f) a write past the limit fails
// as on a full disk: the program says so on its console, ends with its failure
// status, and the earlier output stays as it was.
TEST(ConverterProgramsTest, AWritePastTheSizeLimitFailsAsOnAFullDisk) {
  // The console is redirected to a file and so falls under the same limit. The longest text
  // expected under it, that of CHN2GDM, has 67 bytes.
  constexpr rlim_t kSizeLimit = 100;  // below each output, above each console text
  // Added to the control fixture so that the output of PTS2GDM also grows past the limit, as the
  // last check of the loop requires.
  const std::string morePoints = "AC:OS\r\nPN:103\r\nYC:1\r\nXC:2\r\nZC:3\r\n"
                                 "AC:OS\r\nPN:104\r\nYC:4\r\nXC:5\r\nZC:6\r\n";
  struct Case {
    const char* program;
    std::string input;
    const char* inputName;
    const char* outputName;
    const char* console;
  };
  // A failed write is reported with the same texts as a bad or missing file name; there is no
  // separate message for it.
  const Case cases[] = {
      {"VTX2ARC", Fixture("curve.pi"), "RT5.PI", "RT5.ALI",
       " INVALID FILE NAME - TRY AGAIN\n END OF PROGRAM VTX2ARC\n"},
      {"ARC2VTX", Fixture("curve.pcpt"), "RT5.ALI", "RT5.PI",
       " INVALID FILE NAME - TRY AGAIN\n END OF PROGRAM ARC2VTX\n"},
      {"CHN2GDM", Fixture("curve.pcpt"), "RT5.ALI", "RT5.FLA",
       " KOVA ALIGNMENT FILE NOT FOUND - TRY AGAIN\n END OF PROGRAM CHN2GDM\n"},
      {"PTS2GDM", Fixture("CTRL.CTL") + morePoints, "CTRL.CTL", "CTRL.ARE",
       " KOVA FILE NOT FOUND - TRY AGAIN\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    test::TempFolder data;
    test::WriteBytes(data.File(c.inputName), c.input);
    test::WriteBytes(data.File(c.outputName), "EARLIER\r\n");
    WorkFolder work(data.File(c.inputName) + "\r\n" + data.File(c.outputName) + "\r\n");
    ProgramRun run = RunConverter(c.program, work.Path(), kSizeLimit);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.console, c.console);
    EXPECT_EQ(test::ReadBytes(data.File(c.outputName)), "EARLIER\r\n");
    EXPECT_EQ(test::ReadBytes(data.File(c.inputName)), c.input);
    // Without the limit the same job writes an output larger than it.
    run = RunConverter(c.program, work.Path());
    EXPECT_EQ(run.exitStatus, 0);
    // Shows that the limit caused the failure above: the same job succeeds without it, and its
    // output is larger than the limit.
    EXPECT_GT(test::ReadBytes(data.File(c.outputName)).size(), kSizeLimit);
  }
}

}  // namespace
}  // namespace marquill
