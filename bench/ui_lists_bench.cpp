// The list editors with real widgets under the offscreen platform: a character with 200
// attributes and 60 weapons. One rebuild of each list after the first (the rows exist and are
// re-pointed), and one level edit from the variable write to the updated status line.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>
#include <string>

#include "config/config_loader.h"
#include "ui/character_tab.h"
#include "ui/kit/theme.h"
#include "ui/levelled_list.h"
#include "ui/page2_attrs.h"
#include "ui/weapon_list.h"

namespace rolk {
namespace {

void start_qt() {
  static std::unique_ptr<QApplication> app = [] {
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "ui_lists_bench";
    static char* argv[] = {name, nullptr};
    auto a = std::make_unique<QApplication>(argc, argv);
    apply_theme(*a);
    set_config(build_config_from_file(std::string(ROLK_SOURCE_DATA_DIR) + "/rolk2nd_config_eng.toml", "eng"));
    return a;
  }();
}

// A shown tab whose character holds 200 attributes and 60 weapons, its lists built once with
// every row filled, as after scrolling through them.
std::unique_ptr<CharacterTab> big_tab() {
  start_qt();
  auto tab = std::make_unique<CharacterTab>(nullptr);
  CharacterState& st = *tab->state;
  const auto cfg = config();
  for (std::size_t i = 0; st.attributes.size() < 200; ++i) {
    const CostedRow& row = cfg->ATTRIBUTES[i % cfg->ATTRIBUTES.size()];
    st.attributes.push_back(
        std::make_shared<LevelledEntry>(row.key, row.costs->front(), std::to_string(1 + i % 5)));
  }
  for (std::size_t i = 0; i < 60; ++i) {
    auto w = std::make_shared<WeaponRecord>("Weapon " + std::to_string(i + 1), std::to_string(1 + i % 4));
    w->advantages = {{cfg->WEAPON_ADVANTAGES[i % cfg->WEAPON_ADVANTAGES.size()].key, 1}};
    st.weapons.push_back(std::move(w));
  }
  tab->resize(1400, 860);
  tab->show();
  tab->show_page(1);
  tab->rebuild_all_lists();
  tab->page2()->attr_list()->fill_all_rows();
  tab->page2()->weap_list()->fill_all_rows();
  tab->update_all();
  QApplication::processEvents();
  return tab;
}

void BM_RebuildAttributes(benchmark::State& s) {
  auto tab = big_tab();
  for (auto _ : s) tab->page2()->attr_list()->rebuild();
}
BENCHMARK(BM_RebuildAttributes)->Unit(benchmark::kMillisecond);

void BM_RebuildWeapons(benchmark::State& s) {
  auto tab = big_tab();
  for (auto _ : s) tab->page2()->weap_list()->rebuild();
}
BENCHMARK(BM_RebuildWeapons)->Unit(benchmark::kMillisecond);

// A level typed into the last attribute row: the row's cost, both notifications and the tab's
// full refresh (core page, skills page, status line).
void BM_LevelEditToStatusLine(benchmark::State& s) {
  auto tab = big_tab();
  const TextVarPtr level = tab->state->attributes.back()->level;
  int n = 0;
  for (auto _ : s) {
    level->set(std::to_string(1 + (n++ % 5)));
    benchmark::DoNotOptimize(tab->status_text());
  }
}
BENCHMARK(BM_LevelEditToStatusLine)->Unit(benchmark::kMicrosecond);

void BM_WeaponLevelEditToStatusLine(benchmark::State& s) {
  auto tab = big_tab();
  const TextVarPtr level = tab->state->weapons.back()->level;
  int n = 0;
  for (auto _ : s) {
    level->set(std::to_string(1 + (n++ % 5)));
    benchmark::DoNotOptimize(tab->status_text());
  }
}
BENCHMARK(BM_WeaponLevelEditToStatusLine)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rolk
