// The edit history under the shipped English configuration: undo and redo of a row deletion in
// a 200-row list and of a typing step, each followed by the CP status line the tab shows; and
// the memory that 500 steps of ordinary editing take.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "common/int_or.h"
#include "config/config_loader.h"
#include "model/character_state.h"
#include "model/rules.h"

namespace rolk {
namespace {

std::shared_ptr<CharacterState> character_with_rows(std::size_t rows) {
  static const bool loaded = [] {
    set_config(build_config_from_file(std::string(ROLK_SOURCE_DATA_DIR) + "/rolk2nd_config_eng.toml", "eng"));
    return true;
  }();
  (void)loaded;
  const auto cfg = config();
  auto cs = CharacterState::create(config(), {});
  for (std::size_t i = 0; cs->attributes.size() < rows; ++i) {
    const CostedRow& row = cfg->ATTRIBUTES[i % cfg->ATTRIBUTES.size()];
    if (!row.is_separator()) {
      cs->attributes.push_back(std::make_shared<LevelledEntry>(
          row.key, row.costs->front(), std::to_string(1 + i % 5), "note " + std::to_string(i)));
    }
  }
  cs->reset_history();
  return cs;
}

// What the tab's status line shows after a change.
std::string status_line(const CharacterState& cs) {
  const Value total(int_or(cs.cp_total));
  const Value spent = cp_spent(cs);
  return "CP: " + spent.text() + "/" + total.text() + (less(total, spent) ? " (OVER)" : " (OK)");
}

void BM_UndoRedoRowDeletion(benchmark::State& state) {
  const auto cs = character_with_rows(200);
  cs->history->erase(list_ptr(cs->attributes), 100);
  for (auto _ : state) {
    cs->undo();
    benchmark::DoNotOptimize(status_line(*cs));
    cs->redo();
    benchmark::DoNotOptimize(status_line(*cs));
  }
}
BENCHMARK(BM_UndoRedoRowDeletion)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

void BM_UndoRedoTyping(benchmark::State& state) {
  const auto cs = character_with_rows(200);
  const auto& desc = cs->attributes[50]->desc;
  for (const char c : std::string(" and some more words")) {
    desc->set(desc->get() + c);
  }
  for (auto _ : state) {
    cs->undo();
    benchmark::DoNotOptimize(status_line(*cs));
    cs->redo();
    benchmark::DoNotOptimize(status_line(*cs));
  }
}
BENCHMARK(BM_UndoRedoTyping)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

// 500 steps of a session: typing in descriptions (each a new step), level changes, rows added,
// moved and deleted. The counter is the history's bytes; the rows it keeps alive are counted too.
void BM_HistoryMemory500Steps(benchmark::State& state) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const auto cs = character_with_rows(200);
    state.ResumeTiming();
    const auto list = list_ptr(cs->attributes);
    std::size_t deleted = 0;
    for (std::size_t step = 0; step < 500; ++step) {
      const auto& entry = cs->attributes[step % cs->attributes.size()];
      switch (step % 5) {
        case 0:
          cs->history->break_merge();
          entry->desc->set(entry->desc->get() + " with a few words more of description");
          break;
        case 1:
          entry->level->set(std::to_string(1 + step % 7));
          break;
        case 2:
          cs->history->insert(list, 0, std::make_shared<LevelledEntry>("Flight", 4, "2", "A new row"));
          break;
        case 3:
          cs->history->move(list, 0, 5);
          break;
        default:
          cs->history->erase(list, 10);
          ++deleted;
          break;
      }
    }
    bytes = cs->history->memory_bytes() + deleted * (sizeof(LevelledEntry) + 3 * sizeof(TextVar) + 64);
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["history_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_HistoryMemory500Steps)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace rolk
