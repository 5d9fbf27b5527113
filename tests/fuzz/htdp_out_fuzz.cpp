// Reads hostile bytes as HTDP's htdp.out.
#include <cstddef>
#include <cstdint>

#include "fuzz/tool_fuzz_support.h"
#include "geodesy/tools/htdp.h"

// The points read are not compared with anything: an input fails by crashing the reader.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace marquill;
  // Made first, since both the input's writing and the reader take it.
  const ToolFrame frame = fuzz::Frame("NGS/HTDP");
  fuzz::WriteInput(frame, "htdp.out", data, size);
  std::vector<SurveyPoint> points = fuzz::Points();
  HTDP_READ_OutFile(frame, points);
  return 0;
}
