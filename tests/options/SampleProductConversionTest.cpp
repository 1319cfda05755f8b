// The sample product's convert table, and the round trip of every PrintOption
// that its panel produces: through the canonical form, and further through
// the InputMgr format of favorite files.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "favorites/FavoriteFile.h"
#include "options/ConverterFixture.h"
#include "options/PpdFile.h"
#include "platform/Log.h"
#include "platform/PropertyList.h"

using namespace ComTavRinKZ2M4_Plugin;
using options_tests::kSamplePpd;
using platform::Dictionary;
using platform::Value;

namespace {

// PPD options that the panel shows through a combined key or derives from
// its imposition settings.
const std::set<std::string> kDerivedPpdKeys = {
    "Punch",   "PunchHoles",    "ImpositionMode",      "ImpositionCustomMode",
    "Fitting", "RotationAngle", "ImpositionAutoDuplex"};

const char* const kTrayKeys[] = {"TNInputSlot",    "BlankPapersFrontTray", "BlankPapersBackTray",
                                 "SeparatorsTray", "Imposition1stTray",    "CoverPageTray"};
const char* const kLengthKeys[] = {
    "ChgPrintPaperSizeLength",      "ChgPrintPaperSizeWidth",   "ImpositionFormPositionWidth",
    "ImpositionFormPositionLength", "FormPositionWidth",        "FormPositionLength",
    "PrintPositionFrontWidth",      "PrintPositionFrontLength", "PrintPositionBackWidth",
    "PrintPositionBackLength",      "TopAndTailTrimFinishSize", "TopAndTailTrimRearCutSize",
    "TopAndTailTrimFrontCutSize",   "TrimmerFinishedSize",      "TrimmerCutSize"};
const char* const kMagnificationKeys[] = {"PrintPositionFrontWidthMag", "PrintPositionFrontLengthMag",
                                          "PrintPositionBackWidthMag", "PrintPositionBackLengthMag"};

// A boolean and its text "True"/"False" are the same setting.
bool sameSetting(const Value& a, const Value& b) {
  if (a == b) return true;
  return (a.isBool() || b.isBool()) && a.toText() == b.toText();
}

std::string describe(const Dictionary& printOption) { return Value(printOption).description(); }

// The panel of the sample product: its default PrintOption in internal form
// and the PrintOptions that changing its controls produces.
class SampleProductPanel {
 public:
  SampleProductPanel(const PpdFile& ppd, std::vector<std::string> paperSizeTypes) : _ppd(ppd) {
    _defaults = ppd.defaultValueDictionary();
    for (const std::string& key : kDerivedPpdKeys) _defaults.erase(key);
    const Dictionary panelDefaults{
        {"Punch_PunchHoles", "None"},
        {"ImpositionMode_ImpositionCustomMode", "Off"},
        {"ImpositionNup_NumOfPages", "2up"},
        {"ImpositionNup_Fitting", "False"},
        {"ImpositionBooklet_Fitting", "False"},
        {"ImpositionBooklet_LayoutBaseFile", "Left"},
        {"ImpositionBooklet_CreepTotalOffset", "0.00"},
        {"DocumentOrientation", "Portrait"},
        {"ChgPrintPaperSizeType", "NoChange"},
        {"OutlineEmphasisLevel", "Emphasis0"},
        {"GraphicsTreatmentEx", "System"},
        {"PrinterMode", "Contone600dpi"},
        {"IQImageSettingToText", "Off"},
        {"IQImageSettingToText1200dpi", "Off"},
        {"IndividualGraphicsScreen", "Auto"},
        {"IndividualGraphicsScreen1200dpi", "Auto"},
        {"MinimumLineWidthValue", "0.100"},
        {"SecurityPrintPassword", ""},
        {"RscPassword", ""},
        {"AuthJobPassword", ""},
        {"CreaseNum", "0"},
    };
    _defaults.insert(panelDefaults.begin(), panelDefaults.end());
    for (const char* tray : kTrayKeys)
      if (!_defaults.count(tray)) _defaults[tray] = "TrayAuto";
    for (const char* key : kLengthKeys) _defaults[key] = "0.00";
    _defaults["ChgPrintPaperSizeLength"] = "297.00";
    _defaults["ChgPrintPaperSizeWidth"] = "210.00";
    for (const char* key : kMagnificationKeys) _defaults[key] = "100.0";
    for (int i = 1; i <= 5; ++i) {
      _defaults["CreasePosition" + std::to_string(i)] = "0.00";
      _defaults["CreaseDirection" + std::to_string(i)] = "Mountain";
      _defaults["CreasePressureLevel" + std::to_string(i)] = "Level3";
    }
    _paperSizeTypes = std::move(paperSizeTypes);
  }

  const Dictionary& defaults() const { return _defaults; }

  std::vector<Dictionary> printOptions() const {
    std::vector<Dictionary> all{_defaults};
    auto vary = [&](const std::string& key, const std::vector<Value>& values) {
      for (const Value& value : values) all.push_back(with({{key, value}}));
    };

    // Settings of different controls change together where they can.
    auto varyTogether = [&](const std::vector<std::string>& keys, const std::vector<Value>& values) {
      for (const Value& value : values) {
        Dictionary changes;
        for (const std::string& key : keys) changes[key] = value;
        all.push_back(with(changes));
      }
    };

    // Every choice of every PPD option: the n-th choices of all options at
    // once (the sample PPD's constraints allow each of these).
    const Dictionary ppdDefaults = _ppd.defaultValueDictionary();
    std::map<std::string, std::vector<std::string>> ppdChoices;
    std::vector<std::string> ppdBooleans;
    for (const auto& [key, value] : ppdDefaults) {
      if (kDerivedPpdKeys.count(key)) continue;
      ppdChoices[key] = _ppd.optionKeywords(key).value_or(std::vector<std::string>{});
      if (value.isBool()) ppdBooleans.push_back(key);
    }
    for (std::size_t n = 0;; ++n) {
      Dictionary changes;
      for (const auto& [key, choices] : ppdChoices)
        if (n < choices.size()) changes[key] = choices[n];
      if (changes.empty()) break;
      all.push_back(with(changes));
    }
    varyTogether(ppdBooleans, {true, false});

    std::vector<Value> punches{"None"};
    for (const char* edge : {"Left", "Right", "Top", "Bottom", "MixSize"})
      for (const char* holes : {"Holes2", "Holes3", "Holes4", "HolesMulti"})
        if (std::string(edge) != "MixSize" || std::string(holes) != "HolesMulti")
          punches.emplace_back(std::string(edge) + holes);
    vary("Punch_PunchHoles", punches);

    vary("OutlineEmphasisLevel", {"Emphasis1", "Emphasis2", "Emphasis3"});
    vary("GraphicsTreatmentEx", {"JobImage", "JobText"});
    varyTogether({std::begin(kTrayKeys), std::end(kTrayKeys)}, {"TrayMSI", "Tray4", "TrayStock"});
    varyTogether({"SecurityPrintPassword", "RscPassword", "AuthJobPassword"},
                 {"1234", "p\xC3\xA4ss w\xC3\xB6rd"});
    varyTogether({std::begin(kLengthKeys), std::end(kLengthKeys)}, {"0.01", "1.91", "488.00"});
    varyTogether({std::begin(kMagnificationKeys), std::end(kMagnificationKeys)},
                 {"100.5", "98.0", "25.0", "400.0"});
    vary("PrintPositionFrontWidthMag", {"99.9"});
    vary("MinimumLineWidthValue", {"0.250", "0.001", "2.000"});
    vary("DocumentOrientation", {"Landscape"});

    // With a 1200 dpi mode the panel shows the 1200 dpi settings and keeps
    // the 600 dpi ones in step.
    vary("IQImageSettingToText", {"On"});
    vary("IndividualGraphicsScreen", {"Dot150", "Line200"});
    for (const char* text : {"Off", "On"})
      for (const char* screen : {"Auto", "Line200"})
        all.push_back(with({{"PrinterMode", "Contone1200dpi"},
                            {"IQImageSettingToText1200dpi", text},
                            {"IQImageSettingToText", text},
                            {"IndividualGraphicsScreen1200dpi", screen},
                            {"IndividualGraphicsScreen", screen}}));

    // Creases lie on the 297 mm sheet, in order.
    const char* positions[] = {"10.00", "50.50", "100.00", "150.25", "290.00"};
    for (int count = 1; count <= 5; ++count) {
      Dictionary creases{{"CreaseNum", std::to_string(count)}};
      for (int i = 1; i <= 5; ++i) {
        creases["CreasePosition" + std::to_string(i)] = positions[i - 1];
        creases["CreaseDirection" + std::to_string(i)] = i % 2 ? "Mountain" : "Valley";
        creases["CreasePressureLevel" + std::to_string(i)] = "Level" + std::to_string(i);
      }
      all.push_back(with(creases));
    }

    // N-up on every paper size (each page count and orientation in turn),
    // and on a custom and an unchanged one.
    const char* pageCounts[] = {"2up", "4up", "8up", "16up", "32up"};
    const char* orientations[] = {"Portrait", "Landscape"};
    for (std::size_t i = 0; i < _paperSizeTypes.size(); ++i)
      all.push_back(with({{"ImpositionMode_ImpositionCustomMode", "Nup"},
                          {"ImpositionNup_NumOfPages", pageCounts[i % 5]},
                          {"ImpositionNup_Fitting", i % 3 ? "True" : "False"},
                          {"DocumentOrientation", orientations[i % 2]},
                          {"ChgPrintPaperSizeType", _paperSizeTypes[i]}}));
    for (const char* pages : pageCounts)
      for (const char* orientation : orientations)
        all.push_back(with({{"ImpositionMode_ImpositionCustomMode", "Nup"},
                            {"ImpositionNup_NumOfPages", pages},
                            {"DocumentOrientation", orientation},
                            {"ChgPrintPaperSizeType", "Custom"},
                            {"ChgPrintPaperSizeLength", "320.00"},
                            {"ChgPrintPaperSizeWidth", "450.00"}}));
    struct Booklet {
      const char* binding;
      const char* creep;
      Value fitting;
    };
    const Booklet booklets[] = {
        {"Left", "0.00", true}, {"Right", "1.00", "False"}, {"Right", "12.34", "True"}};
    for (const char* orientation : orientations)
      for (const char* paper : {"A4SEF", "A4LEF", "Custom"})
        for (const Booklet& booklet : booklets)
          all.push_back(with({{"ImpositionMode_ImpositionCustomMode", "Booklet"},
                              {"ImpositionBooklet_LayoutBaseFile", booklet.binding},
                              {"ImpositionBooklet_CreepTotalOffset", booklet.creep},
                              {"ImpositionBooklet_Fitting", booklet.fitting},
                              {"DocumentOrientation", orientation},
                              {"ChgPrintPaperSizeType", paper}}));
    // Settings of the modes that are not chosen stay in the panel.
    for (const char* mode : {"Off", "Template", "Nup", "Booklet"})
      all.push_back(with({{"ImpositionMode_ImpositionCustomMode", mode},
                          {"ImpositionNup_NumOfPages", "16up"},
                          {"ImpositionNup_Fitting", "True"},
                          {"ImpositionBooklet_Fitting", "True"},
                          {"ImpositionBooklet_LayoutBaseFile", "Right"},
                          {"ImpositionBooklet_CreepTotalOffset", "3.00"}}));
    return all;
  }

  // What comes back of a panel PrintOption: the settings of the imposition
  // modes that are not chosen come back as their defaults, and the fitting
  // of another mode not at all.
  static Dictionary expectedBack(Dictionary printOption) {
    const std::string mode = printOption.at("ImpositionMode_ImpositionCustomMode").asString();
    if (mode != "Nup") {
      printOption["ImpositionNup_NumOfPages"] = "2up";
      printOption.erase("ImpositionNup_Fitting");
    }
    if (mode != "Booklet") {
      printOption["ImpositionBooklet_LayoutBaseFile"] = "Left";
      printOption["ImpositionBooklet_CreepTotalOffset"] = "0.00";
      printOption.erase("ImpositionBooklet_Fitting");
    }
    return printOption;
  }

 private:
  Dictionary with(const Dictionary& changes) const {
    Dictionary printOption = _defaults;
    for (const auto& [key, value] : changes) printOption[key] = value;
    return printOption;
  }

  const PpdFile& _ppd;
  Dictionary _defaults;
  std::vector<std::string> _paperSizeTypes;
};

class SampleProductConversionTest : public options_tests::ConverterTest {
 protected:
  void SetUp() override {
    options_tests::ConverterTest::SetUp();
    _ppd = PpdFile::initWithContentsOfFile(kSamplePpd);
    ASSERT_NE(_ppd, nullptr);
    std::optional<Dictionary> table = converter().convertTable();
    ASSERT_TRUE(table.has_value());
    _table = *table;
  }

  // The choices of a row with items, in table order.
  std::vector<std::string> itemKeywords(const std::string& mainKeyword) const {
    std::vector<std::string> keywords;
    for (const Value& item : _table.at(mainKeyword).asDictionary().at("items").asArray())
      keywords.push_back(item.asDictionary().at("optionKeyword").asString());
    return keywords;
  }

  std::unique_ptr<PpdFile> _ppd;
  Dictionary _table;
};

}  // namespace

TEST_F(SampleProductConversionTest, TheTableHasARowForEveryOptionWithUniqueTagsAndEveryKindOfRule) {
  for (const auto& [mainKeyword, value] : _ppd->defaultValueDictionary())
    EXPECT_TRUE(_table.count(mainKeyword)) << mainKeyword << " has no row";

  std::set<std::string> tagKeys;
  std::map<std::string, int> kinds;
  for (const auto& [mainKeyword, entry] : _table) {
    const Dictionary& fields = entry.asDictionary();
    const std::string& tagKey = fields.at("tagKey").asString();
    EXPECT_TRUE(tagKeys.insert(tagKey).second) << "tag key " << tagKey << " used twice";
    if (const Value* items = platform::dictFind(fields, "items")) {
      ++kinds["items"];
      for (const Value& item : items->asArray())
        if (item.asDictionary().at("optionKeyword").asString().ends_with("%d")) ++kinds["pattern"];
    }
    if (platform::dictFind(fields, "tagValueType")) ++kinds["Boolean"];
    if (platform::dictFind(fields, "magnification")) ++kinds["magnification"];
    if (platform::dictFind(fields, "format") && !platform::dictFind(fields, "magnification"))
      ++kinds["format"];
  }
  for (const char* kind : {"items", "pattern", "Boolean", "magnification", "format"})
    EXPECT_GT(kinds[kind], 0) << "no row of kind " << kind;

  // Every choice of the PPD converts (a pattern item covers a family): the
  // n-th choice of every option at once.
  std::map<std::string, std::vector<std::string>> ppdChoices;
  for (const auto& [mainKeyword, value] : _ppd->defaultValueDictionary())
    ppdChoices[mainKeyword] = _ppd->optionKeywords(mainKeyword).value_or(std::vector<std::string>{});
  for (std::size_t n = 0;; ++n) {
    Dictionary choices;
    for (const auto& [mainKeyword, keywords] : ppdChoices)
      if (n < keywords.size()) choices[mainKeyword] = keywords[n];
    if (choices.empty()) break;
    platform::LogCapture log;
    EXPECT_EQ(converter().toInputMgrFormat(choices).size(), choices.size()) << describe(choices);
    EXPECT_EQ(log.lines(), std::vector<std::string>{});
  }

  // The paper-size rows list the standard sizes.
  std::vector<std::string> papers = itemKeywords("ChgPrintPaperSizeType");
  EXPECT_EQ(papers.size(), 75u);
  for (const std::string& paper : papers) {
    if (paper == "NoChange" || paper == "Custom") continue;
    EXPECT_TRUE(PrintOptionConverter::getCepSizeFromPaperSizeType(paper).has_value()) << paper;
  }
}

TEST_F(SampleProductConversionTest, PatternRowsNumberTheirFamilies) {
  // The outline levels count from 1 in favorites: 3 is the third level, "Emphasis2".
  EXPECT_EQ(converter().toPpdKeywordFormat(Dictionary{{"GR_OUTLNLV", 3}}),
            (Dictionary{{"OutlineEmphasisLevel", "Emphasis2"}}));
  EXPECT_EQ(converter().toInputMgrFormat(Dictionary{{"OutlineEmphasisLevel", "Emphasis2"}}),
            (Dictionary{{"GR_OUTLNLV", 3}}));
  EXPECT_EQ(
      converter().toInputMgrFormat(Dictionary{{"TNInputSlot", "Tray7"}, {"RotationAngle", "Rotate270"}}),
      (Dictionary{{"IM_ROTATE", 270}, {"PP_TRAY", 7}}));
  EXPECT_EQ(converter().toPpdKeywordFormat(Dictionary{{"PP_TRAY", 103}, {"FN_HOLES", "99"}}),
            (Dictionary{{"PunchHoles", "HolesMulti"}, {"TNInputSlot", "TrayStock"}}));
}

TEST_F(SampleProductConversionTest, EveryPanelPrintOptionComesBackThroughCanonicalFormAndFavorites) {
  const SampleProductPanel panel(*_ppd, itemKeywords("ChgPrintPaperSizeType"));
  const std::vector<Dictionary> printOptions = panel.printOptions();
  ASSERT_GT(printOptions.size(), 150u);
  std::set<std::string> canonicalKeysWithoutRow;
  platform::LogCapture log;

  for (const Dictionary& printOption : printOptions) {
    SCOPED_TRACE(describe(printOption));
    Dictionary canonical = printOption;
    PrintOptionConverter::convertToCanonicalPpdKeyword(canonical, true);
    for (const auto& [key, value] : canonical)
      if (!_table.count(key)) canonicalKeysWithoutRow.insert(key);

    // Canonical form and back.
    Dictionary back = canonical;
    PrintOptionConverter::convertToInternalPpdKeyword(back);
    const Dictionary expected = SampleProductPanel::expectedBack(printOption);
    for (const auto& [key, value] : expected) {
      const Value* got = platform::dictFind(back, key);
      ASSERT_TRUE(got && sameSetting(*got, value))
          << key << " came back as " << (got ? got->description() : "nothing") << " instead of "
          << value.description();
    }
    for (const char* key : {"ImpositionNup_Fitting", "ImpositionBooklet_Fitting"})
      ASSERT_EQ(back.count(key), expected.count(key)) << key;

    // What came back is settled: another round changes nothing.
    Dictionary again = back;
    PrintOptionConverter::convertToCanonicalPpdKeyword(again, true);
    PrintOptionConverter::convertToInternalPpdKeyword(again);
    ASSERT_EQ(again, back);

    // Through a favorite: InputMgr format and back loses no key with a row.
    const Dictionary inputMgr = converter().toInputMgrFormat(canonical);
    std::size_t keysWithRow = 0;
    for (const auto& [key, value] : canonical) keysWithRow += _table.count(key);
    ASSERT_EQ(inputMgr.size(), keysWithRow);
    Dictionary restored = converter().toPpdKeywordFormat(inputMgr);
    PrintOptionConverter::convertToInternalPpdKeyword(restored);
    ASSERT_EQ(restored.size(), back.size()) << describe(restored);
    for (const auto& [key, value] : back) {
      const Value* got = platform::dictFind(restored, key);
      ASSERT_TRUE(got && sameSetting(*got, value))
          << key << " came back from the favorite as " << (got ? got->description() : "nothing")
          << " instead of " << value.description();
    }
  }
  EXPECT_EQ(log.lines(), std::vector<std::string>{}) << "nothing failed to convert";
  // The only canonical key without a row is rebuilt from two that have one.
  EXPECT_EQ(canonicalKeysWithoutRow, std::set<std::string>{"GraphicsTreatmentEx"});
}

namespace {

const char* const kPaneNames[] = {"Paper", "Finishing", "Layout", "Stamp", "Color", "Quality", "Job"};

Dictionary readDictionary(const std::string& path) {
  std::optional<Value> value = platform::PropertyList::readFile(path);
  EXPECT_TRUE(value && value->isDictionary()) << path;
  return value && value->isDictionary() ? value->asDictionary() : Dictionary{};
}

// Every option of the sample panel by its key, with its description: the
// panes' own controls and the child controls they take from the main file,
// and every control the main file describes besides (the main panel's own
// and those of the tray-selection windows).
std::map<std::string, Dictionary> panelOptions() {
  const Dictionary main = readDictionary(KZ_SOURCE_DIR "/product/plugin/Resources/MainPanel.plist");
  std::map<std::string, Dictionary> options;
  for (const char* pane : kPaneNames)
    for (const auto& [key, description] : readDictionary(std::string(KZ_SOURCE_DIR "/product/panes/") + pane +
                                                         "/Resources/" + pane + "Controls.plist")) {
      options[key] = description.asDictionary();
      if (const Value* children = platform::dictFind(description.asDictionary(), "other_controls"))
        for (const Value& child : children->asArray())
          options[child.asString()] = main.at(child.asString()).asDictionary();
    }
  for (const auto& [key, description] : main) options.try_emplace(key, description.asDictionary());
  return options;
}

// The print dialog's own controls, which the panel gathers with its settings.
const std::map<std::string, std::vector<Value>> kDialogOptions = {
    {"NumCopies", {"1", "25", "9999"}},
    {"Collate", {"True", "False"}},
    {"Duplex", {"None", "DuplexNoTumble", "DuplexTumble", "SimplexTumble"}},
};

// The values a user can give an option: its choices, the ends and default of
// a number field, texts for a text field; pop-ups that the panel fills at
// run time get a value of the kind it fills in.
std::vector<Value> userValues(const std::string& key, const Dictionary& description) {
  std::vector<Value> values;
  if (const Value* choices = platform::dictFind(description, "choices"))
    for (const Value& choice : choices->asArray()) values.push_back(choice.asDictionary().at("choice"));
  const std::string& type = description.at("control_type").asString();
  if (type == "TextField_number") {
    for (const char* field : {"min", "default", "max"})
      if (const Value* value = platform::dictFind(description, field)) values.push_back(*value);
  } else if (type.starts_with("TextField") || type.starts_with("SecureTextField")) {
    values.insert(values.end(), {"", "Sample 1-3, \xE5\x96\xB6\xE6\xA5\xAD\xE9\x83\xA8"});
  } else if (type == "PopupButton" && values.size() == 1) {
    values.push_back(key == "ColorProfile" ? "Profile3" : "Print server resource 2");
  } else if (key == "PaperTypeD" || key.starts_with("PaperTypeBypass_")) {
    values.push_back("CustomPaper3");  // the server's pre/post device list adds its papers
  }
  return values;
}

// The settings under which the panel offers a value, where the conversion
// depends on them: the imposition modes' own settings, and the automatic
// sRGB setting, which the colour correction carries.
Dictionary contextOf(const std::string& key, const Value& value) {
  if (key.starts_with("ImpositionNup_"))
    return {{"ImpositionMode_ImpositionCustomMode", "Nup"},
            {"DocumentOrientation", "Portrait"},
            {"ChgPrintPaperSizeType", "A4SEF"}};
  if (key.starts_with("ImpositionBooklet_")) return {{"ImpositionMode_ImpositionCustomMode", "Booklet"}};
  if (key == "TNSRGBAuto")
    return {{"TNRGBColorCorrect", value.toText() == "True" ? "sRGBAutoAdjust" : "sRGB"}};
  if (key == "TNSRGBAutoType") return {{"TNRGBColorCorrect", "sRGBAuto" + value.toText()}};
  return {};
}

// The PrintOptions that give every option each of its values: the n-th values
// of all options at once (the table is read for every conversion), except
// where a value depends on other settings or overrides them (the imposition
// mode sets the other modes' parameters), which go one at a time.
std::vector<Dictionary> panelOptionRounds() {
  std::vector<Dictionary> rounds;
  std::map<std::string, std::vector<Value>> together;
  std::map<std::string, std::vector<Value>> everyValue = kDialogOptions;
  for (const auto& [key, description] : panelOptions()) everyValue[key] = userValues(key, description);
  for (auto& [key, values] : everyValue) {
    EXPECT_FALSE(values.empty()) << key;
    const bool alone = key == "ImpositionMode_ImpositionCustomMode" || !contextOf(key, Value("True")).empty();
    if (!alone) {
      together[key] = std::move(values);
      continue;
    }
    for (const Value& value : values) {
      rounds.push_back(contextOf(key, value));
      rounds.back()[key] = value;
    }
  }
  for (std::size_t n = 0;; ++n) {
    Dictionary round;
    for (const auto& [key, values] : together)
      if (n < values.size()) round[key] = values[n];
    if (round.empty()) break;
    rounds.push_back(std::move(round));
  }
  return rounds;
}

}  // namespace

// A favorite keeps every setting of the panel, its panes, its tray windows
// and the print dialog's controls: each option has a row of its own, or the
// canonical form turns it into keys that have one.
TEST_F(SampleProductConversionTest, EveryValueOfEveryPaneOptionComesBackFromAFavoriteFile) {
  const std::map<std::string, Dictionary> options = panelOptions();
  ASSERT_GT(options.size(), 117u);  // the children count too
  for (const char* key : {"AutoTraySettingToBypass", "PaperTypeD", "MediaTypeWeightBypass"})
    ASSERT_TRUE(options.count(key)) << key;
  const std::string path = folder_ / "Round trip.pfj";
  std::set<std::string> lost;
  platform::LogCapture log;
  for (const Dictionary& printOption : panelOptionRounds()) {
    Dictionary canonical = printOption;
    PrintOptionConverter::convertToCanonicalPpdKeyword(canonical, true);
    ComTavRinKZ2M4_Plugin::FavoriteFile file;
    file.setOptions(converter().toInputMgrFormat(canonical));
    ASSERT_TRUE(file.writeToFile(path)) << describe(printOption);
    Dictionary back = converter().toPpdKeywordFormat(ComTavRinKZ2M4_Plugin::FavoriteFile(path).options());
    PrintOptionConverter::convertToInternalPpdKeyword(back);
    for (const auto& [key, value] : printOption) {
      const Value* got = platform::dictFind(back, key);
      if (got && sameSetting(*got, value)) continue;
      lost.insert(key);
      ADD_FAILURE() << key << " " << value.description() << " came back as "
                    << (got ? got->description() : "nothing") << "; without a row in the convert table "
                    << "a favorite loses it";
    }
  }
  EXPECT_TRUE(lost.empty()) << ::testing::PrintToString(lost);
  EXPECT_EQ(log.lines(), std::vector<std::string>{}) << "nothing failed to convert";
}
