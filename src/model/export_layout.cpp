/*
 * Turns the figures of a character report into finished strings, so that nothing is left to
 * compute when the layout is written out. export_layout looks the shared labels up once, then
 * appends sections in reading order; small helpers build one table or section each, and
 * mecha_sections appends several at a time. A list with no entries gets no section, while the core
 * values, both point budgets and the block of play are there for every character. Overspent
 * budgets are only flagged along the way and get their wording in a last pass over all sections.
 */
#include "model/export_layout.h"

#include <tuple>

#include "config/config.h"
#include "model/text_summary.h"

namespace rolk {
namespace {

// The texts that every section shares, looked up once.
struct Labels {
  // Must stay the first member: `Labels l{r}` fills it by position and leaves the texts below to
  // their own initialisers. It is a reference, so the report has to outlive the labels.
  const CharacterReport& report;
  std::string name = t("pdf_col_name", "Name");
  std::string lv = t("label_lv_col", "Lv");
  std::string cp = t("label_cp", "CP");
  std::string mp = t("label_mp", "MP");
  std::string cp_refund = t("label_cp_refund", "CP refund");
  std::string mp_refund = t("label_mp_refund", "MP refund");
  // The text serves as a column heading here, so the colon of "SP:" is dropped.
  std::string sp = without_trailing_colons(t("label_sp_display", "SP:"));
  std::string dmg = t("label_dmg_abbr", "Dmg");
  std::string desc = t("label_description", "Description");
  std::string adv = t("label_adv_short", "Adv:");
  std::string def = t("label_def_short", "Def:");
  std::string over = t("status_over", "OVER");

  std::string named(const std::string& key) const { return name_in(report, key); }
  // The mark is looked up by key, while the name shown may differ from the key.
  std::string marked(const std::string& name, const std::string& key) const {
    return name + house_mark_in(report, key);
  }
};

std::string figure_text(const Figure& figure) { return figure.text(); }

// "Adv: Burst 2, Range 1  Def: Slow 1": a weapon's advantages and defects with their levels.
std::string adv_def_text(const Labels& l, const WeaponLine& w) {
  std::string out;
  // Adds one labelled group to `out`, or nothing for an empty list. The two spaces go in only when
  // a group is already there, so a weapon with defects alone starts straight with "Def:".
  auto list = [&](const std::string& label, const KeyLevels& pairs) {
    if (pairs.empty()) {
      return;
    }
    if (!out.empty()) {
      out += "  ";
    }
    out += label;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      out += (i == 0 ? " " : ", ") + l.named(pairs[i].key) + " " + pairs[i].level_or_1().text();
    }
  };
  list(l.adv, w.advantages);
  list(l.def, w.defects);
  return out;
}

// Serves attributes and defects of characters and mechas alike; the caller's cost_heading says
// whether the last figure is a cost or a refund, and in which points.
ExportTable entry_table(const Labels& l, const std::vector<EntryLine>& lines, const std::string& cost_heading,
                        bool show_desc) {
  ExportTable table{{l.name, l.lv, cost_heading}, {false, true, true}, {}};
  // Headings, numeric flags and row cells match by position, so an optional column has to be added
  // in all three places, here and in the loop below.
  if (show_desc) {
    table.headings.push_back(l.desc);
    table.numeric.push_back(false);
  }
  for (const EntryLine& e : lines) {
    std::vector<std::string> row = {l.marked(e.name, e.key), e.level.text(), figure_text(e.cost)};
    if (show_desc) {
      row.push_back(e.desc);
    }
    table.rows.push_back(std::move(row));
  }
  return table;
}

// `unit` heads the cost column: CP for the character's own weapons, MP for those of a mecha.
ExportTable weapon_table(const Labels& l, const std::vector<WeaponLine>& weapons, const std::string& unit) {
  ExportTable table{{l.name, l.lv, l.dmg, unit, t("label_adv_def", "Adv/Def"), l.desc},
                    {false, true, true, true, false, false},
                    {}};
  for (const WeaponLine& w : weapons) {
    table.rows.push_back(
        {w.label, w.level.text(), figure_text(w.damage), figure_text(w.cost), adv_def_text(l, w), w.desc});
  }
  return table;
}

ExportTable skill_table(const Labels& l, const std::vector<SkillLine>& skills, bool combat) {
  ExportTable table{{t("label_skill_col", "Skill"), l.lv, t("label_sp_lv_col", "SP/Lv"), l.sp},
                    {false, true, true, true},
                    {}};
  // The total stands between the SP cost and the description, which is why the description column
  // is appended only after this. The rows below follow the same order.
  if (combat) {
    table.headings.push_back(t("label_total_col", "Total"));
    table.numeric.push_back(true);
  }
  table.headings.push_back(l.desc);
  table.numeric.push_back(false);
  for (const SkillLine& s : skills) {
    std::vector<std::string> row = {l.marked(s.name, s.key), s.level.text(), std::to_string(s.price),
                                    figure_text(s.cost)};
    if (combat) {
      // The cell also names the value the skill adds up to: a combat value of 7 reads "7 (ACV)"
      // for an attack skill and "7 (DCV)" for any other.
      row.push_back(figure_text(s.combat_value) + " (" +
                    (s.attack ? t("label_acv", "ACV") : t("label_dcv", "DCV")) + ")");
    }
    row.push_back(s.desc);
    table.rows.push_back(std::move(row));
  }
  return table;
}

// The member pointer picks the figure, so one function serves all five derived values. When the
// derived values could not be computed the pointer is null and each of the cells reads "error";
// the table keeps its full width.
std::string derived_text(const Computed<Derived>& derived, Value Derived::*member) {
  const Derived* d = derived.get();
  return d != nullptr ? (d->*member).text() : std::string("error");
}

ExportSection core_section(const CharacterReport& r) {
  ExportSection s{t("section_core_values", "Core Values"), false, {}, {}, {}};
  s.facts.push_back({t("label_stat_formula_row", "Stat Formula"), name_in(r, r.stat_formula)});
  s.facts.push_back({t("label_attr_formula", "Attribute Cost Formula"), name_in(r, r.attr_formula)});
  ExportTable stats{
      {t("label_stat_col", "Stat"), t("label_value_col", "Value"), t("label_cp_cost_col", "CP Cost")},
      {false, true, true},
      {}};
  // The report's stats are read by position: 0 is Body, 1 is Mind, 2 is Soul. Reordering that
  // array would put the figures under the wrong names without any error.
  for (const auto& [key, fallback, stat] :
       {std::tuple{"label_body", "Body", &r.stats[0]}, std::tuple{"label_mind", "Mind", &r.stats[1]},
        std::tuple{"label_soul", "Soul", &r.stats[2]}}) {
    stats.rows.push_back({t(key, fallback), stat->value.text(), figure_text(stat->cost)});
  }
  s.tables.push_back(std::move(stats));
  // The inner braces make one empty row, which `rows[0]` in the loop needs. The table grows
  // sideways: each pass adds a heading, a flag and a cell.
  ExportTable derived{{}, {}, {{}}};
  for (const auto& [key, fallback, member] :
       {std::tuple{"label_health_points", "Health Points", &Derived::hp},
        std::tuple{"label_energy_points", "Energy Points", &Derived::ep},
        std::tuple{"label_acv_long", "Attack Combat Value", &Derived::acv},
        std::tuple{"label_dcv_long", "Defence Combat Value", &Derived::dcv},
        std::tuple{"label_shock_value", "Shock Value", &Derived::sv}}) {
    derived.headings.emplace_back(t(key, fallback));
    derived.numeric.push_back(true);
    derived.rows[0].push_back(derived_text(r.derived, member));
  }
  s.tables.push_back(std::move(derived));
  return s;
}

// "33 / 40" as the sheet has it; "— / 5000000000" for a pool not tracked, whose current value the
// sheet leaves to be written on a line.
std::string pool_text(const PoolLine& pool) {
  return (pool.tracked ? std::to_string(pool.current) : std::string("\u2014")) + " / " + pool.maximum.text();
}

// The sheet's block of play: current HP and EP, then the conditions with their rounds left.
ExportSection play_section(const CharacterReport& r) {
  ExportSection s{t("pdf_play", "At the Table"), false, {}, {}, {}};
  s.facts.push_back({t("label_current_hp", "Current HP"), pool_text(r.hp_now)});
  s.facts.push_back({t("label_current_ep", "Current EP"), pool_text(r.ep_now)});
  // Without conditions a plain fact says so, in place of a table with headings and no rows.
  if (r.conditions.empty()) {
    s.facts.push_back({t("pdf_conditions", "Conditions"), t("play_no_conditions", "None.")});
    return s;
  }
  ExportTable conditions{
      {t("play_condition_name", "Condition"), t("adv_note", "Note"), t("pdf_col_rounds", "Rounds")},
      {false, false, true},
      {}};
  for (const ConditionLine& c : r.conditions) {
    // A condition without a number of rounds leaves the cell blank, which keeps it apart from one
    // that has 0 rounds left.
    conditions.rows.push_back({c.name, c.note, c.rounds ? std::to_string(*c.rounds) : std::string()});
  }
  s.tables.push_back(std::move(conditions));
  return s;
}

// Only the flag records an overspent budget here; the value stays plain, as in "45 / 40", until
// export_layout adds the mark.
ExportFact spent_fact(const std::string& label, const Budget& budget) {
  return {label, figure_text(budget.spent) + " / " + figure_text(budget.total), budget.over()};
}

// Appends to `out` directly, because one mecha gives up to four sections. The first is a section
// in its own right and the lists after it are marked as parts of it, so it has to be pushed first,
// with nothing from elsewhere in between.
void mecha_sections(ExportLayout& out, const Labels& l, const MechaReport& m) {
  ExportSection s{t("label_mecha_prefix", "Mecha:") + " " + m.label, false, {}, {}, m.details};
  s.facts.push_back({without_trailing_colons(t("label_hp_display", "HP:")), figure_text(m.hp)});
  s.facts.push_back({t("label_current_hp", "Current HP"), pool_text(m.hp_now)});
  s.facts.push_back(spent_fact(t("label_mp_spent", "MP spent"), m.mp));
  out.sections.push_back(std::move(s));
  if (!m.attributes.empty()) {
    out.sections.push_back(
        {t("pdf_mecha_attrs", "Mecha Attributes"), true, {}, {entry_table(l, m.attributes, l.mp, true)}, {}});
  }
  if (!m.defects.empty()) {
    out.sections.push_back({t("pdf_mecha_defects", "Mecha Defects"),
                            true,
                            {},
                            {entry_table(l, m.defects, l.mp_refund, true)},
                            {}});
  }
  if (!m.weapons.empty()) {
    out.sections.push_back(
        {t("pdf_mecha_weapons", "Mecha Weapons"), true, {}, {weapon_table(l, m.weapons, l.mp)}, {}});
  }
}

ExportSection advancement_section(const Labels& l, const CharacterReport& r) {
  ExportSection s{t("pdf_advancement", "Advancement"), false, {}, {}, {}};
  // The earned totals come as one complete text, which takes the label's place and leaves the
  // value empty.
  s.facts.push_back({earned_text(r.earned_cp, r.earned_sp), {}});
  ExportTable awards{
      {t("adv_date", "Date"), l.cp, l.sp, t("adv_note", "Note")}, {false, true, true, false}, {}};
  for (const AwardLine& a : r.awards) {
    awards.rows.push_back({a.date, a.cp.text(), a.sp.text(), a.note});
  }
  s.tables.push_back(std::move(awards));
  return s;
}

}  // namespace

ExportLayout export_layout(const CharacterReport& r) {
  // One set of labels serves all helpers of this call. It is built anew on each call, so a change
  // of language shows in the next export.
  const Labels l{r};
  ExportLayout out;
  out.title = r.name.empty() ? std::string("Unnamed") : r.name;
  out.portrait = r.portrait;
  if (!r.details.empty()) {
    out.sections.push_back({t("label_details", "Character Details"), false, {}, {}, r.details});
  }
  out.sections.push_back(core_section(r));

  ExportSection points{t("section_char_points", "Character Points"), false, {}, {}, {}};
  points.facts.push_back(spent_fact(t("label_cp_spent", "CP spent"), r.cp));
  out.sections.push_back(std::move(points));
  if (!r.attributes.empty()) {
    out.sections.push_back(
        {t("section_attributes", "Attributes"), false, {}, {entry_table(l, r.attributes, l.cp, true)}, {}});
  }
  if (!r.defects.empty()) {
    out.sections.push_back(
        {t("section_defects", "Defects"), false, {}, {entry_table(l, r.defects, l.cp_refund, true)}, {}});
  }
  if (!r.weapons.empty()) {
    out.sections.push_back(
        {t("section_weapons", "Weapons"), false, {}, {weapon_table(l, r.weapons, l.cp)}, {}});
  }

  // Present even when the character has no skills, since the base and remaining SP matter before
  // any are bought.
  ExportSection skill_points{t("section_skill_points", "Skill Points"), false, {}, {}, {}};
  skill_points.facts.push_back({t("label_setting", "Skill Setting"), name_in(r, r.setting)});
  skill_points.facts.push_back({t("label_base_sp", "Base SP"), r.sp_base.text()});
  skill_points.facts.push_back(spent_fact(t("label_sp_spent", "SP spent"), r.sp));
  // The remainder can fail to compute, so ok() is asked before value() is touched; a failure shows
  // as "error" and the rest of the section stands.
  skill_points.facts.push_back({t("label_sp_remaining", "SP remaining"),
                                r.sp.remaining().ok() ? r.sp.remaining().value().signed_text() : "error"});
  out.sections.push_back(std::move(skill_points));
  // Both skill lists are parts of the Skill Points section pushed just above, so no other section
  // may come between them and it.
  if (!r.skills.empty()) {
    out.sections.push_back({t("section_skills", "Skills"), true, {}, {skill_table(l, r.skills, false)}, {}});
  }
  if (!r.combat_skills.empty()) {
    out.sections.push_back(
        {t("section_combat_skills", "Combat Skills"), true, {}, {skill_table(l, r.combat_skills, true)}, {}});
  }
  for (const MechaReport& m : r.mechas) {
    mecha_sections(out, l, m);
  }
  // The check here means that the awards table has at least one row whenever it is built.
  if (!r.awards.empty()) {
    out.sections.push_back(advancement_section(l, r));
  }
  if (!r.equip_notes.empty()) {
    out.sections.push_back(
        {t("label_equipment", "Equipment & Adventuring Notes"), false, {}, {}, r.equip_notes});
  }
  out.sections.push_back(play_section(r));
  // Has to run after the last push, since a section added later would miss its mark. With the
  // fallback label a flagged "45 / 40" becomes "45 / 40 OVER", wherever the fact sits, mecha
  // budgets included.
  for (ExportSection& s : out.sections) {
    for (ExportFact& f : s.facts) {
      if (f.over) {
        f.value += " " + l.over;
      }
    }
  }
  return out;
}

}  // namespace rolk
