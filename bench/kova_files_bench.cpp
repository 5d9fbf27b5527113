// Whole-file translations wait on the KOVA readers and writers.  A project file of
// 200,000 points and 2,000 chains is written and read back; the byte rate is the
// file's size over the wall-clock time of one write or one read (the write
// includes flushing the file to disk, as the user waits for it).
//
// Two kinds of point: a field survey point (name, plane coordinates, description,
// feature code, geometry) and a point after a reprojection, which also carries
// latitude, longitude, heights, scale factor, convergence and error estimates.
//
// A points-and-chains file of reprojected points (5 and 52 MB, to show that the
// time grows with the file) is measured against a plain copy of the same file: its
// blocks read and written to another file, flushed to disk as the writers flush
// theirs.  Its read also reports the peak memory it takes beyond what the
// process held before, against the file's size.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_support.h"
#include "model/kova_format.h"
#include "model/translation_buffer.h"
#include "platform/messages.h"
#include "platform/text_files.h"

namespace marquill {
namespace {

constexpr int kPoints = 200000;
constexpr int kChains = 2000;
constexpr int kPointsPerChain = 100;

using bench::PeakMemory;
using bench::TempFile;
using platform::SilentMessages;

void FillOutputSide(bool withResults, int points = kPoints, int chains = kChains) {
  ResetTranslationBuffer();
  OutputHeader.ProjectLine = "PR:BENCH";
  OutputHeader.HeaderLines = "OB:SURVEYOR\r\nWE:CLEAR";
  OutputHeader.Reference = {
      "SPCS - State Plane", "0401 - California 1", "NAD 83", "U.S. Survey Feet", "NAVD 88",
      "U.S. Survey Feet"};
  OutputPoints.resize(static_cast<std::size_t>(points));
  for (int i = 0; i < points; ++i) {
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
  OutputChains.resize(static_cast<std::size_t>(chains));
  for (int c = 0; c < chains; ++c) {
    ChainRecord& chain = OutputChains[static_cast<std::size_t>(c)];
    chain.FeatureCode = "EP";
    chain.DescriptionLines = "CD:EDGE " + std::to_string(c);
    std::string list = "PL:";
    for (int k = 0; k < kPointsPerChain; ++k) {
      if (k) list += ",";
      list += std::to_string(10000 + (c * kPointsPerChain + k) % points);
    }
    chain.PointListLines = list;
    chain.Keep = true;
  }
}

void BM_WriteProjectFile(benchmark::State& state) {
  SilentMessages silent;
  platform::ScopedMessages use(silent);
  FillOutputSide(state.range(0) != 0);
  TempFile file("BENCH.PRJ");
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
  TempFile file("BENCH.PRJ");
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

// 22,200 or 222,000 reprojected points, one chain for every 100.
int PointsOf(const benchmark::State& state) {
  return static_cast<int>(state.range(0));
}

void BM_CopyPointsAndChainsFile(benchmark::State& state) {
  SilentMessages silent;
  platform::ScopedMessages use(silent);
  FillOutputSide(true, PointsOf(state), PointsOf(state) / kPointsPerChain);
  TempFile file("BENCH.PAC");
  if (!KOVAFiles_WRITE_PointsAndChainsFile(file.Path())) state.SkipWithError("write failed");
  ResetTranslationBuffer();
  const std::string copy = file.Path() + ".COPY";
  std::string block(1 << 20, '\0');
  for (auto _ : state) {
    const int in = ::open(file.Path().c_str(), O_RDONLY | O_CLOEXEC);
    const int out = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = in >= 0 && out >= 0;
    for (ssize_t n; ok && (n = ::read(in, block.data(), block.size())) > 0;) {
      ok = ::write(out, block.data(), static_cast<std::size_t>(n)) == n;
    }
    ok = ok && ::fsync(out) == 0;
    if (in >= 0) ::close(in);
    if (out >= 0) ::close(out);
    if (!ok) state.SkipWithError("copy failed");
  }
  state.SetBytesProcessed(state.iterations() * file.Size());
  state.counters["file_MB"] = static_cast<double>(file.Size()) / 1e6;
}
BENCHMARK(BM_CopyPointsAndChainsFile)
    ->ArgName("points")
    ->Arg(22200)
    ->Arg(222000)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_WritePointsAndChainsFile(benchmark::State& state) {
  SilentMessages silent;
  platform::ScopedMessages use(silent);
  FillOutputSide(true, PointsOf(state), PointsOf(state) / kPointsPerChain);
  TempFile file("BENCH.PAC");
  for (auto _ : state) {
    if (!KOVAFiles_WRITE_PointsAndChainsFile(file.Path())) state.SkipWithError("write failed");
  }
  state.SetBytesProcessed(state.iterations() * file.Size());
  state.counters["file_MB"] = static_cast<double>(file.Size()) / 1e6;
  ResetTranslationBuffer();
}
BENCHMARK(BM_WritePointsAndChainsFile)
    ->ArgName("points")
    ->Arg(22200)
    ->Arg(222000)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_ReadPointsAndChainsFile(benchmark::State& state) {
  SilentMessages silent;
  platform::ScopedMessages use(silent);
  const int points = PointsOf(state);
  FillOutputSide(true, points, points / kPointsPerChain);
  TempFile file("BENCH.PAC");
  if (!KOVAFiles_WRITE_PointsAndChainsFile(file.Path())) state.SkipWithError("write failed");
  ResetTranslationBuffer();
  double peakPerFileSize = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ClearInputSide();
    PeakMemory peak;
    peak.Start();
    state.ResumeTiming();
    if (!KOVAFiles_READ_PointsAndChainsFile(file.Path())) state.SkipWithError("read failed");
    state.PauseTiming();
    peakPerFileSize = std::max(peakPerFileSize, peak.Bytes() / static_cast<double>(file.Size()));
    if (InputPoints.size() != static_cast<std::size_t>(points)) state.SkipWithError("wrong count");
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * file.Size());
  state.counters["file_MB"] = static_cast<double>(file.Size()) / 1e6;
  state.counters["peak_per_file_size"] = peakPerFileSize;
  ResetTranslationBuffer();
}
BENCHMARK(BM_ReadPointsAndChainsFile)
    ->ArgName("points")
    ->Arg(22200)
    ->Arg(222000)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace marquill
