// The coordinate computation job's request, tccin.tmp, run whole against one
// zone: the job either answers with tccout.tmp or leaves none behind.
// Seed: tests/data/geodesy/tccin_*.tmp

#include <cstdlib>
#include <string_view>

#include "fuzz/engine_fuzz.h"
#include "fuzz/fuzz_support.h"
#include "geodesy/tcc_job.h"
#include "model/conversion_settings.h"
#include "platform/modal_forms.h"
#include "platform/text_files.h"

namespace {

constexpr const char* kZones =
    "[SPC83 - State Plane NAD 83~0401 - California I]\r\nHorizontal Datum=NAD 83\r\n"
    "Projection=Lambert Conformal Conic - Two Parallels\r\n"
    "Positive Latitude Direction=N\r\nPositive Longitude Direction=W\r\n"
    "Central Latitude=39.20000\r\nCentral Longitude=122.00000\r\n"
    "Northern Parallel=41.40000\r\nSouthern Parallel=40.00000\r\n"
    "Linear Units=Meters\r\nFalse Northing=500000\r\nFalse Easting=2000000\r\n";
constexpr const char* kDatums =
    "[NAD 83]\r\nType=Horizontal\r\nEllipsoid=GRS 80\r\n[NAVD 88]\r\nType=Vertical\r\n";
constexpr const char* kEllipsoids =
    "[GRS 80]\r\nSemimajor Axis=6378137\r\nEccentricity=0.0818191910428158\r\n";

// A manual request's dialog, cancelled without a word.
class CancelledForms : public marquill::platform::ModalFormService {
 public:
  marquill::platform::FormAnswer Show(const std::string&,
                                      const marquill::platform::FormFields&) override {
    return {};
  }
};

const bool kReady = [] {
  using namespace marquill;
  fuzz::WriteInput("zones.ini", kZones);
  fuzz::WriteInput("datums.ini", kDatums);
  fuzz::WriteInput("ellipsoids.ini", kEllipsoids);
  ::setenv("MARQUILL_HOME", fuzz::Folder().Path().c_str(), 1);
  static CancelledForms forms;
  platform::InstallModalForms(&forms);
  fuzz::QuietMessages();
  return true;
}();

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace marquill;
  (void)kReady;
  fuzz::WriteInput(kTccInputFile, fuzz::Bytes(data, size));
  const std::string answer = fuzz::Folder().File(kTccOutputFile);
  const bool written = CoordConvert_RUN_TccJob();
  // The other program takes the answer file's presence as success.
  if (written != platform::FileExists(answer)) std::abort();
  // Every point line of the request has its line in the answer; UTF-8 marks at
  // the start of a line are no part of it, so a line of marks alone is blank.
  if (written) {
    const std::string_view request(reinterpret_cast<const char*>(data), size);
    platform::LineCursor cursor(request);
    std::string_view line;
    std::size_t number = 0, pointLines = 0;
    while (cursor.Next(line)) {
      const std::string_view text = platform::WithoutLeadingMarks(line);
      if (++number > 12 && text.find_first_not_of(" \t") != std::string_view::npos) ++pointLines;
    }
    const auto lines = platform::ReadTextLines(answer);
    if (!lines || lines->size() != 12 + pointLines) std::abort();
  }
  ResetConversionSettings();
  fuzz::Forget();
  return 0;
}
