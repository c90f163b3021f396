#include "ui/roster_window.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

#include "config/config.h"
#include "ui/kit/qt_text.h"
#include "ui/open_characters.h"

namespace rolk {
namespace fs = std::filesystem;
namespace {

constexpr int RESCAN_DELAY_MS = 300;

}  // namespace

RosterWindow::RosterWindow(OpenCharacters* open, QWidget* parent)
    : QWidget(parent, Qt::Window), model_(open, this), reader_(this) {
  setObjectName("partyWindow");
  setWindowTitle(ui_text("party_title", "Party"));
  auto* layout = new QVBoxLayout(this);
  filter_ = new QLineEdit(this);
  filter_->setObjectName("partyFilter");
  filter_->setPlaceholderText(ui_text("hint_type_to_filter", "Type part of a name"));
  filter_->setAccessibleName(ui_text("label_filter_colon", "Filter:"));
  filter_->setClearButtonEnabled(true);
  layout->addWidget(filter_);

  proxy_ = new QSortFilterProxyModel(this);
  proxy_->setSourceModel(&model_);
  proxy_->setSortRole(RosterModel::SORT_ROLE);
  proxy_->setFilterKeyColumn(RosterModel::Name);
  proxy_->setFilterCaseSensitivity(Qt::CaseInsensitive);
  // Rows sort and filter again as they change.
  proxy_->setDynamicSortFilter(true);
  connect(filter_, &QLineEdit::textChanged, proxy_, &QSortFilterProxyModel::setFilterFixedString);

  view_ = new QTableView(this);
  view_->setObjectName("partyTable");
  view_->setModel(proxy_);
  view_->setSortingEnabled(true);
  view_->sortByColumn(RosterModel::Name, Qt::AscendingOrder);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->verticalHeader()->hide();
  view_->horizontalHeader()->setSectionResizeMode(RosterModel::Name, QHeaderView::Stretch);
  view_->setIconSize(QSize(32, 32));
  layout->addWidget(view_);
  connect(view_, &QTableView::doubleClicked, this, &RosterWindow::activate);

  connect(&reader_, &RosterReader::file_read, &model_, &RosterModel::take);
  connect(&reader_, &RosterReader::scanned, this, [this](const std::vector<fs::path>& present) {
    model_.keep_only(present);
    watch_files(present);
  });
  rescan_timer_.setSingleShot(true);
  rescan_timer_.setInterval(RESCAN_DELAY_MS);
  connect(&rescan_timer_, &QTimer::timeout, this, &RosterWindow::rescan);
  connect(&watcher_, &QFileSystemWatcher::directoryChanged, &rescan_timer_, qOverload<>(&QTimer::start));
  connect(&watcher_, &QFileSystemWatcher::fileChanged, &rescan_timer_, qOverload<>(&QTimer::start));
  resize(720, 420);
}

void RosterWindow::set_folder(const fs::path& dir, ConfigPtr cfg) {
  if (!watcher_.directories().isEmpty()) watcher_.removePaths(watcher_.directories());
  if (!watcher_.files().isEmpty()) watcher_.removePaths(watcher_.files());
  folder_ = dir;
  config_ = std::move(cfg);
  watcher_.addPath(qstr(dir.string()));
  model_.keep_only({});
  rescan();
}

void RosterWindow::rescan() {
  rescan_timer_.stop();
  if (!folder_.empty()) reader_.scan(folder_, config_ != nullptr ? config_ : config(), model_.known_stamps());
}

void RosterWindow::watch_files(const std::vector<fs::path>& files) {
  // A file replaced by a rename leaves the watcher: each scan watches what is there now.
  QStringList paths;
  for (const fs::path& f : files) paths << qstr(f.string());
  const QStringList listed = watcher_.files();
  const QSet<QString> watched(listed.begin(), listed.end());
  for (const QString& p : paths)
    if (!watched.contains(p)) watcher_.addPath(p);
}

int RosterWindow::model_row(int shown_row) const {
  return proxy_->mapToSource(proxy_->index(shown_row, 0)).row();
}

std::vector<int> RosterWindow::selected_rows() const {
  std::vector<int> rows;
  for (int shown = 0; shown < proxy_->rowCount(); ++shown)
    if (view_->selectionModel()->isRowSelected(shown, {})) rows.push_back(model_row(shown));
  return rows;
}

void RosterWindow::activate(const QModelIndex& shown) {
  const int row = proxy_->mapToSource(shown).row();
  if (row < 0) return;
  if (CharacterTab* tab = model_.tab(row)) {
    emit show_requested(tab);
  } else if (const auto file = model_.file(row)) {
    emit open_requested(qstr(file->string()));
  }
}

}  // namespace rolk
