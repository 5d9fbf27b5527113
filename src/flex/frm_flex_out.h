/*
 * Wraps the shared dialog in export-side names, so that code can reach a control or run a handler
 * as a user event would. The pointers are taken from the base once its constructor is done, and
 * the handlers forward to the base or to its coordinate choices. Writing is public on its own,
 * while the step OK runs stays protected.
 */
#pragma once
// The user-defined ASCII export dialog: the writer of "User-Defined ASCII Files
// (*.*)".  Its controls and handlers carry the export's names; what it shares
// with the import dialog is FlexDialog's.

#include <string>
#include <string_view>

#include "flex/frm_flex_dialog.h"

namespace marquill {

// Base first, then the control pointers, then the constructor body: the base must make its widgets
// in its own constructor, or the names here would copy pointers not yet set.
class frmFlexOut : public FlexDialog {
  Q_OBJECT

 public:
  explicit frmFlexOut(QWidget* owner = nullptr);

  // --- Controls.
  QLabel* const lblFlexOutFormatName = lblFormat;
  // A second name for the base's widget, not a second widget: a change made through either name
  // shows in both. The pointer itself cannot be moved to another widget.
  QComboBox* const cmbFlexOutFormats = cmbFormats;
  QPushButton* const cmdFlexOutNew = cmdNew;
  QPushButton* const cmdFlexOutDelete = cmdDelete;
  QLabel* const lblFlexOutDelimiter = lblDelimiter;
  QComboBox* const cmbFlexOutDelimiter = cmbDelimiter;
  QLabel* const lblFlexOutCoordType = lblCoordType;
  QComboBox* const cmbFlexOutCoordType = cmbCoordType;
  QGroupBox* const fraFlexOutColumns = fraColumns;
  QComboBox* const cmbFlexOutColumns = cmbColumns;
  QPushButton* const cmdFlexOutAdd = cmdAdd;
  QPushButton* const cmdFlexOutRemove = cmdRemove;
  QTableWidget* const grdFlexOut = grd;
  // This pointer and the two after it are null in the base unless it is built for the export; the
  // names exist in this class alone because the import has no such controls.
  QCheckBox* const chkFlexOutHeader = chkHeader;
  QLabel* const lblFlexOutHeader = lblHeader;
  QLineEdit* const txtFlexOutHeader = txtHeader;
  QGroupBox* const fraFlexOutCoords = fraCoords;
  QLabel* const lblFlexOutLatDir = lblLatDir;
  QComboBox* const cmbFlexOutLatDir = cmbLatDir;
  QLabel* const lblFlexOutLongDir = lblLongDir;
  QComboBox* const cmbFlexOutLongDir = cmbLongDir;
  QLabel* const lblFlexOutCS = lblCS;
  QComboBox* const cmbFlexOutCS = cmbCS;
  QLabel* const lblFlexOutZone = lblZone;
  QComboBox* const cmbFlexOutZone = cmbZone;
  QLabel* const lblFlexOutHDatum = lblHDatum;
  QComboBox* const cmbFlexOutHDatum = cmbHDatum;
  QComboBox* const cmbFlexOutHUnits = cmbHUnits;
  QLabel* const lblFlexOutVDatum = lblVDatum;
  QComboBox* const cmbFlexOutVDatum = cmbVDatum;
  QComboBox* const cmbFlexOutVUnits = cmbVUnits;
  QPushButton* const cmdFlexOutOK = cmdOK;
  QPushButton* const cmdFlexOutCancel = cmdCancel;

  // --- Handlers.
  void cmbFlexOutFormats_Change() { Formats_Change(); }
  void cmbFlexOutFormats_Click() { Formats_Click(); }
  void cmdFlexOutNew_Click() { New_Click(); }
  void cmdFlexOutDelete_Click() { Delete_Click(); }
  // Typing and picking from the list arrive as separate events, and both mark the format changed.
  void cmbFlexOutDelimiter_Change() { Delimiter_Edited(); }
  void cmbFlexOutDelimiter_Click() { Delimiter_Edited(); }
  void cmbFlexOutDelimiter_LostFocus() { Delimiter_LostFocus(); }
  // The four coordinate-system handlers bypass the dialog and run on the choices object it owns,
  // which must have been created first.
  void cmbFlexOutCoordType_Click() { Choices().CoordType_Click(); }
  void cmbFlexOutCS_Click() { Choices().CS_Click(); }
  void cmbFlexOutZone_Click() { Choices().Zone_Click(); }
  void cmbFlexOutVDatum_Click() { Choices().VDatum_Click(); }
  void cmdFlexOutAdd_Click() { Add_Click(); }
  void cmdFlexOutRemove_Click() { Remove_Click(); }
  void grdFlexOut_EnterCell() { Grid_EnterCell(); }
  void grdFlexOut_LeaveCell() { Grid_LeaveCell(); }
  void grdFlexOut_KeyDown(int keyCode) { Grid_KeyDown(keyCode); }
  // The import routes no handler for this event.
  void chkFlexOutHeader_Click() { Header_Click(); }
  void cmdFlexOutOK_Click() { OK_Click(); }
  void cmdFlexOutCancel_Click() { Cancel_Click(); }

  // Writes the output side of the translation buffer to FilePath with the
  // layout the controls show; false after the user was told why.
  bool WRITE_File();
  // The text fitted to exactly position - 1 characters.
  static std::string FORMAT_FixedWidth(std::string_view text, int position) {
    // With position 11 the result has 10 characters, so a field begun in column 1 ends in column
    // 10 and the next one starts in column 11.
    return flex::FlexOut_FORMAT_FixedWidth(text, position);
  }

 protected:
  bool RunEngine() override;
};

}  // namespace marquill
