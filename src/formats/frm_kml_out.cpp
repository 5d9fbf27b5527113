/*
 * Asks the user for the KML export options, writes the file and reports whether the export was
 * accepted. The registered form sets the path, runs Form_Load and shows the dialog modally; OK
 * checks the geoid choice, gathers the controls and calls the writer. The result travels through
 * KMLDialogAccepted, which OK and Cancel set before the dialog closes, and not through the return
 * value of exec. Other ways of dismissing the dialog go through reject, which is made the same as
 * Cancel.
 */
#include "formats/frm_kml_out.h"

#include <new>
#include <vector>

#include "formats/kml_document.h"
#include "formats/kml_placemarks.h"
#include "model/conversion_settings.h"
#include "platform/memory.h"
#include "platform/messages.h"
#include "platform/qt/form_design.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_window_fit.h"

namespace marquill {

namespace {

using platform::qt::PlaceTwips;

// The parent owns the box and deletes it. An ampersand in the caption marks the shortcut letter,
// as in "Export C&hains" for Alt+H.
QCheckBox* CheckBox(const char* caption, QWidget* parent) {
  auto* box = new QCheckBox(caption, parent);
  return box;
}

}  // namespace

frmKMLOut::frmKMLOut(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
  setFont(platform::qt::DesignFont());
  setWindowTitle("Open Geospatial Consortium KML 2.2 Export");
  setModal(true);
  // Made in the tab order.
  lblKMLOutFileDesc = new QLabel("File Description (Optional):", this);
  txtKMLOutFileDesc = new QPlainTextEdit(this);
  txtKMLOutFileDesc->setLineWrapMode(QPlainTextEdit::NoWrap);
  txtKMLOutFileDesc->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  txtKMLOutFileDesc->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Without this, Tab would insert a tab character in the description and keyboard users could not
  // move on to the next control.
  txtKMLOutFileDesc->setTabChangesFocus(true);
  chkKMLOutElev = CheckBox("Export &Elevations", this);
  lblKMLOutElev = new QLabel("Elevation Display &Options:", this);
  cmbKMLOutElev = new QComboBox(this);
  cmbKMLOutElev->addItems({"Clamped to Ground", "Absolute - Connect to Ground", "Absolute"});
  // The label's Alt+O shortcut moves the focus to its buddy, so the combo box must exist first.
  lblKMLOutElev->setBuddy(cmbKMLOutElev);
  chkKMLOutAttributes = CheckBox("Export &Attributes", this);
  chkKMLOutChains = CheckBox("Export C&hains", this);
  chkKMLOutFolders = CheckBox("Expand &Folders", this);
  chkKMLOutTransform = CheckBox("&Transform to EPSG::6326 and EPSG::5171", this);
  cmdKMLOutTransform = new QPushButton("?", this);
  lblKMLOutGeoid = new QLabel("Geoid Model:", this);
  cmbKMLOutGeoid = new QComboBox(this);
  cmbKMLOutGeoid->addItems({"GEOID12A", "GEOID09", "GEOID03", "GEOID99"});
  // Adding items to an empty combo box selects the first one. Clearing that selection leaves the
  // text empty, which is how OK can tell that no model was chosen.
  cmbKMLOutGeoid->setCurrentIndex(-1);
  cmdKMLOutOK = new QPushButton("&OK", this);
  cmdKMLOutCancel = new QPushButton("&Cancel", this);
  cmdKMLOutOK->setDefault(true);

  // Left, top, width and height in twips. The right edges line up at 4575: 120 + 4455 for the
  // full-width controls, 2400 + 2175 for the combo boxes and 4215 + 360 for the "?" button.
  PlaceTwips(lblKMLOutFileDesc, 120, 120, 4455, 255);
  PlaceTwips(txtKMLOutFileDesc, 120, 390, 4455, 1215);
  PlaceTwips(chkKMLOutElev, 120, 1740, 4455, 255);
  PlaceTwips(lblKMLOutElev, 360, 2100, 2055, 255);
  PlaceTwips(cmbKMLOutElev, 2400, 2040, 2175, 315);
  PlaceTwips(chkKMLOutAttributes, 120, 2520, 4455, 255);
  PlaceTwips(chkKMLOutChains, 120, 2880, 4455, 255);
  PlaceTwips(chkKMLOutFolders, 120, 3240, 4455, 255);
  PlaceTwips(chkKMLOutTransform, 120, 3600, 3975, 255);
  PlaceTwips(cmdKMLOutTransform, 4215, 3570, 360, 315);
  PlaceTwips(lblKMLOutGeoid, 360, 3990, 2055, 255);
  PlaceTwips(cmbKMLOutGeoid, 2400, 3930, 2175, 315);
  PlaceTwips(cmdKMLOutOK, 1200, 4470, 1095, 375);
  PlaceTwips(cmdKMLOutCancel, 2520, 4470, 1095, 375);
  platform::qt::FixDesignSize(this, 4725, 5040);

  // The clicked signal comes from the user's action and not from setChecked, so code that sets a
  // box must also set the controls that depend on it.
  connect(chkKMLOutElev, &QCheckBox::clicked, this, [this] { chkKMLOutElev_Click(); });
  connect(chkKMLOutTransform, &QCheckBox::clicked, this, [this] { chkKMLOutTransform_Click(); });
  connect(cmdKMLOutTransform, &QPushButton::clicked, this, [this] { cmdKMLOutTransform_Click(); });
  connect(cmdKMLOutOK, &QPushButton::clicked, this, [this] { cmdKMLOutOK_Click(); });
  connect(cmdKMLOutCancel, &QPushButton::clicked, this, [this] { cmdKMLOutCancel_Click(); });
}

// Run before the dialog is shown. It sets the enabled states itself because unticking the boxes
// here does not run their click handlers. The description, the other three boxes and the geoid
// choice keep what they hold.
void frmKMLOut::Form_Load() {
  chkKMLOutElev->setChecked(false);
  lblKMLOutElev->setEnabled(false);
  cmbKMLOutElev->setEnabled(false);
  // The text must match a list item exactly; otherwise the selection stays as it was.
  cmbKMLOutElev->setCurrentText("Clamped to Ground");
  chkKMLOutTransform->setChecked(false);
  lblKMLOutGeoid->setEnabled(false);
  cmbKMLOutGeoid->setEnabled(false);
}

void frmKMLOut::chkKMLOutElev_Click() {
  const bool checked = chkKMLOutElev->isChecked();
  lblKMLOutElev->setEnabled(checked);
  cmbKMLOutElev->setEnabled(checked);
}

// Unticking greys the geoid list but keeps its selection, so ticking again brings the earlier
// choice back.
void frmKMLOut::chkKMLOutTransform_Click() {
  const bool checked = chkKMLOutTransform->isChecked();
  lblKMLOutGeoid->setEnabled(checked);
  cmbKMLOutGeoid->setEnabled(checked);
}

void frmKMLOut::cmdKMLOutTransform_Click() {
  platform::MsgBox(
      "The KML specification requires latitude and longitude referenced to EPSG::6326 which is "
      "the most recent realization of WGS84 (currently G1674) and elevations referenced to "
      "EPSG::5171 which is the EGM96 geoid.\r\n\r\n"
      "HTDP version 3.2.3 is used to transform the latitude, longitude, and ellipsoid height, a "
      "geoid model is used to convert orthometric heights to GRS80 ellipsoid heights, and EGM96 "
      "is used to convert WGS84 ellipsoid heights to EGM96.\r\n\r\n"
      "All of these models and transformations introduce error into the resulting coordinate "
      "values.",
      platform::Buttons::OK, platform::Icon::Information, "KML Transformation");
}

// Reads the choices, refuses a transform without a geoid model, then writes. The dialog closes on
// success or on an exception; a refusal or a failed write leaves it open.
void frmKMLOut::cmdKMLOutOK_Click() {
  const std::string elevationText = platform::qt::FromQString(cmbKMLOutElev->currentText());
  // Clamped is the fallback for any text that matches neither of the other two. The mode is passed
  // on even when elevations are not exported.
  int elevationMode = kKmlClampedToGround;
  if (elevationText == "Absolute") elevationMode = kKmlAbsolute;
  if (elevationText == "Absolute - Connect to Ground") elevationMode = kKmlAbsoluteConnectToGround;
  const bool transform = chkKMLOutTransform->isChecked();
  const std::string geoidModel = platform::qt::FromQString(cmbKMLOutGeoid->currentText());
  // A geoid model is needed for the transform alone, so an empty choice passes when the box is
  // unticked.
  if (transform && geoidModel.empty()) {
    platform::MsgBox("You must specify a geoid model.", platform::Buttons::OK,
                     platform::Icon::Exclamation, "KML Export Error");
    return;
  }
  const auto checked = [](const QCheckBox* box) { return box->checkState() != Qt::Unchecked; };
  bool written = false;
  try {
    // The geoid argument is empty when the transform is off, even if a model was picked before the
    // box was unticked.
    written = KML_WRITE_File(FilePath, transform,
                             platform::qt::FromQString(txtKMLOutFileDesc->toPlainText()),
                             elevationMode, checked(chkKMLOutElev), checked(chkKMLOutAttributes),
                             checked(chkKMLOutChains), checked(chkKMLOutFolders),
                             transform ? geoidModel : std::string());
  } catch (...) {
    // Running out of memory, or any other exception, is caught here, inside the
    // dialog's own event: it must not travel up through the window system's
    // loop.  The file is written whole or not at all, so the old one is as it
    // was; the dialog closes unaccepted and its caller stops.
    std::vector<SurveyPoint>().swap(ConversionSettings.ConversionPoints);
    // Swapping with an empty vector gives the points' memory back, which clear() need not do, so
    // it is free before the message is shown. The points are gone afterwards.
    platform::ReportCaughtException();
    // Goes through the override below, so KMLDialogAccepted becomes false as well.
    reject();
    return;
  }
  if (!written) return;  // the export has said why; the choices stay for another try
  KMLDialogAccepted = true;
  accept();
}

void frmKMLOut::cmdKMLOutCancel_Click() {
  KMLDialogAccepted = false;
  // The qualified call is essential: a plain reject() would reach the override, which calls this
  // method again without end.
  QDialog::reject();
}

// Qt calls this for Escape and the window's close button, so those also clear KMLDialogAccepted.
void frmKMLOut::reject() {
  cmdKMLOutCancel_Click();
}

// Each request builds a fresh dialog on the stack, so no choices carry over from one export to the
// next. Without a path among the inputs, FilePath keeps its initial value.
void RegisterKMLOutForm(platform::RegisteredForms& forms) {
  forms.Register(kKMLOutForm, [](const platform::FormFields& inputs) {
    frmKMLOut form(platform::qt::ActiveOwner());
    const auto path = inputs.find(kKMLOutFilePathField);
    if (path != inputs.end()) form.FilePath = path->second;
    form.Form_Load();
    form.exec();
    platform::FormAnswer answer;
    answer.accepted = KMLDialogAccepted;
    return answer;
  });
}

}  // namespace marquill
