#include "config/installer.h"

#include <cerrno>
#include <cstring>
#include <regex>
#include <system_error>

#include "common/files.h"
#include "common/unicode.h"
#include "config/config_loader.h"
#include "config/folders.h"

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
    return to_upper(stem.substr(stem.rfind('_') + 1));
  } catch (const std::exception&) {
    return file.stem().string();
  }
}

std::string rewrite_default(std::string text, bool value) {
  const std::string word = value ? "true" : "false";
  std::string normalised;
  normalised.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) normalised += text[i];
  text = std::move(normalised);

  // Lines that start with `default`, blanks, `=`: the value is the first run of non-blanks.
  static const std::regex default_line(R"(^(default[ \t]*=[ \t]*)[^ \t\n]+)", std::regex::multiline);
  static const std::regex default_start(R"(^default[ \t]*=)", std::regex::multiline);
  if (std::regex_search(text, default_start)) return std::regex_replace(text, default_line, "$1" + word);

  static const std::regex label(R"(label[ \t]*=[ \t]*"[^"]*")");
  std::smatch match;
  if (!std::regex_search(text, match, label)) return text;
  const auto end = static_cast<std::size_t>(match.position(0) + match.length(0));
  return text.insert(end, "\ndefault = " + word);
}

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
    write_file_atomic(copy, rewrite_default(read_text_file(copy), static_cast<int>(i) == default_row));
  }
  for (const auto& folder : {CHARS_DIR(), ARSENAL_DIR(), MECHA_DIR()}) create_folder(folder);
  const fs::path arsenal = bundle_dir() / kStarterArsenal;
  std::error_code ec;
  if (fs::exists(arsenal, ec) && !fs::exists(ARSENAL_DIR() / kStarterArsenal, ec))
    copy_shipped(arsenal, ARSENAL_DIR() / kStarterArsenal);
}

}  // namespace rolk
