// The program as it starts for real, driven without a screen for the recovery tests: it starts
// in a given folder, answers the recovery question, and then
//   recovery_probe <folder> edit <name>    edits the character shown and runs until it is killed
//   recovery_probe <folder> reopen|discard|keep
//                                          prints what it reopened and quits normally
//   recovery_probe <folder> reopen-stay    reopens, prints, then runs until it is killed
//   recovery_probe <folder> show           shows the window, prints "shown 1", closes it and quits
//   recovery_probe <folder> house          opens View > House Rules and reads commands, one a line:
//                                          "add <key>" saves a new attribute of that key costing 1,
//                                          "answer <n>" answers the next question of several answers
//                                          with its answer n, "quit"; "house rules open" comes
//                                          once the window read its file, "done" after each command
// Options, after those: --hold <file> makes the recovery question wait until <file> exists (a
// user thinking it over); --fsize <bytes> sets a file-size limit (a disk that is full).
// Every dialog is printed the moment it is asked ("asked kind|title|text"), a warning with the
// passing message of the tab shown then ("notice text"); "ready" follows the recovery question.
#include <sys/resource.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <thread>

#include "app/recovery_offer.h"
#include "app/rolk_app.h"
#include "app/startup.h"
#include "config/folders.h"
#include "fake_dialogs.h"

namespace {

void print(const char* what, const rolk::test::AskedDialog& asked) {
  std::printf("%s %s|%s|%s\n", what, qPrintable(asked.kind), qPrintable(asked.title), qPrintable(asked.text));
  std::fflush(stdout);
}

class PrintingDialogs : public rolk::test::FakeDialogs {
 public:
  std::string hold;              // the file the yes/no questions wait for
  std::function<void()> warned;  // runs after a warning is printed

  bool ask_yes_no(QWidget* parent, const QString& title, const QString& text) override {
    print("asked", {"ask_yes_no", title, text, {}, {}});
    wait_for_hold();
    return FakeDialogs::ask_yes_no(parent, title, text);
  }
  bool ask_yes_no_warning(QWidget* parent, const QString& title, const QString& text) override {
    print("asked", {"ask_yes_no_warning", title, text, {}, {}});
    return FakeDialogs::ask_yes_no_warning(parent, title, text);
  }
  int ask_choice(QWidget* parent, const QString& title, const QString& text,
                 const QStringList& answers) override {
    print("asked", {"ask_choice", title, text + "|" + answers.join(";"), {}, {}});
    return FakeDialogs::ask_choice(parent, title, text, answers);
  }
  void warning(QWidget* parent, const QString& title, const QString& text) override {
    print("asked", {"warning", title, text, {}, {}});
    FakeDialogs::warning(parent, title, text);
    if (warned) warned();
  }
  void error(QWidget* parent, const QString& title, const QString& text) override {
    print("asked", {"error", title, text, {}, {}});
    FakeDialogs::error(parent, title, text);
  }

 private:
  void wait_for_hold() const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!hold.empty() && !std::filesystem::exists(hold) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  QApplication qt(argc, argv);
  rolk::set_exe_dir(argv[1]);
  const std::string mode = argv[2];
  std::string name;
  auto dialogs = std::make_unique<PrintingDialogs>();
  PrintingDialogs& fake = *dialogs;
  for (int i = 3; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--hold" && i + 1 < argc) {
      fake.hold = argv[++i];
    } else if (arg == "--fsize" && i + 1 < argc) {
      std::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{std::stoul(argv[++i]), RLIM_INFINITY};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 4;
    } else {
      name = arg;
    }
  }
  const bool reopen = mode == "reopen" || mode == "reopen-stay";
  fake.yes_no_answers = {reopen, mode != "keep"};
  const auto previous = rolk::set_dialogs(std::move(dialogs));
  if (rolk::prepare_startup().exit_status) return 3;
  rolk::ROLKApp window;
  window.autosave().set_delays(100, 500);
  fake.warned = [&window] {
    std::printf("notice %s\n", qPrintable(window.active_tab()->notice_text()));
    std::fflush(stdout);
  };
  rolk::offer_recovery(window);
  std::printf("ready\n");
  for (rolk::CharacterTab* tab : window.characters().tabs())
    std::printf("tab %s|%s|%s\n", tab->tab_label_var->get().c_str(), tab->state->body->get().c_str(),
                tab->file().path().value_or("").c_str());
  std::fflush(stdout);

  if (mode == "edit") {
    rolk::CharacterTab* tab = window.active_tab();
    tab->state->char_name->set(name);
    tab->state->body->set("4");
  }
  if (mode == "house") {
    window.actions().house_rules->trigger();
    auto* house = window.findChild<QWidget*>("houseRulesWindow");
    std::printf("house rules open\n");  // it read the file
    std::fflush(stdout);
    for (std::string line; std::getline(std::cin, line) && line != "quit";) {
      if (line.starts_with("answer ")) {
        fake.choice_answers.push_back(std::stoi(line.substr(7)));
      } else if (line.starts_with("add ")) {
        house->findChild<QLineEdit*>("houseKeyEdit")->setText(QString::fromStdString(line.substr(4)));
        house->findChild<QLineEdit*>("houseCostsEdit")->setText("1");
        house->findChild<QPushButton*>("houseSaveBtn")->click();
      }
      std::printf("done\n");
      std::fflush(stdout);
    }
    return 0;
  }
  if (mode == "show") {
    window.show();
    QApplication::processEvents();
    std::printf("shown %d\n", window.isVisible() ? 1 : 0);
    std::fflush(stdout);
    window.close();  // which writes the window's settings
  }
  if (mode == "edit" || mode == "reopen-stay") return QApplication::exec();  // until killed
  return 0;
}
