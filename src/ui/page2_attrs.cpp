/*
 * Lays out two list editors side by side and hands them the state's attributes and weapons. The
 * weapon list reaches the state through callbacks, for the cost formula and for reporting an edit;
 * the page's own methods pass rebuilds and row updates on to the lists.
 */
#include "ui/page2_attrs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "config/config.h"
#include "ui/kit/qt_text.h"
#include "ui/kit/theme.h"
#include "ui/levelled_list.h"
#include "ui/weapon_list.h"

namespace rolk {

Page2::Page2(QWidget* container, CharacterStatePtr state) : QWidget(container), state_(std::move(state)) {
  setObjectName("page2");
  set_colors(this, BG);
  auto* halves = new QHBoxLayout(this);
  halves->setContentsMargins(8, 8, 8, 8);
  halves->setSpacing(8);

  LevelledListOptions attrs;
  attrs.title = ui_text("label_attributes", "Attributes");
  attrs.name_list = state_->config()->ATTRIBUTES;
  attrs.cost_label = ui_text("label_cp", "CP");
  attr_list_ = new LevelledList(this, state_, state_->attributes, std::move(attrs));
  attr_list_->setObjectName("attrList");
  // Equal stretch here and on the right half shares the width evenly between them.
  halves->addWidget(attr_list_, 1);

  auto* right = new QWidget(this);
  set_colors(right, BG);
  auto* right_layout = new QVBoxLayout(right);
  right_layout->setContentsMargins(0, 0, 0, 0);
  right_layout->setSpacing(0);
  // The weapons heading is a label of the page, whereas the attribute list receives its title
  // through its options.
  auto* title = new QLabel(ui_text("label_weapons", "Weapons"), right);
  title->setFont(georgia(12, true));
  title->setContentsMargins(4, 0, 0, 0);
  set_colors(title, BG, ACCENT);
  right_layout->addWidget(title);

  // The page holds the state for as long as the list and its callbacks live.
  CharacterState* st = state_.get();
  WeaponListOptions weaps;
  // Read at each call, so the list gets the formula in force then, not the one at construction.
  weaps.attr_formula_cb = [st] { return st->attr_formula->get(); };
  // Looked up when called: pages built during a language switch, while the notification is
  // silenced, reach the tab once it is restored.
  weaps.notify_cb = [st] {
    if (st->notify) {
      st->notify();
    }
  };
  weaps.cost_unit = [] { return ui_text("label_cp", "CP"); };
  weaps.state = state_;
  weap_list_ = new WeaponList(right, state_->weapons, std::move(weaps));
  weap_list_->setObjectName("weapList");
  right_layout->addWidget(weap_list_, 1);
  halves->addWidget(right, 1);
}

void Page2::rebuild_lists() {
  attr_list_->rebuild();
  rebuild_weap_rows();
}

void Page2::rebuild_weap_rows() { weap_list_->rebuild(); }

void Page2::update_weap_row(std::size_t index) { weap_list_->update_row(index); }

// Goes to the weapon list alone; the attribute rows are redone through rebuild_lists().
void Page2::notify_formula_change() { weap_list_->notify_formula_change(); }

}  // namespace rolk
