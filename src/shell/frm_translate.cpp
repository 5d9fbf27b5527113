/*
 * Runs the window where the user picks an input type, an output type and an action and starts the
 * translation. The three lists form a chain: selecting an entry empties and refills the next list
 * from the catalogue and selects its first entry, which runs that list's handler in turn, down to
 * the action and its filter file. The catalogue must therefore be loaded before the input list is
 * filled. OK packs the choices into a request for Translate_RUN_Dispatch. Editors opened here are
 * children of this window, and it closes only once each visible one has agreed to close.
 */
#include "shell/frm_translate.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QTabBar>

#include "model/pick_lists.h"
#include "platform/app_info.h"
#include "platform/messages.h"
#include "platform/qt/form_design.h"
#include "platform/qt/qt_text.h"
#include "platform/text_files.h"
#include "shell/catalogue.h"
#include "shell/frm_text_editor.h"

namespace marquill {

namespace {

using platform::Buttons;
using platform::Icon;
using platform::qt::kTwipsPerPixel;
using platform::qt::PathFromQString;
using platform::qt::PathToQString;
using platform::qt::ToQString;

// Compared with the text selected in the type lists, so it must match the catalogue's spelling
// exactly. A side with this type uses no file, and its location box is emptied and switched off.
constexpr const char* kManualEntry = "Coordinate Conversion Manual Entry";
constexpr const char* kFilterFileLabel = "Translation/Filter Files (*.TRN)";

// Editor modes of the text editor window.
constexpr int kViewerMode = 1;
// Show_TextEditor takes any mode but 1 as the editor.
constexpr int kFilterEditMode = 2;

// The design gives this window in pixels at 96 dots an inch.
void PlacePixels(QWidget* control, int left, int top, int width, int height) {
  platform::qt::PlaceTwips(control, left * kTwipsPerPixel, top * kTwipsPerPixel,
                           width * kTwipsPerPixel, height * kTwipsPerPixel);
}

// A control of a tab page, placed as the design places it: from the top left
// corner of the tab control, whose page begins below the tabs.
void PlaceOnPage(QWidget* control, const QPoint& pageOrigin, int left, int top, int width,
                 int height) {
  // With a tab bar 20 pixels high the page origin is (2, 21), so a control designed at (8, 38)
  // lands at (6, 17) on its page.
  PlacePixels(control, left - pageOrigin.x(), top - pageOrigin.y(), width, height);
}

// A location box's path, with the caret at its end.
void SetBoxText(QLineEdit* box, const std::string& path) {
  box->setText(PathToQString(path));
  // The line edit scrolls to its caret, so the file name at the end of a long path is in view.
  box->setCursorPosition(static_cast<int>(box->text().size()));
}

// Keeps empty parts: "A||B" gives "A", "" and "B", and an empty text gives one empty part, so the
// result has at least one entry. LOAD_ComboBoxList removes the blanks afterwards, while Form_Load
// relies on the exact count.
std::vector<std::string> SplitAtBars(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t bar = text.find('|', start);
    parts.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) return parts;
    start = bar + 1;
  }
}

// Selects the entry with exactly this text, which runs the list's handler; false
// when the list has none.
bool SelectExactly(platform::PickList& list, const std::string& text) {
  for (int i = 0; i < list.ListCount(); ++i) {
    if (list.List(i) == text) {
      list.SetListIndex(i);
      return true;
    }
  }
  return false;
}

QComboBox* DropDownList(QWidget* page) {
  auto* combo = new QComboBox(page);
  combo->setEditable(false);
  return combo;
}

}  // namespace

// CustomizeWindowHint drops Qt's default title bar buttons, so only those named here appear and
// there is none to minimise or maximise. The pages start without a parent and pass to the tab
// control in addTab. The constructor fills no list; Form_Load does that.
frmTranslate::frmTranslate(QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint |
                         Qt::MSWindowsFixedSizeDialogHint),
      tabTranslate(new QTabWidget(this)),
      tabInputPage(new QWidget),
      tabOutputPage(new QWidget),
      tabActionPage(new QWidget),
      lblInputType(new QLabel("Type:", tabInputPage)),
      cmbInputType(DropDownList(tabInputPage)),
      lblInputLocation(new QLabel("File Location and Name:", tabInputPage)),
      txtInputLocation(new QLineEdit(tabInputPage)),
      cmdInputBrowse(new QPushButton("&Browse...", tabInputPage)),
      lblOutputType(new QLabel("Type:", tabOutputPage)),
      cmbOutputType(DropDownList(tabOutputPage)),
      lblOutputLocation(new QLabel("File Location and Name:", tabOutputPage)),
      txtOutputLocation(new QLineEdit(tabOutputPage)),
      cmdOutputBrowse(new QPushButton("&Browse...", tabOutputPage)),
      lblActionType(new QLabel("Type:", tabActionPage)),
      cmbAction(DropDownList(tabActionPage)),
      lblActionLocation(new QLabel("Translation/Filter File Location and Name:", tabActionPage)),
      txtActionLocation(new QLineEdit(tabActionPage)),
      cmdActionBrowse(new QPushButton("&Browse...", tabActionPage)),
      chkActionDefault(new QCheckBox("Use as Default", tabActionPage)),
      cmdActionNew(new QPushButton("&New", tabActionPage)),
      cmdActionEdit(new QPushButton("&Edit", tabActionPage)),
      cmdTranslateOK(new QPushButton("&OK", this)),
      cmdTranslateCancel(new QPushButton("&Cancel", this)),
      inputTypes_(cmbInputType, true),
      outputTypes_(cmbOutputType, true),
      actions_(cmbAction, true) {
  setFont(platform::qt::DesignFont());
  setWindowTitle(platform::kAppTitle);
  const std::pair<QWidget*, const char*> names[] = {
      {tabTranslate, "tabTranslate"},
      {lblInputType, "lblInputType"},
      {cmbInputType, "cmbInputType"},
      {lblInputLocation, "lblInputLocation"},
      {txtInputLocation, "txtInputLocation"},
      {cmdInputBrowse, "cmdInputBrowse"},
      {lblOutputType, "lblOutputType"},
      {cmbOutputType, "cmbOutputType"},
      {lblOutputLocation, "lblOutputLocation"},
      {txtOutputLocation, "txtOutputLocation"},
      {cmdOutputBrowse, "cmdOutputBrowse"},
      {lblActionType, "lblActionType"},
      {cmbAction, "cmbAction"},
      {lblActionLocation, "lblActionLocation"},
      {txtActionLocation, "txtActionLocation"},
      {cmdActionBrowse, "cmdActionBrowse"},
      {chkActionDefault, "chkActionDefault"},
      {cmdActionNew, "cmdActionNew"},
      {cmdActionEdit, "cmdActionEdit"},
      {cmdTranslateOK, "cmdTranslateOK"},
      {cmdTranslateCancel, "cmdTranslateCancel"},
  };
  for (const auto& [control, name] : names) control->setObjectName(name);

  // The tabs go in before the page origin is worked out below, because the tab bar's height hint
  // depends on them.
  tabTranslate->addTab(tabInputPage, "&Input File");
  tabTranslate->addTab(tabOutputPage, "&Output File");
  tabTranslate->addTab(tabActionPage, "&Action");
  PlacePixels(tabTranslate, 8, 8, 329, 153);
  // The page begins below the tabs, inside the control's frame.
  const QPoint page(2, tabTranslate->tabBar()->sizeHint().height() + 1);

  PlaceOnPage(lblInputType, page, 8, 38, 30, 13);
  PlaceOnPage(cmbInputType, page, 40, 36, 209, 21);
  PlaceOnPage(lblInputLocation, page, 8, 68, 233, 13);
  PlaceOnPage(txtInputLocation, page, 8, 84, 233, 19);
  PlaceOnPage(cmdInputBrowse, page, 248, 81, 73, 25);

  PlaceOnPage(lblOutputType, page, 8, 38, 30, 13);
  PlaceOnPage(cmbOutputType, page, 40, 36, 209, 21);
  PlaceOnPage(lblOutputLocation, page, 8, 68, 233, 13);
  PlaceOnPage(txtOutputLocation, page, 8, 84, 233, 19);
  PlaceOnPage(cmdOutputBrowse, page, 248, 81, 73, 25);

  PlaceOnPage(lblActionType, page, 8, 40, 30, 13);
  PlaceOnPage(cmbAction, page, 40, 36, 209, 21);
  PlaceOnPage(lblActionLocation, page, 8, 68, 233, 13);
  PlaceOnPage(txtActionLocation, page, 8, 84, 233, 19);
  PlaceOnPage(cmdActionBrowse, page, 248, 81, 73, 25);
  PlaceOnPage(chkActionDefault, page, 8, 112, 97, 17);
  PlaceOnPage(cmdActionNew, page, 168, 120, 73, 25);
  PlaceOnPage(cmdActionEdit, page, 248, 120, 73, 25);

  // OK and Cancel sit on the window itself, below the tab control, which ends at 8 + 153 = 161, so
  // no page origin is taken off.
  PlacePixels(cmdTranslateOK, 184, 176, 73, 25);
  PlacePixels(cmdTranslateCancel, 264, 176, 73, 25);
  platform::qt::FixDesignSize(this, 343 * kTwipsPerPixel, 215 * kTwipsPerPixel);

  // The handlers must be in place before Form_Load fills the input list, because they fill the
  // other two.
  inputTypes_.SetSelectionHandler([this] { cmbInputType_Click(); });
  outputTypes_.SetSelectionHandler([this] { cmbOutputType_Click(); });
  actions_.SetSelectionHandler([this] { cmbAction_Click(); });
  const std::pair<QPushButton*, void (frmTranslate::*)()> buttons[] = {
      {cmdInputBrowse, &frmTranslate::cmdInputBrowse_Click},
      {cmdOutputBrowse, &frmTranslate::cmdOutputBrowse_Click},
      {cmdActionBrowse, &frmTranslate::cmdActionBrowse_Click},
      {cmdActionNew, &frmTranslate::cmdActionNew_Click},
      {cmdActionEdit, &frmTranslate::cmdActionEdit_Click},
      {cmdTranslateOK, &frmTranslate::cmdTranslateOK_Click},
      {cmdTranslateCancel, &frmTranslate::cmdTranslateCancel_Click},
  };
  for (const auto& [button, handler] : buttons) {
    connect(button, &QPushButton::clicked, this, [this, handler = handler] { (this->*handler)(); });
  }
}

// Form_Load shows the window, so there is no show() here. The window deletes itself on closing,
// and the pointer must not be used after that.
frmTranslate* frmTranslate::Create() {
  auto* window = new frmTranslate();
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->Form_Load();
  return window;
}

void frmTranslate::Form_Load() {
  // Without a catalogue the window still opens, but its lists stay empty and no earlier choice is
  // restored.
  if (!Translate_LOAD_Catalogue()) {
    platform::MsgBox("No valid translations were found!", Buttons::OK, Icon::Critical);
    show();
    return;
  }
  // Filling this one list is enough: selecting its first entry sets off the handlers that fill the
  // output types and the actions.
  LOAD_ComboBoxList(Translate_QUERY_Catalogue("Input", "", "", ""), inputTypes_);
  setWindowTitle(ToQString(
      std::string(platform::kAppTitle) + " - " + std::to_string(platform::kVersionMajor) + "." +
      std::to_string(platform::kVersionMinor) + "." + std::to_string(platform::kVersionRevision)));
  // Has to come after the list is filled, because that runs cmbAction_Click, which may have
  // switched the filter group on.
  DISABLE_ActionFile();
  show();
  cmbInputType->setFocus();

  // Held for the failure branch below, which puts it back before the first input type is selected
  // again.
  const int before = CurrentTranslation;
  const std::string last = Translate_READ_LastTranslation();
  if (!last.empty()) {
    // The labels are tried in the order input, output, action, because each selection fills the
    // list the next label is looked up in. "A|B|C" gives the three parts needed; a label with a
    // bar inside gives four and is turned down before any list is touched.
    const std::vector<std::string> labels = SplitAtBars(last);
    // A remembered translation the lists cannot show (an empty label, or one
    // holding "|") is not restored: the first translation stays chosen.
    const bool restored = labels.size() == 3 && SelectExactly(inputTypes_, labels[0]) &&
                          SelectExactly(outputTypes_, labels[1]) &&
                          SelectExactly(actions_, labels[2]);
    if (!restored) {
      CurrentTranslation = before;
      inputTypes_.SetListIndex(0);
      DISABLE_ActionFile();
    }
  }

  // The type handlers apply this rule at each selection; here it is applied once more to whichever
  // choice the steps above ended on.
  if (inputTypes_.Text() == kManualEntry) {
    txtInputLocation->clear();
    SetLocationGroup(lblInputLocation, txtInputLocation, cmdInputBrowse, false);
  }
  if (outputTypes_.Text() == kManualEntry) {
    txtOutputLocation->clear();
    SetLocationGroup(lblOutputLocation, txtOutputLocation, cmdOutputBrowse, false);
  }
}

// Adds to what the list holds, so a list filled before has to be cleared by the caller. For
// "A||B|A" the blank and the repeated entry go, leaving one A and one B. Selecting the first entry
// runs the list's handler before this returns, so whatever that handler reads must be set before
// the call.
void frmTranslate::LOAD_ComboBoxList(const std::string& items, platform::PickList& list) {
  for (const std::string& item : SplitAtBars(items)) list.AddItem(item);
  REMOVE_Blanks_ComboBoxList(list);
  REMOVE_Duplicates_ComboBoxList(list);
  list.SetListIndex(0);
}

void frmTranslate::SetLocationGroup(QLabel* label, QLineEdit* box, QPushButton* browse,
                                    bool enabled) {
  // The casts give the braced list a single element type, without which the loop could not deduce
  // one.
  for (QWidget* control :
       {static_cast<QWidget*>(label), static_cast<QWidget*>(box), static_cast<QWidget*>(browse)}) {
    control->setEnabled(enabled);
  }
}

// Leaves out chkActionDefault, which callers have to set themselves.
void frmTranslate::SetFilterGroup(bool enabled) {
  for (QWidget* control :
       {static_cast<QWidget*>(lblActionLocation), static_cast<QWidget*>(txtActionLocation),
        static_cast<QWidget*>(cmdActionBrowse), static_cast<QWidget*>(cmdActionNew),
        static_cast<QWidget*>(cmdActionEdit)}) {
    control->setEnabled(enabled);
  }
}

// Clears the path and the tick as well as greying the controls, because VALIDATE_ConfigFile and
// the OK button read them even when they are disabled.
void frmTranslate::DISABLE_ActionFile() {
  SetFilterGroup(false);
  txtActionLocation->clear();
  chkActionDefault->setChecked(false);
  chkActionDefault->setEnabled(false);
}

// Everything further down the chain is emptied and switched off first. LOAD_ComboBoxList then
// selects the first output type, whose handler switches the output group on again and fills the
// actions, all before the lines after that call run.
void frmTranslate::cmbInputType_Click() {
  outputTypes_.Clear();
  actions_.Clear();
  DISABLE_ActionFile();
  SetLocationGroup(lblOutputLocation, txtOutputLocation, cmdOutputBrowse, false);
  SetLocationGroup(lblInputLocation, txtInputLocation, cmdInputBrowse, true);
  const std::string input = inputTypes_.Text();
  SetBoxText(txtInputLocation, Translate_GET_DefaultInputFile(input));
  LOAD_ComboBoxList(Translate_QUERY_Catalogue("Output", input, "", ""), outputTypes_);
  // Comes last so that it overrides the default path and the enabling above.
  const bool manual = input == kManualEntry;
  if (manual) txtInputLocation->clear();
  SetLocationGroup(lblInputLocation, txtInputLocation, cmdInputBrowse, !manual);
}

// The actions depend on both types, so the query passes the input type along with the output type;
// the input list must already have its selection when this runs.
void frmTranslate::cmbOutputType_Click() {
  actions_.Clear();
  DISABLE_ActionFile();
  SetLocationGroup(lblOutputLocation, txtOutputLocation, cmdOutputBrowse, true);
  const std::string output = outputTypes_.Text();
  SetBoxText(txtOutputLocation, Translate_GET_DefaultOutputFile(output));
  LOAD_ComboBoxList(Translate_QUERY_Catalogue("Action", inputTypes_.Text(), output, ""), actions_);
  const bool manual = output == kManualEntry;
  if (manual) txtOutputLocation->clear();
  SetLocationGroup(lblOutputLocation, txtOutputLocation, cmdOutputBrowse, !manual);
}

// An empty answer means that the action has no filter file: the group, the box and the tick are
// all cleared. Otherwise the file is shown with the default box ticked, so a run that passes
// VALIDATE_ConfigFile also hands it to Translate_SAVE_LaunchFile.
void frmTranslate::cmbAction_Click() {
  const std::string configFile = Translate_QUERY_Catalogue("ConfigFile", inputTypes_.Text(),
                                                           outputTypes_.Text(), actions_.Text());
  const bool present = !configFile.empty();
  SetFilterGroup(present);
  SetBoxText(txtActionLocation, configFile);
  chkActionDefault->setEnabled(present);
  chkActionDefault->setChecked(present);
}

// An empty path, from a dialog left without a choice, keeps the box as it was; the other two
// Browse handlers follow the same rule.
void frmTranslate::cmdInputBrowse_Click() {
  const std::string path = Translate_SHOW_FileDialog("Input", inputTypes_.Text(), cdlTranslate);
  if (!path.empty()) SetBoxText(txtInputLocation, path);
}

void frmTranslate::cmdOutputBrowse_Click() {
  const std::string path = Translate_SHOW_FileDialog("Output", outputTypes_.Text(), cdlTranslate);
  if (!path.empty()) SetBoxText(txtOutputLocation, path);
}

void frmTranslate::cmdActionBrowse_Click() {
  const std::string path = Translate_SHOW_FileDialog("ConfigFile", actions_.Text(), cdlTranslate);
  if (path.empty()) return;
  SetBoxText(txtActionLocation, path);
  // A file chosen here serves this run only, unless the user ticks the box again.
  chkActionDefault->setChecked(false);
}

void frmTranslate::cmdActionNew_Click() {
  // Passing this window as owner is what lets CloseEditors find the editor later.
  frmTextEditor::Create(this)->Show_New(kFilterFileLabel);
}

void frmTranslate::cmdActionEdit_Click() {
  const std::string path = PathFromQString(txtActionLocation->text());
  // Tested here because Show_TextEditor takes the path as the name Save writes to without asking
  // whether the file exists.
  if (!platform::FileExists(path)) {
    platform::MsgBox("The file '" + path + "' does not exist.", Buttons::OK, Icon::Exclamation);
    return;
  }
  frmTextEditor::Create(this)->Show_TextEditor(path, kFilterFileLabel, kFilterEditMode);
}

// Returns true only when the box names an existing file. In that case a ticked default box also
// stores the path for later runs; a failed check stores nothing.
bool frmTranslate::VALIDATE_ConfigFile() {
  const std::string path = PathFromQString(txtActionLocation->text());
  if (path.empty()) {
    // Gives the normal pointer back before the message waits for an answer; with no hourglass held
    // it does nothing.
    Hourglass.reset();
    platform::MsgBox("You must specify a configuration file to use for this translation.",
                     Buttons::OK, Icon::Exclamation);
    return false;
  }
  if (!platform::FileExists(path)) {
    Hourglass.reset();
    platform::MsgBox("The specified configuration file does not exist.", Buttons::OK,
                     Icon::Exclamation);
    return false;
  }
  // A launch file that cannot be rewritten has been reported; the run goes on
  // with the file chosen.
  if (chkActionDefault->isChecked()) Translate_SAVE_LaunchFile(path);
  return true;
}

void frmTranslate::Translate_SHOW_Output(const std::string& output, const std::string& typeLabel) {
  // With viewing switched off in the defaults, or no output file on disk, nothing opens and no
  // message appears.
  if (!StartupDefaults.ViewOutput || !platform::FileExists(output)) return;
  frmTextEditor::Create(this)->Show_TextEditor(output, typeLabel, kViewerMode);
}

// Unlike Translate_SHOW_Output, this opens the viewer whatever the ViewOutput default says.
void frmTranslate::SHOW_Report(const std::string& path, const std::string& label) {
  frmTextEditor::Create(this)->Show_TextEditor(path, label, kViewerMode);
}

void frmTranslate::SET_Hourglass() {
  // A second call replaces the hourglass already held, so calls are not counted and one
  // SET_NormalPointer ends them all.
  Hourglass.emplace();
}

void frmTranslate::SET_NormalPointer() {
  Hourglass.reset();
}

// The enabled states travel with the paths so that a side without a file can be told from a box
// left blank: with manual entry as input, Input is empty and InputEnabled is false, while a
// forgotten name gives an empty Input with InputEnabled true.
void frmTranslate::cmdTranslateOK_Click() {
  TranslateRequest request;
  request.InputType = inputTypes_.Text();
  request.OutputType = outputTypes_.Text();
  request.Action = actions_.Text();
  request.Input = PathFromQString(txtInputLocation->text());
  request.Output = PathFromQString(txtOutputLocation->text());
  request.FilterFile = PathFromQString(txtActionLocation->text());
  request.InputEnabled = txtInputLocation->isEnabled();
  request.OutputEnabled = txtOutputLocation->isEnabled();
  request.FilterEnabled = txtActionLocation->isEnabled();
  // Includes the title bar and borders, so the console position is worked out from the window's
  // outer edges.
  const QRect frame = frameGeometry();
  Translate_RUN_Dispatch(
      request, *this,
      Translate_GET_ConsolePosition(frame.x(), frame.y(), frame.width(), frame.height()));
}

// Looks at direct children only, which is where Create(this) puts the editors. Hidden ones are
// passed over, since a closed editor can still be waiting for its deletion. The first refusal ends
// the loop, and editors closed before it stay closed.
bool frmTranslate::CloseEditors() {
  for (frmTextEditor* editor : findChildren<frmTextEditor*>(Qt::FindDirectChildrenOnly)) {
    if (editor->isVisible() && !editor->close()) return false;
  }
  return true;
}

void frmTranslate::EndProgram() {
  // Must be set before close(), so that closeEvent lets the window go without asking the editors
  // again.
  ending_ = true;
  close();
  QCoreApplication::quit();
}

// This button ends the program. The last translation is written only after the editors have agreed
// to close, so a refusal leaves both the window and the stored choice as they were.
void frmTranslate::cmdTranslateCancel_Click() {
  if (!CloseEditors()) return;
  Translate_WRITE_LastTranslation();
  EndProgram();
}

void frmTranslate::Form_Unload(bool& cancel) {
  cancel = !CloseEditors();
}

void frmTranslate::closeEvent(QCloseEvent* event) {
  // EndProgram has set the flag, and its caller has already dealt with the editors.
  if (ending_) {
    event->accept();
    return;
  }
  bool cancel = false;
  Form_Unload(cancel);
  if (cancel) {
    event->ignore();
    return;
  }
  event->accept();
  // Reached from the close box: the editors have agreed, so any further close event may pass at
  // once while the program quits.
  ending_ = true;
  QCoreApplication::quit();
}

}  // namespace marquill
