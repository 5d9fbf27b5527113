// Reads hostile bytes as the output file vertcon.out of its tool.
#include <cstddef>
#include <cstdint>

#include "fuzz/tool_fuzz_support.h"
#include "geodesy/tools/vertcon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace marquill;
  const ToolFrame frame = fuzz::Frame("NGS/VERTCON");
  fuzz::WriteInput(frame, "vertcon.out", data, size);
  std::vector<SurveyPoint> points = fuzz::Points();
  Vertcon_READ_OutFile(frame, true, points);
  return 0;
}
