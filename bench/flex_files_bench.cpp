// A user-defined ASCII import and export waits on the file: 1,000,000 comma lines
// of Point ID, Northing, Easting, Orthometric Height, Feature Code and Point
// Description, without reprojection.  Each is measured beside a plain C++ baseline
// over the same file in the same run: the import against splitting the lines and
// parsing with std::from_chars into plain records, the export against
// std::to_chars into the same lines written through a temporary file.  The import
// holds one copy of the file and views into it.

#include <benchmark/benchmark.h>
#include <stdio.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "flex/flex_export.h"
#include "flex/flex_import.h"
#include "model/translation_buffer.h"
#include "platform/messages.h"
#include "platform/text_files.h"

namespace marquill::flex {
namespace {

// Times four ways of moving the same million survey lines: the flex import and export, and a
// hand-written loop for each as its yardstick. The input file is built on first use and then
// shared, so its creation falls outside the timed loops. Both exports first load that file through
// the flex import into the global output side, then write it again in every iteration. Column
// order is the common contract: the generated lines, the import and export layouts and the plain
// loops all assume the same six fields.
constexpr int kLines = 1000000;

using platform::SilentMessages;

const std::string& Folder() {
  static const std::string folder = [] {
    const auto path = std::filesystem::temp_directory_path() / "flex-bench";
    std::filesystem::create_directories(path);
    return path.string();
  }();
  return folder;
}

// The comma file, written once by the run.
const std::string& InputFile() {
  static const std::string path = [] {
    const std::string file = Folder() + "/points.txt";
    std::string text;
    // The longest line, for i = 999999, is 56 bytes with its line end, so 60 per line spares the
    // string from growing.
    text.reserve(static_cast<std::size_t>(kLines) * 60);
    char line[160];
    for (int i = 0; i < kLines; ++i) {
      const int n = std::snprintf(line, sizeof line, "%d,%.3f,%.3f,%.3f,IP,IRON PIN %d\r\n",
                                  10000 + i, 400000.0 + i * 0.731, 1800000.0 + i * 1.377,
                                  100.0 + (i % 997) * 0.013, i % 50);
      text.append(line, static_cast<std::size_t>(n));
    }
    platform::WriteFileBytes(file, text);
    return file;
  }();
  return path;
}

// The order must match the fields InputFile prints. OutLayout also compares these spellings to
// pick the numeric columns.
const std::vector<std::string> kKinds{"Point ID",           "Northing",     "Easting",
                                      "Orthometric Height", "Feature Code", "Point Description"};

ImportLayout Layout() {
  ImportLayout layout;
  layout.Delimiter = "Comma";
  layout.Kinds = kKinds;
  layout.HorizontalUnits = "U.S. Survey Feet";
  layout.VerticalUnits = "U.S. Survey Feet";
  layout.LatitudeDirection = "N";
  layout.LongitudeDirection = "W";
  return layout;
}

void BM_FlexImport(benchmark::State& state) {
  SilentMessages silent;
  platform::ScopedMessages scope(silent);
  const std::string& path = InputFile();
  const ImportLayout layout = Layout();
  for (auto _ : state) {
    // A fresh result per iteration keeps points from piling up, and its destruction is part of the
    // measured time.
    ImportResult result;
    if (!ReadFlexFile(path, layout, result) || result.Points.size() != kLines) {
      state.SkipWithError("import failed");
    }
    benchmark::DoNotOptimize(result.Points.data());
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}

struct PlainPoint {
  std::string name;
  double northing, easting, height;
  std::string code, description;
};

// Only the error code is checked, so trailing characters after a number would pass. On failure the
// value is left unassigned.
bool ParsePlain(std::string_view text, double& value) {
  return std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc{};
}

void BM_PlainImport(benchmark::State& state) {
  const std::string& path = InputFile();
  for (auto _ : state) {
    // The fields are views into these bytes, which must therefore outlive the line loop; the
    // records copy what they keep.
    const std::string bytes = platform::ReadFileBytes(path).value();
    std::vector<PlainPoint> points;
    platform::LineCursor lines(bytes);
    std::string_view line;
    std::string_view fields[6];
    while (lines.Next(line)) {
      std::size_t start = 0;
      for (int f = 0; f < 6; ++f) {
        // The lines hold exactly five commas. For the sixth field find returns npos, and substr
        // cuts the oversized count to the rest of the line; start then wraps to 0, but the loop
        // has ended.
        const std::size_t comma = line.find(',', start);
        fields[f] = line.substr(start, comma - start);
        start = comma + 1;
      }
      PlainPoint p;
      p.name = fields[0];
      if (!ParsePlain(fields[1], p.northing) || !ParsePlain(fields[2], p.easting) ||
          !ParsePlain(fields[3], p.height)) {
        state.SkipWithError("parse failed");
      }
      p.code = fields[4];
      // The same three-character prefix that the plain export strips from imported descriptions.
      p.description = "PD:";
      p.description += fields[5];
      points.push_back(std::move(p));
    }
    benchmark::DoNotOptimize(points.data());
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}

ExportLayout OutLayout() {
  ExportLayout layout;
  layout.CoordinateType = "Plane";
  layout.HorizontalUnits = "U.S. Survey Feet";
  layout.VerticalUnits = "U.S. Survey Feet";
  layout.VerticalDatum = "None";
  layout.Delimiter = "Comma";
  int order = 1;
  for (const std::string& kind : kKinds) {
    const bool number = kind == "Northing" || kind == "Easting" || kind == "Orthometric Height";
    // Columns are numbered "1" to "6" in list order. The three numeric ones get "3" decimals,
    // matching the precision in AppendFixed.
    layout.Columns.push_back({kind, std::to_string(order++), number ? "3" : ""});
  }
  return layout;
}

void FillOutput() {
  ImportResult result;
  ReadFlexFile(InputFile(), Layout(), result);
  OutputHeader = FileHeader{};
  // Moving avoids a second copy of the million points; result is not used afterwards.
  OutputPoints = std::move(result.Points);
}

void BM_FlexExport(benchmark::State& state) {
  SilentMessages silent;
  platform::ScopedMessages scope(silent);
  FillOutput();
  const ExportLayout layout = OutLayout();
  const std::string path = Folder() + "/flexed.txt";
  for (auto _ : state) {
    if (!FlexOut_WRITE_File(path, layout)) state.SkipWithError("export failed");
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}

void AppendFixed(std::string& line, double value) {
  char digits[64];
  const auto end =
      std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 3);
  // std::to_chars writes no terminator, so the length comes from the returned end pointer.
  line.append(digits, end.ptr);
}

void BM_PlainExport(benchmark::State& state) {
  FillOutput();
  const std::string path = Folder() + "/plain.txt";
  for (auto _ : state) {
    platform::TextFileWriter writer(path);
    writer.Open();
    std::string line;
    for (const SurveyPoint& p : OutputPoints) {
      // Clearing keeps the capacity, so the line buffer is reused from point to point.
      line.clear();
      line += p.Name;
      line += ',';
      AppendFixed(line, p.Northing);
      line += ',';
      AppendFixed(line, p.Easting);
      line += ',';
      AppendFixed(line, p.Elevation);
      line += ',';
      line += p.FeatureCode;
      line += ',';
      // Drops the "PD:" prefix through a view, without a temporary string. The text must have at
      // least three characters, or substr throws.
      line += std::string_view(p.DescriptionLines).substr(3);
      writer.WriteLine(line);
    }
    if (!writer.Commit()) state.SkipWithError("write failed");
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}

// Wall-clock time is used so that waits on the disk count, and each benchmark runs for at least
// three seconds.
BENCHMARK(BM_PlainImport)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_FlexImport)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_PlainExport)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_FlexExport)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

}  // namespace
}  // namespace marquill::flex
