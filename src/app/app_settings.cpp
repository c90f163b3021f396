#include "app/app_settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <cstdlib>

#include "config/folders.h"

namespace rolk {
namespace {

constexpr const char* KEY_GEOMETRY = "window/geometry";
constexpr const char* KEY_STATE = "window/state";
constexpr const char* KEY_RECENT = "files/recent";
constexpr const char* KEY_THEME = "view/theme";
constexpr const char* KEY_SHEET_PAPER = "sheet/paper";
constexpr const char* KEY_SHEET_COMPACT = "sheet/compact";
constexpr const char* KEY_SHEET_SECTIONS = "sheet/sections";

QString same_form(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

}  // namespace

QString AppSettings::file_path() {
  const std::filesystem::path own = data_dir();
  if (own != user_data_dir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"))) {
    return QString::fromStdString((own / "ROLK2nd_CharGen.ini").string());
  }
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         "/ROLK2nd_CharGen/ROLK2nd_CharGen.ini";
}

AppSettings::AppSettings() : settings_(std::make_unique<QSettings>(file_path(), QSettings::IniFormat)) {
  // A damaged file is read as empty; it is written anew on the next change.
  readable_ = settings_->status() == QSettings::NoError;
}

AppSettings::~AppSettings() = default;

QByteArray AppSettings::bytes(const char* key) const {
  if (!readable_) return {};
  const QVariant value = settings_->value(key);
  return value.typeId() == QMetaType::QByteArray ? value.toByteArray() : QByteArray();
}

QByteArray AppSettings::geometry() const { return bytes(KEY_GEOMETRY); }

QByteArray AppSettings::window_state() const { return bytes(KEY_STATE); }

void AppSettings::set_window(const QByteArray& geometry, const QByteArray& state) {
  settings_->setValue(KEY_GEOMETRY, geometry);
  settings_->setValue(KEY_STATE, state);
  settings_->sync();
}

QStringList AppSettings::recent_files() const {
  if (!readable_) return {};
  QStringList out;
  for (const QVariant& item : settings_->value(KEY_RECENT).toList()) {
    const QString path = item.toString();
    if (!path.isEmpty() && !out.contains(path) && out.size() < MAX_RECENT) out << path;
  }
  return out;
}

void AppSettings::add_recent(const QString& path) {
  QStringList list = recent_files();
  const QString path_form = same_form(path);
  list.removeAll(path_form);
  list.prepend(path_form);
  while (list.size() > MAX_RECENT) list.removeLast();
  settings_->setValue(KEY_RECENT, list);
  settings_->sync();
  readable_ = true;
}

void AppSettings::remove_recent(const QString& path) {
  QStringList list = recent_files();
  list.removeAll(path);
  settings_->setValue(KEY_RECENT, list);
  settings_->sync();
}

void AppSettings::clear_recent() {
  settings_->setValue(KEY_RECENT, QStringList());
  settings_->sync();
}

ThemeId AppSettings::theme() const {
  if (!readable_) return ThemeId::Dark;
  return theme_by_key(settings_->value(KEY_THEME).toString().toStdString());
}

SheetOptions AppSettings::sheet_options() const {
  SheetOptions options;
  if (!readable_) return options;
  options.paper = paper_named(settings_->value(KEY_SHEET_PAPER).toString().toStdString()).value_or(Paper::A4);
  options.compact = settings_->value(KEY_SHEET_COMPACT).toString() == "true";
  const auto sections = parse_sections(
      settings_->value(KEY_SHEET_SECTIONS, "portrait,advancement,mecha,notes").toString().toStdString());
  if (const auto* chosen = std::get_if<SheetSections>(&sections)) options.sections = *chosen;
  return options;
}

void AppSettings::set_sheet_options(const SheetOptions& options) {
  settings_->setValue(KEY_SHEET_PAPER, QString(paper_name(options.paper)));
  settings_->setValue(KEY_SHEET_COMPACT, options.compact ? "true" : "false");
  settings_->setValue(KEY_SHEET_SECTIONS, QString::fromStdString(sections_text(options.sections)));
  settings_->sync();
}

void AppSettings::set_theme(ThemeId id) {
  for (const Theme& t : themes()) {
    if (t.id == id) settings_->setValue(KEY_THEME, QString(t.key));
  }
  settings_->sync();
}

}  // namespace rolk
