#pragma once
// The ellipsoid editor "Ellipsoid Parameters": the records of ellipsoids.ini,
// their names, the four shape parameters (the flattening as 1/f) and whether the
// other editors offer the ellipsoid.  Opened modally, owned by its caller's window.

#include "csdb/ellipsoid_editor.h"
#include "csdb/frm_editor_view.h"
#include "platform/qt/qt_edit_controls.h"
#include "platform/qt/qt_pick_list.h"

namespace marquill {

class frmEllipsoids : public EditorDialog {
  Q_OBJECT

 public:
  explicit frmEllipsoids(QWidget* owner);

  // Shows a new editor modally over `owner`; the dialog's result.
  static int ShowModal(QWidget* owner);

  QLabel* lblEllipsoids;
  QComboBox* cmbEllipsoids;
  QLineEdit* txtEllipsoidsShortName;
  QLineEdit* txtEllipsoidsFullName;
  QLineEdit* txtEllipsoidsSemiMajor;
  QLineEdit* txtEllipsoidsSemiMinor;
  QLineEdit* txtEllipsoidsFlattening;
  QLineEdit* txtEllipsoidsEccentricity;
  QCheckBox* chkEllipsoidsShow;
  QPushButton* cmdEllipsoidsNew;
  QPushButton* cmdEllipsoidsDelete;
  QPushButton* cmdEllipsoidsOK;
  QPushButton* cmdEllipsoidsCancel;

  // The engine: the frame's state (Dirty, NewRecord, the baselines) and methods.
  EllipsoidEditor& Editor() { return editor_; }

  void Form_Load() { editor_.Form_Load(); }
  void Form_Unload(bool& cancel) override { cancel = !editor_.QueryClose(); }
  void RESET_Form() { editor_.RESET_Form(); }
  bool SAVE_Ellipsoid() { return editor_.SAVE_Ellipsoid(); }
  void UPDATE_Parameters(std::string_view code) { editor_.UPDATE_Parameters(code); }
  void cmdEllipsoidsNew_Click() { editor_.cmdEllipsoidsNew_Click(); }
  void cmdEllipsoidsDelete_Click() { editor_.cmdEllipsoidsDelete_Click(); }
  void cmdEllipsoidsOK_Click();
  void cmdEllipsoidsCancel_Click() { close(); }

 private:
  platform::qt::QtPickList list_;
  platform::qt::QtTextBox shortName_, fullName_, semiMajor_, semiMinor_, flattening_, eccentricity_;
  platform::qt::QtCheckBox show_;
  QtEditorView view_;
  EllipsoidEditor editor_;
};

}  // namespace marquill
