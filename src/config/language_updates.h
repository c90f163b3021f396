#pragma once
// Bringing installed language files up to the versions this program ships. A copy the user never
// edited is replaced (keeping its `default` marking); an edited one is only offered a
// replacement, and a version the user turned down is not offered again.
#include <filesystem>
#include <string>
#include <vector>

namespace rolk {

// An edited installed file for which a newer shipped version exists.
struct LanguageUpdate {
  std::filesystem::path shipped;
  std::filesystem::path installed;
  std::string shipped_hash;
};

struct UpdateCheck {
  std::vector<std::string> updated;    // file names replaced by their shipped version
  std::vector<LanguageUpdate> to_ask;  // edited by the user: ask before replacing
};

// Compares every shipped language file with its installed copy (a language the user did not
// install stays uninstalled), replaces the unedited ones and lists the edited ones. A shipped
// file that does not load never replaces anything. Files that cannot be read are left alone.
UpdateCheck update_languages(const std::filesystem::path& bundle, const std::filesystem::path& config_dir);

// Where replacing the edited copy today keeps it: "<file>.bak-<date>", a number added when that
// name is taken ("<file>.bak-<date>-2").
std::filesystem::path backup_path(const LanguageUpdate& update, const std::string& date);
// Replaces an edited copy with the shipped version, its default marking kept; the edited copy is
// kept beside it at backup_path(). Returns the backup's path. Throws FileError.
std::filesystem::path replace_with_shipped(const LanguageUpdate& update, const std::string& date);
// Keeps the edited copy and remembers not to offer this shipped version again.
void keep_installed(const LanguageUpdate& update);

// Notes in the manifest that `text` was just written as the installed file `file_name`.
void record_installed(const std::filesystem::path& config_dir, const std::string& file_name,
                      const std::string& text);

}  // namespace rolk
