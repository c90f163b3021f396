/*
 * Drives a whole ROLKApp in-process, by calling its methods or by sending it mouse, key and wheel
 * events, and checks its tab strip, questions about unsaved work, undo and language switches; the
 * last test calls prepare_startup without a window. The ShellTest fixture installs two languages
 * and loads English before a test builds its own ROLKApp. Questions go to the fake dialogs: a test
 * sets yes_no_answers before the action and reads what was asked afterwards. Buttons are looked up
 * by object names that end in a position, so after a move or a close the same name can yield
 * another button.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

#include "app/rolk_app.h"
#include "app/startup.h"
#include "fake_dialogs.h"
#include "model/levelled_entry.h"
#include "ui/character_tab.h"
#include "ui/open_characters.h"
#include "ui_test_support.h"

namespace rolk {
namespace {

// The ROLKApp is a local of the test body, so it is destroyed before these members, while the
// temporary folder and its configuration are still in place.
class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both files have to exist before start(), which lists the installed languages and then loads
    // one.
    install.install_minimal("eng", "English", true);
    install.install_minimal("fra", "Français", false);
    install.start("eng");
  }
  test::TempInstall install;
  test::ScopedFakeDialogs fake;
};

// findChild searches the whole widget tree below root and returns nullptr when nothing has the
// name; the tests use that to show that a button is absent.
QPushButton* button(QWidget* root, const QString& name) { return root->findChild<QPushButton*>(name); }

TEST_F(ShellTest, TheTabStripFollowsTheOpenCharactersOneButtonAtATime) {
  ROLKApp app;
  app.new_tab();
  app.new_tab();
  OpenCharacters& open = app.characters();
  // The window opens with one character, so two more give positions 0 to 2. The addresses are kept
  // so that later checks can tell a kept button from one built anew under the same name.
  QPushButton* first = button(&app, "tabButton0");
  QPushButton* second = button(&app, "tabButton1");
  QPushButton* third = button(&app, "tabButton2");
  ASSERT_NE(third, nullptr);

  // Adding, relabelling, moving and closing keep the other characters' buttons as they are.
  app.new_tab();
  EXPECT_EQ(button(&app, "tabButton0"), first);
  EXPECT_EQ(button(&app, "tabButton2"), third);
  const QString second_text = second->text();
  open.tab(0)->state->char_name->set("Ayla");
  EXPECT_TRUE(first->text().startsWith("Ayla")) << first->text().toStdString();
  EXPECT_EQ(second->text(), second_text);
  // With the characters A B C D, moving 0 to 2 gives B C A D: A's button now answers to tabButton2
  // and B's to tabButton0.
  open.move(0, 2);
  EXPECT_EQ(button(&app, "tabButton0"), second);
  EXPECT_EQ(button(&app, "tabButton2"), first);
  EXPECT_EQ(open.tab(2)->state->char_name->get(), "Ayla");
  // Closing position 1 takes C out of B C A D and leaves B A D, so A's button moves down to
  // position 1.
  app.close_tab(1);
  EXPECT_EQ(button(&app, "tabButton0"), second);
  EXPECT_EQ(button(&app, "tabButton1"), first);
  EXPECT_EQ(open.size(), 3);
  // With one character left its close button goes.
  app.close_tab(0);
  // The close before this one left A D, so position 1 is now D. B and D were both unchanged, which
  // is why no question was asked.
  app.close_tab(1);
  EXPECT_TRUE(fake->asked.empty());  // Ayla, unsaved, stays
  EXPECT_EQ(open.size(), 1);
  EXPECT_EQ(button(&app, "tabClose0"), nullptr);
  EXPECT_EQ(app.active_idx(), 0);
}

TEST_F(ShellTest, ALanguageSwitchBuildsTheTabShownAtOnceAndTheOthersWhenShown) {
  ROLKApp app;
  app.new_tab();
  // new_tab shows the character it adds, so the one at position 0 is the hidden one here.
  CharacterTab* hidden = app.characters().tab(0);
  CharacterTab* shown = app.characters().tab(1);
  app.switch_language("fra");
  EXPECT_FALSE(shown->rebuild_due());
  EXPECT_TRUE(hidden->rebuild_due());
  // Both are costed under the new configuration at once.
  EXPECT_EQ(hidden->state->config(), config());
  EXPECT_EQ(shown->state->config(), config());
  // Showing the tab does the build that the language switch put off.
  app.switch_to(0);
  EXPECT_FALSE(hidden->rebuild_due());
  EXPECT_TRUE(hidden->page_built(hidden->current_page()));
  // A rebuild must not count as an edit, or closing an untouched character after a language switch
  // would ask about unsaved changes.
  EXPECT_FALSE(hidden->state->unsaved());
}

TEST_F(ShellTest, TabsAreAppendedShownAndClosedAtTheirPosition) {
  ROLKApp app;
  EXPECT_EQ(button(&app, "tabClose0"), nullptr);  // a single tab cannot be closed
  app.new_tab();
  app.new_tab();
  ASSERT_EQ(app.characters().tabs().size(), 3u);
  EXPECT_EQ(app.active_idx(), 2);
  ASSERT_NE(button(&app, "tabClose0"), nullptr);
  CharacterTab* b = app.characters().tabs()[1];
  CharacterTab* c = app.characters().tabs()[2];

  // Closing A while C is shown shows B, the tab now at A's position.
  QTest::mouseClick(button(&app, "tabClose0"), Qt::LeftButton);
  EXPECT_EQ(app.active_tab(), b);
  EXPECT_TRUE(fake->asked.empty());  // an unchanged tab closes without a question
  // With A gone the order is B C, so C is now at position 1.
  app.switch_to(1);
  EXPECT_EQ(app.active_tab(), c);
  // The closed tab is the shown one and the last in the row; the view falls back to the tab before
  // it.
  app.close_tab(1);
  EXPECT_EQ(app.active_tab(), b);
  app.close_tab(0);  // the last tab stays
  EXPECT_EQ(app.characters().tabs().size(), 1u);
}

TEST_F(ShellTest, ClosingAndQuittingAskAboutUnsavedCharacters) {
  ROLKApp app;
  app.new_tab();
  app.characters().tabs()[0]->state->char_name->set("Ann");
  // Clearing the name is an edit too, so this character also counts as unsaved; the quit question
  // lists it as 'Unnamed'.
  app.characters().tabs()[1]->state->char_name->set("");

  // Answering no keeps the tab open, so both characters are still there to be counted when
  // quitting is tried next.
  fake->yes_no_answers = {false};
  app.close_tab(0);
  ASSERT_EQ(fake->asked.size(), 1u);
  EXPECT_EQ(fake->asked[0].title, "Unsaved changes");
  EXPECT_EQ(fake->asked[0].text, "'Ann' has unsaved changes.\nClose without saving?");
  EXPECT_EQ(app.characters().tabs().size(), 2u);

  fake->yes_no_answers = {false};
  // QWidget::close() returns false when the window refuses its close event, here because of the
  // answer no.
  EXPECT_FALSE(app.close());
  EXPECT_EQ(fake->last().text, "2 character(s) have unsaved changes:\n'Ann', 'Unnamed'\n\nQuit anyway?");
  fake->yes_no_answers = {true};
  EXPECT_TRUE(app.close());
}

TEST_F(ShellTest, QuittingWithAnUnsavedArsenalAsks) {
  ROLKApp app;
  app.open_arsenal();
  // Only the arsenal is changed at this point, so the question must leave out the sentence about
  // characters.
  app.arsenal()->quick_add();
  fake->yes_no_answers = {false};
  EXPECT_FALSE(app.close());
  EXPECT_EQ(fake->last().text, "The arsenal has unsaved weapons.\n\nQuit anyway?");
  // Now both kinds of unsaved work exist, and a single question has to name the characters first
  // and then the arsenal.
  app.active_tab()->state->char_name->set("Ann");
  fake->yes_no_answers = {true};
  EXPECT_TRUE(app.close());
  EXPECT_EQ(fake->last().text,
            "1 character(s) have unsaved changes:\n'Ann'\nThe arsenal has unsaved weapons.\n\nQuit anyway?");
}

TEST_F(ShellTest, StatusLineAndTabLabel) {
  ROLKApp app;
  CharacterTab* tab = app.active_tab();
  EXPECT_EQ(tab->status_text(), "CP: 6/20 (OK)");  // Default stat formula v * 2, stats 1
  EXPECT_EQ(tab->tab_label_var->get(), "New Character");
  tab->state->cp_total->set("6");
  // A cost equal to the budget still counts as OK; it is OVER from the first point above it.
  EXPECT_EQ(tab->status_text(), "CP: 6/6 (OK)");
  // Under v * 2, body going from 1 to 2 costs 4 instead of 2, which takes the total from 6 to 8.
  tab->state->body->set("2");
  EXPECT_EQ(tab->status_text(), "CP: 8/6 (OVER)");
  tab->state->cp_total->set("6x");  // not a whole number: a budget of 0
  EXPECT_EQ(tab->status_text(), "CP: 8/0 (OVER)");
  EXPECT_EQ(tab->tab_label_var->get(), "New Character •");
  tab->state->char_name->set("");
  EXPECT_EQ(tab->tab_label_var->get(), "Unnamed •");
  EXPECT_EQ(button(&app, "tabButton0")->text(), "Unnamed •");
  // Saving changes no field, so this checks that the label drops its mark when the unsaved state
  // alone changes.
  tab->state->mark_clean();
  EXPECT_EQ(tab->tab_label_var->get(), "Unnamed");
}

TEST_F(ShellTest, CtrlZUndoesInTheWindowItIsPressedIn) {
  // Keys reach the window the user works in, the active one.
  const auto press_in = [](QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    // Activation is a request the window system answers later. The key waits for it, since a press
    // sent too early could miss the window's shortcut.
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, key, modifiers);
  };
  ROLKApp app;
  app.show();
  CharacterTab* tab = app.active_tab();
  auto entry = std::make_shared<LevelledEntry>("Agility", 2);
  // The entry goes in through the history and not straight into the list, so that Ctrl+Z has a
  // step to undo.
  tab->state->history->insert(list_ptr(tab->state->attributes), 0, entry);
  app.open_arsenal();
  // Counted first, so the checks hold whatever number of weapons the arsenal opens with.
  const std::size_t weapons = app.arsenal()->weapons().size();
  app.arsenal()->quick_add();
  press_in(app.arsenal(), Qt::Key_Z, Qt::ControlModifier);  // the arsenal's own history
  EXPECT_EQ(app.arsenal()->weapons().size(), weapons);
  EXPECT_EQ(tab->state->attributes.size(), 1u);
  press_in(&app, Qt::Key_Z, Qt::ControlModifier);  // the tab's
  EXPECT_TRUE(tab->state->attributes.empty());
  press_in(&app, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(tab->state->attributes, (LevelledEntries{entry}));
  // Ctrl+Shift+Z redoes as Ctrl+Y does. The undo and redo in the main window in between must not
  // have used up the arsenal's own redo step.
  press_in(app.arsenal(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(app.arsenal()->weapons().size(), weapons + 1);
  app.open_arsenal();  // a second press raises the same window
  int arsenals = 0;
  // The comparison adds 1 for each arsenal window and 0 for other widgets; topLevelWidgets()
  // includes hidden windows, so a second, unseen one would be counted too.
  for (QWidget* w : QApplication::topLevelWidgets()) arsenals += qobject_cast<ArsenalWindow*>(w) != nullptr;
  EXPECT_EQ(arsenals, 1);
}

TEST_F(ShellTest, LanguageSwitchCarriesCharactersOverAndARefusalChangesNothing) {
  ROLKApp app;
  ASSERT_NE(app.lang_combo(), nullptr);
  CharacterTab* tab = app.active_tab();
  tab->state->char_name->set("Ann");
  // The name was just set, so the character is marked clean here to give the switches below a
  // saved character to carry over.
  tab->state->mark_clean();
  tab->show_page(3);

  // The file is sound except for one formula, which reads an attribute of v, so the switch can
  // fail on nothing but the formula check.
  install.install("bad",
                  test::with_replaced(test::fixture("config/minimal.toml"), "\"v * 2\"", "\"v.real\""));
  // Kept to show after both refusals that the configuration in use was not replaced.
  const ConfigPtr before = config();
  app.switch_language("bad");
  ASSERT_EQ(fake->asked.size(), 1u);
  EXPECT_EQ(fake->asked[0].title, "Invalid formula in config");
  EXPECT_EQ(fake->asked[0].text.toStdString(),
            "The TOML configuration for 'bad' contains an unsafe formula:\n\nFormula 'Default': forbidden "
            "construct "
            "'Attribute' — only arithmetic expressions are allowed in TOML formulas.\n\nOnly arithmetic "
            "expressions "
            "are allowed.\nLanguage was not switched.");
  // No file was installed under this code, so this refusal comes from another cause and has its
  // own title.
  app.switch_language("missing");
  EXPECT_EQ(fake->last().title, "Language not switched");
  EXPECT_EQ(config(), before);
  EXPECT_FALSE(tab->state->unsaved());
  // The drop-down must name the language still in use, not the one that was refused.
  EXPECT_EQ(app.lang_combo()->currentText(), "English");

  app.switch_language("fra");
  EXPECT_EQ(current_lang(), "fra");
  EXPECT_EQ(app.lang_combo()->currentText(), "Français");
  EXPECT_FALSE(tab->state->unsaved());  // a character nobody touched stays saved
  EXPECT_EQ(tab->state->char_name->get(), "Ann");
  EXPECT_EQ(tab->current_page(), 3);
  EXPECT_EQ(tab->tab_label_var->get(), "Ann");
  tab->state->body->set("2");
  app.switch_language("eng");
  EXPECT_TRUE(tab->state->unsaved());  // and an edited one stays unsaved
  EXPECT_EQ(tab->tab_label_var->get(), "Ann •");
}

TEST_F(ShellTest, WheelOverTheUnfocusedLanguageDropDownChangesNothing) {
  ROLKApp app;
  app.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&app));
  // Both directions are tried because a list standing at one of its ends would ignore a turn
  // towards that end even if the wheel did work.
  for (const int delta : {-120, 120, -120}) {
    const QPointF at(4, 4);
    QWheelEvent wheel(at, app.lang_combo()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(app.lang_combo(), &wheel);
  }
  EXPECT_EQ(current_lang(), "eng");
  EXPECT_EQ(app.lang_combo()->currentText(), "English");
}

TEST_F(ShellTest, NewCharacterButtonSpeaksTheLanguageSwitchedTo) {
  // This overwrites the French file from SetUp. with_replaced throws if the fixture has no [ui]
  // heading, so the test cannot run on an unchanged text by mistake.
  install.install("fra", test::with_replaced(test::fixture("config/minimal.toml"), "[ui]\n",
                                             "[ui]\nbtn_new_tab = \"+ Nouveau\"\n"));
  ROLKApp app;
  app.switch_language("fra");
  EXPECT_EQ(button(&app, "newTabButton")->text(), "+ Nouveau");
}

// Each block has its own TempInstall, so no files carry over from one case to the next. The fake
// dialogs are shared, which is why the blocks look at the last question.
TEST(Startup, ExitStatusesAndWarnings) {
  test::ScopedFakeDialogs fake;
  {
    test::TempInstall install;  // nothing installed, nothing shipped
    EXPECT_EQ(prepare_startup().exit_status, 0);
    EXPECT_EQ(fake->last().title, "No config files found");
  }
  {
    test::TempInstall install;
    install.install_minimal("eng", "English", true);
    // Both languages are marked as default: the start settles on English and the warning names the
    // two.
    install.install_minimal("fra", "Français", true);
    const auto outcome = prepare_startup();
    EXPECT_FALSE(outcome.exit_status);
    EXPECT_EQ(current_lang(), "eng");
    ASSERT_TRUE(outcome.warning);
    EXPECT_NE(outcome.warning->find("English (eng), Français (fra)"), std::string::npos);
  }
  for (const bool built_ahead : {false, true}) {
    // The language started in is built once: ahead on the scan's thread (a later change of the
    // file is then not seen), or here from the file as it is then.
    SCOPED_TRACE(built_ahead);
    test::TempInstall install;
    install.install_minimal("eng", "English", true);
    std::future<EarlyLangs> early;
    if (built_ahead) {
      early = EarlyStart().take_languages();
      // The scan has to be finished before the file is overwritten below; otherwise its thread
      // might read the changed text.
      early.wait();
    } else {
      std::promise<EarlyLangs> scanned;
      // An already fulfilled future that holds the language list but no built configuration, so
      // prepare_startup has to build from the file itself.
      scanned.set_value({scan_langs(CONFIG_DIR()), {}, nullptr, {}});
      early = scanned.get_future();
    }
    // The change falls between the scan and the start: a language built ahead still says "Save
    // it", one built now says "Changed".
    install.install("eng", test::with_replaced(test::fixture("config/minimal.toml"), "Save it", "Changed"));
    EXPECT_FALSE(prepare_startup(std::move(early)).exit_status);
    EXPECT_EQ(t("btn_save"), built_ahead ? "Save it" : "Changed");
    ASSERT_EQ(LANGS().size(), 1u);
    EXPECT_EQ(LANGS()[0].label, "English");
  }
  for (const bool scanned_ahead : {false, true}) {
    // A file that fails on the scan's thread is built again here to say why.
    SCOPED_TRACE(scanned_ahead);
    test::TempInstall install;
    install.install("eng",
                    test::with_replaced(test::fixture("config/minimal.toml"), "\"v * 2\"", "\"pow(v, 2)\""));
    // A default-constructed future has no result to wait for and stands for a start without a scan
    // ahead. Both ways must end with status 1 and the same message.
    EXPECT_EQ(prepare_startup(scanned_ahead ? EarlyStart().take_languages() : std::future<EarlyLangs>())
                  .exit_status,
              1);
    EXPECT_EQ(fake->last().title, "Invalid formula in config");
    EXPECT_EQ(
        fake->last().text.toStdString(),
        startup_formula_error_text("Formula 'Default': forbidden call 'pow' — only ['abs', 'float', 'int', "
                                   "'max', 'min', 'round'] are allowed."));
  }
  {
    test::TempInstall install;
    // Renaming the heading leaves the file without its [mecha] table. That is no formula error, so
    // the general title is expected.
    install.install("eng", test::with_replaced(test::fixture("config/minimal.toml"), "[mecha]", "[mecha_x]"));
    EXPECT_EQ(prepare_startup().exit_status, 1);
    EXPECT_EQ(fake->last().title, "Cannot start");
  }
}

}  // namespace
}  // namespace rolk
