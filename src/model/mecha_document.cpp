/*
 * Turns a mecha into JSON and back, with checking kept apart from writing: read_mecha builds a
 * whole MechaData, and apply_mecha then moves it into a live MechaState. The text fields go
 * through MECHA_FIELDS in both directions, so the table's order ties MechaData::fields to the
 * state's variables. A standalone document has the shape of a character document, with the mecha's
 * values laid over a blank one.
 */
#include "model/mecha_document.h"

#include "model/character_document.h"
#include "model/character_fields.h"
#include "model/character_state.h"
#include "model/play.h"
#include "model/record_document.h"

namespace rolk {

MechaData read_mecha(const Json& value, const std::string& path) {
  if (!value.is_object()) {
    doc::fail("", path.empty() ? "The document is not a JSON object" : path + " must be an object");
  }
  MechaData data;
  for (std::size_t i = 0; i < MECHA_FIELDS.size(); ++i) {
    const MechaField& f = MECHA_FIELDS[i];
    auto text = doc::text_member(value, f.key, path);
    if (!text && f.var == &MechaState::mp_total) {
      // A mecha saved as a character document keeps its budget as CP.
      text = doc::text_member(value, "cp_total", path);
    }
    // Only an absent member takes the initial value; a text that is present but empty is kept.
    data.fields[i] = text ? std::move(*text) : std::string(f.initial);
  }
  data.attributes = read_levelled_entries(value, "attributes", path);
  data.weapons = read_weapons(value, "weapons", path);
  data.defects = read_levelled_entries(value, "defects", path);
  data.current_hp = read_current(value, "current_hp", path);
  return data;
}

void apply_mecha(MechaState& ms, MechaData data) {
  for (std::size_t i = 0; i < MECHA_FIELDS.size(); ++i) {
    (ms.*MECHA_FIELDS[i].var)->set(std::move(data.fields[i]));
  }
  // MechaState watches its text variables, not these vectors, so replacing them sends no report by
  // itself.
  ms.attributes = std::move(data.attributes);
  ms.weapons = std::move(data.weapons);
  ms.defects = std::move(data.defects);
  ms.current_hp->set(std::move(data.current_hp));
}

Json to_dict(const MechaState& ms) {
  Json obj = Json::object();
  for (const MechaField& f : MECHA_FIELDS) {
    obj[f.key] = (ms.*f.var)->get();
  }
  obj["attributes"] = to_json(ms.attributes);
  obj["weapons"] = to_json(ms.weapons);
  obj["defects"] = to_json(ms.defects);
  write_current(obj, "current_hp", *ms.current_hp);
  return obj;
}

// read_mecha finishes or throws before apply_mecha starts, so bad data leaves the mecha untouched.
void from_dict(MechaState& ms, const Json& data) { apply_mecha(ms, read_mecha(data, "")); }

Json standalone_mecha_document(const MechaState& ms, const CharacterState& owner) {
  const std::string& skill_setting = owner.skill_setting->get();
  const auto blank = CharacterState::create(owner.config(), {});
  // The blank character supplies the members a mecha has no value for; the assignments below
  // overwrite the rest and must come after it.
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
