/*
 * Exercises the print dialog panel with the fixture's bundle, host PPD and print settings. It
 * covers which panels the entry object offers and how the host name comes from the device URI. It
 * covers how saving splits options between PPD choices and escaped custom entries, and how
 * restoring reads them back. It also covers the settings store without settings or in ticket mode,
 * notifications, the shared pane manager, view loading and exceptions. makePanel wires each new
 * callback around the fixture's one settings object, so what one panel saves is what a panel made
 * later reads.
 */
#include <gtest/gtest.h>

#include "entry/KvmoPDEPlugIn.h"
#include "entry/PanelFixture.h"
#include "panes/PanePlugInMgr.h"
#include "platform/Exception.h"
#include "platform/Log.h"
#include "platform/PropertyList.h"
#include "platform/print/PrintStatus.h"

using namespace ComTavRinKZ2M4_Plugin;
using entry_tests::PanelFixture;
using platform::Dictionary;
using platform::Value;
namespace ps = platform::print;

TEST_F(PanelFixture, PanelsOnlyForThePrintDialogType) {
  KvmoPDEPlugIn plugIn;
  ASSERT_TRUE(plugIn.initWithBundle(bundle));
  auto host = std::make_shared<ps::PrintDialogCallback>(settings, nullptr, ppd.get());
  // A type other than kPrintDialogPanelType yields no panel list at all, not an empty one.
  EXPECT_EQ(plugIn.PDEPanelsForType("870090F2-E57F-11D3-B5CC-0050E4603277", host), std::nullopt);
  auto panels = plugIn.PDEPanelsForType(ps::kPrintDialogPanelType, host);
  ASSERT_TRUE(panels);
  ASSERT_EQ(panels->size(), 1u);
  EXPECT_EQ((*panels)[0]->panelName(), "KZ Print Server");
  EXPECT_EQ((*panels)[0]->panelKind(), "com.tavrin.kz2.psdriver.m4_plugin.main");
  // The print dialog finds the entry object by its registered class name.
  auto entryClass = platform::ClassRegistry::shared().classNamed(kPrincipalClassName);
  ASSERT_TRUE(entryClass);
  // The class registered under that name must create an object the print dialog can use as its
  // plug-in.
  EXPECT_TRUE(std::dynamic_pointer_cast<ps::PrintDialogPlugIn>(entryClass->create()));
}

TEST_F(PanelFixture, HostNameFromTheDeviceUri) {
  struct Case {
    const char* uri;
    const char* host;
  } cases[] = {{"lpd://v1.fe80::1+en0/KZPress", "fe80::1%en0"},
               {"lpd://printserver.example/KZPress", "printserver.example"},
               {"socket://10.0.0.7:9100", "10.0.0.7"},
               {"lpd://a+b.example/q", "a+b.example"}};
  for (const auto& c : cases) {
    // Setting deviceURI before makePanel is enough, because makePanel builds a fresh printer from
    // it on each call.
    deviceURI = c.uri;
    auto panel = makePanel();
    EXPECT_EQ(panel->hostName(), c.host) << c.uri;
    // The panel hands the same host name on to the pane manager.
    EXPECT_EQ(panel->panePlugInMgr()->getHostName(), c.host) << c.uri;
  }
}

TEST_F(PanelFixture, NoDeviceUriLeavesTheHostNameEmpty) {
  // Built by hand rather than with makePanel, which always gives the session a printer with a
  // device URI.
  auto session = std::make_shared<ps::PrintSession>();  // no current printer
  callback = std::make_shared<ps::PrintDialogCallback>(settings, session, ppd.get());
  KvmoPDEByCocoa panel(callback, bundle);
  EXPECT_EQ(panel.hostName(), "");
}

TEST_F(PanelFixture, ValidChoicesGoToThePpdOthersToEscapedCustomEntries) {
  givePanes(Dictionary{{"StapleMode", Value("None")},
                       {"OutputTray", Value("Auto")},
                       {"PagePrintOnCenter", Value(false)},
                       {"Comment", Value("")}});
  auto panel = makePanel();
  // An earlier save wrote a custom entry for an option that now holds a real choice.
  ps::PMPrintSettingsSetValue(settings.get(), PrintSettingsStore::customKey("StapleMode"), Value("Bogus"));

  (*panel->mutablePrintOption())["StapleMode"] = Value("TopLeftCorner");
  (*panel->mutablePrintOption())["OutputTray"] = Value("NotATray");
  (*panel->mutablePrintOption())["PagePrintOnCenter"] = Value(true);
  (*panel->mutablePrintOption())["Comment"] = Value("50%,'a'");
  // The save writes each option either as a PPD choice or as a custom entry, and it drops the
  // stale custom StapleMode entry seeded above.
  ASSERT_TRUE(panel->saveValuesAndReturnError(nullptr));

  // A choice of the PPD option travels as a PPD choice and leaves no custom entry.
  EXPECT_EQ(custom("StapleMode"), nullptr);
  ASSERT_TRUE(setting("StapleMode"));
  EXPECT_EQ(*setting("StapleMode"), Value("TopLeftCorner"));
  // A boolean travels as "True".
  ASSERT_TRUE(setting("PagePrintOnCenter"));
  EXPECT_EQ(*setting("PagePrintOnCenter"), Value("True"));
  // Not a choice: a custom entry, and the PPD gets the option's default.
  ASSERT_TRUE(custom("OutputTray"));
  EXPECT_EQ(*custom("OutputTray"), Value("NotATray"));
  // The PPD key receives OutputTray's pane default "Auto", while the rejected value is kept in the
  // custom entry.
  EXPECT_EQ(*setting("OutputTray"), Value("Auto"));
  // Not a PPD option at all: escaped custom entry.
  ASSERT_TRUE(custom("Comment"));
  // Escaping writes "%", "," and "'" as "%x" followed by their hex code, so 50%,'a' becomes
  // 50%x25%x2C%x27a%x27.
  EXPECT_EQ(*custom("Comment"), Value("50%x25%x2C%x27a%x27"));
  // The save also writes job entries that no pane declares: TNSpecificJobName as "Auto", and
  // JobName and ProfilePath empty.
  EXPECT_EQ(*custom("TNSpecificJobName"), Value("Auto"));
  EXPECT_EQ(*custom("JobName"), Value(""));
  EXPECT_EQ(*custom("ProfilePath"), Value(""));
}

TEST_F(PanelFixture, RestoreReadsCustomEntriesThenMarkedChoices) {
  givePanes(Dictionary{{"Comment", Value("")}, {"StapleMode", Value("None")}, {"Absent", Value("d")}});
  {
    // The writer's scope ends before the read, so the reader starts from nothing but what the
    // settings hold.
    auto writer = makePanel();
    (*writer->mutablePrintOption())["Comment"] = Value("%x27");
    (*writer->mutablePrintOption())["StapleMode"] = Value("TopEdge");
    ASSERT_TRUE(writer->saveValuesAndReturnError(nullptr));
  }
  // Only the "%" is escaped, so text that already looks like an escape survives the round trip:
  // %x27 is stored as %x25x27 and read back as %x27.
  EXPECT_EQ(*custom("Comment"), Value("%x25x27"));
  // A custom JobName seeded directly, to check that restore unescapes it into both job-name
  // fields.
  ps::PMPrintSettingsSetValue(settings.get(), PrintSettingsStore::customKey("JobName"),
                              Value("Report%x2C 2026"));

  auto reader = makePanel();
  ASSERT_TRUE(reader->restoreValuesAndReturnError(nullptr));
  const Dictionary& restored = *reader->printOption();
  EXPECT_EQ(restored.at("Comment"), Value("%x27"));
  EXPECT_EQ(restored.at("StapleMode"), Value("TopEdge"));  // the host PPD's marked choice
  EXPECT_EQ(restored.at("Absent"), Value("d"));            // nothing stored: keeps its default
  // Report%x2C 2026 unescapes to "Report, 2026", and the escaped-name field holds that same text.
  EXPECT_EQ(reader->jobEntries()._jobNameValue, "Report, 2026");
  EXPECT_EQ(reader->jobEntries()._escapedJobNameValue, "Report, 2026");
}

TEST_F(PanelFixture, TicketModeStoresNothing) {
  // Passing false turns print-settings mode off, which gives the ticket mode this test is named
  // for.
  auto panel = makePanel(false);
  EXPECT_FALSE(panel->useConstraintHandling());
  platform::LogCapture log;
  EXPECT_EQ(panel->_PPD(), nullptr);
  EXPECT_TRUE(log.contains("### ## ppd_file_t is nil"));
  std::optional<std::string> value;
  // In this mode every store operation refuses with paramErr, whether or not an out-pointer is
  // given.
  EXPECT_EQ(panel->printSettingsStore().getString(nullptr, "k", &value), ps::paramErr);
  EXPECT_EQ(panel->printSettingsStore().setString(nullptr, "k", std::string("v")), ps::paramErr);
  EXPECT_EQ(panel->printSettingsStore().getSInt32(nullptr, "k", nullptr), ps::paramErr);
  // Save logs the refused custom writes and still succeeds: there is no constraint violation.
  EXPECT_TRUE(panel->saveValuesAndReturnError(nullptr));
  EXPECT_TRUE(log.contains("### ## err=-50 fail to set custom-ticket (TNSpecificJobName=Auto)."));
  // Nothing reached the fixture's settings, even though the save reported success.
  EXPECT_TRUE(settings->entries().empty());
}

TEST_F(PanelFixture, TicketOperationsReportMissingSettings) {
  // With no settings object, makePanel hands the callback nullptr, and every store call below
  // returns paramErr.
  settings = nullptr;
  auto panel = makePanel();
  std::optional<std::string> value;
  EXPECT_EQ(panel->printSettingsStore().getString(nullptr, "k", &value), ps::paramErr);
  EXPECT_EQ(panel->printSettingsStore().setString(nullptr, "k", std::string("v")), ps::paramErr);
  std::int32_t number = 0;
  EXPECT_EQ(panel->printSettingsStore().getSInt32(nullptr, "k", &number), ps::paramErr);
  platform::LogCapture log;
  EXPECT_EQ(panel->printSettingsStore().getCustomString(nullptr, "Key", &value), ps::paramErr);
  // Only getCustomString is captured, because the earlier calls ran before the capture began.
  EXPECT_EQ(log.lines(), std::vector<std::string>{"### ## err=-50 fail to get custom-ticket for Key."});
  // An absent custom entry is not worth a log line.
  settings = std::make_shared<ps::PrintSettings>();
  auto other = makePanel();
  log.clear();
  // With settings present, a missing key returns kPMKeyNotFound instead of paramErr.
  EXPECT_EQ(other->printSettingsStore().getCustomString(nullptr, "Key", &value), ps::kPMKeyNotFound);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(PanelFixture, DuplexModeReadAsANumber) {
  auto panel = makePanel();
  std::int32_t mode = 0;
  // The duplex mode is set through the settings API and read back under its full key as the
  // integer 4.
  ps::PMSetDuplex(settings.get(), ps::kPMSimplexTumble);
  ASSERT_EQ(
      panel->printSettingsStore().getSInt32(nullptr, "com.apple.print.PrintSettings.PMDuplexing", &mode),
      ps::noErr);
  EXPECT_EQ(mode, 4);
  ps::PMPrintSettingsSetValue(settings.get(), "text", Value("3"));
  // A stored text value is not converted, even when it holds digits; the read fails with paramErr.
  EXPECT_EQ(panel->printSettingsStore().getSInt32(nullptr, "text", &mode), ps::paramErr);
  // A null out-pointer is tolerated for a key that exists.
  EXPECT_EQ(
      panel->printSettingsStore().getSInt32(nullptr, "com.apple.print.PrintSettings.PMDuplexing", nullptr),
      ps::noErr);
}

TEST_F(PanelFixture, SupportedKeysComeFromInfoPlist) {
  const std::string productInfo = KZ_SOURCE_DIR "/product/plugin/Info.plist";
  // Copies the product's own Info.plist into a fresh bundle, so the panel's keys can be compared
  // with the file's list.
  writeFile(tmp / "Product.plugin/Contents/Info.plist", entry_tests::readText(productInfo));
  bundle = platform::Bundle::bundleWithPath(tmp / "Product.plugin");
  ASSERT_TRUE(bundle);
  auto info = platform::PropertyList::readFile(productInfo);
  ASSERT_TRUE(info && info->isDictionary());
  const Value* expected = info->find("PMPPDKeysSupported");
  ASSERT_TRUE(expected && expected->isArray() && !expected->asArray().empty());

  auto keys = makePanel()->supportedPPDOptionKeys();
  ASSERT_TRUE(keys);
  // The panel's list must equal the file's PMPPDKeysSupported array in both content and order.
  EXPECT_EQ(*keys, expected->asArray());
}

class PanelWithoutSupportedKeys : public PanelFixture {
 protected:
  void SetUp() override {
    // This has to be set before the fixture's SetUp writes Info.plist, because that is where the
    // key gets left out.
    withSupportedKeys = false;
    PanelFixture::SetUp();
  }
};

TEST_F(PanelWithoutSupportedKeys, SupportedKeysAreNone) {
  // Without the key the panel reports no list at all, not an empty one.
  EXPECT_EQ(makePanel()->supportedPPDOptionKeys(), std::nullopt);
}

TEST_F(PanelFixture, ChoicesChangedElsewhereOnlyForHeldKeysAndListedChoices) {
  givePanes(Dictionary{{"StapleMode", Value("None")}});
  auto panel = makePanel();
  panel->PPDOptionKeyValueDidChange("Fold", "Bifold");              // not held
  panel->PPDOptionKeyValueDidChange("StapleMode", "NoSuchStaple");  // not a choice
  // An empty choice is ignored as well.
  panel->PPDOptionKeyValueDidChange("StapleMode", "");
  // None of the three calls changed the held options.
  EXPECT_EQ(*panel->printOption(), (Dictionary{{"StapleMode", Value("None")}}));
  // A listed choice for a held key replaces the held value.
  panel->PPDOptionKeyValueDidChange("StapleMode", "LeftEdge");
  EXPECT_EQ(panel->printOption()->at("StapleMode"), Value("LeftEdge"));
}

TEST_F(PanelFixture, SummaryShowsOnlyTranslatedPpdChoices) {
  // NotInPpd is not a PPD option and NoSuchFold is not a choice of Fold, so neither appears in the
  // summary.
  givePanes(Dictionary{
      {"StapleMode", Value("TopLeftCorner")}, {"NotInPpd", Value("x")}, {"Fold", Value("NoSuchFold")}});
  auto panel = makePanel();
  auto summary = panel->summaryInfo();
  ASSERT_TRUE(summary);
  // The save before the summary passes the options through their canonical
  // form, which sets the imposition's fitting, a choice of the PPD.
  EXPECT_EQ(*summary, (Dictionary{{"Staple", Value("1 Staple, Top Left")}, {"Fit to Sheet", Value("Off")}}));
  // Asking for the summary also initializes the panel's UI.
  EXPECT_TRUE(panel->isIntializedUi());
}

TEST_F(PanelFixture, ShowAndHideTrackTheVisibleFlagAndNotifications) {
  auto panel = makePanel();
  auto& center = platform::NotificationCenter::defaultCenter();
  std::size_t before = center.observationCount();
  panel->willShow();
  EXPECT_TRUE(panel->isMyPluginPDE());
  // Showing the panel adds seven notification observations and loads the network data into the
  // pane manager.
  EXPECT_EQ(center.observationCount(), before + 7);
  EXPECT_TRUE(panel->panePlugInMgr()->isInitializedNetworkData());
  // shouldHide answers true and clears the visible flag.
  EXPECT_TRUE(panel->shouldHide());
  EXPECT_FALSE(panel->isMyPluginPDE());
  panel.reset();
  // Destroying the panel removes every observation it added.
  EXPECT_EQ(center.observationCount(), before);
}

TEST_F(PanelFixture, TheManagerIsSharedWhileAPanelHoldsIt) {
  auto first = makePanel();
  auto second = makePanel();
  EXPECT_EQ(first->panePlugInMgr(), second->panePlugInMgr());
  // Held weakly, so the test can see when the manager is destroyed without keeping it alive
  // itself.
  auto manager = std::weak_ptr<PanePlugInMgr>(first->panePlugInMgr());
  // The manager reads lists through the panel that registered last; when that
  // panel goes, it must not keep reading through it.
  EXPECT_EQ(manager.lock()->listReaderOwner(), second.get());
  second.reset();
  // When the registering panel goes, the manager drops the reader instead of falling back to the
  // first panel, and list reads return nothing.
  EXPECT_EQ(manager.lock()->listReaderOwner(), nullptr);
  EXPECT_EQ(manager.lock()->getStackerInfoList(), std::nullopt);
  first.reset();
  // Releasing the last panel destroys the manager.
  EXPECT_TRUE(manager.expired());
}

TEST_F(PanelFixture, APanelThatGoesLeavesTheListReaderOfTheLaterPanel) {
  auto first = makePanel();
  auto second = makePanel();
  auto manager = second->panePlugInMgr();
  first.reset();
  // Destroying an earlier panel leaves the later panel's reader in place, and lists can still be
  // read.
  EXPECT_EQ(manager->listReaderOwner(), second.get());
  EXPECT_TRUE(manager->getStackerInfoList());
}

TEST_F(PanelFixture, PanelViewComesFromTheLayoutResource) {
  {
    auto panel = makePanel();
    platform::LogCapture log;
    // The fixture bundle has no PDE_UI_ByCocoa.layout yet, so the view is null and a log line is
    // written.
    EXPECT_EQ(panel->panelView(), nullptr);
    EXPECT_TRUE(log.contains("### ## Couldn't load view from nib"));
  }
  // Copying the product's layout into the bundle gives a fresh panel a view to load.
  writeFile(bundlePath + "/Contents/Resources/PDE_UI_ByCocoa.layout",
            entry_tests::readText(KZ_SOURCE_DIR "/product/plugin/Resources/PDE_UI_ByCocoa.layout"));
  auto panel = makePanel();
  platform::LogCapture log;
  auto view = panel->panelView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(panel->panelView(), view);  // loaded once
  // A successful load writes no log lines.
  EXPECT_TRUE(log.lines().empty());
}

namespace {
// A print dialog whose settings cannot be reached: every access throws once
// `reachable` accesses have been answered.
class FailingCallback : public ps::PrintDialogCallback {
 public:
  using ps::PrintDialogCallback::PrintDialogCallback;
  // The counter is post-decremented: with reachable at 2 the first two accesses succeed and the
  // third throws, and at 0 the very first access throws.
  std::shared_ptr<ps::PrintSettings> printSettings() const override {
    if (failing && reachable-- <= 0) platform::raise("SettingsException", "settings are gone");
    return ps::PrintDialogCallback::printSettings();
  }
  // Off while the panel is constructed, so only calls made after construction can fail.
  bool failing = false;
  mutable int reachable = 0;
};
}  // namespace

TEST_F(PanelFixture, AnExceptionFailsTheSaveButOnlyIsLoggedInRestore) {
  auto failing = std::make_shared<FailingCallback>(settings, nullptr, ppd.get());
  KvmoPDEByCocoa panel(failing, bundle);
  // Switched on after construction with reachable left at 0, so the save's first settings access
  // throws.
  failing->failing = true;
  platform::LogCapture log;
  ps::PanelError error;
  EXPECT_FALSE(panel.saveValuesAndReturnError(&error));
  // The caught exception is reported as kPMInternalError in the panel-kind domain.
  EXPECT_EQ(error.code, ps::kPMInternalError);
  EXPECT_EQ(error.domain, kPanelKind);
  // Restore swallows the same exception and still reports success; both methods log it.
  EXPECT_TRUE(panel.restoreValuesAndReturnError(nullptr));
  EXPECT_EQ(
      log.lines(),
      (std::vector<std::string>{
          "### ## exception caught in saveValuesAndReturnError SettingsException: settings are gone",
          "### ## exception caught in restoreValuesAndReturnError SettingsException: settings are gone"}));
}

TEST_F(PanelFixture, SettingsHalfWrittenWhenAnExceptionStrikesFailTheSave) {
  auto failing = std::make_shared<FailingCallback>(settings, nullptr, ppd.get());
  givePanes(Dictionary{{"StapleMode", Value("TopLeftCorner")}, {"Comment", Value("x")}});
  KvmoPDEByCocoa panel(failing, bundle);
  failing->failing = true;
  failing->reachable = 2;  // the job-name entries, not the profile path
  platform::LogCapture log;
  EXPECT_FALSE(panel.saveValuesAndReturnError(nullptr));
  // Entries written before the failure stay in the settings, while the pane options that would
  // follow never arrive.
  EXPECT_NE(custom("JobName"), nullptr);
  EXPECT_EQ(custom("Comment"), nullptr);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"### ## exception caught in saveValuesAndReturnError "
                                                  "SettingsException: settings are gone"});
}
