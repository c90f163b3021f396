/*
 * Turns a variable of a character into a readable name by finding where the state holds it. The
 * search compares addresses, not values, so two levels that both read 3 stay distinct. Scalar
 * fields are worded from caption tables by document key; fields of skills, entries, weapons and
 * awards fill a text template with the name, number or date of their row. The helpers return an
 * empty string for "not found", and the main search relies on that to go on to the next group.
 */
#include "ui/field_names.h"

#include <map>

#include "config/config.h"
#include "config/placeholders.h"
#include "model/character_fields.h"
#include "model/character_report.h"

namespace rolk {
namespace {

struct Caption {
  const char* key;
  const char* fallback;
  // A row with two values gets this default; a third value, as in sp_total, replaces it.
  const char* page = "page_core";  // the page that edits the field
};

// By document key; a new field adds its line here.
const std::map<std::string, Caption, std::less<>> CHARACTER_CAPTIONS = {
    {"name", {"label_name_colon", "Character Name:"}},
    {"cp_total", {"label_cp_total_colon", "CP total:"}},
    {"stat_formula", {"label_stat_formula", "Stat Cost Formula"}},
    {"attr_formula", {"label_attr_formula", "Attribute Cost Formula"}},
    {"body", {"label_body", "Body"}},
    {"mind", {"label_mind", "Mind"}},
    {"soul", {"label_soul", "Soul"}},
    {"hp_mod", {"label_hp_mod", "Health Modifier"}},
    {"ep_mod", {"label_ep_mod", "Energy Points Modifier"}},
    {"acv_mod", {"label_acv_mod", "ACV Modifier"}},
    {"dcv_mod", {"label_dcv_mod", "DCV Modifier"}},
    {"sv_mod", {"label_sv_mod", "Shock Value Modifier"}},
    {"char_details", {"label_details", "Character Details"}},
    {"equip_notes", {"label_equipment", "Equipment & Adventuring Notes"}},
    {"sp_total", {"label_base_sp_colon", "Base SP:", "page_skills"}},
    {"skill_setting", {"label_setting", "Skill Setting", "page_skills"}},
};

// A table of its own because the key "name" also occurs for characters, with another caption.
const std::map<std::string, Caption, std::less<>> MECHA_CAPTIONS = {
    {"name", {"label_mecha_name", "Mecha Name:"}},
    {"mp_total", {"label_mp_total_colon", "   MP total:"}},
    {"details", {"label_mecha_details", "Mecha Details:"}},
};

// A caption as a name: "Character Name:" reads "Character Name".
std::string caption(const std::map<std::string, Caption, std::less<>>& table, const std::string& key) {
  const auto it = table.find(key);
  if (it == table.end()) {
    return {};
  }
  std::string text = t(it->second.key, it->second.fallback);
  // Takes off any run of colons and blanks at the end, so "Nom :" gives "Nom". With the leading
  // blanks cut below, "   MP total:" gives "MP total".
  while (!text.empty() && (text.back() == ':' || text.back() == ' ')) {
    text.pop_back();
  }
  // A text of nothing but blanks and colons is empty by now; the npos check matters because
  // substr(npos) would throw.
  const auto first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

std::string of_entry(const char* key, const char* fallback, const std::string& name) {
  return fill_placeholders(t(key, fallback), {{"name", name}});
}

// A null field pointer never matches, since the address of `var` is not null.
std::string entry_field(const LevelledEntries& seq, const ObservableBase& var) {
  for (const LevelledEntryPtr& e : seq) {
    const std::string name = display_name(e->name);
    if (&var == e->level.get()) return of_entry("a11y_level_of", "Level of {name}", name);
    if (&var == e->modifier.get()) return of_entry("a11y_modifier_of", "Modifier of {name}", name);
    if (&var == e->desc.get()) return of_entry("a11y_desc_of", "Description of {name}", name);
  }
  return {};
}

std::string weapon_field(const WeaponRecords& seq, const ObservableBase& var) {
  for (std::size_t i = 0; i < seq.size(); ++i) {
    const WeaponRecord& w = *seq[i];
    // Positions count from 1 for the reader: the weapon at index 0 is number 1.
    const std::string name = weapon_label(w.name->get(), i + 1);
    // The name field goes by its position, as its own text is the value being named: "Name of
    // weapon 1".
    if (&var == w.name.get()) {
      return fill_placeholders(t("a11y_weapon_name", "Name of weapon {number}"),
                               {{"number", std::to_string(i + 1)}});
    }
    if (&var == w.level.get()) return of_entry("a11y_level_of", "Level of {name}", name);
    if (&var == w.modifier.get()) return of_entry("a11y_modifier_of", "Modifier of {name}", name);
    if (&var == w.desc.get()) return of_entry("a11y_desc_of", "Description of {name}", name);
    if (&var == w.gear.get()) return of_entry("a11y_gear_of", "Gear: {name}", name);
  }
  return {};
}

// Works on any map from a skill to a pointer to its variable, so levels, modifiers and
// descriptions can share it.
template <typename Map>
std::string skill_field(const Map& map, const ObservableBase& var, const char* key, const char* fallback) {
  for (const auto& [skill, v] : map) {
    if (&var == v.get()) return of_entry(key, fallback, display_name(skill));
  }
  return {};
}

}  // namespace

std::string character_field_caption(const std::string& key) { return caption(CHARACTER_CAPTIONS, key); }

// An unknown key also gives "page_core", so the result can't tell whether the key exists. The
// pointer is to a string literal and stays valid.
const char* character_field_page(const std::string& key) {
  const auto it = CHARACTER_CAPTIONS.find(key);
  return it != CHARACTER_CAPTIONS.end() ? it->second.page : "page_core";
}
std::string mecha_field_caption(const std::string& key) { return caption(MECHA_CAPTIONS, key); }

std::string field_name(const CharacterState& cs, const ObservableBase& var) {
  // A scalar match ends the search here, even if its key has no caption row and the result is
  // empty.
  if (const CharacterField* f = character_field_of(cs, var)) {
    return character_field_caption(f->key);
  }
  // The list holds pointers, so the maps aren't copied; both must have the same type.
  for (const auto* map : {&cs.skill_levels, &cs.combat_levels}) {
    if (auto name = skill_field(*map, var, "a11y_level_of", "Level of {name}"); !name.empty()) return name;
  }
  for (const auto* map : {&cs.skill_mods, &cs.combat_mods}) {
    if (auto name = skill_field(*map, var, "a11y_modifier_of", "Modifier of {name}"); !name.empty())
      return name;
  }
  for (const auto* map : {&cs.skill_descs, &cs.combat_descs}) {
    if (auto name = skill_field(*map, var, "a11y_desc_of", "Description of {name}"); !name.empty())
      return name;
  }
  // From here `name` carries the result, and each further search runs only while it is empty.
  std::string name = entry_field(cs.attributes, var);
  if (name.empty()) name = entry_field(cs.defects, var);
  if (name.empty()) name = weapon_field(cs.weapons, var);
  for (const MechaStatePtr& m : cs.mechas) {
    // Tested at the top, so it stops for a match among the character's own entries as well as for
    // one in the previous mecha.
    if (!name.empty()) break;
    if (const MechaField* f = mecha_field_of(*m, var)) return mecha_field_caption(f->key);
    name = entry_field(m->attributes, var);
    if (name.empty()) name = entry_field(m->defects, var);
    if (name.empty()) name = weapon_field(m->weapons, var);
  }
  if (!name.empty()) return name;
  if (&var == cs.portrait.get()) return t("label_portrait", "Portrait");
  for (const AwardPtr& a : cs.advancement) {
    // The four fields of an award share one name, built from the date it holds at the time of the
    // call.
    if (&var == a->date.get() || &var == a->cp.get() || &var == a->sp.get() || &var == a->note.get())
      return fill_placeholders(t("adv_award_of", "award of {date}"), {{"date", a->date->get()}});
  }
  return name;
}

}  // namespace rolk
