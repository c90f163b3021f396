// Fuzzes house-rule files over the shipped English language: reading the file, applying it to the
// language's tables, listing its entries for the editor, and costing a character under the rules
// that result.
//
// Build and run (from the repository root; needs clang and libclang-rt-14-dev):
//   cmake --preset fuzz && cmake --build --preset fuzz --target house_rules_fuzz &&
//   mkdir -p build/fuzz/house_rules_corpus && build/fuzz/bin/house_rules_fuzz -max_len=16384
//   -max_total_time=600 -timeout=5 build/fuzz/house_rules_corpus fuzz/house_rules_corpus data/examples
//
// The input is the file's text. Anything other than the readers' own errors, a crash, a sanitizer
// report, a leak or a slow input is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "config/config_loader.h"
#include "config/house_rule_edit.h"
#include "config/house_rules.h"
#include "formula/formula.h"
#include "model/character_report.h"
#include "model/character_state.h"

namespace {

const char* const FILE_NAME = "rolk2nd_house_fuzz.toml";

rolk::ConfigPtr shipped_english() {
  static const rolk::ConfigPtr cfg = [] {
    const auto file = std::filesystem::path(ROLK_SOURCE_DATA_DIR) / "rolk2nd_config_eng.toml";
    try {
      return rolk::ConfigPtr(rolk::build_base_config(rolk::parse_toml_file(file), "eng", file.string()));
    } catch (const std::exception&) {
      std::abort();  // the shipped language must load
    }
  }();
  return cfg;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  toml::table doc;
  try {
    doc = rolk::parse_toml_text(text, FILE_NAME);
  } catch (const rolk::FormulaCheckError&) {
    return 0;
  }
  for (const rolk::HouseEntryView& entry : rolk::house_rule_entries(doc)) {
    (void)rolk::read_simple_entry(doc, entry.table, entry.key, "eng");
  }
  auto cfg = std::make_shared<rolk::Config>(*shipped_english());
  try {
    rolk::apply_house_rule(*cfg, doc, FILE_NAME);
  } catch (const rolk::HouseRuleError&) {
    return 0;
  }
  // A character of every entry the rules now offer, costed under them as the program would.
  const auto cs = rolk::CharacterState::create(cfg, [] {});
  const auto add_rows = [](const std::vector<rolk::CostedRow>& rows, rolk::LevelledEntries& into) {
    for (const rolk::CostedRow& row : rows) {
      if (row.is_separator()) continue;
      into.push_back(
          std::make_shared<rolk::LevelledEntry>(row.key, row.costs->empty() ? 1 : row.costs->front()));
    }
  };
  add_rows(cfg->ATTRIBUTES, cs->attributes);
  add_rows(cfg->DEFECTS, cs->defects);
  for (const auto& [key, level] : cs->skill_levels) level->set("1");
  (void)rolk::character_report(*cs);
  return 0;
}
