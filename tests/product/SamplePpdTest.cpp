// The sample PPD as libcups reads it: the options the panel and the job use,
// their choices, user-interface types, defaults and translations.

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "product/ProductFixtures.h"

#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace product_tests {
namespace {

// Each test opens the sample PPD afresh; the error text from openPpd appears when opening fails.
class SamplePpd : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ppd_ = openPpd(kSamplePpd, &error);
    ASSERT_TRUE(ppd_) << error;
  }

  // Choice names in the order the PPD gives them; empty when the option is absent, so the
  // comparison fails with the expected list shown.
  std::vector<std::string> choices(const char* keyword) {
    std::vector<std::string> names;
    if (ppd_option_t* option = ppdFindOption(ppd_.get(), keyword))
      for (int i = 0; i < option->num_choices; ++i) names.push_back(option->choices[i].choice);
    return names;
  }

  PpdPtr ppd_;
};

// One expected option: its keyword, UI type, default choice and full choice list in order.
struct OptionCase {
  const char* keyword;
  ppd_ui_t ui;
  const char* defaultChoice;
  std::vector<std::string> choices;
};

// Twenty options. The translation test counts every option in the PPD against this size plus one.
const std::vector<OptionCase> kOptions = {
    {"PageSize", PPD_UI_PICKONE, "A4", {"A4", "A3", "SRA3", "Letter", "Legal", "Tabloid"}},
    {"InputSlot",
     PPD_UI_PICKONE,
     "AutoSelect",
     {"AutoSelect", "Manual", "Tray1", "Tray2", "Tray3", "Tray4", "Tray6", "Tray7", "Tray8", "Tray9",
      "TrayInterposer"}},
    {"TNInputSlot",
     PPD_UI_PICKONE,
     "TrayAuto",
     {"TrayAuto", "TrayMSI", "Tray1", "Tray2", "Tray3", "Tray4", "Tray6", "Tray7", "Tray8", "Tray9",
      "TrayInterposer", "TrayJobSameTray", "TrayStock", "TraySystemSetting"}},
    {"TNMediaType",
     PPD_UI_PICKONE,
     "Plain",
     {"Plain", "Recycled", "Bond", "Thick1", "Thick2", "Thick3", "Coated", "Tab", "Transparency",
      "Envelope"}},
    {"Duplex", PPD_UI_PICKONE, "None", {"None", "DuplexNoTumble", "DuplexTumble", "SimplexTumble"}},
    {"Collate", PPD_UI_BOOLEAN, "True", {"True", "False"}},
    {"ColorModel", PPD_UI_PICKONE, "CMYK1", {"CMYK1", "CMYK2", "Gray"}},
    {"PagePrintOnCenter", PPD_UI_BOOLEAN, "False", {"True", "False"}},
    {"StapleMode",
     PPD_UI_PICKONE,
     "None",
     {"None",          "TopLeftCorner", "TopRightCorner", "BottomLeftCorner", "BottomRightCorner",
      "MixSizeCorner", "TopEdge",       "BottomEdge",     "LeftEdge",         "RightEdge",
      "MixSizeEdge",   "SaddleInside",  "SaddleOutside",  "Saddle",           "TopCenter",
      "BottomCenter",  "LeftCenter",    "RightCenter",    "TopEdge4",         "BottomEdge4",
      "LeftEdge4",     "RightEdge4"}},
    {"Punch", PPD_UI_PICKONE, "None", {"None", "Left", "Right", "Top", "Bottom", "MixSize"}},
    {"PunchHoles", PPD_UI_PICKONE, "None", {"None", "Holes2", "Holes3", "Holes4", "HolesMulti"}},
    {"Fold",
     PPD_UI_PICKONE,
     "None",
     {"None", "BifoldInside", "BifoldOutside", "Bifold", "ZfoldRightBind", "ZfoldLeftBind", "MixSizeZfold",
      "C_TrifoldInside", "C_TrifoldOutside", "Z_TrifoldInside", "Z_TrifoldOutside"}},
    {"OutputTray",
     PPD_UI_PICKONE,
     "Auto",
     {"Auto", "D3finishertoptray", "Stackertoptray", "Stackertoptray2", "D3finishertray", "Stackertray",
      "Stackertray2", "Autochange", "Documentfinishing"}},
    {"OffsetMode", PPD_UI_PICKONE, "None", {"None", "OffsetJob", "OffsetSet"}},
    {"ImpositionMode", PPD_UI_PICKONE, "Off", {"Off", "Template", "Job"}},
    {"ImpositionCustomMode", PPD_UI_PICKONE, "Advanced", {"Advanced", "Nup", "Booklet"}},
    {"Fitting", PPD_UI_BOOLEAN, "False", {"True", "False"}},
    {"RotationAngle", PPD_UI_PICKONE, "Rotate0", {"Rotate0", "Rotate90", "Rotate180", "Rotate270"}},
    {"ImpositionAutoDuplex", PPD_UI_BOOLEAN, "False", {"True", "False"}},
    {"SecurityPrint", PPD_UI_BOOLEAN, "False", {"True", "False"}},
};

// Each listed option must exist with exactly this UI type, default and ordered choice list.
TEST_F(SamplePpd, OptionsHaveTheirChoicesUiTypesAndDefaults) {
  for (const OptionCase& c : kOptions) {
    SCOPED_TRACE(c.keyword);
    ppd_option_t* option = ppdFindOption(ppd_.get(), c.keyword);
    ASSERT_NE(option, nullptr);
    EXPECT_EQ(option->ui, c.ui);
    EXPECT_STREQ(option->defchoice, c.defaultChoice);
    EXPECT_EQ(choices(c.keyword), c.choices);
  }
  // The combined punch keyword is the panel's; the PPD only has its parts.
  EXPECT_EQ(ppdFindOption(ppd_.get(), "Punch_PunchHoles"), nullptr);
}

TEST_F(SamplePpd, EveryOptionHasAValidDefaultAndEveryChoiceATranslation) {
  // libcups fills a missing translation with the keyword, so the file's own
  // lines tell whether the translation is there.
  std::string text = readFile(kSamplePpd);
  // Incremented together with o, so after the loops it holds the number of options across all
  // groups.
  int options = 0;
  for (int g = 0; g < ppd_->num_groups; ++g) {
    for (int o = 0; o < ppd_->groups[g].num_options; ++o, ++options) {
      ppd_option_t* option = &ppd_->groups[g].options[o];
      SCOPED_TRACE(option->keyword);
      // An option's translation is the text after the slash, e.g. "*OpenUI *Duplex/".
      EXPECT_NE(text.find("*OpenUI *" + std::string(option->keyword) + "/"), std::string::npos);
      EXPECT_NE(ppdFindChoice(option, option->defchoice), nullptr) << "default " << option->defchoice;
      for (int i = 0; i < option->num_choices; ++i) {
        // Choice lines are matched from the start of a line, e.g. "\n*Duplex DuplexTumble/", so
        // the same text inside another line does not count.
        std::string line = "\n*" + std::string(option->keyword) + " " + option->choices[i].choice + "/";
        EXPECT_NE(text.find(line), std::string::npos) << option->choices[i].choice;
      }
    }
  }
  // Twenty table rows plus one gives 21 options in the file.
  EXPECT_EQ(options, static_cast<int>(kOptions.size()) + 1);  // and PageRegion
}

TEST_F(SamplePpd, IsStrictlyConformingLatin1) {
  // Conformance is a global libcups setting, so it is put back to relaxed straight after this
  // open, before any assertion can end the test.
  ppdSetConformance(PPD_CONFORM_STRICT);
  std::string error;
  PpdPtr strict = openPpd(kSamplePpd, &error);
  ppdSetConformance(PPD_CONFORM_RELAXED);
  EXPECT_TRUE(strict) << error;

  std::string text = readFile(kSamplePpd);
  std::istringstream lines(text);
  int number = 0;
  // Every line must be at most 255 characters long; lines are counted from 1 in the failure
  // message.
  for (std::string line; std::getline(lines, line);) {
    ++number;
    EXPECT_LE(line.size(), 255u) << "line " << number;
  }
  // These attributes come from the PPD opened in SetUp under relaxed conformance.
  ppd_attr_t* encoding = ppdFindAttr(ppd_.get(), "LanguageEncoding", nullptr);
  ASSERT_NE(encoding, nullptr);
  EXPECT_STREQ(encoding->value, "ISOLatin1");
  ppd_attr_t* version = ppdFindAttr(ppd_.get(), "LanguageVersion", nullptr);
  ASSERT_NE(version, nullptr);
  EXPECT_STREQ(version->value, "English");

  // "²" is the Latin-1 byte B2, which Mac OS Roman reads as "≤": a reading
  // in the wrong encoding shows.
  EXPECT_NE(text.find("*TNMediaType Plain/Plain (64-105 g/m\xB2): \"\""), std::string::npos);
  // libcups hands translations out converted to UTF-8 and then reports the
  // encoding as UTF-8; the attribute keeps the file's own name.
  EXPECT_STREQ(ppdFindChoice(ppdFindOption(ppd_.get(), "TNMediaType"), "Plain")->text,
               "Plain (64-105 g/m\u00B2)");
  EXPECT_STREQ(ppd_->lang_encoding, "UTF-8");
}

// PageRegion must offer the same sizes as PageSize, and each size must have a record. Every size
// is portrait with positive left and bottom margins and its imageable area inside the sheet; A4 is
// 595 by 842 points.
TEST_F(SamplePpd, PageSizesHaveDimensionsAndImageableAreas) {
  std::vector<std::string> sizes = choices("PageSize");
  EXPECT_EQ(choices("PageRegion"), sizes);
  EXPECT_EQ(ppd_->num_sizes, static_cast<int>(sizes.size()));
  for (const std::string& name : sizes) {
    SCOPED_TRACE(name);
    ppd_size_t* size = ppdPageSize(ppd_.get(), name.c_str());
    ASSERT_NE(size, nullptr);
    EXPECT_GT(size->width, 0);
    EXPECT_GT(size->length, size->width);
    EXPECT_GT(size->left, 0);
    EXPECT_GT(size->bottom, 0);
    EXPECT_LT(size->right, size->width);
    EXPECT_LT(size->top, size->length);
  }
  ppd_size_t* a4 = ppdPageSize(ppd_.get(), "A4");
  ASSERT_NE(a4, nullptr);
  EXPECT_FLOAT_EQ(a4->width, 595);
  EXPECT_FLOAT_EQ(a4->length, 842);
}

// The defaults alone must mark no conflict, and neither may Transparency. With Transparency still
// marked, both tumbling duplex choices must report conflicts, while SimplexTumble reports none.
// Each Duplex mark replaces the previous one, since it is a PickOne option.
TEST_F(SamplePpd, DefaultsAreFreeOfConflictsAndTransparenciesStayOneSided) {
  ppdMarkDefaults(ppd_.get());
  EXPECT_EQ(ppdConflicts(ppd_.get()), 0);
  ppdMarkOption(ppd_.get(), "TNMediaType", "Transparency");
  EXPECT_EQ(ppdConflicts(ppd_.get()), 0);
  EXPECT_GT(ppdMarkOption(ppd_.get(), "Duplex", "DuplexTumble"), 0);
  EXPECT_GT(ppdMarkOption(ppd_.get(), "Duplex", "DuplexNoTumble"), 0);
  EXPECT_EQ(ppdMarkOption(ppd_.get(), "Duplex", "SimplexTumble"), 0);
}

}  // namespace
}  // namespace product_tests
