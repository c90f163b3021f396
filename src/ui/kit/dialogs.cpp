#include "ui/kit/dialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "ui/kit/dialog_scope.h"
#include "ui/kit/pdf_support.h"
#include "ui/kit/qt_text.h"

namespace rolk {
namespace {

std::unique_ptr<Dialogs>& current() {
  static std::unique_ptr<Dialogs> instance = std::make_unique<QtDialogs>();
  return instance;
}

// What the program calls: each dialog, the Qt one or a test's, runs inside a DialogScope.
class CountedDialogs final : public Dialogs {
 public:
  bool ask_yes_no(QWidget* parent, const QString& title, const QString& text) override {
    const DialogScope scope;
    return current()->ask_yes_no(parent, title, text);
  }
  bool ask_yes_no_warning(QWidget* parent, const QString& title, const QString& text) override {
    const DialogScope scope;
    return current()->ask_yes_no_warning(parent, title, text);
  }
  void info(QWidget* parent, const QString& title, const QString& text) override {
    const DialogScope scope;
    current()->info(parent, title, text);
  }
  void warning(QWidget* parent, const QString& title, const QString& text) override {
    const DialogScope scope;
    current()->warning(parent, title, text);
  }
  void error(QWidget* parent, const QString& title, const QString& text) override {
    const DialogScope scope;
    current()->error(parent, title, text);
  }
  std::optional<QString> save_file(QWidget* parent, const FileDialogRequest& request) override {
    const DialogScope scope;
    return current()->save_file(parent, request);
  }
  std::optional<QString> open_file(QWidget* parent, const FileDialogRequest& request) override {
    const DialogScope scope;
    return current()->open_file(parent, request);
  }
  bool info_offer_open(QWidget* parent, const QString& title, const QString& text) override {
    const DialogScope scope;
    return current()->info_offer_open(parent, title, text);
  }
  bool print_setup(QWidget* parent, QPrinter& printer) override {
    const DialogScope scope;
    return current()->print_setup(parent, printer);
  }
};

// A message box on the heap: a parent deleted while it shows takes it along (see HeldDialog).
QMessageBox::StandardButton run_box(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                    const QString& text, QMessageBox::StandardButtons buttons) {
  HeldDialog<QMessageBox> box(new QMessageBox(icon, title, breakable(text), buttons, parent));
  const int result = box.exec();
  return box.get() != nullptr ? static_cast<QMessageBox::StandardButton>(result) : QMessageBox::NoButton;
}

std::optional<QString> run_file_dialog(QWidget* parent, const FileDialogRequest& request, bool saving) {
  HeldDialog<QFileDialog> dialog(new QFileDialog(parent, request.title));
  dialog->setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog->setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (request.initial_dir) dialog->setDirectory(*request.initial_dir);
  if (!request.initial_file.isEmpty()) dialog->selectFile(request.initial_file);
  if (!request.default_suffix.isEmpty()) dialog->setDefaultSuffix(request.default_suffix);
  if (!request.filters.isEmpty()) dialog->setNameFilters(request.filters);
  if (dialog.exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return std::nullopt;
  return dialog->selectedFiles().front();
}

}  // namespace

QString breakable(const QString& text, int run) {
  if (run <= 0 || text.size() <= run) return text;
  QString out;
  out.reserve(text.size() + text.size() / run);
  int since_space = 0;
  for (const QChar c : text) {
    if (c.isSpace()) {
      since_space = 0;
    } else if (since_space >= run && !c.isLowSurrogate() && !c.isMark()) {  // never inside a character
      out += QChar(0x200B);
      since_space = 0;
    }
    out += c;
    if (!c.isSpace()) ++since_space;
  }
  return out;
}

Dialogs& dialogs() {
  static CountedDialogs counted;
  return counted;
}

std::unique_ptr<Dialogs> set_dialogs(std::unique_ptr<Dialogs> replacement) {
  auto previous = std::move(current());
  current() = replacement ? std::move(replacement) : std::make_unique<QtDialogs>();
  return previous;
}

bool QtDialogs::ask_yes_no(QWidget* parent, const QString& title, const QString& text) {
  return run_box(parent, QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No) ==
         QMessageBox::Yes;
}

bool QtDialogs::ask_yes_no_warning(QWidget* parent, const QString& title, const QString& text) {
  return run_box(parent, QMessageBox::Warning, title, text, QMessageBox::Yes | QMessageBox::No) ==
         QMessageBox::Yes;
}

bool QtDialogs::info_offer_open(QWidget* parent, const QString& title, const QString& text) {
  HeldDialog<QMessageBox> box(
      new QMessageBox(QMessageBox::Information, title, breakable(text), QMessageBox::Ok, parent));
  QPushButton* open = box->addButton(ui_text("btn_open_file", "Open"), QMessageBox::ActionRole);
  box->setDefaultButton(QMessageBox::Ok);
  box.exec();
  return box.get() != nullptr && box->clickedButton() == open;
}

bool QtDialogs::print_setup(QWidget* parent, QPrinter& printer) {
  return pdf_support().run_print_dialog(parent, printer);
}

void QtDialogs::info(QWidget* parent, const QString& title, const QString& text) {
  run_box(parent, QMessageBox::Information, title, text, QMessageBox::Ok);
}

void QtDialogs::warning(QWidget* parent, const QString& title, const QString& text) {
  run_box(parent, QMessageBox::Warning, title, text, QMessageBox::Ok);
}

void QtDialogs::error(QWidget* parent, const QString& title, const QString& text) {
  run_box(parent, QMessageBox::Critical, title, text, QMessageBox::Ok);
}

std::optional<QString> QtDialogs::save_file(QWidget* parent, const FileDialogRequest& request) {
  return run_file_dialog(parent, request, true);
}

std::optional<QString> QtDialogs::open_file(QWidget* parent, const FileDialogRequest& request) {
  return run_file_dialog(parent, request, false);
}

}  // namespace rolk
