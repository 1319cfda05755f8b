// The constraint engine's registry, its value operations without rules, its
// backups and its batch operations.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include "platform/Log.h"
#include "rvsl/RVSLMgrFixture.h"

using namespace rvslmgrtest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;

namespace {

using EngineRegistration = RVSLMgrTest;
using EngineValues = RVSLMgrTest;
using EngineBatch = RVSLMgrTest;

// Controls are filed under their main keyword together with their children, a keyword shared by
// two controls keeps both in order, and the engine adds one observation per keyword, not per
// control.
TEST_F(EngineRegistration, KeepsControlsUnderTheirKeywordWithChildrenAndObservesEachKeywordOnce) {
  auto pane = bundleWithUITable("Pane.bundle", {},
                                Dictionary{{"Punch", Value(popup("Punch", {"Off", "2Holes"}))},
                                           {"PunchEdge", Value(popup("PunchEdge", {"Left", "Top"}))},
                                           {"Fold", Value(popup("Fold", {"Off", "Half"}))}});
  auto& center = platform::NotificationCenter::defaultCenter();
  // The count before registration lets the check at the end measure only what this engine adds.
  const std::size_t before = center.observationCount();

  Dictionary parent = popup("Finishing", {"Off", "On"});
  parent["other_controls"] = Value(Array{Value("Punch"), Value("PunchEdge")});
  auto finishing = add(parent, pane);
  ASSERT_EQ(finishing->childControls().size(), 2u);
  // A second control with the same keyword is appended after the first instead of replacing it.
  auto again = add(popup("Finishing", {"Off", "On"}));  // the same option in a second place
  // Adding the same control object again leaves its list unchanged.
  mgr.addControl(finishing);                            // already there: not twice
  // Without a keyword nothing is registered, not even the children.
  auto anonymous = build(
      Dictionary{{"control_type", Value("TextField_text")}, {"other_controls", Value(Array{Value("Fold")})}},
      pane);
  ASSERT_EQ(anonymous->childControls().size(), 1u);
  mgr.addControl(anonymous);
  // A null control is ignored.
  mgr.addControl(nullptr);

  const auto& controls = mgr.getControlsDictionary();
  // Finishing, Punch and PunchEdge; Fold is absent because its parent has no keyword.
  ASSERT_EQ(controls.size(), 3u);
  EXPECT_THAT(controls.at("Finishing"), ElementsAre(finishing, again));
  EXPECT_THAT(controls.at("Punch"), ElementsAre(finishing->childControls()[0]));
  EXPECT_THAT(controls.at("PunchEdge"), ElementsAre(finishing->childControls()[1]));
  // Three keywords give three observations, even though Finishing has two controls.
  EXPECT_EQ(center.observationCount(), before + 3);
}

// Destroying an engine removes every observation it added.
TEST_F(EngineRegistration, AnEngineThatGoesStopsObserving) {
  auto& center = platform::NotificationCenter::defaultCenter();
  const std::size_t before = center.observationCount();
  {
    RVSLMgr other;
    other.addControl(build(popup("Duplex", {"Off", "On"})));
    EXPECT_EQ(center.observationCount(), before + 1);
  }
  EXPECT_EQ(center.observationCount(), before);
  // Posting after the engine is gone reaches no engine callback.
  center.post("Duplex");  // nobody left to call
}

TEST_F(EngineValues, ReadFromTheFirstControlAndWrittenToEveryControlWithoutRules) {
  Dictionary rules = popup("Duplex", {"Off", "On"});
  rules["conflict"] =
      dict({{"On", dict({{"Paper", dict({{"Thick", dict({{"restore", Value("Plain")}})}})}})}});
  rules["cooperation"] = dict({{"On", dict({{"Paper", Value("Plain")}})}});
  auto first = add(rules);
  auto second = add(popup("Duplex", {"Off", "On"}));
  auto paper = add(popup("Paper", {"Plain", "Thick"}));
  // Paper at Thick would meet Duplex's conflict, and Duplex's cooperation would set it to Plain,
  // if rules ran.
  paper->setStringValue("Thick");
  recorder.clear();

  // On the engine the keyword comes first and the value second; the manager's setStringValue takes
  // them the other way round.
  mgr.setStringValue("Duplex", "On");
  EXPECT_EQ(first->getValue(), "On");
  EXPECT_EQ(second->getValue(), "On");
  // Paper stays Thick: neither the conflict nor the cooperation ran, and nothing was posted.
  EXPECT_EQ(paper->getValue(), "Thick");
  EXPECT_THAT(alerts(), IsEmpty());
  EXPECT_THAT(recorder.posted, IsEmpty());

  second->setStringValue("Off");  // only the first control counts
  EXPECT_EQ(mgr.getStringValue("Duplex"), "On");
  EXPECT_EQ(mgr.getStringValue("Staple"), std::nullopt);
  // A keyword with no control is ignored without any log.
  mgr.setStringValue("Staple", "On");  // no control: nothing

  mgr.updateOldValue("Duplex");
  EXPECT_EQ(first->getOldValue(), "On");
  // The second control reads Off, its own current value, not the first control's On.
  EXPECT_EQ(second->getOldValue(), "Off");
}

TEST_F(EngineValues, AllValuesPreferTheUnsupportedValueAndAnswerEmptyForNone) {
  auto duplex = add(popup("Duplex", {"Off", "On"}));
  // The second Duplex control adds no entry of its own.
  add(popup("Duplex", {"Off", "On"}));
  auto tray = add(popup("Tray", {"Auto", "Tray1"}));
  auto name = add(Dictionary{{"mainKeyword", Value("JobName")}, {"control_type", Value("TextField_text")}});
  auto plain = add(Dictionary{{"mainKeyword", Value("Memo")}});  // a kind that only holds a value
  duplex->setStringValue("On");
  // The pop-up has no Tray9 item, yet the value reported below is Tray9, not the selected item.
  tray->setStringValue("Tray9");  // no such item: held as unsupported
  // A control with no value still appears in the dictionary below, as an empty text, like the
  // empty JobName field.
  EXPECT_EQ(plain->getValue(), std::nullopt);

  EXPECT_EQ(
      mgr.getAllValueDictionary(),
      (Dictionary{
          {"Duplex", Value("On")}, {"JobName", Value("")}, {"Memo", Value("")}, {"Tray", Value("Tray9")}}));
  // Each call builds the dictionary afresh, so it reflects the text typed since.
  name->setStringValue("Report");
  EXPECT_EQ(*platform::dictFind(mgr.getAllValueDictionary(), "JobName"), Value("Report"));
}

TEST_F(EngineBatch, BackupsAreNamedByLocalTimeAndRestoredWithoutRulesOnce) {
  // Sets TZ for the length of the test and afterwards puts back the earlier value, or unsets it if
  // there was none.
  struct Zone {
    std::optional<std::string> saved;
    Zone() {
      if (const char* zone = getenv("TZ")) saved = zone;
      // In POSIX TZ syntax "JST-9" is a zone nine hours ahead of UTC; tzset makes the local-time
      // functions read it.
      setenv("TZ", "JST-9", 1);
      tzset();
    }
    ~Zone() {
      if (saved)
        setenv("TZ", saved->c_str(), 1);
      else
        unsetenv("TZ");
      // Calling tzset after restoring TZ keeps later tests on the original zone.
      tzset();
    }
  } japan;
  Dictionary rules = popup("Duplex", {"Off", "On"});
  // This cooperation would set Staple to Top if rules ran during the restore.
  rules["cooperation"] = dict({{"On", dict({{"Staple", Value("Top")}})}});
  auto duplex = add(rules);
  auto staple = add(popup("Staple", {"None", "Top"}));
  duplex->setStringValue("Off");

  // The name is the timestamp in local time, nine hours past the UTC time noted, hence 07:13:20 in
  // the next-day name.
  const std::string name = mgr.backupSettings(1700000000);  // 2023-11-14 22:13:20 UTC
  EXPECT_EQ(name, "2023-11-15T07:13:20");

  duplex->setStringValue("On");
  // The same second gives the same name, so this backup, holding Duplex On, replaces the first
  // one.
  EXPECT_EQ(mgr.backupSettings(1700000000), name);  // the same second: replaced
  duplex->setStringValue("Off");
  staple->setStringValue("Top");
  recorder.clear();
  // The restore applies the values held in the backup, Duplex On and Staple None, without running
  // the cooperation, posts nothing and leaves no collective change behind.
  EXPECT_TRUE(mgr.restoreSettings(name));
  EXPECT_EQ(duplex->getValue(), "On");
  EXPECT_EQ(staple->getValue(), "None");
  EXPECT_THAT(recorder.posted, IsEmpty());
  EXPECT_FALSE(mgr.isCollectiveChange());

  platform::LogCapture log;
  // A backup is removed once it has been restored, so a second restore of the name fails and logs.
  EXPECT_FALSE(mgr.restoreSettings(name));  // gone after use
  EXPECT_THAT(log.lines(), ElementsAre("### ## restoreSettings: no backup named " + name));
}

TEST_F(EngineBatch, ARestoreLeavesOldValuesThatMatchWhatItShows) {
  Dictionary rules = popup("Paper", {"Plain", "Thick"});
  rules["conflict"] =
      dict({{"Thick", dict({{"Duplex", dict({{"On", dict({{"restore", Value("Off")}})}})}})}});
  auto paper = add(rules);
  auto duplex = add(popup("Duplex", {"Off", "On"}));
  duplex->setStringValue("On");
  // The backup holds Paper Plain and Duplex On.
  const std::string name = mgr.backupSettings(1700000000);
  paper->setStringValue("Thick");
  duplex->setStringValue("Off");
  // Thick and Off become the accepted old values before the restore.
  settle();

  ASSERT_TRUE(mgr.restoreSettings(name));
  // The restore sets the old values to the restored ones, so the next change is judged against
  // Plain and On.
  EXPECT_EQ(paper->getOldValue(), "Plain");
  EXPECT_EQ(duplex->getOldValue(), "On");

  // Thick was the old value before the restore; with Duplex On again it is
  // a conflict like any other.
  user.answerAlert(kYes);
  // Choosing Thick is a change from Plain, so the conflict with Duplex On asks; the scripted Yes
  // applies the restore, setting Duplex to Off.
  choose(*paper, "Thick");
  ASSERT_EQ(alerts().size(), 1u);
  EXPECT_TRUE(alerts()[0].messageText.starts_with(
      "The following properties cannot be set at the same time.\r[Paper]:[Thick]\r[Duplex]:[On]\r"));
  EXPECT_EQ(duplex->getValue(), "Off");
}

TEST_F(EngineBatch, DefaultsAreAppliedToEveryControlAsOneCollectiveChange) {
  Dictionary rules = popup("Duplex", {"Off", "On"}, {{"default", Value("Off")}});
  // "__ALL__" makes Paper Thick conflict with Duplex whatever Duplex's value.
  rules["conflict"] =
      dict({{"__ALL__", dict({{"Paper", dict({{"Thick", dict({{"restore", Value("Plain")}})}})}})}});
  auto duplex = add(rules);
  // A second control on the same keyword is reset too: defaults go to every control, not only the
  // first.
  auto second = add(popup("Duplex", {"Off", "On"}, {{"default", Value("Off")}}));
  auto paper = add(popup("Paper", {"Plain", "Thick"}, {{"default", Value("Plain")}}));
  duplex->setStringValue("On");
  second->setStringValue("On");
  paper->setStringValue("Thick");  // the "__ALL__" conflict holds while Duplex is reset
  settle();
  recorder.clear();

  // Paper is reset to its default Plain in the same batch, so the conflict never asks.
  mgr.setDefaults();
  EXPECT_EQ(duplex->getValue(), "Off");
  EXPECT_EQ(second->getValue(), "Off");
  EXPECT_EQ(paper->getValue(), "Plain");
  EXPECT_THAT(alerts(), IsEmpty());  // no "__ALL__" question in a batch
  // Each changed keyword announces its end once, flagged as collective; the second Duplex control
  // adds no second notification.
  EXPECT_THAT(recorder.finished(), ElementsAre(Pair("ValueChangFinished_Duplex", "True"),
                                               Pair("ValueChangFinished_Paper", "True")));
  EXPECT_FALSE(mgr.isCollectiveChange());
}

TEST_F(EngineBatch, SettingsAreAppliedFirstAndProcessedInASecondPass) {
  Dictionary rules = popup("Duplex", {"False", "True"});
  // Asked for on any single change, never in a batch.
  rules["conflict"] =
      dict({{"__ALL__", dict({{"Paper", dict({{"Thick", dict({{"restore", Value("Plain")}})}})}})}});
  rules["cooperation"] = dict({{"True", dict({{"Staple", Value("Top")}})}});
  auto duplex = add(rules);
  Dictionary copiesRules = numberField("Copies");
  // Seen in the second pass: Duplex is already "True" by then.
  copiesRules["condition"] = dict({{"5", dict({{"Staple", Value(true)}})}});
  auto copies = add(copiesRules);
  auto paper = add(popup("Paper", {"Plain", "Thick"}));
  auto staple = add(popup("Staple", {"None", "Top"}));
  duplex->setStringValue("False");
  paper->setStringValue("Thick");
  settle();
  recorder.clear();
  platform::LogCapture log;

  // Numbers and booleans are stored as text, 5 as "5" and true as "True"; the array for Media is
  // logged and skipped, Unknown has no control and is dropped without a log, and Paper is already
  // Thick, so it does not change.
  mgr.setSettings(Dictionary{{"Copies", Value(5)},
                             {"Duplex", Value(true)},
                             {"Media", Value(Array{Value("A4")})},
                             {"Paper", Value("Thick")},
                             {"Unknown", Value("x")}});
  EXPECT_EQ(duplex->getValue(), "True");
  EXPECT_EQ(copies->getValue(), "5");
  EXPECT_EQ(staple->getValue(), "Top");
  EXPECT_THAT(alerts(), IsEmpty());
  // Only Media is logged; the unknown keyword leaves no line.
  EXPECT_THAT(log.lines(),
              ElementsAre("### ## setSettings: the value of Media is not a text, a number or a boolean"));
  // Copies first (its condition touches Staple, unchanged), then Duplex (its
  // cooperation changes Staple); Paper did not change.
  EXPECT_THAT(recorder.names(), ElementsAre("Staple", "ValueChangFinished_Copies", "Staple",
                                            "ValueChangFinished_Staple", "ValueChangFinished_Duplex"));
  // Staple's end, reached by the cooperation inside Duplex's pass, is flagged as collective as
  // well.
  EXPECT_THAT(recorder.finished(), ElementsAre(Pair("ValueChangFinished_Copies", "True"),
                                               Pair("ValueChangFinished_Staple", "True"),
                                               Pair("ValueChangFinished_Duplex", "True")));
  // The collective flag is cleared once the second pass has ended.
  EXPECT_FALSE(mgr.isCollectiveChange());
}

}  // namespace
