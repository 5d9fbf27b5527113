// A surveyor with a few million points runs out of memory before time: what a
// translation holds at its peak, per point, beside how long it takes.  A control
// file of 1,000,000 points in California zone I goes through three roads on the
// shipped database: the main window's reprojection to a project file in zone II,
// the main window's KML export, and a command-line translation to a
// points-and-chains file.  The dialogs answer as a user who confirms them would.
//
// Reported per road: the time, and the peak resident memory beyond what the
// process held before, per point, against the most a road may take: about one
// point list and the reader's buffers.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "bench_support.h"
#include "formats/kml_document.h"
#include "formats/kml_placemarks.h"
#include "geodesy/pipeline.h"
#include "model/conversion_settings.h"
#include "model/kova_format.h"
#include "model/translation_buffer.h"
#include "platform/messages.h"
#include "platform/modal_forms.h"
#include "platform/numbers.h"
#include "platform/text_files.h"
#include "shell/batch.h"
#include "shell/catalogue.h"
#include "shell/dispatch.h"

namespace marquill {
namespace {

constexpr int kPoints = 1000000;
constexpr double kMostBytesPerPoint = 700;

constexpr const char* kCtl = "KOVA Control Files (*.CTL)";

// A program folder of its own with the shipped database and launch files, and
// the control file to translate.
class ProgramFolder {
 public:
  ProgramFolder() {
    namespace fs = std::filesystem;
    const fs::path shipped = MARQUILL_SHIPPED_PROGRAM;
    fs::create_directories(folder_.File("RKDFiles"));
    for (const char* name : {"zones.ini", "datums.ini", "ellipsoids.ini"}) {
      fs::copy_file(shipped / name, folder_.File(name));
    }
    for (const char* name :
         {"CTL_to_PRJ_Reproject.rkd", "CTL_to_KML_Convert.rkd", "CTL_to_PAC_Convert.rkd"}) {
      fs::copy_file(shipped / "RKDFiles" / name, folder_.File("RKDFiles/" + std::string(name)));
    }
    ::setenv("MARQUILL_HOME", folder_.File("").c_str(), 1);
    ok_ = Translate_LOAD_Catalogue() && WriteControlFile();
  }
  ~ProgramFolder() {
    ResetTranslationBuffer();
    ResetCatalogue();
  }

  bool Ok() const { return ok_; }
  std::string File(const std::string& name) const { return folder_.File(name); }
  std::string Input() const { return folder_.File("SURVEY.CTL"); }

 private:
  // Points on a 1,000 by 1,000 grid of 15 m around the zone's origin, in feet.
  bool WriteControlFile() {
    ResetTranslationBuffer();
    OutputHeader.ProjectLine = "PR:BENCH";
    OutputHeader.Reference = {"SPC83", "0401", "NAD 83", "U.S. Survey Feet", "NAVD 88",
                              "U.S. Survey Feet"};
    OutputPoints.resize(kPoints);
    for (int i = 0; i < kPoints; ++i) {
      SurveyPoint& p = OutputPoints[static_cast<std::size_t>(i)];
      p.Name = std::to_string(10000 + i);
      p.Northing = 1640416.667 - 24606.0 + (i / 1000) * 49.2;
      p.Easting = 6561666.667 - 24606.0 + (i % 1000) * 49.2;
      p.Elevation = 328.0 + (i % 1000) * 0.0137;
      p.HorizontalUnits = "U.S. Survey Feet";
      p.VerticalUnits = "U.S. Survey Feet";
      p.HorizontalControl = p.VerticalControl = true;
      p.DescriptionLines = "PD:IRON PIN FOUND";
      p.FeatureCode = "CP";
    }
    const bool written = KOVAFiles_WRITE_ControlFile(Input());
    ResetTranslationBuffer();
    return written;
  }

  bench::TempFolder folder_;
  bool ok_ = false;
};

ProgramFolder& Folder() {
  static ProgramFolder folder;
  return folder;
}

// What the conversion dialog's OK does for zone I to zone II.
platform::FormAnswer ConvertToZoneII(const platform::FormFields&) {
  std::string geoidModel;
  ConversionSettings.OutputReference = {"SPC83", "0402", "NAD 83", "U.S. Survey Feet", "NAVD 88",
                                        "U.S. Survey Feet"};
  ConversionSettings.ConversionAccepted = CoordConvert_CONVERT_Points(
      "SPC83", "SPC83", "0401", "0402", "NAD 83", "NAD 83", "U.S. Survey Feet",
      "U.S. Survey Feet", "NAVD 88", "NAVD 88", "U.S. Survey Feet", "U.S. Survey Feet", false,
      false, false, false, false, geoidModel);
  return {ConversionSettings.ConversionAccepted, {}};
}

// What the KML dialog's OK does with elevations and attributes ticked.
platform::FormAnswer ExportKml(const platform::FormFields& fields) {
  KMLDialogAccepted = KML_WRITE_File(fields.at(kKMLOutFilePathField), false, "", kKmlAbsolute,
                                     true, true, false, false, "");
  return {KMLDialogAccepted, {}};
}

// One road per iteration, from an empty buffer; `run` is true when it wrote.
template <class Road>
void MeasureRoad(benchmark::State& state, Road run) {
  ProgramFolder& folder = Folder();
  if (!folder.Ok()) {
    state.SkipWithError("no program folder or control file");
    return;
  }
  platform::SilentMessages silent;
  platform::ScopedMessages useMessages(silent);
  double most = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ResetTranslationBuffer();
    ResetConversionSettings();
    bench::PeakMemory peak;
    peak.Start();
    state.ResumeTiming();
    if (!run(folder)) {
      state.SkipWithError("the translation failed");
      break;
    }
    state.PauseTiming();
    most = std::max(most, peak.Bytes() / kPoints);
    state.ResumeTiming();
  }
  ResetTranslationBuffer();
  ResetConversionSettings();
  state.counters["B_per_point"] = most;
  state.SetLabel(platform::FormatFixed(most, 0) + " B a point at the peak, target " +
                 platform::FormatFixed(kMostBytesPerPoint, 0) +
                 (most <= kMostBytesPerPoint ? ": met" : ": NOT met"));
}

void BM_MainWindowReprojectionToProjectFile(benchmark::State& state) {
  MeasureRoad(state, [](const ProgramFolder& folder) {
    platform::ScriptedForms forms;
    platform::ScopedModalForms useForms(forms);
    forms.Queue("frmCoordinateConversion", ConvertToZoneII);
    bench::QuietWindow window;
    const TranslateRequest request{kCtl,           "KOVA Project Files (*.PRJ)",
                                   "Convert Coordinates", folder.Input(),
                                   folder.File("SURVEY.PRJ"), ""};
    return Translate_RUN_Dispatch(request, window, {});
  });
}

void BM_MainWindowKmlExport(benchmark::State& state) {
  MeasureRoad(state, [](const ProgramFolder& folder) {
    platform::ScriptedForms forms;
    platform::ScopedModalForms useForms(forms);
    forms.Queue(kKMLOutForm, ExportKml);
    bench::QuietWindow window;
    const TranslateRequest request{kCtl, kKMLOutputType, "Convert File Format", folder.Input(),
                                   folder.File("SURVEY.KML"), ""};
    return Translate_RUN_Dispatch(request, window, {});
  });
}

void BM_BatchToPointsAndChains(benchmark::State& state) {
  MeasureRoad(state, [](const ProgramFolder& folder) {
    const std::string output = folder.File("SURVEY.PAC");
    std::filesystem::remove(output);
    Translate_RUN_Batch(folder.File("RKDFiles/CTL_to_PAC_Convert.rkd"), folder.Input(), output,
                        "");
    return std::filesystem::exists(output);
  });
}

BENCHMARK(BM_MainWindowReprojectionToProjectFile)
    ->Iterations(2)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainWindowKmlExport)->Iterations(2)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BatchToPointsAndChains)->Iterations(2)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace marquill
