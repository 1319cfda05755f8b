// How a change travels: enabling, logical-sum enabling, hiding and forced
// values, the order in which touched keywords are processed, rules that lead
// in a circle, and cascades as long and as wide as a description set makes.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/Format.h"
#include "platform/Log.h"
#include "rvsl/RVSLMgrFixture.h"

using namespace rvslmgrtest;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::SizeIs;

namespace {

using EngineRules = RVSLMgrTest;
using EngineCircles = RVSLMgrTest;
using EngineCascades = RVSLMgrTest;

TEST_F(EngineRules, ConditionsFollowTheGoverningControl) {
  Dictionary mode = popup("Mode", {"Off", "On"});
  mode["condition"] = dict({{"On", dict({{"A", Value(true)},
                                         {"B", Value(false)},
                                         {"C", dict({{"x", Value(true)}, {"y", Value(false)}})}})}});
  Dictionary spread = popup("Spread", {"Off", "On"}, {{"isEnableSpread", Value(true)}});
  spread["condition"] = dict({{"On", dict({{"D", Value(true)}})}});
  auto governing = add(mode);
  auto spreading = add(spread);
  auto a = add(popup("A", {"Off", "On"}));
  auto b = add(popup("B", {"Off", "On"}));
  auto c = add(popup("C", {"x", "y", "z"}));
  auto d = add(popup("D", {"Off", "On"}));
  c->setStringValue("y");
  a->setEnabled(false, "Mode");
  settle();
  recorder.clear();

  choose(*governing, "On");
  EXPECT_TRUE(a->isEnabled());
  EXPECT_FALSE(b->isEnabled());
  EXPECT_TRUE(c->isEnabled());
  EXPECT_TRUE(c->popupButton->isItemEnabledAtIndex(0));
  EXPECT_FALSE(c->popupButton->isItemEnabledAtIndex(1));
  EXPECT_FALSE(c->popupButton->isItemEnabledAtIndex(2));
  // C's disabled selection moved to its first enabled item and was processed
  // at once; then the touched keywords followed.
  EXPECT_EQ(c->getValue(), "x");
  EXPECT_THAT(recorder.names(),
              ElementsAre("Mode", "C", "ValueChangFinished_C", "A", "B", "C", "ValueChangFinished_Mode"));

  // A disabled control disables what it governs and touches nothing;
  // with spread it enables it regardless.
  governing->setEnabled(false, "Other");
  spreading->setEnabled(false, "Other");
  recorder.clear();
  platform::NotificationCenter::defaultCenter().post("Mode");
  EXPECT_FALSE(a->isEnabled());
  EXPECT_FALSE(c->isEnabled());
  choose(*spreading, "On");
  EXPECT_TRUE(d->isEnabled());
  EXPECT_THAT(recorder.names(), ElementsAre("Mode", "Spread", "ValueChangFinished_Spread"));
}

TEST_F(EngineRules, ALogicalSumEnablesWhileAnySourceEnables) {
  Dictionary rules = popup("S1", {"Off", "On"});
  rules["logical_sum_condition"] = dict(
      {{"On", dict({{"T", Value(true)}})}, {"Off", dict({{"T", Value(false)}, {"Ghost", Value(false)}})}});
  auto s1 = add(rules);
  rules["mainKeyword"] = Value("S2");
  rules["text"] = Value("S2");
  auto s2 = add(rules);
  auto target = add(popup("T", {"Off", "On"}));
  settle();
  recorder.clear();

  choose(*s1, "On");
  choose(*s2, "On");
  choose(*s1, "Off");
  EXPECT_TRUE(target->isEnabled());
  choose(*s2, "Off");
  EXPECT_FALSE(target->isEnabled());
  // Every keyword of the entry is touched, registered or not.
  EXPECT_THAT(
      recorder.names(),
      ElementsAre("S1", "T", "ValueChangFinished_S1", "S2", "T", "ValueChangFinished_S2", "S1", "Ghost", "T",
                  "ValueChangFinished_S1", "S2", "Ghost", "T", "ValueChangFinished_S2"));
}

TEST_F(EngineRules, HideRulesApplyOnlyToAcceptedChanges) {
  Dictionary rules = popup("Mode", {"Off", "On"});
  rules["hide"] = dict({{"On", dict({{"A", Value(true)}})}, {"Off", dict({{"A", Value(false)}})}});
  rules["conflict"] = dict({{"On", dict({{"B", dict({{"On", dict({{"restore", Value("Off")}})}})}})}});
  auto mode = add(rules);
  auto a = add(popup("A", {"Off", "On"}));
  auto b = add(popup("B", {"Off", "On"}));
  b->setStringValue("On");
  settle();
  recorder.clear();

  user.answerAlert(kNo);
  choose(*mode, "On");
  EXPECT_FALSE(a->isHidden());
  b->setStringValue("Off");
  choose(*mode, "On");
  EXPECT_TRUE(a->isHidden());
  EXPECT_TRUE(a->popupButton->isHidden());
  choose(*mode, "Off");
  EXPECT_FALSE(a->isHidden());
  EXPECT_THAT(recorder.names(), ElementsAre("Mode", "Mode", "A", "ValueChangFinished_Mode", "Mode", "A",
                                            "ValueChangFinished_Mode"));
}

TEST_F(EngineRules, TouchedKeywordsArePostedOnceEachAndProcessedDepthFirst) {
  Dictionary a = popup("A", {"Off", "On"});
  a["condition"] = dict({{"On", dict({{"B", Value(true)}})}});
  a["cooperation"] = dict({{"On", dict({{"B", Value("On")}, {"C", Value("On")}})}});
  Dictionary b = popup("B", {"Off", "On"});
  b["cooperation"] = dict({{"On", dict({{"D", Value("On")}})}});
  auto first = add(a);
  auto second = add(b);
  auto third = add(popup("C", {"Off", "On"}));
  auto fourth = add(popup("D", {"Off", "On"}));
  settle();
  recorder.clear();

  choose(*first, "On");
  EXPECT_EQ(second->getValue(), "On");
  EXPECT_EQ(third->getValue(), "On");
  EXPECT_EQ(fourth->getValue(), "On");
  EXPECT_THAT(recorder.names(), ElementsAre("A", "B", "D", "ValueChangFinished_D", "ValueChangFinished_B",
                                            "C", "ValueChangFinished_C", "ValueChangFinished_A"));
  EXPECT_THAT(alerts(), IsEmpty());
}

TEST_F(EngineCircles, AnAcyclicDiamondIsProcessedAsOftenAsItIsTouched) {
  Dictionary a = popup("A", {"Off", "On"});
  a["condition"] = dict({{"On", dict({{"B", Value(true)}, {"C", Value(true)}})}});
  Dictionary b = popup("B", {"Off", "On"});
  b["condition"] = dict({{"Off", dict({{"C", Value(true)}})}});
  auto first = add(a);
  add(b);
  add(popup("C", {"Off", "On"}));
  settle();
  recorder.clear();
  platform::LogCapture log;

  choose(*first, "On");
  EXPECT_THAT(recorder.names(), ElementsAre("A", "B", "C", "C", "ValueChangFinished_A"));
  EXPECT_THAT(log.lines(), IsEmpty());
}

TEST_F(EngineCircles, ConditionsLeadingInACircleEnd) {
  Dictionary a = popup("A", {"Off", "On"});
  a["condition"] = dict({{"On", dict({{"B", Value(true)}})}});
  Dictionary b = popup("B", {"Off", "On"});
  b["condition"] = dict({{"Off", dict({{"A", Value(true)}})}});
  Dictionary self = popup("Self", {"Off", "On"});
  self["condition"] = dict({{"On", dict({{"Self", Value(true)}})}});
  auto first = add(a);
  add(b);
  auto loop = add(self);
  settle();
  recorder.clear();
  platform::LogCapture log;

  choose(*first, "On");
  EXPECT_THAT(recorder.names(), ElementsAre("A", "B", "A", "ValueChangFinished_A"));
  choose(*loop, "On");
  EXPECT_THAT(
      log.lines(),
      ElementsAre(
          "### ## _validateMainKeyword: A came back while it is being processed (its rules lead in a circle)",
          "### ## _validateMainKeyword: Self came back while it is being processed (its rules lead in a "
          "circle)"));
  EXPECT_EQ(loop->getOldValue(), "On");
}

TEST_F(EngineCircles, AValueChangedOnTheWayRoundIsCheckedOnceTheFirstProcessingEnds) {
  Dictionary a = popup("A", {"Off", "On", "Both"});
  a["cooperation"] = dict({{"On", dict({{"B", Value("On")}})}});
  a["conflict"] = dict({{"Both", dict({{"Paper", dict({{"Thick", dict({{"restore", Value("Plain")}})}})}})}});
  Dictionary b = popup("B", {"Off", "On"});
  b["cooperation"] = dict({{"On", dict({{"A", Value("Both")}})}});
  auto first = add(a);
  add(b);
  auto paper = add(popup("Paper", {"Plain", "Thick"}));
  paper->setStringValue("Thick");
  settle();
  recorder.clear();

  user.answerAlert(kYes);
  choose(*first, "On");
  ASSERT_EQ(alerts().size(), 1u);
  EXPECT_EQ(alerts()[0].messageText,
            "The following properties cannot be set at the same time.\r[A]:[Both]\r[Paper]:[Thick]\r"
            "\rDo you want to change to the following settings to enable the selection?\r[Paper]:[Plain]\r");
  EXPECT_EQ(first->getValue(), "Both");
  EXPECT_EQ(first->getOldValue(), "Both");
  EXPECT_EQ(paper->getValue(), "Plain");
  EXPECT_THAT(recorder.names(), ElementsAre("A", "B", "A", "ValueChangFinished_B", "ValueChangFinished_A",
                                            "Paper", "ValueChangFinished_Paper", "ValueChangFinished_A"));
}

TEST_F(EngineCircles, ValuesThatKeepChangingRoundACircleEnd) {
  Dictionary a = popup("A", {"Off", "On", "Both"});
  a["cooperation"] = dict({{"On", dict({{"B", Value("X")}})}, {"Both", dict({{"B", Value("Y")}})}});
  Dictionary b = popup("B", {"Off", "X", "Y"});
  b["cooperation"] = dict({{"X", dict({{"A", Value("Both")}})}, {"Y", dict({{"A", Value("On")}})}});
  auto first = add(a);
  add(b);
  settle();
  platform::LogCapture log;

  choose(*first, "On");
  EXPECT_THAT(log.lines(), Not(IsEmpty()));
  EXPECT_THAT(log.lines(), SizeIs(::testing::Le(4u)));
  EXPECT_THAT(log.lines(), Each(::testing::HasSubstr("A came back")));
  EXPECT_FALSE(mgr.isCollectiveChange());
}

std::string chained(int i) { return platform::format("Chained%05d", i); }

// A chain as deep as a description set can make: each control's rule touches
// the next one, so one change is processed 10,000 keywords deep. Processed
// keyword by keyword through nested calls, that depth overflows the stack
// (the more so under AddressSanitizer); it has to run to its end in the
// order of the short chains. The links either change the next one's value
// (each is accepted and announced as finished) or only enable it (each is
// unchanged, so refused, yet its condition step still runs and touches the
// next).
class EngineDeepChains : public RVSLMgrTest {
 protected:
  static constexpr int kDepth = 10000;

  void runChain(bool changesValues) {
    const char* rule = changesValues ? "cooperation" : "condition";
    RVSLMgr engine;
    std::vector<std::shared_ptr<RVSLUI>> controls;
    for (int i = 0; i < kDepth; ++i) {
      Dictionary d = popup(chained(i), {"Off", "On"});
      if (i + 1 < kDepth)
        d[rule] = changesValues ? dict({{"On", dict({{chained(i + 1), Value("On")}})}})
                                : dict({{"On", dict({{chained(i + 1), Value(true)}})}});
      auto control = build(d);
      if (!changesValues && i > 0) {
        control->setStringValue("On");
        control->setEnabled(false, chained(i - 1));
      }
      engine.addControl(control);
      controls.push_back(control);
    }
    for (const auto& [keyword, list] : engine.getControlsDictionary()) engine.updateOldValue(keyword);
    recorder.clear();

    choose(*controls.front(), "On");

    std::vector<std::string> expected;
    for (int i = 0; i < kDepth; ++i) expected.push_back(chained(i));
    if (changesValues)
      for (int i = kDepth - 1; i >= 0; --i) expected.push_back("ValueChangFinished_" + chained(i));
    else
      expected.push_back("ValueChangFinished_" + chained(0));
    EXPECT_TRUE(recorder.names() == expected) << recorder.names().size() << " posts";
    EXPECT_EQ(controls.back()->getValue(), "On");
    EXPECT_TRUE(controls.back()->isEnabled());
    EXPECT_EQ(controls.back()->getOldValue(), "On");
    EXPECT_THAT(alerts(), IsEmpty());
  }
};

TEST_F(EngineDeepChains, ForcedValuesTenThousandDeepRunToTheEndInOrder) { runChain(true); }

TEST_F(EngineDeepChains, EnablingTenThousandDeepRunsToTheEndInOrder) { runChain(false); }

// An observer that the panel adds after the engine sees a touched keyword
// only once that keyword's whole processing, its own cascade included, has
// ended; a keyword posted again by a change outside the engine's posts
// (here: by that observer) is processed at once, as a nested change.
TEST_F(EngineCascades, ObserversAfterTheEngineSeeATouchedKeywordAfterItsWholeCascade) {
  Dictionary a = popup("A", {"Off", "On"});
  a["cooperation"] = dict({{"On", dict({{"B", Value("On")}, {"C", Value("On")}})}});
  Dictionary b = popup("B", {"Off", "On"});
  b["cooperation"] = dict({{"On", dict({{"D", Value("On")}})}});
  auto first = add(a);
  add(b);
  add(popup("C", {"Off", "On"}));
  add(popup("D", {"Off", "On"}));
  auto extra = add(popup("E", {"Off", "On"}));
  settle();
  auto& center = platform::NotificationCenter::defaultCenter();
  std::vector<std::string> seen;
  const auto token = center.addObserver(&seen, "B", nullptr, [&](const platform::Notification& n) {
    seen.push_back(n.name + " after " + recorder.names().back());
    extra->setStringValue("On");
    center.post("E");
  });
  recorder.clear();

  choose(*first, "On");
  center.removeObserver(token);
  EXPECT_THAT(seen, ElementsAre("B after ValueChangFinished_B"));
  EXPECT_THAT(recorder.names(),
              ElementsAre("A", "B", "D", "ValueChangFinished_D", "ValueChangFinished_B", "E",
                          "ValueChangFinished_E", "C", "ValueChangFinished_C", "ValueChangFinished_A"));
  EXPECT_EQ(extra->getOldValue(), "On");
}

// A control whose rules name thousands of others: each is posted once, in
// the order the rules first named it (here the condition step names the upper
// half first, then the cooperation step names all), and processed before the
// next is posted.
TEST_F(EngineCascades, AWideFanOutPostsEachKeywordOnceInTheOrderFirstNamed) {
  constexpr int kWidth = 3000;
  Dictionary forced, enabled;
  for (int i = 1; i <= kWidth; ++i) {
    forced[chained(i)] = Value("On");
    if (i > kWidth / 2) enabled[chained(i)] = Value(true);
  }
  Dictionary head = popup(chained(0), {"Off", "On"});
  head["cooperation"] = dict({{"On", Value(forced)}});
  head["condition"] = dict({{"On", Value(enabled)}});
  auto first = add(head);
  for (int i = 1; i <= kWidth; ++i) add(popup(chained(i), {"Off", "On"}));
  settle();
  recorder.clear();

  choose(*first, "On");
  std::vector<std::string> expected{chained(0)};
  auto processed = [&](int i) {
    expected.push_back(chained(i));
    expected.push_back("ValueChangFinished_" + chained(i));
  };
  for (int i = kWidth / 2 + 1; i <= kWidth; ++i) processed(i);
  for (int i = 1; i <= kWidth / 2; ++i) processed(i);
  expected.push_back("ValueChangFinished_" + chained(0));
  EXPECT_TRUE(recorder.names() == expected) << recorder.names().size() << " posts";
}

}  // namespace
