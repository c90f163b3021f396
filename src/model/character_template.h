#pragma once
// Templates: ready-made starting packages. A template is a character document with one more
// optional member, "template": {"name": {"eng": ..., "fra": ...}, "desc": {...}}, naming it in
// each language. A new character can start from one, or its entries can be added to a
// character already made.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "model/character_report.h"
#include "model/character_state.h"
#include "model/document.h"

namespace rolk {

// Texts by language code ("eng", "fra").
using LangTexts = std::map<std::string, std::string, std::less<>>;

struct CharacterTemplate {
  std::filesystem::path path;
  LangTexts name;
  LangTexts desc;
  Json doc;     // the character document, the "template" member included
  Figure cost;  // the CP its character spends
};

// The text for `lang`, else the English one, else any; `fallback` when there is none.
std::string lang_text(const LangTexts& texts, const std::string& lang, const std::string& fallback = {});

// Reads a template document; throws DocumentError naming what does not fit (its character part
// is checked as a character document is), its cost under `cfg`.
CharacterTemplate read_template(const ConfigPtr& cfg, const Json& doc,
                                const std::filesystem::path& path = {});

// The template files of a folder (*.json), by file name. A file that cannot be read is left out
// and its error appended to `errors` ("file: message").
std::vector<CharacterTemplate> list_templates(const ConfigPtr& cfg, const std::filesystem::path& folder,
                                              std::vector<std::string>& errors);

// The character as a template named and described in the given languages.
Json template_document(const CharacterState& cs, const LangTexts& name, const LangTexts& desc);

// Adds the template's entries to the character in one step of its history: attributes and
// defects already present (by key) gain the template's levels, others are appended, as are the
// weapons and mecha; skill levels are added. Names, stats and budgets stay the character's.
// Throws DocumentError, leaving the character untouched, when the template does not fit.
void apply_template(CharacterState& cs, const Json& doc);

// The CP the character spends now and would spend with the template applied.
struct CostChange {
  Figure before;
  Figure after;
};
CostChange apply_preview(const CharacterState& cs, const Json& doc);

}  // namespace rolk
