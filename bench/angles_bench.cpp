// Angle texts are parsed and written for every point of every tagged file.

#include <benchmark/benchmark.h>

#include "model/angles.h"

namespace {

void BM_ParsePackedDMS(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(marquill::Angles_PARSE_PackedDMS("45.301512000"));
}
BENCHMARK(BM_ParsePackedDMS);

void BM_FormatPackedDMS(benchmark::State& state) {
  const double radians = 0.7942;
  for (auto _ : state) benchmark::DoNotOptimize(marquill::Angles_FORMAT_PackedDMS(radians, 5));
}
BENCHMARK(BM_FormatPackedDMS);

}  // namespace
