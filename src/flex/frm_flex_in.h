/*
 * Wraps the shared dialog in import-side names that code can use to reach a control or run a
 * handler without a user event. The pointers are copies taken once the base constructor has
 * finished, so they hold whatever widgets it had made by then. Handlers forward to the base or to
 * its coordinate choices, and edits that alter the format raise FormatChanged.
 */
#pragma once
// The user-defined ASCII import dialog: the reader of "User-Defined ASCII Files
// (*.*)".  Its controls and handlers carry the import's names; what it shares
// with the export dialog is FlexDialog's.

#include <string>

#include "flex/frm_flex_dialog.h"

namespace marquill {

// The control pointers are initialized after the base and before this class's constructor body, so
// they are usable by the time the handlers are routed.
class frmFlexIn : public FlexDialog {
  Q_OBJECT

 public:
  explicit frmFlexIn(QWidget* owner = nullptr);

  // --- Controls.
  QLabel* const lblFlexInFormat = lblFormat;
  // The pointer is const, the widget is not: its contents can be changed through this name. If the
  // base later pointed cmbFormats at another widget, this copy would still refer to the old one.
  QComboBox* const cmbFlexInFormats = cmbFormats;
  QPushButton* const cmdFlexInFormatNew = cmdNew;
  QPushButton* const cmdFlexInFormatDelete = cmdDelete;
  QLabel* const lblFlexInDelimiter = lblDelimiter;
  QComboBox* const cmbFlexInDelimiter = cmbDelimiter;
  QLabel* const lblFlexInCoordFormat = lblCoordType;
  QComboBox* const cmbFlexInCoordFormat = cmbCoordType;
  QGroupBox* const fraFlexInColumns = fraColumns;
  QComboBox* const cmbFlexInColumns = cmbColumns;
  QPushButton* const cmdFlexInAdd = cmdAdd;
  QPushButton* const cmdFlexInRemove = cmdRemove;
  QTableWidget* const grdFlexIn = grd;
  // The base starts this pointer and the three after it at null and fills them for the import, so
  // they can be used here without the test that code in the base needs.
  QLabel* const lblFlexInProjectHeader = lblProjectHeader;
  QLineEdit* const txtFlexInProjHeader = txtProjHeader;
  QLabel* const lblFlexInIgnore = lblIgnore;
  QLineEdit* const txtFlexInIgnore = txtIgnore;
  QGroupBox* const fraFlexInCoords = fraCoords;
  QLabel* const lblFlexInLatDir = lblLatDir;
  QComboBox* const cmbFlexInLatDir = cmbLatDir;
  QLabel* const lblFlexInLongDir = lblLongDir;
  QComboBox* const cmbFlexInLongDir = cmbLongDir;
  QLabel* const lblFlexInCS = lblCS;
  QComboBox* const cmbFlexInCS = cmbCS;
  QLabel* const lblFlexInZone = lblZone;
  QComboBox* const cmbFlexInZone = cmbZone;
  QLabel* const lblFlexInHDatum = lblHDatum;
  QComboBox* const cmbFlexInHDatum = cmbHDatum;
  QComboBox* const cmbFlexInHUnits = cmbHUnits;
  QLabel* const lblFlexInVDatum = lblVDatum;
  QComboBox* const cmbFlexInVDatum = cmbVDatum;
  QComboBox* const cmbFlexInVUnits = cmbVUnits;
  QPushButton* const cmdFlexInOK = cmdOK;
  QPushButton* const cmdFlexInCancel = cmdCancel;

  // --- Handlers.
  void cmbFlexInFormats_Change() { Formats_Change(); }
  void cmbFlexInFormats_Click() { Formats_Click(); }
  void cmdFlexInFormatNew_Click() { New_Click(); }
  void cmdFlexInFormatDelete_Click() { Delete_Click(); }
  // Typing a delimiter and picking one from the list both count as an edit of the format.
  void cmbFlexInDelimiter_Change() { Delimiter_Edited(); }
  void cmbFlexInDelimiter_Click() { Delimiter_Edited(); }
  void cmbFlexInDelimiter_LostFocus() { Delimiter_LostFocus(); }
  // This and the next three go to the coordinate choices object, not to the dialog, so it must
  // exist before any of them runs.
  void cmbFlexInCoordFormat_Click() { Choices().CoordType_Click(); }
  void cmbFlexInCS_Click() { Choices().CS_Click(); }
  void cmbFlexInZone_Click() { Choices().Zone_Click(); }
  void cmbFlexInVDatum_Click() { Choices().VDatum_Click(); }
  void cmdFlexInAdd_Click() { Add_Click(); }
  void cmdFlexInRemove_Click() { Remove_Click(); }
  void grdFlexIn_EnterCell() { Grid_EnterCell(); }
  void grdFlexIn_LeaveCell() { Grid_LeaveCell(); }
  void grdFlexIn_KeyDown(int keyCode) { Grid_KeyDown(keyCode); }
  // Sets the same flag as a delimiter edit; setting the text from code may therefore mark the
  // format changed too.
  void txtFlexInProjHeader_Change() { FormatChanged = true; }
  void txtFlexInIgnore_Change() { FormatChanged = true; }
  void cmdFlexInOK_Click() { OK_Click(); }
  void cmdFlexInCancel_Click() { Cancel_Click(); }

  // Imports FilePath with the layout the controls show into the input side of
  // the translation buffer; false after the user was told why.
  bool READ_File();

 protected:
  bool RunEngine() override;
};

}  // namespace marquill
