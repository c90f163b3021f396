#pragma once
// The second page of a character tab: the character's attributes on the left half, its weapons
// on the right half. The list editors do the editing; the page wires them to the state.
#include <QWidget>
#include <cstddef>

#include "model/character_state.h"
#include "ui/character_page.h"

namespace rolk {

class LevelledList;
class WeaponList;

class Page2 : public QWidget, public CharacterPage {
  Q_OBJECT

 public:
  Page2(QWidget* container, CharacterStatePtr state);
  void built() override { rebuild_lists(); }
  void reloaded() override { rebuild_lists(); }
  void step_replayed(const StepPlace&) override { rebuild_lists(); }

  // Shows the state's current attributes and weapons (after a load, an undo, a formula change).
  void rebuild_lists();
  void rebuild_weap_rows();
  void update_weap_row(std::size_t index);
  // The attribute formula changed: weapon costs follow it.
  void notify_formula_change();

  LevelledList* attr_list() const { return attr_list_; }
  WeaponList* weap_list() const { return weap_list_; }

 private:
  CharacterStatePtr state_;
  LevelledList* attr_list_ = nullptr;
  WeaponList* weap_list_ = nullptr;
};

}  // namespace rolk
