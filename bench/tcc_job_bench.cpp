// Another program that hands a million points to the coordinate computation job
// waits on the whole job: reading tccin.tmp, converting, writing tccout.tmp.
// 1,000,000 plane points of the shipped California I zone (NAD 83, meters) go
// through an automatic job to geographic coordinates with scale factor and
// convergence.  For comparison the same points go through PROJ's cs2cs
// (Debian proj-bin) from a file to a file; the benchmark skips that run when cs2cs
// is not installed.
//
// Reported: the time of each run and the process's peak resident memory.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "geodesy/tcc_job.h"
#include "model/conversion_settings.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/text_files.h"

extern char** environ;

namespace marquill {
namespace {

constexpr int kPoints = 1000000;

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

void BM_TccJobPlaneToGeographic(benchmark::State& state) {
  JobFolder& folder = Folder();
  SilentMessages messages;
  platform::ScopedMessages useMessages(messages);
  for (auto _ : state) {
    if (!CoordConvert_RUN_TccJob()) state.SkipWithError("the job failed");
    state.PauseTiming();
    ResetConversionSettings();
    state.ResumeTiming();
  }
  (void)folder;
  state.counters["peak_MB"] = PeakMegabytes();
}

// cs2cs started from an argument vector, its standard input and output files.
void BM_Cs2csPlaneToGeographic(benchmark::State& state) {
  JobFolder& folder = Folder();
  const std::string input = folder.File("cs2cs_in.txt");
  const std::string output = folder.File("cs2cs_out.txt");
  std::vector<std::string> arguments = {"cs2cs", "-f", "%.10f", "EPSG:26941", "EPSG:4269"};
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  for (auto _ : state) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t child = 0;
    const int started = posix_spawnp(&child, "cs2cs", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (started != 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
      state.SkipWithError("cs2cs (Debian proj-bin) did not run");
      break;
    }
  }
}

BENCHMARK(BM_TccJobPlaneToGeographic)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Cs2csPlaneToGeographic)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace marquill
