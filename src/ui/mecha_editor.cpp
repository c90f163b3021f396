#include "ui/mecha_editor.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>

#include "config/config.h"
#include "config/placeholders.h"
#include "formula/typed_value.h"
#include "model/character_report.h"
#include "model/play.h"
#include "ui/kit/accessible.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/qt_text.h"
#include "ui/kit/scrollable.h"
#include "ui/kit/theme.h"
#include "ui/kit/widgets.h"
#include "ui/levelled_list.h"
#include "ui/pool_control.h"
#include "ui/weapon_list.h"

namespace rolk {
namespace {

constexpr int DETAILS_MIN_LINES = 2;
constexpr int DETAILS_MAX_LINES = 10;
// The height the lists below the details need; where the window leaves them less, the editor
// scrolls as a whole instead of squeezing them.
constexpr int MIN_LISTS_HEIGHT = 540;

}  // namespace

MechaEditor::MechaEditor(QWidget* parent, MechaStatePtr mecha, CharacterStatePtr char_state)
    : QWidget(parent), mecha_(std::move(mecha)), char_state_(std::move(char_state)) {
  setObjectName("mechaEditor");
  set_colors(this, BG);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  auto* top_box = new QVBoxLayout;
  top_box->setContentsMargins(6, 6, 6, 4);
  top_box->addWidget(build_top_bar());
  // Play at the table: the mecha's current HP against its HP, with the play panel's controls.
  hp_tracker_ = new PoolControl(this, ui_text("play_hp", "HP"), PoolControl::Shape::Inline, 11, PANEL);
  hp_tracker_->setObjectName("mechaHpTracker");
  hp_tracker_->on_entry = [this](const PoolEntry& e) {
    const std::string pool =
        fill_placeholders(t("play_mecha_hp", "HP of {name}"), {{"name", mecha_->name->get()}});
    apply_to_pool(*char_state_, mecha_->current_hp,
                  pool_line(mecha_hp_figure(*char_state_->config(), *mecha_), mecha_->current_hp->get()), e,
                  pool);
  };
  top_box->addWidget(hp_tracker_);
  layout->addLayout(top_box);

  const Scrollable region = scrollable(this, BG);
  region_ = region.outer;
  region_inner_ = region.inner;
  region_->viewport()->installEventFilter(this);
  layout->addWidget(region.outer, 1);
  auto* inner = new QVBoxLayout(region.inner);
  inner->setContentsMargins(6, 4, 6, 4);
  inner->setSpacing(6);
  details_block_ = build_details(region.inner);
  inner->addWidget(details_block_);

  auto* halves = new QHBoxLayout;
  halves->setSpacing(6);
  inner->addLayout(halves, 1);

  // The lists hold the mecha alive for as long as their rows may reach its sequences, and name
  // the mecha (not a position) for the edit history.
  CharacterState* st = char_state_.get();
  const MechaStatePtr& m = mecha_;
  const ConfigPtr cfg = char_state_->config();

  LevelledListOptions attrs;
  attrs.title = ui_text("label_attributes", "Attributes");
  attrs.name_list = cfg->MECHA_ALL_ATTRIBUTES;
  attrs.cost_label = ui_text("label_mp", "MP");
  attrs.accent_color = ACCENT2;
  attrs.linear = false;
  attrs.title_color = ACCENT;
  attrs.notify_override = [this] { notify(); };
  attrs.on_change = [this] { refresh_mp(); };
  attrs.keep_alive = m;
  attr_list_ = new LevelledList(region.inner, char_state_, m->attributes, std::move(attrs));
  attr_list_->setObjectName("mechaAttrList");
  halves->addWidget(attr_list_, 1);

  auto* right = new QWidget(region.inner);
  set_colors(right, BG);
  auto* right_layout = new QVBoxLayout(right);
  right_layout->setContentsMargins(0, 0, 0, 0);
  right_layout->setSpacing(0);
  auto* weapons_title = mk_label(right, ui_text("label_weapons", "Weapons"), georgia(12, true), BG, ACCENT);
  weapons_title->setContentsMargins(4, 0, 0, 0);
  right_layout->addWidget(weapons_title);

  WeaponListOptions weaps;
  weaps.attr_formula_cb = [st] { return st->attr_formula->get(); };
  weaps.notify_cb = [this] { notify(); };
  weaps.cost_unit = [] { return ui_text("label_mp", "MP"); };
  weaps.state = char_state_;
  weaps.keep_alive = m;
  weaps.on_change = [this] { refresh_mp(); };
  weap_list_ = new WeaponList(right, m->weapons, std::move(weaps));
  weap_list_->setObjectName("mechaWeapList");
  right_layout->addWidget(weap_list_, 1);
  right_layout->addSpacing(8);

  LevelledListOptions defs;
  defs.title = ui_text("label_defects", "Defects");
  defs.name_list = cfg->MECHA_ALL_DEFECTS;
  defs.cost_label = ui_text("label_mp_refund", "MP refund");
  defs.accent_color = ACCENT3;
  defs.linear = true;
  defs.title_color = ACCENT3;
  defs.notify_override = [this] { notify(); };
  defs.on_change = [this] { refresh_mp(); };
  defs.keep_alive = m;
  def_list_ = new LevelledList(right, char_state_, m->defects, std::move(defs));
  def_list_->setObjectName("mechaDefList");
  right_layout->addWidget(def_list_, 1);
  halves->addWidget(right, 1);

  // The mecha's own watches already report these writes to the character; the editor only
  // keeps its displays in step.
  watches_.emplace_back(mecha_->mp_total, mecha_->mp_total->watch([this] { refresh_mp(); }, this));
  watches_.emplace_back(mecha_->details, mecha_->details->watch([this] { fit_details(); }, this));
  watches_.emplace_back(mecha_->current_hp, mecha_->current_hp->watch([this] { refresh_mp(); }, this));
  refresh_mp();
}

MechaEditor::~MechaEditor() {
  for (const auto& [var, id] : watches_) {
    var->unwatch(id);
  }
}

QWidget* MechaEditor::build_top_bar() {
  auto* bar = new QFrame(this);
  bar->setObjectName("mechaTopBar");
  set_colors(bar, PANEL);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(8, 4, 6, 4);
  row->setSpacing(4);
  QLabel* name_caption = mk_label(bar, ui_text("label_mecha_name", "Mecha Name:"), georgia(10), PANEL, TEXT);
  row->addWidget(name_caption);
  Entry* name = mk_entry(bar, mecha_->name, 24);
  name->setObjectName("mechaName");
  name_after(name, name_caption);
  row->addWidget(name);
  row->addSpacing(16);
  QLabel* mp_caption =
      mk_label(bar, ui_text("label_mp_total_colon", "   MP total:"), georgia(10), PANEL, TEXT);
  row->addWidget(mp_caption);
  Entry* mp_total = mk_entry(bar, mecha_->mp_total, 6);
  mp_total->setObjectName("mechaMpTotal");
  name_after(mp_total, mp_caption);
  row->addWidget(mp_total);

  mp_label_ = mk_label(bar, ui_text("label_mp_used", "MP used:") + " 0", courier(10, true), PANEL, ACCENT2);
  mp_label_->setObjectName("mechaMpUsed");
  mp_label_->setContentsMargins(12, 0, 12, 0);
  row->addWidget(mp_label_);
  hp_label_ = mk_label(bar, ui_text("label_hp_display", "HP:") + " 40", courier(10, true), PANEL, ACCENT2);
  hp_label_->setObjectName("mechaHp");
  hp_label_->setContentsMargins(12, 0, 12, 0);
  row->addWidget(hp_label_);
  row->addStretch(1);
  return bar;
}

QWidget* MechaEditor::build_details(QWidget* parent) {
  auto* block = new QFrame(parent);
  set_colors(block, PANEL);
  auto* row = new QHBoxLayout(block);
  row->setContentsMargins(4, 4, 8, 4);
  row->setSpacing(6);
  QLabel* label = mk_label(block, ui_text("label_mecha_details", "Mecha Details:"), georgia(10), PANEL, TEXT);
  row->addWidget(label, 0, Qt::AlignTop);

  details_ = new QPlainTextEdit(block);
  details_->setObjectName("mechaDetails");
  name_after(details_, label);
  details_->setFont(georgia(9));
  details_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  details_->setTabChangesFocus(true);
  mark_text_box(details_);
  details_->setMinimumWidth(QFontMetrics(details_->font()).horizontalAdvance(QLatin1Char('0')) * 20);
  bind_var(details_, mecha_->details);
  row->addWidget(details_, 1);
  fit_details();
  return block;
}

bool MechaEditor::eventFilter(QObject* watched, QEvent* event) {
  // The lists fill the visible height, so their own rows get the room; only a window too short
  // for them makes the whole editor scroll.
  if (watched == region_->viewport() && event->type() == QEvent::Resize) {
    fit_content();
  }
  return QWidget::eventFilter(watched, event);
}

void MechaEditor::fit_content() {
  if (details_block_ == nullptr) return;
  const QMargins m = region_inner_->layout()->contentsMargins();
  const int needed = m.top() + details_block_->sizeHint().height() + region_inner_->layout()->spacing() +
                     MIN_LISTS_HEIGHT + m.bottom();
  region_inner_->setMinimumHeight(std::max(region_->viewport()->height(), needed));
}

void MechaEditor::fit_details() {
  // Logical lines only: wrapping does not make the box taller.
  const auto lines =
      static_cast<int>(std::count(mecha_->details->get().begin(), mecha_->details->get().end(), '\n')) + 1;
  details_lines_ = std::clamp(lines, DETAILS_MIN_LINES, DETAILS_MAX_LINES);
  details_->ensurePolished();
  // The frame, the document's margins, and a few pixels without which the text view counts its
  // last line as not quite visible and offers to scroll.
  const int chrome =
      2 * details_->frameWidth() + static_cast<int>(2 * details_->document()->documentMargin()) + 4;
  details_->setFixedHeight(details_lines_ * QFontMetrics(details_->font()).lineSpacing() + chrome);
  // A taller details box takes its room from the scrolled height, not from the lists.
  fit_content();
}

void MechaEditor::notify() {
  // Looked up now: a load silences the character's notification while it refills the state.
  if (char_state_->notify) {
    char_state_->notify();
  }
  refresh_mp();
}

void MechaEditor::refresh_mp() {
  const QString used_label = ui_text("label_mp_used", "MP used:");
  const Budget mp = mp_budget(*char_state_->config(), *mecha_, char_state_->attr_formula->get());
  // A formula that fails must not stop the editing: say so in place of the figure.
  mp_label_->setText(used_label + " " + qstr(mp.spent.text()));
  mp_label_->setToolTip(qstr(mp.spent.error()));
  set_colors(mp_label_, PANEL, mp.over() || !mp.spent.ok() ? RED_C : GREEN);
  const Figure hp = mecha_hp_figure(*char_state_->config(), *mecha_);
  hp_label_->setText(ui_text("label_hp_display", "HP:") + " " + qstr(hp.text()));
  hp_tracker_->show_pool(pool_line(hp, mecha_->current_hp->get()));
}

void MechaEditor::rebuild() {
  attr_list_->rebuild();
  def_list_->rebuild();
  rebuild_weap_rows();
  refresh_mp();
}

void MechaEditor::rebuild_weap_rows() { weap_list_->rebuild(); }

void MechaEditor::update_weap_row(std::size_t index) { weap_list_->update_row(index); }

}  // namespace rolk
