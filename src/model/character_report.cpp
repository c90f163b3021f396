#include "model/character_report.h"

#include <algorithm>
#include <cmath>

#include "common/int_or.h"
#include "config/config.h"
#include "config/placeholders.h"
#include "formula/formula.h"
#include "formula/typed_value.h"
#include "model/advancement.h"

namespace rolk {
namespace {

// Only an empty name is replaced, and the word brings its own trailing space: an empty name with
// "Weapon " and 3 gives "Weapon 3".
std::string numbered(const std::string& name, const char* word, std::size_t position) {
  return name.empty() ? word + std::to_string(position) : name;
}

template <typename V>
V var_of(const OrderedMap<V>& map, const std::string& key) {
  // A key that the map lacks gives a null variable. The maps keep the keys from the character's
  // creation, while a caller may ask for a key of a configuration loaded since.
  const V* var = map.find(key);
  return var != nullptr ? *var : nullptr;
}

std::vector<EntryLine> entry_lines(const Config& cfg, const LevelledEntries& entries,
                                   const std::string& formula, bool refund) {
  std::vector<EntryLine> lines;
  lines.reserve(entries.size());
  for (const LevelledEntryPtr& e : entries) {
    lines.push_back(entry_line(cfg, *e, formula, refund));
  }
  return lines;
}

std::vector<WeaponLine> weapon_lines(const Config& cfg, const WeaponRecords& weapons,
                                     const std::string& formula) {
  std::vector<WeaponLine> lines;
  lines.reserve(weapons.size());
  for (std::size_t i = 0; i < weapons.size(); ++i) {
    lines.push_back(weapon_line(cfg, *weapons[i], i + 1, formula));
  }
  return lines;
}

// The skills of one table bought (level above 0), in the character's order.
std::vector<SkillLine> bought_skills(const CharacterState& cs, const OrderedMap<IntVarPtr>& levels,
                                     bool combat, const std::string& setting,
                                     const Computed<Derived>& derived) {
  std::vector<SkillLine> lines;
  for (const auto& [key, var] : levels) {
    if (less(Value(0), int_value_or(var))) {
      lines.push_back(skill_line(cs, key, combat, setting, &derived));
    }
  }
  const Config& cfg = *cs.config();
  for (const KeptSkill& skill : kept_skills(cs, combat)) {
    SkillLine line;
    line.key = skill.key;
    // Marked unless these rules know the skill after all (the character was made under others).
    const bool known = (combat ? cfg.COMBAT_SKILLS : cfg.SKILLS).contains(skill.key);
    line.name = display_name(cfg, skill.key) + (known ? "" : OLDER_RULES_MARK);
    line.desc = skill.desc;
    line.level = skill.level;
    line.price = skill_price(cfg, skill.key, combat, setting);
    line.cost = Figure::of([&] { return skill_cost(line.level, line.price, skill.modifier); });
    if (combat) {
      // As for a combat skill the table does not describe: an attack, unless a house rule removed
      // one that was not.
      const SkillPrices* removed = cfg.REMOVED_COMBAT_SKILLS.find(skill.key);
      line.attack = removed == nullptr || removed->is_attack;
      line.combat_value = Figure::of(
          [&] { return add(line.level, line.attack ? derived.value().acv : derived.value().dcv); });
    }
    line.kept = true;
    lines.push_back(std::move(line));
  }
  return lines;
}

// The maximum as the whole number a pool counts against, or nothing when it is none such.
std::optional<std::int64_t> countable(const Figure& maximum) {
  const Value* v = maximum.get();
  if (v == nullptr) {
    return std::nullopt;
  }
  if (const std::int64_t* small = v->small_int()) {
    return *small <= POOL_LIMIT ? std::optional(std::max<std::int64_t>(*small, 0)) : std::nullopt;
  }
  if (v->is_float()) {
    const double d = v->to_double();
    if (std::isfinite(d) && d <= static_cast<double>(POOL_LIMIT)) {
      return std::max<std::int64_t>(static_cast<std::int64_t>(std::trunc(d)), 0);
    }
  }
  return std::nullopt;
}

Figure derived_member(const Computed<Derived>& derived, Value Derived::*member) {
  return Figure::of([&] { return derived.value().*member; });
}

}  // namespace

PoolLine pool_line(const Figure& maximum, const std::string& stored) {
  PoolLine line;
  line.maximum = maximum;
  const auto max = countable(maximum);
  if (!max) {
    return line;
  }
  line.tracked = true;
  line.max = *max;
  const auto kept = parse_int_text(stored);
  line.current = kept ? std::clamp(*kept, -line.max, line.max) : line.max;
  return line;
}

std::vector<ConditionLine> condition_lines(const Conditions& conditions) {
  std::vector<ConditionLine> lines;
  lines.reserve(conditions.size());
  for (const ConditionPtr& c : conditions) {
    lines.push_back(
        {c->name->get(), condition_name(c->name->get()), c->note->get(), parse_int_text(c->rounds->get())});
  }
  return lines;
}

std::string rounds_left_text(const ConditionLine& line) {
  if (!line.rounds) {
    return {};
  }
  if (*line.rounds == 0) {
    return t("cond_ran_out", "rounds over");
  }
  return fill_placeholders(t("cond_rounds_left", "{rounds} rd left"),
                           {{"rounds", std::to_string(*line.rounds)}});
}

std::string weapon_label(const std::string& name, std::size_t position) {
  return numbered(name, "Weapon ", position);
}

std::string mecha_label(const std::string& name, std::size_t position) {
  return numbered(name, "Mecha ", position);
}

EntryLine entry_line(const Config& cfg, const LevelledEntry& entry, const std::string& formula, bool refund) {
  return {entry.name, display_name(cfg, entry.name), entry.desc->get(), int_value_or(entry.level),
          entry_cost(cfg, entry, costing_formula(formula, refund))};
}

Figure entry_cost(const Config& cfg, const LevelledEntry& entry, const std::string& formula) {
  return Figure::of([&] {
    return add(attr_cost(cfg, entry.base_cost, int_value_or(entry.level), formula),
               int_value_or(entry.modifier));
  });
}

WeaponLine weapon_line(const Config& cfg, const WeaponRecord& weapon, std::size_t position,
                       const std::string& formula) {
  WeaponLine line;
  line.name = weapon.name->get();
  line.label = weapon_label(line.name, position);
  line.desc = weapon.desc->get();
  line.level = int_value_or(weapon.level);
  line.gear = weapon.gear->get();
  const WeaponShape shape = shape_of(weapon);
  line.cost = weapon_cost_figure(cfg, shape, line.level, int_value_or(weapon.modifier), formula);
  line.damage = weapon_damage_figure(cfg, shape, line.level);
  line.advantages = weapon.advantages;
  line.defects = weapon.defects;
  return line;
}

Figure weapon_cost_figure(const Config& cfg, const WeaponShape& weapon, const Value& level,
                          const Value& modifier, const std::string& formula) {
  return Figure::of([&] { return weapon_cost(cfg, weapon, level, modifier, formula); });
}

Figure weapon_damage_figure(const Config& cfg, const WeaponShape& weapon, const Value& level) {
  return Figure::of([&] { return weapon_damage(cfg, weapon, level); });
}

Figure weapon_cost_figure(const Config& cfg, const WeaponRecord& weapon, const std::string& formula) {
  return weapon_cost_figure(cfg, shape_of(weapon), int_value_or(weapon.level), int_value_or(weapon.modifier),
                            formula);
}

Figure weapon_damage_figure(const Config& cfg, const WeaponRecord& weapon) {
  return weapon_damage_figure(cfg, shape_of(weapon), int_value_or(weapon.level));
}

std::pair<Figure, Figure> weapon_weights(const Config& cfg, const KeyLevels& advantages,
                                         const KeyLevels& defects) {
  return {Figure::of([&] { return weap_adv_weight(cfg, advantages); }),
          Figure::of([&] { return weap_def_weight(cfg, defects); })};
}

SkillLine skill_line(const CharacterState& cs, const std::string& key, bool combat,
                     const std::string& setting, const Computed<Derived>* derived) {
  const Config& cfg = *cs.config();
  const OrderedMap<SkillPrices>& table = combat ? cfg.COMBAT_SKILLS : cfg.SKILLS;
  const IntVarPtr level = var_of(combat ? cs.combat_levels : cs.skill_levels, key);
  const IntVarPtr mod = var_of(combat ? cs.combat_mods : cs.skill_mods, key);
  const TextVarPtr desc = var_of(combat ? cs.combat_descs : cs.skill_descs, key);

  SkillLine line;
  line.key = key;
  line.name = display_name(cfg, key);
  line.desc = desc ? desc->get() : std::string();
  line.level = int_value_or(level);
  line.price = skill_price(cfg, key, combat, setting);
  line.cost = Figure::of([&] { return skill_cost(line.level, line.price, int_value_or(mod)); });
  if (combat) {
    // A combat skill the table does not describe counts as an attack.
    const SkillPrices* prices = table.find(key);
    line.attack = prices == nullptr || prices->is_attack;
    if (derived != nullptr) {
      line.combat_value = Figure::of([&] {
        const Derived& d = derived->value();
        return add(line.level, line.attack ? d.acv : d.dcv);
      });
    }
  }
  return line;
}

bool Budget::over() const {
  const Value* t = total.get();
  const Value* s = spent.get();
  // Spending exactly the total is not over: 30 of 30 gives false, 31 of 30 gives true.
  return t != nullptr && s != nullptr && less(*t, *s);
}

Figure Budget::remaining() const {
  return Figure::of([&] { return sub(total.value(), spent.value()); });
}

Budget cp_budget(const CharacterState& cs) {
  // The total is read straight from the field, so only the spent side can carry a rule's error
  // here; in sp_budget both sides can.
  return {Figure(int_value_or(cs.cp_total)), Figure::of([&] { return cp_spent(cs); })};
}

Budget sp_budget(const CharacterState& cs) {
  return {Figure::of([&] { return sp_total_effective(cs); }), Figure::of([&] { return sp_spent(cs); })};
}

Budget mp_budget(const Config& cfg, const MechaState& mecha, const std::string& attr_formula) {
  return {Figure(int_value_or(mecha.mp_total)),
          Figure::of([&] { return mp_spent(cfg, mecha, attr_formula); })};
}

Figure mecha_hp_figure(const Config& cfg, const MechaState& mecha) {
  return Figure::of([&] { return mecha_hp(cfg, mecha); });
}

MechaReport mecha_report(const Config& cfg, const MechaState& mecha, std::size_t position,
                         const std::string& attr_formula) {
  MechaReport r;
  r.name = mecha.name->get();
  r.label = mecha_label(r.name, position);
  r.details = mecha.details->get();
  r.mp = mp_budget(cfg, mecha, attr_formula);
  r.hp = mecha_hp_figure(cfg, mecha);
  r.hp_now = pool_line(r.hp, mecha.current_hp->get());
  r.attributes = entry_lines(cfg, mecha.attributes, attr_formula, false);
  r.defects = entry_lines(cfg, mecha.defects, attr_formula, true);
  r.weapons = weapon_lines(cfg, mecha.weapons, attr_formula);
  return r;
}

std::array<StatLine, 3> stat_lines(const CharacterState& cs) {
  std::array<StatLine, 3> lines = {StatLine{"Body", int_value_or(cs.body), {}},
                                   StatLine{"Mind", int_value_or(cs.mind), {}},
                                   StatLine{"Soul", int_value_or(cs.soul), {}}};
  const Config& cfg = *cs.config();
  for (StatLine& line : lines) {
    line.cost = Figure::of([&] { return stat_formula_fn(cfg, cs.stat_formula->get())(line.value); });
  }
  return lines;
}

Figure stat_total(const std::array<StatLine, 3>& stats) {
  return Figure::of([&] {
    Value total(0);
    for (const StatLine& stat : stats) {
      // Throws again when this stat's cost failed, which gives the total the same error.
      const Value& cost = stat.cost.value();
      // A cost can be ok() and still hold no value. Such a stat must not drop silently out of the
      // sum, so it turns the whole total into an error that names the stat.
      if (cost.is_none()) {
        throw FormulaError("Formula '" + std::string(stat.key) + "': gave no value");
      }
      total = add(total, cost);
    }
    return total;
  });
}

Computed<Derived> derived_figures(const CharacterState& cs) {
  return Computed<Derived>::of([&] { return derived(cs); });
}

CharacterReport character_report(const CharacterState& cs) {
  const Config& cfg = *cs.config();
  CharacterReport r;
  r.config = cs.config();
  r.name = cs.char_name->get();
  r.stat_formula = cs.stat_formula->get();
  r.attr_formula = cs.attr_formula->get();
  r.setting = cs.skill_setting->get();
  r.details = cs.char_details->get();
  r.equip_notes = cs.equip_notes->get();

  r.stats = stat_lines(cs);
  r.derived = derived_figures(cs);
  r.cp = cp_budget(cs);
  r.sp_base = int_value_or(cs.sp_total);
  const Derived* d = r.derived.get();
  r.sp = {Figure::of([&] { return sp_total_effective(cs, d); }), Figure::of([&] { return sp_spent(cs); })};

  r.attributes = entry_lines(cfg, cs.attributes, r.attr_formula, false);
  r.defects = entry_lines(cfg, cs.defects, r.attr_formula, true);
  r.weapons = weapon_lines(cfg, cs.weapons, r.attr_formula);
  r.skills = bought_skills(cs, cs.skill_levels, false, r.setting, r.derived);
  r.combat_skills = bought_skills(cs, cs.combat_levels, true, r.setting, r.derived);
  r.mechas.reserve(cs.mechas.size());
  for (std::size_t i = 0; i < cs.mechas.size(); ++i) {
    r.mechas.push_back(mecha_report(cfg, *cs.mechas[i], i + 1, r.attr_formula));
  }
  r.awards.reserve(cs.advancement.size());
  for (const AwardPtr& a : cs.advancement) {
    r.awards.push_back({a->date->get(), int_value_or(a->cp), int_value_or(a->sp), a->note->get()});
  }
  const Earned sums = earned(cs.advancement);
  r.earned_cp = sums.cp;
  r.earned_sp = sums.sp;
  r.portrait = cs.portrait->get();
  r.hp_now = pool_line(derived_member(r.derived, &Derived::hp), cs.current_hp->get());
  r.ep_now = pool_line(derived_member(r.derived, &Derived::ep), cs.current_ep->get());
  r.conditions = condition_lines(cs.conditions);
  return r;
}

std::string name_in(const CharacterReport& report, const std::string& key) {
  return report.config != nullptr ? display_name(*report.config, key) : display_name(key);
}

std::string house_mark_in(const CharacterReport& report, const std::string& key) {
  return report.config != nullptr ? house_mark(*report.config, key) : house_mark(key);
}

std::string lang_of(const CharacterReport& report) {
  return report.config != nullptr ? report.config->lang : current_lang();
}

std::string earned_text(const Value& cp, const Value& sp) {
  // The numbers are filled in by placeholder name, so a translation may put SP before CP.
  return fill_placeholders(t("label_earned", "Earned: {cp} CP, {sp} SP"),
                           {{"cp", cp.text()}, {"sp", sp.text()}});
}

}  // namespace rolk
