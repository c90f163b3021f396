/*
 * A table with one row per character, fed from two sides: signals of the open tabs, and file reads
 * handed to take(). An entry may have a tab, a file or both, and the two sides meet by comparing
 * normalised paths. While a tab is attached its figures are shown, but the last read stays in the
 * entry, so detach() can fall back to it when the tab closes. Views are told of each change
 * through the usual begin/end calls and dataChanged.
 */
#include "ui/roster_model.h"

#include <QLocale>
#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "config/placeholders.h"
#include "ui/character_document.h"
#include "ui/character_tab.h"
#include "ui/kit/entry.h"
#include "ui/kit/qt_text.h"
#include "ui/open_characters.h"
#include "ui/roster_reader.h"

namespace rolk {
namespace fs = std::filesystem;
namespace {

// One spelling of a path, so that a tab's file and the folder's listing compare equal.
fs::path normal(const fs::path& path) {
  // Works on the text of the path alone: "chars/./a" and the absolute path of the same file
  // compare equal, but links are not followed. If the absolute path cannot be found, the path is
  // used as given.
  std::error_code ec;
  const fs::path absolute = fs::absolute(path, ec);
  return (ec ? path : absolute).lexically_normal();
}

QDateTime time_of(const std::optional<FileStamp>& stamp) {
  // Without a stamp the time is invalid, which refresh_open() tests for. Nanoseconds become
  // milliseconds: 1,500,000,000 gives 1500.
  if (!stamp) return {};
  return QDateTime::fromMSecsSinceEpoch(stamp->mtime_ns / 1'000'000);
}

// A figure as a number to sort by; text that is no number sorts first.
QString filled_q(const char* key, const char* fallback, const Placeholders& values) {
  return qstr(fill_placeholders(t(key, fallback), values));
}

// Reads the number at the start and ignores the rest, so "12/40" gives 12. When strtod takes
// nothing, `end` still points at the start, and the very low value is returned.
double number_of(const std::string& text) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  return end == text.c_str() ? -1e308 : value;
}

}  // namespace

RosterModel::RosterModel(OpenCharacters* open, QObject* parent) : QAbstractTableModel(parent), open_(open) {
  // Tabs that are open already send no signal any more, so they are taken in here.
  for (int i = 0; i < open_->size(); ++i) on_added(i);
  connect(open_, &OpenCharacters::added, this, &RosterModel::on_added);
  // The tab serves only as a key to find the row and is not looked into, so this works even while
  // it is being closed.
  connect(open_, &OpenCharacters::removed, this, [this](CharacterTab* tab, int) { on_removed(tab); });
  connect(open_, &OpenCharacters::changed, this, &RosterModel::on_changed);
  connect(open_, &OpenCharacters::rules_changed, this, &RosterModel::on_changed);
  connect(open_, &OpenCharacters::file_used, this,
          [this](CharacterTab* tab, const QString&) { on_file_used(tab); });
}

int RosterModel::rowCount(const QModelIndex& parent) const {
  // A flat table: only the invisible root has rows, and a cell has no children.
  return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

int RosterModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : COLUMN_COUNT; }

std::optional<fs::path> RosterModel::file(int row) const {
  // at() throws for a row out of range; a negative one turns into a huge index and throws as well.
  return entries_.at(static_cast<std::size_t>(row)).file;
}

CharacterTab* RosterModel::tab(int row) const { return entries_.at(static_cast<std::size_t>(row)).tab; }

bool RosterModel::conflict_copy(int row) const {
  return entries_.at(static_cast<std::size_t>(row)).read.conflict_of.has_value();
}

const RosterRow& RosterModel::figures(int row) const {
  return entries_.at(static_cast<std::size_t>(row)).row;
}

// Entries whose file has not been read, such as a tab opened from elsewhere, have no stamp and are
// left out.
std::map<fs::path, FileStamp> RosterModel::known_stamps() const {
  std::map<fs::path, FileStamp> stamps;
  for (const Entry& e : entries_)
    if (e.file && e.read.stamp) stamps.emplace(e.read.path, *e.read.stamp);
  return stamps;
}

int RosterModel::row_of_file(const fs::path& file) const {
  const fs::path wanted = normal(file);
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].file && normal(*entries_[i].file) == wanted) return static_cast<int>(i);
  return -1;
}

int RosterModel::row_of_tab(const CharacterTab* tab) const {
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].tab == tab) return static_cast<int>(i);
  return -1;
}

void RosterModel::changed_row(int row) { emit dataChanged(index(row, 0), index(row, COLUMN_COUNT - 1)); }

void RosterModel::refresh_open(Entry& entry) {
  if (entry.document == nullptr) return;
  entry.row = roster_row(*entry.document->state());
  // Unsaved changes date the row to this moment. A character without them keeps the time it had,
  // such as that of its file, and gets the present one only if it had none.
  if (entry.document->state()->unsaved() || !entry.changed.isValid())
    entry.changed = QDateTime::currentDateTime();
}

void RosterModel::on_added(int index) {
  CharacterTab* tab = open_->tab(index);
  if (tab == nullptr) return;
  const auto& path = tab->document().file().path();
  // A file listed already gets the tab attached to its row, so that a character does not appear
  // twice. A character without a file always gets a new row.
  if (const int row = path ? row_of_file(*path) : -1; row >= 0) {
    Entry& e = entries_[static_cast<std::size_t>(row)];
    e.tab = tab;
    e.document = &tab->document();
    refresh_open(e);
    changed_row(row);
    return;
  }
  Entry e;
  e.file = path;
  e.tab = tab;
  e.document = &tab->document();
  refresh_open(e);
  const int row = static_cast<int>(entries_.size());
  beginInsertRows({}, row, row);
  entries_.push_back(std::move(e));
  endInsertRows();
}

// Takes the tab away from a row, and the row itself too unless a good read of the same file is
// there to fall back on. So a file that was open in a tab but never came through take() disappears
// as well. After this call the row number may belong to another entry.
void RosterModel::detach(int row) {
  Entry& e = entries_[static_cast<std::size_t>(row)];
  e.tab = nullptr;
  e.document = nullptr;
  // A character read from its file shows as the file is; one never saved goes with its tab.
  if (e.file && e.read.row && normal(e.read.path) == normal(*e.file)) {
    e.row = *e.read.row;
    e.changed = time_of(e.read.stamp);
    changed_row(row);
    return;
  }
  beginRemoveRows({}, row, row);
  entries_.erase(entries_.begin() + row);
  endRemoveRows();
}

void RosterModel::on_removed(CharacterTab* tab) {
  if (const int row = row_of_tab(tab); row >= 0) detach(row);
}

void RosterModel::on_changed(CharacterTab* tab) {
  const int row = row_of_tab(tab);
  if (row < 0) return;
  refresh_open(entries_[static_cast<std::size_t>(row)]);
  changed_row(row);
}

// Keeps the row when the file is the same, as after a plain save. Otherwise the tab leaves its row
// and is added again under the new path: saved from a to b, a's row goes back to the figures read
// from a, and the tab joins b's row or gets a new one. A first save drops the row without a file
// and adds one with it.
void RosterModel::on_file_used(CharacterTab* tab) {
  // Saved elsewhere or loaded from another file: the row moves to that file's.
  const int row = row_of_tab(tab);
  if (row < 0) return;
  const auto& path = tab->document().file().path();
  if (path && entries_[static_cast<std::size_t>(row)].file &&
      normal(*entries_[static_cast<std::size_t>(row)].file) == normal(*path)) {
    on_changed(tab);
    return;
  }
  detach(row);
  on_added(open_->index_of(tab));
}

// Stores one file's read in the row for that path, or in a new row at the end. The read and
// thumbnail are kept even while the character is open, ready for detach().
void RosterModel::take(const RosterRead& read) {
  const int row = row_of_file(read.file.path);
  Entry fresh;
  // Refers to the row in the table or to the local entry, so the lines below fill either one
  // alike.
  Entry& e = row >= 0 ? entries_[static_cast<std::size_t>(row)] : fresh;
  e.file = read.file.path;
  e.read = read.file;
  e.thumbnail = read.thumbnail;
  // An open character shows what its tab holds; the file it is saved to changes that only once
  // it is loaded again.
  if (e.document == nullptr) {
    // A failed read leaves the figures blank; display() then shows the cause from the read itself.
    e.row = read.file.row.value_or(RosterRow{});
    e.changed = time_of(read.file.stamp);
  }
  if (row >= 0) {
    changed_row(row);
    return;
  }
  // Complete before it is inserted: a sorting view reads it at once.
  const int at = static_cast<int>(entries_.size());
  beginInsertRows({}, at, at);
  entries_.push_back(std::move(fresh));
  endInsertRows();
}

// Drops rows whose file is no longer among `present`. Open characters and those without a file
// stay whatever the list says.
void RosterModel::keep_only(const std::vector<fs::path>& present) {
  std::vector<fs::path> wanted;
  wanted.reserve(present.size());
  for (const fs::path& p : present) wanted.push_back(normal(p));
  // binary_search below needs the list sorted, and normalised in the same way as the paths it
  // looks for.
  std::sort(wanted.begin(), wanted.end());
  // From the last row to the first, so that removing one does not shift those still to be looked
  // at.
  for (int row = static_cast<int>(entries_.size()) - 1; row >= 0; --row) {
    const Entry& e = entries_[static_cast<std::size_t>(row)];
    if (e.document != nullptr || !e.file || std::binary_search(wanted.begin(), wanted.end(), normal(*e.file)))
      continue;
    beginRemoveRows({}, row, row);
    entries_.erase(entries_.begin() + row);
    endRemoveRows();
  }
}

QVariant RosterModel::display(const Entry& e, int column) const {
  const RosterRow& r = e.row;
  // Neither a tab nor a good read gives figures. Such a row shows the file's name, has the cause
  // in the CP column, and leaves the other figures empty.
  const bool unread = e.document == nullptr && !e.read.row;
  switch (column) {
    case Name: {
      QString name = unread ? qstr(e.file ? e.file->filename().string() : std::string())
                            : (r.name.empty() ? QString("Unnamed") : bounded_line(qstr(r.name), 80));
      if (e.read.conflict_of)
        name += " — " +
                filled_q("party_conflict_copy", "conflict copy of {file}", {{"file", *e.read.conflict_of}});
      return name;
    }
    case CP:
      if (unread) return filled_q("party_unreadable", "not read: {cause}", {{"cause", e.read.error}});
      // Reads like "120/150 OK", with the other word when the row is over budget.
      return qstr(r.cp_spent + "/" + r.cp_total + " ") +
             (r.over_budget ? ui_text("status_over", "OVER") : ui_text("status_ok", "OK"));
    case SP:
      return unread ? QVariant() : qstr(r.sp_spent + "/" + r.sp_total);
    case HP:
      return qstr(r.hp);
    case EP:
      return qstr(r.ep);
    case ACV:
      return qstr(r.acv);
    case DCV:
      return qstr(r.dcv);
    case Changed:
      if (e.document != nullptr && e.document->state()->unsaved()) return ui_text("party_unsaved", "unsaved");
      return QLocale().toString(e.changed, QLocale::ShortFormat);
    default:
      return {};
  }
}

// Figures sort as numbers, so 9 comes before 10, which as text it would not. CP and SP go by what
// is spent, not by the total. Rows that were not read have empty figures and so come first in
// ascending order.
QVariant RosterModel::sort_key(const Entry& e, int column) const {
  const RosterRow& r = e.row;
  switch (column) {
    case Name:
      // Sorts by the name as shown, without regard to case, so a row that was not read takes its
      // place by file name.
      return display(e, Name).toString().toLower();
    case CP:
      return number_of(r.cp_spent);
    case SP:
      return number_of(r.sp_spent);
    case HP:
      return number_of(r.hp);
    case EP:
      return number_of(r.ep);
    case ACV:
      return number_of(r.acv);
    case DCV:
      return number_of(r.dcv);
    case Changed:
      // The time itself, even where the cell says "unsaved"; such a row carries the time of its
      // last refresh and so sorts among the latest.
      return e.changed;
    default:
      return {};
  }
}

QVariant RosterModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const Entry& e = entries_[static_cast<std::size_t>(index.row())];
  // The portrait column has no text, only the thumbnail as its decoration, if there is one. The
  // file's full path is the tooltip of every column.
  if (role == Qt::DisplayRole && index.column() != Portrait) return display(e, index.column());
  if (role == Qt::DecorationRole && index.column() == Portrait && !e.thumbnail.isNull()) return e.thumbnail;
  if (role == SORT_ROLE) return sort_key(e, index.column());
  if (role == Qt::ToolTipRole && e.file) return qstr(e.file->string());
  return {};
}

QVariant RosterModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case Name:
      return ui_text("pdf_col_name", "Name");
    case CP:
      return ui_text("label_cp", "CP");
    case SP:
      return ui_text("pdf_sp", "SP");
    case HP:
      return ui_text("label_hp", "HP");
    case EP:
      return ui_text("label_ep", "EP");
    case ACV:
      return ui_text("label_acv", "ACV");
    case DCV:
      return ui_text("label_dcv", "DCV");
    case Changed:
      return ui_text("party_col_changed", "Last Change");
    // The portrait column ends up here and has no heading.
    default:
      return {};
  }
}

}  // namespace rolk
