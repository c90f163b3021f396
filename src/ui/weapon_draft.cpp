/*
 * Holds the values of a weapon not yet added and runs the panel that edits its staged advantages
 * and defects in place.
 */
#include "ui/weapon_draft.h"

#include <QPushButton>

#include "ui/adv_def_panel.h"
#include "ui/kit/accessible.h"
#include "ui/kit/qt_text.h"
#include "ui/kit/theme.h"

namespace rolk {

void WeaponDraft::clear() {
  name->set("");
  level->set("1");
  modifier->set("0");
  gear->set(false);
  desc->set("");
  // Tick boxes already built are not updated by this, so a caller with a panel follows it with
  // StagingPanel::close().
  staging_advantages.clear();
  staging_defects.clear();
}

void StagingPanel::flip(WeaponDraft& draft) {
  if (open) {
    panel->hide();
    open = false;
  } else {
    // The callback keeps a reference to the draft, which must therefore outlive the panel's tick
    // boxes.
    build_adv_def_panel(panel, *weapon_config(), draft.staging_advantages, draft.staging_defects, PANEL,
                        [this, &draft] { relabel(draft); });
    chain_tab_order_after(toggle, panel);
    panel->show();
    open = true;
  }
  relabel(draft);
}

void StagingPanel::close(const WeaponDraft& draft) {
  panel->hide();
  open = false;
  clear_adv_def_panel(panel);
  relabel(draft);
}

// Reads `open`, so it must run after that flag has changed.
void StagingPanel::relabel(const WeaponDraft& draft) {
  toggle->setText(button_label(
      adv_def_toggle_label(*weapon_config(), draft.staging_advantages, draft.staging_defects, open)));
}

}  // namespace rolk
