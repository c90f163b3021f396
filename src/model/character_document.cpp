#include "model/character_document.h"

#include <functional>
#include <type_traits>
#include <vector>

#include "common/int_or.h"
#include "config/config.h"
#include "model/advancement.h"
#include "model/character_fields.h"
#include "model/mecha_document.h"
#include "model/play.h"
#include "model/portrait.h"
#include "model/record_document.h"
#include "model/rules_record.h"

namespace rolk {
namespace {

// Skill values are JSON integers. One beyond 64 bits is written as its decimal text, which
// reads back into the variable unchanged.
Json whole_map(const OrderedMap<IntVarPtr>& vars, const char* member) {
  Json obj = Json::object();
  for (const auto& [key, var] : vars) {
    if (const auto small = var->int_value()) {
      obj[key] = *small;
    } else if (const auto big = parse_big_int_text(var->get(), true)) {
      obj[key] = big->get_str();
    } else {
      throw DocumentError(std::string(member) + ": the value of \"" + key + "\" is not a whole number (\"" +
                          var->get() + "\")");
    }
  }
  return obj;
}

Json text_map(const OrderedMap<TextVarPtr>& vars) {
  Json obj = Json::object();
  for (const auto& [key, var] : vars) {
    obj[key] = var->get();
  }
  return obj;
}

using Writes = std::vector<std::function<void()>>;

// Skill values are merged: a key the state has takes the document's value, a key it lacks is
// kept aside as it stands, and keys the document lacks keep their values. A value goes into its
// variable as the file writes it ("3", 2.7, "abc"): the variable reads its whole number from that
// text.
template <typename VarPtr>
void read_skill_map(const Json& data, const char* member, const OrderedMap<VarPtr>& vars, Json& kept,
                    Writes& writes) {
  const Json* obj = doc::object_member(data, member, "");
  if (obj == nullptr) {
    return;
  }
  for (const auto& [key, value] : obj->items()) {
    auto text = doc::as_text(value);
    if (!text) {
      doc::fail(member, "\"" + key +
                            (std::is_same_v<VarPtr, TextVarPtr> ? "\" must be a string or a number"
                                                                : "\" must be a number or a string"));
    }
    const VarPtr* var = vars.find(key);
    if (var == nullptr) {
      kept[member][key] = value;
      continue;
    }
    writes.push_back([var = *var, t = std::move(*text)]() mutable { var->set(std::move(t)); });
  }
}

}  // namespace

Json to_dict(const CharacterState& cs) {
  Json doc = Json::object();
  for (const CharacterField& f : CHARACTER_FIELDS) {
    doc[f.key] = (cs.*f.var)->get();
  }
  doc["skill_levels"] = whole_map(cs.skill_levels, "skill_levels");
  doc["skill_descs"] = text_map(cs.skill_descs);
  doc["skill_mods"] = whole_map(cs.skill_mods, "skill_mods");
  doc["combat_levels"] = whole_map(cs.combat_levels, "combat_levels");
  doc["combat_descs"] = text_map(cs.combat_descs);
  doc["combat_mods"] = whole_map(cs.combat_mods, "combat_mods");
  // Kept values go after the state's own, as they were read.
  for (const auto& [member, values] : cs.kept_skills.items()) {
    for (const auto& [key, value] : values.items()) {
      if (!doc[member].contains(key)) doc[member][key] = value;
    }
  }
  doc["attributes"] = to_json(cs.attributes);
  doc["weapons"] = to_json(cs.weapons);
  doc["defects"] = to_json(cs.defects);
  Json mechas = Json::array();
  for (const auto& m : cs.mechas) {
    mechas.push_back(to_dict(*m));
  }
  doc["mechas"] = std::move(mechas);
  // Members added since: after the others, and only when they hold something, so a document
  // without them reads and writes as before.
  if (!cs.advancement.empty()) {
    doc["advancement"] = awards_to_json(cs.advancement);
  }
  if (!cs.portrait->get().empty()) {
    doc["portrait"] = portrait_to_json(cs.portrait->get());
  }
  if (const ConfigPtr& cfg = cs.config(); cfg->ORIGIN.worth_recording()) {
    doc["rules"] = rules_to_json(cfg->ORIGIN);
  }
  write_current(doc, "current_hp", *cs.current_hp);
  write_current(doc, "current_ep", *cs.current_ep);
  if (!cs.conditions.empty()) {
    doc["conditions"] = conditions_to_json(cs.conditions);
  }
  return doc;
}

void from_dict(CharacterState& cs, const Json& data) {
  if (!data.is_object()) {
    throw DocumentError("The document is not a JSON object");
  }

  // Check and convert everything first; the state is touched only once all of it fits.
  Writes writes;
  for (const CharacterField& f : CHARACTER_FIELDS) {
    std::string value;
    if (auto text = doc::text_member(data, f.key, "")) {
      value = std::move(*text);
    } else if (f.absent != nullptr) {
      value = f.absent;
    } else if (const Config& cfg = *cs.config(); !cfg.SETTINGS.empty()) {
      value = cfg.SETTINGS.front();
    }
    writes.push_back([var = cs.*f.var, v = std::move(value)]() mutable { var->set(std::move(v)); });
  }
  Json kept = Json::object();
  read_skill_map(data, "skill_levels", cs.skill_levels, kept, writes);
  read_skill_map(data, "skill_descs", cs.skill_descs, kept, writes);
  read_skill_map(data, "skill_mods", cs.skill_mods, kept, writes);
  read_skill_map(data, "combat_levels", cs.combat_levels, kept, writes);
  read_skill_map(data, "combat_descs", cs.combat_descs, kept, writes);
  read_skill_map(data, "combat_mods", cs.combat_mods, kept, writes);
  auto attributes = read_levelled_entries(data, "attributes", "");
  auto weapons = read_weapons(data, "weapons", "");
  auto defects = read_levelled_entries(data, "defects", "");
  std::vector<MechaData> mechas;
  if (const Json* arr = doc::array_member(data, "mechas", "")) {
    mechas.reserve(arr->size());
    for (std::size_t i = 0; i < arr->size(); ++i) {
      mechas.push_back(read_mecha((*arr)[i], doc::element("mechas", i)));
    }
  }
  auto advancement = read_awards(data, "advancement");
  auto recorded_rules = read_rules(data, "rules");
  writes.push_back(
      [var = cs.portrait, bytes = read_portrait(data, "portrait")]() mutable { var->set(std::move(bytes)); });
  for (const auto& pool : {std::pair{"current_hp", cs.current_hp}, std::pair{"current_ep", cs.current_ep}}) {
    writes.push_back(
        [var = pool.second, v = read_current(data, pool.first, "")]() mutable { var->set(std::move(v)); });
  }
  auto conditions = read_conditions(data, "conditions");

  for (auto& write : writes) {
    write();
  }
  cs.attributes = std::move(attributes);
  cs.weapons = std::move(weapons);
  cs.defects = std::move(defects);
  cs.advancement = std::move(advancement);
  cs.kept_skills = std::move(kept);
  cs.recorded_rules = std::move(recorded_rules);
  cs.conditions = std::move(conditions);
  cs.mechas.clear();
  for (auto& data_of_mecha : mechas) {
    auto mecha = cs.new_mecha();
    apply_mecha(*mecha, std::move(data_of_mecha));
    cs.mechas.push_back(std::move(mecha));
  }
  cs.reset_history();
}

}  // namespace rolk
