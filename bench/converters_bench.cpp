// The alignment converters put the plain points of an alignment in order around
// its curves; with a plain point on every tangent, the time must grow with the
// number of points and no faster.  Each conversion runs on 2,000, 20,000 and
// 200,000 PIs: ten times the input should take about ten times as long.
//
// The alignment zigzags (a right angle at every PI, radius 20 on legs of 141
// units), with one station point in the middle of every tangent.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <string>
#include <string_view>
#include <vector>

#include "converters/fla.h"
#include "converters/frame.h"
#include "converters/pcpt_to_pi.h"
#include "converters/pi_to_pcpt.h"
#include "converters/station_equations.h"

namespace marquill {
namespace {

class SilentConsole : public ConverterConsole {
 public:
  void Say(std::string_view) override {}
  void WaitForEnter() override {}
};

void AddPoint(std::vector<std::string>& records, double x, double y, int number) {
  records.push_back("AC:OS");
  records.push_back("PN:" + std::to_string(number));
  records.push_back("ST:" + std::to_string(number) + "+00");
  records.push_back("YC:" + std::to_string(y));
  records.push_back("XC:" + std::to_string(x));
  records.push_back("PD:STATION POINT");
}

// A PI alignment: start point, `vertices` PIs with a radius, an end PI, and a
// plain point halfway along every tangent.
std::vector<std::string> PIAlignment(int vertices) {
  std::vector<std::string> records{"AC:PR", "PR:BENCHMARK ROUTE", "TY:PI"};
  AddPoint(records, 0.0, 0.0, 1);
  int number = 2;
  for (int k = 1; k <= vertices + 1; ++k) {
    const double x = k * 100.0;
    const double y = (k % 2) * 100.0;
    AddPoint(records, x - 50.0, 50.0, number++);
    records.push_back("AC:OS");
    records.push_back("SI:PI");
    records.push_back("YC:" + std::to_string(y));
    records.push_back("XC:" + std::to_string(x));
    if (k <= vertices) records.push_back("RA:20");
  }
  return records;
}

std::size_t Bytes(const std::vector<std::string>& records) {
  std::size_t bytes = 0;
  for (const std::string& record : records) bytes += record.size() + 2;
  return bytes;
}

// The heap keeps what a conversion frees, so that a large input is not measured
// with the first touch of every page while a small one runs in memory that is
// already there.
const bool kHeapKept = [] {
  mallopt(M_MMAP_THRESHOLD, 1 << 30);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  return true;
}();

void Finish(benchmark::State& state, std::size_t bytes) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void BM_VTX2ARC(benchmark::State& state) {
  const std::vector<std::string> input = PIAlignment(static_cast<int>(state.range(0)));
  SilentConsole console;
  for (auto _ : state) {
    RecordWriter out;
    benchmark::DoNotOptimize(PIAlignment_CONVERT_ToPCPT(input, "BENCH.PI", out, console));
  }
  Finish(state, Bytes(input));
}

void BM_ARC2VTX(benchmark::State& state) {
  SilentConsole console;
  RecordWriter pcpt;
  PIAlignment_CONVERT_ToPCPT(PIAlignment(static_cast<int>(state.range(0))), "BENCH.PI", pcpt,
                             console);
  for (auto _ : state) {
    RecordWriter out;
    benchmark::DoNotOptimize(PCPTAlignment_CONVERT_ToPI(pcpt.Lines, "BENCH.ALI", out, console));
  }
  Finish(state, Bytes(pcpt.Lines));
}

// CHN2GDM given a PI alignment: the PI conversion, then the FLA pass.
void BM_CHN2GDM(benchmark::State& state) {
  const std::vector<std::string> input = PIAlignment(static_cast<int>(state.range(0)));
  SilentConsole console;
  for (auto _ : state) {
    StationEquationList equations;
    RecordWriter pcpt;
    PIAlignment_CONVERT_ToPCPT(input, "BENCH.PI", pcpt, console, &equations);
    RecordWriter fla;
    benchmark::DoNotOptimize(
        CHN2GDM_WRITE_FlaPass(pcpt.Lines, "BENCH.PI", kConvertedAlignmentFile, 0.0, fla, console));
  }
  Finish(state, Bytes(input));
}

// 2,000, 20,000 and 200,000 PIs, each run three times: the first run of a size
// also grows the heap to it, so the median is what a conversion takes.
void TenfoldSizes(benchmark::internal::Benchmark* b) {
  b->Arg(2000)->Arg(20000)->Arg(200000);
  b->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_VTX2ARC)->Apply(TenfoldSizes);
BENCHMARK(BM_ARC2VTX)->Apply(TenfoldSizes);
BENCHMARK(BM_CHN2GDM)->Apply(TenfoldSizes);

}  // namespace
}  // namespace marquill
