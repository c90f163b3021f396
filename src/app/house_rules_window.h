#pragma once
// The House Rules window: the house-rule files of the configuration folder with their entries,
// and a form that adds, edits and removes simple entries (attributes, defects, weapon advantages
// and defects), checked as the user types. A saved change is written atomically and the
// callback carries every open character over to the new rules.
#include <toml++/toml.h>

#include <QWidget>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "config/config.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace rolk {

struct SimpleEntry;

class HouseRulesWindow : public QWidget {
  Q_OBJECT

 public:
  // The file a new set of house rules goes into.
  static constexpr const char* DEFAULT_FILE = "rolk2nd_house_rules.toml";

  // Edits the house-rule files of `folder`: the current campaign's configuration folder.
  HouseRulesWindow(QWidget* parent, std::function<void()> rules_changed, std::filesystem::path folder);

  // Shows the window of `parent`, making it first when there is none (or when it edits another
  // folder: the current campaign changed).
  static HouseRulesWindow* open(QWidget* parent, std::function<void()> rules_changed,
                                const std::filesystem::path& folder);

 protected:
  // Put off while a dialog runs: the window is deleted once closed.
  void closeEvent(QCloseEvent* event) override;

 private:
  void fill_files();
  void choose_file(const QString& name);
  void fill_entries();
  void show_entry(int row);
  void new_entry();
  SimpleEntry form() const;
  void check_form();
  void show_form(const SimpleEntry& entry);
  void save_entry();
  void delete_entry();
  // Writes the file with `change` made to what the window shows (false from it: nothing to
  // write). When the file changed on disk since it was read, asks first.
  void write_change(const std::function<bool(toml::table&)>& change);
  // Asks what to do about the file another program changed: the file to write this window's
  // version to, or none (reloaded, or cancelled).
  std::optional<std::filesystem::path> ask_about_changed_file();
  void show_kind();

  std::function<void()> rules_changed_;
  const std::filesystem::path folder_;
  std::filesystem::path file_;
  // The file's text when the window read it; none when there was no file.
  std::optional<std::string> read_text_;
  toml::table doc_;
  bool doc_ok_ = true;
  // The rules as the files before this one leave them: what this file is checked over.
  std::optional<Config> before_;

  QComboBox* file_combo_ = nullptr;
  QListWidget* entry_list_ = nullptr;
  QComboBox* table_combo_ = nullptr;
  QLineEdit* key_edit_ = nullptr;
  QLineEdit* name_edit_ = nullptr;
  QLineEdit* desc_edit_ = nullptr;
  QLineEdit* costs_edit_ = nullptr;
  QComboBox* stat_combo_ = nullptr;
  QLineEdit* per_level_edit_ = nullptr;
  QLineEdit* weight_edit_ = nullptr;
  QCheckBox* levelled_check_ = nullptr;
  QCheckBox* remove_check_ = nullptr;
  QLabel* status_ = nullptr;
  QLabel* issues_ = nullptr;
  QPushButton* save_btn_ = nullptr;
  QPushButton* delete_btn_ = nullptr;
  std::vector<QWidget*> costed_widgets_;
  std::vector<QWidget*> weighted_widgets_;
};

}  // namespace rolk
