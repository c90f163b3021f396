#pragma once
// A temporary executable folder with installed language files, for tests of windows.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/files.h"
#include "config/config.h"
#include "config/config_loader.h"
#include "config/folders.h"
#include "config/languages.h"
#include "config/toml_reading.h"

namespace rolk::test {

inline std::string fixture(const std::string& relative) {
  return read_file(std::filesystem::path(ROLK_FIXTURES_DIR) / relative);
}

inline std::string with_replaced(std::string text, const std::string& from, const std::string& to) {
  const auto pos = text.find(from);
  if (pos == std::string::npos) throw std::logic_error("fixture lacks: " + from);
  return text.replace(pos, from.size(), to);
}

// The keys of the attributes a house-rule file holds, in its order.
inline std::vector<std::string> house_attribute_keys(const std::filesystem::path& file) {
  std::vector<std::string> keys;
  const toml::table doc = parse_toml_file(file);
  if (const toml::array* entries = doc["attributes"].as_array())
    for (const toml::node& entry : *entries)
      keys.push_back((*entry.as_table())["key"].value_or(std::string()));
  return keys;
}

// Points the program's folders at a fresh folder and restores everything afterwards.
class TempInstall {
 public:
  TempInstall() {
    static int counter = 0;
    dir_ = std::filesystem::temp_directory_path() /
           ("rolk_ui_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
    std::filesystem::create_directories(dir_);
    previous_dir_ = exe_dir();
    previous_config_ = config();
    previous_langs_ = LANGS();
    set_exe_dir(dir_);
  }
  ~TempInstall() {
    set_exe_dir(previous_dir_);
    set_config(previous_config_);
    set_LANGS(previous_langs_);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  void install(const std::string& code, const std::string& text) const {
    std::filesystem::create_directories(CONFIG_DIR());
    std::ofstream(CONFIG_DIR() / ("rolk2nd_config_" + code + ".toml"), std::ios::binary) << text;
  }
  // Installs the small test language under `code` with the given label and default marking.
  void install_minimal(const std::string& code, const std::string& label, bool is_default) const {
    std::string text =
        with_replaced(fixture("config/minimal.toml"), "label = \"Testish\"", "label = \"" + label + "\"");
    text = with_replaced(text, "default = true", is_default ? "default = true" : "default = false");
    install(code, text);
  }
  // Loads `code` and lists the installed languages, as start-up does.
  void start(const std::string& code) const {
    set_LANGS(available_langs());
    apply_lang(code);
  }
  const std::filesystem::path& path() const { return dir_; }

 private:
  std::filesystem::path dir_;
  std::filesystem::path previous_dir_;
  ConfigPtr previous_config_;
  std::vector<LangEntry> previous_langs_;
};

}  // namespace rolk::test
