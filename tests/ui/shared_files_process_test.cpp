// The real program in processes of its own over files that other programs share, write or put
// where it reads: nothing there may hang it or be destroyed by it, and nobody's work is lost.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QProcess>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "config/config_loader.h"
#include "config/install_manifest.h"
#include "ui_test_support.h"

namespace rolk {
namespace {

namespace fs = std::filesystem;

TEST(SharedFilesProcessTest, ASettingsFileAndAManifestThatArePipesNeitherHangNorAreReplaced) {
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

// A program with View > House Rules open, driven by commands (see the probe).
class HouseRulesProgram {
 public:
  explicit HouseRulesProgram(const fs::path& folder) {
    process_.setProgram(QString(ROLK_BIN_DIR) + "/recovery_probe");
    process_.setArguments({QString::fromStdString(folder.string()), "house"});
    process_.start();
    EXPECT_TRUE(process_.waitForStarted(10000));
    wait_for("house rules open\n");
  }
  ~HouseRulesProgram() {
    process_.write("quit\n");
    if (!process_.waitForFinished(10000)) process_.kill();
  }
  HouseRulesProgram(const HouseRulesProgram&) = delete;
  HouseRulesProgram& operator=(const HouseRulesProgram&) = delete;

  // Sends one command and returns what the program printed until it was done.
  QString command(const std::string& line) {
    process_.write((line + "\n").c_str());
    return wait_for("done\n");
  }

 private:
  QString wait_for(const QString& needle) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!out_.contains(needle) && std::chrono::steady_clock::now() < deadline) {
      process_.waitForReadyRead(100);
      out_ += QString::fromUtf8(process_.readAllStandardOutput());
    }
    EXPECT_TRUE(out_.contains(needle)) << needle.toStdString() << " not in:\n" << out_.toStdString();
    const auto end = out_.indexOf(needle) + needle.size();
    const QString said = out_.left(end);
    out_.remove(0, end);
    return said;
  }

  QProcess process_;
  QString out_;
};

const QString CHANGED_QUESTION =
    "asked ask_choice|House rules changed|'rolk2nd_house_rules.toml' was changed by another program";

TEST(SharedFilesProcessTest, TwoProgramsSavingHouseRulesInTurnsAndAHandEditKeepEveryEntry) {
  test::TempInstall install;
  install.install_minimal("eng", "English", true);
  const fs::path file = CONFIG_DIR() / "rolk2nd_house_rules.toml";
  using Keys = std::vector<std::string>;
  HouseRulesProgram a(install.path());
  HouseRulesProgram b(install.path());

  EXPECT_FALSE(a.command("add Alpha One").contains("asked"));
  EXPECT_EQ(test::house_attribute_keys(file), (Keys{"Alpha One"}));
  // B read the file before A wrote it: it asks, and reloading writes nothing.
  b.command("answer 0");
  const QString asked = b.command("add Beta One");
  EXPECT_TRUE(asked.contains(CHANGED_QUESTION)) << asked.toStdString();
  EXPECT_TRUE(asked.contains("|Reload;Overwrite;Save Elsewhere…\n")) << asked.toStdString();
  EXPECT_EQ(test::house_attribute_keys(file), (Keys{"Alpha One"}));
  EXPECT_FALSE(b.command("add Beta One").contains("asked"));  // the entry was still in the form
  EXPECT_EQ(test::house_attribute_keys(file), (Keys{"Alpha One", "Beta One"}));
  a.command("answer 0");
  EXPECT_TRUE(a.command("add Alpha Two").contains(CHANGED_QUESTION));
  a.command("add Alpha Two");
  EXPECT_EQ(test::house_attribute_keys(file), (Keys{"Alpha One", "Beta One", "Alpha Two"}));

  // An entry added in a text editor while B's window is open.
  const std::string by_hand =
      read_text_file(file) + "\n# the GM's own\n[[attributes]]\nkey = \"Gamma Hand\"\ncosts = [2]\n";
  write_file_atomic(file, by_hand);
  b.command("answer 0");
  EXPECT_TRUE(b.command("add Beta Two").contains(CHANGED_QUESTION));
  b.command("add Beta Two");
  EXPECT_EQ(test::house_attribute_keys(file),
            (Keys{"Alpha One", "Beta One", "Alpha Two", "Gamma Hand", "Beta Two"}));
  // Its text, comment and all, is kept beside the file the window wrote anew.
  EXPECT_EQ(read_text_file(file.string() + ".orig"), by_hand);
}

}  // namespace
}  // namespace rolk
