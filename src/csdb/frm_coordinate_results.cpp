/*
 * Shows a finished report read-only in a window of fixed size and prints it on request. The
 * registered form takes the text from its input field, SET_Report puts it in the box, and printing
 * reads it back from there. Screen and paper use the same point size and tab width, so that the
 * columns line up the same way.
 */
#include "csdb/frm_coordinate_results.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>

#include "geodesy/report.h"
#include "platform/printing.h"
#include "platform/qt/form_design.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_window_fit.h"

namespace marquill {

namespace {

using platform::qt::PlaceTwips;

// Same units as the positions below: the report box ends at 120 + 9975 = 10095, level with the
// right edge of OK at 9000 + 1095.
constexpr int kClientWidth = 10230;
constexpr int kClientHeight = 5145;
constexpr double kReportPoints = 9.75;
// The report lines its values up on tab stops 8 characters apart.
constexpr int kTabStopCharacters = 8;

}  // namespace

QFont CoordinateResultsFont() {
  // Columns need a fixed pitch, so a missing Courier New is replaced by another monospaced family,
  // and the style hint covers the case that neither is installed.
  QFont font(QFontDatabase::families().contains("Courier New") ? "Courier New" : "Liberation Mono");
  font.setStyleHint(QFont::Monospace);
  font.setFixedPitch(true);
  font.setPointSizeF(kReportPoints);
  font.setWeight(QFont::Normal);
  return font;
}

frmCoordinateResults::frmCoordinateResults(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setFont(platform::qt::DesignFont());
  setWindowTitle("Single Point Conversion Results");
  platform::qt::FixDesignSize(this, kClientWidth, kClientHeight);

  txtCoordResults = new QPlainTextEdit(this);
  txtCoordResults->setObjectName("txtCoordResults");
  txtCoordResults->setReadOnly(true);
  txtCoordResults->setLineWrapMode(QPlainTextEdit::NoWrap);
  txtCoordResults->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  txtCoordResults->setFont(CoordinateResultsFont());
  // Qt takes this distance in pixels, so it is measured in the font just set: a space 8 pixels
  // wide gives 64. Changing the font later means setting it again.
  txtCoordResults->setTabStopDistance(
      kTabStopCharacters *
      QFontMetricsF(txtCoordResults->font()).horizontalAdvance(QLatin1Char(' ')));
  PlaceTwips(txtCoordResults, 120, 120, 9975, 4365);

  cmdCoordResultsPrint = new QPushButton("&Print", this);
  PlaceTwips(cmdCoordResultsPrint, 7800, 4560, 1095, 375);
  cmdCoordResultsOK = new QPushButton("&OK", this);
  PlaceTwips(cmdCoordResultsOK, 9000, 4560, 1095, 375);
  // Enter closes the window through OK.
  cmdCoordResultsOK->setDefault(true);

  // The design's tab order: OK, Print, the report.
  setTabOrder(cmdCoordResultsOK, cmdCoordResultsPrint);
  setTabOrder(cmdCoordResultsPrint, txtCoordResults);
  cmdCoordResultsOK->setFocus();

  connect(cmdCoordResultsOK, &QPushButton::clicked, this, [this] { cmdCoordResultsOK_Click(); });
  connect(cmdCoordResultsPrint, &QPushButton::clicked, this,
          [this] { cmdCoordResultsPrint_Click(); });
}

void frmCoordinateResults::SET_Report(const std::string& report) {
  txtCoordResults->setPlainText(platform::qt::ToQString(report));
}

void frmCoordinateResults::cmdCoordResultsOK_Click() {
  accept();
}

void frmCoordinateResults::cmdCoordResultsPrint_Click() {
  platform::PrintJob job;
  job.Text = platform::qt::FromQString(txtCoordResults->toPlainText());
  // QFontInfo names the family in use, which after a substitution differs from the one asked for.
  job.FontName = platform::qt::FromQString(QFontInfo(txtCoordResults->font()).family());
  job.FontPoints = kReportPoints;
  job.PrinterMargins = true;
  job.TabStopCharacters = kTabStopCharacters;
  // Nothing printed is reported: a cancelled dialog ends quietly, and a printer
  // that fails leaves the window as it was.
  platform::Printing().PrintCopies(std::move(job));
}

void RegisterCoordinateResultsForm(platform::RegisteredForms& forms) {
  forms.Register(kCoordinateResultsForm, [](const platform::FormFields& inputs) {
    frmCoordinateResults form(platform::qt::ActiveOwner());
    const auto report = inputs.find(kCoordinateResultsText);
    // Without the text field the window opens empty.
    if (report != inputs.end()) form.SET_Report(report->second);
    form.exec();
    // Accepted however the window was closed, as it has no choice to pass on.
    return platform::FormAnswer{true, {}};
  });
}

}  // namespace marquill
