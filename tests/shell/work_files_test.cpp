// The converters' work files in the program folder's Veltrix folder on every
// road of the window and of the batch: whatever the road, whatever path names
// the work file (there or not yet), as the input, the output or the filter file,
// the run is refused with the converters' words before anything is asked,
// opened or written, for root as for a user, and every file stays as it was.

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "formats/kml_document.h"
#include "model/conversion_settings.h"
#include "model/translation_buffer.h"
#include "platform/modal_forms.h"
#include "platform/paths.h"
#include "platform/scripted_messages.h"
#include "platform/text_files.h"
#include "shell/batch.h"
#include "shell/catalogue.h"
#include "shell/converter_jobs.h"
#include "shell/dispatch.h"
#include "support/private_mounts.h"
#include "support/program_folder.h"
#include "support/test_support.h"
#include "support/unprivileged_writes.h"

namespace marquill {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCtl = "KOVA Control Files (*.CTL)";

// One road: a launch file of its own, so that the window and the batch choose it.
struct Road {
  const char* program;
  const char* output;  // type label
  bool filter;         // reads a filter file
  bool inBatch;
};
const Road kRoads[] = {
    {"ConvertFile", "KOVA Points and Chains Files (*.PAC)", false, true},
    {"ConvertFile", kKMLOutputType, false, true},
    {"ConvertFile", "User-Defined ASCII Files (*.*)", false, true},
    {"MultiPoint", "KOVA Project Files (*.PRJ)", false, false},
    {"Replace", kCtl, true, true},
    {"CONVERT.EXE", "Recoded Files (*.RCD)", true, true},
    {"EXTRACT.EXE", "Extracted Files (*.EXT)", true, true},
    {"ARC2VTX.EXE", "PI Files (*.ALI)", false, true},
    {"VTX2ARC.EXE", "PC/PT Files (*.ALI)", false, true},
    {"CHN2GDM.EXE", "FLA Files (*.FLA)", false, false},
    {"PTS2GDM.EXE", "Area Files (*.ARE)", false, false},
    {"Local.EXE", "Local Files (*.CTL)", false, false},
    {"TRUV.EXE", "Levelled Files (*.PRJ)", false, true},
    {"SORT.EXE", "Sorted Files (*.SRT)", false, true},
};

// The ways a path may name a work file.
enum class Spelling {
  AsTheProgramDoes,
  Relative,       // from the data folder, the current one
  WithDots,       // "." and ".." in the program folder
  LinkToTheFile,  // names nothing while the file is not there
  LinkToTheFolder,
  LinkThenUp,  // ".." after a link into a folder of the work folder
  HardLink,    // only to a file that is there
  OtherLetterCase,
  MountOfTheFolder,  // the work folder bind-mounted under another name
};
constexpr Spelling kSpellingsOfAnyUser[] = {
    Spelling::AsTheProgramDoes, Spelling::Relative,   Spelling::WithDots, Spelling::LinkToTheFile,
    Spelling::LinkToTheFolder,  Spelling::LinkThenUp, Spelling::HardLink, Spelling::OtherLetterCase,
};
constexpr Spelling kSpellingsOfAMount[] = {Spelling::MountOfTheFolder};

enum class Role { Input, Output, Filter };

// Says whether the translation asked the window for anything.
class WatchedWindow : public TranslateWindow {
 public:
  bool VALIDATE_ConfigFile() override { return used = true; }
  void Translate_SHOW_Output(const std::string&, const std::string&) override { used = true; }
  void SHOW_Report(const std::string&, const std::string&) override { used = true; }
  void SET_Hourglass() override { used = true; }
  void SET_NormalPointer() override {}
  bool used = false;
};

// Every entry of the folders as it is: a file's identity, size and time of its
// last change (which any write, in place or by a file put over it, changes),
// a link's target, or a folder.  Read with the system's own calls, for it is
// read twice a case.
std::map<std::string, std::string> Snapshot(std::initializer_list<std::string> folders) {
  std::map<std::string, std::string> entries;
  for (const std::string& folder : folders) {
    DIR* listing = ::opendir(folder.c_str());
    EXPECT_NE(listing, nullptr) << folder;
    while (const dirent* entry = listing != nullptr ? ::readdir(listing) : nullptr) {
      const std::string path = folder + "/" + entry->d_name;
      struct stat st {};
      EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
      std::string& what = entries[path];
      if (S_ISLNK(st.st_mode)) {
        what = "link to " + fs::read_symlink(path).string();
      } else if (!S_ISDIR(st.st_mode)) {
        what = std::to_string(st.st_ino) + ": " + std::to_string(st.st_size) + " bytes of " +
               std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
      }
    }
    if (listing != nullptr) ::closedir(listing);
  }
  return entries;
}

// A program folder with its Veltrix folder (the converter stand-in under every
// converter's name), a launch file per road and a filter file, and a data
// folder beside it with the survey and links into the Veltrix folder; all the
// unprivileged user's, so that only the refusal keeps a user from a file.
class WorkFilesTest : public test::ProgramFolderTest {
 protected:
  void SetUp() override {
    ResetCatalogue();
    ResetTranslationBuffer();
    ResetConversionSettings();
    test::ProgramFolderContents contents{
        .folders = {"Veltrix/sub", "RKDFiles", "TRNFiles"},
        .converters = {"CONVERT.EXE", "ARC2VTX", "VTX2ARC", "EXTRACT", "LOCAL", "PTS2GDM",
                       "CHN2GDM", "TRUV", "SORT"},
        .files = {{"TRNFiles/CODES.TRN", "PN:1 PN:11\r\n"}},
        .dataFiles = {{"SITE.CTL", "shell/zone0401.CTL"}},
    };
    for (const Road& r : kRoads) {
      contents.files.emplace_back("RKDFiles/" + Action(r) + ".rkd",
                                  std::string(r.program) + "\r\n" + Action(r) + "\r\n" + kCtl +
                                      "\r\n" + r.output + "\r\n" +
                                      (r.filter ? "CODES.TRN\r\n" : ""));
    }
    MakeProgramFolder(contents);
    fs::create_directories(data_ + "/mounted veltrix");
    fs::create_directory_symlink(veltrix_, Data("veltrix link"));
    fs::create_directory_symlink(veltrix_ + "/sub", Data("sub link"));
    for (const char* name : kWorkFileNames) fs::create_symlink(Work(name), Data(LinkName(name)));
    test::GiveTreeTo(base_, test::UnprivilegedUserOfThisRun());
    ASSERT_TRUE(Translate_LOAD_Catalogue());
  }
  void TearDown() override {
    ResetCatalogue();
    ResetTranslationBuffer();
    ResetConversionSettings();
  }

  std::string Work(const std::string& name) const { return veltrix_ + "/" + name; }
  std::string Filter() const { return program_ + "/TRNFiles/CODES.TRN"; }
  static std::string LinkName(const std::string& name) { return "link to " + name; }
  static std::string Action(const Road& road) { return "Road " + std::to_string(&road - kRoads); }
  std::string LaunchFile(const Road& road) const {
    return program_ + "/RKDFiles/" + Action(road) + ".rkd";
  }

  // The path that names the work file `name`; empty where the spelling cannot
  // name it (a hard link to a file that is not there).
  std::string Named(Spelling spelling, const std::string& name, bool there) const {
    switch (spelling) {
      case Spelling::AsTheProgramDoes:
        return Work(name);
      case Spelling::Relative:
        return "../Program Files/Marquill/Veltrix/" + name;
      case Spelling::WithDots:
        return program_ + "/./Veltrix/sub/../../Veltrix/" + name;
      case Spelling::LinkToTheFile:
        return Data(LinkName(name));
      case Spelling::LinkToTheFolder:
        return Data("veltrix link/" + name);
      case Spelling::LinkThenUp:
        return Data("sub link/../" + name);
      case Spelling::HardLink:
        if (!there) return {};
        fs::create_hard_link(Work(name), Data("hard " + name));
        return Data("hard " + name);
      case Spelling::OtherLetterCase: {
        std::string lower = name;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        return Work(lower);
      }
      case Spelling::MountOfTheFolder:
        return Data("mounted veltrix/" + name);
    }
    return {};
  }

  // Runs the road with these files in the window or the batch; the result.
  bool Translate(const Road& road, bool inBatch, const std::string& input,
                 const std::string& output, const std::string& filter) {
    windowUsed_ = false;
    if (inBatch) return Translate_RUN_Batch(LaunchFile(road), input, output, filter);
    WatchedWindow window;
    const TranslateRequest request{kCtl,   road.output, Action(road), input,      output,
                                   filter, true,        true,         road.filter};
    const bool done = Translate_RUN_Dispatch(request, window, {});
    windowUsed_ = window.used;
    return done;
  }

  // Every road, work file, spelling and role, with the work file there (the
  // user's) and not there: refused with the one message, nothing asked, opened
  // or started, every file as it was.  False when any case failed.
  bool RefusesEveryRoad(std::span<const Spelling> spellings) {
    for (const Road& road : kRoads) {
      for (const bool inBatch : {false, true}) {
        if (inBatch && !road.inBatch) continue;
        for (const char* name : kWorkFileNames) {
          for (const Spelling spelling : spellings) {
            for (const bool there : {true, false}) {
              RefusesEachRole(road, inBatch, name, spelling, there);
            }
          }
        }
      }
    }
    return !::testing::Test::HasFailure();
  }

  void RefusesEachRole(const Road& road, bool inBatch, const std::string& name, Spelling spelling,
                       bool there) {
    const std::string message =
        std::string("The input and output files can not be the converter's ") +
        (name == kJobFileName ? "job" : "work") + " file:\r\n" + Work(name);
    for (const Role role : {Role::Input, Role::Output, Role::Filter}) {
      if (role == Role::Filter && !road.filter) continue;
      for (const char* other : kWorkFileNames) fs::remove(Work(other));
      for (const fs::directory_entry& entry : fs::directory_iterator(data_)) {
        if (entry.path().filename().string().starts_with("hard ")) fs::remove(entry.path());
      }
      if (there) test::WriteBytes(Work(name), "the user's " + name);
      const std::string named = Named(spelling, name, there);
      ASSERT_TRUE(platform::ChangeFolder(data_));
      // An input or filter file that is not there is refused as missing first.
      if (named.empty() || (role != Role::Output && !platform::FileExists(named))) continue;
      SCOPED_TRACE(std::string(road.program) + " to " + road.output +
                   (inBatch ? " in the batch, " : " in the window, ") + named +
                   (there ? "" : " (not there)") + " as the " +
                   (role == Role::Input    ? "input"
                    : role == Role::Output ? "output"
                                           : "filter"));
      const std::map<std::string, std::string> before = Snapshot({veltrix_, data_});
      messages_.Clear();
      const std::string filter = !road.filter ? "" : role == Role::Filter ? named : Filter();
      const bool done = Translate(road, inBatch, role == Role::Input ? named : Data("SITE.CTL"),
                                  role == Role::Output ? named : Data("NEW.OUT"), filter);
      EXPECT_FALSE(done);
      ASSERT_EQ(test::MessageTexts(messages_), std::vector<std::string>{message});
      EXPECT_EQ(messages_.Shown()[0].title, "Incompatible Files");
      EXPECT_EQ(messages_.Shown()[0].icon, platform::Icon::Exclamation);
      EXPECT_FALSE(windowUsed_) << "the window was asked for nothing";
      EXPECT_TRUE(forms_.ShownForms().empty()) << "no dialog opened";
      EXPECT_EQ(Snapshot({veltrix_, data_}), before) << "every file there as it was";
      if (there) {
        EXPECT_EQ(test::ReadBytes(Work(name)), "the user's " + name);
      }
    }
  }

  test::ScopedNoDisplay noDisplay_;
  platform::ScriptedMessages messages_;
  platform::ScopedMessages useMessages_{messages_};
  platform::ScriptedForms forms_;
  platform::ScopedModalForms useForms_{forms_};
  bool windowUsed_ = false;
};

TEST_F(WorkFilesTest, EveryRoadRefusesEveryWorkFileByAnyPath) {
  EXPECT_TRUE(RefusesEveryRoad(kSpellingsOfAnyUser)) << "as root";
  EXPECT_TRUE(test::RunAsUnprivilegedUser([&] { return RefusesEveryRoad(kSpellingsOfAnyUser); }))
      << "as a user";
}

// A mount shows no other text of the folder: only its identity tells.
TEST_F(WorkFilesTest, EveryRoadRefusesEveryWorkFileThroughAMountOfTheFolder) {
  const test::BindMountRun run = test::RunWithBindMount(veltrix_, Data("mounted veltrix"), [&] {
    const bool byRoot = RefusesEveryRoad(kSpellingsOfAMount);
    return test::RunAsUnprivilegedUser([&] { return RefusesEveryRoad(kSpellingsOfAMount); }) &&
           byRoot;
  });
  if (!run.mounted) GTEST_SKIP() << run.why;
  EXPECT_TRUE(run.passed) << "see the child's failures above";
}

// Only the work files are refused: a file of a work file's name elsewhere, and
// another file in the Veltrix folder, are written as any output is.
TEST_F(WorkFilesTest, OtherFilesOfTheirNamesOrFolderAreWritten) {
  const Road& convert = kRoads[0];
  const std::string outputs[] = {Data(kJobFileName), Data(kConvertedAlignmentFile),
                                 Work("SITE.PAC"), Work("sub/" + std::string(kSortReportName))};
  for (const bool inBatch : {false, true}) {
    for (const std::string& output : outputs) {
      SCOPED_TRACE(output + (inBatch ? " in the batch" : " in the window"));
      fs::remove(output);
      messages_.Clear();
      ASSERT_TRUE(platform::ChangeFolder(data_));
      EXPECT_TRUE(Translate(convert, inBatch, Data("SITE.CTL"), output, ""))
          << testing::PrintToString(test::MessageTexts(messages_));
      EXPECT_NE(test::ReadBytes(output).find("PN:1"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace marquill
