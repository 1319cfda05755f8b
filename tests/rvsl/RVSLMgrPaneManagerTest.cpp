// The pane manager's use of its constraint engine: creation with the
// plug-in's resource folder, registration, defaults, gathering, restoring
// and the operations it passes on.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/Exception.h"
#include "platform/Log.h"
#include "rvsl/RVSLMgrFixture.h"
#include "support/InProcessPaneBundle.h"
#include "util/BundleFunctions.h"

using namespace rvslmgrtest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;

namespace {

using EnginePaneManager = RVSLMgrTest;

// A pane with no controls of its own.
class EmptyPane : public platform::Object, public ComTavRinKZ2M4_Plugin::PanePlugInInterface {
 public:
  std::string className() const override { return "RVSLTestEmptyPane"; }
  bool initializePanel(std::shared_ptr<platform::Bundle>, PanePlugInMgr*) override { return true; }
  std::shared_ptr<platform::ui::View> panelView() override { return nullptr; }
  std::string panelName() override { return "Empty"; }
  std::vector<std::shared_ptr<RVSLUI>> getListRVSLUI() override { return {}; }
};

Dictionary paperRules() {
  Dictionary rules = popup("Paper", {"Plain", "Thick"});
  rules["conflict"] =
      dict({{"Thick", dict({{"Duplex", dict({{"On", dict({{"restore", Value("Off")}})}})}})}});
  return rules;
}

TEST_F(EnginePaneManager, MakesItsEngineWithThePlugInsTableForTheAlerts) {
  auto plugin = bundleWithUITable("KZ.plugin", Dictionary{{"Yes", Value("Oui")}});
  // Drops the fixture's handle on the shared manager so that the sharedInstance call below builds
  // a new one while the plug-in bundle is the principal bundle.
  manager.reset();
  ComTavRinKZ2M4_Plugin::SetNSBundleForPrincipalBundle(plugin);
  {
    platform::LogCapture quiet(platform::LogChannel::StandardOutput);
    manager = PanePlugInMgr::sharedInstance();
  }
  // Clearing the principal bundle again keeps this plug-in from reaching later tests.
  ComTavRinKZ2M4_Plugin::SetNSBundleForPrincipalBundle(nullptr);
  ASSERT_TRUE(manager->rvslMgr());
  EXPECT_EQ(manager->rvslMgr()->getPdeResourcePath(), plugin->resourcePath());

  // Both controls go through the manager into its engine; Duplex is then set to On without rules,
  // so Paper's Thick meets the conflict in paperRules.
  manager->setRvslUiToRvslMgr(build(paperRules()));
  manager->setRvslUiToRvslMgr(build(popup("Duplex", {"Off", "On"})));
  manager->setStringValue("On", "Duplex");
  // The scripted No refuses the offered fix, so validateBeforeChange answers false and exactly one
  // alert is recorded.
  user.answerAlert(kNo);
  EXPECT_FALSE(manager->validateBeforeChange("Paper", "Thick", std::nullopt));
  ASSERT_EQ(alerts().size(), 1u);
  // Only "Yes" is in the plug-in's UI table, so it shows as "Oui" while "No" falls back to its
  // key.
  EXPECT_THAT(alerts()[0].buttonTitles, ElementsAre("Oui", "No"));
}

// The engine reads the flag through the check installed in SetUp, so switching the manager's flag
// changes the engine's answer at once, with no call on the engine.
TEST_F(EnginePaneManager, ItsEngineRefusesCombinationsOnlyOnceThePrintServersDataAreLoaded) {
  RVSLMgr& engine = *manager->rvslMgr();
  Dictionary rules = popup("Staple", {"None", "Top"});
  // An unrestorable conflict offers no fix: with Punch On, choosing Top is refused outright once
  // the data are loaded.
  rules["unrestorable_conflict"] = dict({{"Top", dict({{"Punch", dict({{"On", dict({})}})}})}});
  auto staple = build(rules);
  auto punch = build(popup("Punch", {"Off", "On"}));
  manager->setRvslUiToRvslMgr(staple);
  manager->setRvslUiToRvslMgr(punch);
  punch->setStringValue("On");
  engine.updateOldValue("Staple");

  // With the flag off, Top is accepted unchecked: no alert and the value stays.
  manager->setInitializedNetworkData(false);
  EXPECT_FALSE(engine.isInitializedNetworkData());
  choose(*staple, "Top");
  EXPECT_THAT(alerts(), IsEmpty());
  EXPECT_EQ(staple->getValue(), "Top");

  manager->setInitializedNetworkData(true);
  EXPECT_TRUE(engine.isInitializedNetworkData());
  // Going back to None and accepting it makes the next choice of Top a fresh change from None.
  staple->setStringValue("None");
  engine.updateOldValue("Staple");
  choose(*staple, "Top");
  EXPECT_EQ(alerts().size(), 1u);
  // The refused choice falls back to the accepted old value, None.
  EXPECT_EQ(staple->getValue(), "None");
}

TEST_F(EnginePaneManager, RegistersAControlAndAnnouncesItThenItsChildren) {
  auto pane = bundleWithUITable("Pane.bundle", {},
                                Dictionary{{"Punch", Value(popup("Punch", {"Off", "2Holes"}))},
                                           {"PunchEdge", Value(popup("PunchEdge", {"Left", "Top"}))}});
  Dictionary parent = popup("Finishing", {"Off", "On"});
  parent["other_controls"] = Value(Array{Value("Punch"), Value("PunchEdge")});
  auto control = build(parent, pane);
  recorder.clear();

  manager->setRvslUiToRvslMgr(control);
  // A null control is ignored, so the count below stays three.
  manager->setRvslUiToRvslMgr(nullptr);
  const auto& controls = manager->rvslMgr()->getControlsDictionary();
  // Finishing and its two children, each under its own keyword.
  EXPECT_EQ(controls.size(), 3u);
  // The children are registered as the very objects the parent holds, in the order other_controls
  // names them.
  EXPECT_EQ(controls.at("PunchEdge").front(), control->childControls()[1]);
  // Each first value counts as a change (there was no old value).
  EXPECT_THAT(recorder.names(),
              ElementsAre("Finishing", "ValueChangFinished_Finishing", "Punch", "ValueChangFinished_Punch",
                          "PunchEdge", "ValueChangFinished_PunchEdge"));
  EXPECT_EQ(manager->getStringValueFromKey("PunchEdge"), "Left");
  // An unregistered keyword answers nullopt rather than an empty text.
  EXPECT_EQ(manager->getStringValueFromKey("Fold"), std::nullopt);
}

TEST_F(EnginePaneManager, DefaultsAreTheFirstSnapshotAndGatheringCopiesTheCurrentValues) {
  auto duplex = build(popup("Duplex", {"Off", "On"}));
  manager->setRvslUiToRvslMgr(duplex);
  manager->setRvslUiToRvslMgr(build(paperRules()));
  const Dictionary defaults{{"Duplex", Value("Off")}, {"Paper", Value("Plain")}};
  // The defaults are the values as registered; they stay the same after Duplex changes below.
  EXPECT_EQ(manager->defaultSettings(), defaults);

  manager->setStringValue("On", "Duplex");
  EXPECT_EQ(duplex->getValue(), "On");
  EXPECT_EQ(manager->getStringValueFromKey("Duplex"), "On");
  EXPECT_EQ(manager->defaultSettings(), defaults);
  // With the first flag false the current values are copied; with it true, as in the next check,
  // the answer is nullopt here.
  EXPECT_EQ(manager->gatherPrintOptionValues(Value(), false, false, false),
            (Dictionary{{"Duplex", Value("On")}, {"Paper", Value("Plain")}}));
  EXPECT_EQ(manager->gatherPrintOptionValues(Value(), true, false, false), std::nullopt);

  // Accepting On as Duplex's old value makes the Paper conflict apply to the next change.
  manager->updateOldValue("Duplex");
  EXPECT_EQ(duplex->getOldValue(), "On");
  // The conflict's fix is applied without asking: the answer lists the keywords it touched, Duplex
  // goes back to Off, and no alert is shown.
  auto touched = manager->setStringValueWithRestoreConfliction("Thick", "Paper");
  ASSERT_TRUE(touched);
  EXPECT_THAT(*touched, ElementsAre("Duplex"));
  EXPECT_EQ(manager->getStringValueFromKey("Paper"), "Thick");
  EXPECT_EQ(duplex->getValue(), "Off");
  EXPECT_THAT(alerts(), IsEmpty());
}

TEST_F(EnginePaneManager, RestoringHandsTheValuesToTheEngineOnceThereArePanes) {
  auto duplex = build(popup("Duplex", {"Off", "On"}));
  manager->setRvslUiToRvslMgr(duplex);
  settle();
  recorder.clear();
  const Dictionary printOption{{"Duplex", Value("On")}};

  // With no pane loaded, restoring reports true yet leaves Duplex at Off.
  EXPECT_TRUE(manager->restorePrintOptionValues(printOption));  // no pane loaded yet
  EXPECT_EQ(duplex->getValue(), "Off");

  const std::string plugin = tmp / "KZ.plugin";
  writePlist(plugin + "/Contents/Info.plist", dict({{"CFBundleIdentifier", Value("jp.example.KZ.plugin")}}));
  // The plug-in gets a single pane bundle whose class is EmptyPane, named as its className
  // returns.
  writeInProcessPaneBundle<EmptyPane>(plugin + "/Contents/PlugIns/Finishing.bundle", "RVSLTestEmptyPane");
  ComTavRinKZ2M4_Plugin::SetNSBundleForPrincipalBundle(platform::Bundle::bundleWithPath(plugin));
  bool loaded = false;
  {
    platform::LogCapture quiet;  // the plug-in has no panes tree
    loaded = manager->loadPlugIns();
  }
  ComTavRinKZ2M4_Plugin::SetNSBundleForPrincipalBundle(nullptr);
  ASSERT_TRUE(loaded);
  // A nullopt restore reports true and posts nothing, so only the next restore shows up in
  // recorder.finished.
  EXPECT_TRUE(manager->restorePrintOptionValues(std::nullopt));
  EXPECT_TRUE(manager->restorePrintOptionValues(printOption));
  EXPECT_EQ(duplex->getValue(), "On");
  // A restore is one collective change, so its finished notification carries the flag "True".
  EXPECT_THAT(recorder.finished(), ElementsAre(Pair("ValueChangFinished_Duplex", "True")));

  // A failure beneath is reported and the answer stays YES.
  auto& center = platform::NotificationCenter::defaultCenter();
  // The address of dummy identifies this observer for removeObserver.
  int dummy = 0;
  center.addObserver(&dummy, "ValueChangFinished_Duplex", nullptr,
                     [](const platform::Notification&) { platform::raise("GenericException", "boom"); });
  platform::LogCapture log;
  // The observer raises while the restore announces Duplex; the exception is logged and shown as
  // an alert titled with its name, and restoring still answers true.
  EXPECT_TRUE(manager->restorePrintOptionValues(Dictionary{{"Duplex", Value("Off")}}));
  center.removeObserver(&dummy);
  EXPECT_THAT(log.lines(),
              ElementsAre("### ## exception caught in restorePrintOptionValues GenericException: boom"));
  ASSERT_EQ(alerts().size(), 1u);
  EXPECT_EQ(alerts()[0].title, "GenericException");
  EXPECT_EQ(alerts()[0].messageText, "Exception: boom");
  // The collective flag is cleared even when the restore ends in an exception.
  EXPECT_FALSE(manager->rvslMgr()->isCollectiveChange());
}

}  // namespace
