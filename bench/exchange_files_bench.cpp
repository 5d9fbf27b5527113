// Whole-file translations to and from the exchange files wait on their readers
// and writers.  One buffer of 200,000 points in 2,000 chains of 100 is written
// and read back as an SRV file, a summary index file and, for comparison in the
// same run, a KOVA points-and-chains file.  The byte rate is the file's size over
// the wall-clock time of one write or one read (a write includes flushing the
// file to disk, as the user waits for it).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench_support.h"
#include "formats/srv_files.h"
#include "formats/wsi_files.h"
#include "model/kova_format.h"
#include "model/translation_buffer.h"
#include "platform/messages.h"

namespace marquill {
namespace {

constexpr int kPoints = 200000;
constexpr int kChains = 2000;
constexpr int kPointsPerChain = 100;
constexpr int kGroups = 20;

using platform::SilentMessages;

struct Buffer {
  FileHeader header;
  std::vector<SurveyPoint> points;
  std::vector<ChainRecord> chains;
};

const Buffer& Survey() {
  static const Buffer buffer = [] {
    Buffer b;
    b.header.ProjectLine = "PR:BENCH";
    b.header.HeaderLines = "OB:SURVEYOR\r\nWE:CLEAR";
    b.header.Reference = {"SPC83 - State Plane NAD 83",
                          "0401 - California 1",
                          "NAD 83",
                          "U.S. Survey Feet",
                          "NAVD 88",
                          "U.S. Survey Feet"};
    b.points.resize(kPoints);
    for (int i = 0; i < kPoints; ++i) {
      SurveyPoint& p = b.points[static_cast<std::size_t>(i)];
      p.Name = std::to_string(10000 + i);
      p.Northing = 2000000.0 + i * 1.2345;
      p.Easting = 6000000.0 + i * 0.9876;
      p.Elevation = 100.0 + (i % 1000) * 0.0137;
      p.DescriptionLines = "PD:EDGE OF PAVEMENT";
      p.FeatureCode = "EP";
      p.Group = "G" + std::to_string(i % kGroups);
      p.HorizontalUnits = p.VerticalUnits = "U.S. Survey Feet";
    }
    b.chains.resize(kChains);
    for (int c = 0; c < kChains; ++c) {
      ChainRecord& chain = b.chains[static_cast<std::size_t>(c)];
      chain.FigureCode = "E" + std::to_string(c);
      chain.FeatureCode = "EP";
      chain.DescriptionLines = "CD:EDGE";
      std::string list = "PL:";
      for (int k = 0; k < kPointsPerChain; ++k) {
        if (k) list += ",";
        list += std::to_string(10000 + c * kPointsPerChain + k);
      }
      chain.PointListLines = list;
      chain.Keep = true;
    }
    return b;
  }();
  return buffer;
}

// The writers change the output side as they write; each write starts from the
// same one.
void FillOutputSide() {
  const Buffer& b = Survey();
  OutputHeader = b.header;
  OutputPoints = b.points;
  OutputChains = b.chains;
}

struct Format {
  const char* file;
  bool (*write)(const std::string&);
  bool (*read)(const std::string&);
};

const Format kFormats[] = {
    {"BENCH.PAC", KOVAFiles_WRITE_PointsAndChainsFile, KOVAFiles_READ_PointsAndChainsFile},
    {"BENCH.SRV", SRVFiles_WRITE_File, SRVFiles_READ_File},
    {"BENCH.WSI", WSIFiles_WRITE_File, WSIFiles_READ_File},
};

void BM_Write(benchmark::State& state) {
  const Format& format = kFormats[state.range(0)];
  SilentMessages silent;
  platform::ScopedMessages use(silent);
  bench::TempFile file(format.file);
  for (auto _ : state) {
    state.PauseTiming();
    FillOutputSide();
    state.ResumeTiming();
    if (!format.write(file.Path())) state.SkipWithError("write failed");
  }
  state.SetLabel(format.file);
  state.SetBytesProcessed(state.iterations() * file.Size());
  state.counters["file_MB"] = static_cast<double>(file.Size()) / 1e6;
  ResetTranslationBuffer();
}

void BM_Read(benchmark::State& state) {
  const Format& format = kFormats[state.range(0)];
  SilentMessages silent;
  platform::ScopedMessages use(silent);
  bench::TempFile file(format.file);
  FillOutputSide();
  if (!format.write(file.Path())) state.SkipWithError("write failed");
  ResetTranslationBuffer();
  for (auto _ : state) {
    ClearInputSide();
    if (!format.read(file.Path())) state.SkipWithError("read failed");
    if (InputPoints.size() != kPoints) state.SkipWithError("wrong count");
  }
  state.SetLabel(format.file);
  state.SetBytesProcessed(state.iterations() * file.Size());
  ResetTranslationBuffer();
}

// 0 the KOVA points-and-chains file, 1 SRV, 2 summary index.
BENCHMARK(BM_Write)->DenseRange(0, 2)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read)->DenseRange(0, 2)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace marquill
