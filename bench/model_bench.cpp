// A large character under the shipped English configuration: one full refresh of every figure
// the tab shows, and a document round trip (write, then read back into another character).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "common/int_or.h"
#include "config/config_loader.h"
#include "model/character_document.h"
#include "model/rules.h"

namespace rolk {
namespace {

// The static initializer runs on the first call only, so both benchmarks can call this through
// large_character and the configuration is read and compiled once per process.
void load_english() {
  static const bool loaded = [] {
    set_config(build_config_from_file(std::string(ROLK_SOURCE_DATA_DIR) + "/rolk2nd_config_eng.toml", "eng"));
    return true;
  }();
  (void)loaded;
}

// Takes consecutive entries from `start`, wrapping at the end of the table. The bound on `i` keeps
// an entry from being taken twice and ends the loop before the modulo when the table is empty.
// With 6 entries, start 5 and count 3 it takes indices 5, 0 and 1, at levels 3, 1 and 2 where they
// are levelled.
KeyLevels some_of(const std::vector<WeightedEntry>& table, std::size_t start, std::size_t count) {
  KeyLevels out;
  for (std::size_t i = 0; i < count && i < table.size(); ++i) {
    const auto& e = table[(start + i) % table.size()];
    out.push_back({e.key, e.levelled ? std::int64_t(1 + (start + i) % 3) : 1});
  }
  return out;
}

// `count` is the number of rows visited, not added: a separator uses up a turn, so the list can
// grow by less. `rows` must not be empty, since its size is the divisor.
void add_entries(LevelledEntries& seq, const std::vector<CostedRow>& rows, std::size_t count,
                 std::size_t seed) {
  for (std::size_t i = 0; i < count; ++i) {
    const auto& row = rows[(seed + i) % rows.size()];
    if (row.is_separator()) {
      continue;
    }
    // The last argument cycles through -1, 0 and 1. The cast comes before the subtraction because
    // `i` is unsigned, and 0 - 1 would wrap to a huge number.
    seq.push_back(std::make_shared<LevelledEntry>(row.key, row.costs->front(), std::to_string(1 + i % 5),
                                                  "note " + std::to_string(i),
                                                  std::to_string(int(i % 3) - 1)));
  }
}

void add_weapons(WeaponRecords& seq, std::size_t count, std::size_t seed) {
  const auto cfg = config();
  for (std::size_t i = 0; i < count; ++i) {
    auto w = std::make_shared<WeaponRecord>("Weapon " + std::to_string(i), std::to_string(2 + i % 4),
                                            std::to_string(i % 2), i % 7 == 0, "Description");
    // Defects step through their table twice as fast as advantages, so the pairing varies from
    // weapon to weapon.
    w->advantages = some_of(cfg->WEAPON_ADVANTAGES, seed + i, 3);
    w->defects = some_of(cfg->WEAPON_DEFECTS, seed + 2 * i, 1);
    seq.push_back(std::move(w));
  }
}

std::shared_ptr<CharacterState> large_character() {
  // Must come first: the config() calls below read what this sets.
  load_english();
  const auto cfg = config();
  auto cs = CharacterState::create(config(), {});
  cs->attr_formula->set("Bulk Discount");
  cs->body->set("6");
  cs->mind->set("5");
  cs->soul->set("7");
  add_entries(cs->attributes, cfg->ATTRIBUTES, 150, 0);
  add_entries(cs->defects, cfg->DEFECTS, 60, 0);
  add_weapons(cs->weapons, 40, 0);
  // Shared by the two loops below, so the cycle 1, 2, 3 carries on from skills into combat levels:
  // after 4 skills the first combat level is 2.
  int n = 0;
  for (const auto& [key, var] : cs->skill_levels) {
    var->set_int(1 + n++ % 3);
  }
  for (const auto& [key, var] : cs->combat_levels) {
    var->set_int(1 + n++ % 3);
  }
  for (const auto& [key, var] : cs->skill_descs) {
    var->set("Trained");
  }
  for (int m = 0; m < 10; ++m) {
    auto mecha = cs->new_mecha();
    mecha->name->set("Mecha " + std::to_string(m));
    add_entries(mecha->attributes, cfg->MECHA_ALL_ATTRIBUTES, 13, m);  // one row may be the separator
    add_weapons(mecha->weapons, 8, m);
    add_entries(mecha->defects, cfg->MECHA_ALL_DEFECTS, 10, m);
    cs->mechas.push_back(std::move(mecha));
  }
  return cs;
}

// Everything the tab recomputes after one change: derived values, budgets, and the cost (and
// damage) of every row on every page, mecha included.
void refresh(const CharacterState& cs, Value& sink) {
  const std::string formula = cs.attr_formula->get();
  const Derived d = derived(cs);
  // Assigns where the later steps add, so each call starts a new total and the sum doesn't grow
  // over the iterations. Passing `d` hands over the derived values already worked out.
  sink = add(add(cp_spent(cs), sp_spent(cs)), sp_total_effective(cs, &d));
  auto rows = [&](const LevelledEntries& seq, const std::string& f) {
    for (const auto& e : seq) {
      sink = add(sink, attr_cost(*config(), e->base_cost, int_or(e->level), f));
    }
  };
  auto weapons = [&](const WeaponRecords& seq) {
    for (const auto& w : seq) {
      sink = add(sink, weapon_cost(*config(), *w, int_or(w->level), int_or(w->modifier), formula));
      sink = add(sink, weapon_damage(*config(), *w, int_or(w->level)));
    }
  };
  rows(cs.attributes, formula);
  // Defects are priced with "Default" whatever formula the character has chosen; attributes and
  // weapons follow that choice.
  rows(cs.defects, "Default");
  weapons(cs.weapons);
  for (const auto& m : cs.mechas) {
    sink = add(sink, add(mp_spent(*config(), *m, formula), mecha_hp(*config(), *m)));
    rows(m->attributes, formula);
    rows(m->defects, "Default");
    weapons(m->weapons);
  }
}

void BM_FullRefresh(benchmark::State& state) {
  const auto cs = large_character();
  Value sink;
  for (auto _ : state) {
    refresh(*cs, sink);
    benchmark::DoNotOptimize(sink);
  }
}
BENCHMARK(BM_FullRefresh)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

void BM_DocumentRoundTrip(benchmark::State& state) {
  const auto cs = large_character();
  // One target takes every read, so from the second iteration on from_dict works on a character
  // that has been filled before.
  const auto target = CharacterState::create(config(), {});
  for (auto _ : state) {
    const std::string text = document_text(to_dict(*cs));
    from_dict(*target, parse_document(text));
    benchmark::DoNotOptimize(target->attributes.size());
  }
  // Written once more after the loop, so measuring the size adds nothing to the timing.
  state.counters["bytes"] = static_cast<double>(document_text(to_dict(*cs)).size());
}
BENCHMARK(BM_DocumentRoundTrip)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace rolk
