/*
 * Exercises the first installation of language files, both on the dialog directly and through
 * prepare_startup, which runs it as a modal window. Two shipped files wait in a temporary
 * installation: English is row 0 and French row 1. Clicks for the modal dialog must be queued
 * before prepare_startup is called, since that call does not return while the dialog is open.
 */
#include "app/install_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "app/startup.h"
#include "fake_dialogs.h"
#include "ui_test_support.h"

namespace rolk {
namespace {

class InstallDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ship("eng", "English");
    ship("fra", "Français");
  }
  void ship(const std::string& code, const std::string& label) {
    // The label is replaced in the text of the minimal fixture; the code goes into the file name.
    std::string text = test::with_replaced(test::fixture("config/minimal.toml"), "label = \"Testish\"",
                                           "label = \"" + label + "\"");
    write_file_atomic(install.path() / ("rolk2nd_config_" + code + ".toml"), text);
  }
  // Answers the modal dialog once the event loop runs it.
  static void when_shown(std::function<void(InstallDialog*)> act) {
    // A zero timer fires once an event loop runs, here the one of the open dialog. The function is
    // captured by value because when_shown has returned by then, and a failed ASSERT leaves just
    // this lambda.
    QTimer::singleShot(0, [act] {
      auto* dialog = qobject_cast<InstallDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      act(dialog);
    });
  }
  test::TempInstall install;
  test::ScopedFakeDialogs fake;
};

TEST_F(InstallDialogTest, UntickingTheDefaultMovesItAndNothingTickedWarns) {
  // Built without being run modally, so the clicks act at once and need no timer. Both rows start
  // ticked, with row 0 as default.
  InstallDialog dialog(bundled_tomls());
  EXPECT_EQ(dialog.install_box(0)->text(), "English");
  EXPECT_EQ(dialog.default_row(), 0);
  dialog.install_box(0)->click();
  EXPECT_EQ(dialog.default_row(), 1);
  dialog.install_box(1)->click();
  EXPECT_EQ(dialog.default_row(), 1);  // no other ticked row: it stays
  dialog.install_button()->click();
  ASSERT_EQ(fake->asked.size(), 1u);
  EXPECT_EQ(fake->asked[0].title, "Nothing selected");
  EXPECT_EQ(fake->asked[0].text, "Please select at least one language to install.");
  EXPECT_FALSE(dialog.installed());
  EXPECT_FALSE(std::filesystem::exists(CONFIG_DIR()));
}

TEST_F(InstallDialogTest, InstallingBothWithFrenchAsDefaultStartsInFrench) {
  when_shown([](InstallDialog* d) {
    d->default_radio(1)->click();
    d->install_button()->click();
  });
  // A scan made before the installation found nothing: start-up reads the installed files.
  const auto outcome = prepare_startup(EarlyStart().take_languages());
  EXPECT_FALSE(outcome.exit_status);
  EXPECT_FALSE(outcome.warning);
  EXPECT_EQ(current_lang(), "fra");
  EXPECT_TRUE(std::filesystem::is_directory(MECHA_DIR()));
}

TEST_F(InstallDialogTest, ClosingTheWindowInstallsNothingAndEndsWithZero) {
  when_shown([](InstallDialog* d) { d->close(); });
  EXPECT_EQ(prepare_startup().exit_status, 0);
  EXPECT_FALSE(std::filesystem::exists(CONFIG_DIR()));
  EXPECT_FALSE(std::filesystem::exists(CHARS_DIR()));
}

TEST_F(InstallDialogTest, AnUntickedDefaultMarksNoFileAndStartUpWarns) {
  when_shown([](InstallDialog* d) {
    // The order matters: French is unticked first and chosen as default afterwards, so the default
    // rests on a row that is not installed. The other way round, unticking would move the default
    // to English.
    d->install_box(1)->click();
    d->default_radio(1)->click();
    d->install_button()->click();
  });
  const auto outcome = prepare_startup();
  ASSERT_TRUE(outcome.warning);
  EXPECT_NE(outcome.warning->find("No language file is marked as default."), std::string::npos);
}

TEST_F(InstallDialogTest, NothingShippedCreatesTheFolderAndSaysSo) {
  // With no file left to offer there is no install dialog to answer, so nothing is queued with
  // when_shown; the notice goes to the fake dialogs.
  std::filesystem::remove(install.path() / "rolk2nd_config_eng.toml");
  std::filesystem::remove(install.path() / "rolk2nd_config_fra.toml");
  EXPECT_EQ(prepare_startup().exit_status, 0);
  ASSERT_EQ(fake->asked.size(), 1u);
  EXPECT_EQ(fake->asked[0].title, "No config files found");
  EXPECT_NE(fake->asked[0].text.indexOf("Please add at least one  rolk2nd_config_XXX.toml  file"), -1);
  EXPECT_TRUE(std::filesystem::is_directory(CONFIG_DIR()));
}

}  // namespace
}  // namespace rolk
