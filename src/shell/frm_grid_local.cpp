/*
 * Offers two modal dialogs, entered in the registry of forms, that ask for the settings of a grid
 * to local or local to grid translation and run it. A request's fields are copied in by ShowForm
 * before the dialog starts its event loop, and the answer carries back only whether it was
 * accepted. Both OK handlers work alike: check the entries, put the focus on the one refused, run
 * the job, then accept, stay open or reject by its result. The first dialog reads its entries when
 * OK is pressed; the second keeps them in strings that its change handlers update.
 */
#include "shell/frm_grid_local.h"

#include <QKeyEvent>
#include <cmath>
#include <functional>
#include <memory>
#include <new>
#include <optional>

#include "model/pick_lists.h"
#include "platform/memory.h"
#include "platform/messages.h"
#include "platform/paths.h"
#include "platform/qt/busy_cursor.h"
#include "platform/qt/form_design.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_window_fit.h"
#include "shell/localize.h"

namespace marquill {

namespace {

using platform::qt::FromQString;
using platform::qt::PlaceTwips;
using platform::qt::ToQString;

// The key code of Enter, as the lists' key handlers take it.
constexpr int kEnterKey = 13;

// With Qt::CustomizeWindowHint the window gets just the title bar parts named here, so a title and
// a close button.
constexpr Qt::WindowFlags kFixedDialog = Qt::Dialog | Qt::WindowTitleHint |
                                         Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint |
                                         Qt::MSWindowsFixedSizeDialogHint;

// Where the job's 640-pixel console window opens: centred under the dialog, just
// below it.
struct ConsolePosition {
  int x;
  int y;
};
// Worked out from the frame, title bar and borders included, so the console does not cover the
// dialog's lower edge. A frame at left 400, top 200, 281 wide and 180 high has its middle at
// 540.5, rounded to 541; less half the console's 640 pixels that gives x = 221, and y = 380. Near
// the left edge of the screen x can be negative.
ConsolePosition ConsoleBelow(const QWidget* dialog) {
  const QRect frame = dialog->frameGeometry();
  return {static_cast<int>(std::lround(frame.left() + frame.width() / 2.0)) - 320,
          frame.top() + frame.height()};
}

void Completed(const char* text) {
  platform::MsgBox(text, platform::Buttons::OK, platform::Icon::Information);
}

// The job under the hourglass.  Running out of memory, or any other exception,
// is caught here, inside the dialog's own event, for it must not travel up
// through the window system's loop: it is reported, and nothing comes back, so
// that the dialog closes.
std::optional<bool> RunJob(const std::function<bool()>& job) {
  try {
    // Local to the try block, so it is destroyed before the handler below reports anything.
    platform::qt::BusyCursor hourglass;
    return job();
  } catch (...) {
    platform::ReportCaughtException();
    return std::nullopt;
  }
}

// A field the request leaves out reads as empty text, the same as one given empty.
std::string Field(const platform::FormFields& fields, const char* name) {
  const auto found = fields.find(name);
  return found == fields.end() ? std::string() : found->second;
}

// A modal dialog of its own for every showing, owned by the window the user is in.
template <class Dialog, class Fill>
platform::FormAnswer ShowDialog(Fill fill) {
  // The fill step comes before exec(), which returns only when the dialog has closed; the dialog
  // is destroyed on return, so nothing may keep a pointer to it.
  auto dialog = std::make_unique<Dialog>(platform::qt::ActiveOwner());
  fill(*dialog);
  return {dialog->exec() == QDialog::Accepted, {}};
}

}  // namespace

// The inner lambdas may hold `fields` by reference because they are called before ShowDialog
// returns, while the request is still alive.
void RegisterGridLocalForms(platform::RegisteredForms& forms) {
  forms.Register(kGridToLocalForm, [](const platform::FormFields& fields) {
    return ShowDialog<frmGrid2Local>([&fields](frmGrid2Local& dialog) {
      dialog.ShowForm(Field(fields, "InputFile"), Field(fields, "OutputFile"));
    });
  });
  forms.Register(kLocalToGridForm, [](const platform::FormFields& fields) {
    return ShowDialog<frmLocal2Grid>([&fields](frmLocal2Grid& dialog) {
      dialog.ShowForm(Field(fields, "SelectedDatum"), Field(fields, "SelectedZone"),
                      Field(fields, "CombinedFactor"), Field(fields, "InputFile"),
                      Field(fields, "OutputFile"));
    });
  });
}

// --- Grid to Local.

frmGrid2Local::frmGrid2Local(QWidget* owner) : QDialog(owner, kFixedDialog) {
  setFont(platform::qt::DesignFont());
  setWindowTitle("Grid to Local");
  Label1 = new QLabel("Combined Factor:", this);
  optAllXYZ = new QRadioButton("Compute average from all X, Y, Z in file", this);
  optUserDefined = new QRadioButton("User-defined", this);
  txtUserDefined = new QLineEdit(this);
  optPointNumber = new QRadioButton("From point number", this);
  txtPointNumber = new QLineEdit(this);
  cmdOK = new QPushButton("&OK", this);
  cmdOK->setDefault(true);

  PlaceTwips(Label1, 120, 120, 1815, 255);
  PlaceTwips(optAllXYZ, 240, 420, 3855, 255);
  PlaceTwips(optUserDefined, 240, 795, 1455, 255);
  PlaceTwips(txtUserDefined, 1800, 765, 2295, 315);
  PlaceTwips(optPointNumber, 240, 1170, 1455, 255);
  PlaceTwips(txtPointNumber, 1800, 1140, 2295, 315);
  PlaceTwips(cmdOK, 1560, 1620, 1095, 375);
  platform::qt::FixDesignSize(this, 4215, 2160);

  // The clicked signal comes from the user's clicks and not from setChecked(), so Form_Load sets
  // the state of the text fields itself.
  connect(optAllXYZ, &QRadioButton::clicked, this, [this] { optAllXYZ_Click(); });
  connect(optUserDefined, &QRadioButton::clicked, this, [this] { optUserDefined_Click(); });
  connect(optPointNumber, &QRadioButton::clicked, this, [this] { optPointNumber_Click(); });
  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  Form_Load();
}

void frmGrid2Local::ShowForm(const std::string& input, const std::string& output) {
  InputFile = input;
  OutputFile = output;
}

void frmGrid2Local::Form_Load() {
  optAllXYZ->setChecked(true);
  txtUserDefined->setEnabled(false);
  txtPointNumber->setEnabled(false);
}

// Each choice clears and disables the fields of the others, so text typed for an abandoned choice
// does not linger; a chosen field keeps its own text when its button is clicked again.
void frmGrid2Local::optAllXYZ_Click() {
  txtUserDefined->setEnabled(false);
  txtUserDefined->clear();
  txtPointNumber->setEnabled(false);
  txtPointNumber->clear();
}

void frmGrid2Local::optUserDefined_Click() {
  txtUserDefined->setEnabled(true);
  txtPointNumber->setEnabled(false);
  txtPointNumber->clear();
}

void frmGrid2Local::optPointNumber_Click() {
  txtPointNumber->setEnabled(true);
  txtUserDefined->setEnabled(false);
  txtUserDefined->clear();
}

void frmGrid2Local::cmdOK_Click() {
  const ConsolePosition console = ConsoleBelow(this);
  // 1 averages the whole file, 2 takes the typed factor and 3 the point number; 1 is also the
  // fallback when neither of the other buttons is checked.
  const int mode = optUserDefined->isChecked() ? 2 : (optPointNumber->isChecked() ? 3 : 1);
  const std::string userDefined = FromQString(txtUserDefined->text());
  const std::string pointNumber = FromQString(txtPointNumber->text());
  switch (Localize_CHECK_GridToLocal(mode, userDefined, pointNumber)) {
    // A refused entry leaves the dialog open with the focus on the field to correct, and no job is
    // started.
    case GridToLocalEntry::UserDefined:
      txtUserDefined->setFocus();
      return;
    case GridToLocalEntry::PointNumber:
      txtPointNumber->setFocus();
      return;
    case GridToLocalEntry::Valid:
      break;
  }
  const std::string value = mode == 2 ? userDefined : (mode == 3 ? pointNumber : std::string());
  const std::optional<bool> ran = RunJob([&] {
    return Localize_RUN_GridToLocal(InputFile, OutputFile, mode, value, console.x, console.y);
  });
  // No value means that an exception ended the job, unlike false, which means that it did not run;
  // only the former closes the dialog, as not accepted.
  if (!ran) {
    reject();
    return;
  }
  // A job that did not run has been reported; the dialog stays for another try.
  if (!*ran) return;
  Completed("Translation Complete");
  accept();
}

// --- Local to Grid.

frmLocal2Grid::frmLocal2Grid(QWidget* owner)
    : QDialog(owner, kFixedDialog),
      lblHorDatum(new QLabel("Horizontal Datum", this)),
      cmbHorDatum(new QComboBox(this)),
      lblZone(new QLabel("Zone", this)),
      cmbZones(new QComboBox(this)),
      Label1(new QLabel("Combined Factor", this)),
      txtCombinedFactor(new QLineEdit(this)),
      cmdOK(new QPushButton("&OK", this)),
      datums_(cmbHorDatum),
      zones_(cmbZones) {
  setFont(platform::qt::DesignFont());
  setWindowTitle("Local to Grid");
  for (QComboBox* combo : {cmbHorDatum, cmbZones}) {
    combo->setFont(platform::qt::DesignFont());
    combo->setEditable(true);
    // Enter selects by number here; it never adds the typed text to the list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    // In an editable combo box the keys go to its line edit, so the filter has to sit there and
    // not on the combo box.
    combo->lineEdit()->installEventFilter(this);
  }
  // Without a default button, Enter in the factor field does not start the job.
  cmdOK->setDefault(false);
  cmdOK->setAutoDefault(false);

  PlaceTwips(lblHorDatum, 120, 120, 1815, 255);
  PlaceTwips(cmbHorDatum, 120, 375, 2775, 315);
  PlaceTwips(lblZone, 120, 810, 1815, 255);
  PlaceTwips(cmbZones, 120, 1065, 2775, 315);
  PlaceTwips(Label1, 120, 1500, 1815, 255);
  PlaceTwips(txtCombinedFactor, 120, 1755, 2775, 315);
  PlaceTwips(cmdOK, 960, 2250, 1095, 375);
  platform::qt::FixDesignSize(this, 3015, 2760);

  datums_.SetSelectionHandler([this] { cmbHorDatum_Click(); });
  zones_.SetSelectionHandler([this] { cmbZones_Click(); });
  connect(txtCombinedFactor, &QLineEdit::textChanged, this, [this] { txtCombinedFactor_Change(); });
  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
}

// Each list is loaded before an entry is looked up in it, since the lookup goes by the item data
// of the entries. An empty datum, zone or factor skips its step and leaves that control as loading
// left it.
void frmLocal2Grid::ShowForm(const std::string& datum, const std::string& zone,
                             const std::string& factor, const std::string& input,
                             const std::string& output) {
  SelectedDatum = datum;
  SelectedZone = zone;
  CombinedFactor = factor;
  InputFile = input;
  OutputFile = output;
  LOAD_LocalDatums_ComboBoxList(datums_);
  if (!SelectedDatum.empty()) SELECT_ByItemData_ComboBoxList(datums_, SelectedDatum);
  LOAD_LocalZones_ComboBoxList(zones_, platform::ProgramFolder());
  if (!SelectedZone.empty()) SELECT_ByItemData_ComboBoxList(zones_, SelectedZone);
  if (!CombinedFactor.empty()) txtCombinedFactor->setText(ToQString(CombinedFactor));
}

// Keeps the entry's number as decimal text, the form in which ShowForm receives a datum and the
// job takes it.
void frmLocal2Grid::cmbHorDatum_Click() {
  SelectedDatum = std::to_string(datums_.ItemData(datums_.ListIndex()));
}

void frmLocal2Grid::cmbZones_Click() {
  SelectedZone = Localize_FORMAT_Zone(zones_.ItemData(zones_.ListIndex()));
}

// The typed text is matched against the item data, not the names shown, so the user enters a
// datum's number and presses Enter.
void frmLocal2Grid::cmbHorDatum_KeyDown(int keyCode) {
  if (keyCode == kEnterKey) SELECT_ByItemData_ComboBoxList(datums_, datums_.Text());
}

void frmLocal2Grid::cmbZones_KeyDown(int keyCode) {
  if (keyCode == kEnterKey) SELECT_ByItemData_ComboBoxList(zones_, zones_.Text());
}

void frmLocal2Grid::txtCombinedFactor_Change() {
  CombinedFactor = FromQString(txtCombinedFactor->text());
}

// Return and the keypad's Enter are separate keys in Qt, and both count. Returning true consumes
// the key press, so neither the line edit nor the dialog acts on it; other keys go on to the base
// class.
bool frmLocal2Grid::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (watched == cmbHorDatum->lineEdit()) {
        cmbHorDatum_KeyDown(kEnterKey);
        return true;
      }
      if (watched == cmbZones->lineEdit()) {
        cmbZones_KeyDown(kEnterKey);
        return true;
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

void frmLocal2Grid::cmdOK_Click() {
  const ConsolePosition console = ConsoleBelow(this);
  // The check looks at the lists and the factor field themselves, while the job below is given the
  // strings kept by the handlers, so every change to a control must go on reaching its handler.
  switch (Localize_CHECK_LocalToGrid(datums_, zones_, FromQString(txtCombinedFactor->text()))) {
    case LocalToGridEntry::Datum:
      cmbHorDatum->setFocus();
      return;
    case LocalToGridEntry::Zone:
      cmbZones->setFocus();
      return;
    case LocalToGridEntry::Factor:
      txtCombinedFactor->setFocus();
      return;
    case LocalToGridEntry::Valid:
      break;
  }
  const std::optional<bool> ran = RunJob([&] {
    return Localize_RUN_LocalToGrid(InputFile, OutputFile, SelectedDatum, SelectedZone,
                                    CombinedFactor, console.x, console.y);
  });
  if (!ran) {
    reject();
    return;
  }
  // The dialog stays open with its entries, so that OK can be pressed again.
  if (!*ran) return;
  Completed("Translation Complete.");
  accept();
}

}  // namespace marquill
