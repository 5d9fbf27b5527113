// Reads hostile bytes as GEOCON's qual.out beside a well-formed geocon.out of
// the harness's points.
#include <cstddef>
#include <cstdint>

#include "fuzz/tool_fuzz_support.h"
#include "geodesy/tools/geocon.h"

// Both files must be in the tool folder before the reader runs, and it gets the same points that
// geocon.out was formatted from.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace marquill;
  const ToolFrame frame = fuzz::Frame("NGS/GEOCON");
  std::vector<SurveyPoint> points = fuzz::Points();
  std::string out;
  for (std::size_t i = 0; i < points.size(); ++i) {
    // Latitudes are in radians, so 38 degrees is stored as about 0.663, in the list itself, which
    // the reader gets later.
    points[i].Latitude = 38 * kDegreesToRadians;
    // A point that yields no records adds nothing, so geocon.out can hold fewer pairs than there
    // are points.
    if (const auto records = GEOCON_FORMAT_Records(points[i], static_cast<int>(i))) {
      out += records->first + "\r\n" + records->second + "\r\n";
    }
  }
  platform::WriteFileBytes(platform::JoinPath(frame.toolFolder, "geocon.out"), out);
  fuzz::WriteInput(frame, "qual.out", data, size);
  GEOCON_READ_OutFile(frame, 0, points);
  return 0;
}
