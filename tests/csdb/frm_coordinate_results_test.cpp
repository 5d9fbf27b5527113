#include "csdb/frm_coordinate_results.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QTimer>

#include "geodesy/report.h"
#include "platform/printing.h"
#include "platform/qt/qt_text.h"

namespace marquill {
namespace {

using platform::PageOrientation;
using platform::PrintChoice;

constexpr const char* kReport =
    "KOVA Zezevarode 1.0.0\t\t03/07/2026 9:05:03\r\n\r\nSingle Point Conversion\r\n\r\n"
    "Input:\r\n     Coordinate System: \tSPC83 - State Plane NAD 83\r\n"
    "     Zone: \t\t\t0401 - California I";

TEST(frmCoordinateResultsTest, ShowsTheReportInTheDesignsFixedPitchFont) {
  frmCoordinateResults form;
  form.SET_Report(kReport);
  EXPECT_EQ(form.windowTitle(), "Single Point Conversion Results");
  EXPECT_EQ(form.cmdCoordResultsPrint->text(), "&Print");
  EXPECT_EQ(form.cmdCoordResultsOK->text(), "&OK");
  EXPECT_TRUE(form.txtCoordResults->isReadOnly());
  EXPECT_EQ(platform::qt::FromQString(form.txtCoordResults->toPlainText()),
            "KOVA Zezevarode 1.0.0\t\t03/07/2026 9:05:03\n\nSingle Point Conversion\n\n"
            "Input:\n     Coordinate System: \tSPC83 - State Plane NAD 83\n"
            "     Zone: \t\t\t0401 - California I");
  const QFont font = form.txtCoordResults->font();
  EXPECT_TRUE(font.family() == "Courier New" || font.family() == "Liberation Mono")
      << font.family().toStdString();
  EXPECT_DOUBLE_EQ(font.pointSizeF(), 9.75);
  EXPECT_TRUE(QFontInfo(font).fixedPitch());
  EXPECT_DOUBLE_EQ(form.txtCoordResults->tabStopDistance(),
                   8 * QFontMetricsF(font).horizontalAdvance(QLatin1Char(' ')));
}

TEST(frmCoordinateResultsTest, PrintAsksOnceAndPrintsEveryCopyAsAJob) {
  platform::ScriptedPrinting printer;
  platform::ScopedPrinting usePrinter(printer);
  frmCoordinateResults form;
  form.SET_Report(kReport);

  // Cancelled: nothing printed, the window stays.
  printer.QueueChoice(PrintChoice{false, 1, PageOrientation::Portrait});
  form.cmdCoordResultsPrint->click();
  EXPECT_EQ(printer.DialogsShown(), 1);
  EXPECT_TRUE(printer.Jobs().empty());
  EXPECT_EQ(form.result(), 0);

  printer.QueueChoice(PrintChoice{true, 3, PageOrientation::Landscape});
  form.cmdCoordResultsPrint->click();
  EXPECT_EQ(printer.DialogsShown(), 2);
  ASSERT_EQ(printer.Jobs().size(), 3u);
  for (const platform::PrintJob& job : printer.Jobs()) {
    EXPECT_EQ(job.Text, platform::qt::FromQString(form.txtCoordResults->toPlainText()));
    EXPECT_EQ(job.Orientation, PageOrientation::Landscape);
    EXPECT_EQ(job.FontName, QFontInfo(form.txtCoordResults->font()).family().toStdString());
    EXPECT_DOUBLE_EQ(job.FontPoints, 9.75);
    EXPECT_TRUE(job.PrinterMargins);
    EXPECT_EQ(job.TabStopCharacters, 8);
  }

  // A printer that fails is not reported, and the window stays open.
  printer.QueueResult({platform::PrintOutcome::Failed, "offline"});
  form.cmdCoordResultsPrint->click();
  EXPECT_EQ(printer.Jobs().size(), 4u);
  EXPECT_EQ(form.result(), 0);
}

TEST(frmCoordinateResultsTest, TheRegisteredOpenerShowsTheReportModallyUntilOK) {
  platform::RegisteredForms forms;
  RegisterCoordinateResultsForm(forms);
  ASSERT_TRUE(forms.IsRegistered(kCoordinateResultsForm));
  std::string shown;
  QTimer::singleShot(0, [&shown] {
    auto* form = qobject_cast<frmCoordinateResults*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    shown = platform::qt::FromQString(form->txtCoordResults->toPlainText());
    form->cmdCoordResultsOK->click();
  });
  const platform::FormAnswer answer = forms.Show(
      kCoordinateResultsForm, {{kCoordinateResultsText, "Input:\r\n     Zone: \t\t\t1"}});
  EXPECT_TRUE(answer.accepted);
  EXPECT_EQ(shown, "Input:\n     Zone: \t\t\t1");
}

}  // namespace
}  // namespace marquill
