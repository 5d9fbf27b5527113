// ARC2VTX's reading of a PC/PT alignment and its conversion to PI form.
// Dictionary: tests/fuzz/alignment.dict
// Seed: tests/data/converters/curve.pcpt
// Seed: tests/data/converters/equations.ali

#include "converters/pcpt_to_pi.h"
#include "fuzz/converter_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace marquill;
  const std::vector<std::string> records = fuzz::ReadRecords("input.ali", data, size);
  fuzz::QuietConsole console;
  RecordWriter out;
  PCPTAlignment_CONVERT_ToPI(records, "input.ali", out, console);
  return 0;
}
