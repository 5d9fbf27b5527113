// The conversion dialog fills its coordinate-system and zone lists from zones.ini
// each time the user picks a system, and the editors rewrite the file on every
// save; a national database holds a couple of thousand zones.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "csdb/zone_db.h"
#include "model/pick_lists.h"
#include "model/profiles.h"
#include "platform/text_files.h"

namespace {

using namespace marquill;

constexpr int kSystems = 40;
constexpr int kZonesPerSystem = 50;

std::string SystemName(int s) { return "S" + std::to_string(100 + s) + " - Coordinate System"; }

std::string g_folder;

void RemoveFolder() {
  std::error_code ec;
  std::filesystem::remove_all(g_folder, ec);
}

// A program folder with a zones.ini of 2,000 fully described zones, for the life
// of the program.
const std::string& ProgramFolderWithZones() {
  static const std::string folder = [] {
    std::string path = (std::filesystem::temp_directory_path() / "marquill-bench-XXXXXX").string();
    if (::mkdtemp(path.data()) == nullptr) std::abort();
    g_folder = path;
    std::atexit(RemoveFolder);
    std::vector<std::string> lines;
    for (int s = 0; s < kSystems; ++s) {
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
    ::setenv("MARQUILL_HOME", path.c_str(), 1);
    return path;
  }();
  return folder;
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

}  // namespace
