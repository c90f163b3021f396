#include "model/character_state.h"

#include <algorithm>
#include <stdexcept>

#include "config/config.h"
#include "model/character_report.h"

namespace rolk {
namespace {

template <typename Var, typename Prices>
OrderedMap<std::shared_ptr<Var>> skill_map(const OrderedMap<Prices>& skills, const std::string& initial) {
  OrderedMap<std::shared_ptr<Var>> map;
  for (const auto& [key, prices] : skills) {
    map.set(key, std::make_shared<Var>(initial));
  }
  return map;
}

std::string first_setting() {
  const auto cfg = config();
  return cfg->SETTINGS.empty() ? std::string() : cfg->SETTINGS.front();
}

}  // namespace

std::shared_ptr<CharacterState> CharacterState::create(std::function<void()> notify_cb) {
  return std::make_shared<CharacterState>(Passkey{}, std::move(notify_cb));
}

CharacterState::CharacterState(Passkey, std::function<void()> notify_cb)
    : notify(std::move(notify_cb)),
      skill_setting(make_text(first_setting())),
      skill_levels(skill_map<IntVar>(config()->SKILLS, "0")),
      skill_descs(skill_map<TextVar>(config()->SKILLS, "")),
      skill_mods(skill_map<IntVar>(config()->SKILLS, "0")),
      combat_levels(skill_map<IntVar>(config()->COMBAT_SKILLS, "0")),
      combat_descs(skill_map<TextVar>(config()->COMBAT_SKILLS, "")),
      combat_mods(skill_map<IntVar>(config()->COMBAT_SKILLS, "0")) {
  // Every watch is tagged with `this`: the variables may outlive the state inside widgets, and
  // the destructor takes the watches off again.
  for (ObservableBase* var : watched_vars()) {
    var->watch([this] { on_var(); }, this);
  }
  char_details->watch([this] { on_char_details_change(); }, this);
  equip_notes->watch([this] { on_equip_notes_change(); }, this);
  for (ObservableBase* var : watched_vars()) {
    history->adopt(*var);
  }
  history->adopt(*char_details);
  history->adopt(*equip_notes);
  // The history goes with the state; the namer is taken away in the destructor all the same.
  history->name_field = [this](const ObservableBase& var) { return field_name(var); };
}

CharacterState::~CharacterState() {
  history->name_field = nullptr;
  for (ObservableBase* var : watched_vars()) {
    var->unwatch_owner(this);
  }
  char_details->unwatch_owner(this);
  equip_notes->unwatch_owner(this);
}

std::vector<ObservableBase*> CharacterState::watched_vars() const {
  std::vector<ObservableBase*> vars = {
      char_name.get(), cp_total.get(), stat_formula.get(), attr_formula.get(), body.get(),
      mind.get(),      soul.get(),     hp_mod.get(),       ep_mod.get(),       acv_mod.get(),
      dcv_mod.get(),   sv_mod.get(),   sp_total.get(),     skill_setting.get()};
  auto add = [&vars](const auto& map) {
    for (const auto& [key, var] : map) {
      vars.push_back(var.get());
    }
  };
  add(skill_levels);
  add(skill_descs);
  add(skill_mods);
  add(combat_levels);
  add(combat_descs);
  add(combat_mods);
  return vars;
}

void CharacterState::on_var() {
  unsaved_ = true;
  if (notify) {
    notify();
  }
}

// Details and notes are multi-line texts whose box writes on every keystroke; only a text that
// differs from the saved one counts as a change.
void CharacterState::on_char_details_change() {
  if (char_details->get() != last_char_details_saved_) {
    on_var();
  }
}

void CharacterState::on_equip_notes_change() {
  if (equip_notes->get() != last_equip_notes_saved_) {
    on_var();
  }
}

void CharacterState::mark_clean() {
  unsaved_ = false;
  last_char_details_saved_ = char_details->get();
  last_equip_notes_saved_ = equip_notes->get();
  history->mark_saved();
  if (notify) {
    notify();
  }
}

MechaStatePtr CharacterState::new_mecha() { return std::make_shared<MechaState>(notify, weak_from_this()); }

bool CharacterState::undo() {
  if (!history->undo()) {
    return false;
  }
  unsaved_ = !history->at_saved();
  return true;
}

bool CharacterState::redo() {
  if (!history->redo()) {
    return false;
  }
  unsaved_ = !history->at_saved();
  return true;
}

void CharacterState::reset_history() {
  history->clear();
  for (const auto& seq : {&attributes, &defects}) {
    for (const LevelledEntryPtr& e : *seq) {
      adopt_vars(*history, *e);
    }
  }
  for (const WeaponRecordPtr& w : weapons) {
    adopt_vars(*history, *w);
  }
  for (const MechaStatePtr& m : mechas) {
    adopt_vars(*history, *m);
  }
}

namespace {

// A caption as a name: "Character Name:" reads "Character Name".
std::string caption(const char* key, const char* fallback) {
  std::string text = t(key, fallback);
  while (!text.empty() && (text.back() == ':' || text.back() == ' ')) {
    text.pop_back();
  }
  const auto first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

std::string of_entry(const char* key, const char* fallback, const std::string& name) {
  std::string text = t(key, fallback);
  if (const auto at = text.find("{name}"); at != std::string::npos) {
    text.replace(at, 6, name);
  }
  return text;
}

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
    const std::string name = weapon_label(w.name->get(), i + 1);
    if (&var == w.name.get()) {
      std::string text = t("a11y_weapon_name", "Name of weapon {number}");
      if (const auto at = text.find("{number}"); at != std::string::npos) {
        text.replace(at, 8, std::to_string(i + 1));
      }
      return text;
    }
    if (&var == w.level.get()) return of_entry("a11y_level_of", "Level of {name}", name);
    if (&var == w.modifier.get()) return of_entry("a11y_modifier_of", "Modifier of {name}", name);
    if (&var == w.desc.get()) return of_entry("a11y_desc_of", "Description of {name}", name);
    if (&var == w.gear.get()) return of_entry("a11y_gear_of", "Gear: {name}", name);
  }
  return {};
}

template <typename Map>
std::string skill_field(const Map& map, const ObservableBase& var, const char* key, const char* fallback) {
  for (const auto& [skill, v] : map) {
    if (&var == v.get()) return of_entry(key, fallback, display_name(skill));
  }
  return {};
}

}  // namespace

std::string CharacterState::field_name(const ObservableBase& var) const {
  struct Own {
    const ObservableBase* var;
    const char* key;
    const char* fallback;
  };
  const Own own[] = {
      {char_name.get(), "label_name_colon", "Character Name:"},
      {cp_total.get(), "label_cp_total_colon", "CP total:"},
      {stat_formula.get(), "label_stat_formula", "Stat Cost Formula"},
      {attr_formula.get(), "label_attr_formula", "Attribute Cost Formula"},
      {body.get(), "label_body", "Body"},
      {mind.get(), "label_mind", "Mind"},
      {soul.get(), "label_soul", "Soul"},
      {hp_mod.get(), "label_hp_mod", "Health Modifier"},
      {ep_mod.get(), "label_ep_mod", "Energy Points Modifier"},
      {acv_mod.get(), "label_acv_mod", "ACV Modifier"},
      {dcv_mod.get(), "label_dcv_mod", "DCV Modifier"},
      {sv_mod.get(), "label_sv_mod", "Shock Value Modifier"},
      {char_details.get(), "label_details", "Character Details"},
      {equip_notes.get(), "label_equipment", "Equipment & Adventuring Notes"},
      {sp_total.get(), "label_base_sp_colon", "Base SP:"},
      {skill_setting.get(), "label_setting", "Skill Setting"},
  };
  for (const Own& o : own) {
    if (&var == o.var) return caption(o.key, o.fallback);
  }
  for (const auto* map : {&skill_levels, &combat_levels}) {
    if (auto name = skill_field(*map, var, "a11y_level_of", "Level of {name}"); !name.empty()) return name;
  }
  for (const auto* map : {&skill_mods, &combat_mods}) {
    if (auto name = skill_field(*map, var, "a11y_modifier_of", "Modifier of {name}"); !name.empty())
      return name;
  }
  for (const auto* map : {&skill_descs, &combat_descs}) {
    if (auto name = skill_field(*map, var, "a11y_desc_of", "Description of {name}"); !name.empty())
      return name;
  }
  std::string name = entry_field(attributes, var);
  if (name.empty()) name = entry_field(defects, var);
  if (name.empty()) name = weapon_field(weapons, var);
  for (const MechaStatePtr& m : mechas) {
    if (!name.empty()) break;
    if (&var == m->name.get()) return caption("label_mecha_name", "Mecha Name:");
    if (&var == m->mp_total.get()) return caption("label_mp_total_colon", "   MP total:");
    if (&var == m->details.get()) return caption("label_mecha_details", "Mecha Details:");
    name = entry_field(m->attributes, var);
    if (name.empty()) name = entry_field(m->defects, var);
    if (name.empty()) name = weapon_field(m->weapons, var);
  }
  return name;
}

}  // namespace rolk
