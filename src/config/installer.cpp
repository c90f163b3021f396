/*
 * Puts the shipped language files, the starter arsenal and the templates in place on disk.
 * install_languages copies and re-marks the ticked files, has each one noted in the install
 * manifest, creates the data folders and ends with install_templates, which can also be called by
 * itself. The manifest on disk is the state they share: it is read, extended and written back at
 * each step, so a copy of it must not be held across those calls. A failure to create or copy
 * throws FileError and leaves the earlier steps done.
 */
#include "config/installer.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include "common/files.h"
#include "common/unicode.h"
#include "config/config_loader.h"
#include "config/default_line.h"
#include "config/folders.h"
#include "config/install_manifest.h"
#include "config/language_updates.h"

namespace rolk {
namespace fs = std::filesystem;
namespace {

const char* kStarterArsenal = "ROLK2nd_Native_Arsenal.json";

void create_folder(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec)
    throw FileError(FileError::Kind::Other,
                    "Cannot create folder '" + folder.string() + "': " + ec.message());
}

void copy_shipped(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
  if (ec)
    throw FileError(FileError::Kind::Other,
                    "Cannot copy '" + from.string() + "' to '" + to.string() + "': " + ec.message());
}

}  // namespace

std::string bundled_row_label(const fs::path& file) {
  try {
    const toml::table doc = parse_toml_file(file);
    if (const auto* label = doc.at_path("lang.label").as_string()) return label->get();
    const std::string stem = file.stem().string();
    // Without an underscore, rfind gives npos and npos + 1 wraps to 0, so the whole base name is
    // used.
    return to_upper(stem.substr(stem.rfind('_') + 1));
  } catch (const std::exception&) {
    return file.stem().string();
  }
}

// With ticks {true, false, true} and default 0, unticking row 0 gives 2. Row `unticked` is passed
// over by index, so its tick may be cleared before or after the call. When no other row is ticked,
// the default stays on the unticked row.
int default_after_untick(const std::vector<bool>& ticked, int unticked, int current_default) {
  if (current_default != unticked) return current_default;
  for (std::size_t i = 0; i < ticked.size(); ++i)
    if (static_cast<int>(i) != unticked && ticked[i]) return static_cast<int>(i);
  return current_default;
}

void install_languages(const std::vector<fs::path>& files, const std::vector<bool>& ticked, int default_row) {
  create_folder(CONFIG_DIR());
  for (std::size_t i = 0; i < files.size() && i < ticked.size(); ++i) {
    if (!ticked[i]) continue;
    const fs::path copy = CONFIG_DIR() / files[i].filename();
    copy_shipped(files[i], copy);
    // When `default_row` is not a ticked row, every copy is rewritten with false.
    const std::string text = rewrite_default(read_text_file(copy), static_cast<int>(i) == default_row);
    write_file_atomic(copy, text);
    record_installed(CONFIG_DIR(), copy.filename().string(), text);
  }
  for (const auto& folder : {CHARS_DIR(), ARSENAL_DIR(), MECHA_DIR()}) create_folder(folder);
  const fs::path arsenal = bundle_dir() / kStarterArsenal;
  std::error_code ec;
  if (fs::exists(arsenal, ec) && !fs::exists(ARSENAL_DIR() / kStarterArsenal, ec))
    copy_shipped(arsenal, ARSENAL_DIR() / kStarterArsenal);
  // Must follow the loop: it reads the manifest afresh and so keeps the entries record_installed
  // has just written.
  install_templates();
}

bool install_templates() {
  const fs::path shipped = bundle_dir() / "templates";
  std::error_code ec;
  if (!fs::is_directory(shipped, ec)) return false;
  std::vector<fs::path> files;
  for (fs::directory_iterator it(shipped, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".json") files.push_back(it->path());
  // Every template delivered is noted in the install manifest, so a later release adds its new
  // ones to a folder that exists and never brings back one the user removed.
  InstallManifest manifest = read_manifest(CONFIG_DIR());
  const auto key_of = [](const fs::path& file) { return "ROLK2nd Templates/" + file.filename().string(); };
  bool filled = false;
  if (!fs::exists(TEMPLATES_DIR(), ec)) {
    // Filled in a folder of its own first: an interrupted copy leaves no half-filled folder that
    // would never be filled again.
    const fs::path partial = TEMPLATES_DIR().string() + ".partial";
    // Clears what an interrupted run left, or its files would be carried along by the rename.
    fs::remove_all(partial, ec);
    create_folder(partial);
    for (const fs::path& file : files) copy_shipped(file, partial / file.filename());
    fs::rename(partial, TEMPLATES_DIR(), ec);
    if (ec)
      throw FileError(FileError::Kind::Other,
                      "Cannot create folder '" + TEMPLATES_DIR().string() + "': " + ec.message());
    filled = true;
  } else {
    // A file of that name is the user's own, or one delivered before the manifest noted templates.
    for (const fs::path& file : files) {
      if (manifest.count(key_of(file)) != 0 || fs::exists(TEMPLATES_DIR() / file.filename(), ec)) continue;
      copy_shipped(file, TEMPLATES_DIR() / file.filename());
      filled = true;
    }
  }
  bool noted = false;
  // emplace stands left of || so that it runs for each file, and it leaves an existing entry and
  // its hashes alone. Files skipped above are noted too.
  for (const fs::path& file : files) noted = manifest.emplace(key_of(file), ManifestEntry{}).second || noted;
  if (noted) {
    create_folder(CONFIG_DIR());
    write_manifest(CONFIG_DIR(), manifest);
  }
  return filled;
}

}  // namespace rolk
