// Imposition: the panel's combined mode with its few settings on one side,
// the print server's full set of layout parameters on the other.

#include <algorithm>
#include <array>
#include <string_view>

#include "options/OptionValueReading.h"
#include "options/PrintOptionConverter.h"
#include "platform/Format.h"
#include "platform/Log.h"

namespace ComTavRinKZ2M4_Plugin {

using option_values::integerValueOf;
using option_values::nonEmptyTextOf;
using option_values::textOf;
using platform::Dictionary;
using platform::Value;

namespace {

// Key of the panel's single imposition setting. The canonical conversion replaces it with the
// server's ImpositionMode and ImpositionCustomMode pair, and the internal conversion builds it
// back from that pair.
constexpr const char* kCombinedMode = "ImpositionMode_ImpositionCustomMode";

// One panel mode and the server pair it stands for. "Nup" gives Job and Nup, while "Off" and
// "Template" both pair with Advanced, so the internal conversion tells those two apart by
// ImpositionMode alone.
struct ModePair {
  std::string_view combined;
  const char* mode;
  const char* customMode;
};
constexpr std::array<ModePair, 4> kModes = {{
    {"Off", "Off", "Advanced"},
    {"Template", "Template", "Advanced"},
    {"Nup", "Job", "Nup"},
    {"Booklet", "Job", "Booklet"},
}};

// The grid and the finished size of each N-up page count. The finished size
// is a share of the sheet's long side L and short side S.
struct NupLayout {
  // The panel's page-count value, compared with ImpositionNup_NumOfPages.
  std::string_view pages;
  // Grid texts have the form "X_Y_Direction" and are cut by splitLayout into LayoutRepeatX,
  // LayoutRepeatY and SheetDirection. The portrait column is used when the finished sheet is
  // portrait.
  const char* portraitLayout;
  const char* landscapeLayout;
  // True takes the finished height from L and the width from S; false does the reverse. Each side
  // is then divided by its divisor with integer division. For 4up on A4SEF (119056 x 168378):
  // height 168378 / 2 = 84189, width 119056 / 2 = 59528.
  bool heightFromLongSide;
  unsigned heightDivisor;
  unsigned widthDivisor;
};
// Each of the ten grid texts appears once across both columns, so the internal conversion's
// reverse match finds at most one page count.
constexpr std::array<NupLayout, 5> kNupLayouts = {{
    {"2up", "2_1_Landscape", "1_2_Portrait", false, 1, 2},
    {"4up", "2_2_Portrait", "2_2_Landscape", true, 2, 2},
    {"8up", "4_2_Landscape", "2_4_Portrait", false, 2, 4},
    {"16up", "4_4_Portrait", "4_4_Landscape", true, 4, 4},
    {"32up", "8_4_Landscape", "4_8_Portrait", false, 4, 8},
}};

// The right-binding name is also what the internal conversion compares LayoutBaseFile against to
// give "Right". Any other file reads back as "Left".
constexpr const char* kRightBindingBooklet = "SaddleStiching2x1(RightBinding).json";
constexpr const char* kLeftBindingBooklet = "SaddleStiching2x1(LeftBinding).json";

// Layout keys the canonical conversion can write. The internal conversion erases all of them last,
// after it has read LayoutRepeatX, LayoutRepeatY, SheetDirection, LayoutBaseFile and BackMargin.
constexpr std::array<const char*, 17> kServerLayoutKeys = {
    "LayoutRepeatX",   "LayoutRepeatY",    "LayoutBaseFile",      "CreepSetting",
    "BackMargin",      "CreepTotalOffset", "CreepInitialOffsetX", "FinishSheetDirection",
    "FinishFixedForm", "FinishedSizeName", "FinishedSizeHeight",  "FinishedSizeWidth",
    "SheetDirection",  "FixedForm",        "SheetSizeName",       "SheetSizeHeight",
    "SheetSizeWidth"};

// A value integerValueOf cannot read, or one that is zero or negative, gives 0. An unreadable size
// therefore becomes 0 rather than failing.
std::uint64_t unsignedValueOf(const Dictionary& printOption, std::string_view key) {
  std::optional<std::int64_t> value = integerValueOf(printOption, key);
  return value && *value > 0 ? static_cast<std::uint64_t>(*value) : 0;
}

// Height and width of the output sheet in cep; 0 x 0 when the paper type is
// neither custom nor standard.
std::pair<std::uint64_t, std::uint64_t> sheetSize(const Dictionary& printOption) {
  // A Custom type reads the user's length as the height and width as the width. Every other type
  // is looked up in the standard paper table, and a type not found there gives 0 x 0.
  std::optional<std::string> type = textOf(printOption, "ChgPrintPaperSizeType");
  if (type && *type == "Custom")
    return {unsignedValueOf(printOption, "ChgPrintPaperSizeLength"),
            unsignedValueOf(printOption, "ChgPrintPaperSizeWidth")};
  std::optional<Dictionary> size = PrintOptionConverter::getCepSizeFromPaperSizeType(type ? *type : "");
  if (!size) return {0, 0};
  return {unsignedValueOf(*size, "height"), unsignedValueOf(*size, "width")};
}

// Only Nup and Booklet have their own fitting key, and its value is copied as it stands. Any other
// mode, or a missing key, gives "False".
Value fittingFor(const Dictionary& printOption, const std::optional<std::string>& combinedMode) {
  const char* key = nullptr;
  if (combinedMode == "Nup") key = "ImpositionNup_Fitting";
  if (combinedMode == "Booklet") key = "ImpositionBooklet_Fitting";
  if (key)
    if (const Value* fitting = platform::dictFind(printOption, key)) return *fitting;
  return "False";
}

// "4_2_Landscape" gives LayoutRepeatX "4", LayoutRepeatY "2" and SheetDirection "Landscape".
void splitLayout(Dictionary& printOption, std::string_view layout) {
  const std::size_t first = layout.find('_');
  const std::size_t second = layout.find('_', first + 1);
  printOption["LayoutRepeatX"] = layout.substr(0, first);
  printOption["LayoutRepeatY"] = layout.substr(first + 1, second - first - 1);
  printOption["SheetDirection"] = layout.substr(second + 1);
}

// The finished sheet's direction comes from the document orientation when that is Portrait or
// Landscape. Otherwise it comes from the paper type's entry in the landscape list.
void nupToCanonical(Dictionary& printOption) {
  std::optional<std::string> orientation = textOf(printOption, "DocumentOrientation");
  std::string direction;
  if (orientation == "Portrait" || orientation == "Landscape") {
    direction = *orientation;
  } else {
    std::optional<std::string> type = textOf(printOption, "ChgPrintPaperSizeType");
    direction = PrintOptionConverter::getImpositionFinishedSheetDirection(type ? *type : "");
  }
  // Sizes are taken from the long and short sides, whatever the sheet's own direction. For 2up on
  // A3 (168378 wide, 238111 high): height is S / 1 = 168378, and width is L / 2 = 119055, the half
  // cut down by integer division.
  const auto [height, width] = sheetSize(printOption);
  const std::uint64_t longSide = std::max(height, width);
  const std::uint64_t shortSide = std::min(height, width);

  // A page count not in the table writes no grid and no finished size. The keys after the loop are
  // written in every case.
  std::optional<std::string> pages = textOf(printOption, "ImpositionNup_NumOfPages");
  for (const NupLayout& layout : kNupLayouts) {
    if (pages != layout.pages) continue;
    splitLayout(printOption, direction == "Portrait" ? layout.portraitLayout : layout.landscapeLayout);
    const std::uint64_t heightBase = layout.heightFromLongSide ? longSide : shortSide;
    const std::uint64_t widthBase = layout.heightFromLongSide ? shortSide : longSide;
    printOption["FinishedSizeHeight"] = std::to_string(heightBase / layout.heightDivisor);
    printOption["FinishedSizeWidth"] = std::to_string(widthBase / layout.widthDivisor);
  }
  printOption["FinishSheetDirection"] = direction;
  printOption["FinishFixedForm"] = "Custom";
  printOption["FinishedSizeName"] = "";
  printOption["LayoutBaseFile"] = "NUp-1side.json";
  printOption["ImpositionAutoDuplex"] = "False";
  // The sheet size is written first, then the Nup defaults. Those defaults set RotationAngle and
  // the fascicle keys but leave ImpositionAutoDuplex at the "False" written above.
  PrintOptionConverter::convertImpositionSheetSize(printOption);
  PrintOptionConverter::restoreDefaultSettigImposition(printOption, "Nup");
}

void bookletToCanonical(Dictionary& printOption) {
  // Only "Right" selects the right-binding file; a missing or any other value selects left
  // binding.
  std::optional<std::string> binding = textOf(printOption, "ImpositionBooklet_LayoutBaseFile");
  printOption["LayoutBaseFile"] = binding == "Right" ? kRightBindingBooklet : kLeftBindingBooklet;
  // The creep amount typed in mm becomes BackMargin in cep, and the server's own creep settings
  // are zeroed. A text that is no number is logged and gives a margin of "0".
  if (std::optional<std::string> creep = nonEmptyTextOf(printOption, "ImpositionBooklet_CreepTotalOffset")) {
    std::optional<std::string> margin = PrintOptionConverter::convertMmToCep(*creep);
    if (!margin)
      platform::systemLog(platform::format("### ## \"%@\" is not a number for \"%@\"", *creep,
                                           "ImpositionBooklet_CreepTotalOffset"));
    printOption["CreepSetting"] = "False";
    printOption["BackMargin"] = margin ? *margin : "0";
    printOption["CreepTotalOffset"] = "0";
    printOption["CreepInitialOffsetX"] = "0";
    printOption.erase("ImpositionBooklet_CreepTotalOffset");
  }
  // The booklet's finished page is half the sheet's long side by its short side. For A3 (height
  // 238111, width 168378), height is not less than width, so the finished height is 168378 and the
  // width 238111 / 2 = 119055.
  const auto [height, width] = sheetSize(printOption);
  if (height < width) {
    printOption["FinishedSizeHeight"] = std::to_string(height);
    printOption["FinishedSizeWidth"] = std::to_string(width / 2);
  } else {
    printOption["FinishedSizeHeight"] = std::to_string(width);
    printOption["FinishedSizeWidth"] = std::to_string(height / 2);
  }
  printOption["FinishSheetDirection"] = "Portrait";
  printOption["FinishFixedForm"] = "Custom";
  printOption["FinishedSizeName"] = "";
  printOption["SheetDirection"] = "Landscape";
  // An orientation other than Portrait or Landscape leaves RotationAngle as it was. The Booklet
  // defaults below do not touch it.
  std::optional<std::string> orientation = textOf(printOption, "DocumentOrientation");
  if (orientation == "Portrait") printOption["RotationAngle"] = "Rotate0";
  if (orientation == "Landscape") printOption["RotationAngle"] = "Rotate90";
  PrintOptionConverter::convertImpositionSheetSize(printOption);
  // The Booklet defaults reset LayoutRepeatX and LayoutRepeatY to 1 and turn ImpositionAutoDuplex
  // on.
  PrintOptionConverter::restoreDefaultSettigImposition(printOption, "Booklet");
}

}  // namespace

// Copies the active mode's fitting value into Fitting, or "False" when the mode is neither Nup nor
// Booklet.
void PrintOptionConverter::saveScaleToFitValue(Dictionary& printOption) {
  printOption["Fitting"] = fittingFor(printOption, textOf(printOption, kCombinedMode));
}

// Needs the combined mode key, so it only takes effect after convertToInternalImpositionKeyword
// has rebuilt that key. Fitting returns under the mode-specific key only for Nup and Booklet.
void PrintOptionConverter::setupScaleToFitValue(Dictionary& printOption) {
  std::optional<std::string> mode = textOf(printOption, kCombinedMode);
  const Value* fitting = platform::dictFind(printOption, "Fitting");
  if (!mode || !fitting) return;
  if (*mode == "Nup") printOption["ImpositionNup_Fitting"] = *fitting;
  if (*mode == "Booklet") printOption["ImpositionBooklet_Fitting"] = *fitting;
}

void PrintOptionConverter::convertToCanonicalImpositionKeyword(Dictionary& printOption) {
  printOption["ColorMode"] = "Gray";
  // Read before the combined key is erased below, so the later mode checks still see the panel's
  // value.
  const std::optional<std::string> mode = textOf(printOption, kCombinedMode);
  if (mode) {
    // A mode the panel never produces has no canonical pair: it stays under
    // its own key rather than being lost.
    for (const ModePair& pair : kModes) {
      // A match writes the server pair and removes the combined key; "Booklet" becomes Job and
      // Booklet.
      if (*mode != pair.combined) continue;
      printOption["ImpositionMode"] = pair.mode;
      printOption["ImpositionCustomMode"] = pair.customMode;
      printOption.erase(kCombinedMode);
    }
  }
  // Fitting is computed from the panel's mode-specific key, and then both of those keys are
  // dropped.
  printOption["Fitting"] = fittingFor(printOption, mode);
  printOption.erase("ImpositionNup_Fitting");
  printOption.erase("ImpositionBooklet_Fitting");

  if (mode == "Nup") {
    nupToCanonical(printOption);
  } else if (mode == "Booklet") {
    bookletToCanonical(printOption);
  } else {
    // Off, Template, a missing mode and an unknown mode all get a single-page layout with no
    // creep.
    printOption["LayoutRepeatX"] = "1";
    printOption["LayoutRepeatY"] = "1";
    printOption["LayoutBaseFile"] = "Normal-1side.json";
    printOption["SheetDirection"] = "Landscape";
    printOption["CreepTotalOffset"] = "0";
    printOption["BackMargin"] = "0";
  }
  // The panel-only keys are removed whatever the mode, so none of them reaches the server's form.
  printOption.erase("ImpositionNup_NumOfPages");
  printOption.erase("ImpositionBooklet_LayoutBaseFile");
  printOption.erase("ImpositionBooklet_CreepTotalOffset");
}

// Only Nup and Booklet have defaults; any other mode leaves the dictionary unchanged.
void PrintOptionConverter::restoreDefaultSettigImposition(Dictionary& printOption,
                                                          std::string_view impositionMode) {
  if (impositionMode == "Nup") {
    printOption["FascicleMode"] = "None";
    printOption["NumberOfFascicle"] = "16";
    printOption["RotationAngle"] = "Rotate0";
  } else if (impositionMode == "Booklet") {
    printOption["ImpositionAutoDuplex"] = "True";
    printOption["NupLayout"] = "Z";
    printOption["LayoutRepeatX"] = "1";
    printOption["LayoutRepeatY"] = "1";
  }
}

// An empty dictionary stays empty, without the panel defaults.
void PrintOptionConverter::convertToInternalImpositionKeyword(Dictionary& printOption) {
  if (printOption.empty()) return;
  std::string combined = "Off";
  std::optional<std::string> mode = textOf(printOption, "ImpositionMode");
  std::optional<std::string> customMode = textOf(printOption, "ImpositionCustomMode");
  // Template wins whatever the custom mode is, and Job needs Nup or Booklet; every other pair
  // reads as "Off". Without both keys, no combined key is written, though the defaults below still
  // treat the mode as Off.
  if (mode && customMode) {
    if (*mode == "Template")
      combined = "Template";
    else if (*mode == "Job" && (*customMode == "Nup" || *customMode == "Booklet"))
      combined = *customMode;
    printOption[kCombinedMode] = combined;
    printOption.erase("ImpositionMode");
    printOption.erase("ImpositionCustomMode");
  }

  // The grid is rebuilt as "X_Y_Direction" and matched against both columns. LayoutRepeatX "4",
  // LayoutRepeatY "2" and SheetDirection "Landscape" give "4_2_Landscape", so "8up". No match
  // keeps "2up".
  if (combined == "Nup") {
    auto part = [&](const char* key) { return textOf(printOption, key).value_or(""); };
    const std::string layout =
        part("LayoutRepeatX") + "_" + part("LayoutRepeatY") + "_" + part("SheetDirection");
    std::string pages = "2up";
    for (const NupLayout& nup : kNupLayouts)
      if (layout == nup.portraitLayout || layout == nup.landscapeLayout) pages = nup.pages;
    printOption["ImpositionNup_NumOfPages"] = pages;
    // The unused Booklet fields get the same defaults as in the Off case.
    printOption["ImpositionBooklet_LayoutBaseFile"] = "Left";
    printOption["ImpositionBooklet_CreepTotalOffset"] = "0.00";
  } else if (combined == "Booklet") {
    printOption["ImpositionBooklet_LayoutBaseFile"] =
        option_values::textEquals(printOption, "LayoutBaseFile", kRightBindingBooklet) ? "Right" : "Left";
    // BackMargin in cep goes back to mm for the panel, so 14400 gives "25.40". A missing margin
    // counts as 0, and a failed conversion gives "0.00".
    std::optional<std::int64_t> margin = integerValueOf(printOption, "BackMargin");
    std::optional<std::string> creep = convertCepToMm(std::to_string(margin ? *margin : 0));
    printOption["ImpositionBooklet_CreepTotalOffset"] = creep ? *creep : "0.00";
    printOption["ImpositionNup_NumOfPages"] = "2up";
  } else {
    printOption["ImpositionNup_NumOfPages"] = "2up";
    printOption["ImpositionBooklet_LayoutBaseFile"] = "Left";
    printOption["ImpositionBooklet_CreepTotalOffset"] = "0.00";
  }
  // Done last, after every read above, so erasing the server keys loses no input.
  for (const char* key : kServerLayoutKeys) printOption.erase(key);
}

}  // namespace ComTavRinKZ2M4_Plugin
