/*
 * Turns a character's report into a flat list of summary lines and shows them as widgets in a
 * scrolling page, with a button that copies a plain-text summary. A refresh makes the new list,
 * compares it slot by slot with the one shown, and replaces the widgets of changed lines only.
 * Lines are held in groups of GROUP_LINES, one frame per group, and LazyRows calls back to have a
 * group's widgets built. The line list, the list of line widgets and the frames share one index
 * arithmetic, so the lists must be sized before a group is built.
 */
#include "ui/page6_summary.h"

#include <QAction>
#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <tuple>
#include <utility>

#include "config/config.h"
#include "formula/typed_value.h"
#include "model/character_report.h"
#include "model/text_summary.h"
#include "ui/kit/dialogs.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/lazy_rows.h"
#include "ui/kit/qt_text.h"
#include "ui/kit/scrollable.h"
#include "ui/kit/theme.h"
#include "ui/kit/widgets.h"

namespace rolk {
namespace {

// The UTF-8 bytes of U+2014. Being a plain pointer, it needs a std::string on one side of a + and
// cannot be added to a literal.
const char* const EM_DASH = "\xE2\x80\x94";

// The parts written one after the other.
std::string cat(std::initializer_list<std::string_view> parts) {
  // The views only have to last for the call: temporaries such as cost.text() in a caller's braces
  // live until the full expression ends, and the result owns its own bytes.
  std::string out;
  for (const std::string_view part : parts) {
    out += part;
  }
  return out;
}

// Joins the items with commas and writes a level only when it differs from 1: A at level 1 and B
// at level 3 give "A, B ×3". An empty list gives a dash, so the text after "Adv:" or "Def:" is not
// blank.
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
    if (!equals(item.level_or_1(), Value(1))) {
      out += " \xC3\x97" + item.level_or_1().text();  // " ×"
    }
  }
  return out;
}

// Lays one line out into its own widget.
class LineBuilder {
 public:
  // The layout is installed on the frame at construction, so the frame must not have one yet. The
  // frame owns all that is built, and the builder itself can be a temporary.
  explicit LineBuilder(QWidget* frame) : frame_(frame), column_(new QVBoxLayout(frame)) {
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
  }

  // The kind decides which of the line's other fields are read: a Section uses only a, a Cost uses
  // a, b, c and colour. A field set for a kind that does not read it has no effect here.
  void build(const SummaryLine& line) {
    switch (line.kind) {
      // Nothing is added, which leaves the widget of an empty slot without children; build_line
      // hides it.
      case SummaryLine::None:
        break;
      case SummaryLine::Name: {
        QLabel* l = label(frame_, line.a, georgia(16, true), BG, TEXT);
        l->setObjectName("summaryName");
        add(l, 16, 12, 0);
        break;
      }
      case SummaryLine::Section: {
        QLabel* l = label(frame_, line.a, georgia(12, true), BG, ACCENT);
        l->setObjectName("summarySection");
        add(l, 16, 12, 2);
        rule(BORDER, 1, 4);
        break;
      }
      case SummaryLine::Mecha: {
        QLabel* l = label(frame_, line.a, georgia(13, true), BG, ACCENT);
        l->setObjectName("summaryMecha");
        add(l, 16, 14, 0);
        rule(ACCENT, 2, 4);
        break;
      }
      case SummaryLine::SubHeading: {
        QLabel* l = label(frame_, line.a, georgia(11, true), BG, line.colour);
        l->setObjectName("summarySubSection");
        add(l, 20, 8, 0);
        break;
      }
      case SummaryLine::Value: {
        auto [strip, row] = new_strip(20);
        // The caption has a fixed width of 28 digits, so the values of successive rows start at
        // the same place; the value takes the remaining width.
        row->addWidget(label(strip, line.a, georgia(9), PANEL, TEXT_DIM, 28));
        QLabel* v = label(strip, line.b, courier(10), PANEL, line.colour);
        v->setObjectName("summaryValue");
        row->addWidget(v, 1);
        break;
      }
      case SummaryLine::Cost: {
        auto [strip, row] = new_strip(20);
        row->addWidget(label(strip, line.a, georgia(9), PANEL, TEXT_DIM, 28));
        row->addWidget(label(strip, line.b, courier(9), PANEL, TEXT, 12));
        QLabel* c = label(strip, line.c, courier(9), PANEL, line.colour);
        c->setObjectName("summaryCost");
        row->addWidget(c, 1);
        break;
      }
      case SummaryLine::Triple: {
        // The skill lists and weapon lines: name, middle text, cost.
        auto [strip, row] = new_strip(line.indent);
        // The widths come with the line, since skills and weapons need different columns. A width
        // of 0, as weapons pass for the middle text, leaves that label unfixed. The indent is the
        // line's own default, which LinesWriter does not change.
        row->addWidget(label(strip, line.a, georgia(9), PANEL, TEXT_DIM, line.name_chars));
        row->addWidget(label(strip, line.b, courier(9), PANEL, TEXT, line.middle_chars));
        QLabel* c = label(strip, line.c, courier(9), PANEL, ACCENT2);
        c->setObjectName("summaryCost");
        row->addWidget(c, 1);
        break;
      }
      case SummaryLine::AdvDef: {
        auto [strip, row] = new_strip(40);
        row->addWidget(label(strip, line.a, georgia(8), PANEL, GREEN));
        row->addSpacing(12);
        row->addWidget(label(strip, line.b, georgia(8), PANEL, ACCENT));
        // Both labels keep their natural width; the stretch takes the rest and holds them to the
        // left.
        row->addStretch(1);
        break;
      }
    }
  }

 private:
  // Names and descriptions can be of any length: a text too long for its place is elided, never
  // run under the scroll bar.
  static QLabel* label(QWidget* parent, const std::string& text, const QFont& font, Colour bg, Colour fg,
                       int width_chars = 0) {
    auto* l = new ElidedLabel(parent);
    l->setText(qstr(text));
    l->setFont(font);
    set_colors(l, bg, fg);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    if (width_chars > 0) {
      // Measured with the label's own font: if a digit is 7 pixels wide, 28 characters give 7 * 28
      // + 4 = 200 pixels. The same count in another font therefore gives another width.
      l->setFixedWidth(QFontMetrics(font).horizontalAdvance(QLatin1Char('0')) * width_chars + 4);
    }
    return l;
  }

  void rule(Colour colour, int thickness, int bottom) {
    auto* line = new QFrame(frame_);
    line->setFixedHeight(thickness);
    set_colors(line, colour);
    // No top margin, so the rule lies directly under the heading added just before it, with the
    // same 16 pixels at both sides.
    add(line, 16, 0, bottom);
  }

  std::pair<QFrame*, QHBoxLayout*> new_strip(int indent) {
    auto* strip = new QFrame(frame_);
    set_colors(strip, PANEL);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(6, 1, 6, 1);
    row->setSpacing(6);
    // The right margin is given on its own, so strips of different indents still end at the same
    // edge.
    add(strip, indent, 1, 0, 20);
    return {strip, row};
  }

  // Margins are passed as left, top, bottom and then right, unlike Qt's order. A negative right
  // repeats the left one: add(l, 16, 12, 0) leaves 16 pixels on both sides, 12 above and none
  // below.
  void add(QWidget* w, int left, int top, int bottom, int right = -1) {
    auto* box = new QVBoxLayout;
    box->setContentsMargins(left, top, right < 0 ? left : right, bottom);
    box->addWidget(w);
    column_->addLayout(box);
  }

  QWidget* frame_;
  QVBoxLayout* column_;
};

// Collects the lines of one overview.
class LinesWriter {
 public:
  void name_line(const std::string& name) { push(SummaryLine::Name, name); }
  void section(const std::string& title) { push(SummaryLine::Section, title); }
  void mecha_heading(const std::string& title) { push(SummaryLine::Mecha, title); }
  void sub_heading(const std::string& title, Colour colour) {
    push(SummaryLine::SubHeading, title).colour = colour;
  }
  void value_row(const std::string& name, const std::string& value, Colour colour = TEXT) {
    push(SummaryLine::Value, name, value).colour = colour;
  }
  void cost_row(const std::string& name, const std::string& info, const std::string& cost, Colour colour) {
    push(SummaryLine::Cost, name, info, cost).colour = colour;
  }
  void triple_row(const std::string& name, int name_chars, const std::string& middle, int middle_chars,
                  const std::string& cost) {
    SummaryLine& line = push(SummaryLine::Triple, name, middle, cost);
    line.name_chars = name_chars;
    line.middle_chars = middle_chars;
  }
  void adv_def_row(const std::string& adv, const std::string& def) { push(SummaryLine::AdvDef, adv, def); }

  // Moves the lines out, so it is the last call on a writer.
  std::vector<SummaryLine> take() { return std::move(lines_); }

 private:
  // The reference points into lines_ and holds only until the next push, which may move the
  // vector's storage. Callers set the colour or widths through it at once and do not keep it.
  SummaryLine& push(SummaryLine::Kind kind, std::string a, std::string b = {}, std::string c = {}) {
    SummaryLine& line = lines_.emplace_back();
    line.kind = kind;
    line.a = std::move(a);
    line.b = std::move(b);
    line.c = std::move(c);
    return line;
  }
  std::vector<SummaryLine> lines_;
};

std::string entry_label(const std::string& name, const std::string& desc, const char* gap) {
  // With a description, "Sword", "old" and a gap of two spaces give "Sword  — old"; without one
  // the name stands alone, with no dangling dash.
  return desc.empty() ? name : name + gap + EM_DASH + " " + desc;
}

// The overview of a character's report, line by line.
std::vector<SummaryLine> summary_lines(const CharacterReport& r) {
  LinesWriter b;
  // Null when the report has no derived values. Each use of d below checks for that, and the
  // figures that depend on it read "error" while the rest of the summary is still written.
  const Derived* d = r.derived.get();
  auto derived_text = [&](const char* key) {
    return d != nullptr ? d->at(key).text() : std::string("error");
  };
  const std::string cp = t("label_cp", "CP");
  const std::string mp = t("label_mp", "MP");

  if (!r.name.empty()) {
    b.name_line(r.name);
  }

  b.section(t("section_core_values", "Core Values"));
  b.value_row(t("label_stat_formula_row", "Stat Formula"), display_name(r.stat_formula));
  // Paired with r.stats by position, so the report must list body, mind and soul in this order.
  // The value is looked up by the stat's own key, so another order would put a right figure under
  // a wrong label.
  const std::array<std::pair<const char*, const char*>, 3> stat_labels = {
      {{"label_body", "Body"}, {"label_mind", "Mind"}, {"label_soul", "Soul"}}};
  for (std::size_t i = 0; i < stat_labels.size(); ++i) {
    const StatLine& stat = r.stats[i];
    // Without derived values the stats themselves are in doubt: no figure for their cost either.
    const std::string cost = d != nullptr ? stat.cost.text() : std::string("error");
    b.cost_row(t(stat_labels[i].first, stat_labels[i].second), derived_text(stat.key), cat({cost, " ", cp}),
               ACCENT2);
  }
  b.value_row(t("label_health_points", "Health"), derived_text("HP"), GREEN);
  b.value_row(t("label_energy_points", "Energy Points"), derived_text("EP"), GREEN);
  b.value_row(t("label_acv_long", "Attack Combat Value"), derived_text("ACV"), GREEN);
  b.value_row(t("label_dcv_long", "Defence Combat Value"), derived_text("DCV"), GREEN);
  b.value_row(t("label_shock_value", "Shock Value"), derived_text("SV"), GREEN);

  // Neither total is coloured by the budget: the tab's status line carries that mark.
  b.section(t("section_char_points", "Character Points"));
  b.value_row(t("label_cp_total_row", "CP total"), r.cp.total.text());
  b.value_row(t("label_cp_spent", "CP spent"), r.cp.spent.text());

  // Serves characters and mechas alike; the unit tells their points apart. A refund is marked by a
  // minus sign and its own colour: a defect with a cost of 4 reads "-4 CP".
  auto entry_rows = [&](const std::vector<EntryLine>& lines, const std::string& unit, bool refund) {
    for (const EntryLine& e : lines) {
      b.cost_row(entry_label(e.name + house_mark(e.key), e.desc, "  "), "Lv " + e.level.text(),
                 cat({refund ? "-" : "", e.cost.text(), " ", unit}), refund ? ACCENT3 : ACCENT2);
    }
  };
  const std::string adv_label = t("label_adv_short", "Adv:");
  const std::string def_label = t("label_def_short", "Def:");
  // Every weapon makes two lines, its figures and then its advantages and defects, and the second
  // carries no name. They must stay next to each other to be read as one.
  auto weapon_rows = [&](const std::vector<WeaponLine>& weapons, const std::string& unit) {
    for (const WeaponLine& weap : weapons) {
      b.triple_row(entry_label(weap.label, weap.desc, "  "), 28,
                   cat({"Lv ", weap.level.text(), "  Dmg ", weap.damage.text()}), 0,
                   cat({weap.cost.text(), " ", unit}));
      b.adv_def_row(cat({adv_label, " ", key_levels_text(weap.advantages)}),
                    cat({def_label, " ", key_levels_text(weap.defects)}));
    }
  };

  // Lists that may be empty get their heading only when they have entries, so no heading stands
  // over nothing.
  if (!r.attributes.empty()) {
    b.section(t("section_attributes", "Attributes"));
    entry_rows(r.attributes, cp, false);
  }
  if (!r.defects.empty()) {
    b.section(t("section_defects", "Defects"));
    entry_rows(r.defects, cp, true);
  }
  if (!r.weapons.empty()) {
    b.section(t("section_weapons", "Weapons"));
    weapon_rows(r.weapons, cp);
  }

  b.section(t("section_skill_points", "Skill Points"));
  b.value_row(t("label_base_sp", "Base SP"), r.sp_base.text());
  // The null check has to come first, as the bonus is read through d. A bonus of zero gets no row;
  // others show their sign.
  if (d != nullptr && !equals(d->sp_bonus, Value(0))) {
    b.value_row(t("label_sp_bonus", "SP bonus"), d->sp_bonus.signed_text(), GREEN);
  }
  b.value_row(t("label_total_sp", "Total SP available"), r.sp.total.text());
  b.value_row("SP spent", r.sp.spent.text());

  const std::string lv = t("label_lv_col", "Lv");
  const std::string sp_unit = without_trailing_colons(t("label_sp_display", "SP:"));
  auto skill_rows = [&](const std::vector<SkillLine>& skills, bool combat) {
    for (const SkillLine& s : skills) {
      std::string middle = lv + " " + s.level.text();
      if (combat) {
        // Only names the base value in the text, as in "Lv 2  (7 with ACV)"; the figure itself
        // comes from the report.
        const char* base_key = s.attack ? "ACV" : "DCV";
        middle += cat({"  (", s.combat_value.text(), " ", t("label_with", "with"), " ", base_key, ")"});
      }
      // The middle column is 24 digits wide for combat skills, to hold the bracketed combat value,
      // and 6 for plain ones, which show only a level.
      b.triple_row(entry_label(s.name, s.desc, " "), 30, middle, combat ? 24 : 6,
                   cat({s.cost.text(), " ", sp_unit, " "}));
    }
  };
  if (!r.skills.empty()) {
    b.section(t("section_skills", "Skills") + "  [" + t("label_setting_short", "Setting:") + " " +
              display_name(r.setting) + "]");
    skill_rows(r.skills, false);
  }
  if (!r.combat_skills.empty()) {
    b.section("Combat Skills");
    skill_rows(r.combat_skills, true);
  }

  for (const MechaReport& m : r.mechas) {
    b.mecha_heading("⚙  " + m.label);
    b.value_row("HP", m.hp.text());
    b.value_row("MP total", m.mp.total.text());
    b.value_row("MP spent", m.mp.spent.text());
    if (!m.attributes.empty()) {
      b.sub_heading(t("section_attributes", "Attributes"), ACCENT2);
      // The same row writers as for the character, now with the mecha point unit.
      entry_rows(m.attributes, mp, false);
    }
    if (!m.defects.empty()) {
      b.sub_heading(t("section_defects", "Defects"), ACCENT3);
      entry_rows(m.defects, mp, true);
    }
    if (!m.weapons.empty()) {
      b.sub_heading(t("section_weapons", "Weapons"), ACCENT);
      weapon_rows(m.weapons, mp);
    }
  }
  return b.take();
}

}  // namespace

// Builds the header and an empty scroll region only. The lines, their container and the LazyRows
// are made by the first refresh.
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
  // The main window's command, which shows the sheet of the tab shown: this one.
  QPushButton* preview = mk_btn(
      header, button_label(ui_text("btn_sheet_preview", "🔍 Sheet preview")),
      [this] {
        // Looked up by object name at the click, in whatever window holds the page by then. With
        // no action of that name the button does nothing.
        if (auto* action = window()->findChild<QAction*>("actSheetPreview")) action->trigger();
      },
      CARD, "white", true);
  preview->setObjectName("sheetPreviewButton");
  header_row->addWidget(preview);
  header_row->addStretch(1);
  header_box->addWidget(header);
  layout->addLayout(header_box);

  const Scrollable region = scrollable(this, BG);
  region_ = region.outer;
  inner_ = region.inner;
  auto* inner_layout = new QVBoxLayout(inner_);
  inner_layout->setContentsMargins(0, 0, 0, 12);
  layout->addWidget(region.outer, 1);
}

Page6Summary::~Page6Summary() = default;

// The rolk:: is needed: a bare name would find this member, which takes no argument, and not the
// free function.
std::string Page6Summary::build_text_summary() const { return rolk::build_text_summary(*state_); }

void Page6Summary::copy_summary() {
  // The whole text is made before the clipboard is touched, so a failure leaves the clipboard's
  // earlier content in place.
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
  // The new lines are complete before any member changes, so an exception from the report would
  // leave the page as it was.
  std::vector<SummaryLine> next = summary_lines(character_report(*state_));
  if (content_ == nullptr) {
    content_ = new QWidget(inner_);
    content_->setObjectName("summaryContent");
    set_colors(content_, BG);
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    inner_->layout()->addWidget(content_);
    lazy_ = new LazyRows(region_, column, [this](std::size_t g) { build_group(g); });
  }
  // Only lines that changed are built again; a long character is laid out block by block and
  // filled as it scrolls into view, like the lists. Lines the overview no longer has keep their
  // places for a later, longer one, empty.
  const std::size_t count = std::max(next.size(), lines_.size());
  // Rounds up to whole groups: if GROUP_LINES were 10, 23 lines would take 3 groups and 30 slots.
  // As count includes the old size, lines_ never shrinks and each existing frame is visited below.
  const std::size_t groups = (count + GROUP_LINES - 1) / GROUP_LINES;
  lines_.resize(groups * GROUP_LINES);
  line_boxes_.resize(lines_.size(), nullptr);
  // Pads the new list to the same length, so the comparison by index stays in range and a line
  // that has gone is seen as a change to an empty one.
  next.resize(lines_.size());
  for (std::size_t g = 0; g < groups; ++g) {
    if (g == frames_.size()) {
      // Frames are see-through: the content's background is theirs.
      frames_.push_back(new QFrame);
      auto* column = new QVBoxLayout(frames_.back());
      column->setContentsMargins(0, 0, 0, 0);
      column->setSpacing(0);
      // The lines are stored before the frame is handed over, because build_group reads them from
      // lines_ whenever LazyRows asks for the group.
      for (std::size_t i = g * GROUP_LINES; i < (g + 1) * GROUP_LINES; ++i) lines_[i] = std::move(next[i]);
      lazy_->add(frames_.back());
    } else {
      for (std::size_t i = g * GROUP_LINES; i < (g + 1) * GROUP_LINES; ++i) {
        if (lines_[i] == next[i]) continue;
        lines_[i] = std::move(next[i]);
        // A group not yet filled has no widgets to replace; it will be built from the updated
        // lines_ when its turn comes.
        if (lazy_->filled(g)) rebuild_line(i);
      }
    }
    lazy_->set_shape(g, group_shape(g));
    // Lines fill the slots from the front without gaps, so an empty first slot means an empty
    // group. With groups of 10, going from 23 lines to 9 hides the second and third groups and
    // keeps their frames.
    lazy_->show_row(g, lines_[g * GROUP_LINES].kind != SummaryLine::None);
  }
  lazy_->fill_in_view_soon();
}

// Gives groups with the same kinds and indents, slot by slot, the same number; texts and colours
// do not count. Shapes are only ever appended, so a number handed out earlier keeps its meaning.
int Page6Summary::group_shape(std::size_t group) {
  std::vector<std::pair<SummaryLine::Kind, int>> shape;
  shape.reserve(GROUP_LINES);
  for (std::size_t i = group * GROUP_LINES; i < (group + 1) * GROUP_LINES; ++i)
    shape.emplace_back(lines_[i].kind, lines_[i].indent);
  // A long character repeats a handful of group shapes: a linear look-up stays short.
  const auto it = std::find(shapes_.begin(), shapes_.end(), shape);
  if (it != shapes_.end()) return static_cast<int>(it - shapes_.begin());
  shapes_.push_back(std::move(shape));
  return static_cast<int>(shapes_.size() - 1);
}

void Page6Summary::fill_all() {
  if (lazy_ != nullptr) {
    lazy_->fill_all();
  }
}

void Page6Summary::build_group(std::size_t group) {
  // Goes upward through every slot, empty ones too: build_line inserts at a fixed place, which is
  // right only if the slots before it already have their widgets.
  for (std::size_t i = group * GROUP_LINES; i < (group + 1) * GROUP_LINES; ++i) build_line(i);
}

// A line's widget stands at its place in its group; a line the overview does not have is hidden.
void Page6Summary::build_line(std::size_t index) {
  QFrame* frame = frames_[index / GROUP_LINES];
  auto* box = new QWidget(frame);
  LineBuilder(box).build(lines_[index]);
  box->setVisible(lines_[index].kind != SummaryLine::None);
  static_cast<QVBoxLayout*>(frame->layout())->insertWidget(static_cast<int>(index % GROUP_LINES), box);
  line_boxes_[index] = box;
}

// For lines of a filled group only, where the other slots have widgets and the insertion place is
// therefore exact.
void Page6Summary::rebuild_line(std::size_t index) {
  QFrame* frame = frames_[index / GROUP_LINES];
  // Widgets made inside a frame on screen would wait for a later event to appear: made while it
  // is hidden, they appear with it, at once.
  const bool shown = !frame->isHidden();
  if (shown) {
    frame->hide();
  }
  // Deleting the old widget also takes it out of the frame's layout. It must go before the new one
  // is inserted, or the group would hold one widget too many and later places would shift.
  delete std::exchange(line_boxes_[index], nullptr);
  build_line(index);
  if (shown) {
    frame->show();
  }
}

}  // namespace rolk
