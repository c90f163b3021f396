/*
 * Drives the save, load, export and mecha commands of a CharacterTab against real files in a
 * temporary folder, with scripted dialogs in place of the user. A test queues answers, runs a
 * command, then checks the dialogs recorded, the bytes on disk and the tab's state with its
 * unsaved mark. An empty answer queue means cancel or no, so an unexpected question is refused
 * instead of waiting for input. A save or load that succeeds sets the remembered file, and that
 * decides whether a later save asks for a path.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include "common/file_stamp.h"
#include "fake_dialogs.h"
#include "model/levelled_entry.h"
#include "ui/character_tab.h"
#include "ui/page5_mecha.h"
#include "ui_test_support.h"

namespace rolk {
namespace {

// GoogleTest builds a new fixture for each test, so the answer queues and the recorded dialogs
// start empty.
class FileCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    install.install_minimal("eng", "English", true);
    install.start("eng");
    // The installation has to exist first because the folder lies inside its path. No subfolder is
    // made, so a path such as files/missing/x.pdf has no parent and writing to it must fail.
    folder = install.path() / "files";
    std::filesystem::create_directories(folder);
  }
  // Gives the full path as the text a file dialog returns. It neither creates the file nor checks
  // for it.
  QString file(const std::string& name) const { return QString::fromStdString((folder / name).string()); }

  // Declared before the fake dialogs and so destroyed after them: the previous dialogs are put
  // back while the installation object still exists.
  test::TempInstall install;
  test::ScopedFakeDialogs fake;
  std::filesystem::path folder;
};

TEST_F(FileCommandsTest, SaveAndLoadGiveBackTheCharacterAndACleanTab) {
  CharacterTab saved_tab(nullptr);
  auto& s = *saved_tab.state;
  s.char_name->set("Ann: the/Bold");
  s.body->set("4");
  s.char_details->set("Line one\nLine two");
  s.attributes.push_back(std::make_shared<LevelledEntry>("Armour", 4, "2", "thick", "1"));
  s.skill_levels.find("Riding")->get()->set("3");
  s.mechas.push_back(s.new_mecha());
  s.mechas[0]->name->set("Bolt");

  fake->file_answers = {file("ann.json")};
  saved_tab.document().save();
  ASSERT_EQ(fake->asked.size(), 2u);  // the file chosen, then the outcome in a box
  EXPECT_EQ(fake->asked[0].title, "Save Character");
  // The proposal is the character's name with ':' and '/' each turned into '_', plus the
  // extension; the space stays.
  EXPECT_EQ(fake->asked[0].text, "Ann_ the_Bold.json");  // proposed file name
  EXPECT_FALSE(fake->asked[0].request.initial_dir);      // no characters folder yet
  EXPECT_EQ(fake->asked[1].title, "Saved");
  EXPECT_EQ(fake->asked[1].text, "Character saved:\n" + file("ann.json"));
  EXPECT_FALSE(s.unsaved());

  // A second tab, so that the values compared have gone through the file. No yes/no answer is
  // queued: if the new tab counted as unsaved, the question before loading would be answered no
  // and "Loaded" would not appear.
  CharacterTab loaded_tab(nullptr);
  fake->file_answers = {file("ann.json")};
  loaded_tab.document().load();
  EXPECT_EQ(fake->last().title, "Loaded");
  const auto& l = *loaded_tab.state;
  EXPECT_FALSE(l.unsaved());
  EXPECT_EQ(l.char_name->get(), "Ann: the/Bold");
  EXPECT_EQ(l.body->get(), "4");
  EXPECT_EQ(l.char_details->get(), "Line one\nLine two");
  ASSERT_EQ(l.attributes.size(), 1u);
  EXPECT_EQ(l.attributes[0]->base_cost.text(), "4");
  EXPECT_EQ(l.attributes[0]->desc->get(), "thick");
  EXPECT_EQ(l.skill_levels.find("Riding")->get()->get(), "3");
  ASSERT_EQ(l.mechas.size(), 1u);
  EXPECT_EQ(l.mechas[0]->name->get(), "Bolt");
  EXPECT_EQ(loaded_tab.tab_label_var->get(), "Ann: the/Bold");
}

TEST_F(FileCommandsTest, AFailedSaveKeepsTheOldFileAndTheUnsavedMark) {
  CharacterTab tab(nullptr);
  // With an empty name the proposed file name falls back to "character.json".
  tab.state->char_name->set("");
  fake->file_answers = {file("c.json")};
  tab.document().save();
  EXPECT_EQ(fake->asked[0].text, "character.json");
  // The first save made c.json the remembered file. These bytes must survive the failing save that
  // follows.
  const std::string before = read_file(folder / "c.json");

  tab.state->skill_levels.find("Riding")->get()->set("");  // an emptied level cannot be saved
  // No path is queued now. If this save opened the file dialog, it would be cancelled and the last
  // entry would be that dialog, not the error box.
  tab.document().save();
  EXPECT_EQ(fake->last().title, "Error");
  EXPECT_TRUE(fake->last().text.startsWith("Could not save:\n"));
  EXPECT_EQ(read_file(folder / "c.json"), before);
  EXPECT_TRUE(tab.state->unsaved());
}

TEST_F(FileCommandsTest, RefusedFilesLeaveTheCharacterAsItWas) {
  // Each file is bad in its own way: the text stops inside the object, a UTF-8 byte order mark
  // comes before it, the byte E9 is not valid UTF-8 where it stands, and base_cost is given as a
  // string. The loop adds missing.json, which is never written.
  write_file_atomic(folder / "truncated.json", "{\"char_name\": \"X\", ");
  write_file_atomic(folder / "bom.json", "\xEF\xBB\xBF{\"char_name\": \"X\"}");
  write_file_atomic(folder / "latin1.json", "{\"char_name\": \"\xE9\"}");
  write_file_atomic(folder / "mistyped.json",
                    "{\"char_name\": \"X\", \"attributes\": [{\"name\": \"A\", \"base_cost\": \"2\"}]}");
  CharacterTab tab(nullptr);
  tab.state->char_name->set("Kept");
  // Without this, load would first ask about the unsaved name, get no from the empty queue and not
  // reach the file.
  tab.state->mark_clean();
  for (const char* name : {"truncated.json", "bom.json", "latin1.json", "mistyped.json", "missing.json"}) {
    SCOPED_TRACE(name);
    fake->file_answers = {file(name)};
    tab.document().load();
    EXPECT_EQ(fake->last().title, "Error");
    EXPECT_TRUE(fake->last().text.startsWith("Could not load:\n")) << fake->last().text.toStdString();
    // A partial load would show here: bom.json and mistyped.json carry the name "X", which must
    // not replace "Kept".
    EXPECT_EQ(tab.state->char_name->get(), "Kept");
    EXPECT_FALSE(tab.state->unsaved());
  }
}

TEST_F(FileCommandsTest, ACharacterFileImportsAsAMecha) {
  CharacterTab source(nullptr);
  source.state->char_name->set("Ranger");
  source.state->attributes.push_back(std::make_shared<LevelledEntry>("Flight", 3));
  fake->file_answers = {file("ranger.json")};
  source.document().save();

  CharacterTab tab(nullptr);
  // Starts from a clean mark, so that the unsaved mark checked below comes from the import.
  tab.state->mark_clean();
  fake->file_answers = {file("ranger.json")};
  tab.load_mecha();
  EXPECT_EQ(fake->last().text, "Mecha imported:\n" + file("ranger.json"));
  ASSERT_EQ(tab.state->mechas.size(), 1u);
  // The character's name and attribute list become those of the mecha: "Ranger" with one entry.
  EXPECT_EQ(tab.state->mechas[0]->name->get(), "Ranger");
  EXPECT_EQ(tab.state->mechas[0]->attributes.size(), 1u);
  EXPECT_TRUE(tab.state->unsaved());  // importing leaves the character unsaved

  CharacterTab empty(nullptr);
  empty.save_mecha();  // a character without mecha has none to save
  EXPECT_EQ(fake->last().title, "No Mecha");
  EXPECT_EQ(fake->last().text, "No mecha selected to save.");
}

TEST_F(FileCommandsTest, SaveMechaAndLoadMechaKeepTheActiveMecha) {
  CharacterTab tab(nullptr);
  tab.page5()->new_mecha();
  tab.page5()->new_mecha();  // the second one is active and is the one saved
  // New mechas are appended, so index 1 is the second one.
  const MechaStatePtr mecha = tab.state->mechas[1];
  mecha->name->set("Iron: Wolf");
  mecha->mp_total->set("55");
  mecha->details->set("Tall\nGrey");
  mecha->attributes.push_back(std::make_shared<LevelledEntry>("Flight", 3, "2", "fast", "1"));
  // The edits above are cleared from the mark, so the check after the save shows that saving a
  // mecha does not set it.
  tab.state->mark_clean();

  fake->file_answers = {file("wolf.json")};
  tab.save_mecha();
  // Creating and editing the mechas opened no dialog, so entry 0 is the file dialog of the save.
  EXPECT_EQ(fake->asked[0].title, "Save Mecha");
  EXPECT_EQ(fake->asked[0].text, "Iron_ Wolf.json");
  EXPECT_EQ(fake->last().text, "Mecha saved:\n" + file("wolf.json"));
  EXPECT_FALSE(tab.state->unsaved());  // saving a mecha alone leaves the character's mark alone

  CharacterTab other(nullptr);
  other.state->mark_clean();
  fake->file_answers = {file("wolf.json")};
  other.load_mecha();
  EXPECT_EQ(fake->last().text, "Mecha imported:\n" + file("wolf.json"));
  ASSERT_EQ(other.state->mechas.size(), 1u);
  const auto& m = *other.state->mechas[0];
  EXPECT_EQ(m.name->get(), "Iron: Wolf");
  EXPECT_EQ(m.mp_total->get(), "55");
  EXPECT_EQ(m.details->get(), "Tall\nGrey");
  ASSERT_EQ(m.attributes.size(), 1u);
  EXPECT_EQ(m.attributes[0]->name, "Flight");
  // The third constructor argument is the level and the fourth the description.
  EXPECT_EQ(m.attributes[0]->level->get(), "2");
  EXPECT_EQ(m.attributes[0]->desc->get(), "fast");
  // The page has to follow the state: one imported mecha, one editor.
  EXPECT_EQ(other.page5()->editors().size(), 1u);
  EXPECT_TRUE(other.state->unsaved());
}

TEST_F(FileCommandsTest, PdfExportOutcomes) {
  CharacterTab tab(nullptr);
  tab.state->char_name->set("Ann");
  // One path for each of the three exports below, taken in this order. Each export records the
  // file dialog and then the outcome, so the outcomes stand at 1, 3 and 5.
  fake->file_answers = {file("ann.pdf"), QString::fromStdString((folder / "missing" / "x.pdf").string()),
                        QString::fromStdString(folder.string())};
  tab.document().export_sheet();
  EXPECT_EQ(fake->asked[0].title, "Export Character Sheet");
  EXPECT_EQ(fake->asked[0].text, "Ann.pdf");
  EXPECT_EQ(fake->asked[1].title, "Exported");
  EXPECT_EQ(fake->asked[1].text, "Sheet saved:\n" + file("ann.pdf"));
  // A PDF file begins with "%PDF-", so its first five bytes tell it from an empty or foreign file.
  EXPECT_EQ(read_file(folder / "ann.pdf").substr(0, 5), "%PDF-");
  tab.document().export_sheet();  // into a folder that is gone
  EXPECT_EQ(fake->asked[3].title, "Export failed");
  EXPECT_EQ(fake->asked[3].text, "Cannot write '" +
                                     QString::fromStdString((folder / "missing" / "x.pdf").string()) +
                                     "': No such file or directory");
  tab.document().export_sheet();  // a folder where the file should go
  EXPECT_EQ(fake->asked[5].title, "Export failed");
  EXPECT_FALSE(fake->asked[5].text.isEmpty());
}

TEST_F(FileCommandsTest, ExportAsWritesTheChosenFormat) {
  CharacterTab tab(nullptr);
  // The markup shows two treatments. In the file name '<', '>' and '/' each become '_', so "</b>"
  // gives "__b_"; the Markdown heading keeps the characters and puts a backslash before the angle
  // brackets.
  tab.state->char_name->set("<b>Ann</b>");
  struct Row {
    ExportFormat format;
    const char* proposed;
    const char* starts;
  };
  const Row rows[] = {
      {ExportFormat::Markdown, "_b_Ann__b_.md", "# \\<b\\>Ann\\</b\\>\n"},
      {ExportFormat::Html, "_b_Ann__b_.html", "<!DOCTYPE html>"},
      {ExportFormat::Json, "_b_Ann__b_-export.json", "{\n  \"format\": \"rolk2nd-character-export\""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.proposed);
    // Emptied for each format, so that entry 0 is again the file dialog and entry 1 the outcome.
    fake->asked.clear();
    const std::string name = std::string("out") + export_extension(row.format);
    fake->file_answers = {file(name)};
    tab.document().export_as(row.format);
    ASSERT_EQ(fake->asked.size(), 2U);
    EXPECT_EQ(fake->asked[0].title, "Export Character");
    EXPECT_EQ(fake->asked[0].text, row.proposed);
    EXPECT_EQ(fake->asked[1].title, "Exported");
    // Searching backwards from position 0 can match only at the start, which makes this a
    // starts-with test. On failure the first 100 bytes are printed.
    EXPECT_EQ(read_file(folder / name).rfind(row.starts, 0), 0U) << read_file(folder / name).substr(0, 100);
  }
  fake->asked.clear();
  fake->file_answers = {QString::fromStdString(folder.string())};  // a folder where the file should go
  tab.document().export_as(ExportFormat::Html);
  ASSERT_EQ(fake->asked.size(), 2U);
  EXPECT_EQ(fake->asked[1].title, "Export failed");
}

TEST_F(FileCommandsTest, QuickSaveWritesTheRememberedFileWithoutADialog) {
  write_file_atomic(folder / "bo.json", "{\"name\": \"Bo\"}");
  CharacterTab tab(nullptr);
  // The signal belongs to the save without a dialog and carries the path. Save As reports in a box
  // instead, so the count stays at 1 after it.
  QSignalSpy quietly(&tab.document(), &CharacterDocument::saved);
  fake->file_answers = {file("bo.json")};
  tab.document().load();
  // The load used up the one queued path. The edit adds the mark to the tab label, which the save
  // must take away again.
  tab.state->body->set("5");
  ASSERT_EQ(tab.tab_label_var->get(), "Bo •");

  const std::size_t asked = fake->asked.size();
  tab.document().save();
  EXPECT_EQ(fake->asked.size(), asked);  // no dialog, no box: the window says it in passing
  EXPECT_EQ(tab.tab_label_var->get(), "Bo");
  EXPECT_NE(read_file(folder / "bo.json").find("\"body\": \"5\""), std::string::npos);
  ASSERT_EQ(quietly.count(), 1);
  EXPECT_EQ(quietly[0][0].toString(), file("bo.json"));

  // Save As always asks, and the new file is the one remembered from then on.
  fake->file_answers = {file("bo2.json")};
  tab.document().save_as();
  EXPECT_EQ(fake->last().title, "Saved");
  EXPECT_EQ(quietly.count(), 1);
  // A new value tells the two files apart: it must reach bo2.json and stay out of bo.json.
  tab.state->mind->set("3");
  tab.document().save();
  EXPECT_NE(read_file(folder / "bo2.json").find("\"mind\": \"3\""), std::string::npos);
  EXPECT_EQ(read_file(folder / "bo.json").find("\"mind\": \"3\""), std::string::npos);
}

TEST_F(FileCommandsTest, SavingOverAFileAnotherProgramChangedAsksFirst) {
  CharacterTab tab(nullptr);
  // The first save asks for the path and remembers it. The write after it goes round the tab, so
  // the next save finds a file that it did not leave there.
  fake->file_answers = {file("c.json")};
  tab.document().save();
  write_file_atomic(folder / "c.json", "{\"char_name\": \"Theirs\"}");  // another writer
  tab.state->body->set("3");

  fake->yes_no_answers = {false};
  tab.document().save();
  ASSERT_EQ(fake->last().kind, "ask_yes_no_warning");
  EXPECT_EQ(fake->last().title, "File changed");
  EXPECT_EQ(fake->last().text,
            "'" + file("c.json") + "' was changed by another program since you opened it.\nOverwrite?");
  // After a no, the other program's content stays and the edit is still marked unsaved, so it can
  // be saved by a later attempt.
  EXPECT_EQ(read_file(folder / "c.json"), "{\"char_name\": \"Theirs\"}");
  EXPECT_TRUE(tab.state->unsaved());

  fake->yes_no_answers = {true};
  tab.document().save();
  EXPECT_NE(read_file(folder / "c.json").find("\"body\": \"3\""), std::string::npos);
  EXPECT_FALSE(tab.state->unsaved());
  const std::size_t asked = fake->asked.size();
  tab.state->body->set("4");
  tab.document().save();  // our own last write is no reason to ask
  EXPECT_EQ(fake->asked.size(), asked);
}

TEST_F(FileCommandsTest, LoadingOverUnsavedWorkAsksAndNoChangesNothing) {
  write_file_atomic(folder / "other.json", "{\"name\": \"Other\"}");
  CharacterTab tab(nullptr);
  tab.state->char_name->set("");
  fake->yes_no_answers = {false};
  // The first load stops at the question and leaves this path in the queue. The second load takes
  // it, so it is not queued again.
  fake->file_answers = {file("other.json")};
  tab.document().load();
  ASSERT_EQ(fake->asked.size(), 1u);  // no file dialog after "no"
  EXPECT_EQ(fake->asked[0].kind, "ask_yes_no_warning");
  EXPECT_EQ(fake->asked[0].title, "Unsaved changes");
  // An empty name appears as 'Unnamed' in the question.
  EXPECT_EQ(fake->asked[0].text, "'Unnamed' has unsaved changes.\nLoad another character over it?");
  EXPECT_EQ(tab.state->char_name->get(), "");
  EXPECT_TRUE(tab.state->unsaved());

  fake->yes_no_answers = {true};
  tab.document().load();
  EXPECT_EQ(tab.state->char_name->get(), "Other");
  EXPECT_FALSE(tab.state->unsaved());
}

// A weapon library or any other JSON file opened as a character would load as a blank one, and
// the next save would write it over the file.
TEST_F(FileCommandsTest, FilesHoldingNoCharacterAreRefusedAndStayAsTheyWere) {
  // A copy, so that a save gone wrong would hit the temporary file and not the library in the
  // source tree.
  std::filesystem::copy_file(std::filesystem::path(ROLK_SOURCE_DATA_DIR) / "ROLK2nd_Native_Arsenal.json",
                             folder / "library.json");
  write_file_atomic(folder / "package.json", "{\n  \"name_of_app\": \"x\",\n  \"version\": \"1.0.0\"\n}");
  write_file_atomic(folder / "empty.json", "{}");
  struct Row {
    const char* name;
    const char* says;
  };
  // Each text begins with the quote that closes the path in the expected message.
  const Row rows[] = {
      {"library.json", "' is a weapon library: open it from the arsenal window"},
      {"package.json", "' holds no character"},
      {"empty.json", "' holds no character"},
  };
  CharacterTab tab(nullptr);
  tab.state->char_name->set("Kept");
  // Gives the tab a file of its own first. A refused load must not change which file is
  // remembered, or the save in the loop would write over the refused one.
  fake->file_answers = {file("kept.json")};
  tab.document().save();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string before = read_file(folder / row.name);
    fake->file_answers = {file(row.name)};
    tab.document().load();
    EXPECT_EQ(fake->asked.back().title, "Error");
    EXPECT_EQ(fake->asked.back().text, "Could not load:\n'" + file(row.name) + row.says);
    EXPECT_EQ(tab.state->char_name->get(), "Kept");
    EXPECT_FALSE(tab.state->unsaved());
    tab.state->body->set("5");
    tab.document().save();  // goes on to the character's own file
    EXPECT_EQ(read_file(folder / row.name), before);
    EXPECT_NE(read_file(folder / "kept.json").find("\"body\": \"5\""), std::string::npos);
    // Another value is saved, so that the next round starts clean, without the unsaved question,
    // and a "5" found in kept.json then comes from that round's save.
    tab.state->body->set("1");
    tab.document().save();
  }
}

TEST_F(FileCommandsTest, ACharacterWithMembersOfItsOwnBesideStillLoads) {
  // The outer "name" must win although "campaign" holds a "name" too: the result is "Ann", not
  // "Mars". The object and the array beside the character's fields must not make the load fail.
  write_file_atomic(folder / "later.json",
                    R"({"name": "Ann", "soul": "6", "campaign": {"name": "Mars"}, "play_state": [1, 2]})");
  CharacterTab tab(nullptr);
  fake->file_answers = {file("later.json")};
  tab.document().load();
  EXPECT_EQ(fake->asked.back().title, "Loaded");
  EXPECT_EQ(tab.state->char_name->get(), "Ann");
  EXPECT_EQ(tab.state->soul->get(), "6");
}

// A recovered window remembers its file without reading it: straight back to it goes only what
// is still a character there, or what the user lets replace the file.
TEST_F(FileCommandsTest, QuickSaveOverAFileNeverReadHereAsksUnlessItHoldsACharacter) {
  std::filesystem::copy_file(std::filesystem::path(ROLK_SOURCE_DATA_DIR) / "ROLK2nd_Native_Arsenal.json",
                             folder / "library.json");
  const std::string library = read_file(folder / "library.json");
  CharacterTab tab(nullptr);
  // The stamp is taken from the file as it is now, so the file does not count as changed by
  // another program. The question below is about its content alone.
  tab.file().restore(folder / "library.json", file_stamp(folder / "library.json"));
  tab.state->body->set("5");

  fake->yes_no_answers = {false};
  tab.document().save();
  ASSERT_EQ(fake->asked.back().kind, "ask_yes_no_warning");
  EXPECT_EQ(fake->asked.back().title, "Not a character file");
  EXPECT_EQ(fake->asked.back().text,
            "'" + file("library.json") + "' does not hold a character now. Replace it with this character?");
  EXPECT_EQ(read_file(folder / "library.json"), library);
  EXPECT_TRUE(tab.state->unsaved());

  fake->yes_no_answers = {true};
  tab.document().save();
  EXPECT_NE(read_file(folder / "library.json").find("\"body\": \"5\""), std::string::npos);
  EXPECT_FALSE(tab.state->unsaved());

  // Written here, it is this window's character file from then on.
  const std::size_t asked = fake->asked.size();
  tab.state->body->set("6");
  tab.document().save();
  EXPECT_EQ(fake->asked.size(), asked);

  // A recovered window whose file still holds a character saves without a question.
  CharacterTab recovered(nullptr);
  // The accepted replacement above left a character in library.json, so this tab may write there
  // although it has not read the file. No answer is queued: a question would be answered no and
  // "7" would not be written.
  recovered.file().restore(folder / "library.json", file_stamp(folder / "library.json"));
  recovered.state->body->set("7");
  recovered.document().save();
  EXPECT_EQ(fake->asked.size(), asked);
  EXPECT_NE(read_file(folder / "library.json").find("\"body\": \"7\""), std::string::npos);
}

}  // namespace
}  // namespace rolk
