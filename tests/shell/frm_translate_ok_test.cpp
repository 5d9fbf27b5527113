// The main window's OK through the real window offscreen: the nine checks, every
// Program value with stand-in converters, the file conversion and the
// reprojection between KOVA types, and the state each click leaves.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <exception>
#include <filesystem>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "flex/dialog_play.h"
#include "flex/frm_flex.h"
#include "flex/frm_flex_in.h"
#include "flex/frm_flex_out.h"
#include "formats/frm_kml_out.h"
#include "formats/kml_document.h"
#include "model/conversion_settings.h"
#include "model/translation_buffer.h"
#include "platform/clock.h"
#include "platform/modal_forms.h"
#include "platform/paths.h"
#include "platform/qt/qt_text.h"
#include "platform/scripted_messages.h"
#include "platform/settings.h"
#include "platform/text_files.h"
#include "shell/batch.h"
#include "shell/catalogue.h"
#include "shell/converter_jobs.h"
#include "shell/frm_text_editor.h"
#include "shell/frm_translate.h"
#include "shell/localize.h"
#include "shell/startup.h"
#include "support/program_folder.h"
#include "support/test_support.h"

namespace marquill {
namespace {

namespace fs = std::filesystem;
using platform::Answer;
using platform::Icon;
using platform::qt::FromQString;
using platform::qt::ToQString;

constexpr const char* kCtl = "KOVA Control Files (*.CTL)";
constexpr const char* kPac = "KOVA Points and Chains Files (*.PAC)";
constexpr const char* kPrj = "KOVA Project Files (*.PRJ)";
constexpr const char* kFlex = "User-Defined ASCII Files (*.*)";
constexpr const char* kManual = "Coordinate Conversion Manual Entry";
constexpr const char* kAppTitle = "KOVA Zezevarode";

// One launch file of the test's program folder.
struct Launch {
  const char* program;
  const char* action;
  const char* input;
  const char* output;
  const char* filter;  // nullptr: four lines
};

// Every Program value, each on labels of its own so the window can choose it.
const Launch kLaunches[] = {
    {"CONVERT.EXE", "Recode", kCtl, "Recoded Files (*.RCD)", "CODES.TRN"},
    {"ARC2VTX.EXE", "To PI", "PC/PT Files (*.ALI)", "PI Files (*.ALI)", nullptr},
    {"VTX2ARC.EXE", "To PC/PT", "PI Files (*.ALI)", "PC/PT Files (*.ALI)", nullptr},
    {"EXTRACT.EXE", "Extract", kCtl, "Extracted Files (*.EXT)", "CODES.TRN"},
    {"Local.EXE", "Grid and Local", kCtl, "Local Files (*.CTL)", nullptr},
    {"PTS2GDM.EXE", "To Area", kCtl, "Area Files (*.ARE)", nullptr},
    {"CHN2GDM.EXE", "To Alignment", "Alignment Files (*.ALI)", "FLA Files (*.FLA)", nullptr},
    {"TRUV.EXE", "Levelling", "Levelling Files (*.GSI)", "Levelled Files (*.PRJ)", nullptr},
    {"SORT.EXE", "Sort", kCtl, "Sorted Files (*.SRT)", nullptr},
    {"SinglePoint", "One Point", kManual, kManual, nullptr},
    {"Replace", "Filter Codes", kCtl, kCtl, "CODES.TRN"},
    {"ConvertFile", "Convert File Format", kCtl, kPac, nullptr},
    {"ConvertFile", "Convert File Format", kCtl, kPrj, nullptr},
    {"MultiPoint", "Convert Coordinates", kCtl, kPrj, nullptr},
    {"convertfile", "Lower Case", kCtl, kPac, nullptr},
    {"ConvertFile", "Import Columns", kFlex, kPac, nullptr},
};

// Plays the user in the dialog of type Form that opens next.  A dialog still open
// after the play is cancelled, so that a failed step cannot leave the test waiting.
template <class Form>
void WhenOpen(std::function<void(Form&)> play) {
  QTimer::singleShot(0, [play] {
    Form* form = qobject_cast<Form*>(QApplication::activeModalWidget());
    if (form == nullptr) {
      ADD_FAILURE() << "the dialog did not open";
      return;
    }
    QApplication::setActiveWindow(form);
    play(*form);
    if (form->isVisible()) {
      ADD_FAILURE() << "the dialog stayed open";
      form->close();
    }
  });
}

// A fault where a file is dated.
class RunsOutClock : public platform::Clock {
 public:
  explicit RunsOutClock(std::exception_ptr fault) : fault_(std::move(fault)) {}
  platform::DateTime Now() override {
    ranOut = true;
    std::rethrow_exception(fault_);
  }
  bool ranOut = false;

 private:
  std::exception_ptr fault_;
};

class TranslateOkTest : public test::ProgramFolderTest {
 protected:
  void SetUp() override {
    ResetCatalogue();
    ResetTranslationBuffer();
    ResetConversionSettings();
    test::ProgramFolderContents contents{
        .folders = {"RKDFiles", "TRNFiles"},
        .converters = {"CONVERT.EXE", "ARC2VTX", "VTX2ARC", "EXTRACT", "LOCAL", "PTS2GDM",
                       "CHN2GDM", "TRUV", "SORT"},
        .files = {{"TRNFiles/CODES.TRN", "PN:1 PN:11\r\n"}},
        .dataFiles = {{"SITE.CTL", "shell/zone0401.CTL"}},
    };
    int number = 0;
    for (const Launch& l : kLaunches) {
      std::string bytes = std::string(l.program) + "\r\n" + l.action + "\r\n" + l.input + "\r\n" +
                          l.output + "\r\n";
      if (l.filter != nullptr) bytes += std::string(l.filter) + "\r\n";
      contents.files.emplace_back("RKDFiles/" + std::to_string(10 + number++) + ".rkd", bytes);
    }
    MakeProgramFolder(contents);
    // Every written output opens in a viewer, so the tests see it.
    Translate_SET_StartupDefaults(true, data_ + "/", data_ + "/", program_ + "/TRNFiles", "SITE");
    window_.Form_Load();
    ASSERT_TRUE(platform::ChangeFolder(data_));
  }
  void TearDown() override {
    ResetCatalogue();
    ResetTranslationBuffer();
    ResetConversionSettings();
    EXPECT_EQ(messages_.PendingAnswers(), 0u) << "every scripted answer used";
    EXPECT_TRUE(forms_.Unexpected().empty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the normal pointer back";
  }

  std::string Veltrix(const std::string& name = "") const {
    return program_ + "/Veltrix" + (name.empty() ? "" : "/" + name);
  }

  // The translation chosen in a window as the user chooses it.
  static void Select(frmTranslate& window, const char* input, const char* output,
                     const char* action) {
    for (const auto& [list, text] :
         {std::pair{window.cmbInputType, input}, std::pair{window.cmbOutputType, output},
          std::pair{window.cmbAction, action}}) {
      const int index = list->findText(ToQString(text));
      ASSERT_GE(index, 0) << text;
      list->setCurrentIndex(index);
      emit list->activated(index);
    }
  }
  // The translation chosen as the user chooses it, and the two files typed.
  void Choose(const char* input, const char* output, const char* action, const std::string& in,
              const std::string& out) {
    Select(window_, input, output, action);
    if (window_.txtInputLocation->isEnabled()) window_.txtInputLocation->setText(ToQString(in));
    if (window_.txtOutputLocation->isEnabled()) window_.txtOutputLocation->setText(ToQString(out));
  }
  void Choose(const Launch& l, const std::string& in, const std::string& out) {
    Choose(l.input, l.output, l.action, in, out);
  }
  static const Launch& LaunchOf(const std::string& program, const char* output = nullptr) {
    for (const Launch& l : kLaunches) {
      if (l.program == program && (output == nullptr || std::string(l.output) == output)) return l;
    }
    throw std::logic_error(program);
  }

  // The viewers the click opened: each one's file and the first line it shows.
  std::vector<std::string> Viewers() const {
    std::vector<std::string> shown;
    for (const frmTextEditor* editor :
         window_.findChildren<frmTextEditor*>(Qt::FindDirectChildrenOnly)) {
      EXPECT_TRUE(editor->IsReadOnly);
      const std::string text = FromQString(editor->rtbTextEditor->toPlainText());
      shown.push_back(editor->DocumentPath + ": " + text.substr(0, text.find('\n')));
    }
    return shown;
  }
  void CloseViewers() {
    for (frmTextEditor* editor : window_.findChildren<frmTextEditor*>(Qt::FindDirectChildrenOnly)) {
      delete editor;
    }
  }
  std::string StandinLog() const {
    return platform::FileExists(Veltrix("STANDIN.LOG")) ? test::ReadBytes(Veltrix("STANDIN.LOG"))
                                                        : "";
  }

  platform::ScriptedMessages messages_;
  platform::ScopedMessages useMessages_{messages_};
  platform::ScriptedForms forms_;
  platform::ScopedModalForms useForms_{forms_};
  frmTranslate window_;
};

// The checks stop at the first that fails, say so in its words, and run nothing:
// the current folder, the buffer and the files stay as they were.
TEST_F(TranslateOkTest, TheNineChecksInOrder) {
  const std::string site = Data("SITE.CTL");
  struct Case {
    const char* text;
    std::function<void(frmTranslate&)> set;
    const char* title = kAppTitle;
  };
  const Case cases[] = {
      {"You must select an input type",
       [](frmTranslate& w) {
         w.cmbInputType->setCurrentIndex(-1);
         w.cmbOutputType->setCurrentIndex(-1);
         w.txtInputLocation->clear();
       }},
      {"You must enter an input file location and name.",
       [](frmTranslate& w) { w.txtInputLocation->clear(); }},
      {"The specified input file does not exist.",
       [](frmTranslate& w) { w.txtInputLocation->setText("NONE.CTL"); }},
      {"You must select an output type",
       [](frmTranslate& w) { w.cmbOutputType->setCurrentIndex(-1); }},
      {"You must enter an output file location and name.",
       [](frmTranslate& w) { w.txtOutputLocation->clear(); }},
      {"The output file does not appear to be valid.",
       [](frmTranslate& w) { w.txtOutputLocation->setText("out.PAC"); }},
      {"The input and output files can not be the same.",
       [](frmTranslate& w) { w.txtOutputLocation->setText("./SITE.CTL"); }, "Incompatible Files"},
      {"You must select an action type", [](frmTranslate& w) { w.cmbAction->setCurrentIndex(-1); }},
      {"The specified translation/filter file does not exist.",
       [](frmTranslate& w) {
         // The Replace translation, whose filter box is enabled.
         for (const auto& [list, text] :
              {std::pair{w.cmbOutputType, kCtl}, std::pair{w.cmbAction, "Filter Codes"}}) {
           list->setCurrentIndex(list->findText(text));
           emit list->activated(list->currentIndex());
         }
         w.txtOutputLocation->setText("./FILTERED.CTL");
         w.txtActionLocation->setText("NONE.TRN");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Choose(kCtl, kPac, "Convert File Format", "SITE.CTL", Data("NEW.PAC"));
    c.set(window_);
    messages_.Clear();
    ReprojectionFlag = true;
    window_.cmdTranslateOK->click();
    ASSERT_EQ(test::MessageTexts(messages_), std::vector<std::string>{c.text});
    EXPECT_EQ(messages_.Shown()[0].title, c.title);
    EXPECT_EQ(messages_.Shown()[0].icon, Icon::Exclamation);
    EXPECT_FALSE(ReprojectionFlag) << "cleared on every click";
    EXPECT_TRUE(fs::equivalent(platform::CurrentFolder(), data_));
    EXPECT_TRUE(InputPoints.empty());
    EXPECT_FALSE(fs::exists(Data("NEW.PAC")));
  }
  EXPECT_TRUE(forms_.ShownForms().empty());
}

// Check 7 compares the files, not their spellings: another spelling of the input,
// or a link to it, is refused; a file of another letter case is another file.
TEST_F(TranslateOkTest, InputAndOutputAreComparedAsFiles) {
  fs::create_symlink(Data("SITE.CTL"), Data("LINK.CTL"));
  struct Case {
    std::string output;
    bool same;
  };
  const Case cases[] = {
      {"./SITE.CTL", true},     {"../survey data/SITE.CTL", true},
      {Data("SITE.CTL"), true}, {"./LINK.CTL", true},
      {"./site.ctl", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    Choose(kCtl, kPac, "Convert File Format", "SITE.CTL", c.output);
    messages_.Clear();
    window_.cmdTranslateOK->click();
    ASSERT_FALSE(messages_.Shown().empty());
    EXPECT_EQ(messages_.Shown()[0].text == "The input and output files can not be the same.",
              c.same);
    fs::remove(Data("site.ctl"));
    CloseViewers();
    ASSERT_TRUE(platform::ChangeFolder(data_));
  }
}

// A relative input is read where check 3 found it, before the click made the
// program folder current; the output is written where the user meant it.
TEST_F(TranslateOkTest, RelativeLocationsAreTheFilesTheChecksSaw) {
  test::WriteBytes(program_ + "/SITE.CTL", "PN:999\r\n");  // a decoy in the program folder
  Choose(kCtl, kPac, "Convert File Format", "SITE.CTL", "NEW.PAC");
  // A bare output name does not pass check 6; a path does.
  window_.txtOutputLocation->setText("./NEW.PAC");
  window_.cmdTranslateOK->click();
  EXPECT_EQ(test::MessageTexts(messages_), std::vector<std::string>{"Conversion Complete."});
  EXPECT_EQ(messages_.Shown()[0].title, "Conversion Complete");
  ASSERT_EQ(OutputPoints.size(), 3u);
  EXPECT_EQ(OutputPoints[0].Name, "1");
  EXPECT_TRUE(fs::exists(Data("NEW.PAC")));
  EXPECT_FALSE(fs::exists(program_ + "/NEW.PAC"));
  EXPECT_TRUE(fs::equivalent(platform::CurrentFolder(), program_));
  EXPECT_EQ(Viewers(), std::vector<std::string>{Data("NEW.PAC") + ": PR:ZONE 0401 CONTROL"});
}

// Every Program value: what it asks, says and shows, the reports it deletes,
// and where it leaves the current folder.
TEST_F(TranslateOkTest, EveryProgramValue) {
  const std::string in = Data("SITE.CTL");
  struct Case {
    const char* program;
    const char* output;  // the output file's name in the data folder
    std::function<void()> script;
    std::vector<std::string> messages;
    std::vector<std::string> viewers;  // file name in the data or Veltrix folder: first line
    const char* ran;                   // the stand-in that ran, "" for none
    bool inVeltrix;                    // the current folder afterwards
  };
  const std::string v = Veltrix();
  const Case cases[] = {
      {"CONVERT.EXE",
       "NEW.RCD",
       nullptr,
       {"The following codes had no match."},
       {v + "/Convert.out: CONVERT wrote Convert.out"},
       "CONVERT",
       true},
      {"ARC2VTX.EXE",
       "NEW.PI",
       nullptr,
       {"Translation Complete."},
       {Data("NEW.PI") + ": ARC2VTX wrote " + Data("NEW.PI")},
       "ARC2VTX",
       true},
      {"VTX2ARC.EXE",
       "NEW.ALI",
       nullptr,
       {"Translation Complete."},
       {Data("NEW.ALI") + ": VTX2ARC wrote " + Data("NEW.ALI")},
       "VTX2ARC",
       true},
      {"EXTRACT.EXE",
       "NEW.EXT",
       [&] { messages_.QueueAnswer(Answer::Yes); },
       {"Is extract by any match?", "Translation Complete."},
       {Data("NEW.EXT") + ": EXTRACT wrote " + Data("NEW.EXT")},
       "EXTRACT",
       true},
      {"Local.EXE",
       "LOCAL.CTL",
       [&] {
         // The dialog runs its job and the converter leaves its report.
         forms_.Queue(kGridToLocalForm, [&](const platform::FormFields&) {
           test::WriteBytes(Veltrix("LATLONG.OUT"), "LOCAL wrote LATLONG.OUT\r\n");
           test::WriteBytes(Data("LOCAL.CTL"), "PN:1\r\n");
           return platform::FormAnswer{true, {}};
         });
       },
       {},
       {v + "/LATLONG.OUT: LOCAL wrote LATLONG.OUT", Data("LOCAL.CTL") + ": PN:1"},
       "",
       false},
      {"PTS2GDM.EXE",
       "NEW.ARE",
       nullptr,
       {"Translation Complete."},
       {Data("NEW.ARE") + ": PTS2GDM wrote " + Data("NEW.ARE")},
       "PTS2GDM",
       true},
      {"TRUV.EXE",
       "NEW.PRJ",
       [&] { messages_.QueueInput(std::nullopt); },
       {"Translation Complete."},
       {Data("NEW.PRJ") + ": TRUV wrote " + Data("SITE.prj")},
       "TRUV",
       true},
      {"SORT.EXE",
       "NEW.SRT",
       nullptr,
       {"Translation Complete."},
       {Data("NEW.SRT") + ": SORT wrote " + Data("NEW.SRT"),
        v + "/PTNUM.INF: SORT wrote PTNUM.INF"},
       "SORT",
       true},
      {"Replace",
       "FILTERED.CTL",
       nullptr,
       {"Translation Complete."},
       {Data("FILTERED.CTL") + ": PR:ZONE 0401 CONTROL"},
       "",
       false},
      {"convertfile", "NEW.PAC", nullptr, {"Could not perform translation."}, {}, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    const Launch& l = LaunchOf(c.program);
    Choose(l, in, Data(c.output));
    messages_.Clear();
    if (c.script) c.script();
    window_.cmdTranslateOK->click();
    EXPECT_EQ(test::MessageTexts(messages_), c.messages);
    for (const auto& shown : messages_.Shown()) {
      if (shown.text == "Is extract by any match?") {
        EXPECT_EQ(shown.title, "Any Match?");
        EXPECT_EQ(shown.icon, Icon::None);
      } else {
        EXPECT_EQ(shown.title, kAppTitle);
        EXPECT_EQ(shown.icon, shown.text == "Could not perform translation." ? Icon::Exclamation
                                                                             : Icon::Information);
      }
    }
    EXPECT_EQ(Viewers(), c.viewers);
    for (const char* report : {"Convert.out", "LATLONG.OUT", "PTNUM.INF"}) {
      EXPECT_FALSE(fs::exists(Veltrix(report))) << report << " deleted once shown";
    }
    const std::string log = StandinLog();
    EXPECT_EQ(log.substr(0, log.find(' ')), std::string(c.ran).empty() ? "" : c.ran);
    EXPECT_TRUE(fs::equivalent(platform::CurrentFolder(), c.inVeltrix ? Veltrix() : program_));
    EXPECT_FALSE(ReprojectionFlag);
    fs::remove(Veltrix("STANDIN.LOG"));
    CloseViewers();
    ASSERT_TRUE(platform::ChangeFolder(data_));
  }
}

// The converters' failures: one that leaves no report, one that never starts, and
// a limit answer that is no number.
TEST_F(TranslateOkTest, ConverterOutcomesThatAreNoSuccess) {
  const std::string in = Data("SITE.CTL");
  {
    test::ScopedVariable quiet("MARQUILL_STANDIN_QUIET", "1");
    Choose(LaunchOf("SORT.EXE"), in, Data("NEW.SRT"));
    window_.cmdTranslateOK->click();
    EXPECT_EQ(test::MessageTexts(messages_),
              std::vector<std::string>{"The Translation appears to have failed."});
    EXPECT_TRUE(Viewers().empty()) << "no output viewer";
    messages_.Clear();
    Choose(LaunchOf("CONVERT.EXE"), in, Data("NEW.RCD"));
    window_.cmdTranslateOK->click();
    EXPECT_EQ(test::MessageTexts(messages_), std::vector<std::string>{"Translation Complete."});
    // A levelling job that leaves no result.
    CloseViewers();
    messages_.Clear();
    ASSERT_TRUE(platform::ChangeFolder(data_));
    Choose(LaunchOf("TRUV.EXE"), in, Data("NEW.PRJ"));
    messages_.QueueInput("500");
    window_.cmdTranslateOK->click();
    EXPECT_EQ(test::MessageTexts(messages_),
              std::vector<std::string>{"The Translation appears to have failed."});
    EXPECT_TRUE(Viewers().empty()) << "no output viewer";
    EXPECT_FALSE(fs::exists(Data("NEW.PRJ")));
  }
  CloseViewers();
  messages_.Clear();
  fs::remove(Veltrix("VTX2ARC"));
  ASSERT_TRUE(platform::ChangeFolder(data_));
  Choose(LaunchOf("VTX2ARC.EXE"), in, Data("NEW.ALI"));
  window_.cmdTranslateOK->click();
  EXPECT_EQ(
      test::MessageTexts(messages_),
      std::vector<std::string>{"The converter could not be started:\r\n" + Veltrix("VTX2ARC.EXE")});
  EXPECT_FALSE(fs::exists(Data("NEW.ALI")));
  EXPECT_TRUE(Viewers().empty());

  messages_.Clear();
  ASSERT_TRUE(platform::ChangeFolder(data_));
  fs::remove(Veltrix("STANDIN.LOG"));
  Choose(LaunchOf("TRUV.EXE"), in, Data("NEW.PRJ"));
  messages_.QueueInput("five hundred");
  window_.cmdTranslateOK->click();
  EXPECT_EQ(test::MessageTexts(messages_),
            std::vector<std::string>{"You must enter a numeric point number."});
  EXPECT_EQ(StandinLog(), "") << "the job did not run";
}

// A converter that ends with another status than 0 failed, whatever it wrote:
// the window says so, opens no viewer and leaves no report of the failed job.
TEST_F(TranslateOkTest, EveryConverterThatEndsBadlyIsAFailure) {
  const std::string in = Data("SITE.CTL");
  test::ScopedVariable failing("MARQUILL_STANDIN_EXIT", "1");
  const char* const kFailed = "The Translation appears to have failed.";
  struct Case {
    const char* program;
    const char* output;
    std::function<void()> script;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"CONVERT.EXE", "NEW.RCD", nullptr, {kFailed}},
      {"ARC2VTX.EXE", "NEW.PI", nullptr, {kFailed}},
      {"VTX2ARC.EXE", "NEW.ALI", nullptr, {kFailed}},
      {"EXTRACT.EXE",
       "NEW.EXT",
       [&] { messages_.QueueAnswer(Answer::No); },
       {"Is extract by any match?", kFailed}},
      {"Local.EXE",
       "LOCAL.CTL",
       [&] {
         // The dialog runs its job as its OK does.
         forms_.Queue(kGridToLocalForm, [&](const platform::FormFields&) {
           Veltrix_RUN_GridToLocal(in, Data("LOCAL.CTL"), Veltrix(), Veltrix(), 1, "", 0, 0);
           return platform::FormAnswer{true, {}};
         });
       },
       {kFailed}},
      {"PTS2GDM.EXE", "NEW.ARE", nullptr, {kFailed}},
      {"CHN2GDM.EXE", "NEW.FLA", nullptr, {kFailed}},
      {"TRUV.EXE", "NEW.PRJ", [&] { messages_.QueueInput(std::nullopt); }, {kFailed}},
      {"SORT.EXE", "NEW.SRT", nullptr, {kFailed}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    Choose(LaunchOf(c.program), in, Data(c.output));
    messages_.Clear();
    if (c.script) c.script();
    window_.cmdTranslateOK->click();
    EXPECT_EQ(test::MessageTexts(messages_), c.messages);
    EXPECT_EQ(messages_.Shown().back().title, kAppTitle);
    EXPECT_EQ(messages_.Shown().back().icon, Icon::Information);
    EXPECT_TRUE(Viewers().empty());
    for (const char* report : {"Convert.out", "LATLONG.OUT", "PTNUM.INF"}) {
      EXPECT_FALSE(fs::exists(Veltrix(report))) << report;
    }
    EXPECT_NE(StandinLog(), "") << "the converter ran";
    fs::remove(Veltrix("STANDIN.LOG"));
    ASSERT_TRUE(platform::ChangeFolder(data_));
  }
}

// The converters' work files are written over, shown as reports or deleted by the
// jobs and their callers: as the input, output or filter file of any translation,
// a converter's or not, by any spelling or link, each is refused before the
// window asks, saves or opens anything for it, and before the batch's overwrite
// question.  No converter starts and
// every file stays as it was.
TEST_F(TranslateOkTest, TheConvertersWorkFilesAreRefusedInTheWindowAndTheBatch) {
  enum class Role { Input, Output, Filter };
  enum class Named { AsTheWorkFolderDoes, OtherSpelling, ByLink };
  struct Case {
    const char* program;
    const char* work;
    Role role;
    Named named;
    bool inBatch;  // a road of the batch too
  };
  const Case cases[] = {
      {"SORT.EXE", kSortReportName, Role::Input, Named::AsTheWorkFolderDoes, true},
      {"SORT.EXE", kSortReportName, Role::Output, Named::OtherSpelling, true},
      {"CONVERT.EXE", kConvertReportName, Role::Input, Named::ByLink, true},
      {"CONVERT.EXE", kConvertReportName, Role::Output, Named::AsTheWorkFolderDoes, true},
      {"CONVERT.EXE", kJobFileName, Role::Filter, Named::OtherSpelling, true},
      {"EXTRACT.EXE", kConvertReportName, Role::Filter, Named::ByLink, true},
      {"Local.EXE", kLocalReportName, Role::Input, Named::AsTheWorkFolderDoes, false},
      {"Local.EXE", kLocalReportName, Role::Output, Named::ByLink, false},
      {"TRUV.EXE", kSortReportName, Role::Output, Named::AsTheWorkFolderDoes, true},
      {"ARC2VTX.EXE", kLocalReportName, Role::Input, Named::OtherSpelling, true},
      {"CHN2GDM.EXE", kJobFileName, Role::Output, Named::ByLink, false},
      {"CHN2GDM.EXE", kConvertedAlignmentFile, Role::Output, Named::OtherSpelling, false},
      {"ConvertFile", kConvertedAlignmentFile, Role::Output, Named::ByLink, true},
      {"Replace", kJobFileName, Role::Output, Named::OtherSpelling, true},
      {"MultiPoint", kLocalReportName, Role::Input, Named::AsTheWorkFolderDoes, false},
  };
  const std::string in = Data("SITE.CTL");
  const std::string site = test::ReadBytes(in);
  const std::string filter = program_ + "/TRNFiles/CODES.TRN";
  for (const Case& c : cases) {
    const std::string work = Veltrix(c.work);
    const std::string named = c.named == Named::AsTheWorkFolderDoes ? work
                              : c.named == Named::OtherSpelling
                                  ? program_ + "/Veltrix/../Veltrix/" + c.work
                                  : Data("WORK.LNK");
    for (const char* name : kWorkFileNames) fs::remove(Veltrix(name));
    fs::remove(Data("WORK.LNK"));
    fs::create_symlink(work, Data("WORK.LNK"));
    const std::string input = c.role == Role::Input ? named : in;
    const std::string output = c.role == Role::Output ? named : Data("NEW.OUT");
    const std::string message =
        std::string("The input and output files can not be the converter's ") +
        (std::string(c.work) == kJobFileName ? "job" : "work") + " file:\r\n" + work;
    const auto expectNothingDone = [&] {
      EXPECT_EQ(test::ReadBytes(work), "the user's");
      EXPECT_EQ(test::ReadBytes(in), site);
      EXPECT_EQ(test::ReadBytes(filter), "PN:1 PN:11\r\n");
      EXPECT_FALSE(fs::exists(Data("NEW.OUT")));
      EXPECT_EQ(StandinLog(), "") << "no converter started";
      EXPECT_TRUE(forms_.ShownForms().empty()) << "no dialog opened";
      for (const char* other : kWorkFileNames) {
        if (std::string(other) != c.work) {
          EXPECT_FALSE(fs::exists(Veltrix(other))) << other;
        }
      }
    };
    const std::string trace = std::string(c.program) + " " + c.work + " as " +
                              (c.role == Role::Input    ? "input "
                               : c.role == Role::Output ? "output "
                                                        : "filter ") +
                              named;
    {
      SCOPED_TRACE(trace + " in the window");
      test::WriteBytes(work, "the user's");
      ASSERT_TRUE(platform::ChangeFolder(data_));
      Choose(LaunchOf(c.program), input, output);
      if (c.role == Role::Filter) window_.txtActionLocation->setText(ToQString(named));
      messages_.Clear();
      window_.cmdTranslateOK->click();
      ASSERT_EQ(test::MessageTexts(messages_), std::vector<std::string>{message});
      EXPECT_EQ(messages_.Shown()[0].title, "Incompatible Files");
      EXPECT_EQ(messages_.Shown()[0].icon, Icon::Exclamation);
      EXPECT_TRUE(Viewers().empty());
      expectNothingDone();
    }
    if (!c.inBatch) continue;
    {
      SCOPED_TRACE(trace + " in the batch");
      const auto index =
          std::find_if(std::begin(kLaunches), std::end(kLaunches),
                       [&](const Launch& l) { return std::string(l.program) == c.program; }) -
          std::begin(kLaunches);
      const std::string launch = program_ + "/RKDFiles/" + std::to_string(10 + index) + ".rkd";
      ASSERT_TRUE(platform::ChangeFolder(data_));
      messages_.Clear();
      EXPECT_FALSE(Translate_RUN_Batch(launch, input, output, c.role == Role::Filter ? named : ""));
      ASSERT_EQ(test::MessageTexts(messages_), std::vector<std::string>{message});
      EXPECT_EQ(messages_.Shown()[0].title, "Incompatible Files");
      expectNothingDone();
    }
  }
}

// The output may not be the filter file the translation reads, by any spelling.
TEST_F(TranslateOkTest, TheOutputIsNeverTheFilterFile) {
  const std::string filter = program_ + "/TRNFiles/CODES.TRN";
  const std::string before = test::ReadBytes(filter);
  fs::create_symlink(filter, Data("LINK.TRN"));
  for (const std::string& output : {filter, Data("LINK.TRN")}) {
    SCOPED_TRACE(output);
    Choose(LaunchOf("Replace"), Data("SITE.CTL"), output);
    window_.txtActionLocation->setText(ToQString(filter));
    messages_.Clear();
    window_.cmdTranslateOK->click();
    ASSERT_EQ(test::MessageTexts(messages_),
              std::vector<std::string>{"The input and output files can not be the same."});
    EXPECT_EQ(messages_.Shown()[0].title, "Incompatible Files");
    EXPECT_EQ(messages_.Shown()[0].icon, Icon::Exclamation);
    EXPECT_EQ(test::ReadBytes(filter), before);
  }
}

// A translation that needs more memory than it gets, or that meets any other
// fault, is given up with a message, in the window and in the batch alike (which
// then ends as a failure), and the old output stays as it was.
TEST_F(TranslateOkTest, RunningOutOfMemoryLeavesTheOldOutput) {
  const std::string kNoMemory = "There is not enough memory to finish this translation.";
  struct Case {
    std::exception_ptr fault;
    std::string message;
  };
  const Case cases[] = {
      {std::make_exception_ptr(std::bad_alloc()), kNoMemory},
      // A point's text past what the program can hold.
      {std::make_exception_ptr(std::length_error("a point's text longer than 4 GB")), kNoMemory},
      {std::make_exception_ptr(std::runtime_error("filesystem error: cannot open")),
       "This translation could not be finished.\r\nfilesystem error: cannot open"},
      {std::make_exception_ptr(42), "This translation could not be finished."},
  };
  const std::string launch =
      program_ + "/RKDFiles/" + std::to_string(10 + std::size(kLaunches) - 1) + ".rkd";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    messages_.Clear();
    test::WriteBytes(Data("OLD.PAC"), "old\r\n");
    const auto exhaust = [&c](const platform::FormFields&) -> platform::FormAnswer {
      InputPoints.resize(1000);
      std::rethrow_exception(c.fault);
    };
    forms_.Queue("frmFlexIn", exhaust);
    Choose(kFlex, kPac, "Import Columns", Data("SITE.CTL"), Data("OLD.PAC"));
    window_.cmdTranslateOK->click();

    forms_.Queue("frmFlexIn", exhaust);
    messages_.QueueAnswer(Answer::Yes);  // the overwrite question
    EXPECT_FALSE(Translate_RUN_Batch(launch, Data("SITE.CTL"), Data("OLD.PAC"), ""));

    ASSERT_EQ(test::MessageTexts(messages_),
              (std::vector<std::string>{c.message,
                                        "The specified output file '" + Data("OLD.PAC") +
                                            "' already exists.  Overwrite it?",
                                        c.message}));
    for (std::size_t i : {0u, 2u}) {
      EXPECT_EQ(messages_.Shown()[i].title, kAppTitle);
      EXPECT_EQ(messages_.Shown()[i].icon, Icon::Exclamation);
    }
    EXPECT_EQ(test::ReadBytes(Data("OLD.PAC")), "old\r\n");
    EXPECT_TRUE(InputPoints.empty()) << "the memory given back";
    EXPECT_TRUE(Viewers().empty());
  }
}

// Memory running out, or another fault, inside a dialog's OK, while it reads,
// converts or writes a file: the dialog says so once and closes unaccepted, the
// batch fails with no other word, and the old output is as it was, with nothing
// left beside it.
TEST_F(TranslateOkTest, RunningOutOfMemoryInADialogClosesIt) {
  test::CopyShippedDatabase(program_);
  platform::MemorySettings settings;
  platform::ScopedSettings useSettings(settings);
  platform::RegisteredForms forms;
  RegisterFlexForms(forms);
  RegisterKMLOutForm(forms);
  platform::ScopedModalForms useForms(forms);
  // Plane points with no coordinate system, so that the export writes them as
  // they are; heights on a datum the KML transform refuses.
  test::WriteBytes(Data("PLAIN.CTL"),
                   "PR:PLAIN\r\nVD:NGVD 29\r\nAC:OS\r\nPN:1\r\nYC:2000000.000\r\n"
                   "XC:6000000.000\r\nZC:100.000\r\n");
  test::WriteBytes(Data("POINTS.TXT"), "1,2000000,6000000,100\r\n");
  const auto listing = [this] {
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(data_)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
  };
  // A comma format of a point number, a northing and an easting in California I.
  const auto fillColumns = [](QComboBox* delimiter, QComboBox* coordType, QComboBox* columns,
                              QComboBox* cs, QComboBox* zone, const std::function<void()>& add) {
    test::Choose(delimiter, "Comma");
    coordType->setFocus();  // leaving the delimiter opens the columns
    test::Choose(coordType, "Plane");
    for (const char* kind : {"Point ID", "Northing", "Easting"}) {
      test::Choose(columns, kind);
      add();
    }
    test::Choose(cs, "SPC83 - State Plane NAD 83");
    test::Choose(zone, "0401 - California I");
  };
  struct Case {
    const char* name;
    const char* input;
    const char* inputType;
    const char* outputType;
    std::function<void()> play;  // the user in the dialog, once it is open
    const char* runsOutAt;       // the box where the fault comes; nullptr: the file's date
    bool formatQuestion;         // the flexible dialogs ask to save the format first
    std::exception_ptr fault;
    const char* message;
  };
  const char* const kNoMemory = "There is not enough memory to finish this translation.";
  const Case cases[] = {
      {"import", "POINTS.TXT", kFlex, kPac,
       [&] {
         WhenOpen<frmFlexIn>([&](frmFlexIn& f) {
           fillColumns(f.cmbFlexInDelimiter, f.cmbFlexInCoordFormat, f.cmbFlexInColumns,
                       f.cmbFlexInCS, f.cmbFlexInZone, [&f] { f.cmdFlexInAdd_Click(); });
           f.cmdFlexInOK->click();
         });
       },
       "There appears to be more data fields",  // a fourth field in a line of three
       true, std::make_exception_ptr(std::runtime_error("no field")),
       "This translation could not be finished.\r\nno field"},
      {"export", "PLAIN.CTL", kCtl, kFlex,
       [&] {
         WhenOpen<frmFlexOut>([&](frmFlexOut& f) {
           fillColumns(f.cmbFlexOutDelimiter, f.cmbFlexOutCoordType, f.cmbFlexOutColumns,
                       f.cmbFlexOutCS, f.cmbFlexOutZone, [&f] { f.cmdFlexOutAdd_Click(); });
           f.chkFlexOutHeader->click();
           f.cmdFlexOutOK->click();
         });
       },
       nullptr,  // the header's date, with the new file open
       true, std::make_exception_ptr(std::length_error("too long")), kNoMemory},
      {"KML", "PLAIN.CTL", kCtl, kKMLOutputType,
       [&] {
         WhenOpen<frmKMLOut>([](frmKMLOut& f) {
           f.chkKMLOutTransform->click();
           f.cmbKMLOutGeoid->setCurrentText("GEOID12A");
           f.cmdKMLOutOK->click();
         });
       },
       "Vertical datum must be", false, std::make_exception_ptr(std::bad_alloc()), kNoMemory},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string launch = Data("memory.rkd");
    test::WriteBytes(launch, std::string("ConvertFile\r\nMemory\r\n") + c.inputType + "\r\n" +
                                 c.outputType + "\r\n");
    const std::string output = Data("OLD.OUT");
    test::WriteBytes(output, "old\r\n");
    const std::vector<std::string> before = listing();

    test::FaultAtBox messages(c.runsOutAt == nullptr ? "" : c.runsOutAt, c.fault);
    platform::ScopedMessages useMessages(messages);
    RunsOutClock clock(c.fault);
    platform::ScopedClock useClock(clock);
    messages.QueueAnswer(Answer::Yes);                       // overwrite
    if (c.formatQuestion) messages.QueueAnswer(Answer::No);  // save the format
    c.play();
    EXPECT_FALSE(Translate_RUN_Batch(launch, Data(c.input), output, ""));

    EXPECT_TRUE(c.runsOutAt == nullptr ? clock.ranOut : messages.Raised());
    std::vector<std::string> texts{"The specified output file '" + output +
                                   "' already exists.  Overwrite it?"};
    if (c.formatQuestion) {
      texts.push_back("Changes have been made to the format. Do you wish to save them?");
    }
    texts.push_back(c.message);
    ASSERT_EQ(test::MessageTexts(messages), texts);
    const platform::MessageBoxRequest& shown = messages.Shown().back();
    EXPECT_EQ(shown.title, kAppTitle);
    EXPECT_EQ(shown.buttons, platform::Buttons::OK);
    EXPECT_EQ(shown.icon, Icon::Exclamation);
    EXPECT_EQ(messages.PendingAnswers(), 0u);
    EXPECT_EQ(test::ReadBytes(output), "old\r\n");
    EXPECT_EQ(listing(), before) << "nothing left beside the old output";
    EXPECT_TRUE(ConversionSettings.ConversionPoints.empty()) << "the working copy given back";
  }
}

// The file conversion writes the two types it knows and refuses the project file
// after reading; the reprojection writes the project file once the dialog
// converted, and writes nothing when it was cancelled.
TEST_F(TranslateOkTest, ConvertFileAndMultiPointBetweenKovaTypes) {
  const std::string in = Data("SITE.CTL");
  Choose(LaunchOf("ConvertFile", kPrj), in, Data("NEW.PRJ"));
  ConversionSettings.SinglePointMode = true;
  window_.cmdTranslateOK->click();
  EXPECT_EQ(test::MessageTexts(messages_),
            std::vector<std::string>{std::string("Can not convert to ") + kPrj});
  EXPECT_EQ(messages_.Shown()[0].title, "Invalid Format");
  EXPECT_TRUE(InputPoints.empty()) << "read and handed to the output side first";
  EXPECT_EQ(OutputPoints.size(), 3u);
  EXPECT_FALSE(fs::exists(Data("NEW.PRJ")));
  EXPECT_FALSE(ConversionSettings.SinglePointMode);
  EXPECT_FALSE(ReprojectionFlag);

  // Cancelled: the output side holds the unconverted points, nothing is written.
  messages_.Clear();
  ASSERT_TRUE(platform::ChangeFolder(data_));
  ConversionSettings.OutputReference.Zone = "from before";
  Choose(LaunchOf("MultiPoint"), in, Data("NEW.PRJ"));
  window_.cmdTranslateOK->click();
  EXPECT_TRUE(messages_.Shown().empty());
  ASSERT_EQ(forms_.ShownForms().size(), 1u);
  EXPECT_EQ(forms_.ShownForms()[0].form, "frmCoordinateConversion");
  EXPECT_EQ(forms_.Unexpected().size(), 1u);
  forms_ = platform::ScriptedForms();
  EXPECT_FALSE(fs::exists(Data("NEW.PRJ")));
  EXPECT_EQ(OutputHeader.Reference.Zone, "from before");
  EXPECT_EQ(ConversionSettings.InputReference, InputHeader.Reference);
  EXPECT_TRUE(ReprojectionFlag);

  // Converted: the dialog leaves geographic points and the output side.
  ASSERT_TRUE(platform::ChangeFolder(data_));
  forms_.Queue("frmCoordinateConversion", [](const platform::FormFields&) {
    EXPECT_FALSE(ConversionSettings.SinglePointMode);
    EXPECT_EQ(ConversionSettings.ConversionPoints.size(), 3u);
    for (SurveyPoint& p : ConversionSettings.ConversionPoints) {
      p.Latitude = 0.7;
      p.Longitude = 2.1;
      p.IsGeographic = true;
    }
    ConversionSettings.OutputReference = {
        kGeographicCoordinateSystem, "", "NAD 83", "DDD.MMSSssss", "NAVD 88", "U.S. Survey Feet"};
    ConversionSettings.ComputeLatLong = true;
    ConversionSettings.ConversionAccepted = true;
    return platform::FormAnswer{true, {}};
  });
  window_.cmdTranslateOK->click();
  EXPECT_EQ(test::MessageTexts(messages_), std::vector<std::string>{"Translation Complete."});
  ASSERT_TRUE(fs::exists(Data("NEW.PRJ")));
  EXPECT_EQ(OutputHeader.Reference.CoordinateSystem, kGeographicCoordinateSystem);
  EXPECT_TRUE(ReprojectionFlag);
  EXPECT_TRUE(fs::equivalent(platform::CurrentFolder(), program_));
  ASSERT_EQ(Viewers().size(), 1u);
  EXPECT_NE(test::ReadBytes(Data("NEW.PRJ")).find("PN:1"), std::string::npos);

  // The single point: the dialog does all, and the mode stays on afterwards.
  messages_.Clear();
  forms_.Queue("frmCoordinateConversion", [](const platform::FormFields&) {
    EXPECT_TRUE(ConversionSettings.SinglePointMode);
    return platform::FormAnswer{false, {}};
  });
  Choose(LaunchOf("SinglePoint"), "", "");
  EXPECT_FALSE(window_.txtInputLocation->isEnabled());
  window_.cmdTranslateOK->click();
  EXPECT_TRUE(messages_.Shown().empty());
  EXPECT_TRUE(ConversionSettings.SinglePointMode);
  EXPECT_FALSE(ReprojectionFlag);
  EXPECT_EQ(forms_.PendingAnswers(), 0u);
}

// A folder or a file named with accents is named by the file system's bytes
// (UTF-8 here), as the start-up's "-s" gives it, the file dialog chooses it or
// the user types it: each shows as its name in the boxes and is translated as
// the very file, and the viewer names the output as it is.
TEST_F(TranslateOkTest, FilesNamedWithAccentsAreTranslated) {
  const std::string folder = data_ + "/Données";
  const std::string input = folder + "/CAFÉ.CTL";
  fs::create_directories(folder);
  fs::copy_file(Data("SITE.CTL"), input);
  platform::ScriptedFileDialogs dialogs;
  platform::ScopedFileDialogs useDialogs(dialogs);
  // The window of an interactive start in the data folder.
  const auto start = [&](frmTranslate& w) {
    ResetCatalogue();
    Translate_SET_StartupDefaults(true, data_ + "/", data_ + "/", program_ + "/TRNFiles", "SITE");
    w.Form_Load();
    Select(w, kCtl, kPac, "Convert File Format");
  };
  struct Case {
    const char* how;
    std::string output;
    // Puts the input and output into the window of the start-up it makes.
    std::function<void(frmTranslate&)> give;
  };
  const Case cases[] = {
      {"-s", folder + "/CAFÉ.PAC",
       [&](frmTranslate& w) {
         // An output the window proposes is one that is there.
         test::WriteBytes(folder + "/CAFÉ.PAC", "old\r\n");
         ResetCatalogue();
         ASSERT_EQ(Main_SPLIT_CommandLine("-s|True|" + folder + "/|" + folder + "/|CAFÉ"),
                   StartForm::PresetWindow);
         ASSERT_TRUE(Main_SET_PresetDefaults());
         w.Form_Load();
         Select(w, kCtl, kPac, "Convert File Format");
       }},
      {"chosen", folder + "/ÉTÉ 1.PAC",
       [&](frmTranslate& w) {
         start(w);
         dialogs.QueueAnswer(input);
         w.cmdInputBrowse->click();
         dialogs.QueueAnswer(folder + "/ÉTÉ 1.PAC");
         w.cmdOutputBrowse->click();
       }},
      {"typed", folder + "/αβ.PAC",
       [&](frmTranslate& w) {
         start(w);
         const QString data = QString::fromUtf8(data_.c_str());
         w.txtInputLocation->setText(data + QString::fromUtf16(u"/Données/CAFÉ.CTL"));
         w.txtOutputLocation->setText(data + QString::fromUtf16(u"/Données/αβ.PAC"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    frmTranslate w;
    c.give(w);
    EXPECT_EQ(w.txtInputLocation->text().toStdString(), input);
    EXPECT_EQ(w.txtOutputLocation->text().toStdString(), c.output);
    messages_.Clear();
    w.cmdTranslateOK->click();
    EXPECT_EQ(test::MessageTexts(messages_), std::vector<std::string>{"Conversion Complete."});
    ASSERT_TRUE(fs::exists(c.output));
    EXPECT_NE(test::ReadBytes(c.output).find("PN:1"), std::string::npos);
    const QList<frmTextEditor*> viewers =
        w.findChildren<frmTextEditor*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(viewers.size(), 1);
    EXPECT_EQ(viewers[0]->DocumentPath, c.output);
    EXPECT_EQ(viewers[0]->windowTitle().toStdString(), "KOVA File Viewer - " + c.output);
    ASSERT_TRUE(platform::ChangeFolder(data_));
  }
  EXPECT_EQ(dialogs.PendingAnswers(), 0u);
}

// The batch waits while its report viewer is open, and deletes the report only
// once the user has closed it.
TEST_F(TranslateOkTest, BatchWaitsOnItsReportViewer) {
  bool reportWhileOpen = false;
  std::string shown;
  QTimer::singleShot(100, [&] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      auto* viewer = qobject_cast<frmTextEditor*>(top);
      if (viewer == nullptr || !viewer->isVisible()) continue;
      reportWhileOpen = fs::exists(Veltrix("Convert.out"));
      shown = FromQString(viewer->rtbTextEditor->toPlainText());
      viewer->close();
    }
  });
  const std::string launch = program_ + "/RKDFiles/10.rkd";  // CONVERT.EXE with CODES.TRN
  EXPECT_TRUE(
      Translate_RUN_Batch(launch, Data("SITE.CTL"), Data("NEW.RCD"), "", Batch_SHOW_ReportAndWait));
  EXPECT_TRUE(reportWhileOpen);
  EXPECT_EQ(shown.substr(0, shown.find('\n')), "CONVERT wrote Convert.out");
  EXPECT_FALSE(fs::exists(Veltrix("Convert.out")));
  EXPECT_EQ(test::MessageTexts(messages_),
            std::vector<std::string>{"The following codes had no match."});
  EXPECT_TRUE(fs::equivalent(platform::CurrentFolder(), Veltrix()));
}

}  // namespace
}  // namespace marquill
