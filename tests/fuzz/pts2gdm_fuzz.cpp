// PTS2GDM's reading of tagged control points into an area file.
// Dictionary: tests/fuzz/alignment.dict
// Seed: tests/data/converters/CTRL.CTL
// Seed: tests/data/model/kova/control.CTL

#include "converters/area.h"
#include "fuzz/converter_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace marquill;
  const std::vector<std::string> records = fuzz::ReadRecords("CTRL.CTL", data, size);
  RecordWriter out;
  PTS2GDM_CONVERT_Points(records, PTS2GDM_GET_AreaName("CTRL.CTL"), out);
  return 0;
}
