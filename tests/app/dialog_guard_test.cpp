// Commands given while a dialog is open (by a screen reader, a timer, the window manager) never
// destroy the window, tab or page the dialog's command is still running in: they wait until the
// dialog has closed, and nothing of the work is lost.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "app/house_rules_window.h"
#include "app/recovery_offer.h"
#include "app_test_support.h"
#include "common/files.h"
#include "config/folders.h"
#include "ui/character_tab.h"
#include "ui/kit/dialog_scope.h"
#include "ui/sheet_preview.h"

namespace rolk {
namespace {

namespace fs = std::filesystem;

// Presses `button` as a screen reader does, through its accessible action, and waits for the
// click: the toolkit shows the press for a moment first.
void press_accessibly(QWidget* button) {
  ASSERT_NE(button, nullptr);
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(button);
  ASSERT_NE(iface, nullptr);
  ASSERT_NE(iface->actionInterface(), nullptr);
  bool clicked = false;
  const auto connection = QObject::connect(qobject_cast<QPushButton*>(button), &QPushButton::clicked,
                                           [&clicked] { clicked = true; });
  iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_TRUE(QTest::qWaitFor([&clicked] { return clicked; }, 2000));
  QObject::disconnect(connection);
}

// The fake's file dialogs, but the toolkit's own message boxes: the box the fault freed.
class RealBoxes : public test::FakeDialogs {
 public:
  void info(QWidget* parent, const QString& title, const QString& text) override {
    FakeDialogs::info(parent, title, text);
    QtDialogs().info(parent, title, text);
  }
};

class DialogGuardTest : public test::AppTest {
 protected:
  // Saves the shown tab with Save As; `meanwhile` runs while its "Saved" box is open.
  void save_as_while(ROLKApp& app, const std::function<void()>& meanwhile) {
    fake->file_answers = {QString::fromStdString((install.path() / "saved.json").string())};
    fake->while_open = [meanwhile](const test::AskedDialog& shown) {
      if (shown.title == "Saved") meanwhile();
    };
    app.actions().save_as->trigger();
    fake->while_open = nullptr;
  }
  // Lets the commands put off run.
  static void settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }
};

// A screen reader closes the tab while the box its Save As shows is open: the box (a real one)
// lives through it, Save As finishes in a whole tab, and the tab closes after.
TEST_F(DialogGuardTest, CloseTabThroughTheAccessibilityActionWhileTheSavedBoxIsOpen) {
  auto owned = std::make_unique<RealBoxes>();
  RealBoxes* boxes = owned.get();
  auto fixture_fake = set_dialogs(std::move(owned));
  {
    ROLKApp app;
    activate(&app);
    app.new_tab();
    CharacterTab* tab = app.active_tab();
    tab->state->char_name->set("Ann");
    const QPointer<CharacterTab> watched(tab);
    bool pressed = false;
    bool lived_through = false;
    QTimer::singleShot(0, &app, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      press_accessibly(app.findChild<QPushButton*>("tabClose1"));
      pressed = true;
      lived_through = !watched.isNull() && box->isVisible();
      box->done(QMessageBox::Ok);
    });
    const fs::path file = install.path() / "ann.json";
    boxes->file_answers = {QString::fromStdString(file.string())};
    app.actions().save_as->trigger();
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(lived_through);
    ASSERT_EQ(boxes->asked.back().title, "Saved");
    ASSERT_FALSE(watched.isNull());  // closed only once the command is over
    EXPECT_FALSE(tab->state->unsaved());
    EXPECT_NE(read_file(file).find("\"name\": \"Ann\""), std::string::npos);
    settle();
    EXPECT_TRUE(watched.isNull());
    EXPECT_EQ(app.characters().size(), 1);
  }
  set_dialogs(std::move(fixture_fake));
}

// Every command that destroys a window, a tab or its pages, given while a box of the tab is open.
TEST_F(DialogGuardTest, CommandsThatDestroyWaitUntilTheDialogHasClosed) {
  struct Row {
    const char* name;
    std::function<void(ROLKApp&)> command;
    // The command has taken effect; `old_page` is a field of the page shown before it.
    std::function<bool(ROLKApp&, const QPointer<QWidget>& old_page)> done;
  };
  const Row rows[] = {
      {"close tab", [](ROLKApp& app) { press_accessibly(app.findChild<QPushButton*>("tabClose1")); },
       [](ROLKApp& app, auto&) { return app.characters().size() == 1; }},
      {"quit", [](ROLKApp& app) { app.close(); }, [](ROLKApp& app, auto&) { return !app.isVisible(); }},
      {"switch language", [](ROLKApp& app) { app.switch_language("fra"); },
       [](ROLKApp&, auto& old_page) { return current_lang() == "fra" && old_page.isNull(); }},
      {"apply house rules", [](ROLKApp& app) { app.reload_rules(); },
       [](ROLKApp&, auto& old_page) { return old_page.isNull(); }},
      {"close the preview", [](ROLKApp& app) { app.sheet_preview()->close(); },
       [](ROLKApp& app, auto&) { return app.sheet_preview() == nullptr; }},
      {"close the arsenal", [](ROLKApp& app) { app.arsenal()->close(); },
       [](ROLKApp& app, auto&) { return !app.arsenal()->isVisible(); }},
      {"close the house rules", [](ROLKApp& app) { app.findChild<HouseRulesWindow*>()->close(); },
       [](ROLKApp& app, auto&) { return app.findChild<HouseRulesWindow*>() == nullptr; }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    install.start("eng");
    ROLKApp app;
    activate(&app);
    app.new_tab();
    app.show_sheet_preview();
    app.open_arsenal();
    HouseRulesWindow::open(
        &app, [] {}, CONFIG_DIR());
    CharacterTab* tab = app.active_tab();
    tab->state->char_name->set("Ann");
    const QPointer<CharacterTab> watched(tab);
    const QPointer<QWidget> name_field(tab->findChild<QWidget*>("charName"));
    ASSERT_FALSE(name_field.isNull());
    bool whole_meanwhile = false;
    save_as_while(app, [&] {
      row.command(app);
      whole_meanwhile = !watched.isNull() && !name_field.isNull() && app.isVisible();
    });
    EXPECT_TRUE(whole_meanwhile);
    EXPECT_FALSE(watched.isNull());
    EXPECT_FALSE(tab->state->unsaved());
    EXPECT_EQ(fake->asked.back().title, "Saved");
    settle();
    EXPECT_TRUE(row.done(app, name_field));
    fake->asked.clear();
  }
}

// The recovery question at start-up, with the window shown under it: quitting meanwhile waits,
// then asks about the reopened work as any quit does.
TEST_F(DialogGuardTest, QuittingDuringTheRecoveryQuestionWaitsForItsAnswer) {
  const fs::path left = RECOVERY_DIR() / "session-1-1-1";
  fs::create_directories(left);
  write_file_atomic(left / "lock", "");
  write_file_atomic(left / "character-1.json", R"({"name": "Kept"})");
  ROLKApp app;
  activate(&app);
  bool shown_meanwhile = false;
  fake->yes_no_answers = {true, false};  // reopen it; then do not quit without saving
  fake->while_open = [&](const test::AskedDialog& shown) {
    if (shown.title != "Recover unsaved work") return;
    app.close();
    shown_meanwhile = app.isVisible();
  };
  offer_recovery(app);
  fake->while_open = nullptr;
  EXPECT_TRUE(shown_meanwhile);
  ASSERT_EQ(app.characters().size(), 1);
  EXPECT_EQ(app.characters().tab(0)->state->char_name->get(), "Kept");
  settle();
  ASSERT_EQ(fake->asked.back().title, "Unsaved changes");
  EXPECT_TRUE(app.isVisible());
}

// What is put off runs once, after the last of nested dialogs, and not for an object gone.
TEST(DialogScopeTest, ActionsWaitForTheLastDialogAndDieWithTheirObject) {
  int ran = 0;
  EXPECT_TRUE(when_no_dialog(qApp, [&] { ++ran; }));
  EXPECT_EQ(ran, 1);
  {
    const DialogScope outer;
    auto* gone = new QObject;
    EXPECT_FALSE(when_no_dialog(qApp, [&] { ran += 10; }));
    when_no_dialog(gone, [&] { ran += 100; });
    delete gone;
    {
      const DialogScope inner;
      EXPECT_TRUE(dialog_running());
    }
    QApplication::processEvents();
    EXPECT_EQ(ran, 1);  // the outer dialog is still open
  }
  EXPECT_FALSE(dialog_running());
  EXPECT_EQ(ran, 1);  // not before the event loop runs again
  QApplication::processEvents();
  EXPECT_EQ(ran, 11);
}

}  // namespace
}  // namespace rolk
