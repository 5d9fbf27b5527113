#pragma once
// The zone editor "Zone Parameters and Coordinate Systems": the coordinate systems
// and zones of zones.ini, each zone's names, datums, projection and the constants
// of its projection's parameter group in one of three frames at one place.
// Opened modally, owned by its caller's window.

#include <QGroupBox>
#include <array>
#include <memory>

#include "csdb/frm_editor_view.h"
#include "csdb/zone_editor.h"
#include "platform/qt/qt_edit_controls.h"
#include "platform/qt/qt_pick_list.h"

namespace marquill {

class frmZones : public EditorDialog {
  Q_OBJECT

 public:
  explicit frmZones(QWidget* owner);
  ~frmZones() override;

  static int ShowModal(QWidget* owner);

  // The boxes of one parameter frame (fraZonesP1 to fraZonesP3); a box the
  // group does not have is null.
  struct ParameterFrame {
    QGroupBox* frame = nullptr;
    QLineEdit* Lat = nullptr;           // txtZonesPnLat
    QComboBox* LatDirection = nullptr;  // cmbZonesPnLat
    QLineEdit* Long = nullptr;
    QComboBox* LongDirection = nullptr;
    QLineEdit* FN = nullptr;
    QLineEdit* FE = nullptr;
    QLineEdit* SF = nullptr;
    QLineEdit* NP = nullptr;
    QLineEdit* SP = nullptr;
    QLineEdit* Az = nullptr;
    QComboBox* UL = nullptr;
    QComboBox* UA = nullptr;
  };

  QComboBox* cmbZonesCS;
  QComboBox* cmbZones;
  QLineEdit* txtZonesShortName;
  QLineEdit* txtZonesFullName;
  QComboBox* cmbZonesHDatum;
  QComboBox* cmbZonesEllipsoid;
  QComboBox* cmbZonesVDatum;
  QComboBox* cmbZonesProjection;
  QCheckBox* chkZonesShowIn;
  QCheckBox* chkZonesShowOut;
  QPushButton* cmdZonesNew;
  QPushButton* cmdZonesDelete;
  QPushButton* cmdZonesOK;
  QPushButton* cmdZonesCancel;
  std::array<ParameterFrame, 3> fraZones;  // P1, P2, P3

  ZoneEditor& Editor() { return *editor_; }

  void Form_Unload(bool& cancel) override { cancel = !editor_->QueryClose(); }
  void RESET_Form() { editor_->RESET_Form(); }
  void LOAD_Zone() { editor_->LOAD_Zone(); }
  bool SAVE_Zone() { return editor_->SAVE_Zone(); }
  void cmdZonesOK_Click();
  void cmdZonesCancel_Click() { close(); }

 private:
  ParameterFrame MakeFrame(int group);

  std::vector<std::unique_ptr<platform::qt::QtPickList>> lists_;
  std::vector<std::unique_ptr<platform::qt::QtTextBox>> boxes_;
  std::vector<std::unique_ptr<platform::qt::QtCheckBox>> checks_;
  QtEditorView view_;
  std::unique_ptr<ZoneEditor> editor_;
};

}  // namespace marquill
