// The conversion dialog fills its coordinate-system and zone lists from zones.ini
// each time the user picks a system, and the editors rewrite the file on every
// save; a national database holds a couple of thousand zones.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "csdb/datum_editor.h"
#include "csdb/zone_db.h"
#include "csdb/zone_editor.h"
#include "model/pick_lists.h"
#include "model/profiles.h"
#include "platform/messages.h"
#include "platform/text_files.h"

namespace {

using namespace marquill;

constexpr int kSystems = 40;
constexpr int kZonesPerSystem = 50;

std::string SystemName(int s) {
  return "S" + std::to_string(100 + s) + " - Coordinate System";
}

std::vector<std::string> g_folders;

void RemoveFolders() {
  std::error_code ec;
  for (const std::string& folder : g_folders) std::filesystem::remove_all(folder, ec);
}

// A datums.ini of `count` datums, every one leading to the ten before it, and an
// ellipsoids.ini of a few dozen; "NAD 83" stands last.
void WriteDatumsAndEllipsoids(const std::string& path, int count) {
  std::vector<std::string> ellipsoids;
  for (int e = 0; e < 40; ++e) {
    ellipsoids.push_back("[E" + std::to_string(e) + "]");
    for (const char* entry :
         {"Full Name=An ellipsoid", "Semimajor Axis=6378137", "Semiminor Axis=6356752.31414036",
          "Flattening=0.00335281068118232", "Eccentricity=0.0818191910428158", "Show=1"}) {
      ellipsoids.emplace_back(entry);
    }
  }
  if (!platform::WriteTextLines(path + "/ellipsoids.ini", ellipsoids)) std::abort();
  std::vector<std::string> datums;
  for (int d = 0; d < count; ++d) {
    const std::string name = d == count - 1 ? "NAD 83" : "D" + std::to_string(d);
    datums.push_back("[" + name + "]");
    for (const char* entry :
         {"Full Name=A datum", "Type=3D", "Ellipsoid=E1", "Show In=1", "Show Out=1"}) {
      datums.emplace_back(entry);
    }
    for (int t = std::max(0, d - 10); t < d; ++t) {
      datums.push_back("D" + std::to_string(t) + "=GEOID09 NAD 83 to NAVD 88");
    }
    datums.emplace_back();
  }
  if (!platform::WriteTextLines(path + "/datums.ini", datums)) std::abort();
}

// A program folder with a zones.ini of `systems` times 50 fully described zones
// and a datums.ini of `systems` times 5 datums, made once for the life of the
// program; the folder becomes the program folder.
const std::string& ProgramFolderWithZones(int systems = kSystems) {
  static std::map<int, std::string> folders;
  auto found = folders.find(systems);
  if (found == folders.end()) {
    std::string path = (std::filesystem::temp_directory_path() / "marquill-bench-XXXXXX").string();
    if (::mkdtemp(path.data()) == nullptr) std::abort();
    if (g_folders.empty()) std::atexit(RemoveFolders);
    g_folders.push_back(path);
    std::vector<std::string> lines;
    for (int s = 0; s < systems; ++s) {
      for (int z = 0; z < kZonesPerSystem; ++z) {
        lines.push_back("[" + SystemName(s) + "~" + std::to_string(1000 + z) + " - Zone " +
                        std::to_string(z) + "]");
        for (const char* entry :
             {"Full Name=A zone of the national database", "Horizontal Datum=NAD 83",
              "Computational Ellipsoid=", "Vertical Datum=NAVD 88",
              "Projection=Lambert Conformal Conic - Two Parallels", "Show In=1", "Show Out=1",
              "Central Latitude=43.400000000", "Central Longitude=120.300000000",
              "False Northing=0", "False Easting=2500000", "Northern Parallel=46.000000000",
              "Southern Parallel=44.200000000", "Positive Latitude Direction=N",
              "Positive Longitude Direction=W", "Linear Units=Meters"}) {
          lines.emplace_back(entry);
        }
        lines.emplace_back();
      }
    }
    if (!platform::WriteTextLines(path + "/zones.ini", lines)) std::abort();
    WriteDatumsAndEllipsoids(path, systems * 5);
    found = folders.emplace(systems, path).first;
  }
  ::setenv("MARQUILL_HOME", found->second.c_str(), 1);
  return found->second;
}

void BM_LoadCoordinateSystems(benchmark::State& state) {
  ProgramFolderWithZones();
  platform::MemoryPickList list(/*sorted=*/true);
  for (auto _ : state) benchmark::DoNotOptimize(LOAD_CS_ComboBoxList(list));
}
BENCHMARK(BM_LoadCoordinateSystems)->Unit(benchmark::kMillisecond);

void BM_LoadZonesOfOneSystem(benchmark::State& state) {
  ProgramFolderWithZones();
  platform::MemoryPickList list(/*sorted=*/true);
  const std::string system = SystemName(kSystems - 1);
  for (auto _ : state) benchmark::DoNotOptimize(LOAD_Zones_ComboBoxList(list, true, system));
}
BENCHMARK(BM_LoadZonesOfOneSystem)->Unit(benchmark::kMillisecond);

void BM_SaveOneZone(benchmark::State& state) {
  ProgramFolderWithZones();
  const std::string section = Zones_MAKE_SectionName(SystemName(20), "1025 - Zone 25");
  ZoneRecord zone = Zones_READ_Zone(section);
  for (auto _ : state) benchmark::DoNotOptimize(Zones_WRITE_Zone(section, zone));
}
BENCHMARK(BM_SaveOneZone)->Unit(benchmark::kMillisecond);

// Messages answered as the user would, Yes to "Save Zone Changes?".
class YesMessages : public platform::MessageService {
 public:
  platform::Answer Show(const platform::MessageBoxRequest&) override {
    return platform::Answer::Yes;
  }
  std::optional<std::string> Input(const platform::InputBoxRequest&) override { return {}; }
};

// Choosing a zone in the zone editor: the record frame resets and loads the zone.
void BM_ZoneEditorChooseZone(benchmark::State& state) {
  ProgramFolderWithZones(static_cast<int>(state.range(0)));
  MemoryZoneEditor bench;
  bench.editor.Form_Load();
  bench.cs.SetText(SystemName(20));
  for (auto _ : state) {
    bench.zones.SetText("1025 - Zone 25");
    benchmark::DoNotOptimize(bench.p2.lat.Text());
  }
}
BENCHMARK(BM_ZoneEditorChooseZone)
    ->Arg(kSystems)
    ->Arg(kSystems * 10)
    ->Unit(benchmark::kMillisecond);

// Saving a changed zone: the checks, the existence test over the file's sections
// and the rewrite of the file.
void BM_ZoneEditorSaveZone(benchmark::State& state) {
  ProgramFolderWithZones(static_cast<int>(state.range(0)));
  YesMessages yes;
  platform::ScopedMessages use(yes);
  MemoryZoneEditor bench;
  bench.editor.Form_Load();
  bench.cs.SetText(SystemName(20));
  bench.zones.SetText("1025 - Zone 25");
  for (auto _ : state) {
    bench.fullName.SetText(bench.fullName.Text() == "A" ? "B" : "A");
    if (!bench.editor.SAVE_Zone()) state.SkipWithError("save refused");
  }
}
BENCHMARK(BM_ZoneEditorSaveZone)->Arg(kSystems)->Arg(kSystems * 10)->Unit(benchmark::kMillisecond);

// Choosing "NAD 83" in the datum editor: reset, the record, its transformations
// over every datum name.
void BM_DatumEditorLoadNad83(benchmark::State& state) {
  ProgramFolderWithZones(static_cast<int>(state.range(0)));
  platform::MemoryPickList datums{true}, type, ellipsoid{true}, transDatum, transMethod;
  platform::MemoryTextBox shortName, fullName;
  platform::MemoryCheckBox showIn, showOut;
  MemoryEditorView view;
  DatumEditor editor{
      {datums, shortName, fullName, type, ellipsoid, showIn, showOut, transDatum, transMethod},
      view};
  editor.Form_Load();
  for (auto _ : state) {
    datums.SetText("NAD 83");
    benchmark::DoNotOptimize(editor.Rows.size());
  }
}
BENCHMARK(BM_DatumEditorLoadNad83)
    ->Arg(kSystems)
    ->Arg(kSystems * 10)
    ->Unit(benchmark::kMillisecond);

}  // namespace
