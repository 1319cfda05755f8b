// The sample printer's pane bundles, loaded from the assembled plug-in bundle
// the way the panel loads them: every option the product knows gets a
// control, the list-fed pop-ups show the PPD's resource lists, the rules
// reach across panes, and every label is localized.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "options/PpdDataAttributeReader.h"
#include "panes/PanePlugInMgr.h"
#include "platform/Bundle.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/PropertyList.h"
#include "product/ProductFixtures.h"
#include "product/panes/common/SamplePaneController.h"
#include "rvsl/RVSLMgr.h"
#include "rvsl/RVSLUI.h"
#include "support/TempFolder.h"
#include "support/ViewOverlaps.h"
#include "util/BundleFunctions.h"

namespace {

using ComTavRinKZ2M4_Plugin::PanePlugInMgr;
using ComTavRinKZ2M4_Plugin::RVSLUI;
using ComTavRinKZ2M4_Plugin::SamplePaneController;

// The assembled plug-in; SetUpTestSuite loads its panes and its PPD.
const std::string kPlugIn = KZ_BINARY_DIR "/KZPrintPanel.plugin";
// Pane sources, read for their Info.plist, descriptions and string tables.
const std::string kPanesSource = KZ_SOURCE_DIR "/product/panes";
const std::string kPlugInResources = KZ_SOURCE_DIR "/product/plugin/Resources";

// A missing or non-dictionary file fails nonfatally and gives an empty Dictionary.
platform::Dictionary readDictionary(const std::string& path) {
  auto value = platform::PropertyList::readFile(path);
  EXPECT_TRUE(value && value->isDictionary()) << path;
  return value && value->isDictionary() ? value->asDictionary() : platform::Dictionary{};
}

// Empty string when dictString yields null, so a missing label or list name shows up in a
// comparison instead of as a null dereference.
std::string textOf(const platform::Dictionary& d, std::string_view key) {
  const std::string* text = platform::dictString(d, key);
  return text ? *text : std::string();
}

// The keys that the main panel builds itself (its own controls and those of
// its tray-selection windows) and the print dialog's own.
const std::set<std::string> kNotInPanes = {
    "AutoTraySettingToBypass",
    "PaperTypeD",
    "PaperTypeCustomName",
    "MediaTypeSequence",
    "PaperColor",
    "PaperColorCustomName",
    "MediaTypeWeight",
    "PaperTypeBypass_MediaTypeTabbedBypass_MediaTypeCoatingMaterialBypass_"
    "MediaTypePreprintedBypass_MediaTypeDrilledBypass_"
    "PaperTypeCustomNumberBypass",
    "MediaTypeSequenceBypass",
    "PaperColorBypass",
    "MediaTypeWeightBypass",
    "PagePrintOnCenter",
    "StapleMode",
    "Punch_PunchHoles",
    "Fold",
    "OutputTray",
    "OffsetMode",
    "NumCopies",
    "Collate",
    "Duplex"};

// Canonical keys as the panes hold them: combined, or left to the
// conversion that derives them from other keys (stock types from trays, the
// imposition layout from the combined mode, outline emphasis from its level).
const std::map<std::string, std::vector<std::string>> kInternalForm = {
    {"Punch", {"Punch_PunchHoles"}},
    {"PunchHoles", {"Punch_PunchHoles"}},
    {"ImpositionMode", {"ImpositionMode_ImpositionCustomMode"}},
    {"ImpositionCustomMode", {"ImpositionMode_ImpositionCustomMode"}},
    {"Fitting", {"ImpositionNup_Fitting", "ImpositionBooklet_Fitting"}},
    {"GraphicsTreatmentBase", {"GraphicsTreatmentEx"}},
    {"GraphicsTreatmentMode", {"GraphicsTreatmentEx"}},
    {"OutlineEmphasis", {"OutlineEmphasisLevel"}},
    {"StockType", {}},
    {"BlankPapersFrontStockType", {}},
    {"BlankPapersBackStockType", {}},
    {"SeparatorsStockType", {}},
    {"Imposition1stStockType", {}},
    {"CoverPageStockType", {}},
    {"ColorMode", {}},
    {"LayoutRepeatX", {}},
    {"LayoutRepeatY", {}},
    {"LayoutBaseFile", {}},
    {"CreepSetting", {}},
    {"BackMargin", {}},
    {"CreepTotalOffset", {}},
    {"CreepInitialOffsetX", {}},
    {"FinishSheetDirection", {}},
    {"FinishFixedForm", {}},
    {"FinishedSizeName", {}},
    {"FinishedSizeHeight", {}},
    {"FinishedSizeWidth", {}},
    {"SheetDirection", {}},
    {"FixedForm", {}},
    {"SheetSizeName", {}},
    {"SheetSizeHeight", {}},
    {"SheetSizeWidth", {}},
};

// What the consistency check requires, and the panel-side keys the option
// conversion reads and writes beyond the convert table.
const std::vector<std::string> kRuleAndConversionKeys = {
    "SecurityPrint", "SecurityPrintPassword", "MailNotifyJobEnd", "MailAddress", "TNInputSlot", "StockName",
    "PhysicalPageRangeMode", "PhysicalPageRange", "RecordDiv", "RecordSpec", "RecordSpecNumber",
    "LogicalPageRangeMode", "LogicalPageRange", "BlankPapersFrontTray", "BlankPapersFrontStockName",
    "BlankPapersBackTray", "BlankPapersBackStockName", "SeparatorsTray", "SeparatorsStockName",
    "ImpositionMode", "ImpositionMode_ImpositionCustomMode", "ImpositionTemplate", "Imposition1stTray",
    "Imposition1stStockName", "ImpositionVariablePrintMode", "ImpositionFormName", "ImpositionPaginationMode",
    "ImpositionPaginationTemplate", "ImpositionWaterMark", "ImpositionWaterMarkName", "PaginationMode",
    "PaginationTemplate", "VariablePrintMode", "FormName", "WaterMark", "WaterMarkName", "OptionMemo",
    "OptionMemoFile", "UserDefineMemo", "UserDefineMemoFile", "MemoComment", "MemoCommentContent",
    "ImageUserAdjust", "ImageUserAdjustName", "TextUserAdjust", "TextUserAdjustName",
    // option conversion
    "GraphicsTreatmentEx", "ImpositionNup_NumOfPages", "ImpositionNup_Fitting", "ImpositionBooklet_Fitting",
    "ImpositionBooklet_LayoutBaseFile", "ImpositionBooklet_CreepTotalOffset", "TNSaveFile", "TNSRGBAuto",
    "TNSRGBAutoType", "MediaTypeWeightValue", "OutlineEmphasisLevel", "DocumentOrientation",
    "ChgPrintPaperSizeType"};

// Collects candidate keys from three sources: the fixed rule and conversion list, the keys of the
// convert table, and every option keyword of the sample PPD. Each key is then replaced by its
// internal forms and dropped if it is in kNotInPanes. Example: "Punch" and "PunchHoles" both
// become "Punch_PunchHoles", which kNotInPanes then removes. "Fitting" becomes two keys,
// "StockType" maps to nothing, and a key absent from kInternalForm passes through unchanged.
std::set<std::string> expectedPaneKeys() {
  std::vector<std::string> keys = kRuleAndConversionKeys;
  // Only the table's keys are used; its entries are ignored.
  for (const auto& [key, entry] : readDictionary(kPlugInResources + "/KZ-Press_ConvertTable.plist"))
    keys.push_back(key);
  // If the PPD does not open, the failure is recorded and no PPD keywords are added, so the
  // expected set shrinks instead of the test crashing.
  auto ppd = product_tests::openPpd(product_tests::kSamplePpd);
  EXPECT_TRUE(ppd);
  if (ppd)
    for (int g = 0; g < ppd->num_groups; ++g)
      for (int o = 0; o < ppd->groups[g].num_options; ++o) keys.push_back(ppd->groups[g].options[o].keyword);
  std::set<std::string> expected;
  for (const std::string& key : keys) {
    auto internal = kInternalForm.find(key);
    // Both branches of the conditional yield a vector by value, and the range-for keeps that
    // temporary alive for the whole inner loop.
    for (const std::string& form : internal == kInternalForm.end() ? std::vector{key} : internal->second)
      if (!kNotInPanes.count(form)) expected.insert(form);
  }
  return expected;
}

// The option keys of a pane's controls (children included).
std::set<std::string> keysOf(const std::vector<std::shared_ptr<RVSLUI>>& controls) {
  // Walks the control tree with an explicit stack. A control with no main keyword adds nothing,
  // but its children are still visited.
  std::set<std::string> keys;
  std::vector<std::shared_ptr<RVSLUI>> pending = controls;
  while (!pending.empty()) {
    auto control = pending.back();
    pending.pop_back();
    if (control->mainKeyword()) keys.insert(*control->mainKeyword());
    // Children are pushed after their parent is popped, so they are visited before the parent's
    // remaining siblings; the order does not matter because the result is a set.
    pending.insert(pending.end(), control->childControls().begin(), control->childControls().end());
  }
  return keys;
}

// The pane bundles whose source files the SamplePaneFiles tests read.
const std::vector<std::string> kPaneFolders = {"Paper", "Finishing", "Layout", "Stamp",
                                               "Color", "Quality",   "Job"};

// All suite state is static and built once. Every test sees the same loaded panes and option
// values, so a value changed by one test stays changed for later ones.
class SamplePanes : public ::testing::Test {
 protected:
  // The order matters. The log capture comes first so that loading messages are recorded. The
  // bundle is registered before the panes load, the PPD is opened before the list reader that uses
  // it, and the reader is installed before loadPlugIns.
  static void SetUpTestSuite() {
    // Heap objects held through raw pointers, so their lifetime runs exactly from here to
    // TearDownTestSuite.
    log = new platform::LogCapture();
    plugIn = platform::Bundle::bundleWithPath(kPlugIn);
    ASSERT_TRUE(plugIn) << kPlugIn;
    // Both bundle lookups point at the plug-in for the whole suite; TearDownTestSuite resets them
    // to null.
    ComTavRinKZ2M4_Plugin::SetNSBundleForPrincipalBundle(plugIn);
    ComTavRinKZ2M4_Plugin::SetNSBundleForLocalizedString(plugIn);
    // This PPD comes from the assembled bundle's resources, not from the kSamplePpd path the PPD
    // tests use.
    ppd = new product_tests::PpdPtr(product_tests::openPpd(plugIn->resourcePath() + "/KZ-Press.ppd"));
    ASSERT_TRUE(*ppd);
    manager = new std::shared_ptr<PanePlugInMgr>(PanePlugInMgr::sharedInstance());
    // The raw file pointer is captured by value. It stays valid while *ppd lives, which is why
    // teardown clears the reader before deleting the PPD.
    ppd_file_t* file = ppd->get();
    (*manager)->setListReader(&kPlugIn, [file](const std::string& name) {
      return ComTavRinKZ2M4_Plugin::PpdDataAttributeReader::readList(file, name);
    });
    ASSERT_TRUE((*manager)->loadPlugIns());
    // Asks for each table's panel view once during setup, so every pane is in place before any
    // test runs and its loading messages fall inside the captured log.
    for (const std::string& table : (*manager)->tableNames()) (*manager)->panelViewOfBundleName(table);
  }
  // The list reader is cleared first because its lambda holds the PPD's file pointer. The pointers
  // are then nulled so that a repeated teardown deletes nothing twice.
  static void TearDownTestSuite() {
    if (manager) (*manager)->clearListReader(&kPlugIn);
    delete manager;
    delete ppd;
    delete log;
    manager = nullptr;
    ppd = nullptr;
    log = nullptr;
    ComTavRinKZ2M4_Plugin::SetNSBundleForPrincipalBundle(nullptr);
    ComTavRinKZ2M4_Plugin::SetNSBundleForLocalizedString(nullptr);
  }

  // Valid only between suite setup and teardown.
  PanePlugInMgr& mgr() { return **manager; }
  // Null when the table has no controller or when its controller is not a SamplePaneController.
  SamplePaneController* pane(const std::string& table) {
    return dynamic_cast<SamplePaneController*>(mgr().paneControllerOfBundleName(table));
  }
  std::optional<std::string> value(const std::string& key) { return mgr().rvslMgr()->getStringValue(key); }

  static inline platform::LogCapture* log = nullptr;
  static inline std::shared_ptr<platform::Bundle> plugIn;
  static inline product_tests::PpdPtr* ppd = nullptr;
  static inline std::shared_ptr<PanePlugInMgr>* manager = nullptr;
};

// Every pane named in the panes tree must load as a SamplePaneController with at least one
// control, and no log line may carry the pane-fault prefix.
TEST_F(SamplePanes, EveryPaneOfTheTreeLoadsWithoutAComplaint) {
  std::vector<std::string> treeNames;
  ASSERT_TRUE(mgr().panesTreeDictionary());
  PanePlugInMgr::_populatePlugInNamesArray(*mgr().panesTreeDictionary(), treeNames);
  for (const std::string& name : treeNames) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(pane(name));
    EXPECT_FALSE(pane(name)->getListRVSLUI().empty());
  }
  // Duplicate names in the tree collapse in the set, so each table name must correspond to exactly
  // one distinct tree name.
  EXPECT_EQ(mgr().tableNames().size(), std::set(treeNames.begin(), treeNames.end()).size());
  for (const std::string& line : log->lines()) EXPECT_EQ(line.find("### ## pane"), std::string::npos) << line;
}

// Every key from expectedPaneKeys must have a value in the manager, and the keys the main panel
// builds for itself must have none. Missing keys are reported together in one message.
TEST_F(SamplePanes, EveryOptionKeyOfTheProductHasARegisteredControl) {
  const platform::Dictionary values = mgr().rvslMgr()->getAllValueDictionary();
  std::vector<std::string> missing;
  for (const std::string& key : expectedPaneKeys())
    if (!values.count(key)) missing.push_back(key);
  EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
  for (const std::string& key : kNotInPanes) EXPECT_FALSE(values.count(key)) << key;
}

// For each pane's view, the helpers must report no visible control overlapping another and none
// drawing outside the view.
TEST_F(SamplePanes, NoVisibleControlOfAPaneCoversAnother) {
  for (const std::string& table : mgr().tableNames()) {
    SCOPED_TRACE(table);
    auto view = mgr().panelViewOfBundleName(table);
    ASSERT_TRUE(view);
    EXPECT_EQ(test_support::overlappingControls(*view), std::vector<std::string>{});
    // The pane's view holds what its controls draw, children included.
    EXPECT_EQ(test_support::controlsOutside(*view), std::vector<std::string>{});
  }
}

// The Finishing bundle is loaded under two roles, named "bundle+role". Each role must get its own
// controller, role name and panel name, and the two roles' control keys must be disjoint.
TEST_F(SamplePanes, TheFinishingBundleServesTwoRolesWithTheirOwnControls) {
  SamplePaneController* tray = pane("Finishing+Tray");
  SamplePaneController* output = pane("Finishing+Output");
  ASSERT_TRUE(tray && output);
  EXPECT_NE(tray, output);
  EXPECT_EQ(mgr().roleName(tray), "Tray");
  EXPECT_EQ(mgr().roleName(output), "Output");
  EXPECT_NE(tray->panelName(), output->panelName());
  const std::set<std::string> trayKeys = keysOf(tray->getListRVSLUI());
  const std::set<std::string> outputKeys = keysOf(output->getListRVSLUI());
  EXPECT_TRUE(trayKeys.count("TNInputSlot") && trayKeys.count("StockName"));
  EXPECT_TRUE(outputKeys.count("CreaseNum") && outputKeys.count("RecordSpecNumber"));
  std::vector<std::string> shared;
  // set_intersection needs sorted ranges; std::set iterates in sorted order.
  std::set_intersection(trayKeys.begin(), trayKeys.end(), outputKeys.begin(), outputKeys.end(),
                        std::back_inserter(shared));
  EXPECT_TRUE(shared.empty()) << ::testing::PrintToString(shared);
}

// For every table, reads the source Info.plist (or the role's sub-dictionary of it). Each entry
// under TNListPopups names a control and a setup holding list, keepChoices and valueField. The
// expected items are the control's own choices if keepChoices is set, followed by column
// valueField of each list row. Example: with valueField 1, a row {"A", "B"} contributes "B".
TEST_F(SamplePanes, ListFedPopUpsOfferTheEntriesOfTheirList) {
  int checked = 0;
  for (const std::string& table : mgr().tableNames()) {
    SamplePaneController* controller = pane(table);
    ASSERT_TRUE(controller) << table;
    std::string bundleName;
    std::optional<std::string> role;
    // Splits a name such as "Finishing+Tray" into its bundle name and role; the role stays empty
    // for a plain name.
    PanePlugInMgr::_separateBundleName(table, &bundleName, &role);
    platform::Dictionary info = readDictionary(kPanesSource + "/" + bundleName + "/Info.plist");
    if (role) {
      // The role's dictionary is copied out before the assignment, because it lives inside info,
      // which the move replaces.
      platform::Dictionary own = info["TNPaneRoles"].asDictionary()[*role].asDictionary();
      info = std::move(own);
    }
    const platform::Value* popups = platform::dictFind(info, "TNListPopups");
    // Panes without list-fed pop-ups are skipped and do not add to the count.
    if (!popups) continue;
    for (const auto& [key, setupValue] : popups->asDictionary()) {
      SCOPED_TRACE(table + " " + key);
      const platform::Dictionary& setup = setupValue.asDictionary();
      auto control = PanePlugInMgr::getRVSLUIOneControl(controller->getListRVSLUI(), key);
      ASSERT_TRUE(control);
      // Expected rows come from the fixture plist with the same name as the list, not from the
      // reader the manager uses.
      auto list = platform::PropertyList::readFile(product_tests::kListsFolder + "/" + textOf(setup, "list") +
                                                   ".plist");
      ASSERT_TRUE(list && list->isArray());
      std::vector<std::string> expected;
      // Each setup must contain keepChoices and valueField, since both lookups are dereferenced
      // directly.
      if (platform::dictFind(setup, "keepChoices")->boolValue())
        for (const auto& choice : control->controlDictionary().at("choices").asArray())
          expected.push_back(textOf(choice.asDictionary(), "choice"));
      // at() throws when a row has fewer columns than valueField.
      const auto valueField = static_cast<std::size_t>(platform::dictFind(setup, "valueField")->intValue());
      for (const auto& entry : list->asArray()) expected.push_back(entry.asArray().at(valueField).asString());
      ASSERT_TRUE(control->getPopupButtonArray());
      std::vector<std::string> offered;
      for (const auto& item : *control->getPopupButtonArray()) offered.push_back(item.value);
      EXPECT_EQ(offered, expected);
      ++checked;
    }
  }
  // Folders, forms, watermarks, templates, notes, fonts, profiles,
  // calibration, device links, feeders and stackers.
  EXPECT_EQ(checked, 17);
}

// Because suite state is shared, the starting values are asserted first. The post's effects are
// checked immediately afterwards, so they must have taken place by the time post returns.
TEST_F(SamplePanes, ATrayChangeTravelsFromThePaperPaneToTheTrayPaneAndBack) {
  // Tab stock forces the interposer in the tray pane, whose tray then sets
  // the paper source back in the paper pane.
  ASSERT_EQ(value("TNInputSlot"), "TrayAuto");
  ASSERT_EQ(value("InputSlot"), "AutoSelect");
  platform::NotificationCenter::defaultCenter().post("TNMediaType", nullptr,
                                                     {{ComTavRinKZ2M4_Plugin::kParamaterKey, "Tab"}});
  EXPECT_EQ(value("TNMediaType"), "Tab");
  EXPECT_EQ(value("TNInputSlot"), "TrayInterposer");
  EXPECT_EQ(value("InputSlot"), "TrayInterposer");
}

// The profile pop-up's expected values are "None" followed by the optionKeyword of every item in
// the pane's profile UI pop-up, in order. Items without that key are skipped.
TEST_F(SamplePanes, TheColourProfilePopUpCarriesTheNumberedProfilesBehindItsChoices) {
  SamplePaneController* color = pane("Color");
  ASSERT_TRUE(color);
  auto profiles = color->profileUiInformations();
  ASSERT_TRUE(profiles && profiles->count("ColorProfile"));
  const auto& popup = profiles->at("ColorProfile").profileUiControl;
  ASSERT_TRUE(popup);
  auto control = PanePlugInMgr::getRVSLUIOneControl(color->getListRVSLUI(), "ColorProfile");
  ASSERT_TRUE(control);
  // Whatever the manager numbered in the plain pop-up follows "None".
  std::vector<std::string> expected = {"None"};
  for (const auto& item : popup->itemArray())
    if (const platform::Value* choice = item->representedObject().find("optionKeyword"))
      expected.push_back(choice->asString());
  std::vector<std::string> offered;
  // A control without a pop-up array is compared by its single string value, so it can only match
  // when no numbered profiles follow "None".
  if (control->getPopupButtonArray())
    for (const auto& item : *control->getPopupButtonArray()) offered.push_back(item.value);
  else
    offered.push_back(*control->getStringValue());
  EXPECT_EQ(offered, expected);
}

// ---------------------------------------------------------------------------
// The files themselves

struct PaneFiles {
  // Folder name, then the Info.plist, the controls description file and the English and Japanese
  // UI string tables of that pane's source folder.
  std::string name;
  platform::Dictionary info, descriptions, en, ja;
};

// Any missing file gives a nonfatal failure and an empty dictionary. The description file is named
// after the folder, e.g. "PaperControls.plist".
std::vector<PaneFiles> paneFiles() {
  std::vector<PaneFiles> panes;
  for (const std::string& name : kPaneFolders) {
    const std::string folder = kPanesSource + "/" + name;
    panes.push_back({name, readDictionary(folder + "/Info.plist"),
                     readDictionary(folder + "/Resources/" + name + "Controls.plist"),
                     readDictionary(folder + "/Resources/en.lproj/UI.strings"),
                     readDictionary(folder + "/Resources/ja.lproj/UI.strings")});
  }
  return panes;
}

// Every description, whether in the main panel or in a pane, must name a control type the
// controller knows and must carry its own key as mainKeyword. Every child it lists under
// other_controls must be a main-panel key.
TEST(SamplePaneFiles, DescriptionsNameKnownControlTypesAndChildrenTheMainFileHas) {
  const platform::Dictionary main = readDictionary(kPlugInResources + "/MainPanel.plist");
  // The pointers point into main and panes, which are named locals so that they outlive the
  // checking loop.
  std::vector<std::pair<std::string, const platform::Dictionary*>> all;
  for (const auto& [key, description] : main)
    all.emplace_back("MainPanel " + key, &description.asDictionary());
  const std::vector<PaneFiles> panes = paneFiles();
  for (const PaneFiles& pane : panes)
    for (const auto& [key, description] : pane.descriptions)
      all.emplace_back(pane.name + " " + key, &description.asDictionary());
  for (const auto& [where, description] : all) {
    SCOPED_TRACE(where);
    EXPECT_TRUE(SamplePaneController::isKnownControlType(textOf(*description, "control_type")));
    // The label's text after the first space is the key, e.g. "Paper TNMediaType" gives
    // "TNMediaType".
    EXPECT_EQ(where.substr(where.find(' ') + 1), textOf(*description, "mainKeyword"));
    if (const platform::Value* children = platform::dictFind(*description, "other_controls")) {
      for (const auto& child : children->asArray()) {
        EXPECT_TRUE(main.count(child.asString())) << child.asString();
      }
    }
  }
}

// Gathers every label a pane shows: the text and choice texts of its descriptions and of the
// main-panel children they list, plus the pane name and each role's pane name. Each label must be
// non-empty and must be a key in the pane's own English and Japanese tables.
TEST(SamplePaneFiles, EveryLabelOfAPaneIsInBothOfItsStringTables) {
  const platform::Dictionary main = readDictionary(kPlugInResources + "/MainPanel.plist");
  for (const PaneFiles& pane : paneFiles()) {
    SCOPED_TRACE(pane.name);
    std::vector<std::string> labels;
    std::vector<const platform::Dictionary*> descriptions;
    for (const auto& [key, description] : pane.descriptions) {
      descriptions.push_back(&description.asDictionary());
      if (const platform::Value* children = platform::dictFind(description.asDictionary(), "other_controls"))
        for (const auto& child : children->asArray())
          descriptions.push_back(&main.at(child.asString()).asDictionary());
    }
    for (const platform::Dictionary* description : descriptions) {
      labels.push_back(textOf(*description, "text"));
      if (const platform::Value* choices = platform::dictFind(*description, "choices"))
        for (const auto& choice : choices->asArray()) labels.push_back(textOf(choice.asDictionary(), "text"));
    }
    if (const platform::Value* name = platform::dictFind(pane.info, "TNPaneName"))
      labels.push_back(name->asString());
    if (const platform::Value* roles = platform::dictFind(pane.info, "TNPaneRoles"))
      for (const auto& [role, info] : roles->asDictionary())
        labels.push_back(textOf(info.asDictionary(), "TNPaneName"));
    for (const std::string& label : labels) {
      EXPECT_FALSE(label.empty());
      EXPECT_TRUE(pane.en.count(label)) << "en: " << label;
      EXPECT_TRUE(pane.ja.count(label)) << "ja: " << label;
    }
  }
}

// ---------------------------------------------------------------------------
// A pane with faults still gives what it can and names each fault once.

class BrokenPane : public ::testing::Test {
 protected:
  // Bundles are kept by their path, so every case gets a folder of its own.
  void makeBundle() {
    // The counter runs per fixture instance, e.g. the fourth call writes tmp/case4/Broken.bundle.
    bundlePath = tmp / ("case" + std::to_string(++count) + "/Broken.bundle");
    // The layout names three controls, but the descriptions define only Known and Odd. Missing
    // therefore has no description, and Odd gets the control type "Dial", which the expected log
    // reports as unknown.
    writeLayout("Broken", {"Known", "Missing", "Odd"});
    platform::Dictionary descriptions{
        {"Known",
         platform::Value(platform::Dictionary{
             {"mainKeyword", platform::Value("Known")},
             {"control_type", platform::Value("CheckBox")},
             {"choices", platform::Value(platform::Array{
                             platform::Value(platform::Dictionary{{"choice", platform::Value("True")}}),
                             platform::Value(platform::Dictionary{{"choice", platform::Value("False")}})})},
             {"default", platform::Value("False")}})},
        {"Odd", platform::Value(platform::Dictionary{{"mainKeyword", platform::Value("Odd")},
                                                     {"control_type", platform::Value("Dial")}})}};
    write(bundlePath + "/Contents/Resources/BrokenControls.plist", platform::Value(descriptions));
  }
  // Writes a layout holding one view with id paneView, whose subviews are RVSLUI objects, each
  // carrying its key in toolTip.
  void writeLayout(const std::string& name, const std::vector<std::string>& keys) {
    platform::Array subviews;
    for (const std::string& key : keys)
      subviews.push_back(platform::Value(
          platform::Dictionary{{"class", platform::Value("RVSLUI")}, {"toolTip", platform::Value(key)}}));
    platform::Dictionary view{{"class", platform::Value("View")},
                              {"id", platform::Value("paneView")},
                              {"subviews", platform::Value(subviews)}};
    write(bundlePath + "/Contents/Resources/" + name + ".layout",
          platform::Value(
              platform::Dictionary{{"objects", platform::Value(platform::Array{platform::Value(view)})}}));
  }
  void write(const std::string& path, const platform::Value& value) {
    // Creates the parent folders first, because every bundle path is new. An ASSERT failure here
    // only returns from this helper.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(platform::PropertyList::writeFile(path, value));
  }
  // Builds a new bundle, points its Info.plist at BrokenControls and opens it with its own manager
  // and controller. It then returns the pane-fault log lines in order and fills keys with the main
  // keyword of each top-level control. info is taken by value, so the caller's case stays
  // unchanged.
  std::vector<std::string> openWithInfo(platform::Dictionary info, std::vector<std::string>* keys) {
    makeBundle();
    info["TNPaneDescriptions"] = platform::Value("BrokenControls");
    write(bundlePath + "/Contents/Info.plist", platform::Value(info));
    // Created before initialization, so that it records the messages written while the pane opens;
    // it ends with this call.
    platform::LogCapture capture;
    PanePlugInMgr manager;
    SamplePaneController controller;
    EXPECT_TRUE(controller.initializePanel(platform::Bundle::bundleWithPath(bundlePath), &manager));
    EXPECT_TRUE(controller.panelView());
    for (const auto& control : controller.getListRVSLUI()) keys->push_back(*control->mainKeyword());
    std::vector<std::string> lines;
    for (const std::string& line : capture.lines())
      if (line.starts_with("### ## pane")) lines.push_back(line);
    return lines;
  }

  TempFolder tmp;
  std::string bundlePath;
  int count = 0;
};

// Each case gives the Info.plist entries, the exact fault lines in order, and the controls that
// must still be bound.
TEST_F(BrokenPane, NamesEachFaultAndKeepsTheControlsItCouldBind) {
  struct Case {
    const char* what;
    platform::Dictionary info;
    std::vector<std::string> lines;
    std::vector<std::string> keys;
  };
  // "Gone" is never written, and the third case names no layout, so neither binds any control. In
  // the last case "Recipes" cannot be served because openWithInfo never gives its manager a list
  // reader; Known still binds and the fault appears after the two layout faults.
  const std::vector<Case> cases = {
      {"faulty controls",
       {{"TNPaneLayout", platform::Value("Broken")}},
       {"### ## pane Broken: the description file has no control Missing",
        "### ## pane Broken: Odd names an unknown control type \"Dial\""},
       {"Known", "Odd"}},
      {"no layout file",
       {{"TNPaneLayout", platform::Value("Gone")}},
       {"### ## pane Broken: layout Gone is missing"},
       {}},
      {"no layout named", {}, {"### ## pane Broken: its Info.plist names no layout"}, {}},
      {"a list nobody serves",
       {{"TNPaneLayout", platform::Value("Broken")},
        {"TNListPopups",
         platform::Value(platform::Dictionary{
             {"Known", platform::Value(platform::Dictionary{{"list", platform::Value("Recipes")}})}})}},
       {"### ## pane Broken: the description file has no control Missing",
        "### ## pane Broken: Odd names an unknown control type \"Dial\"",
        "### ## pane Broken: pop-up Known names no resource list the manager serves (\"Recipes\")"},
       {"Known", "Odd"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> keys;
    EXPECT_EQ(openWithInfo(c.info, &keys), c.lines);
    EXPECT_EQ(keys, c.keys);
  }
}

}  // namespace
