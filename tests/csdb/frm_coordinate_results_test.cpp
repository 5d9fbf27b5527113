/*
 * Checks the results window: how it shows a report, how Print turns one dialog into jobs, and how
 * the registered opener stays up until OK. A report goes in with CR LF line ends and is held with
 * bare line feeds, and that held text is what gets printed. Most printing goes to a scripted
 * printer that records the jobs; the last test prints to a PDF and reads it back, because only the
 * laid-out page shows whether tabs line up the values.
 */
#include "csdb/frm_coordinate_results.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QTimer>
#include <cstdio>
#include <sstream>

#include "geodesy/report.h"
#include "platform/printing.h"
#include "platform/qt/qt_printing.h"
#include "platform/qt/qt_text.h"
#include "support/test_support.h"

namespace marquill {
namespace {

using platform::PageOrientation;
using platform::PrintChoice;

// The tab counts bring the values to one column with stops every 8 characters. "     Coordinate
// System: " is 24 long, so one tab leads to 32; "     Zone: " is 11 long, so three tabs go to 16,
// 24 and 32.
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
  // Liberation Mono has the same character widths as Courier New, so the layout holds with either.
  EXPECT_TRUE(font.family() == "Courier New" || font.family() == "Liberation Mono")
      << font.family().toStdString();
  EXPECT_DOUBLE_EQ(font.pointSizeF(), 9.75);
  // QFontInfo describes the font really used, which may differ from the one asked for.
  EXPECT_TRUE(QFontInfo(font).fixedPitch());
  // Eight character widths per stop, the spacing the report's tab counts rely on.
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
  // Three copies arrive as three jobs, not as one job with a count.
  ASSERT_EQ(printer.Jobs().size(), 3u);
  for (const platform::PrintJob& job : printer.Jobs()) {
    EXPECT_EQ(job.Text, platform::qt::FromQString(form.txtCoordResults->toPlainText()));
    EXPECT_EQ(job.Orientation, PageOrientation::Landscape);
    // The job names the resolved family, so paper and window use the same font.
    EXPECT_EQ(job.FontName, QFontInfo(form.txtCoordResults->font()).family().toStdString());
    EXPECT_DOUBLE_EQ(job.FontPoints, 9.75);
    EXPECT_TRUE(job.PrinterMargins);
    // Must match the window's tab distance, or the printed columns would shift.
    EXPECT_EQ(job.TabStopCharacters, 8);
  }

  // A printer that fails is not reported, and the window stays open.
  printer.QueueResult({platform::PrintOutcome::Failed, "offline"});
  form.cmdCoordResultsPrint->click();
  // No choice was queued this time, and one job joins the three from before: the failed attempt is
  // counted as well.
  EXPECT_EQ(printer.Jobs().size(), 4u);
  EXPECT_EQ(form.result(), 0);
}

TEST(frmCoordinateResultsTest, TheRegisteredOpenerShowsTheReportModallyUntilOK) {
  platform::RegisteredForms forms;
  RegisterCoordinateResultsForm(forms);
  ASSERT_TRUE(forms.IsRegistered(kCoordinateResultsForm));
  std::string shown;
  // Set before Show, which blocks until the window closes. The text is copied out while the window
  // is still open.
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

namespace marquill {
namespace {

// The lines of a PDF file's text, laid out as printed (poppler's pdftotext).
std::vector<std::string> PrintedLines(const std::string& pdf) {
  // Stays empty when pdftotext is absent or fails, because its errors are discarded; the caller
  // then finds no label and fails there. The -layout option keeps horizontal positions as spaces,
  // which the column comparison needs.
  std::string text;
  if (FILE* pipe = ::popen(("pdftotext -layout '" + pdf + "' - 2>/dev/null").c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
    ::pclose(pipe);
  }
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// Returns the first match, or null when there is none. The pointer leads into the given vector and
// is good only while that stays unchanged.
const std::string* LineWith(const std::vector<std::string>& lines, const std::string& text) {
  for (const std::string& line : lines) {
    if (line.find(text) != std::string::npos) return &line;
  }
  return nullptr;
}

TEST(frmCoordinateResultsTest, PrintsEachValueOnItsLabelsLineAtItsTabStop) {
  test::TempFolder temp;
  const std::string pdf = temp.File("report.pdf");
  // Given a path, the printer writes the pages to that file.
  platform::qt::QtPrinting printer(pdf);
  platform::ScopedPrinting usePrinter(printer);
  frmCoordinateResults form;
  // Adds a third label length: 23 characters, so two tabs go to 24 and 32, the same column as the
  // others.
  form.SET_Report(std::string(kReport) + "\r\n     Horizontal Datum: \t\tNAD 83");
  form.cmdCoordResultsPrint->click();

  const std::vector<std::string> lines = PrintedLines(pdf);
  std::string all;
  for (const std::string& line : lines) all += line + "\n";
  struct Case {
    const char* label;
    const char* value;
  };
  // The first row is the heading, which is checked only for having its value to the right on the
  // same line; the column comparison uses the other three.
  const Case cases[] = {
      {"KOVA Zezevarode 1.0.0", "03/07/2026 9:05:03"},
      {"Coordinate System:", "SPC83 - State Plane NAD 83"},
      {"Zone:", "0401 - California I"},
      {"Horizontal Datum:", "NAD 83"},
  };
  std::vector<std::size_t> columns;
  for (const Case& c : cases) {
    const std::string* line = LineWith(lines, c.label);
    // Stops the test here, since the pointer is used next. The whole page is printed with the
    // failure to show what was laid out.
    ASSERT_NE(line, nullptr) << c.label << " in\n" << all;
    const std::size_t value = line->find(c.value);
    ASSERT_NE(value, std::string::npos) << c.label << " and " << c.value << " on one line in\n"
                                        << all;
    EXPECT_GT(value, line->find(c.label));
    columns.push_back(value);
  }
  // The three values of the input lines stand in one column, as in the window.
  EXPECT_EQ(columns[1], columns[2]) << all;
  EXPECT_EQ(columns[2], columns[3]) << all;
}

}  // namespace
}  // namespace marquill
