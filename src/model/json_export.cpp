/*
 * Turns a character report into one JSON object. json_export() assembles it from small builders,
 * most of them for one kind of line or group of figures, and json_export_text() prints the result.
 * Rule values go through value_json(), which gives null, a number or a text; figures go through
 * figure_json(), which puts an object with an error message where a figure could not be computed.
 * A failed figure therefore takes up only its own member, and the rest of the export still stands.
 * The builders keep no state and only read the report.
 */
#include "model/json_export.h"

#include <cmath>

#include "config/config.h"
#include "formula/typed_value.h"
#include "model/portrait.h"

namespace rolk {
namespace {

// Stands in the place of a number, so a reader tells a failure from a value by finding an object
// there.
Json error_json(const std::string& message) { return Json{{"error", message}}; }

Json keyed_name(const CharacterReport& r, const std::string& key) {
  return Json{{"key", key}, {"name", name_in(r, key)}};
}

// `over` is written out so that a reader need not compare the two figures, either of which may be
// an error object.
Json budget_json(const Budget& budget) {
  return Json{
      {"total", figure_json(budget.total)}, {"spent", figure_json(budget.spent)}, {"over", budget.over()}};
}

// `cost_member` names the member that holds the cost, which tells the reader its unit and
// direction: "cp" and "mp" for attributes, "cp_refund" and "mp_refund" for defects.
Json entries_json(const std::vector<EntryLine>& lines, const char* cost_member) {
  // Starts as an array on purpose: a default Json is null, and an empty list would then be
  // exported as null instead of [].
  Json out = Json::array();
  for (const EntryLine& e : lines) {
    out.push_back(Json{{"key", e.key},
                       {"name", e.name},
                       {"description", e.desc},
                       {"level", value_json(e.level)},
                       {cost_member, figure_json(e.cost)}});
  }
  return out;
}

Json key_levels_json(const CharacterReport& r, const KeyLevels& pairs) {
  Json out = Json::array();
  for (const KeyLevel& pair : pairs) {
    Json entry = keyed_name(r, pair.key);
    entry["level"] = value_json(pair.level_or_1());
    out.push_back(std::move(entry));
  }
  return out;
}

// Serves the character's weapons with "cp" and a mecha's with "mp". Cost and damage are separate
// figures, so one can be an error while the other is a number.
Json weapons_json(const CharacterReport& r, const std::vector<WeaponLine>& weapons, const char* cost_member) {
  Json out = Json::array();
  for (const WeaponLine& w : weapons) {
    out.push_back(Json{{"name", w.name},
                       {"label", w.label},
                       {"description", w.desc},
                       {"level", value_json(w.level)},
                       {"gear", w.gear},
                       {cost_member, figure_json(w.cost)},
                       {"damage", figure_json(w.damage)},
                       {"advantages", key_levels_json(r, w.advantages)},
                       {"defects", key_levels_json(r, w.defects)}});
  }
  return out;
}

// Without `combat` the two extra members are absent, not null.
Json skills_json(const std::vector<SkillLine>& skills, bool combat) {
  Json out = Json::array();
  for (const SkillLine& s : skills) {
    Json row{{"key", s.key},
             {"name", s.name},
             {"description", s.desc},
             {"level", value_json(s.level)},
             {"sp_per_level", s.price},
             {"sp", figure_json(s.cost)}};
    if (combat) {
      // Names which of the two combat values the skill's `combat_value` belongs to: ACV for an
      // attack skill, DCV otherwise.
      row["counts_with"] = s.attack ? "ACV" : "DCV";
      row["combat_value"] = figure_json(s.combat_value);
    }
    out.push_back(std::move(row));
  }
  return out;
}

// The derived values are computed together, so a failure replaces all six members with a single
// error object; a reader has to look for "error" before "hp".
Json derived_json(const Computed<Derived>& derived) {
  const Derived* d = derived.get();
  if (d == nullptr) {
    return error_json(derived.error());
  }
  return Json{{"hp", value_json(d->hp)},   {"ep", value_json(d->ep)}, {"acv", value_json(d->acv)},
              {"dcv", value_json(d->dcv)}, {"sv", value_json(d->sv)}, {"sp_bonus", value_json(d->sp_bonus)}};
}

// Extends the plain budget object, so "total", "spent" and "over" read the same here as under
// "cp".
Json sp_json(const CharacterReport& r) {
  Json sp = budget_json(r.sp);
  sp["base"] = value_json(r.sp_base);
  sp["remaining"] = figure_json(r.sp.remaining());
  return sp;
}

// A pool of play: its current value (null while it is not tracked: a maximum beyond the tracked
// limit or one its rule could not compute) and the maximum it is counted against.
Json pool_json(const PoolLine& pool) {
  // Both arms are made Json because a number and nullptr have no common type for the conditional.
  return Json{{"current", pool.tracked ? Json(pool.current) : Json(nullptr)},
              {"maximum", figure_json(pool.maximum)}};
}

Json play_json(const CharacterReport& r) {
  Json conditions = Json::array();
  for (const ConditionLine& c : r.conditions) {
    // The test for `rounds` asks whether there is a count, not whether it is above zero: a count
    // of 0 is written as 0, a missing one as null.
    conditions.push_back(Json{{"key", c.key},
                              {"name", c.name},
                              {"note", c.note},
                              {"rounds", c.rounds ? Json(*c.rounds) : Json(nullptr)}});
  }
  return Json{
      {"hp", pool_json(r.hp_now)}, {"ep", pool_json(r.ep_now)}, {"conditions", std::move(conditions)}};
}

// `r` is needed beside the mecha because the names of weapon advantages and defects are looked up
// through the report. Of the pools, only hit points appear under "play".
Json mecha_json(const CharacterReport& r, const MechaReport& m) {
  return Json{{"name", m.name},
              {"label", m.label},
              {"details", m.details},
              {"hp", figure_json(m.hp)},
              {"mp", budget_json(m.mp)},
              {"attributes", entries_json(m.attributes, "mp")},
              {"defects", entries_json(m.defects, "mp_refund")},
              {"weapons", weapons_json(r, m.weapons, "mp")},
              {"play", Json{{"hp", pool_json(m.hp_now)}}}};
}

// The earned totals are taken from the report, not summed from the awards listed here.
Json advancement_json(const CharacterReport& r) {
  Json awards = Json::array();
  for (const AwardLine& a : r.awards) {
    awards.push_back(
        Json{{"date", a.date}, {"cp", value_json(a.cp)}, {"sp", value_json(a.sp)}, {"note", a.note}});
  }
  return Json{{"awards", std::move(awards)},
              {"earned_cp", value_json(r.earned_cp)},
              {"earned_sp", value_json(r.earned_sp)}};
}

// Bytes of an unrecognised image kind give null just as a missing portrait does, so "data" never
// appears without a usable "type".
Json portrait_json(const std::string& bytes) {
  const char* mime = portrait_mime(portrait_kind(bytes));
  if (bytes.empty() || *mime == '\0') {
    return nullptr;
  }
  return Json{{"type", mime}, {"data", base64_encode(bytes)}};
}

}  // namespace

// A reader must accept null, a number or a string here. An integer of 12 stays 12, while 2^63, one
// past the signed 64-bit range, is written as text so that it loses no digits.
Json value_json(const Value& value) {
  switch (value.kind()) {
    case Value::Kind::None:
      return nullptr;
    case Value::Kind::Bool:
      // Truth values become 1 or 0, which keeps the member numeric.
      return value.truthy() ? 1 : 0;
    case Value::Kind::Int:
      if (value.fits_int64()) {
        return value.to_int64();
      }
      return value.text();
    case Value::Kind::Float: {
      // Left to the JSON library, a non-finite number would be printed as null and look like a
      // value of kind None.
      const double d = value.to_double();
      if (std::isfinite(d)) {
        return d;
      }
      return value.text();  // "nan", "inf", "-inf": JSON has no number for them
    }
  }
  return nullptr;
}

// A null pointer from get() means the figure failed and error() says why. A figure that was
// computed as None still gives null, so the two cases stay apart.
Json figure_json(const Figure& figure) {
  if (const Value* v = figure.get()) {
    return value_json(*v);
  }
  return error_json(figure.error());
}

Json json_export(const CharacterReport& r) {
  Json stats = Json::array();
  for (const StatLine& stat : r.stats) {
    Json row = keyed_name(r, stat.key);
    row["value"] = value_json(stat.value);
    row["cp"] = figure_json(stat.cost);
    stats.push_back(std::move(row));
  }
  Json mechas = Json::array();
  for (const MechaReport& m : r.mechas) {
    mechas.push_back(mecha_json(r, m));
  }
  // The member names are what readers of the export rely on. "stats_cp" is summed from the
  // report's own lines, not from the local `stats`, which has already been moved from at that
  // point.
  return Json{{"format", JSON_EXPORT_FORMAT},
              {"format_version", JSON_EXPORT_VERSION},
              {"language", lang_of(r)},
              {"name", r.name},
              {"details", r.details},
              {"equipment_notes", r.equip_notes},
              {"stat_formula", keyed_name(r, r.stat_formula)},
              {"attribute_formula", keyed_name(r, r.attr_formula)},
              {"setting", keyed_name(r, r.setting)},
              {"stats", std::move(stats)},
              {"stats_cp", figure_json(stat_total(r.stats))},
              {"derived", derived_json(r.derived)},
              {"cp", budget_json(r.cp)},
              {"sp", sp_json(r)},
              {"attributes", entries_json(r.attributes, "cp")},
              {"defects", entries_json(r.defects, "cp_refund")},
              {"weapons", weapons_json(r, r.weapons, "cp")},
              {"skills", skills_json(r.skills, false)},
              {"combat_skills", skills_json(r.combat_skills, true)},
              {"mechas", std::move(mechas)},
              {"advancement", advancement_json(r)},
              {"play", play_json(r)},
              {"portrait", portrait_json(r.portrait)}};
}

std::string json_export_text(const CharacterReport& report) {
  // A text that is no valid UTF-8 (never the case for a loaded character) must not stop the export.
  return json_export(report).dump(2, ' ', false, Json::error_handler_t::replace) + '\n';
}

}  // namespace rolk
