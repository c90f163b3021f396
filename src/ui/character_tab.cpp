#include "ui/character_tab.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "config/config.h"
#include "formula/typed_value.h"
#include "model/character_document.h"
#include "model/character_fields.h"
#include "model/character_report.h"
#include "model/play.h"
#include "ui/field_names.h"
#include "ui/history_buttons.h"
#include "ui/kit/accessible.h"
#include "ui/kit/binders.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/entry.h"
#include "ui/kit/input_rules.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/qt_text.h"
#include "ui/kit/row_list.h"
#include "ui/kit/theme.h"
#include "ui/kit/widgets.h"
#include "ui/kit/wrap_row.h"
#include "ui/levelled_list.h"
#include "ui/page1_core.h"
#include "ui/page2_attrs.h"
#include "ui/page3_defects.h"
#include "ui/page4_skills.h"
#include "ui/page5_mecha.h"
#include "ui/page6_summary.h"
#include "ui/page7_advancement.h"
#include "ui/play_panel.h"
#include "ui/weapon_list.h"

namespace rolk {
namespace {

// How long a passing message stays beside the status line.
constexpr int NOTICE_MS = 4000;

// The pages of a tab, in the order of the navigation bar: the UI key of its button (which also
// names the page in code), the button's text when the language has none, and how it is made.
// A new page is one row here plus its class, a QWidget and a CharacterPage.
struct PageRow {
  const char* key;
  const char* fallback;
  QWidget* (*make)(QWidget* container, const CharacterStatePtr& state);
};

template <typename P>
QWidget* make_page(QWidget* container, const CharacterStatePtr& state) {
  return new P(container, state);
}

constexpr PageRow PAGES[] = {
    {"page_core", "① Core", make_page<Page1>},
    {"page_attrs", "② Attr & Weapons", make_page<Page2>},
    {"page_defects", "③ Defects", make_page<Page3>},
    {"page_skills", "④ Skills", make_page<Page4>},
    {"page_mecha", "⑤ Mecha", make_page<Page5Mecha>},
    {"page_summary", "⑥ Summary", make_page<Page6Summary>},
    {"page_advancement", "⑦ Log", make_page<Page7Advancement>},
};
constexpr int PAGE_COUNT = static_cast<int>(std::size(PAGES));

CharacterPage* as_page(QWidget* page) { return dynamic_cast<CharacterPage*>(page); }

}  // namespace

CharacterTab::PageTitle CharacterTab::page_title(int index) {
  const PageRow& page = PAGES[std::clamp(index, 0, PAGE_COUNT - 1)];
  return {page.key, page.fallback};
}

CharacterTab::CharacterTab(QWidget* parent, CharacterDocument* document)
    : QFrame(parent),
      doc_(document != nullptr ? document : new CharacterDocument(config(), this)),
      state(doc_->state()),
      tab_label_var(doc_->label()) {
  setObjectName("characterTab");
  set_colors(this, BG);
  state->notify = [this] { update_all(); };
  doc_->set_view(this);
  connect(doc_, &CharacterDocument::replaced, this, [this] { rebuild_all_lists(); });
  // Steps are labelled with the fields' names in the language in force.
  state->history->name_field = [st = state.get()](const ObservableBase& var) { return field_name(*st, var); };
  state->char_name->watch([this] { on_name_change(); }, this);
  state->attr_formula->watch([this] { on_attr_formula_change(); }, this);
  // Typing after the user came back to a field is a step of its own.
  connect(qApp, &QApplication::focusChanged, this, [this] { state->history->break_merge(); });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  build_nav_bar();
  body_ = new QWidget(this);
  auto* body_row = new QVBoxLayout(body_);
  body_row->setContentsMargins(0, 0, 0, 0);
  body_row->setSpacing(0);
  layout->addWidget(body_, 1);
  reset_pages();
  show_page(page_index("page_core"));
  update_all();
}

CharacterTab::~CharacterTab() {
  // The state may outlive this tab for a moment (pages, undo entries): nothing may call back.
  state->notify = [] {};
  // Destroying a shown tab changes the focus after the state is gone.
  disconnect(qApp, &QApplication::focusChanged, this, nullptr);
  state->char_name->unwatch_owner(this);
  state->attr_formula->unwatch_owner(this);
  destroy_pages();
}

void CharacterTab::build_nav_bar() {
  // The page buttons move under the file buttons where one row cannot hold both.
  auto* bar = new WrapRow(this);
  bar->setObjectName("navBar");
  set_colors(bar, PANEL);
  auto* row = new QHBoxLayout(bar->first());
  row->setContentsMargins(4, 5, 0, 5);
  row->setSpacing(2);
  auto* pages_row = new QHBoxLayout(bar->second());
  pages_row->setContentsMargins(2, 5, 4, 5);
  pages_row->setSpacing(2);
  pages_row->addStretch(1);

  struct FileButton {
    const char* key;
    const char* fallback;
    std::function<void()> command;
  };
  const std::array<FileButton, 6> files = {{
      {"btn_save", "💾 Save", [this] { doc_->save(); }},
      {"btn_save_as", "Save As…", [this] { doc_->save_as(); }},
      {"btn_load", "📂 Load", [this] { doc_->load(); }},
      {"btn_pdf", "📄 PDF", [this] { doc_->export_sheet(); }},
      {"btn_save_mecha", "🛡 Save Mecha", [this] { save_mecha(); }},
      {"btn_load_mecha", "🛠 Load Mecha", [this] { load_mecha(); }},
  }};
  for (const auto& [key, fallback, command] : files) {
    auto* button = mk_btn(bar->first(), button_label(ui_text(key, fallback)), command, CARD, "white", true);
    button->setObjectName(QString("io_") + key);
    row->addWidget(button);
    io_btns_.push_back({key, fallback, button});
  }
  undo_btn_ = mk_btn(
      bar->first(), "↶", [this] { undo(); }, CARD, "white", true);
  undo_btn_->setObjectName("undoButton");
  redo_btn_ = mk_btn(
      bar->first(), "↷", [this] { redo(); }, CARD, "white", true);
  redo_btn_->setObjectName("redoButton");
  row->addSpacing(6);
  row->addWidget(undo_btn_);
  row->addWidget(redo_btn_);
  row->addSpacing(12);
  status_label_ = new QLabel(bar->first());
  status_label_->setObjectName("statusLine");
  status_label_->setFont(georgia(9));
  set_colors(status_label_, PANEL, TEXT_DIM);
  status_var_->watch([this] { status_label_->setText(QString::fromStdString(status_var_->get())); }, this);
  row->addWidget(status_label_);
  // The passing message takes the room left of the page buttons, so the status line stays whole.
  row->addSpacing(12);
  // It shortens itself rather than squeeze the page buttons.
  notice_label_ = new ElidedLabel(bar->first());
  notice_label_->setObjectName("saveNotice");
  notice_label_->setFont(georgia(9));
  set_colors(notice_label_, PANEL, TEXT_DIM);
  row->addWidget(notice_label_, 1);

  for (int i = 0; i < PAGE_COUNT; ++i) {
    auto* button = new QPushButton(button_label(ui_text(PAGES[i].key, PAGES[i].fallback)), bar->second());
    button->setObjectName(QString("nav_") + PAGES[i].key);
    button->setFont(georgia(9, true));
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    connect(button, &QPushButton::clicked, this, [this, i] { show_page(i); });
    press_on_enter(button);
    pages_row->addWidget(button);
    nav_btns_.push_back(button);
  }
  static_cast<QVBoxLayout*>(layout())->addWidget(bar);
}

void CharacterTab::destroy_pages() {
  // Pages remove the watches they placed on the state when they are destroyed.
  delete container_;
  container_ = nullptr;
  // Built again in the language in force, and shown again by reset_pages when it was.
  reopen_play_ = play_shown();
  delete play_;
  play_ = nullptr;
  pages_.assign(static_cast<std::size_t>(PAGE_COUNT), nullptr);
}

void CharacterTab::reset_pages() {
  destroy_pages();
  container_ = new QWidget(this);
  container_->setObjectName("pageContainer");
  set_colors(container_, BG);
  new QStackedLayout(container_);
  static_cast<QVBoxLayout*>(body_->layout())->insertWidget(0, container_, 1);
  if (std::exchange(reopen_play_, false)) set_play_shown(true);
}

PlayPanel* CharacterTab::play_panel() {
  if (play_ == nullptr && body_ != nullptr) {
    play_ = new PlayPanel(body_, state);
    play_->hide();
    static_cast<QVBoxLayout*>(body_->layout())->addWidget(play_);
    chain_tab_order_after(nav_btns_.back(), play_);
  }
  return play_;
}

bool CharacterTab::play_shown() const { return play_ != nullptr && !play_->isHidden(); }

void CharacterTab::set_play_shown(bool shown) {
  if (shown) {
    play_panel()->refresh();
    play_->show();
  } else if (play_ != nullptr) {
    drop_focus_within(play_);
    play_->hide();
  }
  emit play_shown_changed(this);
}

void CharacterTab::ensure_page(int idx) {
  catch_up();
  if (idx < 0 || idx >= PAGE_COUNT || built_page(idx) != nullptr) return;
  QWidget* page = PAGES[idx].make(container_, state);
  pages_[static_cast<std::size_t>(idx)] = page;
  static_cast<QStackedLayout*>(container_->layout())->addWidget(page);
  // Made after the rest of the tab, wherever that is in the Tab order: Tab reaches the page
  // right after the page buttons, where it is shown.
  chain_tab_order_after(nav_btns_.back(), page);
  // The lists show what the state holds now; filling them is no edit for the tab to hear.
  auto saved = std::move(state->notify);
  state->notify = [] {};
  try {
    as_page(page)->built();
  } catch (...) {
    state->notify = std::move(saved);
    throw;
  }
  state->notify = std::move(saved);
}

int CharacterTab::page_count() { return PAGE_COUNT; }

int CharacterTab::page_index(const char* key) {
  for (int i = 0; i < PAGE_COUNT; ++i)
    if (std::string_view(PAGES[i].key) == key) return i;
  return -1;
}

QWidget* CharacterTab::built_page(int idx) const {
  return (idx >= 0 && idx < PAGE_COUNT) ? pages_[static_cast<std::size_t>(idx)] : nullptr;
}

QWidget* CharacterTab::page(int idx) {
  ensure_page(idx);
  return built_page(idx);
}

Page1* CharacterTab::page1() { return page_of<Page1>("page_core"); }
Page2* CharacterTab::page2() { return page_of<Page2>("page_attrs"); }
Page3* CharacterTab::page3() { return page_of<Page3>("page_defects"); }
Page4* CharacterTab::page4() { return page_of<Page4>("page_skills"); }
Page5Mecha* CharacterTab::page5() { return page_of<Page5Mecha>("page_mecha"); }
Page6Summary* CharacterTab::page6() { return page_of<Page6Summary>("page_summary"); }
Page7Advancement* CharacterTab::page7() { return page_of<Page7Advancement>("page_advancement"); }

void CharacterTab::show_page(int idx) {
  if (idx < 0 || idx >= PAGE_COUNT) return;
  catch_up();
  if (idx != current_page_) drop_focus_within(built_page(current_page_));
  current_page_ = idx;
  const bool fresh = !page_built(idx);
  ensure_page(idx);
  CharacterPage* page = as_page(built_page(idx));
  page->about_to_show();
  static_cast<QStackedLayout*>(container_->layout())->setCurrentWidget(built_page(idx));
  for (int i = 0; i < PAGE_COUNT; ++i)
    mark_tab_button(nav_btns_[static_cast<std::size_t>(i)], i == idx, 6, 8, NAV_ACT);
  page->shown(fresh);
}

void CharacterTab::add_weapon(WeaponRecordPtr weapon) {
  state->history->insert(list_ptr(state->weapons), state->weapons.size(), std::move(weapon));
  if (auto* attrs = built_of<Page2>()) attrs->rebuild_weap_rows();
  update_all();
  state->on_var();
  // The copy is shown where it landed, at the end of the weapon list.
  show_page(page_index("page_attrs"));
  page2()->weap_list()->reveal_row(state->weapons.size() - 1);
}

void CharacterTab::update_all() {
  if (container_ == nullptr) return;  // notifications while the tab is being built
  // A page not built yet computes its figures when it is.
  for (int i = 0; i < PAGE_COUNT; ++i)
    if (QWidget* page = built_page(i)) as_page(page)->refresh(i == current_page_);
  if (play_shown()) play_->refresh();
  refresh_status();
}

QString CharacterTab::status_text() const { return QString::fromStdString(status_var_->get()); }

QString CharacterTab::notice_text() const { return notice_label_->text(); }

void CharacterTab::show_notice(const QString& text, bool lasting) {
  notice_label_->setText(text);
  notice_label_->setToolTip(text);
  if (lasting) return;
  QTimer::singleShot(NOTICE_MS, notice_label_, [this, text] { clear_notice(text); });
}

void CharacterTab::clear_notice(const QString& text) {
  if (notice_label_->text() != text) return;
  notice_label_->clear();
  notice_label_->setToolTip({});
}

void CharacterTab::refresh_status() {
  update_tab_label();
  refresh_history_buttons();
  const std::string label = t("label_cp_status", "CP:");
  const Budget cp = cp_budget(*state);
  if (cp.spent.ok()) {
    status_var_->set(label + " " + cp.spent.text() + "/" + cp.total.text() + " (" +
                     (cp.over() ? t("status_over", "OVER") : t("status_ok", "OK")) + ")");
  } else {
    // A formula that fails must not stop the editing: say why instead of the figure.
    status_var_->set(label + " error/" + cp.total.text() + " — " + cp.spent.error());
  }
}

void CharacterTab::update_tab_label() { doc_->refresh_label(); }

void CharacterTab::on_name_change() { update_tab_label(); }

void CharacterTab::on_attr_formula_change() {
  if (container_ == nullptr) return;
  // The lists cost by the character's attribute formula.
  auto* attrs = built_of<Page2>();
  if (attrs != nullptr) attrs->rebuild_lists();
  if (auto* defects = built_of<Page3>()) defects->rebuild_list();
  if (auto* mechas = built_of<Page5Mecha>()) mechas->rebuild_active();
  if (attrs != nullptr) attrs->notify_formula_change();
  refresh_status();
}

void CharacterTab::rebuild_nav_labels() {
  for (const auto& io : io_btns_) io.button->setText(button_label(ui_text(io.key, io.fallback)));
  for (int i = 0; i < PAGE_COUNT; ++i)
    nav_btns_[static_cast<std::size_t>(i)]->setText(button_label(ui_text(PAGES[i].key, PAGES[i].fallback)));
  refresh_history_buttons();
}

void CharacterTab::undo() { replay(&CharacterState::undo); }

void CharacterTab::redo() { replay(&CharacterState::redo); }

void CharacterTab::replay(bool (CharacterState::*step)()) {
  if (!((*state).*step)()) return;
  const StepPlace& place = state->history->last_place();
  // Pages not built yet show the state as it is when they are.
  for (QWidget* page : pages_)
    if (page != nullptr) as_page(page)->step_replayed(place);
  update_all();
  state->notify();
  reveal(place);
}

void CharacterTab::refresh_history_buttons() {
  rolk::refresh_history_buttons(undo_btn_, redo_btn_, *state->history);
}

std::pair<int, int> CharacterTab::page_and_mecha_of(const StepPlace& place) const {
  const CharacterState& cs = *state;
  const auto is = [&place](const auto& var) { return var.get() == place.var; };
  const auto has_entry = [&](const LevelledEntries& seq) {
    return &seq == place.list || std::any_of(seq.begin(), seq.end(), [&](const LevelledEntryPtr& e) {
      return e.get() == place.item || is(e->level) || is(e->modifier) || is(e->desc);
    });
  };
  const auto has_weapon = [&](const WeaponRecords& seq) {
    return &seq == place.list || std::any_of(seq.begin(), seq.end(), [&](const WeaponRecordPtr& w) {
      return w.get() == place.item || is(w->name) || is(w->level) || is(w->modifier) || is(w->desc) ||
             is(w->gear);
    });
  };
  const int mecha_page = page_index("page_mecha");
  if (has_entry(cs.attributes) || has_weapon(cs.weapons)) return {page_index("page_attrs"), -1};
  if (has_entry(cs.defects)) return {page_index("page_defects"), -1};
  if (place.list == &cs.advancement ||
      std::any_of(cs.advancement.begin(), cs.advancement.end(), [&](const AwardPtr& a) {
        return a.get() == place.item || is(a->date) || is(a->cp) || is(a->sp) || is(a->note);
      }))
    return {page_index("page_advancement"), -1};
  for (std::size_t i = 0; i < cs.mechas.size(); ++i) {
    const MechaState& m = *cs.mechas[i];
    if (&m == place.item || (place.var != nullptr && mecha_field_of(m, *place.var) != nullptr) ||
        has_entry(m.attributes) || has_weapon(m.weapons) || has_entry(m.defects))
      return {mecha_page, static_cast<int>(i)};
  }
  if (place.list == &cs.mechas) return {mecha_page, -1};
  if (place.var == nullptr) return {-1, -1};
  if (const CharacterField* f = character_field_of(cs, *place.var))
    return {page_index(character_field_page(f->key)), -1};
  const auto in_map = [&](const auto& map) {
    return std::any_of(map.begin(), map.end(), [&](const auto& kv) { return is(kv.second); });
  };
  if (in_map(cs.skill_levels) || in_map(cs.skill_descs) || in_map(cs.skill_mods) ||
      in_map(cs.combat_levels) || in_map(cs.combat_descs) || in_map(cs.combat_mods))
    return {page_index("page_skills"), -1};
  return {page_index("page_core"), -1};
}

// Shows the page, the mecha and the field where a step undone or redone happened.
void CharacterTab::reveal(const StepPlace& place) {
  if (container_ == nullptr) return;
  if (is_play_place(*state, place)) {
    // Play is undone where it is played: the page shown stays.
    if (place.var != nullptr &&
        std::any_of(state->mechas.begin(), state->mechas.end(),
                    [&](const MechaStatePtr& m) { return m->current_hp.get() == place.var; })) {
      return;
    }
    set_play_shown(true);
    return;
  }
  const auto [page_idx, mecha_idx] = page_and_mecha_of(place);
  if (page_idx < 0) return;
  show_page(page_idx);
  if (mecha_idx >= 0) as_page(page(page_idx))->reveal_part(mecha_idx);
  // A row of a list is shown whole, with the focus in the field written or in its first field.
  for (auto* list : page(page_idx)->findChildren<LevelledList*>())
    if (list->isVisibleTo(this) && list->reveal(place.var, place.item)) return;
  for (auto* list : page(page_idx)->findChildren<WeaponList*>())
    if (list->isVisibleTo(this) && list->reveal(place.var, place.item)) return;
  QWidget* field = bound_widget(page(page_idx), place.var);
  if (field == nullptr || !field->isVisibleTo(page(page_idx))) return;
  scroll_into_view(field);
  field->setFocus(Qt::OtherFocusReason);
}

void CharacterTab::rebuild_all_lists() {
  for (QWidget* page : pages_)
    if (page != nullptr) as_page(page)->reloaded();
}

void CharacterTab::rebuild_when_shown(ConfigPtr cfg, bool same_language) {
  doc_->set_config(std::move(cfg));
  // A language switch outranks new rules: it builds everything new rules would.
  if (!same_language || due_ == Due::None) due_ = same_language ? Due::Rules : Due::Language;
}

void CharacterTab::set_rules_notice(QWidget* notice) {
  // The old notice may be the one whose button asked for this: it goes once that is done.
  if (rules_notice_ != nullptr) {
    rules_notice_->hide();
    rules_notice_->deleteLater();
  }
  rules_notice_ = notice;
  if (notice == nullptr) return;
  notice->setParent(this);
  // Under the navigation bar, over the pages.
  static_cast<QVBoxLayout*>(layout())->insertWidget(1, notice);
  notice->show();
}

void CharacterTab::catch_up() {
  const Due due = std::exchange(due_, Due::None);
  if (due == Due::Language) rebuild_for_language(doc_->config());
  if (due == Due::Rules) rebuild_for_rules(doc_->config());
}

void CharacterTab::rebuild_for_language(ConfigPtr cfg) {
  due_ = Due::None;
  const Json doc = to_dict(*state);
  // What the file records stays what it records: the document above names the rules it is
  // costed under now.
  const std::optional<RulesOrigin> recorded = state->recorded_rules;
  doc_->set_config(std::move(cfg));
  const int shown = current_page_;
  // Reading the character back writes every variable; only real edits leave it unsaved.
  const bool was_unsaved = state->unsaved();
  auto saved = std::move(state->notify);
  state->notify = [] {};
  try {
    // The pages go first: reading the character back then feeds no page of the old language.
    reset_pages();
    from_dict(*state, doc);
  } catch (...) {
    state->notify = std::move(saved);
    show_page(shown);
    throw;
  }
  state->recorded_rules = recorded;
  state->notify = std::move(saved);
  show_page(shown);
  update_all();
  if (!was_unsaved) state->mark_clean();
  rebuild_nav_labels();
}

void CharacterTab::rebuild_for_rules(ConfigPtr cfg) {
  due_ = Due::None;
  doc_->set_config(std::move(cfg));
  const int shown = current_page_;
  reset_pages();
  show_page(shown);
  update_all();
  rebuild_nav_labels();
}

}  // namespace rolk
