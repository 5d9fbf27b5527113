#pragma once
// The ellipsoid editor's work without its window: the record frame over
// ellipsoids.ini, the four shape parameters kept consistent as the user leaves
// each box, and the save.  The flattening is shown and typed as its inverse 1/f
// while the file holds f; a sphere (f = 0) shows 1/f as "0", as WKT writes it.

#include <string>
#include <vector>

#include "csdb/record_editor.h"

namespace marquill {

struct EllipsoidControls {
  platform::PickList& cmbEllipsoids;  // sorted, pick only
  platform::TextBox& txtEllipsoidsShortName;
  platform::TextBox& txtEllipsoidsFullName;
  platform::TextBox& txtEllipsoidsSemiMajor;
  platform::TextBox& txtEllipsoidsSemiMinor;
  platform::TextBox& txtEllipsoidsFlattening;
  platform::TextBox& txtEllipsoidsEccentricity;
  platform::CheckBox& chkEllipsoidsShow;
};

class EllipsoidEditor : public RecordEditor {
 public:
  // Installs the handlers on the controls.
  EllipsoidEditor(const EllipsoidControls& controls, EditorView& view);

  EllipsoidControls c;

  std::vector<std::string> RecordNames;
  std::string BaseShortName;
  std::string BaseFullName;
  std::string BaseSemiMajor;
  std::string BaseSemiMinor;
  std::string BaseInverseFlattening;
  std::string BaseEccentricity;
  int BaseShow = 1;

  void Form_Load();
  void RESET_Form();
  bool SAVE_Ellipsoid();
  // Derives the parameters after the user left the box of the code "a", "b", "f"
  // or "e".
  void UPDATE_Parameters(std::string_view code);

  void cmbEllipsoids_Click() { ChooseRecord(); }
  void cmdEllipsoidsNew_Click() { NewCommand(); }
  void cmdEllipsoidsDelete_Click() { DeleteCommand(); }
  bool cmdEllipsoidsOK_Click() { return OKCommand(); }
  void txtEllipsoidsSemiMajor_LostFocus() { UPDATE_Parameters("a"); }
  void txtEllipsoidsSemiMinor_LostFocus() { UPDATE_Parameters("b"); }
  void txtEllipsoidsFlattening_LostFocus() { UPDATE_Parameters("f"); }
  void txtEllipsoidsEccentricity_LostFocus() { UPDATE_Parameters("e"); }

 protected:
  void ResetRecord() override { RESET_Form(); }
  void LoadRecord(const std::string& chosen) override;
  bool SaveRecord() override { return SAVE_Ellipsoid(); }
  bool RemoveRecord(const std::string& name) override;
  std::string ChosenRecord() const override { return c.cmbEllipsoids.Text(); }
  const char* ShortNameControl() const override { return "txtEllipsoidsShortName"; }
  void NewRecordDefaults() override;

 private:
  // The boxes and the check box := their baselines, whose handlers then leave
  // Dirty alone.
  void ShowBaselines();
};

// The inverse flattening shown for a stored flattening f: 1/f, "0" for a sphere,
// empty when the text holds no number.
std::string Ellipsoids_FORMAT_InverseFlattening(std::string_view flattening);

}  // namespace marquill
