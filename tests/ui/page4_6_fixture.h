#pragma once
// What the tests of the skills, mecha and summary pages share: the language file with shown
// names of their own, and small lookups of widgets by object name.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPalette>
#include <QWidget>
#include <memory>
#include <string>

#include "fake_dialogs.h"
#include "model/character_state.h"
#include "ui_test_support.h"

namespace rolk::test {

class PagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    install.install("pag", fixture("ui_pages_config.toml"));
    install.start("pag");
  }
  TempInstall install;
  ScopedFakeDialogs fake;
};

template <typename W = QWidget>
W* child(const QWidget* root, const QString& name) {
  W* w = root->findChild<W*>(name);
  EXPECT_NE(w, nullptr) << "no widget named " << name.toStdString();
  return w;
}

inline QString text_of(const QWidget* root, const QString& name) {
  const QLabel* l = child<QLabel>(root, name);
  return l != nullptr ? l->text() : QString();
}

// The text colour a label was given, as "#rrggbb".
inline QString colour_of(const QWidget* w) {
  return w != nullptr ? w->palette().color(QPalette::WindowText).name() : QString();
}

inline void set_skill(const OrderedMap<IntVarPtr>& levels, const std::string& key, const std::string& level) {
  const IntVarPtr* var = levels.find(key);
  ASSERT_NE(var, nullptr) << key;
  (*var)->set(level);
}

// A character with something in every list and two mecha, the second without a name.
inline void make_rich(CharacterState& cs) {
  cs.char_name->set("Ann Vale");
  cs.attributes.push_back(std::make_shared<LevelledEntry>("Agility", 2, "2", "quick"));
  cs.attributes.push_back(std::make_shared<LevelledEntry>("Scholar", 1, "1"));
  cs.defects.push_back(std::make_shared<LevelledEntry>("Fragile", 1, "1"));
  auto sword = std::make_shared<WeaponRecord>("Sword", "2");
  sword->advantages = {{"Devastating", 3}, {"Accurate", std::nullopt}};
  cs.weapons.push_back(sword);
  auto unnamed = std::make_shared<WeaponRecord>("", "1");
  unnamed->defects = {{"Ineffective", 1}};
  cs.weapons.push_back(unnamed);
  set_skill(cs.skill_levels, "Alpha", "2");
  (*cs.skill_descs.find("Alpha"))->set("laps");
  set_skill(cs.skill_levels, "Beta", "abc");
  set_skill(cs.combat_levels, "Melee", "1");
  set_skill(cs.combat_levels, "Dodge", "2");

  MechaStatePtr mk1 = cs.new_mecha();
  mk1->name->set("Mk I");
  mk1->details->set("Line 1\nLine 2\nLine 3\nLine 4\nLine 5\nLine 6\nLine 7\nLine 8");
  mk1->attributes.push_back(std::make_shared<LevelledEntry>("Plating", 2, "2"));
  mk1->defects.push_back(std::make_shared<LevelledEntry>("Rusty", 1, "1"));
  mk1->weapons.push_back(std::make_shared<WeaponRecord>("Cannon", "3"));
  cs.mechas.push_back(mk1);
  MechaStatePtr second = cs.new_mecha();
  second->name->set("");
  cs.mechas.push_back(second);
}

}  // namespace rolk::test
