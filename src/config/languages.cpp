/*
 * Finds language files by name, reads the little the language list needs from each, and picks the
 * language to start in. scan_langs takes the sorted names, cuts the [lang] table out of each file
 * and turns it into either a LangEntry or a fault line. choose_startup_language then works on that
 * list alone and depends on its order, since the first entry wins a tie. The list handed to
 * set_LANGS is kept in one static vector that LANGS reads, without any locking.
 */
#include "config/languages.h"

#include <algorithm>

#include "common/files.h"
#include "common/unicode.h"
#include "config/config_loader.h"
#include "config/folders.h"

namespace rolk {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kPrefix = "rolk2nd_config_";
constexpr std::string_view kSuffix = ".toml";

// The code between prefix and suffix, or nothing when the name does not fit. The size test comes
// first so that the code is never empty: prefix and suffix take 15 + 5 characters, so
// "rolk2nd_config_eng.toml" with 23 gives substr(15, 3) = "eng", while "rolk2nd_config_.toml" with
// 20 is refused.
std::optional<std::string> code_of(const std::string& filename) {
  if (filename.size() <= kPrefix.size() + kSuffix.size() || !filename.starts_with(kPrefix) ||
      !filename.ends_with(kSuffix))
    return std::nullopt;
  std::string code = filename.substr(kPrefix.size(), filename.size() - kPrefix.size() - kSuffix.size());
  // Other code takes the part after the last underscore as the code, so "pt_br" would be read
  // there as "br".
  if (code.find('_') != std::string::npos) return std::nullopt;
  return code;
}

// Truth as the file states it: true, a non-zero number, a non-empty text, array or table.
bool truth_of(const toml::node* node) {
  if (node == nullptr) return false;
  if (const auto* b = node->as_boolean()) return b->get();
  if (const auto* i = node->as_integer()) return i->get() != 0;
  if (const auto* f = node->as_floating_point()) return f->get() != 0.0;
  // The text "false" is not empty and therefore counts as true.
  if (const auto* s = node->as_string()) return !s->get().empty();
  if (const auto* a = node->as_array()) return !a->empty();
  if (const auto* t = node->as_table()) return !t->empty();
  return true;  // dates and times
}

std::string entries_text(const std::vector<const LangEntry*>& entries) {
  std::string out;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i > 0) out += ", ";
    out += entries[i]->label + " (" + entries[i]->code + ")";
  }
  return out;
}

// The text of the file's "[lang]" table: from its header line to the next table header. Nothing
// when the file has no such header line, or an array of tables or a table could start inside a
// multi-line string there; the caller then parses the whole file.
std::optional<std::string> lang_table_text(const std::string& file) {
  // Offset of the "[lang]" line, npos until it is found. For "a = 1", "[lang]", label = "X" and
  // "[ui]" on four lines, start is 6 and the cut ends at 25, just before "[ui]".
  std::size_t start = std::string::npos;
  for (std::size_t at = 0; at < file.size();) {
    std::size_t end = file.find('\n', at);
    if (end == std::string::npos) end = file.size();
    std::string_view line(file.data() + at, end - at);
    // Trailing blanks and the \r of Windows line ends would make the exact comparison with
    // "[lang]" fail. A header followed by a comment still does not match, and such a file is
    // parsed whole.
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
      line.remove_suffix(1);
    if (start == std::string::npos) {
      if (line == "[lang]") start = at;
    } else {
      if (line.find("\"\"\"") != std::string_view::npos || line.find("\'\'\'") != std::string_view::npos)
        return std::nullopt;
      // A line inside a multi-line array can also begin with "[". The cut then ends too early,
      // fails to parse, and lang_part falls back to the whole file.
      if (line.starts_with("[")) return file.substr(start, at - start);
    }
    at = end + 1;
  }
  if (start == std::string::npos) return std::nullopt;
  return file.substr(start);
}

// The file's [lang] table alone when it can be cut out and parsed, else the whole file's
// parse (which throws for a file that is no TOML).
toml::table lang_part(const fs::path& path) {
  const std::string text = read_file(path);
  // When the cut parses, the rest of the file is not looked at, so a file with a syntax error
  // further down is still listed.
  if (const auto part = lang_table_text(text)) {
    try {
      return parse_toml_text(*part, path);
    } catch (const std::exception&) {
      // Parsed whole below, to tell a broken file from an odd cut.
    }
  }
  // Parsing the whole text also makes any position in the error count from the start of the file,
  // not from the cut.
  return parse_toml_text(text, path);
}

// A function-local static is built on first use, so the list exists whenever it is first asked
// for.
std::vector<LangEntry>& langs_slot() {
  static std::vector<LangEntry> langs;
  return langs;
}

std::vector<fs::path> named_like_language_files(const fs::path& folder, bool regular_only) {
  std::vector<fs::path> files;
  std::error_code ec;
  // A missing or unreadable folder sets ec and gives an empty list instead of an exception;
  // installation_needed relies on that for a missing configuration folder.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const auto name = it->path().filename().string();
    if (code_of(name) && (!regular_only || it->is_regular_file(ec))) files.push_back(it->path());
  }
  // Directory iteration has no fixed order. Sorting keeps the list, and with it the language
  // chosen among several defaults, the same from one start to the next.
  std::sort(files.begin(), files.end(),
            [](const fs::path& a, const fs::path& b) { return a.string() < b.string(); });
  return files;
}

}  // namespace

std::vector<fs::path> language_files(const fs::path& folder) {
  return named_like_language_files(folder, true);
}

std::vector<fs::path> language_file_names(const fs::path& folder) {
  return named_like_language_files(folder, false);
}

std::string language_fault(const fs::path& path, const std::string& message) {
  const std::string name = path.filename().string();
  return message.find(name) != std::string::npos ? message : name + ": " + message;
}

std::vector<fs::path> bundled_tomls() { return language_files(bundle_dir()); }

std::vector<LangEntry> available_langs() { return available_langs(CONFIG_DIR()); }

std::vector<LangEntry> available_langs(const fs::path& folder) { return scan_langs(folder).langs; }

// The pointer leads into `langs`: it ends with this object and may dangle once the vector is
// changed.
const LangEntry* ScannedLangs::entry_of(const std::string& code) const {
  for (const auto& lang : langs)
    if (lang.code == code) return &lang;
  return nullptr;
}

ScannedLangs scan_langs(const fs::path& folder) {
  ScannedLangs scanned;
  for (const auto& path : language_file_names(folder)) {
    // Dereferencing is sound because language_file_names returns just the names for which code_of
    // gave a value.
    const std::string code = *code_of(path.filename().string());
    toml::table doc;
    try {
      doc = lang_part(path);
    } catch (const std::exception& e) {
      scanned.faults.push_back(language_fault(path, e.what()));
      continue;
    }
    // A file without a [lang] table is still listed, under its upper-case code ("eng" as "ENG")
    // and not as default. A `lang` of another type is a fault.
    const toml::node* lang = doc.get("lang");
    if (lang != nullptr && !lang->is_table()) {
      scanned.faults.push_back(language_fault(path, "lang must be a table"));
      continue;
    }
    LangEntry entry{code, to_upper(code), path, false};
    if (lang != nullptr) {
      const auto& tbl = *lang->as_table();
      if (const auto* label = tbl.get("label"); label && label->is_string())
        entry.label = label->as_string()->get();
      entry.is_default = truth_of(tbl.get("default"));
    }
    scanned.langs.push_back(std::move(entry));
  }
  return scanned;
}

bool installation_needed() { return language_file_names(CONFIG_DIR()).empty(); }

// Exactly one default gives its code and no warning; none or several give a code plus a warning to
// show. With "deu" and "eng" both marked, "deu" is used because it sorts first. The result holds
// copies of the strings, so it may outlive `langs`.
StartupChoice choose_startup_language(const std::vector<LangEntry>& langs) {
  std::vector<const LangEntry*> defaults;
  for (const auto& lang : langs)
    if (lang.is_default) defaults.push_back(&lang);
  if (defaults.size() == 1) return {defaults.front()->code, std::nullopt, {}};
  if (defaults.size() > 1) {
    return {defaults.front()->code,
            "Multiple language files are marked as default:\n\n  " + entries_text(defaults) + "\n\n'" +
                defaults.front()->label + "' was used.\nPlease set  default = true  in only one TOML file.",
            "Multiple default languages"};
  }
  std::vector<const LangEntry*> all;
  all.reserve(langs.size());
  for (const auto& lang : langs) all.push_back(&lang);
  // An empty list still yields a code, "eng", so the caller must not assume that an entry for the
  // returned code exists.
  const std::string code = langs.empty() ? "eng" : langs.front().code;
  const std::string label = langs.empty() ? "English" : langs.front().label;
  return {code,
          "No language file is marked as default.\n\nAvailable languages:  " + entries_text(all) + "\n\n'" +
              label + "' was used as fallback.\nPlease set  default = true  in one of your TOML files.",
          "No default language"};
}

const std::vector<LangEntry>& LANGS() { return langs_slot(); }
// References from LANGS() stay valid and see the new list, but pointers and iterators to its
// former entries do not survive the call.
void set_LANGS(std::vector<LangEntry> langs) { langs_slot() = std::move(langs); }

}  // namespace rolk
