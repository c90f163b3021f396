/*
 * Lays out a form of free text fields and returns their contents as strings, with only trimming
 * and the zero for empty amounts applied on the way out.
 */
#include "ui/award_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include "ui/kit/qt_text.h"

namespace rolk {

// exec() blocks in its own event loop and returns QDialog::Accepted or Rejected; a replacement
// returns its int in place of that result.
std::function<int(AwardDialog&)> AwardDialog::run = [](AwardDialog& dialog) { return dialog.exec(); };

AwardDialog::AwardDialog(QWidget* parent, const QStringList& names) : QDialog(parent) {
  setObjectName("awardDialog");
  setWindowTitle(ui_text("party_award_title", "Award to Several Characters"));
  auto* form = new QFormLayout(this);
  auto* to = new QLabel(names.join(", "), this);
  to->setObjectName("awardTo");
  to->setWordWrap(true);
  to->setMaximumWidth(420);
  form->addRow(ui_text("party_award_to", "To:"), to);
  // Each call appends a row, so the order of the calls below is the order on screen.
  const auto field = [&](const char* name, const QString& caption) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    form->addRow(caption, edit);
    return edit;
  };
  date_ = field("awardDate", ui_text("adv_date", "Date"));
  date_->setText(qstr(today_text()));
  cp_ = field("awardCp", ui_text("adv_cp", "CP"));
  sp_ = field("awardSp", ui_text("adv_sp", "SP"));
  note_ = field("awardNote", ui_text("adv_note", "Note"));
  note_->setMinimumWidth(320);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  form->addRow(buttons);
}

AwardValues AwardDialog::values() const {
  AwardValues values{date_->text().trimmed().toStdString(), cp_->text().trimmed().toStdString(),
                     sp_->text().trimmed().toStdString(), note_->text().toStdString()};
  // Trimming has already been done, so an amount of only spaces also becomes "0", while " 5 "
  // gives "5"; an empty date stays empty.
  if (values.cp.empty()) values.cp = "0";
  if (values.sp.empty()) values.sp = "0";
  return values;
}

}  // namespace rolk
