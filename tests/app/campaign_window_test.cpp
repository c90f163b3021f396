// Campaigns in the window: characters of two campaigns costed each under its own house rules at
// once, house rules imported into a campaign reaching every tab of it, and the notice of a
// character whose file records rules the campaign lacks.
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>

#include "app_test_support.h"
#include "common/files.h"
#include "config/campaign.h"
#include "model/character_document.h"
#include "model/rules.h"
#include "ui/character_tab.h"
#include "ui/rules_notice.h"

namespace rolk {
namespace {

namespace fs = std::filesystem;

std::string iron_constitution(int hp_per_level) {
  return "[[attributes]]\nkey = \"Iron Constitution\"\nmodifies = { stat = \"HP\", per_level = " +
         std::to_string(hp_per_level) + " }\n";
}

class CampaignWindowTest : public test::AppTest {
 protected:
  // A campaign whose house rule makes each level of Iron Constitution worth `hp` HP.
  Campaign campaign(const std::string& name, int hp) const {
    const Campaign made = create_campaign(install.path() / name, name, "");
    write_file_atomic(made.config_dir() / "rolk2nd_house_hp.toml", iron_constitution(hp));
    return made;
  }
  // A character with Iron Constitution Lv 1 saved in `folder` under `cfg`.
  static fs::path character_in(const fs::path& folder, const std::string& name, const ConfigPtr& cfg) {
    auto cs = CharacterState::create(cfg, {});
    cs->char_name->set(name);
    cs->attributes.push_back(std::make_shared<LevelledEntry>("Iron Constitution", 1, "1"));
    fs::create_directories(folder);
    write_file_atomic(folder / (name + ".json"), document_text(to_dict(*cs)));
    return folder / (name + ".json");
  }
  static CharacterTab* open_in_new_tab(ROLKApp& app, const fs::path& file) {
    app.new_tab();
    EXPECT_TRUE(app.active_tab()->document().load_file(QString::fromStdString(file.string())));
    return app.active_tab();
  }
  static std::string hp(const CharacterTab* tab) { return derived(*tab->state).hp.text(); }
  static QString notice_text(const CharacterTab* tab) {
    auto* notice = qobject_cast<RulesNotice*>(tab->rules_notice());
    return notice != nullptr ? notice->text() : QString();
  }
};

TEST_F(CampaignWindowTest, CharactersOfTwoCampaignsAreCostedEachUnderItsOwnRules) {
  ROLKApp app;
  const Campaign a = campaign("Brass Skies", 10);
  const Campaign b = campaign("Iron Seas", 20);
  const std::string plain = [&] {
    app.new_tab();
    app.active_tab()->state->attributes.push_back(
        std::make_shared<LevelledEntry>("Iron Constitution", 1, "1"));
    return hp(app.active_tab());
  }();
  CharacterTab* in_a = open_in_new_tab(app, character_in(a.characters_dir(), "Ada", config()));
  CharacterTab* in_b = open_in_new_tab(app, character_in(b.characters_dir(), "Bo", config()));
  EXPECT_EQ(in_a->document().campaign().name, "Brass Skies");
  EXPECT_EQ(in_b->document().campaign().name, "Iron Seas");
  EXPECT_EQ(std::stoi(hp(in_a)), std::stoi(plain) + 5);
  EXPECT_EQ(std::stoi(hp(in_b)), std::stoi(plain) + 15);
  // A tab names its campaign when it is not the current one.
  EXPECT_EQ(in_a->tab_label_var->get(), "Ada [Brass Skies]");
  ASSERT_TRUE(app.switch_campaign(a));
  EXPECT_EQ(in_a->tab_label_var->get(), "Ada");
  EXPECT_EQ(in_b->tab_label_var->get(), "Bo [Iron Seas]");
  EXPECT_EQ(app.windowTitle(), "ROLK 2nd Edition — Character Creator — Brass Skies");
  EXPECT_EQ(app.statusBar()->findChild<QLabel*>("campaignLabel")->text(), "Campaign: Brass Skies");
  // Its file was written without the campaign's rules: the tab says so until it is saved again,
  // which records them.
  EXPECT_NE(
      notice_text(in_a).indexOf("Saved before these house rules of the campaign: rolk2nd_house_hp.toml."), -1)
      << notice_text(in_a).toStdString();
  in_a->document().save();
  EXPECT_EQ(parse_document(read_file(a.characters_dir() / "Ada.json"))["rules"]["campaign"], "Brass Skies");
  EXPECT_TRUE(notice_text(in_a).isEmpty()) << notice_text(in_a).toStdString();

  // A language switch carries each character over under its own campaign.
  app.switch_language("fra");
  in_b->catch_up();
  EXPECT_EQ(std::stoi(hp(in_a)), std::stoi(plain) + 5);
  EXPECT_EQ(std::stoi(hp(in_b)), std::stoi(plain) + 15);
}

TEST_F(CampaignWindowTest, ImportedHouseRulesReachEveryTabOfTheCampaign) {
  ROLKApp app;
  const Campaign a = campaign("Brass Skies", 10);
  const Campaign b = campaign("Iron Seas", 20);
  ASSERT_TRUE(app.switch_campaign(a));
  CharacterTab* first = open_in_new_tab(app, character_in(a.characters_dir(), "Ada", config()));
  CharacterTab* second = open_in_new_tab(app, character_in(a.characters_dir(), "Cy", config()));
  CharacterTab* other = open_in_new_tab(app, character_in(b.characters_dir(), "Bo", config()));
  second->state->char_name->set("Cy, unsaved");
  const std::string before_a = hp(first), before_b = hp(other);

  const fs::path file = install.path() / "rolk2nd_house_tougher.toml";
  write_file_atomic(file, iron_constitution(30) +
                              "[[skills]]\nkey = \"Aether Lore\"\nFantasy = 1\n"
                              "\"Modern Day\" = 1\nCyberpunk = 1\n\"Space Opera\" = 1\n"
                              "Post-Apocalypse = 1\n\"Mystic Academy\" = 1\n");
  fake->yes_no_answers = {true};
  ASSERT_TRUE(app.import_house_rules(file));
  // What the file does was shown first.
  ASSERT_EQ(fake->asked.size(), 1u);
  EXPECT_NE(fake->asked[0].text.indexOf("adds Aether Lore, changes Iron Constitution and removes nothing"),
            -1)
      << fake->asked[0].text.toStdString();
  EXPECT_TRUE(fs::exists(a.config_dir() / "rolk2nd_house_tougher.toml"));
  for (CharacterTab* tab : {first, second}) {
    tab->catch_up();
    EXPECT_EQ(std::stoi(hp(tab)), std::stoi(before_a) + 20) << tab->state->char_name->get();
    EXPECT_TRUE(tab->state->config()->SKILLS.contains("Aether Lore"));
  }
  EXPECT_EQ(second->state->char_name->get(), "Cy, unsaved");
  EXPECT_TRUE(second->state->unsaved());
  other->catch_up();
  EXPECT_EQ(hp(other), before_b);

  // A file with a fault is refused and nothing is installed.
  const fs::path bad = install.path() / "rolk2nd_house_bad.toml";
  write_file_atomic(bad, "[[attributes]]\nkey = \"Nowhere\"\nremove = true\n");
  fake->yes_no_answers = {true};
  EXPECT_FALSE(app.import_house_rules(bad));
  EXPECT_FALSE(fs::exists(a.config_dir() / "rolk2nd_house_bad.toml"));
  EXPECT_EQ(fake->asked.back().kind, "error");
}

TEST_F(CampaignWindowTest, ANewCharacterMovedByACampaignSwitchKeepsItsEditsAndTheirUndo) {
  ROLKApp app;
  const Campaign a = campaign("Brass Skies", 10);
  CharacterTab* tab = app.active_tab();
  auto& attributes = tab->state->attributes;
  const std::string first_name = tab->state->char_name->get();
  tab->state->history->insert(list_ptr(attributes), 0,
                              std::make_shared<LevelledEntry>("Iron Constitution", 1, "1"));
  tab->state->char_name->set("Ada");
  const int plain = std::stoi(hp(tab));
  ASSERT_TRUE(app.switch_campaign(a));
  ASSERT_EQ(app.active_tab(), tab);
  EXPECT_TRUE(tab->document().campaign().same_as(a));
  EXPECT_EQ(std::stoi(hp(tab)), plain + 5);
  EXPECT_TRUE(tab->state->unsaved());
  // Both edits are still there to undo, newest first, under the new campaign's rules.
  tab->undo();
  EXPECT_EQ(tab->state->char_name->get(), first_name);
  tab->undo();
  EXPECT_TRUE(attributes.empty());
  tab->redo();
  EXPECT_EQ(std::stoi(hp(tab)), plain + 5);
}

TEST_F(CampaignWindowTest, ACharacterFromACampaignThisOneLacksSaysSoAndCanBringItsRules) {
  const Campaign a = campaign("Brass Skies", 10);
  fs::path file;
  {
    ROLKApp gm;
    ASSERT_TRUE(gm.switch_campaign(a));
    file = character_in(install.path() / "mail", "Ada", config());
    gm.active_tab()->document().load_file(QString::fromStdString(file.string()));
    gm.active_tab()->document().save();  // records Brass Skies' rules
  }
  // A player without the game master's files, in the data folder's campaign.
  ROLKApp app;
  ASSERT_FALSE(app.campaigns().current().same_as(a));
  app.campaigns().set_known_folders({});
  CharacterTab* tab = app.active_tab();
  ASSERT_TRUE(tab->document().load_file(QString::fromStdString(file.string())));
  const QString text = notice_text(tab);
  EXPECT_NE(text.indexOf("Built under the house rules of 'Brass Skies' (1 file), which this campaign lacks."),
            -1)
      << text.toStdString();
  EXPECT_NE(text.indexOf("Iron Constitution +10 HP → +5 HP"), -1) << text.toStdString();
  const std::string lacking = hp(tab);

  auto* install_button = tab->rules_notice()->findChild<QPushButton*>("noticeInstall");
  ASSERT_NE(install_button, nullptr);
  install_button->click();
  EXPECT_TRUE(fs::exists(CONFIG_DIR() / "rolk2nd_house_hp.toml"));
  EXPECT_EQ(std::stoi(hp(tab)), std::stoi(lacking) + 5);
  // The campaign's own house rules now, with the same text: only the campaign's name differs.
  EXPECT_EQ(notice_text(tab).indexOf("lacks"), -1) << notice_text(tab).toStdString();
}

TEST_F(CampaignWindowTest, AnExportedCampaignOpensAsAFolderOfItsOwnWithItsRules) {
  ROLKApp app;
  const Campaign a = campaign("Brass Skies", 10);
  ASSERT_TRUE(app.switch_campaign(a));
  const fs::path sent = install.path() / "Brass Skies.rolk2nd-campaign";
  fake->file_answers = {QString::fromStdString(sent.string())};
  test::menu_action(app.menuBar(), "actExportCampaign")->trigger();
  ASSERT_TRUE(fs::exists(sent));

  // The player's copy: a folder of its own, the same campaign.
  const fs::path copy = install.path() / "player" / "Brass Skies";
  fake->file_answers = {QString::fromStdString(copy.string())};
  ASSERT_TRUE(app.open_campaign_at(sent)) << fake->asked.back().text.toStdString();
  EXPECT_EQ(app.campaigns().current().folder, copy);
  EXPECT_EQ(app.campaigns().current().id, a.id);
  EXPECT_EQ(read_file(copy / "ROLK2nd Config" / "rolk2nd_house_hp.toml"), iron_constitution(10));
  EXPECT_EQ(config()->ATTR_MODIFIES.find("Iron Constitution")->per_level, 10);
}

TEST_F(CampaignWindowTest, AHouseRuleFileChangedOnDiskIsAppliedWithoutARestart) {
  ROLKApp app;
  const Campaign a = campaign("Brass Skies", 10);
  ASSERT_TRUE(app.switch_campaign(a));
  CharacterTab* tab = open_in_new_tab(app, character_in(a.characters_dir(), "Ada", config()));
  const int before = std::stoi(hp(tab));
  // Another program (a synced folder) writes the file anew.
  write_file_atomic(a.config_dir() / "rolk2nd_house_hp.toml", iron_constitution(25));
  EXPECT_TRUE(QTest::qWaitFor([&] { return std::stoi(hp(tab)) == before + 15; }, 5000)) << hp(tab);
  EXPECT_EQ(config()->ATTR_MODIFIES.find("Iron Constitution")->per_level, 25);
  // A broken campaign file is said when the campaign is opened, and skipped.
  const Campaign b = campaign("Iron Seas", 20);
  write_file_atomic(b.config_dir() / "rolk2nd_house_zz.toml", "[[attributes]]\nkey = \n");
  ASSERT_TRUE(app.switch_campaign(b));
  EXPECT_EQ(fake->asked.back().kind, "warning");
  EXPECT_NE(fake->asked.back().text.indexOf("rolk2nd_house_zz.toml"), -1);
  EXPECT_EQ(config()->ATTR_MODIFIES.find("Iron Constitution")->per_level, 20);
}

}  // namespace
}  // namespace rolk
