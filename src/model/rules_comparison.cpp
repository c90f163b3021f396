/*
 * Shows what a character's recorded rules and the rules in force make different. compare_rules
 * first sets campaign, house-rule files and language side by side; given the saved configuration,
 * it goes on to the prices of entries, the effects of what the character has, and the budgets.
 * Budgets are costed on copies made through the character document, so comparing leaves the
 * character as it is. use_current_prices is the step that writes: it takes the price changes found
 * and sets them on the entries they point to.
 */
#include "model/rules_comparison.h"

#include <algorithm>
#include <memory>
#include <set>
#include <tuple>

#include "formula/typed_value.h"
#include "model/character_document.h"
#include "model/rules.h"

namespace rolk {
namespace {

const CostedRow* row_of(const std::vector<CostedRow>& rows, const std::string& key) {
  // Separator rows are passed over, so an entry whose name equals a separator's key is not matched
  // to it.
  const auto it = std::find_if(rows.begin(), rows.end(),
                               [&](const CostedRow& row) { return !row.is_separator() && row.key == key; });
  return it == rows.end() ? nullptr : &*it;
}

// Gives the position of the cost among those the row offers, or none for a missing row, a cost
// that is not a small whole number or one the row does not offer. A cost listed twice gives its
// first position.
std::optional<std::size_t> index_of(const CostedRow* row, const Value& cost) {
  const std::int64_t* small = cost.small_int();
  if (row == nullptr || small == nullptr) return std::nullopt;
  const auto& costs = *row->costs;
  const auto it = std::find(costs.begin(), costs.end(), *small);
  if (it == costs.end()) return std::nullopt;
  return static_cast<std::size_t>(it - costs.begin());
}

// The price an entry has under the rules in force: the same choice of the entry's costs as it was
// under the saved rules, or the only cost there is; nothing when the saved cost is still offered.
std::optional<PriceChange> price_change(const LevelledEntryPtr& entry, const CostedRow* saved,
                                        const CostedRow* now, const Config& cfg) {
  // An entry the rules in force lack keeps its cost, as any entry they removed.
  if (now == nullptr) return std::nullopt;
  const auto choice = index_of(saved, entry->base_cost);
  // Applies just where the saved rules did not offer the cost. Where they did, its position
  // decides, even if the same number is still on offer: 4 out of {2, 4} becomes 6 under {4, 6}.
  if (!choice && index_of(now, entry->base_cost)) return std::nullopt;
  PriceChange change{entry, entry->name, display_name(cfg, entry->name), entry->base_cost, std::nullopt};
  const auto& costs = *now->costs;
  if (choice) {
    // A position past the end takes the last cost: the second choice of {2, 4} becomes 3 when the
    // row now offers just {3}.
    change.current = costs[std::min(*choice, costs.size() - 1)];
  } else if (costs.size() == 1) {
    change.current = costs.front();
  }
  // If no current price could be chosen, the change is still returned with current unset, which
  // reports the entry without proposing a price.
  if (change.current && entry->base_cost.small_int() != nullptr &&
      *entry->base_cost.small_int() == *change.current)
    return std::nullopt;
  return change;
}

void compare_entries(const LevelledEntries& entries, const std::vector<CostedRow>& saved_rows,
                     const std::vector<CostedRow>& rows, const Config& cfg, std::vector<PriceChange>& out) {
  for (const LevelledEntryPtr& entry : entries) {
    if (auto change = price_change(entry, row_of(saved_rows, entry->name), row_of(rows, entry->name), cfg))
      out.push_back(std::move(*change));
  }
}

// An entry without a modifier gives an empty text, so gaining or losing one shows up as a
// difference, just like a new amount or another stat.
std::string modifies_text(const OrderedMap<ModifierTable>& mods, const std::string& key) {
  const ModifierTable* mod = mods.find(key);
  return mod == nullptr ? std::string() : Value(mod->per_level).signed_text() + " " + mod->stat;
}

// What modifies, weighs or is priced differently, each key once.
class EffectComparer {
 public:
  EffectComparer(const Config& saved, const Config& now, std::vector<EffectChange>& out)
      : saved_(saved), now_(now), out_(out) {}

  void modifies(const LevelledEntries& entries, bool defects) {
    for (const LevelledEntryPtr& e : entries) {
      const auto& saved_mods = defects ? saved_.DEFECT_MODIFIES : saved_.ATTR_MODIFIES;
      const auto& mods = defects ? now_.DEFECT_MODIFIES : now_.ATTR_MODIFIES;
      add(EffectChange::Kind::Modifies, e->name, modifies_text(saved_mods, e->name),
          modifies_text(mods, e->name));
    }
  }
  void weights(const WeaponRecords& weapons) {
    for (const WeaponRecordPtr& w : weapons) {
      for (const bool defects : {false, true}) {
        const auto& saved_weights = defects ? saved_.WD_DICT : saved_.WA_DICT;
        const auto& weights = defects ? now_.WD_DICT : now_.WA_DICT;
        for (const auto& [key, level] : defects ? w->defects : w->advantages) {
          add(EffectChange::Kind::Weight, key, weight_text(saved_weights, key), weight_text(weights, key));
        }
      }
    }
  }
  void skill(const std::string& key, bool combat, const std::string& setting) {
    const auto price = [&](const Config& cfg) {
      // skill_price falls back to the last price of a removed skill, so a skill that was removed
      // without a change of price is not reported.
      return std::to_string(skill_price(cfg, key, combat, setting));
    };
    add(EffectChange::Kind::SkillPrice, key, price(saved_), price(now_));
  }

 private:
  // An unknown weapon entry weighs 1 (rules.h).
  static std::string weight_text(const OrderedMap<WeightInfo>& weights, const std::string& key) {
    const WeightInfo* w = weights.find(key);
    return std::to_string(w == nullptr ? 1 : w->weight);
  }
  void add(EffectChange::Kind kind, const std::string& key, std::string saved, std::string current) {
    // A key is remembered once a difference is found. The kind goes in front of it, so one name
    // can be reported both for what it modifies and for its weight, yet not twice for the same
    // kind.
    if (saved == current || !seen_.insert(std::to_string(static_cast<int>(kind)) + key).second) return;
    out_.push_back({kind, key, display_name(now_, key), std::move(saved), std::move(current)});
  }

  const Config& saved_;
  const Config& now_;
  std::vector<EffectChange>& out_;
  std::set<std::string> seen_;
};

std::vector<PriceChange> price_changes(const CharacterState& cs, const Config& saved) {
  const Config& now = *cs.config();
  std::vector<PriceChange> changes;
  compare_entries(cs.attributes, saved.ATTRIBUTES, now.ATTRIBUTES, now, changes);
  compare_entries(cs.defects, saved.DEFECTS, now.DEFECTS, now, changes);
  // Entries of a mecha are looked up in the mecha tables, which may offer other costs than the
  // character's tables for the same name.
  for (const MechaStatePtr& mecha : cs.mechas) {
    compare_entries(mecha->attributes, saved.MECHA_ALL_ATTRIBUTES, now.MECHA_ALL_ATTRIBUTES, now, changes);
    compare_entries(mecha->defects, saved.MECHA_ALL_DEFECTS, now.MECHA_ALL_DEFECTS, now, changes);
  }
  return changes;
}

// The character's budgets costed under `cfg`, on a copy of it; with the current prices of
// `saved` taken first when it is given.
std::pair<Budget, Budget> budgets_under(const CharacterState& cs, const ConfigPtr& cfg, const Config* saved) {
  std::shared_ptr<CharacterState> copy;
  try {
    copy = CharacterState::create(cfg, {});
    // Budgets are costed under the state's own configuration, so the character has to be rebuilt
    // under cfg. Going through its document keeps cs and its history out of it.
    from_dict(*copy, to_dict(cs));
  } catch (const std::exception& e) {
    const std::string why = e.what();
    // A copy that cannot be built becomes figures that fail with the reason, in both budgets, so
    // the rest of the comparison can still be shown.
    const auto failed = [&why] { return Figure::of([&]() -> Value { throw DocumentError(why); }); };
    return {Budget{failed(), failed()}, Budget{failed(), failed()}};
  }
  // The changes are worked out again on the copy, because a PriceChange points to an entry; those
  // found on cs would lead back to the character itself.
  if (saved != nullptr) use_current_prices(*copy, price_changes(*copy, *saved));
  return {cp_budget(*copy), sp_budget(*copy)};
}

}  // namespace

RulesDifferences compare_rules(const CharacterState& cs, const ConfigPtr& saved) {
  RulesDifferences d;
  const Config& now = *cs.config();
  // Without recorded rules this stays empty: the files in force then count as added, and neither
  // another campaign nor a changed language is reported.
  const RulesOrigin recorded = cs.recorded_rules.value_or(RulesOrigin{});
  if (cs.recorded_rules && recorded.campaign_id != now.ORIGIN.campaign_id && !recorded.campaign_id.empty())
    d.other_campaign = recorded.campaign_name;
  for (const HouseRuleText& file : recorded.house_rules) {
    const auto& in_force = now.ORIGIN.house_rules;
    // Files are matched by name and then compared by text, so a renamed file appears once as
    // missing and once as added.
    const auto it = std::find_if(in_force.begin(), in_force.end(),
                                 [&](const HouseRuleText& f) { return f.file_name == file.file_name; });
    if (it == in_force.end()) {
      d.missing_files.push_back(file.file_name);
    } else if (it->text != file.text) {
      d.changed_files.push_back(file.file_name);
    }
  }
  for (const HouseRuleText& file : now.ORIGIN.house_rules) {
    if (std::none_of(recorded.house_rules.begin(), recorded.house_rules.end(),
                     [&](const HouseRuleText& f) { return f.file_name == file.file_name; }))
      d.added_files.push_back(file.file_name);
  }
  // Versions are compared just within one language and when one was recorded; a switch to another
  // language does not set this flag.
  d.language_changed = cs.recorded_rules && recorded.language == now.ORIGIN.language &&
                       !recorded.language_version.empty() &&
                       recorded.language_version != now.ORIGIN.language_version;
  // With no saved configuration there is nothing to cost against, so prices, effects and budgets
  // keep their defaults.
  if (!saved) return d;

  d.prices = price_changes(cs, *saved);
  EffectComparer effects(*saved, now, d.effects);
  effects.modifies(cs.attributes, false);
  effects.modifies(cs.defects, true);
  effects.weights(cs.weapons);
  for (const MechaStatePtr& mecha : cs.mechas) effects.weights(mecha->weapons);
  const std::string& setting = cs.skill_setting->get();
  for (const bool combat : {false, true}) {
    for (const auto& [key, var] : combat ? cs.combat_levels : cs.skill_levels)
      if (less(Value(0), int_value_or(var))) effects.skill(key, combat, setting);
    for (const KeptSkill& skill : kept_skills(cs, combat)) effects.skill(skill.key, combat, setting);
  }
  if (d.figures_differ()) {
    // The saved figures use the entry costs as they stand, while the current ones take the new
    // prices first. Each pair needs a full copy of the character, hence the check above.
    std::tie(d.cp_saved, d.sp_saved) = budgets_under(cs, saved, nullptr);
    std::tie(d.cp_current, d.sp_current) = budgets_under(cs, cs.config(), saved.get());
  }
  return d;
}

bool use_current_prices(CharacterState& cs, const std::vector<PriceChange>& changes) {
  bool any = false;
  // begin() and end() enclose the whole run, so they stay paired even when no entry is changed.
  // The entries in changes must belong to cs, since its history is what sets their costs.
  cs.history->begin();
  for (const PriceChange& change : changes) {
    // An entry without a clear new price keeps its cost, and if that holds for the whole list the
    // result is false.
    if (!change.current) continue;
    cs.history->set_base_cost(change.entry, Value(*change.current));
    any = true;
  }
  cs.history->end();
  return any;
}

}  // namespace rolk
