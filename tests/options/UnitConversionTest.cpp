/*
 * Checks the static converters of PrintOptionConverter: length conversion between millimetres and
 * cep, magnification conversion between RVSL steps and percent, paper-size lookup, the landscape
 * test on finished-sheet names, and copying the output paper size into the imposition sheet keys.
 * Cases go in as text and come back as an optional string, where an empty optional means the input
 * was refused. Table cases pin exact rounding, and round-trip loops check that every value on a
 * grid comes back unchanged.
 */
#include <gtest/gtest.h>

#include <string>

#include "options/PrintOptionConverter.h"

using ComTavRinKZ2M4_Plugin::PrintOptionConverter;
using platform::Dictionary;

namespace {

using Conversion = std::optional<std::string> (*)(std::string_view);

// One table row. name labels failures, and conversion points at one of the static converters, so
// that four conversions can share one loop.
struct UnitCase {
  const char* name;
  Conversion conversion;
  std::string input;
  std::string output;  // "" when the input is refused
};

}  // namespace

TEST(UnitConversionTest, ConvertsLengthsAndMagnificationsWithDecimalRounding) {
  // 210 mm gives 119055 cep, yet 119056 cep reads back as 210.00, so the factor is not a whole
  // number and rounding to two decimals absorbs a difference of one cep. A fractional input such
  // as 5.9 RVSL is cut to 5 and gives 100.5. Mag→RVSL turns 0.05 above 100 and 0.05 below it both
  // into 0, so half steps are not rounded away from zero.
  const UnitCase cases[] = {
      {"mm→cep", &PrintOptionConverter::convertMmToCep, "210", "119055"},
      {"mm→cep", &PrintOptionConverter::convertMmToCep, "297", "168378"},
      {"mm→cep", &PrintOptionConverter::convertMmToCep, "1.00", "567"},
      {"mm→cep", &PrintOptionConverter::convertMmToCep, "0", "0"},
      {"mm→cep", &PrintOptionConverter::convertMmToCep, "0.00", "0"},
      {"mm→cep", &PrintOptionConverter::convertMmToCep, "-1.00", "-567"},
      {"mm→cep", &PrintOptionConverter::convertMmToCep, "abc", ""},
      {"mm→cep", &PrintOptionConverter::convertMmToCep, "", ""},
      {"cep→mm", &PrintOptionConverter::convertCepToMm, "119056", "210.00"},
      {"cep→mm", &PrintOptionConverter::convertCepToMm, "567", "1.00"},
      {"cep→mm", &PrintOptionConverter::convertCepToMm, "0", "0.00"},
      // 1.905 mm is stored below itself: printf's "%.2f" would say 1.90.
      {"cep→mm", &PrintOptionConverter::convertCepToMm, "1080", "1.91"},
      {"cep→mm", &PrintOptionConverter::convertCepToMm, "999999999", "1763888.89"},
      {"cep→mm", &PrintOptionConverter::convertCepToMm, "12 cep", ""},
      {"RVSL→Mag", &PrintOptionConverter::convertRVSLToMag, "5", "100.5"},
      {"RVSL→Mag", &PrintOptionConverter::convertRVSLToMag, "-20", "98.0"},
      {"RVSL→Mag", &PrintOptionConverter::convertRVSLToMag, "0", "100.0"},
      {"RVSL→Mag", &PrintOptionConverter::convertRVSLToMag, "5.9", "100.5"},
      {"RVSL→Mag", &PrintOptionConverter::convertRVSLToMag, "five", ""},
      {"Mag→RVSL", &PrintOptionConverter::convertMagToRVSL, "100.5", "5"},
      {"Mag→RVSL", &PrintOptionConverter::convertMagToRVSL, "98.0", "-20"},
      {"Mag→RVSL", &PrintOptionConverter::convertMagToRVSL, "100.05", "0"},
      {"Mag→RVSL", &PrintOptionConverter::convertMagToRVSL, "99.95", "0"},
      // (100.3 - 100) * 10 is 2.99999999999997 in binary; its "%f" text is 3.
      {"Mag→RVSL", &PrintOptionConverter::convertMagToRVSL, "100.3", "3"},
      {"Mag→RVSL", &PrintOptionConverter::convertMagToRVSL, "200.0", "1000"},
      {"Mag→RVSL", &PrintOptionConverter::convertMagToRVSL, "100 %", ""},
  };
  // An empty expected output means refusal, so no value may come back. Otherwise a missing value
  // is shown as "(none)" and fails the comparison.
  for (const UnitCase& c : cases) {
    std::optional<std::string> output = c.conversion(c.input);
    if (c.output.empty())
      EXPECT_FALSE(output.has_value()) << c.name << " of \"" << c.input << "\" gave " << output.value_or("");
    else
      EXPECT_EQ(output.value_or("(none)"), c.output) << c.name << " of \"" << c.input << "\"";
  }
}

// Every seventh hundredth of a millimetre from 0.00 to 500.00 must go to cep and back to the same
// two-decimal text.
TEST(UnitConversionTest, EveryTwoDecimalLengthSurvivesCepAndBack) {
  for (int hundredths = 0; hundredths <= 50000; hundredths += 7) {
    // Builds the text with a zero-padded fraction: 7 gives "0.07", 507 gives "5.07" and 50000
    // gives "500.00".
    const std::string mm = std::to_string(hundredths / 100) + "." + (hundredths % 100 < 10 ? "0" : "") +
                           std::to_string(hundredths % 100);
    std::optional<std::string> cep = PrintOptionConverter::convertMmToCep(mm);
    ASSERT_TRUE(cep.has_value()) << mm;
    ASSERT_EQ(PrintOptionConverter::convertCepToMm(*cep).value_or(""), mm) << "via " << *cep;
  }
  // Every RVSL step from -999 (magnification 0.1) to 1000 (magnification 200.0) must survive the
  // trip to magnification and back.
  for (int tenths = -999; tenths <= 1000; ++tenths) {
    std::optional<std::string> mag = PrintOptionConverter::convertRVSLToMag(std::to_string(tenths));
    ASSERT_EQ(PrintOptionConverter::convertMagToRVSL(mag.value_or("")).value_or(""), std::to_string(tenths))
        << "via " << mag.value_or("(none)");
  }
}

// Lookup is exact and case-sensitive. A trailing space, a different case, an empty name or a name
// missing from the table gives no dictionary rather than a default size.
TEST(UnitConversionTest, LooksUpStandardPaperSizesExactly) {
  EXPECT_EQ(PrintOptionConverter::getCepSizeFromPaperSizeType("A4SEF"),
            (Dictionary{{"typeNum", "3"}, {"width", "119056"}, {"height", "168378"}}));
  EXPECT_EQ(PrintOptionConverter::getCepSizeFromPaperSizeType("A3"),
            (Dictionary{{"typeNum", "1"}, {"width", "168378"}, {"height", "238111"}}));
  EXPECT_EQ(PrintOptionConverter::getCepSizeFromPaperSizeType("40x60"),
            (Dictionary{{"typeNum", "81"}, {"width", "57600"}, {"height", "86400"}}));
  EXPECT_EQ(PrintOptionConverter::getCepSizeFromPaperSizeType("50x70SEF"),
            (Dictionary{{"typeNum", "145"}, {"width", "72000"}, {"height", "100800"}}));
  for (const char* unknown : {"a4sef", "A4sef", "A4", "Letter", "", "A4SEF "})
    EXPECT_FALSE(PrintOptionConverter::getCepSizeFromPaperSizeType(unknown).has_value()) << unknown;
}

// Each name listed here must both be called Landscape and appear in the size table with a width
// greater than its height. Case changes, SEF names, unknown names and the empty name all fall back
// to Portrait.
TEST(UnitConversionTest, TellsLandscapeFinishedSheetsByName) {
  const char* landscape[] = {"A4LEF",     "B5LEF",        "80x100LEF",   "85x110LEF",       "A2LEF",
                             "B3LEF",     "A4Booklet",    "B5Booklet",   "A5Booklet",       "85x110Booklet",
                             "A5LEF",     "260x180",      "A6Booklet",   "B6Booklet",       "16KaiLEF",
                             "260x190",   "Kikuban16LEF", "Kikuban8LEF", "Shirokuban16LEF", "Envkaku3LEF",
                             "16KaiLEFC", "A4CoverLEF",   "90x110LEF",   "SpecialA4LEF"};
  for (const char* name : landscape) {
    EXPECT_EQ(PrintOptionConverter::getImpositionFinishedSheetDirection(name), "Landscape") << name;
    // Each is a standard size lying on its long side.
    std::optional<Dictionary> size = PrintOptionConverter::getCepSizeFromPaperSizeType(name);
    ASSERT_TRUE(size.has_value()) << name;
    EXPECT_GT(std::stoi(size->at("width").asString()), std::stoi(size->at("height").asString())) << name;
  }
  for (const char* name : {"SpecialA4SEF", "A4SEF", "A3", "Envyouchou3LEF", "specialA4LEF", "Unknown", ""})
    EXPECT_EQ(PrintOptionConverter::getImpositionFinishedSheetDirection(name), "Portrait") << name;
}

// A standard type is copied into FixedForm and the three SheetSize keys are set to empty strings.
TEST(UnitConversionTest, CopiesTheOutputPaperSizeIntoTheImpositionSheetSize) {
  Dictionary standard{{"ChgPrintPaperSizeType", "A4SEF"},
                      {"ChgPrintPaperSizeLength", "168378"},
                      {"ChgPrintPaperSizeWidth", "119056"}};
  PrintOptionConverter::convertImpositionSheetSize(standard);
  EXPECT_EQ(standard, (Dictionary{{"ChgPrintPaperSizeType", "A4SEF"},
                                  {"ChgPrintPaperSizeLength", "168378"},
                                  {"ChgPrintPaperSizeWidth", "119056"},
                                  {"FixedForm", "A4SEF"},
                                  {"SheetSizeName", ""},
                                  {"SheetSizeHeight", ""},
                                  {"SheetSizeWidth", ""}}));

  // For Custom, FixedForm is set to "Custom" and the sheet height and width come from the Length
  // and Width keys, while the name stays empty.
  Dictionary custom{{"ChgPrintPaperSizeType", "Custom"},
                    {"ChgPrintPaperSizeLength", "200000"},
                    {"ChgPrintPaperSizeWidth", "150000"}};
  PrintOptionConverter::convertImpositionSheetSize(custom);
  EXPECT_EQ(custom.at("FixedForm"), platform::Value("Custom"));
  EXPECT_EQ(custom.at("SheetSizeName"), platform::Value(""));
  EXPECT_EQ(custom.at("SheetSizeHeight"), platform::Value("200000"));
  EXPECT_EQ(custom.at("SheetSizeWidth"), platform::Value("150000"));

  // NoChange, or no paper-size type at all, leaves the dictionary exactly as it was.
  for (Dictionary unchanged :
       {Dictionary{{"ChgPrintPaperSizeType", "NoChange"}}, Dictionary{{"Other", "x"}}}) {
    const Dictionary before = unchanged;
    PrintOptionConverter::convertImpositionSheetSize(unchanged);
    EXPECT_EQ(unchanged, before);
  }
}
