// An exception out of a window's handler, reached as the user reaches it (a
// click, a key, a menu item chosen with the mouse): the application object ends
// it with the program's message, and the window stays with what the user typed.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <exception>
#include <filesystem>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "csdb/frm_datums.h"
#include "csdb/frm_ellipsoids.h"
#include "csdb/frm_zones.h"
#include "geodesy/frm_htdp_dates.h"
#include "geodesy/tools/htdp.h"
#include "platform/file_dialogs.h"
#include "platform/qt/qt_text.h"
#include "shell/catalogue.h"
#include "shell/frm_find_replace.h"
#include "shell/frm_text_editor.h"
#include "shell/frm_translate.h"
#include "support/test_support.h"

#if defined(__SANITIZE_ADDRESS__)
#define MARQUILL_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MARQUILL_LEAK_CHECK 1
#endif
#endif
#if defined(MARQUILL_LEAK_CHECK)
#include <sanitizer/lsan_interface.h>
#endif

namespace marquill {
namespace {

namespace fs = std::filesystem;
using platform::Answer;
using platform::qt::FromQString;

constexpr const char* kPac = "KOVA Points and Chains Files (*.PAC)";
constexpr const char* kCtl = "KOVA Control Files (*.CTL)";
constexpr const char* kPrj = "KOVA Project Files (*.PRJ)";
constexpr const char* kTrn = "Translation/Filter Files (*.TRN)";
constexpr const char* kNoMemory = "There is not enough memory to finish this command.";
constexpr const char* kNotFinished = "Could not finish this command.";
constexpr const char* kSavePrompt = "Changes have been made.  Would you like to save them?";

// The faults a handler may raise, and what the user is told of each.
struct Fault {
  std::exception_ptr raised;
  std::string told;
};
Fault NoMemory() {
  return {std::make_exception_ptr(std::bad_alloc()), kNoMemory};
}
Fault TooLong() {
  return {std::make_exception_ptr(std::length_error("vector")), kNoMemory};
}
Fault Failed() {
  return {std::make_exception_ptr(std::runtime_error("The disk went away.")),
          std::string(kNotFinished) + "\r\nThe disk went away."};
}
Fault Unknown() {
  return {std::make_exception_ptr(42), kNotFinished};
}

// A file dialog that raises its fault instead of showing.
class FaultingFileDialogs : public platform::FileDialogService {
 public:
  explicit FaultingFileDialogs(std::exception_ptr fault) : fault_(std::move(fault)) {}
  std::string Show(platform::FileDialogKind, const platform::FileDialog&) override {
    ++shown_;
    std::rethrow_exception(fault_);
  }
  int Shown() const { return shown_; }

 private:
  std::exception_ptr fault_;
  int shown_ = 0;
};

// Delivers events whose handler raises.  The toolkit's widget libraries are
// built without exception tables: the exception passes their frames on its way
// to the application object without their clean-up, which leaves the copies of
// the event and a guard's count they held.  Those blocks are the toolkit's, not
// the program's, and the leak check leaves them out.
void DeliverThrowing(const std::function<void()>& deliver) {
#if defined(MARQUILL_LEAK_CHECK)
  __lsan::ScopedDisabler toolkitLeftovers;
#endif
  deliver();
}

void Click(QWidget* control) {
  QTest::mouseClick(control, Qt::LeftButton);
}

// Chooses a menu item with the mouse: the menu's title in the menu bar, then the item.
void Choose(QMainWindow* window, QMenu* menu, QAction* item) {
  QMenuBar* bar = window->menuBar();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
  ASSERT_TRUE(menu->isVisible()) << FromQString(menu->title());
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
}

class HandlerExceptionTest : public ::testing::Test {
 protected:
  HandlerExceptionTest() : home_(temp_.Path()) {}
  void SetUp() override {
    fs::create_directories(temp_.File("TRNFiles"));
    test::WriteBytes(temp_.File("route9.pac"),
                     test::ReadBytes(test::TestDataPath("shell/route9.pac")));
  }
  void TearDown() override {
    EXPECT_EQ(messages_.PendingAnswers(), 0u);
    EXPECT_EQ(dialogs_.PendingAnswers(), 0u);
    for (QPointer<frmTextEditor>& editor : editors_) {
      if (editor.isNull()) continue;
      editor->IsDirty = false;
      delete editor.data();
    }
  }

  frmTextEditor* Editor(QWidget* owner = nullptr) {
    frmTextEditor* editor = frmTextEditor::Create(owner);
    editors_.emplace_back(editor);
    return editor;
  }
  std::vector<std::string> Told() const { return test::MessageTexts(messages_); }

  test::TempFolder temp_;
  test::ScopedProgramFolder home_;
  platform::ScriptedMessages messages_;
  platform::ScopedMessages useMessages_{messages_};
  platform::ScriptedFileDialogs dialogs_;
  platform::ScopedFileDialogs useDialogs_{dialogs_};
  std::vector<QPointer<frmTextEditor>> editors_;
};

// Open and Save fail in their file dialog, Find and Replace in their report of a
// search that found nothing.  Each leaves the editor, its find dialog and the
// typed text as they were, the text still to be saved.
TEST_F(HandlerExceptionTest, TextEditorKeepsItsTextWhenOpenSaveFindOrReplaceFails) {
  enum class Act { Open, Save, Find, Replace };
  struct Case {
    const char* name;
    Act act;
    Fault fault;
  };
  const Case cases[] = {
      {"Open", Act::Open, NoMemory()},
      {"Save", Act::Save, Failed()},
      {"Find", Act::Find, TooLong()},
      {"Replace", Act::Replace, Unknown()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FaultingFileDialogs dialogs(c.fault.raised);
    platform::ScopedFileDialogs useDialogs(dialogs);
    test::FaultAtBox faults("Search String Not Found.", c.fault.raised);
    platform::ScopedMessages useFaults(faults);

    frmTextEditor* editor = Editor();
    editor->Show_New(kTrn);
    QTest::keyClicks(editor->rtbTextEditor, "PN:1 PN:11");
    const QString caption = editor->windowTitle();
    frmFindReplace* dialog = nullptr;
    DeliverThrowing([&] {
      switch (c.act) {
        case Act::Open:
          faults.QueueAnswer(Answer::No);  // the typed text is not saved first
          Choose(editor, editor->mnuFile, editor->mnuFileOpen);
          break;
        case Act::Save:
          Choose(editor, editor->mnuFile, editor->mnuFileSave);
          break;
        case Act::Find:
        case Act::Replace:
          Choose(editor, editor->mnuEdit,
                 c.act == Act::Find ? editor->mnuEditFind : editor->mnuEditReplace);
          dialog = editor->findChild<frmFindReplace*>();
          ASSERT_NE(dialog, nullptr);
          QTest::keyClicks(dialog->txtFRFind, "PN:2");
          Click(c.act == Act::Find ? dialog->cmdFRFind : dialog->cmdFRReplace);
          break;
      }
    });

    const bool dialogFaulted = c.act == Act::Open || c.act == Act::Save;
    EXPECT_EQ(dialogs.Shown(), dialogFaulted ? 1 : 0);
    EXPECT_EQ(faults.Raised(), !dialogFaulted);
    std::vector<std::string> told;
    if (c.act == Act::Open) told.push_back(kSavePrompt);  // asked before the dialog
    told.push_back(c.fault.told);
    EXPECT_EQ(test::MessageTexts(faults), told);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->TextBox().Text(), "PN:1 PN:11");
    EXPECT_TRUE(editor->IsDirty);
    EXPECT_EQ(editor->DocumentPath, "");
    EXPECT_EQ(editor->windowTitle(), caption);
    if (dialog != nullptr) {
      EXPECT_TRUE(dialog->isVisible());
      EXPECT_EQ(FromQString(dialog->txtFRFind->text()), "PN:2");
    }
    EXPECT_EQ(faults.PendingAnswers(), 0u);
  }
}

// File Open fails as it loads the chosen file (in its report of a file gone
// since the dialog): the open tells of it by the file's name, and the window
// keeps its document, its name and its text.
TEST_F(HandlerExceptionTest, AnOpenThatFailsNamesTheFileAndKeepsTheDocument) {
  const std::string original = temp_.File("route9.pac");
  const std::string chosen = temp_.File("vanished.pac");
  test::FaultAtBox faults("The file '");
  platform::ScopedMessages useFaults(faults);
  frmTextEditor* editor = Editor();
  editor->Show_TextEditor(original, kPac, 2);
  QTest::keyClicks(editor->rtbTextEditor, "PN:TYPED ");
  const std::string typed = editor->TextBox().Text();
  const QString caption = editor->windowTitle();

  faults.QueueAnswer(Answer::No);  // the typed text is not saved first
  dialogs_.QueueAnswer(chosen);
  Choose(editor, editor->mnuFile, editor->mnuFileOpen);
  EXPECT_TRUE(faults.Raised());
  EXPECT_EQ(test::MessageTexts(faults),
            (std::vector<std::string>{
                kSavePrompt, "There is not enough memory to open the file '" + chosen + "'."}));
  EXPECT_EQ(editor->DocumentPath, original);
  EXPECT_EQ(editor->TextBox().FileName(), original);
  EXPECT_EQ(editor->TextBox().Text(), typed);
  EXPECT_EQ(editor->windowTitle(), caption);
}

// Save As fails as it writes the new file, in its report of a file it cannot
// write: the save tells of it by the file's name, the window keeps the name of
// the file that holds the document, in its caption too, and a plain Save
// afterwards writes there.
TEST_F(HandlerExceptionTest, ASaveAsThatFailsKeepsTheDocumentsName) {
  const std::string original = temp_.File("route9.pac");
  const std::string elsewhere = temp_.File("no folder/copy.pac");
  const std::string fixture = test::ReadBytes(original);
  test::FaultAtBox faults("Can not write the file");
  platform::ScopedMessages useFaults(faults);
  frmTextEditor* editor = Editor();
  editor->Show_TextEditor(original, kPac, 2);
  QTest::keyClicks(editor->rtbTextEditor, "PN:TYPED ");
  const QString caption = editor->windowTitle();

  dialogs_.QueueAnswer(elsewhere);
  Choose(editor, editor->mnuFile, editor->mnuFileSaveAs);
  EXPECT_TRUE(faults.Raised());
  EXPECT_EQ(
      test::MessageTexts(faults),
      std::vector<std::string>{"There is not enough memory to save the file '" + elsewhere + "'."});
  EXPECT_EQ(editor->DocumentPath, original);
  EXPECT_EQ(editor->TextBox().FileName(), original);
  EXPECT_EQ(editor->windowTitle(), caption);
  EXPECT_TRUE(editor->IsDirty);

  Choose(editor, editor->mnuFile, editor->mnuFileSave);
  EXPECT_EQ(test::ReadBytes(original), "PN:TYPED " + fixture);
  EXPECT_FALSE(fs::exists(elsewhere));
  EXPECT_EQ(FromQString(editor->windowTitle()), "KOVA Text Editor - " + original);
  EXPECT_FALSE(editor->IsDirty);
}

// The record and list layouts fail in their report of a scratch folder that
// cannot be had: the file's text and the layout it was in stay.
TEST_F(HandlerExceptionTest, TheLayoutViewsKeepTheirText) {
  test::ScopedVariable temporary("TMPDIR", temp_.Path().c_str());
  {
    test::FaultAtBox faults("Can not create a temporary folder for the layout.");
    platform::ScopedMessages useFaults(faults);
    frmTextEditor* editor = Editor();
    editor->Show_TextEditor(temp_.File("route9.pac"), kPac, 2);
    QTest::keyClicks(editor->rtbTextEditor, "PN:TYPED ");
    const std::string typed = editor->TextBox().Text();
    {
      test::ScopedVariable gone("TMPDIR", temp_.File("gone").c_str());
      DeliverThrowing([&] { Choose(editor, editor->mnuView, editor->mnuViewRecord); });
    }
    EXPECT_TRUE(faults.Raised());
    EXPECT_EQ(test::MessageTexts(faults), std::vector<std::string>{kNoMemory});
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->TextBox().Text(), typed);
    EXPECT_TRUE(editor->IsDirty);
  }
  {
    test::FaultAtBox faults("Can not write the file", std::make_exception_ptr(std::bad_alloc()));
    platform::ScopedMessages useFaults(faults);
    frmTextEditor* editor = Editor();
    editor->Show_TextEditor(temp_.File("route9.pac"), kPac, 2);
    Choose(editor, editor->mnuView, editor->mnuViewRecord);
    ASSERT_TRUE(editor->mnuViewRecord->isChecked());
    const std::string recordLayout = editor->TextBox().Text();
    // The scratch folder goes while the record layout is shown.
    for (const fs::directory_entry& entry : fs::directory_iterator(temp_.Path())) {
      if (entry.path().filename().string().starts_with("marquill-")) fs::remove_all(entry.path());
    }
    DeliverThrowing([&] { Choose(editor, editor->mnuView, editor->mnuViewList); });
    EXPECT_TRUE(faults.Raised());
    EXPECT_EQ(test::MessageTexts(faults), std::vector<std::string>{kNoMemory});
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->TextBox().Text(), recordLayout);
  }
}

// Each database editor fails at its question whether to save the changes: it
// stays open with the edit, and its file stays as it was.
TEST_F(HandlerExceptionTest, DatabaseEditorsStayOpenWithTheirEdits) {
  for (const char* name : {"ellipsoids.ini", "datums.ini", "zones.ini"}) {
    test::WriteBytes(temp_.File(name),
                     test::ReadBytes(test::TestDataPath(std::string("csdb/editors/") + name)));
  }
  frmEllipsoids ellipsoids(nullptr);
  frmDatums datums(nullptr);
  frmZones zones(nullptr);
  const auto choose = [](QComboBox* list, const char* text) {
    list->setCurrentIndex(list->findText(QString::fromLatin1(text)));
    emit list->activated(list->currentIndex());
  };
  choose(ellipsoids.cmbEllipsoids, "Clarke 1866");
  choose(datums.cmbDatums, "NAD 27");
  choose(zones.cmbZonesCS, "SPCS 83");
  choose(zones.cmbZones, "0101 - Alabama East");
  struct Case {
    QDialog* form;
    QLineEdit* fullName;
    QPushButton* ok;
    Fault fault;
  };
  const Case cases[] = {
      {&ellipsoids, ellipsoids.txtEllipsoidsFullName, ellipsoids.cmdEllipsoidsOK, NoMemory()},
      {&datums, datums.txtDatumsFullName, datums.cmdDatumsOK, Failed()},
      {&zones, zones.txtZonesFullName, zones.cmdZonesOK, TooLong()},
  };
  const std::string before = test::ReadBytes(temp_.File("ellipsoids.ini")) +
                             test::ReadBytes(temp_.File("datums.ini")) +
                             test::ReadBytes(temp_.File("zones.ini"));
  for (const Case& c : cases) {
    SCOPED_TRACE(FromQString(c.form->windowTitle()));
    test::FaultAtBox faults("Save changes made to existing", c.fault.raised);
    platform::ScopedMessages useFaults(faults);
    c.form->show();
    c.fullName->selectAll();
    QTest::keyClicks(c.fullName, "Edited");
    DeliverThrowing([&] { Click(c.ok); });
    EXPECT_TRUE(faults.Raised());
    EXPECT_EQ(test::MessageTexts(faults), std::vector<std::string>{c.fault.told});
    EXPECT_TRUE(c.form->isVisible());
    EXPECT_EQ(FromQString(c.fullName->text()), "Edited");
    // Closed by the user afterwards, it asks again.
    faults.QueueAnswer(Answer::No);
    c.form->close();
    EXPECT_FALSE(c.form->isVisible());
  }
  EXPECT_EQ(test::ReadBytes(temp_.File("ellipsoids.ini")) +
                test::ReadBytes(temp_.File("datums.ini")) +
                test::ReadBytes(temp_.File("zones.ini")),
            before);
}

// The reference-date dialog's handlers ask no service; a fault raised as its OK
// is clicked stands for any.  The modal dialog stays up with the dates picked,
// and its OK gives them once it works.
TEST_F(HandlerExceptionTest, HTDPDialogKeepsItsDatesAndAnswersLater) {
  // Raises at the first release of the mouse button on what it watches.
  struct FaultOnRelease : QObject {
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() != QEvent::MouseButtonRelease || raised) return false;
      raised = true;
      throw std::bad_alloc();
    }
    bool raised = false;
  } fault;
  frmHTDPDates form;
  bool shownAfter = false;
  QTimer::singleShot(0, &form, [&] {
    form.dtpHTDPIn->setDate(QDate(2010, 1, 1));
    form.dtpHTDPOut->setDate(QDate(2014, 12, 31));
    form.cmdHTDPOK->installEventFilter(&fault);
    DeliverThrowing([&] { Click(form.cmdHTDPOK); });
    shownAfter = form.isVisible();
    EXPECT_EQ(form.dtpHTDPIn->date(), QDate(2010, 1, 1));
    EXPECT_EQ(form.dtpHTDPOut->date(), QDate(2014, 12, 31));
    Click(form.cmdHTDPOK);
  });
  const platform::FormAnswer answer = form.ShowDates();
  EXPECT_TRUE(fault.raised);
  EXPECT_TRUE(shownAfter);
  EXPECT_EQ(Told(), std::vector<std::string>{kNoMemory});
  EXPECT_TRUE(answer.accepted);
  EXPECT_EQ(answer.fields.at(kHTDPDateInField), "1,1,2010");
  EXPECT_EQ(answer.fields.at(kHTDPDateOutField), "12,31,2014");
}

// The main window fails in a browse dialog, and as it ends in the question of a
// changed editor it closes: both stay with what the user typed, and the
// translation chosen is not remembered.
TEST_F(HandlerExceptionTest, MainWindowKeepsItsTextAndItsEditors) {
  fs::create_directories(temp_.File("RKDFiles"));
  test::WriteBytes(temp_.File("RKDFiles/b.rkd"),
                   std::string("ConvertFile\r\nTranslate\r\n") + kCtl + "\r\n" + kPrj + "\r\n");
  ResetCatalogue();
  Translate_SET_StartupDefaults(false, temp_.Path() + "/", temp_.Path() + "/",
                                temp_.File("TRNFiles"), "job");
  {
    frmTranslate window;
    window.Form_Load();
    window.txtInputLocation->clear();
    QTest::keyClicks(window.txtInputLocation, "typed.CTL");
    FaultingFileDialogs dialogs(Failed().raised);
    platform::ScopedFileDialogs useDialogs(dialogs);
    DeliverThrowing([&] { Click(window.cmdInputBrowse); });
    EXPECT_EQ(dialogs.Shown(), 1);
    EXPECT_EQ(Told(), std::vector<std::string>{Failed().told});
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(FromQString(window.txtInputLocation->text()), "typed.CTL");

    messages_.Clear();
    frmTextEditor* editor = Editor(&window);
    editor->Show_New(kTrn);
    QTest::keyClicks(editor->rtbTextEditor, "PN:1 PN:2");
    test::FaultAtBox faults(kSavePrompt);
    platform::ScopedMessages useFaults(faults);
    DeliverThrowing([&] { Click(window.cmdTranslateCancel); });
    EXPECT_TRUE(faults.Raised());
    EXPECT_EQ(test::MessageTexts(faults), std::vector<std::string>{kNoMemory});
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->TextBox().Text(), "PN:1 PN:2");
    EXPECT_FALSE(fs::exists(temp_.File("Marquill.cfg")));
    editor->IsDirty = false;
  }
  ResetCatalogue();
}

}  // namespace
}  // namespace marquill
