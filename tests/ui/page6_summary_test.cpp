/*
 * Checks the summary page by reading its labels back, either by object name or as the strip of
 * labels that makes up one row. In the fixture the state's callback is empty, so a test changes
 * the state, calls refresh() and then reads; the helpers call fill_all() themselves before they
 * look. Expected figures are given as text or taken from character_report() and
 * build_text_summary(), which the page has to agree with. The last test uses a CharacterTab
 * instead, where showing the page and changing the state must rebuild it without a call from the
 * test.
 */
#include "ui/page6_summary.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "model/character_report.h"
#include "model/text_summary.h"
#include "page4_6_fixture.h"
#include "ui/character_tab.h"

namespace rolk {
namespace {

using test::child;

class Page6Test : public test::PagesTest {
 protected:
  // The texts of the content's labels named `name`, in the order shown.
  static QStringList texts(Page6Summary& page, const QString& name = {}) {
    QStringList out;
    // content() is null until the page has been built for the first time.
    if (page.content() == nullptr) {
      return out;
    }
    page.fill_all();
    for (const QLabel* l : page.content()->findChildren<QLabel*>()) {
      if (name.isEmpty() || l->objectName() == name) {
        out << l->text();
      }
    }
    return out;
  }
  // The texts of the strip (row) that holds a label reading `first`.
  static QStringList strip_of(Page6Summary& page, const QString& first) {
    page.fill_all();
    for (const QLabel* l : page.content()->findChildren<QLabel*>()) {
      if (l->text() != first) {
        continue;
      }
      QStringList out;
      // The row is found through the label's parent, so the labels of a row must share a parent of
      // their own. The first label that reads `first` wins, so a text that occurs twice gives the
      // upper row.
      for (const QLabel* part : l->parentWidget()->findChildren<QLabel*>()) {
        out << part->text();
      }
      return out;
    }
    // ASSERT macros return void and cannot be used in a function with a result, so the failure is
    // added by hand and an empty list goes back.
    ADD_FAILURE() << "no row " << first.toStdString();
    return {};
  }

  void SetUp() override {
    PagesTest::SetUp();  // the character's skills come from the file in force
    st = CharacterState::create(config(), [] {});
    // The host deletes the page. It is declared after st and so destroyed before it, which means
    // the page goes while the fixture still holds the state.
    page = new Page6Summary(&host, st);
  }

  CharacterStatePtr st;
  QWidget host;
  Page6Summary* page = nullptr;
};

TEST_F(Page6Test, AFreshCharacterShowsOnlyTheThreeFixedSections) {
  page->refresh();
  EXPECT_EQ(texts(*page, "summarySection"), QStringList({"Core Values", "Character Points", "Skill Points"}));
  EXPECT_EQ(texts(*page, "summaryName"), QStringList({"New Character"}));
  EXPECT_TRUE(texts(*page, "summaryMecha").isEmpty());

  st->char_name->set("");
  page->refresh();
  // Without a name the heading is left out, not shown empty.
  EXPECT_TRUE(texts(*page, "summaryName").isEmpty());
  EXPECT_EQ(strip_of(*page, "Body"), QStringList({"Body", "1", "2 CP"}));  // stat formula v * 2
  EXPECT_EQ(strip_of(*page, "SP spent"), QStringList({"SP spent", "0"}));
}

TEST_F(Page6Test, ARichCharacterShowsEverySectionInOrder) {
  test::make_rich(*st);
  page->refresh();
  EXPECT_EQ(texts(*page, "summarySection"),
            QStringList({"Core Values", "Character Points", "Attributes", "Defects", "Weapons",
                         "Skill Points", "Skills  [Setting: Sword & Sorcery]", "Combat Skills"}));
  // The second mecha has no name and goes by its position.
  EXPECT_EQ(texts(*page, "summaryMecha"), QStringList({"⚙  Mk I", "⚙  Mecha 2"}));
  // One set of headings for two mechas: the second has no entries, so its empty lists get no
  // heading.
  EXPECT_EQ(texts(*page, "summarySubSection"), QStringList({"Attributes", "Defects", "Weapons"}));

  struct Row {
    const char* first;
    QStringList all;
  };
  // The costs are level x cost per level, so Agility is 2 x 2 = 4, and defects are shown with a
  // minus. The budget of 21 is the base of 20 plus one Scholar level.
  const Row rows[] = {
      {"Agility  — quick", {"Agility  — quick", "Lv 2", "4 CP"}},
      {"Fragile", {"Fragile", "Lv 1", "-1 CP"}},
      {"SP bonus", {"SP bonus", "+1"}},
      {"Total SP available", {"Total SP available", "21"}},
      {"zeta run — laps", {"zeta run — laps", "Lv 2", "2 SP "}},
      {"Melee", {"Melee", "Lv 1  (4 with ACV)", "2 SP "}},  // ACV 1 + Agility 2
      {"Plating", {"Plating", "Lv 2", "4 MP"}},
      {"Rusty", {"Rusty", "Lv 1", "-1 MP"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.first);
    EXPECT_EQ(strip_of(*page, row.first), row.all);
  }
  // A level that is no number leaves the skill out.
  EXPECT_FALSE(texts(*page).contains("Éclair"));

  // Weapons: the unnamed one by its position, advantages with their level unless it is 1.
  const QStringList all = texts(*page);
  EXPECT_TRUE(all.contains("Weapon 2"));
  // Accurate has no level at all and Ineffective below has level 1; neither gets a multiplier.
  EXPECT_TRUE(all.contains("Adv: Devastating ×3, Accurate"));
  // The sword has no defects, and its line stays with a dash in place of a list.
  EXPECT_TRUE(all.contains("Def: —"));
  EXPECT_TRUE(all.contains("Def: Ineffective"));
}

TEST_F(Page6Test, TheSpBonusRowShowsOnlyANonZeroBonusWithItsSign) {
  struct Case {
    const char* name;
    const char* key;  // an attribute or defect that moves the SP budget by one per level
    bool defect;
    const char* bonus;  // empty: no row
  };
  const Case cases[] = {
      {"none", nullptr, false, ""}, {"attribute", "Scholar", false, "+2"}, {"defect", "Dull", true, "-2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The state is shared by the cases, so the entries of the case before must go or the bonuses
    // would add up.
    st->attributes.clear();
    st->defects.clear();
    if (c.key != nullptr) {
      (c.defect ? st->defects : st->attributes).push_back(std::make_shared<LevelledEntry>(c.key, 1, "2"));
    }
    page->refresh();
    const QStringList all = texts(*page);
    // Compared both ways: the row must be there for a bonus and must be missing for 0. The entries
    // have level 2, hence +2 and -2.
    EXPECT_EQ(all.contains("SP bonus"), *c.bonus != '\0');
    if (*c.bonus != '\0') {
      EXPECT_EQ(strip_of(*page, "SP bonus"), QStringList({"SP bonus", c.bonus}));
    }
  }
}

TEST_F(Page6Test, CostsCarryTheirModifiersAsTheReportHasThem) {
  st->attributes.push_back(std::make_shared<LevelledEntry>("Agility", 2, "2", "", "3"));
  st->defects.push_back(std::make_shared<LevelledEntry>("Fragile", 1, "1", "", "-1"));
  page->refresh();
  const CharacterReport report = character_report(*st);
  // The last argument of the entry is the cost modifier, which is added once and not per level.
  EXPECT_EQ(report.attributes[0].cost.text(), "7");  // 2 x 2 + 3
  EXPECT_EQ(strip_of(*page, "Agility"), QStringList({"Agility", "Lv 2", "7 CP"}));
  // 1 x 1 - 1 = 0, and the minus of a defect stays in front of the zero.
  EXPECT_EQ(strip_of(*page, "Fragile"), QStringList({"Fragile", "Lv 1", "-0 CP"}));
  EXPECT_EQ(strip_of(*page, "CP spent"), QStringList({"CP spent", report.cp.spent.text().c_str()}));
}

TEST_F(Page6Test, ARefreshBuildsOnlyTheLinesThatChanged) {
  st->attributes.push_back(std::make_shared<LevelledEntry>("Agility", 2, "2"));
  page->refresh();
  page->fill_all();
  auto label_reading = [&](const QString& text) -> QLabel* {
    for (QLabel* l : page->content()->findChildren<QLabel*>()) {
      if (l->text() == text) return l;
    }
    return nullptr;
  };
  // A QPointer turns null when its label is destroyed, so it tells a label that was kept from a
  // new one with the same text.
  QPointer<QLabel> heading = label_reading("Core Values");
  QPointer<QLabel> cost = label_reading("4 CP");
  ASSERT_TRUE(heading && cost);
  st->attributes[0]->level->set("3");
  page->refresh();
  EXPECT_TRUE(heading);  // untouched
  // No events run between refresh() and this line, so the old label has to be gone when refresh()
  // returns; one left to deleteLater() would still be there.
  EXPECT_FALSE(cost);    // its line was built again
  // 3 x 2 = 6 after the level went up.
  EXPECT_EQ(strip_of(*page, "Agility"), QStringList({"Agility", "Lv 3", "6 CP"}));
  // A shorter overview leaves no stale line behind.
  st->attributes.clear();
  page->refresh();
  EXPECT_FALSE(texts(*page).contains("Agility"));
  EXPECT_EQ(texts(*page, "summarySection"), QStringList({"Core Values", "Character Points", "Skill Points"}));
}

TEST_F(Page6Test, CopyPutsTheTextSummaryOnTheClipboardAndSaysSo) {
  test::make_rich(*st);
  // A known text to start with, so that what is found afterwards must come from the click.
  QGuiApplication::clipboard()->setText("old");
  QTest::mouseClick(child<QPushButton>(page, "copySummary"), Qt::LeftButton);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), build_text_summary(*st));
  ASSERT_EQ(fake->asked.size(), 1u);
  EXPECT_EQ(fake->asked[0].kind, "info");
  EXPECT_EQ(fake->asked[0].title, "Copied");
  EXPECT_EQ(fake->asked[0].text, "Summary copied to clipboard.");
}

TEST_F(Page6Test, AFailingFormulaShowsErrorInPlaceOfItsFiguresOnly) {
  st->attributes.push_back(std::make_shared<LevelledEntry>("Agility", 2, "2"));
  st->attr_formula->set("Broken");  // divides by zero
  page->refresh();
  EXPECT_EQ(strip_of(*page, "Agility"), QStringList({"Agility", "Lv 2", "error CP"}));
  EXPECT_EQ(strip_of(*page, "CP spent"), QStringList({"CP spent", "error"}));
  // The stats have a formula of their own, so Body still costs 1 x 2.
  EXPECT_EQ(strip_of(*page, "Body"), QStringList({"Body", "1", "2 CP"}));

  QGuiApplication::clipboard()->setText("old");
  page->copy_summary();
  // A failed copy leaves the clipboard as it was; an error text or half a summary must not replace
  // what the user had there.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "old");
  ASSERT_EQ(fake->asked.size(), 1u);
  EXPECT_EQ(fake->asked[0].kind, "error");
  EXPECT_TRUE(fake->asked[0].text.startsWith("Could not copy the summary:\n"));
}

TEST_F(Page6Test, TheTabRebuildsTheSummaryOnlyWhileItIsShown) {
  CharacterTab tab(nullptr);
  Page6Summary* summary = tab.page6();
  // Null here means that the page has not been built at all, so the tab spends no work on it while
  // another page is in front.
  EXPECT_EQ(summary->content(), nullptr);
  tab.state->char_name->set("Bo");
  EXPECT_EQ(summary->content(), nullptr);  // not shown: untouched
  // Counted from 0, this is the summary page. Showing it has to build it with the name set while
  // it was hidden.
  tab.show_page(5);
  EXPECT_EQ(texts(*summary, "summaryName"), QStringList({"Bo"}));
  tab.state->char_name->set("Cy");  // shown: every change rebuilds it
  EXPECT_EQ(texts(*summary, "summaryName"), QStringList({"Cy"}));
}

}  // namespace
}  // namespace rolk
