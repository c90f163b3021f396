/*
 * Packs a campaign into one JSON object and makes a campaign folder from such an object. Packing
 * takes the house rules from the Campaign in memory but reads the templates from disk during the
 * call. Unpacking goes in two stages: it reads and checks the members it uses first, then creates
 * the folder and writes the files, so a bundle that fails a check leaves the disk untouched.
 */
#include "model/campaign_bundle.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <vector>

#include "common/files.h"
#include "config/house_rules.h"

namespace rolk {
namespace fs = std::filesystem;
namespace {

constexpr const char* kFormat = "rolk2nd_campaign";

struct NamedText {
  std::string file;
  std::string text;
};

Json files_json(const std::vector<NamedText>& files) {
  Json arr = Json::array();
  for (const NamedText& f : files) arr.push_back(Json{{"file", f.file}, {"text", f.text}});
  return arr;
}

// A plain file name of the kind the folder holds: no folder part, not hidden.
bool plain_name(const std::string& name, const char* suffix) {
  // Refuses both kinds of slash on every platform. "a.json" passes; "../a.json" fails on its
  // leading dot and "sub/a.json" on the slash.
  return !name.empty() && name.front() != '.' && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos && name.ends_with(suffix) &&
         name.size() > std::string(suffix).size();
}

std::vector<NamedText> read_files(const Json& bundle, const char* member, bool house_rules) {
  std::vector<NamedText> files;
  // A null result gives an empty list, not an error.
  const Json* arr = doc::array_member(bundle, member, "");
  if (arr == nullptr) return files;
  for (std::size_t i = 0; i < arr->size(); ++i) {
    const std::string where = doc::element(member, i);
    const Json& entry = (*arr)[i];
    if (!entry.is_object()) doc::fail(where, "must be an object");
    const auto file = doc::text_member(entry, "file", where);
    const auto text = entry.find("text");
    // Relies on doc::fail not returning, since `file` and `text` are dereferenced below.
    if (!file || text == entry.end() || !text->is_string()) doc::fail(where, "needs \"file\" and \"text\"");
    const bool fits = house_rules ? is_house_rule_file_name(*file) && plain_name(*file, ".toml")
                                  : plain_name(*file, ".json");
    if (!fits) doc::fail(where, "'" + *file + "' is no name for a file of the campaign");
    files.push_back({*file, text->get<std::string>()});
  }
  return files;
}

}  // namespace

Json campaign_bundle(const Campaign& campaign) {
  std::vector<NamedText> rules;
  for (const HouseRuleText& file : campaign.house_rules()) rules.push_back({file.file_name, file.text});
  std::vector<NamedText> templates;
  std::error_code ec;
  std::vector<fs::path> paths;
  // An error from the iterator, such as a folder that does not exist, ends the listing without
  // throwing; the paths gathered so far are still packed.
  for (fs::directory_iterator it(campaign.templates_dir(), ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".json" && it->is_regular_file(ec)) paths.push_back(it->path());
  // Directory order is unspecified; sorting keeps the template order the same from one packing to
  // the next.
  std::sort(paths.begin(), paths.end());
  templates.reserve(paths.size());
  for (const fs::path& path : paths) templates.push_back({path.filename().string(), read_text_file(path)});
  Json bundle = Json::object();
  bundle[kFormat] = 1;
  bundle["name"] = campaign.name;
  bundle["description"] = campaign.description;
  bundle["id"] = campaign.id;
  bundle["house_rules"] = files_json(rules);
  bundle["templates"] = files_json(templates);
  return bundle;
}

Campaign unpack_campaign_bundle(const Json& bundle, const fs::path& folder) {
  // The object test must come first, as the member is looked up only in an object.
  if (!bundle.is_object() || doc::whole_member(bundle, kFormat, "") != 1)
    throw DocumentError("The file is not a campaign written by this program");
  // Without a name, the last part of the folder path serves: "games/Brass" gives "Brass".
  const std::string name = doc::text_member(bundle, "name", "").value_or(folder.filename().string());
  const std::string description = doc::text_member(bundle, "description", "").value_or("");
  const std::string id = doc::text_member(bundle, "id", "").value_or("");
  const std::vector<NamedText> rules = read_files(bundle, "house_rules", true);
  const std::vector<NamedText> templates = read_files(bundle, "templates", false);
  // Must precede the writes: it throws when the folder already is a campaign, so that campaign's
  // files are not overwritten.
  const Campaign campaign = create_campaign(folder, name, description, id);
  for (const NamedText& f : rules) write_file_atomic(campaign.config_dir() / f.file, f.text);
  for (const NamedText& f : templates) write_file_atomic(campaign.templates_dir() / f.file, f.text);
  // Read afresh because `campaign` was built before the house rules were written.
  return read_campaign(folder);
}

}  // namespace rolk
