/*
 * Drives a real editor window through its menu actions and checks the text in the box, the
 * caption, the status bar and the bytes left on disk. The fixture puts scripted messages, scripted
 * file dialogs and an in-memory clipboard in place, and copies a survey file into a temporary
 * folder that the tests read and write. Answers are queued first, and then the command that asks
 * for them is triggered. The box holds a document with LF line ends and the disk holds it with CR
 * LF, so comparisons go through TextEditor_TO_BoxText or spell out the ends. Closing a window
 * schedules its deletion, so a test that needs it gone delivers the deferred deletes itself.
 */
#include "shell/frm_text_editor.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QMenuBar>
#include <QPointer>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/clipboard.h"
#include "platform/file_dialogs.h"
#include "platform/printing.h"
#include "platform/qt/qt_printing.h"
#include "platform/qt/qt_text.h"
#include "platform/scripted_messages.h"
#include "platform/text_files.h"
#include "shell/frm_find_replace.h"
#include "shell/text_editor.h"
#include "support/test_support.h"

namespace marquill {
namespace {

namespace fs = std::filesystem;
using platform::Answer;
using platform::FileDialogKind;
using platform::qt::FromQString;

// These labels do more than name a file type: the window derives its dialog filter from the label,
// and shows or hides the View menu by it. The filter-file label also brings the TRNFiles folder
// and the TRN extension when saving, which the points label does not.
constexpr const char* kPac = "KOVA Points and Chains Files (*.PAC)";
constexpr const char* kTrn = "Translation/Filter Files (*.TRN)";
constexpr const char* kSavePrompt = "Changes have been made.  Would you like to save them?";

// Every prompt and dialog of a test is answered from its script; a test ends
// with nothing left unanswered.
class FrmTextEditorTest : public ::testing::Test {
 protected:
  // home_ is built from the path of temp_, so temp_ has to stay declared before it: members are
  // constructed in declaration order, whatever the initializer list says.
  FrmTextEditorTest() : home_(temp_.Path()) {}
  void SetUp() override {
    fs::create_directories(temp_.File("TRNFiles"));
    fixture_ = test::ReadBytes(test::TestDataPath("shell/route9.pac"));
    test::WriteBytes(temp_.File("route9.pac"), fixture_);
  }
  // A window still open here belongs to a test that left it open or stopped at a failed ASSERT.
  // window_ is a QPointer, so it reads as null once the window has been deleted, and nothing is
  // deleted twice. IsDirty is cleared so that the window goes without an unsaved change.
  void TearDown() override {
    EXPECT_EQ(messages_.PendingAnswers(), 0u);
    EXPECT_EQ(dialogs_.PendingAnswers(), 0u);
    if (window_) {
      window_->IsDirty = false;
      delete window_.data();
    }
  }

  // A new window as its callers open it: shown, then set up.
  frmTextEditor* Open() {
    // A second call points window_ at the new window and does not delete the former one. A test
    // that opens several windows therefore closes each before it opens the next; otherwise
    // TearDown would free just the last.
    window_ = frmTextEditor::Create(nullptr);
    return window_;
  }
  std::string Text() const { return window_->TextBox().Text(); }
  std::string Caption() const { return FromQString(window_->windowTitle()); }
  std::string Panel(const char* key) const {
    return FromQString(window_->sbrTextEditorPanel(key)->text());
  }
  // Inserts through the document's cursor and sends no key events. The text goes in at the caret,
  // which is at the start after a load, so typing "X" gives "X" followed by the file. A "\n"
  // starts a new line in the box.
  void Type(const char* text) { window_->rtbTextEditor->textCursor().insertText(text); }
  // Closes the window as its close box does; true when it went.
  bool CloseWindow() {
    // No event loop runs in these tests, so the deletion that an accepted close posts would stay
    // pending. Sending the DeferredDelete events carries it out and sets window_ to null. When the
    // user's answer refuses the close, nothing was posted, window_ stays set and the result is
    // false.
    window_->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return window_.isNull();
  }
  // The name may contain a folder, as in "TRNFiles/codes.TRN"; the folder is not created here.
  std::string File(const char* name) const { return temp_.File(name); }

  // The order of these members matters. Each scoped member is built from the service declared just
  // above it, and members are destroyed in reverse, so each one goes before the service it was
  // given.
  test::TempFolder temp_;
  test::ScopedProgramFolder home_;
  platform::ScriptedMessages messages_;
  platform::ScopedMessages useMessages_{messages_};
  platform::ScriptedFileDialogs dialogs_;
  platform::ScopedFileDialogs useDialogs_{dialogs_};
  // Cut, copy and paste work on this clipboard, so a test can read what was copied, and neither
  // depends on the desktop's clipboard nor changes it.
  platform::MemoryClipboard clipboard_;
  platform::ScopedClipboard useClipboard_{clipboard_};
  // The raw bytes of route9.pac, with CR LF ends. Compare them with a file directly, and with the
  // box only after TextEditor_TO_BoxText.
  std::string fixture_;
  QPointer<frmTextEditor> window_;
};

TEST_F(FrmTextEditorTest, DesignOfTheWindow) {
  frmTextEditor* window = Open();
  EXPECT_EQ(Caption(), "KOVA File Viewer");
  EXPECT_EQ(window->centralWidget(), window->rtbTextEditor);
  // A twip is 1/1440 inch, so at 96 pixels to the inch a pixel is 15 twips: 5880 / 15 = 392.
  EXPECT_EQ(window->rtbTextEditor->width(), 392) << "5880 twips";
  EXPECT_EQ(window->rtbTextEditor->lineWrapMode(), QTextEdit::FixedPixelWidth);
  // By the same measure 81 * 120 = 9720 twips, and 9720 / 15 = 648 pixels. The wrap width is fixed
  // and wider than the box of 392 pixels, so wrapping does not follow the window's width.
  EXPECT_EQ(window->rtbTextEditor->lineWrapColumnOrWidth(), 648) << "81 characters of 120 twips";
  EXPECT_EQ(window->rtbTextEditor->font().family(), "MS Sans Serif");
  EXPECT_EQ(window->mnuFile->title(), "&File");
  EXPECT_EQ(window->mnuEdit->title(), "&Edit");
  EXPECT_EQ(window->mnuView->title(), "&View");
  QStringList file;
  for (QAction* item : window->mnuFile->actions())
    file << (item->isSeparator() ? "-" : item->text());
  EXPECT_EQ(file, QStringList({"&New", "&Open", "&Close", "-", "&Save", "Save &As", "-", "&Print",
                               "-", "E&xit"}));
  QStringList edit;
  for (QAction* item : window->mnuEdit->actions())
    edit << (item->isSeparator() ? "-" : item->text());
  EXPECT_EQ(edit, QStringList({"Cu&t", "&Copy", "&Paste", "-", "Cle&ar", "&Select All", "-",
                               "&Find", "&Replace"}));
  EXPECT_TRUE(window->mnuViewList->isChecked());
  EXPECT_FALSE(window->mnuViewRecord->isChecked());
  EXPECT_EQ(Panel("Line"), "Line Number: 1");
  EXPECT_EQ(Panel("Column"), "Column Number: 1");
  EXPECT_FALSE(window->IsDirty);
}

TEST_F(FrmTextEditorTest, ShowTextEditorSetsUpViewerOrEditor) {
  // mode 1 opens a viewer and mode 2 an editor. viewMenu depends on the label alone: the control
  // and points files have two layouts to switch between, the other two labels do not.
  struct Case {
    const char* label;
    int mode;
    const char* filter;
    bool viewMenu;
  };
  const Case cases[] = {
      {"KOVA Control Files (*.CTL)", 1, "KOVA Control Files (*.CTL)|*.CTL", true},
      {kPac, 1, "KOVA Points and Chains Files (*.PAC)|*.PAC", true},
      {kTrn, 2, "Translation/Filter Files (*.TRN)|*.TRN", false},
      {"All Files (*.*)", 1, "All Files (*.*)|*.*", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    frmTextEditor* window = Open();
    window->Show_TextEditor(File("route9.pac"), c.label, c.mode);
    // The filter is the label, a bar, and the pattern from the label's parentheses, so "All Files
    // (*.*)" gives "All Files (*.*)|*.*".
    EXPECT_EQ(window->cdlTextEditor.Filter, c.filter);
    EXPECT_EQ(window->mnuView->menuAction()->isVisible(), c.viewMenu);
    EXPECT_EQ(Caption(), "KOVA File Viewer - " + File("route9.pac")) << "in either mode";
    EXPECT_EQ(window->DocumentPath, File("route9.pac"));
    EXPECT_EQ(Text(), TextEditor_TO_BoxText(fixture_));
    EXPECT_FALSE(window->IsDirty);
    const bool viewer = c.mode == 1;
    EXPECT_EQ(window->IsReadOnly, viewer);
    EXPECT_EQ(window->rtbTextEditor->isReadOnly(), viewer);
    // The commands that would change the text or replace the document are hidden in a viewer,
    // together with the separator that belongs to them.
    for (QAction* item : {window->mnuEditCut, window->mnuEditPaste, window->mnuEditClear,
                          window->mnuEditReplace, window->mnuFileNew, window->mnuFileOpen,
                          window->mnuFileClose, window->mnuFileDash1, window->mnuFileSave}) {
      EXPECT_EQ(item->isVisible(), !viewer) << FromQString(item->text());
    }
    // These leave the shown document as it is, so both modes offer them. Save As is among them,
    // since a viewer may still write a copy.
    for (QAction* item : {window->mnuEditCopy, window->mnuEditSelectAll, window->mnuEditFind,
                          window->mnuFileSaveAs, window->mnuFilePrint, window->mnuFileExit}) {
      EXPECT_TRUE(item->isVisible()) << FromQString(item->text());
    }
    // Closing inside the loop frees this window before Open replaces window_. None of the windows
    // was edited, so the close puts no question and needs no queued answer.
    EXPECT_TRUE(CloseWindow());
  }
  EXPECT_TRUE(messages_.Shown().empty());

  // A file that is not there: the window says so and stays empty.
  Open()->Show_TextEditor(File("gone.pac"), kPac, 1);
  // ASSERT rather than EXPECT, because the next check reads element 0 and must not run on an empty
  // list.
  ASSERT_EQ(messages_.Shown().size(), 1u);
  EXPECT_EQ(messages_.Shown()[0].text, "The file '" + File("gone.pac") + "' doesn't exist.");
  EXPECT_EQ(Text(), "");
}

TEST_F(FrmTextEditorTest, StatusBarFollowsTheCaret) {
  frmTextEditor* window = Open();
  window->Show_TextEditor(File("route9.pac"), kPac, 1);
  struct Case {
    int position;
    const char* line;
    const char* column;
  };
  // "PR:Route 9 Widening" is 19 characters and its line end one more.
  for (const Case& c : {Case{0, "Line Number: 1", "Column Number: 1"},
                        Case{20, "Line Number: 2", "Column Number: 1"},
                        Case{23, "Line Number: 2", "Column Number: 4"},
                        Case{19, "Line Number: 1", "Column Number: 20"}}) {
    window->TextBox().SetSel(c.position, 0);
    EXPECT_EQ(Panel("Line"), c.line);
    EXPECT_EQ(Panel("Column"), c.column);
  }
  window->Show_TextEditor(File("route9.pac"), kPac, 1);
  window->TextBox().SetText("\nPN:2");
  window->TextBox().SetSel(1, 0);
  EXPECT_EQ(Panel("Line"), "Line Number: 2");
  EXPECT_EQ(Panel("Column"), "Column Number: 1");
}

TEST_F(FrmTextEditorTest, ClosingAChangedDocumentOffersYesNoAndCancel) {
  frmTextEditor* window = Open();
  window->Show_TextEditor(File("route9.pac"), kTrn, 2);
  Type("X");
  EXPECT_TRUE(window->IsDirty);

  // The three answers are tried in an order that keeps the document useful: Cancel leaves the
  // window and its edit in place, so the Yes that follows has something to save.
  messages_.QueueAnswer(Answer::Cancel);
  EXPECT_FALSE(CloseWindow()) << "Cancel keeps the window";
  ASSERT_EQ(messages_.Shown().size(), 1u);
  EXPECT_EQ(messages_.Shown()[0].text, kSavePrompt);
  EXPECT_EQ(messages_.Shown()[0].buttons, platform::Buttons::YesNoCancel);
  EXPECT_EQ(messages_.Shown()[0].icon, platform::Icon::None);
  EXPECT_EQ(messages_.Shown()[0].title, "KOVA Zezevarode");
  EXPECT_TRUE(window->IsDirty);

  messages_.QueueAnswer(Answer::Yes);
  EXPECT_TRUE(CloseWindow());
  // The box was loaded with LF ends and the file must come back with CR LF, so the saved bytes are
  // the original ones with only the typed character in front.
  EXPECT_EQ(test::ReadBytes(File("route9.pac")), "X" + fixture_) << "saved with CR LF ends";

  Open()->Show_TextEditor(File("route9.pac"), kTrn, 2);
  Type("Y");
  messages_.QueueAnswer(Answer::No);
  EXPECT_TRUE(CloseWindow());
  EXPECT_EQ(test::ReadBytes(File("route9.pac")), "X" + fixture_) << "No saves nothing";
}

TEST_F(FrmTextEditorTest, SavingANewDocumentAsksForANameAndACancelSavesNothing) {
  frmTextEditor* window = Open();
  window->Show_New(kTrn);
  EXPECT_EQ(window->cdlTextEditor.Filter, "Translation/Filter Files (*.TRN)|*.TRN");
  EXPECT_TRUE(window->mnuView->menuAction()->isVisible()) << "Show_New keeps the menus";
  Type("CODE:IP=IRON PIN\n");

  // No dialog answer is queued, and the scripted dialogs treat that as the user cancelling. The
  // document has no path yet, which is why a plain Save asks for a name at all.
  window->mnuFileSave->trigger();  // the Save As dialog, cancelled
  ASSERT_EQ(dialogs_.ShownDialogs().size(), 1u);
  const auto& saveAs = dialogs_.ShownDialogs()[0];
  EXPECT_EQ(saveAs.Kind, FileDialogKind::Save);
  EXPECT_EQ(saveAs.Dialog.Title, "Save As");
  EXPECT_EQ(saveAs.Dialog.Flags, 0x806u);
  EXPECT_EQ(saveAs.Dialog.InitialFolder, temp_.File("TRNFiles")) << "filter files first";
  EXPECT_TRUE(window->IsDirty);
  EXPECT_EQ(Caption(), "KOVA File Viewer");

  // Closing asks; Yes with a cancelled Save As saved nothing, so the window stays.
  messages_.QueueAnswer(Answer::Yes);
  // The save question was answered Yes, but the document still has no name, so the close goes
  // through Save As and is cancelled there. Letting the window go at this point would lose the
  // typed text.
  EXPECT_FALSE(CloseWindow());
  EXPECT_EQ(dialogs_.ShownDialogs().size(), 2u);
  EXPECT_TRUE(window->IsDirty);

  // One close uses both scripts: the message is answered first, and its Yes leads to the dialog
  // that takes the file name.
  messages_.QueueAnswer(Answer::Yes);
  dialogs_.QueueAnswer(File("TRNFiles/codes.TRN"));
  EXPECT_TRUE(CloseWindow());
  EXPECT_EQ(test::ReadBytes(File("TRNFiles/codes.TRN")), "CODE:IP=IRON PIN\r\n");
}

// The main window lists filter files by their extension: a filter file saved
// under a bare name takes it, and a name with an extension of its own keeps it.
// Other documents keep the name as given.
TEST_F(FrmTextEditorTest, AFilterFileSavedWithoutAnExtensionTakesTrn) {
  // This folder has a dot in its name. For "old.filters/codes" the extension has to be looked for
  // in the last part of the path only; searching the whole path would find ".filters" and leave
  // the file without TRN.
  fs::create_directories(File("old.filters"));
  struct Case {
    const char* label;
    const char* given;
    const char* saved;
  };
  const Case cases[] = {
      {kTrn, "TRNFiles/codes", "TRNFiles/codes.TRN"},
      {kTrn, "old.filters/codes", "old.filters/codes.TRN"},
      {kTrn, "TRNFiles/codes.txt", "TRNFiles/codes.txt"},
      {kTrn, "TRNFiles/edits.trn", "TRNFiles/edits.trn"},
      {kPac, "copy", "copy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    frmTextEditor* window = Open();
    window->Show_New(c.label);
    Type("CD:TREE CD:OAK\n");
    dialogs_.QueueAnswer(File(c.given));
    window->mnuFileSaveAs->trigger();
    // The labels are C strings, and comparing them with == would compare addresses, so one side is
    // made a std::string.
    const bool filter = std::string(c.label) == kTrn;
    EXPECT_EQ(dialogs_.ShownDialogs().back().Dialog.DefaultExtension, filter ? "TRN" : "")
        << "the dialog asks before replacing the file that is written";
    EXPECT_EQ(test::ReadBytes(File(c.saved)), "CD:TREE CD:OAK\r\n");
    // Where the extension was added, nothing may be left under the bare name: the text is written
    // once, to the completed name.
    if (std::string(c.given) != c.saved) {
      EXPECT_FALSE(fs::exists(File(c.given)));
    }
    EXPECT_EQ(window->DocumentPath, File(c.saved));
    EXPECT_EQ(window->TextBox().FileName(), File(c.saved));
    EXPECT_EQ(Caption(), "KOVA Text Editor - " + File(c.saved));
    EXPECT_FALSE(window->IsDirty);

    // Save writes to the same file again.
    window->TextBox().SetSel(0, 0);
    Type("X");
    window->mnuFileSave->trigger();
    EXPECT_EQ(test::ReadBytes(File(c.saved)).front(), 'X');
    EXPECT_TRUE(CloseWindow());
  }
  EXPECT_TRUE(messages_.Shown().empty());
}

TEST_F(FrmTextEditorTest, FileMenuNewOpenSaveAsAndClose) {
  frmTextEditor* window = Open();
  window->Show_TextEditor(File("route9.pac"), kPac, 2);

  // The document was just loaded and has no change, so New asks nothing. It clears the path too,
  // so the old file is no longer the one this window would save to.
  window->mnuFileNew->trigger();
  EXPECT_EQ(Caption(), "KOVA Text Editor");
  EXPECT_EQ(Text(), "");
  EXPECT_EQ(window->DocumentPath, "");
  EXPECT_FALSE(window->IsDirty);

  dialogs_.QueueAnswer(File("route9.pac"));
  window->mnuFileOpen->trigger();
  const auto& open = dialogs_.ShownDialogs().back();
  EXPECT_EQ(open.Kind, FileDialogKind::Open);
  EXPECT_EQ(open.Dialog.Title, "Open");
  EXPECT_EQ(open.Dialog.Flags, 0x1804u);
  EXPECT_EQ(open.Dialog.InitialFolder, "") << "no particular folder";
  EXPECT_EQ(open.Dialog.Filter, "KOVA Points and Chains Files (*.PAC)|*.PAC");
  EXPECT_EQ(window->DocumentPath, File("route9.pac"));
  EXPECT_EQ(Text(), TextEditor_TO_BoxText(fixture_));
  EXPECT_EQ(Caption(), "KOVA Text Editor") << "Open leaves the caption";

  // Open has put the caret back at the start, so the line lands before the file's text and the
  // copy reads "PN:1", CR LF, then the fixture.
  Type("PN:1\n");
  dialogs_.QueueAnswer(File("copy.pac"));
  window->mnuFileSaveAs->trigger();
  EXPECT_EQ(dialogs_.ShownDialogs().back().Dialog.InitialFolder, "");
  EXPECT_EQ(Caption(), "KOVA Text Editor - " + File("copy.pac"));
  EXPECT_EQ(window->DocumentPath, File("copy.pac"));
  EXPECT_EQ(window->TextBox().FileName(), File("copy.pac"));
  EXPECT_EQ(test::ReadBytes(File("copy.pac")), "PN:1\r\n" + fixture_);
  EXPECT_EQ(test::ReadBytes(File("route9.pac")), fixture_);
  EXPECT_FALSE(window->IsDirty);

  // Open with a change asks first; a cancelled dialog changes nothing.
  window->TextBox().SetSel(0, 0);
  Type("Z");
  // Two steps run from one answer: No declines to save the Z, and the dialog, with no answer
  // queued, counts as cancelled. The window must keep both its path and the Z.
  messages_.QueueAnswer(Answer::No);
  window->mnuFileOpen->trigger();
  EXPECT_EQ(window->DocumentPath, File("copy.pac"));
  EXPECT_EQ(Text().substr(0, 2), "ZP");

  // A file gone between the dialog and the load is not taken as the document,
  // so Save cannot write this text over it.
  dialogs_.QueueAnswer(File("vanished.pac"));
  // The cancelled open left the document changed, so the question comes again and needs another
  // answer.
  messages_.QueueAnswer(Answer::No);
  window->mnuFileOpen->trigger();
  EXPECT_EQ(messages_.Shown().back().text,
            "The file '" + File("vanished.pac") + "' doesn't exist.");
  EXPECT_EQ(window->DocumentPath, File("copy.pac"));

  // A Save As that cannot write keeps the document's name and its changes.
  dialogs_.QueueAnswer(File("no folder/copy.pac"));
  // The folder "no folder" does not exist, so the write fails. Had the path been taken over before
  // the write succeeded, the next Save would aim at a file that was never made.
  window->mnuFileSaveAs->trigger();
  EXPECT_EQ(messages_.Shown().back().text,
            "Can not write the file '" + File("no folder/copy.pac") + "'.");
  EXPECT_EQ(window->DocumentPath, File("copy.pac"));
  EXPECT_TRUE(window->IsDirty);

  messages_.QueueAnswer(Answer::No);
  // Close empties the document and keeps the window, while Exit below closes the window itself.
  // The failed Save As left the change unsaved, which is why Close asks; Exit then finds nothing
  // to save.
  window->mnuFileClose->trigger();
  EXPECT_EQ(Text(), "");
  EXPECT_EQ(window->DocumentPath, "");
  EXPECT_FALSE(window->IsDirty);
  window->mnuFileExit->trigger();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window_.isNull());
}

// The captions name the document as the file system does (UTF-8 here): a name
// with accents shows as itself, in the viewer and after Save As.
TEST_F(FrmTextEditorTest, CaptionsNameTheFileAsTheFileSystemDoes) {
  const std::string viewed = File("Données.pac");
  const std::string saved = File("CAFÉ α.pac");
  test::WriteBytes(viewed, fixture_);
  frmTextEditor* window = Open();
  window->Show_TextEditor(viewed, kPac, 2);
  // toStdString gives UTF-8, which can be compared byte for byte with the path. The Greek letter
  // in the second name has no place in Windows-1252, so a caption that passed through that code
  // page could not show it.
  EXPECT_EQ(window->windowTitle().toStdString(), "KOVA File Viewer - " + viewed);
  EXPECT_EQ(Text(), TextEditor_TO_BoxText(fixture_));

  dialogs_.QueueAnswer(saved);
  window->mnuFileSaveAs->trigger();
  EXPECT_EQ(window->windowTitle().toStdString(), "KOVA Text Editor - " + saved);
  EXPECT_EQ(test::ReadBytes(saved), fixture_);
}

TEST_F(FrmTextEditorTest, EditMenuCommands) {
  frmTextEditor* window = Open();
  window->Show_TextEditor(File("route9.pac"), kTrn, 2);
  platform::RichTextBox& box = window->TextBox();

  box.SetSel(0, 3);
  window->mnuEditCut->trigger();
  EXPECT_EQ(clipboard_.GetText(), "PR:");
  EXPECT_TRUE(window->IsDirty);
  // Cleared by hand so that the next check shows Paste marking the document itself, not the mark
  // left over from Cut.
  window->IsDirty = false;
  // The caret is still where the cut was made, so pasting "PR:" back restores the whole text.
  window->mnuEditPaste->trigger();
  EXPECT_EQ(Text(), TextEditor_TO_BoxText(fixture_));
  EXPECT_TRUE(window->IsDirty);
  box.SetSel(0, 2);
  window->mnuEditCopy->trigger();
  EXPECT_EQ(clipboard_.GetText(), "PR");
  window->mnuEditSelectAll->trigger();
  EXPECT_EQ(box.SelLength(), box.TextLength());
  // Clear removes the selection, so the empty text depends on the Select All just before it.
  window->mnuEditClear->trigger();
  EXPECT_EQ(Text(), "");

  // The right button pops up the Edit menu.
  window->rtbTextEditor_MouseDown(QPoint(5, 5));
  EXPECT_TRUE(window->mnuEdit->isVisible());
  // The menu is a popup and would otherwise stay open when the window is deleted.
  window->mnuEdit->hide();
}

TEST_F(FrmTextEditorTest, ViewerSwitchesLayoutsWithoutAskingAndFindsReadOnly) {
  frmTextEditor* window = Open();
  window->Show_TextEditor(File("route9.pac"), kPac, 1);
  window->mnuViewRecord->trigger();
  EXPECT_TRUE(window->mnuViewRecord->isChecked());
  EXPECT_FALSE(window->mnuViewList->isChecked());
  // The 26 characters are the 19 of the first line, its line end and "AC:PR " with a space. The
  // space tells the layouts apart: the list layout ends the line after AC:PR, the record layout
  // goes on with the record's next field.
  EXPECT_EQ(Text().substr(0, 26), "PR:Route 9 Widening\nAC:PR ");
  EXPECT_FALSE(window->IsDirty);
  EXPECT_TRUE(window->rtbTextEditor->isReadOnly()) << "the lock stays";
  // Triggering a checkable action turns its mark off unless an exclusive group holds it, so
  // choosing the layout already shown must still leave the mark on. The same is tried with List
  // further down.
  window->mnuViewRecord->trigger();  // already shown: nothing changes
  EXPECT_TRUE(window->mnuViewRecord->isChecked());

  window->mnuEditFind->trigger();
  frmFindReplace* find = window->findChild<frmFindReplace*>();
  ASSERT_NE(find, nullptr);
  EXPECT_FALSE(find->cmdFRShowReplace->isEnabled()) << "a viewer's text is not replaced";

  window->mnuViewList->trigger();
  EXPECT_TRUE(window->mnuViewList->isChecked());
  EXPECT_FALSE(window->mnuViewRecord->isChecked());
  EXPECT_EQ(Text(), TextEditor_TO_BoxText(fixture_));
  EXPECT_TRUE(window->rtbTextEditor->isReadOnly());
  EXPECT_FALSE(window->IsDirty);
  window->mnuViewList->trigger();
  EXPECT_TRUE(window->mnuViewList->isChecked());

  EXPECT_TRUE(CloseWindow()) << "asks nothing";
  EXPECT_TRUE(messages_.Shown().empty());
  EXPECT_EQ(test::ReadBytes(File("route9.pac")), fixture_);
  // The two entries are the TRNFiles folder and route9.pac, both made by SetUp. A scratch file
  // left by the layout switches would make it three.
  EXPECT_EQ(std::distance(fs::directory_iterator(temp_.Path()), fs::directory_iterator()), 2)
      << "no scratch file beside the shown file";
}

// Many lines and a chain that wraps: the layouts give back every byte, and the
// status bar counts lines, however the box holds them.
TEST_F(FrmTextEditorTest, ALargeFileComesBackWholeFromTheRecordLayout) {
  std::string bytes = "PR:Big Survey\r\nAC:PR\r\n";
  std::string chain;
  // Each point adds five lines. The chain takes 15 point numbers to a line: i = 0 starts it with
  // "PL:", i = 15 ends that line and starts "PL:1015", and the others add a comma and their
  // number. That gives ten PL lines.
  for (int i = 0; i < 150; ++i) {
    const std::string n = std::to_string(1000 + i);
    bytes += "AC:OS\r\nPN:" + n + "\r\nYC:2045123.4567\r\nXC:6012345.6789\r\nPD:IRON PIN\r\n";
    chain += (i % 15 == 0 ? (i == 0 ? "PL:" : "\r\nPL:") : ",") + n;
  }
  bytes += "AC:CH\r\n" + chain + "\r\nEG:END\r\n";
  test::WriteBytes(File("big.pac"), bytes);

  frmTextEditor* window = Open();
  window->Show_TextEditor(File("big.pac"), kPac, 1);
  window->mnuViewRecord->trigger();
  // Makes sure the text really changed, since the comparison after List would also pass if neither
  // command did anything.
  EXPECT_NE(Text(), TextEditor_TO_BoxText(bytes));
  window->mnuViewList->trigger();
  EXPECT_EQ(Text(), TextEditor_TO_BoxText(bytes));

  window->TextBox().SetSel(window->TextBox().LineIndex(700) + 3, 0);
  EXPECT_EQ(window->sbrTextEditorPanel("Line")->text(), "Line Number: 701");
  EXPECT_EQ(window->sbrTextEditorPanel("Column")->text(), "Column Number: 4");
  EXPECT_TRUE(CloseWindow());
}

TEST_F(FrmTextEditorTest, AnEditableWindowKeepsItsEditsAcrossLayouts) {
  frmTextEditor* window = Open();
  window->Show_TextEditor(File("route9.pac"), kPac, 2);
  Type("AC:OS\n");
  window->mnuViewRecord->trigger();
  window->mnuViewList->trigger();
  // The layouts replace the text of the box, so the lock and the changed mark could be lost on the
  // way. Here the window must come out unlocked and still marked as changed.
  EXPECT_FALSE(window->rtbTextEditor->isReadOnly());
  EXPECT_TRUE(window->IsDirty) << "the edit is not saved yet";
  EXPECT_EQ(Text(), "AC:OS\n" + TextEditor_TO_BoxText(fixture_));
  messages_.QueueAnswer(Answer::Yes);
  EXPECT_TRUE(CloseWindow());
  EXPECT_EQ(messages_.Shown().back().text, kSavePrompt);
  EXPECT_EQ(test::ReadBytes(File("route9.pac")), "AC:OS\r\n" + fixture_);
}

// A re-lay changes no record: an unedited window stays unchanged, whatever
// layouts it went through, and closes without the save question.
TEST_F(FrmTextEditorTest, AnUneditedWindowStaysUnchangedAcrossLayouts) {
  struct Case {
    int mode;
    std::vector<const char*> layouts;
  };
  const Case cases[] = {
      {2, {"Record"}},
      {2, {"Record", "List"}},
      {2, {"Record", "List", "Record"}},
      {1, {"Record", "List"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    frmTextEditor* window = Open();
    window->Show_TextEditor(File("route9.pac"), kPac, c.mode);
    for (const char* layout : c.layouts) {
      (std::string(layout) == "Record" ? window->mnuViewRecord : window->mnuViewList)->trigger();
      // Checked after each switch, as a mark set by one layout and cleared by the next would not
      // show at the end.
      EXPECT_FALSE(window->IsDirty) << layout;
    }
    window->mnuFileExit->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window_.isNull());
    // No answer was queued, so a save question would be an error in itself; the empty list shows
    // that Exit went straight through.
    EXPECT_TRUE(messages_.Shown().empty());
    EXPECT_EQ(test::ReadBytes(File("route9.pac")), fixture_);
  }
}

// Saved while the record layout is shown, a file is written in the list layout
// that View > List gives back, the layout its readers take.
TEST_F(FrmTextEditorTest, SavingInTheRecordLayoutWritesTheListLayout) {
  frmTextEditor* window = Open();
  window->Show_TextEditor(File("route9.pac"), kPac, 2);
  window->mnuViewRecord->trigger();
  // This is typed in the record layout's own form, with two spaces between fields. The save has to
  // split it, so it reaches the file as the two lines "AC:OS" and "PN:7".
  Type("AC:OS  PN:7\n");
  EXPECT_TRUE(window->IsDirty);
  window->mnuFileSave->trigger();
  EXPECT_FALSE(window->IsDirty);
  EXPECT_TRUE(window->mnuViewRecord->isChecked()) << "the window keeps its layout";
  const std::string saved = test::ReadBytes(File("route9.pac"));
  EXPECT_EQ(saved, "AC:OS\r\nPN:7\r\n" + fixture_);
  // Switching after the save must neither mark the document as changed nor give a text other than
  // the one on disk.
  window->mnuViewList->trigger();
  EXPECT_FALSE(window->IsDirty);
  EXPECT_EQ(TextEditor_TO_FileText(Text()), saved);
  EXPECT_TRUE(CloseWindow());
}

// What a person does: open a survey file, switch layouts, find, replace, save
// and print it (to a PDF file, read back with poppler's pdftotext).
TEST_F(FrmTextEditorTest, OpenSwitchFindReplaceSaveAndPrint) {
  const std::string pdf = File("route9.pdf");
  platform::qt::QtPrinting printer(pdf);
  platform::ScopedPrinting usePrinter(printer);

  frmTextEditor* window = Open();
  window->Show_TextEditor(File("route9.pac"), kPac, 2);

  window->mnuViewRecord->trigger();
  EXPECT_NE(Text().find("AC:PD  PN:101  YY:2045200.1234"), std::string::npos);

  window->mnuEditFind->trigger();
  frmFindReplace* find = window->findChild<frmFindReplace*>();
  ASSERT_NE(find, nullptr);
  // Match Case is left off, so the lower-case text finds "PN:101".
  find->txtFRFind->setText("pn:101");
  find->cmdFRFind->click();
  EXPECT_EQ(window->TextBox().SelText(), "PN:101");
  EXPECT_EQ(Panel("Line"), "Line Number: 6");
  find->cmdFRCancel->click();

  window->mnuViewList->trigger();
  window->mnuEditReplace->trigger();
  frmFindReplace* replace = nullptr;
  // The Find dialog was cancelled but may still be a child of the window, and findChild could
  // return it. The visible dialog is the one that Replace has just opened.
  for (frmFindReplace* dialog : window->findChildren<frmFindReplace*>()) {
    if (dialog->isVisible()) replace = dialog;
  }
  ASSERT_NE(replace, nullptr);
  EXPECT_EQ(replace->windowTitle(), "Replace");
  replace->txtFRFind->setText("FE:FC");
  replace->txtFRReplace->setText("FE:FN");
  replace->chkFRMatchCase->setChecked(true);
  replace->cmdFRReplaceAll->click();
  EXPECT_EQ(messages_.Shown().back().text, "Replaced 'FE:FC' with 'FE:FN' 2 time(s).");
  EXPECT_TRUE(window->IsDirty);

  window->mnuFileSave->trigger();
  EXPECT_FALSE(window->IsDirty);
  EXPECT_EQ(Caption(), "KOVA Text Editor - " + File("route9.pac"));
  std::string expected = fixture_;
  // Builds the expected file by the same replacement. The search can start from the beginning each
  // time, because "FE:FN" does not contain "FE:FC" and the loop runs out of matches.
  for (std::size_t at; (at = expected.find("FE:FC")) != std::string::npos;) {
    expected.replace(at, 5, "FE:FN");
  }
  EXPECT_EQ(test::ReadBytes(File("route9.pac")), expected);

  window->mnuFilePrint->trigger();
  ASSERT_TRUE(platform::FileExists(pdf));
  std::string printed;
  // The path is in single quotes for the shell. If the pipe cannot be opened, printed stays empty
  // and the first search below fails, so a missing tool does not pass unnoticed.
  if (FILE* pipe = ::popen(("pdftotext -layout '" + pdf + "' -").c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
      printed.append(buffer, n);
    }
    ::pclose(pipe);
  }
  EXPECT_NE(printed.find("PR:Route 9 Widening"), std::string::npos) << printed;
  EXPECT_NE(printed.find("FE:FN"), std::string::npos);
  EXPECT_EQ(printed.find("FE:FC"), std::string::npos);
  EXPECT_NE(printed.find("CP:03/14/2024 9:05:12"), std::string::npos);
  // The one message is the count of replacements from above; a printing failure would add a
  // second.
  EXPECT_TRUE(messages_.Shown().size() == 1u) << "no failure shown";
  EXPECT_TRUE(CloseWindow());
}

// The program's own KML is UTF-8 and says so: the viewer shows its characters,
// those beyond Windows-1252 too; Find and Replace work on them; an unchanged
// file is saved back byte for byte and an edited one as UTF-8.
TEST_F(FrmTextEditorTest, AUtf8FileIsShownDecodedFoundInAndSavedAsUtf8) {
  // Some strings are split before a "d" because a hexadecimal escape takes in every hex digit that
  // follows: "\xB3d" would be read as one escape.
  const std::string kml =
      "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?>\r\n"
      "<name>J. M\xC3\xBCller</name>\r\n<description>\xC5\x81\xC3\xB3" "d\xC5\xBA "
      "\xF0\x9F\x93\x8D \xE2\x86\x92 M\xC3\xBCller</description>\r\n";
  test::WriteBytes(File("points.kml"), kml);
  frmTextEditor* window = Open();
  window->Show_TextEditor(File("points.kml"), "KML Files (*.KML)", 1);
  const QString shown = window->rtbTextEditor->toPlainText();
  EXPECT_TRUE(shown.contains(QString::fromUtf8("<name>J. M\xC3\xBCller</name>")));
  EXPECT_TRUE(shown.contains(
      QString::fromUtf8("\xC5\x81\xC3\xB3" "d\xC5\xBA \xF0\x9F\x93\x8D \xE2\x86\x92 M")));
  // The byte C3 read as Windows-1252 shows as the character U+00C3, so finding that character
  // would mean the file was not decoded as UTF-8.
  EXPECT_FALSE(shown.contains(QString::fromUtf8("\xC3\x83")));

  // Find selects what it found, after a character of two units too.
  window->mnuEditFind->trigger();
  frmFindReplace* find = window->findChild<frmFindReplace*>();
  ASSERT_NE(find, nullptr);
  find->txtFRFind->setText(QString::fromUtf8("m\xC3\xBCller"));
  find->cmdFRFind->click();
  find->cmdFRFind->click();
  EXPECT_EQ(window->rtbTextEditor->textCursor().selectedText(), QString::fromUtf8("M\xC3\xBCller"));
  EXPECT_EQ(Panel("Line"), "Line Number: 3");
  find->cmdFRCancel->click();

  dialogs_.QueueAnswer(File("copy.kml"));
  window->mnuFileSaveAs->trigger();
  EXPECT_EQ(test::ReadBytes(File("copy.kml")), kml);
  EXPECT_TRUE(CloseWindow());

  // Edited: every character kept, as UTF-8.
  window = Open();
  window->Show_TextEditor(File("points.kml"), "KML Files (*.KML)", 2);
  window->mnuEditReplace->trigger();
  frmFindReplace* replace = window->findChild<frmFindReplace*>();
  ASSERT_NE(replace, nullptr);
  replace->txtFRFind->setText(QString::fromUtf8("M\xC3\xBCller"));
  replace->txtFRReplace->setText(QString::fromUtf8("M\xC3\xBCller-L\xC3\xBC" "denscheid"));
  replace->cmdFRReplaceAll->click();
  // Message texts are held in Windows-1252, so the name has the single byte FC here and the two
  // bytes C3 BC in the file.
  EXPECT_EQ(messages_.Shown().back().text,
            "Replaced 'M\xFCller' with 'M\xFCller-L\xFC" "denscheid' 2 time(s).");
  window->mnuFileSave->trigger();
  std::string expected = kml;
  for (std::size_t at = 0; (at = expected.find("M\xC3\xBCller", at)) != std::string::npos;) {
    // The name is 7 bytes long, as its accented letter takes two. The insertion goes right after
    // it, and the search then moves on by 7; without that step it would find the same name again
    // without end.
    expected.insert(at + 7, "-L\xC3\xBC" "denscheid");
    at += 7;
  }
  EXPECT_EQ(test::ReadBytes(File("points.kml")), expected);
  EXPECT_TRUE(CloseWindow());
}

// The list and record layouts of a tagged file that is UTF-8 re-lay its
// characters, none lost to Windows-1252.  The record layout leaves out the
// declaration, as every line without a record, so what it saves is read as
// Windows-1252 from then on, and written so.
TEST_F(FrmTextEditorTest, TheLayoutsOfAUtf8FileKeepItsCharacters) {
  const std::string bytes =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\nPR:\xC5\x81\xC3\xB3" "d\xC5\xBA\r\nAC:PR\r\n"
      "AC:PD\r\nPN:1\r\nPD:Stra\xC3\x9F" "e \xE2\x86\x92 \xC5\x81\xC3\xB3" "d\xC5\xBA\r\n";
  test::WriteBytes(File("lodz.pac"), bytes);
  frmTextEditor* window = Open();
  window->Show_TextEditor(File("lodz.pac"), kPac, 2);
  window->mnuViewRecord->trigger();
  const QString record = window->rtbTextEditor->toPlainText();
  // The record's three lines are joined by two spaces, and characters outside Windows-1252 must
  // survive the joining. The check after List looks for the same text on a line of its own again.
  EXPECT_TRUE(record.contains(QString::fromUtf8(
      "AC:PD  PN:1  PD:Stra\xC3\x9F" "e \xE2\x86\x92 \xC5\x81\xC3\xB3" "d\xC5\xBA")))
      << FromQString(record);
  window->mnuViewList->trigger();
  EXPECT_TRUE(window->rtbTextEditor->toPlainText().contains(
      QString::fromUtf8("PD:Stra\xC3\x9F" "e \xE2\x86\x92 \xC5\x81\xC3\xB3" "d\xC5\xBA\n")));
  window->mnuViewRecord->trigger();
  Type("AC:OS  PN:7\n");
  window->mnuFileSave->trigger();
  // Windows-1252 has the accented o (F3) and the sharp s (DF), so these become single bytes. The
  // barred L, the accented z and the arrow have no place in it and become question marks.
  EXPECT_EQ(test::ReadBytes(File("lodz.pac")),
            "AC:OS\r\nPN:7\r\nPR:?\xF3" "d?\r\nAC:PR\r\nAC:PD\r\nPN:1\r\nPD:Stra\xDF" "e ? ?\xF3" "d?\r\n");
  EXPECT_TRUE(CloseWindow());
}

}  // namespace
}  // namespace marquill
