#pragma once
// The datum editor "Datum Parameters": the records of datums.ini with their type,
// ellipsoid, pick-list flags and the grid of transformations to other datums,
// whose cells take their texts from two in-cell lists.  Opened modally, owned by
// its caller's window.

#include <QGroupBox>
#include <QTableWidget>

#include "csdb/datum_editor.h"
#include "csdb/frm_editor_view.h"
#include "platform/qt/qt_edit_controls.h"
#include "platform/qt/qt_pick_list.h"

namespace marquill {

class frmDatums : public EditorDialog {
  Q_OBJECT

 public:
  explicit frmDatums(QWidget* owner);

  static int ShowModal(QWidget* owner);

  QComboBox* cmbDatums;
  QLineEdit* txtDatumsShortName;
  QLineEdit* txtDatumsFullName;
  QComboBox* cmbDatumsType;
  QComboBox* cmbDatumsEllipsoid;
  QCheckBox* chkDatumsShowIn;
  QCheckBox* chkDatumsShowOut;
  QGroupBox* fraDatumsTrans;
  QTableWidget* grdDatumsTrans;
  QComboBox* cmbDatumsTransDatum;
  QComboBox* cmbDatumsTransMethod;
  QPushButton* cmdDatumsTransAdd;
  QPushButton* cmdDatumsTransRemove;
  QPushButton* cmdDatumsNew;
  QPushButton* cmdDatumsDelete;
  QPushButton* cmdDatumsOK;
  QPushButton* cmdDatumsCancel;

  DatumEditor& Editor() { return editor_; }

  void Form_Load();
  void Form_Unload(bool& cancel) override { cancel = !editor_.QueryClose(); }
  void RESET_Form() { editor_.RESET_Form(); }
  bool SAVE_Datum() { return editor_.SAVE_Datum(); }
  void cmdDatumsOK_Click();
  void cmdDatumsCancel_Click() { close(); }

 private:
  // Shows the engine's rows and current cell in the grid.
  void ShowGrid();
  // Puts an in-cell list over the current cell.
  void PlaceInCell(QComboBox* combo);
  void FitColumns();

  platform::qt::QtPickList datums_, type_, ellipsoid_, transDatum_, transMethod_;
  platform::qt::QtTextBox shortName_, fullName_;
  platform::qt::QtCheckBox showIn_, showOut_;
  QtEditorView view_;
  DatumEditor editor_;
};

}  // namespace marquill
