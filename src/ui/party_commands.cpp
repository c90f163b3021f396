/*
 * Carries out printing, PDF export, summary copying and point awards for a selection of party
 * members. Each command turns the members into Character records, taking the live state of an open
 * document and reading the file of a closed one. Printing, export and copying pass the records
 * through readable(), which reports and drops those without a state, so the code after it uses the
 * state pointer unchecked. The award runs in the other order: it asks all its questions first and
 * gathers last, because it changes what it has gathered.
 */
#include "ui/party_commands.h"

#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <exception>
#include <set>

#include "common/files.h"
#include "common/safe_filename.h"
#include "model/advancement.h"
#include "model/character_document.h"
#include "model/document.h"
#include "model/document_kind.h"
#include "model/text_summary.h"
#include "sheet/export_pdf.h"
#include "ui/award_dialog.h"
#include "ui/character_document.h"
#include "ui/kit/desktop_open.h"
#include "ui/kit/dialog_scope.h"
#include "ui/kit/dialogs.h"
#include "ui/kit/pdf_support.h"
#include "ui/kit/qt_text.h"
#include "ui/sheet_options_dialog.h"

namespace rolk {
namespace fs = std::filesystem;
namespace {

// A member as the command uses it: the open character, or the one read from its file.
struct Character {
  // The name as the party lists it, used in messages; the sheet files are named after
  // state->char_name instead.
  QString name;
  CharacterStatePtr state;  // null when its file could not be read
  // Fixed when the member is gathered, whereas the document pointer below can turn null later.
  // Together they tell an open character whose tab has gone from one that was not open.
  bool open = false;
  // A QPointer clears itself when the document is destroyed, so test it again before use once a
  // box has been on screen.
  QPointer<CharacterDocument> document;
  std::optional<fs::path> file;
  QString error;  // why it could not be read
};

QString qpath(const fs::path& path) { return qstr(path.string()); }

// Does not throw for a bad file: the reason goes into error and state stays null. An open member
// takes its document's own state pointer and its file is not read, so edits not yet saved are
// included.
Character gather_one(const PartyMember& member, const ConfigPtr& cfg) {
  Character c{member.name, nullptr, member.document != nullptr, member.document, member.file, {}};
  if (c.open) {
    c.state = member.document->state();
    return c;
  }
  if (!member.file) return c;
  try {
    auto state = CharacterState::create(cfg, [] {});
    const Json doc = parse_document(read_text_file(*member.file));
    require_character(doc, member.file->string());
    from_dict(*state, doc);
    // Set only after parsing, the kind check and from_dict have all returned, so a half-filled
    // state is never handed on.
    c.state = std::move(state);
  } catch (const std::exception& e) {
    c.error = qstr(e.what());
  }
  return c;
}

// Gives one record for each member in the same order, the unreadable ones included.
std::vector<Character> gather(const std::vector<PartyMember>& members, const ConfigPtr& cfg) {
  std::vector<Character> out;
  out.reserve(members.size());
  for (const PartyMember& m : members) out.push_back(gather_one(m, cfg));
  return out;
}

// join() puts its separator only between entries, hence the bullet in front: A and B become two
// bulleted lines. An empty list would still give one bullet, so callers test for that first.
QString bullet_list(const QStringList& lines) { return "\u2022 " + lines.join("\n\u2022 "); }

// The characters that could be read; a box names the others and why.
std::vector<Character> readable(QWidget* parent, std::vector<Character> all) {
  // The order of the selection is kept. The result can be empty, and each command then stops.
  QStringList unread;
  std::vector<Character> out;
  for (Character& c : all) {
    if (c.state != nullptr) {
      out.push_back(std::move(c));
    } else {
      unread << c.name + ": " + c.error;
    }
  }
  if (!unread.isEmpty())
    dialogs().warning(parent, ui_text("party_unread_title", "Characters not read"),
                      ui_text("party_unread_body", "These characters could not be read and are left out:") +
                          "\n" + breakable(bullet_list(unread)));
  return out;
}

// The pointers are borrowed and hold only as long as the given vector lives unchanged. Pass
// characters that went through readable(), so that none is null.
std::vector<const CharacterState*> states_of(const std::vector<Character>& characters) {
  std::vector<const CharacterState*> out;
  out.reserve(characters.size());
  for (const Character& c : characters) out.push_back(c.state.get());
  return out;
}

void offer_open(QWidget* parent, const QString& title, const QString& text, const QString& file) {
  if (!dialogs().info_offer_open(parent, title, text)) return;
  // The callback keeps the parent in a QPointer and its own copy of the file name, so it holds no
  // dangling pointer if it runs after the window is gone.
  open_in_desktop(file, [view = QPointer<QWidget>(parent), file] {
    dialogs().warning(view, "Not opened",
                      "No program to show PDF files was found. The sheet is saved:\n" + file);
  });
}

QString export_title() { return ui_text("dlg_export_sheet", "Export Character Sheet"); }

void report_sheet_error(QWidget* parent, const std::exception& e) {
  // The cast gives null for any exception that is not a SheetError, and those get the general
  // title.
  const auto* sheet = dynamic_cast<const SheetError*>(&e);
  dialogs().error(
      parent,
      sheet != nullptr && sheet->kind() == SheetError::Kind::NotFound ? "Template missing" : "Export failed",
      qstr(e.what()));
}

// `name`.pdf in `dir`, or "name (2).pdf" and on when an earlier sheet of this export took it.
fs::path sheet_file(const fs::path& dir, const std::string& name, std::set<fs::path>& taken) {
  const std::string base = safe_filename(name);
  fs::path path = dir / (base + ".pdf");
  // Two characters whose file name comes out as Ann get "Ann.pdf" and "Ann (2).pdf"; a third finds
  // both taken and gets "Ann (3).pdf". Only names given out in this export are compared; files
  // already on disk are the caller's concern.
  for (int n = 2; taken.contains(path); ++n) path = dir / (base + " (" + std::to_string(n) + ").pdf");
  taken.insert(path);
  return path;
}

void export_one_pdf(QWidget* parent, const std::vector<Character>& chosen, const fs::path& folder) {
  // Needs at least one character. A single one lends its own name to the suggested file, several
  // share the party title.
  const std::string name =
      chosen.size() == 1 ? chosen.front().state->char_name->get() : t("party_title", "Party");
  const auto path = dialogs().save_file(parent, {export_title(),
                                                 qpath(folder),
                                                 qstr(safe_filename(name) + ".pdf"),
                                                 "pdf",
                                                 {"PDF (*.pdf)", "All files (*.*)"}});
  if (!path) return;
  try {
    export_pdf(states_of(chosen), fs::path(path->toStdString()), chosen_sheet_options());
  } catch (const std::exception& e) {
    report_sheet_error(parent, e);
    return;
  }
  offer_open(parent, "Exported", "Sheet saved:\n" + *path, *path);
}

void export_each_pdf(QWidget* parent, const std::vector<Character>& chosen, const fs::path& folder) {
  const auto dir = dialogs().choose_folder(
      parent, {ui_text("party_export_folder", "Folder for the Sheets"), qpath(folder), {}, {}, {}});
  if (!dir) return;
  // All the paths are settled before the first sheet is written, so one question covers every file
  // that exists and cancelling there writes nothing. paths[i] belongs to chosen[i].
  std::set<fs::path> taken;
  std::vector<fs::path> paths;
  QStringList existing;
  for (const Character& c : chosen) {
    paths.push_back(sheet_file(fs::path(dir->toStdString()), c.state->char_name->get(), taken));
    // With an error code, exists() returns false instead of throwing when the path cannot be
    // examined.
    std::error_code ec;
    if (fs::exists(paths.back(), ec)) existing << qstr(paths.back().filename().string());
  }
  bool skip_existing = false;
  if (!existing.isEmpty()) {
    const int answer = dialogs().ask_choice(
        parent, ui_text("party_files_exist_title", "Files exist"),
        ui_filled("party_files_exist_body",
                  "These files are in {folder} already:", {{"folder", dir->toStdString()}}) +
            "\n" + breakable(bullet_list(existing)),
        {ui_text("party_replace_files", "Replace Them"), ui_text("party_skip_files", "Skip Them")});
    // A negative answer cancels; otherwise it is the button's index, 0 to replace and 1 to skip.
    if (answer < 0) return;
    skip_existing = answer == 1;
  }
  QStringList failed;
  int written = 0;
  for (std::size_t i = 0; i < chosen.size(); ++i) {
    std::error_code ec;
    // Looks at the disk again, so a file that appeared while the question was open is skipped too.
    if (skip_existing && fs::exists(paths[i], ec)) continue;
    // Caught sheet by sheet, so one failure does not keep the rest from being written.
    try {
      export_pdf(*chosen[i].state, paths[i], chosen_sheet_options());
      ++written;
    } catch (const std::exception& e) {
      failed << chosen[i].name + ": " + qstr(e.what());
    }
  }
  if (!failed.isEmpty()) {
    dialogs().error(parent, "Export failed",
                    ui_text("party_export_failed", "These sheets were not written:") + "\n" +
                        breakable(bullet_list(failed)));
    return;
  }
  // The count leaves out skipped files: five characters with two skipped report 3, and it can be
  // 0.
  dialogs().info(parent, "Exported",
                 ui_filled("party_exported", "{count} sheets written to {folder}",
                           {{"count", std::to_string(written)}, {"folder", dir->toStdString()}}));
}

}  // namespace

PartyCommands::PartyCommands(QWidget* parent, ConfigPtr files_cfg, fs::path folder)
    : parent_(parent), files_cfg_(std::move(files_cfg)), folder_(std::move(folder)) {}

void PartyCommands::print(const std::vector<PartyMember>& members) const {
  const std::vector<Character> chosen = readable(parent_, gather(members, files_cfg_));
  if (chosen.empty()) return;
  try {
    const SheetOptions& options = chosen_sheet_options();
    const QString job_name = chosen.size() == 1 ? chosen.front().name : ui_text("party_title", "Party");
    const std::unique_ptr<PrintJob> job = pdf_support().new_print_job(job_name, page_size_of(options.paper));
    // The job exists before the dialog because the dialog sets up its printer. Rendering waits
    // until the setup is accepted, so cancelling costs no work.
    if (!dialogs().print_setup(parent_, job->printer())) return;
    job->print(render_sheets(states_of(chosen), options));
  } catch (const std::exception& e) {
    dialogs().error(parent_, ui_text("msg_print_failed_title", "Print failed"), qstr(e.what()));
  }
}

void PartyCommands::export_pdf(const std::vector<PartyMember>& members) const {
  const std::vector<Character> chosen = readable(parent_, gather(members, files_cfg_));
  if (chosen.empty()) return;
  bool each = false;
  // A single character needs no question and takes the one-file path.
  if (chosen.size() > 1) {
    const int answer = dialogs().ask_choice(
        parent_, export_title(),
        ui_filled("party_export_how", "{count} characters: all in one PDF, or a PDF file each?",
                  {{"count", std::to_string(chosen.size())}}),
        {ui_text("party_one_pdf", "One PDF"), ui_text("party_file_each", "A File Each")});
    if (answer < 0) return;
    each = answer == 1;
  }
  if (each) {
    export_each_pdf(parent_, chosen, folder_);
  } else {
    export_one_pdf(parent_, chosen, folder_);
  }
}

void PartyCommands::copy_summaries(const std::vector<PartyMember>& members) const {
  const std::vector<Character> chosen = readable(parent_, gather(members, files_cfg_));
  if (chosen.empty()) return;
  std::vector<std::string> texts;
  for (const Character& c : chosen) {
    // Every text is built before the clipboard is touched, so a failure here leaves its old
    // content in place.
    try {
      texts.push_back(build_text_summary(*c.state));
    } catch (const std::exception& e) {
      dialogs().error(parent_, "Error", "Could not copy the summary of " + c.name + ":\n" + qstr(e.what()));
      return;
    }
  }
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->clear();
  clipboard->setText(qstr(join_summaries(texts)));
  dialogs().info(
      parent_, ui_text("msg_copied_title", "Copied"),
      ui_filled("party_copied", "The summaries of {count} characters were copied to the clipboard.",
                {{"count", std::to_string(texts.size())}}));
}

void PartyCommands::award(const std::vector<PartyMember>& members) const {
  if (members.empty()) return;
  QStringList names;
  QStringList closed;
  for (const PartyMember& m : members) {
    names << m.name;
    // Lists the members whose files would be written. One with neither a document nor a file is
    // not asked about and ends among the failures below.
    if (m.document == nullptr && m.file) closed << m.name + " (" + qstr(m.file->filename().string()) + ")";
  }
  HeldDialog<AwardDialog> dialog(new AwardDialog(parent_, names));
  if (dialog.exec(AwardDialog::run) != QDialog::Accepted) return;
  const AwardValues values = dialog->values();
  // Checked once, before any character is touched, so refused values change nobody.
  if (const auto problem = award_problem(values)) {
    dialogs().warning(parent_, ui_text("msg_award_title", "Award not recorded"), qstr(*problem));
    return;
  }
  if (!closed.isEmpty() &&
      !dialogs().ask_yes_no(parent_, ui_text("party_award_title", "Award to Several Characters"),
                            ui_text("party_award_files",
                                    "These characters are not open; the award is "
                                    "written into their files:") +
                                "\n" + breakable(bullet_list(closed)) + "\n\n" +
                                ui_text("party_award_files_ask", "Write it into their files?"))) {
    return;
  }
  // Read only now: a file is written back right after it was read.
  QStringList failed;
  for (const Character& c : gather(members, files_cfg_)) {
    if (c.open) {
      // Its tab may have closed while a box was open.
      if (c.document == nullptr) {
        failed << c.name + ": " + ui_text("party_closed_meanwhile", "closed meanwhile");
      } else {
        // An open character is changed in its document's state only; its file is not written here.
        add_award(*c.document->state(), values);
      }
      continue;
    }
    // Covers both a file that could not be read and a member that has none.
    if (c.state == nullptr || !c.file) {
      failed << c.name + ": " + c.error;
      continue;
    }
    if (is_read_only_file(*c.file)) {
      failed << c.name + ": " + ui_text("party_read_only", "the file is read-only");
      continue;
    }
    try {
      // This state was read for the award alone, so if the write throws, the change is dropped
      // with it. Awards already given to other characters stay.
      add_award(*c.state, values);
      write_file_atomic(*c.file, document_text(to_dict(*c.state)));
    } catch (const std::exception& e) {
      failed << c.name + ": " + qstr(e.what());
    }
  }
  if (!failed.isEmpty())
    dialogs().warning(
        parent_, ui_text("msg_award_title", "Award not recorded"),
        ui_text("party_award_failed", "These characters did not get the award; the others did:") + "\n" +
            breakable(bullet_list(failed)));
}

}  // namespace rolk
