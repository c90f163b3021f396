// The portrait box, the advancement page and the template commands on real widgets.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <fstream>

#include "config/folders.h"
#include "fake_dialogs.h"
#include "jpeg_bomb.h"
#include "lists_test_support.h"
#include "model/character_template.h"
#include "model/portrait.h"
#include "ui/character_tab.h"
#include "ui/page1_core.h"
#include "ui/page7_advancement.h"
#include "ui/portrait_box.h"
#include "ui/template_commands.h"
#include "ui/template_picker.h"

namespace rolk {
namespace {

namespace fs = std::filesystem;

// Holds one visible character tab on top of the installed test lists. Message and file dialogs are
// answered by the fake, while the template picker and namer are replaced through their static run
// hooks.
class CampaignUiTest : public test::ListsTest {
 protected:
  // The base set-up runs first, so the tab is created only when the test's install is ready.
  void SetUp() override {
    test::ListsTest::SetUp();
    tab = std::make_unique<CharacterTab>();
    tab->resize(1100, 800);
    tab->show();
  }
  // The hooks are static and outlive a test. One of them captures local strings by reference, so
  // it must not remain after the test that set it.
  void TearDown() override {
    TemplatePicker::run = [](TemplatePicker& p) { return p.exec(); };
    TemplateNamer::run = [](TemplateNamer& n) { return n.exec(); };
  }
  // A file in the test's folder.
  QString file(const std::string& name, const std::string& bytes) const {
    // The stream closes at the end of its statement, so the file is complete when its path is
    // handed on.
    const fs::path path = install.path() / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return QString::fromStdString(path.string());
  }
  PortraitBox* box() { return tab->page1()->portrait_box(); }

  test::ScopedFakeDialogs dialogs;
  // Declared after the fake dialogs and therefore destroyed before them.
  std::unique_ptr<CharacterTab> tab;
};

TEST_F(CampaignUiTest, PortraitsThatCannotBeUsedAreRefusedWithTheirCause) {
  const std::string png = test::fixture("portrait_300x200.png");
  std::string huge = png;
  // A PNG keeps its width in bytes 16 to 19, high byte first. A width of 300 is 00 00 01 2C, and
  // the change makes it 00 00 7F 2C, which is 32556.
  huge[18] = '\x7f';  // a header claiming millions of pixels a row
  const std::string bomb =
      test::with_last_scan_repeated(test::fixture("portrait_progressive.jpg"), test::BOMB_REPEATS);
  struct Row {
    const char* name;
    std::string file;
    std::string bytes;
    const char* cause;
  };
  // Each row spoils one thing. The big file is a valid PNG with 20 MB of zeros after it, so its
  // length is the cause; the cut file keeps the right header but only half its data.
  const Row rows[] = {
      {"20 MB image", "big.png", png + std::string(20 * 1024 * 1024, '\0'), "is larger than 16 MB"},
      {"truncated PNG", "cut.png", png.substr(0, png.size() / 2), "could not be read as an image"},
      {"text named .png", "notes.png", "just some notes\n", "could not be read as an image"},
      {"PNG claiming a huge size", "huge.png", huge, "could not be read as an image"},
      {"JPEG repeating a scan", "bomb.jpg", bomb,
       "could not be read as an image: decoding the JPEG image would take too long (19224 scans over 1200 x "
       "800 "
       "pixels)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Emptied for each row, so that exactly one dialog can be demanded below.
    dialogs->asked.clear();
    EXPECT_FALSE(box()->use_file(file(row.file, row.bytes)));
    ASSERT_EQ(dialogs->asked.size(), 1u);
    EXPECT_EQ(dialogs->asked[0].kind, "warning");
    EXPECT_EQ(dialogs->asked[0].title, "Portrait not used");
    EXPECT_TRUE(dialogs->asked[0].text.contains(QString::fromStdString(row.file)))
        << dialogs->asked[0].text.toStdString();
    EXPECT_TRUE(dialogs->asked[0].text.contains(row.cause)) << dialogs->asked[0].text.toStdString();
    // A refusal must leave neither a portrait nor an undo step.
    EXPECT_TRUE(tab->state->portrait->get().empty());
    EXPECT_FALSE(tab->state->history->can_undo());
  }
}

// A document's portrait is shown as it opens, on the main thread: one that would take long to
// decode is not, and the box says why.
TEST_F(CampaignUiTest, APortraitThatWouldTakeLongToDecodeIsNotShown) {
  const std::string progressive = test::fixture("portrait_progressive.jpg");
  auto* image = box()->findChild<QLabel*>("portraitImage");
  // Set directly in the state, which bypasses the check made on a chosen file. The picture is the
  // same in both calls and only the number of scans differs, so the first is shown and the second
  // is not.
  tab->state->portrait->set(test::with_last_scan_repeated(progressive, 100));
  EXPECT_FALSE(image->pixmap().isNull());
  tab->state->portrait->set(test::with_last_scan_repeated(progressive, test::BOMB_REPEATS));
  EXPECT_TRUE(image->pixmap().isNull());
  EXPECT_EQ(
      image->text(),
      "Portrait not shown: decoding the JPEG image would take too long (19224 scans over 1200 x 800 pixels)");
  EXPECT_EQ(box()->toolTip(), image->text());
}

TEST_F(CampaignUiTest, ChosenPortraitIsScaledStoredAndUndoable) {
  // This format has no transparency, which leads to JPEG. The size is halved from 1200 x 800 to
  // 600 x 400, so the 3:2 shape is kept.
  QImage big(1200, 800, QImage::Format_RGB32);
  big.fill(Qt::darkCyan);
  const QString path = QString::fromStdString((install.path() / "photo.png").string());
  ASSERT_TRUE(big.save(path));
  // choose() asks for a file, so the path is queued beforehand; use_file() further down takes its
  // path directly.
  dialogs->file_answers.push_back(path);
  box()->choose();
  const std::string& bytes = tab->state->portrait->get();
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(portrait_kind(bytes), PortraitKind::Jpeg);  // opaque: kept small as JPEG
  EXPECT_EQ(QImage::fromData(QByteArray::fromStdString(bytes)).size(), QSize(600, 400));
  EXPECT_FALSE(box()->findChild<QLabel*>("portraitImage")->pixmap().isNull());
  EXPECT_TRUE(tab->state->unsaved());

  // Transparency is kept as PNG.
  QImage clear(100, 50, QImage::Format_ARGB32);
  clear.fill(Qt::transparent);
  const QString clear_path = QString::fromStdString((install.path() / "clear.png").string());
  ASSERT_TRUE(clear.save(clear_path));
  ASSERT_TRUE(box()->use_file(clear_path));
  EXPECT_EQ(portrait_kind(tab->state->portrait->get()), PortraitKind::Png);

  box()->remove();
  EXPECT_TRUE(tab->state->portrait->get().empty());
  // Three steps were recorded: the photo, the clear image and the removal. Undoing them in turn
  // brings back the PNG, then the JPEG, then no portrait.
  tab->undo();
  EXPECT_EQ(portrait_kind(tab->state->portrait->get()), PortraitKind::Png);
  tab->undo();
  EXPECT_EQ(portrait_kind(tab->state->portrait->get()), PortraitKind::Jpeg);
  tab->undo();
  EXPECT_TRUE(tab->state->portrait->get().empty());
}

TEST_F(CampaignUiTest, AwardsOnTheirPageRaiseTheBudgetsAndUndoTakesThemBack) {
  // Both budgets start at 20, so the award of 4 and 2 has to give 24 and 22.
  tab->state->cp_total->set("20");
  tab->state->sp_total->set("20");
  // Pages are counted from 0, so index 6 is the advancement page.
  tab->show_page(6);
  Page7Advancement* page = tab->page7();
  // Only the length is checked because the day varies; a fixed date then replaces it.
  EXPECT_EQ(page->date_field()->text().size(), 10);  // today
  page->date_field()->setText("2026-05-01");
  page->cp_field()->setText("4");
  page->sp_field()->setText("2");
  page->note_field()->setText("Dragon slain");
  page->add();
  EXPECT_EQ(tab->state->cp_total->get(), "24");
  EXPECT_EQ(tab->state->sp_total->get(), "22");
  ASSERT_EQ(page->table()->rowCount(), 1);
  EXPECT_EQ(page->table()->item(0, 3)->text(), "Dragon slain");
  EXPECT_EQ(page->earned_label()->text(), "Earned: 4 CP, 2 SP");
  EXPECT_TRUE(tab->status_text().contains("/24"));

  // A change moves the budgets by the difference.
  page->table()->selectRow(0);
  // Selecting a row copies its award into the fields, so an update changes just what is edited
  // afterwards.
  EXPECT_EQ(page->cp_field()->text(), "4");
  // The award drops from 4 to 1, so the budget goes from 24 to 24 + (1 - 4) = 21.
  page->cp_field()->setText("1");
  page->update_selected();
  EXPECT_EQ(tab->state->cp_total->get(), "21");

  // Values the log cannot take are said and change nothing.
  page->cp_field()->setText("lots");
  page->add();
  ASSERT_FALSE(dialogs->asked.empty());
  EXPECT_EQ(dialogs->last().title, "Award not recorded");
  EXPECT_EQ(tab->state->advancement.size(), 1u);

  // The refused award left no step. The first undo therefore reverses the change (21 to 24) and
  // the second the award itself (24 to 20).
  tab->undo();
  EXPECT_EQ(tab->state->cp_total->get(), "24");
  tab->undo();
  EXPECT_EQ(tab->state->cp_total->get(), "20");
  EXPECT_EQ(tab->state->sp_total->get(), "20");
  EXPECT_EQ(page->table()->rowCount(), 0);
  EXPECT_EQ(tab->current_page(), 6);
}

TEST_F(CampaignUiTest, TemplatesArePickedWithTheirCostAppliedWithAPreviewAndSaved) {
  fs::create_directories(TEMPLATES_DIR());
  // Agility at level 2 with a base cost of 2 adds 2 x 2 = 4 points, which explains the preview
  // from 6 to 10 on a new character.
  const Json tpl = parse_document(
      R"({"name": "Tpl", "body": "1", "mind": "1", "soul": "1", "attributes": [{"name": "Agility", "base_cost": 2, "level": "2"}],
    "template": {"name": {"eng": "Acrobat"}, "desc": {"eng": "Light on the feet"}}})");
  std::ofstream(TEMPLATES_DIR() / "acrobat.json") << document_text(tpl);

  QString shown_change;
  QString shown_item;
  // Runs in place of the modal dialog, which would otherwise wait for a user. The texts are copied
  // out because they are checked after the picker has closed, and returning Accepted acts as the
  // OK button.
  TemplatePicker::run = [&](TemplatePicker& picker) {
    shown_item = picker.list()->item(0)->text();
    shown_change = picker.change()->text();
    EXPECT_EQ(picker.description()->text(), "Light on the feet");
    return static_cast<int>(QDialog::Accepted);
  };
  apply_template_to(*tab);
  EXPECT_TRUE(shown_item.startsWith("Acrobat")) << shown_item.toStdString();
  EXPECT_TRUE(shown_item.endsWith("10 CP")) << shown_item.toStdString();
  EXPECT_EQ(shown_change, "CP spent: 6 → 10");
  ASSERT_EQ(tab->state->attributes.size(), 1u);
  // Agility is already there, so its level rises from 2 to 2 + 2 = 4. One undo takes back the
  // whole second application.
  apply_template_to(*tab);
  EXPECT_EQ(tab->state->attributes[0]->level->get(), "4");  // levels added
  tab->undo();
  EXPECT_EQ(tab->state->attributes[0]->level->get(), "2");

  // The same hook accepts the picker again. What comes back is the character document, so its name
  // is "Tpl" and not the template's own "Acrobat".
  const auto doc = pick_template_for_new(tab.get());
  ASSERT_TRUE(doc.has_value());
  EXPECT_EQ((*doc)["name"], "Tpl");

  TemplateNamer::run = [](TemplateNamer& namer) {
    namer.name_field()->setText("Tumbler");
    namer.desc_field()->setText("Rolls");
    return static_cast<int>(QDialog::Accepted);
  };
  const fs::path saved = TEMPLATES_DIR() / "Tumbler.json";
  dialogs->file_answers.push_back(QString::fromStdString(saved.string()));
  save_as_template(*tab);
  // The suggested file name is built from the name entered in the namer.
  EXPECT_EQ(dialogs->last().request.initial_file, "Tumbler.json");
  // Read back from disk, so the check covers what was written as well as how it is parsed.
  const CharacterTemplate back = read_template(config(), parse_document(read_text_file(saved)), saved);
  EXPECT_EQ(lang_text(back.name, "eng"), "Tumbler");
  EXPECT_EQ(lang_text(back.desc, "eng"), "Rolls");
}

}  // namespace
}  // namespace rolk
