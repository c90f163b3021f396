// Fuzzes the program's settings file (an INI file any other program or a damaged disk may have
// written): reading it as the program does at start-up, the window's size and layout restored
// from it into a real main window, the recent files and the theme.
//
// Build and run (from the repository root; needs clang, libclang-rt-14-dev and Qt 6):
//   cmake --preset fuzz && cmake --build --preset fuzz --target settings_fuzz &&
//   mkdir -p build/fuzz/settings_corpus && QT_QPA_PLATFORM=offscreen build/fuzz/bin/settings_fuzz
//   -max_len=8192 -max_total_time=600 -timeout=5 build/fuzz/settings_corpus fuzz/settings_corpus
//
// The input is the file's text. Reading never throws: a crash, a sanitizer report, a leak or a
// slow input is a finding.
#include <unistd.h>

#include <QApplication>
#include <QMainWindow>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/app_settings.h"
#include "config/folders.h"

namespace {

// Made once and never destroyed: Qt cannot be taken down from the exit handlers.
QApplication* app = nullptr;
QMainWindow* window = nullptr;
std::filesystem::path folder;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  app = new QApplication(*argc, *argv);
  window = new QMainWindow();
  // A folder of its own, so the settings file is the data folder's and never the user's.
  folder = std::filesystem::temp_directory_path() / ("rolk_settings_fuzz_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  rolk::set_data_dir(folder);
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::ofstream(rolk::AppSettings::file_path().toStdString(), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  const rolk::AppSettings settings;
  window->restoreGeometry(settings.geometry());
  window->restoreState(settings.window_state());
  (void)settings.recent_files();
  (void)settings.theme();
  return 0;
}
