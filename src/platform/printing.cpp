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

PrintResult ScriptedPrinting::Print(const PrintJob& job) {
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
