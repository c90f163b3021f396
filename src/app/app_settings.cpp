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
  // The INI file keeps a list of one as a plain string: read as a list of strings, not of
  // its characters.
  for (const QString& path : settings_->value(KEY_RECENT).toStringList()) {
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

void AppSettings::set_theme(ThemeId id) {
  for (const Theme& t : themes()) {
    if (t.id == id) settings_->setValue(KEY_THEME, QString(t.key));
  }
  settings_->sync();
}

}  // namespace rolk
