/*
 * Asks on a first run which bundled language files to install and which one is the default, then
 * carries that out. run_install_dialog() gathers the files and, when there are some, runs an
 * InstallDialog over them. The constructor makes a check box and a radio button for each file;
 * files_, boxes_, radios_ and the ids of the radio group share one index. on_install() hands the
 * ticks and the default row to install_languages() and closes the dialog, and the flag it leaves
 * set becomes the InstallResult of the caller.
 */
#include "app/install_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <system_error>

#include "common/files.h"
#include "config/folders.h"
#include "config/installer.h"
#include "config/languages.h"
#include "ui/kit/dialog_scope.h"
#include "ui/kit/dialogs.h"
#include "ui/kit/qt_text.h"
#include "ui/kit/theme.h"

namespace rolk {

InstallDialog::InstallDialog(std::vector<std::filesystem::path> files) : files_(std::move(files)) {
  setObjectName("installDialog");
  setWindowTitle("ROLK 2nd — First-time Setup");
  setModal(true);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(20, 8, 20, 12);
  auto* heading = new QLabel("Welcome to ROLK 2nd Edition Character Creator!", this);
  heading->setFont(georgia(11, true));
  heading->setContentsMargins(0, 8, 0, 8);
  layout->addWidget(heading);
  auto* text = new QLabel(qstr("The configuration folder does not exist yet:\n" + CONFIG_DIR().string() +
                               "\n\nSelect the language file(s) you want to install:"),
                          this);
  text->setObjectName("installText");
  layout->addWidget(text);

  auto* grid = new QGridLayout();
  grid->setContentsMargins(0, 8, 0, 8);
  for (const auto& [column, title] : {std::pair{0, "Install"}, std::pair{1, "Default"}}) {
    auto* label = new QLabel(title, this);
    label->setFont(georgia(9, true));
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance('0') * 8);
    if (column == 1) label->setContentsMargins(12, 0, 0, 0);
    grid->addWidget(label, 0, column, Qt::AlignLeft);
  }
  default_group_ = new QButtonGroup(this);
  for (std::size_t i = 0; i < files_.size(); ++i) {
    // The row is the index into files_ and the id in the button group. In the grid it stands one
    // lower, since grid row 0 holds the headings: file 0 goes to grid row 1.
    const int row = static_cast<int>(i);
    auto* box = new QCheckBox(qstr(bundled_row_label(files_[i])), this);
    box->setObjectName(QString("install%1").arg(row));
    box->setFont(georgia(10));
    box->setChecked(true);
    // Ticking a file again leaves the default where it is; unticking may have to move it, as the
    // file it pointed to may be the one dropped.
    connect(box, &QCheckBox::toggled, this, [this, row](bool on) {
      if (!on) on_untick(row);
    });
    grid->addWidget(box, row + 1, 0, Qt::AlignLeft);
    auto* radio = new QRadioButton(this);
    radio->setObjectName(QString("default%1").arg(row));
    radio->setAccessibleName(QString("Default: %1").arg(box->text()));
    // The first file starts as the default, so default_row() has an answer before the user touches
    // a radio button.
    radio->setChecked(row == 0);
    default_group_->addButton(radio, row);
    grid->addWidget(radio, row + 1, 1, Qt::AlignLeft);
    grid->setColumnMinimumWidth(1, 40);
    boxes_.push_back(box);
    radios_.push_back(radio);
  }
  layout->addLayout(grid);

  auto* buttons = new QHBoxLayout();
  install_btn_ = new QPushButton("Install selected", this);
  install_btn_->setObjectName("installButton");
  cancel_btn_ = new QPushButton("Cancel / Exit", this);
  cancel_btn_->setObjectName("cancelButton");
  for (auto* b : {install_btn_, cancel_btn_}) {
    b->setMinimumWidth(b->fontMetrics().horizontalAdvance('0') * 18);
    buttons->addWidget(b);
  }
  buttons->setSpacing(12);
  layout->addLayout(buttons);
  connect(install_btn_, &QPushButton::clicked, this, [this] { on_install(); });
  connect(cancel_btn_, &QPushButton::clicked, this, &QDialog::reject);
  install_btn_->setDefault(true);
  layout->setSizeConstraint(QLayout::SetFixedSize);  // not resizable
}

// checkedId() is -1 while no button of the group is checked.
int InstallDialog::default_row() const { return default_group_->checkedId(); }

void InstallDialog::on_untick(int row) {
  std::vector<bool> ticked;
  for (auto* box : boxes_) ticked.push_back(box->isChecked());
  // The box has changed state before toggled is sent, so ticked already holds false at this row. A
  // result outside the rows, such as -1, leaves the default as it stands.
  const int moved = default_after_untick(ticked, row, default_row());
  if (moved >= 0 && moved < static_cast<int>(radios_.size()))
    radios_[static_cast<std::size_t>(moved)]->setChecked(true);
}

void InstallDialog::on_install() {
  std::vector<bool> ticked;
  for (auto* box : boxes_) ticked.push_back(box->isChecked());
  // With nothing ticked the dialog stays open after the warning, so the user can tick a file or
  // cancel.
  if (std::find(ticked.begin(), ticked.end(), true) == ticked.end()) {
    dialogs().warning(this, "Nothing selected", "Please select at least one language to install.");
    return;
  }
  try {
    install_languages(files_, ticked, default_row());
  } catch (const std::exception& e) {
    // What was installed before the failure stays; start-up ends rather than go on half-installed.
    dialogs().error(this, "Installation failed", qstr(e.what()));
    // reject() alone would look like Cancel to run_install_dialog(); this flag tells the two
    // apart.
    failed_ = true;
    reject();
    return;
  }
  installed_ = true;
  accept();
}

InstallResult run_install_dialog() {
  const auto files = bundled_tomls();
  if (files.empty()) {
    std::error_code ec;
    // The folder is made even though there is nothing to put in it, so the one named in the
    // message can exist for the user to fill. The error code keeps a failure from throwing, and
    // the message is shown either way.
    std::filesystem::create_directories(CONFIG_DIR(), ec);
    dialogs().error(nullptr, "No config files found",
                    qstr("The configuration folder is missing or empty:\n\n  " + CONFIG_DIR().string() +
                         "\n\nNo bundled TOML files were found to install.\nPlease add at least one  "
                         "rolk2nd_config_XXX.toml  file to that folder."));
    return InstallResult::NothingInstalled;
  }
  HeldDialog<InstallDialog> dialog(new InstallDialog(files));
  dialog.exec();
  // After Cancel both flags are false, which gives NothingInstalled; a failure has to be asked for
  // separately, as installed() is false then too.
  if (dialog->failed()) return InstallResult::Failed;
  return dialog->installed() ? InstallResult::Installed : InstallResult::NothingInstalled;
}

}  // namespace rolk
