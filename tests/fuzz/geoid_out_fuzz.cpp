// Reads hostile bytes as the output file geoid.out of its tool.
#include <cstddef>
#include <cstdint>

#include "fuzz/tool_fuzz_support.h"
#include "geodesy/tools/geoid.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace marquill;
  const ToolFrame frame = fuzz::Frame("NGS/GEOID");
  fuzz::WriteInput(frame, "geoid.out", data, size);
  std::vector<SurveyPoint> points = fuzz::Points();
  Geoid_READ_OutFile(frame, "GEOID09", points);
  return 0;
}
