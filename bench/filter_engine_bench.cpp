// The user waits on a filter translation.  A project file of 200,000 points (12
// records each) runs through a .TRN file of 20 commands of every kind: deletes,
// replacements with and without a find value and with several records, and
// arithmetic on plain numbers, point names, angles, bearings and seconds.  The
// yardstick, in the same run, is a plain read and write of the same file with the
// platform's text functions; the filter should stay within 4 times of it.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/messages.h"
#include "platform/text_files.h"
#include "shell/filter_engine.h"

namespace marquill {
namespace {

constexpr int kPoints = 200000;

constexpr const char* kCommands =
    "CD:EP CD:EDGE\r\n"
    "PD:EDGE PD:EOP\r\n"
    "FG:\r\n"
    "CD:TREE CD:TREE AC:OAK\r\n"
    "AC:OS AC:SS\r\n"
    "SX:\r\n"
    "OD:P1\r\n"
    "DS: DS:NONE\r\n"
    "HT:+0.5\r\n"
    "HT:/2\r\n"
    "ZC:-100\r\n"
    "ZC:+0.01\r\n"
    "YC:*0.3048006096\r\n"
    "XC:*0.3048006096\r\n"
    "PN:+1000\r\n"
    "PN:-1\r\n"
    "BR:+0.3000\r\n"
    "AZ:-1.1500\r\n"
    "VE:+0.5\r\n"
    "EH:*1\r\n";

using platform::SilentMessages;

class BenchFolder {
 public:
  BenchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "filter-bench-XXXXXX").string();
    folder_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
    std::string project;
    project.reserve(static_cast<std::size_t>(kPoints) * 160);
    for (int i = 0; i < kPoints; ++i) {
      const std::string n = std::to_string(i);
      project += "AC:OS\r\nPN:P" + std::to_string(10000 + i % 80000) +
                 "\r\nYC:" + std::to_string(2000000 + i) +
                 ".1234\r\nXC:" + std::to_string(6000000 + i) + ".5678\r\nZC:1" +
                 std::to_string(i % 1000) + ".25\r\nCD:EP" + n +
                 "\r\nPD:EDGE OF PAVEMENT\r\nHT:5.25\r\nBR:N" + std::to_string(i % 90) +
                 ".3015E\r\nAZ:" + std::to_string(i % 360) + ".4530\r\nVE:1." +
                 std::to_string(i % 10) + "\r\nFG:P1\r\n";
    }
    platform::WriteFileBytes(Input(), project);
    platform::WriteFileBytes(Trn(), kCommands);
    size_ = static_cast<std::int64_t>(project.size());
  }
  ~BenchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  std::string Input() const { return folder_ + "/BENCH.PRJ"; }
  std::string Output() const { return folder_ + "/OUT.PRJ"; }
  std::string Trn() const { return folder_ + "/BENCH.TRN"; }
  std::int64_t Size() const { return size_; }

 private:
  std::string folder_;
  std::int64_t size_ = 0;
};

void BM_PlainReadWrite(benchmark::State& state) {
  BenchFolder folder;
  for (auto _ : state) {
    const auto lines = platform::ReadTextLines(folder.Input());
    if (!lines || !platform::WriteTextLines(folder.Output(), *lines)) {
      state.SkipWithError("read or write failed");
    }
  }
  state.SetBytesProcessed(state.iterations() * folder.Size());
}
BENCHMARK(BM_PlainReadWrite)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_FilterRun(benchmark::State& state) {
  SilentMessages silent;
  platform::ScopedMessages use(silent);
  BenchFolder folder;
  for (auto _ : state) {
    if (!SearchReplace_RUN_Filter(folder.Input(), folder.Output(), folder.Trn())) {
      state.SkipWithError("filter failed");
    }
  }
  state.SetBytesProcessed(state.iterations() * folder.Size());
  ResetFilterEngine();
}
BENCHMARK(BM_FilterRun)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace marquill
