#include "ui/kit/dialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "ui/kit/pdf_support.h"
#include "ui/kit/qt_text.h"

namespace rolk {
namespace {

std::unique_ptr<Dialogs>& current() {
  static std::unique_ptr<Dialogs> instance = std::make_unique<QtDialogs>();
  return instance;
}

std::optional<QString> run_file_dialog(QWidget* parent, const FileDialogRequest& request, bool saving) {
  QFileDialog dialog(parent, request.title);
  dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (request.initial_dir) dialog.setDirectory(*request.initial_dir);
  if (!request.initial_file.isEmpty()) dialog.selectFile(request.initial_file);
  if (!request.default_suffix.isEmpty()) dialog.setDefaultSuffix(request.default_suffix);
  if (!request.filters.isEmpty()) dialog.setNameFilters(request.filters);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front();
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

QString file_filter(const char* key, const char* fallback, const char* patterns) {
  return ui_text(key, fallback) + " (" + patterns + ")";
}

Dialogs& dialogs() { return *current(); }

std::unique_ptr<Dialogs> set_dialogs(std::unique_ptr<Dialogs> replacement) {
  auto previous = std::move(current());
  current() = replacement ? std::move(replacement) : std::make_unique<QtDialogs>();
  return previous;
}

bool QtDialogs::ask_yes_no(QWidget* parent, const QString& title, const QString& text) {
  return QMessageBox::question(parent, title, breakable(text), QMessageBox::Yes | QMessageBox::No) ==
         QMessageBox::Yes;
}

bool QtDialogs::ask_yes_no_warning(QWidget* parent, const QString& title, const QString& text) {
  return QMessageBox::warning(parent, title, breakable(text), QMessageBox::Yes | QMessageBox::No) ==
         QMessageBox::Yes;
}

bool QtDialogs::info_offer_open(QWidget* parent, const QString& title, const QString& text) {
  QMessageBox box(QMessageBox::Information, title, breakable(text), QMessageBox::Ok, parent);
  QPushButton* open = box.addButton(ui_text("btn_open_file", "Open"), QMessageBox::ActionRole);
  box.setDefaultButton(QMessageBox::Ok);
  box.exec();
  return box.clickedButton() == open;
}

SaveChoice QtDialogs::ask_save(QWidget* parent, const QString& title, const QString& text,
                               const QString& discard) {
  QMessageBox box(QMessageBox::Warning, title, breakable(text), QMessageBox::Save | QMessageBox::Cancel,
                  parent);
  QPushButton* without = box.addButton(discard, QMessageBox::DestructiveRole);
  box.setDefaultButton(QMessageBox::Save);
  box.setEscapeButton(QMessageBox::Cancel);
  box.exec();
  if (box.clickedButton() == without) return SaveChoice::Discard;
  return box.clickedButton() == box.button(QMessageBox::Save) ? SaveChoice::Save : SaveChoice::Cancel;
}

bool QtDialogs::print_setup(QWidget* parent, QPrinter& printer) {
  return pdf_support().run_print_dialog(parent, printer);
}

void QtDialogs::info(QWidget* parent, const QString& title, const QString& text) {
  QMessageBox::information(parent, title, breakable(text));
}

void QtDialogs::warning(QWidget* parent, const QString& title, const QString& text) {
  QMessageBox::warning(parent, title, breakable(text));
}

void QtDialogs::error(QWidget* parent, const QString& title, const QString& text) {
  QMessageBox::critical(parent, title, breakable(text));
}

std::optional<QString> QtDialogs::save_file(QWidget* parent, const FileDialogRequest& request) {
  return run_file_dialog(parent, request, true);
}

std::optional<QString> QtDialogs::open_file(QWidget* parent, const FileDialogRequest& request) {
  return run_file_dialog(parent, request, false);
}

}  // namespace rolk
