// A datum or height shift of a whole file waits on the NADCON interpolation and
// on matching the outside programs' output lines to the points.  NADCON shifts
// 100,000 points forward and inverse on a 273 x 121 grid (the size of the conus
// pair); VERTCON's output of 100,000 lines is read in reverse order, the worst
// case of the search by name.  A GEOCON batch of 10,000 points is written and
// its output read; 100,000 HTDP blocks are read.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "geodesy/nadcon.h"
#include "geodesy/tools/geocon.h"
#include "geodesy/tools/htdp.h"
#include "geodesy/tools/vertcon.h"
#include "model/angles.h"
#include "model/conversion_settings.h"
#include "platform/paths.h"
#include "platform/scripted_messages.h"
#include "platform/text_files.h"

namespace marquill {
namespace {

// Times four datum and height shift steps on made-up survey points, with every input file written
// by the benches themselves under one temporary folder. Each bench builds its files and points
// first, then in every pass restores them with the clock stopped and times only the shift, the
// read, or the write and read. The point list is generated the same way for all of them, so its
// name order and coordinates are fixed from run to run. A step that returns false marks its bench
// as failed instead of leaving a misleading time.
constexpr int kPoints = 100000;

// A program folder of its own under the temporary folder, for the whole run.
std::string BenchFolder() {
  // Removed with everything in it when the program ends.
  struct Folder {
    std::string path;
    ~Folder() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  };
  // A function-local static, so the first call makes the folder and sets MARQUILL_HOME, and later
  // calls return the same path. The grids and the tool folders therefore share one root, which
  // lasts until static objects are destroyed at exit.
  static const Folder folder{[] {
    std::string path = (std::filesystem::temp_directory_path() / "marquill-bench-XXXXXX").string();
    if (::mkdtemp(path.data()) == nullptr) std::abort();
    ::setenv("MARQUILL_HOME", path.c_str(), 1);
    return path;
  }()};
  return folder.path;
}

// Puts the low byte first whatever the host's byte order: 273 is 0x111 and becomes 11 01 00 00.
void AppendInt(std::string& bytes, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
}
void AppendFloat(std::string& bytes, float value) {
  std::uint32_t bits = 0;
  // Copies the bits rather than converting the number, so 0.25 goes out as 0x3E800000, in bytes 00
  // 00 80 3E.
  std::memcpy(&bits, &value, 4);
  AppendInt(bytes, bits);
}

// The conus grid's extent: 273 columns and 121 rows of 0.25 degree.
void WriteConusGrids() {
  const int nc = 273, nr = 121;
  for (const char* extension : {".las", ".los"}) {
    std::string bytes(56, ' ');
    bytes += "NADGRD  ";
    AppendInt(bytes, nc);
    AppendInt(bytes, nr);
    AppendInt(bytes, 1);
    // First longitude and step, then first latitude and step. The columns run from -131 to -131 +
    // 272 * 0.25 = -63 and the rows from 20 to 20 + 120 * 0.25 = 50, which encloses every point of
    // SpreadPoints.
    AppendFloat(bytes, -131);
    AppendFloat(bytes, 0.25f);
    AppendFloat(bytes, 20);
    AppendFloat(bytes, 0.25f);
    AppendFloat(bytes, 0);
    // The header takes up one whole record, as long as a row: a leading integer and 273 floats, 4
    // * 274 = 1096 bytes. The 96 bytes written so far are padded with zeros to that length;
    // without this every row would start at the wrong offset.
    bytes.resize(4 * (nc + 1), '\0');
    for (int r = 0; r < nr; ++r) {
      AppendInt(bytes, 0);
      for (int c = 0; c < nc; ++c) {
        AppendFloat(bytes, static_cast<float>(1.5 + std::sin(r * 0.1) + std::cos(c * 0.07)));
      }
    }
    const std::string folder = platform::JoinPath(BenchFolder(), "NGS/NADCON");
    std::filesystem::create_directories(folder);
    platform::WriteFileBytes(platform::JoinPath(folder, std::string("conus") + extension), bytes);
  }
}

std::vector<SurveyPoint> SpreadPoints() {
  std::vector<SurveyPoint> points(kPoints);
  for (int i = 0; i < kPoints; ++i) {
    SurveyPoint& p = points[static_cast<std::size_t>(i)];
    p.Name = 'P';
    p.Name += std::to_string(i);
    p.Latitude = (21 + 28.0 * i / kPoints) * kDegreesToRadians;
    // Longitude is positive west here, while the grid header counts it negative. 7919 shares no
    // factor with 100,000, so the remainders are all different, and neighbouring points lie about
    // 4.75 degrees apart instead of in the same grid cell. The largest product, 99,999 * 7919, is
    // about 792 million and still fits an int.
    p.Longitude = (129 - 60.0 * ((i * 7919) % kPoints) / kPoints) * kDegreesToRadians;
    p.Elevation = 100;
    p.VerticalUnits = "Meters";
  }
  return points;
}

void BM_NadconShift(benchmark::State& state) {
  platform::ScriptedMessages silent;
  // Declared after the message object it refers to, so it is destroyed first.
  platform::ScopedMessages use(silent);
  WriteConusGrids();
  const std::vector<SurveyPoint> points = SpreadPoints();
  const char* method = state.range(0) != 0 ? "NADCON NAD 27 to NAD 83" : "NADCON NAD 83 to NAD 27";
  for (auto _ : state) {
    state.PauseTiming();
    // Every pass starts from the unshifted points, and the copy is not timed.
    ConversionSettings.ConversionPoints = points;
    state.ResumeTiming();
    if (!NADCON_RUN_Transformation(method)) state.SkipWithError("the shift failed");
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_NadconShift)->Arg(1)->Arg(0)->ArgNames({"forward"})->Unit(benchmark::kMillisecond);

void BM_VertconLinesInReverseOrder(benchmark::State& state) {
  platform::ScriptedMessages silent;
  platform::ScopedMessages use(silent);
  const std::string folder = platform::JoinPath(BenchFolder(), "NGS/VERTCON");
  std::filesystem::create_directories(folder);
  const ToolFrame frame{"Vertcon Error", folder, "vertcon"};
  const std::vector<SurveyPoint> points = SpreadPoints();
  std::string out = "heading\r\n";
  for (int i = kPoints - 1; i >= 0; --i) {
    // Each line is 32 blanks, the shift and the point's name, from P99999 down to P0, while the
    // points run upward from P0.
    out += std::string(32, ' ') + "  0.123 P" + std::to_string(i) + "\r\n";
  }
  for (auto _ : state) {
    state.PauseTiming();
    platform::WriteFileBytes(platform::JoinPath(folder, "vertcon.out"), out);
    std::vector<SurveyPoint> work = points;
    state.ResumeTiming();
    if (!Vertcon_READ_OutFile(frame, true, work)) state.SkipWithError("the read failed");
    state.PauseTiming();
    // Destroys the 100,000 points while the clock is stopped, so that their strings are not
    // counted as reading time.
    work = {};
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_VertconLinesInReverseOrder)->Unit(benchmark::kMillisecond);

void BM_GeoconBatch(benchmark::State& state) {
  platform::ScriptedMessages silent;
  platform::ScopedMessages use(silent);
  const std::string folder = platform::JoinPath(BenchFolder(), "NGS/GEOCON");
  std::filesystem::create_directories(folder);
  const ToolFrame frame{"GEOCON Error", folder, "geocon"};
  std::vector<SurveyPoint> points = SpreadPoints();
  points.resize(kGeoconBatchSize);
  std::string out;
  std::string qual;
  for (int i = 0; i < kGeoconBatchSize; ++i) {
    SurveyPoint& p = points[static_cast<std::size_t>(i)];
    p.EllipsoidHeight = 12.5;
    p.HorizontalUnits = "Meters";
    // The formatter of the input records also supplies the output file to be read back, so the two
    // agree in layout and numbering.
    const auto records = GEOCON_FORMAT_Records(p, i);
    out += records->first + "\r\n" + records->second + "\r\n";
    char estimates[96];
    // The empty strings print as 16 and 10 blanks that keep the figures in their columns. With a
    // four-digit index a line is 72 characters including its line end, well within the buffer.
    std::snprintf(estimates, sizeof estimates, "      *94*%04d%16s%10.2f%10s%10.2f%10.2f\r\n", i,
                  "", 1.5, "", 2.5, 3.5);
    qual += estimates;
  }
  for (auto _ : state) {
    state.PauseTiming();
    platform::WriteFileBytes(platform::JoinPath(folder, "geocon.out"), out);
    platform::WriteFileBytes(platform::JoinPath(folder, "qual.out"), qual);
    std::vector<SurveyPoint> work = points;
    state.ResumeTiming();
    // The read runs only if the write succeeded, and one pass times both.
    if (!GEOCON_WRITE_InpFile(frame, 0, work) || !GEOCON_READ_OutFile(frame, 0, work)) {
      state.SkipWithError("the batch failed");
    }
  }
  state.SetItemsProcessed(state.iterations() * kGeoconBatchSize);
}
BENCHMARK(BM_GeoconBatch)->Unit(benchmark::kMillisecond);

void BM_HtdpBlocks(benchmark::State& state) {
  platform::ScriptedMessages silent;
  platform::ScopedMessages use(silent);
  const std::string folder = platform::JoinPath(BenchFolder(), "NGS/HTDP");
  std::filesystem::create_directories(folder);
  const ToolFrame frame{"HTDP Error", folder, "htdp"};
  std::vector<SurveyPoint> points = SpreadPoints();
  std::string out;
  for (int i = 0; i < 7; ++i) out += "heading\r\n";
  // Labels from character 3, values right-aligned to character 51 (53 for the
  // height), then the letter.
  const auto line = [](std::string label, const std::string& value, std::size_t end) {
    // `end` counts the closing letter: the 15 characters of the latitude with an end of 52 pad the
    // label to 37, so the N lands on character 52. The value must not be longer than `end`, or the
    // unsigned subtraction wraps.
    label.resize(end - value.size(), ' ');
    return label + value;
  };
  const std::string block = line("  LATITUDE", "38 30 00.50000N", 52) + "\r\n" +
                            line("  LONGITUDE", "77 15 00.25000W", 52) + "\r\n" +
                            line("  ELLIP. HT.", "11.234M", 54) + "\r\n  X\r\n  Y\r\n  Z\r\n\r\n";
  // A point takes eight lines, its name and the seven of the block, in the order of the list. Only
  // the name differs from one block to the next.
  for (const SurveyPoint& p : points) out += " " + p.Name + "\r\n" + block;
  for (auto _ : state) {
    state.PauseTiming();
    platform::WriteFileBytes(platform::JoinPath(folder, "htdp.out"), out);
    std::vector<SurveyPoint> work = points;
    state.ResumeTiming();
    if (!HTDP_READ_OutFile(frame, work)) state.SkipWithError("the read failed");
    state.PauseTiming();
    work = {};
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_HtdpBlocks)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace marquill
