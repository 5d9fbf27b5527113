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
  explicit QtPrinting(std::string pdfFile = {}) : pdfFile_(std::move(pdfFile)) {}
  PrintResult Print(const PrintJob& job) override;

 private:
  std::string pdfFile_;
};

}  // namespace marquill::platform::qt
