/*
 * Builds in memory the configuration and the characters that the sheet tests print, and gives
 * those tests a scratch folder and a way to run PDF tools. The order of calls matters:
 * install_sheet_config puts the configuration in place, and rich_character then reads it back
 * through config() and looks up skills by keys that were set there. A test typically exports such
 * a character into the folder of a TempDir and passes the file to run_command to read the text
 * back.
 */
#include "sheet_fixture.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <stdexcept>

#include "formula/formula.h"

namespace rolk::test {

std::shared_ptr<Config> sheet_config() {
  auto cfg = std::make_shared<Config>();
  cfg->lang = "eng";
  cfg->STAT_FORMULAS.set("Default", compile_stat_formula("Default", "v * 2"));
  cfg->FORMULA_NAMES = {"Default"};
  // The result of find is dereferenced at once, so the "Default" stat formula has to be set before
  // this point.
  cfg->formula_default = *cfg->STAT_FORMULAS.find("Default");
  cfg->attr_formula_fns.set("Default", compile_attr_formula("Default", "base_cost * level"));
  cfg->attr_formula_fns.set("Half", compile_attr_formula("Half", "base_cost * level / 2"));
  // The divisor is zero at every level, so this formula compiles here and fails only when a cost
  // is computed with it.
  cfg->attr_formula_fns.set("Broken", compile_attr_formula("Broken", "base_cost // (level - level)"));
  cfg->ATTR_FORMULAS = {"Default", "Half", "Broken"};
  // The literal is split before the last letter because a hex escape takes in every hex digit that
  // follows: written together, "\x9F" and "e" would be read as one escape.
  cfg->UI.set("pdf_skills",
              "F\xC3\xA4higkeiten & Stra\xC3\x9F"
              "e");
  cfg->NAMES.set("Tough", "Tough as Old Boots");
  cfg->NAMES.set("Heavy", "Heavy-Calibre");
  cfg->NAMES.set("Mystic", "\xCE\xA8\xCF\x85\xCF\x87\xCE\xAE");  // Greek: no WinAnsi glyphs
  cfg->NAMES.set("Riding", "Riding (Horses)");
  // The modifiers name entries that rich_character really takes: three of these are among its
  // attributes, "Armour Plates" is on its first mecha, and "Fragile" is one of its defects.
  cfg->ATTR_MODIFIES.set("Combat Mastery", {"CV", 1});
  cfg->ATTR_MODIFIES.set("Tough", {"HP", 5});
  cfg->ATTR_MODIFIES.set("Skilled", {"SP", 2});
  cfg->ATTR_MODIFIES.set("Armour Plates", {"HP", 10});
  cfg->DEFECT_MODIFIES.set("Fragile", {"HP", 5});
  cfg->WEAPON_ADVANTAGES = {{"Devastating", 1, true}, {"Accurate", 1, true}, {"Heavy", 2, false}};
  cfg->WEAPON_DEFECTS = {{"Ineffective", 1, true}, {"Slow", 1, true}};
  // The lookup tables are filled from the lists above, so an option added to a list gets its
  // weight and levelled flag here without a second entry to maintain.
  for (const auto& w : cfg->WEAPON_ADVANTAGES) {
    cfg->WA_DICT.set(w.key, {w.weight, w.levelled});
  }
  for (const auto& w : cfg->WEAPON_DEFECTS) {
    cfg->WD_DICT.set(w.key, {w.weight, w.levelled});
  }
  cfg->SETTINGS = {"Modern", "Fantasy"};
  // Arguments are the Modern price, then the Fantasy price. The flag defaults to false, which
  // leaves Melee as the one attack skill of the configuration.
  auto prices = [](std::int64_t modern, std::int64_t fantasy, bool attack = false) {
    SkillPrices p;
    p.costs.set("Modern", modern);
    p.costs.set("Fantasy", fantasy);
    p.is_attack = attack;
    return p;
  };
  cfg->SKILLS.set("Driving", prices(3, 1));
  cfg->SKILLS.set("Riding", prices(1, 2));
  cfg->SKILLS.set("Mystic", prices(2, 2));
  cfg->SKILLS.set("Cooking", prices(1, 1));
  cfg->COMBAT_SKILLS.set("Melee", prices(2, 3, true));
  cfg->COMBAT_SKILLS.set("Dodge", prices(1, 3));
  return cfg;
}

void install_sheet_config() { set_config(sheet_config()); }

namespace {

// Level and modifier are passed as text because the model keeps them as typed; a modifier left out
// becomes "0".
LevelledEntryPtr entry(const std::string& name, std::int64_t base, const std::string& level,
                       const std::string& desc = {}, const std::string& mod = "0") {
  return std::make_shared<LevelledEntry>(name, base, level, desc, mod);
}

// The modifier is fixed at "0". The two option lists are taken by value and moved into the record,
// so callers can pass brace lists directly.
WeaponRecordPtr weapon(const std::string& name, const std::string& level, bool gear, const std::string& desc,
                       KeyLevels adv = {}, KeyLevels def = {}) {
  auto w = std::make_shared<WeaponRecord>(name, level, "0", gear, desc);
  w->advantages = std::move(adv);
  w->defects = std::move(def);
  return w;
}

}  // namespace

std::shared_ptr<CharacterState> rich_character() {
  // The state is created from the installed configuration, and the skill lookups below dereference
  // what find returns, so they need the skill keys of sheet_config.
  auto cs = CharacterState::create(config(), {});
  cs->char_name->set("Ys\xC3\xA9ult Vantrebor-Kallisteridou, Warden of the Seventh Gate \xF0\x9F\x9B\xA1");
  cs->cp_total->set("150");
  // "Half" brings fractions into the costs: base 1 at level 1 gives 0.5, while "Tough" with base 2
  // at level 3 gives 3.
  cs->attr_formula->set("Half");
  cs->body->set("6");
  cs->mind->set("5");
  cs->soul->set("7");
  cs->hp_mod->set("2");
  cs->sp_total->set("25");
  // With its blank line this text has at least five lines, more than the three that fit the
  // details box, so its end has to be cut.
  cs->char_details->set(
      "Born under the red comet in the salt marshes of Vey, Yséult keeps the Seventh Gate against whatever "
      "crawls out of the old mines.\nShe distrusts wizards, loves bad poetry and owes the Guild 300 crowns.\n"
      "\nAllies: Brother Omund (\xE2\x9C\x93 trusted), the ferrywoman.\nEnemies: the Pale Court, which the "
      "box has no room for.");
  // The euro sign is kept apart from the 5 for the same reason as above: the digit would otherwise
  // become part of the hex escape.
  cs->equip_notes->set(
      "Rope (15 m), lantern, three days' rations, a lucky copper coin \xE2\x82\xAC"
      "5.\n"
      "Chain shirt under a grey cloak.\nMap of the mines \xE2\x80\x94 incomplete.");
  cs->skill_setting->set("Fantasy");
  (*cs->combat_levels.find("Melee"))->set_int(2);
  (*cs->combat_descs.find("Melee"))->set("Longsword and shield, taught by the Gate captains");
  (*cs->combat_levels.find("Dodge"))->set_int(1);
  (*cs->skill_levels.find("Riding"))->set_int(3);
  (*cs->skill_mods.find("Riding"))->set_int(-1);
  (*cs->skill_levels.find("Mystic"))->set_int(1);
  (*cs->skill_levels.find("Cooking"))->set_int(2);
  (*cs->skill_descs.find("Cooking"))->set("Field rations");

  cs->attributes.push_back(entry("Tough", 2, "3", "Thick skin and a thicker skull", "1"));
  cs->attributes.push_back(entry("Combat Mastery", 3, "2"));
  cs->attributes.push_back(entry("Skilled", 1, "2", "Apprenticed to a cartographer"));
  // These 37 entries and the three above make 40. Levels cycle through 2, 3 and 1: entry 4 gets 4
  // % 3 + 1 = 2, entry 5 gets 3, entry 6 gets 1.
  for (int i = 4; i <= 40; ++i) {
    cs->attributes.push_back(entry("Minor Talent " + std::to_string(i), 1, std::to_string(i % 3 + 1)));
  }
  cs->defects.push_back(entry("Fragile", 1, "1", "Old wound"));
  cs->defects.push_back(
      entry("Sworn Enemy: the Pale Court of the Drowned King", 2, "2", "They want the Gate"));
  cs->defects.push_back(entry("Bad Luck", 1, "1"));

  // "Devastating" is listed twice and "Accurate" has no level, so the summary must add up repeats
  // and count a missing level as one: "Devastating x2, Accurate".
  cs->weapons.push_back(
      weapon("Gatewarden's Longsword of the Seventh Gate, Forged in Vey", "3", false,
             "A heavy blade with a notched edge; it hums near the old mines and glows faintly "
             "blue when the Pale Court is close",
             {{"Devastating", 1}, {"Accurate", std::nullopt}, {"Devastating", 1}}, {{"Slow", 1}}));
  cs->weapons.push_back(weapon("Throwing Knives", "1", true, "A bandolier of six", {}, {}));
  cs->weapons.push_back(
      weapon("Crossbow", "2", false, "", {{"Heavy", 1}}, {{"Ineffective", 2}, {"Slow", 1}}));

  auto bastion = cs->new_mecha();
  bastion->name->set("Bastion of the Seventh Gate, the Walking Fortress of the Salt Marsh Wardens of Vey");
  bastion->mp_total->set("60");
  bastion->details->set("A walking fortress of grey stone and brass.\nCrew of three.");
  for (int i = 1; i <= 20; ++i) {
    bastion->attributes.push_back(
        entry(i == 1 ? "Armour Plates" : "Mecha System " + std::to_string(i), 2, "1"));
  }
  bastion->defects.push_back(entry("Slow Turning", 1, "2"));
  for (int i = 1; i <= 6; ++i) {
    bastion->weapons.push_back(
        weapon("Bombard " + std::to_string(i), "2", false, "Stone shot", {{"Heavy", 1}}));
  }
  // The mecha becomes part of the character with this push; new_mecha only hands it out to be
  // filled.
  cs->mechas.push_back(bastion);

  auto skiff = cs->new_mecha();
  skiff->name->set("Marsh Skiff");
  skiff->mp_total->set("x");  // half-typed: counts as 0
  for (int i = 1; i <= 10; ++i) {
    skiff->attributes.push_back(entry("Hull Part " + std::to_string(i), 1, "1"));
  }
  skiff->weapons.push_back(weapon("Harpoon", "1", false, "", {{"Accurate", 2}}));
  cs->mechas.push_back(skiff);
  return cs;
}

// The process id keeps test programs running side by side apart, and the counter keeps folders
// within one process apart: the first two are numbered 1 and 2. The counter never goes back, so a
// name is not used twice in a run.
TempDir::TempDir() {
  static int counter = 0;
  dir_ = std::filesystem::temp_directory_path() /
         ("rolk_sheet_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
  std::filesystem::create_directories(dir_);
}

// The overload with an error code is used because an exception leaving a destructor would end the
// program; a folder that can't be removed is left behind.
TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

// The command goes through the shell, so callers quote their paths and redirect standard error
// themselves. The exit status is not passed on: a tool that fails shows up as empty or short
// output, while the exception covers just the case that no pipe could be opened.
std::string run_command(const std::string& command) {
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) {
    throw std::runtime_error("cannot run: " + command);
  }
  std::string out;
  std::array<char, 4096> buf{};
  std::size_t n = 0;
  // Exactly the bytes read are appended, as the last block is usually shorter than the buffer. A
  // count of zero means the end of the output.
  while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) {
    out.append(buf.data(), n);
  }
  ::pclose(pipe);
  return out;
}

}  // namespace rolk::test
