#include "flex/frm_flex.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "flex/flex_in_out.h"
#include "geodesy/conversion_database.h"
#include "model/translation_buffer.h"
#include "platform/qt/qt_text.h"
#include "platform/settings.h"

namespace marquill {
namespace {

using platform::Answer;
using platform::qt::FromQString;
using platform::qt::ToQString;

constexpr const char* kSpc = "SPC83 - State Plane NAD 83";

void Choose(QComboBox* combo, const char* text) {
  const int index = combo->findText(QString::fromLatin1(text));
  ASSERT_GE(index, 0) << text;
  combo->setCurrentIndex(index);
  emit combo->activated(index);
}

class FrmFlexTest : public test::ConversionDatabaseTest {
 protected:
  void SetUp() override {
    ConversionDatabaseTest::SetUp();
    ResetTranslationBuffer();
    test::ZoneSection zone = test::LambertZone(std::string(kSpc) + "~0401 - California I");
    zone = test::With(zone, "Horizontal Datum", "NAD 83");
    zone = test::With(zone, "Vertical Datum", "None");
    zone = test::With(zone, "Linear Units", "Meters");
    WriteZones({zone});
  }
  void TearDown() override {
    ResetTranslationBuffer();
    ConversionDatabaseTest::TearDown();
  }
  // The titles of the boxes shown since the last call.
  std::vector<std::string> Titles() {
    std::vector<std::string> titles;
    for (const auto& box : messages_.Shown()) titles.push_back(box.title);
    messages_.Clear();
    return titles;
  }

  platform::MemorySettings settings_;
  platform::ScopedSettings settingsScope_{settings_};
};

TEST_F(FrmFlexTest, ChecksInOrderThenSaveAndImport) {
  const std::string path = folder_.File("points file.txt");
  test::WriteBytes(path, "1,100.5,200.25\r\n2,300,400\r\n");
  frmFlex form(flex::FormatSide::Import);
  form.FilePath = path;
  form.Form_Load();
  form.show();
  QApplication::setActiveWindow(&form);
  EXPECT_EQ(FromQString(form.windowTitle()), "Flexible File Formatter Import");
  EXPECT_FALSE(form.fraColumns->isEnabled());
  EXPECT_FALSE(form.cmbLatDir->isEnabled());

  form.cmdOK->click();
  EXPECT_EQ(Titles(), std::vector<std::string>{"Delimiter Required"});
  EXPECT_TRUE(form.cmbDelimiter->hasFocus() || form.cmbDelimiter->lineEdit()->hasFocus());

  Choose(form.cmbDelimiter, "Comma");
  form.cmbDelimiter_LostFocus();
  EXPECT_TRUE(form.fraColumns->isEnabled());
  form.cmdOK->click();
  EXPECT_EQ(Titles(), std::vector<std::string>{"Specify Coordiante Type"});

  Choose(form.cmbCoordType, "Plane");
  EXPECT_EQ(form.cmbColumns->count(), 14);
  form.cmdOK->click();
  EXPECT_EQ(Titles(), std::vector<std::string>{"Specify Columns"});

  for (const char* kind : {"Point ID", "Northing", "Easting"}) {
    Choose(form.cmbColumns, kind);
    form.cmdAdd_Click();
  }
  EXPECT_EQ(form.grd->columnCount(), 4);
  EXPECT_EQ(FromQString(form.grd->item(1, 0)->text()), "Column Order");
  form.cmdOK->click();
  EXPECT_EQ(Titles(), std::vector<std::string>{"Specify Coordinate System"});
  Choose(form.cmbCS, kSpc);
  form.cmdOK->click();
  EXPECT_EQ(Titles(), std::vector<std::string>{"Specify Zone"});

  Choose(form.cmbZone, "0401 - California I");
  EXPECT_EQ(FromQString(form.cmbHDatum->currentText()), "NAD 83");
  EXPECT_FALSE(form.cmbVUnits->isEnabled());

  // Save Changes? Yes without a name, then Cancel, then Yes with a name.
  messages_.QueueAnswer(Answer::Yes);
  form.cmdOK->click();
  EXPECT_EQ(Titles(), (std::vector<std::string>{"Save Changes?", "Format Name Required"}));
  messages_.QueueAnswer(Answer::Cancel);
  form.cmdOK->click();
  EXPECT_EQ(Titles(), std::vector<std::string>{"Save Changes?"});
  EXPECT_TRUE(form.isVisible());

  form.cmbFormats->setEditText("Comma NE");
  messages_.QueueAnswer(Answer::Yes);
  FlexDialogAccepted = false;
  form.cmdOK->click();
  EXPECT_EQ(Titles(), std::vector<std::string>{"Save Changes?"});
  EXPECT_TRUE(FlexDialogAccepted);
  ASSERT_EQ(InputPoints.size(), 2u);
  EXPECT_EQ(InputPoints[1].Easting, 400);
  EXPECT_EQ(InputHeader.Reference.Zone, "0401 - California I");
  EXPECT_EQ(InputHeader.Reference.HorizontalUnits, "Meters");
  EXPECT_EQ(platform::GetSetting("FlexIn", "Zone"), "0401 - California I");
  const flex::FlexFormat stored =
      flex::LoadFormat(form.FormatFile, "comma ne", flex::FormatSide::Import);
  EXPECT_EQ(stored.Columns.size(), 3u);
  EXPECT_EQ(stored.CoordinateType, "Plane");
}

TEST_F(FrmFlexTest, ExportGridKeysAndHeaderBox) {
  frmFlex form(flex::FormatSide::Export);
  form.Form_Load();
  form.show();
  EXPECT_EQ(FromQString(form.windowTitle()), " Flexible File Formatter Export");
  EXPECT_FALSE(form.txtHeader->isEnabled());
  form.chkHeader->setChecked(true);
  EXPECT_TRUE(form.txtHeader->isEnabled());
  EXPECT_FALSE(form.FormatChanged);

  Choose(form.cmbDelimiter, "Comma");
  form.cmbDelimiter_LostFocus();
  Choose(form.cmbCoordType, "Plane");
  Choose(form.cmbColumns, "Point ID");
  form.cmdAdd_Click();
  Choose(form.cmbColumns, "Northing");
  form.cmdAdd_Click();
  form.grd->setCurrentCell(2, 1);
  form.grd_KeyDown('3');
  EXPECT_EQ(Titles(), std::vector<std::string>{"Decimal Places Not Applicable"});
  form.grd->setCurrentCell(2, 2);
  form.grd_KeyDown(96 + 3);
  EXPECT_EQ(FromQString(form.grd->item(2, 2)->text()), "3");
  EXPECT_EQ(FromQString(form.grd->item(2, 0)->text()), "Decimal Places");
  form.grd->setCurrentCell(1, 1);
  form.cmdRemove_Click();
  EXPECT_EQ(form.Grid.Columns(), (std::vector<flex::FormatColumn>{{"Northing", "2", "3"}}));

  // Cancel asks nothing.
  form.cmdCancel->click();
  EXPECT_EQ(Titles(), std::vector<std::string>{});
  EXPECT_FALSE(FlexDialogAccepted);
}

}  // namespace
}  // namespace marquill
