/*
 * These tests check how RVSLControlDescription reads one control's dictionary: typed and lenient
 * getters with defaults, labels looked up in the pane bundle's UI string table, choices and their
 * menu roles, whether a choice control is usable, and date-picker defaults given relative to now.
 * They also cover RVSLValuePattern's comparison patterns and its reading of a number from the
 * start of a text. Fixtures build real bundles in a temporary folder with writePlist. Each test
 * sets the preferred language to English so that the en.lproj table is used, and clears the
 * preference afterwards.
 */
#include <gtest/gtest.h>

#include "platform/LanguagePreferences.h"
#include "platform/Log.h"
#include "rvsl/RVSLControlDescription.h"
#include "rvsl/RVSLValuePattern.h"
#include "support/TempFolder.h"

using namespace ComTavRinKZ2M4_Plugin;
using platform::Array;
using platform::Dictionary;
using platform::Value;
using Kind = RVSLControlDescription::Kind;

namespace {

// Adds text and separator only when given, so entries lacking a label or the separator flag can be
// built to test the menu roles.
Value choice(const char* value, std::optional<const char*> text, bool separator = false) {
  Dictionary d{{"choice", Value(value)}};
  if (text) d["text"] = Value(*text);
  if (separator) d["separator"] = Value(true);
  return Value(d);
}

Value dict(Dictionary d) { return Value(std::move(d)); }

// A conflict table whose own value On conflicts with Duplex True and restores False; the getter
// test only compares it back.
const Dictionary kConflict{{"On", dict({{"Duplex", dict({{"True", dict({{"restore", Value("False")}})}})}})}};

// A pane bundle with a "UI" table: "Staple" has a label, "Blank" localizes to
// an empty text.
std::shared_ptr<platform::Bundle> makePane(const TempFolder& tmp, const std::string& at) {
  // The relative path lets the pane bundle be placed on its own or nested inside a plug-in.
  const std::string root = tmp / at;
  writePlist(root + "/Contents/Info.plist", dict({{"CFBundleIdentifier", Value("jp.example.pane")}}));
  writePlist(root + "/Contents/Resources/en.lproj/UI.strings",
             dict({{"Staple", Value("Staple position")},
                   {"Staple in panes", Value("Stapling")},
                   {"Staple message", Value("the staple setting")},
                   {"Blank", Value("")},
                   {"Top", Value("Top left")}}));
  // The result may be null, so callers assert it where the test depends on it.
  return platform::Bundle::bundleWithPath(root);
}

class ControlDescription : public ::testing::Test {
 protected:
  // An English preference makes label lookups read en.lproj/UI.strings; TearDown empties it so
  // later tests start clean.
  void SetUp() override { platform::LanguagePreferences::setPreferredLanguages({"en"}); }
  void TearDown() override { platform::LanguagePreferences::setPreferredLanguages({}); }
  TempFolder tmp;
};

}  // namespace

TEST_F(ControlDescription, MissingKeysTakeTheirDefaults) {
  // A default-built description has no dictionary, so each getter shows its fallback: a choice
  // count of -1 rather than 0 when there is no choices key, 256 digits, and a head width of 36 for
  // a non-empty head text but 0 for an empty one.
  const RVSLControlDescription d;
  EXPECT_EQ(d.mainKeyword(), std::nullopt);
  EXPECT_EQ(d.controlType(), "");
  EXPECT_EQ(d.kind(), Kind::None);
  EXPECT_FALSE(d.isTextEntryType());
  EXPECT_EQ(d.text(), "");
  EXPECT_EQ(d.labelKey("Finishing"), "");
  EXPECT_EQ(d.getChoicesCount(), -1);
  EXPECT_TRUE(d.choices().empty());
  EXPECT_EQ(d.maxDigit(), 256);
  EXPECT_EQ(d.textUnit(), RVSLControlDescription::kUnitAnyText);
  EXPECT_EQ(d.groupIcon(), "group_icon");
  EXPECT_EQ(d.blankLineCount(), 0);
  EXPECT_EQ(d.headColumnWidth(""), 0);
  EXPECT_EQ(d.headColumnWidth("Head"), 36);
  EXPECT_EQ(d.getDefault(), std::nullopt);
  EXPECT_EQ(d.initialValue(), std::nullopt);
  EXPECT_EQ(d.minValue(), std::nullopt);
  for (bool flag :
       {d.isEnabledIcon(), d.getSpreadValue(), d.isEnabledButton(), d.isHidden(), d.isTargetOnlyHidden(),
        d.isGroupMain(), d.hasGroupMain(), d.isParagraph(), d.holizontally(), d.isInvert()})
    EXPECT_FALSE(flag);
  EXPECT_TRUE(d.otherControls().empty());
  EXPECT_EQ(d.getConflictDictionary(), nullptr);
  EXPECT_EQ(d.getHideDictionary(), nullptr);
  // A value that is not a dictionary reads as the empty description.
  EXPECT_TRUE(RVSLControlDescription::fromValue(Value("CheckBox")).isEmpty());
}

TEST_F(ControlDescription, EveryKeyReadsTypedAndLeniently) {
  // The values deliberately mix types: numbers given as text ("48", "12"), booleans given as 1 or
  // "YES", and arrays holding non-text members.
  const RVSLControlDescription d(Dictionary{
      {"mainKeyword", Value("StapleMode")},
      {"control_type", Value("PopupButton")},
      {"text", Value("Staple")},
      {"head_text", Value("H")},
      {"head_text_width", Value("48")},
      {"min", Value(0.5)},
      {"max", Value(10)},
      {"default", Value("Top")},
      {"defchoice", Value(true)},
      {"max_digit", Value("12")},
      {"text_type", Value("NUMOFPAGE")},
      {"isEnabledIcon", Value(1)},
      {"isEnableSpread", Value("YES")},
      {"isHidden", Value(false)},
      {"isGroupMain", Value(false)},
      {"groupIcon", Value("finishing")},
      {"blank_line_count", Value(2)},
      {"other_controls", Value(Array{Value("Punch"), Value(7), Value("Fold")})},
      {"other_controls_enable_choice", Value("On")},
      {"disableForPDE", Value(Array{Value("Booklet"), Value(3)})},
      {"conflict", Value(kConflict)},
      {"hide", Value("not a dictionary")},
  });
  EXPECT_EQ(d.mainKeyword(), "StapleMode");
  EXPECT_EQ(d.kind(), Kind::PopupButton);
  EXPECT_EQ(d.headTextWidth(), 48);
  EXPECT_EQ(d.headColumnWidth("H"), 48);
  EXPECT_EQ(d.minValue(), "0.5");
  EXPECT_EQ(d.maxValue(), "10");
  EXPECT_EQ(d.initialValue(), "True");  // "defchoice" first, a boolean as its text
  EXPECT_EQ(d.getDefault(), "Top");
  EXPECT_EQ(d.maxDigit(), 12);
  EXPECT_EQ(d.textUnit(), RVSLControlDescription::kUnitNumOfPage);
  EXPECT_TRUE(d.isEnabledIcon());
  EXPECT_TRUE(d.getSpreadValue());
  EXPECT_FALSE(d.isHidden());
  EXPECT_FALSE(d.isGroupMain());
  // hasGroupMain is true even though isGroupMain is false, so it reports that the key is present,
  // not what its value is.
  EXPECT_TRUE(d.hasGroupMain());
  EXPECT_EQ(d.groupIcon(), "finishing");
  EXPECT_EQ(d.blankLineCount(), 2);
  // The number 7 in other_controls becomes an empty text that keeps its place, whereas in
  // disableForPDE the number 3 is read as "3".
  EXPECT_EQ(d.otherControls(), (std::vector<std::string>{"Punch", "", "Fold"}));
  EXPECT_EQ(d.otherControlsEnableChoice(), "On");
  EXPECT_EQ(d.disableForPDE(), (std::vector<std::string>{"Booklet", "3"}));
  ASSERT_NE(d.getConflictDictionary(), nullptr);
  EXPECT_EQ(*d.getConflictDictionary(), kConflict);
  // "hide" holds a text rather than a dictionary, so it reads as absent.
  EXPECT_EQ(d.getHideDictionary(), nullptr);
}

TEST_F(ControlDescription, SmallReadingsFollowTheirRules) {
  struct Case {
    Value maxDigit;
    int expected;
  } digits[] = {{Value(0), 256}, {Value(-4), 256}, {Value("x"), 256}, {Value(), 256}, {Value(40), 40}};
  for (const auto& c : digits) {
    Dictionary d;
    // A none Value stands for the missing key, so nothing is stored for it.
    if (!c.maxDigit.isNone()) d["max_digit"] = c.maxDigit;
    EXPECT_EQ(RVSLControlDescription(d).maxDigit(), c.expected) << c.maxDigit.description();
  }
  const std::pair<const char*, std::int32_t> units[] = {
      {"EMAIL", 7}, {"ASCII", 8}, {"NUMOFPAGE", 9}, {"email", 10}, {"", 10}};
  for (const auto& [type, unit] : units)
    EXPECT_EQ(RVSLControlDescription(Dictionary{{"text_type", Value(type)}}).textUnit(), unit) << type;

  // Kind also needs the exact name, so "checkbox" and "TextField_date" give None; the date field
  // still counts as text entry below, because that check looks only at how the name begins.
  const std::pair<const char*, Kind> kinds[] = {{"CheckBox", Kind::CheckBox},
                                                {"RadioButton", Kind::RadioButton},
                                                {"HRadioButton", Kind::HRadioButton},
                                                {"Slider", Kind::Slider},
                                                {"TextField_number", Kind::TextFieldNumber},
                                                {"SecureTextField_text", Kind::SecureTextFieldText},
                                                {"DatePicker", Kind::DatePicker},
                                                {"TextField_date", Kind::None},
                                                {"checkbox", Kind::None}};
  for (const auto& [type, kind] : kinds)
    EXPECT_EQ(RVSLControlDescription(Dictionary{{"control_type", Value(type)}}).kind(), kind) << type;
  // Any type beginning with a text-field name reads its value as text.
  EXPECT_TRUE(
      RVSLControlDescription(Dictionary{{"control_type", Value("TextField_date")}}).isTextEntryType());
  EXPECT_TRUE(
      RVSLControlDescription(Dictionary{{"control_type", Value("SecureTextField_x")}}).isTextEntryType());

  // An empty default counts as none; the head width needs a non-empty value.
  const RVSLControlDescription blank(Dictionary{{"default", Value("")}, {"head_text_width", Value("")}});
  EXPECT_EQ(blank.getDefault(), std::nullopt);
  EXPECT_EQ(blank.headColumnWidth("H"), 36);
}

TEST_F(ControlDescription, DescriptionLineFormatsWithMinimumThenMaximum) {
  // descriptionLine fills the two %@ of desc_text with min and then max. With an empty min the
  // text comes back unfilled, a text with no placeholders comes back as it is, and with no
  // desc_text there is no line at all.
  auto line = [](Dictionary d) { return RVSLControlDescription(std::move(d)).descriptionLine(); };
  EXPECT_EQ(line({{"desc_text", Value("(%@ - %@ mm)")}, {"min", Value("0.5")}, {"max", Value("99.25")}}),
            "(0.5 - 99.25 mm)");
  EXPECT_EQ(line({{"desc_text", Value("(%@ - %@ mm)")}, {"min", Value("")}, {"max", Value("9")}}),
            "(%@ - %@ mm)");
  EXPECT_EQ(line({{"desc_text", Value("mm")}, {"min", Value("1")}, {"max", Value("9")}}), "mm");
  EXPECT_EQ(line({{"min", Value("1")}}), std::nullopt);
}

TEST_F(ControlDescription, LabelsComeFromTheUITableOfThePaneBundle) {
  auto pane = makePane(tmp, "Pane.bundle");
  ASSERT_TRUE(pane);
  const RVSLControlDescription d(
      Dictionary{{"text", Value("Staple")}, {"text_Finishing", Value("Staple in panes")}});
  // The label looks up "text" in UI.strings. With a pane name it first tries "text_<name>", so
  // Finishing finds "Staple in panes" (shown as "Stapling"), while Layout, lacking such a key,
  // falls back to the plain text.
  EXPECT_EQ(d.localizedLabel(pane.get()), "Staple position");
  EXPECT_EQ(d.localizedLabel(pane.get(), "Finishing"), "Stapling");
  EXPECT_EQ(d.localizedLabel(pane.get(), "Layout"), "Staple position");
  EXPECT_EQ(d.mainKeywordText(pane.get(), "Finishing"), "Stapling");
  // A key the table lacks, or no bundle at all: the key itself.
  EXPECT_EQ(RVSLControlDescription::localizedUIString(pane.get(), "Unknown label"), "Unknown label");
  // With no bundle, the raw text is returned without localization.
  EXPECT_EQ(d.localizedLabel(nullptr), "Staple");

  const RVSLControlDescription named(
      Dictionary{{"text", Value("Staple")}, {"text_for_message", Value("Staple message")}});
  // Without a pane name, mainKeywordText uses text_for_message, which localizes to "the staple
  // setting".
  EXPECT_EQ(named.mainKeywordText(pane.get()), "the staple setting");
}

TEST_F(ControlDescription, ChoicesKeepTheirPlacesAndSeparatorsNeedAnEmptyLabel) {
  auto pane = makePane(tmp, "Pane.bundle");
  const RVSLControlDescription d(Dictionary{
      {"control_type", Value("PopupButton")},
      {"choices",
       Value(Array{choice("TopLeft", "Top"), choice("-", std::nullopt, true), choice("-", "Blank", true),
                   Value("malformed"), choice("Named", "Top", true), choice("Lost", std::nullopt)})}});
  ASSERT_EQ(d.getChoicesCount(), 6);
  const auto choices = d.choices();
  ASSERT_EQ(choices.size(), 6u);
  using Role = RVSLChoice::MenuRole;
  // A labelled entry is an item. A separator without text, or whose text localizes to empty
  // (Blank), is a separator. A non-dictionary entry has no role. A separator with a non-empty
  // label (Top) stays an item, and an unlabelled non-separator (Lost) has no role.
  const Role roles[] = {Role::Item, Role::Separator, Role::Separator, Role::None, Role::Item, Role::None};
  for (std::size_t i = 0; i < choices.size(); ++i) EXPECT_EQ(choices[i].menuRole(pane.get()), roles[i]) << i;
  // The malformed entry keeps its place with no choice value, so indices stay aligned with the
  // array.
  EXPECT_EQ(choices[3].choice, std::nullopt);
  EXPECT_EQ(choices[4].choice, "Named");
  // choiceText returns the stored text key, not its localization.
  EXPECT_EQ(d.choiceText("TopLeft"), "Top");
  EXPECT_EQ(d.choiceText("Nowhere"), std::nullopt);
}

TEST_F(ControlDescription, UsabilityOfChoiceControls) {
  // A count of nullopt leaves the choices key out entirely, while 0 writes an empty array; the two
  // differ for Slider.
  auto problem = [](const char* type, std::optional<int> count) {
    Dictionary d{{"control_type", Value(type)}};
    if (count) {
      Array entries;
      for (int i = 0; i < *count; ++i) entries.push_back(choice("v", "t"));
      d["choices"] = Value(entries);
    }
    return RVSLControlDescription(d).usabilityProblem().has_value();
  };
  // A checkbox with one choice is a problem and one with two is not. A popup without choices and a
  // radio with an empty array are problems, but three radio choices are fine. A slider is fine
  // with no choices key but not with an empty array.
  EXPECT_TRUE(problem("CheckBox", 1));
  EXPECT_FALSE(problem("CheckBox", 2));
  EXPECT_TRUE(problem("PopupButton", std::nullopt));
  EXPECT_TRUE(problem("RadioButton", 0));
  EXPECT_FALSE(problem("RadioButton", 3));
  EXPECT_FALSE(problem("Slider", std::nullopt));  // a plain numeric slider
  EXPECT_TRUE(problem("Slider", 0));
  EXPECT_FALSE(problem("TextField_text", std::nullopt));
}

TEST_F(ControlDescription, MainKeywordTypeFindsTwoChoiceCheckBoxes) {
  const Array two{choice("True", "On"), choice("False", "Off")};
  const Dictionary descriptions{
      {"Collate", dict({{"defchoice", Value("True")}, {"choices", Value(two)}})},
      {"Booklet", dict({{"defchoice", Value(false)}, {"choices", Value(two)}})},
      {"Staple", dict({{"defchoice", Value("On")}, {"choices", Value(two)}})},
      {"Punch", dict({{"defchoice", Value("True")}, {"choices", Value(Array{choice("True", "On")})}})},
      {"Fold", dict({{"default", Value("True")}, {"choices", Value(two)}})},
  };
  // Collate (defchoice text "True") and Booklet (boolean false), each with two choices, read as
  // checkboxes. Staple's defchoice On, Punch's single choice, Fold's plain default, and a keyword
  // with no description all read as unknown.
  const std::pair<const char*, const char*> cases[] = {{"Collate", "checkbox"}, {"Booklet", "checkbox"},
                                                       {"Staple", "unknown"},   {"Punch", "unknown"},
                                                       {"Fold", "unknown"},     {"Missing", "unknown"}};
  for (const auto& [keyword, type] : cases)
    EXPECT_EQ(RVSLControlDescription::getMainKeywordType(descriptions, keyword), type) << keyword;
}

// Comparisons are strict and read the value's leading number: "abc" reads as 0, which is below 10,
// and "150mm" reads as 150 against 1e2, which is 100. "__LESS__10" has no colon, so it is not a
// comparison and matches only the same text.
TEST(ValuePattern, ComparisonsReadNumbersAndNeverMatchAll) {
  struct Case {
    const char* pattern;
    const char* value;
    bool matches;
  } cases[] = {
      {"__LESS__:10", "9.5", true},
      {"__LESS__:10", "10", false},
      {"__GREATER__:10", "10.01", true},
      {"__GREATER__:10", "10", false},
      {"__LESS__:10", "__ALL__", false},
      {"__GREATER__:-1", "__ALL__", false},
      {"__LESS__:10", "abc", true},  // no number reads as 0
      {"__GREATER__:1e2", "150mm", true},
      {"__ALL__", "__ALL__", true},
      {"__ALL__", "On", false},
      {"On", "On", true},
      {"On", "on", false},
      {"__LESS__10", "__LESS__10", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RVSLValuePattern::matches(c.pattern, c.value), c.matches) << c.pattern << " / " << c.value;
}

TEST(ValuePattern, NumbersAreReadFromTheStartOfTheText) {
  // Reading stops where a decimal number cannot continue: "1.2.3" gives 1.2, and "2e" gives 2
  // because the exponent has no digits. Hex, inf and nan read as 0, the underflowing 1e-400 reads
  // as 0, and -1e999 overflows to negative infinity.
  const std::pair<const char*, double> cases[] = {
      {"12.5mm", 12.5}, {"  -3", -3}, {"+.5", 0.5}, {"1.2.3", 1.2}, {"2e3x", 2000},
      {"2e", 2},        {"abc", 0},   {"", 0},      {"-", 0},       {".", 0},
      {"inf", 0},       {"nan", 0},   {"0x10", 0},  {"1e-400", 0}};
  for (const auto& [text, number] : cases)
    EXPECT_DOUBLE_EQ(RVSLValuePattern::numericReading(text), number) << text;
  EXPECT_EQ(RVSLValuePattern::numericReading("-1e999"), -std::numeric_limits<double>::infinity());
}

TEST(DatePickerValues, NowOffsetsAndSecondsSince1970) {
  // The fraction in now shows that results are cut to whole seconds.
  const double now = 1700000000.75;
  // Text after "now" is an offset in seconds: now-3600 gives 1699996400, a bare 60 counts as +60,
  // and "ish" adds nothing. A plain number is taken as seconds: -1.5 cuts toward zero to -1,
  // garbage gives 0, and 1e300 is clamped to the largest 64-bit integer.
  const std::pair<const char*, const char*> cases[] = {
      {"now", "1700000000"},
      {"now-3600", "1699996400"},
      {"now+60", "1700000060"},
      {"now60", "1700000060"},
      {"nowish", "1700000000"},
      {"86400", "86400"},
      {"4102444800", "4102444800"},  // 2100-01-01, past the 32-bit seconds
      {"-1.5", "-1"},
      {"garbage", "0"},
      {"1e300", "9223372036854775807"}};
  for (const auto& [text, seconds] : cases)
    EXPECT_EQ(RVSLControlDescription::dateTextToSecondsText(text, now), seconds) << text;

  const RVSLControlDescription picker(
      Dictionary{{"control_type", Value("DatePicker")}, {"default", Value("now+10")}});
  // For a DatePicker the default is resolved against now, so now+10 gives 1700000010.
  EXPECT_EQ(picker.getDefault(now), "1700000010");
  // Other kinds keep their default text as it is.
  EXPECT_EQ(RVSLControlDescription(Dictionary{{"default", Value("now")}}).getDefault(now), "now");
  // Without an explicit time the clock is read.
  const double before = RVSLControlDescription::currentTime();
  const double read = RVSLControlDescription::dateFromText("now");
  // With no time passed in, the clock is read, so the bounds allow up to a minute between the two
  // reads.
  EXPECT_GE(read, before);
  EXPECT_LT(read, before + 60);
}

TEST_F(ControlDescription, UIFilePathComesFromTheEnclosingPlugIn) {
  const std::string plugin = tmp / "Panel.plugin";
  // TNPOD in the plug-in's Info.plist names the description file, which is then looked up in its
  // Resources folder as MainPanel.plist.
  writePlist(plugin + "/Contents/Info.plist", dict({{"TNPOD", Value("MainPanel")}}));
  writePlist(plugin + "/Contents/Resources/MainPanel.plist",
             dict({{"Staple", dict({{"mainKeyword", Value("StapleMode")}})}}));
  auto pane = makePane(tmp, "Panel.plugin/Contents/PlugIns/Finishing.bundle");
  ASSERT_TRUE(pane);

  const std::string expected = plugin + "/Contents/Resources/MainPanel.plist";
  // The pane nested under Contents/PlugIns, the plug-in path, and that path with a trailing slash
  // all lead to the same file.
  EXPECT_EQ(RVSLControlDescription::getUIFilePath(pane.get()), expected);
  EXPECT_EQ(RVSLControlDescription::getUIFilePath(plugin), expected);
  EXPECT_EQ(RVSLControlDescription::getUIFilePath(plugin + "/"), expected);
  auto file = RVSLControlDescription::descriptionFile(pane.get());
  ASSERT_TRUE(file);
  EXPECT_EQ(RVSLControlDescription::descriptionFor(*file, "Staple").mainKeyword(), "StapleMode");
  // A key the file lacks gives the empty description rather than an error.
  EXPECT_TRUE(RVSLControlDescription::descriptionFor(*file, "Punch").isEmpty());

  // "TNPOD" that names no file, names a path, is not a text, or is missing.
  for (const Value& tnpod : {Value("Missing"), Value("../MainPanel"), Value(5), Value()}) {
    Dictionary info;
    if (!tnpod.isNone()) info["TNPOD"] = tnpod;
    writePlist(plugin + "/Contents/Info.plist", Value(info));
    EXPECT_EQ(RVSLControlDescription::getUIFilePath(pane.get()), std::nullopt) << tnpod.description();
  }
  EXPECT_EQ(RVSLControlDescription::getUIFilePath(tmp / "Nowhere.plugin"), std::nullopt);
  // The null pointer is cast so that the bundle overload is chosen rather than the path one.
  EXPECT_EQ(RVSLControlDescription::getUIFilePath(static_cast<const platform::Bundle*>(nullptr)),
            std::nullopt);
}

TEST_F(ControlDescription, DescriptionFileFallsBackToTheBundlesUIResource) {
  auto pane = makePane(tmp, "Alone.bundle");  // no TNPOD anywhere
  // Without TNPOD, nothing is found until UI.plist is written into the bundle's own Resources
  // folder.
  EXPECT_EQ(RVSLControlDescription::descriptionFile(pane.get()), std::nullopt);
  writePlist(tmp / "Alone.bundle/Contents/Resources/UI.plist",
             dict({{"Fold", dict({{"text", Value("Fold")}})}}));
  auto file = RVSLControlDescription::descriptionFile(pane.get());
  ASSERT_TRUE(file);
  EXPECT_EQ(RVSLControlDescription::descriptionFor(*file, "Fold").text(), "Fold");

  // A description file that is not a dictionary is reported, not used.
  writeFile(tmp / "Alone.bundle/Contents/Resources/UI.plist", "not a property list");
  // LogCapture collects log lines while it is alive, so the exact report for the unreadable file
  // can be checked.
  platform::LogCapture log;
  EXPECT_EQ(RVSLControlDescription::descriptionFile(pane.get()), std::nullopt);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"### ## descriptionFile: unreadable description file " +
                                                  tmp.path() + "/Alone.bundle/Contents/Resources/UI.plist"});
}
