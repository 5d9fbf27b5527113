/*
 * Ties the export side to the shared dialog: widget events run the handlers named here, and the
 * base's OK path ends in RunEngine, which writes the file. The layout is read from the controls at
 * the moment of writing, and FilePath must be set by then.
 */
#include "flex/frm_flex_out.h"

namespace marquill {

frmFlexOut::frmFlexOut(QWidget* owner) : FlexDialog(flex::FormatSide::Export, owner) {
  // A null entry becomes an empty std::function, which throws when called, so it has to be tested
  // before use.
  Route({
      .FormatsChange = [this] { cmbFlexOutFormats_Change(); },
      .FormatsClick = [this] { cmbFlexOutFormats_Click(); },
      .NewClick = [this] { cmdFlexOutNew_Click(); },
      .DeleteClick = [this] { cmdFlexOutDelete_Click(); },
      .DelimiterChange = [this] { cmbFlexOutDelimiter_Change(); },
      .DelimiterClick = [this] { cmbFlexOutDelimiter_Click(); },
      .DelimiterLostFocus = [this] { cmbFlexOutDelimiter_LostFocus(); },
      .CoordTypeClick = [this] { cmbFlexOutCoordType_Click(); },
      .CSClick = [this] { cmbFlexOutCS_Click(); },
      .ZoneClick = [this] { cmbFlexOutZone_Click(); },
      .VDatumClick = [this] { cmbFlexOutVDatum_Click(); },
      .AddClick = [this] { cmdFlexOutAdd_Click(); },
      .RemoveClick = [this] { cmdFlexOutRemove_Click(); },
      .GridEnterCell = [this] { grdFlexOut_EnterCell(); },
      .GridLeaveCell = [this] { grdFlexOut_LeaveCell(); },
      .GridKeyDown = [this](int keyCode) { grdFlexOut_KeyDown(keyCode); },
      .ProjHeaderChange = nullptr,  // the import's prefix boxes
      .IgnoreChange = nullptr,
      .HeaderClick = [this] { chkFlexOutHeader_Click(); },
      .OKClick = [this] { cmdFlexOutOK_Click(); },
      .CancelClick = [this] { cmdFlexOutCancel_Click(); },
  });
}

// A direct call skips the checks that OK makes first.
bool frmFlexOut::WRITE_File() {
  return flex::FlexOut_WRITE_File(FilePath, ExportLayoutOf());
}

// The write's result is the whole answer; unlike the import, no coordinate-system choices are
// copied to InputHeader afterwards.
bool frmFlexOut::RunEngine() {
  return WRITE_File();
}

}  // namespace marquill
