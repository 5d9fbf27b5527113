#include "shell/converter_jobs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "platform/scripted_messages.h"
#include "platform/text_files.h"
#include "support/program_folder.h"
#include "support/test_support.h"
#include "support/unprivileged_writes.h"

namespace marquill {
namespace {

namespace fs = std::filesystem;

std::string JobText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// A program folder with blanks in its path, its Veltrix folder holding the
// converter stand-in under the names the launchers look for (with and without
// ".EXE", in several letter cases), and a data folder with blanks too.
class ConverterJobsTest : public test::ProgramFolderTest {
 protected:
  void SetUp() override {
    test::ProgramFolderContents contents;
    contents.converters = {"CONVERT.EXE", "ARC2VTX", "VTX2ARC", "extract", "LOCAL",
                           "PTS2GDM",     "CHN2GDM", "Truv",    "sort.exe"};
    MakeProgramFolder(contents);
    // Were a command line split at its first blank, this would start instead.
    fs::create_directories(base_ + "/Program");
    fs::copy_file(test::TestToolPath("veltrix_standin"), base_ + "/Program/Program");
  }

  std::string Work(const std::string& name) const { return veltrix_ + "/" + name; }
  // What a file holds; "(none)" when it is not there.
  static std::string Content(const std::string& path) {
    return platform::FileExists(path) ? test::ReadBytes(path) : "(none)";
  }
  // The stand-in's runs, and forgets them.
  std::string TakeLog() {
    const std::string log = Content(Work("STANDIN.LOG"));
    platform::DeleteFile(Work("STANDIN.LOG"));
    return log;
  }
  std::string Ran(const std::string& name) const { return name + " 0 " + veltrix_ + "\n"; }
  void ExpectWorkFolderCurrentAndNoJobFile() const {
    EXPECT_TRUE(fs::equivalent(platform::CurrentFolder(), veltrix_));
    EXPECT_FALSE(fs::exists(Work("TRANS.JOB")));
  }

  test::ScopedNoDisplay noDisplay_;
  platform::ScriptedMessages script_;
  platform::ScopedMessages use_{script_};
};

TEST_F(ConverterJobsTest, EachLauncherWritesItsJobLinesAndRunsItsConverter) {
  const std::string in = Data("SITE.CTL");
  test::WriteBytes(in, "PN:1\r\n");
  const std::string out = Data("NEW.FLA");  // missing: created empty first
  const std::string local = Data("LOCAL.CTL");
  const std::string filter = program_ + "/TRNFiles/CODES.TRN";
  const std::string codes = program_ + "/TRNFiles/CODES";
  const std::string v = veltrix_;

  const std::string sorted = "../../../survey data/SORTED.PTS";  // from the work folder

  struct Case {
    const char* converter;  // the stand-in's name in the log
    std::function<bool()> run;
    std::vector<std::string> lines;  // of TRANS.JOB
    std::string written;             // a file the stand-in writes...
    std::string says;                // ...and what it holds
    const char* leaves;              // a report file in the work folder
  };
  const auto wrote = [](const char* converter, const std::string& file) {
    return std::string(converter) + " wrote " + file;
  };
  const Case cases[] = {
      {"CONVERT",
       [&] { return Veltrix_RUN_Convert(in, out, filter, v, v, 10, 20); },
       {in, out, codes},
       out,
       wrote("CONVERT", out),
       "Convert.out"},
      {"ARC2VTX",
       [&] { return Veltrix_RUN_ARC2VTX(in, out, v, v, 10, 20); },
       {in, out},
       out,
       wrote("ARC2VTX", out),
       ""},
      {"VTX2ARC",
       [&] { return Veltrix_RUN_VTX2ARC(in, out, v, v, 10, 20); },
       {in, out},
       out,
       wrote("VTX2ARC", out),
       ""},
      {"EXTRACT",
       [&] { return Veltrix_RUN_Extract(in, out, filter, true, v, v, 10, 20); },
       {in, out, codes, "Y"},
       out,
       wrote("EXTRACT", out),
       ""},
      {"EXTRACT",
       [&] { return Veltrix_RUN_Extract(in, out, filter, false, v, v, 10, 20); },
       {in, out, codes, "N"},
       out,
       wrote("EXTRACT", out),
       ""},
      {"LOCAL",
       [&] { return Veltrix_RUN_GridToLocal(in, local, v, v, 2, "0.99996", 10, 20); },
       {in, Data("LOCAL"), " 2 ", "0.99996"},
       local,
       "",
       "LATLONG.OUT"},
      {"LOCAL",
       [&] { return Veltrix_RUN_GridToLocal(in, local, v, v, 1, "", 10, 20); },
       {in, Data("LOCAL"), " 1 ", ""},
       local,
       "",
       "LATLONG.OUT"},
      {"LOCAL",
       [&] { return Veltrix_RUN_LocalToGrid(in, local, "NAD83", "CA 3", "0.99995", v, v, 10, 20); },
       {in, Data("LOCAL"), "NAD83", "CA 3", "0.99995"},
       local,
       "",
       "LATLONG.OUT"},
      {"PTS2GDM",
       [&] { return Veltrix_RUN_PTS2GDM(in, out, v, v, 10, 20); },
       {in, out},
       out,
       wrote("PTS2GDM", out),
       ""},
      {"CHN2GDM",
       [&] { return Veltrix_RUN_CHN2GDM(in, out, v, v, 10, 20); },
       {in, out},
       out,
       wrote("CHN2GDM", out),
       ""},
      // The output becomes the "prj" file the converter left beside the input.
      {"TRUV",
       [&] { return Veltrix_RUN_TRUV(in, out, 500, v, v, 10, 20); },
       {in, "500"},
       out,
       wrote("TRUV", Data("SITE.prj")),
       ""},
      {"TRUV",
       [&] { return Veltrix_RUN_TRUV(in, out, 250.5, v, v, 10, 20); },
       {in, "250.5"},
       out,
       wrote("TRUV", Data("SITE.prj")),
       ""},
      // The output as given, relative here.
      {"SORT",
       [&] { return Veltrix_RUN_Sort(in, sorted, v, v, 10, 20); },
       {in, sorted},
       Data("SORTED.PTS"),
       wrote("SORT", sorted),
       "PTNUM.INF"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(++n) + " " + c.converter);
    ASSERT_TRUE(platform::ChangeFolder(base_));
    EXPECT_TRUE(c.run());
    EXPECT_EQ(TakeLog(), Ran(c.converter)) << "once, with no arguments, in the work folder";
    EXPECT_EQ(Content(Work("STANDIN.JOB")), JobText(c.lines));
    EXPECT_EQ(Content(c.written), c.says);
    if (*c.leaves != '\0') {
      EXPECT_TRUE(platform::FileExists(Work(c.leaves))) << c.leaves;
    }
    ExpectWorkFolderCurrentAndNoJobFile();
    for (const std::string& file : {out, local, Data("SORTED.PTS"), Work("Convert.out"),
                                    Work("LATLONG.OUT"), Work("PTNUM.INF"), Work("STANDIN.JOB")}) {
      platform::DeleteFile(file);
    }
  }
  EXPECT_FALSE(fs::exists(Data("SITE.prj"))) << "TRUV's result moved to the output";
  EXPECT_TRUE(script_.Shown().empty());
}

TEST_F(ConverterJobsTest, OutputIsCreatedEmptyOnlyWhenMissingAndAMissingInputGivesAnEmptyLine) {
  test::ScopedVariable quiet("MARQUILL_STANDIN_QUIET", "1");
  const std::string in = Data("SITE.CTL");
  test::WriteBytes(in, "PN:1\r\n");

  EXPECT_TRUE(Veltrix_RUN_CHN2GDM(in, Data("NEW.FLA"), veltrix_, veltrix_, 0, 0));
  EXPECT_EQ(Content(Data("NEW.FLA")), "") << "created empty before the run";
  EXPECT_EQ(Content(Work("STANDIN.JOB")), JobText({in, Data("NEW.FLA")}));

  test::WriteBytes(Data("OLD.FLA"), "kept");
  EXPECT_TRUE(Veltrix_RUN_ARC2VTX(Data("MISSING.ALI"), Data("OLD.FLA"), veltrix_, veltrix_, 0, 0));
  EXPECT_EQ(Content(Data("OLD.FLA")), "kept");
  EXPECT_EQ(Content(Work("STANDIN.JOB")), JobText({"", Data("OLD.FLA")}));

  EXPECT_TRUE(Veltrix_RUN_Sort(in, Data("SORTED.PTS"), veltrix_, veltrix_, 0, 0));
  EXPECT_FALSE(fs::exists(Data("SORTED.PTS"))) << "a sort job does not create its output";
  EXPECT_TRUE(Veltrix_RUN_TRUV(in, Data("LEVEL.OUT"), 0, veltrix_, veltrix_, 0, 0));
  EXPECT_FALSE(fs::exists(Data("LEVEL.OUT"))) << "nor does a levelling job";
  EXPECT_EQ(TakeLog(), Ran("CHN2GDM") + Ran("ARC2VTX") + Ran("SORT") + Ran("TRUV"));
  ExpectWorkFolderCurrentAndNoJobFile();
}

TEST_F(ConverterJobsTest, WhatTheConverterDoesIsNotReported) {
  const std::string in = Data("SITE.CTL");
  test::WriteBytes(in, "PN:1\r\n");
  {
    test::ScopedVariable exitCode("MARQUILL_STANDIN_EXIT", "3");
    EXPECT_TRUE(Veltrix_RUN_PTS2GDM(in, Data("AREA.ARE"), veltrix_, veltrix_, 0, 0));
    EXPECT_EQ(LastConverterExitCode, 3) << "kept for a caller that passes it on";
  }
  EXPECT_EQ(TakeLog(), Ran("PTS2GDM"));
  EXPECT_TRUE(script_.Shown().empty());
  ExpectWorkFolderCurrentAndNoJobFile();
}

// A converter that is not installed never ran: the launcher names it, takes back
// the output it created for the job, and does not pass for done.
TEST_F(ConverterJobsTest, AConverterThatCannotStartIsNamed) {
  const std::string in = Data("SITE.CTL");
  test::WriteBytes(in, "PN:1\r\n");
  fs::remove(Work("VTX2ARC"));
  EXPECT_FALSE(Veltrix_RUN_VTX2ARC(in, Data("PCPT.ALI"), veltrix_, veltrix_, 0, 0));
  EXPECT_EQ(
      test::MessageTexts(script_),
      std::vector<std::string>{"The converter could not be started:\r\n" + Work("VTX2ARC.EXE")});
  EXPECT_FALSE(fs::exists(Data("PCPT.ALI")));
  EXPECT_EQ(LastConverterExitCode, kNoConverterRun);
  EXPECT_EQ(TakeLog(), "(none)");
  ExpectWorkFolderCurrentAndNoJobFile();
}

TEST_F(ConverterJobsTest, AJobThatCannotBePreparedIsReportedAndItsConverterNotStarted) {
  const std::string in = Data("SITE.CTL");
  test::WriteBytes(in, "PN:1\r\n");
  const std::string noFolder = base_ + "/no such folder";
  const std::string v = veltrix_;
  const std::string kCannotCarry = "The path can not be given to the converter:\r\n";
  // A folder everyone may write and only owners may empty (as /tmp), and in it a
  // link to the data folder that neither this user nor the folder's owner made.
  const std::string shared = base_ + "/shared";
  fs::create_directory(shared);
  ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
  const std::string planted = shared + "/planted";
  fs::create_directory_symlink(data_, planted);
  // Only a privileged run can give them away; other runs leave the case out.
  const bool givenAway =
      ::chown(shared.c_str(), 4243, 4243) == 0 && ::lchown(planted.c_str(), 4242, 4242) == 0;
  struct Case {
    std::function<bool()> run;
    std::string message;
    std::string notCreated;  // an output the failed job must not leave behind
  };
  std::vector<Case> cases = {
      {[&] { return Veltrix_RUN_CHN2GDM(in, noFolder + "/NEW.FLA", v, v, 0, 0); },
       "The output file could not be created:\r\n" + noFolder + "/NEW.FLA", ""},
      {[&] {
         return Veltrix_RUN_Convert(in, Data("NEW.PAC"), Data("CODES.TRN"), v, noFolder, 0, 0);
       },
       "The job file could not be written:\r\n" + noFolder + "/TRANS.JOB", Data("NEW.PAC")},
      {[&] { return Veltrix_RUN_GridToLocal(in, Data("LOCAL.CTL"), v, noFolder, 1, "", 0, 0); },
       "The job file could not be written:\r\n" + noFolder + "/TRANS.JOB", Data("LOCAL.CTL")},
      {[&] { return Veltrix_RUN_TRUV(in, Data("LEVEL.OUT"), 500, v, noFolder, 0, 0); },
       "The job file could not be written:\r\n" + noFolder + "/TRANS.JOB", ""},
      {[&] { return Veltrix_RUN_Local(v, noFolder, 0, 0); },
       "The work folder could not be opened:\r\n" + noFolder, ""},
      // Paths the job file cannot carry: the converter would read or write another file.
      {[&] { return Veltrix_RUN_VTX2ARC(Data("ROUTE\r\n5.PI"), Data("NEW.ALI"), v, v, 0, 0); },
       kCannotCarry + Data("ROUTE\r\n5.PI"), Data("NEW.ALI")},
      {[&] { return Veltrix_RUN_CHN2GDM(in, Data("NEW.FLA "), v, v, 0, 0); },
       kCannotCarry + Data("NEW.FLA "), Data("NEW.FLA ")},
      {[&] { return Veltrix_RUN_Convert(in, Data("NEW.PAC"), Data("CODES .TRN"), v, v, 0, 0); },
       kCannotCarry + Data("CODES .TRN"), Data("NEW.PAC")},
      {[&] { return Veltrix_RUN_GridToLocal(in, Data("SITE\t.CTL"), v, v, 1, "", 0, 0); },
       kCannotCarry + Data("SITE\t.CTL"), Data("SITE\t.CTL")},
      {[&] { return Veltrix_RUN_Sort(in, " SORTED.PTS", v, v, 0, 0); },
       kCannotCarry + " SORTED.PTS", ""},
      {[&] { return Veltrix_RUN_TRUV(in + "\n", Data("LEVEL.OUT"), 500, v, v, 0, 0); },
       kCannotCarry + in + "\n", ""},
  };
  if (givenAway) {
    cases.push_back({[&] { return Veltrix_RUN_VTX2ARC(in, planted + "/NEW.ALI", v, v, 0, 0); },
                     "The output file could not be created:\r\n" + planted + "/NEW.ALI",
                     Data("NEW.ALI")});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    ASSERT_TRUE(platform::ChangeFolder(base_));
    script_.Clear();
    EXPECT_FALSE(c.run());
    ASSERT_EQ(script_.Shown().size(), 1u);
    EXPECT_EQ(script_.Shown()[0].text, c.message);
    EXPECT_EQ(script_.Shown()[0].icon, platform::Icon::Exclamation);
    EXPECT_EQ(script_.Shown()[0].title, "KOVA Zezevarode");
    if (!c.notCreated.empty()) {
      EXPECT_FALSE(fs::exists(c.notCreated)) << "created for the job, removed again";
    }
    EXPECT_EQ(TakeLog(), "(none)") << "the converter did not start";
    EXPECT_TRUE(fs::equivalent(platform::CurrentFolder(), base_));
  }
}

// The levelling converter leaves its result as the input's name with "prj"; the
// launcher moves it to the output only when this job made it and it is a file of
// its own, so a file of the user's is never copied over the output or deleted.
// A job whose result does not reach the output failed, and the output stays.
TEST_F(ConverterJobsTest, LevellingResultTakenOnlyWhenTheJobMadeIt) {
  struct Case {
    const char* what;
    const char* input;
    const char* output;
    bool quiet;                                               // the stand-in writes nothing
    const char* exit;                                         // the stand-in's exit status
    bool done;                                                // the job went well
    std::vector<std::pair<const char*, const char*>> before;  // data files and contents
    std::vector<std::pair<const char*, const char*>> after;   // "(none)": gone
  };
  const Case cases[] = {
      {"made by the job: moved to the output",
       "LEVEL.RAW",
       "LEVEL.OUT",
       false,
       nullptr,
       true,
       {{"LEVEL.RAW", "raw"}, {"LEVEL.OUT", "old"}},
       {{"LEVEL.RAW", "raw"}, {"LEVEL.OUT", "TRUV wrote @LEVEL.prj"}, {"LEVEL.prj", "(none)"}}},
      {"missing: the output stays",
       "LEVEL.RAW",
       "LEVEL.OUT",
       true,
       nullptr,
       false,
       {{"LEVEL.RAW", "raw"}, {"LEVEL.OUT", "old"}},
       {{"LEVEL.RAW", "raw"}, {"LEVEL.OUT", "old"}, {"LEVEL.prj", "(none)"}}},
      {"there before the job: the user's",
       "LEVEL.RAW",
       "LEVEL.OUT",
       false,
       nullptr,
       false,
       {{"LEVEL.RAW", "raw"}, {"LEVEL.OUT", "old"}, {"LEVEL.prj", "mine"}},
       {{"LEVEL.RAW", "raw"}, {"LEVEL.OUT", "old"}, {"LEVEL.prj", "TRUV wrote @LEVEL.prj"}}},
      {"the input itself",
       "SURVEY.prj",
       "LEVEL.OUT",
       true,
       nullptr,
       false,
       {{"SURVEY.prj", "input"}, {"LEVEL.OUT", "old"}},
       {{"SURVEY.prj", "input"}, {"LEVEL.OUT", "old"}}},
      {"the output itself",
       "LEVEL.RAW",
       "LEVEL.prj",
       false,
       nullptr,
       true,
       {{"LEVEL.RAW", "raw"}},
       {{"LEVEL.RAW", "raw"}, {"LEVEL.prj", "TRUV wrote @LEVEL.prj"}}},
      {"the converter gave up: its result is not taken",
       "LEVEL.RAW",
       "LEVEL.OUT",
       false,
       "1",
       false,
       {{"LEVEL.RAW", "raw"}, {"LEVEL.OUT", "old"}},
       {{"LEVEL.RAW", "raw"}, {"LEVEL.OUT", "old"}, {"LEVEL.prj", "TRUV wrote @LEVEL.prj"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(data_);
    fs::create_directories(data_);
    for (const auto& [name, content] : c.before) test::WriteBytes(Data(name), content);
    test::ScopedVariable quiet("MARQUILL_STANDIN_QUIET", c.quiet ? "1" : nullptr);
    test::ScopedVariable exitCode("MARQUILL_STANDIN_EXIT", c.exit);
    ASSERT_TRUE(platform::ChangeFolder(base_));
    EXPECT_TRUE(Veltrix_RUN_TRUV(Data(c.input), Data(c.output), 500, veltrix_, veltrix_, 0, 0));
    EXPECT_EQ(LastConverterExitCode == 0, c.done);
    EXPECT_EQ(TakeLog(), Ran("TRUV"));
    for (const auto& [name, content] : c.after) {
      std::string expected = content;
      if (const std::size_t at = expected.find('@'); at != std::string::npos) {
        expected.replace(at, 1, data_ + "/");
      }
      EXPECT_EQ(Content(Data(name)), expected) << name;
    }
    ExpectWorkFolderCurrentAndNoJobFile();
  }
  EXPECT_TRUE(script_.Shown().empty());
}

// A levelling result that cannot be copied onto a read-only output fails the job:
// the output stays as it was, and the result stays beside the input.
TEST_F(ConverterJobsTest, ALevellingResultThatCannotBeCopiedFailsTheJob) {
  test::WriteBytes(Data("LEVEL.RAW"), "raw");
  test::WriteBytes(Data("LEVEL.OUT"), "old");
  test::GiveTreeTo(base_, test::UnprivilegedUserOfThisRun());
  ASSERT_EQ(::chmod(Data("LEVEL.OUT").c_str(), 0444), 0);
  EXPECT_TRUE(test::RunAsUnprivilegedUser([&] {
    return platform::ChangeFolder(base_) &&
           Veltrix_RUN_TRUV(Data("LEVEL.RAW"), Data("LEVEL.OUT"), 500, veltrix_, veltrix_, 0, 0) &&
           LastConverterExitCode == kNoConverterResult && script_.Shown().empty();
  }));
  EXPECT_EQ(Content(Data("LEVEL.OUT")), "old");
  EXPECT_EQ(Content(Data("LEVEL.prj")), "TRUV wrote " + Data("LEVEL.prj"));
  EXPECT_EQ(TakeLog(), Ran("TRUV"));
}

// The work folder's work files are written over before a converter starts, or
// shown as reports and deleted after it: the job file, and the reports the
// window and the batch show.  As the input, output or filter file of any job,
// by any spelling or link, there or not yet, each is refused before anything is
// written, and no converter starts; for root as for a user.
TEST_F(ConverterJobsTest, TheWorkFilesAreNeverAJobsFiles) {
  const std::string in = Data("SITE.CTL");
  const std::string codes = program_ + "/TRNFiles/CODES.TRN";
  const std::string v = veltrix_;
  enum class Role { Input, Output, Filter };
  struct Case {
    const char* what;
    std::function<bool(const std::string& input, const std::string& output,
                       const std::string& filter)>
        run;
    Role role;
  };
  const Case cases[] = {
      {"CONVERT",
       [&](auto& i, auto& o, auto& f) { return Veltrix_RUN_Convert(i, o, f, v, v, 0, 0); },
       Role::Input},
      {"CONVERT",
       [&](auto& i, auto& o, auto& f) { return Veltrix_RUN_Convert(i, o, f, v, v, 0, 0); },
       Role::Output},
      {"CONVERT",
       [&](auto& i, auto& o, auto& f) { return Veltrix_RUN_Convert(i, o, f, v, v, 0, 0); },
       Role::Filter},
      {"VTX2ARC", [&](auto& i, auto& o, auto&) { return Veltrix_RUN_VTX2ARC(i, o, v, v, 0, 0); },
       Role::Output},
      {"ARC2VTX", [&](auto& i, auto& o, auto&) { return Veltrix_RUN_ARC2VTX(i, o, v, v, 0, 0); },
       Role::Input},
      {"EXTRACT",
       [&](auto& i, auto& o, auto& f) { return Veltrix_RUN_Extract(i, o, f, true, v, v, 0, 0); },
       Role::Output},
      {"EXTRACT",
       [&](auto& i, auto& o, auto& f) { return Veltrix_RUN_Extract(i, o, f, false, v, v, 0, 0); },
       Role::Filter},
      {"LOCAL",
       [&](auto& i, auto& o, auto&) { return Veltrix_RUN_GridToLocal(i, o, v, v, 1, "", 0, 0); },
       Role::Input},
      {"LOCAL",
       [&](auto& i, auto& o, auto&) {
         return Veltrix_RUN_LocalToGrid(i, o, "NAD 83", "0401", "1", v, v, 0, 0);
       },
       Role::Output},
      {"PTS2GDM", [&](auto& i, auto& o, auto&) { return Veltrix_RUN_PTS2GDM(i, o, v, v, 0, 0); },
       Role::Input},
      {"CHN2GDM", [&](auto& i, auto& o, auto&) { return Veltrix_RUN_CHN2GDM(i, o, v, v, 0, 0); },
       Role::Output},
      {"TRUV", [&](auto& i, auto& o, auto&) { return Veltrix_RUN_TRUV(i, o, 500, v, v, 0, 0); },
       Role::Input},
      {"TRUV", [&](auto& i, auto& o, auto&) { return Veltrix_RUN_TRUV(i, o, 500, v, v, 0, 0); },
       Role::Output},
      {"SORT", [&](auto& i, auto& o, auto&) { return Veltrix_RUN_Sort(i, o, v, v, 0, 0); },
       Role::Input},
      {"SORT", [&](auto& i, auto& o, auto&) { return Veltrix_RUN_Sort(i, o, v, v, 0, 0); },
       Role::Output},
  };
  const test::UnprivilegedUser who = test::UnprivilegedUserOfThisRun();
  for (const char* name : kWorkFileNames) {
    fs::create_symlink(Work(name), Data(std::string("link to ") + name));
  }
  test::GiveTreeTo(base_, who);
  // Every work file by every name, there or not, as the case's file: refused,
  // and nothing written or started.  Whoever runs it writes the files it needs.
  const auto refusesEach = [&](const Case& c) {
    for (const char* name : kWorkFileNames) {
      const std::string work = Work(name);
      const std::string message =
          std::string("The input and output files can not be the ") +
          (std::string(name) == kJobFileName ? "converter's job file:\r\n"
                                             : "converter's work file:\r\n") +
          work;
      for (const std::string& named :
           {work, program_ + "/Veltrix/../Veltrix/" + name, Data(std::string("link to ") + name)}) {
        for (const bool there : {true, false}) {
          SCOPED_TRACE(named + (there ? "" : " (not there)"));
          // Only the file of the case, where it is there; nothing a run left.
          for (const char* other : kWorkFileNames) fs::remove(Work(other));
          for (const char* other : {"STANDIN.LOG", "STANDIN.JOB"}) fs::remove(Work(other));
          for (const char* other : {"NEW.OUT", "SITE.prj", "SITE.CTL"}) fs::remove(Data(other));
          script_.Clear();
          // A file of the user's is there, as the input, an old output or a filter.
          if (there) test::WriteBytes(work, "the user's");
          test::WriteBytes(in, "PN:1\r\n");
          const std::string& input = c.role == Role::Input ? named : in;
          const std::string output = c.role == Role::Output ? named : Data("NEW.OUT");
          const std::string& filter = c.role == Role::Filter ? named : codes;
          LastConverterExitCode = 0;  // a job before went well
          EXPECT_TRUE(platform::ChangeFolder(base_));
          EXPECT_FALSE(c.run(input, output, filter));
          EXPECT_EQ(LastConverterExitCode, kNoConverterRun);
          EXPECT_EQ(test::MessageTexts(script_), std::vector<std::string>{message});
          if (!script_.Shown().empty()) {
            EXPECT_EQ(script_.Shown()[0].title, "Incompatible Files");
            EXPECT_EQ(script_.Shown()[0].icon, platform::Icon::Exclamation);
          }
          EXPECT_EQ(Content(work), there ? "the user's" : "(none)");
          EXPECT_EQ(Content(in), "PN:1\r\n");
          EXPECT_FALSE(fs::exists(Data("NEW.OUT"))) << "no output made for the job";
          EXPECT_EQ(TakeLog(), "(none)") << "the converter did not start";
          for (const char* other : kWorkFileNames) {
            if (other != name) {
              EXPECT_FALSE(fs::exists(Work(other))) << other;
            }
          }
        }
      }
    }
    return !::testing::Test::HasFailure();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + (c.role == Role::Input    ? " input"
                                        : c.role == Role::Output ? " output"
                                                                 : " filter"));
    refusesEach(c);
    EXPECT_TRUE(test::RunAsUnprivilegedUser([&] { return refusesEach(c); })) << "as a user";
  }
}

// A sort job's output goes to the converter as given, and the converter writes a
// relative one from the work folder: there a bare work file's name is that file,
// whatever file of the name is beside the caller.
TEST_F(ConverterJobsTest, ASortOutputIsTakenAsTheConverterTakesIt) {
  test::WriteBytes(Data("SITE.CTL"), "PN:1\r\n");
  test::WriteBytes(Work(kSortReportName), "the user's");
  test::WriteBytes(base_ + "/" + kSortReportName, "beside the caller");
  ASSERT_TRUE(platform::ChangeFolder(base_));
  EXPECT_FALSE(Veltrix_RUN_Sort(Data("SITE.CTL"), kSortReportName, veltrix_, veltrix_, 0, 0));
  EXPECT_EQ(test::MessageTexts(script_),
            std::vector<std::string>{"The input and output files can not be the converter's "
                                     "work file:\r\n" +
                                     Work(kSortReportName)});
  EXPECT_EQ(Content(Work(kSortReportName)), "the user's");
  EXPECT_EQ(Content(base_ + "/" + kSortReportName), "beside the caller");
  EXPECT_EQ(TakeLog(), "(none)");
}

}  // namespace
}  // namespace marquill
