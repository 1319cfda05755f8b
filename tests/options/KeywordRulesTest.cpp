/*
 * Checks the keyword rules of PrintOptionConverter's full PPD conversion: combined keys split and
 * joined, units scaled, creases mirrored, derived flags and stock types set, and passwords
 * encoded. The helpers canonical and internal copy a dictionary, run convertToCanonicalPpdKeyword
 * or convertToInternalPpdKeyword on the copy and return it. Most tests convert one way, check
 * keys, convert back and compare with the input. The convertCustom flag of the canonical direction
 * decides whether the custom-entry rules for paper sizes, positions, magnifications and passwords
 * are applied. Password tests use the ConverterTest fixture and LogCapture to check what is
 * logged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "options/ConverterFixture.h"
#include "options/EncoderLibrary.h"
#include "options/PrintOptionConverter.h"
#include "platform/Log.h"

using namespace ComTavRinKZ2M4_Plugin;
using platform::Dictionary;
using platform::Value;

namespace {

// The conversions touch the print server's imposition and a few derived keys
// of every dictionary; the tests below look at the keys of their rule.
Value valueOf(const Dictionary& printOption, const std::string& key) {
  const Value* value = platform::dictFind(printOption, key);
  return value ? *value : Value();
}

// convertCustom defaults to true, the full conversion; false skips the custom-entry rules, as the
// length and password tests show.
Dictionary canonical(Dictionary printOption, bool convertCustom = true) {
  PrintOptionConverter::convertToCanonicalPpdKeyword(printOption, convertCustom);
  return printOption;
}

Dictionary internal(Dictionary printOption) {
  PrintOptionConverter::convertToInternalPpdKeyword(printOption);
  return printOption;
}

}  // namespace

// Punch_PunchHoles splits into side and hole count, and joins back only for combinations the
// converter accepts.
TEST(KeywordRulesTest, SplitsAndJoinsThePunchKeyword) {
  struct Case {
    const char* combined;
    const char* punch;
    const char* holes;
    const char* back;  // the combined keyword that comes back
  };
  // Matching is exact and case sensitive: leftholes3, LeftHoles5 and MixSizeHolesMulti are not
  // accepted, so they split to None and None and come back as None.
  const Case cases[] = {
      {"LeftHoles3", "Left", "Holes3", "LeftHoles3"},
      {"RightHolesMulti", "Right", "HolesMulti", "RightHolesMulti"},
      {"TopHoles2", "Top", "Holes2", "TopHoles2"},
      {"BottomHoles4", "Bottom", "Holes4", "BottomHoles4"},
      {"MixSizeHoles4", "MixSize", "Holes4", "MixSizeHoles4"},
      {"None", "None", "None", "None"},
      {"MixSizeHolesMulti", "None", "None", "None"},
      {"LeftHoles5", "None", "None", "None"},
      {"leftholes3", "None", "None", "None"},
  };
  for (const Case& c : cases) {
    Dictionary split = canonical(Dictionary{{"Punch_PunchHoles", c.combined}});
    EXPECT_EQ(valueOf(split, "Punch"), Value(c.punch)) << c.combined;
    EXPECT_EQ(valueOf(split, "PunchHoles"), Value(c.holes)) << c.combined;
    EXPECT_FALSE(split.count("Punch_PunchHoles")) << c.combined;
    // Joining consumes both parts, so the split keys must be gone after the round trip.
    Dictionary joined = internal(split);
    EXPECT_EQ(valueOf(joined, "Punch_PunchHoles"), Value(c.back)) << c.combined;
    EXPECT_FALSE(joined.count("Punch") || joined.count("PunchHoles")) << c.combined;
  }

  // Combinations that no punch unit offers join as "None".
  for (auto [punch, holes] : {std::pair{"MixSize", "HolesMulti"}, {"Left", "None"}, {"None", "Holes3"}}) {
    Dictionary joined = internal(Dictionary{{"Punch", punch}, {"PunchHoles", holes}});
    EXPECT_EQ(valueOf(joined, "Punch_PunchHoles"), Value("None")) << punch << "/" << holes;
  }
  // Half a pair is left alone.
  Dictionary half = internal(Dictionary{{"Punch", "Left"}});
  EXPECT_EQ(valueOf(half, "Punch"), Value("Left"));
  EXPECT_FALSE(half.count("Punch_PunchHoles"));
}

// The internal width is multiplied by 1000 and rounded to an integer; the way back divides by 1000
// and writes three decimals.
TEST(KeywordRulesTest, WritesTheMinimumLineWidthInThousandths) {
  struct Case {
    const char* internalWidth;
    const char* canonicalWidth;
    const char* back;
  };
  // 0.0005 gives 0.5, rounded up to 1, so it comes back as 0.001; 12.3456 gives 12345.6, rounded
  // to 12346 and back as 12.346, so digits past the third decimal are lost.
  const Case cases[] = {
      {"0.100", "100", "0.100"}, {"0.25", "250", "0.250"}, {"1.5", "1500", "1.500"},
      {"0.0005", "1", "0.001"},  {"0", "0", "0.000"},      {"12.3456", "12346", "12.346"},
  };
  for (const Case& c : cases) {
    Dictionary converted = canonical(Dictionary{{"MinimumLineWidthValue", c.internalWidth}});
    EXPECT_EQ(valueOf(converted, "MinimumLineWidthValue"), Value(c.canonicalWidth)) << c.internalWidth;
    EXPECT_EQ(valueOf(internal(converted), "MinimumLineWidthValue"), Value(c.back)) << c.internalWidth;
  }
}

// swapCreaseKeyword reverses the order of the first CreaseNum creases and measures each position
// from the other end of the sheet.
TEST(KeywordRulesTest, MirrorsTheCreases) {
  Dictionary creases{{"CreaseNum", "3"},
                     {"ChgPrintPaperSizeLength", "10000"},
                     {"CreasePosition1", "1000"},
                     {"CreasePosition2", "2000"},
                     {"CreasePosition3", "3000"},
                     {"CreaseDirection1", "Mountain"},
                     {"CreaseDirection2", "Valley"},
                     {"CreaseDirection3", "Valley"},
                     {"CreasePressureLevel1", "Level1"},
                     {"CreasePressureLevel2", "Level2"},
                     {"CreasePressureLevel3", "Level3"}};
  const Dictionary original = creases;
  PrintOptionConverter::swapCreaseKeyword(creases);
  // Crease 3 at 3000 moves to slot 1 as 10000 - 3000 = 7000. Directions and pressure levels are
  // reversed with it but not flipped, so Mountain stays Mountain.
  EXPECT_EQ(creases, (Dictionary{{"CreaseNum", "3"},
                                 {"ChgPrintPaperSizeLength", "10000"},
                                 {"CreasePosition1", "7000"},
                                 {"CreasePosition2", "8000"},
                                 {"CreasePosition3", "9000"},
                                 {"CreaseDirection1", "Valley"},
                                 {"CreaseDirection2", "Valley"},
                                 {"CreaseDirection3", "Mountain"},
                                 {"CreasePressureLevel1", "Level3"},
                                 {"CreasePressureLevel2", "Level2"},
                                 {"CreasePressureLevel3", "Level1"}}));
  PrintOptionConverter::swapCreaseKeyword(creases);
  EXPECT_EQ(creases, original) << "mirroring twice gives the creases back";
}

// The positions are the digits 1 to 5 with no paper length, so only the reordering shows:
// CreaseNum 3 turns 12345 into 32145.
TEST(KeywordRulesTest, ReversesTheFirstCreasesByTheirNumber) {
  // CreaseNum 6 and a count that is not a number both leave every position in place.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"1", "12345"}, {"2", "21345"}, {"3", "32145"},   {"4", "43215"},
      {"5", "54321"}, {"6", "12345"}, {"two", "12345"},
  };
  for (const auto& [count, order] : cases) {
    Dictionary creases{{"CreaseNum", count}};
    // Without ChgPrintPaperSizeLength the values move between slots but are not mirrored, which
    // keeps the digit string readable.
    for (int i = 1; i <= 5; ++i) creases["CreasePosition" + std::to_string(i)] = std::to_string(i);
    PrintOptionConverter::swapCreaseKeyword(creases);
    std::string positions;
    for (int i = 1; i <= 5; ++i) positions += creases.at("CreasePosition" + std::to_string(i)).asString();
    EXPECT_EQ(positions, order) << "CreaseNum " << count;
  }

  // Without a crease count nothing moves; a crease off the sheet stays where it is.
  Dictionary noCount{{"CreaseNum", ""}, {"ChgPrintPaperSizeLength", "10000"}, {"CreasePosition1", "1000"}};
  PrintOptionConverter::swapCreaseKeyword(noCount);
  EXPECT_EQ(valueOf(noCount, "CreasePosition1"), Value("1000"));
  Dictionary offSheet{{"CreaseNum", "2"},
                      {"ChgPrintPaperSizeLength", "10000"},
                      {"CreasePosition1", "4000"},
                      {"CreasePosition2", "12000"}};
  PrintOptionConverter::swapCreaseKeyword(offSheet);
  // 4000 in slot 1 becomes 10000 - 4000 = 6000 in slot 2, while 12000 lies past the 10000 length
  // and moves to slot 1 unmirrored.
  EXPECT_EQ(valueOf(offSheet, "CreasePosition1"), Value("12000"));
  EXPECT_EQ(valueOf(offSheet, "CreasePosition2"), Value("6000"));
}

// Checks canonical keys derived from others, each with and without its source key.
TEST(KeywordRulesTest, DerivesOutlineGraphicsPrinterModeAndStockTypes) {
  EXPECT_EQ(valueOf(canonical({{"OutlineEmphasisLevel", "Emphasis0"}}), "OutlineEmphasis"), Value("False"));
  EXPECT_EQ(valueOf(canonical({{"OutlineEmphasisLevel", "Emphasis2"}}), "OutlineEmphasis"), Value("True"));
  // With no emphasis level at all, OutlineEmphasis defaults to True.
  EXPECT_EQ(valueOf(canonical({}), "OutlineEmphasis"), Value("True"));
  // On the way back the level wins over a stale OutlineEmphasis, so Emphasis0 turns True into
  // False.
  EXPECT_EQ(valueOf(internal({{"OutlineEmphasisLevel", "Emphasis0"}, {"OutlineEmphasis", "True"}}),
                    "OutlineEmphasis"),
            Value("False"));

  struct Treatment {
    const char* ex;
    const char* base;
    const char* mode;
    const char* back;
  };
  // Every treatment other than JobImage and JobText, including an unknown one, maps to System with
  // Image, and that pair joins back as System.
  const Treatment treatments[] = {{"JobImage", "Job", "Image", "JobImage"},
                                  {"JobText", "Job", "Text", "JobText"},
                                  {"System", "System", "Image", "System"},
                                  {"Other", "System", "Image", "System"}};
  for (const Treatment& t : treatments) {
    Dictionary converted = canonical({{"GraphicsTreatmentEx", t.ex}});
    EXPECT_EQ(valueOf(converted, "GraphicsTreatmentBase"), Value(t.base)) << t.ex;
    EXPECT_EQ(valueOf(converted, "GraphicsTreatmentMode"), Value(t.mode)) << t.ex;
    // The source key is erased, so the join must rebuild GraphicsTreatmentEx from Base and Mode
    // alone.
    converted.erase("GraphicsTreatmentEx");
    EXPECT_EQ(valueOf(internal(converted), "GraphicsTreatmentEx"), Value(t.back)) << t.ex;
  }
  // A Base without a Mode gives no combined key, and an empty dictionary gives no Base.
  EXPECT_FALSE(internal({{"GraphicsTreatmentBase", "Job"}}).count("GraphicsTreatmentEx"));
  EXPECT_FALSE(canonical({}).count("GraphicsTreatmentBase"));

  // The 1200dpi values are copied into the generic keys unless PrinterMode is Contone600dpi, which
  // keeps IQImageSettingToText Off and writes no IndividualGraphicsScreen; Contone1200dpi and a
  // missing PrinterMode both copy On and Dot200.
  const Dictionary screens{{"IQImageSettingToText1200dpi", "On"},
                           {"IQImageSettingToText", "Off"},
                           {"IndividualGraphicsScreen1200dpi", "Dot200"}};
  Dictionary contone600 = screens;
  contone600["PrinterMode"] = "Contone600dpi";
  contone600 = canonical(contone600);
  EXPECT_EQ(valueOf(contone600, "IQImageSettingToText"), Value("Off"));
  EXPECT_FALSE(contone600.count("IndividualGraphicsScreen"));
  for (const char* mode : {"Contone1200dpi", ""}) {
    Dictionary other = screens;
    if (*mode) other["PrinterMode"] = mode;
    other = canonical(other);
    EXPECT_EQ(valueOf(other, "IQImageSettingToText"), Value("On")) << mode;
    EXPECT_EQ(valueOf(other, "IndividualGraphicsScreen"), Value("Dot200")) << mode;
  }

  // TrayStock gives a Name stock type and any other tray a Property one; an empty tray gives none.
  // Each key ending in Tray feeds the key with StockType in its place, and TNInputSlot feeds plain
  // StockType.
  Dictionary trays = canonical({{"TNInputSlot", "TrayStock"},
                                {"BlankPapersFrontTray", "Tray2"},
                                {"BlankPapersBackTray", ""},
                                {"SeparatorsTray", "TrayStock"},
                                {"Imposition1stTray", "TrayAuto"},
                                {"CoverPageTray", "TrayMSI"}});
  EXPECT_EQ(valueOf(trays, "StockType"), Value("Name"));
  EXPECT_EQ(valueOf(trays, "BlankPapersFrontStockType"), Value("Property"));
  EXPECT_FALSE(trays.count("BlankPapersBackStockType"));
  EXPECT_EQ(valueOf(trays, "SeparatorsStockType"), Value("Name"));
  EXPECT_EQ(valueOf(trays, "Imposition1stStockType"), Value("Property"));
  EXPECT_EQ(valueOf(trays, "CoverPageStockType"), Value("Property"));
}

// Lengths in mm become cep and magnifications become tenths of a percent away from 100, grouped by
// which conversion applies them.
TEST(KeywordRulesTest, ConvertsLengthsAndMagnificationsInTheirGroups) {
  const Dictionary panel{{"ChgPrintPaperSizeLength", "297.00"},
                         {"ChgPrintPaperSizeWidth", "210.00"},
                         {"FormPositionWidth", "1.00"},
                         {"ImpositionFormPositionLength", ""},
                         {"PrintPositionFrontWidth", "2.50"},
                         {"PrintPositionBackLength", "-1.00"},
                         {"PrintPositionFrontWidthMag", "100.5"},
                         {"PrintPositionBackLengthMag", "98.0"},
                         {"TopAndTailTrimFinishSize", "100.00"},
                         {"TrimmerCutSize", "0.35"},
                         {"CreasePosition1", "100.00"}};
  Dictionary all = canonical(panel);
  // At 56693 cep per 100 mm, 297 gives 168378, 1 gives 567, 2.5 gives 1417, 0.35 gives 198 and -1
  // gives -567. The magnification 100.5 gives (100.5 - 100) x 10 = 5 and 98.0 gives -20. An empty
  // value passes through.
  const std::pair<const char*, const char*> expected[] = {
      {"ChgPrintPaperSizeLength", "168378"},
      {"ChgPrintPaperSizeWidth", "119055"},
      {"FormPositionWidth", "567"},
      {"ImpositionFormPositionLength", ""},
      {"PrintPositionFrontWidth", "1417"},
      {"PrintPositionBackLength", "-567"},
      {"PrintPositionFrontWidthMag", "5"},
      {"PrintPositionBackLengthMag", "-20"},
      {"TopAndTailTrimFinishSize", "56693"},
      {"TrimmerCutSize", "198"},
      // Without a crease count the crease keeps its place on the sheet.
      {"CreasePosition1", "56693"},
  };
  for (const auto& [key, value] : expected) EXPECT_EQ(valueOf(all, key), Value(value)) << key;
  Dictionary back = internal(all);
  // The round trip gives back the exact panel strings, such as 297.00, 100.5 and 98.0, each with
  // its own number of decimals.
  for (const auto& [key, value] : panel) EXPECT_EQ(valueOf(back, key), value) << key;

  // Only the custom entries' conversion touches group A and the magnifications.
  Dictionary ppdOnly = canonical(panel, false);
  for (const char* key : {"ChgPrintPaperSizeLength", "FormPositionWidth", "PrintPositionFrontWidth",
                          "PrintPositionFrontWidthMag"})
    EXPECT_EQ(valueOf(ppdOnly, key), valueOf(panel, key)) << key;
  // Trim sizes and crease positions are converted whether or not convertCustom is set.
  EXPECT_EQ(valueOf(ppdOnly, "TopAndTailTrimFinishSize"), Value("56693"));
  EXPECT_EQ(valueOf(ppdOnly, "CreasePosition1"), Value("56693"));
}

// Both directions mirror. Slot 1 gets 168378 - 113386 from crease 2 with its direction, and the
// way back undoes this so that the exact panel strings return.
TEST(KeywordRulesTest, MirrorsCreasesOnCepValuesInBothDirections) {
  const Dictionary panel{{"ChgPrintPaperSizeLength", "297.00"}, {"CreaseNum", "2"},
                         {"CreasePosition1", "100.00"},         {"CreasePosition2", "200.00"},
                         {"CreaseDirection1", "Mountain"},      {"CreaseDirection2", "Valley"}};
  Dictionary converted = canonical(panel);
  // 297 mm is 168378 cep, 100 mm 56693 and 200 mm 113386.
  EXPECT_EQ(valueOf(converted, "CreasePosition1"), Value(std::to_string(168378 - 113386)));
  EXPECT_EQ(valueOf(converted, "CreasePosition2"), Value(std::to_string(168378 - 56693)));
  EXPECT_EQ(valueOf(converted, "CreaseDirection1"), Value("Valley"));
  Dictionary back = internal(converted);
  for (const auto& [key, value] : panel) EXPECT_EQ(valueOf(back, key), value) << key;
}

// A value that does not parse as a number is kept unchanged and logged with its key.
TEST(KeywordRulesTest, KeepsValuesThatAreNoNumbersAndSaysSo) {
  platform::LogCapture log;
  Dictionary converted = canonical(
      {{"ChgPrintPaperSizeWidth", "A4"}, {"MinimumLineWidthValue", "thin"}, {"TrimmerCutSize", ""}});
  EXPECT_EQ(valueOf(converted, "ChgPrintPaperSizeWidth"), Value("A4"));
  EXPECT_EQ(valueOf(converted, "MinimumLineWidthValue"), Value("thin"));
  EXPECT_EQ(valueOf(converted, "TrimmerCutSize"), Value(""));
  // The exact log text is compared, and the empty TrimmerCutSize adds no line.
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{"### ## \"A4\" is not a number for \"ChgPrintPaperSizeWidth\"",
                                      "### ## \"thin\" is not a number for \"MinimumLineWidthValue\""}));
}

// joinKeyword glues the values of the underscore-separated names with underscores and removes the
// parts; splitKeyword reverses this.
TEST(KeywordRulesTest, JoinsAndSplitsJoinedKeywords) {
  Dictionary parts{{"ImpositionMode", "Job"}, {"ImpositionCustomMode", "Nup"}, {"Other", "x"}};
  PrintOptionConverter::joinKeyword(parts, "ImpositionMode_ImpositionCustomMode");
  EXPECT_EQ(parts, (Dictionary{{"ImpositionMode_ImpositionCustomMode", "Job_Nup"}, {"Other", "x"}}));
  PrintOptionConverter::splitKeyword(parts, "ImpositionMode_ImpositionCustomMode");
  EXPECT_EQ(parts, (Dictionary{{"ImpositionMode", "Job"}, {"ImpositionCustomMode", "Nup"}, {"Other", "x"}}));

  // Booleans are written as True and False inside the joined value.
  Dictionary withBoolean{{"A", true}, {"B", "x"}, {"C", false}};
  PrintOptionConverter::joinKeyword(withBoolean, "A_B_C");
  EXPECT_EQ(withBoolean, (Dictionary{{"A_B_C", "True_x_False"}}));

  // A missing or empty part leaves the dictionary as it was, so no partial value is written.
  for (Dictionary unchanged : {Dictionary{{"A", "a"}}, Dictionary{{"A", "a"}, {"B", ""}}}) {
    const Dictionary before = unchanged;
    PrintOptionConverter::joinKeyword(unchanged, "A_B");
    EXPECT_EQ(unchanged, before);
  }
  // A value whose underscore count does not match the name, or an empty one, is not split.
  for (Dictionary unchanged :
       {Dictionary{{"A_B", "a_b_c"}}, Dictionary{{"A_B", "ab"}}, Dictionary{{"A_B", ""}}}) {
    const Dictionary before = unchanged;
    PrintOptionConverter::splitKeyword(unchanged, "A_B");
    EXPECT_EQ(unchanged, before);
  }

  Dictionary swap{{"A", "1"}, {"B", "2"}};
  PrintOptionConverter::swapKeywordValue(swap, "A", "B");
  EXPECT_EQ(swap, (Dictionary{{"A", "2"}, {"B", "1"}}));
  // If either key is missing, neither value moves.
  PrintOptionConverter::swapKeywordValue(swap, "A", "Missing");
  EXPECT_EQ(swap, (Dictionary{{"A", "2"}, {"B", "1"}}));
}

// Password tests run on the ConverterTest fixture, whose unloadEncDec is used below.
class PasswordRulesTest : public options_tests::ConverterTest {};

// Non-empty passwords, including one with non-ASCII UTF-8 bytes and a space, get an encoded value
// with the KZ1: prefix that differs from the input; an empty password stays empty.
TEST_F(PasswordRulesTest, EncodesPasswordsForTheTicketAndDecodesThemBack) {
  const Dictionary panel{
      {"SecurityPrintPassword", "1234"}, {"RscPassword", "p\xC3\xA4ss w"}, {"AuthJobPassword", ""}};
  platform::LogCapture out(platform::LogChannel::StandardOutput);
  Dictionary converted = canonical(panel);
  for (const char* key : {"SecurityPrintPassword", "RscPassword"}) {
    const std::string& encoded = converted.at(key).asString();
    EXPECT_TRUE(encoded.starts_with("KZ1:")) << key << ": " << encoded;
    EXPECT_NE(encoded, panel.at(key).asString());
  }
  EXPECT_EQ(valueOf(converted, "AuthJobPassword"), Value(""));
  Dictionary back = internal(converted);
  for (const auto& [key, value] : panel) EXPECT_EQ(valueOf(back, key), value) << key;
  // Standard output is captured across both conversions to check that the clear password 1234
  // never appears in it.
  EXPECT_EQ(out.text().find("1234"), std::string::npos) << "clear passwords stay off the trace";

  // The ticket's own conversion leaves passwords alone.
  EXPECT_EQ(valueOf(canonical(panel, false), "SecurityPrintPassword"), Value("1234"));
}

// Without the encoder a password is not passed through in clear: each direction writes an empty
// string and logs one error line.
TEST_F(PasswordRulesTest, WithoutTheEncoderPasswordsBecomeEmpty) {
  unloadEncDec();
  platform::LogCapture log;
  Dictionary converted = canonical({{"SecurityPrintPassword", "1234"}});
  EXPECT_EQ(valueOf(converted, "SecurityPrintPassword"), Value(""));
  EXPECT_EQ(log.lines(), std::vector<std::string>{"### ### encode error"});

  log.clear();
  // Decoding also fails without the encoder, even for a value carrying the encoded prefix.
  Dictionary decoded = internal({{"RscPassword", "KZ1:not-really"}});
  EXPECT_EQ(valueOf(decoded, "RscPassword"), Value(""));
  EXPECT_EQ(log.lines(), std::vector<std::string>{"### ### decode error"});
}

// The exported entry points do nothing when given null; on a real dictionary they run the full
// conversion, including passwords and magnifications.
TEST_F(PasswordRulesTest, ExportedFunctionsConvertEverythingAndIgnoreNull) {
  ConvertToCanonicalPpdKeyword(nullptr);
  ConvertToInternalPpdKeyword(nullptr);
  Dictionary printOption{{"SecurityPrintPassword", "1234"}, {"PrintPositionFrontWidthMag", "100.5"}};
  ConvertToCanonicalPpdKeyword(&printOption);
  EXPECT_TRUE(printOption.at("SecurityPrintPassword").asString().starts_with("KZ1:"));
  // 100.5 gives 5 as in the magnification rule, so the custom-entry rules run through this entry
  // point.
  EXPECT_EQ(valueOf(printOption, "PrintPositionFrontWidthMag"), Value("5"));
  ConvertToInternalPpdKeyword(&printOption);
  EXPECT_EQ(valueOf(printOption, "SecurityPrintPassword"), Value("1234"));
  EXPECT_EQ(valueOf(printOption, "PrintPositionFrontWidthMag"), Value("100.5"));
}
