#pragma once
// The first-run set-up window: which shipped language files to install and which is the default.
#include <QDialog>
#include <filesystem>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QPushButton;
class QRadioButton;

namespace rolk {

class InstallDialog : public QDialog {
  Q_OBJECT

 public:
  explicit InstallDialog(std::vector<std::filesystem::path> files);

  bool installed() const { return installed_; }
  bool failed() const { return failed_; }
  int default_row() const;
  QCheckBox* install_box(int row) const { return boxes_[static_cast<std::size_t>(row)]; }
  QRadioButton* default_radio(int row) const { return radios_[static_cast<std::size_t>(row)]; }
  QPushButton* install_button() const { return install_btn_; }
  QPushButton* cancel_button() const { return cancel_btn_; }

 private:
  void on_untick(int row);
  void on_install();

  std::vector<std::filesystem::path> files_;
  std::vector<QCheckBox*> boxes_;
  std::vector<QRadioButton*> radios_;
  QButtonGroup* default_group_ = nullptr;
  QPushButton* install_btn_ = nullptr;
  QPushButton* cancel_btn_ = nullptr;
  bool installed_ = false;
  bool failed_ = false;
};

enum class InstallResult { Installed, NothingInstalled, Failed };

// Runs the first-run installation. A failure while installing has shown "Installation failed".
InstallResult run_install_dialog();

}  // namespace rolk
