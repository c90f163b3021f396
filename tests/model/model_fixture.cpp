/*
 * Builds the configuration and the character that the model tests share. The configuration is put
 * together from literals, with the lookup tables filled from the same rows as the lists. The
 * character is created under whatever configuration is installed, so install_fixture_config has to
 * run before rich_character. Tests rely on the exact costs and names here, and a changed number
 * can break expectations in several of them.
 */
#include "model_fixture.h"

#include "formula/formula.h"

namespace rolk::test {

std::shared_ptr<Config> fixture_config() {
  auto cfg = std::make_shared<Config>();
  cfg->lang = "eng";
  for (const auto& [key, expr] : {std::pair{"Default", "v * 2"}, {"Triple", "v * 3"}}) {
    cfg->STAT_FORMULAS.set(key, compile_stat_formula(key, expr));
    cfg->FORMULA_NAMES.push_back(key);
  }
  // Has to follow the loop, since the lookup finds "Default" only once it has been set.
  cfg->formula_default = *cfg->STAT_FORMULAS.find("Default");
  for (const auto& [key, expr] : {std::pair{"Default", "base_cost * level"},
                                  {"Half", "base_cost * level / 2"},
                                  {"Broken", "base_cost // (level - level)"}}) {
    // "Broken" compiles like the others; its divisor, level - level, is zero only when the formula
    // is evaluated.
    cfg->attr_formula_fns.set(key, compile_attr_formula(key, expr));
    cfg->ATTR_FORMULAS.push_back(key);
  }
  cfg->ATTRIBUTES = {
      {"Combat Mastery", std::vector<std::int64_t>{2}}, {"Attack Focus", std::vector<std::int64_t>{1}},
      {"Tough", std::vector<std::int64_t>{2, 3}},       {"Energetic", std::vector<std::int64_t>{1}},
      {"Skilled", std::vector<std::int64_t>{1}},        {"Armoured", std::vector<std::int64_t>{2}}};
  // "Defence Focus" and "Odd" have an effect but no row in ATTRIBUTES, so they can be used by name
  // without being offered at a price.
  cfg->ATTR_MODIFIES.set("Combat Mastery", {"CV", 1});
  cfg->ATTR_MODIFIES.set("Attack Focus", {"ACV", 1});
  cfg->ATTR_MODIFIES.set("Defence Focus", {"DCV", 1});
  cfg->ATTR_MODIFIES.set("Tough", {"HP", 5});
  cfg->ATTR_MODIFIES.set("Energetic", {"EP", 5});
  cfg->ATTR_MODIFIES.set("Skilled", {"SP", 2});
  cfg->ATTR_MODIFIES.set("Armoured", {"SV", 1});
  cfg->ATTR_MODIFIES.set("Odd", {"Luck", 7});
  cfg->DEFECTS = {{"Fragile", std::vector<std::int64_t>{1}}, {"Clumsy", std::vector<std::int64_t>{1}}};
  // The amounts of defects are positive like those of attributes; the row itself does not say that
  // the value goes down.
  cfg->DEFECT_MODIFIES.set("Fragile", {"HP", 5});
  cfg->DEFECT_MODIFIES.set("Clumsy", {"CV", 1});
  cfg->WEAPON_ADVANTAGES = {{"Devastating", 1, true}, {"Accurate", 1, true}, {"Heavy", 2, false}};
  cfg->WEAPON_DEFECTS = {{"Ineffective", 1, true}, {"Slow", 1, true}};
  // Filled from the list so that both agree at first. A test that changes one of them later has to
  // change the other itself if it needs both.
  for (const auto& w : cfg->WEAPON_ADVANTAGES) {
    cfg->WA_DICT.set(w.key, {w.weight, w.levelled});
  }
  for (const auto& w : cfg->WEAPON_DEFECTS) {
    cfg->WD_DICT.set(w.key, {w.weight, w.levelled});
  }
  cfg->SETTINGS = {"Modern", "Fantasy"};
  // Prices come in the order Modern, Fantasy. Driving costs 3 or 1 and Riding 1 or 2, so a change
  // of setting shows in the points spent.
  auto prices = [](std::int64_t modern, std::int64_t fantasy, bool attack = false) {
    SkillPrices p;
    p.costs.set("Modern", modern);
    p.costs.set("Fantasy", fantasy);
    p.is_attack = attack;
    return p;
  };
  cfg->SKILLS.set("Driving", prices(3, 1));
  cfg->SKILLS.set("Riding", prices(1, 2));
  cfg->SKILLS.set("\xC3\x89lan", prices(2, 2));
  cfg->COMBAT_SKILLS.set("Melee", prices(2, 2, true));
  cfg->COMBAT_SKILLS.set("Dodge", prices(1, 3));
  return cfg;
}

// Installs a newly built configuration at each call, so changes a test made to an earlier one do
// not carry over.
void install_fixture_config() { set_config(fixture_config()); }

// The skill lookups below are dereferenced unchecked, so the installed configuration must know
// Driving, Élan, Melee and Dodge. The history is not reset at the end; a test that counts steps
// has to do that itself.
std::shared_ptr<CharacterState> rich_character() {
  auto cs = CharacterState::create(config(), {});
  cs->char_name->set("Zo\xC3\xAB the \xF0\x9F\x9B\xA1 Guard");
  cs->cp_total->set("45");
  cs->attr_formula->set("Half");
  cs->body->set("5");
  cs->mind->set("4");
  cs->soul->set("6");
  cs->hp_mod->set("2");
  cs->ep_mod->set("-1");
  cs->dcv_mod->set("1");
  cs->sp_total->set("25");
  cs->char_details->set("Line one\nLine \"two\"\tend");
  cs->equip_notes->set("Rope, 10 m");
  cs->skill_setting->set("Fantasy");
  (*cs->skill_levels.find("Driving"))->set_int(2);
  (*cs->skill_descs.find("Driving"))->set("Trucks");
  (*cs->skill_mods.find("Driving"))->set_int(1);
  (*cs->skill_levels.find("\xC3\x89lan"))->set_int(1);
  (*cs->combat_levels.find("Melee"))->set_int(3);
  (*cs->combat_descs.find("Melee"))->set("Sword");
  (*cs->combat_mods.find("Dodge"))->set_int(-2);

  cs->attributes.push_back(std::make_shared<LevelledEntry>("Tough", 2, "3", "Thick skin", "1"));
  cs->attributes.push_back(std::make_shared<LevelledEntry>("Combat Mastery", 2));
  auto blaster = std::make_shared<WeaponRecord>("Blaster", "4", "0", false, "Caf\xC3\xA9 special");
  blaster->advantages = {{"Devastating", 2}, {"Accurate", 1}};
  blaster->defects = {{"Slow", 1}};
  cs->weapons.push_back(blaster);
  cs->weapons.push_back(std::make_shared<WeaponRecord>("Knife", "1", "-1", true));
  cs->defects.push_back(std::make_shared<LevelledEntry>("Fragile", 1, "2"));

  auto wolf = cs->new_mecha();
  wolf->name->set("Iron Wolf");
  wolf->mp_total->set("50");
  wolf->details->set("Fast");
  // This name is in no list of the fixture configuration, so the entry rests on the base cost
  // given here.
  wolf->attributes.push_back(std::make_shared<LevelledEntry>("Armour Plates", 3, "2"));
  auto cannon = std::make_shared<WeaponRecord>("Cannon", "2");
  cannon->advantages = {{"Heavy", 1}};
  wolf->weapons.push_back(cannon);
  cs->mechas.push_back(wolf);
  // The second mecha stays as it was created, to cover default values beside a filled one.
  cs->mechas.push_back(cs->new_mecha());
  return cs;
}

}  // namespace rolk::test
