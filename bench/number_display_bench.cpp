/*
 * Times number_text on one fixed double with a fraction, 123456.789.
 */
#include <benchmark/benchmark.h>

#include "common/number_display.h"

static void BM_NumberTextFloat(benchmark::State& state) {
  double x = 123456.789;
  for (auto _ : state) benchmark::DoNotOptimize(rolk::number_text(x));
}
BENCHMARK(BM_NumberTextFloat);
