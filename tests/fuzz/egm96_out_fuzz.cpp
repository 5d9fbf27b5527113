// Reads hostile bytes as the output file OUTF477.DAT of its tool.
#include <cstddef>
#include <cstdint>

#include "fuzz/tool_fuzz_support.h"
#include "geodesy/tools/egm96.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace marquill;
  const ToolFrame frame = fuzz::Frame("NGA/EGM96");
  fuzz::WriteInput(frame, "OUTF477.DAT", data, size);
  std::vector<SurveyPoint> points = fuzz::Points();
  EGM96_READ_OutputFile(frame, points);
  return 0;
}
