// The pane manager's whole-PrintOption operations: defaults, gathering, the
// consistency check, the summary, the profile pop-ups and the operations
// that need the plug-in table.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "panes/PaneManagerFixture.h"
#include "platform/Exception.h"
#include "platform/ui/PopUpButton.h"
#include "support/InProcessPaneBundle.h"

namespace panes_tests {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace ui = platform::ui;

using PrintOptionOperations = PaneManagerTest;

// --- Consistency check ------------------------------------------------------

struct ConsistencyCase {
  // trigger holds the option values that together demand a value. required is the key that must
  // then be present and non-empty. message is the string-table key of the sentence shown.
  Dictionary trigger;
  std::string required;
  std::string message;
};

// The function-local static table is built once, on first use. Two rules need two keys: RecordSpec
// "True" together with RecordDiv "Page", and ImpositionMode "Off" together with custom mode
// "Template".
const std::vector<ConsistencyCase>& consistencyCases() {
  static const std::vector<ConsistencyCase> cases = {
      {{{"SecurityPrint", Value("True")}}, "SecurityPrintPassword", "Alert_SecurityPrintPassword"},
      {{{"MailNotifyJobEnd", Value("True")}}, "MailAddress", "Alert_MailAddress"},
      {{{"TNInputSlot", Value("TrayStock")}}, "StockName", "Alert_StockName"},
      {{{"PhysicalPageRangeMode", Value("Appoint")}}, "PhysicalPageRange", "Alert_PhysicalPageRange"},
      {{{"RecordDiv", Value("Page")}, {"RecordSpec", Value("True")}},
       "RecordSpecNumber",
       "Alert_RecordSpecNumber"},
      {{{"LogicalPageRangeMode", Value("Appoint")}}, "LogicalPageRange", "Alert_LogicalPageRange"},
      {{{"BlankPapersFrontTray", Value("TrayStock")}},
       "BlankPapersFrontStockName",
       "Alert_BlankPapersFrontStockName"},
      {{{"BlankPapersBackTray", Value("TrayStock")}},
       "BlankPapersBackStockName",
       "Alert_BlankPapersBackStockName"},
      {{{"SeparatorsTray", Value("TrayStock")}}, "SeparatorsStockName", "Alert_SeparatorsStockName"},
      {{{"ImpositionMode", Value("Template")}}, "ImpositionTemplate", "Alert_ImpositionTemplate"},
      {{{"ImpositionMode", Value("Off")}, {"ImpositionMode_ImpositionCustomMode", Value("Template")}},
       "ImpositionTemplate",
       "Alert_ImpositionTemplate"},
      {{{"Imposition1stTray", Value("TrayStock")}}, "Imposition1stStockName", "Alert_Imposition1stStockName"},
      {{{"ImpositionVariablePrintMode", Value("UseForm")}}, "ImpositionFormName", "Alert_ImpositionFormName"},
      {{{"ImpositionPaginationMode", Value("Template")}},
       "ImpositionPaginationTemplate",
       "Alert_ImpositionPaginationTemplate"},
      {{{"ImpositionWaterMark", Value("True")}}, "ImpositionWaterMarkName", "Alert_ImpositionWaterMarkName"},
      {{{"PaginationMode", Value("Template")}}, "PaginationTemplate", "Alert_PaginationTemplate"},
      {{{"VariablePrintMode", Value("UseForm")}}, "FormName", "Alert_FormName"},
      {{{"WaterMark", Value("True")}}, "WaterMarkName", "Alert_WaterMarkName"},
      {{{"OptionMemo", Value("True")}}, "OptionMemoFile", "Alert_OptionMemoFile"},
      {{{"UserDefineMemo", Value("True")}}, "UserDefineMemoFile", "Alert_UserDefineMemoFile"},
      {{{"MemoComment", Value("True")}}, "MemoCommentContent", "Alert_MemoCommentContent"},
      {{{"ImageUserAdjust", Value("True")}}, "ImageUserAdjustName", "Alert_ImageUserAdjustName"},
      {{{"TextUserAdjust", Value("True")}}, "TextUserAdjustName", "Alert_TextUserAdjustName"},
  };
  return cases;
}

// For every rule, a missing value and an empty value each fail and each raise one alert. Supplying
// any non-empty value passes and raises no alert.
TEST_F(PrintOptionOperations, EachRuleAsksForItsValueWithItsOwnMessage) {
  for (const ConsistencyCase& c : consistencyCases()) {
    SCOPED_TRACE(c.message);
    const std::size_t before = user.alerts().size();
    // A None value means the required key is left out. The empty string is stored as the key's
    // value.
    for (const Value& missing : {Value(), Value("")}) {
      Dictionary printOption = c.trigger;
      if (!missing.isNone()) printOption[c.required] = missing;
      EXPECT_FALSE(manager->isPrintOptionConsistencyCheck(printOption));
    }
    // Two failing calls give exactly two alerts, one each.
    ASSERT_EQ(user.alerts().size(), before + 2);
    const auto& alert = user.alerts().back();
    // The product's table has a sentence of its own for the key.
    EXPECT_NE(localized(c.message), c.message);
    // Each listed sentence ends with a carriage return, including the only one.
    EXPECT_EQ(alert.informativeText, localized(c.message) + "\r");
    EXPECT_EQ(alert.messageText, localized("Alert_ChkMsg"));
    EXPECT_THAT(alert.buttonTitles, ElementsAre("OK"));

    Dictionary complete = c.trigger;
    complete[c.required] = Value("given");
    // The rule accepts any non-empty string, such as "given".
    EXPECT_TRUE(manager->isPrintOptionConsistencyCheck(complete));
    EXPECT_EQ(user.alerts().size(), before + 2);
  }
  EXPECT_NE(localized("Alert_ChkMsg"), "Alert_ChkMsg");
}

// Two rules fail here: the password is absent and MailAddress is empty. One alert lists both, with
// SecurityPrintPassword first even though it comes last in the dictionary.
TEST_F(PrintOptionOperations, EveryMissingValueIsListedInRuleOrderInOneAlert) {
  const Dictionary printOption{
      {"MailNotifyJobEnd", Value("True")}, {"MailAddress", Value("")}, {"SecurityPrint", Value("True")}};
  EXPECT_FALSE(manager->isPrintOptionConsistencyCheck(printOption));
  ASSERT_EQ(user.alerts().size(), 1u);
  EXPECT_EQ(user.alerts()[0].informativeText,
            localized("Alert_SecurityPrintPassword") + "\r" + localized("Alert_MailAddress") + "\r");
}

// Triggers compare exact strings. Lowercase "true", boolean true and "TrayStock " with a trailing
// space all leave a rule untriggered. RecordSpec needs RecordDiv "Page", and a custom mode of
// "Off" triggers nothing.
TEST_F(PrintOptionOperations, TriggersHoldOnlyOnTheExactValue) {
  const std::vector<Dictionary> consistent = {
      {},
      {{"SecurityPrint", Value("true")}},
      {{"SecurityPrint", Value(true)}},
      {{"TNInputSlot", Value("TrayStock ")}},
      {{"RecordSpec", Value("True")}, {"RecordDiv", Value("Off")}},
      {{"RecordSpec", Value("True")}},
      {{"RecordSpec", Value("True")}, {"RecordDiv", Value("")}},
      {{"RecordSpec", Value("False")}, {"RecordDiv", Value("Page")}},
      {{"ImpositionMode", Value("Off")}, {"ImpositionMode_ImpositionCustomMode", Value("Off")}},
  };
  for (const Dictionary& printOption : consistent)
    EXPECT_TRUE(manager->isPrintOptionConsistencyCheck(printOption)) << Value(printOption).description();
  // No input here raised any alert.
  EXPECT_THAT(user.alerts(), IsEmpty());
}

// --- Defaults and gathering ---------------------------------------------------

TEST_F(PrintOptionOperations, ColorModelDefaultsToTheEnhancedModelWhereThePpdOffersIt) {
  // The fixture's PPD offers CMYK2 and records CMYK1 as DefaultColorModel.
  registerPopup("ColorModel", {"CMYK1", "CMYK2", "Gray"});
  registerPopup("Density", {"A", "B"});
  // Nothing before the defaults are taken.
  EXPECT_TRUE(manager->_defaultOptionKeyword("ColorModel").isNone());
  // Computes the defaults and returns the recorded dictionary.
  manager->defaultSettings();
  EXPECT_EQ(manager->_defaultOptionKeyword("ColorModel"), Value("CMYK2"));
  EXPECT_EQ(manager->selectedOptionKeyword("ColorModel"), Value("CMYK2"));
  // Density reads "A", the pop-up's first value, not the PPD's DefaultDensity "B".
  EXPECT_EQ(manager->_selectedOptionAliaskeyword("Density", nullptr), "A");
  // Staple has no registered control, so it has no default.
  EXPECT_TRUE(manager->_defaultOptionKeyword("Staple").isNone());
  EXPECT_TRUE(manager->_defaultOptionKeyword("").isNone());
  // The recorded default itself is not changed.
  EXPECT_EQ(*platform::dictFind(manager->defaultSettings(), "ColorModel"), Value("CMYK1"));

  // This rebuilds the plug-in with a PPD that has no CMYK2. The pop-up still lists CMYK2, but the
  // default stays CMYK1, so the PPD decides, not the control.
  makePlugIn(false);
  registerPopup("ColorModel", {"CMYK1", "CMYK2", "Gray"});
  manager->defaultSettings();
  EXPECT_EQ(manager->_defaultOptionKeyword("ColorModel"), Value("CMYK1"));
}

TEST_F(PrintOptionOperations, GatheringForTheServersSettingsYieldsNone) {
  registerPopup("Density", {"A", "B"});
  // With these flags the result is nullopt even though a control is registered.
  EXPECT_EQ(manager->gatherPrintOptionValues(Value(), true, false, false), std::nullopt);
  // Here the registered control's current value is gathered.
  EXPECT_EQ(manager->gatherPrintOptionValues(Value("pdf"), false, true, true),
            (Dictionary{{"Density", Value("A")}}));
}

// --- Summary ------------------------------------------------------------------

TEST_F(PrintOptionOperations, SummaryTitlesThePpdsOptionsWithTheirChoices) {
  // No input gives no result. Keys the PPD lacks give an empty dictionary. In the third call,
  // ColorModel's title "Colour" keys the CMYK2 label, Density "Z" is not a PPD choice and is
  // dropped, boolean Staple true becomes its "On" label, and JobName is dropped.
  EXPECT_EQ(manager->summaryInfoFromPrintOption(std::nullopt), std::nullopt);
  EXPECT_EQ(manager->summaryInfoFromPrintOption(
                Dictionary{{"JobName", Value("Report")}, {"TNSpecificJobName", Value(true)}}),
            Dictionary{});
  EXPECT_EQ(manager->summaryInfoFromPrintOption(Dictionary{{"ColorModel", Value("CMYK2")},
                                                           {"Density", Value("Z")},
                                                           {"Staple", Value(true)},
                                                           {"JobName", Value("Report")}}),
            (Dictionary{{"Colour", Value("Colour, Enhanced Black")}, {"Staple", Value("On")}}));
}

// --- Numbered profile items -----------------------------------------------------

std::vector<std::pair<std::string, Value>> itemsOf(const ui::PopUpButton& popUp) {
  // Pairs each item's title with its optionKeyword, or None when the item has no such keyword.
  std::vector<std::pair<std::string, Value>> items;
  for (const auto& item : popUp.itemArray()) {
    const Value* keyword = item->representedObject().find("optionKeyword");
    items.emplace_back(item->title(), keyword ? *keyword : Value());
  }
  return items;
}

using Item = std::pair<std::string, Value>;

// The last item is number 3, so the pop-up continues with 4 and 5, up to the maximum of 5. Titles
// reuse "Profile " and keywords follow "Profile%d".
TEST_F(PrintOptionOperations, ProfileItemsContinueTheNumberingOfTheLastOne) {
  ui::PopUpButton popUp;
  manager->addMenuItem(&popUp.menu(), std::string("Profile"), std::string("Profile 3"),
                       std::string("Profile3"));
  manager->_addProfileItem("Profile", &popUp, 5, "Profile%d", nullptr);
  EXPECT_THAT(itemsOf(popUp),
              ElementsAre(Item{"Profile 3", Value("Profile3")}, Item{"Profile 4", Value("Profile4")},
                          Item{"Profile 5", Value("Profile5")}));
  // Added items also carry the option's mainKeyword.
  EXPECT_EQ(popUp.itemAtIndex(2)->representedObject().find("mainKeyword")->asString(), "Profile");

  // Already at the highest number: nothing more.
  manager->_addProfileItem("Profile", &popUp, 5, "Profile%d", nullptr);
  // Numbering already at the maximum adds nothing.
  EXPECT_EQ(popUp.numberOfItems(), 3);
  // This call has no pop-up; the test only needs it to return normally.
  manager->_addProfileItem("Profile", nullptr, 5, "Profile%d", nullptr);
}

// With no items the numbering starts at 1. The title prefix is the pane's localized text for the
// pattern minus "%d": "Job" becomes "Job No.". Keywords follow the pattern, as in Job1.
TEST_F(PrintOptionOperations, ProfileItemsOfAnEmptyPopUpTakeThePatternAndThePanesTitle) {
  auto pane = bundleWithStrings("Pane.bundle", Dictionary{{"Job", Value("Job No.")}});
  ui::PopUpButton popUp;
  manager->_addProfileItem("JobNo", &popUp, 2, "Job%d", pane.get());
  EXPECT_THAT(itemsOf(popUp), ElementsAre(Item{"Job No.1", Value("Job1")}, Item{"Job No.2", Value("Job2")}));

  // A pattern without a trailing "%d" gives no prefix.
  ui::PopUpButton bare;
  // Without "%d" both the title and the keyword are the bare number.
  manager->_addProfileItem("JobNo", &bare, 1, "Job", pane.get());
  EXPECT_THAT(itemsOf(bare), ElementsAre(Item{"1", Value("1")}));
}

// An item with no object, or a keyword without a number, makes the numbering restart at 1 with
// bare titles and keywords. For "Set2" the count resumes at 3, but "Second" does not end in 2, so
// the title is just "3".
TEST_F(PrintOptionOperations, ProfileItemsAfterAnItemWithoutANumberStartAtOne) {
  struct Case {
    Value lastObject;
    std::string lastTitle;
    std::vector<Item> added;
  };
  const std::vector<Item> bare{{"1", Value("1")}, {"2", Value("2")}, {"3", Value("3")}};
  for (const Case& c :
       {Case{Value(), "Custom", bare},
        Case{Value(Dictionary{{"optionKeyword", Value("Custom")}}), "Custom", bare},
        // The number is taken; the title does not end with it, so no base title.
        Case{Value(Dictionary{{"optionKeyword", Value("Set2")}}), "Second", {{"3", Value("Set3")}}}}) {
    ui::PopUpButton popUp;
    popUp.addItemWithTitle(c.lastTitle).setRepresentedObject(c.lastObject);
    manager->_addProfileItem("Set", &popUp, 3, "Set%d", nullptr);
    auto items = itemsOf(popUp);
    // Removes the item the case seeded before comparing.
    items.erase(items.begin());
    EXPECT_EQ(items, c.added) << c.lastObject.description();
  }
}

// --- Operations on the plug-in table ---------------------------------------------

// A pane that counts how often it is asked for its profile pop-ups.
class ProfilePane : public platform::Object, public ComTavRinKZ2M4_Plugin::PanePlugInInterface {
 public:
  // The same name is passed to writeInProcessPaneBundle below.
  std::string className() const override { return "PanesTestProfilePane"; }
  bool initializePanel(std::shared_ptr<platform::Bundle>, PanePlugInMgr*) override { return true; }
  std::shared_ptr<ui::View> panelView() override { return nullptr; }
  std::string panelName() override { return "Profiles"; }
  std::vector<std::shared_ptr<ComTavRinKZ2M4_Plugin::RVSLUI>> getListRVSLUI() override { return {}; }
  // Counts each call and always answers that it has no profile pop-ups.
  std::optional<ComTavRinKZ2M4_Plugin::ProfileUiInformations> profileUiInformations() override {
    ++asked;
    return std::nullopt;
  }
  int asked = 0;
};

// The fixture's manager has loaded no plug-ins, so each of these calls throws an
// internal-inconsistency exception naming the missing table.
TEST_F(PrintOptionOperations, WithoutAPlugInTableTheTableWideOperationsFail) {
  for (const auto& operation :
       std::vector<std::function<void()>>{[&] { manager->updateProfilesOfAllBundles("/profiles/a.cps"); },
                                          [&] { manager->updateEnabledStates(Value(), true, false, false); },
                                          [&] { manager->_setProfilePath("/profiles/a.cps"); }}) {
    try {
      operation();
      ADD_FAILURE() << "no exception";
    } catch (const platform::Exception& e) {
      EXPECT_EQ(e.name(), platform::kInternalInconsistencyException);
      EXPECT_EQ(e.reason(), "## plug-in table is nil");
    }
  }
  // The path is kept before the panes are told.
  EXPECT_EQ(manager->currentProfilePath(), "/profiles/a.cps");
}

// Two in-process panes replace the bundles, and loading logs the missing-tree line.
TEST_F(PrintOptionOperations, ProfilePathReachesEveryPane) {
  for (const char* name : {"Finishing", "Paper"})
    writeInProcessPaneBundle<ProfilePane>(plugInPath + "/Contents/PlugIns/" + name + ".bundle",
                                          "PanesTestProfilePane");
  {
    platform::LogCapture quiet;  // no panes tree in this plug-in
    ASSERT_TRUE(manager->loadPlugIns());
  }
  ASSERT_THAT(manager->tableNames(), ElementsAre("Finishing", "Paper"));
  auto asked = [&](const std::string& name) {
    return dynamic_cast<ProfilePane&>(*manager->plugInTable().at(name).paneConroller).asked;
  };

  // Sets the path and asks only the named pane. The unknown name "Stapler" leaves the path
  // unchanged.
  manager->updateProfileByBundleName("Paper", "/profiles/b.cps");
  EXPECT_EQ(manager->currentProfilePath(), "/profiles/b.cps");
  EXPECT_EQ(asked("Paper"), 1);
  manager->updateProfileByBundleName("Stapler", "/profiles/c.cps");
  EXPECT_EQ(manager->currentProfilePath(), "/profiles/b.cps");

  // Asks every pane once more.
  manager->_setProfilePath("/profiles/a.cps");
  EXPECT_EQ(manager->currentProfilePath(), "/profiles/a.cps");
  EXPECT_EQ(asked("Finishing"), 1);
  EXPECT_EQ(asked("Paper"), 2);
  EXPECT_NO_THROW(manager->updateEnabledStates(Value(), true, false, false));
}

// Before any path is set the profile is empty. The file holds key=value lines separated by CRLF;
// the leading spaces before Staple are dropped.
TEST_F(PrintOptionOperations, CurrentProfileIsReadFromItsFile) {
  EXPECT_EQ(manager->dictionaryOfCurrentProfile(), Dictionary{});
  const std::string path = tmp / "Profiles/a.cps";
  writeFile(path, "Density=C\r\n  Staple=True\r\n");
  writeInProcessPaneBundle<ProfilePane>(plugInPath + "/Contents/PlugIns/Finishing.bundle",
                                        "PanesTestProfilePane");
  {
    platform::LogCapture quiet;
    ASSERT_TRUE(manager->loadPlugIns());
  }
  manager->_setProfilePath(path);
  EXPECT_EQ(manager->dictionaryOfCurrentProfile(),
            (Dictionary{{"Density", Value("C")}, {"Staple", Value("True")}}));
}

}  // namespace
}  // namespace panes_tests
