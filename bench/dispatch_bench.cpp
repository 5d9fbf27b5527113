// A batch "ConvertFile" from a control file to a points-and-chains file against
// the KOVA reader and writer alone on the same file: what the dispatch adds (the
// launch file, the checks, the table look-ups, the copy to the output side) must
// be nothing a user notices.  Control files of 20,000 and 200,000 points of zone
// 0401, so that the time is seen to grow with the file and no faster.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "model/kova_format.h"
#include "model/translation_buffer.h"
#include "platform/messages.h"
#include "platform/text_files.h"
#include "shell/batch.h"

namespace marquill {
namespace {

using platform::SilentMessages;

class BenchFolder {
 public:
  explicit BenchFolder(int points) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "dispatch-bench-XXXXXX").string();
    folder_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
    ResetTranslationBuffer();
    OutputHeader.ProjectLine = "PR:BENCH";
    OutputHeader.Reference = {
        "SPCS - State Plane", "0401 - California 1", "NAD 83", "U.S. Survey Feet", "NAVD 88",
        "U.S. Survey Feet"};
    OutputPoints.resize(static_cast<std::size_t>(points));
    for (int i = 0; i < points; ++i) {
      SurveyPoint& p = OutputPoints[static_cast<std::size_t>(i)];
      p.Name = std::to_string(10000 + i);
      p.Northing = 2000000.0 + i * 1.2345678;
      p.Easting = 6000000.0 + i * 0.9876543;
      p.Elevation = 100.0 + (i % 1000) * 0.0137;
      p.HorizontalControl = p.VerticalControl = true;
      p.DescriptionLines = "PD:IRON PIN FOUND";
      p.FeatureCode = "CP";
    }
    ok_ = KOVAFiles_WRITE_ControlFile(Input()) &&
          platform::WriteTextLines(
              Launch(), {"ConvertFile", "Convert File Format", "KOVA Control Files (*.CTL)",
                         "KOVA Points and Chains Files (*.PAC)"});
    ResetTranslationBuffer();
  }
  ~BenchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
    ResetTranslationBuffer();
  }
  bool Ok() const { return ok_; }
  std::string Input() const { return folder_ + "/IN.CTL"; }
  std::string Output() const { return folder_ + "/OUT.PAC"; }
  std::string Launch() const { return folder_ + "/CTL_to_PAC_Convert.rkd"; }
  std::int64_t Size() const {
    return static_cast<std::int64_t>(std::filesystem::file_size(Input()));
  }

 private:
  std::string folder_;
  bool ok_ = false;
};

void BM_ReaderAndWriterAlone(benchmark::State& state) {
  SilentMessages silent;
  platform::ScopedMessages use(silent);
  BenchFolder files(static_cast<int>(state.range(0)));
  if (!files.Ok()) state.SkipWithError("no input");
  for (auto _ : state) {
    ClearInputSide();
    if (!KOVAFiles_READ_ControlFile(files.Input()) ||
        (MoveInputToOutput(), !KOVAFiles_WRITE_PointsAndChainsFile(files.Output()))) {
      state.SkipWithError("translation failed");
    }
  }
  state.SetBytesProcessed(state.iterations() * files.Size());
}
BENCHMARK(BM_ReaderAndWriterAlone)
    ->ArgName("points")
    ->Arg(20000)
    ->Arg(200000)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_BatchConvertFile(benchmark::State& state) {
  SilentMessages silent;
  platform::ScopedMessages use(silent);
  BenchFolder files(static_cast<int>(state.range(0)));
  if (!files.Ok()) state.SkipWithError("no input");
  for (auto _ : state) {
    if (!Translate_RUN_Batch(files.Launch(), files.Input(), files.Output(), "")) {
      state.SkipWithError("translation failed");
    }
  }
  state.SetBytesProcessed(state.iterations() * files.Size());
}
BENCHMARK(BM_BatchConvertFile)
    ->ArgName("points")
    ->Arg(20000)
    ->Arg(200000)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace marquill
