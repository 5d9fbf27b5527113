// Whole-file translations wait on the KOVA readers and writers.  A project file of
// 200,000 points and 2,000 chains is written and read back; the byte rate is the
// file's size over the wall-clock time of one write or one read (the write
// includes flushing the file to disk, as the user waits for it).
//
// Two kinds of point: a field survey point (name, plane coordinates, description,
// feature code, geometry) and a point after a reprojection, which also carries
// latitude, longitude, heights, scale factor, convergence and error estimates.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "model/kova_format.h"
#include "model/translation_buffer.h"
#include "platform/messages.h"
#include "platform/text_files.h"

namespace marquill {
namespace {

constexpr int kPoints = 200000;
constexpr int kChains = 2000;
constexpr int kPointsPerChain = 100;

// Messages would go to standard error; a benchmark run shows none.
class SilentMessages : public platform::MessageService {
 public:
  platform::Answer Show(const platform::MessageBoxRequest& request) override {
    return platform::DefaultAnswer(request);
  }
  std::optional<std::string> Input(const platform::InputBoxRequest&) override {
    return std::nullopt;
  }
};

void FillOutputSide(bool withResults) {
  ResetTranslationBuffer();
  OutputHeader.ProjectLine = "PR:BENCH";
  OutputHeader.HeaderLines = "OB:SURVEYOR\r\nWE:CLEAR";
  OutputHeader.Reference = {
      "SPCS - State Plane", "0401 - California 1", "NAD 83", "U.S. Survey Feet", "NAVD 88",
      "U.S. Survey Feet"};
  OutputPoints.resize(kPoints);
  for (int i = 0; i < kPoints; ++i) {
    SurveyPoint& p = OutputPoints[static_cast<std::size_t>(i)];
    p.Name = std::to_string(10000 + i);
    p.ActivityCode = i % 2 ? "OS" : "PD";
    p.Northing = 2000000.0 + i * 1.2345678;
    p.Easting = 6000000.0 + i * 0.9876543;
    p.Elevation = 100.0 + (i % 1000) * 0.0137;
    p.HorizontalControl = i % 2 == 1;
    p.VerticalControl = i % 2 == 1;
    p.DescriptionLines = "PD:EDGE OF PAVEMENT";
    p.FeatureCode = "EP";
    p.HorizontalUnits = p.VerticalUnits = "U.S. Survey Feet";
    if (withResults) {
      p.Latitude = 0.6632 + i * 1e-7;
      p.Longitude = 2.1234 + i * 1e-7;
      p.EllipsoidHeight = 70.123 + (i % 500) * 0.01;
      p.GeoidHeight = -30.456;
      p.ScaleFactor = 0.99994321 + i * 1e-10;
      p.ConvergenceAngle = -0.0123 + i * 1e-8;
      p.NorthingError = 0.012f;
      p.EastingError = 0.015f;
      p.HeightError = 0.021f;
      p.Class = "TOPO";
    }
  }
  OutputChains.resize(kChains);
  for (int c = 0; c < kChains; ++c) {
    ChainRecord& chain = OutputChains[static_cast<std::size_t>(c)];
    chain.FeatureCode = "EP";
    chain.DescriptionLines = "CD:EDGE " + std::to_string(c);
    std::string list = "PL:";
    for (int k = 0; k < kPointsPerChain; ++k) {
      if (k) list += ",";
      list += std::to_string(10000 + (c * kPointsPerChain + k) % kPoints);
    }
    chain.PointListLines = list;
    chain.Keep = true;
  }
}

class BenchFile {
 public:
  BenchFile() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kova-bench-XXXXXX").string();
    folder_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
    path_ = folder_ + "/BENCH.PRJ";
  }
  ~BenchFile() {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  const std::string& Path() const { return path_; }
  std::int64_t Size() const { return static_cast<std::int64_t>(std::filesystem::file_size(path_)); }

 private:
  std::string folder_;
  std::string path_;
};

void BM_WriteProjectFile(benchmark::State& state) {
  SilentMessages silent;
  platform::ScopedMessages use(silent);
  FillOutputSide(state.range(0) != 0);
  BenchFile file;
  for (auto _ : state) {
    if (!KOVAFiles_WRITE_ProjectFile(file.Path())) state.SkipWithError("write failed");
  }
  state.SetBytesProcessed(state.iterations() * file.Size());
  state.counters["file_MB"] = static_cast<double>(file.Size()) / 1e6;
  ResetTranslationBuffer();
}
BENCHMARK(BM_WriteProjectFile)
    ->ArgName("results")
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_ReadProjectFile(benchmark::State& state) {
  SilentMessages silent;
  platform::ScopedMessages use(silent);
  FillOutputSide(state.range(0) != 0);
  BenchFile file;
  if (!KOVAFiles_WRITE_ProjectFile(file.Path())) state.SkipWithError("write failed");
  ResetTranslationBuffer();
  for (auto _ : state) {
    ClearInputSide();
    if (!KOVAFiles_READ_ProjectFile(file.Path())) state.SkipWithError("read failed");
    if (InputPoints.size() != kPoints || InputChains.size() != kChains)
      state.SkipWithError("wrong counts");
  }
  state.SetBytesProcessed(state.iterations() * file.Size());
  ResetTranslationBuffer();
}
BENCHMARK(BM_ReadProjectFile)
    ->ArgName("results")
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace marquill
