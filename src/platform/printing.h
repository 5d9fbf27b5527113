#pragma once
// The printer.  A print job is plain text in one font with page margins; the
// service breaks it into pages within the margins and prints it.  On a display the
// Qt service asks with the print dialog first (where the user may also choose a
// PDF file); tests print to a PDF file or use the script here.

#include <deque>
#include <string>
#include <vector>

#include "platform/service_slot.h"

namespace marquill::platform {

struct PrintJob {
  std::string Text;  // Windows-1252 bytes, lines separated by "\n"
  std::string FontName;
  double FontPoints = 10.0;
  // Margins from the edges of the paper, in twips (1440 an inch).
  int LeftTwips = 1440;
  int TopTwips = 1440;
  int RightTwips = 1440;
  int BottomTwips = 1440;
};

enum class PrintOutcome { Printed, Cancelled, Failed };

struct PrintResult {
  PrintOutcome Outcome = PrintOutcome::Printed;
  std::string Failure;  // what went wrong, for the user, when Failed
};

class PrintService {
 public:
  virtual ~PrintService() = default;
  virtual PrintResult Print(const PrintJob& job) = 0;
};

// Without a display there is no printer to choose.
class NoPrinter : public PrintService {
 public:
  PrintResult Print(const PrintJob& job) override;
};

// For tests: records every job and answers from a queue; a job with the queue
// empty is printed.
class ScriptedPrinting : public PrintService {
 public:
  void QueueResult(PrintResult result) { results_.push_back(std::move(result)); }
  PrintResult Print(const PrintJob& job) override;
  const std::vector<PrintJob>& Jobs() const { return jobs_; }

 private:
  std::deque<PrintResult> results_;
  std::vector<PrintJob> jobs_;
};

// The service in use; NoPrinter until something else is installed.
PrintService& Printing();
// Installs a service (not owned) and returns the one it replaces; nullptr goes
// back to NoPrinter.
PrintService* InstallPrinting(PrintService* service);

using ScopedPrinting = ScopedService<PrintService, InstallPrinting>;

}  // namespace marquill::platform
