#pragma once
// The viewer and editor window: one plain-text document in a text box, with File,
// Edit and View menus, the caret's line and column in the status bar, find and
// replace, printing, and the list and record layouts of tagged survey files.  It
// is a read-only viewer for files a translation wrote, or an editor of filter
// files; every caller opens a window of its own.

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QStatusBar>
#include <QTextEdit>
#include <string>

#include "platform/file_dialogs.h"
#include "platform/qt/qt_rich_text_box.h"
#include "shell/record_list_views.h"

namespace marquill {

class frmTextEditor : public QMainWindow {
  Q_OBJECT

 public:
  explicit frmTextEditor(QWidget* owner = nullptr);
  ~frmTextEditor() override;

  // A new window owned by `owner` (none for a window of its own), shown modeless
  // and deleted when it closes.
  static frmTextEditor* Create(QWidget* owner);

  // --- Controls.
  QTextEdit* rtbTextEditor;
  QStatusBar* sbrTextEditor;
  platform::FileDialog cdlTextEditor;
  QMenu* mnuFile;
  QAction* mnuFileNew;
  QAction* mnuFileOpen;
  QAction* mnuFileClose;
  QAction* mnuFileDash1;
  QAction* mnuFileSave;
  QAction* mnuFileSaveAs;
  QAction* mnuFileDash2;
  QAction* mnuFilePrint;
  QAction* mnuFileDash3;
  QAction* mnuFileExit;
  QMenu* mnuEdit;
  QAction* mnuEditCut;
  QAction* mnuEditCopy;
  QAction* mnuEditPaste;
  QAction* mnuEditDash1;
  QAction* mnuEditClear;
  QAction* mnuEditSelectAll;
  QAction* mnuEditDash2;
  QAction* mnuEditFind;
  QAction* mnuEditReplace;
  QMenu* mnuView;
  QAction* mnuViewList;
  QAction* mnuViewRecord;
  // The status bar's panels by key: "Line" and "Column".
  QLabel* sbrTextEditorPanel(std::string_view key) const;

  // The text box as the engines see it.
  platform::RichTextBox& TextBox() { return box_; }

  // --- State.
  std::string DocumentPath;  // what Save writes to; empty for a new document
  bool IsReadOnly = false;   // the read-only viewer
  bool IsDirty = false;      // changed since loaded or saved

  // --- Public methods.
  // Sets the window up for the file and loads it: mode 1 is the read-only viewer,
  // any other the editor.  The label ("KOVA Control Files (*.CTL)") gives the
  // dialogs' filter and decides whether the View menu is offered.
  void Show_TextEditor(const std::string& file, const std::string& label, int mode);
  // A new, empty, editable document of the label's type.
  void Show_New(const std::string& label);
  void SHOW_LineColumn();
  // Each true when the document was saved.
  bool SAVE_File();
  bool SAVE_FileAs();
  // Offers to save a changed document: true when the command that asked may go
  // on (saved, or the user said No), false when it is to stop (Cancel, or the
  // save did not happen).
  bool CHECK_SaveChanges();

  // --- Event handlers.
  void Form_Load();
  void Form_Unload(bool& cancel);
  void mnuFileNew_Click();
  void mnuFileOpen_Click();
  void mnuFileClose_Click();
  void mnuFileSave_Click();
  void mnuFileSaveAs_Click();
  void mnuFilePrint_Click();
  void mnuFileExit_Click();
  void mnuEditCut_Click();
  void mnuEditCopy_Click();
  void mnuEditPaste_Click();
  void mnuEditClear_Click();
  void mnuEditSelectAll_Click();
  void mnuEditFind_Click();
  void mnuEditReplace_Click();
  void mnuViewList_Click();
  void mnuViewRecord_Click();
  void rtbTextEditor_Change();
  void rtbTextEditor_SelChange();
  // A right-button press at `position` (in the box's viewport) pops up the Edit menu.
  void rtbTextEditor_MouseDown(const QPoint& position);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void SetCaption(const std::string& caption);
  // The caption, " - " and the path, which shows as the file system names it.
  void SetCaption(const std::string& caption, const std::string& path);
  // Writes the document, in the layout shown, to `path`; true when it was
  // written, false after a message naming the file (a lack of memory too).
  bool SaveTo(const std::string& path);
  // After the box took a file's text or was emptied: it shows the list layout,
  // the file's own.
  void SHOW_FileLayout();

  platform::qt::QtRichTextBox box_;
  LayoutScratch layouts_;
  bool recordLayout_ = false;  // which of the View menu's layouts is shown
};

// The batch's report viewer: a read-only viewer of its own (no owner), and a wait
// that lets window events run until the user has closed it.
void Batch_SHOW_ReportAndWait(const std::string& file, const std::string& label);

}  // namespace marquill
