// Another program that hands a million points to the coordinate computation job
// waits on the whole job: reading tccin.tmp, converting, writing tccout.tmp.
// 1,000,000 plane points of the shipped California I zone (NAD 83, meters) go
// through an automatic job to geographic coordinates with scale factor and
// convergence.  For comparison the same points go through PROJ's cs2cs
// (Debian proj-bin) from a file to a file; the benchmark skips that run when cs2cs
// is not installed.  The two take turns, so that a busy machine slows both alike,
// and their medians are compared.
//
// Reported: the time of each, the process's peak resident memory, and the job's
// time against cs2cs's, which should be at most 0.5.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_support.h"
#include "geodesy/tcc_job.h"
#include "model/conversion_settings.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/text_files.h"

namespace marquill {
namespace {

constexpr int kPoints = 1000000;
constexpr int kTurns = 5;
constexpr double kTarget = 0.5;

using platform::SilentMessages;

// California I as the program ships it.
constexpr const char* kZones =
    "[SPC83 - State Plane NAD 83~0401 - California I]\r\n"
    "Full Name=California I, State Plane Coordinate System of 1983\r\n"
    "Horizontal Datum=NAD 83\r\nComputational Ellipsoid=\r\nVertical Datum=NAVD 88\r\n"
    "Projection=Lambert Conformal Conic - Two Parallels\r\nShow In=1\r\nShow Out=1\r\n"
    "Central Latitude=39.200000000\r\nCentral Longitude=122.000000000\r\n"
    "False Northing=500000\r\nFalse Easting=2000000\r\n"
    "Northern Parallel=41.400000000\r\nSouthern Parallel=40.000000000\r\n"
    "Positive Latitude Direction=N\r\nPositive Longitude Direction=W\r\n"
    "Linear Units=Meters\r\n";
constexpr const char* kDatums =
    "[NAD 83]\r\nType=Horizontal\r\nEllipsoid=GRS 80\r\n[NAVD 88]\r\nType=Vertical\r\n";
constexpr const char* kEllipsoids =
    "[GRS 80]\r\nSemimajor Axis=6378137\r\nEccentricity=0.0818191910428158\r\n";

// The database and the two requests in a folder of their own, named as the
// program folder for the run.
class JobFolder {
 public:
  JobFolder() {
    folder_ = std::filesystem::temp_directory_path() /
              ("marquill_tcc_job_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    platform::WriteFileBytes(File("zones.ini"), kZones);
    platform::WriteFileBytes(File("datums.ini"), kDatums);
    platform::WriteFileBytes(File("ellipsoids.ini"), kEllipsoids);
    ::setenv("MARQUILL_HOME", folder_.c_str(), 1);

    // Points on a 1,000 by 1,000 grid of 150 m around the zone's origin.
    std::string request =
        "Bench\r\nBench\r\nAutomatic\r\nPlane\r\nSPC83 - State Plane NAD 83\r\n0401\r\n83\r\n88\r\n"
        "M\r\nM\r\nOrthometric\r\n\r\n";
    std::string points;  // cs2cs takes easting, northing and height
    for (int i = 0; i < kPoints; ++i) {
      const std::string northing = platform::FormatFixed(425000.0 + (i / 1000) * 150.0, 3);
      const std::string easting = platform::FormatFixed(1925000.0 + (i % 1000) * 150.0, 3);
      request +=
          std::to_string(i) + "," + northing + "," + easting + ",100.000,0.010,0.010,0.020\r\n";
      points += easting + " " + northing + " 100.000\n";
    }
    platform::WriteFileBytes(File(kTccInputFile), request);
    platform::WriteFileBytes(File("cs2cs_in.txt"), points);
  }
  ~JobFolder() { std::filesystem::remove_all(folder_); }

  std::string File(const char* name) const { return (folder_ / name).string(); }

 private:
  std::filesystem::path folder_;
};

double PeakMegabytes() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

JobFolder& Folder() {
  static JobFolder folder;
  return folder;
}

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

using bench::Median;

// The job in this process, timed; false when it failed.  What the job leaves
// behind is freed outside the time, as a process of its own would leave it.
bool RunJob(std::vector<double>& times) {
  SilentMessages messages;
  platform::ScopedMessages useMessages(messages);
  const auto start = std::chrono::steady_clock::now();
  const bool ran = CoordConvert_RUN_TccJob();
  times.push_back(Seconds(start));
  ResetConversionSettings();
  return ran;
}

// cs2cs started from an argument vector, its standard input and output files;
// false when it could not be run.
bool RunCs2cs(const JobFolder& folder) {
  return bench::TimeRun({"cs2cs", "-f", "%.10f", "EPSG:26941", "EPSG:4269"},
                        folder.File("cs2cs_in.txt"), folder.File("cs2cs_out.txt")) >= 0;
}

void BM_TccJobAgainstCs2cs(benchmark::State& state) {
  JobFolder& folder = Folder();
  std::vector<double> job, cs2cs;
  bool cs2csRan = true;
  for (auto _ : state) {
    if (!RunJob(job)) state.SkipWithError("the job failed");
    if (!cs2csRan) continue;
    const auto start = std::chrono::steady_clock::now();
    cs2csRan = RunCs2cs(folder);
    cs2cs.push_back(Seconds(start));
  }
  state.counters["job_ms"] = Median(job) * 1e3;
  state.counters["peak_MB"] = PeakMegabytes();
  if (!cs2csRan) {
    std::printf("cs2cs (Debian proj-bin) did not run: no comparison\n");
    return;
  }
  const double ratio = Median(job) / Median(cs2cs);
  state.counters["cs2cs_ms"] = Median(cs2cs) * 1e3;
  std::printf("coordinate job / cs2cs: %.2f (target at most %.1f: %s)\n", ratio, kTarget,
              ratio <= kTarget ? "met" : "NOT met");
}

BENCHMARK(BM_TccJobAgainstCs2cs)->Unit(benchmark::kMillisecond)->Iterations(kTurns);

}  // namespace
}  // namespace marquill
