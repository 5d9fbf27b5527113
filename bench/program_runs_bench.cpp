// The program as users start it: each run a whole process, started a few seconds
// after the one before, as a surveyor or another program starts them.  A loop
// inside one warm process hides what start-up leaves behind (the window system's
// libraries, the application object) and what the kernel does for a process's
// first touch of its memory; these runs see both.
//
// 1,000,000 random points of California zone I (NAD 83, meters), each road taken
// in turn with its peer on the same points, and the median of the ratios of each
// pair against its target:
// - the coordinate job (`Marquill "-t||tccin.tmp|tccout.tmp"`) against PROJ's
//   cs2cs from zone I to geographic, at most 0.4;
// - a command-line translation of the control file to a points-and-chains file
//   against the same cs2cs run, at most 0.4;
// - the main window's reprojection of the control file to a project file in
//   zone II, through the real dispatch in a process that makes its application
//   object as the program does, against cs2cs from zone I to zone II, at most 0.6;
// - the main window's KML export of the control file, likewise, against GDAL's
//   ogr2ogr turning a CSV file of the same points into KML, at most 0.25;
// - a command-line filter translation ("Replace") of a project file of 1,000,000
//   points (12 records each) through 20 commands of every kind, against the same
//   file translated without them, the command line's plain translation of a
//   project file (to a points-and-chains file), at most 1.5.
// cs2cs and ogr2ogr come from Debian's proj-bin and gdal-bin; a road whose peer
// is missing is skipped with a note.  Beside each ratio: the page faults and the
// kernel time of both sides.  A machine whose page faults cost several times
// what they cost here (a virtual machine whose host backs each page as it is
// first touched) pays for those, so the goals must hold with them weighed too.
//
// Last, in this process: a coordinate job begun from the command line's entry with
// the upper halves of the vector registers left in use, as the window system's libraries leave
// them, against one begun without; it should keep its speed (at most 1.1 times).

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench_support.h"
#include "formats/kml_document.h"
#include "formats/kml_placemarks.h"
#include "geodesy/pipeline.h"
#include "geodesy/tcc_job.h"
#include "model/conversion_settings.h"
#include "model/kova_format.h"
#include "model/translation_buffer.h"
#include "platform/messages.h"
#include "platform/modal_forms.h"
#include "platform/numbers.h"
#include "platform/qt/form_design.h"
#include "platform/qt/qt_messages.h"
#include "platform/qt/qt_window_fit.h"
#include "platform/text_files.h"
#include "platform/vector_state.h"
#include "shell/batch.h"
#include "shell/catalogue.h"
#include "shell/dispatch.h"

namespace marquill {
namespace {

constexpr int kPoints = 1000000;
constexpr int kTurns = 5;
// Long enough for the kernel to have put the last run's memory to other uses.
constexpr std::chrono::seconds kPause{3};

constexpr const char* kCtl = "KOVA Control Files (*.CTL)";
constexpr const char* kProgram = MARQUILL_PROGRAM;

// A program folder with the shipped database and launch files, and the same
// random points as the coordinate job's request, a control file, cs2cs's input
// and a CSV file for ogr2ogr.
class RunFolder {
 public:
  RunFolder() {
    namespace fs = std::filesystem;
    const fs::path shipped = MARQUILL_SHIPPED_PROGRAM;
    fs::create_directories(File("RKDFiles"));
    for (const char* name : {"zones.ini", "datums.ini", "ellipsoids.ini"}) {
      fs::copy_file(shipped / name, File(name));
    }
    for (const char* name :
         {"CTL_to_PAC_Convert.rkd", "CTL_to_PRJ_Reproject.rkd", "CTL_to_KML_Convert.rkd",
          "PRJ_Replace.rkd", "PRJ_to_PAC_Convert.rkd"}) {
      fs::copy_file(shipped / "RKDFiles" / name, File("RKDFiles/" + std::string(name)));
    }
    ::setenv("MARQUILL_HOME", File("").c_str(), 1);
    ok_ = WritePoints(kPoints, File(kTccInputFile), true);
  }

  // The request, control file and peer inputs of `count` random points around
  // the zone's origin (39.2 N, 122 W), 150 km each way.
  bool WritePoints(int count, const std::string& request, bool everything) const {
    std::mt19937_64 random(20261212);
    std::uniform_real_distribution<double> across(-150000.0, 150000.0), up(0.0, 2000.0);
    std::string job =
        "Bench\r\nBench\r\nAutomatic\r\nPlane\r\nSPC83 - State Plane NAD 83\r\n0401\r\n83\r\n88\r\n"
        "M\r\nM\r\nOrthometric\r\n\r\n";
    std::string cs2cs, csv = "name,x,y,z\n";
    ResetTranslationBuffer();
    OutputHeader.ProjectLine = "PR:BENCH";
    OutputHeader.Reference = {"SPC83", "0401", "NAD 83", "Meters", "NAVD 88", "Meters"};
    if (everything) OutputPoints.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      // Whole millimetres, so that every file holds the same numbers.
      const double northing = std::round((500000.0 + across(random)) * 1000) / 1000;
      const double easting = std::round((2000000.0 + across(random)) * 1000) / 1000;
      const double height = std::round(up(random) * 1000) / 1000;
      const std::string n = platform::FormatFixed(northing, 3);
      const std::string e = platform::FormatFixed(easting, 3);
      const std::string h = platform::FormatFixed(height, 3);
      const std::string name = std::to_string(10000 + i);
      job += name + "," + n + "," + e + "," + h + ",0.010,0.010,0.020\r\n";
      if (!everything) continue;
      cs2cs += e + " " + n + " " + h + "\n";
      csv += name + "," + e + "," + n + "," + h + "\n";
      SurveyPoint& p = OutputPoints[static_cast<std::size_t>(i)];
      p.Name = name;
      p.Northing = northing;
      p.Easting = easting;
      p.Elevation = height;
      p.HorizontalUnits = p.VerticalUnits = "Meters";
      p.HorizontalControl = p.VerticalControl = true;
      p.DescriptionLines = "PD:IRON PIN FOUND";
      p.FeatureCode = "CP";
    }
    platform::SilentMessages silent;
    platform::ScopedMessages use(silent);
    const bool written = platform::WriteFileBytes(request, job) &&
                         (!everything || (platform::WriteFileBytes(File("cs2cs_in.txt"), cs2cs) &&
                                          platform::WriteFileBytes(File("POINTS.csv"), csv) &&
                                          KOVAFiles_WRITE_ControlFile(Input())));
    ResetTranslationBuffer();
    return written;
  }

  // The filter's project file and commands, written when first asked for.
  bool WriteFilterFiles() {
    if (!filterFiles_) {
      platform::SilentMessages silent;
      platform::ScopedMessages use(silent);
      filterFiles_ =
          platform::WriteFileBytes(File("FILTER.PRJ"), bench::FilterBenchProject(kPoints)) &&
          platform::WriteFileBytes(File("FILTER.TRN"), bench::kFilterBenchCommands);
    }
    return *filterFiles_;
  }

  bool Ok() const { return ok_; }
  std::string File(const std::string& name) const { return folder_.File(name); }
  std::string Input() const { return File("SURVEY.CTL"); }

 private:
  bench::TempFolder folder_;
  bool ok_ = false;
  std::optional<bool> filterFiles_;
};

RunFolder& Folder() {
  static RunFolder folder;
  return folder;
}

// A program from the search path, or nothing.
std::string OnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string_view rest = path ? path : "";
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    const std::string candidate = std::string(rest.substr(0, colon)) + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return {};
}

using bench::Median;
using bench::TimeRun;

// Ours and the peer's runs in turn, each after a pause, the outputs removed
// before each; reports both medians and the median ratio against the target,
// with the page faults and kernel time of each side, which weigh more on a
// machine where a fault is dear than on this one.
using Run = std::function<double(bench::RunUsage&)>;
void Compare(benchmark::State& state, const Run& ours, const Run& peer,
             const std::vector<std::string>& outputs, double target, const char* what) {
  std::vector<double> seconds[2], faults[2], kernel[2], ratios;
  for (auto _ : state) {
    for (int side : {0, 1}) {
      for (const std::string& output : outputs) std::filesystem::remove(output);
      std::this_thread::sleep_for(kPause);
      bench::RunUsage usage;
      const double took = (side == 0 ? ours : peer)(usage);
      if (took < 0) {
        state.SkipWithError("a run failed");
        return;
      }
      seconds[side].push_back(took);
      faults[side].push_back(usage.pageFaults);
      kernel[side].push_back(usage.kernelSeconds);
    }
    ratios.push_back(seconds[0].back() / seconds[1].back());
  }
  const double ratio = Median(ratios);
  state.counters["ours_ms"] = Median(seconds[0]) * 1e3;
  state.counters["peer_ms"] = Median(seconds[1]) * 1e3;
  state.counters["ours_faults"] = Median(faults[0]);
  state.counters["peer_faults"] = Median(faults[1]);
  state.counters["ours_kernel_ms"] = Median(kernel[0]) * 1e3;
  state.counters["peer_kernel_ms"] = Median(kernel[1]) * 1e3;
  state.counters["ratio"] = ratio;
  std::printf(
      "%s: %.2f (target at most %.2f: %s); ours %.0f ms, %.0f page faults, %.0f ms in the "
      "kernel; peer %.0f ms, %.0f page faults, %.0f ms in the kernel\n",
      what, ratio, target, ratio <= target ? "met" : "NOT met", Median(seconds[0]) * 1e3,
      Median(faults[0]), Median(kernel[0]) * 1e3, Median(seconds[1]) * 1e3, Median(faults[1]),
      Median(kernel[1]) * 1e3);
}

// The folder and a peer program from the search path; false, with the benchmark
// skipped, where either is missing.
bool Ready(benchmark::State& state, const RunFolder& folder, const std::string& peer,
           const char* package) {
  if (!folder.Ok()) state.SkipWithError("no input");
  if (folder.Ok() && peer.empty())
    state.SkipWithError((std::string(package) + " is not installed").c_str());
  return folder.Ok() && !peer.empty();
}

// cs2cs from zone I to `to` on the points, one whole run.
double RunCs2cs(const RunFolder& folder, const std::string& cs2cs, const char* to,
                bench::RunUsage& usage) {
  return TimeRun({cs2cs, "-f", "%.10f", "EPSG:26941", to}, folder.File("cs2cs_in.txt"),
                 folder.File("cs2cs_out.txt"), &usage);
}

void BM_CoordinateJobAgainstCs2cs(benchmark::State& state) {
  RunFolder& folder = Folder();
  const std::string cs2cs = OnPath("cs2cs");
  if (!Ready(state, folder, cs2cs, "cs2cs (Debian proj-bin)")) return;
  Compare(
      state,
      [](bench::RunUsage& usage) {
        return TimeRun({kProgram, "-t||tccin.tmp|tccout.tmp"}, "/dev/null", "/dev/null", &usage);
      },
      [&](bench::RunUsage& usage) { return RunCs2cs(folder, cs2cs, "EPSG:4269", usage); },
      {folder.File(kTccOutputFile), folder.File("cs2cs_out.txt")}, 0.4, "coordinate job / cs2cs");
}

void BM_BatchControlToPointsAndChainsAgainstCs2cs(benchmark::State& state) {
  RunFolder& folder = Folder();
  const std::string cs2cs = OnPath("cs2cs");
  if (!Ready(state, folder, cs2cs, "cs2cs (Debian proj-bin)")) return;
  const std::string output = folder.File("SURVEY.PAC");
  Compare(
      state,
      [&](bench::RunUsage& usage) {
        return TimeRun({kProgram, "-t|CTL_to_PAC_Convert|" + folder.Input() + "|" + output},
                       "/dev/null", "/dev/null", &usage);
      },
      [&](bench::RunUsage& usage) { return RunCs2cs(folder, cs2cs, "EPSG:4269", usage); },
      {output, folder.File("cs2cs_out.txt")}, 0.4, "batch CTL to PAC / cs2cs");
}

// The window's roads run in a process of their own: this program again, told
// which road to take.
std::vector<std::string> WindowRun(const char* road) {
  return {std::filesystem::read_symlink("/proc/self/exe").string(), "--window-road", road};
}

void BM_WindowReprojectionAgainstCs2cs(benchmark::State& state) {
  RunFolder& folder = Folder();
  const std::string cs2cs = OnPath("cs2cs");
  if (!Ready(state, folder, cs2cs, "cs2cs (Debian proj-bin)")) return;
  Compare(
      state,
      [](bench::RunUsage& usage) {
        return TimeRun(WindowRun("reproject"), "/dev/null", "/dev/null", &usage);
      },
      [&](bench::RunUsage& usage) { return RunCs2cs(folder, cs2cs, "EPSG:26942", usage); },
      {folder.File("SURVEY.PRJ"), folder.File("cs2cs_out.txt")}, 0.6,
      "window reprojection CTL to PRJ / cs2cs");
}

void BM_WindowKmlExportAgainstOgr2ogr(benchmark::State& state) {
  RunFolder& folder = Folder();
  const std::string ogr2ogr = OnPath("ogr2ogr");
  if (!Ready(state, folder, ogr2ogr, "ogr2ogr (Debian gdal-bin)")) return;
  const std::string theirs = folder.File("POINTS.kml");
  Compare(
      state,
      [](bench::RunUsage& usage) {
        return TimeRun(WindowRun("kml"), "/dev/null", "/dev/null", &usage);
      },
      [&](bench::RunUsage& usage) {
        return TimeRun({ogr2ogr, "-f", "KML", theirs, folder.File("POINTS.csv"), "-oo",
                        "X_POSSIBLE_NAMES=x", "-oo", "Y_POSSIBLE_NAMES=y", "-oo",
                        "Z_POSSIBLE_NAMES=z", "-s_srs", "EPSG:26941", "-t_srs", "EPSG:4326"},
                       "/dev/null", "/dev/null", &usage);
      },
      // ogr2ogr opens an existing KML file to add to it.
      {folder.File("SURVEY.KML"), theirs}, 0.25, "window KML export / ogr2ogr");
}

void BM_FilterAgainstPlainTranslation(benchmark::State& state) {
  RunFolder& folder = Folder();
  if (!folder.Ok() || !folder.WriteFilterFiles()) {
    state.SkipWithError("no input");
    return;
  }
  const std::string input = folder.File("FILTER.PRJ");
  const std::string filtered = folder.File("FILTERED.PRJ");
  const std::string plain = folder.File("PLAIN.PAC");
  Compare(
      state,
      [&](bench::RunUsage& usage) {
        return TimeRun({kProgram, "-t|PRJ_Replace|" + input + "|" + filtered + "|" +
                                      folder.File("FILTER.TRN")},
                       "/dev/null", "/dev/null", &usage);
      },
      [&](bench::RunUsage& usage) {
        return TimeRun({kProgram, "-t|PRJ_to_PAC_Convert|" + input + "|" + plain}, "/dev/null",
                       "/dev/null", &usage);
      },
      {filtered, plain}, 1.5, "filtered translation / plain translation");
}

// What the window system's libraries do before they return: one 256-bit
// instruction and no `vzeroupper`.
void LeaveUpperHalvesInUse() {
#if defined(__x86_64__) || defined(__i386__)
  if (!platform::UpperVectorStateInUse().has_value()) return;
  static const double values[4] = {1, 2, 3, 4};
  asm volatile("vmovupd %0, %%ymm15" ::"m"(values) : "xmm15");
#endif
}

// The job on 200,000 points begun from either state, in turn.
void BM_JobBegunWithUpperHalvesInUse(benchmark::State& state) {
  RunFolder& folder = Folder();
  if (!folder.Ok() || !platform::UpperVectorStateInUse().has_value()) {
    state.SkipWithError("this processor has no upper halves to leave in use");
    return;
  }
  const std::string home = folder.File("state");
  std::filesystem::create_directories(home);
  for (const char* name : {"zones.ini", "datums.ini", "ellipsoids.ini"}) {
    std::filesystem::copy_file(folder.File(name), home + "/" + name,
                               std::filesystem::copy_options::overwrite_existing);
  }
  ::setenv("MARQUILL_HOME", home.c_str(), 1);
  if (!folder.WritePoints(200000, home + "/" + kTccInputFile, false)) {
    state.SkipWithError("no request");
    return;
  }
  platform::SilentMessages silent;
  platform::ScopedMessages use(silent);
  std::vector<double> clean, untidy;
  for (auto _ : state) {
    for (bool leave : {false, true}) {
      if (leave) LeaveUpperHalvesInUse();
      const auto start = std::chrono::steady_clock::now();
      const bool ran = Translate_RUN_Batch("", kTccInputFile, kTccOutputFile, "");
      (leave ? untidy : clean)
          .push_back(
              std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      ResetConversionSettings();
      if (!ran) state.SkipWithError("the job failed");
    }
  }
  ::setenv("MARQUILL_HOME", folder.File("").c_str(), 1);
  const double ratio = Median(untidy) / Median(clean);
  state.counters["ratio"] = ratio;
  std::printf("job begun with the upper halves in use / without: %.2f (target at most 1.10: %s)\n",
              ratio, ratio <= 1.10 ? "met" : "NOT met");
}

BENCHMARK(BM_CoordinateJobAgainstCs2cs)
    ->Iterations(kTurns)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BatchControlToPointsAndChainsAgainstCs2cs)
    ->Iterations(kTurns)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowReprojectionAgainstCs2cs)
    ->Iterations(kTurns)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowKmlExportAgainstOgr2ogr)
    ->Iterations(kTurns)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterAgainstPlainTranslation)
    ->Iterations(kTurns)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JobBegunWithUpperHalvesInUse)
    ->Iterations(9)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The window's roads, as the dialogs' OK runs them.
platform::FormAnswer ConvertToZoneII(const platform::FormFields&) {
  std::string geoidModel;
  ConversionSettings.OutputReference = {"SPC83", "0402", "NAD 83", "Meters", "NAVD 88", "Meters"};
  ConversionSettings.ConversionAccepted = CoordConvert_CONVERT_Points(
      "SPC83", "SPC83", "0401", "0402", "NAD 83", "NAD 83", "Meters", "Meters", "NAVD 88",
      "NAVD 88", "Meters", "Meters", false, false, false, false, false, geoidModel);
  return {ConversionSettings.ConversionAccepted, {}};
}

platform::FormAnswer ExportKml(const platform::FormFields& fields) {
  KMLDialogAccepted = KML_WRITE_File(fields.at(kKMLOutFilePathField), false, "", kKmlAbsolute, true,
                                     true, false, false, "");
  return {KMLDialogAccepted, {}};
}

// One road in a process started as the program starts: its application object
// and services first.  The program folder is the caller's (MARQUILL_HOME).
int RunWindowRoad(int argc, char** argv) {
  const std::string road = argv[2];
  QApplication application(argc, argv);
  platform::qt::InstallDesignFont();
  platform::qt::InstallQtPlatform();
  platform::qt::InstallWindowFitting();
  const std::string folder = std::getenv("MARQUILL_HOME");
  platform::ScriptedForms forms;
  platform::ScopedModalForms useForms(forms);
  TranslateRequest request{kCtl, "", "", folder + "/SURVEY.CTL", "", ""};
  if (road == "reproject") {
    forms.Queue("frmCoordinateConversion", ConvertToZoneII);
    request.OutputType = "KOVA Project Files (*.PRJ)";
    request.Action = "Convert Coordinates";
    request.Output = folder + "/SURVEY.PRJ";
  } else {
    forms.Queue(kKMLOutForm, ExportKml);
    request.OutputType = kKMLOutputType;
    request.Action = "Convert File Format";
    request.Output = folder + "/SURVEY.KML";
  }
  if (!Translate_LOAD_Catalogue()) return 1;
  bench::QuietWindow window;
  return Translate_RUN_Dispatch(request, window, {}) ? 0 : 1;
}

}  // namespace
}  // namespace marquill

int main(int argc, char** argv) {
  // Runs of the window's roads have no display to show.
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  if (argc == 3 && std::string(argv[1]) == "--window-road") {
    return marquill::RunWindowRoad(argc, argv);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
