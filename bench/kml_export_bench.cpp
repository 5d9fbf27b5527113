// The KML export of a large survey: 200,000 points with attributes and 2,000
// chains of 100 vertices, the header already geographic, so the time is the
// document's.  Measured beside the KOVA project writer on the same buffer in the
// same run (the export should keep at least a third of its byte rate), at a tenth
// and at the full size to show the time grows with the file, and with the peak
// memory the export takes beyond what the process held before, against the
// file's size (the document is streamed, never held whole).
//
// Against GDAL's ogr2ogr (Debian gdal-bin) writing the same 250,000 points as
// KML from a CSV file of their names, positions and heights, with the export's
// options at the dialog's (no attributes, no chains) but the heights: runs of the
// two taken in turn, and the ratio of their median times, which should be at most
// 0.25.  Without ogr2ogr the comparison is skipped with a note.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "formats/kml_document.h"
#include "formats/kml_placemarks.h"
#include "model/conversion_settings.h"
#include "model/kova_format.h"
#include "model/translation_buffer.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/text_files.h"

extern char** environ;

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

constexpr int kComparedPoints = 250000;
constexpr int kComparedRounds = 5;
constexpr double kMostOfOgr2ogr = 0.25;

// ogr2ogr from the search path, or nothing.
std::string Ogr2ogr() {
  const char* path = std::getenv("PATH");
  std::string_view rest = path ? path : "";
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    const std::string candidate = std::string(rest.substr(0, colon)) + "/ogr2ogr";
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return {};
}

// The output side as a CSV file: each point's name, position and height.
bool WriteComparedCsv(const std::string& path) {
  platform::TextFileWriter file(path);
  if (!file.Open()) return false;
  file.WriteLine("Name,lon,lat,elevation");
  constexpr double kDegrees = 180.0 / 3.14159265358979323846;
  for (const SurveyPoint& p : OutputPoints) {
    file.WriteLine(p.Name + "," + platform::FormatFixed(-p.Longitude * kDegrees, 9) + "," +
                   platform::FormatFixed(p.Latitude * kDegrees, 9) + "," +
                   platform::FormatGeneral(p.Elevation));
  }
  return file.Commit();
}

// ogr2ogr started from an argument vector, its messages to /dev/null; true when
// it ended with 0.
bool RunOgr2ogr(const std::string& program, const std::string& csv, const std::string& kml) {
  std::vector<std::string> arguments = {
      "ogr2ogr", "-f", "KML", kml, csv, "-oo", "X_POSSIBLE_NAMES=lon",
      "-oo",     "Y_POSSIBLE_NAMES=lat", "-oo", "Z_POSSIBLE_NAMES=elevation"};
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int started =
      posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  return started == 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void BM_WriteKmlAgainstOgr2ogr(benchmark::State& state) {
  const std::string ogr2ogr = Ogr2ogr();
  if (ogr2ogr.empty()) {
    state.SkipWithError("ogr2ogr (Debian gdal-bin) is not installed: nothing to compare with");
    return;
  }
  SilentMessages silent;
  platform::ScopedMessages use(silent);
  FillOutputSide(kComparedPoints);
  OutputChains.clear();
  bench::TempFolder folder;
  const std::string csv = folder.File("POINTS.csv");
  if (!WriteComparedCsv(csv)) {
    state.SkipWithError("no CSV file");
    return;
  }
  const std::string ours = folder.File("OURS.KML");
  const std::string theirs = folder.File("THEIRS.kml");
  std::vector<double> ourSeconds, theirSeconds;
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    for (int round = 0; round < kComparedRounds; ++round) {
      ResetConversionSettings();
      const auto start = Clock::now();
      if (!KML_WRITE_File(ours, false, "Bench", kKmlAbsolute, true, false, false, false, "")) {
        state.SkipWithError("export failed");
        return;
      }
      // ogr2ogr opens an existing KML file to add to it.
      std::filesystem::remove(theirs);
      const auto middle = Clock::now();
      if (!RunOgr2ogr(ogr2ogr, csv, theirs)) {
        state.SkipWithError("ogr2ogr did not run");
        return;
      }
      const auto end = Clock::now();
      ourSeconds.push_back(std::chrono::duration<double>(middle - start).count());
      theirSeconds.push_back(std::chrono::duration<double>(end - middle).count());
    }
  }
  const double ratio = Median(ourSeconds) / Median(theirSeconds);
  state.counters["ours_ms"] = Median(ourSeconds) * 1e3;
  state.counters["ogr2ogr_ms"] = Median(theirSeconds) * 1e3;
  state.counters["ratio"] = ratio;
  state.SetLabel("median time " + platform::FormatFixed(ratio, 2) + " of ogr2ogr's, target " +
                 platform::FormatFixed(kMostOfOgr2ogr, 2) +
                 (ratio <= kMostOfOgr2ogr ? ": met" : ": NOT met"));
  ResetTranslationBuffer();
  ResetConversionSettings();
}
BENCHMARK(BM_WriteKmlAgainstOgr2ogr)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
}  // namespace marquill
