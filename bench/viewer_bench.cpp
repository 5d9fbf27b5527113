// The viewer re-lays a whole survey file when the user switches between the list
// and record layouts, and Replace All runs over the whole text; a large project
// file holds some 50,000 points.
//
// The window benchmarks time what the user waits on in the viewer itself: a
// 20 MB points-and-chains file opened read-only, switched to the record layout
// and back to the list layout, each until the window answers again; and a file
// as large that declares UTF-8, as the program's KML does, opened and saved.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/qt/qt_messages.h"
#include "platform/rich_text_box.h"
#include "platform/text_files.h"
#include "shell/find_replace.h"
#include "shell/frm_text_editor.h"
#include "shell/record_list_views.h"
#include "shell/text_editor.h"

namespace {

using namespace marquill;

constexpr int kPoints = 50000;
// Points of the 20 MB file the window opens.
constexpr int kWindowPoints = 200000;

// A points-and-chains file: the points, then one chain through all of them.
std::vector<std::string> SurveyLines(int points) {
  std::vector<std::string> list = {"PR:Benchmark", "AC:PR", "CS:SPC", "ZN:0401", "UL:F"};
  for (int i = 0; i < points; ++i) {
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
  std::string chain;
  for (int i = 0; i < points; ++i) {
    const std::string n = std::to_string(1000 + i);
    if (chain.size() + n.size() + 1 > 77) {
      list.push_back("PL:" + chain);
      chain.clear();
    }
    if (!chain.empty()) chain += ',';
    chain += n;
  }
  list.push_back("PL:" + chain);
  list.push_back("EG:END CHAIN LIST");
  return list;
}

const std::vector<std::string>& ListLines() {
  static const std::vector<std::string> lines = SurveyLines(kPoints);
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

// The survey file's lines under an XML declaration of UTF-8, its descriptions
// with letters beyond ASCII.
std::vector<std::string> Utf8Lines(int points) {
  std::vector<std::string> lines = SurveyLines(points);
  for (std::string& line : lines) {
    if (line == "PD:IRON PIN FOUND") line = "PD:IRON PIN \xC3\x9F M\xC3\xBCller \xC5\x81\xC3\xB3" "d\xC5\xBA";
  }
  lines.insert(lines.begin(), "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?>");
  return lines;
}

// A 20 MB file in a folder of its own, written once.
class SurveyFile {
 public:
  SurveyFile(const char* name, const std::vector<std::string>& lines) {
    folder_ = std::filesystem::temp_directory_path() /
              ("marquill_viewer_bench_" + std::to_string(::getpid()) + "_" + name);
    std::filesystem::create_directories(folder_);
    path_ = (folder_ / name).string();
    platform::WriteTextLines(path_, lines);
    bytes_ = std::filesystem::file_size(path_);
  }
  ~SurveyFile() {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  const std::string& Path() const { return path_; }
  std::uintmax_t Bytes() const { return bytes_; }

 private:
  std::filesystem::path folder_;
  std::string path_;
  std::uintmax_t bytes_ = 0;
};

const SurveyFile& BigFile() {
  static const SurveyFile file("SURVEY.PAC", SurveyLines(kWindowPoints));
  return file;
}

const SurveyFile& BigUtf8File() {
  static const SurveyFile file("SURVEY.KML", Utf8Lines(kWindowPoints));
  return file;
}

constexpr const char* kPacLabel = "KOVA Points and Chains Files (*.PAC)";

// Until the window answers again: everything the step left to the event loop
// (layout, painting) is done.
void Settle() {
  QApplication::processEvents();
}

// A read-only viewer window with the file, as a translation opens it.
frmTextEditor* OpenViewer(const SurveyFile& file = BigFile(), const char* label = kPacLabel) {
  frmTextEditor* window = frmTextEditor::Create(nullptr);
  window->Show_TextEditor(file.Path(), label, 1);
  Settle();
  return window;
}

void Close(frmTextEditor* window) {
  window->close();
  Settle();
}

void SetBytes(benchmark::State& state, const SurveyFile& file = BigFile()) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.Bytes()));
}

void BM_WindowOpen(benchmark::State& state) {
  BigFile();
  for (auto _ : state) {
    frmTextEditor* window = OpenViewer();
    state.PauseTiming();
    Close(window);
    state.ResumeTiming();
  }
  SetBytes(state);
}
BENCHMARK(BM_WindowOpen)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WindowRecordLayout(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    frmTextEditor* window = OpenViewer();
    state.ResumeTiming();
    window->mnuViewRecord->trigger();
    Settle();
    state.PauseTiming();
    Close(window);
    state.ResumeTiming();
  }
  SetBytes(state);
}
BENCHMARK(BM_WindowRecordLayout)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WindowListLayout(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    frmTextEditor* window = OpenViewer();
    window->mnuViewRecord->trigger();
    Settle();
    state.ResumeTiming();
    window->mnuViewList->trigger();
    Settle();
    state.PauseTiming();
    Close(window);
    state.ResumeTiming();
  }
  SetBytes(state);
}
BENCHMARK(BM_WindowListLayout)->Unit(benchmark::kMillisecond)->Iterations(3);

constexpr const char* kKmlLabel = "KML Files (*.KML)";

void BM_WindowOpenUtf8(benchmark::State& state) {
  BigUtf8File();
  for (auto _ : state) {
    frmTextEditor* window = OpenViewer(BigUtf8File(), kKmlLabel);
    state.PauseTiming();
    Close(window);
    state.ResumeTiming();
  }
  SetBytes(state, BigUtf8File());
}
BENCHMARK(BM_WindowOpenUtf8)->Unit(benchmark::kMillisecond)->Iterations(3);

// Save As of the unchanged file: what the user waits on is the text's check
// against the file and the write.
void BM_WindowSaveUtf8(benchmark::State& state) {
  const std::string copy = BigUtf8File().Path() + ".copy";
  for (auto _ : state) {
    state.PauseTiming();
    frmTextEditor* window = OpenViewer(BigUtf8File(), kKmlLabel);
    state.ResumeTiming();
    benchmark::DoNotOptimize(TextEditor_SAVE_File(copy, window->TextBox()));
    state.PauseTiming();
    Close(window);
    state.ResumeTiming();
  }
  SetBytes(state, BigUtf8File());
}
BENCHMARK(BM_WindowSaveUtf8)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

// The window benchmarks need an application; offscreen unless the caller chose a
// platform.
int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  // As the program starts: the platform's services, and its memory kept.
  marquill::platform::qt::InstallQtPlatform();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
