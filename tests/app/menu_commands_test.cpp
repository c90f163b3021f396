// Each command of the menu bar, run from its menu entry and from its keyboard shortcut, does what
// the button of the same command does.
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>

#include "app/app_args.h"
#include "app/help_windows.h"
#include "app_test_support.h"
#include "model/levelled_entry.h"

namespace rolk {
namespace {

enum class How { Button, Menu, Shortcut };

// What a command did, as far as a user sees it.
struct Outcome {
  std::size_t tabs = 0;
  int active = -1;
  std::size_t attributes = 0;  // of the tab shown
  bool visible = true;
  std::vector<std::pair<QString, QString>> asked;  // kind and title of each dialog
  QStringList windows;                             // help windows open

  bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
  out << "tabs " << o.tabs << ", active " << o.active << ", attributes " << o.attributes << ", visible "
      << o.visible << ", windows " << o.windows.join(' ').toStdString() << ", asked";
  for (const auto& [kind, title] : o.asked) out << " " << kind.toStdString() << ":" << title.toStdString();
  return out;
}

struct Command {
  const char* action;
  const char* button;  // the button running the same command; empty for none
  // Made ready before the command runs: two tabs, an edit to undo or to redo.
  bool two_tabs = false;
  bool edit = false;
  bool undone = false;
  const char* expected_window = "";  // for the help commands
  bool no_keys = false;
};

const Command COMMANDS[] = {
    {"actNewTab", "newTabButton"},
    {"actOpen", "io_btn_load"},
    {"actSave", "io_btn_save"},
    {"actSaveAs", "io_btn_save_as"},
    {"actExportPdf", "io_btn_pdf"},
    {"actCloseTab", "tabClose1", true},
    {"actUndo", "undoButton", false, true},
    {"actRedo", "redoButton", false, true, true},
    {"actQuit", ""},
    {"actUserGuide", "", false, false, false, "userGuide"},
    {"actShortcuts", "", false, false, false, "shortcutsWindow", true},
    {"actAbout", "", false, false, false, "aboutBox", true},
};

class MenuCommandTest : public test::AppTest, public ::testing::WithParamInterface<Command> {
 protected:
  Outcome run(How how) {
    const Command& c = GetParam();
    fake->asked.clear();
    ROLKApp app;
    activate(&app);
    if (c.two_tabs) app.new_tab();
    CharacterTab* tab = app.active_tab();
    if (c.edit) {
      tab->state->history->insert(list_ptr(tab->state->attributes), 0,
                                  std::make_shared<LevelledEntry>("Agility", 2));
      tab->update_all();  // as the list editor that adds a row does
    }
    if (c.undone) tab->undo();
    QAction* action = test::menu_action(app.menuBar(), c.action);
    EXPECT_NE(action, nullptr) << c.action << " is in no menu";
    if (action == nullptr) return {};
    switch (how) {
      case How::Button:
        if (*c.button != '\0') {
          auto* button = app.findChild<QPushButton*>(c.button);
          EXPECT_NE(button, nullptr) << c.button;
          if (button != nullptr) QTest::mouseClick(button, Qt::LeftButton);
        } else {
          app.close();  // the window's own close button: the quit command's counterpart
        }
        break;
      case How::Menu:
        action->trigger();
        break;
      case How::Shortcut: {
        EXPECT_FALSE(action->shortcut().isEmpty());
        // Keys go where the user types: the field that has the focus, else the window.
        QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &app;
        QTest::keySequence(target, action->shortcut());
        break;
      }
    }
    Outcome out;
    out.tabs = app.characters().tabs().size();
    out.active = app.active_idx();
    out.attributes = app.active_tab()->state->attributes.size();
    out.visible = app.isVisible();
    for (const auto& asked : fake->asked) out.asked.emplace_back(asked.kind, asked.title);
    for (const char* name : {"userGuide", "shortcutsWindow", "aboutBox"}) {
      if (auto* w = app.findChild<QWidget*>(name); w != nullptr && w->isVisible()) out.windows << name;
    }
    return out;
  }
};

TEST_P(MenuCommandTest, MenuEntryAndShortcutDoWhatTheButtonDoes) {
  const Command& c = GetParam();
  const Outcome by_menu = run(How::Menu);
  // Commands without a shortcut of their own (as About has none on any platform) have nothing
  // to compare here.
  const Outcome by_keys = c.no_keys ? by_menu : run(How::Shortcut);
  if (*c.expected_window != '\0') {
    EXPECT_EQ(by_menu.windows, QStringList{c.expected_window});
  } else {
    const Outcome by_button = run(How::Button);
    EXPECT_EQ(by_menu, by_button);
  }
  EXPECT_EQ(by_keys, by_menu);
}

INSTANTIATE_TEST_SUITE_P(Commands, MenuCommandTest, ::testing::ValuesIn(COMMANDS),
                         [](const auto& info) { return std::string(info.param.action); });

using MenuTest = test::AppTest;

// The commands do something at all: the outcomes compared above are not all alike.
TEST_F(MenuTest, CommandsHaveTheirEffects) {
  ROLKApp app;
  activate(&app);
  QTest::keySequence(QApplication::focusWidget(), QKeySequence::New);
  EXPECT_EQ(app.characters().tabs().size(), 2u);
  QTest::keySequence(QApplication::focusWidget(), app.actions().close_tab->shortcut());
  EXPECT_EQ(app.characters().tabs().size(), 1u);
  QTest::keySequence(QApplication::focusWidget(), app.actions().save->shortcut());
  ASSERT_EQ(fake->asked.size(), 1u);
  EXPECT_EQ(fake->asked[0].title, "Save Character");
  app.actions().export_pdf->trigger();
  EXPECT_EQ(fake->last().title, "Export Character Sheet");
  for (QAction* action :
       {app.actions().export_markdown, app.actions().export_html, app.actions().export_json}) {
    ASSERT_TRUE(app.findChild<QMenu*>("menuExport")->actions().contains(action));
    action->trigger();
    EXPECT_EQ(fake->last().title, "Export Character");
  }
}

TEST_F(MenuTest, FileButtonsNameTheirShortcut) {
  ROLKApp app;
  const std::pair<const char*, QString> buttons[] = {
      {"io_btn_save", "Ctrl+S"}, {"io_btn_save_as", "Ctrl+Shift+S"}, {"io_btn_load", "Ctrl+O"},
      {"io_btn_pdf", "Ctrl+E"},  {"newTabButton", "Ctrl+N"},
  };
  for (const auto& [name, keys] : buttons) {
    auto* button = app.findChild<QPushButton*>(name);
    ASSERT_NE(button, nullptr) << name;
    EXPECT_TRUE(button->toolTip().endsWith("(" + keys + ")"))
        << name << ": " << button->toolTip().toStdString();
  }
  app.switch_language("fra");  // the tooltips speak the new language, keys included
  EXPECT_EQ(app.findChild<QPushButton*>("io_btn_save")->toolTip(), "Enregistrer (Ctrl+S)");
  EXPECT_EQ(app.menuBar()->actions().first()->text(), "&Fichier");
}

TEST_F(MenuTest, UndoKeysReachTheHistoryFromATextField) {
  ROLKApp app;
  activate(&app);
  CharacterTab* tab = app.active_tab();
  QWidget* name = tab->findChild<QWidget*>("charName");
  ASSERT_EQ(QApplication::focusWidget(), name);
  QTest::keyClicks(name, "Ann");
  EXPECT_EQ(tab->state->char_name->get(), "New CharacterAnn");
  QTest::keyClick(name, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(tab->state->char_name->get(), "New Character");
  // The program's history undid the typing (the field's own undo would be a new step of it).
  EXPECT_TRUE(tab->state->history->can_redo());
  QTest::keyClick(name, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(tab->state->char_name->get(), "New CharacterAnn");
  QTest::keyClick(name, Qt::Key_Z, Qt::ControlModifier);
  QTest::keyClick(name, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(tab->state->char_name->get(), "New CharacterAnn");
}

TEST_F(MenuTest, ShortcutListAndAboutBoxShowWhatTheySay) {
  ROLKApp app;
  auto* table =
      show_shortcuts(&app, app.actions().with_shortcuts())->findChild<QTableWidget*>("shortcutsTable");
  ASSERT_NE(table, nullptr);
  QStringList rows;
  for (int r = 0; r < table->rowCount(); ++r)
    rows << table->item(r, 0)->text() + " = " + table->item(r, 1)->text();
  EXPECT_TRUE(rows.contains("Save = Ctrl+S")) << rows.join("; ").toStdString();
  EXPECT_TRUE(rows.contains("User Guide = F1")) << rows.join("; ").toStdString();
  EXPECT_TRUE(rows.contains("Redo = Ctrl+Shift+Z, Ctrl+Y")) << rows.join("; ").toStdString();

  QWidget* about = show_about(&app);
  EXPECT_EQ(about->findChild<QLabel*>("aboutVersion")->text(),
            "Version " + QString::fromStdString(app_version()).section(' ', 1).trimmed());
  EXPECT_TRUE(about->findChild<QLabel*>("aboutLicence")->text().contains("MIT"));
  EXPECT_TRUE(about->findChild<QLabel*>("aboutLibraries")->text().contains("Qt 6 — LGPL-3.0"));
  EXPECT_EQ(about->findChild<QLabel*>("aboutDataFolder")->text(),
            QString::fromStdString(data_dir().string()));
  EXPECT_NE(about->findChild<QPushButton*>("aboutOpenFolder"), nullptr);
  EXPECT_EQ(show_about(&app), about);  // asked again, the same box comes up
}

}  // namespace
}  // namespace rolk
