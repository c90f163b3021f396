/*
 * Fills the page with a single list editor over the state's defects, set up with its own accent
 * colour and linear costs. After construction the page only passes on requests to rebuild that
 * list.
 */
#include "ui/page3_defects.h"

#include <QVBoxLayout>

#include "config/config.h"
#include "ui/kit/qt_text.h"
#include "ui/kit/theme.h"
#include "ui/levelled_list.h"

namespace rolk {

Page3::Page3(QWidget* container, CharacterStatePtr state) : QWidget(container), state_(std::move(state)) {
  setObjectName("page3");
  set_colors(this, BG);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);

  LevelledListOptions defs;
  defs.title = ui_text("label_defects", "Defects");
  // The names offered come from the state's configuration as it is when the page is built.
  defs.name_list = state_->config()->DEFECTS;
  defs.cost_label = ui_text("label_cp_refund", "CP refund");
  defs.accent_color = ACCENT3;
  defs.linear = true;  // a refund never follows the character's attribute formula
  defs.title_color = ACCENT3;
  def_list_ = new LevelledList(this, state_, state_->defects, std::move(defs));
  def_list_->setObjectName("defList");
  layout->addWidget(def_list_);
}

void Page3::rebuild_list() { def_list_->rebuild(); }

}  // namespace rolk
