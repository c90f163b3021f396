// The main window's tests run on a screen of 1920x1080 pixels, a common desktop, instead of the
// offscreen platform's 800x600; QT_SCALE_FACTOR from the environment scales it as a user's
// display setting would.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <filesystem>
#include <fstream>

int main(int argc, char** argv) {
  const auto screen_file = std::filesystem::temp_directory_path() /
                           ("rolk_app_tests_screen_" + std::to_string(::getpid()) + ".json");
  std::ofstream(screen_file)
      << R"({"windowFrameMargins": true, "screens": [{"name": "desktop", "x": 0, "y": 0,
    "width": 1920, "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
  qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + screen_file.string().c_str());
  int status = 0;
  {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    status = RUN_ALL_TESTS();
  }
  std::filesystem::remove(screen_file);
  return status;
}
