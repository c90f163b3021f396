#pragma once
// Temporary executable folders and fixture texts for the configuration tests.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/files.h"
#include "config/folders.h"

namespace rolk::test {

inline std::string fixture_text(const std::string& name) {
  return read_file(std::filesystem::path(ROLK_FIXTURES_DIR) / "config" / name);
}

// Replaces the first occurrence of `from`; the test fails loudly when it is not there.
inline std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const auto pos = text.find(from);
  if (pos == std::string::npos) throw std::logic_error("fixture lacks: " + from);
  return text.replace(pos, from.size(), to);
}

// A fresh executable folder for one test; the folders of the program point into it.
class TempExeDir {
 public:
  TempExeDir() {
    static int counter = 0;
    dir_ = std::filesystem::temp_directory_path() /
           ("rolk_exe_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
    std::filesystem::create_directories(dir_);
    previous_ = exe_dir();
    set_exe_dir(dir_);
  }
  ~TempExeDir() {
    set_exe_dir(previous_);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  const std::filesystem::path& path() const { return dir_; }
  void install(const std::string& filename, const std::string& text) const {
    std::filesystem::create_directories(CONFIG_DIR());
    std::ofstream(CONFIG_DIR() / filename, std::ios::binary) << text;
  }

 private:
  std::filesystem::path dir_;
  std::filesystem::path previous_;
};

}  // namespace rolk::test
