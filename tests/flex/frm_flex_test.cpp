#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <functional>

#include "flex/dialog_play.h"
#include "flex/flex_in_out.h"
#include "flex/frm_flex_in.h"
#include "flex/frm_flex_out.h"
#include "geodesy/conversion_database.h"
#include "model/translation_buffer.h"
#include "platform/qt/qt_text.h"
#include "platform/settings.h"

namespace marquill {
namespace {

using platform::Answer;
using platform::qt::FromQString;
using platform::qt::ToQString;
using test::Choose;
using test::Type;

constexpr const char* kSpc = "SPC83 - State Plane NAD 83";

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
  frmFlexIn form;
  form.FilePath = path;
  form.Form_Load();
  form.show();
  QApplication::setActiveWindow(&form);
  EXPECT_EQ(FromQString(form.windowTitle()), "Flexible File Formatter Import");
  EXPECT_FALSE(form.fraFlexInColumns->isEnabled());
  EXPECT_FALSE(form.cmbFlexInLatDir->isEnabled());

  form.cmdFlexInOK->click();
  EXPECT_EQ(Titles(), std::vector<std::string>{"Delimiter Required"});
  EXPECT_TRUE(form.cmbFlexInDelimiter->hasFocus() ||
              form.cmbFlexInDelimiter->lineEdit()->hasFocus());

  Choose(form.cmbFlexInDelimiter, "Comma");
  form.cmbFlexInDelimiter_LostFocus();
  EXPECT_TRUE(form.fraFlexInColumns->isEnabled());
  form.cmdFlexInOK->click();
  EXPECT_EQ(Titles(), std::vector<std::string>{"Specify Coordiante Type"});

  Choose(form.cmbFlexInCoordFormat, "Plane");
  EXPECT_EQ(form.cmbFlexInColumns->count(), 14);
  form.cmdFlexInOK->click();
  EXPECT_EQ(Titles(), std::vector<std::string>{"Specify Columns"});

  for (const char* kind : {"Point ID", "Northing", "Easting"}) {
    Choose(form.cmbFlexInColumns, kind);
    form.cmdFlexInAdd_Click();
  }
  EXPECT_EQ(form.grdFlexIn->columnCount(), 4);
  EXPECT_EQ(FromQString(form.grdFlexIn->item(1, 0)->text()), "Column Order");
  form.cmdFlexInOK->click();
  EXPECT_EQ(Titles(), std::vector<std::string>{"Specify Coordinate System"});
  Choose(form.cmbFlexInCS, kSpc);
  form.cmdFlexInOK->click();
  EXPECT_EQ(Titles(), std::vector<std::string>{"Specify Zone"});

  Choose(form.cmbFlexInZone, "0401 - California I");
  EXPECT_EQ(FromQString(form.cmbFlexInHDatum->currentText()), "NAD 83");
  EXPECT_FALSE(form.cmbFlexInVUnits->isEnabled());

  // Save Changes? Yes without a name, then Cancel, then Yes with a name.
  messages_.QueueAnswer(Answer::Yes);
  form.cmdFlexInOK->click();
  EXPECT_EQ(Titles(), (std::vector<std::string>{"Save Changes?", "Format Name Required"}));
  messages_.QueueAnswer(Answer::Cancel);
  form.cmdFlexInOK->click();
  EXPECT_EQ(Titles(), std::vector<std::string>{"Save Changes?"});
  EXPECT_TRUE(form.isVisible());

  form.cmbFlexInFormats->setEditText("Comma NE");
  messages_.QueueAnswer(Answer::Yes);
  FlexDialogAccepted = false;
  form.cmdFlexInOK->click();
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
  frmFlexOut form;
  form.Form_Load();
  form.show();
  EXPECT_EQ(FromQString(form.windowTitle()), " Flexible File Formatter Export");
  EXPECT_FALSE(form.txtFlexOutHeader->isEnabled());
  form.chkFlexOutHeader->setChecked(true);
  EXPECT_TRUE(form.txtFlexOutHeader->isEnabled());
  EXPECT_FALSE(form.FormatChanged);

  Choose(form.cmbFlexOutDelimiter, "Comma");
  form.cmbFlexOutDelimiter_LostFocus();
  Choose(form.cmbFlexOutCoordType, "Plane");
  Choose(form.cmbFlexOutColumns, "Point ID");
  form.cmdFlexOutAdd_Click();
  Choose(form.cmbFlexOutColumns, "Northing");
  form.cmdFlexOutAdd_Click();
  form.grdFlexOut->setCurrentCell(2, 1);
  form.grdFlexOut_KeyDown('3');
  EXPECT_EQ(Titles(), std::vector<std::string>{"Decimal Places Not Applicable"});
  form.grdFlexOut->setCurrentCell(2, 2);
  form.grdFlexOut_KeyDown(96 + 3);
  EXPECT_EQ(FromQString(form.grdFlexOut->item(2, 2)->text()), "3");
  // A key pressed on the grid reaches its handler: keypad 5 appends "5".
  QKeyEvent keypad5(QEvent::KeyPress, Qt::Key_5, Qt::KeypadModifier, "5");
  QApplication::sendEvent(form.grdFlexOut, &keypad5);
  EXPECT_EQ(FromQString(form.grdFlexOut->item(2, 2)->text()), "35");
  EXPECT_EQ(FromQString(form.grdFlexOut->item(2, 0)->text()), "Decimal Places");
  // The current cell in white on the highlight colour; the one left back in black.
  QTableWidgetItem* decimals = form.grdFlexOut->item(2, 2);
  EXPECT_EQ(decimals->foreground().color(), QColor(Qt::white));
  EXPECT_EQ(decimals->background().color(), form.palette().highlight().color());
  form.grdFlexOut->setCurrentCell(1, 1);
  EXPECT_EQ(decimals->foreground().color(), QColor(Qt::black));
  EXPECT_EQ(decimals->background().color(), form.palette().base().color());
  form.cmdFlexOutRemove_Click();
  EXPECT_EQ(form.Grid.Columns(), (std::vector<flex::FormatColumn>{{"Northing", "2", "35"}}));

  // Cancel asks nothing.
  form.cmdFlexOutCancel->click();
  EXPECT_EQ(Titles(), std::vector<std::string>{});
  EXPECT_FALSE(FlexDialogAccepted);
}

// The controls and handlers both dialogs have, under either twin's names, so one
// table of cases drives both.
struct Twin {
  FlexDialog* form;
  QComboBox* formats;
  QComboBox* delimiter;
  QComboBox* coordType;
  QComboBox* columns;
  QTableWidget* grid;
  QComboBox* latDir;
  QComboBox* longDir;
  QComboBox* cs;
  QComboBox* zone;
  QComboBox* hDatum;
  QComboBox* hUnits;
  QComboBox* vDatum;
  QComboBox* vUnits;
  QPushButton* ok;
  std::function<void()> delimiterLostFocus;
  std::function<void()> add;
  std::function<void()> remove;
  std::function<void(int)> keyDown;
};

Twin TwinOf(frmFlexIn& f) {
  return {&f,
          f.cmbFlexInFormats,
          f.cmbFlexInDelimiter,
          f.cmbFlexInCoordFormat,
          f.cmbFlexInColumns,
          f.grdFlexIn,
          f.cmbFlexInLatDir,
          f.cmbFlexInLongDir,
          f.cmbFlexInCS,
          f.cmbFlexInZone,
          f.cmbFlexInHDatum,
          f.cmbFlexInHUnits,
          f.cmbFlexInVDatum,
          f.cmbFlexInVUnits,
          f.cmdFlexInOK,
          [&f] { f.cmbFlexInDelimiter_LostFocus(); },
          [&f] { f.cmdFlexInAdd_Click(); },
          [&f] { f.cmdFlexInRemove_Click(); },
          [&f](int key) { f.grdFlexIn_KeyDown(key); }};
}

Twin TwinOf(frmFlexOut& f) {
  return {&f,
          f.cmbFlexOutFormats,
          f.cmbFlexOutDelimiter,
          f.cmbFlexOutCoordType,
          f.cmbFlexOutColumns,
          f.grdFlexOut,
          f.cmbFlexOutLatDir,
          f.cmbFlexOutLongDir,
          f.cmbFlexOutCS,
          f.cmbFlexOutZone,
          f.cmbFlexOutHDatum,
          f.cmbFlexOutHUnits,
          f.cmbFlexOutVDatum,
          f.cmbFlexOutVUnits,
          f.cmdFlexOutOK,
          [&f] { f.cmbFlexOutDelimiter_LostFocus(); },
          [&f] { f.cmdFlexOutAdd_Click(); },
          [&f] { f.cmdFlexOutRemove_Click(); },
          [&f](int key) { f.grdFlexOut_KeyDown(key); }};
}

// Fills a dialog so that every OK check passes: a comma-delimited plane format
// of three columns in California zone I.
void FillPassing(const Twin& t) {
  Choose(t.delimiter, "Comma");
  t.delimiterLostFocus();
  Choose(t.coordType, "Plane");
  for (const char* kind : {"Point ID", "Northing", "Easting"}) {
    Choose(t.columns, kind);
    t.add();
  }
  Choose(t.cs, kSpc);
  Choose(t.zone, "0401 - California I");
}

bool HoldsFocus(QWidget* control) {
  QWidget* focus = QApplication::focusWidget();
  return focus != nullptr && (focus == control || control->isAncestorOf(focus));
}

// Runs `test` on a loaded and shown import dialog, then on an export dialog.
template <class Test>
void ForBothTwins(const std::string& filePath, Test test) {
  {
    SCOPED_TRACE("frmFlexIn");
    frmFlexIn form;
    form.FilePath = filePath;
    form.Form_Load();
    form.show();
    QApplication::setActiveWindow(&form);
    test(TwinOf(form));
  }
  {
    SCOPED_TRACE("frmFlexOut");
    frmFlexOut form;
    form.FilePath = filePath;
    form.Form_Load();
    form.show();
    QApplication::setActiveWindow(&form);
    test(TwinOf(form));
  }
}

// Each check of OK, spoiled alone on a dialog that passes them all, in both
// dialogs: its title, text and icon, and the focus on its control.  The export
// dialog shows the import's texts, "to import" included.
TEST_F(FrmFlexTest, EachCheckNamesItsProblemAndFocusesItsControl) {
  struct Case {
    const char* name;
    std::function<void(const Twin&)> spoil;
    const char* title;  // "" when every check passes
    const char* text;
    QComboBox* Twin::*focus;  // nullptr for the grid
  };
  const auto clearOrder = [](const Twin& t, int col) {
    t.grid->setCurrentCell(1, col);
    t.keyDown(flex::kKeyDelete);
    ASSERT_EQ(t.form->Grid.Cell(1, col), "");
  };
  const Case cases[] = {
      {"no delimiter", [](const Twin& t) { t.delimiter->setEditText({}); }, "Delimiter Required",
       "A Delimiter is required.", &Twin::delimiter},
      {"no coordinate type", [](const Twin& t) { t.coordType->setCurrentIndex(-1); },
       "Specify Coordiante Type", "The Coordinate Type must be specified.", &Twin::coordType},
      {"no file column",
       [](const Twin& t) {
         for (int i = 0; i < 3; ++i) {
           t.grid->setCurrentCell(1, 1);
           t.remove();
         }
         ASSERT_EQ(t.form->Grid.Cols(), 1);
       },
       "Specify Columns", "You must specify at least one column to import.", nullptr},
      {"second and third columns without order",
       [&](const Twin& t) {
         clearOrder(t, 2);
         clearOrder(t, 3);
       },
       "Specify Column", "You must specify the column for 'Northing'.", nullptr},
      {"geographic without latitude direction",
       [](const Twin& t) {
         // Picking Geographic proposes N and W; the user takes them back.
         Choose(t.coordType, "Geographic");
         t.latDir->setCurrentIndex(-1);
         t.longDir->setCurrentIndex(-1);
       },
       "Specify Latitude Direction", "You must specify a Latitude Direction.", &Twin::latDir},
      {"geographic without longitude direction",
       [](const Twin& t) {
         Choose(t.coordType, "Geographic");
         t.longDir->setCurrentIndex(-1);
       },
       "Specify Longitude Direction", "You must specify a Longitude Direction.", &Twin::longDir},
      {"plane: empty directions are not looked at",
       [](const Twin& t) {
         t.latDir->setCurrentIndex(-1);
         t.longDir->setCurrentIndex(-1);
       },
       "", "", nullptr},
      {"no coordinate system", [](const Twin& t) { t.cs->setCurrentIndex(-1); },
       "Specify Coordinate System", "You must specify a Coordiante System.", &Twin::cs},
      {"no zone", [](const Twin& t) { t.zone->setCurrentIndex(-1); }, "Specify Zone",
       "You must specify a Zone", &Twin::zone},
      {"no horizontal datum", [](const Twin& t) { t.hDatum->setCurrentIndex(-1); },
       "Specify Horizontal Datum", "You must specify a Horizontal Datum.", &Twin::hDatum},
      {"no horizontal units", [](const Twin& t) { t.hUnits->setCurrentIndex(-1); },
       "Specify Horizontal Units", "You must specify the Horizontal Units.", &Twin::hUnits},
      {"no vertical datum", [](const Twin& t) { t.vDatum->setCurrentIndex(-1); },
       "Specify Vertical Datum", "You must specify a Vertical Datum.", &Twin::vDatum},
      {"a vertical datum without units",
       [](const Twin& t) {
         Choose(t.vDatum, "NAVD 88");
         t.vUnits->setCurrentIndex(-1);
       },
       "Specify Vertical Units", "You must specify the Vertical Units.", &Twin::vUnits},
      {"no vertical units beside None",
       [](const Twin& t) {
         ASSERT_EQ(FromQString(t.vDatum->currentText()), "None");
         t.vUnits->setCurrentIndex(-1);
       },
       "", "", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ForBothTwins("", [&](const Twin& t) {
      FillPassing(t);
      c.spoil(t);
      messages_.Clear();
      t.form->setFocus();
      messages_.QueueAnswer(Answer::Cancel);  // to "Save Changes?" once the checks pass
      t.ok->click();
      ASSERT_EQ(messages_.Shown().size(), 1u);
      const platform::MessageBoxRequest& box = messages_.Shown()[0];
      if (*c.title == '\0') {
        EXPECT_EQ(box.title, "Save Changes?");
      } else {
        EXPECT_EQ(box.title, c.title);
        EXPECT_EQ(box.text, c.text);
        EXPECT_EQ(box.icon, platform::Icon::Exclamation);
        EXPECT_EQ(box.buttons, platform::Buttons::OK);
        EXPECT_TRUE(HoldsFocus(c.focus ? t.*c.focus : static_cast<QWidget*>(t.grid)));
      }
      EXPECT_TRUE(t.form->isVisible());
      messages_.Clear();
    });
  }
}

// The cells painted in the current cell's colours.
std::vector<std::pair<int, int>> PaintedCurrent(const Twin& t) {
  std::vector<std::pair<int, int>> painted;
  for (int row = 0; row < t.grid->rowCount(); ++row) {
    for (int col = 0; col < t.grid->columnCount(); ++col) {
      const QTableWidgetItem* item = t.grid->item(row, col);
      if (item != nullptr && item->background().color() == t.form->palette().highlight().color()) {
        painted.emplace_back(row, col);
      }
    }
  }
  return painted;
}

// The grid has a current cell, in a file column, from the moment it holds one:
// Remove acts on it after a format is loaded or a column added, with no click on
// the grid first.  The title cells never become current, neither by the mouse
// nor by the keyboard, and are never painted as current.
TEST_F(FrmFlexTest, GridKeepsACurrentFileCellForRemove) {
  ForBothTwins("", [&](const Twin& t) {
    const bool import = dynamic_cast<frmFlexIn*>(t.form) != nullptr;
    flex::FlexFormat format;
    format.Delimiter = "Comma";
    format.CoordinateType = "Plane";
    format.Columns = {{"Point ID", "1", ""}, {"Northing", "2", ""}, {"Easting", "3", ""}};
    ASSERT_TRUE(flex::SaveFormat(t.form->FormatFile, "Three", format,
                                 import ? flex::FormatSide::Import : flex::FormatSide::Export));
    t.form->LOAD_FormatList();
    Choose(t.formats, "Three");
    using Cell = std::pair<int, int>;
    const auto current = [&] { return Cell(t.grid->currentRow(), t.grid->currentColumn()); };
    const auto kinds = [&] {
      std::vector<std::string> names;
      for (const flex::FormatColumn& column : t.form->Grid.Columns()) names.push_back(column.Kind);
      return names;
    };
    EXPECT_EQ(current(), Cell(1, 1));
    EXPECT_EQ(PaintedCurrent(t), std::vector<Cell>{Cell(1, 1)});

    // A click on a title cell, and arrow keys towards them, leave the current cell.
    t.grid->setFocus();
    for (const Cell& title : {Cell(0, 2), Cell(1, 0), Cell(0, 0)}) {
      const QPoint at = t.grid->visualItemRect(t.grid->item(title.first, title.second)).center();
      const QPoint global = t.grid->viewport()->mapToGlobal(at);
      QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
      QApplication::sendEvent(t.grid->viewport(), &press);
      QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                          Qt::NoModifier);
      QApplication::sendEvent(t.grid->viewport(), &release);
      EXPECT_EQ(current(), Cell(1, 1)) << title.first << "," << title.second;
    }
    for (const Qt::Key key : {Qt::Key_Left, Qt::Key_Up, Qt::Key_Home}) {
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
      QApplication::sendEvent(t.grid, &press);
      EXPECT_EQ(current(), Cell(1, 1)) << key;
    }
    EXPECT_EQ(PaintedCurrent(t), std::vector<Cell>{Cell(1, 1)});

    // Removed, the current column gives its place to the one after it, or to the
    // one before it when it was the last.
    t.form->FormatChanged = false;
    t.remove();
    EXPECT_EQ(kinds(), (std::vector<std::string>{"Northing", "Easting"}));
    EXPECT_TRUE(t.form->FormatChanged);
    EXPECT_EQ(current(), Cell(1, 1));
    EXPECT_EQ(PaintedCurrent(t), std::vector<Cell>{Cell(1, 1)});
    t.grid->setCurrentCell(1, 2);
    t.remove();
    EXPECT_EQ(kinds(), std::vector<std::string>{"Northing"});
    EXPECT_EQ(current(), Cell(1, 1));
    EXPECT_EQ(PaintedCurrent(t), std::vector<Cell>{Cell(1, 1)});

    // Without a file column there is no current cell and nothing painted; Remove
    // does nothing and changes nothing.
    t.remove();
    EXPECT_TRUE(kinds().empty());
    EXPECT_EQ(current(), Cell(-1, -1));
    EXPECT_TRUE(PaintedCurrent(t).empty());
    t.form->FormatChanged = false;
    t.remove();
    EXPECT_FALSE(t.form->FormatChanged);

    // A column added is current at once.
    Choose(t.columns, "Easting");
    t.add();
    Choose(t.columns, "Northing");
    t.add();
    EXPECT_EQ(current(), Cell(1, 1));
    EXPECT_EQ(PaintedCurrent(t), std::vector<Cell>{Cell(1, 1)});
    t.remove();
    EXPECT_EQ(kinds(), std::vector<std::string>{"Northing"});
  });
}

// Enter presses no button (typed in the name box it must not press New, which
// would clear the name), Escape closes nothing, and the lists, empty when first shown, are wide
// enough for their longest entries.
TEST_F(FrmFlexTest, NoButtonAnswersEnterAndListsShowTheirEntries) {
  ForBothTwins("", [&](const Twin& t) {
    for (QPushButton* button : t.form->findChildren<QPushButton*>()) {
      EXPECT_FALSE(button->autoDefault() || button->isDefault()) << FromQString(button->text());
    }
    Type(t.formats->lineEdit(), "Mine");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(t.formats->lineEdit(), &enter);
    EXPECT_EQ(FromQString(t.formats->currentText()), "Mine");
    // Nor does Escape close the dialog as Cancel would.
    t.form->show();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(t.formats->lineEdit(), &escape);
    EXPECT_TRUE(t.form->isVisible());

    Choose(t.delimiter, "Comma");
    t.delimiterLostFocus();
    for (const char* type : {"Plane", "Geographic"}) {
      Choose(t.coordType, type);
      Choose(t.cs, type == std::string("Plane") ? kSpc : "GCS - Geographic Coordinates");
      for (QComboBox* list : {t.columns, t.hUnits, t.vUnits}) {
        const QFontMetrics metrics(list->font());
        for (int i = 0; i < list->count(); ++i) {
          EXPECT_GT(list->width(), metrics.horizontalAdvance(list->itemText(i)))
              << FromQString(list->itemText(i));
        }
      }
    }
  });
}

// "Save Changes?" in both dialogs, with an engine that fails (a file that is
// not there to import, a folder that is not there to export into): Cancel runs
// nothing; No runs the engine with the unsaved format and asks again next time;
// Yes stores the format, and after the failure the next OK does not ask again.
TEST_F(FrmFlexTest, SaveChangesAnswersInBothDialogs) {
  const std::string failing = folder_.File("no such folder/points.txt");
  ForBothTwins(failing, [&](const Twin& t) {
    FillPassing(t);
    const bool import = dynamic_cast<frmFlexIn*>(t.form) != nullptr;
    const char* failure = import ? "File Not Found" : "File Not Written";
    t.formats->setEditText("Comma NE");

    messages_.QueueAnswer(Answer::Cancel);
    t.ok->click();
    EXPECT_EQ(Titles(), std::vector<std::string>{"Save Changes?"});
    EXPECT_TRUE(flex::ListFormats(t.form->FormatFile).empty());

    messages_.QueueAnswer(Answer::No);
    t.ok->click();
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Save Changes?", failure}));
    EXPECT_TRUE(flex::ListFormats(t.form->FormatFile).empty());
    EXPECT_TRUE(t.form->FormatChanged);

    messages_.QueueAnswer(Answer::Yes);
    t.ok->click();
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Save Changes?", failure}));
    EXPECT_EQ(flex::ListFormats(t.form->FormatFile), std::vector<std::string>{"Comma NE"});
    EXPECT_FALSE(t.form->FormatChanged);

    t.ok->click();
    EXPECT_EQ(Titles(), std::vector<std::string>{failure});
    EXPECT_FALSE(FlexDialogAccepted);
    EXPECT_TRUE(t.form->isVisible());
    EXPECT_TRUE(platform::GetSetting(import ? "FlexIn" : "FlexOut", "Zone").empty());
  });
}

// The export's header box enables its prefix but is no change to the format:
// after a stored format is picked, toggling it and editing the prefix lead
// straight to the engine, without "Save Changes?".
TEST_F(FrmFlexTest, ExportHeaderBoxAsksNoSaveQuestion) {
  frmFlexOut form;
  form.FilePath = folder_.File("no such folder/points.txt");
  form.Form_Load();
  flex::FlexFormat format;
  format.Delimiter = "Comma";
  format.CoordinateType = "Plane";
  format.Columns = {{"Point ID", "1", ""}, {"Northing", "2", "3"}};
  ASSERT_TRUE(flex::SaveFormat(form.FormatFile, "Comma PN", format, flex::FormatSide::Export));
  form.LOAD_FormatList();
  form.show();
  Choose(form.cmbFlexOutFormats, "Comma PN");
  EXPECT_FALSE(form.chkFlexOutHeader->isChecked());
  EXPECT_FALSE(form.txtFlexOutHeader->isEnabled());
  Choose(form.cmbFlexOutCS, kSpc);
  Choose(form.cmbFlexOutZone, "0401 - California I");
  ASSERT_FALSE(form.FormatChanged);

  form.chkFlexOutHeader->click();
  EXPECT_TRUE(form.lblFlexOutHeader->isEnabled());
  EXPECT_TRUE(form.txtFlexOutHeader->isEnabled());
  form.txtFlexOutHeader->setText("# ");
  form.cmdFlexOutOK->click();
  EXPECT_EQ(Titles(), std::vector<std::string>{"File Not Written"});
  form.chkFlexOutHeader->click();
  EXPECT_FALSE(form.txtFlexOutHeader->isEnabled());
  EXPECT_EQ(FromQString(form.txtFlexOutHeader->text()), "# ");
  EXPECT_FALSE(form.FormatChanged);
}

TEST_F(FrmFlexTest, FormatNameCheckDeleteAndNew) {
  frmFlexIn form;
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
    form.cmbFlexInFormats->setEditText(QString::fromLatin1(text));
    emit form.cmbFlexInFormats->lineEdit()->textEdited(QString::fromLatin1(text));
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
  form.cmdFlexInFormatDelete->click();
  EXPECT_TRUE(Messages().empty());
  type("Tabbed");
  messages_.Clear();
  messages_.QueueAnswer(Answer::No);
  form.cmdFlexInFormatDelete->click();
  EXPECT_EQ(Messages(), std::vector<std::string>{
                            "Delete Format?|Are you sure you want to permanently delete the "
                            "'Tabbed' format?"});
  EXPECT_EQ(flex::ListFormats(form.FormatFile).size(), 2u);
  messages_.Clear();
  form.FormatChanged = true;
  messages_.QueueAnswer(Answer::Yes);
  form.cmdFlexInFormatDelete->click();
  EXPECT_EQ(flex::ListFormats(form.FormatFile), std::vector<std::string>{"Comma NE"});
  EXPECT_EQ(form.cmbFlexInFormats->count(), 1);
  EXPECT_EQ(FromQString(form.cmbFlexInFormats->currentText()), "");
  EXPECT_FALSE(form.FormatChanged);

  // New keeps the loaded format but drops its name and marks it changed.
  Choose(form.cmbFlexInFormats, "Comma NE");
  EXPECT_FALSE(form.FormatChanged);
  messages_.Clear();
  form.cmdFlexInFormatNew->click();
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(FromQString(form.cmbFlexInFormats->currentText()), "");
  EXPECT_TRUE(form.FormatChanged);
  EXPECT_EQ(form.Grid.Columns().size(), 2u);
  EXPECT_EQ(FromQString(form.cmbFlexInDelimiter->currentText()), "Comma");
}

}  // namespace
}  // namespace marquill
