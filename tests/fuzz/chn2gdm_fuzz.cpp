// CHN2GDM's reading of an alignment, PI or PC/PT, with its station equations, and
// every FLA pass it makes of it.
// Dictionary: tests/fuzz/alignment.dict
// Seed: tests/data/converters/curve.pcpt
// Seed: tests/data/converters/curve.pi
// Seed: tests/data/converters/equations.ali
// Seed: tests/data/converters/equations.pi

#include "converters/fla.h"
#include "converters/station_equations.h"
#include "fuzz/converter_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace marquill;
  std::vector<std::string> records = fuzz::ReadRecords("input.ali", data, size);
  fuzz::QuietConsole console;
  std::string alignmentName = "input.ali";
  StationEquationList equations;
  if (CHN2GDM_IS_PIAlignment(records)) {
    records = CHN2GDM_CONVERT_PIAlignment(records, "input.ali", console, equations,
                                          fuzz::Folder().File(kConvertedAlignmentFile));
    alignmentName = kConvertedAlignmentFile;
  }
  const int passes = equations.empty() ? 1 : static_cast<int>(equations.size()) + 1;
  double offset = 0.0;
  for (int pass = 1; pass <= passes; ++pass) {
    if (pass > 1) offset += CHN2GDM_TAKE_NextStationEquation(equations)->Difference;
    RecordWriter out;
    CHN2GDM_WRITE_FlaPass(records, "input.ali", alignmentName, offset, out, console, pass == 1);
  }
  return 0;
}
