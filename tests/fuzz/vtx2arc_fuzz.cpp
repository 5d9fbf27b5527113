// VTX2ARC's reading of a PI alignment and its conversion to PC/PT form.
// Dictionary: tests/fuzz/alignment.dict
// Seed: tests/data/converters/curve.pi
// Seed: tests/data/converters/curve_back.pi
// Seed: tests/data/converters/equations.pi

#include "converters/pi_to_pcpt.h"
#include "fuzz/converter_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace marquill;
  const std::vector<std::string> records = fuzz::ReadRecords("input.ali", data, size);
  fuzz::QuietConsole console;
  RecordWriter out;
  PIAlignment_CONVERT_ToPCPT(records, "input.ali", out, console);
  return 0;
}
