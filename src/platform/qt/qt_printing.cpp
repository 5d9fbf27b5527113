/*
 * Prints a job's text through a QPrinter, either chosen in a print dialog or writing to a fixed
 * PDF file. Print and PrintCopies prepare the printer and settle the user's choices; Render then
 * sets the page, lays the text out in the printer's own dots and draws it page by page. Each call
 * of Render is one complete print job, so PrintCopies calls it once for each copy. A dialog that
 * is not accepted ends the call as Cancelled before anything is drawn.
 */
#include "platform/qt/qt_printing.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>
#include <QTextOption>
#include <cmath>

#include "platform/app_info.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_window_fit.h"

namespace marquill::platform::qt {

namespace {

// A margin of 720 twips divided by this is 0.5 inch.
constexpr double kTwipsPerInch = 1440.0;
// The resolution a text document's layout takes its measures in.
constexpr double kLayoutDotsPerInch = 96.0;

PrintResult Failed(const char* text) {
  return {PrintOutcome::Failed, text};
}

// Lays the job's text out on the printer's pages and prints it as one job.
PrintResult Render(QPrinter& printer, const PrintJob& job) {
  printer.setPageOrientation(job.Orientation == PageOrientation::Landscape ? QPageLayout::Landscape
                                                                           : QPageLayout::Portrait);
  // With full page off, the painter's origin is the corner of the area inside the margins, so the
  // drawing below adds no offset for them.
  printer.setFullPage(false);
  if (!job.PrinterMargins) {
    // Margins from the paper's edges; a printer that cannot print that close to
    // an edge keeps its own minimum there.
    const QMarginsF margins(job.LeftTwips / kTwipsPerInch, job.TopTwips / kTwipsPerInch,
                            job.RightTwips / kTwipsPerInch, job.BottomTwips / kTwipsPerInch);
    printer.setPageMargins(margins, QPageLayout::Inch);
  }

  QPainter painter;
  if (!painter.begin(&printer)) return Failed("The printer could not be started.");

  QTextDocument document;
  // Measured against the printer, the layout has the same units as the page rectangle in device
  // pixels set below; screen metrics would break lines and pages in the wrong places.
  document.documentLayout()->setPaintDevice(&printer);
  // A text document has a margin of its own by default, which would add to the page's.
  document.setDocumentMargin(0);
  QFont font(ToQString(job.FontName));
  font.setPointSizeF(job.FontPoints);
  document.setDefaultFont(font);
  if (job.TabStopCharacters > 0) {
    QTextOption option = document.defaultTextOption();
    // The layout scales the distance from the 96 dots an inch it is given in to
    // the printer's resolution, so it is given in those dots.
    const double toLayout = kLayoutDotsPerInch / printer.logicalDpiX();
    // At 1200 dots an inch, 8 characters with a blank 50 dots wide give 8 * 50 * 96 / 1200 = 32,
    // which the layout scales back to 400 printer dots.
    option.setTabStopDistance(job.TabStopCharacters * toLayout *
                              QFontMetricsF(font, &printer).horizontalAdvance(QLatin1Char(' ')));
    document.setDefaultTextOption(option);
  }
  document.setPlainText(ToQString(job.Text));
  const QRectF page = printer.pageRect(QPrinter::DevicePixel);
  // The page height is what makes the layout break the text into pages, so it must be set before
  // pageCount is asked.
  document.setPageSize(page.size());

  const int pages = std::max(1, document.pageCount());
  const double height = page.height();
  for (int i = 0; i < pages; ++i) {
    // The painter's begin has already opened the first page, so a new one is asked for only from
    // the second on.
    if (i > 0 && !printer.newPage()) {
      painter.end();
      return Failed("The printer could not start a new page.");
    }
    painter.save();
    // The document is one tall strip. With pages 3000 dots high, the second is drawn by moving the
    // strip up 3000 and clipping to its rows 3000 to 6000; save and restore keep the shifts from
    // adding up.
    painter.translate(0, -i * height);
    document.drawContents(&painter, QRectF(0, i * height, page.width(), height));
    painter.restore();
  }
  if (!painter.end() || printer.printerState() == QPrinter::Error) {
    return Failed("The printer reported an error.");
  }
  return {};
}

}  // namespace

PrintResult QtPrinting::Print(const PrintJob& job) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(ToQString(kAppTitle));
  if (pdfFile_.empty()) {
    QPrintDialog dialog(&printer, ActiveOwner());
    if (dialog.exec() != QDialog::Accepted) return {PrintOutcome::Cancelled, {}};
  } else {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(PathToQString(pdfFile_));
  }
  // Render sets the job's orientation on the printer, so one picked in the dialog above gives way
  // to it; PrintCopies takes the dialog's instead.
  return Render(printer, job);
}

PrintResult QtPrinting::PrintCopies(PrintJob job) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(ToQString(kAppTitle));
  PrintChoice choice = choice_;
  if (pdfFile_.empty()) {
    printer.setPageOrientation(job.Orientation == PageOrientation::Landscape
                                   ? QPageLayout::Landscape
                                   : QPageLayout::Portrait);
    QPrintDialog dialog(&printer, ActiveOwner());
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, false);
    if (dialog.exec() != QDialog::Accepted) return {PrintOutcome::Cancelled, {}};
    // For 3 copies, Copies becomes 3 and the printer's own count goes back to 1; left at 3, the
    // three jobs would give nine.
    choice.Copies = std::max(1, printer.copyCount());
    choice.Orientation = printer.pageLayout().orientation() == QPageLayout::Landscape
                             ? PageOrientation::Landscape
                             : PageOrientation::Portrait;
    // The copies are separate jobs, not copies the printer makes of one.
    printer.setCopyCount(1);
  } else {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(PathToQString(pdfFile_));
  }
  if (!choice.Accepted) return {PrintOutcome::Cancelled, {}};
  // The job is this method's own copy, so the caller's keeps its orientation.
  job.Orientation = choice.Orientation;
  PrintResult result;
  // The first copy that fails ends the loop, and its result is the one returned.
  for (int copy = 0; copy < choice.Copies && result.Outcome == PrintOutcome::Printed; ++copy) {
    result = Render(printer, job);
  }
  return result;
}

}  // namespace marquill::platform::qt
