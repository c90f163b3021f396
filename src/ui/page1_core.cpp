/*
 * Builds the first page as a column of blocks in a scrolling region and writes the computed
 * figures into it. The constructor binds the input controls to variables of the state and keeps
 * the figure labels in maps by key; refresh later recomputes the figures from the state and finds
 * the labels by those keys. The notes boxes take their height from their text, through a watch on
 * each variable that the destructor removes.
 */
#include "ui/page1_core.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cmath>

#include "config/config.h"
#include "formula/typed_value.h"
#include "model/character_report.h"
#include "ui/kit/accessible.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/qt_text.h"
#include "ui/kit/scrollable.h"
#include "ui/kit/widgets.h"
#include "ui/portrait_box.h"

namespace rolk {
namespace {

// The dynamic property in which a notes box carries its fitted height in lines; fit_lines writes
// it and box_lines reads it.
constexpr const char* LINES_PROPERTY = "rolk_lines";

QLabel* label(QWidget* parent, const QString& text, const QFont& font, Colour fg, Colour bg = PANEL) {
  return mk_label(parent, text, font, bg, fg);
}

// A box as high as its content has lines (wrapping adds none), between 3 and 15.
void fit_lines(QPlainTextEdit* box) {
  // Lines are newlines plus one, so an empty box counts 1 and is raised to 3, a text with five
  // newlines gets 6, and one with twenty counts 21 and is held at 15.
  const int lines = std::clamp(static_cast<int>(box->toPlainText().count('\n')) + 1, Page1::MIN_NOTE_LINES,
                               Page1::MAX_NOTE_LINES);
  // Most keystrokes leave the line count alone, and then the layout is not disturbed. An unset
  // property reads as 0, below the minimum of 3, so the first call gets past this test and sets a
  // height.
  if (box->property(LINES_PROPERTY).toInt() == lines) {
    return;
  }
  box->setProperty(LINES_PROPERTY, lines);
  const QFontMetrics fm(box->font());
  const QMargins m = box->contentsMargins();
  // Only the text part grows with the lines. The document margin, the widget's margins and the
  // frame are added once for top and bottom; the text part is rounded up so that no fraction of a
  // pixel is cut from the last line.
  const double text = fm.lineSpacing() * lines + 2 * box->document()->documentMargin();
  box->setFixedHeight(static_cast<int>(std::ceil(text)) + m.top() + m.bottom() + 2 * box->frameWidth());
}

// One stat of the grid. The key serves four uses: fallback caption, suffix of the object names,
// and the entry in stat_costs_ that refresh looks up, so it must match the key stat_lines gives.
struct StatRow {
  const char* key;
  const char* ui_key;
  TextVarPtr var;
};

// One modifier: its ui_key is both the key of the caption text and the object name of the spin
// box, so renaming it changes both.
struct ModRow {
  const char* ui_key;
  const char* fallback;
  TextVarPtr var;
};

}  // namespace

// Creates the controls from top to bottom. The figure labels start with placeholders, "0" for
// costs and a dash for derived values, until built() runs the first refresh().
Page1::Page1(QWidget* container, CharacterStatePtr state) : QWidget(container), state_(std::move(state)) {
  setObjectName("page1");
  set_colors(this, BG);
  auto* page_layout = new QVBoxLayout(this);
  page_layout->setContentsMargins(0, 0, 0, 0);
  const Scrollable region = scrollable(this, BG);
  region.outer->setObjectName("page1Region");
  page_layout->addWidget(region.outer);
  QWidget* inner = region.inner;
  auto* layout = new QVBoxLayout(inner);
  layout->setContentsMargins(14, 14, 14, 16);
  layout->setSpacing(6);
  CharacterState& st = *state_;

  // Name.
  QWidget* name_block = block(inner, {});
  auto* name_row = new QHBoxLayout;
  QLabel* name_caption = label(name_block, ui_text("label_name_colon", "Character Name:"), georgia(10), TEXT);
  name_row->addWidget(name_caption);
  auto* name = mk_entry(name_block, st.char_name, 32, courier(10));
  name->setObjectName("charName");
  name_after(name, name_caption);
  name_row->addWidget(name);
  name_row->addStretch(1);
  static_cast<QVBoxLayout*>(name_block->layout())->addLayout(name_row);

  // Character points.
  QWidget* cp_block = block(inner, ui_text("label_cp_section", "Character Points"));
  auto* cp_row = new QHBoxLayout;
  QLabel* cp_caption = label(cp_block, ui_text("label_cp_total_colon", "CP total:"), georgia(10), TEXT);
  cp_row->addWidget(cp_caption);
  auto* cp_total = mk_entry(cp_block, st.cp_total, 6, courier(10));
  cp_total->setObjectName("cpTotal");
  name_after(cp_total, cp_caption);
  cp_row->addWidget(cp_total);
  cp_row->addStretch(1);
  static_cast<QVBoxLayout*>(cp_block->layout())->addLayout(cp_row);
  // The portrait stands to the right of the name and the points.
  auto* top = new QHBoxLayout;
  top->setSpacing(8);
  auto* top_left = new QVBoxLayout;
  top_left->setSpacing(6);
  top_left->addWidget(name_block);
  top_left->addWidget(cp_block);
  top_left->addStretch(1);
  // The left column takes the spare width, while the portrait keeps its own width and stays at the
  // top.
  top->addLayout(top_left, 1);
  portrait_ = new PortraitBox(inner, state_);
  top->addWidget(portrait_, 0, Qt::AlignTop);
  layout->addLayout(top);

  // The two formula choices, side by side. The buttons show display names and store keys.
  auto* formulas = new QHBoxLayout;
  formulas->setSpacing(8);
  const auto cfg = state_->config();
  // Builds one block of radio buttons and binds it to a variable. Each call makes its own block as
  // the parent of its buttons: Qt makes radio buttons with the same parent exclude each other, so
  // sharing one parent would join the two formula choices into one group.
  auto radio_block = [&](const QString& heading, const std::vector<std::string>& keys,
                         const OrderedMap<std::string>& descs, const TextVarPtr& var,
                         const QString& name_prefix) {
    QWidget* b = block(inner, heading);
    auto* row = new QHBoxLayout;
    row->setSpacing(24);
    row->setContentsMargins(12, 0, 12, 0);
    RadioChoices choices;
    for (const std::string& key : keys) {
      auto* radio = new QRadioButton(qstr(display_name(key)), b);
      radio->setObjectName(name_prefix + qstr(key));
      radio->setFont(georgia(10));
      set_palette_colours(radio, {{QPalette::Window, PANEL},
                                  {QPalette::WindowText, TEXT},
                                  {QPalette::Base, CARD},  // the indicator
                                  {QPalette::Text, TEXT},
                                  {QPalette::Highlight, ACCENT}});  // the keyboard focus frame
      // Both groups may offer a choice of the same name: the heading tells them apart.
      set_accessible_name(radio, spoken_caption(heading) + ": " + radio->text());
      set_description(radio, qstr(describe(descs, key)));
      row->addWidget(radio);
      // Pairs the button with the stored key rather than its display text, so the value in the
      // state does not depend on the wording shown.
      choices.emplace_back(radio, key);
    }
    row->addStretch(1);
    static_cast<QVBoxLayout*>(b->layout())->addLayout(row);
    bind_radios(choices, var);
    formulas->addWidget(b, 1);
  };
  radio_block(ui_text("label_stat_formula", "Stat Cost Formula"), cfg->FORMULA_NAMES,
              cfg->DESCS.stat_formulas, st.stat_formula, "statFormula_");
  radio_block(ui_text("label_attr_formula", "Attribute Cost Formula"), cfg->ATTR_FORMULAS,
              cfg->DESCS.attr_formulas, st.attr_formula, "attrFormula_");
  layout->addLayout(formulas);

  // Stats with their costs.
  QWidget* stats = block(inner, ui_text("label_stats", "Stats"));
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(16);
  grid->setVerticalSpacing(3);
  int col = 0;
  for (const auto& [key, fallback] :
       {std::pair{"label_stat_col", "Stat"}, std::pair{"label_value_col", "Value"},
        std::pair{"label_cp_cost_col", "CP Cost"}}) {
    grid->addWidget(label(stats, ui_text(key, fallback), georgia(9, true), ACCENT2), 0, col++);
  }
  const std::array<StatRow, 3> stat_rows = {
      {{"Body", "label_body", st.body}, {"Mind", "label_mind", st.mind}, {"Soul", "label_soul", st.soul}}};
  int row = 1;
  for (const StatRow& s : stat_rows) {
    QLabel* name_label = label(stats, ui_text(s.ui_key, s.key), georgia(10, true), TEXT);
    // Widths are measured in zeros of the label's own font, so the columns follow the font size
    // instead of a fixed pixel count.
    name_label->setMinimumWidth(QFontMetrics(name_label->font()).horizontalAdvance(QLatin1Char('0')) * 8);
    grid->addWidget(name_label, row, 0);
    auto* spin = mk_int_spinbox(stats, s.var, 5, courier(10), 1, 10);
    spin->setObjectName(QString("stat") + s.key);
    name_after(spin, name_label);
    grid->addWidget(spin, row, 1);
    QLabel* cost = label(stats, "0", courier(10), ACCENT2);
    cost->setObjectName(QString("statCost") + s.key);
    cost->setMinimumWidth(QFontMetrics(cost->font()).horizontalAdvance(QLatin1Char('0')) * 6);
    grid->addWidget(cost, row, 2);
    // refresh() reads this map with at(), which throws on a missing key, so each stat that
    // stat_lines reports needs its label here.
    stat_costs_[s.key] = cost;
    ++row;
  }
  // After the three stats in rows 1 to 3, row is 4: the caption goes under the values and the
  // total under the costs.
  grid->addWidget(label(stats, ui_text("label_total_colon", "Total:"), georgia(9), TEXT_DIM), row, 1,
                  Qt::AlignRight);
  total_ = label(stats, "0", georgia(10, true), ACCENT);
  total_->setObjectName("statTotal");
  grid->addWidget(total_, row, 2);
  // The empty fourth column takes the spare width, which keeps the three filled ones together on
  // the left.
  grid->setColumnStretch(3, 1);
  static_cast<QVBoxLayout*>(stats->layout())->addLayout(grid);
  layout->addWidget(stats);

  // Derived-value modifiers.
  QWidget* mods = block(inner, ui_text("label_derived_mods", "Derived Value Modifiers"));
  auto* mod_grid = new QGridLayout;
  mod_grid->setHorizontalSpacing(4);
  const std::array<ModRow, 5> mod_rows = {{{"label_hp_mod", "Health Modifier", st.hp_mod},
                                           {"label_ep_mod", "Energy Points Modifier", st.ep_mod},
                                           {"label_acv_mod", "ACV Modifier", st.acv_mod},
                                           {"label_dcv_mod", "DCV Modifier", st.dcv_mod},
                                           {"label_sv_mod", "Shock Value Modifier", st.sv_mod}}};
  // The counter is reused from the stat grid and must restart at 0. Each modifier takes two
  // columns, caption then spin box, so five of them fill 0 to 9 and column 10 is left to take the
  // spare width.
  col = 0;
  for (const ModRow& m : mod_rows) {
    QLabel* caption = label(mods, ui_text(m.ui_key, m.fallback), georgia(9), TEXT_DIM);
    caption->setContentsMargins(12, 0, 0, 0);
    mod_grid->addWidget(caption, 0, col++, Qt::AlignRight);
    auto* spin = mk_int_spinbox(mods, m.var, 5, courier(10), -99, 99);
    spin->setObjectName(m.ui_key);
    name_after(spin, caption);
    mod_grid->addWidget(spin, 0, col++);
  }
  mod_grid->setColumnStretch(col, 1);
  static_cast<QVBoxLayout*>(mods->layout())->addLayout(mod_grid);
  layout->addWidget(mods);

  // Derived values.
  QWidget* values = block(inner, ui_text("label_derived", "Derived Values"));
  auto* value_grid = new QGridLayout;
  value_grid->setHorizontalSpacing(8);
  col = 0;
  for (const char* key : {"HP", "EP", "ACV", "DCV", "SV"}) {
    // Derives the text key from the figure's key: "HP" gives "label_hp", with "HP" itself as the
    // fallback.
    const std::string ui_key = "label_" + QString(key).toLower().toStdString();
    QLabel* caption = label(values, qstr(t(ui_key, key)), georgia(10), TEXT_DIM);
    caption->setContentsMargins(12, 0, 0, 0);
    value_grid->addWidget(caption, 0, col++, Qt::AlignRight);
    QLabel* value = label(values, "—", courier(13, true), GREEN);
    value->setObjectName(QString("derived") + key);
    value_grid->addWidget(value, 0, col++);
    // The key must also exist in the result of derived_figures, where refresh() looks it up with
    // at().
    derived_[key] = value;
  }
  value_grid->setColumnStretch(col, 1);
  static_cast<QVBoxLayout*>(values->layout())->addLayout(value_grid);
  layout->addWidget(values);
  layout->addSpacing(10);  // with the spacing, 16 px below the block

  // The notes.
  details_ = notes_block(inner, ui_text("label_details", "Character Details"), st.char_details);
  details_->setObjectName("charDetails");
  notes_ = notes_block(inner, ui_text("label_equipment", "Equipment & Adventuring Notes"), st.equip_notes);
  notes_->setObjectName("equipNotes");
  // The notes boxes have fixed heights, so any height left over gathers below them.
  layout->addStretch(1);
}

Page1::~Page1() {
  // The state outlives the page (a language switch builds a new one over it): a watch left
  // behind would reach into a destroyed box.
  for (const auto& [var, id] : text_watches_) {
    var->unwatch(id);
  }
  text_watches_.clear();
}

// Returns a panel whose layout is a QVBoxLayout, which callers rely on when they cast it to add
// rows. An empty heading adds no label. The panel is not placed in the parent's layout; the caller
// does that, unlike with notes_block.
QWidget* Page1::block(QWidget* parent, const QString& heading) {
  auto* frame = new QFrame(parent);
  set_colors(frame, PANEL);
  auto* layout = new QVBoxLayout(frame);
  layout->setContentsMargins(8, 6, 8, 8);
  layout->setSpacing(4);
  if (!heading.isEmpty()) {
    layout->addWidget(label(frame, heading, georgia(11, true), ACCENT));
  }
  return frame;
}

// Builds a captioned text box bound to the variable and appends its panel to the parent's layout,
// which must already exist and be a QVBoxLayout because of the cast below.
QPlainTextEdit* Page1::notes_block(QWidget* parent, const QString& heading, const TextVarPtr& var) {
  auto* frame = new QFrame(parent);
  set_colors(frame, PANEL);
  auto* layout = new QVBoxLayout(frame);
  layout->setContentsMargins(8, 6, 8, 8);
  layout->setSpacing(4);
  QLabel* caption = label(frame, heading, georgia(10, true), ACCENT);
  layout->addWidget(caption);
  auto* box = new QPlainTextEdit(frame);
  name_after(box, caption);
  // Tab moves on to the next control, as from the mecha details box, so the keyboard alone can
  // leave the box.
  box->setTabChangesFocus(true);
  box->setFont(georgia(9));
  box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  box->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  mark_text_box(box);
  box->setMinimumWidth(QFontMetrics(box->font()).horizontalAdvance(QLatin1Char('0')) * 32);
  // Both ways without echo: the binding leaves a box alone that already shows the text, so the
  // cursor stays where the user is typing; a load replaces the content.
  bind_var(box, var);
  // fit_lines measures the text in the box, not the variable, so it comes after the binding. This
  // call sets the starting height; the watch repeats it on later changes.
  fit_lines(box);
  // The id is kept with its variable because the destructor needs both to remove the watch.
  text_watches_.emplace_back(var, var->watch([box] { fit_lines(box); }, this));
  layout->addWidget(box);
  static_cast<QVBoxLayout*>(parent->layout())->addWidget(frame);
  return box;
}

// Gives the line count last set by fit_lines, or 0 for a box that was never fitted.
int Page1::box_lines(const QPlainTextEdit* box) { return box->property(LINES_PROPERTY).toInt(); }

// Recomputes from the state as it is now and writes only to labels, so no bound variable is
// changed by it.
void Page1::refresh() {
  const std::array<StatLine, 3> stats = stat_lines(*state_);
  for (const StatLine& stat : stats) {
    // A formula that fails, or gives no value, shows "error" in place of the figure; the editing
    // goes on.
    const Value* cost = stat.cost.get();
    // A null cost means the formula failed; a cost that is none means it gave no value. Either one
    // affects this stat's label alone.
    stat_costs_.at(stat.key)->setText(cost != nullptr && !cost->is_none() ? qstr(cost->text()) : "error");
  }
  total_->setText(qstr(stat_total(stats).text()));

  // The derived figures are computed as one result, so a failure puts "error" in all five labels,
  // unlike the stat costs.
  const Computed<Derived> d = derived_figures(*state_);
  for (const auto& [key, value_label] : derived_) {
    value_label->setText(d.ok() ? qstr(d.get()->at(key).text()) : QString("error"));
  }
}

}  // namespace rolk
