/*
 * Drives the frmTranslate window through its controls over a temporary program folder and checks
 * what its lists, boxes, message boxes, editor windows and written files then hold. The fixture
 * writes launch files, filter files and data folders, and puts scripted messages and file dialogs
 * in use, so a test queues an answer, clicks, and then reads what was shown. Launch files and the
 * remembered translation must be in place before Form_Load, which fills the lists from them. The
 * catalogue, CurrentTranslation and the start-up values are shared by the whole program, so they
 * are reset around each test.
 */
#include "shell/frm_translate.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTabBar>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/app_info.h"
#include "platform/file_dialogs.h"
#include "platform/paths.h"
#include "platform/qt/qt_text.h"
#include "platform/scripted_messages.h"
#include "platform/text_files.h"
#include "shell/catalogue.h"
#include "shell/frm_text_editor.h"
#include "support/test_support.h"

namespace marquill {
namespace {

namespace fs = std::filesystem;
using platform::Answer;
using platform::Icon;
using platform::qt::FromQString;
using platform::qt::ToQString;

// These descriptions are written into the launch files and expected back in the type lists, so a
// changed text changes both sides together. The browse test also builds its expected dialog filter
// from kPrj by adding "|*.PRJ".
constexpr const char* kCtl = "KOVA Control Files (*.CTL)";
constexpr const char* kPrj = "KOVA Project Files (*.PRJ)";
// The one type that stands for no file: a side on which it is chosen has its label, box and Browse
// button disabled.
constexpr const char* kManual = "Coordinate Conversion Manual Entry";

std::string Text(const QLineEdit* box) {
  return FromQString(box->text());
}
std::string Text(const QComboBox* list) {
  return FromQString(list->currentText());
}
// Keeps the list's own order, so comparing the result checks the order of the entries as well as
// which ones are there.
std::vector<std::string> Items(const QComboBox* list) {
  std::vector<std::string> items;
  for (int i = 0; i < list->count(); ++i) items.push_back(FromQString(list->itemText(i)));
  return items;
}

// A program folder with four launch files and their filter files, and data
// folders with a blank in their names.
class TranslateFormTest : public ::testing::Test {
 protected:
  TranslateFormTest() : home_(temp_.Path()) {}

  void SetUp() override {
    Reset();
    fs::create_directories(temp_.File("RKDFiles"));
    fs::create_directories(temp_.File("TRNFiles"));
    fs::create_directories(temp_.File("in data"));
    fs::create_directories(temp_.File("out data"));
    // After its first line a launch file gives the action, the input type, the output type and,
    // where it has one, the filter file. Here a.rkd goes from CTL to CTL, b.rkd and e.rkd from CTL
    // to PRJ, d.rkd from PRJ to CTL. Two files for CTL to PRJ give that pair two actions, "Recode"
    // and "Translate".
    Launch("a.rkd",
           std::string("Replace\r\nFilter Codes\r\n") + kCtl + "\r\n" + kCtl + "\r\nCodes.TRN\r\n");
    Launch("b.rkd", std::string("ConvertFile\r\nTranslate\r\n") + kCtl + "\r\n" + kPrj + "\r\n");
    Launch("d.rkd", std::string("ConvertFile\r\nTranslate\r\n") + kPrj + "\r\n" + kCtl + "\r\n");
    Launch("e.rkd",
           std::string("CONVERT.EXE\r\nRecode\r\n") + kCtl + "\r\n" + kPrj + "\r\nRecode.TRN\r\n");
    // The launch files name their filter files without a folder; the window shows them with the
    // TRNFiles folder given to Translate_SET_StartupDefaults in front.
    test::WriteBytes(Trn("Codes.TRN"), "PN:1 PN:2\r\n");
    test::WriteBytes(Trn("Recode.TRN"), "CD:A CD:B\r\n");
    test::WriteBytes(temp_.File("in data/job.CTL"), "PN:1\r\n");
  }
  // The catalogue as at start-up, with the start-up values of an interactive start.
  void Reset() {
    // Form_Load fills the shared catalogue, so a test that opens a second window calls this first.
    ResetCatalogue();
    // The first argument is the view flag, off here. With "job" as the last one, the input box
    // opens on "in data/job.CTL" for the CTL type, while the output box holds its folder alone.
    Translate_SET_StartupDefaults(false, temp_.File("in data/"), temp_.File("out data/"),
                                  temp_.File("TRNFiles"), "job");
  }
  void TearDown() override { ResetCatalogue(); }

  void Launch(const std::string& name, const std::string& bytes) {
    test::WriteBytes(temp_.File("RKDFiles/" + name), bytes);
  }
  std::string Rkd(const std::string& name) const { return temp_.File("RKDFiles/" + name); }
  std::string Trn(const std::string& name) const { return temp_.File("TRNFiles/" + name); }
  // Marquill.cfg holds one line, the full path of the launch file, ended by CR LF. The Cancel
  // button writes the same form, which the Cancel test compares byte for byte.
  void Remember(const std::string& launchFile) {
    test::WriteBytes(temp_.File("Marquill.cfg"), launchFile + "\r\n");
  }
  std::vector<std::string> MessageTexts() const { return test::MessageTexts(messages_); }
  // The user's choice of an entry, as the list reports it.
  static void Choose(QComboBox* list, const std::string& text) {
    const int index = list->findText(ToQString(text));
    // A failed ASSERT returns from this helper alone, and the calling test runs on with the old
    // choice.
    ASSERT_GE(index, 0) << text;
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the signal is emitted by hand after the index is set.
    list->setCurrentIndex(index);
    emit list->activated(index);
  }
  // Direct children come in the order they were made, so back() is the newest editor and index 2
  // the third one opened.
  static std::vector<frmTextEditor*> Editors(const frmTranslate& window) {
    const QList<frmTextEditor*> found =
        window.findChildren<frmTextEditor*>(Qt::FindDirectChildrenOnly);
    return {found.begin(), found.end()};
  }
  void ExpectFilterGroup(const frmTranslate& w, bool enabled, const std::string& file,
                         bool ticked) {
    // The six controls are of different classes; the casts give the braced list one element type.
    // They are expected to be enabled or disabled together.
    for (const QWidget* control :
         {static_cast<const QWidget*>(w.lblActionLocation),
          static_cast<const QWidget*>(w.txtActionLocation),
          static_cast<const QWidget*>(w.cmdActionBrowse),
          static_cast<const QWidget*>(w.cmdActionNew), static_cast<const QWidget*>(w.cmdActionEdit),
          static_cast<const QWidget*>(w.chkActionDefault)}) {
      EXPECT_EQ(control->isEnabled(), enabled) << FromQString(control->objectName());
    }
    EXPECT_EQ(Text(w.txtActionLocation), file);
    EXPECT_EQ(w.chkActionDefault->isChecked(), ticked);
  }

  // The order of these members matters. home_ is built from temp_.Path(), and each scoped object
  // is built from the scripted one above it. Destruction runs the other way, so the scoped objects
  // end before what they refer to.
  test::TempFolder temp_;
  test::ScopedProgramFolder home_;
  platform::ScriptedMessages messages_;
  platform::ScopedMessages useMessages_{messages_};
  platform::ScriptedFileDialogs dialogs_;
  platform::ScopedFileDialogs useDialogs_{dialogs_};
};

TEST_F(TranslateFormTest, ControlsStandWhereTheDesignPutsThem) {
  frmTranslate w;
  // Form_Load has not run, so the title carries no version yet; a successful load adds it.
  EXPECT_EQ(w.windowTitle(), "KOVA Zezevarode");
  EXPECT_EQ(w.size(), QSize(343, 215));
  EXPECT_EQ(w.tabTranslate->geometry(), QRect(8, 8, 329, 153));
  // OK ends at 184 + 73 = 257, 7 px before Cancel begins. Cancel ends at 264 + 73 = 337, level
  // with the tab control's right edge at 8 + 329.
  EXPECT_EQ(w.cmdTranslateOK->geometry(), QRect(184, 176, 73, 25));
  EXPECT_EQ(w.cmdTranslateCancel->geometry(), QRect(264, 176, 73, 25));
  EXPECT_EQ(w.tabTranslate->tabText(0), "&Input File");
  EXPECT_EQ(w.tabTranslate->tabText(1), "&Output File");
  EXPECT_EQ(w.tabTranslate->tabText(2), "&Action");
  EXPECT_EQ(w.cmdActionEdit->text(), "&Edit");
  EXPECT_EQ(w.chkActionDefault->text(), "Use as Default");
  EXPECT_EQ(w.lblActionLocation->text(), "Translation/Filter File Location and Name:");
  EXPECT_FALSE(w.cmbInputType->isEditable());

  // Page controls, measured from the tab control's corner as the design does.
  w.show();
  // The tab control lays out its pages, so where a page's controls stand in it is settled once the
  // window is shown and its events are handled.
  QApplication::processEvents();
  struct Placement {
    QWidget* control;
    QRect design;
  };
  const Placement placements[] = {
      {w.cmbInputType, {40, 36, 209, 21}},   {w.txtInputLocation, {8, 84, 233, 19}},
      {w.cmdInputBrowse, {248, 81, 73, 25}}, {w.cmdActionNew, {168, 120, 73, 25}},
      {w.cmdActionEdit, {248, 120, 73, 25}},
  };
  for (const Placement& p : placements) {
    const QPoint corner = p.control->mapTo(w.tabTranslate, QPoint(0, 0));
    // The page's offset inside the tab control depends on the style, so positions may be 3 px off;
    // sizes must match exactly.
    EXPECT_NEAR(corner.x(), p.design.x(), 3) << FromQString(p.control->objectName());
    EXPECT_NEAR(corner.y(), p.design.y(), 3);
    EXPECT_EQ(p.control->size(), p.design.size());
  }
}

TEST_F(TranslateFormTest, NoLaunchFileLeavesTheListsEmpty) {
  // Removed before Form_Load, so the load finds no launch file at all. It then reports that once
  // and leaves the title without a version.
  fs::remove_all(temp_.File("RKDFiles"));
  frmTranslate w;
  w.Form_Load();
  ASSERT_EQ(MessageTexts(), std::vector<std::string>{"No valid translations were found!"});
  EXPECT_EQ(messages_.Shown()[0].icon, Icon::Critical);
  EXPECT_EQ(messages_.Shown()[0].title, "KOVA Zezevarode");
  EXPECT_EQ(w.windowTitle(), "KOVA Zezevarode");
  EXPECT_EQ(w.cmbInputType->count(), 0);
  EXPECT_EQ(w.cmbAction->count(), 0);
}

// Without a remembered translation, or with one whose launch file is gone, the
// window opens on the first translation of the lists, filter group empty.
TEST_F(TranslateFormTest, OpensOnTheFirstTranslation) {
  // The order of the passes counts: the first needs a folder without Marquill.cfg, and the second
  // writes one that would otherwise still be there.
  for (const bool rememberGone : {false, true}) {
    SCOPED_TRACE(rememberGone);
    Reset();
    if (rememberGone) Remember(Rkd("gone.rkd"));
    frmTranslate w;
    w.Form_Load();
    EXPECT_TRUE(messages_.Shown().empty());
    EXPECT_EQ(FromQString(w.windowTitle()), "KOVA Zezevarode - " +
                                                std::to_string(platform::kVersionMajor) + "." +
                                                std::to_string(platform::kVersionMinor) + "." +
                                                std::to_string(platform::kVersionRevision));
    // Three launch files take CTL as input, yet it is listed once; PRJ comes from d.rkd.
    EXPECT_EQ(Items(w.cmbInputType), (std::vector<std::string>{kCtl, kPrj}));
    EXPECT_EQ(Text(w.cmbInputType), kCtl);
    EXPECT_EQ(Items(w.cmbOutputType), (std::vector<std::string>{kCtl, kPrj}));
    EXPECT_EQ(Text(w.cmbOutputType), kCtl);
    EXPECT_EQ(Text(w.cmbAction), "Filter Codes");
    // a.rkd does name Codes.TRN, but on opening this way the group stays empty and disabled. The
    // cascade test reaches the same translation by choosing in the lists, and there the file is
    // shown.
    ExpectFilterGroup(w, false, "", false);
    EXPECT_EQ(Text(w.txtInputLocation), temp_.File("in data/job.CTL"));
    EXPECT_EQ(Text(w.txtOutputLocation), temp_.File("out data/"));
    EXPECT_EQ(w.tabTranslate->currentIndex(), 0);
    EXPECT_EQ(CurrentTranslation, 0);
  }
}

TEST_F(TranslateFormTest, RestoresTheRememberedTranslation) {
  Remember(Rkd("e.rkd"));
  frmTranslate w;
  w.Form_Load();
  EXPECT_EQ(Text(w.cmbInputType), kCtl);
  EXPECT_EQ(Text(w.cmbOutputType), kPrj);
  // Both b.rkd and e.rkd fit CTL to PRJ, so both actions are listed, and the remembered file
  // decides which one is selected.
  EXPECT_EQ(Items(w.cmbAction), (std::vector<std::string>{"Recode", "Translate"}));
  EXPECT_EQ(Text(w.cmbAction), "Recode");
  ExpectFilterGroup(w, true, Trn("Recode.TRN"), true);
  // CurrentTranslation is an index into the catalogue. Comparing the launch path found there keeps
  // the check free of the order in which the files were read.
  EXPECT_EQ(TranslationCatalogue[static_cast<std::size_t>(CurrentTranslation)].LaunchPath,
            Rkd("e.rkd"));
}

TEST_F(TranslateFormTest, CascadeRefillsAndManualEntryDisablesItsSide) {
  // c.rkd has the manual entry on both sides and f.rkd on the output side only, so changing the
  // input to CTL can enable one side while the other stays disabled.
  Launch("c.rkd", std::string("SinglePoint\r\nConvert Coordinates\r\n") + kManual + "\r\n" +
                      kManual + "\r\n");
  Launch("f.rkd",
         std::string("MultiPoint\r\nConvert Coordinates\r\n") + kCtl + "\r\n" + kManual + "\r\n");
  frmTranslate w;
  w.Form_Load();
  // The manual entry comes first in the list: both sides have no file.
  EXPECT_EQ(Text(w.cmbInputType), kManual);
  EXPECT_EQ(Text(w.cmbOutputType), kManual);
  for (const QWidget* control : {static_cast<const QWidget*>(w.lblInputLocation),
                                 static_cast<const QWidget*>(w.txtInputLocation),
                                 static_cast<const QWidget*>(w.cmdInputBrowse),
                                 static_cast<const QWidget*>(w.lblOutputLocation),
                                 static_cast<const QWidget*>(w.txtOutputLocation),
                                 static_cast<const QWidget*>(w.cmdOutputBrowse)}) {
    EXPECT_FALSE(control->isEnabled());
  }
  EXPECT_EQ(Text(w.txtInputLocation), "");
  EXPECT_EQ(Text(w.txtOutputLocation), "");

  // A new input type refills the output list from the files that take it: manual from f.rkd, CTL
  // from a.rkd, PRJ from b.rkd and e.rkd. The first entry is then selected, so the output side
  // stays disabled and the action comes from f.rkd.
  Choose(w.cmbInputType, kCtl);
  EXPECT_TRUE(w.txtInputLocation->isEnabled());
  EXPECT_EQ(Text(w.txtInputLocation), temp_.File("in data/job.CTL"));
  EXPECT_EQ(Items(w.cmbOutputType), (std::vector<std::string>{kManual, kCtl, kPrj}));
  EXPECT_FALSE(w.txtOutputLocation->isEnabled());
  EXPECT_EQ(Text(w.cmbAction), "Convert Coordinates");

  Choose(w.cmbOutputType, kCtl);
  EXPECT_TRUE(w.txtOutputLocation->isEnabled());
  EXPECT_EQ(Items(w.cmbAction), (std::vector<std::string>{"Filter Codes"}));
  ExpectFilterGroup(w, true, Trn("Codes.TRN"), true);

  // Another output type empties the filter group until an action is chosen; the
  // list fill chooses one at once.
  Choose(w.cmbOutputType, kPrj);
  EXPECT_EQ(Items(w.cmbAction), (std::vector<std::string>{"Recode", "Translate"}));
  ExpectFilterGroup(w, true, Trn("Recode.TRN"), true);
  // b.rkd names no filter file, so the group is emptied and disabled again.
  Choose(w.cmbAction, "Translate");
  ExpectFilterGroup(w, false, "", false);
}

TEST_F(TranslateFormTest, BrowseButtonsAndTheDefaultFilterFile) {
  Remember(Rkd("e.rkd"));
  frmTranslate w;
  w.Form_Load();

  // Answers are queued before the click that opens the dialog, and are used in the order queued.
  dialogs_.QueueAnswer(temp_.File("in data/other.CTL"));
  w.cmdInputBrowse->click();
  dialogs_.QueueAnswer("");  // cancelled: nothing changes
  w.cmdOutputBrowse->click();
  EXPECT_EQ(Text(w.txtInputLocation), temp_.File("in data/other.CTL"));
  EXPECT_EQ(Text(w.txtOutputLocation), temp_.File("out data/"));
  // The cancelled dialog is recorded too, which lets its filter be checked below.
  ASSERT_EQ(dialogs_.ShownDialogs().size(), 2u);
  EXPECT_EQ(dialogs_.ShownDialogs()[0].Dialog.Title, "Select the Input File:");
  EXPECT_EQ(dialogs_.ShownDialogs()[1].Dialog.Filter, std::string(kPrj) + "|*.PRJ");

  // A filter file browsed for serves this run only...
  const std::string chosen = Trn("Codes.TRN");
  dialogs_.QueueAnswer(chosen);
  w.cmdActionBrowse->click();
  EXPECT_EQ(dialogs_.ShownDialogs().back().Dialog.Title, "Select a Configuration File:");
  EXPECT_EQ(Text(w.txtActionLocation), chosen);
  // Browsing clears the tick but leaves the box enabled, so the user can still make the chosen
  // file the default.
  EXPECT_FALSE(w.chkActionDefault->isChecked());
  EXPECT_TRUE(w.chkActionDefault->isEnabled());
  const std::string before = test::ReadBytes(Rkd("e.rkd"));
  EXPECT_TRUE(w.VALIDATE_ConfigFile());
  EXPECT_EQ(test::ReadBytes(Rkd("e.rkd")), before);

  // ...unless the user ticks "Use as Default" again: the launch file names it.
  w.chkActionDefault->click();
  // With the tick set, the check also rewrites the launch file: its first four lines stay and the
  // fifth becomes the full path of the chosen file, where "Recode.TRN" stood.
  EXPECT_TRUE(w.VALIDATE_ConfigFile());
  EXPECT_EQ(test::ReadBytes(Rkd("e.rkd")), std::string("CONVERT.EXE\r\nRecode\r\n") + kCtl +
                                               "\r\n" + kPrj + "\r\n" + chosen + "\r\n");
  EXPECT_TRUE(messages_.Shown().empty());
}

TEST_F(TranslateFormTest, FilterFileCheckRefusesAndGivesThePointerBack) {
  Remember(Rkd("e.rkd"));
  frmTranslate w;
  w.Form_Load();
  struct Case {
    std::string box;
    const char* message;
  };
  const Case cases[] = {
      {"", "You must specify a configuration file to use for this translation."},
      {Trn("Gone.TRN"), "The specified configuration file does not exist."},
      {temp_.File("TRNFiles"), "The specified configuration file does not exist."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // The checks below compare the whole list of messages and look at entry 0, so those of the
    // pass before must go.
    messages_.Clear();
    w.txtActionLocation->setText(ToQString(c.box));
    // Stands in for a run that has already put up the wait pointer. A refusal must empty the
    // optional and leave no override cursor behind, or the pointer would stay on while the user
    // corrects the box.
    w.Hourglass.emplace();
    EXPECT_FALSE(w.VALIDATE_ConfigFile());
    EXPECT_FALSE(w.Hourglass.has_value());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{c.message});
    EXPECT_EQ(messages_.Shown()[0].icon, Icon::Exclamation);
  }
}

TEST_F(TranslateFormTest, NewAndEditOpenEditorWindows) {
  Remember(Rkd("e.rkd"));
  frmTranslate w;
  w.Form_Load();
  w.cmdActionEdit->click();
  w.cmdActionEdit->click();  // every press another window
  ASSERT_EQ(Editors(w).size(), 2u);
  EXPECT_EQ(Editors(w)[0]->DocumentPath, Trn("Recode.TRN"));
  EXPECT_FALSE(Editors(w)[0]->IsReadOnly);
  EXPECT_EQ(Editors(w)[0]->cdlTextEditor.Filter, "Translation/Filter Files (*.TRN)|*.TRN");

  w.cmdActionNew->click();
  ASSERT_EQ(Editors(w).size(), 3u);
  EXPECT_EQ(Editors(w)[2]->DocumentPath, "");
  // New starts an editor without a path and leaves the filter file box as it was.
  EXPECT_EQ(Text(w.txtActionLocation), Trn("Recode.TRN"));

  // Edit looks for the file at each press: once it is gone the press gives a message and no fourth
  // window, although two editors on that file are still open.
  fs::remove(Trn("Recode.TRN"));
  w.cmdActionEdit->click();
  EXPECT_EQ(MessageTexts(),
            std::vector<std::string>{"The file '" + Trn("Recode.TRN") + "' does not exist."});
  EXPECT_EQ(Editors(w).size(), 3u);
}

// A filter file's name typed with accents is the file the file system names so
// (UTF-8 here): Edit opens that file, or says it is missing, naming it as it is.
TEST_F(TranslateFormTest, AFilterFileNamedWithAccentsIsTheFileTyped) {
  Remember(Rkd("e.rkd"));
  frmTranslate w;
  w.Form_Load();
  const std::string present = Trn("Récode.TRN");
  test::WriteBytes(present, "CD:A CD:B\r\n");
  struct Case {
    // The typed name is UTF-16, as Qt holds it, and the expected path is UTF-8, so the two agree
    // only if the window converts the name without loss.
    const char16_t* typed;  // after the program folder
    std::string path;
    bool exists;
  };
  const Case cases[] = {
      {u"/TRNFiles/Récode.TRN", present, true},
      {u"/TRNFiles/Ωmega.TRN", Trn("Ωmega.TRN"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    messages_.Clear();
    // Editors from earlier passes stay children of the window, so each pass counts from what was
    // there: the first goes from 0 to 1, the second stays at 1.
    const std::size_t before = Editors(w).size();
    w.txtActionLocation->setText(QString::fromUtf8(temp_.Path().c_str()) +
                                 QString::fromUtf16(c.typed));
    w.cmdActionEdit->click();
    if (c.exists) {
      EXPECT_TRUE(MessageTexts().empty());
      ASSERT_EQ(Editors(w).size(), before + 1);
      EXPECT_EQ(Editors(w).back()->DocumentPath, c.path);
    } else {
      EXPECT_EQ(MessageTexts(),
                std::vector<std::string>{"The file '" + c.path + "' does not exist."});
      EXPECT_EQ(Editors(w).size(), before);
    }
  }
}

TEST_F(TranslateFormTest, OutputViewerOnlyWithTheViewFlag) {
  frmTranslate w;
  w.Form_Load();
  const std::string output = temp_.File("out data/NEW.PRJ");
  test::WriteBytes(output, "PN:1\r\n");
  w.Translate_SHOW_Output(output, kPrj);
  EXPECT_TRUE(Editors(w).empty());

  // Set after the window was loaded, so the flag takes effect on the next call of
  // Translate_SHOW_Output without another Form_Load.
  Translate_SET_StartupDefaults(true, "", "", "", "");
  // A missing output file opens no viewer and, as the last check shows, raises no message.
  w.Translate_SHOW_Output(temp_.File("out data/MISSING.PRJ"), kPrj);
  EXPECT_TRUE(Editors(w).empty());
  w.Translate_SHOW_Output(output, kPrj);
  ASSERT_EQ(Editors(w).size(), 1u);
  EXPECT_TRUE(Editors(w)[0]->IsReadOnly);
  EXPECT_EQ(Editors(w)[0]->DocumentPath, output);
  EXPECT_TRUE(messages_.Shown().empty());
}

TEST_F(TranslateFormTest, CancelRemembersTheTranslationAndTheCloseBoxDoesNot) {
  {
    Remember(Rkd("e.rkd"));
    frmTranslate w;
    w.Form_Load();
    Choose(w.cmbInputType, kPrj);  // what the window shows is not what is recorded
    // Deleted after the load, so a file found later can only have been written by the Cancel
    // button.
    fs::remove(temp_.File("Marquill.cfg"));
    w.cmdTranslateCancel->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(test::ReadBytes(temp_.File("Marquill.cfg")), Rkd("e.rkd") + "\r\n");
  }
  {
    Reset();
    // Clears what the block above wrote; otherwise its file would hide whether the close box
    // writes one.
    fs::remove(temp_.File("Marquill.cfg"));
    frmTranslate w;
    w.Form_Load();
    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(platform::FileExists(temp_.File("Marquill.cfg")));
  }
  {
    // Nothing restored: the first launch file in folder order is recorded.
    Reset();
    // The block above left no Marquill.cfg, so this window has no translation to restore.
    frmTranslate w;
    w.Form_Load();
    w.cmdTranslateCancel->click();
    EXPECT_EQ(test::ReadBytes(temp_.File("Marquill.cfg")), Rkd("a.rkd") + "\r\n");
  }
}

// An editor with unsaved changes asks first; its Cancel keeps the program running.
TEST_F(TranslateFormTest, UnsavedEditorIsAskedBeforeTheProgramEnds) {
  for (const bool byCancel : {true, false}) {
    SCOPED_TRACE(byCancel);
    Reset();
    // The second pass expects exactly one question, so those asked in the first must be cleared.
    messages_.Clear();
    Remember(Rkd("e.rkd"));
    frmTranslate w;
    w.Form_Load();
    // Takes away the file just restored from, so that its presence at the end tells whether this
    // way of closing records the translation.
    fs::remove(temp_.File("Marquill.cfg"));
    w.cmdActionNew->click();
    ASSERT_EQ(Editors(w).size(), 1u);
    Editors(w)[0]->rtbTextEditor->setPlainText("PN:1 PN:2");
    ASSERT_TRUE(Editors(w)[0]->IsDirty);

    // The first try is called off in the editor's question: both windows stay open and nothing is
    // recorded yet.
    messages_.QueueAnswer(Answer::Cancel);
    if (byCancel) {
      w.cmdTranslateCancel->click();
    } else {
      w.close();
    }
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(Editors(w)[0]->isVisible());
    EXPECT_FALSE(platform::FileExists(temp_.File("Marquill.cfg")));
    EXPECT_EQ(MessageTexts(),
              std::vector<std::string>{"Changes have been made.  Would you like to save them?"});

    // The editor still has its changes, so the second try asks again. No drops them and lets both
    // ways of closing go through.
    messages_.QueueAnswer(Answer::No);
    if (byCancel) {
      w.cmdTranslateCancel->click();
    } else {
      w.close();
    }
    EXPECT_FALSE(w.isVisible());
    // Only the Cancel button records the translation, so the file must exist in the first pass and
    // be absent in the second.
    EXPECT_EQ(platform::FileExists(temp_.File("Marquill.cfg")), byCancel);
    // Both queued answers are used up, so the question came up on each of the two tries.
    EXPECT_EQ(messages_.PendingAnswers(), 0u);
  }
}

}  // namespace
}  // namespace marquill
