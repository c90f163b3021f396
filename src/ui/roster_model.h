#pragma once
// The party's roster as a table: one row per character of a characters folder and per open
// character, an open one in place of its file. Rows follow the open characters through their
// list's signals and the folder through the reader's.
#include <QAbstractTableModel>
#include <QDateTime>
#include <QImage>
#include <QPointer>
#include <filesystem>
#include <optional>
#include <vector>

#include "model/roster_row.h"

namespace rolk {

class CharacterDocument;
class CharacterTab;
class OpenCharacters;
struct RosterRead;

class RosterModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { Portrait, Name, CP, SP, HP, EP, ACV, DCV, Changed, COLUMN_COUNT };
  // The role a sorting proxy sorts by: numbers for the figures, times for the last change.
  static constexpr int SORT_ROLE = Qt::UserRole + 1;

  explicit RosterModel(OpenCharacters* open, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // The file of a row, none for a character never saved; its open tab, null when not open.
  std::optional<std::filesystem::path> file(int row) const;
  CharacterTab* tab(int row) const;
  bool conflict_copy(int row) const;
  const RosterRow& figures(int row) const;
  // The stamps of the files read, for a rescan to skip those unchanged.
  std::map<std::filesystem::path, FileStamp> known_stamps() const;

  // From the reader: a file read, and the files the folder holds now.
  void take(const RosterRead& read);
  void keep_only(const std::vector<std::filesystem::path>& present);

 private:
  struct Entry {
    std::optional<std::filesystem::path> file;
    QPointer<CharacterDocument> document;  // while it is open
    CharacterTab* tab = nullptr;
    RosterFile read;  // the file as last read
    RosterRow row;    // what shows
    QImage thumbnail;
    QDateTime changed;  // the file's last change, or the edit's
  };

  void on_added(int index);
  void on_removed(CharacterTab* tab);
  void on_changed(CharacterTab* tab);
  void on_file_used(CharacterTab* tab);
  // Takes an open character's figures into its row.
  void refresh_open(Entry& entry);
  int row_of_file(const std::filesystem::path& file) const;
  int row_of_tab(const CharacterTab* tab) const;
  void changed_row(int row);
  // Takes the row out, or leaves it to its file when it has one that was read.
  void detach(int row);
  QVariant display(const Entry& e, int column) const;
  QVariant sort_key(const Entry& e, int column) const;

  OpenCharacters* open_;
  std::vector<Entry> entries_;
};

}  // namespace rolk
