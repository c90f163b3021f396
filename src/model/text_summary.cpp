#include "model/text_summary.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <tuple>
#include <vector>

#include "common/unicode.h"
#include "config/config.h"
#include "formula/typed_value.h"
#include "model/rules.h"

namespace rolk {
namespace {

constexpr std::size_t WIDTH = 40;
constexpr std::size_t LABEL_WIDTH = 28;

// A run of `count` copies of one character, which may take several bytes in UTF-8 ("─").
std::string repeat(std::string_view ch, std::size_t count) {
  std::string out;
  out.reserve(ch.size() * count);
  for (std::size_t i = 0; i < count; ++i) {
    out += ch;
  }
  return out;
}

class SummaryWriter {
 public:
  void line(std::string text) { lines_.push_back(std::move(text)); }
  void rule(std::string_view ch) { line(repeat(ch, WIDTH)); }
  void section(const std::string& title) {
    line({});
    line(to_upper(title));
    rule("─");
  }
  // A label shorter than the column is padded; a longer one runs straight into its value.
  void row(const std::string& label, const std::string& value) {
    line(pad_right(label, LABEL_WIDTH) + value);
  }

  std::string text() const {
    std::string out;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      if (i > 0) {
        out += '\n';
      }
      out += lines_[i];
    }
    return out;
  }

 private:
  std::vector<std::string> lines_;
};

std::string with_desc(std::string label, const std::string& desc) {
  if (!desc.empty()) {
    label += " \xE2\x80\x94 " + desc;  // " — "
  }
  return label;
}

// The texts that every row of one summary shares, looked up once.
struct Labels {
  std::string lv = t("label_lv_col", "Lv");
  std::string cp = t("label_cp", "CP");
  std::string mp = t("label_mp", "MP");
  std::string dmg = t("label_dmg_abbr", "Dmg");
  std::string sp_unit = without_trailing_colons(t("label_sp_display", "SP:"));
  std::string mecha_hp = without_trailing_colons(t("label_hp_display", "HP:"));

  std::string level(const Value& level) const { return lv + " " + level.text(); }
};

// Attribute rows of a character (unit CP, with descriptions) or of a mecha (unit MP, without).
void attribute_rows(SummaryWriter& w, const Labels& l, const LevelledEntries& entries,
                    const std::string& formula, const std::string& unit, bool show_desc) {
  for (const auto& e : entries) {
    const Value level = int_value_or(e->level);
    const Value cost = add(attr_cost(e->base_cost, level, formula), int_value_or(e->modifier));
    const std::string label = display_name(e->name);
    w.row(show_desc ? with_desc(label, e->desc->get()) : label,
          l.level(level) + "  (" + cost.text() + " " + unit + ")");
  }
}

// Defects are refunds and always costed by "Default", whatever the character chose.
void defect_rows(SummaryWriter& w, const Labels& l, const LevelledEntries& entries, const std::string& unit,
                 bool show_desc) {
  for (const auto& e : entries) {
    const Value level = int_value_or(e->level);
    const Value refund = add(attr_cost(e->base_cost, level, "Default"), int_value_or(e->modifier));
    const std::string label = display_name(e->name);
    w.row(show_desc ? with_desc(label, e->desc->get()) : label,
          l.level(level) + "  (-" + refund.text() + " " + unit + ")");
  }
}

void weapon_rows(SummaryWriter& w, const Labels& l, const WeaponRecords& weapons, const std::string& formula,
                 const std::string& unit, bool show_desc) {
  std::size_t position = 0;
  for (const auto& weap : weapons) {
    ++position;
    const Value level = int_value_or(weap->level);
    const std::string& name = weap->name->get();
    const std::string label = name.empty() ? "Weapon " + std::to_string(position) : name;
    const Value damage = weapon_damage(*weap, level);
    const Value cost = weapon_cost(*weap, level, int_value_or(weap->modifier), formula);
    w.row(show_desc ? with_desc(label, weap->desc->get()) : label,
          l.level(level) + "  " + l.dmg + " " + damage.text() + "  (" + cost.text() + " " + unit + ")");
  }
}

// The section of a skill list with one row per skill bought (level above 0), in the
// character's skill order; nothing at all when none is bought.
void skill_rows(SummaryWriter& w, const Labels& l, const std::string& title,
                const OrderedMap<IntVarPtr>& levels, const OrderedMap<TextVarPtr>& descs,
                const OrderedMap<IntVarPtr>& mods, const OrderedMap<SkillPrices>& prices,
                const std::string& setting) {
  bool any = false;
  for (const auto& [key, var] : levels) {
    const Value level = int_value_or(var);
    if (!less(Value(0), level)) {
      continue;
    }
    if (!any) {
      w.section(title);
    }
    any = true;
    std::int64_t price = 0;
    if (const SkillPrices* p = prices.find(key); p != nullptr) {
      if (const std::int64_t* c = p->costs.find(setting); c != nullptr) {
        price = *c;
      }
    }
    const IntVarPtr* mod = mods.find(key);
    const Value cost = add(mul(level, Value(price)), mod != nullptr ? int_value_or(*mod) : Value(0));
    const TextVarPtr* desc = descs.find(key);
    w.row(with_desc(display_name(key), desc != nullptr && *desc ? (*desc)->get() : std::string()),
          l.level(level) + "  (" + cost.text() + " " + l.sp_unit + ")");
  }
}

}  // namespace

std::string build_text_summary(const CharacterState& cs) {
  const ConfigPtr cfg = config();
  const Labels l;
  const std::string& attr_formula = cs.attr_formula->get();
  const Derived d = derived(cs);
  SummaryWriter w;

  w.rule("=");
  const std::string& name = cs.char_name->get();
  w.line("  " + (name.empty() ? std::string("Unnamed") : name));
  w.rule("=");

  w.section(t("section_core_values", "Core Values"));
  w.row(t("label_stat_formula_row", "Stat Formula"), display_name(cs.stat_formula->get()));
  const CompiledFormula& stat_fn = stat_formula_fn(*cfg, cs.stat_formula->get());
  const std::string cost_col = t("label_cp_cost_col", "CP Cost");
  for (const auto& [key, fallback, value] :
       {std::tuple{"label_body", "Body", d.body}, std::tuple{"label_mind", "Mind", d.mind},
        std::tuple{"label_soul", "Soul", d.soul}}) {
    const Value cost = stat_fn(value);
    w.row(t(key, fallback) + " (" + cost_col + " " + cost.text() + " " + l.cp + ")", value.text());
  }
  w.row(t("label_health_points", "Health Points"), d.hp.text());
  w.row(t("label_energy_points", "Energy Points"), d.ep.text());
  w.row(t("label_acv_long", "Attack Combat Value"), d.acv.text());
  w.row(t("label_dcv_long", "Defence Combat Value"), d.dcv.text());
  w.row(t("label_shock_value", "Shock Value"), d.sv.text());

  w.section(t("section_char_points", "Character Points"));
  w.row(t("label_cp_total_row", "CP total"), int_value_or(cs.cp_total).text());
  w.row(t("label_cp_spent", "CP spent"), cp_spent(cs).text());

  if (!cs.attributes.empty()) {
    w.section(t("section_attributes", "Attributes"));
    attribute_rows(w, l, cs.attributes, attr_formula, l.cp, true);
  }
  if (!cs.defects.empty()) {
    w.section(t("section_defects", "Defects"));
    defect_rows(w, l, cs.defects, l.cp, true);
  }
  if (!cs.weapons.empty()) {
    w.section(t("section_weapons", "Weapons"));
    weapon_rows(w, l, cs.weapons, attr_formula, l.cp, true);
  }

  const std::string& setting = cs.skill_setting->get();
  w.section(t("section_skill_points", "Skill Points") + "  [" + t("label_setting_short", "Setting:") + " " +
            display_name(setting) + "]");
  const Value sp_total = sp_total_effective(cs, &d);
  const Value spent = sp_spent(cs);
  w.row(t("label_total_sp", "SP total"), sp_total.text());
  w.row(t("label_sp_spent", "SP spent"), spent.text());
  w.row(t("label_sp_remaining", "SP remaining"), sub(sp_total, spent).signed_text());

  skill_rows(w, l, t("section_skills", "Skills"), cs.skill_levels, cs.skill_descs, cs.skill_mods, cfg->SKILLS,
             setting);
  skill_rows(w, l, t("section_combat_skills", "Combat Skills"), cs.combat_levels, cs.combat_descs,
             cs.combat_mods, cfg->COMBAT_SKILLS, setting);

  for (const auto& ms : cs.mechas) {
    w.section(t("label_mecha_prefix", "Mecha:") + " " + ms->name->get());
    w.row(l.mecha_hp, mecha_hp(*ms).text());
    w.row(t("label_mp_total_row", "MP total"), int_value_or(ms->mp_total).text());
    w.row(t("label_mp_spent", "MP spent"), mp_spent(*ms, attr_formula).text());
    attribute_rows(w, l, ms->attributes, attr_formula, l.mp, false);
    weapon_rows(w, l, ms->weapons, attr_formula, l.mp, false);
    defect_rows(w, l, ms->defects, l.mp, false);
  }

  w.line({});
  w.rule("=");
  return w.text();
}

std::string without_trailing_colons(std::string text) {
  while (!text.empty() && text.back() == ':') {
    text.pop_back();
  }
  return text;
}

}  // namespace rolk
