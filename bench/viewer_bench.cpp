// The viewer re-lays a whole survey file when the user switches between the list
// and record layouts, and Replace All runs over the whole text; a large project
// file holds some 50,000 points.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/rich_text_box.h"
#include "shell/find_replace.h"
#include "shell/record_list_views.h"

namespace {

using namespace marquill;

constexpr int kPoints = 50000;

// A points-and-chains file: the points, then one chain through all of them.
const std::vector<std::string>& ListLines() {
  static const std::vector<std::string> lines = [] {
    std::vector<std::string> list = {"PR:Benchmark", "AC:PR", "CS:SPC", "ZN:0401", "UL:F"};
    for (int i = 0; i < kPoints; ++i) {
      const std::string n = std::to_string(1000 + i);
      const std::string point[] = {"AC:PD",
                                   "PN:" + n,
                                   "YY:2045123.4567",
                                   "XX:6012345.6789",
                                   "ZZ:152.3400",
                                   "PD:IRON PIN FOUND",
                                   "FE:IP"};
      list.insert(list.end(), std::begin(point), std::end(point));
    }
    list.push_back("BG:BEGIN CHAIN LIST");
    list.push_back("AC:CH");
    std::string points;
    for (int i = 0; i < kPoints; ++i) {
      const std::string n = std::to_string(1000 + i);
      if (points.size() + n.size() + 1 > 77) {
        list.push_back("PL:" + points);
        points.clear();
      }
      if (!points.empty()) points += ',';
      points += n;
    }
    list.push_back("PL:" + points);
    list.push_back("EG:END CHAIN LIST");
    return list;
  }();
  return lines;
}

void BM_RecordLayout(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(KOVAFileRoutines_BUILD_RecordLayout(ListLines()));
  }
}
BENCHMARK(BM_RecordLayout)->Unit(benchmark::kMillisecond);

void BM_ListLayout(benchmark::State& state) {
  const std::vector<std::string> records = KOVAFileRoutines_BUILD_RecordLayout(ListLines());
  for (auto _ : state) benchmark::DoNotOptimize(KOVAFileRoutines_BUILD_ListLayout(records));
}
BENCHMARK(BM_ListLayout)->Unit(benchmark::kMillisecond);

void BM_ReplaceAll(benchmark::State& state) {
  std::string text;
  for (const std::string& line : ListLines()) text += line + "\n";
  for (auto _ : state) {
    platform::MemoryRichTextBox box(text);
    benchmark::DoNotOptimize(FindReplace_REPLACE_All(box, "FE:FN", "fe:ip", false, true));
  }
}
BENCHMARK(BM_ReplaceAll)->Unit(benchmark::kMillisecond);

}  // namespace
