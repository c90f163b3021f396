#pragma once
// What the user chose about the program itself: the window's geometry, the character files used
// last and the theme, kept in an INI file. Nothing about a character lives here. A settings file
// that cannot be read gives the defaults; one that is no regular file (a named pipe, a device)
// is never opened: the defaults then hold, and changes are kept for the run only.
#include <QByteArray>
#include <QStringList>
#include <QVariant>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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

  // The campaign folders opened last, newest first.
  QStringList recent_campaigns() const;
  void set_recent_campaigns(const QStringList& folders);

  ThemeId theme() const;
  void set_theme(ThemeId id);

  // How sheets are drawn; a value that cannot be read counts as the default.
  SheetOptions sheet_options() const;
  void set_sheet_options(const SheetOptions& options);

 private:
  QVariant value(const char* key) const;
  // Writes the values to the file, or keeps them for this run when it may not be written.
  void store(const std::vector<std::pair<const char*, QVariant>>& values);
  QByteArray bytes(const char* key) const;
  std::unique_ptr<QSettings> settings_;  // none when the file may not be opened
  std::map<std::string, QVariant> memory_;
  bool readable_ = true;
};

}  // namespace rolk
