/*
 * Runs the common part of the import and export dialogs for user-defined text files. Construction
 * builds and connects the controls; Form_Load then fills the lists and has to run before the
 * dialog is shown. Events go through handlers_, where the twin decides what answers them. Edits to
 * the columns change Grid, the model, and ShowGrid copies it into the visible table. FormatChanged
 * records edits not yet saved; loading, saving or deleting a format clears it. OK_Click checks the
 * input, offers to save the format, runs the twin's engine and closes the dialog after success or
 * an exception.
 */
#include "flex/frm_flex_dialog.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QVBoxLayout>
#include <algorithm>
#include <new>
#include <vector>

#include "flex/flex_in_out.h"
#include "model/angles.h"
#include "model/conversion_settings.h"
#include "model/distances.h"
#include "model/pick_lists.h"
#include "model/translation_buffer.h"
#include "platform/memory.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/qt/form_design.h"
#include "platform/qt/qt_text.h"
#include "platform/text_case.h"

namespace marquill {

namespace {

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::qt::FromQString;
using platform::qt::QtPickList;
using platform::qt::ToQString;

// Keys of the original grid: Backspace 8, Delete 46, "0"-"9" 48-57, keypad 96-105.
int KeyCodeOf(const QKeyEvent& event) {
  const int key = event.key();
  if (key == Qt::Key_Backspace) return flex::kKeyBackspace;
  if (key == Qt::Key_Delete) return flex::kKeyDelete;
  if (key >= Qt::Key_0 && key <= Qt::Key_9) {
    const int digit = key - Qt::Key_0;
    // Keypad digits have codes of their own: keypad 7 gives 96 + 7 = 103, the 7 of the top row 48
    // + 7 = 55.
    return (event.modifiers() & Qt::KeypadModifier) ? 96 + digit : '0' + digit;
  }
  // Zero marks a key the grid does not handle. eventFilter lets such a key through, so the arrow
  // keys still move the current cell.
  return 0;
}

}  // namespace

// Grid has to exist before Build, which takes the table's row count from it, and Build has to
// finish before Connect, which attaches signals to the controls.
FlexDialog::FlexDialog(flex::FormatSide side, QWidget* owner)
    : QDialog(owner), Grid(side), side_(side) {
  // Before the controls are made, so that they take it and its lists are sized in it.
  setFont(platform::qt::DesignFont());
  Build();
  Connect();
}

FlexDialog::~FlexDialog() = default;

// The combo boxes must exist before the pick lists that wrap them, and the pick lists before
// choices_, which receives bare pointers to them. Qt deletes the widgets through their parents;
// the pick lists and choices_ belong to the dialog's smart pointers.
void FlexDialog::Build() {
  // Object names are put together from this part, as in cmbFlexInFormats. Where the twins' names
  // differ in more than this part, both are spelled out.
  const QString p = IsImport() ? "FlexIn" : "FlexOut";
  auto named = [&](QWidget* w, const QString& name) {
    w->setObjectName(name);
    return w;
  };
  setWindowTitle(IsImport() ? "Flexible File Formatter Import" : " Flexible File Formatter Export");
  // The flags replace Qt's default set, so the frame gets a title and a close button but no
  // minimize, maximize or help button.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);

  auto combo = [&](const QString& name, bool editable) {
    auto* c = new QComboBox(this);
    c->setObjectName(name);
    c->setEditable(editable);
    // Without this, Enter in an editable box would add the typed text to its list, and the format
    // list would show names that the format file does not hold.
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
  };
  lblFormat = new QLabel("Name:", this);
  named(lblFormat, IsImport() ? "lblFlexInFormat" : "lblFlexOutFormatName");
  cmbFormats = combo("cmb" + p + "Formats", true);
  cmdNew = new QPushButton("&New", this);
  named(cmdNew, IsImport() ? "cmdFlexInFormatNew" : "cmdFlexOutNew");
  cmdDelete = new QPushButton("&Delete", this);
  named(cmdDelete, IsImport() ? "cmdFlexInFormatDelete" : "cmdFlexOutDelete");
  lblDelimiter = new QLabel("Delimiter:", this);
  named(lblDelimiter, "lbl" + p + "Delimiter");
  cmbDelimiter = combo("cmb" + p + "Delimiter", true);
  lblCoordType = new QLabel("Coordinate Type:", this);
  named(lblCoordType, IsImport() ? "lblFlexInCoordFormat" : "lblFlexOutCoordType");
  cmbCoordType = combo(IsImport() ? "cmbFlexInCoordFormat" : "cmbFlexOutCoordType", false);

  fraColumns = new QGroupBox(" Columns ", this);
  named(fraColumns, "fra" + p + "Columns");
  // Created as a child of the dialog, the box moves into fraColumns when the group's layout takes
  // it. Disabling fraColumns therefore disables it together with the buttons and the table.
  cmbColumns = combo("cmb" + p + "Columns", false);
  cmdAdd = new QPushButton("&Add", fraColumns);
  named(cmdAdd, "cmd" + p + "Add");
  cmdRemove = new QPushButton("&Remove", fraColumns);
  named(cmdRemove, "cmd" + p + "Remove");
  // One column is enough to start with, for the row titles; ShowGrid sets the real column count
  // from Grid.
  grd = new QTableWidget(Grid.Rows(), 1, fraColumns);
  named(grd, "grd" + p);
  grd->horizontalHeader()->hide();
  grd->verticalHeader()->hide();
  // Room for the title column and a handful of file columns side by side.
  grd->setMinimumWidth(420);
  // The table is a display of Grid and is not edited in place. Keys reach Grid through
  // eventFilter, and the current cell is painted by Grid_EnterCell and Grid_LeaveCell, so Qt's own
  // editing and selection are switched off.
  grd->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grd->setSelectionMode(QAbstractItemView::NoSelection);
  grd->installEventFilter(this);
  auto* columns = new QHBoxLayout(fraColumns);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(cmbColumns);
  buttons->addWidget(cmdAdd);
  buttons->addWidget(cmdRemove);
  buttons->addStretch();
  columns->addLayout(buttons);
  columns->addWidget(grd, 1);

  auto* header = new QHBoxLayout;
  // The header controls differ between the twins: an import dialog makes the two prefix boxes, an
  // export dialog the check box with its prefix. Code that touches them must first know its side
  // or test the pointer.
  if (IsImport()) {
    lblProjectHeader = new QLabel("Project header attributes start with:", this);
    named(lblProjectHeader, "lblFlexInProjectHeader");
    txtProjHeader = new QLineEdit(this);
    named(txtProjHeader, "txtFlexInProjHeader");
    lblIgnore = new QLabel("Ignore lines starting with:", this);
    named(lblIgnore, "lblFlexInIgnore");
    txtIgnore = new QLineEdit(this);
    named(txtIgnore, "txtFlexInIgnore");
    for (QWidget* w :
         {static_cast<QWidget*>(lblProjectHeader), static_cast<QWidget*>(txtProjHeader),
          static_cast<QWidget*>(lblIgnore), static_cast<QWidget*>(txtIgnore)}) {
      header->addWidget(w);
    }
  } else {
    chkHeader = new QCheckBox("Write project header attributes", this);
    named(chkHeader, "chkFlexOutHeader");
    lblHeader = new QLabel("Project header prefix:", this);
    named(lblHeader, "lblFlexOutHeader");
    txtHeader = new QLineEdit(this);
    named(txtHeader, "txtFlexOutHeader");
    header->addWidget(chkHeader);
    header->addWidget(lblHeader);
    header->addWidget(txtHeader);
  }

  fraCoords = new QGroupBox(" Coordinate System Parameters ", this);
  named(fraCoords, "fra" + p + "Coords");
  auto label = [&](const char* text, const QString& name) {
    auto* l = new QLabel(text, fraCoords);
    l->setObjectName(name);
    return l;
  };
  lblLatDir = label("Latitude Direction:", "lbl" + p + "LatDir");
  cmbLatDir = combo("cmb" + p + "LatDir", false);
  lblLongDir = label("Longitude Direction:", "lbl" + p + "LongDir");
  cmbLongDir = combo("cmb" + p + "LongDir", false);
  lblCS = label("Coordinate System:", "lbl" + p + "CS");
  cmbCS = combo("cmb" + p + "CS", false);
  lblZone = label("Zone:", "lbl" + p + "Zone");
  cmbZone = combo("cmb" + p + "Zone", false);
  lblHDatum = label("Horizontal Datum:", "lbl" + p + "HDatum");
  cmbHDatum = combo("cmb" + p + "HDatum", false);
  cmbHUnits = combo("cmb" + p + "HUnits", false);
  lblVDatum = label("Vertical Datum:", "lbl" + p + "VDatum");
  cmbVDatum = combo("cmb" + p + "VDatum", false);
  cmbVUnits = combo("cmb" + p + "VUnits", false);
  auto* coords = new QGridLayout(fraCoords);
  coords->addWidget(lblLatDir, 0, 0);
  coords->addWidget(cmbLatDir, 0, 1);
  coords->addWidget(lblLongDir, 0, 2);
  coords->addWidget(cmbLongDir, 0, 3);
  coords->addWidget(lblCS, 1, 0);
  coords->addWidget(cmbCS, 1, 1, 1, 3);
  coords->addWidget(lblZone, 2, 0);
  coords->addWidget(cmbZone, 2, 1, 1, 3);
  coords->addWidget(lblHDatum, 3, 0);
  coords->addWidget(cmbHDatum, 3, 1, 1, 2);
  coords->addWidget(cmbHUnits, 3, 3);
  coords->addWidget(lblVDatum, 4, 0);
  coords->addWidget(cmbVDatum, 4, 1, 1, 2);
  coords->addWidget(cmbVUnits, 4, 3);
  coords->setColumnStretch(1, 1);
  coords->setColumnStretch(3, 1);

  cmdOK = new QPushButton("&OK", this);
  named(cmdOK, "cmd" + p + "OK");
  cmdCancel = new QPushButton("&Cancel", this);
  named(cmdCancel, "cmd" + p + "Cancel");
  // No button answers Enter: the dialog has no default button, and Enter typed
  // in the name box must not press New, which would clear the name.
  for (QPushButton* button : {cmdNew, cmdDelete, cmdAdd, cmdRemove, cmdOK, cmdCancel}) {
    button->setAutoDefault(false);
  }
  // The lists are empty when the dialog is first shown; they are made as wide as
  // the longest entry they can be given, so no kind or unit shows cut.
  const auto fitLongest = [](QComboBox* combo, const std::vector<std::string>& entries) {
    const QFontMetrics metrics(combo->font());
    int widest = 0;
    for (const std::string& entry : entries) {
      widest = std::max(widest, metrics.horizontalAdvance(ToQString(entry)));
    }
    // The style adds the frame and the drop-down arrow to the bare text size, so the text still
    // fits beside the arrow.
    QStyleOptionComboBox option;
    option.initFrom(combo);
    combo->setMinimumWidth(
        combo->style()
            ->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(widest, metrics.height()), combo)
            .width());
  };
  // The kinds offered depend on the coordinate type, so both sets are measured; otherwise a change
  // of type could bring in an entry wider than the box.
  std::vector<std::string> kinds = flex::ColumnKindsFor(flex::kCoordTypePlane);
  for (const std::string& kind : flex::ColumnKindsFor(flex::kCoordTypeGeographic)) {
    kinds.push_back(kind);
  }
  fitLongest(cmbColumns, kinds);
  // Angle formats are measured along with the length units, because the horizontal units can be
  // either.
  const std::vector<std::string> units{
      kUnitMeters,           kUnitUSSurveyFeet,          kUnitInternationalFeet, kAngleFormatDMS,
      kAngleFormatPackedDMS, kAngleFormatDecimalDegrees, kAngleFormatDM};
  fitLongest(cmbHUnits, units);
  fitLongest(cmbVUnits, units);

  auto* layout = new QVBoxLayout(this);
  auto* nameRow = new QHBoxLayout;
  nameRow->addWidget(lblFormat);
  nameRow->addWidget(cmbFormats, 1);
  nameRow->addWidget(cmdNew);
  nameRow->addWidget(cmdDelete);
  auto* typeRow = new QHBoxLayout;
  typeRow->addWidget(lblDelimiter);
  typeRow->addWidget(cmbDelimiter, 1);
  typeRow->addWidget(lblCoordType);
  typeRow->addWidget(cmbCoordType, 1);
  auto* okRow = new QHBoxLayout;
  okRow->addStretch();
  okRow->addWidget(cmdOK);
  okRow->addWidget(cmdCancel);
  layout->addLayout(nameRow);
  layout->addLayout(typeRow);
  layout->addWidget(fraColumns, 1);
  layout->addLayout(header);
  layout->addWidget(fraCoords);
  layout->addLayout(okRow);

  formats_ = std::make_unique<QtPickList>(cmbFormats, true);
  delimiters_ = std::make_unique<QtPickList>(cmbDelimiter);
  coordTypes_ = std::make_unique<QtPickList>(cmbCoordType);
  columnKinds_ = std::make_unique<QtPickList>(cmbColumns);
  cs_ = std::make_unique<QtPickList>(cmbCS);
  zone_ = std::make_unique<QtPickList>(cmbZone);
  hDatum_ = std::make_unique<QtPickList>(cmbHDatum);
  hUnits_ = std::make_unique<QtPickList>(cmbHUnits);
  vDatum_ = std::make_unique<QtPickList>(cmbVDatum);
  vUnits_ = std::make_unique<QtPickList>(cmbVUnits);
  latDir_ = std::make_unique<QtPickList>(cmbLatDir);
  longDir_ = std::make_unique<QtPickList>(cmbLongDir);

  // choices_ works on the coordinate lists through these pointers and reaches the rest of the
  // dialog through the callbacks, so it needs to know nothing of Qt widgets.
  flex::ChoiceControls controls;
  controls.CoordType = coordTypes_.get();
  controls.LatitudeDirection = latDir_.get();
  controls.LongitudeDirection = longDir_.get();
  controls.CoordinateSystem = cs_.get();
  controls.Zone = zone_.get();
  controls.HorizontalDatum = hDatum_.get();
  controls.HorizontalUnits = hUnits_.get();
  controls.VerticalDatum = vDatum_.get();
  controls.VerticalUnits = vUnits_.get();
  // The labels are switched with their boxes. ChecksPass later reads the enabled state to decide
  // whether a direction is required.
  controls.EnableDirections = [this](bool on) {
    for (QWidget* w : {static_cast<QWidget*>(lblLatDir), static_cast<QWidget*>(cmbLatDir),
                       static_cast<QWidget*>(lblLongDir), static_cast<QWidget*>(cmbLongDir)}) {
      w->setEnabled(on);
    }
  };
  controls.EnableZone = [this](bool on) { cmbZone->setEnabled(on); };
  controls.EnableVerticalUnits = [this](bool on) { cmbVUnits->setEnabled(on); };
  controls.FormatChanged = [this] { FormatChanged = true; };
  // The column kinds follow the coordinate type, so the list is refilled at the request of
  // choices_.
  controls.LoadColumnList = [this] { LOAD_ColumnList(); };
  choices_ = std::make_unique<flex::CoordinateChoices>(
      IsImport() ? flex::ChoicesSide::Import : flex::ChoicesSide::Export, controls);
}

namespace {

// Runs a handler the twin routed; the other twin's header handlers stay empty.
template <class... Args>
void Run(const std::function<void(Args...)>& handler, Args... args) {
  // Calling an empty std::function would throw std::bad_function_call, so an event without a
  // handler is dropped here.
  if (handler) handler(args...);
}

}  // namespace

// The lambdas look up handlers_ when an event arrives, not when they are connected. The twin can
// therefore fill in its handlers after this base constructor has run.
void FlexDialog::Connect() {
  formats_->SetSelectionHandler([this] { Run(handlers_.FormatsClick); });
  // Typing runs the name check; picking a name from the list loads it instead.
  connect(cmbFormats->lineEdit(), &QLineEdit::textEdited, this,
          [this] { Run(handlers_.FormatsChange); });
  connect(cmdNew, &QPushButton::clicked, this, [this] { Run(handlers_.NewClick); });
  connect(cmdDelete, &QPushButton::clicked, this, [this] { Run(handlers_.DeleteClick); });
  delimiters_->SetSelectionHandler([this] { Run(handlers_.DelimiterClick); });
  connect(cmbDelimiter, &QComboBox::editTextChanged, this,
          [this] { Run(handlers_.DelimiterChange); });
  // The box is editable, so the focus can be lost by the box or by the line edit inside it; both
  // are watched.
  cmbDelimiter->installEventFilter(this);
  if (cmbDelimiter->lineEdit()) cmbDelimiter->lineEdit()->installEventFilter(this);
  connect(cmdAdd, &QPushButton::clicked, this, [this] { Run(handlers_.AddClick); });
  connect(cmdRemove, &QPushButton::clicked, this, [this] { Run(handlers_.RemoveClick); });
  // Leave has to run before enter. Grid_LeaveCell restores the remembered cell and forgets it,
  // then Grid_EnterCell paints and remembers the new one; the other way round the new cell would
  // lose its highlight at once.
  connect(grd, &QTableWidget::currentCellChanged, this, [this] {
    Run(handlers_.GridLeaveCell);
    Run(handlers_.GridEnterCell);
  });
  if (IsImport()) {
    connect(txtProjHeader, &QLineEdit::textChanged, this,
            [this] { Run(handlers_.ProjHeaderChange); });
    connect(txtIgnore, &QLineEdit::textChanged, this, [this] { Run(handlers_.IgnoreChange); });
  } else {
    connect(chkHeader, &QCheckBox::toggled, this, [this] { Run(handlers_.HeaderClick); });
  }
  connect(cmdOK, &QPushButton::clicked, this, [this] { Run(handlers_.OKClick); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { Run(handlers_.CancelClick); });
}

bool FlexDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grd && event->type() == QEvent::KeyPress) {
    const int code = KeyCodeOf(*static_cast<QKeyEvent*>(event));
    if (code != 0) {
      Run(handlers_.GridKeyDown, code);
      // Returning true consumes the key, so the table does not act on it as well.
      return true;
    }
  }
  // The loss of focus is reported to the handler but not consumed; Qt still needs the event to
  // finish its own work on the box.
  if ((watched == cmbDelimiter || watched == cmbDelimiter->lineEdit()) &&
      event->type() == QEvent::FocusOut) {
    Run(handlers_.DelimiterLostFocus);
  }
  return QDialog::eventFilter(watched, event);
}

void FlexDialog::keyPressEvent(QKeyEvent* event) {
  // QDialog would reject the dialog on Escape. Accepting the event without passing it on keeps the
  // dialog open and the entries in it.
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

// Meant to run once for a dialog, between construction and exec: the delimiter list is filled
// without being cleared, so a second call would list its words twice.
void FlexDialog::Form_Load() {
  FormatChanged = false;
  FormatFile =
      platform::JoinPath(platform::ProgramFolder(),
                         IsImport() ? flex::kImportFormatFileName : flex::kExportFormatFileName);
  LOAD_FormatList();
  for (const std::string& word : flex::DelimiterWords()) delimiters_->AddItem(word);
  // No delimiter is chosen at the start, and the columns stay disabled until a format is loaded or
  // the delimiter box loses the focus.
  delimiters_->SetListIndex(-1);
  // Start comes before the selection handlers below are set, so the twin's handlers do not run for
  // what it selects.
  choices_->Start();
  // The chain's selections run the twin's named handlers, which lead back to it.
  coordTypes_->SetSelectionHandler([this] { Run(handlers_.CoordTypeClick); });
  cs_->SetSelectionHandler([this] { Run(handlers_.CSClick); });
  zone_->SetSelectionHandler([this] { Run(handlers_.ZoneClick); });
  vDatum_->SetSelectionHandler([this] { Run(handlers_.VDatumClick); });
  fraColumns->setEnabled(false);
  if (!IsImport()) {
    lblHeader->setEnabled(false);
    txtHeader->setEnabled(false);
  }
  ShowGrid();
  // Cleared again at the end because filling the controls can raise the flag through their
  // handlers, and an untouched dialog must not ask to save changes.
  FormatChanged = false;
}

// The list is rebuilt from the format file, so after a deletion it shows what the file really
// holds.
void FlexDialog::LOAD_FormatList() {
  formats_->Clear();
  for (const std::string& name : flex::ListFormats(FormatFile)) formats_->AddItem(name);
}

// Puts the stored format into the controls and Grid. The column headings are not brought in line
// with the delimiter here; Formats_Click does that with SET_GridColumnHeading afterwards.
void FlexDialog::LOAD_Format() {
  const std::string name = formats_->Text();
  const flex::FlexFormat format = flex::LoadFormat(FormatFile, name, side_);
  cmbDelimiter->setEditText(ToQString(format.Delimiter));
  SELECT_ByText_ComboBoxList(*coordTypes_, format.CoordinateType);
  Grid.SetColumns(format.Columns);
  if (IsImport()) {
    txtProjHeader->setText(ToQString(format.HeaderStart));
    txtIgnore->setText(ToQString(format.IgnoreStart));
  } else {
    chkHeader->setChecked(format.WriteHeader);
    // The toggled signal comes only when the check mark changes. Called directly, Header_Click
    // also sets the prefix box right when the stored value equals the one already shown.
    Header_Click();
    txtHeader->setText(ToQString(format.HeaderPrefix));
  }
  fraColumns->setEnabled(true);
  ShowGrid();
  // The assignments above fire change handlers that can raise the flag, so it is cleared after
  // them, not before.
  FormatChanged = false;
}

// Gathers the same fields that LOAD_Format puts back. Datum, zone, units and directions are not
// part of a stored format, so loading one later does not restore them directly.
void FlexDialog::SAVE_Format() {
  flex::FlexFormat format;
  format.Delimiter = FromQString(cmbDelimiter->currentText());
  format.CoordinateType = coordTypes_->Text();
  format.Columns = Grid.Columns();
  if (IsImport()) {
    format.HeaderStart = FromQString(txtProjHeader->text());
    format.IgnoreStart = FromQString(txtIgnore->text());
  } else {
    format.WriteHeader = chkHeader->isChecked();
    format.HeaderPrefix = FromQString(txtHeader->text());
  }
  flex::SaveFormat(FormatFile, formats_->Text(), format, side_);
  FormatChanged = false;
}

void FlexDialog::DELETE_Format() {
  flex::DeleteFormat(FormatFile, formats_->Text());
  FormatChanged = false;
}

// Needs the coordinate type to be selected already, since its text decides which kinds are listed.
// Clearing first keeps the kinds of the previous type out.
void FlexDialog::LOAD_ColumnList() {
  columnKinds_->Clear();
  for (const std::string& kind : flex::ColumnKindsFor(coordTypes_->Text())) {
    columnKinds_->AddItem(kind);
  }
}

void FlexDialog::ADD_Column(const std::string& kind) {
  // Grid receives the delimiter along with the kind and reports whether it took the column; the
  // table is redrawn only if it did.
  if (Grid.AddColumn(kind, FromQString(cmbDelimiter->currentText()))) ShowGrid();
}

// The headings depend on the delimiter, so this has to follow a change of delimiter.
void FlexDialog::SET_GridColumnHeading() {
  Grid.SetHeadings(FromQString(cmbDelimiter->currentText()));
  ShowGrid();
}

// Brings the table in line with Grid: column count, texts, widths and current cell. It has to
// follow a change to Grid, because the table does not watch the model. Existing items are reused
// and get new text, so their colours stay with the position in the table and not with the column
// that moved there.
void FlexDialog::ShowGrid() {
  grd->setColumnCount(Grid.Cols());
  const QFontMetrics metrics(grd->font());
  for (int col = 0; col < Grid.Cols(); ++col) {
    for (int row = 0; row < Grid.Rows(); ++row) {
      QTableWidgetItem* item = grd->item(row, col);
      // Items are missing in columns just added. Whether an item is a title depends on its
      // position alone, so flags and colours can be set once, on creation.
      if (!item) {
        item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignCenter);
        if (row == 0 || col == 0) {
          // A title cell: neither the mouse nor the keyboard can make it the
          // current cell, which Qt keeps to enabled cells.  Its own colours keep
          // it from being shown greyed as a disabled cell.
          item->setFlags(Qt::NoItemFlags);
          item->setBackground(palette().button());
          item->setForeground(palette().buttonText());
        }
        grd->setItem(row, col, item);
      }
      item->setText(ToQString(Grid.Cell(row, col)));
    }
    // One branch yields a string made on the spot, so the whole expression yields a temporary;
    // binding it to a const reference keeps it alive to the end of the loop body.
    const std::string& widest =
        col == 0 ? (IsImport() ? Grid.Cell(1, 0) : std::string(flex::kTitleDecimalPlaces))
                 : Grid.Cell(0, col);
    const int width = metrics.horizontalAdvance(ToQString(widest)) + 12;
    // An empty text measures 0 and gives a width of exactly 12, the bare margin; such a column
    // gets 750 / 15 = 50 pixels instead. A text 80 pixels wide gives 92.
    grd->setColumnWidth(col, width > 12 ? width : 750 / 15);
  }
  KeepCurrentCell();
}

// The grid always has a current cell while it holds a file column, in a file
// column's number rows, so that Remove and the keys act on it without a click
// first; without a file column it has none.  A cell that stays current keeps its
// place: where the current column was removed, the one that moved into its place
// is current, or the one before it when it was the last.
void FlexDialog::KeepCurrentCell() {
  const int row = grd->currentRow();
  const int col = grd->currentColumn();
  if (Grid.Cols() < 2) {
    // Skipped when no cell is current, so the change handlers are not triggered for nothing.
    if (row >= 0 || col >= 0) grd->setCurrentCell(-1, -1);
    return;
  }
  // With no current cell Qt reports -1 for both, and the clamp turns that into row 1, column 1,
  // the first number cell of the first file column. With two file columns Grid.Cols() is 3, so a
  // current column of 3 would become 2. The clamp needs at least two rows.
  const int keptRow = std::clamp(row, 1, Grid.Rows() - 1);
  const int keptCol = std::clamp(col, 1, Grid.Cols() - 1);
  // setCurrentCell emits currentCellChanged, which moves the highlight; a cell that stays current
  // is left alone.
  if (keptRow != row || keptCol != col) grd->setCurrentCell(keptRow, keptCol);
}

// Compares the typed name with the listed ones in upper case, so "Roads" and "ROADS" count as the
// same name. A match brings the message and leaves FormatChanged as it was; a new name raises it.
void FlexDialog::Formats_Change() {
  const std::string typed = platform::ToUpper1252(FromQString(cmbFormats->currentText()));
  const int count = formats_->ListCount();
  for (int i = 0; i < count; ++i) {
    if (platform::ToUpper1252(formats_->List(i)) == typed) {
      platform::MsgBox("The specified format name '" + FromQString(cmbFormats->currentText()) +
                           "' already exists.",
                       Buttons::OK, Icon::Information, "Format Exists");
      return;
    }
  }
  FormatChanged = true;
}

void FlexDialog::Formats_Click() {
  LOAD_Format();
  // Has to come after LOAD_Format, because the headings are made from the delimiter that was just
  // loaded.
  SET_GridColumnHeading();
}

// Works on the name in the box: an empty one is ignored, and an answer other than Yes leaves the
// file untouched. The list is read again after the deletion, not before.
void FlexDialog::Delete_Click() {
  const std::string name = FromQString(cmbFormats->currentText());
  if (name.empty()) return;
  if (platform::MsgBox("Are you sure you want to permanently delete the '" + name + "' format?",
                       Buttons::YesNo, Icon::None, "Delete Format?") != Answer::Yes) {
    return;
  }
  DELETE_Format();
  LOAD_FormatList();
}

void FlexDialog::New_Click() {
  cmbFormats->setEditText({});
  // Clearing the text by code does not emit textEdited, which Qt reserves for typing, so the name
  // handler is run by hand.
  Run(handlers_.FormatsChange);
  FormatChanged = true;
}

void FlexDialog::Delimiter_LostFocus() {
  // Form_Load leaves the columns disabled; leaving the delimiter box opens them, and the headings
  // then follow the delimiter it holds.
  fraColumns->setEnabled(true);
  SET_GridColumnHeading();
}

void FlexDialog::Add_Click() {
  const std::string kind = columnKinds_->Text();
  if (kind.empty()) return;
  ADD_Column(kind);
  FormatChanged = true;
}

void FlexDialog::Remove_Click() {
  const int col = grd->currentColumn();
  // Column 0 holds the row titles and -1 means that no cell is current; neither can be removed.
  if (col < 1) return;
  // The current column is read before Grid changes. ShowGrid then narrows the table and picks a
  // valid current cell, so Remove can be pressed again without a click in the grid.
  FormatChanged = true;
  Grid.RemoveColumn(col);
  ShowGrid();
}

// Grid decides what the key does to the cell's text, and this function only carries out the
// outcome: a redraw after an edit, a message where the column takes no decimal places, or nothing.
void FlexDialog::Grid_KeyDown(int keyCode) {
  const int row = grd->currentRow();
  const int col = grd->currentColumn();
  switch (Grid.Key(row, col, keyCode)) {
    case flex::ColumnGrid::KeyResult::Edited:
      FormatChanged = true;
      ShowGrid();
      break;
    case flex::ColumnGrid::KeyResult::NotApplicable:
      platform::MsgBox(flex::DecimalPlacesNotApplicableText(Grid.Cell(0, col)), Buttons::OK,
                       Icon::Information, "Decimal Places Not Applicable");
      break;
    case flex::ColumnGrid::KeyResult::None:
      break;
  }
}

// The current cell in the highlight colours; the one left in the window's.
// A title cell is never painted as the current one: Qt makes one current for a
// moment as the last file column goes, before the grid is left without one.
void FlexDialog::Grid_EnterCell() {
  const int row = grd->currentRow();
  const int col = grd->currentColumn();
  if (row < 1 || col < 1) return;
  if (QTableWidgetItem* entered = grd->item(row, col)) {
    // The position is remembered here because Grid_LeaveCell runs after the current cell has
    // moved, when the table can no longer tell which cell was painted.
    highlightedRow_ = row;
    highlightedCol_ = col;
    entered->setBackground(palette().highlight());
    if (!IsImport()) entered->setForeground(Qt::white);
  }
}

void FlexDialog::Grid_LeaveCell() {
  // The painted cell may be gone with its removed column, or none may have been painted; item then
  // returns null and there is nothing to restore.
  if (QTableWidgetItem* left = grd->item(highlightedRow_, highlightedCol_)) {
    left->setBackground(palette().base());
    if (!IsImport()) left->setForeground(Qt::black);
  }
  highlightedRow_ = highlightedCol_ = -1;
}

// For the export dialog, the one that makes these controls: the prefix can be edited only while
// the header is to be written.
void FlexDialog::Header_Click() {
  const bool on = chkHeader->isChecked();
  lblHeader->setEnabled(on);
  txtHeader->setEnabled(on);
}

// The focus is set after the message box has closed, so the user lands on the control to correct.
// The result is false, so a check can report and fail in one return statement.
bool FlexDialog::Refuse(const char* title, const std::string& text, QWidget* focus) {
  platform::MsgBox(text, Buttons::OK, Icon::Exclamation, title);
  focus->setFocus();
  return false;
}

// Stops at the first failure, so the user gets one message at a time. Controls that can be
// switched off are required only while enabled, since a disabled one does not apply to the chosen
// system.
bool FlexDialog::ChecksPass() {
  if (cmbDelimiter->currentText().isEmpty()) {
    return Refuse("Delimiter Required", "A Delimiter is required.", cmbDelimiter);
  }
  if (coordTypes_->Text().empty()) {
    return Refuse("Specify Coordiante Type", "The Coordinate Type must be specified.",
                  cmbCoordType);
  }
  // Column 0 is the title column, so fewer than two columns means no file column at all.
  if (Grid.Cols() < 2) {
    return Refuse("Specify Columns", "You must specify at least one column to import.", grd);
  }
  for (int col = 1; col < Grid.Cols(); ++col) {
    if (Grid.Cell(1, col).empty()) {
      return Refuse("Specify Column",
                    "You must specify the column for '" + Grid.Cell(0, col) + "'.", grd);
    }
  }
  // Comes after the loop above, which has already refused empty positions with a message of its
  // own.
  if (!PositionsUsable()) return false;
  if (cmbLatDir->isEnabled() && latDir_->Text().empty()) {
    return Refuse("Specify Latitude Direction", "You must specify a Latitude Direction.",
                  cmbLatDir);
  }
  if (cmbLongDir->isEnabled() && longDir_->Text().empty()) {
    return Refuse("Specify Longitude Direction", "You must specify a Longitude Direction.",
                  cmbLongDir);
  }
  if (cs_->Text().empty()) {
    return Refuse("Specify Coordinate System", "You must specify a Coordiante System.", cmbCS);
  }
  if (cmbZone->isEnabled() && zone_->Text().empty()) {
    return Refuse("Specify Zone", "You must specify a Zone", cmbZone);
  }
  if (hDatum_->Text().empty()) {
    return Refuse("Specify Horizontal Datum", "You must specify a Horizontal Datum.", cmbHDatum);
  }
  if (hUnits_->Text().empty()) {
    return Refuse("Specify Horizontal Units", "You must specify the Horizontal Units.", cmbHUnits);
  }
  if (vDatum_->Text().empty()) {
    return Refuse("Specify Vertical Datum", "You must specify a Vertical Datum.", cmbVDatum);
  }
  // A vertical datum of "None" has no heights to measure, so it is the one case in which the units
  // may stay empty.
  if (vUnits_->Text().empty() && vDatum_->Text() != "None") {
    return Refuse("Specify Vertical Units", "You must specify the Vertical Units.", cmbVUnits);
  }
  return true;
}

// The engines take import start positions from 1 to 999, rising from left to
// right, export positions up to 32767 and up to 15 decimal places.
bool FlexDialog::PositionsUsable() {
  const bool columnSpecific = cmbDelimiter->currentText() == flex::kDelimiterColumnSpecific;
  // Starting from 0 lets the first column begin at 1. Positions 1, 11, 25 pass; with 1, 11, 11 the
  // third is refused, because it is not greater than the 11 before it.
  double previous = 0;
  for (int col = 1; col < Grid.Cols(); ++col) {
    const std::string& kind = Grid.Cell(0, col);
    // A text that is not a number becomes -1, which the import range check below refuses.
    const double position = platform::ParseNumber(Grid.Cell(1, col)).value_or(-1);
    // With other delimiters the positions of an import are not range-checked here.
    if (IsImport() && columnSpecific) {
      if (position < 1 || position > 999 || position <= previous) {
        return Refuse("Specify Column",
                      "The column position of '" + kind +
                          "' must lie from 1 to 999, after the position of the column before it.",
                      grd);
      }
      previous = position;
    }
    if (!IsImport()) {
      if (position > 32767) {
        return Refuse("Specify Column",
                      "The column of '" + kind + "' must not be greater than 32767.", grd);
      }
      const std::string& decimals = Grid.Cell(2, col);
      // Empty decimal places are allowed. A text that is not a number counts as 99 and so fails
      // the limit of 15.
      if (!decimals.empty() && platform::ParseNumber(decimals).value_or(99) > 15) {
        return Refuse("Specify Column",
                      "The decimal places of '" + kind + "' must not be more than 15.", grd);
      }
    }
  }
  return true;
}

// Takes a snapshot of the controls, so the import engine works from plain strings and not from
// widgets.
flex::ImportLayout FlexDialog::ImportLayoutOf() const {
  flex::ImportLayout layout;
  layout.Delimiter = FromQString(cmbDelimiter->currentText());
  // These boxes are made only by an import dialog. A null one gives an empty prefix, which the
  // layout reads as no such lines.
  layout.HeaderStart = txtProjHeader ? FromQString(txtProjHeader->text()) : std::string();
  layout.IgnoreStart = txtIgnore ? FromQString(txtIgnore->text()) : std::string();
  // Kinds and Positions are filled in the same pass, so the same index means the same file column
  // in both; that has to stay so.
  for (const flex::FormatColumn& column : Grid.Columns()) {
    layout.Kinds.push_back(column.Kind);
    layout.Positions.push_back(column.Order);
  }
  layout.HorizontalUnits = hUnits_->Text();
  layout.VerticalUnits = vUnits_->Text();
  layout.LatitudeDirection = latDir_->Text();
  layout.LongitudeDirection = longDir_->Text();
  return layout;
}

flex::ExportLayout FlexDialog::ExportLayoutOf() const {
  flex::ExportLayout layout;
  layout.CoordinateType = coordTypes_->Text();
  layout.CoordinateSystem = cs_->Text();
  layout.Zone = zone_->Text();
  // A disabled box can still hold a text, so the enabled state travels with it to tell a zone that
  // applies from one that was left over. The vertical units below are handled alike.
  layout.ZoneEnabled = cmbZone->isEnabled();
  layout.HorizontalDatum = hDatum_->Text();
  layout.HorizontalUnits = hUnits_->Text();
  layout.VerticalDatum = vDatum_->Text();
  layout.VerticalUnits = vUnits_->Text();
  layout.VerticalUnitsEnabled = cmbVUnits->isEnabled();
  layout.LatitudeDirection = latDir_->Text();
  layout.LongitudeDirection = longDir_->Text();
  layout.Delimiter = FromQString(cmbDelimiter->currentText());
  layout.Columns = Grid.Columns();
  layout.WriteHeader = chkHeader && chkHeader->isChecked();
  layout.HeaderPrefix = txtHeader ? FromQString(txtHeader->text()) : std::string();
  layout.FormatName = FromQString(cmbFormats->currentText());
  return layout;
}

// The function is const for the dialog but writes the shared InputHeader. After an import it has
// to run once the file has been read, because a successful FlexIn_READ_File leaves no coordinate
// reference in the header.
void FlexDialog::CopyChoicesToInputHeader() const {
  CoordinateReference& reference = InputHeader.Reference;
  reference.CoordinateSystem = cs_->Text();
  reference.HorizontalDatum = hDatum_->Text();
  reference.Zone = zone_->Text();
  reference.HorizontalUnits = hUnits_->Text();
  reference.VerticalDatum = vDatum_->Text();
  reference.VerticalUnits = vUnits_->Text();
}

void FlexDialog::OK_Click() {
  if (!ChecksPass()) return;
  // Answering No runs the engine with the edited settings and keeps the flag, so the question
  // comes again if the dialog stays open. Cancel returns to the dialog before anything has run.
  if (FormatChanged) {
    const Answer answer =
        platform::MsgBox("Changes have been made to the format. Do you wish to save them?",
                         Buttons::YesNoCancel, Icon::None, "Save Changes?");
    if (answer == Answer::Cancel) return;
    if (answer == Answer::Yes) {
      if (cmbFormats->currentText().isEmpty()) {
        platform::MsgBox("A Name is required to save the format.  Please specify a format name.",
                         Buttons::OK, Icon::Information, "Format Name Required");
        cmbFormats->setFocus();
        return;
      }
      // Saved before the engine runs, so the format is kept even if the import or export then
      // fails.
      SAVE_Format();
    }
  }
  bool done = false;
  try {
    done = RunEngine();
  } catch (...) {
    // Running out of memory, or any other exception, is caught here, inside the
    // dialog's own event: it must not travel up through the window system's
    // loop.  An import fills the buffer only once the whole file is read and an
    // export writes its file whole or not at all, so nothing is left half done;
    // the dialog closes unaccepted and its caller stops.
    std::vector<SurveyPoint>().swap(ConversionSettings.ConversionPoints);
    platform::ReportCaughtException();
    FlexDialogAccepted = false;
    reject();
    return;
  }
  // An engine that returns false leaves the dialog open with its entries, so the user can correct
  // them and press OK again.
  if (!done) return;
  // Reached only after a successful run, so choices that led to a failure are not stored.
  SAVE_CSChoices();
  FlexDialogAccepted = true;
  accept();
}

void FlexDialog::Cancel_Click() {
  FlexDialogAccepted = false;
  reject();
}

}  // namespace marquill
