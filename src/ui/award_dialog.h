#pragma once
// The dialog that gives one award to several characters at once: the fields of the advancement
// page's form (date, CP, SP, note) over the names of the characters it goes to.
#include <QDialog>
#include <functional>

#include "model/advancement.h"

class QLineEdit;

namespace rolk {

class AwardDialog : public QDialog {
  Q_OBJECT

 public:
  AwardDialog(QWidget* parent, const QStringList& names);
  // What was entered; empty amounts are 0, as on the advancement page.
  AwardValues values() const;
  QLineEdit* date_field() const { return date_; }
  QLineEdit* cp_field() const { return cp_; }
  QLineEdit* sp_field() const { return sp_; }
  QLineEdit* note_field() const { return note_; }

  // How the dialog is shown; tests put a function here that fills it in without blocking.
  static std::function<int(AwardDialog&)> run;

 private:
  QLineEdit* date_ = nullptr;
  QLineEdit* cp_ = nullptr;
  QLineEdit* sp_ = nullptr;
  QLineEdit* note_ = nullptr;
};

}  // namespace rolk
