// The coordinate conversion dialog and the single point entry as windows: the
// user's choices run the rules, Enter and Escape press nothing, the close box is
// Cancel, and both open by name through the form service.

#include "csdb/frm_coordinate_conversion.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

#include "model/conversion_settings.h"
#include "platform/paths.h"
#include "platform/qt/qt_text.h"
#include "platform/scripted_messages.h"
#include "platform/settings.h"
#include "support/test_support.h"

namespace marquill {
namespace {

using platform::qt::FromQString;

// Picks an item as a user would. Qt does not send activated when code changes the index, so it is
// emitted by hand to make the dialog's rules run.
void Choose(QComboBox* combo, const char* text) {
  const int index = combo->findText(QString::fromLatin1(text));
  // A missing text ends this helper only; the calling test goes on with the failure recorded.
  ASSERT_GE(index, 0) << text;
  combo->setCurrentIndex(index);
  emit combo->activated(index);
}

// Sends the key straight to the widget, then runs the waiting events so that any click or close it
// causes has happened before the caller checks.
void Press(QWidget* widget, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
  QApplication::processEvents();
}

class FrmCoordinateConversionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The conversion settings are global, so they are reset on both sides of a test to keep points
    // and choices from reaching the next one.
    ResetConversionSettings();
    test::CopyShippedDatabase(folder_.Path());
  }
  void TearDown() override { ResetConversionSettings(); }

  // Each scoped object follows the one it is given. Destruction runs in reverse, so the
  // replacement is withdrawn before its target goes away.
  test::TempFolder folder_;
  test::ScopedProgramFolder home_{folder_.Path()};
  platform::MemorySettings settings_;
  platform::ScopedSettings useSettings_{settings_};
  platform::ScriptedMessages messages_;
  platform::ScopedMessages useMessages_{messages_};
};

TEST_F(FrmCoordinateConversionTest, UserConvertsAndKeysPressNothing) {
  SurveyPoint point;
  point.Name = "CP1";
  point.Northing = 500000;
  point.Easting = 2000000;
  point.HorizontalUnits = "Meters";
  // Fills the list that the point entry window fills in the last test, so the dialog has a point
  // to convert.
  ConversionSettings.ConversionPoints = {point};

  frmCoordinateConversion form(nullptr);
  EXPECT_EQ(FromQString(form.windowTitle()), "Coordinate Conversion");
  EXPECT_EQ(FromQString(form.fraConvertFIn->title()), " Input Parameters ");
  EXPECT_EQ(FromQString(form.chkConvertFLatLong->text()), "Compute Latitude and Longitude");
  EXPECT_EQ(FromQString(form.cmbConvertFCSIn->itemText(0)), "GCS - Geographic Coordinates");
  EXPECT_EQ(form.cmbConvertFGeoid->count(), 5);
  EXPECT_FALSE(form.cmbConvertFGeoid->isEnabled());
  EXPECT_TRUE(form.optConvertFZones->isChecked());
  form.show();

  Choose(form.cmbConvertFCSIn, "SPC83 - State Plane NAD 83");
  Choose(form.cmbConvertFZoneIn, "0401 - California I");
  // The zone choice sets the datum by itself.
  EXPECT_EQ(FromQString(form.cmbConvertFHDatumIn->currentText()), "NAD 83");
  Choose(form.cmbConvertFVDatumIn, "None");
  EXPECT_FALSE(form.cmbConvertFVUnitsIn->isEnabled());
  Choose(form.cmbConvertFCSOut, "GCS - Geographic Coordinates");
  EXPECT_FALSE(form.cmbConvertFZoneOut->isEnabled());
  EXPECT_FALSE(form.chkConvertFLatLong->isEnabled());
  // No one chose this: the output datum has followed the input's "None".
  EXPECT_EQ(FromQString(form.cmbConvertFVDatumOut->currentText()), "None");
  Choose(form.cmbConvertFHDatumOut, "NAD 83");
  Choose(form.cmbConvertFHUnitsOut, "DDD.MMSSssss");

  // A plain QDialog closes on Escape, and Return clicks a button that is default or auto-default.
  // This dialog must do neither.
  Press(&form, Qt::Key_Escape);
  Press(form.cmdConvertFOK, Qt::Key_Return);
  EXPECT_TRUE(form.isVisible());
  EXPECT_FALSE(form.cmdConvertFOK->isDefault());

  form.cmdConvertFOK->click();
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_TRUE(ConversionSettings.ConversionAccepted);
  // Accepting also stores the choices, here the zone picked above.
  EXPECT_EQ(settings_.Get("Coordinate Conversion", "Input Zone", "?"), "0401 - California I");
  EXPECT_TRUE(messages_.Shown().empty());
}

TEST_F(FrmCoordinateConversionTest, CloseBoxIsCancel) {
  frmCoordinateConversion form(nullptr);
  form.show();
  // Starting from true shows that closing clears the flag, not that it was false all along.
  ConversionSettings.ConversionAccepted = true;
  form.close();
  EXPECT_FALSE(form.isVisible());
  EXPECT_FALSE(ConversionSettings.ConversionAccepted);
  // A cancelled dialog must store none of its choices.
  EXPECT_TRUE(settings_.Values().empty());
}

TEST_F(FrmCoordinateConversionTest, BothFormsOpenByName) {
  platform::RegisteredForms forms;
  RegisterCoordinateConversionForms(forms);
  platform::ScopedModalForms useForms(forms);

  // The entry: the user types a plane point and presses OK.
  QTimer::singleShot(0, [] {
    // ShowModalForm returns only when the window closes, so these steps are queued before it and
    // run inside its event loop. A failed assertion leaves this lambda only, not the test.
    auto* entry = qobject_cast<frmManualCoordEntry*>(QApplication::activeModalWidget());
    ASSERT_NE(entry, nullptr);
    // Geographic "False" hides the latitude and longitude frame, and HeightEnabled "False" turns
    // off the Z box.
    EXPECT_FALSE(entry->fraMCEGeo->isVisible());
    EXPECT_FALSE(entry->txtMCEPlaneZ->isEnabled());
    entry->txtMCEPlaneY->setText("1000");
    entry->txtMCEPlaneX->setText("2000");
    // Escape must leave the entry open, so that the click on OK still decides the answer.
    Press(entry, Qt::Key_Escape);
    entry->cmdMCEPlaneOK->click();
  });
  const platform::FormAnswer entry =
      platform::ShowModalForm("frmManualCoordEntry", {{"Geographic", "False"},
                                                      {"HeightEnabled", "False"},
                                                      {"HorizontalUnits", "Meters"},
                                                      {"VerticalUnits", ""},
                                                      {"HeightType", ""}});
  EXPECT_TRUE(entry.accepted);
  // The answer tells only that OK was pressed here; the point itself is read from the shared
  // settings. X is the easting, hence 2000.
  ASSERT_EQ(ConversionSettings.ConversionPoints.size(), 1u);
  EXPECT_EQ(ConversionSettings.ConversionPoints[0].Easting, 2000);

  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<frmCoordinateConversion*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    // Cancel must come back to the caller as not accepted.
    dialog->cmdConvertFCancel->click();
  });
  EXPECT_FALSE(platform::ShowModalForm("frmCoordinateConversion").accepted);
}

}  // namespace
}  // namespace marquill
