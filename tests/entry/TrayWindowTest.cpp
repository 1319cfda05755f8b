// The automatic and bypass tray-selection windows: which option controls a
// description file binds, the narrowed window, moving values between a
// PrintOption and the controls, the modal session with its close button, and
// the server's custom paper types in the paper-type pop-ups.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "entry/PdeAutomaticPaperTraySelection.h"
#include "panes/PanePlugInMgr.h"
#include "platform/Bundle.h"
#include "platform/LanguagePreferences.h"
#include "platform/NotificationCenter.h"
#include "platform/PropertyList.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScriptedInteraction.h"
#include "rvsl/RVSLUI.h"
#include "support/TempFolder.h"
#include "support/ViewOverlaps.h"
#include "util/BundleFunctions.h"

namespace {

using ComTavRinKZ2M4_Plugin::kPaperTypeBypassKey;
using ComTavRinKZ2M4_Plugin::PanePlugInMgr;
using ComTavRinKZ2M4_Plugin::PdeAutomaticPaperTraySelection;
using ComTavRinKZ2M4_Plugin::RVSLUI;
using platform::Array;
using platform::Dictionary;
using platform::Value;
using Tray = PdeAutomaticPaperTraySelection;

// KZ_SOURCE_DIR is a compile-time definition for the source tree; the product's real layout and
// string tables are read from here and copied into each test bundle.
const std::string kResources = KZ_SOURCE_DIR "/product/plugin/Resources";
// Describing any one of these keys widens the automatic window to its full size, as the narrowing
// test expects.
const std::vector<std::string> kMediaProperties = {"MediaTypeCoatingMaterial", "MediaTypeDrilled",
                                                   "MediaTypeGlossFine", "MediaTypePreprinted"};

// Builds a PopupButton description whose label and choice texts equal their keys, with the first
// value as the default; values must not be empty because front() is taken.
Value popup(const std::string& key, const std::vector<std::string>& values) {
  Array choices;
  for (const auto& v : values) choices.push_back(Value(Dictionary{{"choice", Value(v)}, {"text", Value(v)}}));
  return Value(Dictionary{{"mainKeyword", Value(key)},
                          {"control_type", Value("PopupButton")},
                          {"text", Value(key)},
                          {"choices", Value(choices)},
                          {"default", Value(values.front())}});
}

// A text-field description whose label is its key, with a max_digit of 64.
Value text(const std::string& key) {
  return Value(Dictionary{{"mainKeyword", Value(key)},
                          {"control_type", Value("TextField_text")},
                          {"text", Value(key)},
                          {"max_digit", Value(64)}});
}

// Every key either window can bind, the automatic window's choices first.
Dictionary automaticDescriptions() {
  return {{"PaperTypeD", popup("PaperTypeD", {"A", "B"})},
          {"PaperTypeCustomName", text("PaperTypeCustomName")},
          {"MediaTypeSequence", text("MediaTypeSequence")},
          {"PaperColor", popup("PaperColor", {"White", "Blue", "StockCustom"})},
          {"PaperColorCustomName", text("PaperColorCustomName")},
          {"MediaTypeWeight", popup("MediaTypeWeight", {"Auto", "Heavy"})},
          {kPaperTypeBypassKey, popup(kPaperTypeBypassKey, {"A", "B"})},
          {"MediaTypeSequenceBypass", text("MediaTypeSequenceBypass")},
          {"PaperColorBypass", popup("PaperColorBypass", {"White", "Blue"})},
          {"MediaTypeWeightBypass", popup("MediaTypeWeightBypass", {"Auto", "Weight3"})}};
}

// Adds the tabbed paper type, the weight value field and the four media properties. In the
// automatic window the tabbed type then takes the place of PaperTypeD, and the weight value takes
// the place of MediaTypeWeight.
Dictionary withTabbedAndProperties() {
  Dictionary d = automaticDescriptions();
  d["PaperType_MediaTypeTabbed"] = popup("PaperType_MediaTypeTabbed", {"T1", "T2"});
  d["MediaTypeWeightValue"] = text("MediaTypeWeightValue");
  for (const auto& key : kMediaProperties) d[key] = popup(key, {"False", "True"});
  return d;
}

std::set<std::string> listedKeys(const Tray& tray) {
  std::set<std::string> keys;
  // Only the keys are kept, so a comparison with an expected set ignores the order of the list.
  for (const auto& [key, control] : tray.getListRVSLUI()) keys.insert(key);
  return keys;
}

// The option-control placeholders of the window that are not hidden.
int visiblePlaceholders(const Tray& tray) {
  int count = 0;
  for (const auto& view : tray.window()->contentView()->subviews())
    if (dynamic_cast<RVSLUI*>(view.get()) && !view->platform::ui::View::isHidden()) ++count;
  return count;
}

class TrayWindowTest : public ::testing::Test {
 protected:
  // English is preferred so the titles expected below come from the en.lproj tables.
  void SetUp() override { platform::LanguagePreferences::setPreferredLanguages({"en"}); }
  void TearDown() override {
    // Trays are released while their manager still exists. Then the list reader registered under
    // this fixture is removed, and the global principal bundle and language list are reset so the
    // next test does not inherit them.
    trays.clear();
    if (manager) manager->clearListReader(this);
    manager.reset();
    ComTavRinKZ2M4_Plugin::SetNSBundleForPrincipalBundle(nullptr);
    platform::LanguagePreferences::setPreferredLanguages({});
  }

  // A plug-in bundle whose "TNPOD" file holds the descriptions, with the
  // product's layout and string tables, and the manager made for it.
  void useDescriptions(const Dictionary& descriptions) {
    // Each call makes a new numbered bundle folder, because copy_file with default options fails
    // when the target file already exists.
    const std::string path = tmp / ("KZPrintPanel" + std::to_string(++bundles) + ".plugin");
    // The TNPOD entry names the "Trays" resource, which is where the descriptions passed in are
    // written.
    writePlist(path + "/Contents/Info.plist",
               Value(Dictionary{{"CFBundleName", Value("KZPrintPanel")},
                                {"CFBundleIdentifier", Value("com.tavrin.kz2.psdriver.m4_plugin")},
                                {"TNPOD", Value("Trays")}}));
    writePlist(path + "/Contents/Resources/Trays.plist", Value(descriptions));
    for (const std::string file :
         {"AutomaticPaperTraySelection.layout", "en.lproj/Localizable.strings",
          "ja.lproj/Localizable.strings", "en.lproj/UI.strings", "ja.lproj/UI.strings"}) {
      // create_directories makes the Resources and lproj folders before each copy; it does nothing
      // if they already exist.
      std::filesystem::create_directories(
          std::filesystem::path(path + "/Contents/Resources/" + file).parent_path());
      std::filesystem::copy_file(kResources + "/" + file, path + "/Contents/Resources/" + file);
    }
    bundle = platform::Bundle::bundleWithPath(path);
    ASSERT_TRUE(bundle);
    // Made the principal bundle so that plug-in code looking up layout and strings finds this test
    // bundle.
    ComTavRinKZ2M4_Plugin::SetNSBundleForPrincipalBundle(bundle);
    // Trays of an earlier bundle are dropped and a new manager is made, so controls from a
    // previous description set are not registered with the new one.
    trays.clear();
    manager = std::make_shared<PanePlugInMgr>();
  }

  Tray& make(bool bypass) {
    // The returned reference points at the tray object, not at the vector slot, so it stays valid
    // while later make calls grow the vector.
    trays.push_back(Tray::makeRegistered(bundle, bypass, *manager));
    return *trays.back();
  }

  // A control outside the windows, as a pane would register one.
  std::shared_ptr<RVSLUI> registerControl(const Value& description) {
    // Set up the same way as a window control: description first, then updateControl, then
    // registration with the manager. It is kept in extras so it lives until the fixture ends.
    auto control = std::make_shared<RVSLUI>(platform::ui::Rect(0, 0, 300, 28));
    control->setControlDictionary(description.asDictionary(), bundle);
    control->updateControl();
    manager->setRvslUiToRvslMgr(control);
    extras.push_back(control);
    return control;
  }

  static std::string valueOf(const Tray& tray, const std::string& key) {
    auto control = tray.control(key);
    // "(none)" means a listed control with no value and "(not listed)" means no control, so an
    // expectation can tell the two apart.
    return control ? control->getStringValue().value_or("(none)") : "(not listed)";
  }

  TempFolder tmp;
  // Counts bundles made in this test, giving each bundle folder a different name.
  int bundles = 0;
  std::shared_ptr<platform::Bundle> bundle;
  std::shared_ptr<PanePlugInMgr> manager;
  std::vector<std::shared_ptr<Tray>> trays;
  std::vector<std::shared_ptr<RVSLUI>> extras;
};

TEST_F(TrayWindowTest, BindsTheControlsItsDescriptionsNameAndHidesTheOthers) {
  // These four keys are listed even when no description names them.
  const std::set<std::string> always = {"PaperTypeD", "MediaTypeSequence", "PaperColor", "MediaTypeWeight"};
  struct Case {
    const char* name;
    Dictionary descriptions;
    bool bypass;
    std::set<std::string> listed;
  };
  const std::vector<Case> cases = {
      {"joined paper type",
       automaticDescriptions(),
       false,
       {"PaperTypeD", "PaperTypeCustomName", "MediaTypeSequence", "PaperColor", "PaperColorCustomName",
        "MediaTypeWeight"}},
      {"tabbed paper type, weight value, media properties",
       withTabbedAndProperties(),
       false,
       {"PaperType_MediaTypeTabbed", "PaperTypeCustomName", "MediaTypeSequence", "PaperColor",
        "PaperColorCustomName", "MediaTypeWeightValue", "MediaTypeCoatingMaterial", "MediaTypeDrilled",
        "MediaTypeGlossFine", "MediaTypePreprinted"}},
      {"nothing described", {}, false, always},
      {"bypass",
       withTabbedAndProperties(),
       true,
       {kPaperTypeBypassKey, "MediaTypeSequenceBypass", "PaperColorBypass", "MediaTypeWeightBypass"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    useDescriptions(c.descriptions);
    Tray& tray = make(c.bypass);
    ASSERT_TRUE(tray.window());
    EXPECT_EQ(listedKeys(tray), c.listed);
    // Every listed key has exactly one visible placeholder, so unlisted placeholders must be
    // hidden.
    EXPECT_EQ(visiblePlaceholders(tray), static_cast<int>(c.listed.size()));
    for (const auto& [key, control] : tray.getListRVSLUI()) {
      EXPECT_TRUE(control->toolTip().empty()) << key;
      // A described control edits its own key and is what the engine holds for it.
      if (!platform::dictFind(c.descriptions, key)) continue;
      EXPECT_EQ(control->mainKeyword().value_or(""), key);
      // Equal values show that the engine's entry for the key is this window control.
      EXPECT_EQ(manager->getStringValueFromKey(key), control->getStringValue()) << key;
    }
    if (!c.bypass && c.listed.count("PaperType_MediaTypeTabbed")) {
      // When the tabbed type replaces the joined one, PaperTypeD is not registered with the engine
      // at all.
      EXPECT_FALSE(manager->getStringValueFromKey("PaperTypeD"));
    }
  }
}

TEST_F(TrayWindowTest, NarrowsTheAutomaticWindowWithoutMediaPropertiesAndTheBypassWindowAlways) {
  struct Case {
    std::string property;  // the one media property described ("" for none)
    bool bypass;
    double windowWidth, separatorWidth;
  };
  // Narrowed sizes: the window is 720 / 2 + 32 = 392 wide and the separator is 688 / 2 + 16 = 360.
  std::vector<Case> cases = {{"", false, 720 / 2 + 32, 688 / 2 + 16}};
  // Any single media property keeps the full widths.
  for (const auto& key : kMediaProperties) cases.push_back({key, false, 720, 688});
  // The bypass window is narrowed even when a media property is described.
  cases.push_back({"MediaTypeDrilled", true, 720 / 2 + 32, 688 / 2 + 16});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.property + (c.bypass ? " bypass" : ""));
    Dictionary descriptions = automaticDescriptions();
    if (!c.property.empty()) descriptions[c.property] = popup(c.property, {"False", "True"});
    useDescriptions(descriptions);
    Tray& tray = make(c.bypass);
    EXPECT_EQ(tray.window()->frame().size.width, c.windowWidth);
    EXPECT_EQ(tray.separator()->frame().size.width, c.separatorWidth);
    // The height and origins stay.
    EXPECT_EQ(tray.window()->frame().size.height, 390);
    EXPECT_EQ(tray.separator()->frame().origin.x, 16);
  }
}

TEST_F(TrayWindowTest, NoVisibleControlCoversAnother) {
  auto product = platform::PropertyList::readFile(kResources + "/MainPanel.plist");
  ASSERT_TRUE(product && product->isDictionary());
  const std::pair<const char*, Dictionary> sets[] = {{"the product's descriptions", product->asDictionary()},
                                                     {"every key described", withTabbedAndProperties()}};
  for (const auto& [name, descriptions] : sets) {
    useDescriptions(descriptions);
    for (bool bypass : {false, true}) {
      SCOPED_TRACE(std::string(name) + (bypass ? ", bypass" : ", automatic"));
      Tray& tray = make(bypass);
      // overlappingControls names each pair of visible controls whose frames overlap; an empty
      // result means no overlap in either window.
      EXPECT_EQ(test_support::overlappingControls(*tray.window()->contentView()), std::vector<std::string>{});
    }
  }
}

TEST_F(TrayWindowTest, TitlesComeFromThePlugInStrings) {
  useDescriptions(automaticDescriptions());
  Tray& automatic = make(false);
  Tray& bypass = make(true);
  // Both titles and the Close button label come from the bundle's en.lproj Localizable.strings.
  EXPECT_EQ(automatic.window()->title(), "Automatic Tray Selection");
  EXPECT_EQ(bypass.window()->title(), "Bypass Tray Paper");
  EXPECT_EQ(automatic.closeButton()->title(), "Close");
  EXPECT_EQ(bypass.closeButton()->title(), "Close");
}

TEST_F(TrayWindowTest, TextEntriesHoldTheListedFieldsOnly) {
  useDescriptions(automaticDescriptions());
  Tray& automatic = make(false);
  Tray& bypass = make(true);
  automatic.control("MediaTypeSequence")->setStringValue("4");
  bypass.control("MediaTypeSequenceBypass")->setStringValue("2");
  // Only text fields listed in the window appear, each holding its current text and "" when unset;
  // pop-up keys are left out.
  EXPECT_EQ(automatic.getTextFieldStringDictionary(), (Dictionary{{"PaperTypeCustomName", Value("")},
                                                                  {"MediaTypeSequence", Value("4")},
                                                                  {"PaperColorCustomName", Value("")}}));
  EXPECT_EQ(bypass.getTextFieldStringDictionary(), (Dictionary{{"MediaTypeSequenceBypass", Value("2")}}));

  useDescriptions(withTabbedAndProperties());
  Tray& full = make(false);
  full.control("MediaTypeWeightValue")->setStringValue("120");
  EXPECT_EQ(full.getTextFieldStringDictionary().at("MediaTypeWeightValue"), Value("120"));

  useDescriptions({});
  // With no descriptions, the only text field listed is the always-present MediaTypeSequence.
  EXPECT_EQ(make(false).getTextFieldStringDictionary(), (Dictionary{{"MediaTypeSequence", Value("")}}));
}

TEST_F(TrayWindowTest, RestoringTheAutomaticWindowPicksEachKeysSource) {
  struct Case {
    const char* name;
    bool tabbed;
    Dictionary restored;
    std::vector<std::pair<std::string, std::string>> expected;  // key -> value afterwards
  };
  const std::vector<Case> cases = {
      {"tabbed paper type wins",
       true,
       {{"PaperType_MediaTypeTabbed", Value("T2")}, {"PaperTypeD", Value("B")}},
       {{"PaperType_MediaTypeTabbed", "T2"}}},
      {"a joined window ignores PaperTypeD beside a tabbed value",
       false,
       {{"PaperType_MediaTypeTabbed", Value("T2")}, {"PaperTypeD", Value("B")}},
       {{"PaperTypeD", "A"}}},
      {"joined paper type", false, {{"PaperTypeD", Value("B")}}, {{"PaperTypeD", "B"}}},
      {"empty custom number: the name",
       false,
       {{"PaperTypeCustomNumber", Value("")}, {"PaperTypeCustomName", Value("Gloss")}},
       {{"PaperTypeCustomName", "Gloss"}, {"PaperTypeCustomNumber", "0"}}},
      {"custom number",
       false,
       {{"PaperTypeCustomNumber", Value("7")}, {"PaperTypeCustomName", Value("Gloss")}},
       {{"PaperTypeCustomName", ""}, {"PaperTypeCustomNumber", "7"}}},
      {"sequence, colour and its name",
       false,
       {{"MediaTypeSequence", Value(3)},
        {"PaperColor", Value("StockCustom")},
        {"PaperColorCustomName", Value("Ivory")}},
       {{"MediaTypeSequence", "3"}, {"PaperColor", "StockCustom"}, {"PaperColorCustomName", "Ivory"}}},
      {"empty weight value: the weight",
       false,
       {{"MediaTypeWeightValue", Value("")}, {"MediaTypeWeight", Value("Heavy")}},
       {{"MediaTypeWeight", "Heavy"}}},
      {"weight value",
       true,
       {{"MediaTypeWeightValue", Value("120")}, {"MediaTypeWeight", Value("Heavy")}},
       {{"MediaTypeWeightValue", "120"}}},
      {"media properties only when non-empty",
       true,
       {{"MediaTypeDrilled", Value("")}, {"MediaTypeGlossFine", Value(true)}},
       {{"MediaTypeDrilled", "False"}, {"MediaTypeGlossFine", "True"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    useDescriptions(c.tabbed ? withTabbedAndProperties() : automaticDescriptions());
    Tray& tray = make(false);
    // PaperTypeCustomNumber belongs to neither window, so it is registered as an outside control,
    // as a pane would register it, and starts at "0".
    auto number = registerControl(text("PaperTypeCustomNumber"));
    number->setStringValue("0");
    // Only the expected keys are checked afterwards. A tabbed window ignores PaperTypeD; a joined
    // window ignores PaperTypeD when a tabbed value is also present, and so keeps its default "A".
    // An empty custom number restores the name, while a number clears the name. An empty weight
    // value restores the weight. An empty media property is skipped, leaving its default "False".
    Tray::_restoreValuesToAutomaticPane(*manager, c.restored);
    for (const auto& [key, value] : c.expected) {
      EXPECT_EQ(key == "PaperTypeCustomNumber" ? number->getStringValue().value_or("") : valueOf(tray, key),
                value)
          << key;
      if (auto control = tray.control(key)) {
        // No restored control may be left flagged by getUnsportValue.
        EXPECT_FALSE(control->getUnsportValue()) << key;
      }
    }
  }
}

TEST_F(TrayWindowTest, RestoringLeavesTheColourNameAloneWhenTheDictionaryLacksIt) {
  useDescriptions(automaticDescriptions());
  Tray& tray = make(false);
  tray.control("PaperColorCustomName")->setStringValue("Ivory");
  tray.control("MediaTypeSequence")->setStringValue("5");
  // Restoring an empty dictionary leaves every control's current value in place.
  Tray::_restoreValuesToAutomaticPane(*manager, {});
  EXPECT_EQ(valueOf(tray, "PaperColorCustomName"), "Ivory");
  EXPECT_EQ(valueOf(tray, "MediaTypeSequence"), "5");
}

TEST_F(TrayWindowTest, GatheringTheAutomaticWindow) {
  useDescriptions(automaticDescriptions());
  Tray& tray = make(false);
  Tray::_restoreValuesToAutomaticPane(*manager, {{"PaperTypeD", Value("B")},
                                                 {"MediaTypeSequence", Value("3")},
                                                 {"PaperColor", Value("StockCustom")},
                                                 {"PaperColorCustomName", Value("Ivory")}});
  // An empty custom paper name leaves the key out, also when it was there.
  Dictionary gathered{{"PaperTypeCustomName", Value("Stale")}, {"NumCopies", Value("2")}};
  Tray::_gatherValuesFromAutomaticPane(*manager, tray, gathered);
  EXPECT_EQ(gathered, (Dictionary{{"NumCopies", Value("2")},
                                  {"PaperTypeD", Value("B")},
                                  {"MediaTypeSequence", Value("3")},
                                  {"PaperColor", Value("StockCustom")},
                                  {"PaperColorCustomName", Value("Ivory")}}));

  tray.control("PaperTypeCustomName")->setStringValue("Gloss");
  // Once the name field has text, the key is gathered again.
  Tray::_gatherValuesFromAutomaticPane(*manager, tray, gathered);
  EXPECT_EQ(gathered.at("PaperTypeCustomName"), Value("Gloss"));

  // With the tabbed control only its key is gathered.
  useDescriptions(withTabbedAndProperties());
  Tray& tabbed = make(false);
  Tray::_restoreValuesToAutomaticPane(*manager, {{"PaperType_MediaTypeTabbed", Value("T2")}});
  Dictionary fromTabbed;
  Tray::_gatherValuesFromAutomaticPane(*manager, tabbed, fromTabbed);
  EXPECT_EQ(fromTabbed.at("PaperType_MediaTypeTabbed"), Value("T2"));
  EXPECT_FALSE(fromTabbed.count("PaperTypeD"));
}

TEST_F(TrayWindowTest, BypassWindowRestoresAndGathersItsFourKeys) {
  useDescriptions(automaticDescriptions());
  // The automatic tray is made too, so both windows' controls are registered with the one manager
  // while only the bypass keys are restored and gathered.
  make(false);
  Tray& bypass = make(true);
  const Dictionary restored{{kPaperTypeBypassKey, Value("B")},
                            {"MediaTypeSequenceBypass", Value("2")},
                            {"PaperColorBypass", Value("Blue")},
                            {"MediaTypeWeightBypass", Value("Weight3")}};
  Tray::_restoreValuesToBypassPane(*manager, restored);
  for (const auto& [key, value] : restored) EXPECT_EQ(valueOf(bypass, key), value.asString()) << key;
  Dictionary gathered;
  Tray::_gatherValuesFromBypassPane(*manager, bypass, gathered);
  EXPECT_EQ(gathered, restored);

  // The weight gathered is the bypass weight control's, as the user left it.
  auto weight = bypass.control("MediaTypeWeightBypass");
  // Selecting index 0 and firing the action as a click would makes the control change, so the
  // gather must read the control's current choice.
  weight->popupButton->selectItemAtIndex(0);
  weight->popupButtonAction(weight->popupButton.get());
  Tray::_gatherValuesFromBypassPane(*manager, bypass, gathered);
  EXPECT_EQ(gathered.at("MediaTypeWeightBypass"), Value("Auto"));
  EXPECT_EQ(gathered.at("PaperColorBypass"), Value("Blue"));
}

TEST_F(TrayWindowTest, OpeningFollowsThePaperTypeAndEnablesTheColourNameForStockCustom) {
  for (const std::string color : {"White", "StockCustom", "Blue"}) {
    SCOPED_TRACE(color);
    useDescriptions(automaticDescriptions());
    Tray& tray = make(false);
    Tray::_restoreValuesToAutomaticPane(*manager, {{"PaperColor", Value(color)}, {"PaperTypeD", Value("B")}});
    auto customName = tray.control("PaperColorCustomName");
    // The enabled state is set opposite to the expected one, so only the opening itself can
    // produce the state checked below.
    customName->setEnabled(color != "StockCustom");

    std::vector<Dictionary> paperTypeChanges;
    auto& center = platform::NotificationCenter::defaultCenter();
    // Collects the userInfo of every notification named "PaperTypeD" posted during the showing.
    auto token =
        center.addObserver(this, std::string("PaperTypeD"), nullptr,
                           [&](const platform::Notification& n) { paperTypeChanges.push_back(n.userInfo); });
    platform::ui::ActionTarget panel;
    int ended = 0;
    bool visibleWhenEnded = true;
    // The end callback records how many times it ran and whether the window was still visible at
    // that moment.
    panel.addAction(ComTavRinKZ2M4_Plugin::kTrayWindowDidEndSelector, [&](platform::ui::View*) {
      ++ended;
      visibleWhenEnded = tray.window()->isVisible();
    });
    bool enabledWhileShown = false;
    platform::ui::ScriptedInteraction user;
    // Runs when the modal window appears: it records the colour-name field's state, then presses
    // Close.
    user.onModalWindow([&](platform::ui::Window& window) {
      enabledWhileShown = customName->isEnabled();
      EXPECT_TRUE(platform::ui::ScriptedInteraction::pressButton(window, "Close"));
    });
    // Returns only after the scripted Close ends the modal session.
    const long code = tray.modalWindow(&panel, ComTavRinKZ2M4_Plugin::kTrayWindowDidEndSelector);
    center.removeObserver(token);

    EXPECT_EQ(enabledWhileShown, color == "StockCustom");
    ASSERT_EQ(paperTypeChanges.size(), 1u);
    // Exactly one notification carries the restored paper type "B" under the key "Paramater".
    EXPECT_EQ(paperTypeChanges[0], (Dictionary{{"Paramater", Value("B")}}));
    EXPECT_EQ(ended, 1);
    // The window is already hidden by the time the end callback runs.
    EXPECT_FALSE(visibleWhenEnded);
    EXPECT_EQ(code, platform::ui::kModalResponseStop);
    EXPECT_FALSE(tray.window()->isVisible());
    // No modal session is left open after closing.
    EXPECT_EQ(platform::ui::Application::shared().modalSessionDepth(), 0);
  }
}

TEST_F(TrayWindowTest, ClosingCommitsTheFieldBeingEdited) {
  useDescriptions(automaticDescriptions());
  Tray& tray = make(false);
  auto sequence = tray.control("MediaTypeSequence");
  platform::ui::ScriptedInteraction user;
  user.onModalWindow([&](platform::ui::Window& window) {
    // Typing leaves the field in editing, so Close has a pending edit to commit.
    ASSERT_TRUE(sequence->text->typeText("12"));
    ASSERT_TRUE(sequence->text->isEditing());
    EXPECT_TRUE(platform::ui::ScriptedInteraction::pressButton(window, "Close"));
  });
  // No target and an empty selector: the window is shown and closed without an end callback.
  tray.modalWindow(nullptr, "");
  EXPECT_FALSE(sequence->text->isEditing());
  Dictionary gathered;
  Tray::_gatherValuesFromAutomaticPane(*manager, tray, gathered);
  EXPECT_EQ(gathered.at("MediaTypeSequence"), Value("12"));
  // A field left in editing would keep showing the typed text over a restore.
  Tray::_restoreValuesToAutomaticPane(*manager, {{"MediaTypeSequence", Value("5")}});
  EXPECT_EQ(sequence->text->stringValue(), "5");
}

TEST_F(TrayWindowTest, TheServersCustomPapersJoinBothPaperTypesOncePerShowing) {
  useDescriptions(automaticDescriptions());
  Tray& automatic = make(false);
  Tray& bypass = make(true);
  // The reader answers only for "PrePostDevice". Each entry pairs the title shown in the pop-up
  // with the value stored for it.
  manager->setListReader(this, [](const std::string& name) -> std::optional<Value> {
    if (name != "PrePostDevice") return std::nullopt;
    return Value(Array{Value(Array{Value("1-Gloss"), Value("CustomPaper1")}),
                       Value(Array{Value("2-Matte"), Value("CustomPaper2")})});
  });
  // A favorite may name a custom paper before the list is there.
  Tray::_restoreValuesToAutomaticPane(*manager, {{"PaperTypeD", Value("CustomPaper2")}});
  Tray::_restoreValuesToBypassPane(*manager, {{kPaperTypeBypassKey, Value("B")}});
  // The list is applied twice, and the items must appear only once, not be appended again.
  for (int showing = 0; showing < 2; ++showing) {
    SCOPED_TRACE(showing);
    Tray::setPrePostDeviceList(*manager, &automatic, &bypass);
    for (Tray* tray : {&automatic, &bypass}) {
      auto paperType = tray->control(tray->bypassFlag() ? kPaperTypeBypassKey : "PaperTypeD");
      EXPECT_EQ(paperType->popupButton->itemTitles(),
                (std::vector<std::string>{"A", "B", "1-Gloss", "2-Matte"}));
    }
    // After the list arrives, the earlier value selects its item by title, while the engine still
    // holds the value rather than the title.
    EXPECT_EQ(automatic.control("PaperTypeD")->popupButton->titleOfSelectedItem(), "2-Matte");
    EXPECT_EQ(manager->getStringValueFromKey("PaperTypeD"), "CustomPaper2");
    EXPECT_EQ(manager->getStringValueFromKey(kPaperTypeBypassKey), "B");
  }

  // No list, or an empty one, changes nothing.
  manager->setListReader(this, [](const std::string&) -> std::optional<Value> { return Value(Array{}); });
  Tray::setPrePostDeviceList(*manager, &automatic, nullptr);
  EXPECT_EQ(automatic.control("PaperTypeD")->popupButton->numberOfItems(), 4);
}

TEST_F(TrayWindowTest, WithoutTheBypassSettingThereIsNoBypassWindowToOpen) {
  EXPECT_FALSE(Tray::_autoTraySettingToBypassExist({{"PagePrintOnCenter", Value(true)}}));
  // Only the presence of the key counts; a false value still reports that the bypass setting
  // exists.
  EXPECT_TRUE(Tray::_autoTraySettingToBypassExist({{"AutoTraySettingToBypass", Value(false)}}));

  useDescriptions(automaticDescriptions());
  Tray& automatic = make(false);
  platform::ui::Button bypassButton;
  // Tag 1 marks the bypass button; the other button keeps its default tag.
  bypassButton.setTag(1);
  platform::ui::Button automaticButton;
  platform::ui::ScriptedInteraction user;
  user.onModalWindow([](platform::ui::Window& window) {
    EXPECT_TRUE(platform::ui::ScriptedInteraction::pressButton(window, "Close"));
  });
  // Here the tagged button opens no window, while the untagged one opens the automatic window, as
  // the recorded modal titles show.
  Tray::clickedSelectPaperTraySelectionButton(&bypassButton, &automatic, nullptr, nullptr);
  EXPECT_TRUE(user.modalWindows().empty());
  Tray::clickedSelectPaperTraySelectionButton(&automaticButton, &automatic, nullptr, nullptr);
  ASSERT_EQ(user.modalWindows().size(), 1u);
  EXPECT_EQ(user.modalWindows()[0].title, "Automatic Tray Selection");
}

TEST_F(TrayWindowTest, TheProductDescribesBothWindowsInBothLanguages) {
  auto main = platform::PropertyList::readFile(kResources + "/MainPanel.plist");
  ASSERT_TRUE(main && main->isDictionary());
  // The product's own main panel description contains the bypass setting.
  EXPECT_TRUE(Tray::_autoTraySettingToBypassExist(main->asDictionary()));
  useDescriptions(main->asDictionary());
  Tray& automatic = make(false);
  Tray& bypass = make(true);
  EXPECT_EQ(listedKeys(automatic),
            (std::set<std::string>{"PaperTypeD", "PaperTypeCustomName", "MediaTypeSequence", "PaperColor",
                                   "PaperColorCustomName", "MediaTypeWeight"}));
  EXPECT_EQ(listedKeys(bypass), (std::set<std::string>{kPaperTypeBypassKey, "MediaTypeSequenceBypass",
                                                       "PaperColorBypass", "MediaTypeWeightBypass"}));
  // The product describes no media property, so the automatic window is narrowed to 392.
  EXPECT_EQ(automatic.window()->frame().size.width, 720 / 2 + 32);

  for (const std::string language : {"en", "ja"}) {
    SCOPED_TRACE(language);
    auto ui = platform::PropertyList::readFile(kResources + "/" + language + ".lproj/UI.strings");
    auto strings =
        platform::PropertyList::readFile(kResources + "/" + language + ".lproj/Localizable.strings");
    ASSERT_TRUE(ui && strings);
    // Both the English and the Japanese tables must hold the two window titles and the Close
    // label.
    for (const char* key : {"AutomaticWindowTitle", "BypassWindowTitle", "close"})
      EXPECT_TRUE(strings->asDictionary().count(key)) << key;
    for (const Tray* tray : {&automatic, &bypass})
      for (const auto& [key, control] : tray->getListRVSLUI()) {
        const Dictionary& description = control->controlDictionary();
        // Every listed control's label and its choice texts must be keys in UI.strings; the
        // dereference expects each description to have a "text" entry.
        std::vector<std::string> labels = {*platform::dictString(description, "text")};
        if (const Value* choices = platform::dictFind(description, "choices"))
          for (const Value& choice : choices->asArray())
            labels.push_back(*platform::dictString(choice.asDictionary(), "text"));
        for (const auto& label : labels) EXPECT_TRUE(ui->asDictionary().count(label)) << key << ": " << label;
      }
  }
}

}  // namespace
