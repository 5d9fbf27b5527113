// A new user's first round trip through the user-defined ASCII dialogs, opened by
// their launchers as a translation opens them and played through their controls
// with the shipped coordinate-system database: a comma format saved while
// importing California zone I points in U.S. survey feet, the points exported as
// geographic degrees, minutes and seconds with a header, and that file read back.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "flex/dialog_play.h"
#include "flex/flex_formats.h"
#include "flex/flex_in_out.h"
#include "flex/frm_flex.h"
#include "flex/frm_flex_in.h"
#include "flex/frm_flex_out.h"
#include "model/angles.h"
#include "model/conversion_settings.h"
#include "model/translation_buffer.h"
#include "platform/modal_forms.h"
#include "platform/qt/qt_text.h"
#include "platform/scripted_messages.h"
#include "platform/settings.h"
#include "platform/text_files.h"
#include "support/test_support.h"

namespace marquill {
namespace {

using platform::Answer;
using platform::qt::FromQString;
using platform::qt::ToQString;

constexpr double kPi = 3.14159265358979323846;
constexpr double kUsFootInMetres = 1200.0 / 3937.0;

using test::Choose;
using test::Type;
using test::TypeDigits;

// Plays the user in the dialog of type Form that the next launcher opens.  A
// dialog still open after the play is cancelled, so a failed step cannot leave
// the test waiting.
template <class Form>
void WhenOpen(std::function<void(Form&)> play) {
  QTimer::singleShot(0, [play] {
    Form* form = qobject_cast<Form*>(QApplication::activeModalWidget());
    if (form == nullptr) {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* open = qobject_cast<Form*>(w); open && open->isVisible()) open->reject();
      }
      ADD_FAILURE() << "the dialog did not open";
      return;
    }
    QApplication::setActiveWindow(form);
    play(*form);
    if (form->isVisible()) {
      ADD_FAILURE() << "the dialog stayed open";
      form->reject();
    }
  });
}

// Latitude and longitude in degrees, north and east positive.
struct Degrees {
  double latitude;
  double longitude;
};

Degrees DegreesOf(const SurveyPoint& p) {
  const double east = Angles_CONVERT_Direction(p.Longitude, p.LongitudeDirection, "E") * 180 / kPi;
  return {Angles_CONVERT_Direction(p.Latitude, p.LatitudeDirection, "N") * 180 / kPi,
          east > 180 ? east - 360 : east};
}

class FlexRoundTripTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::CopyShippedDatabase(program_.Path());
    RegisterFlexForms(forms_);
    ResetTranslationBuffer();
    ResetConversionSettings();
  }
  void TearDown() override {
    EXPECT_EQ(messages_.PendingAnswers(), 0u) << "every scripted answer used";
    ResetTranslationBuffer();
    ResetConversionSettings();
  }

  test::TempFolder program_;
  test::TempFolder data_;
  test::ScopedProgramFolder home_{program_.Path()};
  platform::ScriptedMessages messages_;
  platform::ScopedMessages useMessages_{messages_};
  platform::RegisteredForms forms_;
  platform::ScopedModalForms useForms_{forms_};
  platform::MemorySettings settings_;
  platform::ScopedSettings useSettings_{settings_};
};

TEST_F(FlexRoundTripTest, SaveFormatImportStatePlaneExportGeographicDmsAndReadBack) {
  // Survey points of California zone I (NAD 83) in U.S. survey feet, NAVD 88 heights.
  const std::string statePlane = data_.File("site points.txt");
  test::WriteBytes(statePlane,
                   "BM1,2100000.000,6500000.000,1500.250\r\n"
                   "CP-2,1950000.500,6620000.250,350.000\r\n"
                   "M 3,1800123.456,6300456.789,2999.999\r\n");

  // 1. Import with a comma format made and saved on the way.
  WhenOpen<frmFlexIn>([](frmFlexIn& f) {
    EXPECT_EQ(FromQString(f.windowTitle()), "Flexible File Formatter Import");
    Type(f.cmbFlexInFormats->lineEdit(), "Comma SPC feet");
    Choose(f.cmbFlexInDelimiter, "Comma");
    f.cmbFlexInCoordFormat->setFocus();  // leaving the delimiter opens the columns
    EXPECT_TRUE(f.fraFlexInColumns->isEnabled());
    Choose(f.cmbFlexInCoordFormat, "Plane");
    for (const char* kind : {"Point ID", "Northing", "Easting", "Orthometric Height"}) {
      Choose(f.cmbFlexInColumns, kind);
      f.cmdFlexInAdd->click();
    }
    Choose(f.cmbFlexInCS, "SPC83 - State Plane NAD 83");
    Choose(f.cmbFlexInZone, "0401 - California I");
    // The zone proposes its datums and metres; this file is in U.S. survey feet.
    EXPECT_EQ(FromQString(f.cmbFlexInHDatum->currentText()), "NAD 83");
    EXPECT_EQ(FromQString(f.cmbFlexInVDatum->currentText()), "NAVD 88");
    EXPECT_EQ(FromQString(f.cmbFlexInHUnits->currentText()), "Meters");
    Choose(f.cmbFlexInHUnits, "U.S. Survey Feet");
    Choose(f.cmbFlexInVUnits, "U.S. Survey Feet");
    f.cmdFlexInOK->click();
  });
  messages_.QueueAnswer(Answer::Yes);  // "Save Changes?"
  ASSERT_TRUE(FlexInOut_SHOW_FlexIn(statePlane));
  EXPECT_EQ(
      test::MessageTexts(messages_),
      std::vector<std::string>{"Changes have been made to the format. Do you wish to save them?"});
  messages_.Clear();
  EXPECT_EQ(flex::ListFormats(program_.File("flexin.ini")),
            std::vector<std::string>{"Comma SPC feet"});
  ASSERT_EQ(InputPoints.size(), 3u);
  EXPECT_EQ(InputPoints[2].Name, "M 3");
  EXPECT_EQ(InputHeader.Reference.Zone, "0401 - California I");
  EXPECT_EQ(InputHeader.Reference.HorizontalUnits, "U.S. Survey Feet");

  // 2. The file conversion hands the points to the writer, which exports them as
  // geographic degrees, minutes and seconds with a header.
  MoveInputToOutput();
  const std::string geographic = data_.File("site points geographic.txt");
  WhenOpen<frmFlexOut>([](frmFlexOut& f) {
    EXPECT_EQ(FromQString(f.windowTitle()), " Flexible File Formatter Export");
    Type(f.cmbFlexOutFormats->lineEdit(), "Geographic DMS");
    Choose(f.cmbFlexOutDelimiter, "Comma");
    f.cmbFlexOutCoordType->setFocus();
    Choose(f.cmbFlexOutCoordType, "Geographic");
    // The file's own reference is proposed where the lists hold it.
    EXPECT_EQ(FromQString(f.cmbFlexOutCS->currentText()), "GCS - Geographic Coordinates");
    EXPECT_FALSE(f.cmbFlexOutZone->isEnabled());
    EXPECT_EQ(FromQString(f.cmbFlexOutHDatum->currentText()), "NAD 83");
    EXPECT_EQ(FromQString(f.cmbFlexOutVDatum->currentText()), "NAVD 88");
    EXPECT_EQ(FromQString(f.cmbFlexOutLatDir->currentText()), "N");
    EXPECT_EQ(FromQString(f.cmbFlexOutLongDir->currentText()), "W");
    Choose(f.cmbFlexOutHUnits, "DDD MM SS.ssss");
    Choose(f.cmbFlexOutVUnits, "Meters");
    for (const char* kind : {"Point ID", "Latitude", "Longitude", "Orthometric Height"}) {
      Choose(f.cmbFlexOutColumns, kind);
      f.cmdFlexOutAdd->click();
    }
    TypeDigits(f.grdFlexOut, 2, 2, "6");
    TypeDigits(f.grdFlexOut, 2, 3, "6");
    TypeDigits(f.grdFlexOut, 2, 4, "4");
    f.chkFlexOutHeader->click();
    Type(f.txtFlexOutHeader, "#");
    f.cmdFlexOutOK->click();
  });
  messages_.QueueAnswer(Answer::Yes);  // "Save Changes?"
  ASSERT_TRUE(FlexInOut_SHOW_FlexOut(geographic));
  messages_.Clear();
  const std::vector<SurveyPoint> exported = OutputPoints;  // the geographic copy written
  ASSERT_EQ(exported.size(), 3u);

  const std::optional<std::vector<std::string>> lines = platform::ReadTextLines(geographic);
  ASSERT_TRUE(lines.has_value());
  ASSERT_GT(lines->size(), 3u);
  const std::size_t headerLines = lines->size() - 3;
  for (std::size_t i = 0; i < headerLines; ++i) EXPECT_EQ((*lines)[i].substr(0, 1), "#");
  // BM1 by PROJ (cs2cs, California zone 1 on GRS 80 in U.S. survey feet):
  // 40.5946897521 N, 122.2220698775 W; 1500.250 ft = 457.2771 m.
  EXPECT_EQ((*lines)[headerLines], "BM1,40 35 40.883108,122 13 19.451559,457.2771");

  // 3. That file read back with an import format to match it.
  ClearInputSide();
  WhenOpen<frmFlexIn>([](frmFlexIn& f) {
    Type(f.cmbFlexInFormats->lineEdit(), "Geographic DMS");
    Choose(f.cmbFlexInDelimiter, "Comma");
    f.cmbFlexInCoordFormat->setFocus();
    Choose(f.cmbFlexInCoordFormat, "Geographic");
    for (const char* kind : {"Point ID", "Latitude", "Longitude", "Orthometric Height"}) {
      Choose(f.cmbFlexInColumns, kind);
      f.cmdFlexInAdd->click();
    }
    Type(f.txtFlexInProjHeader, "#");
    // The plane import left empty directions and feet behind.
    EXPECT_EQ(FromQString(f.cmbFlexInHDatum->currentText()), "NAD 83");
    Choose(f.cmbFlexInLatDir, "N");
    Choose(f.cmbFlexInLongDir, "W");
    Choose(f.cmbFlexInHUnits, "DDD MM SS.ssss");
    Choose(f.cmbFlexInVUnits, "Meters");
    f.cmdFlexInOK->click();
  });
  messages_.QueueAnswer(Answer::Yes);  // "Save Changes?"
  ASSERT_TRUE(FlexInOut_SHOW_FlexIn(geographic));
  EXPECT_EQ(flex::ListFormats(program_.File("flexin.ini")),
            (std::vector<std::string>{"Comma SPC feet", "Geographic DMS"}));
  EXPECT_EQ(InputHeader.Reference.CoordinateSystem, "GCS - Geographic Coordinates");
  EXPECT_EQ(InputHeader.HeaderLines.substr(0, 1), "#");

  const double feet[] = {1500.250, 350.000, 2999.999};
  ASSERT_EQ(InputPoints.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(exported[i].Name);
    EXPECT_EQ(InputPoints[i].Name, exported[i].Name);
    const Degrees read = DegreesOf(InputPoints[i]);
    const Degrees written = DegreesOf(exported[i]);
    EXPECT_NEAR(read.latitude, written.latitude, 1e-9);
    EXPECT_NEAR(read.longitude, written.longitude, 1e-9);
    EXPECT_NEAR(InputPoints[i].Elevation, feet[i] * kUsFootInMetres, 1e-4);
  }
  EXPECT_EQ(InputPoints[0].Name, "BM1");
  EXPECT_NEAR(DegreesOf(InputPoints[0]).latitude, 40.5946897521, 1e-8);
  EXPECT_NEAR(DegreesOf(InputPoints[0]).longitude, -122.2220698775, 1e-8);
}

}  // namespace
}  // namespace marquill
