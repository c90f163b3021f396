// The file commands: a character document's (saving and loading the character, exporting and
// printing its PDF sheet) and its editor tab's (saving and importing single mecha). Every outcome
// is reported in a message box, except a successful save: a passing message beside the status
// line says it, so saving often costs nothing.
#include <QPointer>
#include <QScopeGuard>
#include <memory>

#include "common/files.h"
#include "common/safe_filename.h"
#include "config/folders.h"
#include "config/placeholders.h"
#include "model/character_document.h"
#include "model/character_report.h"
#include "model/document_kind.h"
#include "model/mecha_document.h"
#include "sheet/export_pdf.h"
#include "ui/character_document.h"
#include "ui/character_tab.h"
#include "ui/kit/desktop_open.h"
#include "ui/kit/dialogs.h"
#include "ui/kit/pdf_support.h"
#include "ui/kit/qt_text.h"
#include "ui/page5_mecha.h"
#include "ui/sheet_options_dialog.h"

namespace rolk {
namespace {

// An empty result from default_dir becomes nullopt, so the dialog request then carries no starting
// folder.
std::optional<QString> initial_dir(const std::filesystem::path& folder) {
  const auto dir = default_dir(folder);
  return dir ? std::optional<QString>(qstr(*dir)) : std::nullopt;
}

FileDialogRequest character_dialog(const QString& title, const std::string& name,
                                   const std::filesystem::path& folder) {
  return {title,
          initial_dir(folder),
          name.empty() ? QString() : qstr(name + ".json"),
          "json",
          {file_filter("filter_character", "ROLK Character", "*.json"),
           file_filter("filter_all", "All files", "*.*")}};
}

FileDialogRequest mecha_dialog(const QString& title, const std::string& name) {
  return {
      title,
      initial_dir(MECHA_DIR()),
      name.empty() ? QString() : qstr(name + ".json"),
      "json",
      {file_filter("filter_mecha", "ROLK Mecha", "*.json"), file_filter("filter_all", "All files", "*.*")}};
}

std::filesystem::path to_path(const QString& path) { return std::filesystem::path(path.toStdString()); }

// Looks up the text first and fills the placeholders second, so a translated text can put {name}
// or {file} wherever its sentence needs it.
QString filled(const char* key, const char* fallback, const Placeholders& values) {
  return qstr(fill_placeholders(t(key, fallback), values));
}

// Reads a document and hands it to `apply`. Every failure names the file: the reader's own do, and
// a fault of the document gets the path in front (with several files opened at once, the
// messages would not say which one is broken).
template <class Apply>
void load_document(const QString& path, Apply&& apply) {
  const std::string text = read_text_file(to_path(path));
  try {
    apply(parse_document(text));
  } catch (const WrongKindError&) {
    throw;
  } catch (const DocumentError& e) {
    throw DocumentError(path.toStdString() + ": " + e.what());
  }
}

// True when the file at `path` holds a character or is gone. A file that cannot be read holds none.
bool holds_character_now(const std::filesystem::path& path) {
  if (!file_stamp(path)) return true;
  try {
    return document_kind(parse_document(read_text_file(path))) == DocumentKind::Character;
  } catch (const std::exception&) {
    return false;
  }
}

// A file made read-only is replaced only when the user says so.
bool may_replace(QWidget* parent, const std::filesystem::path& path) {
  // A file that is not read-only passes without a question.
  if (!is_read_only_file(path)) return true;
  return dialogs().ask_yes_no_warning(
      parent, ui_text("msg_read_only_title", "Read-only file"),
      filled("msg_read_only_body", "'{file}' is read-only. Replace it?", {{"file", path.string()}}));
}

}  // namespace

void CharacterDocument::save() {
  if (const auto& remembered = file_.path()) {
    write_to(*remembered, false);
  } else {
    save_as();
  }
}

void CharacterDocument::save_as() {
  const auto path = dialogs().save_file(
      view_, character_dialog(ui_text("dlg_save_character", "Save Character"),
                              safe_filename(state_->char_name->get()), campaign().characters_dir()));
  if (path) write_to(to_path(*path), true);
}

void CharacterDocument::write_to(const std::filesystem::path& path, bool chosen) {
  // Saving straight back to a file this window never read (a recovered window's) first looks at
  // what it holds: something else may stand under that name now.
  if (!chosen && !file_.read_here() && !holds_character_now(path) &&
      !dialogs().ask_yes_no_warning(
          view_, ui_text("msg_other_kind_title", "Not a character file"),
          filled("msg_other_kind_body",
                 "'{file}' does not hold a character now. Replace it with this character?",
                 {{"file", path.string()}}))) {
    return;
  }
  if (!file_.may_overwrite(view_, path)) return;
  if (!may_replace(view_, path)) return;
  try {
    // The whole document is built before the file is touched, so a failure leaves it as it was.
    const std::string text = document_text(to_dict(*state_));
    write_file_atomic(path, text);
  } catch (const std::exception& e) {
    dialogs().error(view_, "Error", "Could not save:\n" + qstr(e.what()));
    return;
  }
  file_.remember(path);
  state_->mark_clean();
  // The file now records the rules in force.
  const RulesOrigin& rules = state_->config()->ORIGIN;
  state_->recorded_rules = rules.worth_recording() ? std::optional<RulesOrigin>(rules) : std::nullopt;
  const QString where = QString::fromStdString(path.string());
  report_file_used(where, !chosen);
  if (chosen) dialogs().info(view_, "Saved", "Character saved:\n" + where);
}

void CharacterDocument::load() {
  if (state_->unsaved()) {
    const std::string& name = state_->char_name->get();
    const QString text =
        filled("msg_load_over_body", "'{name}' has unsaved changes.\nLoad another character over it?",
               {{"name", name.empty() ? std::string("Unnamed") : name}});
    if (!dialogs().ask_yes_no_warning(view_, ui_text("msg_unsaved_title", "Unsaved changes"), text)) return;
  }
  const auto path = dialogs().open_file(
      view_,
      character_dialog(ui_text("dlg_load_character", "Load Character"), "", campaign().characters_dir()));
  if (path && load_file(*path)) dialogs().info(view_, "Loaded", "Character loaded:\n" + *path);
}

bool CharacterDocument::load_file(const QString& path) {
  try {
    load_document(path, [this, &path](const Json& doc) {
      require_character(doc, path.toStdString());
      replace_character(doc);
    });
  } catch (const std::exception& e) {
    dialogs().error(view_, "Error", "Could not load:\n" + qstr(e.what()));
    return false;
  }
  file_.remember(to_path(path));
  state_->mark_clean();
  report_file_used(path, false);
  return true;
}

void CharacterDocument::replace_character(const Json& doc) {
  {
    // The views hear of the new character once it is all in, not at each field read.
    auto saved = std::move(state_->notify);
    state_->notify = [] {};
    const auto restore = qScopeGuard([&] { state_->notify = std::move(saved); });
    from_dict(*state_, doc);
    emit replaced();
  }
  state_->notify();
}

void CharacterDocument::export_sheet() {
  const auto path = dialogs().save_file(view_, {ui_text("dlg_export_sheet", "Export Character Sheet"),
                                                std::nullopt,
                                                qstr(safe_filename(state_->char_name->get()) + ".pdf"),
                                                "pdf",
                                                {"PDF (*.pdf)", "All files (*.*)"}});
  if (!path) return;
  try {
    export_pdf(*state_, to_path(*path), chosen_sheet_options());
  } catch (const SheetError& e) {
    dialogs().error(view_, e.kind() == SheetError::Kind::NotFound ? "Template missing" : "Export failed",
                    qstr(e.what()));
    return;
  } catch (const std::exception& e) {
    dialogs().error(view_, "Export failed", qstr(e.what()));
    return;
  }
  if (!dialogs().info_offer_open(view_, "Exported", "Sheet saved:\n" + *path)) return;
  open_in_desktop(*path, [view = QPointer<QWidget>(view_), file = *path] {
    dialogs().warning(view, "Not opened",
                      "No program to show PDF files was found. The sheet is saved:\n" + file);
  });
}

void CharacterDocument::print_sheet() {
  try {
    const SheetOptions& options = chosen_sheet_options();
    const std::unique_ptr<PrintJob> job =
        pdf_support().new_print_job(qstr(state_->char_name->get()), page_size_of(options.paper));
    if (!dialogs().print_setup(view_, job->printer())) return;
    job->print(render_sheet(*state_, options));
  } catch (const std::exception& e) {
    dialogs().error(view_, ui_text("msg_print_failed_title", "Print failed"), qstr(e.what()));
  }
}

void CharacterTab::save_mecha() {
  // A mecha page not built yet opens on the first mecha.
  const auto* mechas = built_of<Page5Mecha>();
  const int idx = mechas != nullptr ? mechas->active_idx() : (state->mechas.empty() ? -1 : 0);
  if (idx < 0 || idx >= static_cast<int>(state->mechas.size())) {
    dialogs().info(this, "No Mecha", "No mecha selected to save.");
    return;
  }
  const MechaStatePtr mecha = state->mechas[static_cast<std::size_t>(idx)];
  const auto path = dialogs().save_file(
      this, mecha_dialog(ui_text("dlg_save_mecha", "Save Mecha"), safe_filename(mecha->name->get())));
  if (!path || !may_replace(this, to_path(*path))) return;
  try {
    const std::string text = document_text(standalone_mecha_document(*mecha, *state));
    write_file_atomic(to_path(*path), text);
  } catch (const std::exception& e) {
    dialogs().error(this, "Error", "Could not save:\n" + qstr(e.what()));
    return;
  }
  dialogs().info(this, "Saved", "Mecha saved:\n" + *path);
}

void CharacterTab::load_mecha() {
  const auto path = dialogs().open_file(this, mecha_dialog(ui_text("dlg_load_mecha", "Load Mecha"), ""));
  if (!path) return;
  try {
    load_document(*path, [this](const Json& doc) {
      const MechaStatePtr mecha = state->new_mecha();
      from_dict(*mecha, doc);
      state->history->insert(list_ptr(state->mechas), state->mechas.size(), mecha);
    });
  } catch (const std::exception& e) {
    dialogs().error(this, "Error", "Could not load:\n" + qstr(e.what()));
    return;
  }
  if (auto* mechas = built_of<Page5Mecha>()) mechas->rebuild_all_mechas();
  update_all();
  dialogs().info(this, "Loaded", "Mecha imported:\n" + *path);
}

void CharacterDocument::export_as(ExportFormat format) {
  const char* const ext = export_extension(format) + 1;  // without its dot
  const char* const filter = format == ExportFormat::Markdown ? "Markdown (*.md)"
                             : format == ExportFormat::Html   ? "HTML (*.html)"
                                                              : "JSON (*.json)";
  // The character's own file is NAME.json: its export is proposed under another name.
  const std::string stem =
      safe_filename(state_->char_name->get()) + (format == ExportFormat::Json ? "-export" : "");
  const auto path = dialogs().save_file(
      view_, {"Export Character", std::nullopt, qstr(stem + "." + ext), ext, {filter, "All files (*.*)"}});
  if (!path) return;
  try {
    write_file_atomic(to_path(*path), export_character(character_report(*state_), format));
  } catch (const std::exception& e) {
    dialogs().error(view_, "Export failed", qstr(e.what()));
    return;
  }
  if (!dialogs().info_offer_open(view_, "Exported", "Character saved:\n" + *path)) return;
  open_in_desktop(*path, [view = QPointer<QWidget>(view_), file = *path] {
    dialogs().warning(view, "Not opened", "No program to show this file was found. It is saved:\n" + file);
  });
}

}  // namespace rolk
