// The user waits on a filter translation.  A project file of 1,000,000 points (12
// records each) runs through a .TRN file of 20 commands of every kind: deletes,
// replacements with and without a find value and with several records, and
// arithmetic on plain numbers, point names, angles, bearings and seconds.  The
// yardstick, on the same file in the same run, is a plain translation of it: the
// project file read into the translation buffer and written out as a project
// file again.  Shown beside it: the filter with a .TRN file that holds no command
// (it only reads, trims, upper-cases and writes), and a read and write of the
// lines with the platform's text functions.  The runs take turns, so that a busy
// machine slows all alike, and their medians are compared.
//
// Printed: the filter's time against each of them, and the resident memory a
// filter run takes at its peak against the size of the file.  The filter should
// take at most 1.5 times the plain translation and at most twice the file in
// memory.
//
// Then a filter of many tags: as many commands without a tag as on tags of
// distinct first two characters (9,000 and 16,000 of each, a .TRN file may hold
// 32,767 lines) over a project file of 3 points.  Printed: its time and the
// resident memory it takes at its peak, which should stay under 64 MB; it grows
// with the number of commands, not with the product of the two kinds.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_support.h"
#include "model/kova_format.h"
#include "model/translation_buffer.h"
#include "platform/messages.h"
#include "platform/text_files.h"
#include "shell/filter_engine.h"

namespace marquill {
namespace {

constexpr int kPoints = 1000000;
constexpr double kTimeTarget = 1.5;
constexpr double kMemoryTarget = 2.0;

using platform::SilentMessages;

class BenchFiles {
 public:
  BenchFiles() {
    const std::string project = bench::FilterBenchProject(kPoints);
    platform::WriteFileBytes(Input(), project);
    platform::WriteFileBytes(Trn(), bench::kFilterBenchCommands);
    platform::WriteFileBytes(NoCommands(), "\r\n  \r\n");
    size_ = static_cast<double>(project.size());
  }
  std::string Input() const { return folder_.File("BENCH.PRJ"); }
  std::string Output() const { return folder_.File("OUT.PRJ"); }
  std::string Trn() const { return folder_.File("BENCH.TRN"); }
  std::string NoCommands() const { return folder_.File("NONE.TRN"); }
  double Size() const { return size_; }

 private:
  bench::TempFolder folder_;
  double size_ = 0;
};

template <typename Run>
double Seconds(Run run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

using bench::Median;

const char* Verdict(bool met) {
  return met ? "met" : "NOT met";
}

void BM_FilterAgainstPlainTranslation(benchmark::State& state) {
  SilentMessages silent;
  platform::ScopedMessages use(silent);
  BenchFiles files;
  std::vector<double> filter, noCommand, lines, project;
  double memory = 0;
  for (auto _ : state) {
    ResetFilterEngine();
    bench::PeakMemory peak;
    peak.Start();
    filter.push_back(Seconds([&] {
      if (!SearchReplace_RUN_Filter(files.Input(), files.Output(), files.Trn())) {
        state.SkipWithError("filter failed");
      }
    }));
    memory = std::max(memory, peak.Bytes());
    noCommand.push_back(Seconds([&] {
      if (!SearchReplace_RUN_Filter(files.Input(), files.Output(), files.NoCommands())) {
        state.SkipWithError("filter with no command failed");
      }
    }));
    ResetFilterEngine();
    lines.push_back(Seconds([&] {
      const auto read = platform::ReadTextLines(files.Input());
      if (!read || !platform::WriteTextLines(files.Output(), *read)) {
        state.SkipWithError("read or write failed");
      }
    }));
    project.push_back(Seconds([&] {
      if (!KOVAFiles_READ_ProjectFile(files.Input())) state.SkipWithError("project read failed");
      MoveInputToOutput();
      if (!KOVAFiles_WRITE_ProjectFile(files.Output())) state.SkipWithError("project write failed");
    }));
    ResetTranslationBuffer();
  }
  const double toProject = Median(filter) / Median(project);
  const double toNoCommand = Median(filter) / Median(noCommand);
  const double toLines = Median(filter) / Median(lines);
  const double toFile = memory / files.Size();
  state.counters["filter_ms"] = Median(filter) * 1e3;
  state.counters["no_command_ms"] = Median(noCommand) * 1e3;
  state.counters["lines_ms"] = Median(lines) * 1e3;
  state.counters["project_ms"] = Median(project) * 1e3;
  state.counters["file_MB"] = files.Size() / 1e6;
  state.counters["peak_MB"] = memory / 1e6;
  std::printf(
      "filter / plain translation: %.2f (target at most %.1f: %s)\n"
      "filter / filter with no command: %.2f\n"
      "filter / read and write of the lines: %.2f\n"
      "filter peak memory / file size: %.2f (target at most %.1f: %s)\n",
      toProject, kTimeTarget, Verdict(toProject <= kTimeTarget), toNoCommand, toLines, toFile,
      kMemoryTarget, Verdict(toFile <= kMemoryTarget));
}
BENCHMARK(BM_FilterAgainstPlainTranslation)->Unit(benchmark::kMillisecond)->Iterations(5);

// `each` commands without a tag and `each` on tags of their own first two
// characters, in turn; none of them matches a record of the bench project.
std::string ManyTagCommands(int each) {
  std::string marks;  // bytes a tag may begin with that upper-casing leaves alone
  for (int c = 0x21; c < 0xE0; ++c) {
    const bool small = (c >= 'a' && c <= 'z') || c == 0x9A || c == 0x9C || c == 0x9E;
    if (c != ':' && c != 0x7F && !small) marks += static_cast<char>(c);
  }
  std::string trn;
  for (int i = 0; i < each; ++i) {
    const std::string n = std::to_string(i);
    trn += ":Q" + n + "\r\n";
    trn += marks[static_cast<std::size_t>(i) / marks.size()];
    trn += marks[static_cast<std::size_t>(i) % marks.size()];
    trn += "X:" + n + "\r\n";
  }
  return trn;
}

void BM_FilterOfManyTags(benchmark::State& state) {
  constexpr double kMemoryLimit = 64e6;
  SilentMessages silent;
  platform::ScopedMessages use(silent);
  const int each = static_cast<int>(state.range(0));
  bench::TempFolder folder;
  const std::string input = folder.File("SMALL.PRJ");
  const std::string output = folder.File("OUT.PRJ");
  const std::string trn = folder.File("MANY.TRN");
  platform::WriteFileBytes(input, bench::FilterBenchProject(3));
  platform::WriteFileBytes(trn, ManyTagCommands(each));
  std::vector<double> times;
  double memory = 0;
  for (auto _ : state) {
    ResetFilterEngine();
    bench::PeakMemory peak;
    peak.Start();
    times.push_back(Seconds([&] {
      if (!SearchReplace_RUN_Filter(input, output, trn)) state.SkipWithError("filter failed");
    }));
    memory = std::max(memory, peak.Bytes());
  }
  ResetFilterEngine();
  state.counters["filter_ms"] = Median(times) * 1e3;
  state.counters["peak_MB"] = memory / 1e6;
  std::printf(
      "%d + %d commands on 3 points: %.0f ms, peak memory %.1f MB (target under %.0f MB: %s)\n",
      each, each, Median(times) * 1e3, memory / 1e6, kMemoryLimit / 1e6,
      Verdict(memory < kMemoryLimit));
}
BENCHMARK(BM_FilterOfManyTags)->Arg(9000)->Arg(16000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace marquill
