// A seeded random walk over the real main window and the windows it opens: clicks, keys, the
// wheel, typing, undo and redo, language switches, closing tabs, the arsenal, the sheet preview,
// house rules, the advancement log and templates, with every dialog answered at random and, now
// and then, a command given while a dialog is open. It checks no figure: it fails on a crash, an
// exception or a sanitizer report, which the sanitizer build turns into a failed test.
//
// ROLK_MONKEY_SEED and ROLK_MONKEY_STEPS choose another walk; each step is printed as it is
// taken, so a failure names the seed and the step that found it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QDesktopServices>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "app/house_rules_window.h"
#include "app/rolk_app.h"
#include "common/files.h"
#include "config/folders.h"
#include "fake_dialogs.h"
#include "themed_app.h"
#include "ui/character_tab.h"
#include "ui/template_picker.h"
#include "ui_test_support.h"

namespace rolk {
namespace {

namespace fs = std::filesystem;

int env_number(const char* name, int fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? std::atoi(text) : fallback;
}

void say(const std::string& what) {
  std::printf("%s\n", what.c_str());
  std::fflush(stdout);
}

// Takes the files and links the program would hand to the desktop.
class DesktopSink : public QObject {
  Q_OBJECT

 public:
  Q_INVOKABLE void open(const QUrl&) {}
};

class Monkey;

// Every dialog answered at random; while one is open, now and then another command arrives.
class RandomDialogs : public test::FakeDialogs {
 public:
  explicit RandomDialogs(Monkey& monkey) : monkey_(monkey) {}
  bool ask_yes_no(QWidget* parent, const QString& title, const QString& text) override;
  bool ask_yes_no_warning(QWidget* parent, const QString& title, const QString& text) override;
  int ask_choice(QWidget* parent, const QString& title, const QString& text,
                 const QStringList& answers) override;
  std::optional<QString> save_file(QWidget* parent, const FileDialogRequest& request) override;
  std::optional<QString> open_file(QWidget* parent, const FileDialogRequest& request) override;

 private:
  Monkey& monkey_;
};

class Monkey {
 public:
  Monkey(unsigned seed, fs::path scratch) : random_(seed), scratch_(std::move(scratch)) {}

  bool coin(double p) { return std::bernoulli_distribution(p)(random_); }
  int below(int n) { return n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(random_); }
  template <class T>
  const T& pick(const std::vector<T>& from) {
    return from[static_cast<std::size_t>(below(static_cast<int>(from.size())))];
  }

  // A file to answer a file dialog with: characters, a weapon library, other JSON, a new name,
  // one that is gone, or none (cancelled).
  std::optional<QString> file_answer() {
    const std::vector<std::string> names = {"ann.json",  "library.json", "package.json", "new.json",
                                            "sheet.pdf", "portrait.png", "missing.json", ""};
    const std::string& name = pick(names);
    if (name.empty()) return std::nullopt;
    return QString::fromStdString((scratch_ / name).string());
  }

  // A command that destroys something, given while a dialog is open.
  void meanwhile() {
    if (app_ == nullptr || depth_ > 1 || !coin(0.3)) return;
    ++depth_;
    destructive_step();
    --depth_;
  }

  void run(ROLKApp& app, int steps) {
    app_ = &app;
    // A popup or a dialog of the toolkit's own that runs its event loop would wait for a user:
    // one still open a second later is closed.
    QTimer watchdog;
    QObject::connect(&watchdog, &QTimer::timeout, [] {
      static QPointer<QWidget> seen;
      QWidget* open = QApplication::activePopupWidget();
      if (open == nullptr) open = QApplication::activeModalWidget();
      if (open != nullptr && open == seen) {
        say("watchdog: closing " + std::string(open->metaObject()->className()));
        if (auto* dialog = qobject_cast<QDialog*>(open)) {
          dialog->reject();
        } else {
          open->close();
        }
        open = nullptr;
      }
      seen = open;
    });
    watchdog.start(1000);
    for (int step = 0; step < steps; ++step) {
      if (!app.isVisible()) app.show();  // a quit that was let through
      take_step(step);
      QApplication::processEvents();
      if (coin(0.1)) QTest::qWait(20);  // timers: autosave, the preview's redraw, typing pauses
    }
    app_ = nullptr;
  }

 private:
  std::vector<QWidget*> live_widgets() const {
    std::vector<QWidget*> out;
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (!top->isVisible()) continue;
      out.push_back(top);
      for (QWidget* w : top->findChildren<QWidget*>())
        if (w->isVisible() && w->isEnabled() && w->width() > 0 && w->height() > 0) out.push_back(w);
    }
    return out;
  }

  QPoint somewhere_in(QWidget* w) { return {below(w->width()), below(w->height())}; }

  void take_step(int step) {
    const int kind = below(100);
    if (kind < 30) {
      click(step);
    } else if (kind < 48) {
      key(step);
    } else if (kind < 60) {
      type(step);
    } else if (kind < 67) {
      wheel(step);
    } else if (kind < 82) {
      menu_command(step);
    } else if (kind < 86) {
      say("step " + std::to_string(step) + ": undo/redo");
      app_->undo_in(QApplication::activeWindow(), coin(0.4));
    } else {
      say("step " + std::to_string(step) + ": window command");
      destructive_step();
    }
  }

  void click(int step) {
    auto widgets = live_widgets();
    // Buttons half the time: most commands sit behind one.
    if (coin(0.5)) {
      std::erase_if(widgets, [](QWidget* w) { return qobject_cast<QAbstractButton*>(w) == nullptr; });
    }
    if (widgets.empty()) return;
    QWidget* w = pick(widgets);
    say("step " + std::to_string(step) + ": click " + w->metaObject()->className() + " '" +
        w->objectName().toStdString() + "'");
    const QPoint at = somewhere_in(w);
    if (coin(0.1)) {
      QTest::mouseDClick(w, Qt::LeftButton, {}, at);
    } else {
      QTest::mouseClick(w, Qt::LeftButton, {}, at);  // never the right button: a context menu waits
    }
  }

  QWidget* key_target() {
    if (QWidget* focus = QApplication::focusWidget()) return focus;
    return QApplication::activeWindow() != nullptr ? QApplication::activeWindow() : app_;
  }

  void key(int step) {
    struct Key {
      Qt::Key key;
      Qt::KeyboardModifiers mods;
    };
    // No menu key and no Shift+F10: a context menu runs its own event loop.
    static const std::vector<Key> keys = {
        {Qt::Key_Tab, {}},
        {Qt::Key_Backtab, Qt::ShiftModifier},
        {Qt::Key_Return, {}},
        {Qt::Key_Space, {}},
        {Qt::Key_Escape, {}},
        {Qt::Key_Up, {}},
        {Qt::Key_Down, {}},
        {Qt::Key_Left, {}},
        {Qt::Key_Right, {}},
        {Qt::Key_PageDown, {}},
        {Qt::Key_Home, {}},
        {Qt::Key_End, {}},
        {Qt::Key_Delete, {}},
        {Qt::Key_Backspace, {}},
        {Qt::Key_Z, Qt::ControlModifier},
        {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier},
        {Qt::Key_Y, Qt::ControlModifier},
        {Qt::Key_S, Qt::ControlModifier},
        {Qt::Key_O, Qt::ControlModifier},
        {Qt::Key_A, Qt::ControlModifier},
        {Qt::Key_T, Qt::ControlModifier},
        {Qt::Key_W, Qt::ControlModifier},
        {Qt::Key_PageDown, Qt::ControlModifier},
    };
    const Key& k = pick(keys);
    QWidget* target = key_target();
    say("step " + std::to_string(step) + ": key " + std::to_string(k.key) + " to " +
        target->metaObject()->className());
    QTest::keyClick(target, k.key, k.mods);
  }

  void type(int step) {
    static const std::vector<QString> texts = {
        "7", "-3", "12345678901234567890123", "Ann", "abc", " ",  "éclair", "Ωμέγα", "שלום",
        "0", "99", QString(300, 'x'),         "2.5", "1e9", "{}", "\"",     "\\"};
    const QString& text = pick(texts);
    QWidget* target = key_target();
    say("step " + std::to_string(step) + ": type into " + std::string(target->metaObject()->className()));
    for (const QChar c : text) {
      QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
  }

  void wheel(int step) {
    const auto widgets = live_widgets();
    if (widgets.empty()) return;
    QWidget* w = pick(widgets);
    say("step " + std::to_string(step) + ": wheel over " + std::string(w->metaObject()->className()));
    const QPoint at = somewhere_in(w);
    QWheelEvent event(at, w->mapToGlobal(at), QPoint(), QPoint(0, coin(0.5) ? 120 : -120), Qt::NoButton,
                      coin(0.2) ? Qt::ControlModifier : Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &event);
  }

  void menu_command(int step) {
    std::vector<QAction*> actions;
    std::vector<QMenu*> menus;
    for (QAction* top : app_->menuBar()->actions())
      if (top->menu() != nullptr) menus.push_back(top->menu());
    for (std::size_t i = 0; i < menus.size(); ++i) {
      // The recent files are made as the menu is about to show.
      if (menus[i] == app_->actions().recent_menu) emit menus[i]->aboutToShow();
      for (QAction* action : menus[i]->actions()) {
        if (action->menu() != nullptr) {
          menus.push_back(action->menu());
        } else if (action->isEnabled() && !action->isSeparator()) {
          actions.push_back(action);
        }
      }
    }
    if (actions.empty()) return;
    QAction* action = pick(actions);
    say("step " + std::to_string(step) + ": menu '" + action->text().toStdString() + "'");
    action->trigger();
  }

  void press_accessibly(QWidget* button) {
    if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(button)) {
      if (QAccessibleActionInterface* action = iface->actionInterface())
        action->doAction(QAccessibleActionInterface::pressAction());
    }
  }

  void destructive_step() {
    switch (below(8)) {
      case 0: {
        std::vector<QWidget*> closers;
        for (auto* b : app_->findChildren<QAbstractButton*>())
          if (b->objectName().startsWith("tabClose") && b->isVisible()) closers.push_back(b);
        if (!closers.empty()) press_accessibly(pick(closers));
        break;
      }
      case 1:  // mostly the tab shown, whose command a dialog may be waiting in
        app_->close_tab(coin(0.7) ? app_->active_idx() : below(app_->characters().size() + 1));
        break;
      case 2:
        app_->switch_language(coin(0.5) ? "fra" : "eng");
        break;
      case 3:
        app_->reload_rules();
        break;
      case 4:
        if (app_->sheet_preview() != nullptr && coin(0.5)) {
          app_->sheet_preview()->close();
        } else {
          app_->show_sheet_preview();
        }
        break;
      case 5:
        if (app_->arsenal() != nullptr && app_->arsenal()->isVisible() && coin(0.5)) {
          app_->arsenal()->close();
        } else {
          app_->open_arsenal();
        }
        break;
      case 6:
        if (auto* house = app_->findChild<HouseRulesWindow*>(); house != nullptr && coin(0.5)) {
          house->close();
        } else {
          HouseRulesWindow::open(
              app_, [this] { app_->reload_rules(); }, CONFIG_DIR());
        }
        break;
      default:
        app_->close();  // quitting, asked about unsaved work at random
        break;
    }
  }

  std::mt19937 random_;
  fs::path scratch_;
  ROLKApp* app_ = nullptr;
  int depth_ = 0;
};

bool RandomDialogs::ask_yes_no(QWidget* parent, const QString& title, const QString& text) {
  yes_no_answers = {monkey_.coin(0.5)};
  while_open = [this](const test::AskedDialog&) { monkey_.meanwhile(); };
  return FakeDialogs::ask_yes_no(parent, title, text);
}

bool RandomDialogs::ask_yes_no_warning(QWidget* parent, const QString& title, const QString& text) {
  yes_no_answers = {monkey_.coin(0.5)};
  while_open = [this](const test::AskedDialog&) { monkey_.meanwhile(); };
  return FakeDialogs::ask_yes_no_warning(parent, title, text);
}

int RandomDialogs::ask_choice(QWidget* parent, const QString& title, const QString& text,
                              const QStringList& answers) {
  choice_answers = {monkey_.below(static_cast<int>(answers.size()) + 1) - 1};  // -1: cancelled
  while_open = [this](const test::AskedDialog&) { monkey_.meanwhile(); };
  return FakeDialogs::ask_choice(parent, title, text, answers);
}

std::optional<QString> RandomDialogs::save_file(QWidget* parent, const FileDialogRequest& request) {
  file_answers.clear();
  if (const auto answer = monkey_.file_answer()) file_answers = {*answer};
  while_open = [this](const test::AskedDialog&) { monkey_.meanwhile(); };
  return FakeDialogs::save_file(parent, request);
}

std::optional<QString> RandomDialogs::open_file(QWidget* parent, const FileDialogRequest& request) {
  file_answers.clear();
  if (const auto answer = monkey_.file_answer()) file_answers = {*answer};
  while_open = [this](const test::AskedDialog&) { monkey_.meanwhile(); };
  return FakeDialogs::open_file(parent, request);
}

TEST(GuiMonkey, ARandomWalkOverTheWindowEndsWithoutAFault) {
  const unsigned seed = static_cast<unsigned>(env_number("ROLK_MONKEY_SEED", 52));
  const int steps = env_number("ROLK_MONKEY_STEPS", 3000);
  say("GUI monkey: seed " + std::to_string(seed) + ", " + std::to_string(steps) + " steps");

  ThemedApp themed;
  test::TempInstall install;
  for (const char* code : {"eng", "fra"}) {
    const std::string name = std::string("rolk2nd_config_") + code + ".toml";
    install.install(code, read_file(fs::path(ROLK_SOURCE_DATA_DIR) / name));
  }
  install.start("eng");
  // The shipped templates, and files for the file dialogs to answer with.
  fs::create_directories(TEMPLATES_DIR());
  for (const auto& entry : fs::directory_iterator(fs::path(ROLK_SOURCE_DATA_DIR) / "templates"))
    fs::copy_file(entry.path(), TEMPLATES_DIR() / entry.path().filename());
  const fs::path scratch = install.path() / "files";
  fs::create_directories(scratch);
  fs::copy_file(fs::path(ROLK_SOURCE_DATA_DIR) / "ROLK2nd_Native_Arsenal.json", scratch / "library.json");
  fs::copy_file(fs::path(ROLK_FIXTURES_DIR) / "portrait_300x200.png", scratch / "portrait.png");
  write_file_atomic(scratch / "ann.json", R"({"name": "Ann", "body": "3", "attributes": []})");
  write_file_atomic(scratch / "package.json", R"({"version": "1.0.0", "scripts": {}})");

  Monkey monkey(seed, scratch);
  auto previous = set_dialogs(std::make_unique<RandomDialogs>(monkey));
  DesktopSink sink;
  for (const char* scheme : {"file", "http", "https"}) QDesktopServices::setUrlHandler(scheme, &sink, "open");
  const auto saved_picker = TemplatePicker::run;
  const auto saved_namer = TemplateNamer::run;
  TemplatePicker::run = [&monkey](TemplatePicker& picker) {
    if (auto* list = picker.findChild<QListWidget*>("templateList"); list != nullptr && list->count() > 0)
      list->setCurrentRow(monkey.below(list->count()));
    return monkey.coin(0.7) ? QDialog::Accepted : QDialog::Rejected;
  };
  TemplateNamer::run = [&monkey](TemplateNamer&) {
    return monkey.coin(0.7) ? QDialog::Accepted : QDialog::Rejected;
  };
  {
    ROLKApp app;
    app.show();
    monkey.run(app, steps);
    // The end of the walk: nothing asked stops the window from going.
    auto quiet = std::make_unique<test::FakeDialogs>();
    quiet->yes_no_answers = std::deque<bool>(20, true);
    set_dialogs(std::move(quiet));
    app.close();
    QApplication::processEvents();
  }
  TemplatePicker::run = saved_picker;
  TemplateNamer::run = saved_namer;
  for (const char* scheme : {"file", "http", "https"}) QDesktopServices::unsetUrlHandler(scheme);
  set_dialogs(std::move(previous));
}

}  // namespace
}  // namespace rolk

#include "gui_monkey.moc"
