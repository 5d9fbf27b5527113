/*
 * Builds the ellipsoid editor's window and connects it to an EllipsoidEditor, which does the work
 * on the records. Widgets are wrapped in adapters, and the engine reads and writes through these
 * and moves focus and visibility through the view. Clicks on New, Delete and OK, and the loss of
 * focus by one of the four shape fields, go to the engine; Cancel only closes, which still asks
 * the engine through Form_Unload.
 */
#include "csdb/frm_ellipsoids.h"

namespace marquill {

// The initialisers follow the header's order of declaration, which has to keep widgets ahead of
// their adapters, and adapters and view ahead of the engine built from them.
frmEllipsoids::frmEllipsoids(QWidget* owner)
    : EditorDialog(owner, "Ellipsoid Parameters", 5430, 4080),
      lblEllipsoids(DesignLabel(this, "Ellispoids:", 120, 180, 1455)),
      cmbEllipsoids(DesignComboBox(this, "cmbEllipsoids", 1680, 120, 2295)),
      txtEllipsoidsShortName(DesignTextBox(this, "txtEllipsoidsShortName", 1680, 720, 2295)),
      txtEllipsoidsFullName(DesignTextBox(this, "txtEllipsoidsFullName", 1680, 1080, 3615)),
      txtEllipsoidsSemiMajor(DesignTextBox(this, "txtEllipsoidsSemiMajor", 1680, 1560, 2295)),
      txtEllipsoidsSemiMinor(DesignTextBox(this, "txtEllipsoidsSemiMinor", 1680, 1920, 2295)),
      txtEllipsoidsFlattening(DesignTextBox(this, "txtEllipsoidsFlattening", 1680, 2280, 2295)),
      txtEllipsoidsEccentricity(DesignTextBox(this, "txtEllipsoidsEccentricity", 1680, 2640, 2295)),
      chkEllipsoidsShow(
          DesignCheckBox(this, "chkEllipsoidsShow", "Show in Pick Lists", 1680, 3060, 2295)),
      cmdEllipsoidsNew(DesignButton(this, "cmdEllipsoidsNew", "&New", 4200, 120)),
      cmdEllipsoidsDelete(DesignButton(this, "cmdEllipsoidsDelete", "&Delete", 4200, 540)),
      cmdEllipsoidsOK(DesignButton(this, "cmdEllipsoidsOK", "&OK", 3000, 3540)),
      cmdEllipsoidsCancel(DesignButton(this, "cmdEllipsoidsCancel", "&Cancel", 4200, 3540)),
      list_(cmbEllipsoids, /*sorted=*/true),
      shortName_(txtEllipsoidsShortName),
      fullName_(txtEllipsoidsFullName),
      semiMajor_(txtEllipsoidsSemiMajor),
      semiMinor_(txtEllipsoidsSemiMinor),
      flattening_(txtEllipsoidsFlattening),
      eccentricity_(txtEllipsoidsEccentricity),
      show_(chkEllipsoidsShow),
      view_(this),
      editor_(
          {list_, shortName_, fullName_, semiMajor_, semiMinor_, flattening_, eccentricity_, show_},
          view_) {
  DesignLabel(this, "Short Name:", 120, 780, 1455);
  DesignLabel(this, "Full Name:", 120, 1140, 1455);
  DesignLabel(this, "Semimajor Axis (m):", 120, 1620, 1455);
  DesignLabel(this, "Semiminor Axis (m):", 120, 1980, 1455);
  DesignLabel(this, "Flattening (1/f):", 120, 2340, 1455);
  DesignLabel(this, "Eccentricity (e):", 120, 2700, 1455);
  // Left alone, Tab would follow the order of creation and reach New and Delete only after the
  // check box. Each call links one neighbouring pair, so the 12 controls take 11 calls, and they
  // must run from first to last for the chain to hold.
  QWidget* order[] = {cmbEllipsoids,          cmdEllipsoidsNew,        cmdEllipsoidsDelete,
                      txtEllipsoidsShortName, txtEllipsoidsFullName,   txtEllipsoidsSemiMajor,
                      txtEllipsoidsSemiMinor, txtEllipsoidsFlattening, txtEllipsoidsEccentricity,
                      chkEllipsoidsShow,      cmdEllipsoidsOK,         cmdEllipsoidsCancel};
  for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

  connect(cmdEllipsoidsNew, &QPushButton::clicked, this, [this] { cmdEllipsoidsNew_Click(); });
  connect(cmdEllipsoidsDelete, &QPushButton::clicked, this,
          [this] { cmdEllipsoidsDelete_Click(); });
  connect(cmdEllipsoidsOK, &QPushButton::clicked, this, [this] { cmdEllipsoidsOK_Click(); });
  connect(cmdEllipsoidsCancel, &QPushButton::clicked, this,
          [this] { cmdEllipsoidsCancel_Click(); });
  // A shape field is handed over when it is left, not at each keystroke, so the engine does not
  // meet a half-typed number.
  OnLostFocus(txtEllipsoidsSemiMajor, [this] { editor_.txtEllipsoidsSemiMajor_LostFocus(); });
  OnLostFocus(txtEllipsoidsSemiMinor, [this] { editor_.txtEllipsoidsSemiMinor_LostFocus(); });
  OnLostFocus(txtEllipsoidsFlattening, [this] { editor_.txtEllipsoidsFlattening_LostFocus(); });
  OnLostFocus(txtEllipsoidsEccentricity, [this] { editor_.txtEllipsoidsEccentricity_LostFocus(); });
  // Loading comes last, when the adapters, the view and the handlers are in place.
  Form_Load();
}

void frmEllipsoids::cmdEllipsoidsOK_Click() {
  // A false answer from the engine keeps the window open with its entries.
  if (editor_.cmdEllipsoidsOK_Click()) CloseAccepted();
}

int frmEllipsoids::ShowModal(QWidget* owner) {
  // The form lives on the stack and is gone, with its engine, once the dialog result is returned.
  frmEllipsoids form(owner);
  return form.exec();
}

}  // namespace marquill
