// The constraint engine's conflict rules: matching, the repairable conflict
// alert and its answers, the refused combinations, the question before a
// change, the silent repair, and the alert texts (exact, with "\r" breaks).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "rvsl/RVSLMgrFixture.h"
#include "rvsl/RVSLPrompt.h"

using namespace rvslmgrtest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;

namespace {

using EngineMatching = RVSLMgrTest;
using EngineUnrestorable = RVSLMgrTest;
using EngineBeforeChange = RVSLMgrTest;
using EngineMessages = RVSLMgrTest;
using EnginePrompt = RVSLMgrTest;

// Wraps a value under "restore", the leaf a repairable conflict rule ends in. A dictionary lists
// several keywords to set on repair; a plain value repairs the matched keyword itself, as
// "[Duplex]:[Off]" below shows for a Duplex rule.
Value restore(Value value) { return dict({{"restore", std::move(value)}}); }

// Table test of the two static matchers. conflictedType gives 1 for a strict less-than match, 2
// for a strict greater-than match, 3 for exact, case-sensitive equality and 0 otherwise.
// conflictedValue gives the threshold text as written, or "" when no threshold matched. Example:
// "__LESS__:10" against "9.5" gives 9.5 < 10, so 1 and "10"; against "10" the bound is not
// crossed, so 0 and "".
TEST(EngineMatchType, PatternsAgainstValues) {
  // One row: the rule pattern, the current value, and the expected type and threshold text.
  struct Case {
    const char* pattern;
    const char* value;
    int type;
    const char* threshold;
  } cases[] = {
      {"__LESS__:10", "9.5", 1, "10"},
      {"__LESS__:10", "10", 0, ""},
      {"__LESS__:10", "abc", 1, "10"},  // no number reads as 0
      {"__GREATER__:10", "10.01", 2, "10"},
      {"__GREATER__:10", "10", 0, ""},
      {"__GREATER__:1e2", "150", 2, "1e2"},
      {"__LESS__:10", "__ALL__", 0, ""},
      {"__GREATER__:-1", "__ALL__", 0, ""},
      {"__GREATER__:10", "__GREATER__:10", 0, ""},  // never by equality
      {"__ALL__", "__ALL__", 3, ""},
      {"Thick", "Thick", 3, ""},
      {"Thick", "thick", 0, ""},
  };
  for (const Case& c : cases) {
    // Labels any failure with its row, so the loop does not hide which case broke.
    SCOPED_TRACE(std::string(c.pattern) + " / " + c.value);
    EXPECT_EQ(RVSLMgr::conflictedType(c.pattern, c.value), c.type);
    EXPECT_EQ(RVSLMgr::conflictedValue(c.pattern, c.value), c.threshold);
  }
}

// One conflict level holding several keywords: each keyword whose current value matches joins a
// single record. When two restore dictionaries name the same keyword, the one met first decides
// its value.
TEST_F(EngineMatching, EveryMatchingKeywordOfALevelJoinsOneRecordAndTheFirstRestoreValueWins) {
  Dictionary paper = popup("Paper", {"Plain", "Thick"});
  // Fold and Trim sit at the same level as Duplex and Staple, but their conditions never match
  // here, so they must stay out of the record.
  paper["conflict"] =
      dict({{"Thick",
             dict({{"Duplex",
                    dict({{"On", restore(dict({{"Duplex", Value("Off")}, {"Staple", Value("None")}}))}})},
                   {"Fold", dict({{"Half", restore(Value("Off"))}})},  // not at Half: no part of it
                   {"Staple",
                    dict({{"Top", restore(dict({{"Staple", Value("Bottom")}, {"Punch", Value("Off")}}))}})},
                   {"Trim", dict({{"On", restore(Value("Off"))}})}})}});  // no control: never matches
  auto control = add(paper);
  auto duplex = add(popup("Duplex", {"Off", "On"}));
  auto fold = add(popup("Fold", {"Off", "Half"}));
  auto staple = add(popup("Staple", {"None", "Top", "Bottom"}));
  auto punch = add(popup("Punch", {"Off", "On"}));
  // Duplex On and Staple Top make two entries match. Punch starts On only so that its repair to
  // Off can be seen.
  duplex->setStringValue("On");
  staple->setStringValue("Top");
  punch->setStringValue("On");
  settle();

  // conflictInfo only inspects the rules; it sets nothing and asks nothing.
  auto info = mgr.conflictInfo("Paper", "Thick");
  ASSERT_TRUE(info);
  // 3 is the exact-equality match of the chosen value "Thick".
  EXPECT_EQ(info->conflictedTypeSelf, 3);
  EXPECT_THAT(info->conflictedKeyList, ElementsAre("Duplex", "Staple"));
  // Staple appears in both restore dictionaries. Duplex's entry comes first, so Staple gets "None"
  // rather than "Bottom", and each keyword is listed once in first-seen order.
  EXPECT_THAT(info->restoreKeyList, ElementsAre("Duplex", "Staple", "Punch"));
  EXPECT_EQ(info->restoreDict.at("Staple"), "None");
  // "Plain" has no rule, so the optional is empty.
  EXPECT_FALSE(mgr.conflictInfo("Paper", "Plain"));

  // The answer is queued before the choice because the alert is answered while the change is being
  // handled.
  user.answerAlert(kYes);
  choose(*control, "Thick");
  ASSERT_EQ(alerts().size(), 1u);
  // Layout: header, the changed pair, each conflicting pair, a blank line, the question, then each
  // restore pair. Every part ends with "\r".
  EXPECT_EQ(alerts()[0].messageText,
            "The following properties cannot be set at the same time.\r[Paper]:[Thick]\r"
            "[Duplex]:[On]\r[Staple]:[Top]\r"
            "\rDo you want to change to the following settings to enable the selection?\r"
            "[Duplex]:[Off]\r[Staple]:[None]\r[Punch]:[Off]\r");
  EXPECT_EQ(duplex->getValue(), "Off");
  EXPECT_EQ(staple->getValue(), "None");
  EXPECT_EQ(punch->getValue(), "Off");
  // Fold was neither matched nor listed for restore, so it keeps its value.
  EXPECT_EQ(fold->getValue(), "Off");
}

// A nested level (Copies above 100 inside Duplex On) matches only when the outer and inner
// conditions both hold at once.
TEST_F(EngineMatching, AFurtherLevelHoldsOnlyWhenAllItsConditionsHold) {
  Dictionary paper = popup("Paper", {"Plain", "Thick"});
  paper["conflict"] = dict(
      {{"Thick",
        dict({{"Duplex",
               dict({{"On", dict({{"Copies", dict({{"__GREATER__:100", restore(Value("100"))}})}})}})}})}});
  auto control = add(paper);
  auto duplex = add(popup("Duplex", {"Off", "On"}));
  auto copies = add(numberField("Copies"));
  duplex->setStringValue("On");
  copies->setStringValue("50");
  settle();
  // Duplex On holds but Copies 50 is not above 100, so there is no conflict.
  EXPECT_FALSE(mgr.conflictInfo("Paper", "Thick"));

  // Now Copies is above 100 but Duplex is Off; the outer condition fails and the inner one alone
  // is not enough.
  copies->setStringValue("150");
  duplex->setStringValue("Off");
  EXPECT_FALSE(mgr.conflictInfo("Paper", "Thick"));

  duplex->setStringValue("On");
  user.answerAlert(kYes);
  choose(*control, "Thick");
  ASSERT_EQ(alerts().size(), 1u);
  // The deeper keyword comes first; a text entry's restore value is shown as it is.
  EXPECT_EQ(alerts()[0].messageText,
            "The following properties cannot be set at the same time.\r[Paper]:[Thick]\r"
            "[Copies]:[More Than 100]\r[Duplex]:[On]\r"
            "\rDo you want to change to the following settings to enable the selection?\r"
            "[Copies]:[100]\r");
  // The restore value "100" is written into the number entry as it is.
  EXPECT_EQ(copies->getValue(), "100");
}

// Paper conflicts with Duplex On; repairing turns Duplex off, whose own
// cooperation then clears the staple.
class EngineRepair : public RVSLMgrTest {
 protected:
  // Shared setup. Paper Thick conflicts with Duplex On and repairs it to Off. Paper's condition
  // rule toggles Punch. Duplex's cooperation clears Staple when it turns Off. paper2 is a second
  // control on the same keyword.
  void SetUp() override {
    RVSLMgrTest::SetUp();
    Dictionary rules = popup("Paper", {"Plain", "Thick"});
    rules["conflict"] = dict({{"Thick", dict({{"Duplex", dict({{"On", restore(Value("Off"))}})}})}});
    // Condition maps each Paper value to the enabled state of other keywords: Plain disables
    // Punch, Thick enables it.
    rules["condition"] =
        dict({{"Plain", dict({{"Punch", Value(false)}})}, {"Thick", dict({{"Punch", Value(true)}})}});
    paper = add(rules);
    paper2 = add(popup("Paper", {"Plain", "Thick"}));
    Dictionary duplexRules = popup("Duplex", {"Off", "On"});
    duplexRules["cooperation"] = dict({{"Off", dict({{"Staple", Value("None")}})}});
    duplex = add(duplexRules);
    staple = add(popup("Staple", {"None", "Top"}));
    punch = add(popup("Punch", {"Off", "On"}));
    duplex->setStringValue("On");
    staple->setStringValue("Top");
    settle();
    // Clears what setup posted, so each test sees only the notifications its own action caused.
    recorder.clear();
  }

  // The question every test here expects when Thick is chosen while Duplex is On.
  static constexpr const char* kQuestion =
      "The following properties cannot be set at the same time.\r[Paper]:[Thick]\r[Duplex]:[On]\r"
      "\rDo you want to change to the following settings to enable the selection?\r[Duplex]:[Off]\r";

  std::shared_ptr<RVSLUI> paper, paper2, duplex, staple, punch;
};

// Answering Yes sets Duplex Off, lets Duplex's cooperation set Staple None, keeps Thick and then
// runs Paper's condition step, which enables Punch.
TEST_F(EngineRepair, YesSetsTheRestoreValuesRunsTheirCooperationAndAcceptsTheChange) {
  user.answerAlert(kYes);
  choose(*paper, "Thick");
  ASSERT_EQ(alerts().size(), 1u);
  EXPECT_EQ(alerts()[0].messageText, kQuestion);
  EXPECT_THAT(alerts()[0].buttonTitles, ElementsAre("Yes", "No"));
  EXPECT_EQ(duplex->getValue(), "Off");
  EXPECT_EQ(staple->getValue(), "None");
  EXPECT_EQ(paper->getOldValue(), "Thick");
  // Old values are recorded per control, so the second Paper control keeps what it showed.
  EXPECT_EQ(paper2->getOldValue(), "Plain");  // every control records what it shows
  EXPECT_TRUE(punch->isEnabled());
  // The touched keywords in the order they were added, each processed before
  // the next is posted.
  EXPECT_THAT(recorder.names(),
              ElementsAre("Paper", "Duplex", "Staple", "ValueChangFinished_Staple",
                          "ValueChangFinished_Duplex", "Staple", "Punch", "ValueChangFinished_Paper"));
  // The change's own finished notification comes last, carrying "False".
  EXPECT_THAT(recorder.finished().back(), Pair("ValueChangFinished_Paper", "False"));
}

// Answering No undoes the choice on both Paper controls and their popups, and leaves Duplex and
// Staple alone. Paper's condition step still runs for Plain, which disables Punch. No finished
// notification is posted.
TEST_F(EngineRepair, NoPutsTheOldValueBackEverywhereAndStillRunsTheConditionStep) {
  user.answerAlert(kNo);
  choose(*paper2, "Thick");  // the second control's choice goes to the first
  ASSERT_EQ(alerts().size(), 1u);
  EXPECT_EQ(alerts()[0].messageText, kQuestion);
  EXPECT_EQ(paper->getValue(), "Plain");
  EXPECT_EQ(paper2->getValue(), "Plain");
  EXPECT_EQ(paper2->popupButton->titleOfSelectedItem(), "Plain");
  EXPECT_EQ(duplex->getValue(), "On");
  EXPECT_EQ(staple->getValue(), "Top");
  EXPECT_FALSE(punch->isEnabled());
  EXPECT_THAT(recorder.names(), ElementsAre("Paper", "Punch"));
  EXPECT_EQ(paper->getOldValue(), "Plain");
}

// An answer matching neither button keeps Thick and repairs nothing; the finished notification is
// still posted.
TEST_F(EngineRepair, AnAnswerThatIsNeitherButtonAcceptsTheChangeUnrepaired) {
  user.answerAlert(-1000);
  choose(*paper, "Thick");
  EXPECT_EQ(paper->getValue(), "Thick");
  EXPECT_EQ(duplex->getValue(), "On");
  EXPECT_THAT(recorder.finished(), ElementsAre(Pair("ValueChangFinished_Paper", "False")));
}

// Drives the after-change step by hand with a new value equal to the old one. It returns false and
// asks nothing, and only the condition step runs.
TEST_F(EngineRepair, AValueEqualToTheOldValueRunsOnlyTheConditionStep) {
  paper->setStringValue("Thick");
  mgr.updateOldValue("Paper");
  // Punch is disabled first so that the condition step re-enabling it is observable.
  punch->setEnabled(false, "Paper");
  recorder.clear();
  platform::NotificationCenter::defaultCenter().post("Paper");
  // Receives the names the step would touch; nothing is expected to be added here.
  RVSLMgr::NotificationNames touched;
  EXPECT_FALSE(mgr.validateAfterChange("Paper", touched));
  EXPECT_THAT(alerts(), IsEmpty());  // Duplex is still On: the conflict would match
  EXPECT_TRUE(punch->isEnabled());
  EXPECT_THAT(recorder.names(), ElementsAre("Paper", "Punch"));
}

// A conflict under "__ALL__" applies to any Media value. On a single change it is asked first,
// with its own wording, and once answered the value's own conflict (A3 with Duplex On) is not
// asked.
TEST_F(EngineRepair, AConflictOfTheKeywordAsAWholeIsAskedFirstOnSingleChangesOnly) {
  Dictionary rules = popup("Media", {"A4", "A3"});
  rules["conflict"] = dict({{"__ALL__", dict({{"Paper", dict({{"Thick", restore(Value("Plain"))}})}})},
                            {"A3", dict({{"Duplex", dict({{"On", restore(Value("Off"))}})}})}});
  auto media = add(rules);
  paper->setStringValue("Thick");
  settle();
  user.answerAlert(kYes);
  choose(*media, "A3");
  ASSERT_EQ(alerts().size(), 1u);
  EXPECT_EQ(
      alerts()[0].messageText,
      "Do you want to change the settings to the following in order to change [Media]?\r[Paper]:[Plain]\r");
  // Yes applied the "__ALL__" restore value, moving Paper back to Plain.
  EXPECT_EQ(paper->getValue(), "Plain");
  EXPECT_EQ(duplex->getValue(), "On");  // the value's own conflict was not asked

  // In a batch the same situation is not asked about.
  mgr.setStringValue("Paper", "Thick");
  settle();
  mgr.setSettings(Dictionary{{"Media", Value("A4")}});
  EXPECT_EQ(alerts().size(), 1u);
  EXPECT_EQ(media->getValue(), "A4");
  EXPECT_EQ(paper->getValue(), "Thick");
}

// Refused combination: above 100 copies with Thick paper. The alert shows the threshold as "More
// Than 100", offers only OK, and restores the old value 10.
TEST_F(EngineUnrestorable, AValueAboveTheLimitIsRefusedWithItsThresholdAndTheOldValueComesBack) {
  Dictionary rules = numberField("Copies");
  rules["unrestorable_conflict"] =
      dict({{"__GREATER__:100", dict({{"Paper", dict({{"Thick", dict({})}})}})}});
  // Condition for Copies "10" touches Staple. Posting Staple after the refusal shows that the
  // condition step ran for the restored value.
  rules["condition"] = dict({{"10", dict({{"Staple", Value(true)}})}});
  auto copies = add(rules);
  auto paper = add(popup("Paper", {"Plain", "Thick"}));
  auto staple = add(popup("Staple", {"None", "Top"}));
  copies->setStringValue("10");
  paper->setStringValue("Thick");
  settle();
  recorder.clear();

  type(*copies, "150");
  ASSERT_EQ(alerts().size(), 1u);
  EXPECT_EQ(
      alerts()[0].messageText,
      "The following properties cannot be set at the same time.\r[Copies]:[More Than 100]\r[Paper]:[Thick]\r"
      "\r選択を無効にして、以下の設定に戻します。\r[Copies]:[10]\r");
  EXPECT_THAT(alerts()[0].buttonTitles, ElementsAre("OK"));
  EXPECT_EQ(copies->text->stringValue(), "10");
  EXPECT_EQ(copies->getOldValue(), "10");
  // No after-change check, no "ValueChangFinished_"; the condition step ran.
  EXPECT_THAT(recorder.names(), ElementsAre("Copies", "Staple"));

  // 100 is not strictly above 100, so the change is accepted without an alert and its finished
  // notification is posted.
  type(*copies, "100");  // not above the limit
  EXPECT_EQ(alerts().size(), 1u);
  EXPECT_THAT(recorder.finished(), ElementsAre(Pair("ValueChangFinished_Copies", "False")));
}

// A refused value with no recorded old value falls back to the control's "default", here Bottom.
TEST_F(EngineUnrestorable, WithoutAnOldValueTheDefaultComesBack) {
  Dictionary rules = popup("Staple", {"None", "Top", "Bottom"}, {{"default", Value("Bottom")}});
  rules["unrestorable_conflict"] = dict({{"Top", dict({{"Punch", dict({{"On", dict({})}})}})}});
  auto staple = add(rules);
  auto punch = add(popup("Punch", {"Off", "On"}));
  punch->setStringValue("On");
  // No old value yet: Staple was never accepted, since there was no settle and no earlier choice.
  ASSERT_EQ(staple->getOldValue(), std::nullopt);
  choose(*staple, "Top");
  ASSERT_EQ(alerts().size(), 1u);
  EXPECT_EQ(alerts()[0].messageText,
            "The following properties cannot be set at the same time.\r[Staple]:[Top]\r[Punch]:[On]\r"
            "\r選択を無効にして、以下の設定に戻します。\r[Staple]:[Bottom]\r");
  EXPECT_EQ(staple->getValue(), "Bottom");
}

// Three refusals in a row (two unrestorable, one repairable answered No) with neither old value
// nor default. Each control returns to what it showed at registration.
TEST_F(EngineUnrestorable, ARefusedValueNeverStaysWhenThereIsNoOldValueAndNoDefault) {
  // Neither control has been accepted yet and none has a default: a refusal
  // goes back to what the control showed when it was registered.
  Dictionary stapleRules = popup("Staple", {"None", "Top"});
  stapleRules["unrestorable_conflict"] = dict({{"Top", dict({{"Punch", dict({{"On", dict({})}})}})}});
  Dictionary copiesRules = numberField("Copies");
  copiesRules["unrestorable_conflict"] =
      dict({{"__GREATER__:100", dict({{"Punch", dict({{"On", dict({})}})}})}});
  Dictionary paperRules = popup("Paper", {"Plain", "Thick"});
  paperRules["conflict"] = dict({{"Thick", dict({{"Duplex", dict({{"On", restore(Value("Off"))}})}})}});
  auto staple = add(stapleRules);
  auto copies = add(copiesRules);
  auto paper = add(paperRules);
  // Punch and Duplex are registered and set On inline, so both refusing rules and the conflict
  // match.
  add(popup("Punch", {"Off", "On"}))->setStringValue("On");
  add(popup("Duplex", {"Off", "On"}))->setStringValue("On");
  ASSERT_EQ(staple->getDefault(), std::nullopt);
  ASSERT_EQ(paper->getOldValue(), std::nullopt);

  choose(*staple, "Top");
  type(*copies, "150");
  user.answerAlert(kNo);
  choose(*paper, "Thick");
  // One alert for each of the three attempts.
  ASSERT_EQ(alerts().size(), 3u);
  EXPECT_EQ(alerts()[0].messageText,
            "The following properties cannot be set at the same time.\r[Staple]:[Top]\r[Punch]:[On]\r"
            "\r選択を無効にして、以下の設定に戻します。\r[Staple]:[None]\r");
  EXPECT_EQ(staple->popupButton->titleOfSelectedItem(), "None");
  // The Copies refusal has no old value and no default, so it shows 1 again.
  EXPECT_EQ(copies->text->stringValue(), "1");  // a number entry is built showing 1
  EXPECT_EQ(paper->popupButton->titleOfSelectedItem(), "Plain");
  // What would be saved holds none of the refused values.
  const Dictionary saved = mgr.getAllValueDictionary();
  EXPECT_EQ(saved.at("Staple"), Value("None"));
  EXPECT_EQ(saved.at("Copies"), Value("1"));
  EXPECT_EQ(saved.at("Paper"), Value("Plain"));
  // Refused or undone changes post no finished notification.
  EXPECT_THAT(recorder.finished(), IsEmpty());
}

// Titles and messages may sit at any level; an outer level's text replaces an inner one's.
// Keywords of a level are tried in order and the first full match stops the search, so Punch is
// not used while Paper matches.
TEST_F(EngineUnrestorable, OuterTitlesAndMessagesReplaceInnerOnesAndTheFirstMatchEndsTheSearch) {
  // Texts at every level: each outer level's replace the inner ones.
  Dictionary rules = popup("Staple", {"None", "Top"});
  // Top carries the outermost title. The Paper level carries a title and a message, and deeper
  // levels carry their own, all of which the outer ones override.
  rules["unrestorable_conflict"] = dict(
      {{"Top",
        dict({{"title", Value("Stapling is not possible.")},
              {"Paper",
               dict({{"title", Value("Paper title")},
                     {"message", Value("Choose another paper.")},
                     {"Thick",
                      dict({{"title", Value("Inner title")},
                            {"Duplex", dict({{"On", dict({{"message", Value("Inner message")}})}})}})}})},
              {"Punch", dict({{"On", dict({})}})}})}});
  Dictionary fold = popup("Fold", {"Off", "Half"});
  // Fold's message sits above the value level, so it is the outermost message for Half.
  fold["unrestorable_conflict"] =
      dict({{"message", Value("Folding is not possible.")},
            {"Half", dict({{"Punch", dict({{"On", dict({{"message", Value("Inner message")}})}})}})}});
  auto folding = add(fold);
  auto staple = add(rules);
  auto duplex = add(popup("Duplex", {"Off", "On"}));
  auto paper = add(popup("Paper", {"Plain", "Thick"}));
  auto punch = add(popup("Punch", {"Off", "On"}));
  duplex->setStringValue("On");
  paper->setStringValue("Thick");
  punch->setStringValue("On");  // matches too, but Paper comes first
  settle();

  choose(*staple, "Top");
  ASSERT_EQ(alerts().size(), 1u);
  // The Top-level title replaces the header; the deeper pair (Duplex) precedes Paper's; the
  // Paper-level message replaces the refusal text and its return list.
  EXPECT_EQ(
      alerts()[0].messageText,
      "Stapling is not possible.\r[Staple]:[Top]\r[Duplex]:[On]\r[Paper]:[Thick]\r\rChoose another paper.");
  EXPECT_EQ(staple->getValue(), "None");

  // With Duplex Off the Paper branch fails, so Punch matches. It has only the outer title, so the
  // built-in refusal text and return list appear.
  duplex->setStringValue("Off");  // the inner condition fails: Punch answers
  choose(*staple, "Top");
  ASSERT_EQ(alerts().size(), 2u);
  EXPECT_EQ(alerts()[1].messageText,
            "Stapling is not possible.\r[Staple]:[Top]\r[Punch]:[On]\r"
            "\r選択を無効にして、以下の設定に戻します。\r[Staple]:[None]\r");

  // Fold has a message but no title: the default header stays and the message replaces the return
  // list.
  choose(*folding, "Half");
  ASSERT_EQ(alerts().size(), 3u);
  EXPECT_EQ(alerts()[2].messageText,
            "The following properties cannot be set at the same time.\r[Fold]:[Half]\r[Punch]:[On]\r"
            "\rFolding is not possible.");
}

// Refusals apply only once the print server's data are marked loaded. Until then a refused value
// is accepted and finishes normally.
TEST_F(EngineUnrestorable, NothingIsRefusedBeforeThePrintServersDataAreLoaded) {
  Dictionary rules = numberField("Copies");
  rules["unrestorable_conflict"] =
      dict({{"__GREATER__:100", dict({{"Paper", dict({{"Thick", dict({})}})}})}});
  auto copies = add(rules);
  add(popup("Paper", {"Plain", "Thick"}))->setStringValue("Thick");
  copies->setStringValue("10");
  settle();

  // Explicitly not loaded: 150 is accepted.
  manager->setInitializedNetworkData(false);
  type(*copies, "150");
  // With no pane manager instance at all the data also count as not loaded, so 200 is accepted.
  manager.reset();  // no pane manager at all: not loaded either
  ASSERT_FALSE(PanePlugInMgr::existingInstance());
  type(*copies, "200");
  EXPECT_THAT(alerts(), IsEmpty());
  EXPECT_EQ(copies->getValue(), "200");
  EXPECT_THAT(recorder.finished(), ElementsAre(Pair("ValueChangFinished_Copies", "False"),
                                               Pair("ValueChangFinished_Copies", "False")));

  // A new instance marked as loaded makes 300 refused; the last accepted value, 200, comes back.
  manager = PanePlugInMgr::sharedInstance();
  manager->setInitializedNetworkData(true);
  type(*copies, "300");
  EXPECT_EQ(alerts().size(), 1u);
  EXPECT_EQ(copies->getValue(), "200");
}

// validateBeforeChange asks about a candidate value before it is set. The label argument names the
// keyword in the wording. It returns true only when there is no conflict or Yes repaired it, and
// it never sets the candidate.
TEST_F(EngineBeforeChange, AsksToRepairWithoutSettingTheCandidate) {
  Dictionary rules = popup("Paper", {"Plain", "Thick"});
  rules["conflict"] = dict({{"Thick", dict({{"Duplex", dict({{"On", restore(Value("Off"))}})}})}});
  auto paper = add(rules);
  Dictionary duplexRules = popup("Duplex", {"Off", "On"});
  duplexRules["cooperation"] = dict({{"Off", dict({{"Staple", Value("None")}})}});
  auto duplex = add(duplexRules);
  auto staple = add(popup("Staple", {"None", "Top"}));
  duplex->setStringValue("On");
  staple->setStringValue("Top");
  settle();
  recorder.clear();

  // Plain matches no rule: true, no question.
  EXPECT_TRUE(mgr.validateBeforeChange("Paper", "Plain", "Paper type"));  // no conflict: no question
  EXPECT_THAT(alerts(), IsEmpty());

  user.answerAlert(kNo);
  // No: false, nothing repaired, nothing posted.
  EXPECT_FALSE(mgr.validateBeforeChange("Paper", "Thick", "Paper type"));
  ASSERT_EQ(alerts().size(), 1u);
  EXPECT_EQ(alerts()[0].messageText,
            "When the following settings are made, Paper type cannot be set.\r[Duplex]:[On]\r"
            "\rDo you want to change the settings to the following?\r[Duplex]:[Off]\r");
  EXPECT_EQ(duplex->getValue(), "On");
  EXPECT_THAT(recorder.posted, IsEmpty());

  user.answerAlert(kYes);
  // Without a label the keyword name "Paper" is used in the question.
  EXPECT_TRUE(mgr.validateBeforeChange("Paper", "Thick", std::nullopt));
  ASSERT_EQ(alerts().size(), 2u);
  EXPECT_TRUE(
      alerts()[1].messageText.starts_with("When the following settings are made, Paper cannot be set.\r"));
  // Even after Yes the candidate is not applied; the caller must set it.
  EXPECT_EQ(paper->getValue(), "Plain");
  EXPECT_EQ(duplex->getValue(), "Off");
  EXPECT_EQ(staple->getValue(), "None");
  // The repair of Duplex posts like a normal change, including Staple from Duplex's cooperation.
  EXPECT_THAT(recorder.names(), ElementsAre("Duplex", "Staple", "ValueChangFinished_Staple",
                                            "ValueChangFinished_Duplex", "Staple"));

  // An answer matching neither button counts as a refusal here: false, and Duplex stays On.
  user.answerAlert(-1);  // neither button: refused
  duplex->setStringValue("On");
  EXPECT_FALSE(mgr.validateBeforeChange("Paper", "Thick", std::nullopt));
  EXPECT_EQ(duplex->getValue(), "On");
}

// setStringValueWithRestoreConfliction sets the value on every control of the keyword and applies
// the restore values without asking or posting. It returns the repaired keywords in restore order.
TEST_F(EngineBeforeChange, SilentRepairAnswersTheTouchedKeywordsInRestoreOrderWithoutPostingThem) {
  Dictionary rules = popup("Paper", {"Plain", "Thick"});
  rules["conflict"] =
      dict({{"Thick", dict({{"Duplex", dict({{"On", restore(dict({{"Staple", Value("None")}}))}})},
                            {"Punch", dict({{"On", restore(Value("Off"))}})}})}});
  auto paper = add(rules);
  auto paper2 = add(popup("Paper", {"Plain", "Thick"}));
  auto duplex = add(popup("Duplex", {"Off", "On"}));
  auto punch = add(popup("Punch", {"Off", "On"}));
  auto staple = add(popup("Staple", {"None", "Top"}));
  duplex->setStringValue("On");
  punch->setStringValue("On");
  staple->setStringValue("Top");
  settle();
  recorder.clear();

  auto touched = mgr.setStringValueWithRestoreConfliction("Paper", "Thick");
  ASSERT_TRUE(touched);
  // Duplex's restore dictionary names only Staple, so Duplex itself stays On and is not in the
  // list.
  EXPECT_THAT(*touched, ElementsAre("Staple", "Punch"));
  EXPECT_EQ(staple->getValue(), "None");
  EXPECT_EQ(punch->getValue(), "Off");
  EXPECT_EQ(duplex->getValue(), "On");
  EXPECT_EQ(paper->getValue(), "Thick");
  EXPECT_EQ(paper2->getValue(), "Thick");
  EXPECT_THAT(alerts(), IsEmpty());
  EXPECT_THAT(recorder.posted, IsEmpty());

  // With no conflict the value is still set, but no list is returned.
  EXPECT_EQ(mgr.setStringValueWithRestoreConfliction("Paper", "Plain"), std::nullopt);
  EXPECT_EQ(paper->getValue(), "Plain");
}

// Alert texts are looked up in the plug-in's UI table. Keys are the English format strings with %@
// slots, and an untranslated key stays as written.
TEST_F(EngineMessages, TextsComeFromThePlugInsTableAndOnlyTheChangedLabelIsLookedUpAgain) {
  auto plugin = bundleWithUITable(
      "Plugin.plugin", Dictionary{{"The following properties cannot be set at the same time.\r[%@]:[%@]\r",
                                   Value("Conflict: %@ = %@\r")},
                                  {"[%@]:[%@]\r", Value("%@ = %@\r")},
                                  {"More Than %@", Value("over %@")},
                                  {"Paper", Value("Paper type")},
                                  {"Thick", Value("Heavy paper")},
                                  {"Copies", Value("Number of copies")},
                                  {"Yes", Value("Sure")},
                                  {"No", Value("Never")}});
  mgr.setPdeResourcePath(plugin->resourcePath());
  // Once a resource path is set, a later call does not replace it.
  mgr.setPdeResourcePath(tmp / "Other.plugin/Contents/Resources");  // the first path stays
  EXPECT_EQ(mgr.getPdeResourcePath(), plugin->resourcePath());

  Dictionary rules = popup("Paper", {"Plain", "Thick"});
  rules["conflict"] =
      dict({{"Thick", dict({{"Copies", dict({{"__GREATER__:100", restore(Value("100"))}})}})}});
  auto paper = add(rules);
  auto copies = add(numberField("Copies"));
  copies->setStringValue("150");
  settle();

  // The answer is given by button title, which is now the table's "Sure".
  user.answerAlertWithButton("Sure");
  choose(*paper, "Thick");
  ASSERT_EQ(alerts().size(), 1u);
  // The changed keyword and its value go through the table, and the threshold becomes "over 100".
  // The conflicting and restore entries keep their keyword names, and the question has no table
  // entry, so it stays as written.
  EXPECT_EQ(alerts()[0].messageText,
            "Conflict: Paper type = Heavy paper\rCopies = over 100\r"
            "\rDo you want to change to the following settings to enable the selection?\rCopies = 100\r");
  EXPECT_THAT(alerts()[0].buttonTitles, ElementsAre("Sure", "Never"));
  EXPECT_THAT(user.problems(), IsEmpty());
  EXPECT_EQ(copies->getValue(), "100");
}

// Uses the product's real en and ja UI.strings, copied into a temporary plug-in bundle, so the
// shipped wording is checked exactly.
TEST_F(EngineMessages, TheProductsTablesWordTheAlertsInBothLanguages) {
  namespace fs = std::filesystem;
  const std::string root = tmp / "Plugin.plugin";
  for (const char* language : {"en", "ja"}) {
    fs::create_directories(root + "/Contents/Resources/" + language + ".lproj");
    // KZ_SOURCE_DIR is a build-time macro giving the source tree's root.
    fs::copy_file(std::string(KZ_SOURCE_DIR "/product/plugin/Resources/") + language + ".lproj/UI.strings",
                  root + "/Contents/Resources/" + language + ".lproj/UI.strings");
  }
  mgr.setPdeResourcePath(root + "/Contents/Resources/");
  Dictionary rules = numberField("Copies");
  rules["unrestorable_conflict"] =
      dict({{"__GREATER__:100", dict({{"Paper", dict({{"Thick", dict({})}})}})}});
  auto copies = add(rules);
  add(popup("Paper", {"Plain", "Thick"}))->setStringValue("Thick");
  copies->setStringValue("10");
  settle();

  type(*copies, "150");
  ASSERT_EQ(alerts().size(), 1u);
  EXPECT_EQ(
      alerts()[0].messageText,
      "The following properties cannot be set at the same time.\r[Copies]:[More Than 100]\r[Paper]:[Thick]\r"
      "\rThe selection is cancelled and the setting returns to the following.\r[Copies]:[10]\r");

  // Switching the preferred language makes the lookup use the ja table; keyword names and values
  // stay untranslated.
  platform::LanguagePreferences::setPreferredLanguages({"ja"});
  type(*copies, "150");
  ASSERT_EQ(alerts().size(), 2u);
  EXPECT_EQ(alerts()[1].messageText,
            "次のプロパティは同時に設定できません。\r[Copies]:[100 より大きい]\r[Paper]:[Thick]\r"
            "\r選択を無効にして、以下の設定に戻します。\r[Copies]:[10]\r");
  EXPECT_THAT(alerts()[1].buttonTitles, ElementsAre("OK"));
}

// A front-end's own way of asking: it records each question and answers
// from a list.
class RecordingPrompt : public ComTavRinKZ2M4_Plugin::RVSLPrompt {
 public:
  // One recorded question; the defaulted == lets ElementsAre compare whole questions.
  struct Question {
    std::string message;
    std::optional<std::string> button1, button2;
    bool operator==(const Question&) const = default;
  };
  // Records the question and returns the answer at the same index. at() throws if too few answers
  // were queued, which fails the test instead of reading past the end.
  long ask(const std::string& message, const std::optional<std::string>& button1,
           const std::optional<std::string>& button2) override {
    questions.push_back({message, button1, button2});
    return answers.at(questions.size() - 1);
  }
  std::vector<long> answers;
  std::vector<Question> questions;
};

// A prompt set on the manager replaces the alert for both kinds of question. A repairable conflict
// offers Yes and No; a refusal offers OK and no second button.
TEST_F(EnginePrompt, ACustomPromptGetsTheExactQuestionsInsteadOfTheAlertAndItsAnswersCount) {
  Dictionary paperRules = popup("Paper", {"Plain", "Thick"});
  paperRules["conflict"] = dict({{"Thick", dict({{"Duplex", dict({{"On", restore(Value("Off"))}})}})}});
  Dictionary stapleRules = popup("Staple", {"None", "Top"});
  stapleRules["unrestorable_conflict"] = dict({{"Top", dict({{"Paper", dict({{"Thick", dict({})}})}})}});
  auto paper = add(paperRules);
  auto duplex = add(popup("Duplex", {"Off", "On"}));
  auto staple = add(stapleRules);
  duplex->setStringValue("On");
  settle();

  auto prompt = std::make_shared<RecordingPrompt>();
  // One answer for each expected question: the repair and the refusal.
  prompt->answers = {kYes, kYes};
  mgr.setPrompt(prompt);
  EXPECT_EQ(mgr.prompt(), prompt);
  choose(*paper, "Thick");
  choose(*staple, "Top");
  EXPECT_THAT(alerts(), IsEmpty());
  EXPECT_THAT(prompt->questions,
              ElementsAre(
                  RecordingPrompt::Question{
                      "The following properties cannot be set at the same time.\r[Paper]:[Thick]\r"
                      "[Duplex]:[On]\r"
                      "\rDo you want to change to the following settings to enable the selection?\r"
                      "[Duplex]:[Off]\r",
                      "Yes", "No"},
                  RecordingPrompt::Question{
                      "The following properties cannot be set at the same time.\r[Staple]:[Top]\r"
                      "[Paper]:[Thick]\r\r選択を無効にして、以下の設定に戻します。\r[Staple]:[None]\r",
                      "OK", std::nullopt}));
  EXPECT_EQ(duplex->getValue(), "Off");
  EXPECT_EQ(staple->getValue(), "None");

  // Clearing the prompt brings back the default one, so prompt() is still non-null and the alert
  // asks again.
  mgr.setPrompt(nullptr);  // the alert asks again
  ASSERT_TRUE(mgr.prompt());
  duplex->setStringValue("On");
  user.answerAlert(kNo);
  EXPECT_FALSE(mgr.validateBeforeChange("Paper", "Thick", std::nullopt));
  EXPECT_EQ(alerts().size(), 1u);
  // The custom prompt received nothing further after it was cleared.
  EXPECT_EQ(prompt->questions.size(), 2u);
}

}  // namespace
