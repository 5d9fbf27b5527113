#include "flex/frm_flex.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <functional>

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

// A dialog filled so that every OK check passes: a comma-delimited plane format
// of three columns in California zone I.
void FillPassingImport(frmFlex& form) {
  Choose(form.cmbDelimiter, "Comma");
  form.cmbDelimiter_LostFocus();
  Choose(form.cmbCoordType, "Plane");
  for (const char* kind : {"Point ID", "Northing", "Easting"}) {
    Choose(form.cmbColumns, kind);
    form.cmdAdd_Click();
  }
  Choose(form.cmbCS, kSpc);
  Choose(form.cmbZone, "0401 - California I");
}

bool HoldsFocus(QWidget* control) {
  QWidget* focus = QApplication::focusWidget();
  return focus != nullptr && (focus == control || control->isAncestorOf(focus));
}

TEST_F(FrmFlexTest, EachLaterCheckNamesItsProblemAndFocusesItsControl) {
  struct Case {
    const char* name;
    std::function<void(frmFlex&)> spoil;
    const char* title;  // "" when every check passes
    const char* text;
    QComboBox* frmFlex::*focus;  // nullptr for the grid
  };
  const auto clearOrder = [](frmFlex& form, int col) {
    form.grd->setCurrentCell(1, col);
    form.grd_KeyDown(flex::kKeyDelete);
    ASSERT_EQ(form.Grid.Cell(1, col), "");
  };
  const Case cases[] = {
      {"second and third columns without order",
       [&](frmFlex& f) {
         clearOrder(f, 2);
         clearOrder(f, 3);
       },
       "Specify Column", "You must specify the column for 'Northing'.", nullptr},
      {"geographic without latitude direction",
       [](frmFlex& f) {
         // Picking Geographic proposes N and W; the user takes them back.
         Choose(f.cmbCoordType, "Geographic");
         f.cmbLatDir->setCurrentIndex(-1);
         f.cmbLongDir->setCurrentIndex(-1);
       },
       "Specify Latitude Direction", "You must specify a Latitude Direction.", &frmFlex::cmbLatDir},
      {"geographic without longitude direction",
       [](frmFlex& f) {
         Choose(f.cmbCoordType, "Geographic");
         f.cmbLongDir->setCurrentIndex(-1);
       },
       "Specify Longitude Direction", "You must specify a Longitude Direction.",
       &frmFlex::cmbLongDir},
      {"no horizontal datum", [](frmFlex& f) { f.cmbHDatum->setCurrentIndex(-1); },
       "Specify Horizontal Datum", "You must specify a Horizontal Datum.", &frmFlex::cmbHDatum},
      {"no horizontal units", [](frmFlex& f) { f.cmbHUnits->setCurrentIndex(-1); },
       "Specify Horizontal Units", "You must specify the Horizontal Units.", &frmFlex::cmbHUnits},
      {"no vertical datum", [](frmFlex& f) { f.cmbVDatum->setCurrentIndex(-1); },
       "Specify Vertical Datum", "You must specify a Vertical Datum.", &frmFlex::cmbVDatum},
      {"a vertical datum without units",
       [](frmFlex& f) {
         Choose(f.cmbVDatum, "NAVD 88");
         f.cmbVUnits->setCurrentIndex(-1);
       },
       "Specify Vertical Units", "You must specify the Vertical Units.", &frmFlex::cmbVUnits},
      {"no vertical units beside None",
       [](frmFlex& f) {
         ASSERT_EQ(FromQString(f.cmbVDatum->currentText()), "None");
         f.cmbVUnits->setCurrentIndex(-1);
       },
       "", "", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frmFlex form(flex::FormatSide::Import);
    form.Form_Load();
    form.show();
    QApplication::setActiveWindow(&form);
    FillPassingImport(form);
    c.spoil(form);
    messages_.Clear();
    form.cmdCancel->setFocus();
    messages_.QueueAnswer(Answer::Cancel);  // to "Save Changes?" once the checks pass
    form.cmdOK->click();
    ASSERT_EQ(messages_.Shown().size(), 1u);
    const platform::MessageBoxRequest& box = messages_.Shown()[0];
    if (*c.title == '\0') {
      EXPECT_EQ(box.title, "Save Changes?");
    } else {
      EXPECT_EQ(box.title, c.title);
      EXPECT_EQ(box.text, c.text);
      EXPECT_EQ(box.icon, platform::Icon::Exclamation);
      EXPECT_TRUE(HoldsFocus(c.focus ? static_cast<QWidget*>(form.*c.focus) : form.grd));
    }
    EXPECT_TRUE(form.isVisible());
    messages_.Clear();
  }
}

TEST_F(FrmFlexTest, FormatNameCheckDeleteAndNew) {
  frmFlex form(flex::FormatSide::Import);
  form.Form_Load();
  flex::FlexFormat format;
  format.Delimiter = "Comma";
  format.CoordinateType = "Plane";
  format.Columns = {{"Point ID", "1", ""}, {"Northing", "2", ""}};
  ASSERT_TRUE(flex::SaveFormat(form.FormatFile, "Comma NE", format, flex::FormatSide::Import));
  ASSERT_TRUE(flex::SaveFormat(form.FormatFile, "Tabbed", format, flex::FormatSide::Import));
  form.LOAD_FormatList();
  form.show();
  const auto type = [&](const char* text) {
    form.cmbFormats->setEditText(QString::fromLatin1(text));
    emit form.cmbFormats->lineEdit()->textEdited(QString::fromLatin1(text));
  };

  // The match ignores letter case and leaves FormatChanged alone; one more letter breaks it.
  type("comma ne");
  EXPECT_EQ(Messages(), std::vector<std::string>{
                            "Format Exists|The specified format name 'comma ne' already exists."});
  EXPECT_EQ(messages_.Shown()[0].icon, platform::Icon::Information);
  EXPECT_FALSE(form.FormatChanged);
  messages_.Clear();
  type("comma nex");
  EXPECT_TRUE(Messages().empty());
  EXPECT_TRUE(form.FormatChanged);

  // Delete: nothing for an empty box, nothing on No, section and list entry gone on Yes.
  type("");
  form.cmdDelete->click();
  EXPECT_TRUE(Messages().empty());
  type("Tabbed");
  messages_.Clear();
  messages_.QueueAnswer(Answer::No);
  form.cmdDelete->click();
  EXPECT_EQ(Messages(), std::vector<std::string>{
                            "Delete Format?|Are you sure you want to permanently delete the "
                            "'Tabbed' format?"});
  EXPECT_EQ(flex::ListFormats(form.FormatFile).size(), 2u);
  messages_.Clear();
  form.FormatChanged = true;
  messages_.QueueAnswer(Answer::Yes);
  form.cmdDelete->click();
  EXPECT_EQ(flex::ListFormats(form.FormatFile), std::vector<std::string>{"Comma NE"});
  EXPECT_EQ(form.cmbFormats->count(), 1);
  EXPECT_EQ(FromQString(form.cmbFormats->currentText()), "");
  EXPECT_FALSE(form.FormatChanged);

  // New keeps the loaded format but drops its name and marks it changed.
  Choose(form.cmbFormats, "Comma NE");
  EXPECT_FALSE(form.FormatChanged);
  messages_.Clear();
  form.cmdNew->click();
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(FromQString(form.cmbFormats->currentText()), "");
  EXPECT_TRUE(form.FormatChanged);
  EXPECT_EQ(form.Grid.Columns().size(), 2u);
  EXPECT_EQ(FromQString(form.cmbDelimiter->currentText()), "Comma");
}

}  // namespace
}  // namespace marquill
