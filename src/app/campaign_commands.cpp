// The window's campaign commands: making, opening and switching campaigns, installing house
// rules into one, and the notice of a character whose recorded rules differ from those in force.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QStatusBar>
#include <QUrl>
#include <system_error>

#include "app/rolk_app.h"
#include "common/files.h"
#include "config/campaign.h"
#include "config/config_loader.h"
#include "config/house_rule_summary.h"
#include "config/house_rules.h"
#include "config/placeholders.h"
#include "model/campaign_bundle.h"
#include "model/rules_comparison.h"
#include "ui/kit/dialogs.h"
#include "ui/kit/qt_text.h"
#include "ui/rules_notice.h"

namespace rolk {
namespace fs = std::filesystem;
namespace {

// Placeholders are filled in after the text is looked up, so a translation may put {name} or
// {reason} wherever its grammar needs it.
QString filled(const char* key, const char* fallback, const Placeholders& values) {
  return qstr(fill_placeholders(t(key, fallback), values));
}

fs::path path_of(const QString& path) { return fs::path(path.toStdString()); }

// Two keys a and b give "a, b". An empty list gives a word, so that the import question still
// reads as a sentence.
std::string listed(const std::vector<std::string>& keys) {
  if (keys.empty()) return t("msg_import_nothing", "nothing");
  std::string out;
  for (const std::string& key : keys) out += (out.empty() ? "" : ", ") + key;
  return out;
}

}  // namespace

// The campaign's own name comes first. Without one, the default campaign gets a fixed text and any
// other the last part of its folder: /games/north shows as "north".
QString ROLKApp::campaign_name(const Campaign& campaign) {
  if (!campaign.name.empty()) return qstr(campaign.name);
  return campaign.is_default ? ui_text("campaign_default_name", "Data folder")
                             : qstr(campaign.folder.filename().string());
}

// Needs settings_, actions_ and characters_ to exist. The known folders are handed over before the
// menu is first filled, and the label is made before show_campaign() writes to it.
void ROLKApp::set_up_campaigns() {
  campaigns_ = new CampaignSession(this);
  campaigns_->set_known_folders(settings_->recent_campaigns());
  campaign_label_ = new QLabel(statusBar());
  campaign_label_->setObjectName("campaignLabel");
  statusBar()->addPermanentWidget(campaign_label_);
  setAcceptDrops(true);
  connect(campaigns_, &CampaignSession::house_rules_changed_on_disk, this, [this](const QString& folder) {
    Campaign changed;
    // Only the folder is known here, which is enough for the comparisons; the reload below takes
    // the full campaign from the session or from a tab.
    changed.folder = path_of(folder);
    if (campaigns_->is_current(changed)) {
      reload_campaign(campaigns_->current());
      return;
    }
    // The first tab found is enough, because reload_campaign() goes through every tab of that
    // campaign. With no such tab nothing is rebuilt: the session has already forgotten the old
    // configuration and builds a new one when next asked.
    for (CharacterTab* tab : characters_->tabs()) {
      if (tab->document().campaign().same_as(changed)) {
        reload_campaign(tab->document().campaign());
        return;
      }
    }
  });
  connect(actions_->new_campaign, &QAction::triggered, this, [this] { new_campaign(); });
  connect(actions_->open_campaign, &QAction::triggered, this, [this] { open_campaign(); });
  connect(actions_->import_house_rules, &QAction::triggered, this, [this] {
    const auto path = dialogs().open_file(this, {ui_text("msg_import_title", "Import House Rules"),
                                                 std::nullopt,
                                                 {},
                                                 "toml",
                                                 {"House rules (rolk2nd_house_*.toml)", "All files (*)"}});
    if (path) import_house_rules(path_of(*path));
  });
  connect(actions_->export_campaign, &QAction::triggered, this, [this] { export_campaign(); });
  // Refilled each time it opens, so folders that have gone or campaigns that were renamed show as
  // they are now.
  connect(actions_->recent_campaigns, &QMenu::aboutToShow, this, [this] { fill_recent_campaigns(); });
  fill_recent_campaigns();
  try {
    campaigns_->config_for(campaigns_->current());  // its house-rule folder is watched from now on
  } catch (const std::exception&) {
    // No language file to build from (a test's configuration): nothing is watched yet.
  }
  show_campaign();
}

void ROLKApp::show_campaign() {
  const QString name = campaign_name(campaigns_->current());
  // The data folder's campaign is what every window was before campaigns: its title stays.
  const Campaign& current = campaigns_->current();
  setWindowTitle(current.is_default && current.name.empty()
                     ? QString("ROLK 2nd Edition — Character Creator")
                     : "ROLK 2nd Edition — Character Creator — " + name);
  campaign_label_->setText(filled("status_campaign", "Campaign: {name}", {{"name", name.toStdString()}}));
  // Tabs of the current campaign get an empty name, since the window already shows it; a tab of
  // another campaign carries that campaign's name. This has to run again after each switch,
  // because the switch changes which tabs are which.
  for (CharacterTab* tab : characters_->tabs()) {
    const Campaign& campaign = tab->document().campaign();
    tab->document().set_campaign(campaign,
                                 campaigns_->is_current(campaign) ? QString() : campaign_name(campaign));
  }
}

void ROLKApp::fill_recent_campaigns() {
  QMenu* menu = actions_->recent_campaigns;
  menu->clear();
  const std::vector<Campaign> known = campaigns_->known();
  for (std::size_t i = 0; i < known.size(); ++i) {
    // Qt takes a single & in a menu text as the mark of a shortcut key, so "Salt & Iron" has to be
    // passed as "Salt && Iron".
    QAction* item = menu->addAction(campaign_name(known[i]).replace('&', "&&"));
    item->setObjectName(QString("recentCampaign%1").arg(i));
    // The campaign is captured by value, because the list it comes from ends with this method
    // while the menu item lives on.
    connect(item, &QAction::triggered, this, [this, campaign = known[i]] { switch_campaign(campaign); });
  }
  if (known.empty())
    menu->addAction(ui_text("recent_campaigns_none", "No recent campaigns"))->setEnabled(false);
}

// Gives the tab its campaign and, where needed, that campaign's rules. An error in building them
// is shown here and not passed on, so callers carry on with their next step.
void ROLKApp::place_in_campaign(CharacterTab* tab, const Campaign& campaign) {
  CharacterDocument& doc = tab->document();
  // Must be worked out before set_campaign() overwrites the tab's old campaign.
  const bool moved = !doc.campaign().same_as(campaign);
  doc.set_campaign(campaign, campaigns_->is_current(campaign) ? QString() : campaign_name(campaign));
  try {
    const ConfigPtr cfg = campaigns_->config_for(campaign);
    // The session hands out the same configuration object until it is forgotten, so comparing
    // pointers tells whether the rules were rebuilt. A tab in the same campaign with the same
    // object has nothing to do.
    if (!moved && cfg == doc.config()) return;
    // Same language, other house rules: the character's keys stay, so do its unsaved edits and
    // its history; a skill only the other rules know stays a kept one.
    if (tab == active_tab()) {
      tab->rebuild_for_rules(cfg);
    } else {
      // Tabs in the background are only given the configuration and rebuild when the user turns to
      // them, so a switch with many open characters does not rebuild them all at once.
      tab->rebuild_when_shown(cfg, true);
    }
  } catch (const std::exception& e) {
    dialogs().error(this, ui_text("msg_campaign_title", "Campaign"), qstr(e.what()));
  }
}

// Returns false when the campaign could not be opened, after telling the user; the campaign in
// force then stays as it was, since set_current() builds the new rules before it changes anything
// in force.
bool ROLKApp::switch_campaign(const Campaign& campaign) {
  // Kept from before the switch, because the loop below has to recognise the tabs that belonged to
  // the campaign being left.
  const Campaign before = campaigns_->current();
  try {
    campaigns_->set_current(campaign);
  } catch (const std::exception& e) {
    dialogs().error(
        this, ui_text("msg_campaign_title", "Campaign"),
        filled("msg_campaign_failed", "The campaign could not be opened:\n{reason}", {{"reason", e.what()}}));
    return false;
  }
  // Read back after set_current(), which has just put this campaign at the front of the known
  // folders.
  settings_->set_recent_campaigns(campaigns_->known_folders());
  // A house-rule file with a fault is skipped, and said, as at start-up.
  if (const auto& issues = config()->HOUSE_ISSUES; !issues.empty()) {
    QString text;
    for (const std::string& issue : issues) text += qstr(issue) + "\n";
    dialogs().warning(this, ui_text("msg_campaign_title", "Campaign"), text.trimmed());
  }
  // Characters that belong nowhere yet (never saved or loaded) go with the current campaign.
  for (CharacterTab* tab : characters_->tabs()) {
    // A tab with a file stays in the campaign it was placed in, even if that is the one being
    // left. A new tab moves only if it was in the campaign being left.
    if (!tab->file().path() && tab->document().campaign().same_as(before)) place_in_campaign(tab, campaign);
  }
  show_campaign();
  return true;
}

// The path typed in the save dialog becomes the campaign's folder, and its last part the name:
// /games/North makes a campaign called "North". The catch is for create_campaign();
// switch_campaign() reports its own errors.
void ROLKApp::new_campaign() {
  const auto path = dialogs().save_file(this, {plain_text(actions_->new_campaign), std::nullopt, {}, {}, {}});
  if (!path) return;
  const fs::path folder = path_of(*path);
  try {
    switch_campaign(create_campaign(folder, folder.filename().string(), ""));
  } catch (const std::exception& e) {
    dialogs().error(
        this, ui_text("msg_campaign_title", "Campaign"),
        filled("msg_campaign_failed", "The campaign could not be opened:\n{reason}", {{"reason", e.what()}}));
  }
}

void ROLKApp::open_campaign() {
  const auto path =
      dialogs().open_file(this, {plain_text(actions_->open_campaign),
                                 std::nullopt,
                                 {},
                                 "toml",
                                 {QString("Campaigns (campaign.toml *") + CAMPAIGN_BUNDLE_SUFFIX + ")"}});
  if (path) open_campaign_at(path_of(*path));
}

// Takes a bundle file, a campaign folder or a file inside one. True means the campaign is now the
// current one; false covers both an error, already shown, and a cancelled dialog.
bool ROLKApp::open_campaign_at(const fs::path& path) {
  if (path.string().ends_with(CAMPAIGN_BUNDLE_SUFFIX)) {
    // A campaign received as one file becomes a folder of its own, where the user says.
    try {
      // Parsed before the user is asked for a folder, so a bundle that cannot be read fails before
      // any question.
      const Json bundle = parse_document(read_text_file(path));
      const auto folder = dialogs().save_file(
          this, {plain_text(actions_->open_campaign),
                 std::nullopt,
                 qstr(doc::text_member(bundle, "name", "").value_or(path.stem().string())),
                 {},
                 {}});
      if (!folder) return false;
      return switch_campaign(unpack_campaign_bundle(bundle, path_of(*folder)));
    } catch (const std::exception& e) {
      dialogs().error(this, ui_text("msg_campaign_title", "Campaign"),
                      filled("msg_campaign_failed", "The campaign could not be opened:\n{reason}",
                             {{"reason", e.what()}}));
      return false;
    }
  }
  std::error_code ec;
  // /games/north/campaign.toml leads to /games/north, while a folder is taken as it is. With the
  // error code the check does not throw: a path that cannot be looked up counts as a file, and
  // read_campaign() then judges its parent.
  const fs::path folder = fs::is_directory(path, ec) ? path : path.parent_path();
  try {
    return switch_campaign(read_campaign(folder));
  } catch (const CampaignError& e) {
    dialogs().error(
        this, ui_text("msg_campaign_title", "Campaign"),
        filled("msg_campaign_failed", "The campaign could not be opened:\n{reason}", {{"reason", e.what()}}));
    return false;
  }
}

// Works in three passes: check every file, ask about every replacement, then write. Nothing
// reaches the disk until all files have passed and the user has agreed to each replacement.
bool ROLKApp::install_house_rules(const Campaign& campaign, const HouseRuleTexts& files) {
  const QString title = ui_text("msg_import_title", "Import House Rules");
  try {
    // Checked like any house-rule file: each must apply over the campaign's rules as they are.
    Config check = *campaigns_->config_for(campaign);
    for (const HouseRuleText& file : files) {
      // The name is joined to config_dir() below, so one with a '/' is refused rather than taken
      // as a path through folders.
      if (!is_house_rule_file_name(file.file_name) || file.file_name.find('/') != std::string::npos)
        throw HouseRuleError(file.file_name, 0, "a house-rule file is named rolk2nd_house_<name>.toml");
      apply_house_rule(check, parse_toml_text(file.text, file.file_name), file.file_name);
    }
    for (const HouseRuleText& file : files) {
      const fs::path target = campaign.config_dir() / file.file_name;
      std::error_code ec;
      // A file already there with the same text raises no question. Answering no for one file
      // cancels the whole installation, including files agreed to before it.
      if (fs::exists(target, ec) && read_file(target) != file.text &&
          !dialogs().ask_yes_no(
              this, title,
              filled("msg_import_replace", "'{file}' is already installed with another text. Replace it?",
                     {{"file", file.file_name}})))
        return false;
    }
    fs::create_directories(campaign.config_dir());
    for (const HouseRuleText& file : files)
      write_file_atomic(campaign.config_dir() / file.file_name, file.text);
  } catch (const std::exception& e) {
    dialogs().error(
        this, title,
        filled("msg_import_failed", "The house rules were not installed:\n{reason}", {{"reason", e.what()}}));
    return false;
  }
  // Done once after the last file, so the rules are rebuilt from the complete set.
  reload_campaign(campaign);
  return true;
}

// Shows what the file would add, change and remove before anything is installed. The text is read
// once, so what the user agreed to is exactly what gets written.
bool ROLKApp::import_house_rules(const fs::path& path) {
  const QString title = ui_text("msg_import_title", "Import House Rules");
  const Campaign campaign = campaigns_->current();
  HouseRuleText file{path.filename().string(), {}};
  try {
    file.text = read_text_file(path);
    // The summary is made against the current campaign's rules, house rules included, so the same
    // file can read differently in another campaign.
    const HouseRuleSummary summary =
        summarize_house_rule(*campaigns_->config_for(campaign), parse_toml_text(file.text, file.file_name));
    if (!dialogs().ask_yes_no(
            this, title,
            filled("msg_import_body",
                   "'{file}' adds {added}, changes {changed} and removes {removed}.\n\nInstall it into the "
                   "campaign '{campaign}'?",
                   {{"file", file.file_name},
                    {"added", listed(summary.added)},
                    {"changed", listed(summary.changed)},
                    {"removed", listed(summary.removed)},
                    {"campaign", campaign_name(campaign).toStdString()}})))
      return false;
  } catch (const std::exception& e) {
    dialogs().error(
        this, title,
        filled("msg_import_failed", "The house rules were not installed:\n{reason}", {{"reason", e.what()}}));
    return false;
  }
  return install_house_rules(campaign, {file});
}

// Call this after a campaign's house-rule files have changed. The cached configuration has to go
// first, or config_for() would hand the old one back.
void ROLKApp::reload_campaign(const Campaign& campaign) {
  campaigns_->forget_config(campaign);
  if (campaigns_->is_current(campaign)) {
    reload_rules();  // the configuration in force, and every tab of the campaign with it
    return;
  }
  // A campaign that is not current leaves the configuration in force alone: only its own tabs get
  // the new rules.
  const ConfigPtr cfg = campaigns_->config_for(campaign);
  for (CharacterTab* tab : characters_->tabs()) {
    if (!tab->document().campaign().same_as(campaign)) continue;
    try {
      if (tab == active_tab()) {
        tab->rebuild_for_rules(cfg);
      } else {
        tab->rebuild_when_shown(cfg, true);
      }
      // Changed rules can settle or bring up differences from what the character recorded, so each
      // tab's notice is worked out again.
      check_rules(tab);
    } catch (const std::exception& e) {
      dialogs().error(this, ui_text("msg_campaign_title", "Campaign"), qstr(e.what()));
    }
  }
}

// Where the file lies decides the campaign first, then the campaign recorded in the character. The
// notice comes last, so that it speaks about the campaign the tab ended up in.
void ROLKApp::file_used(CharacterTab* tab, const QString& path) {
  place_in_campaign(tab, campaigns_->campaign_of_file(path_of(path), tab->state->recorded_rules));
  check_rules(tab);
}

// Replaces or clears the tab's notice, so it can be called again whenever the rules or the
// character may have changed. If the saved rules cannot be rebuilt, the differences stay empty and
// any earlier notice is cleared.
void ROLKApp::check_rules(CharacterTab* tab) {
  RulesDifferences differences;
  try {
    differences = compare_rules(*tab->state, campaigns_->saved_config(tab->state->recorded_rules));
  } catch (const std::exception&) {
    // The language file cannot be read again: nothing to compare with.
  }
  if (differences.empty()) {
    tab->set_rules_notice(nullptr);
    return;
  }
  RulesNoticeActions actions;
  // These actions hold the bare tab pointer, so they must not run once the tab is gone.
  actions.install = [this, tab] { install_recorded_rules(tab); };
  actions.new_campaign = [this, tab] { campaign_from_recorded_rules(tab); };
  // The prices are moved into the action as its own copy, because differences ends with this
  // method and the button is pressed later. If no price changes, the notice stays as it is.
  actions.use_prices = [this, tab, prices = differences.prices] {
    if (!use_current_prices(*tab->state, prices)) return;
    tab->rebuild_all_lists();
    tab->update_all();
    tab->state->on_var();
    // The prices are those in force now: what is left to say is said again.
    check_rules(tab);
  };
  tab->set_rules_notice(new RulesNotice(differences, std::move(actions)));
}

// Installs into the current campaign, which need not be the tab's own; that is why the tab is
// moved there afterwards. If the user declines or the installation fails, the tab keeps its
// campaign and its notice.
void ROLKApp::install_recorded_rules(CharacterTab* tab) {
  if (!tab->state->recorded_rules) return;
  const Campaign campaign = campaigns_->current();
  if (!install_house_rules(campaign, tab->state->recorded_rules->house_rules)) return;
  place_in_campaign(tab, campaign);
  check_rules(tab);
}

void ROLKApp::campaign_from_recorded_rules(CharacterTab* tab) {
  if (!tab->state->recorded_rules) return;
  // Copied, so the recorded rules stay whole while the steps below switch campaigns and rebuild
  // tabs.
  const RulesOrigin recorded = *tab->state->recorded_rules;
  const auto path = dialogs().save_file(
      this, {plain_text(actions_->new_campaign), std::nullopt, qstr(recorded.campaign_name), {}, {}});
  if (!path) return;
  const fs::path folder = path_of(*path);
  try {
    // The new campaign takes over the recorded id, so other characters that recorded the same id
    // are matched to it by campaign_of_file() when their own folder names no campaign. An empty
    // recorded name is replaced by the folder's.
    const Campaign made = create_campaign(
        folder, recorded.campaign_name.empty() ? folder.filename().string() : recorded.campaign_name, "",
        recorded.campaign_id);
    // Written before the switch, because switch_campaign() builds the rules from the files it
    // finds in the folder.
    for (const HouseRuleText& file : recorded.house_rules) {
      if (!is_house_rule_file_name(file.file_name)) continue;
      write_file_atomic(made.config_dir() / file.file_name, file.text);
    }
    if (!switch_campaign(made)) return;
    // The switch moves only tabs without a file, so a character that was loaded has to be moved
    // here.
    place_in_campaign(tab, made);
  } catch (const std::exception& e) {
    dialogs().error(
        this, ui_text("msg_campaign_title", "Campaign"),
        filled("msg_campaign_failed", "The campaign could not be opened:\n{reason}", {{"reason", e.what()}}));
    return;
  }
  check_rules(tab);
}

void ROLKApp::export_campaign() {
  const Campaign& campaign = campaigns_->current();
  // The dialog takes an extension without its dot, like "toml" above, hence mid(1) on the suffix.
  const auto path = dialogs().save_file(this, {plain_text(actions_->export_campaign),
                                               std::nullopt,
                                               campaign_name(campaign) + CAMPAIGN_BUNDLE_SUFFIX,
                                               QString(CAMPAIGN_BUNDLE_SUFFIX).mid(1),
                                               {QString("Campaigns (*") + CAMPAIGN_BUNDLE_SUFFIX + ")"}});
  if (!path) return;
  try {
    write_file_atomic(path_of(*path), document_text(campaign_bundle(campaign)));
  } catch (const std::exception& e) {
    dialogs().error(this, ui_text("msg_campaign_title", "Campaign"), "Could not save:\n" + qstr(e.what()));
    return;
  }
  dialogs().info(this, ui_text("msg_campaign_title", "Campaign"),
                 filled("msg_export_done", "Campaign exported:\n{file}", {{"file", path->toStdString()}}));
}

// One local .toml file among the dragged ones is enough to accept the drag. The ending is compared
// with its case, so RULES.TOML does not count.
void ROLKApp::dragEnterEvent(QDragEnterEvent* event) {
  for (const QUrl& url : event->mimeData()->urls()) {
    if (url.isLocalFile() && url.toLocalFile().endsWith(".toml")) {
      event->acceptProposedAction();
      return;
    }
  }
}

// Filters again, because an accepted drag may hold other files as well: two .toml files and a
// picture lead to two imports, each with its own question, and the picture is passed over.
void ROLKApp::dropEvent(QDropEvent* event) {
  for (const QUrl& url : event->mimeData()->urls()) {
    if (url.isLocalFile() && url.toLocalFile().endsWith(".toml"))
      import_house_rules(path_of(url.toLocalFile()));
  }
  event->acceptProposedAction();
}

}  // namespace rolk
