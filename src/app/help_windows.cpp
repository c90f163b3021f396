/*
 * Builds the three windows behind the Help menu: the guide reader, the shortcut table and the
 * About box. Each show function first looks for an open window by its object name and, when it
 * finds one, raises that and returns it. Otherwise it makes a window owned by the parent, fills it
 * from top to bottom, and centres and shows it last, once its size is settled. A window deletes
 * itself on closing, so the next request builds a new one with the texts, language and shortcuts
 * of that moment.
 */
#include "app/help_windows.h"

#include <QAction>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "app/app_actions.h"
#include "common/files.h"
#include "config/config.h"
#include "config/folders.h"
#include "ui/kit/qt_text.h"
#include "ui/kit/secondary_window.h"
#include "ui/kit/theme.h"
#include "ui/kit/widgets.h"

namespace rolk {
namespace {

namespace fs = std::filesystem;

// The libraries the program is built on, with their licences.
constexpr const char* LIBRARIES[][2] = {
    {"Qt 6", "LGPL-3.0"},
    {"toml++", "MIT"},
    {"nlohmann/json", "MIT"},
    {"libharu", "zlib/libpng"},
    {"libpng", "libpng"},
    {"HarfBuzz", "MIT (Old MIT)"},
    {"Fontconfig", "MIT-style (HPND)"},
    {"ICU", "Unicode License v3"},
    {"GMP", "LGPL-3.0 or GPL-2.0"},
};

// The window of `name` already open beside `parent`, raised; or none.
QWidget* raise_open(QWidget* parent, const char* name) {
  // Looks among direct children alone, so a widget of the same name deeper inside the main window
  // is not taken for the window. Without a parent nothing can be found, and each request then
  // makes a new window.
  auto* open = parent != nullptr ? parent->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly) : nullptr;
  if (open != nullptr) {
    open->show();
    open->raise();
    open->activateWindow();
  }
  return open;
}

// The object name given here is the one raise_open searches for, so both calls in a show function
// must pass the same string. Qt::Window makes a top-level window although it has a parent; the
// parent still owns it and deletes it with itself.
QWidget* new_window(QWidget* parent, const char* name, const QString& title, QSize size,
                    QAccessible::Role role = QAccessible::Window) {
  auto* window = new QWidget(parent, Qt::Window);
  make_secondary_window(window, role);
  window->setObjectName(name);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWindowTitle(title);
  set_colors(window, BG);
  window->resize(size);
  return window;
}

QLabel* heading(QWidget* parent, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setFont(georgia(13, true));
  set_colors(label, BG, ACCENT);
  return label;
}

// Shows `window` centred on the window it belongs to.
void show_window(QWidget* window) {
  // Centring needs the final size, so callers fill and size the window before they come here.
  centre_on(window, window->parentWidget());
  window->show();
  window->raise();
  window->activateWindow();
}

}  // namespace

// The language is the outer loop and the folder the inner one, so a guide in the wanted language
// in either folder wins over the English one. For "deu" the order is bundle "deu", program folder
// "deu", bundle "eng", program folder "eng".
std::optional<fs::path> find_user_guide(const std::string& lang_code) {
  for (const std::string& code : {lang_code, std::string("eng")}) {
    for (const fs::path& dir : {bundle_dir(), exe_dir()}) {
      const fs::path file = dir / ("rolk2nd_guide_" + code + ".md");
      // With an error code the check does not throw: a folder that cannot be examined counts as
      // having no guide, and the search goes on.
      std::error_code ec;
      if (fs::is_regular_file(file, ec)) return file;
    }
  }
  return std::nullopt;
}

QWidget* show_user_guide(QWidget* parent) {
  if (QWidget* open = raise_open(parent, "userGuide")) return open;
  QWidget* window = new_window(parent, "userGuide", ui_text("guide_title", "User Guide"), QSize(900, 640));
  auto* layout = new QVBoxLayout(window);
  auto* split = new QSplitter(window);
  layout->addWidget(split, 1);
  add_close_button(layout, window);
  auto* contents = new QListWidget(split);
  contents->setObjectName("guideContents");
  contents->setFont(georgia(10));
  auto* text = new QTextBrowser(split);
  text->setObjectName("guideText");
  text->setOpenExternalLinks(true);
  split->addWidget(contents);
  split->addWidget(text);
  // The contents list keeps a stretch factor of 0, so when the window widens the extra width goes
  // to the text.
  split->setStretchFactor(1, 3);
  split->setSizes({220, 680});

  QString markdown;
  if (const auto file = find_user_guide(current_lang())) {
    try {
      markdown = qstr(read_text_file(*file));
    } catch (const std::exception& e) {
      // A guide that exists but cannot be read still opens the window, with the reason in place of
      // the text.
      markdown = qstr(e.what());
    }
  } else {
    markdown = ui_text("guide_missing", "The user guide is not installed.");
  }
  // The loop below reads heading levels from the document's blocks, which exist only once the
  // Markdown has been parsed into it.
  text->setMarkdown(markdown);
  // The contents list: the guide's headings, each leading to its place in the text.
  for (QTextBlock block = text->document()->begin(); block.isValid(); block = block.next()) {
    const int level = block.blockFormat().headingLevel();
    // Ordinary paragraphs have level 0; headings deeper than 3 are left out to keep the list
    // short.
    if (level < 1 || level > 3) continue;
    // Two spaces for each level below the first: a level 1 heading gets none, level 3 gets 2 * (3
    // - 1) = 4.
    auto* item =
        new QListWidgetItem(QString(static_cast<qsizetype>(2 * (level - 1)), ' ') + block.text(), contents);
    // The position is a character offset into the document. It stays right because the text is set
    // once and the browser is read-only.
    item->setData(Qt::UserRole, block.position());
  }
  QObject::connect(contents, &QListWidget::currentItemChanged, text, [text](QListWidgetItem* item) {
    // The current item is null when the list has none, for example when its items are removed.
    if (item == nullptr) return;
    QTextCursor cursor(text->document());
    cursor.setPosition(item->data(Qt::UserRole).toInt());
    text->setTextCursor(cursor);
    // The heading goes to the top of the view, not just into it.
    text->verticalScrollBar()->setValue(text->verticalScrollBar()->maximum());
    // From the bottom of the text the view moves up just far enough to show the cursor, which
    // leaves the heading at the upper edge. From above it would stop with the heading at the lower
    // edge. A heading on the last screenful is already visible from the bottom, so the view stays
    // there.
    text->ensureCursorVisible();
  });
  show_window(window);
  return window;
}

// The table is a snapshot: shortcuts changed while the window is open appear after it is closed
// and opened again. The actions must not be null, and they are not used after this function
// returns.
QWidget* show_shortcuts(QWidget* parent, const std::vector<QAction*>& actions) {
  if (QWidget* open = raise_open(parent, "shortcutsWindow")) return open;
  QWidget* window = new_window(parent, "shortcutsWindow", ui_text("shortcuts_title", "Keyboard Shortcuts"),
                               QSize(460, 480), QAccessible::Dialog);
  auto* layout = new QVBoxLayout(window);
  layout->addWidget(heading(window, ui_text("shortcuts_title", "Keyboard Shortcuts")));
  auto* table = new QTableWidget(static_cast<int>(actions.size()), 2, window);
  table->setObjectName("shortcutsTable");
  table->setHorizontalHeaderLabels(
      {ui_text("shortcuts_command", "Command"), ui_text("shortcuts_keys", "Keys")});
  table->verticalHeader()->hide();
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionMode(QAbstractItemView::NoSelection);
  table->setFont(georgia(10));
  for (int row = 0; row < static_cast<int>(actions.size()); ++row) {
    const QAction* action = actions[static_cast<std::size_t>(row)];
    // An action may have several key sequences, which share one cell, separated by commas; one
    // with none gets an empty cell.
    QStringList keys;
    // Shift with Tab comes as Backtab; a user presses Tab.
    for (const QKeySequence& key : action->shortcuts())
      keys << key.toString(QKeySequence::NativeText).replace("Backtab", "Tab");
    table->setItem(row, 0, new QTableWidgetItem(plain_text(action)));
    table->setItem(row, 1, new QTableWidgetItem(keys.join(", ")));
  }
  table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  layout->addWidget(table);
  add_close_button(layout, window);
  show_window(window);
  return window;
}

QWidget* show_about(QWidget* parent) {
  if (QWidget* open = raise_open(parent, "aboutBox")) return open;
  QWidget* window = new_window(parent, "aboutBox", ui_text("about_title", "About ROLK2nd_CharGen"),
                               QSize(520, 520), QAccessible::Dialog);
  auto* layout = new QVBoxLayout(window);
  layout->addWidget(heading(window, "ROLK2nd_CharGen"));
  // Adds one wrapped, selectable line to the end of the layout, so the order of the calls below is
  // the order on screen.
  const auto line = [&](const QString& text, const char* name, bool dim = false) {
    auto* label = new QLabel(text, window);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setFont(georgia(10));
    set_colors(label, BG, dim ? TEXT_DIM : TEXT);
    layout->addWidget(label);
    return label;
  };
  line(ui_text("about_version", "Version {version}").replace("{version}", ROLK_VERSION), "aboutVersion");
  line(ui_text("about_purpose", "A character creator for ROLK 2nd Edition."), "aboutPurpose", true);
  line(ui_text("about_licence", "Released under the MIT License."), "aboutLicence");
  QStringList libraries;
  for (const auto& [name, licence] : LIBRARIES) libraries << QString("%1 — %2").arg(name, licence);
  line(ui_text("about_libraries", "Built with:"), "aboutLibrariesTitle");
  line(libraries.join("\n"), "aboutLibraries", true);
  const QString folder = qstr(data_dir().string());
  line(ui_text("about_data_folder", "Data folder:"), "aboutDataTitle");
  line(folder, "aboutDataFolder", true);
  // The folder is captured by value because the button outlives this function.
  auto* open = mk_btn(
      window, button_label(ui_text("about_open_folder", "Open Data Folder")),
      [folder] { QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); }, CARD, "white", true);
  open->setObjectName("aboutOpenFolder");
  auto* row = new QHBoxLayout;
  row->addWidget(open);
  row->addStretch(1);
  layout->addLayout(row);
  add_close_button(layout, window);
  // As high as what it says at its width, no more.
  window->setFixedWidth(520);
  // Wrapped labels grow taller as they get narrower, so the height is worked out from the fixed
  // width. It must come after the last widget is added, or that widget would not be counted.
  window->setFixedHeight(layout->totalHeightForWidth(520));
  show_window(window);
  return window;
}

}  // namespace rolk
