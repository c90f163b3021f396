#include "model/mecha_document.h"

#include "model/character_document.h"
#include "model/character_state.h"
#include "model/record_document.h"

namespace rolk {

MechaData read_mecha(const Json& value, const std::string& path) {
  if (!value.is_object()) {
    doc::fail("", path.empty() ? "The document is not a JSON object" : path + " must be an object");
  }
  MechaData data;
  if (auto name = doc::text_member(value, "name", path)) {
    data.name = std::move(*name);
  }
  if (auto mp = doc::text_member(value, "mp_total", path)) {
    data.mp_total = std::move(*mp);
  } else if (auto cp = doc::text_member(value, "cp_total", path)) {
    data.mp_total = std::move(*cp);
  }
  if (auto details = doc::text_member(value, "details", path)) {
    data.details = std::move(*details);
  }
  data.attributes = read_levelled_entries(value, "attributes", path);
  data.weapons = read_weapons(value, "weapons", path);
  data.defects = read_levelled_entries(value, "defects", path);
  return data;
}

void apply_mecha(MechaState& ms, MechaData data) {
  ms.name->set(std::move(data.name));
  ms.mp_total->set(std::move(data.mp_total));
  ms.details->set(std::move(data.details));
  ms.attributes = std::move(data.attributes);
  ms.weapons = std::move(data.weapons);
  ms.defects = std::move(data.defects);
}

Json to_dict(const MechaState& ms) {
  Json obj = Json::object();
  obj["name"] = ms.name->get();
  obj["mp_total"] = ms.mp_total->get();
  obj["details"] = ms.details->get();
  obj["attributes"] = to_json(ms.attributes);
  obj["weapons"] = to_json(ms.weapons);
  obj["defects"] = to_json(ms.defects);
  return obj;
}

void from_dict(MechaState& ms, const Json& data) { apply_mecha(ms, read_mecha(data, "")); }

Json standalone_mecha_document(const MechaState& ms, const std::string& skill_setting) {
  const auto blank = CharacterState::create({});
  Json doc = to_dict(*blank);
  doc["name"] = ms.name->get();
  doc["cp_total"] = ms.mp_total->get();
  doc["skill_setting"] = skill_setting;
  doc["attributes"] = to_json(ms.attributes);
  doc["weapons"] = to_json(ms.weapons);
  doc["defects"] = to_json(ms.defects);
  doc["mp_total"] = ms.mp_total->get();
  doc["details"] = ms.details->get();
  return doc;
}

}  // namespace rolk
