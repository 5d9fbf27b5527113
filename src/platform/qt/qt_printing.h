#pragma once
// Printing through Qt's print support.  The job's text is laid out in its font
// within the margins and broken into pages where the page is full.

#include <string>

#include "platform/printing.h"

namespace marquill::platform::qt {

class QtPrinting : public PrintService {
 public:
  // With no file, every job first shows the print dialog, where the user picks a
  // printer (or a PDF file); with a file, jobs go to that PDF file without asking.
  // With a file, PrintCopies takes `choice` as the dialog's answer; every copy is
  // then written to the file in turn, the last staying.
  explicit QtPrinting(std::string pdfFile = {}, PrintChoice choice = {})
      : pdfFile_(std::move(pdfFile)), choice_(choice) {}
  PrintResult Print(const PrintJob& job) override;
  PrintResult PrintCopies(PrintJob job) override;

 private:
  std::string pdfFile_;
  PrintChoice choice_;
};

}  // namespace marquill::platform::qt
