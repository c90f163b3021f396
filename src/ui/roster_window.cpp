/*
 * Ties the roster's parts into a loop: the reader's results go into the model, a sorting and
 * filtering proxy stands between the model and the table, and changes seen by the watcher lead to
 * a new scan. Setting a folder starts the loop, and the end of a scan renews the watches.
 * Selections and double clicks arrive as proxy rows and are mapped to model rows before the model
 * is asked for a tab or a file.
 */
#include "ui/roster_window.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include "config/config.h"
#include "ui/character_tab.h"
#include "ui/kit/qt_text.h"
#include "ui/open_characters.h"

namespace rolk {
namespace fs = std::filesystem;
namespace {

// Counted from the last change, since each one restarts the timer: changes at 0, 100 and 250 ms
// give one rescan at 550 ms.
constexpr int RESCAN_DELAY_MS = 300;

}  // namespace

// The order of the steps matters: the view needs its model before build_actions connects to its
// selection model, and the actions must exist before the toolbar takes them and relabel sets their
// texts. reader_ is declared after model_ and so is destroyed first, which ends its worker while
// the model still exists.
RosterWindow::RosterWindow(OpenCharacters* open, QWidget* parent)
    : QWidget(parent), model_(open, this), reader_(this) {
  setObjectName("partyWindow");
  auto* layout = new QVBoxLayout(this);
  filter_ = new QLineEdit(this);
  filter_->setObjectName("partyFilter");
  filter_->setClearButtonEnabled(true);
  auto* tools = new QToolBar(this);
  tools->setObjectName("partyTools");
  tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
  layout->addWidget(tools);
  layout->addWidget(filter_);

  proxy_ = new QSortFilterProxyModel(this);
  proxy_->setSourceModel(&model_);
  // Sorts by value, not by the text shown: as text, 10 would come before 9.
  proxy_->setSortRole(RosterModel::SORT_ROLE);
  proxy_->setFilterKeyColumn(RosterModel::Name);
  proxy_->setFilterCaseSensitivity(Qt::CaseInsensitive);
  // Rows sort and filter again as they change.
  proxy_->setDynamicSortFilter(true);
  // The filter is matched literally, so a dot or an asterisk typed here stands for itself.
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
  // The portraits take their own width, not a column's default: the panel may be narrow.
  view_->horizontalHeader()->setSectionResizeMode(RosterModel::Portrait, QHeaderView::ResizeToContents);
  // The same side as the thumbnails the reader makes, so they show without being scaled again.
  view_->setIconSize(QSize(32, 32));
  layout->addWidget(view_);
  connect(view_, &QTableView::doubleClicked, this, &RosterWindow::activate);
  build_actions();
  tools->addActions(view_->actions());
  relabel();

  connect(&reader_, &RosterReader::file_read, &model_, &RosterModel::take);
  // One worker queues both signals, so the files a scan read have reached the model before its
  // list of present files does.
  connect(&reader_, &RosterReader::scanned, this, [this](const std::vector<fs::path>& present) {
    model_.keep_only(present);
    watch_files(present);
  });
  rescan_timer_.setSingleShot(true);
  rescan_timer_.setInterval(RESCAN_DELAY_MS);
  connect(&rescan_timer_, &QTimer::timeout, this, &RosterWindow::rescan);
  connect(&watcher_, &QFileSystemWatcher::directoryChanged, &rescan_timer_, qOverload<>(&QTimer::start));
  connect(&watcher_, &QFileSystemWatcher::fileChanged, &rescan_timer_, qOverload<>(&QTimer::start));
}

void RosterWindow::set_folder(const fs::path& dir, ConfigPtr cfg) {
  // Qt warns when removePaths gets an empty list, hence the checks.
  if (!watcher_.directories().isEmpty()) watcher_.removePaths(watcher_.directories());
  if (!watcher_.files().isEmpty()) watcher_.removePaths(watcher_.files());
  folder_ = dir;
  config_ = std::move(cfg);
  watcher_.addPath(qstr(dir.string()));
  // Tells the model that no file is present; otherwise the old folder's files would stay listed
  // until the new scan ends.
  model_.keep_only({});
  rescan();
}

void RosterWindow::rescan() {
  // This scan covers a change still waiting for the timer. A later change starts the timer again.
  rescan_timer_.stop();
  // Does nothing until a folder is set. Without rules given to set_folder, config() is asked anew
  // at each scan.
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

// Gives -1 for a row the proxy does not hold, as the mapped index is then invalid.
int RosterWindow::model_row(int shown_row) const {
  return proxy_->mapToSource(proxy_->index(shown_row, 0)).row();
}

std::vector<int> RosterWindow::selected_rows() const {
  std::vector<int> rows;
  // Walks the rows as shown because a selection model keeps no such order: if shown rows 0 and 2
  // are model rows 5 and 1, the result is 5, 1.
  for (int shown = 0; shown < proxy_->rowCount(); ++shown)
    if (view_->selectionModel()->isRowSelected(shown, {})) rows.push_back(model_row(shown));
  return rows;
}

std::vector<PartyMember> RosterWindow::selected_members() const {
  std::vector<PartyMember> members;
  for (const int row : selected_rows()) {
    CharacterTab* tab = model_.tab(row);
    // The document is a pointer into the open tab, so the list is good only while that tab lives.
    // It is null for a character that is not open.
    members.push_back({tab != nullptr ? &tab->document() : nullptr, model_.file(row),
                       model_.index(row, RosterModel::Name).data().toString()});
  }
  return members;
}

void RosterWindow::build_actions() {
  const auto make = [this](const char* name,
                           void (PartyCommands::*command)(const std::vector<PartyMember>&) const) {
    auto* action = new QAction(this);
    action->setObjectName(name);
    // Commands and members are built at the click, so they use the folder, rules and selection of
    // that moment.
    connect(action, &QAction::triggered, this,
            [this, command] { (commands().*command)(selected_members()); });
    view_->addAction(action);
    return action;
  };
  print_ = make("actPartyPrint", &PartyCommands::print);
  export_ = make("actPartyExportPdf", &PartyCommands::export_pdf);
  copy_ = make("actPartyCopySummaries", &PartyCommands::copy_summaries);
  award_ = make("actPartyAward", &PartyCommands::award);
  view_->setContextMenuPolicy(Qt::ActionsContextMenu);
  connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &RosterWindow::enable_actions);
  // Rows filtered out or gone leave the selection without a selectionChanged of their own.
  connect(proxy_, &QAbstractItemModel::rowsRemoved, this, &RosterWindow::enable_actions);
  connect(proxy_, &QAbstractItemModel::modelReset, this, &RosterWindow::enable_actions);
  connect(proxy_, &QAbstractItemModel::layoutChanged, this, &RosterWindow::enable_actions);
  enable_actions();
}

void RosterWindow::relabel() {
  setWindowTitle(ui_text("party_title", "Party"));
  filter_->setPlaceholderText(ui_text("hint_type_to_filter", "Type part of a name"));
  filter_->setAccessibleName(ui_text("label_filter_colon", "Filter:"));
  print_->setText(ui_text("party_print", "&Print…"));
  export_->setText(ui_text("party_export_pdf", "&Export PDF…"));
  copy_->setText(ui_text("party_copy_summaries", "&Copy Summaries"));
  award_->setText(ui_text("party_award", "&Award…"));
  // Makes the view ask for its header texts again. The last section is inclusive, hence 8 for the
  // 9 columns.
  emit model_.headerDataChanged(Qt::Horizontal, 0, RosterModel::COLUMN_COUNT - 1);
}

void RosterWindow::enable_actions() {
  const bool any = view_->selectionModel()->hasSelection();
  for (QAction* action : {print_, export_, copy_, award_}) action->setEnabled(any);
}

PartyCommands RosterWindow::commands() {
  return PartyCommands(this, config_ != nullptr ? config_ : config(), folder_);
}

void RosterWindow::activate(const QModelIndex& shown) {
  const int row = proxy_->mapToSource(shown).row();
  if (row < 0) return;
  // An open character is shown from its tab even when it has a file, so it is not opened twice.
  if (CharacterTab* tab = model_.tab(row)) {
    emit show_requested(tab);
  } else if (const auto file = model_.file(row)) {
    emit open_requested(qstr(file->string()));
  }
}

}  // namespace rolk
