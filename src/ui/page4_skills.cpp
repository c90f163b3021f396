#include "ui/page4_skills.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <stdexcept>
#include <utility>

#include "common/collation.h"
#include "config/config.h"
#include "formula/typed_value.h"
#include "model/character_report.h"
#include "model/rules.h"
#include "ui/kit/accessible.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/qt_text.h"
#include "ui/kit/scrollable.h"
#include "ui/kit/theme.h"
#include "ui/kit/widgets.h"

namespace rolk {
namespace {

int chars_wide(const QFont& font, int chars) {
  return QFontMetrics(font).horizontalAdvance(QLatin1Char('0')) * chars + 4;
}

QLabel* cell_label(QWidget* parent, const QString& text, const QFont& font, Colour bg, Colour fg,
                   int width_chars = 0) {
  QLabel* label = mk_label(parent, text, font, bg, fg);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  if (width_chars > 0) {
    label->setFixedWidth(chars_wide(font, width_chars));
  }
  return label;
}

// The width a row cell takes: its fixed width, or its natural one.
int cell_width(const QWidget* cell) {
  if (cell->minimumWidth() > 0 && cell->minimumWidth() == cell->maximumWidth()) {
    return cell->minimumWidth();
  }
  return cell->sizeHint().width();
}

const OrderedMap<SkillPrices>& skill_table(const Config& cfg, bool combat) {
  return combat ? cfg.COMBAT_SKILLS : cfg.SKILLS;
}

// The skill keys of a table in the order of their shown names, as readers of the language in
// force sort them (accents and case second to the letters); equal names keep the
// configuration's order.
std::vector<std::string> sorted_keys(const OrderedMap<SkillPrices>& table) {
  const std::vector<std::string> keys = table.keys();
  std::vector<std::string> names;
  names.reserve(keys.size());
  for (const std::string& key : keys) {
    names.push_back(display_name(key));
  }
  std::vector<std::string> sorted;
  sorted.reserve(keys.size());
  for (const std::size_t i : NameCollator(current_lang()).order(names)) {
    sorted.push_back(keys[i]);
  }
  return sorted;
}

template <typename Var>
std::shared_ptr<Var> var_of(const OrderedMap<std::shared_ptr<Var>>& map, const std::string& key) {
  const std::shared_ptr<Var>* var = map.find(key);
  return var != nullptr ? *var : nullptr;
}

}  // namespace

Page4::Page4(QWidget* container, CharacterStatePtr state) : QWidget(container), state_(std::move(state)) {
  setObjectName("page4Skills");
  set_colors(this, BG);
  // The level and modifier fields here are plain: a mistyped number simply counts as 0 in the
  // totals, so the kit's red "not a whole number" border is turned off for this page.
  mark_plain_numbers(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  build();
}

Page4::~Page4() { drop_setting_watches(); }

void Page4::drop_setting_watches() {
  for (const WatchId id : setting_trace_ids_) {
    state_->skill_setting->unwatch(id);
  }
  setting_trace_ids_.clear();
}

void Page4::rebuild_all() {
  delete body_;
  body_ = nullptr;
  rows_.clear();
  sp_label_ = nullptr;
  setting_combo_ = nullptr;
  build();
}

void Page4::build() {
  // The state never keeps a watch of a page part that no longer exists.
  drop_setting_watches();

  body_ = new QWidget(this);
  auto* body = new QVBoxLayout(body_);
  body->setContentsMargins(0, 0, 0, 0);
  body->setSpacing(0);
  layout()->addWidget(body_);

  auto* bar_box = new QVBoxLayout;
  bar_box->setContentsMargins(8, 8, 8, 4);
  bar_box->addWidget(build_setting_bar(body_));
  body->addLayout(bar_box);

  auto* columns = new QHBoxLayout;
  columns->setContentsMargins(8, 4, 8, 4);
  columns->setSpacing(8);
  columns->addWidget(build_column(body_, false), 1);
  columns->addWidget(build_column(body_, true), 1);
  body->addLayout(columns, 1);

  refresh_all();
}

QWidget* Page4::build_setting_bar(QWidget* parent) {
  auto* bar = new QFrame(parent);
  bar->setObjectName("settingBar");
  set_colors(bar, PANEL);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(8, 6, 12, 6);
  row->setSpacing(4);

  QLabel* base_caption =
      cell_label(bar, ui_text("label_base_sp_colon", "Base SP:"), georgia(10), PANEL, TEXT);
  row->addWidget(base_caption);
  Entry* base_sp = mk_entry(bar, state_->sp_total, 6);
  base_sp->setObjectName("baseSp");
  name_after(base_sp, base_caption);
  row->addWidget(base_sp);
  row->addSpacing(16);
  QLabel* setting_caption =
      cell_label(bar, ui_text("label_setting", "Skill Setting") + ":", georgia(10), PANEL, TEXT);
  row->addWidget(setting_caption);

  // The drop-down shows display names; a map turns the chosen name back into its key (the later
  // of two settings with one name wins).
  std::map<std::string, std::string> key_of_name;
  for (const std::string& key : state_->config()->SETTINGS) {
    key_of_name[display_name(key)] = key;
  }
  setting_combo_ = new QComboBox(bar);
  setting_combo_->setObjectName("settingCombo");
  name_after(setting_combo_, setting_caption);
  setting_combo_->setFont(georgia(9));
  setting_combo_->setMinimumContentsLength(18);
  setting_combo_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  for (const std::string& key : state_->config()->SETTINGS) {
    setting_combo_->addItem(qstr(display_name(key)));
    const QString about = qstr(describe(state_->config()->DESCS.settings, key));
    setting_combo_->setItemData(setting_combo_->count() - 1, about, Qt::ToolTipRole);
    setting_combo_->setItemData(setting_combo_->count() - 1, about, Qt::AccessibleDescriptionRole);
  }
  // Closed, the drop-down tells what the chosen setting is about.
  auto describe_setting = [combo = setting_combo_] {
    set_description(combo, combo->itemData(combo->currentIndex(), Qt::ToolTipRole).toString());
  };
  connect(setting_combo_, &QComboBox::currentIndexChanged, setting_combo_, describe_setting);
  // A key this configuration does not list (a character from another one) shows by its name
  // with no item selected, until the user picks one.
  setting_display_ = make_text(display_name(state_->skill_setting->get()));
  setting_combo_->setPlaceholderText(qstr(setting_display_->get()));
  bind_var(setting_combo_, setting_display_);
  describe_setting();
  row->addWidget(setting_combo_);

  // Drop-down to state. The state-to-drop-down watch below writes the display while the
  // setting's watches run; `showing` keeps that write from being sent back to the state.
  auto showing = std::make_shared<bool>(false);
  setting_display_->watch(
      [this, showing, key_of_name] {
        if (*showing) {
          return;
        }
        if (auto it = key_of_name.find(setting_display_->get()); it != key_of_name.end()) {
          state_->skill_setting->set(it->second);
        }
      },
      this);
  setting_trace_ids_.push_back(state_->skill_setting->watch(
      [this, showing] {
        const std::string name = display_name(state_->skill_setting->get());
        *showing = true;
        setting_display_->set(name);
        *showing = false;
        if (setting_combo_ != nullptr) {
          setting_combo_->setPlaceholderText(qstr(name));
        }
      },
      this));

  row->addStretch(1);
  sp_label_ = cell_label(bar, ui_text("label_sp_display", "SP:") + " 0/0", courier(10, true), PANEL, ACCENT2);
  sp_label_->setObjectName("spStatus");
  row->addWidget(sp_label_);
  return bar;
}

QWidget* Page4::build_column(QWidget* parent, bool combat) {
  auto* column = new QWidget(parent);
  column->setObjectName(combat ? "combatColumn" : "skillColumn");
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  auto* title = cell_label(
      column, combat ? ui_text("label_combat_skills", "Combat Skills") : ui_text("label_skills", "Skills"),
      georgia(11, true), BG, ACCENT);
  title->setContentsMargins(4, 0, 0, 0);
  layout->addWidget(title);

  const Scrollable region = scrollable(column, PANEL);
  layout->addWidget(region.outer, 1);
  auto* list = new QVBoxLayout(region.inner);
  list->setContentsMargins(2, 2, 2, 2);
  list->setSpacing(0);

  // Headings and rows are laid out apart and line up through fixed widths; the widths of the
  // spin boxes come from their own size, so both are measured from the rows' widgets.
  auto* heading = new QFrame(region.inner);
  set_colors(heading, CARD);
  auto* heading_row = new QHBoxLayout(heading);
  heading_row->setContentsMargins(2, 2, 2, 2);
  heading_row->setSpacing(4);
  const QFont heading_font = georgia(9, true);
  const std::vector<std::pair<QString, int>> headings = {
      {ui_text("label_skill_col", "Skill"), 20}, {ui_text("label_lv_col", "Lv"), 3},
      {ui_text("label_sp_lv_col", "SP/Lv"), 6},  {ui_text("label_mod_col", "Mod"), 4},
      {ui_text("label_total_col", "Total"), 6},  {ui_text("label_description", "Description"), 14},
  };
  std::vector<QLabel*> heading_labels;
  for (const auto& [text, width] : headings) {
    heading_labels.push_back(cell_label(heading, text, heading_font, CARD, ACCENT2, width));
    heading_row->addWidget(heading_labels.back());
  }
  heading_row->addStretch(1);
  list->addWidget(heading);

  const ConfigPtr cfg = state_->config();
  const OrderedMap<SkillPrices>& table = skill_table(*cfg, combat);
  const auto& levels = combat ? state_->combat_levels : state_->skill_levels;
  const auto& mods = combat ? state_->combat_mods : state_->skill_mods;
  const auto& descs = combat ? state_->combat_descs : state_->skill_descs;
  const QString prefix = combat ? "combat" : "skill";

  // One row per skill of these rules, then the skills the rules lack that the character keeps,
  // as on the summary: marked, their level editable, costed at the price these rules give them.
  std::vector<std::string> keys = sorted_keys(table);
  for (const std::string& key : state_->kept_skill_keys(combat)) {
    if (!table.contains(key)) keys.push_back(key);
  }
  int position = 0;
  for (const std::string& key : keys) {
    const Colour bg = position % 2 == 0 ? CARD : PANEL;
    ++position;
    auto* frame = new QFrame(region.inner);
    set_colors(frame, bg);
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(2, 1, 2, 1);
    row->setSpacing(4);

    const SkillPrices* prices = table.find(key);
    SkillRow skill{key, combat, var_of(levels, key), var_of(mods, key), nullptr, nullptr};
    TextVarPtr desc = var_of(descs, key);
    // A skill the character's maps lack (its state was made under other rules) is edited
    // through the level it keeps; without one there is nothing in the state to hold what would
    // be typed, and the row shows level 0 and cannot be edited.
    const IntVarPtr kept =
        skill.level && skill.mod && desc != nullptr ? nullptr : state_->kept_level(key, combat);
    if (kept) {
      const KeptSkill held = kept_skill(*state_, key, combat);
      skill.level = kept;
      skill.mod = make_int(held.modifier.text());
      desc = make_text(held.desc);
    }
    const bool editable = skill.level && skill.mod && desc != nullptr;

    QString name = qstr(display_name(key)) + (prices == nullptr ? OLDER_RULES_MARK : "");
    if (combat) {
      // As on the summary: an attack unless the table, or the house rule that removed it, says not.
      const SkillPrices* removed = state_->config()->REMOVED_COMBAT_SKILLS.find(key);
      const bool attack = prices != nullptr ? prices->is_attack : removed == nullptr || removed->is_attack;
      name += attack ? " ⚔" : " 🛡";
    }
    auto* name_label = cell_label(frame, name, georgia(9), bg, TEXT, 20);
    name_label->setObjectName(prefix + "Name:" + qstr(key));
    set_description(name_label, qstr(description(key)));
    row->addWidget(name_label);

    IntSpinBox* level = mk_int_spinbox(frame, editable ? skill.level : make_int("0"), 3, courier(9), 0, 100);
    level->setObjectName(prefix + "Level:" + qstr(key));
    // Every row has the same three fields: the skill tells them apart.
    const QString skill_name = qstr(display_name(key));
    set_accessible_name(level, entry_field_name("a11y_level_of", "Level of {name}", skill_name));
    row->addWidget(level);
    skill.price = cell_label(frame, "0", courier(9), bg, TEXT_DIM, 7);
    skill.price->setObjectName(prefix + "Price:" + qstr(key));
    row->addWidget(skill.price);
    IntSpinBox* mod = mk_int_spinbox(frame, editable ? skill.mod : make_int("0"), 4, courier(9), -99, 99);
    mod->setObjectName(prefix + "Mod:" + qstr(key));
    set_accessible_name(mod, entry_field_name("a11y_modifier_of", "Modifier of {name}", skill_name));
    row->addWidget(mod);
    skill.total = cell_label(frame, "0", courier(9), bg, ACCENT2, 7);
    skill.total->setObjectName(prefix + "Total:" + qstr(key));
    row->addWidget(skill.total);
    Entry* desc_entry = mk_entry(frame, editable ? desc : make_text(), 14, courier(8));
    desc_entry->setObjectName(prefix + "Desc:" + qstr(key));
    set_accessible_name(desc_entry, entry_field_name("a11y_desc_of", "Description of {name}", skill_name));
    desc_entry->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    row->addWidget(desc_entry, 1);
    if (kept) {
      // Only the level: the modifier and description are kept as the file has them.
      mod->setEnabled(false);
      desc_entry->setEnabled(false);
    } else if (!editable) {
      skill.level = nullptr;
      skill.mod = nullptr;
      frame->setEnabled(false);
    }
    // The marks of the combat skills come from an emoji font whose lines are taller; the rows of
    // both columns keep the height of their fields.
    name_label->setMaximumHeight(level->sizeHint().height());
    list->addWidget(frame);

    if (position == 1) {
      const std::vector<QWidget*> cells = {name_label, level, skill.price, mod, skill.total};
      for (std::size_t i = 0; i < cells.size(); ++i) {
        heading_labels[i]->setFixedWidth(cell_width(cells[i]));
      }
    }
    skill.kept = kept != nullptr;
    rows_.push_back(std::move(skill));
  }
  list->addStretch(1);
  return column;
}

void Page4::refresh_row(const SkillRow& row, const std::string& setting) {
  if (row.kept) {
    const std::int64_t price = skill_price(*state_->config(), row.key, row.combat, setting);
    row.price->setText(qstr(Value(price).text()));
    row.total->setText(qstr(Figure::of([&] {
                              return skill_cost(int_value_or(row.level), price, int_value_or(row.mod));
                            }).text()));
    return;
  }
  const SkillLine line = skill_line(*state_, row.key, row.combat, setting);
  row.price->setText(qstr(Value(line.price).text()));
  row.total->setText(qstr(line.cost.text()));
}

void Page4::refresh_all() {
  const std::string setting = state_->skill_setting->get();
  for (const SkillRow& row : rows_) {
    refresh_row(row, setting);
  }
  if (sp_label_ == nullptr) {
    return;
  }
  const QString label = ui_text("label_sp_display", "SP:");
  const Budget sp = sp_budget(*state_);
  if (sp.spent.ok() && sp.total.ok()) {
    sp_label_->setText(label + " " + qstr(sp.spent.text()) + "/" + qstr(sp.total.text()));
    set_colors(sp_label_, PANEL, sp.over() ? RED_C : GREEN);
  } else {
    // A formula that fails must not stop the editing: say so in place of the figures.
    sp_label_->setText(label + " error");
    sp_label_->setToolTip(qstr(sp.spent.ok() ? sp.total.error() : sp.spent.error()));
    set_colors(sp_label_, PANEL, RED_C);
  }
}

}  // namespace rolk
