// Loading a shipped language file: reading and parsing the TOML, building every table and
// checking and compiling every formula, as start-up and a language switch do.
#include <benchmark/benchmark.h>

#include <string>

#include "config/config_loader.h"

namespace rolk {
namespace {

void BM_LoadShippedConfig(benchmark::State& state, const char* file, const char* code) {
  const std::string path = std::string(ROLK_SOURCE_DATA_DIR) + "/" + file;
  for (auto _ : state) {
    benchmark::DoNotOptimize(build_config_from_file(path, code));
  }
}

BENCHMARK_CAPTURE(BM_LoadShippedConfig, english, "rolk2nd_config_eng.toml", "eng")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadShippedConfig, french, "rolk2nd_config_fra.toml", "fra")
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rolk
