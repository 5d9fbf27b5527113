#pragma once
// The coordinate conversion dialog "Coordinate Conversion" and the single point
// entry "Single Point Entry", both modal.  Neither has a default or a cancel
// button: Enter and Escape press nothing, and the close box is Cancel.

#include <QDialog>
#include <QGroupBox>
#include <QRadioButton>

#include "csdb/coordinate_conversion.h"
#include "csdb/frm_editor_view.h"
#include "csdb/manual_coord_entry.h"
#include "platform/modal_forms.h"
#include "platform/qt/qt_edit_controls.h"
#include "platform/qt/qt_pick_list.h"

namespace marquill {

// The editors' frame, but Escape and Enter press no button.
class KeylessDialog : public EditorDialog {
 public:
  using EditorDialog::EditorDialog;
  void Form_Unload(bool&) override {}

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

class frmCoordinateConversion : public KeylessDialog {
  Q_OBJECT

 public:
  explicit frmCoordinateConversion(QWidget* owner);

  // Shows the dialog over `owner`; ConversionSettings holds the result.
  static void ShowModal(QWidget* owner);

  QGroupBox* fraConvertFIn;
  QGroupBox* fraConvertFOut;
  QComboBox* cmbConvertFCSIn;
  QComboBox* cmbConvertFZoneIn;
  QComboBox* cmbConvertFHDatumIn;
  QComboBox* cmbConvertFHUnitsIn;
  QComboBox* cmbConvertFVDatumIn;
  QComboBox* cmbConvertFVUnitsIn;
  QComboBox* cmbConvertFCSOut;
  QComboBox* cmbConvertFZoneOut;
  QComboBox* cmbConvertFHDatumOut;
  QComboBox* cmbConvertFHUnitsOut;
  QComboBox* cmbConvertFVDatumOut;
  QComboBox* cmbConvertFVUnitsOut;
  QGroupBox* fraConvertFParam;
  QRadioButton* optConvertFZones;
  QRadioButton* optConvertFDatums;
  QRadioButton* optConvertFEllipsoids;
  QPushButton* cmdConvertFEdit;
  QGroupBox* fraConvertFOptions;
  QCheckBox* chkConvertFScaleFactor;
  QCheckBox* chkConvertFConvAngle;
  QCheckBox* chkConvertFLatLong;
  QCheckBox* chkConvertFGeoid;
  QLabel* lblConvertFGeoid;
  QComboBox* cmbConvertFGeoid;
  QPushButton* cmdConvertFOK;
  QPushButton* cmdConvertFCancel;

  CoordinateConversion& Engine() { return engine_; }

  void cmdConvertFEdit_Click();
  void cmdConvertFOK_Click();
  void cmdConvertFCancel_Click();
  // The close box is Cancel.
  void Form_Unload(bool&) override { engine_.cmdConvertFCancel_Click(); }

 private:
  platform::qt::QtPickList csIn_, zoneIn_, hDatumIn_, hUnitsIn_, vDatumIn_, vUnitsIn_;
  platform::qt::QtPickList csOut_, zoneOut_, hDatumOut_, hUnitsOut_, vDatumOut_, vUnitsOut_;
  platform::qt::QtCheckBox scaleFactor_, convAngle_, latLong_, geoid_;
  platform::qt::QtPickList geoidModel_;
  QtEditorView view_;
  CoordinateConversion engine_;
};

class frmManualCoordEntry : public KeylessDialog {
  Q_OBJECT

 public:
  explicit frmManualCoordEntry(QWidget* owner);

  QWidget* fraMCEGeo;
  QLineEdit* txtMCEGeoPN;
  QLineEdit* txtMCEGeoLat;
  QComboBox* cmbMCEGeoLatDir;
  QLineEdit* txtMCEGeoLong;
  QComboBox* cmbMCEGeoLongDir;
  QLineEdit* txtMCEGeoHeight;
  QWidget* fraMCEPlane;
  QLineEdit* txtMCEPLanePN;
  QLineEdit* txtMCEPlaneY;
  QLineEdit* txtMCEPlaneX;
  QLineEdit* txtMCEPlaneZ;
  QPushButton* cmdMCEPlaneOK;
  QPushButton* cmdMCEPlaneCancel;

  ManualCoordEntry& Engine() { return engine_; }

  void SET_Defaults(bool geographic, bool heightEnabled, const std::string& horizontalUnits,
                    const std::string& verticalUnits, const std::string& heightType);
  void cmdMCEPlaneOK_Click();
  void cmdMCEPlaneCancel_Click() { reject(); }

 private:
  platform::qt::QtTextBox geoPN_, geoLat_, geoLong_, geoHeight_, planePN_, planeY_, planeX_,
      planeZ_;
  platform::qt::QtPickList latDir_, longDir_;
  QtEditorView view_;
  ManualCoordEntry engine_;
};

// "frmCoordinateConversion" (accepted when the conversion ran) and
// "frmManualCoordEntry" (its fields "Geographic" and "HeightEnabled", "True" or
// "False", "HorizontalUnits", "VerticalUnits" and "HeightType"; accepted when it
// stored the point).
void RegisterCoordinateConversionForms(platform::RegisteredForms& forms);

}  // namespace marquill
