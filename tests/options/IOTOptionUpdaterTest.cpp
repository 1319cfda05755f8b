// The device option updater: the device dictionary and its capability
// groups, finishing pop-ups narrowed (or hidden) by the devices with the
// selection kept, and the output-tray and input-tray lists built from the
// server's stacker and feeder lists.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "options/IOTOptionUpdater.h"
#include "platform/Bundle.h"
#include "platform/LanguagePreferences.h"
#include "platform/Value.h"
#include "rvsl/RVSLUI.h"
#include "support/TempFolder.h"

namespace {

using ComTavRinKZ2M4_Plugin::RVSLPopupItem;
using ComTavRinKZ2M4_Plugin::RVSLUI;
using platform::Array;
using platform::Dictionary;
using platform::Value;
using Strings = std::vector<std::string>;

// A server list from its entries.
Value list(std::initializer_list<Strings> entries) {
  // Each entry becomes an inner array of strings. For example, {{"true", "offset"}} gives
  // [["true", "offset"]].
  Array array;
  for (const Strings& entry : entries) {
    Array items;
    for (const std::string& text : entry) items.push_back(Value(text));
    array.push_back(Value(items));
  }
  return Value(array);
}

// A stacker or feeder list in the builders' [value, key] form.
Value codes(const Strings& values, const char* key) {
  Array array;
  // For example, codes({"9"}, "Type") gives [["9", "Type"]].
  for (const std::string& value : values) array.push_back(Value(Array{Value(value), Value(key)}));
  return Value(array);
}

Strings valuesOf(const std::vector<RVSLPopupItem>& items) {
  Strings values;
  // Only the value (keyword) of each item is kept; titles are dropped.
  for (const RVSLPopupItem& item : items) values.push_back(item.value);
  return values;
}

Strings concat(std::initializer_list<Strings> parts) {
  Strings all;
  // Parts are appended in the order given, so the table order is preserved.
  for (const Strings& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

const Strings kStapleCorner = {"TopLeftCorner", "TopRightCorner", "BottomLeftCorner", "BottomRightCorner",
                               "MixSizeCorner"};
const Strings kStapleEdge = {"TopEdge", "BottomEdge", "LeftEdge", "RightEdge", "MixSizeEdge"};
const Strings kStapleSaddle = {"SaddleInside", "SaddleOutside", "Saddle"};
const Strings kStapleCenter = {"TopCenter", "BottomCenter", "LeftCenter", "RightCenter"};
const Strings kStapleEdge4 = {"TopEdge4", "BottomEdge4", "LeftEdge4", "RightEdge4"};
const Strings kHoles2 = {"LeftHoles2", "RightHoles2", "TopHoles2", "BottomHoles2", "MixSizeHoles2"};
const Strings kHoles3 = {"LeftHoles3", "RightHoles3", "TopHoles3", "BottomHoles3", "MixSizeHoles3"};
const Strings kHoles4 = {"LeftHoles4", "RightHoles4", "TopHoles4", "BottomHoles4", "MixSizeHoles4"};
const Strings kHolesMulti = {"LeftHolesMulti", "RightHolesMulti", "TopHolesMulti", "BottomHolesMulti"};
const Strings kBifold = {"BifoldInside", "BifoldOutside", "Bifold"};
// The empty keyword belongs to the Z-fold group as well.
const Strings kZfold = {"ZfoldRightBind", "ZfoldLeftBind", "MixSizeZfold", ""};
const Strings kTrifoldC = {"C_TrifoldInside", "C_TrifoldOutside"};
const Strings kTrifoldZ = {"Z_TrifoldInside", "Z_TrifoldOutside"};
const Strings kCreaseFolds = {"SaddleFold",         "CTriFold",          "ZTriFold",     "ZFoldRightBind",
                              "ZFoldLeftBind",      "DoubleGateFold",    "ParallelFold", "3LineAccordionFold",
                              "4LineAccordionFold", "5LineAccordionFold"};

using TableGetter = void (*)(IOTOptionUpdater::KeyLists&, IOTOptionUpdater::KeyLists&);

// One option table: a name for the trace output, the getter that fills the parallel device-group
// and option lists, and the keywords it must yield.
struct Table {
  const char* name;
  TableGetter get;
  Strings keyword;  // every option keyword of the table, in table order
};

// Tests refer to these entries by index: 0 staple, 1 punch, 2 fold, 3 crease.
const std::vector<Table> kTables = {
    {"staple", IOTOptionUpdater::getStapleOptionsWithKeyDevices,
     concat({kStapleCorner, kStapleEdge, kStapleSaddle, kStapleCenter, kStapleEdge4})},
    {"punch", IOTOptionUpdater::getPunchOptionsWithKeyDevices,
     concat({kHoles2, kHoles3, kHoles4, kHolesMulti})},
    {"fold", IOTOptionUpdater::getFoldOptionsWithKeyDevices, concat({kBifold, kZfold, kTrifoldC, kTrifoldZ})},
    {"crease", IOTOptionUpdater::getCreaseModeOptionsWithKeyDevices, concat({kCreaseFolds, {"Custom"}})},
};

// Fixture that builds a throwaway bundle with an English UI.strings table so pop-up titles can be
// looked up through the bundle.
class IOTOptionUpdaterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // English is made the preferred language so the en.lproj table is used.
    platform::LanguagePreferences::setPreferredLanguages({"en"});
    const std::string root = tmp / "Pane.bundle";
    writePlist(root + "/Contents/Info.plist",
               Value(Dictionary{{"CFBundleIdentifier", Value("jp.example.iot")}}));
    // Only two keys are translated. The last refresh test relies on one tray title being
    // translated while the others show as they are.
    writePlist(root + "/Contents/Resources/en.lproj/UI.strings",
               Value(Dictionary{{"スタッカートレイ", Value("Stacker Tray")}, {"None", Value("Off")}}));
    bundle = platform::Bundle::bundleWithPath(root);
  }
  void TearDown() override {
    // TearDown undoes both pieces of shared static state, the language list and the print option,
    // so nothing carries into the next test.
    platform::LanguagePreferences::setPreferredLanguages({});
    RVSLUI::setUpdateWithPrintOption(std::nullopt);
  }

  // A pop-up offering "None" and the values (labelled by themselves, the
  // empty one "Blank"), showing its default.
  std::shared_ptr<RVSLUI> popup(const std::string& keyword, const Strings& values,
                                const std::string& defaultValue = "None") {
    // "None" always comes first, so a pop-up built from n values has n + 1 items.
    Array choices;
    for (const std::string& value : concat({{"None"}, values}))
      choices.push_back(
          Value(Dictionary{{"choice", Value(value)}, {"text", Value(value.empty() ? "Blank" : value)}}));
    auto control = std::make_shared<RVSLUI>(platform::ui::Rect(0, 0, 300, 30));
    control->setControlDictionary(Dictionary{{"mainKeyword", Value(keyword)},
                                             {"control_type", Value("PopupButton")},
                                             {"text", Value(keyword)},
                                             {"default", Value(defaultValue)},
                                             {"choices", Value(choices)}},
                                  bundle);
    // Builds the menu from the dictionary so the pop-up has items before any updater call.
    control->updateControl();
    return control;
  }

  // These are the titles the menu shows, as opposed to the values behind them.
  static Strings menuTitles(const RVSLUI& control) { return control.popupButton->itemTitles(); }

  TempFolder tmp;
  std::shared_ptr<platform::Bundle> bundle;
};

TEST(IOTOptionUpdaterDevices, ConvertArrayToDictKeepsWellFormedPairsAndTheLaterOfTwoNames) {
  // A missing value or a non-array gives no dictionary, while an empty array gives an empty one.
  EXPECT_EQ(IOTOptionUpdater::convertArrayToDict(std::nullopt), std::nullopt);
  EXPECT_EQ(IOTOptionUpdater::convertArrayToDict(Value("true")), std::nullopt);
  EXPECT_EQ(IOTOptionUpdater::convertArrayToDict(Value(Array{})), Dictionary{});

  Value devices = list({{"true", "singleTop"},
                        {"true"},
                        {"true", "zFold", "extra"},
                        {"", "quadPunch"},
                        {"true", ""},
                        {"false", "offset"},
                        {"true", "offset"}});
  // These two entries are appended as raw Values because list() can only build string entries.
  devices.asArray().push_back(Value(Array{Value(true), Value("triFoldC")}));
  devices.asArray().push_back(Value("doublePunch"));
  // Only entries of exactly two non-empty strings are kept, mapping the second string (the name)
  // to the first. A boolean, a bare string, a one- or three-item entry and an empty name or status
  // are dropped. The later "offset" entry overwrites the earlier one.
  EXPECT_EQ(IOTOptionUpdater::convertArrayToDict(devices),
            (Dictionary{{"singleTop", Value("true")}, {"offset", Value("true")}}));
}

// A group counts as enabled when any one of its names maps to exactly the string "true".
// Differences in case, trailing whitespace, "1" or a boolean true all fail.
TEST(IOTOptionUpdaterDevices, AGroupIsEnabledOnlyByALowerCaseTrueOfOneOfItsNames) {
  const Dictionary devices{{"doublePunch", Value("True")}, {"usDoublePunch", Value("true")},
                           {"triplePunch", Value("1")},    {"quadPunch", Value("false")},
                           {"offset", Value(true)},        {"zFold", Value("true ")}};
  struct Case {
    Strings group;
    bool enabled;
  } cases[] = {
      {{"usDoublePunch"}, true},
      {{"doublePunch", "usDoublePunch"}, true},
      {{"doublePunch"}, false},  // capital T
      {{"triplePunch"}, false},
      {{"quadPunch"}, false},
      {{"offset"}, false},  // a boolean, not the text
      {{"zFold"}, false},
      {{"saddleFoldStaple"}, false},
      {{}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.group));
    EXPECT_EQ(IOTOptionUpdater::isEnableWithDict(devices, c.group), c.enabled);
  }
  // An empty or missing device dictionary never enables a group.
  EXPECT_FALSE(IOTOptionUpdater::isEnableWithDict(Dictionary{}, {"usDoublePunch"}));
  EXPECT_FALSE(IOTOptionUpdater::isEnableWithDict(std::nullopt, {"usDoublePunch"}));
}

TEST(IOTOptionUpdaterDevices, TablesAreParallelListsThatReplaceWhatTheListsHeld) {
  for (const Table& table : kTables) {
    SCOPED_TRACE(table.name);
    // The lists start with stale content to show that each getter replaces it rather than
    // appending.
    IOTOptionUpdater::KeyLists devices{{"stale"}}, options{{"stale"}, {"stale"}};
    table.get(devices, options);
    ASSERT_EQ(devices.size(), options.size());
    Strings all;
    for (std::size_t i = 0; i < devices.size(); ++i) {
      // Each option group needs at least one device name that enables it.
      EXPECT_FALSE(devices[i].empty());
      EXPECT_NE(devices[i], Strings{"stale"});
      all.insert(all.end(), options[i].begin(), options[i].end());
    }
    // Flattened in order, the option lists must reproduce the table's keyword list exactly.
    EXPECT_EQ(all, table.keyword);
  }
}

// The staple check reads saddleFoldStaple and the fold check reads saddleFoldNoStaple. Each is
// independent and needs the lowercase text "true".
TEST(IOTOptionUpdaterDevices, TcbmChecksAskForTheSaddleFoldWithOrWithoutStaple) {
  struct Case {
    const char* name;
    std::optional<Dictionary> devices;
    bool staple, fold;
  } cases[] = {
      {"no dictionary", std::nullopt, false, false},
      {"empty dictionary", Dictionary{}, false, false},
      {"staple", Dictionary{{"saddleFoldStaple", Value("true")}}, true, false},
      {"fold", Dictionary{{"saddleFoldNoStaple", Value("true")}, {"saddleFoldStaple", Value("false")}}, false,
       true},
      {"both", Dictionary{{"saddleFoldNoStaple", Value("true")}, {"saddleFoldStaple", Value("true")}}, true,
       true},
      {"capital T", Dictionary{{"saddleFoldNoStaple", Value("True")}, {"saddleFoldStaple", Value("TRUE")}},
       false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IOTOptionUpdater::hasStapleForTCBMWithDevice(c.devices), c.staple);
    EXPECT_EQ(IOTOptionUpdater::isFoldForTCBM(c.devices), c.fold);
  }
}

// The return value and the hidden state both say whether any group is enabled. The pop-up array is
// set only when some groups are removed. With none removed or all removed it stays unset and the
// menu keeps all its items.
TEST_F(IOTOptionUpdaterTest, NarrowingRemovesTheOptionsOfTheGroupsTheDevicesLack) {
  struct Case {
    const char* name;
    std::size_t table;  // index into kTables
    std::optional<Dictionary> devices;
    bool shown;
    Strings items;  // none: the pop-up keeps its own items
  } cases[] = {
      {"two-hole punch only", 1, Dictionary{{"doublePunch", Value("true")}}, true,
       concat({{"None"}, kHoles2})},
      {"a later name of the group", 1,
       Dictionary{{"usDoublePunch", Value("true")}, {"quadPunch", Value("true")}}, true,
       concat({{"None"}, kHoles2, kHoles4})},
      {"capital T is not present", 1, Dictionary{{"doublePunch", Value("True")}}, false, {}},
      {"no staple capability",
       0,
       Dictionary{{"doublePunch", Value("true")}, {"offset", Value("true")}},
       false,
       {}},
      {"empty device list", 0, Dictionary{}, false, {}},
      {"no device list", 2, std::nullopt, false, {}},
      {"every staple group",
       0,
       Dictionary{{"singleBottom", Value("true")},
                  {"doubleStitch", Value("true")},
                  {"saddleFoldStaple", Value("true")},
                  {"singleStitch", Value("true")},
                  {"quadStitch", Value("true")}},
       true,
       {}},
      {"z-fold takes the empty keyword with it", 2, Dictionary{{"triFoldZ", Value("true")}}, true,
       concat({{"None"}, kTrifoldZ})},
      {"crease at a position only",
       3,
       Dictionary{{"specifiedPositionCreaseAbility", Value("true")}},
       true,
       {"None", "Custom"}},
      {"crease folds only", 3, Dictionary{{"creaserFoldAbility", Value("true")}}, true,
       concat({{"None"}, kCreaseFolds})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Table& table = kTables[c.table];
    auto control = popup("Option", table.keyword);
    // The control starts in the opposite state, so the later check proves the updater changed it.
    control->setHidden(!c.shown);  // the updater has to change it
    IOTOptionUpdater::KeyLists devices, options;
    // The getter supplies the device-group and option lists for the chosen table.
    table.get(devices, options);

    EXPECT_EQ(IOTOptionUpdater::updatePopupButtonComponent(control.get(), c.devices, devices, options),
              c.shown);
    EXPECT_EQ(control->isHidden(), !c.shown);
    // An empty expected list means the pop-up kept its own menu: every keyword plus "None".
    if (c.items.empty()) {
      EXPECT_EQ(control->getPopupButtonArray(), std::nullopt);
      EXPECT_EQ(control->popupButton->numberOfItems(), static_cast<int>(table.keyword.size() + 1));
    } else {
      ASSERT_TRUE(control->getPopupButtonArray().has_value());
      EXPECT_EQ(valuesOf(*control->getPopupButtonArray()), c.items);
      EXPECT_EQ(control->popupButton->numberOfItems(), static_cast<int>(c.items.size()));
    }
  }
}

TEST_F(IOTOptionUpdaterTest, NarrowingWithoutAControlOrTablesHidesOrDoesNothing) {
  IOTOptionUpdater::KeyLists devices, options;
  IOTOptionUpdater::getPunchOptionsWithKeyDevices(devices, options);
  const Dictionary all{{"doublePunch", Value("true")}};
  // A null control is refused with false rather than being touched.
  EXPECT_FALSE(IOTOptionUpdater::updatePopupButtonComponent(nullptr, all, devices, options));
  // The removal overload with a null control must simply return.
  IOTOptionUpdater::updatePopupButtonComponent(nullptr, Strings{"LeftHoles2"});

  auto control = popup("Punch_PunchHoles", kHoles2);
  // With an empty device-group list, or below an empty option list, no group can be enabled, so
  // the pop-up is hidden.
  EXPECT_FALSE(IOTOptionUpdater::updatePopupButtonComponent(control.get(), all, {}, options));
  EXPECT_TRUE(control->isHidden());
  // Unhiding between the two calls makes the second check about the second call only.
  control->setHidden(false);
  EXPECT_FALSE(IOTOptionUpdater::updatePopupButtonComponent(control.get(), all, devices, {}));
  EXPECT_TRUE(control->isHidden());
}

// The overload taking a list removes those values. A selection that survives stays selected. A
// removed selection is still returned by getValue and is also recorded by getUnsportValue.
TEST_F(IOTOptionUpdaterTest, NarrowingKeepsTheSelectionAndHoldsARemovedOneAsUnsupported) {
  struct Case {
    const char* name;
    std::string selected;
    Strings removed;
    std::string shownTitle;
    std::optional<std::string> unsupported;
  } cases[] = {
      {"kept", "LeftHoles2", kHoles3, "LeftHoles2", std::nullopt},
      {"removed", "LeftHoles3", kHoles3, "", std::string("LeftHoles3")},
      {"nothing to remove", "LeftHoles3", {}, "LeftHoles3", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto control = popup("Punch_PunchHoles", concat({kHoles2, kHoles3}));
    control->setStringValue(c.selected);
    IOTOptionUpdater::updatePopupButtonComponent(control.get(), c.removed);

    EXPECT_EQ(control->getValue(), c.selected);
    EXPECT_EQ(control->getUnsportValue(), c.unsupported);
    // When the selection was removed, the shown title is not checked, since no menu item matches
    // it.
    if (!c.unsupported) {
      EXPECT_EQ(control->popupButton->titleOfSelectedItem(), c.shownTitle);
    }
  }
}

// "Auto" always comes first, then one tray per known stacker type in list order. Types 3, 4, 5, 6,
// 9, 10 and 16 add a tray, while 0, 7 and 11 add none. "Autochange" follows the type 10 tray only
// when a type 9 came earlier anywhere in the list.
TEST(IOTOptionUpdaterTrays, OutputTraysFollowTheStackerTypesInListOrder) {
  struct Case {
    const char* name;
    Strings types;
    Strings trays;
  } cases[] = {
      {"9 then 10 adds the automatic change",
       {"9", "10"},
       {"Auto", "Stackertray", "Stackertray2", "Autochange"}},
      {"10 then 9 does not", {"10", "9"}, {"Auto", "Stackertray2", "Stackertray"}},
      {"9 far before 10",
       {"9", "3", "10", "6"},
       {"Auto", "Stackertray", "D3finishertoptray", "Stackertray2", "Autochange", "D3finishertray"}},
      {"10 alone", {"10"}, {"Auto", "Stackertray2"}},
      {"unknown type 7", {"7"}, {"Auto"}},
      {"no stackers", {}, {"Auto"}},
      {"every known type",
       {"3", "4", "5", "6", "16", "0", "11"},
       {"Auto", "D3finishertoptray", "Stackertoptray", "Stackertoptray2", "D3finishertray",
        "Documentfinishing"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The stale item shows the list is replaced, not appended to.
    std::vector<RVSLPopupItem> trays{{"stale", "stale"}};
    IOTOptionUpdater::getOutputTrayArray(trays, codes(c.types, "Type"));
    EXPECT_EQ(valuesOf(trays), c.trays);
  }

  std::vector<RVSLPopupItem> trays;
  IOTOptionUpdater::getOutputTrayArray(trays, codes({"9", "10", "16"}, "Type"));
  EXPECT_EQ(trays, (std::vector<RVSLPopupItem>{{"自動選択", "Auto"},
                                               {"スタッカートレイ", "Stackertray"},
                                               {"スタッカートレイ2", "Stackertray2"},
                                               {"スタッカートレイ(自動切替え)", "Autochange"},
                                               {"外部フィニッシャー", "Documentfinishing"}}));
  // Entries that carry no text first add nothing.
  IOTOptionUpdater::getOutputTrayArray(trays,
                                       Value(Array{Value("9"), Value(Array{}), Value(Array{Value(9)})}));
  // The five trays from the previous call are cleared, leaving only the leading "Auto".
  EXPECT_EQ(valuesOf(trays), Strings{"Auto"});
}

// Pre codes come first, then the feeders in list order, then the suffix codes. Tray 1 goes right
// after the pre codes unless the feeders report "1", in which case it sits where they report it.
// Codes 6 and 10 and unknown codes add nothing, and code 9 adds the interposer only with its flag.
TEST(IOTOptionUpdaterTrays, InputSlotsPutTrayOneWhereTheFeedersReportIt) {
  struct Case {
    const char* name;
    Strings feeders, pre, suff;
    bool isInputSlot, interposer;
    Strings slots;
  } cases[] = {
      {"input-slot keywords",
       {"2", "3"},
       {"0"},
       {"5"},
       true,
       false,
       {"AutoSelect", "Tray1", "Tray2", "Tray3", "Manual"}},
      {"tray keywords",
       {"2", "3"},
       {"0"},
       {"5"},
       false,
       false,
       {"TrayAuto", "Tray1", "Tray2", "Tray3", "TrayMSI"}},
      {"tray 1 reported last", {"2", "1"}, {}, {}, false, false, {"Tray2", "Tray1"}},
      {"no feeders", {}, {}, {}, true, false, {"Tray1"}},
      {"interposer without its flag", {"4", "9"}, {}, {}, false, false, {"Tray1", "Tray4"}},
      {"interposer with its flag", {"4", "9"}, {}, {}, false, true, {"Tray1", "Tray4", "TrayInterposer"}},
      {"trays 6 to 9 by their codes",
       {"7", "8", "11", "12", "6", "10"},
       {},
       {},
       false,
       false,
       {"Tray1", "Tray6", "Tray7", "Tray8", "Tray9"}},
      {"trailing settings",
       {"1"},
       {"99"},
       {"20", "25", "27"},
       false,
       false,
       {"Tray1", "TrayJobSameTray", "TrayStock", "TraySystemSetting"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<RVSLPopupItem> slots{{"stale", "stale"}};
    // isInputSlot picks the keywords for codes 0 and 5: AutoSelect/Manual when true,
    // TrayAuto/TrayMSI when false.
    IOTOptionUpdater::getInputSlotArray(slots, codes(c.feeders, "Number"), c.pre, c.suff, c.isInputSlot,
                                        c.interposer);
    EXPECT_EQ(valuesOf(slots), c.slots);
    if (!c.isInputSlot) {
      std::vector<RVSLPopupItem> sameWithoutFlag;
      // The overload without isInputSlot must give the same list as passing false.
      IOTOptionUpdater::getInputSlotArray(sameWithoutFlag, codes(c.feeders, "Number"), c.pre, c.suff,
                                          c.interposer);
      EXPECT_EQ(sameWithoutFlag, slots);
    }
  }
}

// The table maps each feeder code to its item. Code 7 maps to Tray6, 8 to Tray7, 11 to Tray8 and
// 12 to Tray9. The stale entry shows the map is replaced.
TEST(IOTOptionUpdaterTrays, TrayTableGivesEveryCodeItsTitleAndKeyword) {
  std::map<std::string, RVSLPopupItem> table{{"stale", {"stale", "stale"}}};
  IOTOptionUpdater::getInputSlotDict(table, true, true);
  const std::map<std::string, RVSLPopupItem> expected{
      {"0", {"自動選択", "AutoSelect"}},
      {"5", {"手差しトレイ", "Manual"}},
      {"1", {"トレイ1", "Tray1"}},
      {"2", {"トレイ2", "Tray2"}},
      {"3", {"トレイ3", "Tray3"}},
      {"4", {"トレイ4", "Tray4"}},
      {"7", {"トレイ6", "Tray6"}},
      {"8", {"トレイ7", "Tray7"}},
      {"11", {"トレイ8", "Tray8"}},
      {"12", {"トレイ9", "Tray9"}},
      {"9", {"インターポーザー", "TrayInterposer"}},
      {"20", {"ジョブ設定を使用", "TrayJobSameTray"}},
      {"25", {"ストック", "TrayStock"}},
      {"27", {"システム設定に従う", "TraySystemSetting"}},
  };
  EXPECT_EQ(table, expected);

  // Without the interposer flag, code 9 is absent. Without the input-slot flag, codes 0 and 5 keep
  // their titles but take the Tray-prefixed keywords.
  IOTOptionUpdater::getInputSlotDict(table, false, false);
  EXPECT_EQ(table.size(), expected.size() - 1);
  EXPECT_EQ(table.count("9"), 0u);
  EXPECT_EQ(table.at("0"), (RVSLPopupItem{"自動選択", "TrayAuto"}));
  EXPECT_EQ(table.at("5"), (RVSLPopupItem{"手差しトレイ", "TrayMSI"}));
}

TEST(IOTOptionUpdaterTrays, IsDocumentfinishingLooksForTheExternalFinisherKeyword) {
  struct Case {
    std::vector<RVSLPopupItem> items;
    bool external;
  } cases[] = {
      {{}, false},
      {{{"自動選択", "Auto"}, {"外部フィニッシャー", "Documentfinishing"}}, true},
      {{{"Documentfinishing", "Stackertray"}}, false},  // a title is not a keyword
      {{{"x", "documentfinishing"}}, false},
  };
  // Only an exact, case-sensitive match on the item's value counts; the title is ignored.
  for (const Case& c : cases) EXPECT_EQ(IOTOptionUpdater::isDocumentfinishing(c.items), c.external);
  std::vector<RVSLPopupItem> trays;
  IOTOptionUpdater::getOutputTrayArray(trays, codes({"3", "16"}, "Type"));
  EXPECT_TRUE(IOTOptionUpdater::isDocumentfinishing(trays));
}

// The refresh always installs the tray list. The control's value comes from the print option's
// entry named by the control's keyword, here "OutputTray", when that entry exists. Otherwise the
// previous value stays, and it is also held as unsupported when the new list lacks it.
TEST_F(IOTOptionUpdaterTest, ARefreshedTrayListTakesThePrintOptionElseKeepsTheValueItHad) {
  std::vector<RVSLPopupItem> trays;
  IOTOptionUpdater::getOutputTrayArray(trays, codes({"9", "10"}, "Type"));
  struct Case {
    const char* name;
    std::optional<Dictionary> printOption;
    std::string before;
    std::string after;
    std::optional<std::string> unsupported;
  } cases[] = {
      {"the PrintOption's value", Dictionary{{"OutputTray", Value("Stackertray2")}}, "Stackertray",
       "Stackertray2", std::nullopt},
      {"the PrintOption lacks the keyword", Dictionary{{"Other", Value("x")}}, "Stackertray", "Stackertray",
       std::nullopt},
      {"no PrintOption", std::nullopt, "Autochange", "Autochange", std::nullopt},
      {"a value the stackers no longer offer", std::nullopt, "Documentfinishing", "Documentfinishing",
       std::string("Documentfinishing")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto control = popup("OutputTray",
                         {"Auto", "Stackertray", "Stackertray2", "Autochange", "Documentfinishing"}, "Auto");
    control->setStringValue(c.before);
    // The print option is static and shared by every control, so the fixture's TearDown clears it.
    RVSLUI::setUpdateWithPrintOption(c.printOption);
    IOTOptionUpdater::updateInputSlotRVSLUI(control.get(), trays);

    ASSERT_TRUE(control->getPopupButtonArray().has_value());
    EXPECT_EQ(*control->getPopupButtonArray(), trays);
    EXPECT_EQ(control->getValue(), c.after);
    EXPECT_EQ(control->getUnsportValue(), c.unsupported);
  }
  // Titles are keys of the bundle's "UI" table; a key it lacks shows as it is.
  auto control = popup("OutputTray", {"Stackertray"}, "Auto");
  IOTOptionUpdater::updateInputSlotRVSLUI(control.get(), trays);
  EXPECT_EQ(menuTitles(*control),
            (Strings{"自動選択", "Stacker Tray", "スタッカートレイ2", "スタッカートレイ(自動切替え)"}));
}

// An empty tray list or a null control changes nothing: no pop-up array is set and the menu and
// value stay as they were.
TEST_F(IOTOptionUpdaterTest, AnEmptyTrayListLeavesThePopupAsItWas) {
  auto control = popup("OutputTray", {"Stackertray"}, "Auto");
  control->setStringValue("Stackertray");
  const Strings before = menuTitles(*control);
  IOTOptionUpdater::updateInputSlotRVSLUI(control.get(), {});
  IOTOptionUpdater::updateInputSlotRVSLUI(nullptr, {{"トレイ1", "Tray1"}});
  EXPECT_EQ(control->getPopupButtonArray(), std::nullopt);
  EXPECT_EQ(menuTitles(*control), before);
  EXPECT_EQ(control->getValue(), "Stackertray");
}

}  // namespace
