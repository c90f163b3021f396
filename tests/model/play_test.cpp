/*
 * Checks what happens to a character during play: hit and energy points going up and down,
 * conditions, rounds and rest. An entry is parsed from text, applied to a pool as one named undo
 * step, and read back through the character report, which works out the maximum from the stats.
 * The later tests follow the same state into documents, templates and the text summary, where it
 * may appear only after something has happened.
 */
#include "model/play.h"

#include <gtest/gtest.h>

#include "model/character_document.h"
#include "model/character_report.h"
#include "model/character_template.h"
#include "model/mecha_document.h"
#include "model/rules.h"
#include "model/text_summary.h"
#include "model_fixture.h"

namespace rolk {
namespace {

class PlayTest : public ::testing::Test {
 protected:
  // HP is five times body plus soul, 5 x (4 + 4) = 40, and EP five times mind plus soul, 5 x (2 +
  // 4) = 30. Clearing the history and marking clean come last, so the stats set here are neither
  // undo steps nor unsaved changes.
  void SetUp() override {
    test::install_fixture_config();
    cs = CharacterState::create(config(), {});
    cs->body->set("4");
    cs->soul->set("4");  // HP 40
    cs->mind->set("2");  // EP 30
    cs->history->clear();
    cs->mark_clean();
  }

  // Builds a new report at each call, so the line reflects the stats and the pool as they are at
  // that moment.
  PoolLine hp() const { return character_report(*cs).hp_now; }
  PoolLine ep() const { return character_report(*cs).ep_now; }
  // The text must be one that parses, as the result is dereferenced unchecked. False means that
  // the pool did not change and no step was recorded.
  bool enter_hp(const std::string& text) {
    return apply_to_pool(*cs, cs->current_hp, hp(), *parse_pool_entry(text), "HP");
  }

  std::shared_ptr<CharacterState> cs;
};

TEST(PoolEntry, ReadsDamageHealingAndAValue) {
  struct Case {
    const char* text;
    std::optional<PoolEntry::Kind> kind;
    std::int64_t amount;
  };
  using K = PoolEntry::Kind;
  // The amount of damage is positive; the sign lives in the kind. The typographic minus U+2212
  // works like the hyphen, and spaces around the entry are ignored. A number that is too large is
  // cut to the cap instead of being refused, while two signs in a row are refused.
  for (const Case& c :
       {Case{"-7", K::Damage, 7}, Case{"\u22124", K::Damage, 4}, Case{" +3 ", K::Heal, 3},
        Case{"12", K::Set, 12}, Case{"0", K::Set, 0}, Case{"-99999999999999", K::Damage, 2 * POOL_LIMIT},
        Case{"--3", std::nullopt, 0}, Case{"+-3", std::nullopt, 0}, Case{"-\u22123", std::nullopt, 0},
        Case{"abc", std::nullopt, 0}, Case{"", std::nullopt, 0}, Case{"-", std::nullopt, 0},
        Case{"3.5", std::nullopt, 0}}) {
    SCOPED_TRACE(c.text);
    const auto entry = parse_pool_entry(c.text);
    // Stops the test on a mismatch, so that neither optional is dereferenced while empty.
    ASSERT_EQ(entry.has_value(), c.kind.has_value());
    if (entry) {
      EXPECT_EQ(entry->kind, *c.kind);
      EXPECT_EQ(entry->amount, c.amount);
    }
  }
}

TEST_F(PlayTest, DamageAndHealingAreNamedStepsThatUndoAndRedo) {
  // Damage and healing must not touch the character points, which are compared again after three
  // entries.
  const Value cp_before = cp_spent(*cs);
  EXPECT_TRUE(hp().full());
  ASSERT_TRUE(enter_hp("-7"));
  EXPECT_EQ(hp().current, 33);
  EXPECT_EQ(hp().max, 40);
  EXPECT_TRUE(cs->unsaved());
  EXPECT_EQ(cs->history->undo_label(), "Damage 7 HP");
  ASSERT_TRUE(enter_hp("+3"));
  EXPECT_EQ(hp().current, 36);
  EXPECT_EQ(cs->history->undo_label(), "Heal 3 HP");
  ASSERT_TRUE(enter_hp("12"));
  EXPECT_EQ(cs->history->undo_label(), "Set HP to 12");
  EXPECT_EQ(cs->history->undo_count(), 3u);
  EXPECT_TRUE(cp_spent(*cs).same_as(cp_before));

  // Takes back the set to 12, which leaves 40 - 7 + 3 = 36; the two undos after it bring back 33
  // and then the full 40.
  ASSERT_TRUE(cs->undo());
  EXPECT_EQ(hp().current, 36);
  ASSERT_TRUE(cs->undo());
  ASSERT_TRUE(cs->undo());
  EXPECT_TRUE(hp().full());
  EXPECT_FALSE(cs->unsaved());  // back at the saved state
  ASSERT_TRUE(cs->redo());
  EXPECT_EQ(hp().current, 33);
  EXPECT_EQ(cs->history->redo_label(), "Heal 3 HP");

  // EP is a pool of its own.
  ASSERT_TRUE(apply_to_pool(*cs, cs->current_ep, ep(), *parse_pool_entry("-5"), "EP"));
  EXPECT_EQ(ep().current, 25);
  EXPECT_EQ(hp().current, 33);
  EXPECT_EQ(cs->history->undo_label(), "Damage 5 EP");
}

TEST_F(PlayTest, CurrentValuesStayWithinMinusAndPlusTheMaximum) {
  // From 40 this would end at -960, but the lower bound is minus the maximum.
  ASSERT_TRUE(enter_hp("-1000"));
  EXPECT_EQ(hp().current, -40);
  EXPECT_FALSE(enter_hp("-1"));  // nothing left to take: no step
  EXPECT_EQ(cs->history->undo_count(), 1u);
  ASSERT_TRUE(enter_hp("+1000"));
  EXPECT_TRUE(hp().full());
  EXPECT_EQ(cs->current_hp->get(), "");  // full is kept as nothing
  EXPECT_FALSE(enter_hp("+5"));
  // Leaves 30 of 40. The pool keeps the current value, not the damage taken, so a maximum of 30
  // makes this full.
  ASSERT_TRUE(enter_hp("-10"));

  // A build change that lowers the maximum takes the current value down with it; one that
  // raises it leaves what was taken.
  cs->body->set("2");  // HP 30
  EXPECT_EQ(hp().current, 30);
  EXPECT_TRUE(hp().full());
  // The current value follows the maximum down to 25, and the damage of 5 then counts from there.
  cs->body->set("1");  // HP 25
  EXPECT_EQ(hp().current, 25);
  ASSERT_TRUE(enter_hp("-5"));
  EXPECT_EQ(hp().current, 20);
  cs->body->set("6");  // HP 50
  EXPECT_EQ(hp().current, 20);

  // A maximum below zero counts as zero; one a formula cannot compute is not tracked.
  cs->hp_mod->set("-100");
  // HP would be 50 - 100 = -50; with a maximum of zero the current value can only be zero as well.
  EXPECT_EQ(hp().max, 0);
  EXPECT_EQ(hp().current, 0);
  // Too large for a 64-bit integer, so there is no maximum to measure against and the entry is
  // turned down.
  cs->hp_mod->set("99999999999999999999");
  EXPECT_FALSE(hp().tracked);
  EXPECT_FALSE(enter_hp("-1"));
}

TEST_F(PlayTest, RestAndRoundsAreStepsAndKeepConditionsThatStillHold) {
  add_condition(*cs, "Stunned", "", "2");
  add_condition(*cs, "On fire", "left arm", "1");
  add_condition(*cs, "Bleeding", "", "");
  EXPECT_EQ(cs->history->undo_label(), "add 'Bleeding'");
  // Both faulty conditions are refused before the list is touched, which the count of three
  // confirms.
  EXPECT_THROW(add_condition(*cs, "Prone", "", "-1"), DocumentError);
  EXPECT_THROW(add_condition(*cs, "  ", "", ""), DocumentError);
  EXPECT_EQ(cs->conditions.size(), 3u);
  ASSERT_TRUE(enter_hp("-9"));
  ASSERT_TRUE(apply_to_pool(*cs, cs->current_ep, ep(), {PoolEntry::Kind::Damage, 4}, "EP"));

  // Counts 2 down to 1 and 1 down to 0. An empty count means no time limit and stays empty.
  ASSERT_TRUE(next_round(*cs));
  EXPECT_EQ(cs->history->undo_label(), "Next round");
  EXPECT_EQ(cs->conditions[0]->rounds->get(), "1");
  EXPECT_EQ(cs->conditions[1]->rounds->get(), "0");
  EXPECT_EQ(cs->conditions[2]->rounds->get(), "");
  ASSERT_TRUE(next_round(*cs));
  EXPECT_EQ(cs->conditions[0]->rounds->get(), "0");
  EXPECT_EQ(cs->conditions[1]->rounds->get(), "0");  // stays at 0
  EXPECT_FALSE(next_round(*cs));                     // nothing counts any more

  const std::size_t steps = cs->history->undo_count();
  // One step fills both pools and drops the two conditions whose rounds are at 0; Bleeding, which
  // has no count, stays.
  ASSERT_TRUE(rest(*cs));
  EXPECT_EQ(cs->history->undo_count(), steps + 1);
  EXPECT_EQ(cs->history->undo_label(), "Rest");
  EXPECT_TRUE(hp().full());
  EXPECT_TRUE(ep().full());
  ASSERT_EQ(cs->conditions.size(), 1u);
  EXPECT_EQ(cs->conditions[0]->name->get(), "Bleeding");
  EXPECT_FALSE(rest(*cs));

  ASSERT_TRUE(cs->undo());  // the rest, whole
  EXPECT_EQ(hp().current, 31);
  EXPECT_EQ(ep().current, 26);
  ASSERT_EQ(cs->conditions.size(), 3u);
  EXPECT_EQ(cs->conditions[1]->note->get(), "left arm");
  // Goes back before the second round, so Stunned has 1 round left again. The two redos then
  // repeat that round and the rest.
  ASSERT_TRUE(cs->undo());
  EXPECT_EQ(cs->conditions[0]->rounds->get(), "1");
  ASSERT_TRUE(cs->redo());
  ASSERT_TRUE(cs->redo());
  EXPECT_EQ(cs->conditions.size(), 1u);

  remove_condition(*cs, 0);
  EXPECT_TRUE(cs->conditions.empty());
  EXPECT_EQ(cs->history->undo_label(), "delete 'Bleeding'");
}

TEST_F(PlayTest, MechaHitPointsArePlayedLikeACharacters) {
  auto mecha = cs->new_mecha();
  // Goes through the history, so the mecha is a step of its own. The single undo at the end must
  // take back the damage and leave the mecha in place.
  cs->history->insert(list_ptr(cs->mechas), 0, mecha);
  cs->mark_clean();
  const PoolLine line = character_report(*cs).mechas[0].hp_now;
  EXPECT_EQ(line.max, 40);
  ASSERT_TRUE(apply_to_pool(*cs, mecha->current_hp, line, {PoolEntry::Kind::Damage, 15}, "HP"));
  EXPECT_EQ(character_report(*cs).mechas[0].hp_now.current, 25);
  EXPECT_TRUE(cs->unsaved());
  EXPECT_TRUE(character_report(*cs).hp_now.full());
  ASSERT_TRUE(cs->undo());
  EXPECT_TRUE(character_report(*cs).mechas[0].hp_now.full());
}

TEST_F(PlayTest, DocumentsCarryPlayOnlyWhenSomethingHappened) {
  auto mecha = cs->new_mecha();
  cs->mechas.push_back(mecha);
  const Json fresh = to_dict(*cs);
  for (const char* member : {"current_hp", "current_ep", "conditions"}) {
    EXPECT_FALSE(fresh.contains(member)) << member;
  }
  EXPECT_FALSE(fresh["mechas"][0].contains("current_hp"));

  ASSERT_TRUE(enter_hp("-7"));
  // Built by hand, because the text "-3" would be read as damage of 3 and not as the value -3.
  ASSERT_TRUE(apply_to_pool(*cs, cs->current_ep, ep(), {PoolEntry::Kind::Set, -3}, "EP"));
  add_condition(*cs, "Stunned", "", "2");
  add_condition(*cs, "Hexed", "by the witch", "");
  mecha->current_hp->set("12");
  const Json played = to_dict(*cs);
  EXPECT_EQ(played["current_hp"], 33);
  EXPECT_EQ(played["current_ep"], -3);
  // The fields hold text, yet the document carries rounds as a number, or null where there is no
  // count.
  EXPECT_EQ(
      played["conditions"].dump(),
      R"([{"name":"Stunned","note":"","rounds":2},{"name":"Hexed","note":"by the witch","rounds":null}])");
  EXPECT_EQ(played["mechas"][0]["current_hp"], 12);
  // After the members that were there before.
  EXPECT_EQ(std::prev(played.end()).key(), "conditions");

  auto back = CharacterState::create(config(), {});
  from_dict(*back, played);
  EXPECT_EQ(document_text(to_dict(*back)), document_text(played));
  EXPECT_EQ(character_report(*back).hp_now.current, 33);
  // Loading a document is not an undoable step.
  EXPECT_FALSE(back->history->can_undo());

  // A document from before play was kept reads full; the others fresh.
  from_dict(*back, fresh);
  // The same character held play values a moment ago, so reading a document without those members
  // must clear them, not just skip them.
  EXPECT_TRUE(character_report(*back).hp_now.full());
  EXPECT_TRUE(back->conditions.empty());
  EXPECT_TRUE(back->mechas[0]->current_hp->get().empty());

  // A template starts fresh.
  const Json tpl = template_document(*cs, {{"eng", "T"}}, {});
  for (const char* member : {"current_hp", "current_ep", "conditions"}) {
    EXPECT_FALSE(tpl.contains(member)) << member;
  }
  EXPECT_FALSE(tpl["mechas"][0].contains("current_hp"));
}

TEST_F(PlayTest, FaultyPlayMembersAreRefusedNamingThemAndChangeNothing) {
  ASSERT_TRUE(enter_hp("-7"));
  const std::string before = document_text(to_dict(*cs));
  struct Case {
    const char* member;
    const char* json;
    const char* message;
  };
  for (const Case& c : {
           Case{"current_hp", R"("lots")", "current_hp must be a whole number"},
           Case{"current_ep", "2.5", "current_ep must be a whole number"},
           Case{"conditions", R"([{"note":"x"}])", "conditions[0]: name must be a text that is not empty"},
           Case{"conditions", R"([{"name":"Prone","rounds":-2}])", "conditions[0]: rounds must be"},
           Case{"conditions", R"([3])", "conditions[0]: must be an object"},
       }) {
    // Each case puts one bad member into an otherwise good document and loads it over a character
    // already in play. The unchanged text shows that a refused load leaves nothing half done.
    SCOPED_TRACE(c.json);
    Json doc = to_dict(*cs);
    doc[c.member] = Json::parse(c.json);
    try {
      from_dict(*cs, doc);
      ADD_FAILURE() << "accepted";
    } catch (const DocumentError& e) {
      // Looks for a part of the message, so the words around it may change.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    EXPECT_EQ(document_text(to_dict(*cs)), before);
  }
  // A value far beyond any pool is kept within reach.
  Json doc = to_dict(*cs);
  doc["current_hp"] = -99999999999999;
  from_dict(*cs, doc);
  // The value is taken in and then held at minus the maximum of 40.
  EXPECT_EQ(hp().current, -40);
}

TEST_F(PlayTest, TheTextSummaryShowsPlayOnlyWhenSomethingHappened) {
  auto mecha = cs->new_mecha();
  cs->mechas.push_back(mecha);
  const std::string fresh = build_text_summary(*cs);
  // The headings are looked for by their exact text, so one renamed in the summary has to be
  // renamed here, or this check passes for nothing.
  for (const char* text : {"Current HP", "Current EP", "CONDITIONS"}) {
    EXPECT_EQ(fresh.find(text), std::string::npos) << text;
  }
  ASSERT_TRUE(enter_hp("-7"));
  add_condition(*cs, "Stunned", "", "2");
  add_condition(*cs, "Prone", "", "0");
  add_condition(*cs, "Hexed", "by the witch", "");
  mecha->current_hp->set("-4");
  const std::string played = build_text_summary(*cs);
  // The padding belongs to the expected text, so these lines also fix the column width. A count of
  // 0 reads as over, and a condition without a count shows no rounds.
  for (const char* text :
       {"Current HP                  33 / 40\n", "CONDITIONS\n", "Stunned                     2 rd left\n",
        "Prone                       rounds over\n", "Hexed \u2014 by the witch\n",
        "Current HP                  -4 / 40\n"}) {
    EXPECT_NE(played.find(text), std::string::npos) << text << "\n" << played;
  }
  EXPECT_EQ(played.find("Current EP"), std::string::npos);
}

TEST_F(PlayTest, ListedConditionsAreKeptByTheirKey) {
  auto cfg = test::fixture_config();
  cfg->UI.set("cond_stunned", "Étourdi");
  set_config(cfg);
  add_condition(*cs, "Étourdi", "", "");
  // The translated name that was typed is stored under its English key, so a file does not depend
  // on the language it was written in. The report and the undo label turn it back into the
  // translated text.
  EXPECT_EQ(cs->conditions[0]->name->get(), "Stunned");
  EXPECT_EQ(character_report(*cs).conditions[0].name, "Étourdi");
  EXPECT_EQ(cs->history->undo_label(), "add 'Étourdi'");
}

}  // namespace
}  // namespace rolk
