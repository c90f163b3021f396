/*
 * Runs recovery_probe as separate processes that share one temporary install folder, so that work
 * left by a killed program can be found by the next one. The first argument is that folder and the
 * second a mode such as edit, reopen or discard. The program reports on its standard output in
 * lines starting with "asked", "tab" or "notice", and the tests search that text. Typically one
 * program edits and is killed, a second one starts and is asked about the kept work, and then the
 * recovery folder is inspected on disk.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QProcess>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "common/file_stamp.h"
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
    // The fixture takes ownership at once, so the process object is freed however the test ends.
    processes.emplace_back(p);
    p->setProgram(QString(ROLK_BIN_DIR) + "/recovery_probe");
    p->setArguments(QStringList{QString::fromStdString(install.path().string())} + args);
    p->start();
    EXPECT_TRUE(p->waitForStarted(10000));
    return p;
  }
  // For programs that end by themselves: it waits for a normal exit with code 0 and returns all
  // they wrote. One that stays open needs start and wait_for instead.
  QString run(const QStringList& args) {
    QProcess* p = start(args);
    EXPECT_TRUE(p->waitForFinished(60000));
    EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    return QString::fromUtf8(p->readAllStandardOutput());
  }
  // Reads the output of a running program until it holds `needle`; returns all read so far.
  static QString wait_for(QProcess* p, QString& out, const QString& needle) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!out.contains(needle) && std::chrono::steady_clock::now() < deadline) {
      // Output arrives in pieces, so each is appended and the whole is searched again. The short
      // wait lets the deadline be checked even when the program writes nothing.
      p->waitForReadyRead(100);
      out += QString::fromUtf8(p->readAllStandardOutput());
    }
    EXPECT_TRUE(out.contains(needle)) << needle.toStdString() << " not in:\n" << out.toStdString();
    return out;
  }
  // SIGKILL cannot be caught, so the program gets no chance to tidy up its recovery files, just as
  // in a crash.
  static void kill(QProcess* p) {
    ::kill(static_cast<pid_t>(p->processId()), SIGKILL);
    // The program must be gone before the next one starts, or its kept work would still belong to
    // a running program.
    p->waitForFinished(10000);
  }
  // A program that edits a character named `name` and is killed once its copy is kept.
  void leave_kept_work(const QString& name) {
    QProcess* editing = start({"edit", name});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The copy is written by the other process at a time of its own choosing, so the folder is
    // polled until a file appears.
    while (kept().empty() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(kept().size(), 1u);
    kill(editing);
  }
  fs::path recovery() const { return install.path() / "ROLK2nd Recovery"; }
  // The character copies in the recovery folder, in any session.
  std::vector<fs::path> kept() const {
    std::vector<fs::path> found;
    // With an error code in place of exceptions, a folder that does not exist yet simply gives an
    // empty list. The polling in leave_kept_work depends on that.
    std::error_code ec;
    for (fs::recursive_directory_iterator it(recovery(), ec), end; !ec && it != end; it.increment(ec))
      if (it->path().extension() == ".json" && it->path().parent_path().filename() != "damaged")
        found.push_back(it->path());
    // A directory is read in no fixed order; sorting lets two results be compared directly.
    std::sort(found.begin(), found.end());
    return found;
  }

  test::TempInstall install;
  // Declared after install and so destroyed before it: the destructor of QProcess kills a program
  // still running, which ends its use of the folder before that goes away.
  std::vector<std::unique_ptr<QProcess>> processes;
};

TEST_F(RecoveryProcessTest, AKilledProgramsWorkComesBackMarkedUnsaved) {
  leave_kept_work("Kestrel");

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
  // A lock file that no running program holds makes the folder look like one left by a program
  // that died.
  write_file_atomic(session / "lock", "");
  // The JSON stops after the colon, so it cannot be parsed.
  write_file_atomic(session / "character-1.json", "{\"name\": ");
  const QString out = run({"discard"});
  EXPECT_TRUE(
      out.contains("asked warning|Damaged recovery file|This kept work could not be read and was put aside:"))
      << out.toStdString();
  EXPECT_TRUE(out.contains("tab New Character|1|\n")) << out.toStdString();
  // The session's name is put before the file's name, so copies called character-1 from different
  // sessions do not collide in the damaged folder.
  EXPECT_TRUE(fs::exists(install.path() / "ROLK2nd Recovery" / "damaged" / "session-1-1-1-character-1.json"));
  EXPECT_FALSE(fs::exists(session));
}

const QString OFFER = "asked ask_yes_no|Recover unsaved work|";

TEST_F(RecoveryProcessTest, OnlyOneOfTwoProgramsOffersTheKeptWorkAndOnlyOnce) {
  leave_kept_work("Kestrel");
  // The first program thinks the question over; the second starts meanwhile.
  QProcess* first = start({"reopen", "--hold", QString::fromStdString((install.path() / "answer").string())});
  QString first_out;
  // The second program may start only once the first is seen asking. Started earlier, it could be
  // the one to claim the work. The answer file is never written, so the first stays at its
  // question until it is killed.
  wait_for(first, first_out, OFFER);
  const QString second = run({"reopen"});
  EXPECT_FALSE(second.contains("Recover unsaved work")) << second.toStdString();
  EXPECT_TRUE(second.contains("tab New Character|1|\n")) << second.toStdString();
  // Killed before it answered: the work is offered again, once, by the next program.
  kill(first);
  // A claim without an answer must not use up the copy.
  ASSERT_EQ(kept().size(), 1u);
  const QString third = run({"reopen"});
  EXPECT_EQ(third.count("• 'Kestrel' — "), 1) << third.toStdString();
  EXPECT_TRUE(third.contains("tab Kestrel •|4|\n")) << third.toStdString();
  EXPECT_TRUE(kept().empty());
}

TEST_F(RecoveryProcessTest, ReopeningOnAFullDiskKeepsTheOldCopies) {
  leave_kept_work("Kestrel");
  // Paths and text are noted before the second program runs, to prove later that it neither
  // replaced nor shortened the old copy.
  const std::vector<fs::path> old = kept();
  const std::string old_text = read_text_file(old[0]);
  // No copy of the reopened work fits under the limit: the old one is all there is.
  QProcess* full = start({"reopen-stay", "--fsize", "64"});
  QString out;
  // In this mode the program keeps running after start-up, so the test waits for its "ready" line
  // and not for its exit.
  wait_for(full, out, "ready\n");
  EXPECT_TRUE(
      out.contains("asked warning|Unsaved work not kept|A copy of your unsaved work could not be kept in "
                   "the recovery folder\n" +
                   QString::fromStdString(recovery().string())))
      << out.toStdString();
  // This is the system's own message for a write beyond the file size limit, so it shows that the
  // limit was what stopped the copy.
  EXPECT_TRUE(out.contains("File too large")) << out.toStdString();
  EXPECT_TRUE(out.contains("tab Kestrel •|4|\n")) << out.toStdString();
  EXPECT_EQ(kept(), old);
  EXPECT_EQ(read_text_file(old[0]), old_text);
  kill(full);
  // The next program has no limit: it offers the old copy once more and, after its normal end,
  // leaves nothing behind.
  const QString again = run({"reopen"});
  EXPECT_EQ(again.count("• 'Kestrel' — "), 1) << again.toStdString();
  EXPECT_TRUE(kept().empty());
}

TEST_F(RecoveryProcessTest, LinksInTheRecoveryFolderLeaveOutsideFilesAlone) {
  const fs::path outside = install.path() / "outside";
  const fs::path elsewhere = install.path() / "elsewhere";
  fs::create_directories(outside);
  fs::create_directories(elsewhere);
  // The outside folder is built like a real session, with a lock, a readable copy and a broken
  // one. Following a link into it would therefore show, as an offer of the readable copy or as a
  // moved broken one.
  write_file_atomic(outside / "lock", "");
  write_file_atomic(outside / "character-1.json", R"({"name": "Intruder"})");
  write_file_atomic(outside / "character-2.json", "{\"name\": ");
  fs::create_directories(recovery());
  // A session folder that is a link, a kept file that is a link, and "damaged" a link.
  fs::create_directory_symlink(outside, recovery() / "session-1-1-1");
  const fs::path session = recovery() / "session-2-2-2";
  fs::create_directories(session);
  write_file_atomic(session / "lock", "");
  fs::create_symlink(outside / "character-1.json", session / "character-1.json");
  write_file_atomic(session / "character-2.json", "{\"name\": ");
  fs::create_directory_symlink(elsewhere, recovery() / "damaged");

  const QString out = run({"reopen"});
  // The only readable copy lies behind links, so any offer at all would mean that one was
  // followed.
  EXPECT_FALSE(out.contains("Recover unsaved work")) << out.toStdString();
  // The broken file in the real session folder is still reported, so links beside it do not stop
  // the normal handling.
  EXPECT_TRUE(out.contains("asked warning|Damaged recovery file|")) << out.toStdString();
  EXPECT_TRUE(out.contains("tab New Character|1|\n")) << out.toStdString();
  EXPECT_EQ(read_text_file(outside / "character-1.json"), R"({"name": "Intruder"})");
  EXPECT_EQ(read_text_file(outside / "character-2.json"), "{\"name\": ");
  EXPECT_TRUE(fs::exists(outside / "lock"));
  // Putting the broken file aside must not go through the "damaged" link, which would drop it in a
  // folder outside.
  EXPECT_TRUE(fs::is_empty(elsewhere));
  EXPECT_TRUE(fs::is_symlink(recovery() / "session-1-1-1"));
}

TEST_F(RecoveryProcessTest, ABlockedRecoveryFolderIsSaidAloud) {
  // A plain file takes the path of the recovery folder, so creating that folder must fail.
  write_file_atomic(recovery(), "in the way");
  QProcess* editing = start({"edit", "Kestrel"});
  QString out;
  wait_for(editing, out, "notice ");
  kill(editing);
  const QString folder = QString::fromStdString(recovery().string());
  EXPECT_TRUE(
      out.contains("asked warning|Unsaved work not kept|A copy of your unsaved work could not be kept in "
                   "the recovery folder\n" +
                   folder + "\n\nCannot create the folder '" + folder + "': "))
      << out.toStdString();
  EXPECT_TRUE(out.contains("notice ⚠ Unsaved work is not kept: Cannot create the folder '" + folder + "': "))
      << out.toStdString();
  // The question box appears once, while the notice carries the same reason in the window.
  EXPECT_EQ(out.count("asked warning|"), 1) << out.toStdString();
}

TEST_F(RecoveryProcessTest, AnOriginIsTrustedOnlyWhenItsStampMatchesTheFile) {
  const fs::path saved = install.path() / "saved.json";
  write_file_atomic(saved, R"({"name": "Saved"})");
  const auto stamp = file_stamp(saved);
  ASSERT_TRUE(stamp);
  const fs::path session = recovery() / "session-1-1-1";
  fs::create_directories(session);
  write_file_atomic(session / "lock", "");
  // The text begins with a comma and ends with the closing brace, so it completes an object opened
  // with just a path: {"path": "...", "mtime_ns": ..., "device": ...}.
  const std::string stamped = R"(, "mtime_ns": )" + std::to_string(stamp->mtime_ns) + R"(, "size": )" +
                              std::to_string(stamp->size) + R"(, "inode": )" + std::to_string(stamp->inode) +
                              R"(, "device": )" + std::to_string(stamp->device) + "}";
  // One row has a path with its true stamp and one a path with no stamp. The last has the stamp of
  // saved.json beside the path of a file that does not exist.
  const struct {
    const char* name;
    std::string origin;
  } rows[] = {
      {"Stamped", R"({"path": ")" + saved.string() + "\"" + stamped},
      {"Unstamped", R"({"path": ")" + (install.path() / "elsewhere.json").string() + "\"}"},
      {"Other", R"({"path": ")" + (install.path() / "other.json").string() + "\"" + stamped},
  };
  int i = 0;
  for (const auto& row : rows) {
    // The count is raised before use, so the names start at character-1. A copy and its origin
    // belong together by this shared base name.
    const std::string base = "character-" + std::to_string(++i);
    write_file_atomic(session / (base + ".json"), std::string(R"({"name": ")") + row.name + "\"}");
    write_file_atomic(session / (base + ".origin"), row.origin);
  }
  const QString out = run({"reopen"});
  // The last field of a tab line is the file the character belongs to. Only the matching stamp
  // fills it; the other two come back with their work but without a file.
  EXPECT_TRUE(out.contains("tab Stamped •|4|" + QString::fromStdString(saved.string()) + "\n"))
      << out.toStdString();
  EXPECT_TRUE(out.contains("tab Unstamped •|4|\n")) << out.toStdString();
  EXPECT_TRUE(out.contains("tab Other •|4|\n")) << out.toStdString();
}

}  // namespace
}  // namespace rolk
