#pragma once
// What the user-defined ASCII import and export dialogs, frmFlexIn and
// frmFlexOut, share.  The two are twins: the same controls in the same places,
// the same format, grid and coordinate-system behaviour, told once here.  The
// side decides the caption, the format file, the header controls, the grid's
// third row and the engine OK runs.
//
// Each twin names the shared widgets with its own control names (public members
// pointing at them) and its own handler names (public methods that forward
// here); the widgets' events reach the twin's handlers through the Handlers it
// routes, so a handler run by code and one run by the user are the same call.
// OK reads the controls once into a plain layout for the engines.

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <functional>
#include <memory>
#include <string>

#include "flex/column_grid.h"
#include "flex/cs_choices.h"
#include "flex/flex_export.h"
#include "flex/flex_formats.h"
#include "flex/flex_import.h"
#include "platform/qt/qt_pick_list.h"

namespace marquill {

class FlexDialog : public QDialog {
  Q_OBJECT

 public:
  ~FlexDialog() override;

  // --- Form-level state.
  std::string FilePath;
  std::string FormatFile;
  bool FormatChanged = false;
  // The column grid's cells; the grid widget shows them.
  flex::ColumnGrid Grid;

  // --- Methods both twins have under the same names.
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

 protected:
  FlexDialog(flex::FormatSide side, QWidget* owner);

  bool IsImport() const { return side_ == flex::FormatSide::Import; }

  // The twin's named handlers, run by the widgets' events.  A twin leaves the
  // header handlers of the other twin empty.
  struct Handlers {
    std::function<void()> FormatsChange, FormatsClick, NewClick, DeleteClick;
    std::function<void()> DelimiterChange, DelimiterClick, DelimiterLostFocus;
    std::function<void()> CoordTypeClick, CSClick, ZoneClick, VDatumClick;
    std::function<void()> AddClick, RemoveClick;
    std::function<void()> GridEnterCell, GridLeaveCell;
    std::function<void(int keyCode)> GridKeyDown;
    std::function<void()> ProjHeaderChange, IgnoreChange;  // import
    std::function<void()> HeaderClick;                     // export
    std::function<void()> OKClick, CancelClick;
  };
  void Route(Handlers handlers) { handlers_ = std::move(handlers); }

  // The engine OK runs once every check passed and the format question was
  // answered; true when it succeeded.  The import also hands the choices on.
  virtual bool RunEngine() = 0;

  // --- Shared behaviour behind the twins' handlers.
  void Formats_Change();
  void Formats_Click();
  void New_Click();
  void Delete_Click();
  void Delimiter_Edited() { FormatChanged = true; }
  void Delimiter_LostFocus();
  void Add_Click();
  void Remove_Click();
  void Grid_EnterCell();
  void Grid_LeaveCell();
  void Grid_KeyDown(int keyCode);
  void Header_Click();
  void OK_Click();
  void Cancel_Click();
  flex::CoordinateChoices& Choices() { return *choices_; }

  // The controls as the engines take them.
  flex::ImportLayout ImportLayoutOf() const;
  flex::ExportLayout ExportLayoutOf() const;
  // The coordinate-system texts into InputHeader's reference.
  void CopyChoicesToInputHeader() const;

  // --- The widgets, named by the twins.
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

  bool eventFilter(QObject* watched, QEvent* event) override;
  // Escape is bound to no button: it does not close the dialog as Cancel does.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Build();
  void Connect();
  void ShowGrid();
  void KeepCurrentCell();
  bool Refuse(const char* title, const std::string& text, QWidget* focus);
  bool ChecksPass();
  bool PositionsUsable();

  flex::FormatSide side_;
  Handlers handlers_;
  std::unique_ptr<platform::qt::QtPickList> formats_, delimiters_, coordTypes_, columnKinds_, cs_,
      zone_, hDatum_, hUnits_, vDatum_, vUnits_, latDir_, longDir_;
  std::unique_ptr<flex::CoordinateChoices> choices_;
  // The cell painted as current, so leaving it can paint it back.
  int highlightedRow_ = -1;
  int highlightedCol_ = -1;
};

}  // namespace marquill
