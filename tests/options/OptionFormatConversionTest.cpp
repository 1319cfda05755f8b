/*
 * Tests that a print option converter, driven by a convert table, translates settings between the
 * PPD keyword form and the input manager's tag form in both directions. Each test installs the
 * table from testTable() through the fixture, then calls toInputMgrFormat, toPpdKeywordFormat or
 * the free ToInputMgrFormat and ToPpdKeywordFormat functions and compares whole dictionaries. The
 * cases cover list items with fixed values and with %d patterns, booleans, scaled and formatted
 * numbers, and plain values. They also cover the save-file and colour-correction rules, which use
 * no row of the table, and the logging of values that do not convert.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "options/ConverterFixture.h"
#include "platform/Log.h"

using namespace ComTavRinKZ2M4_Plugin;
using options_tests::item;
using options_tests::itemsEntry;
using platform::Array;
using platform::Dictionary;
using platform::Value;

namespace {

// One row of every kind, and the corner cases of item lists.
Dictionary testTable() {
  // Edge keeps "1" as text to check that tag values keep the type the table gives them. Holes puts
  // its pattern last and Step puts it first, so they show that item order decides matches. Broken
  // has an item whose optionKeyword is a number.
  return Dictionary{
      {"Level", itemsEntry("LV_LEVEL", Array{item("Level%d", 1)})},
      {"Edge", itemsEntry("FN_EDGE", Array{item("None", 0), item("Left", "1"), item("C:\xC2\xA5Jobs", 2)})},
      {"Holes", itemsEntry("FN_HOLES", Array{item("None", 0), item("HolesMulti", 99), item("Holes%d", 0)})},
      {"Step", itemsEntry("ST_STEP", Array{item("Step%d", 0), item("Never", 5)})},
      {"Flag", Dictionary{{"tagKey", "FL_FLAG"}, {"tagValueType", "Boolean"}}},
      {"Scale", Dictionary{{"tagKey", "SC_SCALE"}, {"magnification", 0.1}, {"format", "0"}}},
      {"Width", Dictionary{{"tagKey", "WD_WIDTH"}, {"format", "0.00"}}},
      {"Plain", Dictionary{{"tagKey", "PL_PLAIN"}}},
      {"Broken", itemsEntry("BR_BROKEN", Array{item("None", 0), Dictionary{{"optionKeyword", 7}}})},
      {"TNSRGBAuto", Dictionary{{"tagKey", "CL_SRGBAUTO"}}},
      {"TNSRGBAutoType", Dictionary{{"tagKey", "CL_SRGBTYPE"}}},
  };
}

class OptionFormatConversionTest : public options_tests::ConverterTest {
 protected:
  // The base set-up runs first, then this test's table replaces whatever it installed, so each
  // test starts from testTable().
  void SetUp() override {
    options_tests::ConverterTest::SetUp();
    useConvertTable(testTable());
  }
};

}  // namespace

// Each case is converted to tags and then back, and the result must equal the original choice.
// Scale divides by 10 one way and multiplies the other, so "5" becomes "0.5" and "0.5" becomes "5"
// again.
TEST_F(OptionFormatConversionTest, ConvertsEachKindOfRuleBothWays) {
  struct Case {
    const char* mainKeyword;
    Value optionKeyword;
    const char* tagKey;
    Value tagValue;
  };
  const Case cases[] = {
      // A pattern item with tag value 1: choice number n is tag n + 1.
      {"Level", "Level2", "LV_LEVEL", 3},      {"Edge", "None", "FN_EDGE", 0},
      {"Edge", "Left", "FN_EDGE", "1"},  // the item's tag value as the table holds it
      {"Holes", "HolesMulti", "FN_HOLES", 99}, {"Holes", "Holes3", "FN_HOLES", 3},
      {"Flag", true, "FL_FLAG", true},         {"Flag", false, "FL_FLAG", false},
      {"Scale", "5", "SC_SCALE", "0.5"},       {"Scale", "-20", "SC_SCALE", "-2"},
      {"Width", "12.50", "WD_WIDTH", "12.50"}, {"Plain", "any text", "PL_PLAIN", "any text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mainKeyword);
    // Every case converts a dictionary with one entry, so any extra or missing key in the result
    // fails the comparison.
    Dictionary inputMgr = converter().toInputMgrFormat(Dictionary{{c.mainKeyword, c.optionKeyword}});
    EXPECT_EQ(inputMgr, (Dictionary{{c.tagKey, c.tagValue}}));
    EXPECT_EQ(converter().toPpdKeywordFormat(inputMgr), (Dictionary{{c.mainKeyword, c.optionKeyword}}));
  }
}

// The tag side is read loosely: a number, text or an integral real all match. Pattern items are
// written back with their %d filled in, for example Holes with 2.0 gives "Holes2".
TEST_F(OptionFormatConversionTest, ReadsTagValuesOfAnyTypeAndWritesNumbersWithTheirPattern) {
  const Dictionary ppdKeyword = converter().toPpdKeywordFormat(Dictionary{
      {"LV_LEVEL", "0"},  // pattern with tag value 1: choice -1 is still a choice of the family
      {"FN_EDGE", 1},     // a number matches the item's text "1"
      {"FN_HOLES", 2.0},  // a real with an integral value
      {"FL_FLAG", "1"},
      {"SC_SCALE", "1.25"},  // 12.5 written with "0": halves away from zero
      {"WD_WIDTH", "3.14159"},
      {"PL_PLAIN", 42},     // kept as it is
      {"XX_UNKNOWN", "1"},  // no row: dropped without a word
  });
  EXPECT_EQ(ppdKeyword, (Dictionary{{"Level", "Level-1"},
                                    {"Edge", "Left"},
                                    {"Holes", "Holes2"},
                                    {"Flag", true},
                                    {"Scale", "13"},
                                    {"Width", "3.14"},
                                    {"Plain", 42}}));

  // Booleans and numbers as choices, and the boolean reading of texts.
  EXPECT_EQ(converter().toInputMgrFormat(Dictionary{{"Flag", "TRUE"}}), (Dictionary{{"FL_FLAG", true}}));
  // Only a case-insensitive "true" reads as true. Any other text, such as "yes", reads as false
  // instead of being rejected.
  EXPECT_EQ(converter().toInputMgrFormat(Dictionary{{"Flag", "yes"}}), (Dictionary{{"FL_FLAG", false}}));
  EXPECT_EQ(converter().toInputMgrFormat(Dictionary{{"Flag", 1}}), (Dictionary{{"FL_FLAG", true}}));
  // The row's items have no "True" choice, so the entry is dropped and the result is empty.
  EXPECT_EQ(converter().toInputMgrFormat(Dictionary{{"Edge", Value(true)}}), Dictionary{})
      << "a boolean is the choice \"True\", which the row does not have";
  // A number on a magnification row is a number, not a boolean.
  EXPECT_EQ(converter().toInputMgrFormat(Dictionary{{"Scale", 250}}), (Dictionary{{"SC_SCALE", "25"}}));
}

TEST_F(OptionFormatConversionTest, APatternItemFirstTakesEveryTagValue) {
  // Step's pattern is the first item, so tag 5 gives "Step5" even though the later item "Never"
  // also holds 5.
  EXPECT_EQ(converter().toPpdKeywordFormat(Dictionary{{"ST_STEP", 5}}), (Dictionary{{"Step", "Step5"}}));
  // The other way the pattern only takes its own family.
  EXPECT_EQ(converter().toInputMgrFormat(Dictionary{{"Step", "Never"}}), (Dictionary{{"ST_STEP", 5}}));
  // The number is read from the start of what follows the pattern's prefix, so the trailing "x" is
  // ignored and 12 remains.
  EXPECT_EQ(converter().toInputMgrFormat(Dictionary{{"Step", "Step12x"}}), (Dictionary{{"ST_STEP", 12}}));
}

// Each value that fails gives one log line naming the value and the tag key. Keys with no row,
// such as "Unknown", are dropped without a line.
TEST_F(OptionFormatConversionTest, DropsAndLogsValuesThatDoNotConvert) {
  platform::LogCapture log;
  const Dictionary ppdKeyword = converter().toPpdKeywordFormat(Dictionary{
      {"FN_EDGE", 7}, {"FN_HOLES", "many"}, {"SC_SCALE", "wide"}, {"WD_WIDTH", ""}, {"PL_PLAIN", "kept"}});
  EXPECT_EQ(ppdKeyword, (Dictionary{{"Plain", "kept"}}));
  EXPECT_EQ(log.lines(), (std::vector<std::string>{
                             "### ## \"7\" can't convert to optionKeyword for \"FN_EDGE\"",
                             "### ## \"many\" can't convert to optionKeyword for \"FN_HOLES\"",
                             "### ## \"wide\" can't convert to optionKeyword for \"SC_SCALE\"",
                             "### ## \"\" can't convert to optionKeyword for \"WD_WIDTH\"",
                         }));

  log.clear();
  const Dictionary inputMgr = converter().toInputMgrFormat(Dictionary{
      {"Edge", "Middle"}, {"Level", "Level"}, {"Scale", "wide"}, {"Width", "4"}, {"Unknown", "x"}});
  // Width has only a format and no magnification, so "4" passes through as text. "Level" has no
  // number after the prefix, so it matches no choice.
  EXPECT_EQ(inputMgr, (Dictionary{{"WD_WIDTH", "4"}}));
  EXPECT_EQ(log.lines(), (std::vector<std::string>{
                             "### ## \"Middle\" can't convert to tagValue for \"FN_EDGE\"",
                             "### ## \"Level\" can't convert to tagValue for \"LV_LEVEL\"",
                             "### ## \"wide\" can't convert to tagValue for \"SC_SCALE\"",
                         }));
}

// The exception raised by Broken's malformed item is caught and logged once for that row only.
// Edge in the same call is still converted.
TEST_F(OptionFormatConversionTest, ReportsABrokenRowAndConvertsTheOthers) {
  platform::LogCapture log;
  EXPECT_EQ(converter().toInputMgrFormat(Dictionary{{"Broken", "Other"}, {"Edge", "Left"}}),
            (Dictionary{{"FN_EDGE", "1"}}));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.lines()[0].starts_with("### ## exception caught in _inputMgrTagValue:")) << log.lines()[0];
  EXPECT_NE(log.lines()[0].find(" optionKeywod:Other InvalidArgumentException "), std::string::npos)
      << log.lines()[0];

  log.clear();
  // In this direction the malformed row also yields nothing, and the log line names
  // _optionKeyword.
  EXPECT_EQ(converter().toPpdKeywordFormat(Dictionary{{"BR_BROKEN", 3}}), Dictionary{});
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.lines()[0].starts_with("### ## exception caught in _optionKeyword:")) << log.lines()[0];
}

TEST_F(OptionFormatConversionTest, ReplacesYenSignsByBackslashes) {
  // The byte sequence in the table's item text and the same sequence in a plain value are both
  // replaced when writing PPD keywords.
  EXPECT_EQ(
      converter().toPpdKeywordFormat(Dictionary{{"FN_EDGE", 2}, {"PL_PLAIN", "\xC2\xA5share\xC2\xA5x"}}),
      (Dictionary{{"Edge", "C:\\Jobs"}, {"Plain", "\\share\\x"}}));
}

// SP_SAVEFT and SP_TFDPI combine into one TNSaveFile choice, even though testTable() has no
// TNSaveFile row. A resolution that is missing, zero, negative or not a number gives 600, while
// "1" is kept and gives "PDF1dpi". An unknown type, or a resolution without a type, sets nothing.
TEST_F(OptionFormatConversionTest, SetsTheSavedFileTypeFromItsTagAndResolution) {
  struct Case {
    Dictionary inputMgr;
    const char* saveFile;  // null when nothing is set
  };
  const Case cases[] = {
      {{{"SP_SAVEFT", "0"}}, "None"},
      {{{"SP_SAVEFT", "1"}}, "TIFF600dpi"},
      {{{"SP_SAVEFT", "1"}, {"SP_TFDPI", "0"}}, "TIFF600dpi"},
      {{{"SP_SAVEFT", "1"}, {"SP_TFDPI", 1200}}, "TIFF1200dpi"},
      {{{"SP_SAVEFT", 2}, {"SP_TFDPI", "1"}}, "PDF1dpi"},
      {{{"SP_SAVEFT", "2"}, {"SP_TFDPI", "-300"}}, "PDF600dpi"},
      {{{"SP_SAVEFT", "2"}, {"SP_TFDPI", "fine"}}, "PDF600dpi"},
      {{{"SP_SAVEFT", "3"}}, nullptr},
      {{{"SP_SAVEFT", "TIFF"}}, nullptr},
      {{{"SP_TFDPI", "1200"}}, nullptr},
  };
  for (const Case& c : cases) {
    Dictionary ppdKeyword = converter().toPpdKeywordFormat(c.inputMgr);
    if (c.saveFile)
      EXPECT_EQ(ppdKeyword, (Dictionary{{"TNSaveFile", c.saveFile}})) << Value(c.inputMgr).description();
    else
      EXPECT_EQ(ppdKeyword, Dictionary{}) << Value(c.inputMgr).description();
  }
}

// CL_RGBMD values 0 to 7 choose the correction and also set TNSRGBAuto, plus TNSRGBAutoType for
// the automatic modes. These override the values converted from their own rows.
TEST_F(OptionFormatConversionTest, SetsTheColourCorrectionWithTheAutomaticSRGBSettingItImplies) {
  struct Case {
    const char* correction;
    const char* automatic;
    const char* type;  // null: the correction says nothing about it
  };
  const Case cases[] = {
      {"None", "False", nullptr},
      {"sRGB", "False", nullptr},
      {"RGB", "False", nullptr},
      {"AdobeRGB", "False", nullptr},
      {"sRGBAutoAdjust", "True", "Adjust"},
      {"sRGBAutoPerson", "True", "Person"},
      {"sRGBAutoScene", "True", "Scene"},
      {"sRGBAutoOnSitePhoto", "True", "OnSitePhoto"},
  };
  for (int mode = 0; mode < 8; ++mode) {
    const Case& c = cases[mode];
    // Rows of their own never contradict the correction.
    Dictionary ppdKeyword = converter().toPpdKeywordFormat(
        Dictionary{{"CL_RGBMD", std::to_string(mode)}, {"CL_SRGBAUTO", "On"}, {"CL_SRGBTYPE", "Other"}});
    Dictionary expected{{"TNRGBColorCorrect", c.correction}, {"TNSRGBAuto", c.automatic}};
    if (c.type) expected["TNSRGBAutoType"] = c.type;
    EXPECT_EQ(ppdKeyword, expected) << mode;
  }
  // Mode 8 is out of range, so neither the correction nor the accompanying CL_SRGBAUTO appears,
  // but unrelated keys still convert.
  EXPECT_EQ(
      converter().toPpdKeywordFormat(Dictionary{{"CL_RGBMD", 8}, {"CL_SRGBAUTO", "On"}, {"PL_PLAIN", "x"}}),
      (Dictionary{{"Plain", "x"}}));
  // Without CL_RGBMD, CL_SRGBAUTO converts through its own row as plain text.
  EXPECT_EQ(converter().toPpdKeywordFormat(Dictionary{{"CL_SRGBAUTO", "On"}}),
            (Dictionary{{"TNSRGBAuto", "On"}}));
}

TEST_F(OptionFormatConversionTest, WritesTheSavedFilesResolutionBesideItsType) {
  // Several items share one tag value here, so the type alone cannot tell TIFF600dpi from
  // TIFF1200dpi. The converter must add SP_TFDPI from the choice's name and read it back.
  Dictionary table = testTable();
  table["TNSaveFile"] =
      itemsEntry("SP_SAVEFT", Array{item("None", 0), item("TIFF600dpi", 1), item("TIFF1200dpi", 1),
                                    item("PDF600dpi", 2), item("PDF1200dpi", 2)});
  useConvertTable(table);
  struct Case {
    const char* saveFile;
    Dictionary inputMgr;
  };
  const Case cases[] = {
      {"None", {{"SP_SAVEFT", 0}}},
      {"TIFF600dpi", {{"SP_SAVEFT", 1}, {"SP_TFDPI", 600}}},
      {"TIFF1200dpi", {{"SP_SAVEFT", 1}, {"SP_TFDPI", 1200}}},
      {"PDF600dpi", {{"SP_SAVEFT", 2}, {"SP_TFDPI", 600}}},
      {"PDF1200dpi", {{"SP_SAVEFT", 2}, {"SP_TFDPI", 1200}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(converter().toInputMgrFormat(Dictionary{{"TNSaveFile", c.saveFile}}), c.inputMgr) << c.saveFile;
    EXPECT_EQ(converter().toPpdKeywordFormat(c.inputMgr), (Dictionary{{"TNSaveFile", c.saveFile}}))
        << c.saveFile;
  }
  // Without its type a resolution means nothing; a choice the row does not
  // know gives neither.
  platform::LogCapture log;
  // An unknown choice fails on the type row and produces no SP_TFDPI either.
  EXPECT_EQ(converter().toInputMgrFormat(Dictionary{{"TNSaveFile", "JPEG300dpi"}}), Dictionary{});
  EXPECT_TRUE(log.contains("### ## \"JPEG300dpi\" can't convert to tagValue for \"SP_SAVEFT\""))
      << log.text();
}

TEST_F(OptionFormatConversionTest, AnswersSingleTagValues) {
  // A pattern item with tag value 1 maps "Level4" to 4 + 1 = 5.
  EXPECT_EQ(converter().inputMgrTagValue("Level", "Level4"), Value(5));
  EXPECT_EQ(converter().inputMgrTagValue("Flag", "False"), Value(false));
  EXPECT_FALSE(converter().inputMgrTagValue("Unknown", "x").has_value());
  // convertTable returns the table that the fixture installed, unchanged.
  EXPECT_EQ(converter().convertTable(), testTable());
}

TEST_F(OptionFormatConversionTest, WithoutATableOrAnArgumentNothingConverts) {
  // A missing argument gives an empty dictionary from the member functions but nullopt from the
  // free functions.
  EXPECT_EQ(converter().toPpdKeywordFormat(std::nullopt), Dictionary{});
  EXPECT_EQ(converter().toInputMgrFormat(std::nullopt), Dictionary{});
  EXPECT_FALSE(ToPpdKeywordFormat(std::nullopt).has_value());
  EXPECT_FALSE(ToInputMgrFormat(std::nullopt).has_value());
  // The free functions use the same table as converter().
  EXPECT_EQ(ToInputMgrFormat(Dictionary{{"Edge", "Left"}}), (Dictionary{{"FN_EDGE", "1"}}));
  EXPECT_EQ(ToPpdKeywordFormat(Dictionary{{"FN_EDGE", 1}}), (Dictionary{{"Edge", "Left"}}));

  // After the table is removed, nothing converts, including the save-file rule, and the failure to
  // read the named table is logged.
  removeConvertTable();
  platform::LogCapture log;
  EXPECT_EQ(converter().toPpdKeywordFormat(Dictionary{{"SP_SAVEFT", "0"}, {"FN_EDGE", 1}}), Dictionary{});
  EXPECT_EQ(converter().toInputMgrFormat(Dictionary{{"Edge", "Left"}}), Dictionary{});
  EXPECT_EQ(ToInputMgrFormat(Dictionary{{"Edge", "Left"}}), Dictionary{});
  EXPECT_FALSE(converter().convertTable().has_value());
  EXPECT_TRUE(log.contains("### ## fail to read convert table \"KZ-Press_ConvertTable\"")) << log.text();
}

TEST(MediaTypeWeightValueTest, AnswersTrueWhenTheValueIsAbsent) {
  // Returns true when MediaTypeWeightValue is absent and false when it is present.
  EXPECT_TRUE(PrintOptionConverter::mediaTypeWeightValueExist(Dictionary{{"TNMediaType", "Plain"}}));
  EXPECT_FALSE(PrintOptionConverter::mediaTypeWeightValueExist(Dictionary{{"MediaTypeWeightValue", "80"}}));
}
