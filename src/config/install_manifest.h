#pragma once
// What installation wrote into the configuration folder, so a later version of the program can
// tell a language file the user edited from one it may replace with its own newer version.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace rolk {

// FNV-1a, 64 bits. It only has to notice edits, not resist someone forging them, and it needs
// no library beyond the standard one.
std::uint64_t fnv1a64(std::string_view bytes);
// The hash (16 hex digits) of a language file's rules and texts. The `default` marking and the
// line ends are left out: installation rewrites the one, and an editor may change the other.
std::string rules_hash(std::string_view text);

struct ManifestEntry {
  std::string installed;  // rules_hash of the file as the program last wrote it
  std::string shipped;    // rules_hash of the newest shipped version the user took or turned down
};
// File name -> entry.
using InstallManifest = std::map<std::string, ManifestEntry>;

inline constexpr const char* MANIFEST_FILE_NAME = "rolk2nd_install_manifest.toml";

// The manifest of a configuration folder; empty when there is none or it cannot be read (then
// every file counts as installed before manifests existed).
InstallManifest read_manifest(const std::filesystem::path& config_dir);
// The same from the manifest's text.
InstallManifest parse_manifest(std::string_view text);
// Writes it atomically. Throws FileError.
void write_manifest(const std::filesystem::path& config_dir, const InstallManifest& manifest);

// True when `hash` is the rules_hash of a version of `file_name` that an earlier version of the
// program shipped (so a copy with that hash was never edited).
bool is_earlier_shipped_version(const std::string& file_name, const std::string& hash);

}  // namespace rolk
