#pragma once
// The installed language files and the choice of the language to start in.
#include <toml++/toml.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace rolk {

struct LangEntry {
  std::string code;
  std::string label;
  std::filesystem::path path;
  bool is_default = false;
};

// Files named "rolk2nd_config_<code>.toml" in `folder`, sorted by path (code-point order).
// A name with a further underscore in the code is skipped: its code would name another file.
std::vector<std::filesystem::path> language_files(const std::filesystem::path& folder);
// Every name of that form in `folder`, whatever it stands for (a folder, a named pipe, a broken
// link too): what start-up lists, so that one that cannot be read is named.
std::vector<std::filesystem::path> language_file_names(const std::filesystem::path& folder);
// The shipped language files (in the shipped-files folder).
std::vector<std::filesystem::path> bundled_tomls();
// The language list of the installed files; unreadable or unparsable files are left out.
std::vector<LangEntry> available_langs();
std::vector<LangEntry> available_langs(const std::filesystem::path& folder);

// The language list. Only what the list needs is read: each file's [lang] table, parsed on its
// own when the file states it as a table of its own; a file is parsed whole when it is chosen.
// (A file whose [lang] table cannot be cut out this way is parsed whole here, as before.)
struct ScannedLangs {
  std::vector<LangEntry> langs;
  // Why each language file that is not listed could not be read, naming the file (and the
  // line where there is one).
  std::vector<std::string> faults;
  // The entry of a language code, or nullptr when no file of that code is listed.
  const LangEntry* entry_of(const std::string& code) const;
};
ScannedLangs scan_langs(const std::filesystem::path& folder);

// The line saying why the language file `path` could not be used, from the reader's `message`:
// the message itself when it names the file, else the file's name before it.
std::string language_fault(const std::filesystem::path& path, const std::string& message);

// Installation is needed when the configuration folder is missing or holds no language file
// (nor anything else by such a name: that is not replaced, but said to be unreadable).
bool installation_needed();

struct StartupChoice {
  std::string code;
  std::optional<std::string> warning;  // the text of a box about the default marking
  std::string warning_title;           // and its title
};
StartupChoice choose_startup_language(const std::vector<LangEntry>& langs);

// The list built once at start-up, read by the language drop-down.
const std::vector<LangEntry>& LANGS();
void set_LANGS(std::vector<LangEntry> langs);

}  // namespace rolk
