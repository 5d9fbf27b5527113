#include "platform/process.h"

#include <gtest/gtest.h>

#include <csignal>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "platform/scripted_messages.h"
#include "platform/text_files.h"
#include "support/test_support.h"

namespace marquill::platform {
namespace {

namespace fs = std::filesystem;

// Copies the converter stand-in into `folder` under `name`.
std::string InstallStandIn(const std::string& folder, const std::string& name) {
  fs::create_directories(folder);
  const std::string path = JoinPath(folder, name);
  fs::copy_file(test::TestToolPath("veltrix_standin"), path, fs::copy_options::overwrite_existing);
  return path;
}

// Every test runs in a fresh current folder, where the stand-in keeps its log.
class ProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = CurrentFolder();
    base_ = fs::canonical(temp_.Path()).string();
    ASSERT_TRUE(ChangeFolder(base_));
  }
  void TearDown() override { ChangeFolder(previous_); }

  std::string Log() const {
    const std::string log = JoinPath(base_, "STANDIN.LOG");
    return FileExists(log) ? test::ReadBytes(log) : std::string();
  }

  test::TempFolder temp_;
  test::ScopedNoDisplay noDisplay_;
  ScriptedMessages script_;
  ScopedMessages use_{script_};
  std::string previous_;
  std::string base_;
};

TEST_F(ProcessTest, ReturnsTheProgramsOwnExitCodeAfterItEnds) {
  const std::string program = InstallStandIn(JoinPath(base_, "Veltrix"), "CONVERT");
  struct Case {
    int showWindow;
    const char* exitCode;  // the stand-in's, nullptr: 0
    int expected;
  };
  const Case cases[] = {{kShowHidden, "3", 3}, {kShowNormal, "3", 3}, {kShowNormal, nullptr, 0}};
  for (const Case& c : cases) {
    test::ScopedVariable exitCode("MARQUILL_STANDIN_EXIT", c.exitCode);
    EXPECT_EQ(RUN_ProgramAndWait(program, c.showWindow, "CHANGE", 10, 20, 640, 125, 240),
              c.expected)
        << "show-window " << c.showWindow;
  }
  // Started with no arguments, in the caller's current folder, once per call.
  const std::string run = "CONVERT 0 " + base_ + "\n";
  EXPECT_EQ(Log(), run + run + run);
  EXPECT_TRUE(script_.Shown().empty());
}

TEST_F(ProcessTest, AProgramThatCannotStartGivesMinusOneWithoutAMessage) {
  InstallStandIn(JoinPath(base_, "Veltrix"), "CONVERT");
  const std::string notAProgram = JoinPath(base_, "Veltrix/readme.txt");
  test::WriteBytes(notAProgram, "not executable");
  for (const std::string& commandLine :
       {JoinPath(base_, "Veltrix/EXTRACT.EXE"), JoinPath(base_, "gone/CONVERT.EXE"), notAProgram,
        std::string()}) {
    EXPECT_EQ(RUN_ProgramAndWait(commandLine, kShowNormal, "T", 0, 0, 640, 125, 240), -1)
        << commandLine;
  }
  EXPECT_EQ(Log(), "");
  EXPECT_TRUE(script_.Shown().empty());
}

TEST_F(ProcessTest, BlanksInTheFolderStillStartTheNamedProgram) {
  // Split at its blank, this command line would start ".../Program".
  InstallStandIn(base_, "Program");
  InstallStandIn(JoinPath(base_, "Program Files/Veltrix"), "CHN2GDM");
  const std::string commandLine = base_ + "/Program Files/Veltrix\\CHN2GDM.EXE";
  EXPECT_EQ(RUN_ProgramAndWait(commandLine, kShowNormal, "T", 0, 0, 640, 125, 240), 0);
  EXPECT_EQ(Log(), "CHN2GDM 0 " + base_ + "\n");
}

TEST_F(ProcessTest, ProgramFilesAreFoundWithoutExeInAnyLetterCase) {
  struct Case {
    const char* installed;
    const char* asked;
  };
  const Case cases[] = {
      {"CONVERT.EXE", "CONVERT.EXE"},                          // as given
      {"CHN2GDM", "CHN2GDM.EXE"},                              // a native build
      {"Local", "Local.exe"},         {"local", "Local.EXE"},  // any letter case
      {"sort.exe", "SORT.EXE"},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string folder = JoinPath(base_, "case" + std::to_string(++n));
    const std::string installed = InstallStandIn(folder, c.installed);
    EXPECT_EQ(FIND_ProgramFile(folder + "\\" + c.asked), installed) << c.asked;
  }
  const std::string missing = JoinPath(base_, "case1/TRUV.EXE");
  EXPECT_EQ(FIND_ProgramFile(missing), missing) << "nothing found: the path itself";
}

TEST_F(ProcessTest, AnArgumentVectorReachesTheProgramWordForWordAndHiddenRunsReadNothing) {
  const std::string folder = JoinPath(base_, "Tool Folder");
  fs::create_directories(folder);
  const std::string script = JoinPath(folder, "run it.bat");
  // Prints each argument on a line of its own, then whatever its input holds: a
  // hidden run must get an end of file at once instead of the caller's terminal.
  test::WriteBytes(script, "for a in \"$@\"; do echo \"[$a]\"; done > args.txt\ncat > input.txt\n");
  const std::vector<std::string> arguments{"/bin/sh", script, "two words", "$HOME", "a;b", "'q'"};
  EXPECT_EQ(RUN_ProgramAndWait(arguments, kShowHidden, "", 0, 0, 640, 320, 7), 0);
  EXPECT_EQ(test::ReadBytes(JoinPath(base_, "args.txt")), "[two words]\n[$HOME]\n[a;b]\n['q']\n");
  EXPECT_EQ(test::ReadBytes(JoinPath(base_, "input.txt")), "");

  EXPECT_EQ(RUN_ProgramAndWait(std::vector<std::string>{JoinPath(base_, "none")}, kShowHidden, "",
                               0, 0, 640, 320, 7),
            -1);
  EXPECT_EQ(RUN_ProgramAndWait(std::vector<std::string>{}, kShowHidden, "", 0, 0, 640, 320, 7), -1);
  EXPECT_TRUE(script_.Shown().empty());
}

// The program ignores the signal of the limit on the size of files, so that its
// own writes fail as on a full disk; a program it starts gets the signal as the
// system sets it, and a write of its past the limit ends it as it always would.
TEST_F(ProcessTest, AProgramStartedGetsTheSizeLimitSignalAsTheSystemSetsIt) {
  const std::string script = JoinPath(base_, "write.sh");
  test::WriteBytes(script, "ulimit -f 1\nhead -c 4096 /dev/zero > big.out\n");
  const std::vector<std::string> arguments{"/bin/sh", script};
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  const int status = RUN_ProgramAndWait(arguments, kShowHidden, "", 0, 0, 640, 320, 7);
  std::signal(SIGXFSZ, previous);
  EXPECT_EQ(status, 128 + SIGXFSZ);
}

TEST_F(ProcessTest, ATerminalWindowOnlyWithADisplayElseTheRunIsAttached) {
  EXPECT_EQ(FIND_TerminalEmulator(), "") << "no display";

  // A display that cannot be reached: whatever terminal there is cannot open its
  // window, and the program runs attached with its own exit code.
  test::ScopedVariable display("DISPLAY", ":32123");
  const std::string program = InstallStandIn(JoinPath(base_, "Veltrix"), "SORT");
  test::ScopedVariable exitCode("MARQUILL_STANDIN_EXIT", "3");
  EXPECT_EQ(RUN_ProgramAndWait(program, kShowNormal, "SORT", 0, 0, 640, 125, 240), 3);
  EXPECT_EQ(Log(), "SORT 0 " + base_ + "\n");
}

TEST(TerminalWindowOptionsTest, PixelsBecomeCellsAndTheAttributeColours) {
  // 640 x 125 pixels in 8 x 12 cells; 240 = black (0) on bright white (15).
  EXPECT_EQ(TerminalWindowOptions({"CHANGE", 10, 20, 640, 125, 240}),
            (std::vector<std::string>{"-T", "CHANGE", "-geometry", "80x10+10+20", "-fg", "#000000",
                                      "-bg", "#FFFFFF"}));
  // An empty title leaves the terminal's own; 7 = light grey on black.
  EXPECT_EQ(
      TerminalWindowOptions({"", 0, 0, 640, 320, 7}),
      (std::vector<std::string>{"-geometry", "80x26+0+0", "-fg", "#C0C0C0", "-bg", "#000000"}));
}

}  // namespace
}  // namespace marquill::platform
