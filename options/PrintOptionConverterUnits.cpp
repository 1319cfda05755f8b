// Lengths, magnifications and paper sizes: the units of the internal and the
// canonical form and the standard paper sizes of the print server.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "options/DecimalNumber.h"
#include "options/OptionValueReading.h"
#include "options/PrintOptionConverter.h"

namespace ComTavRinKZ2M4_Plugin {

using platform::Dictionary;

namespace {

// One standard paper. getCepSizeFromPaperSizeType returns its typeNum, width and height as text.
struct PaperSize {
  std::string_view name;
  int typeNum;
  int width;
  int height;
};

// Width and height in cep; "LEF" and "SEF" name the feed edge.
constexpr std::array<PaperSize, 73> kPaperSizes = {{
    {"A3", 1, 168378, 238111},
    {"A4LEF", 2, 168378, 119056},
    {"A4SEF", 3, 119056, 168378},
    {"A5", 4, 83906, 119056},
    {"B4", 5, 145701, 206363},
    {"B5LEF", 6, 145701, 103182},
    {"B5SEF", 7, 103182, 145701},
    {"B6", 8, 72567, 103182},
    {"80x100LEF", 10, 144001, 115201},
    {"80x100SEF", 11, 115201, 144001},
    {"85x110LEF", 12, 158401, 122401},
    {"85x110SEF", 13, 122401, 158401},
    {"85x130", 14, 122401, 187201},
    {"85x140", 15, 122401, 201601},
    {"110x170", 16, 158401, 244801},
    {"120x180", 17, 172801, 259201},
    {"126x177", 18, 181418, 255119},
    {"Hagaki", 19, 56693, 83906},
    {"DoublePostcardSEF", 22, 83906, 113386},
    {"A2LEF", 30, 336756, 238111},
    {"B3LEF", 38, 291969, 206363},
    {"A4Booklet", 49, 168378, 119056},
    {"B5Booklet", 50, 145701, 103182},
    {"A5Booklet", 51, 119056, 83906},
    {"85x110Booklet", 52, 158401, 122401},
    {"A5LEF", 53, 119056, 83906},
    {"130x180", 57, 187201, 259201},
    {"A6", 62, 59528, 83906},
    {"126x192", 65, 181418, 276332},
    {"260x180", 66, 374401, 259201},
    {"130x190", 67, 187201, 273601},
    {"Envchou3SEF", 68, 68032, 133229},
    {"A6Booklet", 71, 83906, 59528},
    {"B6Booklet", 72, 103182, 72567},
    {"8Kai", 76, 151371, 219969},
    {"16KaiLEF", 77, 151371, 109985},
    {"Envkaku2SEF", 78, 136063, 188221},
    {"16Kai", 79, 109985, 151371},
    {"8KaiC", 82, 153071, 221103},
    {"16KaiC", 83, 110552, 153071},
    {"16KaiLEFC", 84, 153071, 110552},
    {"Envkaku20", 88, 129827, 183686},
    {"Envkaku6", 89, 91843, 129827},
    {"260x190", 104, 374401, 273601},
    {"Kikuban16LEF", 106, 132662, 90142},
    {"Kikuban16SEF", 107, 90142, 132662},
    {"Kikuban8LEF", 108, 180284, 132662},
    {"Kikuban8SEF", 109, 132662, 180284},
    {"Kikuban4SEF", 110, 180284, 265890},
    {"Shirokuban16LEF", 111, 154205, 111686},
    {"Shirokuban16SEF", 112, 111686, 154205},
    {"Shirokuban8SEF", 113, 154205, 223371},
    {"Envkaku1SEF", 114, 153071, 216567},
    {"Envkaku3LEF", 115, 157040, 122457},
    {"Envkaku3SEF", 116, 122457, 157040},
    {"Envyou2SEF", 117, 64630, 91843},
    {"Envyou3SEF", 118, 55560, 83906},
    {"Envyou4SEF", 119, 59528, 133229},
    {"Envyouchou3LEF", 120, 133229, 68032},
    {"Envyouchou3SEF", 121, 68032, 133229},
    {"Envkaku7SEF", 129, 80504, 116221},
    {"Envkaku8SEF", 130, 67465, 111686},
    {"Envyou6SEF", 131, 55560, 107717},
    {"Envchou1SEF", 132, 80504, 188221},
    {"Envchou2SEF", 133, 67465, 157040},
    {"110x150SEF", 134, 158400, 216000},
    {"A4CoverLEF", 135, 168378, 126425},
    {"90x110LEF", 137, 158400, 129600},
    {"SpecialA4LEF", 139, 175748, 128126},
    {"SpecialA4SEF", 140, 128126, 175748},
    {"DtSpecialA3SEF", 142, 175748, 244913},
    {"40x60", 81, 57600, 86400},
    {"50x70SEF", 145, 72000, 100800},
}};

// Paper types whose finished imposition sheet lies on its long side.
constexpr std::array<std::string_view, 24> kLandscapeFinishedSheets = {
    "A4LEF",           "B5LEF",       "80x100LEF", "85x110LEF",     "A2LEF",        "B3LEF",
    "A4Booklet",       "B5Booklet",   "A5Booklet", "85x110Booklet", "A5LEF",        "260x180",
    "A6Booklet",       "B6Booklet",   "16KaiLEF",  "260x190",       "Kikuban16LEF", "Kikuban8LEF",
    "Shirokuban16LEF", "Envkaku3LEF", "16KaiLEFC", "A4CoverLEF",    "90x110LEF",    "SpecialA4LEF"};

// Every conversion computes in double as the units are defined, then rounds
// the "%f" text of the result in decimal: the same digits on every platform.
std::optional<double> readDouble(std::string_view text) {
  // Parses in decimal first; a text DecimalNumber rejects gives nullopt.
  std::optional<DecimalNumber> number = DecimalNumber::fromText(text);
  if (!number) return std::nullopt;
  return number->toDouble();
}

// How a canonical value is read and written.
enum class CanonicalForm {
  RoundedInteger,  // any decimal read; written rounded to a whole number (cep)
  IntegerTenths,   // its integer read; written rounded to one decimal, then cut (RVSL)
};

// An internal unit and its canonical one:
//   canonical = (internal - offset) * numerator / denominator.
struct UnitPair {
  double numerator;
  double denominator;
  double offset;
  int internalDecimals;
  CanonicalForm canonical;
};

// 25.4 mm gives 14400 cep, and 10 mm gives 10 * 14400 / 25.4 = 5669.29, written "5669".
constexpr UnitPair kLength{14400.0, 25.4, 0.0, 2, CanonicalForm::RoundedInteger};      // mm and cep
// 105.0 Mag gives (105 - 100) * 10 / 1 = 50 RVSL, and 100 Mag gives 0.
constexpr UnitPair kMagnification{10.0, 1.0, 100.0, 1, CanonicalForm::IntegerTenths};  // Mag and RVSL

// A text that does not parse gives nullopt, which convertUnits logs and leaves unconverted.
std::optional<std::string> toCanonical(const UnitPair& unit, std::string_view internal) {
  std::optional<double> value = readDouble(internal);
  if (!value) return std::nullopt;
  DecimalNumber canonical =
      DecimalNumber::fromDouble((*value - unit.offset) * unit.numerator / unit.denominator);
  if (unit.canonical == CanonicalForm::RoundedInteger) return canonical.toFixed(0);
  // Rounded to one decimal first, then cut: 100.05 % gives 0.5 and so 0.
  std::optional<std::int64_t> whole = canonical.rounded(1).integerPart().toInt64();
  if (!whole) return std::nullopt;
  return std::to_string(*whole);
}

// Runs the formula backwards. "5669" cep gives 5669 * 25.4 / 14400 = 9.9995, written "10.00" mm.
// "50" RVSL gives 50 / 10 + 100, written "105.0".
std::optional<std::string> toInternal(const UnitPair& unit, std::string_view canonical) {
  std::optional<double> value;
  // Lengths accept any decimal text, while magnifications accept only what integerValue reads as
  // an integer. Anything else leaves value empty and gives nullopt.
  if (unit.canonical == CanonicalForm::RoundedInteger) {
    value = readDouble(canonical);
  } else if (std::optional<std::int64_t> whole = option_values::integerValue(platform::Value(canonical))) {
    value = static_cast<double>(*whole);
  }
  if (!value) return std::nullopt;
  double internal = *value * unit.denominator / unit.numerator;
  // Adding a zero offset would turn -0 into 0 and change the text.
  if (unit.offset != 0.0) internal += unit.offset;
  return DecimalNumber::fromDouble(internal).toFixed(unit.internalDecimals);
}

}  // namespace

std::optional<std::string> PrintOptionConverter::convertMmToCep(std::string_view millimetres) {
  return toCanonical(kLength, millimetres);
}

std::optional<std::string> PrintOptionConverter::convertCepToMm(std::string_view cep) {
  return toInternal(kLength, cep);
}

std::optional<std::string> PrintOptionConverter::convertRVSLToMag(std::string_view rvsl) {
  return toInternal(kMagnification, rvsl);
}

std::optional<std::string> PrintOptionConverter::convertMagToRVSL(std::string_view mag) {
  return toCanonical(kMagnification, mag);
}

std::optional<Dictionary> PrintOptionConverter::getCepSizeFromPaperSizeType(std::string_view paperSizeType) {
  // A linear search by exact name, where the first match wins and an unknown name gives nullopt.
  // Height and width are returned under the keys that sheetSize reads.
  for (const PaperSize& size : kPaperSizes) {
    if (size.name != paperSizeType) continue;
    return Dictionary{{"typeNum", std::to_string(size.typeNum)},
                      {"width", std::to_string(size.width)},
                      {"height", std::to_string(size.height)}};
  }
  return std::nullopt;
}

std::string PrintOptionConverter::getImpositionFinishedSheetDirection(std::string_view paperSizeType) {
  // Only the listed names give "Landscape"; every other name, including an unknown one, gives
  // "Portrait".
  for (std::string_view name : kLandscapeFinishedSheets)
    if (name == paperSizeType) return "Landscape";
  return "Portrait";
}

void PrintOptionConverter::convertImpositionSheetSize(Dictionary& printOption) {
  std::optional<std::string> type = option_values::textOf(printOption, "ChgPrintPaperSizeType");
  // A missing type or NoChange leaves all the sheet keys untouched.
  if (!type || *type == "NoChange") return;
  const bool custom = *type == "Custom";
  // A standard type gets an empty height and width, with its name written to FixedForm. Custom
  // copies the user's length and width as they stand, or "" when a value is absent.
  auto customLength = [&](const char* key) -> platform::Value {
    if (!custom) return "";
    const platform::Value* value = platform::dictFind(printOption, key);
    return value ? *value : platform::Value("");
  };
  printOption["FixedForm"] = *type;
  printOption["SheetSizeName"] = "";
  // Length goes to height and width to width, matching sheetSize.
  printOption["SheetSizeHeight"] = customLength("ChgPrintPaperSizeLength");
  printOption["SheetSizeWidth"] = customLength("ChgPrintPaperSizeWidth");
}

}  // namespace ComTavRinKZ2M4_Plugin
