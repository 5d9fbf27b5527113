// The Marquill program as another program starts it: a child process in a folder
// of its own, with a program folder, a runtime folder for its lock and no
// display.  Exit status, messages (standard error) and files are what a caller
// sees.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QLockFile>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/instance_lock.h"
#include "platform/paths.h"
#include "platform/qt/qt_instance_lock.h"
#include "platform/text_files.h"
#include "support/test_support.h"

namespace marquill {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCtl = "KOVA Control Files (*.CTL)";
constexpr const char* kPac = "KOVA Points and Chains Files (*.PAC)";
constexpr const char* kPrj = "KOVA Project Files (*.PRJ)";

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

class ProgramTest : public ::testing::Test {
 protected:
  ProgramTest()
      : home_(fs::canonical(homeFolder_.Path()).string()),
        work_(fs::canonical(workFolder_.Path()).string()) {}

  void SetUp() override {
    fs::create_directories(home_ + "/RKDFiles/rkdfiles");
    fs::create_directories(home_ + "/TRNFiles");
    fs::create_directories(home_ + "/Veltrix");
    const std::pair<const char*, std::string> launches[] = {
        {"CTL_to_PAC_Convert", Lines({"ConvertFile", "Convert File Format", kCtl, kPac})},
        {"CTL_to_PRJ_Convert", Lines({"ConvertFile", "Convert File Format", kCtl, kPrj})},
        {"CTL_to_PRJ_Reproject", Lines({"MultiPoint", "Convert Coordinates", kCtl, kPrj})},
        {"CTL_to_CTL_Replace", Lines({"Replace", "Filter", kCtl, kCtl, "CODES.TRN"})},
        {"CTL_to_CTL_Blank", Lines({"Replace", "Filter", kCtl, kCtl, ""})},
        {"Recode", Lines({"CONVERT.EXE", "Recode", kCtl, kCtl})},
        {"Sort", Lines({"SORT.EXE", "Sort", kCtl, kCtl})},
        {"Alignment", Lines({"VTX2ARC.EXE", "To PC/PT", kCtl, kCtl})},
        {"Short", Lines({"ConvertFile", "Convert File Format", kCtl})},
    };
    for (const auto& [name, bytes] : launches) {
      test::WriteBytes(home_ + "/RKDFiles/" + name + ".rkd", bytes);
    }
    test::WriteBytes(home_ + "/TRNFiles/CODES.TRN", "PN:1 PN:11\r\n");
    fs::copy_file(test::TestToolPath("veltrix_standin"), home_ + "/Veltrix/SORT");
    fs::copy_file(test::TestDataPath("shell/zone0401.CTL"), Work("SITE.CTL"));
    fs::copy_file(test::TestDataPath("shell/zone0401.CTL"), Work("my site.CTL"));
  }

  static std::string Lines(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    return bytes;
  }
  std::string Work(const std::string& name) const { return work_ + "/" + name; }

  // Runs the built program with these arguments in the work folder and waits.
  Outcome Run(const std::vector<std::string>& arguments) const {
    const std::string program = test::BuiltProgramFolder() + "/Marquill";
    const std::string outFile = output_.File("stdout");
    const std::string errFile = output_.File("stderr");
    const pid_t pid = ::fork();
    if (pid == 0) {
      const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (out < 0 || err < 0 || ::chdir(work_.c_str()) != 0) ::_exit(126);
      ::dup2(out, 1);
      ::dup2(err, 2);
      std::vector<char*> argv{const_cast<char*>(program.c_str())};
      for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(program.c_str(), argv.data());
      ::_exit(127);
    }
    Outcome outcome;
    int status = 0;
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
      outcome.status = WEXITSTATUS(status);
    }
    outcome.out = test::ReadBytes(outFile);
    outcome.err = test::ReadBytes(errFile);
    return outcome;
  }

  test::TempFolder homeFolder_;
  test::TempFolder workFolder_;
  test::TempFolder runtime_;
  test::TempFolder output_;
  std::string home_;
  std::string work_;
  test::ScopedNoDisplay noDisplay_;
  test::ScopedVariable programFolder_{"MARQUILL_HOME", home_.c_str()};
  test::ScopedVariable runtimeFolder_{"XDG_RUNTIME_DIR", runtime_.Path().c_str()};
  test::ScopedVariable platform_{"QT_QPA_PLATFORM", "offscreen"};
  test::ScopedVariable quiet_{"MARQUILL_STANDIN_QUIET", nullptr};
};

// The command line's forms and the batch's refusals and gaps: each case's last
// message line and exit status, and whether the output was written.
TEST_F(ProgramTest, CommandLinesAndTheirOutcomes) {
  const std::string h = home_;
  struct Case {
    std::vector<std::string> arguments;
    std::string message;  // the last line on standard error, without "[title] "
    int status;
    const char* written = nullptr;  // a file of the work folder the run wrote
  };
  const Case cases[] = {
      {{"-T|CTL_to_PAC_Convert|SITE.CTL|A.PAC"}, "Invalid Command Line Argument.", 1},
      {{"-t", "|CTL_to_PAC_Convert|SITE.CTL|A.PAC"}, "Invalid Command Line Argument.", 1},
      {{"|"}, "Invalid Command Line Argument.", 1},
      {{"-t|CTL_to_PAC_Convert|SITE.CTL"}, "Incorrect Number of Command Line Arguments.", 1},
      {{"-t|a|b|c|d|e"}, "Incorrect Number of Command Line Arguments.", 1},
      {{"-s|0|a/|b/"}, "Incorrect Number of Command Line Arguments.", 1},
      {{"-s|maybe|a/|b/|c"}, "Invalid Command Line Argument.", 1},
      {{"-t|CTL_to_PAC_Convert|SITE.CTL|A.PAC"}, "", 0, "A.PAC"},
      {{"-t|RKDFiles\\CTL_to_PAC_Convert|SITE.CTL|B.PAC"}, "", 0, "B.PAC"},
      {{"-t|RKDFiles/CTL_to_PAC_Convert|SITE.CTL|C.PAC"}, "", 0, "C.PAC"},
      // The arguments joined by one blank: a file name with a blank passes.
      {{"-t|CTL_to_PAC_Convert|my", "site.CTL|D.PAC"}, "", 0, "D.PAC"},
      {{"-t|rkdfiles\\CTL_to_PAC_Convert|SITE.CTL|E.PAC"},
       "The specified translation file '" + h +
           "/RKDFiles/rkdfiles/CTL_to_PAC_Convert.rkd' does not exist.",
       1},
      {{"-t||TCCIN.TMP|tccout.tmp"}, "The specified translation file '' does not exist.", 1},
      {{"-t||SITE.CTL|F.PAC|"},
       "The specified translation file '" + h + "/RKDFiles/.rkd' does not exist.",
       1},
      {{"-t|CTL_to_PAC_Convert|NONE.CTL|G.PAC"},
       "The specified input file 'NONE.CTL' does not exist.",
       1},
      {{"-t|Short|SITE.CTL|H.PAC"},
       "The specified translation file '" + h + "/RKDFiles/Short.rkd' can not be read.",
       1},
      {{"-t|CTL_to_PRJ_Reproject|SITE.CTL|I.PRJ"},
       "Unknown Translation Routine. Could not perform translation.",
       1},
      {{"-t|CTL_to_PRJ_Convert|SITE.CTL|J.PRJ"}, std::string("Can not convert to ") + kPrj, 1},
      {{"-t|Recode|SITE.CTL|K.CTL"},
       "You must specify a configuration file to use for this translation.",
       1},
      {{"-t|CTL_to_CTL_Blank|SITE.CTL|L.CTL"},
       "You must specify a configuration file to use for this translation.",
       1},
      // The fifth line's bare name is the program's filter file; the caller's is
      // looked for as passed.
      {{"-t|CTL_to_CTL_Replace|SITE.CTL|M.CTL"}, "", 0, "M.CTL"},
      {{"-t|CTL_to_CTL_Replace|SITE.CTL|N.CTL|CODES.TRN"},
       "The specified Translation/Filter file 'CODES.TRN' does not exist.",
       1},
      {{"-t|CTL_to_CTL_Replace|SITE.CTL|O.CTL|" + h + "/TRNFiles/CODES.TRN"}, "", 0, "O.CTL"},
      {{"-t|Alignment|SITE.CTL|P.CTL"},
       "The converter could not be started:\r\n" + h + "/Veltrix/VTX2ARC.EXE",
       1},
      {{}, "KOVA Zezevarode: the main window needs a display, and there is none.", 1},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& a : c.arguments) line += "<" + a + ">";
    SCOPED_TRACE(line);
    const Outcome outcome = Run(c.arguments);
    EXPECT_EQ(outcome.status, c.status) << outcome.err;
    if (c.message.empty()) {
      EXPECT_EQ(outcome.err.find("[KOVA"), std::string::npos) << "no message: " << outcome.err;
    } else {
      EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
    }
    if (c.written != nullptr) {
      EXPECT_TRUE(fs::exists(Work(c.written)));
    }
  }
  EXPECT_EQ(test::ReadBytes(Work("SITE.CTL")),
            test::ReadBytes(test::TestDataPath("shell/zone0401.CTL")));
  EXPECT_NE(test::ReadBytes(Work("M.CTL")).find("PN:11"), std::string::npos);
}

// Without a display a question takes its default: an existing output is
// overwritten, and standard error says so.
TEST_F(ProgramTest, WithoutADisplayTheOverwriteQuestionTakesItsDefault) {
  test::WriteBytes(Work("OLD.PAC"), "old\r\n");
  const Outcome outcome = Run({"-t|CTL_to_PAC_Convert|SITE.CTL|OLD.PAC"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_NE(outcome.err.find("[KOVA Zezevarode] The specified output file 'OLD.PAC' already "
                             "exists.  Overwrite it? (answered Yes)"),
            std::string::npos)
      << outcome.err;
  EXPECT_NE(test::ReadBytes(Work("OLD.PAC")).find("PN:1"), std::string::npos);
}

// No platform named and no display: the batch runs offscreen all the same.
TEST_F(ProgramTest, BatchRunsWithoutAnyPlatformNamed) {
  test::ScopedVariable none("QT_QPA_PLATFORM", nullptr);
  const Outcome outcome = Run({"-t|CTL_to_PAC_Convert|SITE.CTL|NEW.PAC"});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_TRUE(fs::exists(Work("NEW.PAC")));
}

// A report nobody can close in a window goes to standard output and is deleted;
// a sort that leaves no point numbers failed.
TEST_F(ProgramTest, ReportsOnStandardOutput) {
  Outcome outcome = Run({"-t|Sort|SITE.CTL|SORTED.CTL"});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_NE(outcome.out.find("SORT wrote PTNUM.INF"), std::string::npos) << outcome.out;
  EXPECT_FALSE(fs::exists(home_ + "/Veltrix/PTNUM.INF"));

  test::ScopedVariable quiet("MARQUILL_STANDIN_QUIET", "1");
  outcome = Run({"-t|Sort|SITE.CTL|SORTED2.CTL"});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.out, "");
}

// The coordinate job's marker: no launch file, no existence test and no
// overwrite question, whatever the work folder holds.
TEST_F(ProgramTest, CoordinateJobMarkerSkipsTheChecks) {
  test::WriteBytes(Work("tccout.tmp"), "mine\r\n");
  const Outcome outcome = Run({"-t||tccin.tmp|tccout.tmp"});
  EXPECT_EQ(outcome.err.find("translation file"), std::string::npos) << outcome.err;
  EXPECT_EQ(outcome.err.find("Overwrite"), std::string::npos) << outcome.err;
  EXPECT_EQ(test::ReadBytes(Work("tccout.tmp")), "mine\r\n");
}

// One copy per user: a second one is refused while the lock is held, and the
// lock of a copy that ended without letting go is taken over.
TEST_F(ProgramTest, OneCopyAtATime) {
  {
    platform::qt::QtInstanceLock held(runtime_.Path());
    ASSERT_TRUE(held.TryLock());
    const Outcome outcome = Run({"-t|CTL_to_PAC_Convert|SITE.CTL|NEW.PAC"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find("[KOVA Zezevarode] An instance of KOVA Zezevarode is already "
                               "running."),
              std::string::npos)
        << outcome.err;
    EXPECT_FALSE(fs::exists(Work("NEW.PAC")));
    platform::qt::QtInstanceLock second(runtime_.Path());
    EXPECT_FALSE(second.TryLock());
  }
  // A holder that crashed: its process is gone, its lock file stays.
  const pid_t pid = ::fork();
  if (pid == 0) {
    auto* lock =
        new QLockFile(QString::fromStdString(runtime_.Path() + "/" + platform::kInstanceLockName));
    ::_exit(lock->tryLock(0) ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_TRUE(fs::exists(runtime_.Path() + "/" + platform::kInstanceLockName));
  const Outcome outcome = Run({"-t|CTL_to_PAC_Convert|SITE.CTL|NEW.PAC"});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_TRUE(fs::exists(Work("NEW.PAC")));
}

}  // namespace
}  // namespace marquill
