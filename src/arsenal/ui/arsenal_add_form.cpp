/*
 * Builds the form in which a new weapon is entered, with fields bound to the form's own variables,
 * a fold-out panel, and a button that runs the caller's `on_add`. The form does not add the weapon
 * itself: what happens on a click is up to that callback. The gear variable also steers the level
 * field, whose lower bound changes with it. reset() clears the form and closes the panel.
 */
#include "arsenal/ui/arsenal_add_form.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "config/config.h"
#include "ui/adv_def_panel.h"
#include "ui/kit/qt_text.h"
#include "ui/kit/widgets.h"

namespace rolk {
namespace {

// The buddy has to exist already, which is why each field below is made before its caption.
QLabel* caption(QWidget* parent, const char* key, const char* fallback, QWidget* buddy) {
  QLabel* label = mk_label(parent, ui_text(key, fallback), georgia(9), PANEL);
  label->setBuddy(buddy);  // assistive technology reads the caption as the field's name
  return label;
}

}  // namespace

ArsenalAddForm::ArsenalAddForm(QWidget* parent, std::function<void()> on_add) : QFrame(parent) {
  setObjectName("arsAddForm");
  set_colors(this, PANEL);
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 8, 0, 8);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(3);

  auto* name_entry = mk_entry(this, name, 28, courier(10));
  name_entry->setObjectName("arsNewName");
  name_entry->setAccessibleName(ui_text("a11y_new_weapon_name", "Name of the new weapon"));
  name_entry->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  grid->addWidget(caption(this, "label_name_add", "Name:", name_entry), 0, 0);
  // The grid has six columns: the level row fills them with three pairs of caption and field,
  // while name and description span the five after their caption.
  grid->addWidget(name_entry, 0, 1, 1, 5);

  // Kept as a member because the gear watcher changes its range later. The range given here, 1 to
  // 20, is the one for a weapon that is not gear.
  level_sb_ = mk_int_spinbox(this, level, 4, courier(10), 1, 20);
  level_sb_->setObjectName("arsNewLevel");
  auto* mod_sb = mk_int_spinbox(this, modifier, 4, courier(10), -99, 99);
  mod_sb->setObjectName("arsNewModifier");
  QCheckBox* gear_chk = mk_check_box(this, PANEL);
  gear_chk->setObjectName("arsNewGear");
  bind_var(gear_chk, gear);
  // Gear may be bought at level 0; the bound follows the tick, also when the form resets.
  gear->watch([this] { level_sb_->set_range(gear->get() ? 0 : 1, 20); }, this);
  grid->addWidget(caption(this, "label_level_add", "Level:", level_sb_), 1, 0);
  grid->addWidget(level_sb_, 1, 1, Qt::AlignLeft);
  grid->addWidget(caption(this, "label_modifier_add", "Modifier:", mod_sb), 1, 2);
  grid->addWidget(mod_sb, 1, 3, Qt::AlignLeft);
  grid->addWidget(caption(this, "label_gear_colon", "Gear:", gear_chk), 1, 4);
  grid->addWidget(gear_chk, 1, 5, Qt::AlignLeft);

  auto* desc_entry = mk_entry(this, desc, 34, courier(10));
  desc_entry->setObjectName("arsNewDesc");
  desc_entry->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  grid->addWidget(caption(this, "label_desc", "Desc:", desc_entry), 2, 0);
  grid->addWidget(desc_entry, 2, 1, 1, 5);

  staging_.toggle = mk_toggle_btn(this, PANEL, 8, 0);
  // A function rather than a stored pointer, so each call gets the configuration of that moment,
  // also after a change of language.
  staging_.weapon_config = [] { return config(); };  // the arsenal's, the language in force
  staging_.toggle->setObjectName("arsStagingToggle");
  set_command(staging_.toggle, [this] { toggle_panel(); });
  grid->addWidget(staging_.toggle, 3, 0, 1, 6, Qt::AlignLeft);
  staging_.panel = new QWidget(this);
  staging_.panel->setObjectName("arsStagingPanel");
  // A hidden widget takes no room in the grid, so the button moves up until the panel is opened.
  staging_.panel->hide();
  grid->addWidget(staging_.panel, 4, 0, 1, 6);

  // `on_add` is moved into the button here and must not be used further down.
  add_btn_ = mk_btn(this, button_label(ui_text("arsenal_btn_add", "+ Add to Arsenal")), std::move(on_add));
  add_btn_->setObjectName("arsAddButton");
  grid->addWidget(add_btn_, 5, 0, 1, 6);
  // Spare width goes to the last column, so the name and description fields grow with the form
  // while level and modifier keep their size.
  grid->setColumnStretch(5, 1);
  // Captions sit 8 px in from the form's edge; the fields run to 8 px from the other edge.
  grid->setContentsMargins(8, 8, 8, 8);
  // Comes last, once the toggle and the panel it works with are in place.
  staging_.relabel(*this);
}

// Clearing goes through the same variables the fields are bound to. When it turns gear off, the
// watcher from the constructor sets the level's lower bound back to 1.
void ArsenalAddForm::reset() {
  clear();
  staging_.close(*this);
}

}  // namespace rolk
