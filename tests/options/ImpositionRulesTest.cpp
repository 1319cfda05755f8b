/*
 * Checks how PrintOptionConverter turns the panel's combined imposition keys into canonical ticket
 * keys and back. Each test passes a Dictionary through toCanonical or toInternal. These copy the
 * input, run the matching static conversion on the copy and return it. The test then compares
 * whole dictionaries, or single keys read with valueOf. The canonical direction splits
 * ImpositionMode_ImpositionCustomMode and derives the layout grid, sheet directions and finished
 * sizes in cep from the paper type; the internal direction rebuilds the panel keys and drops the
 * derived ones. The fitting and fixed-default helpers are tested on their own.
 */
#include <gtest/gtest.h>

#include <string>

#include "options/PpdTestSupport.h"
#include "options/PrintOptionConverter.h"

using ComTavRinKZ2M4_Plugin::PrintOptionConverter;
using platform::Dictionary;
using platform::Value;

namespace {

// Takes the dictionary by value so the caller's input is left as it is; the converter edits the
// copy in place and the copy is returned.
Dictionary toCanonical(Dictionary printOption) {
  PrintOptionConverter::convertToCanonicalImpositionKeyword(printOption);
  return printOption;
}

// Same copy-then-convert pattern for the reverse direction, so toInternal(toCanonical(x)) gives a
// full round trip.
Dictionary toInternal(Dictionary printOption) {
  PrintOptionConverter::convertToInternalImpositionKeyword(printOption);
  return printOption;
}

// Returns a default-constructed Value when the key is absent, so comparing against Value() checks
// that a key was not set without a separate count call.
Value valueOf(const Dictionary& printOption, const std::string& key) {
  const Value* value = platform::dictFind(printOption, key);
  return value ? *value : Value();
}

}  // namespace

// A 4up Nup job on A4SEF: the booklet-only inputs (Right binding, creep 1.00, booklet fitting
// False) leave no trace in the canonical form, and Fitting comes from ImpositionNup_Fitting.
TEST(ImpositionRulesTest, NupOfAStandardSheetGetsTheWholeLayout) {
  const Dictionary canonical = toCanonical({{"ImpositionMode_ImpositionCustomMode", "Nup"},
                                            {"ImpositionNup_NumOfPages", "4up"},
                                            {"ImpositionNup_Fitting", "True"},
                                            {"ImpositionBooklet_Fitting", "False"},
                                            {"ImpositionBooklet_LayoutBaseFile", "Right"},
                                            {"ImpositionBooklet_CreepTotalOffset", "1.00"},
                                            {"DocumentOrientation", "Portrait"},
                                            {"ChgPrintPaperSizeType", "A4SEF"}});
  // The finished size is the sheet split two by two: 84189 and 59528 are half of 168378 and
  // 119056. FixedForm copies the paper type and the Sheet size keys stay empty for a standard
  // paper. FascicleMode, NumberOfFascicle and RotationAngle match the Nup defaults of
  // restoreDefaultSettigImposition.
  EXPECT_EQ(canonical, (Dictionary{{"ChgPrintPaperSizeType", "A4SEF"},
                                   {"ColorMode", "Gray"},
                                   {"DocumentOrientation", "Portrait"},
                                   {"FascicleMode", "None"},
                                   {"FinishFixedForm", "Custom"},
                                   {"FinishSheetDirection", "Portrait"},
                                   {"FinishedSizeHeight", "84189"},
                                   {"FinishedSizeName", ""},
                                   {"FinishedSizeWidth", "59528"},
                                   {"Fitting", "True"},
                                   {"FixedForm", "A4SEF"},
                                   {"ImpositionAutoDuplex", "False"},
                                   {"ImpositionCustomMode", "Nup"},
                                   {"ImpositionMode", "Job"},
                                   {"LayoutBaseFile", "NUp-1side.json"},
                                   {"LayoutRepeatX", "2"},
                                   {"LayoutRepeatY", "2"},
                                   {"NumberOfFascicle", "16"},
                                   {"RotationAngle", "Rotate0"},
                                   {"SheetDirection", "Portrait"},
                                   {"SheetSizeHeight", ""},
                                   {"SheetSizeName", ""},
                                   {"SheetSizeWidth", ""}}));

  // Coming back, the layout, sheet and finished-size keys are dropped and the booklet keys are
  // rebuilt with their defaults, Left binding and 0.00 creep, not the Right and 1.00 that went in;
  // Fitting and the fixed defaults stay as they are.
  const Dictionary internal = toInternal(canonical);
  EXPECT_EQ(internal, (Dictionary{{"ChgPrintPaperSizeType", "A4SEF"},
                                  {"ColorMode", "Gray"},
                                  {"DocumentOrientation", "Portrait"},
                                  {"FascicleMode", "None"},
                                  {"Fitting", "True"},
                                  {"ImpositionAutoDuplex", "False"},
                                  {"ImpositionBooklet_CreepTotalOffset", "0.00"},
                                  {"ImpositionBooklet_LayoutBaseFile", "Left"},
                                  {"ImpositionMode_ImpositionCustomMode", "Nup"},
                                  {"ImpositionNup_NumOfPages", "4up"},
                                  {"NumberOfFascicle", "16"},
                                  {"RotationAngle", "Rotate0"}}));
}

// Table-driven check of the Nup grid on A3 for each listed page count in both orientations,
// including that the page count survives the round trip.
TEST(ImpositionRulesTest, NupLayoutsFollowPagesAndDirection) {
  // A3 is 168378 x 238111 cep: halving and quartering drop the remainder.
  struct Case {
    const char* pages;
    const char* orientation;
    const char* x;
    const char* y;
    const char* sheetDirection;
    const char* height;
    const char* width;
  };
  // For 8up Portrait the grid is 4 by 2 and the printed sheet turns Landscape; the finished height
  // is 168378 / 2 = 84189 and the width 238111 / 4 = 59527.75, cut to 59527. Landscape swaps X and
  // Y, and for the square 4up and 16up grids the sheet direction follows the orientation.
  const Case cases[] = {
      {"2up", "Portrait", "2", "1", "Landscape", "168378", "119055"},
      {"2up", "Landscape", "1", "2", "Portrait", "168378", "119055"},
      {"4up", "Portrait", "2", "2", "Portrait", "119055", "84189"},
      {"4up", "Landscape", "2", "2", "Landscape", "119055", "84189"},
      {"8up", "Portrait", "4", "2", "Landscape", "84189", "59527"},
      {"8up", "Landscape", "2", "4", "Portrait", "84189", "59527"},
      {"16up", "Portrait", "4", "4", "Portrait", "59527", "42094"},
      {"16up", "Landscape", "4", "4", "Landscape", "59527", "42094"},
      {"32up", "Portrait", "8", "4", "Landscape", "42094", "29763"},
      {"32up", "Landscape", "4", "8", "Portrait", "42094", "29763"},
  };
  for (const Case& c : cases) {
    // Tags every failure inside the loop with the page count and orientation, since the EXPECTs
    // themselves do not name the row.
    SCOPED_TRACE(std::string(c.pages) + " " + c.orientation);
    Dictionary canonical = toCanonical({{"ImpositionMode_ImpositionCustomMode", "Nup"},
                                        {"ImpositionNup_NumOfPages", c.pages},
                                        {"DocumentOrientation", c.orientation},
                                        {"ChgPrintPaperSizeType", "A3"}});
    EXPECT_EQ(valueOf(canonical, "LayoutRepeatX"), Value(c.x));
    EXPECT_EQ(valueOf(canonical, "LayoutRepeatY"), Value(c.y));
    EXPECT_EQ(valueOf(canonical, "SheetDirection"), Value(c.sheetDirection));
    // In every row the finished sheet lies as the document orientation says, whichever way the
    // grid turns the printed sheet.
    EXPECT_EQ(valueOf(canonical, "FinishSheetDirection"), Value(c.orientation));
    EXPECT_EQ(valueOf(canonical, "FinishedSizeHeight"), Value(c.height));
    EXPECT_EQ(valueOf(canonical, "FinishedSizeWidth"), Value(c.width));
    // The page count is rebuilt from the canonical keys alone, so a grid that does not map back to
    // its page count fails here.
    EXPECT_EQ(valueOf(toInternal(canonical), "ImpositionNup_NumOfPages"), Value(c.pages));
  }
}

// When orientation or paper size is not given directly, Nup falls back to the paper type, a custom
// size, or zero.
TEST(ImpositionRulesTest, NupTakesItsDirectionAndSheetFromThePaperWhenNeeded) {
  // No orientation: the paper type says how the finished sheet lies.
  Dictionary fromPaper = toCanonical({{"ImpositionMode_ImpositionCustomMode", "Nup"},
                                      {"ImpositionNup_NumOfPages", "4up"},
                                      {"DocumentOrientation", "Auto"},
                                      {"ChgPrintPaperSizeType", "A4LEF"}});
  // With Auto orientation the LEF paper type decides, and both the finished and the printed sheet
  // come out Landscape for 4up.
  EXPECT_EQ(valueOf(fromPaper, "FinishSheetDirection"), Value("Landscape"));
  EXPECT_EQ(valueOf(fromPaper, "SheetDirection"), Value("Landscape"));

  // A custom sheet in cep; its size also becomes the imposition's sheet size.
  Dictionary custom = toCanonical({{"ImpositionMode_ImpositionCustomMode", "Nup"},
                                   {"ImpositionNup_NumOfPages", "2up"},
                                   {"DocumentOrientation", "Portrait"},
                                   {"ChgPrintPaperSizeType", "Custom"},
                                   {"ChgPrintPaperSizeLength", "100001"},
                                   {"ChgPrintPaperSizeWidth", "300000"}});
  // The custom sheet is 100001 long and 300000 wide; 2up keeps the length and halves the width to
  // 150000.
  EXPECT_EQ(valueOf(custom, "FinishedSizeHeight"), Value("100001"));
  EXPECT_EQ(valueOf(custom, "FinishedSizeWidth"), Value("150000"));
  EXPECT_EQ(valueOf(custom, "FixedForm"), Value("Custom"));
  // Unlike a standard paper, whose Sheet size keys stay empty, a custom paper copies its unhalved
  // length and width here.
  EXPECT_EQ(valueOf(custom, "SheetSizeHeight"), Value("100001"));
  EXPECT_EQ(valueOf(custom, "SheetSizeWidth"), Value("300000"));

  // An unknown paper or an unchanged one has no size to share out.
  Dictionary unchanged = toCanonical({{"ImpositionMode_ImpositionCustomMode", "Nup"},
                                      {"ImpositionNup_NumOfPages", "2up"},
                                      {"ChgPrintPaperSizeType", "NoChange"}});
  // NoChange gives a finished height of 0 rather than a missing key; with no orientation given the
  // finished sheet defaults to Portrait, and no FixedForm is written.
  EXPECT_EQ(valueOf(unchanged, "FinishedSizeHeight"), Value("0"));
  EXPECT_EQ(valueOf(unchanged, "FinishSheetDirection"), Value("Portrait"));
  EXPECT_FALSE(unchanged.count("FixedForm"));
}

// A page count outside the known table, here 64up or an empty string, derives no grid, sheet
// direction or finished size.
TEST(ImpositionRulesTest, AnUnknownPageCountLeavesTheLayoutUnset) {
  for (const char* pages : {"64up", ""}) {
    Dictionary canonical = toCanonical({{"ImpositionMode_ImpositionCustomMode", "Nup"},
                                        {"ImpositionNup_NumOfPages", pages},
                                        {"DocumentOrientation", "Portrait"},
                                        {"ChgPrintPaperSizeType", "A4SEF"}});
    for (const char* key :
         {"LayoutRepeatX", "LayoutRepeatY", "SheetDirection", "FinishedSizeHeight", "FinishedSizeWidth"})
      EXPECT_FALSE(canonical.count(key)) << pages << ": " << key;
    // The Nup base file is still written, and the unrecognised page count key is removed rather
    // than kept.
    EXPECT_EQ(valueOf(canonical, "LayoutBaseFile"), Value("NUp-1side.json"));
    EXPECT_FALSE(canonical.count("ImpositionNup_NumOfPages"));
    // Coming back, a missing layout reads as the first page count.
    EXPECT_EQ(valueOf(toInternal(canonical), "ImpositionNup_NumOfPages"), Value("2up"));
  }
}

// A Landscape Booklet on A4SEF with right binding and a 1.00 creep offset. Fitting comes from
// ImpositionBooklet_Fitting, and the 8up page count does not affect the 1 by 1 grid.
TEST(ImpositionRulesTest, BookletGetsItsBindingCreepAndFinishedSize) {
  const Dictionary canonical = toCanonical({{"ImpositionMode_ImpositionCustomMode", "Booklet"},
                                            {"ImpositionNup_NumOfPages", "8up"},
                                            {"ImpositionNup_Fitting", "False"},
                                            {"ImpositionBooklet_Fitting", "True"},
                                            {"ImpositionBooklet_LayoutBaseFile", "Right"},
                                            {"ImpositionBooklet_CreepTotalOffset", "1.00"},
                                            {"DocumentOrientation", "Landscape"},
                                            {"ChgPrintPaperSizeType", "A4SEF"}});
  // The creep offset reaches the ticket as BackMargin 567, while CreepTotalOffset,
  // CreepInitialOffsetX and CreepSetting stay at 0, 0 and False. The finished width 84189 is half
  // of 168378. Landscape becomes Rotate90 and right binding picks the RightBinding base file. The
  // grid, NupLayout and ImpositionAutoDuplex match the Booklet defaults of
  // restoreDefaultSettigImposition.
  EXPECT_EQ(canonical, (Dictionary{{"BackMargin", "567"},
                                   {"ChgPrintPaperSizeType", "A4SEF"},
                                   {"ColorMode", "Gray"},
                                   {"CreepInitialOffsetX", "0"},
                                   {"CreepSetting", "False"},
                                   {"CreepTotalOffset", "0"},
                                   {"DocumentOrientation", "Landscape"},
                                   {"FinishFixedForm", "Custom"},
                                   {"FinishSheetDirection", "Portrait"},
                                   {"FinishedSizeHeight", "119056"},
                                   {"FinishedSizeName", ""},
                                   {"FinishedSizeWidth", "84189"},
                                   {"Fitting", "True"},
                                   {"FixedForm", "A4SEF"},
                                   {"ImpositionAutoDuplex", "True"},
                                   {"ImpositionCustomMode", "Booklet"},
                                   {"ImpositionMode", "Job"},
                                   {"LayoutBaseFile", "SaddleStiching2x1(RightBinding).json"},
                                   {"LayoutRepeatX", "1"},
                                   {"LayoutRepeatY", "1"},
                                   {"NupLayout", "Z"},
                                   {"RotationAngle", "Rotate90"},
                                   {"SheetDirection", "Landscape"},
                                   {"SheetSizeHeight", ""},
                                   {"SheetSizeName", ""},
                                   {"SheetSizeWidth", ""}}));

  // Back on the panel, BackMargin 567 becomes a creep offset of 1.00 and the binding file becomes
  // Right again.
  Dictionary internal = toInternal(canonical);
  EXPECT_EQ(valueOf(internal, "ImpositionMode_ImpositionCustomMode"), Value("Booklet"));
  EXPECT_EQ(valueOf(internal, "ImpositionBooklet_LayoutBaseFile"), Value("Right"));
  EXPECT_EQ(valueOf(internal, "ImpositionBooklet_CreepTotalOffset"), Value("1.00"));
  // The page count reads 2up, as it does for every non-Nup mode in CombinesTheCanonicalModes.
  EXPECT_EQ(valueOf(internal, "ImpositionNup_NumOfPages"), Value("2up"));
  // setupScaleToFitValue moves the single Fitting value into the fitting key of the current mode
  // only, so the Nup fitting key does not come back.
  PrintOptionConverter::setupScaleToFitValue(internal);
  EXPECT_EQ(valueOf(internal, "ImpositionBooklet_Fitting"), Value("True"));
  EXPECT_FALSE(internal.count("ImpositionNup_Fitting"));
}

// Booklet defaults and edge cases that the full comparison above does not reach.
TEST(ImpositionRulesTest, BookletVariants) {
  // A sheet wider than high is halved across its width; left binding by default.
  Dictionary wide = toCanonical({{"ImpositionMode_ImpositionCustomMode", "Booklet"},
                                 {"DocumentOrientation", "Portrait"},
                                 {"ChgPrintPaperSizeType", "A4LEF"}});
  // A4LEF yields the same 119056 by 84189 finished size as A4SEF in the test above.
  EXPECT_EQ(valueOf(wide, "FinishedSizeHeight"), Value("119056"));
  EXPECT_EQ(valueOf(wide, "FinishedSizeWidth"), Value("84189"));
  // With no binding key given, the LeftBinding base file is chosen; Portrait gives Rotate0.
  EXPECT_EQ(valueOf(wide, "LayoutBaseFile"), Value("SaddleStiching2x1(LeftBinding).json"));
  EXPECT_EQ(valueOf(wide, "RotationAngle"), Value("Rotate0"));
  // Without a creep offset there are no creep settings.
  EXPECT_FALSE(wide.count("BackMargin") || wide.count("CreepSetting"));
  // With no creep in and no BackMargin written, the panel gets the 0.00 creep default and Left
  // binding back.
  Dictionary back = toInternal(wide);
  EXPECT_EQ(valueOf(back, "ImpositionBooklet_CreepTotalOffset"), Value("0.00"));
  EXPECT_EQ(valueOf(back, "ImpositionBooklet_LayoutBaseFile"), Value("Left"));

  // An orientation the panel never produces leaves the rotation unset.
  Dictionary other = toCanonical({{"ImpositionMode_ImpositionCustomMode", "Booklet"},
                                  {"DocumentOrientation", "Auto"},
                                  {"ChgPrintPaperSizeType", "A4SEF"}});
  EXPECT_FALSE(other.count("RotationAngle"));
}

// Off, Template and a dictionary without the mode key all get the plain one-page layout. In the
// Off case ImpositionNup_Fitting True is dropped, and Fitting still comes out False.
TEST(ImpositionRulesTest, OtherModesGetTheNormalLayout) {
  struct Case {
    Dictionary internal;
    const char* mode;  // null: no canonical mode keys
    const char* customMode;
  };
  const Case cases[] = {
      {{{"ImpositionMode_ImpositionCustomMode", "Off"}, {"ImpositionNup_Fitting", "True"}},
       "Off",
       "Advanced"},
      {{{"ImpositionMode_ImpositionCustomMode", "Template"}}, "Template", "Advanced"},
      {{{"ImpositionNup_NumOfPages", "4up"}}, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    Dictionary canonical = toCanonical(c.internal);
    SCOPED_TRACE(Value(c.internal).description());
    // A null mode in the table means the key must be absent, which valueOf reports as an empty
    // Value.
    EXPECT_EQ(valueOf(canonical, "ImpositionMode"), c.mode ? Value(c.mode) : Value());
    EXPECT_EQ(valueOf(canonical, "ImpositionCustomMode"), c.customMode ? Value(c.customMode) : Value());
    const std::pair<const char*, const char*> normal[] = {{"LayoutRepeatX", "1"},
                                                          {"LayoutRepeatY", "1"},
                                                          {"LayoutBaseFile", "Normal-1side.json"},
                                                          {"SheetDirection", "Landscape"},
                                                          {"CreepTotalOffset", "0"},
                                                          {"BackMargin", "0"},
                                                          {"Fitting", "False"},
                                                          {"ColorMode", "Gray"}};
    // Each key of the normal layout is checked separately, so a failure names the key that
    // differed.
    for (const auto& [key, value] : normal) EXPECT_EQ(valueOf(canonical, key), Value(value)) << key;
    // For these modes the panel-only keys are removed, and no finished size or fixed form is
    // derived.
    for (const char* key : {"ImpositionMode_ImpositionCustomMode", "ImpositionNup_NumOfPages",
                            "ImpositionNup_Fitting", "FinishedSizeHeight", "FixedForm"})
      EXPECT_FALSE(canonical.count(key)) << key;
  }

  // A mode the panel never produces keeps its key and gets no canonical pair.
  Dictionary unknown = toCanonical({{"ImpositionMode_ImpositionCustomMode", "Poster"}});
  // Poster stays under the panel key, yet the normal layout is still written.
  EXPECT_EQ(valueOf(unknown, "ImpositionMode_ImpositionCustomMode"), Value("Poster"));
  EXPECT_FALSE(unknown.count("ImpositionMode") || unknown.count("ImpositionCustomMode"));
  EXPECT_EQ(valueOf(unknown, "LayoutBaseFile"), Value("Normal-1side.json"));
}

// Rebuilds the panel's combined mode from each canonical pair, and checks which panel keys follow
// from it.
TEST(ImpositionRulesTest, CombinesTheCanonicalModes) {
  struct Case {
    const char* mode;
    const char* customMode;
    const char* combined;
  };
  // ImpositionMode Job passes the custom mode through only for Nup and Booklet. Off and Template
  // win over any custom mode, and Job with Advanced, as well as an unknown mode such as Poster,
  // fall back to Off.
  const Case cases[] = {
      {"Off", "Nup", "Off"},         {"Template", "Booklet", "Template"}, {"Job", "Nup", "Nup"},
      {"Job", "Booklet", "Booklet"}, {"Job", "Advanced", "Off"},          {"Poster", "Nup", "Off"},
  };
  for (const Case& c : cases) {
    // The same derived keys go in each time, a 4 by 2 grid and BackMargin 1134, so only the
    // combined mode decides what the page count and the creep become.
    Dictionary internal = toInternal({{"ImpositionMode", c.mode},
                                      {"ImpositionCustomMode", c.customMode},
                                      {"LayoutRepeatX", "4"},
                                      {"LayoutRepeatY", "2"},
                                      {"SheetDirection", "Landscape"},
                                      {"BackMargin", "1134"}});
    EXPECT_EQ(valueOf(internal, "ImpositionMode_ImpositionCustomMode"), Value(c.combined))
        << c.mode << "/" << c.customMode;
    EXPECT_FALSE(internal.count("ImpositionMode") || internal.count("ImpositionCustomMode"));
    const bool nup = std::string(c.combined) == "Nup";
    const bool booklet = std::string(c.combined) == "Booklet";
    // Only Nup reads the grid back, 4 by 2 giving 8up; every other mode gets 2up.
    EXPECT_EQ(valueOf(internal, "ImpositionNup_NumOfPages"), Value(nup ? "8up" : "2up"));
    // Only Booklet turns BackMargin into a creep offset, 1134 giving 2.00 just as 567 gave 1.00
    // above; other modes get 0.00.
    EXPECT_EQ(valueOf(internal, "ImpositionBooklet_CreepTotalOffset"), Value(booklet ? "2.00" : "0.00"));
    // The derived keys are consumed whatever the mode.
    EXPECT_FALSE(internal.count("LayoutRepeatX") || internal.count("BackMargin"));
  }

  // Half a pair counts as "Off" and stays as it is.
  Dictionary half = toInternal({{"ImpositionMode", "Job"}, {"FixedForm", "A3"}, {"NupLayout", "Z"}});
  // With ImpositionCustomMode missing, no pair is joined. The Off defaults are still added,
  // FixedForm is dropped and NupLayout is kept.
  EXPECT_EQ(half, (Dictionary{{"ImpositionBooklet_CreepTotalOffset", "0.00"},
                              {"ImpositionBooklet_LayoutBaseFile", "Left"},
                              {"ImpositionMode", "Job"},
                              {"ImpositionNup_NumOfPages", "2up"},
                              {"NupLayout", "Z"}}));
  // An empty dictionary stays empty, so the defaults seen above are not added to a dictionary with
  // no keys at all.
  EXPECT_EQ(toInternal({}), Dictionary{});
}

// saveScaleToFitValue collapses the per-mode fitting keys into Fitting, and setupScaleToFitValue
// spreads Fitting back out.
TEST(ImpositionRulesTest, FittingFollowsTheCombinedMode) {
  struct Case {
    const char* mode;
    const char* fitting;
  };
  // Nup reads its own True and Booklet its own False; Off and Template give False even though the
  // Nup key is True.
  const Case cases[] = {{"Nup", "True"}, {"Booklet", "False"}, {"Off", "False"}, {"Template", "False"}};
  for (const Case& c : cases) {
    Dictionary printOption{{"ImpositionMode_ImpositionCustomMode", c.mode},
                           {"ImpositionNup_Fitting", "True"},
                           {"ImpositionBooklet_Fitting", "False"}};
    PrintOptionConverter::saveScaleToFitValue(printOption);
    EXPECT_EQ(valueOf(printOption, "Fitting"), Value(c.fitting)) << c.mode;
  }
  // With the Booklet fitting key absent, the result is False rather than a missing key.
  Dictionary missing{{"ImpositionMode_ImpositionCustomMode", "Booklet"}};
  PrintOptionConverter::saveScaleToFitValue(missing);
  EXPECT_EQ(valueOf(missing, "Fitting"), Value("False"));

  // A boolean true comes back as a boolean in ImpositionNup_Fitting, and no Booklet key is added.
  Dictionary nup{{"ImpositionMode_ImpositionCustomMode", "Nup"}, {"Fitting", true}};
  PrintOptionConverter::setupScaleToFitValue(nup);
  EXPECT_EQ(valueOf(nup, "ImpositionNup_Fitting"), Value(true));
  EXPECT_FALSE(nup.count("ImpositionBooklet_Fitting"));
  Dictionary off{{"ImpositionMode_ImpositionCustomMode", "Off"}, {"Fitting", "True"}};
  PrintOptionConverter::setupScaleToFitValue(off);
  // For Off nothing is added or removed: the mode and Fitting remain the only two keys.
  EXPECT_EQ(off.size(), 2u);
}

// Each expected dictionary lists every key, so an extra default would fail; modes other than Nup
// and Booklet, such as Off, get nothing.
TEST(ImpositionRulesTest, RestoresTheFixedDefaultsOfEachMode) {
  Dictionary nup;
  PrintOptionConverter::restoreDefaultSettigImposition(nup, "Nup");
  EXPECT_EQ(nup,
            (Dictionary{{"FascicleMode", "None"}, {"NumberOfFascicle", "16"}, {"RotationAngle", "Rotate0"}}));
  Dictionary booklet;
  PrintOptionConverter::restoreDefaultSettigImposition(booklet, "Booklet");
  EXPECT_EQ(booklet, (Dictionary{{"ImpositionAutoDuplex", "True"},
                                 {"LayoutRepeatX", "1"},
                                 {"LayoutRepeatY", "1"},
                                 {"NupLayout", "Z"}}));
  Dictionary other;
  PrintOptionConverter::restoreDefaultSettigImposition(other, "Off");
  EXPECT_EQ(other, Dictionary{});
}

// Even the PPD conversion with convertCustom false replaces a Color setting with Gray.
TEST(ImpositionRulesTest, EveryCanonicalConversionSetsGrayColorMode) {
  Dictionary printOption{{"ColorMode", "Color"}};
  PrintOptionConverter::convertToCanonicalPpdKeyword(printOption, false);
  EXPECT_EQ(valueOf(printOption, "ColorMode"), Value("Gray"));
}
