#pragma once
// The datum editor's work without its window: the record frame over datums.ini,
// the type with its method list, the ellipsoid, and the grid of transformations
// (target datum, method) edited through two in-cell pick lists.

#include <string>
#include <vector>

#include "csdb/datum_db.h"
#include "csdb/record_editor.h"

namespace marquill {

struct DatumControls {
  platform::PickList& cmbDatums;  // sorted, pick only
  platform::TextBox& txtDatumsShortName;
  platform::TextBox& txtDatumsFullName;
  platform::PickList& cmbDatumsType;       // "Horizontal", "Vertical", "3D"
  platform::PickList& cmbDatumsEllipsoid;  // sorted, pick only
  platform::CheckBox& chkDatumsShowIn;
  platform::CheckBox& chkDatumsShowOut;
  platform::PickList& cmbDatumsTransDatum;   // in-cell list of the target column
  platform::PickList& cmbDatumsTransMethod;  // in-cell list of the method column
};

class DatumEditor : public RecordEditor {
 public:
  DatumEditor(const DatumControls& controls, EditorView& view);

  DatumControls c;

  std::vector<std::string> RecordNames;
  std::string BaseShortName;
  std::string BaseFullName;
  std::string BaseType;
  std::string BaseEllipsoid;
  int BaseShowIn = 1;
  int BaseShowOut = 1;

  // The grid grdDatumsTrans: row 0 the headings, row r > 0 is Rows[r - 1];
  // column 1 the target, column 2 the method.
  std::vector<DatumTransformation> Rows;
  int Row = 0;
  int Col = 0;
  // The cell's text (row 0 the headings).
  std::string Cell(int row, int col) const;

  void Form_Load();
  void RESET_Form();
  void LOAD_Ellipsoids_List();
  bool SAVE_Datum();

  void cmbDatums_Click() { ChooseRecord(); }
  void cmdDatumsNew_Click() { NewCommand(); }
  void cmdDatumsDelete_Click() { DeleteCommand(); }
  bool cmdDatumsOK_Click() { return OKCommand(); }
  void cmbDatumsType_Click();
  void grdDatumsTrans_EnterCell(int row, int col);
  void grdDatumsTrans_LeaveCell();
  void cmbDatumsTransDatum_GotFocus();
  void cmbDatumsTransDatum_Click();
  void cmbDatumsTransMethod_Click();
  void cmdDatumsTransAdd_Click();
  void cmdDatumsTransRemove_Click();

 protected:
  void ResetRecord() override { RESET_Form(); }
  void LoadRecord(const std::string& chosen) override;
  bool SaveRecord() override { return SAVE_Datum(); }
  bool RemoveRecord(const std::string& name) override { return Datums_DELETE_Datum(name); }
  std::string ChosenRecord() const override { return c.cmbDatums.Text(); }
  const char* ShortNameControl() const override { return "txtDatumsShortName"; }
  void NewRecordDefaults() override;

 private:
  void SetGrid(std::vector<DatumTransformation> rows);
  void HideInCellLists();

  StoredValueLists stored_;
  // The targets of the rows as loaded: a row taken out of a datum saved under its
  // own name loses its key.
  std::vector<std::string> loadedTargets_;
};

// Whether a short name can stand as a datum's section and, as a target, as a key
// in other datums' sections: not one holding "=", starting with "[" or ";", nor
// one of a datum's own keys.
bool Datums_IS_UsableName(std::string_view name);

}  // namespace marquill
