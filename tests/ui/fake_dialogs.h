#pragma once
// A scripted stand-in for the program's dialogs: records every question and answers from queues.
#include <deque>
#include <vector>

#include "ui/kit/dialogs.h"

namespace rolk::test {

struct AskedDialog {
  QString kind;  // "ask_yes_no", "ask_yes_no_warning", "info", "warning", "error", "save_file", "open_file"
  QString title;
  QString text;  // message text, or the initial file name of a file dialog
  FileDialogRequest request;
};

class FakeDialogs : public Dialogs {
 public:
  std::vector<AskedDialog> asked;
  std::deque<bool> yes_no_answers;   // default when empty: false
  std::deque<QString> file_answers;  // an empty path, or none left: cancelled

  bool ask_yes_no(QWidget*, const QString& title, const QString& text) override {
    return next_answer("ask_yes_no", title, text);
  }
  bool ask_yes_no_warning(QWidget*, const QString& title, const QString& text) override {
    return next_answer("ask_yes_no_warning", title, text);
  }
  void info(QWidget*, const QString& title, const QString& text) override {
    asked.push_back({"info", title, text, {}});
  }
  void warning(QWidget*, const QString& title, const QString& text) override {
    asked.push_back({"warning", title, text, {}});
  }
  void error(QWidget*, const QString& title, const QString& text) override {
    asked.push_back({"error", title, text, {}});
  }
  std::optional<QString> save_file(QWidget*, const FileDialogRequest& request) override {
    return next_file("save_file", request);
  }
  std::optional<QString> open_file(QWidget*, const FileDialogRequest& request) override {
    return next_file("open_file", request);
  }

 private:
  bool next_answer(const QString& kind, const QString& title, const QString& text) {
    asked.push_back({kind, title, text, {}});
    if (yes_no_answers.empty()) return false;
    const bool answer = yes_no_answers.front();
    yes_no_answers.pop_front();
    return answer;
  }
  std::optional<QString> next_file(const QString& kind, const FileDialogRequest& request) {
    asked.push_back({kind, request.title, request.initial_file, request});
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
