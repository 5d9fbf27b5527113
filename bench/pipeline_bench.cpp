// A multi-point reprojection waits on the conversion pipeline.  1,000,000 points
// of California zone I (NAD 83, meters) go through geographic coordinates into
// zone II, once through CoordConvert_CONVERT_Points and once as a bare loop of the
// same family calls (the two INITs, one inverse and one forward per point), which
// is the floor the pipeline's own work stands on.
//
// Reported: the time per point of each, and the peak resident memory of the
// process after each (the working points themselves, plus what the run adds).
// Besides, the time of a run of one point on a database of the shipped size.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "geodesy/pipeline.h"
#include "geodesy/projections/lcc_two_parallels.h"
#include "model/angles.h"
#include "model/conversion_settings.h"
#include "platform/messages.h"
#include "platform/paths.h"
#include "platform/text_files.h"

namespace marquill {
namespace {

constexpr int kPoints = 1000000;

using platform::SilentMessages;

// California zones I and II of the State Plane Coordinate System of 1983.
constexpr const char* kZones =
    "[SPC83 - State Plane NAD 83~0401 - California I]\r\n"
    "Projection=Lambert Conformal Conic - Two Parallels\r\n"
    "Positive Latitude Direction=N\r\nPositive Longitude Direction=W\r\n"
    "Central Latitude=39.20000\r\nCentral Longitude=122.00000\r\n"
    "Northern Parallel=41.40000\r\nSouthern Parallel=40.00000\r\n"
    "Linear Units=Meters\r\nFalse Northing=500000\r\nFalse Easting=2000000\r\n"
    "[SPC83 - State Plane NAD 83~0402 - California II]\r\n"
    "Projection=Lambert Conformal Conic - Two Parallels\r\n"
    "Positive Latitude Direction=N\r\nPositive Longitude Direction=W\r\n"
    "Central Latitude=37.40000\r\nCentral Longitude=122.00000\r\n"
    "Northern Parallel=39.50000\r\nSouthern Parallel=38.20000\r\n"
    "Linear Units=Meters\r\nFalse Northing=500000\r\nFalse Easting=2000000\r\n";
constexpr const char* kDatums = "[NAD 83]\r\nType=Horizontal\r\nEllipsoid=GRS 80\r\n";
constexpr const char* kEllipsoids =
    "[GRS 80]\r\nSemimajor Axis=6378137\r\nEccentricity=0.0818191910428158\r\n";

// The database in a folder of its own, named as the program folder for the run;
// with `extraZones`, that many zones more before the two, as many as the shipped
// zones.ini holds.
class Database {
 public:
  explicit Database(int extraZones = 0) {
    folder_ = std::filesystem::temp_directory_path() /
              ("marquill_pipeline_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    std::string zones;
    for (int i = 0; i < extraZones; ++i) {
      zones += "[SPC83 - State Plane NAD 83~" + std::to_string(1000 + i) + " - Other]\r\n" +
               std::string(std::strchr(kZones, '\n') + 1, std::strstr(kZones + 1, "\r\n[") + 2);
    }
    Write("zones.ini", zones + kZones);
    Write("datums.ini", kDatums);
    Write("ellipsoids.ini", kEllipsoids);
    ::setenv("MARQUILL_HOME", folder_.c_str(), 1);
  }
  ~Database() { std::filesystem::remove_all(folder_); }

 private:
  void Write(const char* name, const std::string& text) {
    platform::WriteFileBytes((folder_ / name).string(), text);
  }
  std::filesystem::path folder_;
};

// Points on a 1,000 by 1,000 grid of 150 m around the zone's origin.
std::vector<SurveyPoint> ZoneIPoints() {
  std::vector<SurveyPoint> points(kPoints);
  for (int i = 0; i < kPoints; ++i) {
    SurveyPoint& p = points[static_cast<std::size_t>(i)];
    p.Name = std::to_string(i);
    p.Northing = 500000.0 - 75000.0 + (i / 1000) * 150.0;
    p.Easting = 2000000.0 - 75000.0 + (i % 1000) * 150.0;
    p.HorizontalUnits = "Meters";
    p.Elevation = 100.0;
    p.VerticalUnits = "Meters";
  }
  return points;
}

double PeakMegabytes() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_PipelineZoneToZone(benchmark::State& state) {
  Database database;
  SilentMessages messages;
  platform::ScopedMessages useMessages(messages);
  const std::vector<SurveyPoint> input = ZoneIPoints();
  for (auto _ : state) {
    state.PauseTiming();
    ConversionSettings.ConversionPoints = input;
    state.ResumeTiming();
    std::string model;
    const bool ok = CoordConvert_CONVERT_Points(
        "SPC83", "SPC83", "0401", "0402", "NAD 83", "NAD 83", "Meters", "Meters", "None", "None",
        "Meters", "Meters", false, false, false, false, false, model);
    if (!ok) state.SkipWithError("the pipeline refused the run");
    benchmark::DoNotOptimize(ConversionSettings.ConversionPoints.data());
  }
  state.counters["per_point"] = benchmark::Counter(
      kPoints, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["peak_MB"] = PeakMegabytes();
  ResetConversionSettings();
}

// What a user converting one point waits on: a plane-to-plane run on a database
// of the shipped size (376 zones), where reading the zones is most of the work.
void BM_OnePointOnAFullDatabase(benchmark::State& state) {
  Database database(374);
  SilentMessages messages;
  platform::ScopedMessages useMessages(messages);
  std::vector<SurveyPoint> input = ZoneIPoints();
  input.resize(1);
  for (auto _ : state) {
    ConversionSettings.ConversionPoints = input;
    std::string model;
    const bool ok = CoordConvert_CONVERT_Points(
        "SPC83", "SPC83", "0401", "0402", "NAD 83", "NAD 83", "Meters", "Meters", "None", "None",
        "Meters", "Meters", false, false, false, false, false, model);
    if (!ok) state.SkipWithError("the pipeline refused the run");
  }
  ResetConversionSettings();
}

void BM_BareFamilyCalls(benchmark::State& state) {
  struct Plane {
    double northing, easting;
  };
  std::vector<Plane> input(kPoints), output(kPoints);
  const std::vector<SurveyPoint> points = ZoneIPoints();
  for (int i = 0; i < kPoints; ++i) {
    input[static_cast<std::size_t>(i)] = {points[static_cast<std::size_t>(i)].Northing,
                                          points[static_cast<std::size_t>(i)].Easting};
  }
  const auto packed = [](const char* text) { return Angles_PARSE_PackedDMS(text); };
  std::vector<double> latitude(kPoints), longitude(kPoints);
  for (auto _ : state) {
    double convergence, scale;
    NAD83Lambert_INIT_Constants(packed("41.40000"), packed("40.00000"), packed("39.20000"),
                                packed("122.00000"), 500000, 2000000, 6378137, 0.0818191910428158);
    for (std::size_t i = 0; i < input.size(); ++i) {
      NAD83Lambert_CONVERT_ToGeographic(input[i].northing, input[i].easting, latitude[i],
                                        longitude[i], convergence, scale);
    }
    NAD83Lambert_INIT_Constants(packed("39.50000"), packed("38.20000"), packed("37.40000"),
                                packed("122.00000"), 500000, 2000000, 6378137, 0.0818191910428158);
    for (std::size_t i = 0; i < input.size(); ++i) {
      NAD83Lambert_CONVERT_ToGrid(latitude[i], longitude[i], output[i].northing, output[i].easting,
                                  convergence, scale);
    }
    benchmark::DoNotOptimize(output.data());
  }
  state.counters["per_point"] = benchmark::Counter(
      kPoints, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["peak_MB"] = PeakMegabytes();
}

// The same calls on the working points in place: what any stage over survey
// records pays before doing anything of its own.
void BM_BareFamilyCallsOnThePoints(benchmark::State& state) {
  const std::vector<SurveyPoint> input = ZoneIPoints();
  std::vector<SurveyPoint> points;
  const auto packed = [](const char* text) { return Angles_PARSE_PackedDMS(text); };
  for (auto _ : state) {
    state.PauseTiming();
    points = input;
    state.ResumeTiming();
    NAD83Lambert_INIT_Constants(packed("41.40000"), packed("40.00000"), packed("39.20000"),
                                packed("122.00000"), 500000, 2000000, 6378137, 0.0818191910428158);
    for (SurveyPoint& p : points) {
      NAD83Lambert_CONVERT_ToGeographic(p.Northing, p.Easting, p.Latitude, p.Longitude,
                                        p.ConvergenceAngle, p.ScaleFactor);
    }
    NAD83Lambert_INIT_Constants(packed("39.50000"), packed("38.20000"), packed("37.40000"),
                                packed("122.00000"), 500000, 2000000, 6378137, 0.0818191910428158);
    for (SurveyPoint& p : points) {
      NAD83Lambert_CONVERT_ToGrid(p.Latitude, p.Longitude, p.Northing, p.Easting,
                                  p.ConvergenceAngle, p.ScaleFactor);
    }
    benchmark::DoNotOptimize(points.data());
  }
  state.counters["per_point"] = benchmark::Counter(
      kPoints, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["peak_MB"] = PeakMegabytes();
}

BENCHMARK(BM_BareFamilyCalls)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BareFamilyCallsOnThePoints)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PipelineZoneToZone)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OnePointOnAFullDatabase)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace marquill
