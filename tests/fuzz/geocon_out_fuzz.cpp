// Reads hostile bytes as GEOCON's geocon.out (the first half) and qual.out (the
// second half) of a batch.
#include <cstddef>
#include <cstdint>

#include "fuzz/tool_fuzz_support.h"
#include "geodesy/tools/geocon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace marquill;
  const ToolFrame frame = fuzz::Frame("NGS/GEOCON");
  fuzz::WriteInput(frame, "geocon.out", data, size / 2);
  fuzz::WriteInput(frame, "qual.out", data + size / 2, size - size / 2);
  std::vector<SurveyPoint> points = fuzz::Points();
  GEOCON_READ_OutFile(frame, 0, points);
  return 0;
}
