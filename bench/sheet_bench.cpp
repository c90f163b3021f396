// The character sheet of a rich character under the shipped English configuration: 40
// attributes (a continuation page), weapons with advantages, skills and two large mecha (a page
// each), five pages with the logo (the notes go on on the second, after the block of play). Times
// the drawing in memory and the whole export with its atomic write, and reports the file size;
// the same again with names in Polish, Czech, Turkish, Vietnamese, Greek, Cyrillic and Japanese in
// every block (embedded fallback fonts).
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

// Polish, Czech, Turkish, Vietnamese, Greek, Cyrillic and Japanese.
const char* const FOREIGN[] = {
    "\xC5\x81ucja W\xC4\x85sowska",
    "Ji\xC5\x99\xC3\xAD Dvo\xC5\x99\xC3\xA1k",
    "A\xC4\x9Fr\xC4\xB1 \xC5\x9E\x61hin",
    "Nguy\xE1\xBB\x85n Th\xE1\xBB\x8B \xC3\x81nh",
    "\xCE\x91\xCE\xBB\xCE\xAD\xCE\xBE\xCE\xB7\xCF\x82 \xCE\xA0\xCE\xB1\xCF\x80\xCF\x80\xCE\xAC\xCF\x82",
    "\xD0\x94\xD0\xBC\xD0\xB8\xD1\x82\xD1\x80\xD0\xB8\xD0\xB9 "
    "\xD0\x92\xD0\xBE\xD0\xBB\xD0\xBA\xD0\xBE\xD0\xB2",
    "\xE5\xB1\xB1\xE7\x94\xB0\xE5\xA4\xAA\xE9\x83\x8E",
};

// The i-th text with a foreign name after it, or as it is.
std::string named(const std::string& text, std::size_t i, bool foreign) {
  return foreign ? text + " " + FOREIGN[i % std::size(FOREIGN)] : text;
}

void add_entries(LevelledEntries& seq, const std::vector<CostedRow>& rows, std::size_t count,
                 bool foreign = false) {
  for (std::size_t i = 0; seq.size() < count && !rows.empty(); ++i) {
    const auto& row = rows[i % rows.size()];
    if (row.is_separator()) {
      continue;
    }
    seq.push_back(std::make_shared<LevelledEntry>(
        foreign ? FOREIGN[i % std::size(FOREIGN)] : row.key, row.costs->front(), std::to_string(1 + i % 4),
        i % 3 == 0 ? named("A note that is longer than its column", i, foreign) : ""));
  }
}

void add_weapons(WeaponRecords& seq, std::size_t count, std::size_t seed, bool foreign = false) {
  const auto cfg = config();
  for (std::size_t i = 0; i < count; ++i) {
    auto w = std::make_shared<WeaponRecord>(
        named("Weapon of the Seventh Gate " + std::to_string(i), seed + i, foreign),
        std::to_string(2 + i % 4), "0", i % 5 == 0,
        named("A description long enough to be cut at the edge of its column", i, foreign));
    w->advantages = some_of(cfg->WEAPON_ADVANTAGES, seed + i, 3);
    w->defects = some_of(cfg->WEAPON_DEFECTS, seed + 2 * i, 2);
    seq.push_back(std::move(w));
  }
}

std::shared_ptr<CharacterState> rich_character(bool foreign = false) {
  setup();
  const auto cfg = config();
  auto cs = CharacterState::create(config(), {});
  cs->char_name->set(foreign ? "Kaede \xC5\x8Ctsuki" : "Ys\xC3\xA9ult Vantrebor, Warden of the Seventh Gate");
  cs->cp_total->set("200");
  cs->char_details->set(named("Born under the red comet in the salt marshes of Vey.", 5, foreign) +
                        "\nShe keeps the Seventh Gate.");
  cs->equip_notes->set(named("Rope, lantern, rations.", 6, foreign) +
                       "\nChain shirt under a grey cloak.\nMap of the mines \xE2\x80\x94 incomplete.");
  add_entries(cs->attributes, cfg->ATTRIBUTES, 40, foreign);
  add_entries(cs->defects, cfg->DEFECTS, 8, foreign);
  add_weapons(cs->weapons, 4, 0, foreign);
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
  if (foreign) {
    for (const auto& [key, desc] : cs->skill_descs) {
      desc->set(FOREIGN[bought++ % std::size(FOREIGN)]);
    }
  }
  for (int m = 0; m < 2; ++m) {
    auto mecha = cs->new_mecha();
    const auto n = static_cast<std::size_t>(m);
    mecha->name->set(named("Bastion " + std::to_string(m + 1), n, foreign));
    mecha->details->set(named("A walking fortress of grey stone and brass.", n + 1, foreign));
    add_entries(mecha->attributes, cfg->MECHA_ALL_ATTRIBUTES, 20, foreign);
    add_entries(mecha->defects, cfg->MECHA_ALL_DEFECTS, 5, foreign);
    add_weapons(mecha->weapons, 6, 7 * n, foreign);
    cs->mechas.push_back(mecha);
  }
  return cs;
}

// The page tree of the file libharu writes is not compressed; its count says how many pages.
bool is_five_pages(const std::string& pdf) { return pdf.find("/Count 5\n") != std::string::npos; }

// state.range(0): 1 for foreign names in every block.
void BM_RenderSheet(benchmark::State& state) {
  const auto cs = rich_character(state.range(0) != 0);
  if (!is_five_pages(render_sheet(*cs))) {
    state.SkipWithError("the benchmark character is not five pages long");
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
BENCHMARK(BM_RenderSheet)
    ->ArgName("foreign")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

void BM_ExportSheet(benchmark::State& state) {
  const auto cs = rich_character(state.range(0) != 0);
  const fs::path out = fs::temp_directory_path() / "rolk_sheet_bench.pdf";
  for (auto _ : state) {
    export_pdf(*cs, out);
  }
  state.counters["file_KB"] = static_cast<double>(fs::file_size(out)) / 1024.0;
  fs::remove(out);
}
BENCHMARK(BM_ExportSheet)
    ->ArgName("foreign")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

// The sheet of a character of `rows` rows (half attributes, a quarter defects, a quarter weapons),
// drawn in memory: the pages of its long columns and weapon table.
void BM_RenderLongSheet(benchmark::State& state) {
  setup();
  const auto rows = static_cast<std::size_t>(state.range(0));
  const auto cfg = config();
  auto cs = CharacterState::create(config(), {});
  add_entries(cs->attributes, cfg->ATTRIBUTES, rows / 2);
  add_entries(cs->defects, cfg->DEFECTS, rows / 4);
  add_weapons(cs->weapons, rows / 4, 0);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string pdf = render_sheet(*cs);
    bytes = pdf.size();
    benchmark::DoNotOptimize(pdf.data());
  }
  state.counters["file_KB"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_RenderLongSheet)
    ->ArgName("rows")
    ->Arg(1000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace rolk
