// The sample printer's device and stacker lists against the main panel's
// finishing controls: the device list narrows each finishing pop-up without
// hiding it, the stackers give several output trays, and the plug-in's "UI"
// tables translate every tray title the updater can hand out.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "options/IOTOptionUpdater.h"
#include "platform/Bundle.h"
#include "platform/LanguagePreferences.h"
#include "platform/PropertyList.h"
#include "product/ProductFixtures.h"
#include "rvsl/RVSLUI.h"

namespace {

using ComTavRinKZ2M4_Plugin::RVSLPopupItem;
using ComTavRinKZ2M4_Plugin::RVSLUI;

// Path of the assembled plug-in bundle in the build tree; the macro is a string literal, so the
// two pieces join at compile time.
const std::string kPlugIn = KZ_BINARY_DIR "/KZPrintPanel.plugin";
// Resources come from the source tree, so the tests read the plists as they are checked in.
const std::string kPlugInResources = KZ_SOURCE_DIR "/product/plugin/Resources";

// Reads the named list from the fixture lists folder. A failed read is a nonfatal failure tagged
// with the name, and an empty Value is returned so the test can go on.
platform::Value readList(const std::string& name) {
  auto list = platform::PropertyList::readFile(product_tests::kListsFolder + "/" + name + ".plist");
  EXPECT_TRUE(list) << name;
  return list ? *list : platform::Value();
}

// A missing file, or one whose root is not a dictionary, fails nonfatally and yields an empty
// Dictionary, so later lookups find nothing instead of touching an absent value.
platform::Dictionary readDictionary(const std::string& path) {
  auto value = platform::PropertyList::readFile(path);
  EXPECT_TRUE(value && value->isDictionary()) << path;
  return value && value->isDictionary() ? value->asDictionary() : platform::Dictionary{};
}

// Each test gets a fresh plug-in bundle and main-panel dictionary, with English as the preferred
// language while it runs.
class SampleDeviceOptions : public ::testing::Test {
 protected:
  void SetUp() override {
    // English is preferred so that pop-up titles resolve to the English texts compared in the tray
    // test; TearDown clears the list again so other suites do not inherit it.
    platform::LanguagePreferences::setPreferredLanguages({"en"});
    plugIn = platform::Bundle::bundleWithPath(kPlugIn);
    // A fatal failure in SetUp stops gtest from running the test body.
    ASSERT_TRUE(plugIn) << kPlugIn;
    mainPanel = readDictionary(kPlugInResources + "/MainPanel.plist");
  }
  void TearDown() override { platform::LanguagePreferences::setPreferredLanguages({}); }

  // The main panel's control for the keyword, built with the plug-in bundle.
  std::shared_ptr<RVSLUI> control(const std::string& keyword) {
    const platform::Value* description = platform::dictFind(mainPanel, keyword);
    EXPECT_TRUE(description && description->isDictionary()) << keyword;
    // The control is created whether or not the description was found, so callers always get a
    // non-null pointer; only a found dictionary configures it.
    auto built = std::make_shared<RVSLUI>(platform::ui::Rect(0, 0, 400, 30));
    if (description && description->isDictionary()) {
      built->setControlDictionary(description->asDictionary(), plugIn);
      // Refreshes the control after the description and bundle are in place.
      built->updateControl();
    }
    return built;
  }

  std::shared_ptr<platform::Bundle> plugIn;
  platform::Dictionary mainPanel;
};

// For each finishing pop-up, the device dictionary must narrow its choices without hiding it and
// must leave its value at the default. Offset must come out enabled.
TEST_F(SampleDeviceOptions, TheDeviceListNarrowsEveryFinishingPopupAndKeepsOffset) {
  const std::optional<platform::Dictionary> devices =
      IOTOptionUpdater::convertArrayToDict(readList("DeviceList"));
  ASSERT_TRUE(devices);
  // Each case pairs a main-panel keyword with the function that fills its group and option key
  // lists.
  struct Case {
    const char* keyword;
    void (*table)(IOTOptionUpdater::KeyLists&, IOTOptionUpdater::KeyLists&);
  } cases[] = {
      {"StapleMode", IOTOptionUpdater::getStapleOptionsWithKeyDevices},
      {"Punch_PunchHoles", IOTOptionUpdater::getPunchOptionsWithKeyDevices},
      {"Fold", IOTOptionUpdater::getFoldOptionsWithKeyDevices},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keyword);
    auto popup = control(c.keyword);
    // Item count before narrowing, so that the narrowed count can be compared with it; 0 when
    // there is no pop-up button.
    const int offered = popup->popupButton ? popup->popupButton->numberOfItems() : 0;
    IOTOptionUpdater::KeyLists groups, options;
    c.table(groups, options);

    EXPECT_TRUE(IOTOptionUpdater::updatePopupButtonComponent(popup.get(), devices, groups, options));
    EXPECT_FALSE(popup->isHidden());
    ASSERT_TRUE(popup->getPopupButtonArray().has_value()) << "nothing narrowed";
    // Narrowing must remove at least one item but leave more than one, so the pop-up is still a
    // real choice.
    EXPECT_LT(popup->popupButton->numberOfItems(), offered);
    EXPECT_GT(popup->popupButton->numberOfItems(), 1);
    EXPECT_EQ(popup->getValue(), popup->getDefault());
  }
  EXPECT_TRUE(IOTOptionUpdater::isEnableWithDict(devices, {"offset"}));
}

TEST_F(SampleDeviceOptions, TheStackersGiveSeveralTraysTheOutputTrayTranslates) {
  std::vector<RVSLPopupItem> trays;
  // The stacker list must yield these tray values in exactly this order, starting with Auto.
  IOTOptionUpdater::getOutputTrayArray(trays, readList("StackerInfoList"));
  std::vector<std::string> values;
  for (const RVSLPopupItem& tray : trays) values.push_back(tray.value);
  EXPECT_EQ(values, (std::vector<std::string>{"Auto", "D3finishertoptray", "D3finishertray", "Stackertray",
                                              "Stackertray2", "Autochange"}));

  auto outputTray = control("OutputTray");
  // The English titles expected below follow from the language preference set in SetUp.
  IOTOptionUpdater::updateInputSlotRVSLUI(outputTray.get(), trays);
  EXPECT_EQ(outputTray->popupButton->itemTitles(),
            (std::vector<std::string>{"Auto Select", "Finisher Top Tray", "Finisher Tray", "Stacker Tray",
                                      "Stacker Tray 2", "Stacker Tray (Auto Change)"}));
  EXPECT_EQ(outputTray->getValue(), "Auto");
}

// A plain test with no fixture: no bundle and no language preference, only the two string tables
// read from the source tree.
TEST(SampleDeviceOptionTitles, EveryTrayTitleHasAnEnglishAndAJapaneseText) {
  std::vector<RVSLPopupItem> items;
  // Seven single-code rows; the first is wrapped in Value explicitly and the others convert
  // implicitly.
  IOTOptionUpdater::getOutputTrayArray(
      items, platform::Value(platform::Array{platform::Value(platform::Array{"3"}), platform::Array{"4"},
                                             platform::Array{"5"}, platform::Array{"6"}, platform::Array{"9"},
                                             platform::Array{"10"}, platform::Array{"16"}}));
  std::map<std::string, RVSLPopupItem> slots;
  // Both flags are true. Items are appended in the map's key order, after the tray items.
  IOTOptionUpdater::getInputSlotDict(slots, true, true);
  for (const auto& [code, item] : slots) items.push_back(item);
  // Total as the test expects it: nine items from the tray rows plus fourteen input slots.
  ASSERT_EQ(items.size(), 9u + 14u);

  const platform::Dictionary english = readDictionary(kPlugInResources + "/en.lproj/UI.strings");
  const platform::Dictionary japanese = readDictionary(kPlugInResources + "/ja.lproj/UI.strings");
  for (const RVSLPopupItem& item : items) {
    SCOPED_TRACE(item.title);
    // Each title is looked up as a key in both tables; the English text must differ from the key,
    // while the Japanese table maps the title to itself.
    const std::string* en = platform::dictString(english, item.title);
    const std::string* ja = platform::dictString(japanese, item.title);
    ASSERT_TRUE(en && ja);
    EXPECT_NE(*en, item.title);
    EXPECT_EQ(*ja, item.title);
  }
}

}  // namespace
