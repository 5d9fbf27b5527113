/*
 * Sends print jobs to the installed service, or to one shared NoPrinter that fails each job.
 * ScriptedPrinting takes one choice for a dialog and lets PrintEachCopy call back into Print, so
 * each copy is recorded and takes its own queued result.
 */
#include "platform/printing.h"

namespace marquill::platform {

namespace {

ServiceSlot<PrintService> g_slot;

NoPrinter& NoPrinterInstance() {
  static NoPrinter none;
  return none;
}

}  // namespace

PrintResult NoPrinter::Print(const PrintJob&) {
  return {PrintOutcome::Failed, "No printer is available."};
}

PrintResult NoPrinter::PrintCopies(PrintJob job) {
  return Print(job);
}

PrintResult PrintEachCopy(PrintService& service, PrintJob job, const PrintChoice& choice) {
  if (!choice.Accepted) return {PrintOutcome::Cancelled, {}};
  job.Orientation = choice.Orientation;
  PrintResult result;
  // With three copies of which the second fails, Print runs twice and the second result is
  // returned.
  for (int copy = 0; copy < choice.Copies; ++copy) {
    result = service.Print(job);
    if (result.Outcome != PrintOutcome::Printed) break;
  }
  return result;
}

PrintResult ScriptedPrinting::PrintCopies(PrintJob job) {
  ++dialogs_;
  PrintChoice choice;
  if (!choices_.empty()) {
    choice = choices_.front();
    choices_.pop_front();
  }
  return PrintEachCopy(*this, std::move(job), choice);
}

PrintResult ScriptedPrinting::Print(const PrintJob& job) {
  // Recorded before the answer is looked up, so Jobs also lists jobs that fail.
  jobs_.push_back(job);
  if (results_.empty()) return {};
  PrintResult result = std::move(results_.front());
  results_.pop_front();
  return result;
}

PrintService& Printing() {
  return g_slot.Get(NoPrinterInstance());
}

PrintService* InstallPrinting(PrintService* service) {
  return g_slot.Install(service);
}

}  // namespace marquill::platform
