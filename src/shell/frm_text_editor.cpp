/*
 * Shows one plain-text document in a window and moves it between the disk and the text box. The
 * menu handlers work on the box through box_, and DocumentPath, IsDirty and recordLayout_ have to
 * stay in step with what it shows. The box's change signal sets IsDirty whoever changed the text,
 * so code that fills the box resets or restores the flag afterwards. Commands that replace or
 * discard the text first ask CHECK_SaveChanges and stop when it returns false.
 */
#include "shell/frm_text_editor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QPointer>

#include "model/text_ops.h"
#include "platform/memory.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/qt/form_design.h"
#include "platform/qt/qt_text.h"
#include "shell/catalogue.h"
#include "shell/frm_find_replace.h"
#include "shell/print.h"
#include "shell/text_editor.h"

namespace marquill {

namespace {

using platform::qt::ToQString;
using platform::qt::TwipsToPixels;

constexpr const char* kViewerCaption = "KOVA File Viewer";
constexpr const char* kEditorCaption = "KOVA Text Editor";
// SAVE_FileAs compares the dialog's filter with this whole string to recognise a filter document,
// so the two must match character for character.
constexpr const char* kFilterFileFilter = "Translation/Filter Files (*.TRN)|*.TRN";
constexpr const char* kFilterFileExtension = "TRN";
// The design's client area, and the box's right margin: 81 characters of 120
// twips, where its lines wrap.
constexpr int kClientWidth = 5880;
constexpr int kClientHeight = 4110;
// 81 * 120 = 9720 twips, or 6.75 inches. That is wider than the 5880 twips of the client area, so
// a long line reaches past the right edge of a window at its design size.
constexpr int kWrapWidth = 81 * 120;
// One inch on every side of the printed page.
constexpr int kPrintMargin = 1440;
constexpr std::uint32_t kOpenFlags =
    platform::kDialogFileMustExist | platform::kDialogPathMustExist | platform::kDialogHideReadOnly;
// Save leaves out the must-exist flag, since a new name is a valid answer, and asks before
// replacing a file instead.
constexpr std::uint32_t kSaveFlags = platform::kDialogOverwritePrompt |
                                     platform::kDialogHideReadOnly | platform::kDialogPathMustExist;

QAction* MenuItem(QMenu* menu, const char* caption) {
  return menu->addAction(QString::fromUtf8(caption));
}

}  // namespace

// rtbTextEditor is declared before box_ in the class, so the widget exists when box_ wraps it.
// Form_Load runs last because it writes to the status panels built here.
frmTextEditor::frmTextEditor(QWidget* owner)
    : QMainWindow(owner), rtbTextEditor(new QTextEdit(this)), box_(rtbTextEditor) {
  setFont(platform::qt::DesignFont());
  setWindowTitle(kViewerCaption);
  rtbTextEditor->setFont(platform::qt::DesignFont());
  // Formatted text from the clipboard comes in as plain text, which keeps the document plain.
  rtbTextEditor->setAcceptRichText(false);
  // Qt then sends customContextMenuRequested instead of showing its own menu, and the handler
  // connected below pops up the Edit menu.
  rtbTextEditor->setContextMenuPolicy(Qt::CustomContextMenu);
  setCentralWidget(rtbTextEditor);

  sbrTextEditor = new QStatusBar(this);
  for (const char* key : {"Line", "Column"}) {
    auto* panel = new QLabel(sbrTextEditor);
    // The object name is the key that sbrTextEditorPanel searches by.
    panel->setObjectName(key);
    sbrTextEditor->addWidget(panel, 1);
  }
  sbrTextEditorPanel("Line")->setText("Line Number: ");
  sbrTextEditorPanel("Column")->setText("Column Number: ");
  setStatusBar(sbrTextEditor);

  mnuFile = menuBar()->addMenu("&File");
  mnuFileNew = MenuItem(mnuFile, "&New");
  mnuFileOpen = MenuItem(mnuFile, "&Open");
  mnuFileClose = MenuItem(mnuFile, "&Close");
  mnuFileDash1 = mnuFile->addSeparator();
  mnuFileSave = MenuItem(mnuFile, "&Save");
  mnuFileSaveAs = MenuItem(mnuFile, "Save &As");
  mnuFileDash2 = mnuFile->addSeparator();
  mnuFilePrint = MenuItem(mnuFile, "&Print");
  mnuFileDash3 = mnuFile->addSeparator();
  mnuFileExit = MenuItem(mnuFile, "E&xit");

  mnuEdit = menuBar()->addMenu("&Edit");
  mnuEditCut = MenuItem(mnuEdit, "Cu&t");
  mnuEditCopy = MenuItem(mnuEdit, "&Copy");
  mnuEditPaste = MenuItem(mnuEdit, "&Paste");
  mnuEditDash1 = mnuEdit->addSeparator();
  mnuEditClear = MenuItem(mnuEdit, "Cle&ar");
  mnuEditSelectAll = MenuItem(mnuEdit, "&Select All");
  mnuEditDash2 = mnuEdit->addSeparator();
  mnuEditFind = MenuItem(mnuEdit, "&Find");
  mnuEditReplace = MenuItem(mnuEdit, "&Replace");

  mnuView = menuBar()->addMenu("&View");
  mnuViewList = MenuItem(mnuView, "&List");
  mnuViewRecord = MenuItem(mnuView, "&Record");
  mnuViewList->setCheckable(true);
  mnuViewRecord->setCheckable(true);
  // Agrees with recordLayout_, which starts false.
  mnuViewList->setChecked(true);

  const std::pair<QAction*, void (frmTextEditor::*)()> handlers[] = {
      {mnuFileNew, &frmTextEditor::mnuFileNew_Click},
      {mnuFileOpen, &frmTextEditor::mnuFileOpen_Click},
      {mnuFileClose, &frmTextEditor::mnuFileClose_Click},
      {mnuFileSave, &frmTextEditor::mnuFileSave_Click},
      {mnuFileSaveAs, &frmTextEditor::mnuFileSaveAs_Click},
      {mnuFilePrint, &frmTextEditor::mnuFilePrint_Click},
      {mnuFileExit, &frmTextEditor::mnuFileExit_Click},
      {mnuEditCut, &frmTextEditor::mnuEditCut_Click},
      {mnuEditCopy, &frmTextEditor::mnuEditCopy_Click},
      {mnuEditPaste, &frmTextEditor::mnuEditPaste_Click},
      {mnuEditClear, &frmTextEditor::mnuEditClear_Click},
      {mnuEditSelectAll, &frmTextEditor::mnuEditSelectAll_Click},
      {mnuEditFind, &frmTextEditor::mnuEditFind_Click},
      {mnuEditReplace, &frmTextEditor::mnuEditReplace_Click},
      {mnuViewList, &frmTextEditor::mnuViewList_Click},
      {mnuViewRecord, &frmTextEditor::mnuViewRecord_Click},
  };
  for (const auto& [action, handler] : handlers) {
    // The lambda takes its own copy of the handler pointer, because the connection outlives the
    // loop variable.
    connect(action, &QAction::triggered, this, [this, handler = handler] { (this->*handler)(); });
  }
  connect(rtbTextEditor, &QTextEdit::textChanged, this, [this] { rtbTextEditor_Change(); });
  // Both signals are needed: the caret can move with nothing selected, and a selection can be
  // dropped without the caret moving.
  connect(rtbTextEditor, &QTextEdit::cursorPositionChanged, this,
          [this] { rtbTextEditor_SelChange(); });
  connect(rtbTextEditor, &QTextEdit::selectionChanged, this, [this] { rtbTextEditor_SelChange(); });
  connect(rtbTextEditor, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& position) { rtbTextEditor_MouseDown(position); });

  // The design height counts no menu bar, so the bar's height is added to keep the area below it
  // at full size.
  resize(platform::qt::TwipsSize(kClientWidth, kClientHeight) +
         QSize(0, menuBar()->sizeHint().height()));
  Form_Load();
}

frmTextEditor::~frmTextEditor() {
  // The box's signals must not reach this window's handlers once its members
  // are gone, while Qt deletes the box.
  disconnect(rtbTextEditor, nullptr, this, nullptr);
}

// The window deletes itself on closing, so a caller that needs it for longer than the set-up has
// to watch for that, as Batch_SHOW_ReportAndWait does with a QPointer.
frmTextEditor* frmTextEditor::Create(QWidget* owner) {
  auto* window = new frmTextEditor(owner);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->show();
  return window;
}

// The result is null for a key other than the two set in the constructor, so callers pass only
// those.
QLabel* frmTextEditor::sbrTextEditorPanel(std::string_view key) const {
  return sbrTextEditor->findChild<QLabel*>(ToQString(key), Qt::FindDirectChildrenOnly);
}

void frmTextEditor::SetCaption(const std::string& caption) {
  setWindowTitle(ToQString(caption));
}

// The caption and the path are converted apart, because paths have a conversion of their own.
void frmTextEditor::SetCaption(const std::string& caption, const std::string& path) {
  setWindowTitle(ToQString(caption + " - ") + platform::qt::PathToQString(path));
}

void frmTextEditor::Form_Load() {
  DocumentPath.clear();
  // With an empty path the load leaves an empty box.
  TextEditor_LOAD_File(DocumentPath, box_);
  IsDirty = false;
  // In this mode the number set next is a width in pixels; with FixedColumnWidth it would be read
  // as a count of characters.
  rtbTextEditor->setLineWrapMode(QTextEdit::FixedPixelWidth);
  rtbTextEditor->setLineWrapColumnOrWidth(TwipsToPixels(kWrapWidth));
  SHOW_LineColumn();
}

// Meant to run once on a new window: the other modes neither unlock the box nor bring hidden items
// back, so a viewer cannot be turned into an editor by a second call. A viewer keeps Save As,
// Print, Copy, Select All and Find.
void frmTextEditor::Show_TextEditor(const std::string& file, const std::string& label, int mode) {
  if (mode == 1) {
    box_.SetLocked(true);
    for (QAction* item : {mnuEditCut, mnuEditPaste, mnuEditClear, mnuEditReplace, mnuFileNew,
                          mnuFileOpen, mnuFileClose, mnuFileDash1, mnuFileSave}) {
      item->setVisible(false);
    }
    IsReadOnly = true;
  } else {
    IsReadOnly = false;
  }
  cdlTextEditor.Filter = TextEditor_GET_DialogFilter(label);
  // The filter must be set before this test reads it. The menu is hidden through its action, since
  // setVisible on a QMenu acts on the popup and not on its title in the bar.
  mnuView->menuAction()->setVisible(TextEditor_IS_TaggedFileFilter(cdlTextEditor.Filter));
  DocumentPath = file;
  TextEditor_LOAD_File(file, box_);
  SHOW_FileLayout();
  IsDirty = false;
  SetCaption(kViewerCaption, file);
}

// Sets little, because the constructor's Form_Load has already left the box empty, the path clear
// and IsDirty false. With no path the first Save becomes Save As, where the filter decides the
// extension and the folder.
void frmTextEditor::Show_New(const std::string& label) {
  cdlTextEditor.Filter = TextEditor_GET_DialogFilter(label);
  IsReadOnly = false;
}

void frmTextEditor::SHOW_LineColumn() {
  sbrTextEditorPanel("Line")->setText(
      ToQString("Line Number: " + platform::FormatInteger(TextEditor_GET_CaretLine(box_))));
  sbrTextEditorPanel("Column")->setText(
      ToQString("Column Number: " + platform::FormatInteger(TextEditor_GET_CaretColumn(box_))));
}

// A document without a path goes through Save As, and leaving that dialog without a name counts as
// not saved. IsDirty is cleared only after the write succeeded, so a failed save still brings the
// question at closing.
bool frmTextEditor::SAVE_File() {
  if (DocumentPath.empty()) return SAVE_FileAs();
  if (!SaveTo(DocumentPath)) return false;
  IsDirty = false;
  return true;
}

bool frmTextEditor::SaveTo(const std::string& path) {
  // The save's own road: a document too large for the memory left to lay out
  // and write is told of by the file's name, and stays to be saved.
  try {
    // In the record layout the box does not hold the file's own layout, so another routine has to
    // write it. An exception from either one ends as a message and false, which callers treat like
    // any failed write.
    return recordLayout_ ? KOVAFileRoutines_SAVE_ListLayout(path, box_)
                         : TextEditor_SAVE_File(path, box_);
  } catch (...) {
    platform::ReportCaughtException("save the file '" + path + "'");
    return false;
  }
}

bool frmTextEditor::SAVE_FileAs() {
  cdlTextEditor.Title = "Save As";
  cdlTextEditor.Flags = kSaveFlags;
  const bool filterFile = cdlTextEditor.Filter == kFilterFileFilter;
  // A filter file saved without an extension would be missing from the main
  // window's list of filter files; the dialog adds it to the name it asks
  // about before replacing a file, and a name that comes back without one
  // gets it here.
  cdlTextEditor.DefaultExtension = filterFile ? kFilterFileExtension : "";
  cdlTextEditor.InitialFolder = filterFile ? FilterFileFolder() : std::string();
  std::string path = platform::ShowSave(cdlTextEditor);
  if (path.empty()) return false;
  // Any dot in the name counts as an extension: "north" becomes "north.TRN", while "north.txt"
  // stays as it is.
  if (filterFile && GET_FileName(path).find('.') == std::string::npos) {
    path += std::string(".") + kFilterFileExtension;
  }
  // The document takes the new name only once it is written there: a save that
  // fails, or raises, leaves the name of the file that holds it.
  if (!SaveTo(path)) return false;
  DocumentPath = path;
  IsDirty = false;
  // The box now shows that file, as if it had been loaded from it.
  box_.SetFileName(path);
  return true;
}

// An unchanged document passes without a question. Yes hands back SAVE_File's own result, so on a
// new document it leads through the Save As dialog, and leaving that without a name stops the
// command just as Cancel does.
bool frmTextEditor::CHECK_SaveChanges() {
  if (!IsDirty) return true;
  switch (platform::MsgBox("Changes have been made.  Would you like to save them?",
                           platform::Buttons::YesNoCancel)) {
    case platform::Answer::Yes:
      return SAVE_File();
    case platform::Answer::No:
      return true;
    default:
      return false;
  }
}

void frmTextEditor::Form_Unload(bool& cancel) {
  cancel = !CHECK_SaveChanges();
}

// The Exit item and frmTranslate::CloseEditors also come through here by calling close(). Ignoring
// the event makes close() return false, which is how CloseEditors learns that the user wants to
// stay.
void frmTextEditor::closeEvent(QCloseEvent* event) {
  bool cancel = false;
  Form_Unload(cancel);
  if (cancel) {
    event->ignore();
  } else {
    event->accept();
  }
}

void frmTextEditor::mnuFileNew_Click() {
  if (!CHECK_SaveChanges()) return;
  // Without this the next Save would write the new text over the file shown before.
  DocumentPath.clear();
  TextEditor_LOAD_File({}, box_);
  SHOW_FileLayout();
  IsDirty = false;
  box_.SetFocus();
  SetCaption(kEditorCaption);
}

void frmTextEditor::mnuFileOpen_Click() {
  if (!CHECK_SaveChanges()) return;
  cdlTextEditor.Title = "Open";
  cdlTextEditor.Flags = kOpenFlags;
  // The same dialog object serves Save As, whose folder and extension would otherwise carry over.
  cdlTextEditor.InitialFolder.clear();
  cdlTextEditor.DefaultExtension.clear();
  const std::string path = platform::ShowOpen(cdlTextEditor);
  if (path.empty()) return;
  // Save must never write the shown text over a file that was not loaded.
  if (!TextEditor_LOAD_File(path, box_)) return;
  SHOW_FileLayout();
  DocumentPath = path;
  IsDirty = false;
}

// Leaves an empty document without a name in the open window; closing the window itself is left to
// Exit.
void frmTextEditor::mnuFileClose_Click() {
  if (!CHECK_SaveChanges()) return;
  DocumentPath.clear();
  TextEditor_LOAD_File({}, box_);
  SHOW_FileLayout();
  IsDirty = false;
}

void frmTextEditor::mnuFileSave_Click() {
  // DocumentPath is read after the save, because a first save sets it through Save As.
  if (SAVE_File()) SetCaption(kEditorCaption, DocumentPath);
}

void frmTextEditor::mnuFileSaveAs_Click() {
  if (SAVE_FileAs()) SetCaption(kEditorCaption, DocumentPath);
}

void frmTextEditor::mnuFilePrint_Click() {
  PRINT_RichTextBox(box_, kPrintMargin, kPrintMargin, kPrintMargin, kPrintMargin);
}

void frmTextEditor::mnuFileExit_Click() {
  close();
}

void frmTextEditor::mnuEditCut_Click() {
  TextEditor_CUT_Selection(box_);
  // Set without testing whether the text changed; Paste and Clear do the same.
  IsDirty = true;
}

void frmTextEditor::mnuEditCopy_Click() {
  TextEditor_COPY_Selection(box_);
}

void frmTextEditor::mnuEditPaste_Click() {
  TextEditor_PASTE_Clipboard(box_);
  IsDirty = true;
}

void frmTextEditor::mnuEditClear_Click() {
  TextEditor_CLEAR_Selection(box_);
  IsDirty = true;
}

void frmTextEditor::mnuEditSelectAll_Click() {
  TextEditor_SELECT_All(box_);
}

void frmTextEditor::mnuEditFind_Click() {
  frmFindReplace* dialog = FindReplace_SHOW_Find(box_, this);
  // Goes with the Replace item, which Show_TextEditor hides in the viewer.
  if (IsReadOnly) dialog->HideShowReplace();
}

void frmTextEditor::mnuEditReplace_Click() {
  FindReplace_SHOW_Replace(box_, this);
}

// Changes no text, only the record of which layout is shown, so it has to follow each load. A
// recordLayout_ left over from the previous document would make SaveTo choose the wrong routine.
void frmTextEditor::SHOW_FileLayout() {
  recordLayout_ = false;
  layouts_.ViewBaseName.clear();
  mnuViewList->setChecked(true);
  mnuViewRecord->setChecked(false);
}

void frmTextEditor::mnuViewList_Click() {
  // A menu item ticks and unticks itself when chosen; the layout shown decides.
  if (recordLayout_) {
    // A re-lay changes no record: the window stays as changed as it was.
    const bool changed = IsDirty;
    const bool shown = IsReadOnly ? KOVAFileRoutines_SHOW_ListViewLocked(box_, layouts_)
                                  : KOVAFileRoutines_SHOW_ListViewEditable(box_, layouts_);
    // If the layout could not be shown, recordLayout_ stays true and the lines below put the tick
    // back on Record.
    if (shown) recordLayout_ = false;
    IsDirty = changed;
  }
  mnuViewList->setChecked(!recordLayout_);
  mnuViewRecord->setChecked(recordLayout_);
}

// The mirror of mnuViewList_Click. Choosing the layout already shown changes no text and only sets
// the ticks right.
void frmTextEditor::mnuViewRecord_Click() {
  if (!recordLayout_) {
    const bool changed = IsDirty;
    const bool shown = KOVAFileRoutines_SHOW_RecordView(box_, layouts_);
    if (shown) recordLayout_ = true;
    // Filling the box with the new layout may have set the flag through rtbTextEditor_Change.
    IsDirty = changed;
  }
  mnuViewList->setChecked(!recordLayout_);
  mnuViewRecord->setChecked(recordLayout_);
}

void frmTextEditor::rtbTextEditor_Change() {
  IsDirty = true;
}

void frmTextEditor::rtbTextEditor_SelChange() {
  SHOW_LineColumn();
}

void frmTextEditor::rtbTextEditor_MouseDown(const QPoint& position) {
  // popup() wants screen coordinates, and Qt gives a scroll area's menu position relative to the
  // viewport, not to the whole widget.
  mnuEdit->popup(rtbTextEditor->viewport()->mapToGlobal(position));
}

void Batch_SHOW_ReportAndWait(const std::string& file, const std::string& label) {
  constexpr int kViewerMode = 1;
  // The QPointer turns null when the closed window is deleted. As that deletion is deferred, the
  // loop also tests isVisible(), which is false as soon as the window has closed.
  QPointer<frmTextEditor> viewer = frmTextEditor::Create(nullptr);
  viewer->Show_TextEditor(file, label, kViewerMode);
  // No time-out: the batch goes on only once the user has read the report.
  while (viewer && viewer->isVisible()) {
    // Sleeps until an event arrives, so the wait does not keep the processor busy.
    QApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
  }
}

}  // namespace marquill
