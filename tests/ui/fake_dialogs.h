#pragma once
// A scripted stand-in for the program's dialogs: records every question and answers from queues.
#include <gtest/gtest.h>

#include <QPrinter>
#include <deque>
#include <functional>
#include <vector>

#include "ui/kit/dialogs.h"

namespace rolk::test {

struct AskedDialog {
  // "ask_yes_no", "ask_yes_no_warning", "ask_choice", "info", "info_offer_open", "warning", "error",
  // "save_file", "open_file", "choose_folder", "print_setup"
  QString kind;
  QString title;
  QString text;  // message text, or the initial file name of a file dialog
  FileDialogRequest request;
  QStringList answers;  // the answers offered by ask_choice
};

class FakeDialogs : public Dialogs {
 public:
  std::vector<AskedDialog> asked;
  std::deque<bool> yes_no_answers;   // default when empty: false
  std::deque<int> choice_answers;    // default when empty: -1, cancelled
  std::deque<QString> file_answers;  // an empty path, or none left: cancelled
  std::deque<bool> open_answers;     // "Open" chosen; default when empty: OK
  // The print dialog prints to this PDF file; empty, or none left: cancelled.
  std::deque<QString> print_answers;
  // Runs while each dialog is open, before it is answered: what a user, a screen reader or a
  // timer does meanwhile.
  std::function<void(const AskedDialog&)> while_open;

  // The last box or dialog shown. When none was, the test fails here and goes on with an empty
  // one rather than reading past the end.
  const AskedDialog& last() const {
    static const AskedDialog none;
    if (asked.empty()) {
      ADD_FAILURE() << "no dialog was shown";
      return none;
    }
    return asked.back();
  }

  bool ask_yes_no(QWidget*, const QString& title, const QString& text) override {
    return next_answer("ask_yes_no", title, text);
  }
  bool ask_yes_no_warning(QWidget*, const QString& title, const QString& text) override {
    return next_answer("ask_yes_no_warning", title, text);
  }
  int ask_choice(QWidget*, const QString& title, const QString& text, const QStringList& answers) override {
    open({"ask_choice", title, text, {}, answers});
    if (choice_answers.empty()) return -1;
    const int answer = choice_answers.front();
    choice_answers.pop_front();
    return answer;
  }
  void info(QWidget*, const QString& title, const QString& text) override {
    open({"info", title, text, {}, {}});
  }
  void warning(QWidget*, const QString& title, const QString& text) override {
    open({"warning", title, text, {}, {}});
  }
  void error(QWidget*, const QString& title, const QString& text) override {
    open({"error", title, text, {}, {}});
  }
  std::optional<QString> save_file(QWidget*, const FileDialogRequest& request) override {
    return next_file("save_file", request);
  }
  std::optional<QString> open_file(QWidget*, const FileDialogRequest& request) override {
    return next_file("open_file", request);
  }
  // Answered from file_answers too.
  std::optional<QString> choose_folder(QWidget*, const FileDialogRequest& request) override {
    return next_file("choose_folder", request);
  }
  bool info_offer_open(QWidget*, const QString& title, const QString& text) override {
    open({"info_offer_open", title, text, {}, {}});
    if (open_answers.empty()) return false;
    const bool answer = open_answers.front();
    open_answers.pop_front();
    return answer;
  }
  bool print_setup(QWidget*, QPrinter& printer) override {
    open({"print_setup", "Print", printer.docName(), {}, {}});
    if (print_answers.empty()) return false;
    const QString answer = print_answers.front();
    print_answers.pop_front();
    if (answer.isEmpty()) return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(answer);
    return true;
  }

 private:
  void open(AskedDialog dialog) {
    asked.push_back(dialog);
    if (while_open) while_open(dialog);  // a copy: what it does meanwhile may be asked too
  }
  bool next_answer(const QString& kind, const QString& title, const QString& text) {
    open({kind, title, text, {}, {}});
    if (yes_no_answers.empty()) return false;
    const bool answer = yes_no_answers.front();
    yes_no_answers.pop_front();
    return answer;
  }
  std::optional<QString> next_file(const QString& kind, const FileDialogRequest& request) {
    open({kind, request.title, request.initial_file, request, {}});
    if (file_answers.empty()) return std::nullopt;
    const QString answer = file_answers.front();
    file_answers.pop_front();
    if (answer.isEmpty()) return std::nullopt;
    return answer;
  }
};

// Installs a FakeDialogs for the lifetime of the guard.
class ScopedFakeDialogs {
 public:
  ScopedFakeDialogs() {
    auto fake = std::make_unique<FakeDialogs>();
    fake_ = fake.get();
    previous_ = set_dialogs(std::move(fake));
  }
  ~ScopedFakeDialogs() { set_dialogs(std::move(previous_)); }
  FakeDialogs* operator->() { return fake_; }
  FakeDialogs& operator*() { return *fake_; }

 private:
  FakeDialogs* fake_;
  std::unique_ptr<Dialogs> previous_;
};

}  // namespace rolk::test
