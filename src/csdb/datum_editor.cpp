/*
 * Runs the datum form: fills the controls from a stored datum, follows the user's edits and writes
 * the result back. RESET_Form and LoadRecord set the Base values, and the change handlers pass
 * these with the current input to MarkIfChanged. The grid lives in Rows, with Row and Col as the
 * current cell; the in-cell lists write their pick into that cell. The chosen type decides which
 * methods and targets are offered and whether an ellipsoid applies. SAVE_Datum checks everything
 * before it hands one DatumRecord to Datums_WRITE_Datum.
 */
#include "csdb/datum_editor.h"

#include <algorithm>

#include "csdb/ellipsoid_db.h"
#include "csdb/transformation_methods.h"
#include "model/pick_lists.h"
#include "model/profiles.h"
#include "platform/messages.h"
#include "platform/profile_files.h"

namespace marquill {

namespace {

using platform::Buttons;
using platform::Icon;
using platform::MsgBox;

constexpr const char* kInvalidDatum = "Invalid Datum";
constexpr const char* kGrid = "grdDatumsTrans";
constexpr const char* kTransDatum = "cmbDatumsTransDatum";
constexpr const char* kTransMethod = "cmbDatumsTransMethod";

// The target types a datum of the type may lead to.
bool FitsType(std::string_view datumType, std::string_view targetType) {
  if (datumType == kDatumTypeHorizontal) return targetType == kDatumTypeHorizontal;
  if (datumType == kDatumTypeVertical) return targetType == kDatumTypeVertical;
  // The rule is not symmetric: a 3D datum may lead to a vertical one, but a vertical datum never
  // to a 3D one. An empty or unknown type fits nothing.
  if (datumType == kDatumType3D) {
    return targetType == kDatumTypeVertical || targetType == kDatumType3D;
  }
  return false;
}

}  // namespace

// The name is judged without its surrounding blanks, and the empty test must come first because
// front() needs a character. A datum's own keys are refused because target names are looked up as
// keys: with a datum named "Type", the line "Type=3D" in another section would be read as a
// transformation to "Type" by the method "3D".
bool Datums_IS_UsableName(std::string_view name) {
  const std::string_view trimmed = TrimRecordName(name);
  return !trimmed.empty() && trimmed.find('=') == std::string_view::npos &&
         trimmed.front() != '[' && trimmed.front() != ';' && !Datums_IS_RecordKey(trimmed);
}

// The handlers capture this editor, so it must stay in place for as long as the controls can call
// them. They read the Base members when they run, not when they are set, and so follow each newly
// loaded record.
DatumEditor::DatumEditor(const DatumControls& controls, EditorView& view)
    : RecordEditor(view, {"Datum", "datum", "A datum"}), c(controls) {
  c.cmbDatums.SetSelectionHandler([this] { cmbDatums_Click(); });
  c.cmbDatumsType.SetSelectionHandler([this] { cmbDatumsType_Click(); });
  c.cmbDatumsEllipsoid.SetSelectionHandler(
      [this] { MarkIfChanged(c.cmbDatumsEllipsoid.Text(), BaseEllipsoid); });
  c.txtDatumsShortName.SetChangeHandler(
      [this] { MarkIfChanged(c.txtDatumsShortName.Text(), BaseShortName); });
  c.txtDatumsFullName.SetChangeHandler(
      [this] { MarkIfChanged(c.txtDatumsFullName.Text(), BaseFullName); });
  c.chkDatumsShowIn.SetClickHandler(
      [this] { MarkIfChanged(c.chkDatumsShowIn.Value(), BaseShowIn); });
  c.chkDatumsShowOut.SetClickHandler(
      [this] { MarkIfChanged(c.chkDatumsShowOut.Value(), BaseShowOut); });
  c.cmbDatumsTransDatum.SetSelectionHandler([this] { cmbDatumsTransDatum_Click(); });
  c.cmbDatumsTransMethod.SetSelectionHandler([this] { cmbDatumsTransMethod_Click(); });
  for (const char* type : {kDatumTypeHorizontal, kDatumTypeVertical, kDatumType3D}) {
    c.cmbDatumsType.AddItem(type);
  }
}

// A cell outside the headings and rows gives an empty text rather than a fault, so the grid may
// ask for more rows than Rows holds.
std::string DatumEditor::Cell(int row, int col) const {
  if (row == 0) return col == 1 ? "Target Datum" : col == 2 ? "Transformation Method" : "";
  if (row < 1 || row > static_cast<int>(Rows.size())) return {};
  const DatumTransformation& r = Rows[static_cast<std::size_t>(row - 1)];
  return col == 1 ? r.Target : col == 2 ? r.Method : "";
}

// The ellipsoid list is filled here and not in RESET_Form, so later resets clear its selection but
// keep its entries.
void DatumEditor::Form_Load() {
  HideInCellLists();
  IniFile = Datums_GET_FilePath();
  Dirty = false;
  NewRecord = true;
  RESET_Form();
  LOAD_Ellipsoids_List();
}

void DatumEditor::HideInCellLists() {
  view_.SetVisible(kTransDatum, false);
  view_.SetVisible(kTransMethod, false);
}

// Starts on the first data row, or on 0 when there is none, which the pick handlers treat as no
// row. Column 0 has no in-cell list.
void DatumEditor::SetGrid(std::vector<DatumTransformation> rows) {
  Rows = std::move(rows);
  Row = Rows.empty() ? 0 : 1;
  Col = 0;
  view_.GridChanged(kGrid);
}

// The Base values are set before the controls, so a handler that runs during the reset compares
// against the blank record and not the previous one. The datum names are read again at the end,
// which brings in what was saved or deleted since.
void DatumEditor::RESET_Form() {
  BaseShortName.clear();
  BaseFullName.clear();
  BaseType.clear();
  BaseEllipsoid.clear();
  BaseShowIn = 1;
  BaseShowOut = 1;
  stored_.RemoveExtras();
  c.txtDatumsShortName.SetText(BaseShortName);
  c.txtDatumsFullName.SetText(BaseFullName);
  c.cmbDatumsType.SetListIndex(-1);
  c.cmbDatumsEllipsoid.SetListIndex(-1);
  view_.SetEnabled("cmbDatumsEllipsoid", true);
  c.chkDatumsShowIn.SetValue(BaseShowIn);
  c.chkDatumsShowOut.SetValue(BaseShowOut);
  // With no type there are no methods to offer.
  c.cmbDatumsTransMethod.Clear();
  HideInCellLists();
  SetGrid({});
  c.cmbDatums.Clear();
  c.cmbDatumsTransDatum.Clear();
  RecordNames = Datums_READ_Names();
  for (const std::string& name : RecordNames) c.cmbDatums.AddItem(name);
}

void DatumEditor::LOAD_Ellipsoids_List() {
  c.cmbDatumsEllipsoid.Clear();
  for (const std::string& name : Ellipsoids_READ_PickListNames()) {
    c.cmbDatumsEllipsoid.AddItem(name);
  }
}

void DatumEditor::LoadRecord(const std::string& chosen) {
  // RESET_Form empties and refills this list, so the name has to be set again after a reset.
  // cmbDatumsTransDatum_GotFocus relies on it to leave the datum out of its own targets.
  c.cmbDatums.SetText(chosen);
  DatumRecord record = Datums_READ_Datum(chosen);
  BaseShortName = chosen;
  BaseFullName = record.FullName;
  BaseType = record.Type;
  BaseEllipsoid = record.Ellipsoid;
  BaseShowIn = record.ShowIn;
  BaseShowOut = record.ShowOut;
  c.txtDatumsShortName.SetText(BaseShortName);
  c.txtDatumsFullName.SetText(BaseFullName);
  stored_.Select(c.cmbDatumsType, BaseType);
  // BaseEllipsoid keeps the stored name though the list shows none; Datums_WRITE_Datum leaves that
  // key alone for a vertical datum.
  if (BaseType == kDatumTypeVertical) {
    c.cmbDatumsEllipsoid.SetListIndex(-1);
    view_.SetEnabled("cmbDatumsEllipsoid", false);
  } else {
    stored_.Select(c.cmbDatumsEllipsoid, BaseEllipsoid);
    view_.SetEnabled("cmbDatumsEllipsoid", true);
  }
  c.chkDatumsShowIn.SetValue(BaseShowIn);
  c.chkDatumsShowOut.SetValue(BaseShowOut);
  // The targets must be copied before SetGrid, which takes the rows out of the record by move.
  loadedTargets_.clear();
  for (const DatumTransformation& row : record.Transformations) {
    loadedTargets_.push_back(row.Target);
  }
  SetGrid(std::move(record.Transformations));
}

void DatumEditor::NewRecordDefaults() {
  BaseShowIn = 1;
  BaseShowOut = 1;
  c.chkDatumsShowIn.SetValue(1);
  c.chkDatumsShowOut.SetValue(1);
}

// Refills the method list for the new type.
void DatumEditor::cmbDatumsType_Click() {
  const std::string type = c.cmbDatumsType.Text();
  if (type == kDatumTypeVertical) {
    c.cmbDatumsEllipsoid.SetListIndex(-1);
    view_.SetEnabled("cmbDatumsEllipsoid", false);
  } else {
    view_.SetEnabled("cmbDatumsEllipsoid", true);
  }
  c.cmbDatumsTransMethod.Clear();
  const std::vector<std::string>& methods = TransformationMethodList(type);
  for (const std::string& method : methods) c.cmbDatumsTransMethod.AddItem(method);
  // An empty type is the normal state after a reset and passes silently; only a type that is set
  // but has no methods, such as an unknown one from the file, brings the message.
  if (methods.empty() && !type.empty()) {
    MsgBox("Unknown Datum Type Selected. Can not load Transformation Methods.", Buttons::OK,
           Icon::Information, "Unknown Datum Type");
  }
  SET_DropDownWidth_ComboBox(c.cmbDatumsTransMethod);
  MarkIfChanged(type, BaseType);
}

void DatumEditor::grdDatumsTrans_EnterCell(int row, int col) {
  Row = row;
  Col = col;
  if (col == 1) view_.SetVisible(kTransDatum, true);
  if (col == 2) view_.SetVisible(kTransMethod, true);
}

// Col still names the cell being left, so this must run before grdDatumsTrans_EnterCell replaces
// it. After a pick Col is 0 and there is nothing left to hide.
void DatumEditor::grdDatumsTrans_LeaveCell() {
  if (Col == 1) view_.SetVisible(kTransDatum, false);
  if (Col == 2) view_.SetVisible(kTransMethod, false);
}

// Built anew each time the list gets the focus, because the targets depend on the type chosen at
// that moment. Without a type the list stays empty.
void DatumEditor::cmbDatumsTransDatum_GotFocus() {
  c.cmbDatumsTransDatum.Clear();
  const std::string type = c.cmbDatumsType.Text();
  if (type.empty()) return;
  const std::string self = c.cmbDatums.Text();
  const platform::ProfileFile file = platform::ProfileFile::Read(Datums_GET_FilePath());
  for (const std::string& name : RecordNames) {
    if (name == self) continue;
    // A missing "Show" or one that is no whole number counts as 1, so only a datum with another
    // number, such as 0, is held back.
    const int show = ToWholeNumber(file.Value(name, kDatumKeyShow).value_or("1"), 1);
    if (show == 1 && FitsType(type, file.Value(name, kDatumKeyType).value_or(""))) {
      c.cmbDatumsTransDatum.AddItem(name);
    }
  }
}

void DatumEditor::cmbDatumsTransDatum_Click() {
  const std::string chosen = c.cmbDatumsTransDatum.Text();
  const bool onRow = Row >= 1 && Row <= static_cast<int>(Rows.size());
  // Targets are keys of one section, which the file matches without regard to case.
  const bool defined = std::any_of(Rows.begin(), Rows.end(), [&](const DatumTransformation& r) {
    return SameRecordName(r.Target, chosen);
  });
  if (defined) {
    MsgBox("A transformation to the '" + chosen + "' datum has already been defined.", Buttons::OK,
           Icon::Information, "Transformation Already Exists");
  } else if (onRow) {
    std::string& cell = Rows[static_cast<std::size_t>(Row - 1)].Target;
    // The cell must still hold its old text here, since it is the base of the comparison;
    // assigning first would make the two equal.
    MarkIfChanged(chosen, cell);
    cell = chosen;
  }
  view_.SetVisible(kTransDatum, false);
  Col = 0;
  view_.GridChanged(kGrid);
}

void DatumEditor::cmbDatumsTransMethod_Click() {
  const std::string chosen = c.cmbDatumsTransMethod.Text();
  if (Row >= 1 && Row <= static_cast<int>(Rows.size())) {
    std::string& cell = Rows[static_cast<std::size_t>(Row - 1)].Method;
    MarkIfChanged(chosen, cell);
    cell = chosen;
  }
  view_.SetVisible(kTransMethod, false);
  Col = 0;
  view_.GridChanged(kGrid);
}

// The new row is blank and becomes the current one. SAVE_Datum refuses the datum until both its
// cells are filled or the row is removed.
void DatumEditor::cmdDatumsTransAdd_Click() {
  Rows.push_back({});
  Row = static_cast<int>(Rows.size());
  Col = 0;
  Dirty = true;
  view_.GridChanged(kGrid);
}

void DatumEditor::cmdDatumsTransRemove_Click() {
  if (Rows.empty()) return;
  // The empty case has returned above, as clamp needs an upper bound of at least 1. With three
  // rows and Row 3, the last is erased and Row becomes 2; with Row 0 the first is erased; after
  // the only row goes, Row is 0.
  const int row = std::clamp(Row, 1, static_cast<int>(Rows.size()));
  Rows.erase(Rows.begin() + (row - 1));
  Row = std::min(row, static_cast<int>(Rows.size()));
  Col = 0;
  HideInCellLists();
  Dirty = true;
  view_.GridChanged(kGrid);
}

bool DatumEditor::SAVE_Datum() {
  const std::string name = c.txtDatumsShortName.Text();
  // Datums_IS_UsableName would refuse a blank name too; testing it first gives the user the more
  // exact message.
  if (TrimRecordName(name).empty()) {
    Complain("Can not save datum. A short name is required.", kInvalidDatum, ShortNameControl());
    return false;
  }
  if (!Datums_IS_UsableName(name)) {
    Complain("Can not save datum. The short name can not be used as a datum name.", kInvalidDatum,
             ShortNameControl());
    return false;
  }
  // Returns true although nothing is written, so the caller gets the same answer as after a
  // successful save.
  if (DeclinedOver(name, RecordNames)) return true;
  const std::string type = c.cmbDatumsType.Text();
  if (type.empty()) {
    Complain("Can not save datum. A datum type is required.", kInvalidDatum, "cmbDatumsType");
    return false;
  }
  if (type != kDatumTypeVertical && c.cmbDatumsEllipsoid.Text().empty()) {
    Complain("Can not save datum. An ellipsoid is required.", kInvalidDatum, "cmbDatumsEllipsoid");
    return false;
  }
  // A row without a target has no key to be written under, and one without a method would be
  // dropped at the next read, since TransformationsIn skips empty values.
  for (const DatumTransformation& row : Rows) {
    if (row.Target.empty() || row.Method.empty()) {
      Complain("Can not save datum. Transformations are not fully defined.", kInvalidDatum, kGrid);
      return false;
    }
  }
  DatumRecord record;
  record.FullName = c.txtDatumsFullName.Text();
  record.Type = type;
  record.Ellipsoid = c.cmbDatumsEllipsoid.Text();
  record.ShowIn = c.chkDatumsShowIn.Value();
  record.ShowOut = c.chkDatumsShowOut.Value();
  record.Transformations = Rows;
  // Rows taken out of the datum as loaded lose their keys when it is saved under
  // its own name; otherwise they would come back at the next load.
  std::vector<std::string> removed;
  // Compares the targets as loaded with those in the grid now. If A, B and C were loaded, C's row
  // was removed and B was changed to D, the keys of B and C go. Under another name the list stays
  // empty, because the loaded targets belong to the old section.
  if (!NewRecord && SameRecordName(name, BaseShortName)) {
    for (const std::string& target : loadedTargets_) {
      const bool kept = std::any_of(Rows.begin(), Rows.end(), [&](const DatumTransformation& r) {
        return SameRecordName(r.Target, target);
      });
      if (!kept) removed.push_back(target);
    }
  }
  return Datums_WRITE_Datum(name, record, removed);
}

}  // namespace marquill
