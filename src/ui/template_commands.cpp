/*
 * Carries out the template commands: choosing a template for a new character, adding one to an
 * existing character, and writing a character out as a template. Both reading commands go through
 * the same path: find the folder, list its templates while reporting problems, then show the
 * picker. An empty optional means there is nothing to do, and by then the user has either
 * cancelled or been told why. Exceptions from applying or writing a template end here as an error
 * dialog.
 */
#include "ui/template_commands.h"

#include <filesystem>
#include <string>
#include <vector>

#include "common/files.h"
#include "common/safe_filename.h"
#include "config/config.h"
#include "config/folders.h"
#include "config/placeholders.h"
#include "model/character_template.h"
#include "ui/character_tab.h"
#include "ui/kit/dialog_scope.h"
#include "ui/kit/dialogs.h"
#include "ui/kit/qt_text.h"
#include "ui/template_picker.h"

namespace rolk {
namespace {

// A campaign's templates are in its own folder; one that has none yet uses the data folder's.
std::filesystem::path templates_folder(const Campaign& campaign) {
  // One file with the extension ".json" is enough to choose the campaign's folder; its content is
  // not looked at. A folder that is missing or cannot be read sets `ec`, which ends the loop and
  // leads to the data folder instead of an exception.
  std::error_code ec;
  for (std::filesystem::directory_iterator it(campaign.templates_dir(), ec), end; !ec && it != end;
       it.increment(ec))
    if (it->path().extension() == ".json") return campaign.templates_dir();
  return TEMPLATES_DIR();
}

// The templates of the folder; a folder without any, or files that cannot be read, are said.
std::vector<CharacterTemplate> templates_or_say(QWidget* parent, const ConfigPtr& cfg,
                                                const Campaign& campaign) {
  std::vector<std::string> errors;
  const std::filesystem::path folder = templates_folder(campaign);
  std::vector<CharacterTemplate> templates = list_templates(cfg, folder, errors);
  // The errors are gathered into one warning, a line for each. The templates that were read are
  // still returned, so one bad file does not keep the others from being offered.
  if (!errors.empty()) {
    std::string text;
    for (const std::string& e : errors) text += e + "\n";
    dialogs().warning(parent, ui_text("msg_template_title", "Template not read"), qstr(text));
  }
  // Said only when there were no errors, so the user does not get a second message after the
  // warning.
  if (templates.empty() && errors.empty()) {
    dialogs().info(parent, ui_text("tpl_new_title", "New from Template"),
                   qstr(fill_placeholders(t("tpl_none", "No template was found in {folder}."),
                                          {{"folder", folder.string()}})));
  }
  return templates;
}

std::optional<Json> pick(QWidget* parent, const std::vector<CharacterTemplate>& templates,
                         const CharacterState* apply_to) {
  // No dialog for an empty list: templates_or_say() has already told the user.
  if (templates.empty()) return std::nullopt;
  HeldDialog<TemplatePicker> picker(new TemplatePicker(parent, templates, apply_to));
  if (picker.exec(TemplatePicker::run) != QDialog::Accepted) return std::nullopt;
  const int row = picker->chosen();
  if (row < 0 || row >= static_cast<int>(templates.size())) return std::nullopt;
  // The document is copied out, because the callers pass a temporary vector that is gone once
  // their call expression ends.
  return templates[static_cast<std::size_t>(row)].doc;
}

}  // namespace

std::optional<Json> pick_template_for_new(QWidget* parent, const Campaign& campaign) {
  return pick(parent, templates_or_say(parent, config(), campaign), nullptr);
}

void apply_template_to(CharacterTab& tab) {
  const auto doc =
      pick(&tab, templates_or_say(&tab, tab.state->config(), tab.document().campaign()), tab.state.get());
  if (!doc) return;
  try {
    // A failure is reported and ends the command before the tab is rebuilt.
    apply_template(*tab.state, *doc);
  } catch (const std::exception& e) {
    dialogs().error(&tab, ui_text("msg_template_title", "Template not read"), qstr(e.what()));
    return;
  }
  tab.rebuild_all_lists();
  tab.update_all();
}

void save_as_template(CharacterTab& tab) {
  HeldDialog<TemplateNamer> namer(new TemplateNamer(&tab, qstr(tab.state->char_name->get())));
  if (namer.exec(TemplateNamer::run) != QDialog::Accepted) return;
  const TemplateNaming naming = namer->naming();
  const std::string lang = current_lang();
  // The name and description are stored under the current language alone.
  const LangTexts name = {{lang, naming.name.toStdString()}};
  const LangTexts desc = {{lang, naming.desc.toStdString()}};

  FileDialogRequest request;
  request.title = ui_text("tpl_save_title", "Save as Template");
  std::error_code ec;
  // Saved among the templates of the character's campaign.
  const std::filesystem::path folder = tab.document().campaign().templates_dir();
  // The folder is made before the dialog asks for a starting place, as a campaign may have none
  // yet. A failure here is not reported; the user can still choose another folder.
  std::filesystem::create_directories(folder, ec);
  if (const auto dir = default_dir(folder)) request.initial_dir = qstr(*dir);
  // The cleaned name serves the file alone; the template keeps the name as typed.
  request.initial_file = qstr(safe_filename(naming.name.toStdString())) + ".json";
  request.default_suffix = "json";
  request.filters = {"Character files (*.json)", "All files (*)"};
  const auto path = dialogs().save_file(&tab, request);
  if (!path) return;
  try {
    // Building the document is inside the try as well, so a failure there is reported like a
    // failed write.
    write_file_atomic(std::filesystem::path(path->toStdString()),
                      document_text(template_document(*tab.state, name, desc)));
  } catch (const std::exception& e) {
    dialogs().error(&tab, "Error", "Could not save:\n" + qstr(e.what()));
    return;
  }
  tab.show_notice(
      qstr(fill_placeholders(t("msg_template_saved", "Template saved: {file}"),
                             {{"file", std::filesystem::path(path->toStdString()).filename().string()}})));
}

}  // namespace rolk
