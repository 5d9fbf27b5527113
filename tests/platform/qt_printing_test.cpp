#include "platform/qt/qt_printing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/text_files.h"
#include "support/test_support.h"

namespace marquill::platform::qt {
namespace {

// What a command writes to its standard output.
std::string CommandOutput(const std::string& command) {
  std::string text;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
    ::pclose(pipe);
  }
  return text;
}

// The text of a PDF file, page by page (pages end with a form feed), as
// poppler's pdftotext reads it.
std::string PdfText(const std::string& pdf) {
  return CommandOutput("pdftotext -layout '" + pdf + "' - 2>/dev/null");
}

TEST(QtPrintingTest, PrintsTheTextOnAsManyPagesAsItNeeds) {
  test::TempFolder temp;
  const std::string pdf = temp.File("job.pdf");
  QtPrinting printer(pdf);
  PrintJob job;
  job.FontName = "MS Sans Serif";
  job.FontPoints = 8.25;
  for (int i = 1; i <= 150; ++i) job.Text += "AC:OS  PN:" + std::to_string(i) + "\n";
  job.Text += "PD:Caf\xE9 \x80";

  const PrintResult result = printer.Print(job);
  ASSERT_EQ(result.Outcome, PrintOutcome::Printed) << result.Failure;
  const std::string text = PdfText(pdf);
  EXPECT_NE(text.find("AC:OS PN:1\n"), std::string::npos) << text.substr(0, 200);
  EXPECT_NE(text.find("AC:OS PN:150"), std::string::npos);
  EXPECT_NE(text.find("PD:Caf\xC3\xA9 \xE2\x82\xAC"), std::string::npos)
      << "in UTF-8 from pdftotext";
  // 151 lines of 8.25 point text within one-inch margins take more than one page
  // of 9 inches; the pages follow in order.
  const std::size_t pageBreak = text.find('\f');
  ASSERT_NE(pageBreak, std::string::npos);
  EXPECT_LT(pageBreak, text.find("AC:OS PN:150"));
  EXPECT_LT(text.find("AC:OS PN:1\n"), pageBreak);
}

// What pdfinfo says of a PDF file.
std::string PdfInfo(const std::string& pdf) {
  return CommandOutput("pdfinfo '" + pdf + "' 2>/dev/null");
}

TEST(QtPrintingTest, CopiesInTheChosenOrientation) {
  test::TempFolder temp;
  const std::string pdf = temp.File("copies.pdf");
  QtPrinting printer(pdf, {true, 2, PageOrientation::Landscape});
  PrintJob job;
  job.FontName = "Liberation Mono";
  job.FontPoints = 9.75;
  job.PrinterMargins = true;
  job.TabStopCharacters = 8;
  job.Text = "Input:\n     Zone: \t\t\t0401\n     Horizontal Datum: \t\tNAD 83";

  const PrintResult result = printer.PrintCopies(job);
  ASSERT_EQ(result.Outcome, PrintOutcome::Printed) << result.Failure;
  // Wider than high: landscape.
  const std::string info = PdfInfo(pdf);
  const std::size_t size = info.find("Page size:");
  ASSERT_NE(size, std::string::npos) << info;
  double width = 0, height = 0;
  ASSERT_EQ(std::sscanf(info.c_str() + size, "Page size: %lf x %lf", &width, &height), 2);
  EXPECT_GT(width, height);
  EXPECT_NE(PdfText(pdf).find("NAD 83"), std::string::npos);

  QtPrinting cancelled(pdf, {false, 1, PageOrientation::Portrait});
  EXPECT_EQ(cancelled.PrintCopies(job).Outcome, PrintOutcome::Cancelled);
}

TEST(QtPrintingTest, AFileThatCannotBeWrittenFails) {
  test::TempFolder temp;
  QtPrinting printer(temp.File("no such folder/job.pdf"));
  PrintJob job;
  job.Text = "x";
  const PrintResult result = printer.Print(job);
  EXPECT_EQ(result.Outcome, PrintOutcome::Failed);
  EXPECT_FALSE(result.Failure.empty());
}

}  // namespace
}  // namespace marquill::platform::qt
