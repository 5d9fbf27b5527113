// The KML export of a large survey: 200,000 points with attributes and 2,000
// chains of 100 vertices, the header already geographic, so the time is the
// document's.  Measured beside the KOVA project writer on the same buffer in the
// same run (the export should keep at least a third of its byte rate), at a tenth
// and at the full size to show the time grows with the file, and with the peak
// memory the export takes beyond what the process held before, against the
// file's size (the document is streamed, never held whole).

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_support.h"
#include "formats/kml_document.h"
#include "model/conversion_settings.h"
#include "model/kova_format.h"
#include "model/translation_buffer.h"
#include "platform/messages.h"

namespace marquill {
namespace {

constexpr int kPointsPerChain = 100;

using platform::SilentMessages;

void FillOutputSide(int points) {
  ResetTranslationBuffer();
  OutputHeader.ProjectLine = "PR:BENCH";
  OutputHeader.HeaderLines = "OB:SURVEYOR\r\nWE:CLEAR";
  OutputHeader.Reference = {
      kGeographicCoordinateSystem, "", "NAD 83", "DDD.MMSSssss", "NAVD 88", "Meters"};
  InputHeader = OutputHeader;
  OutputPoints.resize(static_cast<std::size_t>(points));
  for (int i = 0; i < points; ++i) {
    SurveyPoint& p = OutputPoints[static_cast<std::size_t>(i)];
    p.Name = std::to_string(10000 + i);
    p.ActivityCode = i % 2 ? "OS" : "PD";
    p.Latitude = 0.6632 + i * 1e-7;
    p.Longitude = 2.1234 + i * 1e-7;
    p.Elevation = 100.0 + (i % 1000) * 0.0137;
    p.EllipsoidHeight = 70.123 + (i % 500) * 0.01;
    p.GeoidHeight = -30.456;
    p.GeoidModel = "GEOID12A";
    p.NorthingError = 0.012f;
    p.EastingError = 0.015f;
    p.HeightError = 0.021f;
    p.DescriptionLines = "PD:EDGE OF PAVEMENT";
    p.FeatureCode = "EP";
    p.HorizontalControl = i % 2 == 1;
    p.HorizontalUnits = "DDD.MMSSssss";
    p.VerticalUnits = "Meters";
    p.IsGeographic = true;
  }
  const int chains = points / kPointsPerChain;
  OutputChains.resize(static_cast<std::size_t>(chains));
  for (int c = 0; c < chains; ++c) {
    ChainRecord& chain = OutputChains[static_cast<std::size_t>(c)];
    chain.ChainName = "C" + std::to_string(c);
    chain.FeatureCode = "EP";
    chain.DescriptionLines = "CD:EDGE " + std::to_string(c);
    std::string list = "PL:";
    for (int k = 0; k < kPointsPerChain; ++k) {
      if (k) list += ",";
      list += std::to_string(10000 + c * kPointsPerChain + k);
    }
    chain.PointListLines = list;
    chain.Keep = true;
  }
}

void BM_WriteKovaProject(benchmark::State& state) {
  SilentMessages silent;
  platform::ScopedMessages use(silent);
  FillOutputSide(static_cast<int>(state.range(0)));
  bench::TempFolder folder;
  const std::string path = folder.File("BENCH.PRJ");
  for (auto _ : state) {
    if (!KOVAFiles_WRITE_ProjectFile(path)) state.SkipWithError("write failed");
  }
  const auto size = static_cast<std::int64_t>(std::filesystem::file_size(path));
  state.SetBytesProcessed(state.iterations() * size);
  state.counters["file_MB"] = static_cast<double>(size) / 1e6;
  ResetTranslationBuffer();
}
BENCHMARK(BM_WriteKovaProject)
    ->ArgName("points")
    ->Arg(20000)
    ->Arg(200000)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_WriteKml(benchmark::State& state) {
  SilentMessages silent;
  platform::ScopedMessages use(silent);
  FillOutputSide(static_cast<int>(state.range(0)));
  bench::TempFolder folder;
  const std::string path = folder.File("BENCH.KML");
  double peakPerFileSize = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ResetConversionSettings();
    bench::PeakMemory peak;
    peak.Start();
    state.ResumeTiming();
    if (!KML_WRITE_File(path, false, "Bench", 2, true, true, true, false, "")) {
      state.SkipWithError("export failed");
      break;
    }
    state.PauseTiming();
    peakPerFileSize = std::max(
        peakPerFileSize, peak.Bytes() / static_cast<double>(std::filesystem::file_size(path)));
    state.ResumeTiming();
  }
  if (std::filesystem::exists(path)) {
    const auto size = static_cast<std::int64_t>(std::filesystem::file_size(path));
    state.SetBytesProcessed(state.iterations() * size);
    state.counters["file_MB"] = static_cast<double>(size) / 1e6;
  }
  state.counters["peak_per_file_size"] = peakPerFileSize;
  ResetTranslationBuffer();
  ResetConversionSettings();
}
BENCHMARK(BM_WriteKml)
    ->ArgName("points")
    ->Arg(20000)
    ->Arg(200000)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace marquill
