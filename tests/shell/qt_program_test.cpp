// The Marquill program as another program starts it: a child process in a folder
// of its own, with a program folder, a runtime folder for its lock and no
// display.  Exit status, messages (standard error) and files are what a caller
// sees.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QLockFile>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/encoding.h"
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
constexpr const char* kWsi = "Zudazodoz Summary Index Files (*.WSI)";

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
        // Saved by a text editor as UTF-8.
        {"Marked", "\xEF\xBB\xBF" + Lines({"ConvertFile", "Convert File Format", kCtl, kPac})},
        {"PRJ_to_PRJ_Replace", Lines({"Replace", "Filter", kPrj, kPrj, "CODES.TRN"})},
        {"WSI_to_CTL_Convert", Lines({"ConvertFile", "Convert File Format", kWsi, kCtl})},
        {"WSI_to_PAC_Convert", Lines({"ConvertFile", "Convert File Format", kWsi, kPac})},
        {"CTL_to_WSI_Convert", Lines({"ConvertFile", "Convert File Format", kCtl, kWsi})},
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

  // Starts the built program with these arguments in the work folder, with these
  // variables ("NAME=value") over the test's environment; `name` keeps its
  // standard output and error apart from those of other runs.
  pid_t Start(const std::vector<std::string>& arguments,
              const std::vector<std::string>& variables = {},
              const std::string& name = "run") const {
    const std::string program = test::BuiltProgramFolder() + "/Marquill";
    const std::string outFile = output_.File(name + ".stdout");
    const std::string errFile = output_.File(name + ".stderr");
    std::vector<std::string> environment = variables;
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string entry = *e;
      const std::string key = entry.substr(0, entry.find('=') + 1);
      bool replaced = false;
      for (const std::string& v : variables) replaced = replaced || v.starts_with(key);
      if (!replaced) environment.push_back(entry);
    }
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
      const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (out < 0 || err < 0 || ::chdir(work_.c_str()) != 0) ::_exit(126);
      // As a shell starts it: the size limit's signal as the system sets it.
      const rlimit limit{sizeLimit_, sizeLimit_};
      if (std::signal(SIGXFSZ, SIG_DFL) == SIG_ERR || ::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        ::_exit(125);
      }
      ::dup2(out, 1);
      ::dup2(err, 2);
      ::execve(program.c_str(), argv.data(), envp.data());
      ::_exit(127);
    }
    return pid;
  }

  // Waits for a run that Start began.
  Outcome Finish(pid_t pid, const std::string& name = "run") const {
    Outcome outcome;
    int status = 0;
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
      outcome.status = WEXITSTATUS(status);
    }
    outcome.out = test::ReadBytes(output_.File(name + ".stdout"));
    outcome.err = test::ReadBytes(output_.File(name + ".stderr"));
    return outcome;
  }

  // Runs the built program with these arguments in the work folder and waits.
  Outcome Run(const std::vector<std::string>& arguments,
              const std::vector<std::string>& variables = {}) const {
    return Finish(Start(arguments, variables));
  }

  // The limit on the size of the files of a run (ulimit -f).
  rlim_t sizeLimit_ = RLIM_INFINITY;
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
       "The converter could not be started:\n" + h + "/Veltrix/VTX2ARC.EXE",
       1},
      {{"-t|Marked|SITE.CTL|Q.PAC"}, "", 0, "Q.PAC"},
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

// What a run says reaches its caller as UTF-8 with LF line ends: the Windows-1252
// texts of its files as their characters, a file's name as the file system has
// it (UTF-8).  The files it writes keep their own bytes and line ends.
TEST_F(ProgramTest, WhatARunSaysIsUtf8WithLfLineEnds) {
  const std::string cafe = "CAF\xC3\x89";  // UTF-8, as the file system names it
  test::WriteBytes(Work(cafe + ".CTL"),
                   "PR:CAF\xC9\r\nAC:PR\r\nCS:SPC83\r\nZN:0401\r\nHD:NAD 83\r\nVD:NAVD 88\r\n"
                   "UL:F\r\nAC:OS\r\nPN:CAF\xC9\r\nYC:2000000.000\r\nXC:6000000.000\r\n"
                   "ZC:100.000\r\nFE:CAF\xC9\xB6 TERRASSE EXTRA\r\n");
  test::WriteBytes(Work(cafe + ".WSI"), "old\r\n");
  const Outcome converted = Run({"-t|CTL_to_WSI_Convert|" + cafe + ".CTL|" + cafe + ".WSI"});
  EXPECT_EQ(converted.status, 0) << converted.err;
  EXPECT_EQ(converted.err,
            "[KOVA Zezevarode] The specified output file 'CAF\xC3\x89.WSI' already exists.  "
            "Overwrite it? (answered Yes)\n"
            "[Texts Changed] The file '" +
                Work(cafe + ".WSI") +
                "' was written, but one text could not be written as it was.\n\n"
                "Point 'CAF\xC3\x89': the feature code was cut to the 13 columns a summary "
                "index file has for one.  The first: 'CAF\xC3\x89\xC2\xB6 TERRASSE EXTRA' was "
                "written as 'CAF\xC3\x89\xC2\xB6 TERRASS'.\n");
  const std::string written = test::ReadBytes(Work(cafe + ".WSI"));
  EXPECT_NE(written.find("CAF\xC9\xB6 TERRASS"), std::string::npos) << written;
  EXPECT_EQ(written.find('\n'), written.find("\r\n") + 1) << "CR LF line ends";
  EXPECT_FALSE(platform::IsUtf8(written)) << "Windows-1252, as the reader takes it back";

  // A converter's report, shown on standard output: a Windows-1252 text and CR
  // LF line ends, with a name in UTF-8 that an outside program wrote.
  const Outcome sorted = Run({"-t|Sort|SITE.CTL|SORTED.CTL"},
                             {"MARQUILL_STANDIN_REPORT=CAF\xC9 1-9 \xB0\r\n/j/" + cafe + "\r\n"});
  EXPECT_EQ(sorted.status, 0) << sorted.err;
  EXPECT_EQ(sorted.out, "Available Point Numbers: " + home_ +
                            "/Veltrix/PTNUM.INF\nCAF\xC3\x89 1-9 \xC2\xB0\n/j/CAF\xC3\x89\n");
}

// A file of any run that is one of the converters' work files, a converter
// job's or not, fails the run with the refusal, before the overwrite question
// and before any converter starts; the work file stays as it was.
TEST_F(ProgramTest, AWorkFileAsAJobsFileFailsTheRun) {
  const std::string v = home_ + "/Veltrix/";
  fs::create_symlink(v + "Convert.out", Work("codes.lnk"));
  struct Case {
    std::string arguments;
    const char* work;
    const char* kind;  // of file, as the refusal says
  };
  const Case cases[] = {
      {"-t|Sort|" + v + "PTNUM.INF|SORTED.CTL", "PTNUM.INF", "work"},
      {"-t|Sort|SITE.CTL|" + v + "../Veltrix/PTNUM.INF", "PTNUM.INF", "work"},
      {"-t|Recode|SITE.CTL|codes.lnk|" + home_ + "/TRNFiles/CODES.TRN", "Convert.out", "work"},
      {"-t|CTL_to_PAC_Convert|SITE.CTL|" + v + "TRANS.JOB", "TRANS.JOB", "job"},
      {"-t|CTL_to_PAC_Convert|SITE.CTL|" + v + "JJJJJJJJ.ALI", "JJJJJJJJ.ALI", "work"},
      {"-t|CTL_to_CTL_Replace|SITE.CTL|" + v + "LATLONG.OUT", "LATLONG.OUT", "work"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    test::WriteBytes(v + c.work, "the user's");
    const Outcome outcome = Run({c.arguments});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find("[Incompatible Files] The input and output files can not be the "
                               "converter's " +
                               std::string(c.kind) + " file:\n" + v + c.work),
              std::string::npos)
        << outcome.err;
    EXPECT_EQ(outcome.err.find("Overwrite"), std::string::npos) << outcome.err;
    EXPECT_EQ(outcome.out, "") << "no report shown";
    EXPECT_EQ(test::ReadBytes(v + c.work), "the user's");
    EXPECT_FALSE(fs::exists(v + "STANDIN.LOG")) << "no converter started";
    EXPECT_FALSE(fs::exists(Work("SORTED.CTL")));
    fs::remove(v + c.work);
  }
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

// Under a limit on the size of its files a write past the limit fails as on a
// full disk: the writer says so, the old output stays, and the run fails.
TEST_F(ProgramTest, AWritePastTheSizeLimitFailsAsOnAFullDisk) {
  std::string control = "PR:BIG\r\nAC:PR\r\nCS:SPCS\r\nZN:0401\r\nHD:NAD 83\r\nVD:NAVD 88\r\n";
  std::vector<std::string> request = {
      "Road design", "Job 17", "Automatic", "Plane", "SPC83 - State Plane NAD 83",
      "0401",        "83",     "88",        "M",     "M",
      "Orthometric", ""};
  for (int i = 1; i <= 3000; ++i) {
    const std::string n = std::to_string(i);
    control += "AC:OS\r\nPN:" + n + "\r\nYC:2000000.000\r\nXC:6000000.000\r\nZC:100.000\r\n";
    request.push_back("CP" + n + ",600000.0,2100000.0,,,,");
  }
  test::WriteBytes(Work("BIG.CTL"), control);
  test::WriteBytes(home_ + "/tccin.tmp", Lines(request));
  test::CopyShippedDatabase(home_);
  for (const char* name : {"OLD.PAC", "OLD.CTL"}) test::WriteBytes(Work(name), "old\r\n");
  struct Case {
    std::string arguments;
    std::string message;  // on standard error
    std::string kept;     // an output that stays as it was
  };
  const Case cases[] = {
      {"-t|CTL_to_PAC_Convert|BIG.CTL|OLD.PAC",
       "[File Not Written] The file '" + Work("OLD.PAC") + "' can not be written.", "OLD.PAC"},
      {"-t|CTL_to_CTL_Replace|BIG.CTL|OLD.CTL",
       "[File Not Written] The file '" + Work("OLD.CTL") + "' can not be written.", "OLD.CTL"},
      {"-t||tccin.tmp|tccout.tmp",
       "[KOVA Zezevarode Error] " + home_ + "/tccout.tmp cannot be written.", ""},
  };
  sizeLimit_ = 32 << 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const Outcome outcome = Run({c.arguments});
    EXPECT_EQ(outcome.status, 1) << outcome.err;
    EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
    if (!c.kept.empty()) {
      EXPECT_EQ(test::ReadBytes(Work(c.kept)), "old\r\n");
    }
  }
  EXPECT_FALSE(fs::exists(home_ + "/tccout.tmp"));
  // Within the limit the same runs write their outputs.
  sizeLimit_ = RLIM_INFINITY;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments + " without a limit");
    EXPECT_EQ(Run({c.arguments}).status, 0);
  }
  EXPECT_GT(fs::file_size(Work("OLD.PAC")), std::uintmax_t{32 << 10});
  EXPECT_GT(fs::file_size(Work("OLD.CTL")), std::uintmax_t{32 << 10});
  EXPECT_GT(fs::file_size(home_ + "/tccout.tmp"), std::uintmax_t{32 << 10});
}

// A summary index file whose first point is followed by a line that a KOVA reader
// takes as a record of its own ("YC:5", the point's northing): the run fails with
// the writer's message, writes nothing and leaves the old output as it was.
TEST_F(ProgramTest, ASummaryIndexLineAKovaReaderWouldPlaceFailsTheRun) {
  fs::copy_file(test::TestDataPath("shell/PLACED.WSI"), Work("PLACED.WSI"));
  const struct {
    const char* arguments;
    const char* output;
    std::string message;  // on standard error
  } cases[] = {
      {"-t|WSI_to_CTL_Convert|PLACED.WSI|OLD.CTL", "OLD.CTL",
       "[Invalid KOVA Control File] Invalid KOVA Control File '" + Work("OLD.CTL") +
           "'.\nError in point 1 '100'.\nAn KOVA Control File can not carry the line "
           "'YC:5' there: it would not be read back as it is."},
      {"-t|WSI_to_PAC_Convert|PLACED.WSI|OLD.PAC", "OLD.PAC",
       "[Invalid KOVA Points and Chains File] Invalid KOVA Points and Chains File '" +
           Work("OLD.PAC") +
           "'.\nError in point 1 '100', on the line 'YC:5'.\nAn KOVA Points and Chains "
           "File can not contain control coordinates."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    test::WriteBytes(Work(c.output), "old\r\n");
    std::size_t before = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(work_)) ++before;
    const Outcome outcome = Run({c.arguments});
    EXPECT_EQ(outcome.status, 1) << outcome.err;
    EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
    EXPECT_EQ(test::ReadBytes(Work(c.output)), "old\r\n");
    std::size_t after = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(work_)) ++after;
    EXPECT_EQ(after, before) << "nothing left beside the old output";
  }
}

// The output may be neither the input nor the filter file, by any spelling or
// through a link: refused before the overwrite question, nothing written.
TEST_F(ProgramTest, TheOutputIsNeverTheInputNorTheFilter) {
  const std::string site = test::ReadBytes(Work("SITE.CTL"));
  test::WriteBytes(Work("p.PRJ"), site);
  test::WriteBytes(Work("keep.TRN"), "PN:1 PN:11\r\n");
  fs::create_symlink(Work("SITE.CTL"), Work("LINK.CTL"));
  fs::create_symlink(Work("keep.TRN"), Work("LINK.TRN"));
  const std::string codes = home_ + "/TRNFiles/CODES.TRN";
  const std::string codesBefore = test::ReadBytes(codes);
  const std::vector<std::string> cases[] = {
      {"-t|PRJ_to_PRJ_Replace|p.PRJ|p.PRJ"},
      {"-t|CTL_to_PAC_Convert|SITE.CTL|./SITE.CTL"},
      {"-t|CTL_to_PAC_Convert|SITE.CTL|" + Work("SITE.CTL")},
      {"-t|CTL_to_PAC_Convert|SITE.CTL|LINK.CTL"},
      {"-t|Alignment|SITE.CTL|SITE.CTL"},
      {"-t|CTL_to_CTL_Replace|SITE.CTL|keep.TRN|keep.TRN"},
      {"-t|CTL_to_CTL_Replace|SITE.CTL|LINK.TRN|keep.TRN"},
      {"-t|CTL_to_CTL_Replace|SITE.CTL|" + codes},
  };
  for (const std::vector<std::string>& arguments : cases) {
    SCOPED_TRACE(arguments[0]);
    const Outcome outcome = Run(arguments);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find("[Incompatible Files] The input and output files can not be the "
                               "same."),
              std::string::npos)
        << outcome.err;
    EXPECT_EQ(outcome.err.find("Overwrite"), std::string::npos) << outcome.err;
  }
  EXPECT_EQ(test::ReadBytes(Work("SITE.CTL")), site);
  EXPECT_EQ(test::ReadBytes(Work("p.PRJ")), site);
  EXPECT_EQ(test::ReadBytes(Work("keep.TRN")), "PN:1 PN:11\r\n");
  EXPECT_EQ(test::ReadBytes(codes), codesBefore);
}

// One copy per user: a second one is refused while the user's lock is held.  A
// lock file nobody holds is free, whatever it holds; one that cannot be made is
// named.
TEST_F(ProgramTest, OneCopyPerUser) {
  const std::string lockFile = runtime_.Path() + "/" + platform::kInstanceLockName;
  {
    platform::qt::QtInstanceLock held(runtime_.Path());
    ASSERT_EQ(held.TryLock(), platform::LockState::Taken);
    const Outcome outcome = Run({"-t|CTL_to_PAC_Convert|SITE.CTL|NEW.PAC"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find("[KOVA Zezevarode] An instance of KOVA Zezevarode is already "
                               "running."),
              std::string::npos)
        << outcome.err;
    EXPECT_FALSE(fs::exists(Work("NEW.PAC")));
  }
  // Left behind by a copy that crashed, in whatever state it left them.
  const std::function<void()> leftovers[] = {
      [&] { test::WriteBytes(lockFile, ""); },
      [&] { test::WriteBytes(lockFile, "\x01\x02 not a lock\n"); },
      [&] {
        const pid_t pid = ::fork();
        if (pid == 0) {
          auto* lock = new QLockFile(QString::fromStdString(lockFile));
          ::_exit(lock->tryLock(0) ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
      },
  };
  for (const auto& leave : leftovers) {
    fs::remove(lockFile);
    fs::remove(Work("NEW.PAC"));
    leave();
    ASSERT_TRUE(fs::exists(lockFile));
    const Outcome outcome = Run({"-t|CTL_to_PAC_Convert|SITE.CTL|NEW.PAC"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_TRUE(fs::exists(Work("NEW.PAC")));
  }

  fs::remove(lockFile);
  fs::create_directory(lockFile);
  struct Case {
    std::vector<std::string> variables;
    std::string path;
  };
  const Case cases[] = {
      {{}, lockFile},
      {{"MARQUILL_HOME=" + home_ + "/gone"}, home_ + "/gone"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    if (c.path != lockFile) fs::remove(lockFile);
    const Outcome outcome = Run({"-t|CTL_to_PAC_Convert|SITE.CTL|LOCKLESS.PAC"}, c.variables);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find("The lock could not be made:\n" + c.path), std::string::npos)
        << outcome.err;
    EXPECT_FALSE(fs::exists(Work("LOCKLESS.PAC")));
  }
}

// A run from a scheduled job, a service or su has no XDG_RUNTIME_DIR: the
// toolkit's note on the folder it falls back to is not among the messages its
// caller reads, and a second copy of the user's is still refused there.
TEST_F(ProgramTest, WithoutARuntimeFolderVariable) {
  test::ScopedVariable noRuntime("XDG_RUNTIME_DIR", nullptr);
  platform::qt::QuietRuntimeFolderNotes();  // the test's own lock below
  {
    platform::qt::QtInstanceLock held;
    ASSERT_EQ(held.TryLock(), platform::LockState::Taken) << held.Path();
    const Outcome refused = Run({"-t|CTL_to_PAC_Convert|SITE.CTL|HELD.PAC"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err,
              "[KOVA Zezevarode] An instance of KOVA Zezevarode is already running.\n");
    EXPECT_FALSE(fs::exists(Work("HELD.PAC")));
  }
  const Outcome outcome = Run({"-t|CTL_to_PAC_Convert|SITE.CTL|FREE.PAC"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.err, "");
  EXPECT_TRUE(fs::exists(Work("FREE.PAC")));
}

// A runtime folder the toolkit refuses (open to others) sends the one-copy lock
// to the folder it falls back to, in the temporary folder.  Its note on the
// refused folder reaches the caller, once, so that a copy refused there, and one
// that runs, say why the lock is where it is.
TEST_F(ProgramTest, ARefusedRuntimeFolderIsNamed) {
  test::TempFolder temporary;
  test::TempFolder refused;
  ASSERT_EQ(::chmod(refused.Path().c_str(), 0755), 0);
  const passwd* user = ::getpwuid(::geteuid());
  ASSERT_NE(user, nullptr);
  const std::string fallback = temporary.Path() + "/runtime-" + user->pw_name;
  ASSERT_EQ(::mkdir(fallback.c_str(), 0700), 0);
  const std::vector<std::string> variables = {"XDG_RUNTIME_DIR=" + refused.Path(),
                                              "TMPDIR=" + temporary.Path()};
  const std::string note =
      "QStandardPaths: wrong permissions on runtime directory " + refused.Path() + ", ";
  // Said once, though the application object and the lock both ask for the folder.
  const auto timesNoted = [&](const std::string& err) {
    int times = 0;
    for (std::size_t at = err.find(note); at != std::string::npos; at = err.find(note, at + 1)) {
      ++times;
    }
    return times;
  };
  {
    platform::qt::QtInstanceLock held(fallback);
    ASSERT_EQ(held.TryLock(), platform::LockState::Taken) << held.Path();
    const Outcome outcome = Run({"-t|CTL_to_PAC_Convert|SITE.CTL|HELD.PAC"}, variables);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(timesNoted(outcome.err), 1) << outcome.err;
    EXPECT_NE(outcome.err.find("An instance of KOVA Zezevarode is already running."),
              std::string::npos)
        << outcome.err;
    EXPECT_FALSE(fs::exists(Work("HELD.PAC")));
  }
  const Outcome outcome = Run({"-t|CTL_to_PAC_Convert|SITE.CTL|FREE.PAC"}, variables);
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(timesNoted(outcome.err), 1) << outcome.err;
  EXPECT_TRUE(fs::exists(Work("FREE.PAC")));
}

// Two copies started on one program folder from two runtime folders: the second
// is refused while the first runs, whose converter is kept waiting; a copy on
// another program folder runs beside it.
TEST_F(ProgramTest, OneCopyPerProgramFolder) {
  test::TempFolder otherRuntime;
  test::TempFolder otherHomeFolder;
  const std::string otherHome = fs::canonical(otherHomeFolder.Path()).string() + "/Marquill";
  fs::copy(home_, otherHome, fs::copy_options::recursive);
  const std::string hold = output_.File("hold");
  ASSERT_EQ(::mkfifo(hold.c_str(), 0600), 0);

  const pid_t first =
      Start({"-t|Sort|SITE.CTL|SORTED.CTL"}, {"MARQUILL_STANDIN_HOLD=" + hold}, "first");
  // Open once the converter of the first copy is reading, so it holds its locks.
  int fifo = -1;
  for (int tries = 0; fifo < 0 && tries < 6000; ++tries) {
    fifo = ::open(hold.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fifo < 0) {
      ASSERT_EQ(errno, ENXIO);
      ASSERT_EQ(::waitpid(first, nullptr, WNOHANG), 0) << Finish(first, "first").err;
      ::usleep(10000);
    }
  }
  ASSERT_GE(fifo, 0) << "the first copy never reached its converter";

  const std::string otherUser = "XDG_RUNTIME_DIR=" + otherRuntime.Path();
  Outcome second = Run({"-t|CTL_to_PAC_Convert|SITE.CTL|SECOND.PAC"}, {otherUser});
  const Outcome elsewhere = Run({"-t|CTL_to_PAC_Convert|SITE.CTL|ELSEWHERE.PAC"},
                                {otherUser, "MARQUILL_HOME=" + otherHome});
  ::close(fifo);
  const Outcome firstOutcome = Finish(first, "first");

  EXPECT_EQ(second.status, 1);
  EXPECT_NE(second.err.find("[KOVA Zezevarode] An instance of KOVA Zezevarode is already "
                            "running."),
            std::string::npos)
      << second.err;
  EXPECT_FALSE(fs::exists(Work("SECOND.PAC")));
  EXPECT_EQ(elsewhere.status, 0) << elsewhere.err;
  EXPECT_TRUE(fs::exists(Work("ELSEWHERE.PAC")));
  EXPECT_EQ(firstOutcome.status, 0) << firstOutcome.err;
  EXPECT_TRUE(fs::exists(Work("SORTED.CTL")));

  second = Run({"-t|CTL_to_PAC_Convert|SITE.CTL|SECOND.PAC"}, {otherUser});
  EXPECT_EQ(second.status, 0) << second.err;
}

}  // namespace
}  // namespace marquill
