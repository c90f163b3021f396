#pragma once
// What the user chose about the program itself: the window's geometry, the character files used
// last and the theme, kept in an INI file. Nothing about a character lives here. A settings file
// that cannot be read gives the defaults.
#include <QByteArray>
#include <QStringList>
#include <memory>

#include "sheet/sheet_options.h"
#include "ui/kit/theme.h"

class QSettings;

namespace rolk {

class AppSettings {
 public:
  static constexpr int MAX_RECENT = 10;

  // The settings file: in the user's configuration folder, or in the data folder where that is
  // not the per-user one (--data-dir, a portable copy), so such a copy keeps its own.
  static QString file_path();

  AppSettings();
  ~AppSettings();
  AppSettings(const AppSettings&) = delete;
  AppSettings& operator=(const AppSettings&) = delete;

  QByteArray geometry() const;
  QByteArray window_state() const;
  void set_window(const QByteArray& geometry, const QByteArray& state);

  // Newest first, at most MAX_RECENT, each path once.
  QStringList recent_files() const;
  void add_recent(const QString& path);
  void remove_recent(const QString& path);
  void clear_recent();

  ThemeId theme() const;
  void set_theme(ThemeId id);

  // How sheets are drawn; a value that cannot be read counts as the default.
  SheetOptions sheet_options() const;
  void set_sheet_options(const SheetOptions& options);

 private:
  QByteArray bytes(const char* key) const;
  std::unique_ptr<QSettings> settings_;
  bool readable_ = true;
};

}  // namespace rolk
