// One evaluation of a compiled formula, for the three shapes the cost rules use most: an
// attribute formula, a stat formula with calls and a power, and a stat formula with a
// statement body. Compare with the same functions in Python on the same machine:
//   build/<release>/bin/formula_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//   python3 -m timeit -s 'def f(base_cost, level): return base_cost * level' 'f(3, 4)'
//   python3 -m timeit -s 'def f(v): return min(max(v, 1), 10) ** 2' 'f(7)'
//   python3 -m timeit -s $'def f(v):\n    if v <= 5:\n        return v * 2\n    return 10 + (v - 5) * 3' 'f(7)'
#include <benchmark/benchmark.h>

#include "formula/formula.h"

namespace {

void BM_AttributeLinear(benchmark::State& state) {
  const rolk::FormulaPtr f = rolk::compile_attr_formula("Default", "base_cost * level");
  const rolk::Value base_cost(3), level(4);
  for (auto _ : state) benchmark::DoNotOptimize((*f)(base_cost, level));
}
BENCHMARK(BM_AttributeLinear);

void BM_StatClampedSquare(benchmark::State& state) {
  const rolk::FormulaPtr f = rolk::compile_stat_formula("Default", "min(max(v, 1), 10) ** 2");
  const rolk::Value v(7);
  for (auto _ : state) benchmark::DoNotOptimize((*f)(v));
}
BENCHMARK(BM_StatClampedSquare);

void BM_StatThreeLineBody(benchmark::State& state) {
  const rolk::FormulaPtr f = rolk::compile_stat_formula("Default",
                                                        "if v <= 5:\n"
                                                        "    return v * 2\n"
                                                        "return 10 + (v - 5) * 3");
  const rolk::Value v(7);
  for (auto _ : state) benchmark::DoNotOptimize((*f)(v));
}
BENCHMARK(BM_StatThreeLineBody);

// The cost of a call alone, for reading the figures above.
void BM_StatIdentity(benchmark::State& state) {
  const rolk::FormulaPtr f = rolk::compile_stat_formula("Default", "v");
  const rolk::Value v(7);
  for (auto _ : state) benchmark::DoNotOptimize((*f)(v));
}
BENCHMARK(BM_StatIdentity);

}  // namespace
