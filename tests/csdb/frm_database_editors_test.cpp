#include "csdb/frm_database_editors.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include "csdb/frm_datums.h"
#include "csdb/frm_ellipsoids.h"
#include "csdb/frm_zones.h"
#include "editor_fixture.h"
#include "platform/qt/qt_text.h"

namespace marquill {
namespace {

using platform::Answer;
using platform::qt::FromQString;

// Chooses an item as the user does: the combo's selection, then its "activated".
void Choose(QComboBox* combo, const char* text) {
  const int index = combo->findText(QString::fromLatin1(text));
  ASSERT_GE(index, 0) << text;
  combo->setCurrentIndex(index);
  emit combo->activated(index);
}

// Moves the focus as the user's Tab does, so that LostFocus runs.
void FocusTo(QWidget* widget) {
  widget->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
}

// Opens the list with the mouse and clicks its entry `row`, as the user does: the
// press into the combo gives it the focus if it has none and opens the list, the
// pointer moves onto the entry, and the click there closes the list.
void PickWithMouse(QComboBox* combo, int row) {
  QTest::mouseClick(combo, Qt::LeftButton);
  QAbstractItemView* list = combo->view();
  ASSERT_TRUE(list->isVisible());
  const QPoint at = list->visualRect(list->model()->index(row, 0)).center();
  QMouseEvent move(QEvent::MouseMove, at, list->viewport()->mapToGlobal(at), Qt::NoButton,
                   Qt::NoButton, {});
  QApplication::sendEvent(list->viewport(), &move);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
}

// Opens the list with Alt+Down, lights its first entry with Home (whether one is
// lit as it opens differs between window systems), moves down to its entry `row`
// and takes it with Enter.
void PickWithKeys(QComboBox* combo, int row) {
  QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
  QAbstractItemView* list = combo->view();
  ASSERT_TRUE(list->isVisible());
  QTest::keyClick(list, Qt::Key_Home);
  for (int i = 0; i < row; ++i) QTest::keyClick(list, Qt::Key_Down);
  QTest::keyClick(list, Qt::Key_Return);
}

class FrmDatabaseEditorsTest : public test::EditorFixture {};

TEST_F(FrmDatabaseEditorsTest, EllipsoidEditorEditsAndSavesOnOK) {
  frmEllipsoids form(nullptr);
  EXPECT_EQ(FromQString(form.windowTitle()), "Ellipsoid Parameters");
  EXPECT_EQ(FromQString(form.lblEllipsoids->text()), "Ellispoids:");
  EXPECT_EQ(FromQString(form.chkEllipsoidsShow->text()), "Show in Pick Lists");
  EXPECT_EQ(FromQString(form.cmdEllipsoidsNew->text()), "&New");
  EXPECT_EQ(form.cmbEllipsoids->count(), 4);
  EXPECT_TRUE(form.chkEllipsoidsShow->isChecked());

  form.show();
  QApplication::setActiveWindow(&form);
  Choose(form.cmbEllipsoids, "GRS 80");
  EXPECT_EQ(FromQString(form.txtEllipsoidsFlattening->text()), "298.257222101");
  EXPECT_FALSE(form.Editor().Dirty);
  // Leaving the semimajor box derives from it and its partner.
  form.txtEllipsoidsSemiMajor->setText("6378137.5");
  FocusTo(form.txtEllipsoidsSemiMajor);
  FocusTo(form.txtEllipsoidsFullName);
  EXPECT_EQ(FromQString(form.txtEllipsoidsFlattening->text()), "298.250272027672");
  EXPECT_TRUE(form.Editor().Dirty);

  messages_.QueueAnswer(Answer::Yes);  // save changes made to the existing ellipsoid
  form.cmdEllipsoidsOK->click();
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_NE(FileText("ellipsoids.ini").find("Semimajor Axis=6378137.5\r\n"), std::string::npos);
}

TEST_F(FrmDatabaseEditorsTest, TheCloseBoxAsksAboutChanges) {
  frmEllipsoids form(nullptr);
  form.show();
  form.txtEllipsoidsShortName->setText("New One");
  messages_.QueueAnswer(Answer::Cancel);
  form.close();
  EXPECT_TRUE(form.isVisible());
  messages_.QueueAnswer(Answer::No);
  form.cmdEllipsoidsCancel->click();
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(ShownTexts(), (std::vector<std::string>(
                              2,
                              "Changes were made to the current ellipsoid.  Would you like to "
                              "save them?")));
}

TEST_F(FrmDatabaseEditorsTest, DatumEditorShowsTheTransformationGrid) {
  frmDatums form(nullptr);
  form.show();
  QApplication::setActiveWindow(&form);
  EXPECT_EQ(FromQString(form.windowTitle()), "Datum Parameters");
  EXPECT_EQ(FromQString(form.fraDatumsTrans->title()), " Transformations ");
  EXPECT_EQ(FromQString(form.grdDatumsTrans->horizontalHeaderItem(1)->text()), "Target Datum");
  EXPECT_EQ(form.grdDatumsTrans->rowCount(), 0);
  EXPECT_FALSE(form.cmbDatumsTransDatum->isVisible());

  Choose(form.cmbDatums, "NAD 27");
  ASSERT_EQ(form.grdDatumsTrans->rowCount(), 1);
  EXPECT_EQ(FromQString(form.grdDatumsTrans->item(0, 2)->text()), "NADCON NAD 27 to NAD 83");
  EXPECT_EQ(form.cmbDatumsTransMethod->count(), 100);

  form.cmdDatumsTransAdd->click();
  ASSERT_EQ(form.grdDatumsTrans->rowCount(), 2);
  // Entering a target cell shows its list over the cell, filled by type.
  form.grdDatumsTrans->setCurrentCell(1, 1);
  EXPECT_TRUE(form.cmbDatumsTransDatum->isVisible());
  EXPECT_EQ(form.cmbDatumsTransDatum->count(), 1);  // "Old Local"
  Choose(form.cmbDatumsTransDatum, "Old Local");
  EXPECT_FALSE(form.cmbDatumsTransDatum->isVisible());
  EXPECT_EQ(form.grdDatumsTrans->currentColumn(), 0);
  form.grdDatumsTrans->setCurrentCell(1, 2);
  Choose(form.cmbDatumsTransMethod, "NADCON NAD 27 to NAD 83");
  EXPECT_EQ(FromQString(form.grdDatumsTrans->item(1, 1)->text()), "Old Local");

  messages_.QueueAnswer(Answer::Yes);
  form.cmdDatumsOK->click();
  EXPECT_FALSE(form.isVisible());
  EXPECT_NE(FileText("datums.ini").find("Old Local=NADCON NAD 27 to NAD 83\r\n"),
            std::string::npos);
}

TEST_F(FrmDatabaseEditorsTest, AnInCellListTakesTheEntryPickedInItsOpenList) {
  // A new "3D" datum offers the targets NAD 83, NAVD 88 and NGVD 29 (WGS 84 is not
  // shown) and the "3D" methods; made "Vertical" while the list is left, it offers
  // NAVD 88 and NGVD 29 and the "Vertical" methods once the list is entered again.
  enum class Way { Mouse, Keys };
  struct Case {
    const char* name;
    int column;
    bool leaveAndMakeVertical;  // Tab away, change the type, come back with `way`
    Way way;
    int row;
    const char* expected;
  };
  const Case cases[] = {
      {"target by mouse", 1, false, Way::Mouse, 2, "NGVD 29"},
      {"target by mouse after a type change", 1, true, Way::Mouse, 1, "NGVD 29"},
      {"target by keys after a type change", 1, true, Way::Keys, 1, "NGVD 29"},
      {"target by keys", 1, false, Way::Keys, 1, "NAVD 88"},
      {"method by mouse", 2, false, Way::Mouse, 2, "GEOID06 NAD 83 to NAVD 88"},
      {"method by keys after a type change", 2, true, Way::Keys, 1, "VERTCON NAVD 88 to NGVD 29"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frmDatums form(nullptr);
    form.show();
    QApplication::setActiveWindow(&form);
    Choose(form.cmbDatumsType, "3D");
    form.cmdDatumsTransAdd->click();
    QTableWidget* grid = form.grdDatumsTrans;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(0, c.column)).center());
    QComboBox* combo = c.column == 1 ? form.cmbDatumsTransDatum : form.cmbDatumsTransMethod;
    ASSERT_TRUE(combo->isVisible());
    ASSERT_TRUE(combo->hasFocus());
    if (c.leaveAndMakeVertical) {
      QTest::keyClick(combo, Qt::Key_Tab);
      ASSERT_TRUE(form.cmdDatumsTransAdd->hasFocus());
      Choose(form.cmbDatumsType, "Vertical");
      if (c.way == Way::Keys) {
        QTest::keyClick(form.cmdDatumsTransAdd, Qt::Key_Backtab);
        ASSERT_TRUE(combo->hasFocus());
      }
    }
    if (c.way == Way::Mouse) {
      PickWithMouse(combo, c.row);
    } else {
      PickWithKeys(combo, c.row);
    }
    EXPECT_FALSE(combo->view()->isVisible());
    EXPECT_FALSE(combo->isVisible());
    EXPECT_EQ(grid->currentColumn(), 0);
    ASSERT_NE(grid->item(0, c.column), nullptr);
    EXPECT_EQ(FromQString(grid->item(0, c.column)->text()), c.expected);
    EXPECT_EQ(form.Editor().Cell(1, c.column), c.expected);
    messages_.QueueAnswer(Answer::No);  // the closing question
    form.close();
  }
}

TEST_F(FrmDatabaseEditorsTest, ZoneEditorShowsTheFrameOfTheProjection) {
  frmZones form(nullptr);
  form.show();
  QApplication::setActiveWindow(&form);
  EXPECT_EQ(FromQString(form.windowTitle()), "Zone Parameters and Coordinate Systems");
  EXPECT_TRUE(form.fraZones[0].frame->isVisible());
  EXPECT_FALSE(form.fraZones[0].frame->isEnabled());
  EXPECT_EQ(form.fraZones[0].frame->geometry(), form.fraZones[2].frame->geometry());
  EXPECT_EQ(FromQString(form.fraZones[1].frame->title()), " Projection Parameters ");

  Choose(form.cmbZonesCS, "SPCS 83");
  Choose(form.cmbZones, "5001 - Alaska 1");
  EXPECT_TRUE(form.fraZones[2].frame->isVisible());
  EXPECT_TRUE(form.fraZones[2].frame->isEnabled());
  EXPECT_FALSE(form.fraZones[0].frame->isVisible());
  EXPECT_EQ(FromQString(form.fraZones[2].Lat->text()), "57.000000000");
  EXPECT_EQ(FromQString(form.fraZones[2].UA->currentText()), "DDD.MMSSssss");

  // A ratio becomes a scale factor when the box is left.
  FocusTo(form.fraZones[2].SF);
  form.fraZones[2].SF->setText("1:25000");
  FocusTo(form.fraZones[2].Az);
  EXPECT_EQ(FromQString(form.fraZones[2].SF->text()), "0.99996");
  EXPECT_TRUE(form.Editor().Dirty);
  messages_.QueueAnswer(Answer::No);  // the closing question
  form.close();
  EXPECT_FALSE(form.isVisible());
}

TEST_F(FrmDatabaseEditorsTest, AFailedWriteKeepsEachEditorOpenWithItsEdits) {
  frmEllipsoids ellipsoids(nullptr);
  frmDatums datums(nullptr);
  frmZones zones(nullptr);
  ellipsoids.show();
  datums.show();
  zones.show();
  Choose(ellipsoids.cmbEllipsoids, "Clarke 1866");
  ellipsoids.txtEllipsoidsFullName->setText("Edited");
  Choose(datums.cmbDatums, "NAD 27");
  datums.txtDatumsFullName->setText("Edited");
  Choose(zones.cmbZonesCS, "SPCS 83");
  Choose(zones.cmbZones, "0101 - Alabama East");
  zones.txtZonesFullName->setText("Edited");
  const std::string before =
      FileText("ellipsoids.ini") + FileText("datums.ini") + FileText("zones.ini");
  {
    test::ScopedWriteFailure full;
    for (int i = 0; i < 3; ++i) messages_.QueueAnswer(Answer::Yes);
    ellipsoids.cmdEllipsoidsOK->click();
    datums.cmdDatumsOK->click();
    zones.cmdZonesOK->click();
  }
  EXPECT_TRUE(ellipsoids.isVisible());
  EXPECT_TRUE(datums.isVisible());
  EXPECT_TRUE(zones.isVisible());
  EXPECT_EQ(FromQString(ellipsoids.txtEllipsoidsFullName->text()), "Edited");
  EXPECT_EQ(FromQString(datums.txtDatumsFullName->text()), "Edited");
  EXPECT_EQ(FromQString(zones.txtZonesFullName->text()), "Edited");
  EXPECT_EQ(FileText("ellipsoids.ini") + FileText("datums.ini") + FileText("zones.ini"), before);
  for (QDialog* form : std::initializer_list<QDialog*>{&ellipsoids, &datums, &zones}) {
    messages_.QueueAnswer(Answer::No);
    form->close();
  }
}

TEST_F(FrmDatabaseEditorsTest, TheFormServiceOpensEachEditorByName) {
  platform::RegisteredForms forms;
  RegisterDatabaseEditorForms(forms);
  for (const char* name : {"frmEllipsoids", "frmDatums", "frmZones"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(forms.IsRegistered(name));
    // The user presses Cancel on the form that opened.
    QTimer::singleShot(0, [] {
      auto* form = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(form, nullptr);
      for (QPushButton* button : form->findChildren<QPushButton*>()) {
        if (button->objectName().endsWith("Cancel")) button->click();
      }
    });
    EXPECT_FALSE(forms.Show(name, {}).accepted);
  }
}

}  // namespace
}  // namespace marquill
