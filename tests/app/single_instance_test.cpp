// One program per settings file: a second start hands its files to the first and ends.
#include "app/single_instance.h"

#include <QProcess>

#include "app/open_files.h"
#include "app_test_support.h"
#include "common/files.h"
#include "model/character_document.h"

namespace rolk {
namespace {

namespace fs = std::filesystem;

using SingleInstanceTest = test::AppTest;

// The real program started a second time, on `file` given as the file manager gives it (here by
// a name relative to its folder): it finds the running one and ends without a window.
TEST_F(SingleInstanceTest, ASecondStartHandsItsFileToTheFirst) {
  ROLKApp app;
  activate(&app);
  std::vector<fs::path> handed;
  const InstanceServer server(instance_name(AppSettings::file_path()),
                              [&](const std::vector<fs::path>& files) {
                                handed = files;
                                open_character_files(app, files);
                              });
  ASSERT_TRUE(server.listening());
  auto cs = CharacterState::create(config(), {});
  cs->char_name->set("Ann");
  write_file_atomic(install.path() / "Ann.json", document_text(to_dict(*cs)));

  QProcess second;
  second.setWorkingDirectory(QString::fromStdString(install.path().string()));
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  second.setProcessEnvironment(env);
  second.start(QString(ROLK_BIN_DIR) + "/ROLK2nd_CharGen",
               {"--data-dir", QString::fromStdString(install.path().string()), "Ann.json"});
  ASSERT_TRUE(second.waitForStarted());
  // The event loop runs meanwhile: this program answers while the second one waits.
  ASSERT_TRUE(QTest::qWaitFor([&] { return second.state() == QProcess::NotRunning; }, 20000));
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
  EXPECT_EQ(handed, std::vector<fs::path>{install.path() / "Ann.json"});
  ASSERT_EQ(app.characters().size(), 1);  // the blank tab took it
  EXPECT_EQ(app.active_tab()->state->char_name->get(), "Ann");
}

TEST_F(SingleInstanceTest, WhereNoneRunsNothingIsHandedOverAndEachDataFolderHasItsOwn) {
  const QString name = instance_name("/tmp/nowhere/ROLK2nd_CharGen.ini");
  EXPECT_FALSE(hand_over_to_running(name, {"/tmp/x.json"}));
  EXPECT_NE(name, instance_name("/tmp/elsewhere/ROLK2nd_CharGen.ini"));
  EXPECT_EQ(name, instance_name("/tmp/nowhere/../nowhere/ROLK2nd_CharGen.ini"));
}

}  // namespace
}  // namespace rolk
