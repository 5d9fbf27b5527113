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

enum class PageOrientation { Portrait, Landscape };

struct PrintJob {
  std::string Text;  // Windows-1252 bytes, lines separated by "\n"
  std::string FontName;
  double FontPoints = 10.0;
  // Margins from the edges of the paper, in twips (1440 an inch).
  int LeftTwips = 1440;
  int TopTwips = 1440;
  int RightTwips = 1440;
  int BottomTwips = 1440;
  // The printer's own margins instead of the four above.
  bool PrinterMargins = false;
  PageOrientation Orientation = PageOrientation::Portrait;
  // Tab stops every this many characters of the font (of its blank); 0 keeps the
  // platform's own.
  int TabStopCharacters = 0;
};

// What the user chose in the print dialog of PrintCopies.
struct PrintChoice {
  bool Accepted = true;
  int Copies = 1;
  PageOrientation Orientation = PageOrientation::Portrait;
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
  // Asks once with the print dialog (a printer or a PDF file, the number of
  // copies, the orientation; no selection to print), then prints the job once for
  // every copy, each copy a job of its own, in the orientation chosen.  Cancelled
  // when the user cancels the dialog; the first copy that fails ends it.
  virtual PrintResult PrintCopies(PrintJob job) = 0;
};

// Without a display there is no printer to choose.
class NoPrinter : public PrintService {
 public:
  PrintResult Print(const PrintJob& job) override;
  PrintResult PrintCopies(PrintJob job) override;
};

// For tests: records every job and answers from a queue; a job with the queue
// empty is printed.  The print dialogs of PrintCopies are answered from a queue of
// their own; with it empty the user accepts one portrait copy.
class ScriptedPrinting : public PrintService {
 public:
  void QueueResult(PrintResult result) { results_.push_back(std::move(result)); }
  void QueueChoice(PrintChoice choice) { choices_.push_back(choice); }
  PrintResult Print(const PrintJob& job) override;
  PrintResult PrintCopies(PrintJob job) override;
  const std::vector<PrintJob>& Jobs() const { return jobs_; }
  int DialogsShown() const { return dialogs_; }

 private:
  std::deque<PrintResult> results_;
  std::deque<PrintChoice> choices_;
  std::vector<PrintJob> jobs_;
  int dialogs_ = 0;
};

// Prints the job once for every copy of the choice, in its orientation, through
// `service`; a shared part of the PrintCopies implementations.
PrintResult PrintEachCopy(PrintService& service, PrintJob job, const PrintChoice& choice);

// The service in use; NoPrinter until something else is installed.
PrintService& Printing();
// Installs a service (not owned) and returns the one it replaces; nullptr goes
// back to NoPrinter.
PrintService* InstallPrinting(PrintService* service);

using ScopedPrinting = ScopedService<PrintService, InstallPrinting>;

}  // namespace marquill::platform
