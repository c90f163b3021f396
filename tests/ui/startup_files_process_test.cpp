// Start-up in a process of its own over files another program (or a prank) put where it reads
// and writes: nothing there may hang it or be destroyed by it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QProcess>
#include <filesystem>

#include "config/install_manifest.h"
#include "ui_test_support.h"

namespace rolk {
namespace {

namespace fs = std::filesystem;

TEST(StartupFilesProcessTest, ASettingsFileAndAManifestThatArePipesNeitherHangNorAreReplaced) {
  test::TempInstall install;
  install.install_minimal("eng", "English", true);
  // The same file shipped beside the program: start-up records it in the manifest.
  fs::copy_file(CONFIG_DIR() / "rolk2nd_config_eng.toml", install.path() / "rolk2nd_config_eng.toml");
  const fs::path settings = install.path() / "ROLK2nd_CharGen.ini";
  const fs::path pipe = install.path() / "pipe";
  ASSERT_EQ(::mkfifo(settings.c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  fs::create_symlink(pipe, CONFIG_DIR() / MANIFEST_FILE_NAME);

  QProcess p;
  p.setProgram(QString(ROLK_BIN_DIR) + "/recovery_probe");
  p.setArguments({QString::fromStdString(install.path().string()), "show"});
  p.start();
  ASSERT_TRUE(p.waitForStarted(10000));
  if (!p.waitForFinished(30000)) {
    p.kill();
    p.waitForFinished(10000);
    FAIL() << "start-up hung";
  }
  const QString out = QString::fromUtf8(p.readAllStandardOutput());
  const QString err = QString::fromUtf8(p.readAllStandardError());
  EXPECT_EQ(p.exitCode(), 0) << err.toStdString();
  EXPECT_TRUE(out.contains("shown 1\n")) << out.toStdString();
  EXPECT_TRUE(err.contains("the settings file is not used: Cannot read '" +
                           QString::fromStdString(settings.string()) +
                           "': it is a named pipe, not a regular file"))
      << err.toStdString();
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(settings)));
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(pipe)));
  EXPECT_TRUE(fs::is_symlink(CONFIG_DIR() / MANIFEST_FILE_NAME));
}

}  // namespace
}  // namespace rolk
