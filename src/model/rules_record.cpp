/*
 * Turns a RulesOrigin into JSON and back, both functions using the same member names. Writing
 * checks nothing; reading checks the type of each value and hands doc::fail the path of the place
 * at fault. An absent text is read as empty, which is how a campaign pair the writer left out
 * comes back.
 */
#include "model/rules_record.h"

#include <string>

#include "config/house_rules.h"

namespace rolk {

Json rules_to_json(const RulesOrigin& rules) {
  Json obj = Json::object();
  // The id decides: a campaign name without an id is not written.
  if (!rules.campaign_id.empty()) {
    obj["campaign"] = rules.campaign_name;
    obj["campaign_id"] = rules.campaign_id;
  }
  obj["language"] = rules.language;
  obj["language_version"] = rules.language_version;
  Json files = Json::array();
  for (const HouseRuleText& file : rules.house_rules) {
    files.push_back(Json{{"file", file.file_name}, {"text", file.text}});
  }
  obj["house_rules"] = std::move(files);
  return obj;
}

// Nothing means the member itself is absent; an empty object gives a RulesOrigin with empty texts
// and no files.
std::optional<RulesOrigin> read_rules(const Json& data, const char* member) {
  const Json* obj = doc::object_member(data, member, "");
  if (obj == nullptr) {
    return std::nullopt;
  }
  RulesOrigin rules;
  auto text = [&](const char* name, const Json& in, const std::string& where) {
    const auto it = in.find(name);
    if (it == in.end()) return std::string();
    if (!it->is_string()) doc::fail(where, std::string(name) + " must be a string");
    return it->get<std::string>();
  };
  rules.campaign_name = text("campaign", *obj, member);
  rules.campaign_id = text("campaign_id", *obj, member);
  rules.language = text("language", *obj, member);
  rules.language_version = text("language_version", *obj, member);
  const std::string files_where = doc::inside(member, "house_rules");
  if (const Json* files = doc::array_member(*obj, "house_rules", member)) {
    for (std::size_t i = 0; i < files->size(); ++i) {
      const std::string where = doc::element(files_where, i);
      const Json& file = (*files)[i];
      if (!file.is_object()) doc::fail(where, "must be an object");
      // Braces evaluate left to right, so a bad `file` is reported before a bad `text`.
      HouseRuleText entry{text("file", file, where), text("text", file, where)};
      // The name becomes a file name when the rules are installed: only a plain house-rule name.
      if (!is_house_rule_file_name(entry.file_name) || entry.file_name.find('/') != std::string::npos)
        doc::fail(where, "file must be named rolk2nd_house_<name>.toml");
      rules.house_rules.push_back(std::move(entry));
    }
  }
  return rules;
}

}  // namespace rolk
