#include "ui/page6_summary.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <tuple>

#include "config/config.h"
#include "formula/typed_value.h"
#include "model/rules.h"
#include "model/text_summary.h"
#include "ui/kit/dialogs.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/qt_text.h"
#include "ui/kit/scrollable.h"
#include "ui/kit/theme.h"
#include "ui/kit/widgets.h"

namespace rolk {
namespace {

const char* const EM_DASH = "\xE2\x80\x94";

// A figure computed by the rules, or "error" in its place when a formula fails: one broken
// formula must not hide the rest of the overview.
std::string figure(const std::function<Value()>& compute) {
  try {
    return compute().text();
  } catch (const std::exception&) {
    return "error";
  }
}

std::string num(std::int64_t n) { return Value(n).text(); }

// The parts written one after the other.
std::string cat(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (const std::string_view part : parts) {
    out += part;
  }
  return out;
}

std::string key_levels_text(const KeyLevels& items) {
  if (items.empty()) {
    return EM_DASH;
  }
  std::string out;
  for (const KeyLevel& item : items) {
    if (!out.empty()) {
      out += ", ";
    }
    out += display_name(item.key);
    if (item.level_or_1() != 1) {
      out += " \xC3\x97" + num(item.level_or_1());  // " ×"
    }
  }
  return out;
}

// Builds the widgets of one overview into a column layout.
class SummaryBuilder {
 public:
  SummaryBuilder(QWidget* content, QVBoxLayout* column) : content_(content), column_(column) {}

  // Names and descriptions can be of any length: a text too long for its place is elided, never
  // run under the scroll bar.
  QLabel* label(QWidget* parent, const std::string& text, const QFont& font, const char* bg, const char* fg,
                int width_chars = 0) {
    auto* l = new ElidedLabel(parent);
    l->setText(qstr(text));
    l->setFont(font);
    set_colors(l, bg, fg);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    if (width_chars > 0) {
      l->setFixedWidth(QFontMetrics(font).horizontalAdvance(QLatin1Char('0')) * width_chars + 4);
    }
    return l;
  }

  void name_line(const std::string& name) {
    QLabel* l = label(content_, name, georgia(16, true), BG, TEXT);
    l->setObjectName("summaryName");
    add(l, 16, 12, 0);
  }

  void rule(const char* colour, int thickness, int bottom) {
    auto* line = new QFrame(content_);
    line->setFixedHeight(thickness);
    set_colors(line, colour);
    add(line, 16, 0, bottom);
  }

  void section(const std::string& title) {
    QLabel* l = label(content_, title, georgia(12, true), BG, ACCENT);
    l->setObjectName("summarySection");
    add(l, 16, 12, 2);
    rule(BORDER, 1, 4);
  }

  void mecha_heading(const std::string& title) {
    QLabel* l = label(content_, title, georgia(13, true), BG, ACCENT);
    l->setObjectName("summaryMecha");
    add(l, 16, 14, 0);
    rule(ACCENT, 2, 4);
  }

  void sub_heading(const std::string& title, const char* colour) {
    QLabel* l = label(content_, title, georgia(11, true), BG, colour);
    l->setObjectName("summarySubSection");
    add(l, 20, 8, 0);
  }

  void value_row(const std::string& name, const std::string& value, const char* colour = TEXT) {
    auto [strip, row] = new_strip(20);
    row->addWidget(label(strip, name, georgia(9), PANEL, TEXT_DIM, 28));
    QLabel* v = label(strip, value, courier(10), PANEL, colour);
    v->setObjectName("summaryValue");
    row->addWidget(v, 1);
  }

  void cost_row(const std::string& name, const std::string& info, const std::string& cost,
                const char* colour) {
    auto [strip, row] = new_strip(20);
    row->addWidget(label(strip, name, georgia(9), PANEL, TEXT_DIM, 28));
    row->addWidget(label(strip, info, courier(9), PANEL, TEXT, 12));
    QLabel* c = label(strip, cost, courier(9), PANEL, colour);
    c->setObjectName("summaryCost");
    row->addWidget(c, 1);
  }

  // A three-part strip of the skill lists and weapon lines: name, middle text, cost.
  void triple_row(const std::string& name, int name_chars, const std::string& middle, int middle_chars,
                  const std::string& cost, int indent = 20) {
    auto [strip, row] = new_strip(indent);
    row->addWidget(label(strip, name, georgia(9), PANEL, TEXT_DIM, name_chars));
    row->addWidget(label(strip, middle, courier(9), PANEL, TEXT, middle_chars));
    QLabel* c = label(strip, cost, courier(9), PANEL, ACCENT2);
    c->setObjectName("summaryCost");
    row->addWidget(c, 1);
  }

  void adv_def_row(const std::string& adv, const std::string& def) {
    auto [strip, row] = new_strip(40);
    row->addWidget(label(strip, adv, georgia(8), PANEL, GREEN));
    row->addSpacing(12);
    row->addWidget(label(strip, def, georgia(8), PANEL, ACCENT));
    row->addStretch(1);
  }

 private:
  std::pair<QFrame*, QHBoxLayout*> new_strip(int indent) {
    auto* strip = new QFrame(content_);
    set_colors(strip, PANEL);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(6, 1, 6, 1);
    row->setSpacing(6);
    add(strip, indent, 1, 0, 20);
    return {strip, row};
  }

  void add(QWidget* w, int left, int top, int bottom, int right = -1) {
    auto* box = new QVBoxLayout;
    box->setContentsMargins(left, top, right < 0 ? left : right, bottom);
    box->addWidget(w);
    column_->addLayout(box);
  }

  QWidget* content_;
  QVBoxLayout* column_;
};

}  // namespace

Page6Summary::Page6Summary(QWidget* container, CharacterStatePtr state)
    : QWidget(container), state_(std::move(state)) {
  setObjectName("page6Summary");
  set_colors(this, BG);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  auto* header_box = new QVBoxLayout;
  header_box->setContentsMargins(8, 8, 8, 0);
  auto* header = new QFrame(this);
  set_colors(header, PANEL);
  auto* header_row = new QHBoxLayout(header);
  header_row->setContentsMargins(12, 6, 8, 6);
  header_row->setSpacing(8);
  auto* title = new QLabel(ui_text("label_char_summary", "Character Summary"), header);
  title->setFont(georgia(14, true));
  set_colors(title, PANEL, ACCENT);
  header_row->addWidget(title);
  QPushButton* copy = mk_btn(
      header, button_label(ui_text("btn_copy", "📋 Copy")), [this] { copy_summary(); }, CARD, "white", true);
  copy->setObjectName("copySummary");
  header_row->addWidget(copy);
  header_row->addStretch(1);
  header_box->addWidget(header);
  layout->addLayout(header_box);

  const Scrollable region = scrollable(this, BG);
  inner_ = region.inner;
  auto* inner_layout = new QVBoxLayout(inner_);
  inner_layout->setContentsMargins(0, 0, 0, 12);
  layout->addWidget(region.outer, 1);
}

std::string Page6Summary::build_text_summary() const { return rolk::build_text_summary(*state_); }

void Page6Summary::copy_summary() {
  std::string text;
  try {
    text = build_text_summary();
  } catch (const std::exception& e) {
    // A formula that fails while the text is built: nothing is copied, and the user learns why.
    dialogs().error(this, "Error", "Could not copy the summary:\n" + qstr(e.what()));
    return;
  }
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->clear();
  clipboard->setText(qstr(text));
  dialogs().info(this, ui_text("msg_copied_title", "Copied"),
                 ui_text("msg_copied_body", "Summary copied to clipboard."));
}

void Page6Summary::refresh() {
  // Nothing here is pooled: the overview is rebuilt only while it is shown.
  delete content_;
  content_ = new QWidget(inner_);
  content_->setObjectName("summaryContent");
  set_colors(content_, BG);
  auto* column = new QVBoxLayout(content_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  inner_->layout()->addWidget(content_);
  SummaryBuilder b(content_, column);

  const CharacterState& cs = *state_;
  const ConfigPtr cfg = config();
  std::optional<Derived> d;
  try {
    d = derived(cs);
  } catch (const std::exception&) {
    d.reset();
  }
  auto derived_text = [&](const char* key) { return d ? d->at(key).text() : std::string("error"); };
  const std::string& attr_formula = cs.attr_formula->get();
  const std::string& setting = cs.skill_setting->get();
  const std::string cp = t("label_cp", "CP");
  const std::string mp = t("label_mp", "MP");

  if (!cs.char_name->get().empty()) {
    b.name_line(cs.char_name->get());
  }

  b.section(t("section_core_values", "Core Values"));
  b.value_row(t("label_stat_formula_row", "Stat Formula"), display_name(cs.stat_formula->get()));
  for (const auto& [key, fallback, stat_name] :
       {std::tuple{"label_body", "Body", "Body"}, std::tuple{"label_mind", "Mind", "Mind"},
        std::tuple{"label_soul", "Soul", "Soul"}}) {
    const char* stat = stat_name;  // not every compiler lets a lambda capture a structured binding
    const std::string cost = figure([&] {
      if (!d) {
        throw std::runtime_error("no derived values");
      }
      return stat_formula_fn(*cfg, cs.stat_formula->get())(d->at(stat));
    });
    b.cost_row(t(key, fallback), derived_text(stat), cat({cost, " ", cp}), ACCENT2);
  }
  b.value_row(t("label_health_points", "Health"), derived_text("HP"), GREEN);
  b.value_row(t("label_energy_points", "Energy Points"), derived_text("EP"), GREEN);
  b.value_row(t("label_acv_long", "Attack Combat Value"), derived_text("ACV"), GREEN);
  b.value_row(t("label_dcv_long", "Defence Combat Value"), derived_text("DCV"), GREEN);
  b.value_row(t("label_shock_value", "Shock Value"), derived_text("SV"), GREEN);

  // Neither total is coloured by the budget: the tab's status line carries that mark.
  b.section(t("section_char_points", "Character Points"));
  b.value_row(t("label_cp_total_row", "CP total"), int_value_or(cs.cp_total).text());
  b.value_row(t("label_cp_spent", "CP spent"), figure([&] { return cp_spent(cs); }));

  auto entry_label = [](const std::string& name, const std::string& desc, const char* gap) {
    return desc.empty() ? name : name + gap + EM_DASH + " " + desc;
  };
  auto attribute_rows = [&](const LevelledEntries& entries, const std::string& unit) {
    for (const auto& e : entries) {
      const Value level = int_value_or(e->level);
      const std::string cost = figure(
          [&] { return add(attr_cost(e->base_cost, level, attr_formula), int_value_or(e->modifier)); });
      b.cost_row(entry_label(display_name(e->name), e->desc->get(), "  "), "Lv " + level.text(),
                 cat({cost, " ", unit}), ACCENT2);
    }
  };
  // Defects are refunds and always costed by "Default", whatever the character chose.
  auto defect_rows = [&](const LevelledEntries& entries, const std::string& unit) {
    for (const auto& e : entries) {
      const Value level = int_value_or(e->level);
      const std::string refund =
          figure([&] { return add(attr_cost(e->base_cost, level, "Default"), int_value_or(e->modifier)); });
      b.cost_row(entry_label(display_name(e->name), e->desc->get(), "  "), "Lv " + level.text(),
                 cat({"-", refund, " ", unit}), ACCENT3);
    }
  };
  const std::string adv_label = t("label_adv_short", "Adv:");
  const std::string def_label = t("label_def_short", "Def:");
  auto weapon_rows = [&](const WeaponRecords& weapons, const std::string& unit) {
    std::size_t position = 0;
    for (const auto& weap : weapons) {
      ++position;
      const Value level = int_value_or(weap->level);
      const std::string& name = weap->name->get();
      const std::string shown = name.empty() ? "Weapon " + std::to_string(position) : name;
      const std::string cost =
          figure([&] { return weapon_cost(*weap, level, int_value_or(weap->modifier), attr_formula); });
      const std::string damage = figure([&] { return weapon_damage(*weap, level); });
      b.triple_row(entry_label(shown, weap->desc->get(), "  "), 28,
                   cat({"Lv ", level.text(), "  Dmg ", damage}), 0, cat({cost, " ", unit}));
      b.adv_def_row(cat({adv_label, " ", key_levels_text(weap->advantages)}),
                    cat({def_label, " ", key_levels_text(weap->defects)}));
    }
  };

  if (!cs.attributes.empty()) {
    b.section(t("section_attributes", "Attributes"));
    attribute_rows(cs.attributes, cp);
  }
  if (!cs.defects.empty()) {
    b.section(t("section_defects", "Defects"));
    defect_rows(cs.defects, cp);
  }
  if (!cs.weapons.empty()) {
    b.section(t("section_weapons", "Weapons"));
    weapon_rows(cs.weapons, cp);
  }

  b.section(t("section_skill_points", "Skill Points"));
  b.value_row(t("label_base_sp", "Base SP"), int_value_or(cs.sp_total).text());
  if (d && !equals(d->sp_bonus, Value(0))) {
    b.value_row(t("label_sp_bonus", "SP bonus"), d->sp_bonus.signed_text(), GREEN);
  }
  b.value_row(t("label_total_sp", "Total SP available"),
              figure([&] { return sp_total_effective(cs, d ? &*d : nullptr); }));
  b.value_row("SP spent", figure([&] { return sp_spent(cs); }));

  const std::string lv = t("label_lv_col", "Lv");
  const std::string sp_unit = without_trailing_colons(t("label_sp_display", "SP:"));
  auto price_of = [&](const OrderedMap<SkillPrices>& table, const std::string& key) -> std::int64_t {
    if (const SkillPrices* prices = table.find(key)) {
      if (const std::int64_t* price = prices->costs.find(setting)) {
        return *price;
      }
    }
    return 0;
  };
  // One strip per skill bought (level above 0), in the character's skill order.
  auto skill_rows = [&](const OrderedMap<IntVarPtr>& levels, const OrderedMap<TextVarPtr>& descs,
                        const OrderedMap<IntVarPtr>& mods, const OrderedMap<SkillPrices>& table,
                        const std::function<void()>& heading, bool combat) {
    bool any = false;
    for (const auto& [key, var] : levels) {
      const Value level = int_value_or(var);
      if (!less(Value(0), level)) {
        continue;
      }
      if (!any) {
        heading();
      }
      any = true;
      const IntVarPtr* mod = mods.find(key);
      const TextVarPtr* desc = descs.find(key);
      const Value cost =
          add(mul(level, Value(price_of(table, key))), mod != nullptr ? int_value_or(*mod) : Value(0));
      const std::string name =
          entry_label(display_name(key), desc != nullptr && *desc ? (*desc)->get() : std::string(), " ");
      std::string middle = lv + " " + level.text();
      if (combat) {
        const SkillPrices* prices = table.find(key);
        const bool attack = prices == nullptr || prices->is_attack;
        const char* base_key = attack ? "ACV" : "DCV";
        const std::string value = d ? add(level, d->at(base_key)).text() : std::string("error");
        middle += cat({"  (", value, " ", t("label_with", "with"), " ", base_key, ")"});
      }
      b.triple_row(name, 30, middle, combat ? 24 : 6, cat({cost.text(), " ", sp_unit, " "}));
    }
  };
  skill_rows(
      cs.skill_levels, cs.skill_descs, cs.skill_mods, cfg->SKILLS,
      [&] {
        b.section(t("section_skills", "Skills") + "  [" + t("label_setting_short", "Setting:") + " " +
                  display_name(setting) + "]");
      },
      false);
  skill_rows(
      cs.combat_levels, cs.combat_descs, cs.combat_mods, cfg->COMBAT_SKILLS,
      [&] { b.section("Combat Skills"); }, true);

  std::size_t position = 0;
  for (const auto& ms : cs.mechas) {
    ++position;
    const std::string& name = ms->name->get();
    b.mecha_heading("⚙  " + (name.empty() ? "Mecha " + std::to_string(position) : name));
    b.value_row("HP", figure([&] { return mecha_hp(*ms); }));
    b.value_row("MP total", int_value_or(ms->mp_total).text());
    b.value_row("MP spent", figure([&] { return mp_spent(*ms, attr_formula); }));
    if (!ms->attributes.empty()) {
      b.sub_heading(t("section_attributes", "Attributes"), ACCENT2);
      attribute_rows(ms->attributes, mp);
    }
    if (!ms->defects.empty()) {
      b.sub_heading(t("section_defects", "Defects"), ACCENT3);
      defect_rows(ms->defects, mp);
    }
    if (!ms->weapons.empty()) {
      b.sub_heading(t("section_weapons", "Weapons"), ACCENT);
      weapon_rows(ms->weapons, mp);
    }
  }
}

}  // namespace rolk
