/*
 * Reads, lists, writes and applies templates. Reading and applying both fill a scratch
 * CharacterState through from_dict(), so a document that does not fit throws before the caller's
 * character is touched. build_only() strips the personal members and the awards, on reading as
 * well as on writing. apply_preview() runs the real apply_template() on a copy, so the previewed
 * cost follows the same merging rules.
 */
#include "model/character_template.h"

#include <algorithm>

#include "common/files.h"
#include "formula/typed_value.h"
#include "model/advancement.h"
#include "model/character_document.h"
#include "model/mecha_document.h"

namespace rolk {
namespace fs = std::filesystem;
namespace {

// A missing member gives an empty map. A value of another type fails with its path, as in:
// template.name: "fra" must be a string.
LangTexts read_texts(const Json& obj, const char* member) {
  LangTexts texts;
  const Json* texts_obj = doc::object_member(obj, member, "template");
  if (texts_obj == nullptr) {
    return texts;
  }
  for (const auto& [lang, value] : texts_obj->items()) {
    if (!value.is_string()) {
      doc::fail("template." + std::string(member), "\"" + lang + "\" must be a string");
    }
    texts[lang] = value.get<std::string>();
  }
  return texts;
}

Json texts_json(const LangTexts& texts) {
  Json obj = Json::object();
  for (const auto& [lang, text] : texts) {
    obj[lang] = text;
  }
  return obj;
}

// The levels of two entries of one key together, as typed numbers add.
std::string sum_text(const TextVarPtr& a, const TextVarPtr& b) {
  return add(int_value_or(a), int_value_or(b)).text();
}

// On a match only the level carries over. The search runs over `into` afresh for each entry, so a
// key the template lists twice also ends up as one entry: levels 2 and 3 added to an empty list
// give a single entry at 5.
void merge_entries(History& history, LevelledEntries& into, const LevelledEntries& from) {
  for (const LevelledEntryPtr& e : from) {
    const auto same = std::find_if(into.begin(), into.end(),
                                   [&](const LevelledEntryPtr& have) { return have->name == e->name; });
    if (same != into.end()) {
      (*same)->level->set(sum_text((*same)->level, e->level));
    } else {
      history.insert(list_ptr(into), into.size(), e);
    }
  }
}

void add_levels(const OrderedMap<IntVarPtr>& into, const OrderedMap<IntVarPtr>& from) {
  for (const auto& [key, var] : from) {
    const IntVarPtr* have = into.find(key);
    // The key sets can differ, because set_config() changes the configuration but not the skill
    // maps. Keys that `into` lacks are passed over, and a zero level causes no write.
    if (have != nullptr && int_value_or(var).truthy()) {
      (*have)->set(add(int_value_or(*have), int_value_or(var)).text());
    }
  }
}

// What makes a character someone rather than a build: a template leaves these out.
const char* const PERSONAL_MEMBERS[] = {"name", "char_details", "advancement", "portrait"};

// The budget as it was before the awards raised it by `earned`.
void take_out_awards(Json& doc, const char* member, const TextVarPtr& budget, const Value& earned) {
  // With nothing earned the member keeps the form it had in the document. A budget of 120 with 20
  // earned is written as "100".
  if (earned.truthy()) doc[member] = sub(int_value_or(budget), earned).text();
}

// The build of document `doc` (read as `cs`): its personal members left out, its budgets
// without the awards of its log.
Json build_only(const Json& doc, const CharacterState& cs) {
  Json build = doc;
  for (const char* member : PERSONAL_MEMBERS) build.erase(member);
  const Earned awards = earned(cs.advancement);
  take_out_awards(build, "cp_total", cs.cp_total, awards.cp);
  take_out_awards(build, "sp_total", cs.sp_total, awards.sp);
  return build;
}

}  // namespace

std::string lang_text(const LangTexts& texts, const std::string& lang, const std::string& fallback) {
  for (const std::string& code : {lang, std::string("eng")}) {
    if (const auto it = texts.find(code); it != texts.end() && !it->second.empty()) {
      return it->second;
    }
  }
  // The last resort is the first text by language code: with only "fra" and "spa" present, asking
  // for "deu" gives the "fra" one. `fallback` serves only an empty map.
  return texts.empty() ? fallback : texts.begin()->second;
}

CharacterTemplate read_template(const ConfigPtr& cfg, const Json& doc, const fs::path& path) {
  if (!doc.is_object()) {
    throw DocumentError("The document is not a JSON object");
  }
  CharacterTemplate tpl;
  tpl.path = path;
  if (const Json* meta = doc::object_member(doc, "template", "")) {
    tpl.name = read_texts(*meta, "name");
    tpl.desc = read_texts(*meta, "desc");
  }
  auto character = CharacterState::create(cfg, {});
  from_dict(*character, doc);
  tpl.cost = cp_budget(*character).spent;
  // Built from the document as given, not from a fresh to_dict(), so members that build_only()
  // does not touch, "template" among them, are carried along.
  tpl.doc = build_only(doc, *character);
  return tpl;
}

std::vector<CharacterTemplate> list_templates(const ConfigPtr& cfg, const fs::path& folder,
                                              std::vector<std::string>& errors) {
  std::vector<fs::path> files;
  std::error_code ec;
  // The error_code overloads make a missing or unreadable folder end the loop instead of throwing.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() == ".json") {
      files.push_back(it->path());
    }
  }
  // Directory iteration has no specified order, so sorting is what makes the list stable.
  std::sort(files.begin(), files.end());
  std::vector<CharacterTemplate> templates;
  for (const fs::path& file : files) {
    try {
      templates.push_back(read_template(cfg, parse_document(read_text_file(file)), file));
    } catch (const std::exception& e) {
      errors.push_back(file.filename().string() + ": " + e.what());
    }
  }
  return templates;
}

Json template_document(const CharacterState& cs, const LangTexts& name, const LangTexts& desc) {
  Json doc = build_only(to_dict(cs), cs);
  // A starting package starts fresh: what happened at the table stays with the character.
  for (const char* member : {"current_hp", "current_ep", "conditions"}) {
    doc.erase(member);
  }
  for (Json& mecha : doc["mechas"]) {
    mecha.erase("current_hp");
  }
  Json meta = Json::object();
  meta["name"] = texts_json(name);
  meta["desc"] = texts_json(desc);
  doc["template"] = std::move(meta);
  return doc;
}

void apply_template(CharacterState& cs, const Json& doc) {
  // Read into a character of its own first: a template that does not fit changes nothing.
  auto tpl = CharacterState::create(cs.config(), {});
  from_dict(*tpl, doc);
  // A mecha refers weakly to its owner, and the scratch character is gone once this function
  // returns, so each mecha is rebuilt as one of `cs`. This happens before the first change to
  // `cs`, so that a throw here still leaves it untouched.
  std::vector<MechaStatePtr> mechas;
  for (const MechaStatePtr& m : tpl->mechas) {
    const MechaStatePtr mecha = cs.new_mecha();
    from_dict(*mecha, to_dict(*m));
    mechas.push_back(mecha);
  }

  History& history = *cs.history;
  history.break_merge();
  // Everything up to end() forms one step, so a single undo takes the whole template back out.
  history.begin();
  merge_entries(history, cs.attributes, tpl->attributes);
  merge_entries(history, cs.defects, tpl->defects);
  for (const WeaponRecordPtr& w : tpl->weapons) {
    history.insert(list_ptr(cs.weapons), cs.weapons.size(), w);
  }
  add_levels(cs.skill_levels, tpl->skill_levels);
  add_levels(cs.combat_levels, tpl->combat_levels);
  for (const MechaStatePtr& m : mechas) {
    history.insert(list_ptr(cs.mechas), cs.mechas.size(), m);
  }
  history.end();
  // The watches sit on variables, not on lists, so inserted entries need this explicit report.
  cs.on_var();
}

CostChange apply_preview(const CharacterState& cs, const Json& doc) {
  CostChange change;
  change.before = cp_budget(cs).spent;
  // The copy has its own history and no notification, so trying the template on it leaves `cs` and
  // its tab alone. A template that does not fit throws here too.
  auto copy = CharacterState::create(cs.config(), {});
  from_dict(*copy, to_dict(cs));
  apply_template(*copy, doc);
  change.after = cp_budget(*copy).spent;
  return change;
}

}  // namespace rolk
