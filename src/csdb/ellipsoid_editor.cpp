/*
 * Runs the ellipsoid form against ellipsoids.ini: fills the boxes from a stored section, derives
 * the shape parameters from two of them and writes the boxes back as one record. A box counts as
 * edited when its text differs from its baseline, the matching Base field, so code that fills the
 * form sets the baselines first and the boxes second. Form_Load has to run first, since it resets
 * the state and reads the names. The flattening changes between 1/f in its box and f elsewhere at
 * load, at derivation and at save.
 */
#include "csdb/ellipsoid_editor.h"

#include "csdb/ellipsoid_db.h"
#include "geodesy/ellipsoids.h"
#include "model/profiles.h"
#include "model/text_ops.h"
#include "platform/error_record.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/paths.h"

namespace marquill {

namespace {

using platform::Buttons;
using platform::Icon;
using platform::MsgBox;

// Marks a parameter as unknown for Ellipsoids_GET_Parameters. Zero could not do this, because f =
// 0 and e = 0 are the real values of a sphere.
constexpr double kNotGiven = -1.0;
constexpr const char* kInvalidEllipsoid = "Invalid Ellipsoid";
constexpr const char* kNonNumeric = "Non-numeric Value";

// 1/f is f's inverse both ways; zero stands for the sphere's infinite 1/f, so
// that nothing divides by zero.
double Inverse(double value) {
  return value == 0 ? 0 : 1 / value;
}

// One shape parameter's texts: the code UPDATE_Parameters is called with, the control name the
// view takes for the focus, and the messages for a non-numeric and an empty box.
struct ParameterBox {
  const char* code;
  const char* control;
  const char* notNumeric;
  const char* emptyAtSave;
};

// The row order a, b, f, e is shared with the boxes and parameters arrays below, which use the
// same index. Row 2 must stay the flattening, as the conversion to f tests for that index.
constexpr ParameterBox kParameters[] = {
    {"a", "txtEllipsoidsSemiMajor", "Invalid Semimajor axis.",
     "Can not save Ellipsoid.  A Semimajor Axis is required."},
    {"b", "txtEllipsoidsSemiMinor", "Invalid Semiminor axis.",
     "Can not save Ellipsoid.  A Semiminor Axis is required."},
    {"f", "txtEllipsoidsFlattening", "Invalid Flattening.",
     "Can not save Ellipsoid.  A Flattening is required."},
    {"e", "txtEllipsoidsEccentricity", "Invalid Eccentricity.",
     "Can not save Ellipsoid.  An Eccentricity is required."},
};

}  // namespace

std::string Ellipsoids_FORMAT_InverseFlattening(std::string_view flattening) {
  // A stored 0.0025 comes out as 400, a stored 0 as 0.
  const std::optional<double> f = platform::ParseNumber(flattening);
  return f ? FORMAT_PlainNumber(Inverse(*f)) : std::string();
}

EllipsoidEditor::EllipsoidEditor(const EllipsoidControls& controls, EditorView& view)
    : RecordEditor(view, {"Ellipsoid", "ellipsoid", "An ellipsoid"}), c(controls) {
  c.cmbEllipsoids.SetSelectionHandler([this] { cmbEllipsoids_Click(); });
  // Captures the baseline by reference, so a handler compares with its present text and not the
  // one from construction. Pass members here, not locals, since the handler outlives this
  // constructor.
  const auto rule = [this](platform::TextBox& box, const std::string& baseline) {
    box.SetChangeHandler([this, &box, &baseline] { MarkIfChanged(box.Text(), baseline); });
  };
  rule(c.txtEllipsoidsShortName, BaseShortName);
  rule(c.txtEllipsoidsFullName, BaseFullName);
  rule(c.txtEllipsoidsSemiMajor, BaseSemiMajor);
  rule(c.txtEllipsoidsSemiMinor, BaseSemiMinor);
  rule(c.txtEllipsoidsFlattening, BaseInverseFlattening);
  rule(c.txtEllipsoidsEccentricity, BaseEccentricity);
  c.chkEllipsoidsShow.SetClickHandler(
      [this] { MarkIfChanged(c.chkEllipsoidsShow.Value(), BaseShow); });
}

void EllipsoidEditor::Form_Load() {
  IniFile = Ellipsoids_GET_FilePath();
  Dirty = false;
  NewRecord = true;
  RESET_Form();
}

// Needs the Base fields assigned beforehand; a box filled ahead of its baseline would differ from
// it and look edited.
void EllipsoidEditor::ShowBaselines() {
  c.txtEllipsoidsShortName.SetText(BaseShortName);
  c.txtEllipsoidsFullName.SetText(BaseFullName);
  c.txtEllipsoidsSemiMajor.SetText(BaseSemiMajor);
  c.txtEllipsoidsSemiMinor.SetText(BaseSemiMinor);
  c.txtEllipsoidsFlattening.SetText(BaseInverseFlattening);
  c.txtEllipsoidsEccentricity.SetText(BaseEccentricity);
  c.chkEllipsoidsShow.SetValue(BaseShow);
}

void EllipsoidEditor::RESET_Form() {
  BaseShortName.clear();
  BaseFullName.clear();
  BaseSemiMajor.clear();
  BaseSemiMinor.clear();
  BaseInverseFlattening.clear();
  BaseEccentricity.clear();
  BaseShow = 1;
  ShowBaselines();
  c.cmbEllipsoids.Clear();
  // Read again from the file so that saved and deleted names show. SAVE_Ellipsoid also checks a
  // typed name against RecordNames.
  RecordNames = Ellipsoids_READ_Names();
  for (const std::string& name : RecordNames) c.cmbEllipsoids.AddItem(name);
}

void EllipsoidEditor::LoadRecord(const std::string& chosen) {
  c.cmbEllipsoids.SetText(chosen);
  const EllipsoidRecord record = Ellipsoids_READ_Ellipsoid(chosen);
  BaseShortName = chosen;
  BaseFullName = record.FullName;
  BaseSemiMajor = record.SemimajorAxis;
  BaseSemiMinor = record.SemiminorAxis;
  BaseEccentricity = record.Eccentricity;
  // The one number not shown as stored; baseline and box both get the inverse, so loading it is no
  // edit.
  BaseInverseFlattening = Ellipsoids_FORMAT_InverseFlattening(record.Flattening);
  BaseShow = record.Show;
  ShowBaselines();
}

bool EllipsoidEditor::RemoveRecord(const std::string& name) {
  return Ellipsoids_DELETE_Ellipsoid(name);
}

void EllipsoidEditor::NewRecordDefaults() {
  BaseShow = 1;
  c.chkEllipsoidsShow.SetValue(1);
}

// Pairs the box just left with one other filled box, derives the remaining two and rewrites all
// four. With all four filled, leaving 1/f pairs it with a, and b and e are replaced; leaving a
// pairs it with b, and 1/f and e are replaced.
void EllipsoidEditor::UPDATE_Parameters(std::string_view code) {
  platform::TextBox* boxes[] = {&c.txtEllipsoidsSemiMajor, &c.txtEllipsoidsSemiMinor,
                                &c.txtEllipsoidsFlattening, &c.txtEllipsoidsEccentricity};
  int index = -1;
  for (int i = 0; i < 4; ++i) {
    if (code == kParameters[i].code) index = i;
  }
  if (index < 0) {
    MsgBox("Can not compute ellipsoid parameters. Received an unknown parameter.", Buttons::OK,
           Icon::Critical, "Unknown Ellipsoid Parameter");
    return;
  }
  const std::string text = boxes[index]->Text();
  // An emptied box derives nothing and leaves the other three as they are.
  if (text.empty()) return;
  const std::optional<double> number = platform::ParseNumber(text);
  if (!number) {
    MsgBox(kParameters[index].notNumeric, Buttons::OK, Icon::Critical, kNonNumeric);
    view_.SetFocus(kParameters[index].control);
    return;
  }
  // The flattening box holds 1/f; the derivation takes f.
  const auto value = [](int i, double n) { return i == 2 ? Inverse(n) : n; };
  double parameters[4] = {kNotGiven, kNotGiven, kNotGiven, kNotGiven};
  parameters[index] = value(index, *number);
  // The partner: the first other box holding text, in the order a, b, f, e.
  int partner = -1;
  for (int i = 0; i < 4 && partner < 0; ++i) {
    if (i != index && !boxes[i]->Text().empty()) partner = i;
  }
  if (partner < 0) return;
  const std::optional<double> other = platform::ParseNumber(boxes[partner]->Text());
  if (!other) {
    // A partner that holds no number cannot pair; the user is told which.
    MsgBox(kParameters[partner].notNumeric, Buttons::OK, Icon::Critical, kNonNumeric);
    view_.SetFocus(kParameters[partner].control);
    return;
  }
  parameters[partner] = value(partner, *other);
  // Names for the array slots, so the derived values land in place of kNotGiven.
  double& a = parameters[0];
  double& b = parameters[1];
  double& f = parameters[2];
  double& e = parameters[3];
  if (!Ellipsoids_GET_Parameters(a, b, f, e)) {
    const platform::ErrorRecord& error = platform::Err();
    MsgBox(error.Description + "\r\n\r\nFunction: " + error.Source, Buttons::OK, Icon::Exclamation,
           "Ellipsoid Parameter Error");
    // Cleared after the message, which reads its text through a reference to the record.
    platform::ClearError();
    return;
  }
  BaseSemiMajor = FORMAT_PlainNumber(a);
  BaseSemiMinor = FORMAT_PlainNumber(b);
  BaseInverseFlattening = FORMAT_PlainNumber(Inverse(f));
  BaseEccentricity = FORMAT_PlainNumber(e);
  c.txtEllipsoidsSemiMajor.SetText(BaseSemiMajor);
  c.txtEllipsoidsSemiMinor.SetText(BaseSemiMinor);
  c.txtEllipsoidsFlattening.SetText(BaseInverseFlattening);
  c.txtEllipsoidsEccentricity.SetText(BaseEccentricity);
}

bool EllipsoidEditor::SAVE_Ellipsoid() {
  const std::string name = c.txtEllipsoidsShortName.Text();
  // A name of blanks only would address no section the file can hold.
  if (TrimRecordName(name).empty()) {
    Complain("Can not save Ellipsoid.  A Short Name is required.", kInvalidEllipsoid,
             ShortNameControl());
    return false;
  }
  // Declining ends the save with true although nothing was written, so true alone does not prove a
  // write.
  if (DeclinedOver(name, RecordNames)) return true;
  platform::TextBox* boxes[] = {&c.txtEllipsoidsSemiMajor, &c.txtEllipsoidsSemiMinor,
                                &c.txtEllipsoidsFlattening, &c.txtEllipsoidsEccentricity};
  // Stops at the first box that is empty or holds no number. Getting past this loop is what lets
  // the parsed flattening be dereferenced below without another test.
  for (int i = 0; i < 4; ++i) {
    const std::string text = boxes[i]->Text();
    if (text.empty()) {
      Complain(kParameters[i].emptyAtSave, kInvalidEllipsoid, kParameters[i].control);
      return false;
    }
    if (!platform::ParseNumber(text)) {
      MsgBox(kParameters[i].notNumeric, Buttons::OK, Icon::Critical, kNonNumeric);
      view_.SetFocus(kParameters[i].control);
      return false;
    }
  }
  EllipsoidRecord record;
  record.FullName = c.txtEllipsoidsFullName.Text();
  record.SemimajorAxis = c.txtEllipsoidsSemiMajor.Text();
  record.SemiminorAxis = c.txtEllipsoidsSemiMinor.Text();
  // Back to f for the file: a typed 400 is stored as 0.0025. The other three go in as typed.
  record.Flattening =
      FORMAT_PlainNumber(Inverse(*platform::ParseNumber(c.txtEllipsoidsFlattening.Text())));
  record.Eccentricity = c.txtEllipsoidsEccentricity.Text();
  record.Show = c.chkEllipsoidsShow.Value();
  // A write that failed has been reported; the record stays on screen, unsaved.
  return Ellipsoids_WRITE_Ellipsoid(name, record);
}

}  // namespace marquill
