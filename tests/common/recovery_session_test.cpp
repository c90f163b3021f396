/*
 * Checks how work left by a killed program is found, claimed and removed. A session is a folder
 * below the recovery root with a lock file and documents in it. Claiming takes the sessions whose
 * lock nobody holds, and a claim lasts as long as its AbandonedSession object. The tests plant
 * such folders by hand and then look at what remains on disk, also where symbolic links lead out
 * of the recovery folder.
 */
#include "common/recovery_session.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "common/files.h"

namespace rolk {
namespace {

namespace fs = std::filesystem;

class RecoverySessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("rolk_recovery_" + std::to_string(::getpid()));
    root = dir / "ROLK2nd Recovery";
    fs::create_directories(root);
  }
  void TearDown() override { fs::remove_all(dir); }
  // A session folder as a killed program leaves it.
  fs::path left_behind(const std::string& name, const std::string& document) {
    const fs::path folder = root / name;
    fs::create_directories(folder);
    // The lock file exists but no process holds it, which is what makes the session look
    // abandoned.
    write_file_atomic(folder / "lock", "");
    write_file_atomic(folder / "character-1.json", document);
    return folder;
  }
  // The claimed sessions live only until the loop ends, so their locks are free again on return
  // and the same folders can be claimed once more.
  std::vector<fs::path> claimed_folders() {
    std::vector<fs::path> found;
    for (const AbandonedSession& s : claim_abandoned_sessions(root)) found.push_back(s.folder());
    return found;
  }
  fs::path dir;
  fs::path root;
};

TEST_F(RecoverySessionTest, ASessionIsOfferedOnlyByTheProgramHoldingItsLock) {
  RecoverySession running(root);
  running.write("character-1.json", "{}");
  const fs::path old = left_behind("session-1-1-1", "{}");
  EXPECT_EQ(claimed_folders(), std::vector<fs::path>{old});  // a running program's session is not
  // Kept in a variable, the claim stays in force, so the next attempt finds nothing. Clearing the
  // vector destroys the session object and frees its lock.
  std::vector<AbandonedSession> mine = claim_abandoned_sessions(root);
  ASSERT_EQ(mine.size(), 1u);
  EXPECT_TRUE(claimed_folders().empty());  // taken while this one decides
  mine.clear();
  EXPECT_EQ(claimed_folders(), std::vector<fs::path>{old});
}

TEST_F(RecoverySessionTest, LinksAreNeverFollowed) {
  const fs::path outside = dir / "outside";
  fs::create_directories(outside);
  write_file_atomic(outside / "character-1.json", "{}");
  // The link has the name of a session but leads outside. Only the real folder may be claimed, and
  // no lock file may appear in the folder behind the link.
  fs::create_directory_symlink(outside, root / "session-1-1-1");
  const fs::path session = left_behind("session-2-2-2", "{}");
  fs::create_symlink(outside / "character-1.json", session / "character-2.json");
  std::vector<AbandonedSession> claimed = claim_abandoned_sessions(root);
  ASSERT_EQ(claimed.size(), 1u);
  // The second document is a link, so it is not offered although its name fits.
  EXPECT_EQ(claimed[0].documents(), std::vector<fs::path>{session / "character-1.json"});
  EXPECT_FALSE(fs::exists(outside / "lock"));
  // "damaged" planted as a link: nothing is carried out of the recovery folder.
  fs::create_directory_symlink(outside, root / "damaged");
  EXPECT_FALSE(put_aside(root, session / "character-1.json"));
  EXPECT_TRUE(fs::exists(session / "character-1.json"));
  EXPECT_EQ(claimed[0].remove(claimed[0].documents()), std::nullopt);
  // The planted character-2.json link goes with the folder, while the file it points at stays.
  EXPECT_FALSE(fs::exists(session));
  EXPECT_TRUE(fs::exists(outside / "character-1.json"));
}

TEST_F(RecoverySessionTest, RemovingLeavesWhatWasNotHandled) {
  const fs::path session = left_behind("session-1-1-1", "{}");
  write_file_atomic(session / "character-1.origin", "{}");
  write_file_atomic(session / "character-2.json", "{}");
  write_file_atomic(session / ".character-2.json.tmp123", "half");
  std::vector<AbandonedSession> claimed = claim_abandoned_sessions(root);
  ASSERT_EQ(claimed.size(), 1u);
  // Only the first document is handed over. Its .origin file goes with it, but character-2.json
  // was not handled and keeps the folder alive.
  EXPECT_EQ(claimed[0].remove({session / "character-1.json"}), std::nullopt);
  EXPECT_EQ(claimed[0].documents(), std::vector<fs::path>{session / "character-2.json"});
  EXPECT_FALSE(fs::exists(session / "character-1.origin"));
  // With the last document handled, nothing worth keeping remains, so the folder goes together
  // with its lock and the half-written temporary.
  EXPECT_EQ(claimed[0].remove({session / "character-2.json"}), std::nullopt);
  EXPECT_FALSE(fs::exists(session));
}

TEST_F(RecoverySessionTest, LeftoversOfKilledStartsAndEndsAreTidied) {
  // Made but never named, and half removed: neither is kept work.
  fs::create_directories(root / ".new-1-1-1");
  write_file_atomic(root / ".new-1-1-1" / "lock", "");
  fs::create_directories(root / ".gone-1-1-1");
  write_file_atomic(root / ".gone-1-1-1" / "character-1.json", "{}");
  // Looking for abandoned sessions also does the tidying. The .gone folder is not offered even
  // though it still holds a document.
  EXPECT_TRUE(claimed_folders().empty());
  EXPECT_TRUE(fs::is_empty(root));
}

TEST_F(RecoverySessionTest, ANormalEndRemovesTheSessionButNotALinkedRecoveryFolder) {
  const fs::path real = dir / "real";
  fs::create_directories(real);
  const fs::path linked = dir / "linked";
  fs::create_directory_symlink(real, linked);
  {
    // Leaving the block destroys the session, which stands for a normal end of the program. Its
    // own folder must go, while the link and the real folder behind it stay.
    RecoverySession session(linked);
    session.write("character-1.json", "{}", true);
    EXPECT_TRUE(fs::exists(session.folder() / "character-1.json"));
  }
  EXPECT_TRUE(fs::is_symlink(linked));
  EXPECT_TRUE(fs::is_empty(real));
}

}  // namespace
}  // namespace rolk
