/*
 * Keeps the user's settings in an INI file, or in memory when that file must not be opened.
 * Getters go through value() and setters through store(), and these two alone choose between
 * settings_ and memory_: a null settings_ means memory. The refusal check runs in the constructor
 * and again before each write to the file, and once it fails the object stays in memory for the
 * rest of its life. Getters check what they read, since the file may hold anything.
 */
#include "app/app_settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "common/files.h"
#include "config/folders.h"

namespace rolk {
namespace {

// The part before the slash becomes the INI section, the rest the name in it. Changing a key makes
// values already saved under it unreachable.
constexpr const char* KEY_GEOMETRY = "window/geometry";
constexpr const char* KEY_STATE = "window/state";
constexpr const char* KEY_RECENT = "files/recent";
constexpr const char* KEY_THEME = "view/theme";
constexpr const char* KEY_SHEET_PAPER = "sheet/paper";
constexpr const char* KEY_SHEET_COMPACT = "sheet/compact";
constexpr const char* KEY_SHEET_SECTIONS = "sheet/sections";
constexpr const char* KEY_RECENT_CAMPAIGNS = "campaigns/recent";

// Makes one spelling of a path, so that the list can compare plain strings: from /srv/x,
// "a/../b.json" becomes "/srv/x/b.json". The file need not exist, and symbolic links are not
// resolved.
QString same_form(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

// Why the settings library must not open the file (nor its lock file, which it opens to wait
// on), or none. It would open a named pipe and wait for ever, or replace it with a file.
std::optional<std::string> settings_refusal(const QString& path) {
  for (const QString& name : {path, path + ".lock"})
    if (auto refusal = read_refusal(name.toStdString())) return refusal;
  return std::nullopt;
}

void say_not_used(const std::string& refusal) {
  std::fprintf(stderr, "ROLK2nd_CharGen: the settings file is not used: %s\n", refusal.c_str());
}

}  // namespace

// A data folder other than the user's default one carries its own settings file, apart from the
// user's usual settings. The answer follows data_dir() at the time of the call, so that folder
// must be set before an AppSettings is made.
QString AppSettings::file_path() {
  const std::filesystem::path own = data_dir();
  if (own != user_data_dir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"))) {
    return QString::fromStdString((own / "ROLK2nd_CharGen.ini").string());
  }
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         "/ROLK2nd_CharGen/ROLK2nd_CharGen.ini";
}

AppSettings::AppSettings() {
  const QString path = file_path();
  if (const auto refusal = settings_refusal(path)) {
    // The defaults, and changes kept for this run only; the file is left as it is.
    say_not_used(*refusal);
    // settings_ stays null, which switches value() and store() to memory_.
    return;
  }
  settings_ = std::make_unique<QSettings>(path, QSettings::IniFormat);
  // A damaged file is read as empty; it is written anew on the next change.
  readable_ = settings_->status() == QSettings::NoError;
}

// Defined here, where QSettings is a complete type, as its deletion through the unique_ptr
// requires.
AppSettings::~AppSettings() = default;

// A missing key gives an invalid QVariant, which the getters turn into their defaults.
QVariant AppSettings::value(const char* key) const {
  if (settings_ == nullptr) {
    const auto it = memory_.find(key);
    return it != memory_.end() ? it->second : QVariant();
  }
  return readable_ ? settings_->value(key) : QVariant();
}

// Takes several values at once so that related ones share a single check and a single sync.
void AppSettings::store(const std::vector<std::pair<const char*, QVariant>>& values) {
  if (settings_ != nullptr) {
    if (const auto refusal = settings_refusal(settings_->fileName())) {
      // Replaced meanwhile by something that would hang the next write: the run goes on without it.
      say_not_used(*refusal);
      // Copied before reset(), which ends access to the values already read; the new values are
      // then laid over them below.
      if (readable_)
        for (const QString& key : settings_->allKeys()) memory_[key.toStdString()] = settings_->value(key);
      settings_.reset();
    }
  }
  if (settings_ == nullptr) {
    for (const auto& [key, v] : values) memory_[key] = v;
    return;
  }
  for (const auto& [key, v] : values) settings_->setValue(key, v);
  // Writes now instead of waiting for the event loop or the destructor.
  settings_->sync();
}

// Only a true byte array passes. An edited entry may come back as a string, which toByteArray()
// would convert into meaningless window data.
QByteArray AppSettings::bytes(const char* key) const {
  const QVariant v = value(key);
  return v.typeId() == QMetaType::QByteArray ? v.toByteArray() : QByteArray();
}

QByteArray AppSettings::geometry() const { return bytes(KEY_GEOMETRY); }

QByteArray AppSettings::window_state() const { return bytes(KEY_STATE); }

void AppSettings::set_window(const QByteArray& geometry, const QByteArray& state) {
  store({{KEY_GEOMETRY, geometry}, {KEY_STATE, state}});
}

QStringList AppSettings::recent_files() const {
  QStringList out;
  for (const QVariant& item : value(KEY_RECENT).toList()) {
    const QString path = item.toString();
    // The file may hold blanks, duplicates or too many entries. The first ones win, and
    // add_recent() puts the newest first.
    if (!path.isEmpty() && !out.contains(path) && out.size() < MAX_RECENT) out << path;
  }
  return out;
}

// Removing before prepending moves a known file to the front instead of listing it twice: adding c
// to a, b, c gives c, a, b. When the list is full, the oldest entry drops off the end.
void AppSettings::add_recent(const QString& path) {
  QStringList list = recent_files();
  const QString path_form = same_form(path);
  list.removeAll(path_form);
  list.prepend(path_form);
  while (list.size() > MAX_RECENT) list.removeLast();
  store({{KEY_RECENT, list}});
  // value() returns nothing from the file while this is false, so after a damaged start the stored
  // list would otherwise not be seen in this run.
  readable_ = true;
}

// Compares the path as given, so pass it just as recent_files() returned it.
void AppSettings::remove_recent(const QString& path) {
  QStringList list = recent_files();
  list.removeAll(path);
  store({{KEY_RECENT, list}});
}

void AppSettings::clear_recent() { store({{KEY_RECENT, QStringList()}}); }

// Neither filtered nor capped, unlike recent_files(): the list comes back as the caller stored it.
QStringList AppSettings::recent_campaigns() const { return value(KEY_RECENT_CAMPAIGNS).toStringList(); }

void AppSettings::set_recent_campaigns(const QStringList& folders) {
  store({{KEY_RECENT_CAMPAIGNS, folders}});
}

ThemeId AppSettings::theme() const { return theme_by_key(value(KEY_THEME).toString().toStdString()); }

// Each option falls back on its own, so one bad entry does not discard the others.
SheetOptions AppSettings::sheet_options() const {
  SheetOptions options;
  options.paper = paper_named(value(KEY_SHEET_PAPER).toString().toStdString()).value_or(Paper::A4);
  // Compared as text: anything but exactly "true", a missing entry included, means not compact.
  options.compact = value(KEY_SHEET_COMPACT).toString() == "true";
  const QVariant sections = value(KEY_SHEET_SECTIONS);
  // Tells a missing entry, which keeps the default sections, from a stored one, which is parsed
  // even when empty. Text that does not parse keeps the defaults too.
  if (sections.isValid()) {
    const auto parsed = parse_sections(sections.toString().toStdString());
    if (const auto* chosen = std::get_if<SheetSections>(&parsed)) options.sections = *chosen;
  }
  return options;
}

// Writes the same text forms that sheet_options() parses; change both together.
void AppSettings::set_sheet_options(const SheetOptions& options) {
  store({{KEY_SHEET_PAPER, QString(paper_name(options.paper))},
         {KEY_SHEET_COMPACT, options.compact ? "true" : "false"},
         {KEY_SHEET_SECTIONS, QString::fromStdString(sections_text(options.sections))}});
}

// Saves the theme's key, not its number, so renumbering ThemeId leaves saved choices intact. An id
// not in themes() stores nothing.
void AppSettings::set_theme(ThemeId id) {
  for (const Theme& t : themes()) {
    if (t.id == id) store({{KEY_THEME, QString(t.key)}});
  }
}

}  // namespace rolk
