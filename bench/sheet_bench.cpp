// The character sheet of a rich character under the shipped English configuration: 40
// attributes (a continuation page), weapons with advantages, skills and two large mecha (a page
// each), four pages with the logo. Times the drawing in memory and the whole export with its
// atomic write, and reports the file size.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "config/config_loader.h"
#include "config/folders.h"
#include "model/character_state.h"
#include "sheet/export_pdf.h"

namespace rolk {
namespace {

namespace fs = std::filesystem;

void setup() {
  static const bool done = [] {
    set_config(build_config_from_file(fs::path(ROLK_SOURCE_DATA_DIR) / "rolk2nd_config_eng.toml", "eng"));
    set_exe_dir(ROLK_BIN_DIR);  // where the build ships the logo
    return true;
  }();
  (void)done;
}

KeyLevels some_of(const std::vector<WeightedEntry>& table, std::size_t start, std::size_t count) {
  KeyLevels out;
  for (std::size_t i = 0; i < count && i < table.size(); ++i) {
    const auto& e = table[(start + i) % table.size()];
    out.push_back({e.key, e.levelled ? std::int64_t(1 + (start + i) % 3) : 1});
  }
  return out;
}

void add_entries(LevelledEntries& seq, const std::vector<CostedRow>& rows, std::size_t count) {
  for (std::size_t i = 0; seq.size() < count && !rows.empty(); ++i) {
    const auto& row = rows[i % rows.size()];
    if (row.is_separator()) {
      continue;
    }
    seq.push_back(std::make_shared<LevelledEntry>(row.key, row.costs->front(), std::to_string(1 + i % 4),
                                                  i % 3 == 0 ? "A note that is longer than its column" : ""));
  }
}

void add_weapons(WeaponRecords& seq, std::size_t count, std::size_t seed) {
  const auto cfg = config();
  for (std::size_t i = 0; i < count; ++i) {
    auto w = std::make_shared<WeaponRecord>("Weapon of the Seventh Gate " + std::to_string(i),
                                            std::to_string(2 + i % 4), "0", i % 5 == 0,
                                            "A description long enough to be cut at the edge of its column");
    w->advantages = some_of(cfg->WEAPON_ADVANTAGES, seed + i, 3);
    w->defects = some_of(cfg->WEAPON_DEFECTS, seed + 2 * i, 2);
    seq.push_back(std::move(w));
  }
}

std::shared_ptr<CharacterState> rich_character() {
  setup();
  const auto cfg = config();
  auto cs = CharacterState::create({});
  cs->char_name->set("Ys\xC3\xA9ult Vantrebor, Warden of the Seventh Gate");
  cs->cp_total->set("200");
  cs->char_details->set("Born under the red comet in the salt marshes of Vey.\nShe keeps the Seventh Gate.");
  cs->equip_notes->set(
      "Rope, lantern, rations.\nChain shirt under a grey cloak.\nMap of the mines \xE2\x80\x94 "
      "incomplete.");
  add_entries(cs->attributes, cfg->ATTRIBUTES, 40);
  add_entries(cs->defects, cfg->DEFECTS, 8);
  add_weapons(cs->weapons, 4, 0);
  std::size_t bought = 0;
  for (const auto& [key, var] : cs->combat_levels) {
    if (bought++ < 3) {
      var->set_int(2);
    }
  }
  for (const auto& [key, var] : cs->skill_levels) {
    if (bought++ < 10) {
      var->set_int(1);
    }
  }
  for (int m = 0; m < 2; ++m) {
    auto mecha = cs->new_mecha();
    mecha->name->set("Bastion " + std::to_string(m + 1));
    mecha->details->set("A walking fortress of grey stone and brass.");
    add_entries(mecha->attributes, cfg->MECHA_ALL_ATTRIBUTES, 20);
    add_entries(mecha->defects, cfg->MECHA_ALL_DEFECTS, 5);
    add_weapons(mecha->weapons, 6, 7 * static_cast<std::size_t>(m));
    cs->mechas.push_back(mecha);
  }
  return cs;
}

// The page tree of the file libharu writes is not compressed; its count says how many pages.
bool is_four_pages(const std::string& pdf) { return pdf.find("/Count 4\n") != std::string::npos; }

void BM_RenderSheet(benchmark::State& state) {
  const auto cs = rich_character();
  if (!is_four_pages(render_sheet(*cs))) {
    state.SkipWithError("the benchmark character is not four pages long");
    return;
  }
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string pdf = render_sheet(*cs);
    bytes = pdf.size();
    benchmark::DoNotOptimize(pdf.data());
  }
  state.counters["file_KB"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_RenderSheet)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

void BM_ExportSheet(benchmark::State& state) {
  const auto cs = rich_character();
  const fs::path out = fs::temp_directory_path() / "rolk_sheet_bench.pdf";
  for (auto _ : state) {
    export_pdf(*cs, out);
  }
  state.counters["file_KB"] = static_cast<double>(fs::file_size(out)) / 1024.0;
  fs::remove(out);
}
BENCHMARK(BM_ExportSheet)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace rolk
