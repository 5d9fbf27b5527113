#include "platform/qt/qt_printing.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>
#include <cmath>

#include "platform/app_info.h"
#include "platform/qt/qt_text.h"

namespace marquill::platform::qt {

namespace {

constexpr double kTwipsPerInch = 1440.0;

PrintResult Failed(const char* text) {
  return {PrintOutcome::Failed, text};
}

}  // namespace

PrintResult QtPrinting::Print(const PrintJob& job) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(ToQString(kAppTitle));
  if (pdfFile_.empty()) {
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted) return {PrintOutcome::Cancelled, {}};
  } else {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(ToQString(pdfFile_));
  }
  // Margins from the paper's edges; a printer that cannot print that close to an
  // edge keeps its own minimum there.
  const QMarginsF margins(job.LeftTwips / kTwipsPerInch, job.TopTwips / kTwipsPerInch,
                          job.RightTwips / kTwipsPerInch, job.BottomTwips / kTwipsPerInch);
  printer.setFullPage(false);
  printer.setPageMargins(margins, QPageLayout::Inch);

  QPainter painter;
  if (!painter.begin(&printer)) return Failed("The printer could not be started.");

  QTextDocument document;
  document.documentLayout()->setPaintDevice(&printer);
  document.setDocumentMargin(0);
  QFont font(ToQString(job.FontName));
  font.setPointSizeF(job.FontPoints);
  document.setDefaultFont(font);
  document.setPlainText(ToQString(job.Text));
  const QRectF page = printer.pageRect(QPrinter::DevicePixel);
  document.setPageSize(page.size());

  const int pages = std::max(1, document.pageCount());
  const double height = page.height();
  for (int i = 0; i < pages; ++i) {
    if (i > 0 && !printer.newPage()) {
      painter.end();
      return Failed("The printer could not start a new page.");
    }
    painter.save();
    painter.translate(0, -i * height);
    document.drawContents(&painter, QRectF(0, i * height, page.width(), height));
    painter.restore();
  }
  if (!painter.end() || printer.printerState() == QPrinter::Error) {
    return Failed("The printer reported an error.");
  }
  return {};
}

}  // namespace marquill::platform::qt
