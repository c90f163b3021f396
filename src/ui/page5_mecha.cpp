#include "ui/page5_mecha.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/kit/accessible.h"
#include "ui/kit/dialogs.h"
#include "ui/kit/input_rules.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/qt_text.h"
#include "ui/kit/tab_strip.h"
#include "ui/kit/theme.h"
#include "ui/kit/widgets.h"
#include "ui/mecha_editor.h"

namespace rolk {
namespace {

constexpr const char* TAB_CLASS = "rolkMechaTab";
// The width of a sub-tab's text, in digits; a longer name is elided in the middle.
constexpr int TAB_TEXT_CHARS = 20;

// Keeps a sub-tab's name button showing the mecha's name while it is typed, and its close
// button's description naming the same mecha. It lives as a child of the button and removes its
// watch when it goes.
class NameLink : public QObject {
  Q_OBJECT

 public:
  NameLink(QPushButton* button, QPushButton* close, int index, TextVarPtr name)
      : QObject(button), name_(std::move(name)) {
    auto show = [button, close, index, this] {
      const QString name = qstr(name_->get());
      set_elided_text(button, name, chars_width(button->font(), TAB_TEXT_CHARS));
      // A mecha without a name is called as the summary calls it.
      const QString spoken = name.isEmpty() ? QString("Mecha %1").arg(index + 1) : QString();
      if (name.isEmpty()) button->setAccessibleName(spoken);
      close->setAccessibleDescription(name.isEmpty() ? spoken : name);
    };
    id_ = name_->watch(show, this);
    show();
  }
  ~NameLink() override { name_->unwatch(id_); }
  NameLink(const NameLink&) = delete;
  NameLink& operator=(const NameLink&) = delete;

 private:
  TextVarPtr name_;
  WatchId id_ = 0;
};

QPushButton* tab_button(QWidget* parent, bool active, Colour pressed, int vpad, int hpad) {
  auto* button = new QPushButton(parent);
  button->setFont(georgia(9, true));
  button->setFlat(true);
  button->setCursor(Qt::PointingHandCursor);
  mark_tab_button(button, active, vpad, hpad, pressed);
  press_on_enter(button);
  return button;
}

}  // namespace

Page5Mecha::Page5Mecha(QWidget* container, CharacterStatePtr state)
    : QWidget(container), state_(std::move(state)) {
  setObjectName("page5Mecha");
  set_colors(this, BG);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  auto* bar = new QFrame(this);
  bar->setObjectName("mechaBar");
  set_colors(bar, CARD);
  auto* bar_row = new QHBoxLayout(bar);
  bar_row->setContentsMargins(0, 0, 0, 0);
  bar_row->setSpacing(0);
  auto* title = new QLabel(ui_text("label_mecha_section", "⚙  Mecha"), bar);
  title->setFont(georgia(11, true));
  title->setContentsMargins(10, 10, 10, 10);
  set_colors(title, CARD, ACCENT);
  bar_row->addWidget(title);
  QPushButton* add = mk_btn(
      bar, button_label(ui_text("btn_add_mecha", "+ New Mecha")), [this] { new_mecha(); }, NAV_INACT, "white",
      true);
  add->setObjectName("addMecha");
  add_btn_ = add;
  auto* add_box = new QVBoxLayout;
  add_box->setContentsMargins(4, 4, 4, 4);
  add_box->addWidget(add);
  bar_row->addLayout(add_box);
  strip_ = new TabStrip(bar, CARD);
  strip_->setObjectName("mechaStrip");
  strip_->row()->setSpacing(1);
  strip_->row()->addStretch(1);
  bar_row->addWidget(strip_, 1);
  layout->addWidget(bar);

  // Every editor and the empty label share one cell of the area; only one is ever visible.
  editor_area_ = new QWidget(this);
  editor_area_->setObjectName("mechaArea");
  set_colors(editor_area_, BG);
  area_layout_ = new QGridLayout(editor_area_);
  area_layout_->setContentsMargins(0, 0, 0, 0);
  empty_label_ = new QLabel("No mechas yet.  Click  + New Mecha  to add one.", editor_area_);
  empty_label_->setObjectName("mechaEmpty");
  empty_label_->setFont(georgia(11, false, true));
  set_colors(empty_label_, BG, TEXT_DIM);
  empty_label_->setAlignment(Qt::AlignCenter);
  area_layout_->addWidget(empty_label_, 0, 0);
  layout->addWidget(editor_area_, 1);

  rebuild_tabs();
}

Page5Mecha::~Page5Mecha() = default;  // the editors go with their widgets and take their watches

bool Page5Mecha::valid(int index) const {
  return index >= 0 && static_cast<std::size_t>(index) < editors_.size();
}

MechaEditor* Page5Mecha::make_editor(const MechaStatePtr& mecha) {
  auto* editor = new MechaEditor(editor_area_, mecha, state_);
  editor->hide();
  area_layout_->addWidget(editor, 0, 0);
  return editor;
}

void Page5Mecha::destroy_editor(MechaEditor* editor) {
  area_layout_->removeWidget(editor);
  delete editor;
}

void Page5Mecha::rebuild_tabs() {
  // A sub-tab's own button may be what is running now: its frame goes once the event is over,
  // but its watch on the mecha's name goes at once.
  strip_->keep_visible(nullptr);
  QWidget* tabs = strip_->content();
  for (QFrame* old : tabs->findChildren<QFrame*>(TAB_CLASS, Qt::FindDirectChildrenOnly)) {
    for (NameLink* link : old->findChildren<NameLink*>()) {
      delete link;
    }
    // Tests and the user find sub-tabs by name: only the live ones keep theirs.
    old->setObjectName(QString());
    for (QPushButton* button : old->findChildren<QPushButton*>()) {
      button->setObjectName(QString());
    }
    strip_->row()->removeWidget(old);
    old->hide();
    old->deleteLater();
  }
  if (editors_.empty()) {
    empty_label_->show();
    return;
  }
  empty_label_->hide();
  for (int i = 0; i < static_cast<int>(editors_.size()); ++i) {
    const bool active = i == active_idx_;
    auto* tab = new QFrame(tabs);
    tab->setObjectName(TAB_CLASS);
    set_colors(tab, CARD);
    auto* row = new QHBoxLayout(tab);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    QPushButton* name = tab_button(tab, active, NAV_ACT, 5, 10);
    name->setObjectName(QString("mechaTab%1").arg(i));
    connect(name, &QPushButton::clicked, this, [this, i] { switch_to(i); });
    row->addWidget(name);
    QPushButton* close = tab_button(tab, active, RED_C, 5, 4);
    close->setText("×");
    close->setObjectName(QString("mechaClose%1").arg(i));
    name_symbol_button(close, "a11y_close_tab", "Close tab");
    new NameLink(name, close, i, editors_[static_cast<std::size_t>(i)]->mecha()->name);
    connect(close, &QPushButton::clicked, this, [this, i] { close_mecha(i); });
    row->addWidget(close);
    strip_->row()->insertWidget(i, tab);
    if (active) strip_->keep_visible(tab);
  }
  // The sub-tabs and editors are made after the rest of the window: Tab reaches them where they
  // are shown, the sub-tabs after "+ New Mecha" and the shown editor after the sub-tabs.
  chain_tab_order_after(add_btn_, tabs);
  if (valid(active_idx_)) {
    QWidget* last_tab = last_in_tab_order(tabs);
    chain_tab_order_after(last_tab != nullptr ? last_tab : add_btn_,
                          editors_[static_cast<std::size_t>(active_idx_)]);
  }
}

void Page5Mecha::new_mecha() {
  MechaStatePtr mecha = state_->new_mecha();
  state_->history->insert(list_ptr(state_->mechas), state_->mechas.size(), mecha);
  editors_.push_back(make_editor(mecha));
  rebuild_tabs();
  switch_to(static_cast<int>(editors_.size()) - 1);
  state_->on_var();
}

void Page5Mecha::switch_to(int index) {
  if (index == active_idx_ || !valid(index)) {
    return;
  }
  if (valid(active_idx_)) {
    drop_focus_within(editors_[static_cast<std::size_t>(active_idx_)]);
    editors_[static_cast<std::size_t>(active_idx_)]->hide();
  }
  active_idx_ = index;
  MechaEditor* editor = editors_[static_cast<std::size_t>(index)];
  editor->show();
  editor->rebuild();
  rebuild_tabs();
}

void Page5Mecha::close_mecha(int index) {
  if (!valid(index)) {
    return;
  }
  const MechaStatePtr mecha = editors_[static_cast<std::size_t>(index)]->mecha();
  const std::string& name = mecha->name->get();
  const QString shown = name.empty() ? QString("this mecha") : qstr(name);
  if (!dialogs().ask_yes_no_warning(this, "Delete Mecha",
                                    "Delete \"" + shown + "\"?\nThis cannot be undone.")) {
    return;
  }
  // Another command may have changed the mecha while the question was open (a load, an undo):
  // the one asked about is looked up again.
  const auto asked =
      std::find_if(editors_.begin(), editors_.end(), [&](const auto* e) { return e->mecha() == mecha; });
  if (asked == editors_.end()) return;
  index = static_cast<int>(asked - editors_.begin());
  const auto i = static_cast<std::size_t>(index);
  if (valid(active_idx_)) {
    editors_[static_cast<std::size_t>(active_idx_)]->hide();
  }
  // The editor goes before its mecha leaves the character, taking its watches with it.
  destroy_editor(editors_[i]);
  editors_.erase(editors_.begin() + index);
  if (const auto at = std::find(state_->mechas.begin(), state_->mechas.end(), mecha);
      at != state_->mechas.end()) {
    state_->history->erase(list_ptr(state_->mechas), static_cast<std::size_t>(at - state_->mechas.begin()));
  }
  active_idx_ = -1;
  if (!editors_.empty()) {
    switch_to(std::min(index, static_cast<int>(editors_.size()) - 1));
  } else {
    rebuild_tabs();
  }
  state_->on_var();
}

void Page5Mecha::step_replayed(const StepPlace& place) {
  if (place.list == &state_->mechas) {
    rebuild_all_mechas();
  } else {
    rebuild_active();
  }
}

void Page5Mecha::on_show() {
  rebuild_tabs();
  if (valid(active_idx_)) {
    editors_[static_cast<std::size_t>(active_idx_)]->rebuild();
  }
}

void Page5Mecha::rebuild_all_mechas() {
  for (MechaEditor* editor : editors_) {
    destroy_editor(editor);
  }
  editors_.clear();
  active_idx_ = -1;
  for (const MechaStatePtr& mecha : state_->mechas) {
    editors_.push_back(make_editor(mecha));
  }
  rebuild_tabs();
  if (!editors_.empty()) {
    switch_to(0);
  }
}

void Page5Mecha::rebuild_active() {
  if (valid(active_idx_)) {
    editors_[static_cast<std::size_t>(active_idx_)]->rebuild();
  }
}

}  // namespace rolk

#include "page5_mecha.moc"
