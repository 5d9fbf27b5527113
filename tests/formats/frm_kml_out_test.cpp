/*
 * Drives the KML export dialog headlessly, from its initial state to the file it writes. The
 * fixture puts one geographic point in the global output buffer, and the dialog reads its choices
 * from its own controls and its target from FilePath. Two tests build the form directly, calling
 * Form_Load before touching a control; the last goes through the registered form service and
 * KML_SHOW_KMLOut, whose return value tells whether the export went through. Messages go to a
 * scripted recorder that accumulates within a test, so the expected counts are running totals.
 */
#include "formats/frm_kml_out.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <numbers>

#include "formats/kml_document.h"
#include "model/conversion_settings.h"
#include "model/translation_buffer.h"
#include "platform/scripted_messages.h"
#include "support/test_support.h"

namespace marquill {
namespace {

class frmKMLOutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetTranslationBuffer();
    ResetConversionSettings();
    // A global flag: without this reset, a true left by an earlier accepted export would hide a
    // refusal that fails to leave it false.
    KMLDialogAccepted = false;
    OutputHeader.Reference = {
        kGeographicCoordinateSystem, "", "NAD 83", "DDD.MMSSssss", "NAVD 88", "Meters"};
    InputHeader = OutputHeader;
    SurveyPoint point;
    point.Name = "1";
    // Angles are held in radians, and longitude is positive to the west: 89.5 degrees here comes
    // out as -89.500000000 in the KML coordinates, while latitude 30 keeps its sign.
    point.Latitude = 30 * std::numbers::pi / 180;
    point.Longitude = 89.5 * std::numbers::pi / 180;
    point.Elevation = 2;
    point.HorizontalUnits = "DDD.MMSSssss";
    point.VerticalUnits = "Meters";
    point.IsGeographic = true;
    OutputPoints = {point};
  }
  void TearDown() override {
    ResetTranslationBuffer();
    ResetConversionSettings();
  }

  // Declaration order matters: path_ is built from temp_, and useMessages_ refers to messages_, so
  // each must come after what it uses and is destroyed before it.
  test::TempFolder temp_;
  std::string path_ = temp_.File("out.kml");
  test::ScopedProgramFolder home_{test::BuiltProgramFolder()};
  platform::ScriptedMessages messages_;
  platform::ScopedMessages useMessages_{messages_};
};

TEST_F(frmKMLOutTest, LoadsWithTheDesignedStatesAndEnablesByTheBoxes) {
  frmKMLOut form;
  form.Form_Load();
  EXPECT_EQ(form.windowTitle(), "Open Geospatial Consortium KML 2.2 Export");
  EXPECT_EQ(form.chkKMLOutTransform->text(), "&Transform to EPSG::6326 and EPSG::5171");
  EXPECT_EQ(form.cmbKMLOutElev->currentText(), "Clamped to Ground");
  EXPECT_EQ(form.cmbKMLOutElev->count(), 3);
  EXPECT_EQ(form.cmbKMLOutElev->itemText(1), "Absolute - Connect to Ground");
  EXPECT_EQ(form.cmbKMLOutGeoid->currentIndex(), -1);
  EXPECT_EQ(form.cmbKMLOutGeoid->itemText(0), "GEOID12A");
  // Each list and its label follow a check box, and both boxes start cleared.
  for (QWidget* off : std::initializer_list<QWidget*>{form.lblKMLOutElev, form.cmbKMLOutElev,
                                                      form.lblKMLOutGeoid, form.cmbKMLOutGeoid}) {
    EXPECT_FALSE(off->isEnabled());
  }
  for (QCheckBox* box : {form.chkKMLOutElev, form.chkKMLOutAttributes, form.chkKMLOutChains,
                         form.chkKMLOutFolders, form.chkKMLOutTransform}) {
    EXPECT_FALSE(box->isChecked());
  }
  EXPECT_TRUE(form.txtKMLOutFileDesc->toPlainText().isEmpty());

  form.chkKMLOutElev->click();
  EXPECT_TRUE(form.cmbKMLOutElev->isEnabled());
  EXPECT_TRUE(form.lblKMLOutElev->isEnabled());
  form.cmbKMLOutElev->setCurrentText("Absolute");
  form.chkKMLOutElev->click();
  EXPECT_FALSE(form.cmbKMLOutElev->isEnabled());
  EXPECT_EQ(form.cmbKMLOutElev->currentText(), "Absolute") << "disabling keeps the choice";
  form.chkKMLOutTransform->click();
  EXPECT_TRUE(form.cmbKMLOutGeoid->isEnabled());
  EXPECT_TRUE(form.lblKMLOutGeoid->isEnabled());

  form.cmdKMLOutTransform->click();
  ASSERT_EQ(messages_.Shown().size(), 1u);
  EXPECT_EQ(messages_.Shown()[0].title, "KML Transformation");
  EXPECT_EQ(messages_.Shown()[0].icon, platform::Icon::Information);
  // Only this stretch is matched, so the rest of the text may change; it pins the CR LF blank line
  // between the two paragraphs.
  EXPECT_NE(messages_.Shown()[0].text.find("EGM96 geoid.\r\n\r\nHTDP version 3.2.3"),
            std::string::npos);
}

TEST_F(frmKMLOutTest, OkRefusesAMissingGeoidModelAndRetriesAfterAFailedExport) {
  frmKMLOut form;
  form.Form_Load();
  form.FilePath = path_;
  // Turns the transform on while the geoid list is still at index -1, the state OK must refuse
  // before it creates a file.
  form.chkKMLOutTransform->click();
  form.cmdKMLOutOK->click();
  ASSERT_EQ(messages_.Shown().size(), 1u);
  EXPECT_EQ(messages_.Shown()[0].title, "KML Export Error");
  EXPECT_EQ(messages_.Shown()[0].text, "You must specify a geoid model.");
  EXPECT_EQ(messages_.Shown()[0].icon, platform::Icon::Exclamation);
  EXPECT_FALSE(KMLDialogAccepted);
  EXPECT_FALSE(std::filesystem::exists(path_));

  // A geoid model chosen, then the transform given up: a plain export.
  form.cmbKMLOutGeoid->setCurrentText("GEOID09");
  // This second click clears the box again, so the geoid check no longer applies.
  form.chkKMLOutTransform->click();
  form.chkKMLOutElev->click();
  form.chkKMLOutChains->click();
  // A copy taken before the failing export, to show that the failure leaves the points unaltered.
  const std::vector<SurveyPoint> before = OutputPoints;
  // The parent folder does not exist, so the write itself fails after the dialog's own checks have
  // passed.
  form.FilePath = temp_.File("no such folder/out.kml");
  form.cmdKMLOutOK->click();
  ASSERT_EQ(messages_.Shown().size(), 2u);
  EXPECT_EQ(messages_.Shown()[1].title, "File Not Written");
  EXPECT_FALSE(KMLDialogAccepted);
  EXPECT_EQ(OutputPoints, before);
  EXPECT_TRUE(form.chkKMLOutElev->isChecked()) << "the choices stay";
  EXPECT_TRUE(form.chkKMLOutChains->isChecked());

  form.FilePath = path_;
  form.cmdKMLOutOK->click();
  EXPECT_TRUE(KMLDialogAccepted);
  // Still the two earlier messages: a successful export shows none.
  EXPECT_EQ(messages_.Shown().size(), 2u);
  const std::string written = test::ReadBytes(path_);
  EXPECT_NE(written.find("<coordinates>-89.500000000,30.000000000,2</coordinates>"),
            std::string::npos);
  EXPECT_NE(written.find("<name>Survey Chains</name>"), std::string::npos);
}

TEST_F(frmKMLOutTest, ShownThroughTheFormServiceCancelCloseAndEscReturnFalse) {
  platform::RegisteredForms forms;
  // The form has to be registered before KML_SHOW_KMLOut asks the service for it.
  RegisterKMLOutForm(forms);
  platform::ScopedModalForms use(forms);
  const std::function<void(QDialog*)> ways[] = {
      [](QDialog* d) { static_cast<frmKMLOut*>(d)->cmdKMLOutCancel->click(); },
      [](QDialog* d) { d->close(); },
      [](QDialog* d) {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // sendEvent delivers at once and takes no ownership, so an event on the stack is fine.
        QApplication::sendEvent(d, &escape);
      },
  };
  for (const auto& way : ways) {
    // Queued before the blocking call below, the timer fires inside the dialog's own event loop.
    // Capturing by reference works because that call returns only after the dialog has closed.
    QTimer::singleShot(0, [&way] {
      auto* form = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(form, nullptr);
      way(form);
    });
    EXPECT_FALSE(KML_SHOW_KMLOut(path_));
    EXPECT_FALSE(std::filesystem::exists(path_));
  }
  std::string shownPath;
  QTimer::singleShot(0, [&shownPath] {
    auto* form = qobject_cast<frmKMLOut*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    // Taken while the dialog is up, to prove the path argument reached the form before OK used it.
    shownPath = form->FilePath;
    form->chkKMLOutFolders->click();
    form->cmdKMLOutOK->click();
  });
  EXPECT_TRUE(KML_SHOW_KMLOut(path_));
  EXPECT_EQ(shownPath, path_);
  EXPECT_NE(test::ReadBytes(path_).find("<open>1</open>"), std::string::npos);
  // Covers all four showings: neither the three ways of cancelling nor the export gives a message.
  EXPECT_TRUE(messages_.Shown().empty());
}

}  // namespace
}  // namespace marquill
