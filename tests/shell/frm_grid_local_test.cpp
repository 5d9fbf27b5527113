#include "shell/frm_grid_local.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>
#include <string>
#include <vector>

#include "platform/modal_forms.h"
#include "platform/paths.h"
#include "platform/qt/qt_text.h"
#include "platform/scripted_messages.h"
#include "platform/text_files.h"
#include "shell/localize.h"
#include "support/test_support.h"

namespace marquill {
namespace {

namespace fs = std::filesystem;
using platform::Icon;
using platform::qt::FromQString;
using platform::qt::ToQString;

// A program folder whose Veltrix folder holds the stand-in as Local.EXE and the
// zones fixture; the survey files lie in a folder with a blank in its name.
class GridLocalFormTest : public ::testing::Test {
 protected:
  // Links in the temporary path are resolved first, because the job lines are later compared as
  // plain strings that begin with program_.
  GridLocalFormTest()
      : program_(fs::canonical(temp_.Path()).string()),
        veltrix_(program_ + "/Veltrix"),
        home_(program_) {}

  void SetUp() override {
    // Kept so that TearDown can go back there. GoogleTest calls TearDown before the fixture's
    // members are destroyed, so the process has left the temporary folder by the time temp_ goes.
    previous_ = platform::CurrentFolder();
    fs::create_directories(veltrix_);
    fs::create_directories(program_ + "/survey data");
    fs::copy_file(test::TestToolPath("veltrix_standin"), veltrix_ + "/Local.EXE");
    fs::copy_file(test::TestDataPath("shell/zones.txt"), veltrix_ + "/zones.txt");
    input_ = program_ + "/survey data/SITE.CTL";
    output_ = program_ + "/survey data/LOCAL.CTL";
    test::WriteBytes(input_, "PN:1\r\n");
  }
  void TearDown() override { platform::ChangeFolder(previous_); }

  // The lines of the job the stand-in was given; empty when it never ran.
  std::vector<std::string> JobLines() const {
    const std::string path = veltrix_ + "/STANDIN.JOB";
    if (!platform::FileExists(path)) return {};
    return platform::SplitLines(test::ReadBytes(path));
  }
  std::vector<std::string> MessageTexts() const { return test::MessageTexts(messages_); }
  // The combo must be editable, as lineEdit() is null otherwise. sendEvent delivers the key before
  // it returns, so no event loop is needed and the event can live on the stack.
  static void PressEnter(QComboBox* combo) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(combo->lineEdit(), &press);
  }

  // Declaration order matters here: program_ is built from temp_, veltrix_ and home_ from
  // program_, and useMessages_ from messages_. Destruction runs the other way, so the scopes end
  // before what they refer to.
  test::TempFolder temp_;
  std::string program_;
  std::string veltrix_;
  test::ScopedProgramFolder home_;
  test::ScopedNoDisplay noDisplay_;
  platform::ScriptedMessages messages_;
  platform::ScopedMessages useMessages_{messages_};
  std::string previous_;
  std::string input_;
  std::string output_;
};

TEST_F(GridLocalFormTest, GridToLocalOptionsEnableTheirBoxes) {
  frmGrid2Local dialog;
  EXPECT_EQ(dialog.windowTitle(), "Grid to Local");
  EXPECT_TRUE(dialog.optAllXYZ->isChecked());
  EXPECT_FALSE(dialog.txtUserDefined->isEnabled());
  EXPECT_FALSE(dialog.txtPointNumber->isEnabled());
  EXPECT_TRUE(dialog.cmdOK->isDefault());

  dialog.optUserDefined->click();
  EXPECT_TRUE(dialog.txtUserDefined->isEnabled());
  dialog.txtUserDefined->setText("0.9999");
  // Moving to another option disables the box of the one left and also empties it, so the "0.9999"
  // typed above is gone.
  dialog.optPointNumber->click();
  EXPECT_TRUE(dialog.txtPointNumber->isEnabled());
  EXPECT_FALSE(dialog.txtUserDefined->isEnabled());
  EXPECT_EQ(dialog.txtUserDefined->text(), "");
  dialog.txtPointNumber->setText("12");
  dialog.optAllXYZ->click();
  EXPECT_FALSE(dialog.txtPointNumber->isEnabled());
  EXPECT_EQ(dialog.txtPointNumber->text(), "");
}

TEST_F(GridLocalFormTest, GridToLocalOkChecksThenRunsTheJob) {
  frmGrid2Local dialog;
  dialog.ShowForm(input_, output_);
  // The point number box is still empty, which OK must refuse before any job is written.
  dialog.optPointNumber->click();
  dialog.cmdOK->click();
  EXPECT_EQ(MessageTexts(),
            std::vector<std::string>{"The specified point number is not a valid number."});
  EXPECT_TRUE(JobLines().empty());
  // Rejected is 0, which is also a QDialog's result before it has finished, so this shows only
  // that the dialog was not accepted.
  EXPECT_EQ(dialog.result(), QDialog::Rejected);

  messages_.Clear();
  dialog.optUserDefined->click();
  dialog.txtUserDefined->setText("0.99996");
  dialog.cmdOK->click();
  // The output path goes into the job without its extension: "LOCAL.CTL" becomes "LOCAL". The
  // blank in "survey data" does not split a path, since each value has a line of its own.
  EXPECT_EQ(JobLines(),
            (std::vector<std::string>{input_, program_ + "/survey data/LOCAL", " 2 ", "0.99996"}));
  ASSERT_EQ(MessageTexts(), std::vector<std::string>{"Translation Complete"});
  EXPECT_EQ(messages_.Shown()[0].icon, Icon::Information);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // A null override cursor means that a wait cursor set for the job has been taken off again.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(GridLocalFormTest, LocalToGridPrefillsFromTheHeader) {
  frmLocal2Grid dialog;
  dialog.ShowForm("1983", "0401", "0.99992", input_, output_);
  EXPECT_EQ(dialog.windowTitle(), "Local to Grid");
  // The bare year "1983" selects the item "NAD 1983", and the code "0401" the item that begins
  // with it. SelectedDatum and SelectedZone hold the short forms.
  EXPECT_EQ(dialog.cmbHorDatum->currentText(), "NAD 1983");
  EXPECT_EQ(dialog.cmbZones->currentText(), "0401 California 1");
  EXPECT_EQ(dialog.txtCombinedFactor->text(), "0.99992");
  EXPECT_EQ(dialog.SelectedDatum, "1983");
  EXPECT_EQ(dialog.SelectedZone, "0401");
  EXPECT_EQ(dialog.cmbHorDatum->count(), 44);
  EXPECT_FALSE(dialog.cmdOK->isDefault());

  // A year no item has: nothing chosen, the year kept; OK wants a datum.
  frmLocal2Grid other;
  // SelectedDatum keeps "1907" although the combo stays blank, so OK must not take a filled
  // SelectedDatum as proof that a datum was chosen.
  other.ShowForm("1907", "", "1", input_, output_);
  EXPECT_EQ(other.cmbHorDatum->currentText(), "");
  EXPECT_EQ(other.SelectedDatum, "1907");
  other.cmdOK->click();
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{"You must select a horizontal datum."});
  EXPECT_TRUE(JobLines().empty());
}

TEST_F(GridLocalFormTest, LocalToGridJobTakesTheChosenItems) {
  struct Case {
    const char* name;
    std::function<void(frmLocal2Grid&)> choose;
  };
  const Case cases[] = {
      {"chosen from the lists",
       [](frmLocal2Grid& d) {
         d.cmbHorDatum->setCurrentIndex(0);
         // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so
         // the test emits it by hand. Items 0 and 2 must lead to "1927" and "0202" in the job.
         emit d.cmbHorDatum->activated(0);
         d.cmbZones->setCurrentIndex(2);
         emit d.cmbZones->activated(2);
       }},
      {"typed with Enter",
       [](frmLocal2Grid& d) {
         d.cmbHorDatum->setEditText("1927");
         PressEnter(d.cmbHorDatum);
         // Typed without its leading zero; the job must still carry "0202".
         d.cmbZones->setEditText("202");
         PressEnter(d.cmbZones);
       }},
      {"typed without Enter",
       [](frmLocal2Grid& d) {
         // No key press or activated signal follows the typing, so OK itself has to take up the
         // edited texts.
         d.cmbHorDatum->setEditText("1927");
         d.cmbZones->setEditText("0202");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages_.Clear();
    // Without this, a case whose job never ran could pass on the file left by the case before it.
    platform::DeleteFile(veltrix_ + "/STANDIN.JOB");
    frmLocal2Grid dialog;
    // The starting datum and zone differ from the expected 1927 and 0202, so a choice that is not
    // taken up shows in the job lines.
    dialog.ShowForm("1983", "0401", "0.99992", input_, output_);
    c.choose(dialog);
    dialog.cmdOK->click();
    EXPECT_EQ(JobLines(), (std::vector<std::string>{input_, program_ + "/survey data/LOCAL", "1927",
                                                    "0202", "0.99992"}));
    // This dialog's text ends with a full stop, the one from Grid to Local does not.
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Translation Complete."});
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.cmbHorDatum->count(), 44);  // Enter added nothing
  }
}

TEST_F(GridLocalFormTest, LocalToGridRefusalsKeepTheDialogOpen) {
  struct Case {
    const char* datum;
    const char* zone;
    const char* factor;
    const char* message;
    int focus;  // 0 datum, 1 zone, 2 factor
  };
  // Every row spoils one field and leaves the others acceptable, so the message and the focus can
  // be traced to that field. "1.2.3" is filled in but is no number, which sets it apart from the
  // empty factor.
  const Case cases[] = {
      {"1907", "0202", "1", "You must select a horizontal datum.", 0},
      {"NAD 1927", "0499", "1", "You must select a zone.", 1},
      {"NAD 1927", "0202", "", "You must specify a combined factor.", 2},
      {"NAD 1927", "0202", "1.2.3", "You specified an invalid value for the combined factor.", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    messages_.Clear();
    frmLocal2Grid dialog;
    dialog.ShowForm("", "", "", input_, output_);
    dialog.show();
    dialog.cmbHorDatum->setEditText(c.datum);
    dialog.cmbZones->setEditText(c.zone);
    dialog.txtCombinedFactor->setText(c.factor);
    dialog.cmdOK->click();
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{c.message});
    EXPECT_TRUE(JobLines().empty());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    QWidget* focus[] = {dialog.cmbHorDatum, dialog.cmbZones, dialog.txtCombinedFactor};
    // An editable combo may hold the focus in its inner line edit, so a focused child of the
    // expected control counts as well.
    EXPECT_TRUE(focus[c.focus]->hasFocus() || focus[c.focus]->isAncestorOf(dialog.focusWidget()));
  }
}

// A job that could not start says why in the launcher's words, and no
// "Translation Complete." follows.
TEST_F(GridLocalFormTest, FailedLaunchIsNotReportedComplete) {
  frmLocal2Grid dialog;
  dialog.ShowForm("1983", "0401", "1", input_, output_);
  // Removed only after ShowForm, because zones.txt lies in the same folder.
  fs::remove_all(veltrix_);  // no work folder for the job file
  dialog.cmdOK->click();
  ASSERT_EQ(messages_.Shown().size(), 1u);
  EXPECT_NE(messages_.Shown()[0].text.find("TRANS.JOB"), std::string::npos);
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Memory running out, or any other fault, while either dialog prepares its job
// is said once, and the dialog closes, unaccepted; the old output stays as it
// was, and an output made for the job goes again.
TEST_F(GridLocalFormTest, RunningOutOfMemoryClosesTheDialog) {
  // Both dialogs go through one loop as a plain QDialog. The OK button is handed out beside it
  // because QDialog has no cmdOK, and that pointer is good only while the dialog in the pair
  // lives.
  struct Case {
    const char* name;
    std::function<std::pair<std::unique_ptr<QDialog>, QPushButton*>(const std::string& input,
                                                                   const std::string& output)>
        open;  // the dialog shown for the files, and its OK
    const char* old;  // the output's bytes before; nullptr: no output
    // An exception_ptr lets the rows carry faults of different types, here bad_alloc and
    // runtime_error.
    std::exception_ptr fault;
    const char* message;
  };
  const Case cases[] = {
      {"Grid to Local",
       [](const std::string& input, const std::string& output) {
         auto dialog = std::make_unique<frmGrid2Local>();
         dialog->ShowForm(input, output);
         QPushButton* ok = dialog->cmdOK;
         return std::pair<std::unique_ptr<QDialog>, QPushButton*>(std::move(dialog), ok);
       },
       "old\r\n", std::make_exception_ptr(std::bad_alloc()),
       "There is not enough memory to finish this translation."},
      {"Local to Grid",
       [](const std::string& input, const std::string& output) {
         auto dialog = std::make_unique<frmLocal2Grid>();
         dialog->ShowForm("1983", "0401", "1", input, output);
         QPushButton* ok = dialog->cmdOK;
         return std::pair<std::unique_ptr<QDialog>, QPushButton*>(std::move(dialog), ok);
       },
       nullptr, std::make_exception_ptr(std::runtime_error("no job")),
       "This translation could not be finished.\r\nno job"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the previous row left, so a row with a null old text really starts without an
    // output file.
    fs::remove(output_);
    if (c.old != nullptr) test::WriteBytes(output_, c.old);
    test::FaultAtBox messages("The job file could not be written", c.fault);
    // Stands in for the fixture's messages_ during this turn of the loop, which is why the checks
    // below read messages instead.
    platform::ScopedMessages use(messages);
    auto [dialog, ok] = c.open(input_, output_);
    dialog->show();
    // Moving the folder after the dialog is open makes writing the job file fail. That failure
    // brings up the box named above, the point at which the row's fault is to strike.
    fs::rename(veltrix_, veltrix_ + " away");  // the job file's folder gone
    ok->click();
    // Put back before the checks, as JobLines looks in this folder and the next row needs it in
    // place.
    fs::rename(veltrix_ + " away", veltrix_);

    EXPECT_TRUE(messages.Raised());
    // Running out of memory gets a fixed sentence, while the other fault adds its own what() text,
    // "no job", on a second line.
    ASSERT_EQ(test::MessageTexts(messages), std::vector<std::string>{c.message});
    EXPECT_EQ(messages.Shown()[0].title, "KOVA Zezevarode");
    EXPECT_EQ(messages.Shown()[0].buttons, platform::Buttons::OK);
    EXPECT_EQ(messages.Shown()[0].icon, Icon::Exclamation);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    if (c.old != nullptr) {
      EXPECT_EQ(test::ReadBytes(output_), c.old);
    } else {
      EXPECT_FALSE(fs::exists(output_));
    }
    EXPECT_TRUE(JobLines().empty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  }
}

// Through the program's form service: the dialog the header calls for opens
// modally, and its close box runs nothing.
TEST_F(GridLocalFormTest, RegisteredDialogsOpenByName) {
  platform::RegisteredForms forms;
  RegisterGridLocalForms(forms);
  platform::ScopedModalForms use(forms);
  test::WriteBytes(input_, "HD:NAD83\r\nZN:4801\r\nAC:OS\r\n");
  std::string shown;
  // Queued before the call below, which blocks in the modal dialog's own event loop; the timer
  // fires once that loop runs. Closing the dialog lets the call return. If no modal window is up,
  // shown stays empty and the title check fails.
  QTimer::singleShot(0, [&] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      shown = FromQString(modal->windowTitle());
      modal->close();
    }
  });
  // The result is true although the dialog was closed without OK, so it does not say that a job
  // ran.
  EXPECT_TRUE(Localize_SHOW_GridLocalDialog(input_, output_));
  EXPECT_EQ(shown, "Grid to Local");
  EXPECT_TRUE(JobLines().empty());
}

}  // namespace
}  // namespace marquill
