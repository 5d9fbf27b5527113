/*
 * Builds two modal dialogs in code, the conversion settings and the single point entry, and leaves
 * their logic to an engine object in each. The engines do not touch Qt widgets directly: they are
 * given wrappers around the widgets and a view of the dialog. Button clicks go to the dialog's own
 * handlers, and an OK handler closes the dialog only when its engine returns true. The
 * registration at the end makes both dialogs callable by name, with text fields as input and an
 * accepted flag as the answer.
 */
#include "csdb/frm_coordinate_conversion.h"

#include <QKeyEvent>

#include "model/conversion_settings.h"
#include "platform/qt/form_design.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_window_fit.h"

namespace marquill {

namespace {

using platform::qt::PlaceTwips;

// The parent owns the new frame, so it is not deleted by hand. Controls created inside it are
// placed from the frame's own corner, not the dialog's.
QGroupBox* DesignFrame(QWidget* parent, const char* name, const char* caption, int left, int top,
                       int width, int height) {
  auto* frame = new QGroupBox(QString::fromUtf8(caption), parent);
  frame->setObjectName(name);
  PlaceTwips(frame, left, top, width, height);
  return frame;
}

// Radio buttons under one parent exclude each other in Qt, so the three options in
// fraConvertFParam need no button group.
QRadioButton* DesignOption(QWidget* parent, const char* name, const char* caption, int left,
                           int top) {
  auto* option = new QRadioButton(QString::fromUtf8(caption), parent);
  option->setObjectName(name);
  PlaceTwips(option, left, top, 1095, 255);
  return option;
}

QLabel* NamedLabel(QWidget* parent, const char* name, const char* caption, int left, int top,
                   int width) {
  QLabel* label = DesignLabel(parent, caption, left, top, width);
  label->setObjectName(name);
  return label;
}

// One side's four rows in its frame.
void DesignSide(QGroupBox* frame, const char* side) {
  // "In" or "Out" completes the names, as in lblConvertFCSIn. The tops step by 360 twips and lie
  // 60 below those of the matching lists: 300 against 240, 660 against 600.
  const std::string suffix(side);
  NamedLabel(frame, ("lblConvertFCS" + suffix).c_str(), "Coordinate System:", 120, 300, 1575);
  NamedLabel(frame, ("lblConvertFZone" + suffix).c_str(), "Zone:", 120, 660, 1575);
  NamedLabel(frame, ("lblConvertFHDatum" + suffix).c_str(), "Horizontal Datum:", 120, 1020, 1575);
  NamedLabel(frame, ("lblConvertFVDatum" + suffix).c_str(), "Vertical Datum:", 120, 1380, 1575);
}

}  // namespace

// QDialog would reject on Escape and press a default button on Enter or Return. Accepting the
// event here prevents that and keeps the key from passing on to a parent widget; other keys behave
// as usual.
void KeylessDialog::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Enter:
    case Qt::Key_Return:
      event->accept();
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

// Members are initialized in the order the class declares them, and this list depends on it:
// frames before the controls inside them, widgets before the wrappers around them, view_ and
// engine_ last. The engine takes its controls by position, and neighbours often have the same
// type, so two swapped wrappers would still compile. On destruction engine_ goes first, and the
// child widgets go last, with the QWidget base.
frmCoordinateConversion::frmCoordinateConversion(QWidget* owner)
    : KeylessDialog(owner, "Coordinate Conversion", 10740, 4860),
      fraConvertFIn(DesignFrame(this, "fraConvertFIn", " Input Parameters ", 120, 120, 5175, 1860)),
      fraConvertFOut(
          DesignFrame(this, "fraConvertFOut", " Output Parameters ", 5445, 120, 5175, 1860)),
      cmbConvertFCSIn(DesignComboBox(fraConvertFIn, "cmbConvertFCSIn", 1800, 240, 3255)),
      cmbConvertFZoneIn(DesignComboBox(fraConvertFIn, "cmbConvertFZoneIn", 1800, 600, 3255)),
      cmbConvertFHDatumIn(DesignComboBox(fraConvertFIn, "cmbConvertFHDatumIn", 1800, 960, 1695)),
      cmbConvertFHUnitsIn(DesignComboBox(fraConvertFIn, "cmbConvertFHUnitsIn", 3600, 960, 1455)),
      cmbConvertFVDatumIn(DesignComboBox(fraConvertFIn, "cmbConvertFVDatumIn", 1800, 1320, 1695)),
      cmbConvertFVUnitsIn(DesignComboBox(fraConvertFIn, "cmbConvertFVUnitsIn", 3600, 1320, 1455)),
      cmbConvertFCSOut(DesignComboBox(fraConvertFOut, "cmbConvertFCSOut", 1800, 240, 3255)),
      cmbConvertFZoneOut(DesignComboBox(fraConvertFOut, "cmbConvertFZoneOut", 1800, 600, 3255)),
      cmbConvertFHDatumOut(DesignComboBox(fraConvertFOut, "cmbConvertFHDatumOut", 1800, 960, 1695)),
      cmbConvertFHUnitsOut(DesignComboBox(fraConvertFOut, "cmbConvertFHUnitsOut", 3600, 960, 1455)),
      cmbConvertFVDatumOut(
          DesignComboBox(fraConvertFOut, "cmbConvertFVDatumOut", 1800, 1320, 1695)),
      cmbConvertFVUnitsOut(
          DesignComboBox(fraConvertFOut, "cmbConvertFVUnitsOut", 3600, 1320, 1455)),
      fraConvertFParam(
          DesignFrame(this, "fraConvertFParam", "Edit Parameters", 120, 2100, 5175, 1455)),
      optConvertFZones(DesignOption(fraConvertFParam, "optConvertFZones", "Zones", 240, 300)),
      optConvertFDatums(DesignOption(fraConvertFParam, "optConvertFDatums", "Datums", 240, 660)),
      optConvertFEllipsoids(
          DesignOption(fraConvertFParam, "optConvertFEllipsoids", "Ellipsoids", 240, 1020)),
      cmdConvertFEdit(DesignButton(fraConvertFParam, "cmdConvertFEdit", "&Edit", 3840, 900)),
      fraConvertFOptions(
          DesignFrame(this, "fraConvertFOptions", "Output Options", 5445, 2100, 5175, 1935)),
      chkConvertFScaleFactor(DesignCheckBox(fraConvertFOptions, "chkConvertFScaleFactor",
                                            "Compute Scale Factor", 240, 300, 3015)),
      chkConvertFConvAngle(DesignCheckBox(fraConvertFOptions, "chkConvertFConvAngle",
                                          "Compute Convergence Angle", 240, 660, 3015)),
      chkConvertFLatLong(DesignCheckBox(fraConvertFOptions, "chkConvertFLatLong",
                                        "Compute Latitude and Longitude", 240, 1020, 3015)),
      chkConvertFGeoid(DesignCheckBox(fraConvertFOptions, "chkConvertFGeoid",
                                      "Compute Geoid Heights", 240, 1380, 2175)),
      lblConvertFGeoid(
          NamedLabel(fraConvertFOptions, "lblConvertFGeoid", "Geoid Model:", 2520, 1440, 1095)),
      cmbConvertFGeoid(DesignComboBox(fraConvertFOptions, "cmbConvertFGeoid", 3600, 1380, 1455)),
      cmdConvertFOK(DesignButton(this, "cmdConvertFOK", "&OK", 8280, 4260)),
      cmdConvertFCancel(DesignButton(this, "cmdConvertFCancel", "&Cancel", 9480, 4260)),
      csIn_(cmbConvertFCSIn, /*sorted=*/true),
      zoneIn_(cmbConvertFZoneIn),
      hDatumIn_(cmbConvertFHDatumIn),
      hUnitsIn_(cmbConvertFHUnitsIn),
      vDatumIn_(cmbConvertFVDatumIn),
      vUnitsIn_(cmbConvertFVUnitsIn),
      csOut_(cmbConvertFCSOut, /*sorted=*/true),
      zoneOut_(cmbConvertFZoneOut),
      hDatumOut_(cmbConvertFHDatumOut),
      hUnitsOut_(cmbConvertFHUnitsOut),
      vDatumOut_(cmbConvertFVDatumOut),
      vUnitsOut_(cmbConvertFVUnitsOut),
      scaleFactor_(chkConvertFScaleFactor),
      convAngle_(chkConvertFConvAngle),
      latLong_(chkConvertFLatLong),
      geoid_(chkConvertFGeoid),
      geoidModel_(cmbConvertFGeoid),
      view_(this),
      engine_({csIn_, zoneIn_, hDatumIn_, hUnitsIn_, vDatumIn_, vUnitsIn_, csOut_, zoneOut_,
               hDatumOut_, hUnitsOut_, vDatumOut_, vUnitsOut_, scaleFactor_, convAngle_, latLong_,
               geoid_, geoidModel_},
              view_) {
  DesignSide(fraConvertFIn, "In");
  DesignSide(fraConvertFOut, "Out");
  // One option is on from the start, the same one cmdConvertFEdit_Click falls back to.
  optConvertFZones->setChecked(true);
  engine_.Form_Load();
  // Each list as wide as the longest entry any choice may bring into it, from the
  // first, so that the dialog keeps the one size it opens with.
  for (const auto& [name, texts] : engine_.EveryListEntry()) {
    QStringList entries;
    for (const std::string& text : texts) entries << platform::qt::ToQString(text);
    // The names from the engine must equal the combo boxes' object names, since findChild returns
    // null for a name it does not find.
    platform::qt::ReserveListTexts(findChild<QComboBox*>(QString::fromStdString(name)), entries);
  }

  // With the dialog as context object, the connections end when it is destroyed.
  connect(cmdConvertFEdit, &QPushButton::clicked, this, [this] { cmdConvertFEdit_Click(); });
  connect(cmdConvertFOK, &QPushButton::clicked, this, [this] { cmdConvertFOK_Click(); });
  connect(cmdConvertFCancel, &QPushButton::clicked, this, [this] { cmdConvertFCancel_Click(); });
}

// The engine is not given the radio buttons, so the choice is copied into EditOption right before
// the call. Zones is the fallback when neither of the other two is checked.
void frmCoordinateConversion::cmdConvertFEdit_Click() {
  engine_.EditOption = optConvertFDatums->isChecked()       ? EditParameters::Datums
                       : optConvertFEllipsoids->isChecked() ? EditParameters::Ellipsoids
                                                            : EditParameters::Zones;
  engine_.cmdConvertFEdit_Click();
}

// On false the dialog stays open for another try.
void frmCoordinateConversion::cmdConvertFOK_Click() {
  if (engine_.cmdConvertFOK_Click()) accept();
}

// Ends exec with Rejected. The engine's cancel step is called from Form_Unload, not from here.
void frmCoordinateConversion::cmdConvertFCancel_Click() {
  reject();
}

// Blocks until the dialog closes and then destroys it. The result of exec is dropped, so the
// registered form below reads the outcome from ConversionSettings.
void frmCoordinateConversion::ShowModal(QWidget* owner) {
  frmCoordinateConversion form(owner);
  form.exec();
}

// Declaration order carries the construction here too: panes, fields, wrappers, view_, engine_.
// One pane takes latitude and longitude, the other northing and easting. The engine's list is
// again positional: each direction list follows its angle, and Y comes before X.
frmManualCoordEntry::frmManualCoordEntry(QWidget* owner)
    : KeylessDialog(owner, "Single Point Entry", 4680, 2700),
      fraMCEGeo(new QWidget(this)),
      txtMCEGeoPN(DesignTextBox(fraMCEGeo, "txtMCEGeoPN", 1200, 0, 2055)),
      txtMCEGeoLat(DesignTextBox(fraMCEGeo, "txtMCEGeoLat", 1200, 360, 2055)),
      cmbMCEGeoLatDir(DesignComboBox(fraMCEGeo, "cmbMCEGeoLatDir", 3360, 360, 735)),
      txtMCEGeoLong(DesignTextBox(fraMCEGeo, "txtMCEGeoLong", 1200, 720, 2055)),
      cmbMCEGeoLongDir(DesignComboBox(fraMCEGeo, "cmbMCEGeoLongDir", 3360, 720, 735)),
      txtMCEGeoHeight(DesignTextBox(fraMCEGeo, "txtMCEGeoHeight", 1200, 1080, 2055)),
      fraMCEPlane(new QWidget(this)),
      txtMCEPLanePN(DesignTextBox(fraMCEPlane, "txtMCEPLanePN", 1920, 0, 2055)),
      txtMCEPlaneY(DesignTextBox(fraMCEPlane, "txtMCEPlaneY", 1920, 360, 2055)),
      txtMCEPlaneX(DesignTextBox(fraMCEPlane, "txtMCEPlaneX", 1920, 720, 2055)),
      txtMCEPlaneZ(DesignTextBox(fraMCEPlane, "txtMCEPlaneZ", 1920, 1080, 2055)),
      cmdMCEPlaneOK(DesignButton(this, "cmdMCEPlaneOK", "&OK", 2265, 2040)),
      cmdMCEPlaneCancel(DesignButton(this, "cmdMCEPlaneCancel", "&Cancel", 3465, 2040)),
      geoPN_(txtMCEGeoPN),
      geoLat_(txtMCEGeoLat),
      geoLong_(txtMCEGeoLong),
      geoHeight_(txtMCEGeoHeight),
      planePN_(txtMCEPLanePN),
      planeY_(txtMCEPlaneY),
      planeX_(txtMCEPlaneX),
      planeZ_(txtMCEPlaneZ),
      latDir_(cmbMCEGeoLatDir),
      longDir_(cmbMCEGeoLongDir),
      view_(this),
      engine_({geoPN_, geoLat_, latDir_, geoLong_, longDir_, geoHeight_, planePN_, planeY_, planeX_,
               planeZ_},
              view_) {
  fraMCEGeo->setObjectName("fraMCEGeo");
  fraMCEPlane->setObjectName("fraMCEPlane");
  // Both panes cover the same area and would overlap if shown together; the constructor hides
  // neither. Their contents are placed from the pane's corner, so a label at top 60 lies 180 twips
  // below the dialog's top.
  PlaceTwips(fraMCEGeo, 120, 120, 4440, 1455);
  PlaceTwips(fraMCEPlane, 120, 120, 4440, 1455);
  NamedLabel(fraMCEGeo, "lblMCEGeoPN", "Point Name:", 0, 60, 1095);
  NamedLabel(fraMCEGeo, "lblMCEGeoLat", "Latitude:", 0, 420, 1095);
  NamedLabel(fraMCEGeo, "lblMCEGeoLong", "Longitude:", 0, 780, 1095);
  NamedLabel(fraMCEGeo, "lblMCEGeoHeight", "Height:", 0, 1140, 1095);
  // The captions are longer in this pane: labels are 1815 wide and boxes start at 1920, against
  // 1095 and 1200 in the other, which leaves a gap of 105 in both.
  NamedLabel(fraMCEPlane, "lblMCEPlanePN", "Point Name:", 0, 60, 1815);
  NamedLabel(fraMCEPlane, "lblMCEPlaneY", "Northing (Y):", 0, 420, 1815);
  NamedLabel(fraMCEPlane, "lblMCEPlaneX", "Easting (X):", 0, 780, 1815);
  NamedLabel(fraMCEPlane, "lblMCEPlaneZ", "Orthometric Height (Z):", 0, 1140, 1815);
  connect(cmdMCEPlaneOK, &QPushButton::clicked, this, [this] { cmdMCEPlaneOK_Click(); });
  connect(cmdMCEPlaneCancel, &QPushButton::clicked, this, [this] { cmdMCEPlaneCancel_Click(); });
}

// Call before exec, so that the dialog opens already set up.
void frmManualCoordEntry::SET_Defaults(bool geographic, bool heightEnabled,
                                       const std::string& horizontalUnits,
                                       const std::string& verticalUnits,
                                       const std::string& heightType) {
  engine_.SET_Defaults(geographic, heightEnabled, horizontalUnits, verticalUnits, heightType);
}

// Closes with Accepted once the engine returns true; until then the entry stays open.
void frmManualCoordEntry::cmdMCEPlaneOK_Click() {
  if (engine_.cmdMCEPlaneOK_Click()) accept();
}

// Each call of a registered form builds a new dialog, so no widget state carries over from the
// last one.
void RegisterCoordinateConversionForms(platform::RegisteredForms& forms) {
  forms.Register("frmCoordinateConversion", [](const platform::FormFields&) {
    frmCoordinateConversion::ShowModal(platform::qt::ActiveOwner());
    platform::FormAnswer answer;
    answer.accepted = ConversionSettings.ConversionAccepted;
    return answer;
  });
  forms.Register("frmManualCoordEntry", [](const platform::FormFields& inputs) {
    // A field left out reads as empty text, so a missing flag counts as false. The comparison
    // below is exact: "True" sets a flag, "true" does not.
    const auto field = [&inputs](const char* name) {
      const auto found = inputs.find(name);
      return found == inputs.end() ? std::string() : found->second;
    };
    frmManualCoordEntry form(platform::qt::ActiveOwner());
    form.SET_Defaults(field("Geographic") == "True", field("HeightEnabled") == "True",
                      field("HorizontalUnits"), field("VerticalUnits"), field("HeightType"));
    platform::FormAnswer answer;
    // Tells just whether the entry was accepted; the point itself is not part of the answer.
    answer.accepted = form.exec() == QDialog::Accepted;
    return answer;
  });
}

}  // namespace marquill
