/*
 * Plays updates of installed language files through: a new text goes into the shipped folder, and
 * update_languages compares it with the copy in the configuration folder. A manifest tells whether
 * that copy is still what was installed. An unedited copy is replaced at once, while an edited one
 * comes back in to_ask and is then settled by keep_installed or replace_with_shipped. Those calls
 * leave their mark on disk, so the order of the steps within a test matters.
 */
#include "config/language_updates.h"

#include <gtest/gtest.h>

#include "config/install_manifest.h"
#include "config/installer.h"
#include "config_test_support.h"

namespace rolk {
namespace {

namespace fs = std::filesystem;
using test::fixture_text;
using test::replaced;

const std::string kEng = "rolk2nd_config_eng.toml";
const std::string kFra = "rolk2nd_config_fra.toml";

// Reads the real language files from the source tree, because the list of known versions holds
// hashes of those and not of the fixture.
std::string shipped_data(const std::string& name) { return read_file(fs::path(ROLK_SOURCE_DATA_DIR) / name); }

// A program folder with shipped files, both installed with the second as default.
class LanguageUpdates : public ::testing::Test {
 protected:
  // The fixture texts are no known shipped versions, so only the manifest can show that these
  // copies are unedited. Copying the files by hand would make them count as edited.
  void SetUp() override {
    fs::create_directories(shipped_);
    ship(kEng, eng_v1_);
    ship(kFra, fra_v1_);
    install_languages({shipped_ / kEng, shipped_ / kFra}, {true, true}, 1);
  }
  void ship(const std::string& name, const std::string& text) { write_file_atomic(shipped_ / name, text); }
  std::string installed(const std::string& name) const { return read_file(CONFIG_DIR() / name); }
  // The method is const but works on disk: a call may replace installed files, so a second call
  // can give another result.
  UpdateCheck check() const { return update_languages(shipped_, CONFIG_DIR()); }

  // Members are initialised in the order of their declaration, and shipped_ asks exe_ for its
  // path, so exe_ has to stay in front.
  test::TempExeDir exe_;
  fs::path shipped_ = exe_.path() / "shipped";
  std::string eng_v1_ = replaced(fixture_text("minimal.toml"), "Testish", "English");
  std::string fra_v1_ = replaced(fixture_text("minimal.toml"), "Testish", "Francais");
};

TEST_F(LanguageUpdates, AnUneditedCopyIsReplacedKeepingItsDefaultMarking) {
  EXPECT_TRUE(check().updated.empty());  // nothing new shipped
  const std::string eng_v2 = replaced(eng_v1_, "Save it", "Save now");
  ship(kEng, eng_v2);
  const UpdateCheck result = check();
  EXPECT_EQ(result.updated, std::vector<std::string>{kEng});
  EXPECT_TRUE(result.to_ask.empty());
  // The new text is taken over with the installed copy's own default marking, whatever the shipped
  // file says.
  EXPECT_EQ(installed(kEng), rewrite_default(eng_v2, false));  // fra stays the default
  EXPECT_TRUE(check().updated.empty());                        // said once
}

TEST_F(LanguageUpdates, AnEditedCopyIsKeptAndAskedAbout) {
  const std::string mine = installed(kFra) + "\n# my own note\n";
  write_file_atomic(CONFIG_DIR() / kFra, mine);
  EXPECT_TRUE(check().to_ask.empty());  // an edit alone is no update

  // Now both sides have changed, the user's copy and the shipped text, which is what makes the
  // user's answer necessary.
  ship(kFra, replaced(fra_v1_, "Save it", "Enregistrer"));
  UpdateCheck result = check();
  ASSERT_EQ(result.to_ask.size(), 1u);
  EXPECT_TRUE(result.updated.empty());
  EXPECT_EQ(installed(kFra), mine);

  // Kept: not asked again for that shipped version, but again for the next one.
  keep_installed(result.to_ask[0]);
  EXPECT_TRUE(check().to_ask.empty());
  const std::string fra_v3 = replaced(fra_v1_, "Save it", "Sauver");
  ship(kFra, fra_v3);
  result = check();
  ASSERT_EQ(result.to_ask.size(), 1u);

  // Replaced: the edited copy is kept beside it, the default marking carried over.
  const fs::path backup = replace_with_shipped(result.to_ask[0], "2026-12-16");
  EXPECT_EQ(backup, CONFIG_DIR() / (kFra + ".bak-2026-12-16"));
  EXPECT_EQ(read_file(backup), mine);
  EXPECT_EQ(installed(kFra), rewrite_default(fra_v3, true));
  // The first backup holds the user's edits, so a second replacement on the same day must not
  // overwrite it and takes the suffix -2.
  EXPECT_EQ(replace_with_shipped(result.to_ask[0], "2026-12-16"),
            CONFIG_DIR() / (kFra + ".bak-2026-12-16-2"));
  EXPECT_TRUE(check().to_ask.empty());
}

TEST_F(LanguageUpdates, ABrokenShippedFileNeverReplacesAGoodCopy) {
  const std::string before = installed(kEng);
  // Three ways to break a file: a formula outside the language, invalid TOML, and a missing
  // [[defects]] header. The user isn't asked about such a file either, since replacing would
  // install it.
  for (const std::string& broken : {replaced(eng_v1_, "v * 2", "__import__('os')"), std::string("[lang\n"),
                                    replaced(eng_v1_, "[[defects]]", "")}) {
    SCOPED_TRACE(broken.substr(0, 40));
    ship(kEng, broken);
    const UpdateCheck result = check();
    EXPECT_TRUE(result.updated.empty());
    EXPECT_TRUE(result.to_ask.empty());
    EXPECT_EQ(installed(kEng), before);
  }
}

// Copies installed before manifests existed: one equal to a version an earlier program shipped
// counts as unedited, any other as edited.
TEST(LanguageUpdatesBeforeManifests, OnlyKnownShippedVersionsCountAsUnedited) {
  test::TempExeDir exe;
  const fs::path shipped = exe.path() / "shipped";
  fs::create_directories(shipped);
  const std::string known = shipped_data(kEng);
  const std::string newer = replaced(known, "+ New Character", "+ New Hero");
  write_file_atomic(shipped / kEng, newer);

  // Puts the copy in place without a manifest. It is marked as default, which must not hide that
  // it equals a known version.
  exe.install(kEng, rewrite_default(known, true));
  EXPECT_EQ(update_languages(shipped, CONFIG_DIR()).updated, std::vector<std::string>{kEng});
  EXPECT_EQ(read_file(CONFIG_DIR() / kEng), rewrite_default(newer, true));

  // The update above wrote a manifest; deleting it restores the starting state for the second
  // case.
  fs::remove(CONFIG_DIR() / MANIFEST_FILE_NAME);
  write_file_atomic(shipped / kEng, known);
  exe.install(kEng, replaced(known, "+ New Character", "+ Mine"));
  EXPECT_EQ(update_languages(shipped, CONFIG_DIR()).to_ask.size(), 1u);
}

TEST(LanguageUpdatesBeforeManifests, EveryShippedFileIsAKnownVersion) {
  for (const std::string& name : {kEng, kFra}) {
    // A changed shipped file has a new hash and fails here until its row is added. Without the
    // row, copies of that version that have no manifest would count as edited.
    const std::string hash = rules_hash(shipped_data(name));
    EXPECT_TRUE(is_earlier_shipped_version(name, hash))
        << "add {\"" << name << "\", \"" << hash << "\"} to the list in src/config/install_manifest.cpp";
  }
}

TEST(LanguageUpdatesBeforeManifests, TheHashIgnoresDefaultMarkingAndLineEnds) {
  const std::string text = "[lang]\nlabel = \"A\"\ndefault = true\n[ui]\nx = \"y\"\n";
  EXPECT_EQ(rules_hash(text),
            rules_hash("[lang]\r\nlabel = \"A\"\r\ndefault = false\r\n[ui]\r\nx = \"y\"\r\n"));
  // A changed value still has to give another hash, or an update would go unnoticed.
  EXPECT_NE(rules_hash(text), rules_hash(replaced(text, "\"y\"", "\"z\"")));
  EXPECT_EQ(fnv1a64(""), 0xcbf29ce484222325ULL);  // the published test vectors
  EXPECT_EQ(fnv1a64("a"), 0xaf63dc4c8601ec8cULL);
}

TEST(InstallManifestText, ABrokenOrHostileManifestReadsAsNone) {
  const std::string entry =
      "[\"rolk2nd_config_eng.toml\"]\ninstalled = \"0123456789abcdef\"\nshipped = \"x\"\n";
  // The entry is good by itself, so the empty results below come from the text added to it.
  ASSERT_EQ(parse_manifest(entry).size(), 1u);
  EXPECT_EQ(parse_manifest(entry).at(kEng).installed, "0123456789abcdef");
  std::string deep_key = "a";
  // This makes a key 40,001 levels deep. Code that calls itself once for each level could run out
  // of stack, so coming back at all is part of the check.
  for (int i = 0; i < 40000; ++i) deep_key += ".a";
  for (const std::string& text : {entry + "[broken", entry + deep_key + " = 1\n", std::string(50000, '[')}) {
    // The good entry in front of the damage isn't kept either: a manifest counts as a whole or not
    // at all.
    EXPECT_TRUE(parse_manifest(text).empty());
  }
}

}  // namespace
}  // namespace rolk
