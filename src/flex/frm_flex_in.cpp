/*
 * Ties the import side to the shared dialog: the constructor names the handler for each widget
 * event, and the base's OK path ends in RunEngine. From there READ_File turns the controls into a
 * layout and hands it to the import engine. FilePath has to be set before that happens.
 */
#include "flex/frm_flex_in.h"

namespace marquill {

frmFlexIn::frmFlexIn(QWidget* owner) : FlexDialog(flex::FormatSide::Import, owner) {
  // The lambdas capture this and are kept in the base part of the same object, so they do not
  // outlast the dialog they call.
  Route({
      .FormatsChange = [this] { cmbFlexInFormats_Change(); },
      .FormatsClick = [this] { cmbFlexInFormats_Click(); },
      .NewClick = [this] { cmdFlexInFormatNew_Click(); },
      .DeleteClick = [this] { cmdFlexInFormatDelete_Click(); },
      .DelimiterChange = [this] { cmbFlexInDelimiter_Change(); },
      .DelimiterClick = [this] { cmbFlexInDelimiter_Click(); },
      .DelimiterLostFocus = [this] { cmbFlexInDelimiter_LostFocus(); },
      .CoordTypeClick = [this] { cmbFlexInCoordFormat_Click(); },
      .CSClick = [this] { cmbFlexInCS_Click(); },
      .ZoneClick = [this] { cmbFlexInZone_Click(); },
      .VDatumClick = [this] { cmbFlexInVDatum_Click(); },
      .AddClick = [this] { cmdFlexInAdd_Click(); },
      .RemoveClick = [this] { cmdFlexInRemove_Click(); },
      .GridEnterCell = [this] { grdFlexIn_EnterCell(); },
      .GridLeaveCell = [this] { grdFlexIn_LeaveCell(); },
      .GridKeyDown = [this](int keyCode) { grdFlexIn_KeyDown(keyCode); },
      .ProjHeaderChange = [this] { txtFlexInProjHeader_Change(); },
      .IgnoreChange = [this] { txtFlexInIgnore_Change(); },
      .HeaderClick = nullptr,  // the export's check box
      .OKClick = [this] { cmdFlexInOK_Click(); },
      .CancelClick = [this] { cmdFlexInCancel_Click(); },
  });
}

// A direct call skips the checks OK makes and leaves InputHeader's coordinate-system texts
// uncopied.
bool frmFlexIn::READ_File() {
  return flex::FlexIn_READ_File(FilePath, ImportLayoutOf());
}

// After a successful import the file's coordinate system is the one the user chose.
bool frmFlexIn::RunEngine() {
  // The order matters: a failed read returns before the user's choices reach InputHeader.
  if (!READ_File()) return false;
  CopyChoicesToInputHeader();
  return true;
}

}  // namespace marquill
