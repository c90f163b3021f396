#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QProcess>
#include <chrono>
#include <filesystem>
#include <thread>

#include "common/files.h"
#include "ui_test_support.h"

namespace rolk {
namespace {

namespace fs = std::filesystem;

// The real program's start-up, window and recovery in a process of its own.
class RecoveryProcessTest : public ::testing::Test {
 protected:
  void SetUp() override { install.install_minimal("eng", "English", true); }

  QProcess* start(const QStringList& args) {
    auto* p = new QProcess;
    processes.emplace_back(p);
    p->setProgram(QString(ROLK_BIN_DIR) + "/recovery_probe");
    p->setArguments(QStringList{QString::fromStdString(install.path().string())} + args);
    p->start();
    EXPECT_TRUE(p->waitForStarted(10000));
    return p;
  }
  QString run(const QStringList& args) {
    QProcess* p = start(args);
    EXPECT_TRUE(p->waitForFinished(60000));
    EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    return QString::fromUtf8(p->readAllStandardOutput());
  }
  // The character copies in the recovery folder, in any session.
  std::vector<fs::path> kept() const {
    std::vector<fs::path> found;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(install.path() / "ROLK2nd Recovery", ec), end; !ec && it != end;
         it.increment(ec))
      if (it->path().extension() == ".json" && it->path().parent_path().filename() != "damaged")
        found.push_back(it->path());
    return found;
  }

  test::TempInstall install;
  std::vector<std::unique_ptr<QProcess>> processes;
};

TEST_F(RecoveryProcessTest, AKilledProgramsWorkComesBackMarkedUnsaved) {
  QProcess* editing = start({"edit", "Kestrel"});
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (kept().empty() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_EQ(kept().size(), 1u);
  ::kill(static_cast<pid_t>(editing->processId()), SIGKILL);
  editing->waitForFinished(10000);

  const QString out = run({"reopen"});
  EXPECT_TRUE(
      out.contains("asked ask_yes_no|Recover unsaved work|The program did not end normally. This unsaved "
                   "work was kept:\n• 'Kestrel' — "))
      << out.toStdString();
  EXPECT_TRUE(out.contains("tab Kestrel •|4|\n")) << out.toStdString();
  EXPECT_TRUE(kept().empty());  // that program quit normally: nothing is left to offer
}

TEST_F(RecoveryProcessTest, ADamagedCopyIsReportedAndPutAsideAndStartUpGoesOn) {
  const fs::path session = install.path() / "ROLK2nd Recovery" / "session-1-1-1";
  fs::create_directories(session);
  write_file_atomic(session / "lock", "");
  write_file_atomic(session / "character-1.json", "{\"name\": ");
  const QString out = run({"discard"});
  EXPECT_TRUE(
      out.contains("asked warning|Damaged recovery file|This kept work could not be read and was put aside:"))
      << out.toStdString();
  EXPECT_TRUE(out.contains("tab New Character|1|\n")) << out.toStdString();
  EXPECT_TRUE(fs::exists(install.path() / "ROLK2nd Recovery" / "damaged" / "session-1-1-1-character-1.json"));
  EXPECT_FALSE(fs::exists(session));
}

}  // namespace
}  // namespace rolk
