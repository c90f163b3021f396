#include "config/language_updates.h"

#include <toml++/toml.h>

#include "common/files.h"
#include "config/config_loader.h"
#include "config/default_line.h"
#include "config/install_manifest.h"
#include "config/languages.h"
#include "config/toml_nesting.h"

namespace rolk {
namespace fs = std::filesystem;
namespace {

// Whether the installed text marks its language as the start-up one; the shipped version that
// replaces it keeps that.
bool marked_default(const std::string& text) {
  try {
    return toml_nesting_fault_line(text) == 0 && toml::parse(text)["lang"]["default"].value_or(false);
  } catch (const std::exception&) {
    return false;
  }
}

// A shipped file that does not load (a packaging fault) must never replace a working copy.
bool loads(const std::string& text, const fs::path& file) {
  try {
    const std::string stem = file.stem().string();
    build_base_config(parse_toml_text(text, file), stem.substr(stem.rfind('_') + 1),
                      file.filename().string());
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void write_new_version(const LanguageUpdate& update, const std::string& installed_text,
                       InstallManifest& manifest) {
  const std::string shipped_text = read_text_file(update.shipped);
  write_file_atomic(update.installed, rewrite_default(shipped_text, marked_default(installed_text)));
  manifest[update.installed.filename().string()] = {update.shipped_hash, update.shipped_hash};
}

}  // namespace

UpdateCheck update_languages(const fs::path& bundle, const fs::path& config_dir) {
  UpdateCheck check;
  InstallManifest manifest = read_manifest(config_dir);
  bool manifest_changed = false;
  for (const fs::path& shipped : language_files(bundle)) {
    const std::string name = shipped.filename().string();
    const fs::path installed = config_dir / name;
    std::error_code ec;
    if (!fs::is_regular_file(installed, ec)) continue;
    std::string shipped_text, installed_text;
    try {
      shipped_text = read_text_file(shipped);
      installed_text = read_text_file(installed);
    } catch (const FileError&) {
      continue;
    }
    const std::string shipped_hash = rules_hash(shipped_text);
    // Most starts find the shipped copy installed unchanged: one hash does for both.
    const std::string installed_hash =
        installed_text == shipped_text ? shipped_hash : rules_hash(installed_text);
    const auto entry = manifest.find(name);
    if (shipped_hash == installed_hash) {
      if (entry == manifest.end() || entry->second.installed != installed_hash ||
          entry->second.shipped != shipped_hash) {
        manifest[name] = {installed_hash, shipped_hash};
        manifest_changed = true;
      }
      continue;
    }
    // Nothing new since the user last took or turned down a version.
    if (entry != manifest.end() && entry->second.shipped == shipped_hash) continue;
    const bool unedited = entry != manifest.end() ? entry->second.installed == installed_hash
                                                  : is_earlier_shipped_version(name, installed_hash);
    if (!loads(shipped_text, shipped)) continue;
    const LanguageUpdate update{shipped, installed, shipped_hash};
    if (!unedited) {
      check.to_ask.push_back(update);
      continue;
    }
    try {
      write_new_version(update, installed_text, manifest);
      manifest_changed = true;
      check.updated.push_back(name);
    } catch (const FileError&) {
      // A folder that cannot be written: the old copy stays, and the next start tries again.
    }
  }
  if (manifest_changed) {
    try {
      write_manifest(config_dir, manifest);
    } catch (const FileError&) {
      // Without a manifest the same files are compared again next time; nothing is lost.
    }
  }
  return check;
}

fs::path replace_with_shipped(const LanguageUpdate& update, const std::string& date) {
  const std::string installed_text = read_text_file(update.installed);
  const std::string base = update.installed.string() + ".bak-" + date;
  fs::path backup = base;
  std::error_code ec;
  for (int n = 2; fs::exists(backup, ec); ++n) backup = base + "-" + std::to_string(n);
  write_file_atomic(backup, installed_text);
  const fs::path config_dir = update.installed.parent_path();
  InstallManifest manifest = read_manifest(config_dir);
  write_new_version(update, installed_text, manifest);
  write_manifest(config_dir, manifest);
  return backup;
}

void keep_installed(const LanguageUpdate& update) {
  const fs::path config_dir = update.installed.parent_path();
  InstallManifest manifest = read_manifest(config_dir);
  manifest[update.installed.filename().string()].shipped = update.shipped_hash;
  write_manifest(config_dir, manifest);
}

void record_installed(const fs::path& config_dir, const std::string& file_name, const std::string& text) {
  InstallManifest manifest = read_manifest(config_dir);
  const std::string hash = rules_hash(text);
  manifest[file_name] = {hash, hash};
  write_manifest(config_dir, manifest);
}

}  // namespace rolk
