#pragma once
// One open character: its state (with its history and the configuration it is costed under),
// the file it was loaded from or saved to, and the label a list of open characters shows. Views
// (the editor tab, the tab strip, autosave, the sheet preview) listen to its signals rather
// than to each other.
#include <QObject>
#include <QPointer>
#include <QString>
#include <filesystem>

#include "common/observable.h"
#include "config/campaign.h"
#include "config/config.h"
#include "model/character_export.h"
#include "model/character_state.h"
#include "model/document.h"
#include "ui/kit/remembered_file.h"

class QWidget;

namespace rolk {

class CharacterDocument : public QObject {
  Q_OBJECT

 public:
  // A new character costed under `cfg`.
  explicit CharacterDocument(ConfigPtr cfg, QObject* parent = nullptr);

  const CharacterStatePtr& state() const { return state_; }
  RememberedFile& file() { return file_; }
  const RememberedFile& file() const { return file_; }
  // "Name" or "Name •" while unsaved: what a list of open characters shows.
  const TextVarPtr& label() const { return label_; }

  // The configuration the character is costed under.
  const ConfigPtr& config() const { return state_->config(); }
  // Costs the character under `cfg` from now on and says so (rules_changed); the views build
  // again what shows its figures.
  void set_config(ConfigPtr cfg);

  // The campaign the character belongs to (its house rules cost it), and the mark its label
  // carries when that is not the current campaign ("Name [Brass Skies]"); empty for none.
  const Campaign& campaign() const { return campaign_; }
  void set_campaign(Campaign campaign, QString mark);

  // Takes the label from the state's name and unsaved mark; label_changed when it differs, then
  // changed.
  void refresh_label();
  // The character was written to `path` or read from it: file_used, and `quietly` (saved
  // straight back without a question) also saved.
  void report_file_used(const QString& path, bool quietly);

  // The widget its message boxes and file dialogs open over: its editor.
  void set_view(QWidget* view) { view_ = view; }

  // The file commands. Saving writes straight to the file the character was loaded from or last
  // saved to, and asks for one only when there is none; saving as always asks.
  void save();
  void save_as();
  void load();
  // Reads the character file at `path` in place of this character; a failure shows the error box
  // and changes nothing. True when it was read.
  bool load_file(const QString& path);
  // Puts the character of `doc` in place of this one: replaced, then the state's refresh. The
  // state is unchanged when the document does not fit (throws DocumentError).
  void replace_character(const Json& doc);
  void export_sheet();
  // Writes the character as Markdown, HTML or JSON to a file the user chooses.
  void export_as(ExportFormat format);
  // Prints the sheet through the platform's print dialog.
  void print_sheet();

 signals:
  // After every refresh of the character's state, so unsaved work can be kept safe.
  void changed();
  void label_changed();
  // Saved straight back to its file, without a question: a window says so in passing.
  void saved(const QString& path);
  // A character file was loaded into it or the character saved to one.
  void file_used(const QString& path);
  // Another configuration costs it now (a language switch, new house rules).
  void rules_changed();
  // Another character was read in (a load, a template, a recovered copy), before the state's
  // refresh: the views build their lists again.
  void replaced();

 private:
  const CharacterStatePtr state_;
  RememberedFile file_;
  const TextVarPtr label_ = make_text("New Character");
  Campaign campaign_ = default_campaign();
  std::string campaign_mark_;
  QPointer<QWidget> view_;

  // Writes the character to `path`; `chosen`: the user has just picked the file, and is told the
  // outcome in a box rather than in passing.
  void write_to(const std::filesystem::path& path, bool chosen);
};

}  // namespace rolk
