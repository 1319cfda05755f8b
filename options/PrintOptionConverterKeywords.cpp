// The canonical and internal forms of a PpdKeyword PrintOption: the order of
// the steps in both directions and the small keyword rules.

#include <array>
#include <functional>
#include <vector>

#include "options/DecimalNumber.h"
#include "options/EncoderLibrary.h"
#include "options/OptionValueReading.h"
#include "options/PrintOptionConverter.h"
#include "platform/Format.h"
#include "platform/Log.h"

namespace ComTavRinKZ2M4_Plugin {

using option_values::integerValueOf;
using option_values::nonEmptyTextOf;
using option_values::textEquals;
using option_values::textOf;
using platform::Dictionary;
using platform::Value;

namespace {

// Values under these keys are replaced by the encoder library's output in the canonical direction
// and by its decoder's output in the internal direction.
constexpr std::array<const char*, 3> kPasswordKeys = {"SecurityPrintPassword", "RscPassword",
                                                      "AuthJobPassword"};

// Group A without the print positions: only custom entries carry them in cep.
constexpr std::array<const char*, 6> kFormLengthKeys = {
    "ChgPrintPaperSizeLength",      "ChgPrintPaperSizeWidth", "ImpositionFormPositionWidth",
    "ImpositionFormPositionLength", "FormPositionWidth",      "FormPositionLength"};
// Converted to cep only for custom entries, like the form lengths. The finishing lengths below are
// converted every time.
constexpr std::array<const char*, 4> kPrintPositionLengthKeys = {
    "PrintPositionFrontWidth", "PrintPositionFrontLength", "PrintPositionBackWidth",
    "PrintPositionBackLength"};
constexpr std::array<const char*, 10> kFinishingLengthKeys = {
    "CreasePosition1",           "CreasePosition2",
    "CreasePosition3",           "CreasePosition4",
    "CreasePosition5",           "TopAndTailTrimFinishSize",
    "TopAndTailTrimRearCutSize", "TopAndTailTrimFrontCutSize",
    "TrimmerFinishedSize",       "TrimmerCutSize"};
constexpr std::array<const char*, 4> kMagnificationKeys = {
    "PrintPositionFrontWidthMag", "PrintPositionFrontLengthMag", "PrintPositionBackWidthMag",
    "PrintPositionBackLengthMag"};

// A tray key and the stock-type key whose value is derived from that tray's value.
struct TrayStockType {
  const char* tray;
  const char* stockType;
};
constexpr std::array<TrayStockType, 6> kTrayStockTypes = {{
    {"TNInputSlot", "StockType"},
    {"BlankPapersFrontTray", "BlankPapersFrontStockType"},
    {"BlankPapersBackTray", "BlankPapersBackStockType"},
    {"SeparatorsTray", "SeparatorsStockType"},
    {"Imposition1stTray", "Imposition1stStockType"},
    {"CoverPageTray", "CoverPageStockType"},
}};

// Punch_PunchHoles joins one edge with one hole count, for example "LeftHoles3".
constexpr std::array<const char*, 4> kPunchEdges = {"Left", "Right", "Top", "Bottom"};
constexpr std::array<const char*, 4> kPunchHoles = {"Holes2", "Holes3", "Holes4", "HolesMulti"};
// Mixed sizes punch a fixed number of holes.
constexpr std::size_t kMixSizePunchHoles = 3;

using UnitConversion = std::optional<std::string> (*)(std::string_view);

// Converts each present, non-empty value; a value that is no number stays as
// it is (logged), so that nothing the user typed is lost.
template <std::size_t N>
void convertUnits(Dictionary& printOption, const std::array<const char*, N>& keys,
                  UnitConversion conversion) {
  // Absent or empty values are skipped, so a conversion never creates a key.
  for (const char* key : keys) {
    std::optional<std::string> text = nonEmptyTextOf(printOption, key);
    if (!text) continue;
    if (std::optional<std::string> converted = conversion(*text))
      printOption[key] = std::move(*converted);
    else
      platform::systemLog(platform::format("### ## \"%@\" is not a number for \"%@\"", *text, key));
  }
}

// Millimetres become whole micrometres, so "0.25" gives "250". A text DecimalNumber cannot read,
// or a result toInt64 rejects, gives nullopt.
std::optional<std::string> lineWidthToCanonical(std::string_view millimetres) {
  std::optional<DecimalNumber> width = DecimalNumber::fromText(millimetres);
  if (!width) return std::nullopt;
  std::optional<std::int64_t> micrometres = (*width * DecimalNumber(1000)).rounded(0).toInt64();
  if (!micrometres) return std::nullopt;
  return std::to_string(*micrometres);
}

// Reads an integer micrometre count and divides it by 1000, so "250" gives "0.250".
std::optional<std::string> lineWidthToInternal(std::string_view micrometres) {
  std::optional<std::int64_t> width = option_values::integerValue(Value(micrometres));
  if (!width) return std::nullopt;
  std::optional<DecimalNumber> millimetres = DecimalNumber(*width).dividedBy(DecimalNumber(1000));
  if (!millimetres) return std::nullopt;
  // "%05.3f": three decimals; the width of five never pads a three-decimal text.
  return millimetres->toFixed(3);
}

// Checks only the first count names. With count 3, kPunchHoles matches Holes2, Holes3 and Holes4
// but not HolesMulti.
template <std::size_t N>
bool contains(const std::array<const char*, N>& names, std::string_view name, std::size_t count = N) {
  for (std::size_t i = 0; i < count && i < N; ++i)
    if (name == names[i]) return true;
  return false;
}

// numbered("CreasePosition", 2) gives "CreasePosition2".
std::string numbered(const char* prefix, int number) { return prefix + std::to_string(number); }

}  // namespace

// ---------------------------------------------------------------------------
// The two conversions

void PrintOptionConverter::convertToCanonicalPpdKeyword(Dictionary& printOption, bool convertCustom) {
  // The form lengths, including the paper size, become cep before the imposition step, which reads
  // the sheet size in cep. Crease mirroring runs last, so the positions and the paper length are
  // both cep integers by then.
  convertToCanonicalOutlineEmphasisLevel(printOption);
  convertToCanonicalGraphicsTreatmentEx(printOption);
  convertToCanonicalPrinterMode(printOption);
  saveScaleToFitValue(printOption);
  _convertStockTypes(printOption);
  _splitPunch(printOption);
  // Passwords and the custom lengths are converted only when convertCustom is set. Finishing
  // lengths and the line width are always converted.
  if (convertCustom) {
    _encodePasswords(printOption);
    convertUnits(printOption, kFormLengthKeys, &convertMmToCep);
  }
  convertUnits(printOption, kFinishingLengthKeys, &convertMmToCep);
  if (convertCustom) {
    convertUnits(printOption, kPrintPositionLengthKeys, &convertMmToCep);
    convertUnits(printOption, kMagnificationKeys, &convertMagToRVSL);
  }
  convertUnits(printOption, std::array<const char*, 1>{"MinimumLineWidthValue"}, &lineWidthToCanonical);
  convertToCanonicalImpositionKeyword(printOption);
  swapCreaseKeyword(printOption);
}

void PrintOptionConverter::convertToInternalPpdKeyword(Dictionary& printOption) {
  // The canonical steps in reverse. Creases are mirrored back while still in cep, before the
  // lengths become mm. The combined imposition key is rebuilt before setupScaleToFitValue, which
  // needs it.
  swapCreaseKeyword(printOption);
  _joinPunch(printOption);
  _decodePasswords(printOption);
  convertUnits(printOption, kFormLengthKeys, &convertCepToMm);
  convertUnits(printOption, kPrintPositionLengthKeys, &convertCepToMm);
  convertUnits(printOption, kFinishingLengthKeys, &convertCepToMm);
  convertUnits(printOption, kMagnificationKeys, &convertRVSLToMag);
  convertUnits(printOption, std::array<const char*, 1>{"MinimumLineWidthValue"}, &lineWidthToInternal);
  convertToInternalImpositionKeyword(printOption);
  setupScaleToFitValue(printOption);
  convertToInternalOutlineEmphasisLevel(printOption);
  convertToInternalGraphicsTreatmentEx(printOption);
}

// ---------------------------------------------------------------------------
// Small rules

void PrintOptionConverter::convertToCanonicalOutlineEmphasisLevel(Dictionary& printOption) {
  // Only Emphasis0 gives "False"; any other value gives "True".
  printOption["OutlineEmphasis"] =
      textEquals(printOption, "OutlineEmphasisLevel", "Emphasis0") ? "False" : "True";
}

void PrintOptionConverter::convertToInternalOutlineEmphasisLevel(Dictionary& printOption) {
  convertToCanonicalOutlineEmphasisLevel(printOption);
}

void PrintOptionConverter::convertToCanonicalGraphicsTreatmentEx(Dictionary& printOption) {
  // Nothing is written when GraphicsTreatmentEx is absent.
  std::optional<std::string> treatment = textOf(printOption, "GraphicsTreatmentEx");
  if (!treatment) return;
  // "JobText" gives Job and Text, and "JobImage" gives Job and Image. Every other value, such as
  // "System", gives System and Image.
  if (*treatment == "JobImage" || *treatment == "JobText") {
    printOption["GraphicsTreatmentBase"] = "Job";
    printOption["GraphicsTreatmentMode"] = *treatment == "JobText" ? "Text" : "Image";
  } else {
    printOption["GraphicsTreatmentBase"] = "System";
    printOption["GraphicsTreatmentMode"] = "Image";
  }
}

void PrintOptionConverter::convertToInternalGraphicsTreatmentEx(Dictionary& printOption) {
  std::optional<std::string> base = textOf(printOption, "GraphicsTreatmentBase");
  std::optional<std::string> mode = textOf(printOption, "GraphicsTreatmentMode");
  if (!base || !mode) return;
  // A System base ignores the mode. A Job base gives JobText only for Text, and JobImage for any
  // other mode.
  if (*base == "System")
    printOption["GraphicsTreatmentEx"] = "System";
  else
    printOption["GraphicsTreatmentEx"] = *mode == "Text" ? "JobText" : "JobImage";
}

void PrintOptionConverter::convertToCanonicalPrinterMode(Dictionary& printOption) {
  // In Contone600dpi the general keys keep their own values. In every other mode, the 1200dpi
  // values, where present, overwrite them.
  if (textEquals(printOption, "PrinterMode", "Contone600dpi")) return;
  if (const Value* text = platform::dictFind(printOption, "IQImageSettingToText1200dpi"))
    printOption["IQImageSettingToText"] = *text;
  if (const Value* screen = platform::dictFind(printOption, "IndividualGraphicsScreen1200dpi"))
    printOption["IndividualGraphicsScreen"] = *screen;
}

void PrintOptionConverter::_convertStockTypes(Dictionary& printOption) {
  for (const TrayStockType& pair : kTrayStockTypes) {
    std::optional<std::string> tray = nonEmptyTextOf(printOption, pair.tray);
    // "TrayStock" selects "Name" and any other non-empty tray selects "Property". An absent or
    // empty tray leaves its stock type as it is.
    if (tray) printOption[pair.stockType] = *tray == "TrayStock" ? "Name" : "Property";
  }
}

void PrintOptionConverter::_splitPunch(Dictionary& printOption) {
  std::optional<std::string> punch = textOf(printOption, "Punch_PunchHoles");
  if (!punch) return;
  // A value that matches no edge-and-holes pair still removes the joined key and writes None for
  // both parts.
  std::string edge = "None";
  std::string holes = "None";
  auto split = [&](std::string_view prefix, std::size_t holeCount) {
    if (punch->rfind(prefix, 0) != 0) return false;
    std::string rest = punch->substr(prefix.size());
    if (!contains(kPunchHoles, rest, holeCount)) return false;
    edge = prefix;
    holes = rest;
    return true;
  };
  // MixSize is tried first, with only its three hole counts, and the || stops the edge loop at the
  // first match. "LeftHoles2" gives Punch "Left" and PunchHoles "Holes2", while
  // "MixSizeHolesMulti" matches nothing and gives None.
  bool found = split("MixSize", kMixSizePunchHoles);
  for (const char* prefix : kPunchEdges) found = found || split(prefix, kPunchHoles.size());
  printOption["Punch"] = edge;
  printOption["PunchHoles"] = holes;
  printOption.erase("Punch_PunchHoles");
}

void PrintOptionConverter::_joinPunch(Dictionary& printOption) {
  std::optional<std::string> edge = textOf(printOption, "Punch");
  std::optional<std::string> holes = textOf(printOption, "PunchHoles");
  if (!edge || !holes) return;
  std::string joined = "None";
  // Any edge joins with any of the four hole counts, but MixSize only with the first three. Every
  // other pair, such as None with None, gives "None"; if either key is missing, nothing changes.
  if (contains(kPunchEdges, *edge) && contains(kPunchHoles, *holes))
    joined = *edge + *holes;
  else if (*edge == "MixSize" && contains(kPunchHoles, *holes, kMixSizePunchHoles))
    joined = *edge + *holes;
  printOption["Punch_PunchHoles"] = joined;
  printOption.erase("Punch");
  printOption.erase("PunchHoles");
}

namespace {

// The library's answer as the new value: its output even when it reports a
// failure (then usually empty), as the print server expects no clear text.
void runEncoder(Dictionary& printOption, int (*function)(std::string_view, char*, std::size_t),
                const char* errorLine) {
  // Only present, non-empty passwords are rewritten.
  for (const char* key : kPasswordKeys) {
    std::optional<std::string> password = nonEmptyTextOf(printOption, key);
    if (!password) continue;
    // The buffer is zero-filled and its last byte forced to zero, so the text read back always
    // ends inside the buffer even when the function fills it completely.
    char output[kEncoderOutputSpace] = {};
    if (function(*password, output, sizeof output) != 0) platform::systemLog(errorLine);
    output[sizeof output - 1] = '\0';
    printOption[key] = std::string(output);
  }
}

}  // namespace

void PrintOptionConverter::_encodePasswords(Dictionary& printOption) {
  runEncoder(printOption, &encode, "### ### encode error");
}

void PrintOptionConverter::_decodePasswords(Dictionary& printOption) {
  runEncoder(printOption, &decode, "### ### decode error");
}

// ---------------------------------------------------------------------------
// Crease mirroring

void PrintOptionConverter::swapKeywordValue(Dictionary& printOption, std::string_view key1,
                                            std::string_view key2) {
  // Swaps only when both keys exist; if either is missing, neither value is touched.
  auto first = printOption.find(key1);
  auto second = printOption.find(key2);
  if (first == printOption.end() || second == printOption.end()) return;
  std::swap(first->second, second->second);
}

void PrintOptionConverter::swapCreaseKeyword(Dictionary& printOption) {
  // An empty or missing CreaseNum skips all mirroring, including the position mirroring below.
  if (!nonEmptyTextOf(printOption, "CreaseNum")) return;
  const std::optional<std::int64_t> count = integerValueOf(printOption, "CreaseNum");
  if (count && *count >= 2 && *count <= 5) {
    const int n = static_cast<int>(*count);
    // Counts from 2 to 5 reverse the crease order in all three families. With 5, entries 1 and 5
    // swap, 2 and 4 swap, and 3 stays. Other counts swap nothing, but the positions below are
    // still mirrored.
    for (int i = 1; i <= n / 2; ++i) {
      for (const char* prefix : {"CreasePosition", "CreaseDirection", "CreasePressureLevel"})
        swapKeywordValue(printOption, numbered(prefix, i), numbered(prefix, n + 1 - i));
    }
  }
  // Without a readable paper length, the positions are left as they are.
  if (!nonEmptyTextOf(printOption, "ChgPrintPaperSizeLength")) return;
  const std::optional<std::int64_t> length = integerValueOf(printOption, "ChgPrintPaperSizeLength");
  if (!length) return;
  // Each position p becomes length - p. On a paper length of 200000, 50000 becomes 150000, and
  // mirroring again gives 50000 back.
  for (int i = 1; i <= 5; ++i) {
    const std::string key = numbered("CreasePosition", i);
    if (!nonEmptyTextOf(printOption, key)) continue;
    // A crease off the sheet has no mirror image; it stays where it is, which
    // keeps the mirroring its own inverse.
    const std::optional<std::int64_t> position = integerValueOf(printOption, key);
    if (position && *position >= 0 && *position <= *length)
      printOption[key] = std::to_string(*length - *position);
  }
}

// ---------------------------------------------------------------------------
// Joined keywords

namespace {

// "a_b_c" gives three pieces. A text with no separator gives itself as one piece, and a trailing
// separator gives an empty last piece.
std::vector<std::string> splitAt(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (std::size_t at = text.find(separator); at != std::string_view::npos;
       at = text.find(separator, start)) {
    pieces.emplace_back(text.substr(start, at - start));
    start = at + 1;
  }
  pieces.emplace_back(text.substr(start));
  return pieces;
}

}  // namespace

// The keyword's own name lists its parts, so "Punch_PunchHoles" joins the values of Punch and
// PunchHoles with "_". A missing or empty part returns before anything is erased, leaving the
// dictionary unchanged.
void PrintOptionConverter::joinKeyword(Dictionary& printOption, std::string_view joinedMainKeyword) {
  const std::vector<std::string> parts = splitAt(joinedMainKeyword, '_');
  std::string joined;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    std::optional<std::string> value = textOf(printOption, parts[i]);
    if (!value || value->empty()) return;
    if (i > 0) joined += '_';
    joined += *value;
  }
  for (const std::string& part : parts) printOption.erase(part);
  printOption[std::string(joinedMainKeyword)] = joined;
}

// The reverse of joinKeyword: pieces are assigned to parts by position. If the piece count differs
// from the part count, as with "x_y_z" for two parts, the joined value stays in place.
void PrintOptionConverter::splitKeyword(Dictionary& printOption, std::string_view joinedMainKeyword) {
  std::optional<std::string> value = nonEmptyTextOf(printOption, joinedMainKeyword);
  if (!value) return;
  const std::vector<std::string> parts = splitAt(joinedMainKeyword, '_');
  const std::vector<std::string> pieces = splitAt(*value, '_');
  if (parts.size() != pieces.size()) return;
  printOption.erase(std::string(joinedMainKeyword));
  for (std::size_t i = 0; i < parts.size(); ++i) printOption[parts[i]] = pieces[i];
}

}  // namespace ComTavRinKZ2M4_Plugin
