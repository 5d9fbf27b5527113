// Reads hostile bytes as a NADCON grid pair (the same bytes as .las and .los, so
// that the headers agree and the shifts are read) and shifts points across the
// grid the header claims, both ways.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz/tool_fuzz_support.h"
#include "geodesy/nadcon.h"
#include "model/conversion_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace marquill;
  fuzz::Messages();
  const std::string folder = platform::JoinPath(fuzz::ProgramFolder(), "NGS/NADCON");
  std::filesystem::create_directories(folder);
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  platform::WriteFileBytes(platform::JoinPath(folder, "conus.las"), bytes);
  platform::WriteFileBytes(platform::JoinPath(folder, "conus.los"), bytes);
  if (size >= 96) {
    // Points spread over the extent the header claims, and its corners.
    const NadconGridHeader header = NADCON_PARSE_Header(bytes);
    std::vector<SurveyPoint> points;
    for (double f : {0.0, 0.001, 0.37, 0.5, 0.999, 1.0}) {
      SurveyPoint p;
      const double lat = header.YMIN + f * header.DY * (header.NR - 1.0);
      const double lon = header.XMIN + f * header.DX * (header.NC - 1.0);
      p.Latitude = lat * kDegreesToRadians;
      p.Longitude = lon * kDegreesToRadians;
      p.LongitudeDirection = "-W";
      points.push_back(p);
    }
    for (const char* method : {"NADCON NAD 27 to NAD 83", "NADCON NAD 83 to NAD 27"}) {
      for (const SurveyPoint& point : points) {
        ConversionSettings.ConversionPoints = {point};
        NADCON_RUN_Transformation(method);
      }
    }
  } else {
    NADCON_RUN_Transformation("NADCON NAD 27 to NAD 83");
  }
  return 0;
}
