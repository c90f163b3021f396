#pragma once
// The party: a panel listing the characters of a characters folder and every open character,
// sortable by any column and filtered by name. The folder is read off the main thread and read
// again when another program changes it (a shared or synced folder). The rows selected can be
// printed, exported, summarised or given an award together (its toolbar and context menu).
#include <QFileSystemWatcher>
#include <QTimer>
#include <QWidget>
#include <filesystem>

#include "ui/party_commands.h"
#include "ui/roster_model.h"
#include "ui/roster_reader.h"

class QAction;
class QLineEdit;
class QSortFilterProxyModel;
class QTableView;

namespace rolk {

class CharacterTab;
class OpenCharacters;

class RosterWindow : public QWidget {
  Q_OBJECT

 public:
  RosterWindow(OpenCharacters* open, QWidget* parent = nullptr);

  // Lists `dir` from now on (read in the background), its characters costed under `cfg` (their
  // campaign's rules).
  void set_folder(const std::filesystem::path& dir, ConfigPtr cfg);
  const std::filesystem::path& folder() const { return folder_; }
  // Reads the folder again now; only files whose stamp changed are read.
  void rescan();
  // No reading is under way.
  bool idle() const { return reader_.idle() && !rescan_timer_.isActive(); }

  RosterModel& model() { return model_; }
  QTableView* view() const { return view_; }
  QSortFilterProxyModel* proxy() const { return proxy_; }
  // The model row of a row as shown (sorted and filtered).
  int model_row(int shown_row) const;
  // The model rows selected, in the order shown.
  std::vector<int> selected_rows() const;
  // The characters of the rows selected, in the order shown.
  std::vector<PartyMember> selected_members() const;

  // Takes the texts of the language in force.
  void relabel();

  // The commands on the selection, disabled while none is selected.
  QAction* print_action() const { return print_; }
  QAction* export_action() const { return export_; }
  QAction* copy_action() const { return copy_; }
  QAction* award_action() const { return award_; }

 signals:
  // A row was double-clicked: its tab to show, or its file to open.
  void show_requested(rolk::CharacterTab* tab);
  void open_requested(const QString& path);

 private:
  void activate(const QModelIndex& shown);
  void watch_files(const std::vector<std::filesystem::path>& files);
  void build_actions();
  void enable_actions();
  PartyCommands commands();

  RosterModel model_;
  RosterReader reader_;
  QFileSystemWatcher watcher_;
  // Changes come in bursts (a save writes a temporary, then renames it): one rescan after them.
  QTimer rescan_timer_;
  std::filesystem::path folder_;
  ConfigPtr config_;
  QLineEdit* filter_ = nullptr;
  QTableView* view_ = nullptr;
  QSortFilterProxyModel* proxy_ = nullptr;
  QAction* print_ = nullptr;
  QAction* export_ = nullptr;
  QAction* copy_ = nullptr;
  QAction* award_ = nullptr;
};

}  // namespace rolk
