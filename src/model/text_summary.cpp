/*
 * Lays a character report out as lines of label and value. The builder looks up the shared texts
 * once in Labels, then passes them with one SummaryWriter to the row helpers, which append in the
 * order they are called; the writer joins the lines at the end. Core values, character points and
 * skill points are shown for every character, while the other sections appear only when they have
 * rows. Costs and levels come ready from the report; only the remaining skill points are worked
 * out here.
 */
#include "model/text_summary.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <tuple>
#include <vector>

#include "common/unicode.h"
#include "config/config.h"
#include "formula/typed_value.h"
#include "model/character_report.h"

namespace rolk {
namespace {

// The rules are 40 characters wide and values start after 28, which leaves 12 for a value before
// it passes the end of the rule. Nothing is wrapped or cut.
constexpr std::size_t WIDTH = 40;
constexpr std::size_t LABEL_WIDTH = 28;

// A run of `count` copies of one character, which may take several bytes in UTF-8 ("─").
std::string repeat(std::string_view ch, std::size_t count) {
  std::string out;
  // Counts bytes, not characters: 40 copies of the three-byte "─" take 120 bytes.
  out.reserve(ch.size() * count);
  for (std::size_t i = 0; i < count; ++i) {
    out += ch;
  }
  return out;
}

// Holds lines without their line feeds. text() puts the feeds between them, so an empty line
// becomes a blank one and three lines get two feeds.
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
  // These are read when the object is built, so each summary takes the language then in force; one
  // object kept between summaries would hold on to old texts.
  std::string lv = t("label_lv_col", "Lv");
  std::string cp = t("label_cp", "CP");
  std::string mp = t("label_mp", "MP");
  std::string dmg = t("label_dmg_abbr", "Dmg");
  std::string sp_unit = without_trailing_colons(t("label_sp_display", "SP:"));
  std::string mecha_hp = without_trailing_colons(t("label_hp_display", "HP:"));

  std::string level(const Value& level) const { return lv + " " + level.text(); }
};

// Attribute rows of a character (unit CP, with descriptions) or of a mecha (unit MP, without);
// defects give their cost back.
void entry_rows(SummaryWriter& w, const Labels& l, const std::vector<EntryLine>& lines,
                const std::string& unit, bool show_desc, bool refund) {
  // A defect of level 2 that costs 4 reads "Lv 2  (-4 CP)". The minus is text put before the
  // figure; the cost itself is not negated.
  for (const EntryLine& e : lines) {
    const std::string name = e.name + house_mark(e.key);
    w.row(show_desc ? with_desc(name, e.desc) : name,
          l.level(e.level) + "  (" + (refund ? "-" : "") + e.cost.value().text() + " " + unit + ")");
  }
}

void weapon_rows(SummaryWriter& w, const Labels& l, const std::vector<WeaponLine>& weapons,
                 const std::string& unit, bool show_desc) {
  // Gives figures such as "Lv 3  Dmg 15  (12 CP)". The label is used as the report holds it, with
  // no house-rule mark added here.
  for (const WeaponLine& weap : weapons) {
    std::string figures = l.level(weap.level);
    figures.append("  ").append(l.dmg).append(" ").append(weap.damage.value().text());
    figures.append("  (").append(weap.cost.value().text()).append(" ").append(unit).append(")");
    w.row(show_desc ? with_desc(weap.label, weap.desc) : weap.label, figures);
  }
}

// The section of a skill list with one row per skill bought; nothing at all when none is.
void skill_rows(SummaryWriter& w, const Labels& l, const std::string& title,
                const std::vector<SkillLine>& skills) {
  if (!skills.empty()) {
    w.section(title);
  }
  for (const SkillLine& s : skills) {
    w.row(with_desc(s.name + house_mark(s.key), s.desc),
          l.level(s.level) + "  (" + s.cost.value().text() + " " + l.sp_unit + ")");
  }
}

// A key's display name in the configuration the report was costed under, with the house-rule
// mark of an entry a house rule added.
std::string marked_of(const CharacterReport& r, const std::string& key) {
  // A report may carry no configuration; the name is then looked up without one.
  return r.config != nullptr ? marked_name(*r.config, key) : marked_name(key);
}

// "33 / 40" for a pool of play that is not full; nothing to show when it is.
void pool_row(SummaryWriter& w, const std::string& label, const PoolLine& pool) {
  if (!pool.full()) {
    w.row(label, std::to_string(pool.current) + " / " + std::to_string(pool.max));
  }
}

}  // namespace

// The temporary report lives until the call returns, and the summary keeps nothing of it.
std::string build_text_summary(const CharacterState& cs) { return build_text_summary(character_report(cs)); }

std::string build_text_summary(const CharacterReport& r) {
  const Labels l;
  const Derived& d = r.derived.value();
  SummaryWriter w;

  w.rule("=");
  w.line("  " + (r.name.empty() ? std::string("Unnamed") : r.name));
  w.rule("=");

  w.section(t("section_core_values", "Core Values"));
  w.row(t("label_stat_formula_row", "Stat Formula"), marked_of(r, r.stat_formula));
  const std::string cost_col = t("label_cp_cost_col", "CP Cost");
  // The order of `stats` is fixed as body, mind, soul, and each label must stay beside its own
  // index. The label carries the cost and the column the value: "Body (CP Cost 40 CP)" is 20
  // characters, so 8 blanks follow before the value.
  for (const auto& [key, fallback, stat] :
       {std::tuple{"label_body", "Body", &r.stats[0]}, std::tuple{"label_mind", "Mind", &r.stats[1]},
        std::tuple{"label_soul", "Soul", &r.stats[2]}}) {
    w.row(t(key, fallback) + " (" + cost_col + " " + stat->cost.value().text() + " " + l.cp + ")",
          stat->value.text());
  }
  w.row(t("label_health_points", "Health Points"), d.hp.text());
  w.row(t("label_energy_points", "Energy Points"), d.ep.text());
  w.row(t("label_acv_long", "Attack Combat Value"), d.acv.text());
  w.row(t("label_dcv_long", "Defence Combat Value"), d.dcv.text());
  w.row(t("label_shock_value", "Shock Value"), d.sv.text());
  pool_row(w, t("label_current_hp", "Current HP"), r.hp_now);
  pool_row(w, t("label_current_ep", "Current EP"), r.ep_now);
  if (!r.conditions.empty()) {
    w.section(t("section_conditions", "Conditions"));
    for (const ConditionLine& c : r.conditions) {
      const std::string left = rounds_left_text(c);
      // With no rounds to show, a plain line avoids the trailing blanks that row() would add as
      // padding.
      if (left.empty()) {
        w.line(with_desc(c.name, c.note));
      } else {
        w.row(with_desc(c.name, c.note), left);
      }
    }
  }

  w.section(t("section_char_points", "Character Points"));
  w.row(t("label_cp_total_row", "CP total"), r.cp.total.value().text());
  w.row(t("label_cp_spent", "CP spent"), r.cp.spent.value().text());
  // Depends on there being awards, not on their sum: awards of +2 and -2 still show the line.
  if (!r.awards.empty()) {
    w.line(earned_text(r.earned_cp, r.earned_sp));
  }

  if (!r.attributes.empty()) {
    w.section(t("section_attributes", "Attributes"));
    entry_rows(w, l, r.attributes, l.cp, true, false);
  }
  if (!r.defects.empty()) {
    w.section(t("section_defects", "Defects"));
    entry_rows(w, l, r.defects, l.cp, true, true);
  }
  if (!r.weapons.empty()) {
    w.section(t("section_weapons", "Weapons"));
    weapon_rows(w, l, r.weapons, l.cp, true);
  }

  // section() puts the whole title in capitals, the setting's name included.
  w.section(t("section_skill_points", "Skill Points") + "  [" + t("label_setting_short", "Setting:") + " " +
            marked_of(r, r.setting) + "]");
  const Value& sp_total = r.sp.total.value();
  const Value& spent = r.sp.spent.value();
  w.row(t("label_total_sp", "SP total"), sp_total.text());
  w.row(t("label_sp_spent", "SP spent"), spent.text());
  // Overspending shows as a negative figure: 23 spent of 20 leaves -3.
  w.row(t("label_sp_remaining", "SP remaining"), sub(sp_total, spent).signed_text());

  skill_rows(w, l, t("section_skills", "Skills"), r.skills);
  skill_rows(w, l, t("section_combat_skills", "Combat Skills"), r.combat_skills);

  // A mecha has one heading for all its rows, so its defects, listed last, are told from its
  // attributes by the minus before their cost. Costs are in MP and descriptions are left out.
  for (const MechaReport& m : r.mechas) {
    w.section(t("label_mecha_prefix", "Mecha:") + " " + m.name);
    w.row(l.mecha_hp, m.hp.value().text());
    pool_row(w, t("label_current_hp", "Current HP"), m.hp_now);
    w.row(t("label_mp_total_row", "MP total"), m.mp.total.value().text());
    w.row(t("label_mp_spent", "MP spent"), m.mp.spent.value().text());
    entry_rows(w, l, m.attributes, l.mp, false, false);
    weapon_rows(w, l, m.weapons, l.mp, false);
    entry_rows(w, l, m.defects, l.mp, false, true);
  }

  w.line({});
  w.rule("=");
  return w.text();
}

std::string without_trailing_colons(std::string text) {
  // The test for empty comes first because back() on an empty string is undefined; a text of
  // colons alone ends up empty.
  while (!text.empty() && text.back() == ':') {
    text.pop_back();
  }
  return text;
}

std::string join_summaries(const std::vector<std::string>& summaries) {
  std::string out;
  for (std::size_t i = 0; i < summaries.size(); ++i) {
    // A summary ends without a line feed, so the first one here ends its last line and the second
    // makes the blank line.
    if (i > 0) out += "\n\n";
    out += summaries[i];
  }
  return out;
}

}  // namespace rolk
