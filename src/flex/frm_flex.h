#pragma once
// The user-defined ASCII import and export dialogs, frmFlexIn and frmFlexOut.
// One class serves both twins; the side decides the caption, the format file,
// the header controls, the grid's third row and the engine OK runs.  Controls
// carry the twins' names as object names ("cmbFlexInFormats", "cmbFlexOutFormats").
// OK reads the controls once into a plain layout for the engines.

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <memory>
#include <string>

#include "flex/column_grid.h"
#include "flex/cs_choices.h"
#include "flex/flex_export.h"
#include "flex/flex_formats.h"
#include "flex/flex_import.h"
#include "platform/modal_forms.h"
#include "platform/qt/qt_pick_list.h"

namespace marquill {

class frmFlex : public QDialog {
  Q_OBJECT

 public:
  frmFlex(flex::FormatSide side, QWidget* owner = nullptr);
  ~frmFlex() override;

  bool IsImport() const { return side_ == flex::FormatSide::Import; }

  // --- Controls.
  QLabel* lblFormat;
  QComboBox* cmbFormats;
  QPushButton* cmdNew;
  QPushButton* cmdDelete;
  QLabel* lblDelimiter;
  QComboBox* cmbDelimiter;
  QLabel* lblCoordType;
  QComboBox* cmbCoordType;
  QGroupBox* fraColumns;
  QComboBox* cmbColumns;
  QPushButton* cmdAdd;
  QPushButton* cmdRemove;
  QTableWidget* grd;
  // Import only.
  QLabel* lblProjectHeader = nullptr;
  QLineEdit* txtProjHeader = nullptr;
  QLabel* lblIgnore = nullptr;
  QLineEdit* txtIgnore = nullptr;
  // Export only.
  QCheckBox* chkHeader = nullptr;
  QLabel* lblHeader = nullptr;
  QLineEdit* txtHeader = nullptr;
  QGroupBox* fraCoords;
  QLabel* lblLatDir;
  QComboBox* cmbLatDir;
  QLabel* lblLongDir;
  QComboBox* cmbLongDir;
  QLabel* lblCS;
  QComboBox* cmbCS;
  QLabel* lblZone;
  QComboBox* cmbZone;
  QLabel* lblHDatum;
  QComboBox* cmbHDatum;
  QComboBox* cmbHUnits;
  QLabel* lblVDatum;
  QComboBox* cmbVDatum;
  QComboBox* cmbVUnits;
  QPushButton* cmdOK;
  QPushButton* cmdCancel;

  // --- Form-level state.
  std::string FilePath;
  std::string FormatFile;
  bool FormatChanged = false;
  flex::ColumnGrid Grid;

  // --- Methods.
  void Form_Load();
  void LOAD_FormatList();
  void LOAD_Format();
  void SAVE_Format();
  void DELETE_Format();
  void LOAD_ColumnList();
  void ADD_Column(const std::string& kind);
  void SET_GridColumnHeading();
  void LOAD_CSChoices(bool isPlane) { choices_->LOAD_CSChoices(isPlane); }
  void SAVE_CSChoices() { choices_->SAVE_CSChoices(); }
  bool READ_File();
  bool WRITE_File();
  static std::string FORMAT_FixedWidth(std::string_view text, int position) {
    return flex::FlexOut_FORMAT_FixedWidth(text, position);
  }
  // The controls as the engines take them.
  flex::ImportLayout ImportLayoutOf() const;
  flex::ExportLayout ExportLayoutOf() const;

  // --- Handlers.
  void cmbFormats_Change();
  void cmbFormats_Click();
  void cmdDelete_Click();
  void cmdNew_Click();
  void cmbDelimiter_LostFocus();
  void cmdAdd_Click();
  void cmdRemove_Click();
  void grd_KeyDown(int keyCode);
  void chkHeader_Click();
  void cmdOK_Click();
  void cmdCancel_Click();

  // The pick lists of the combo boxes.
  platform::PickList& Formats() { return *formats_; }
  platform::PickList& Delimiters() { return *delimiters_; }
  platform::PickList& CoordTypes() { return *coordTypes_; }
  platform::PickList& ColumnKinds() { return *columnKinds_; }
  platform::PickList& CoordinateSystems() { return *cs_; }
  platform::PickList& Zones() { return *zone_; }
  platform::PickList& HorizontalDatums() { return *hDatum_; }
  platform::PickList& HorizontalUnits() { return *hUnits_; }
  platform::PickList& VerticalDatums() { return *vDatum_; }
  platform::PickList& VerticalUnits() { return *vUnits_; }
  platform::PickList& LatitudeDirections() { return *latDir_; }
  platform::PickList& LongitudeDirections() { return *longDir_; }

  // Opens the dialog modally for the path; accepted after a successful OK.
  static platform::FormAnswer ShowFor(flex::FormatSide side, const platform::FormFields& inputs);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Build();
  void ShowGrid();
  bool Refuse(const char* title, const std::string& text, QWidget* focus);
  bool ChecksPass();
  bool PositionsUsable();

  flex::FormatSide side_;
  std::unique_ptr<platform::qt::QtPickList> formats_, delimiters_, coordTypes_, columnKinds_, cs_,
      zone_, hDatum_, hUnits_, vDatum_, vUnits_, latDir_, longDir_;
  std::unique_ptr<flex::CoordinateChoices> choices_;
};

// Registers "frmFlexIn" and "frmFlexOut" with the program's form service.
void RegisterFlexForms(platform::RegisteredForms& forms);

}  // namespace marquill
