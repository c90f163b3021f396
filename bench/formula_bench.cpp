// One evaluation of a compiled formula, for the three shapes the cost rules use most: an
// attribute formula, a stat formula with calls and a power, and a stat formula with a
// statement body; then the shipped tiered formula and a result past 64 bits. Compare with the
// same functions in CPython on the same machine with scripts/formula_vs_python.py, or by hand:
//   build/<release>/bin/formula_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//   python3 -m timeit -s 'def f(base_cost, level): return base_cost * level' 'f(3, 4)'
//   python3 -m timeit -s 'def f(v): return min(max(v, 1), 10) ** 2' 'f(7)'
//   python3 -m timeit -s $'def f(v):\n    if v <= 5:\n        return v * 2\n    return 10 + (v - 5) * 3'
//   'f(7)'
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

// The shipped "Tiered" stat formula: three tiers of price.
void BM_StatTiered(benchmark::State& state) {
  const rolk::FormulaPtr f = rolk::compile_stat_formula("Tiered",
                                                        "if v <= 4:\n"
                                                        "    return v * 2\n"
                                                        "elif v <= 8:\n"
                                                        "    return 8 + (v - 4) * 3\n"
                                                        "else:\n"
                                                        "    return 20 + (v - 8) * 4");
  const rolk::Value v(7);
  for (auto _ : state) benchmark::DoNotOptimize((*f)(v));
}
BENCHMARK(BM_StatTiered);

// A result past 64 bits: the whole-number arithmetic beyond the fast path.
void BM_StatBeyond64Bits(benchmark::State& state) {
  const rolk::FormulaPtr f = rolk::compile_stat_formula("Default", "v ** 30 + 1");
  const rolk::Value v(7);
  for (auto _ : state) benchmark::DoNotOptimize((*f)(v));
}
BENCHMARK(BM_StatBeyond64Bits);

// The cost of a call alone, for reading the figures above.
void BM_StatIdentity(benchmark::State& state) {
  const rolk::FormulaPtr f = rolk::compile_stat_formula("Default", "v");
  const rolk::Value v(7);
  for (auto _ : state) benchmark::DoNotOptimize((*f)(v));
}
BENCHMARK(BM_StatIdentity);

}  // namespace
