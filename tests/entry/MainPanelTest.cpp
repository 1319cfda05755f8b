/*
 * Tests the main print panel inside the fixture's print dialog window. The areas covered are how
 * it gathers and restores option values, how it finds and drives the dialog's copies, collation
 * and two-sided controls and the print settings behind them, and how it logs missing controls.
 * Further tests cover the detailed-settings dialog over the panes, the revert button, pop-ups
 * built from the PPD and the job-name button and label. Most tests call showPanel, which writes
 * the control descriptions, makes the panel, wraps its view in a Dialog and calls willShow. The
 * remaining tests use makePanel alone.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <map>

#include "MainPanelFixture.h"
#include "entry/DetailedSettingsWinController.h"
#include "entry/JobNameWinController.h"
#include "entry/KvmoPDEByCocoa.h"
#include "options/PpdFileExt.h"
#include "panes/PanePlugInMgr.h"
#include "platform/Log.h"
#include "platform/print/PrintSettings.h"
#include "platform/ui/Box.h"
#include "platform/ui/Button.h"
#include "platform/ui/PopUpButton.h"
#include "platform/ui/ScriptedInteraction.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "rvsl/RVSLUI.h"
#include "support/ViewOverlaps.h"

using ComTavRinKZ2M4_Plugin::KvmoPDEByCocoa;
using platform::Dictionary;
using platform::Value;
namespace ps = platform::print;
namespace ui = platform::ui;

namespace {

using entry_tests::Dialog;
using entry_tests::MainPanel;

TEST_F(MainPanel, GatheringTakesEachValueInItsOwnForm) {
  auto panel = showPanel();
  dialog->copies->setStringValue("3");
  // The stale string "True" is replaced by the bool false, which shows that gathering writes each
  // check box as a bool and each pop-up as a string whatever the dictionary already held.
  Dictionary gathered{{"AutoTraySettingToBypass", Value("True")}};
  EXPECT_EQ(panel->_gatherValuesFromPane(gathered), ps::noErr);
  EXPECT_EQ(gathered, (Dictionary{{"AutoTraySettingToBypass", Value(false)},
                                  {"Collate", Value("True")},
                                  {"Duplex", Value("None")},
                                  {"Fold", Value("None")},
                                  // the tray windows' entry fields, empty
                                  {"MediaTypeSequence", Value("")},
                                  {"MediaTypeSequenceBypass", Value("")},
                                  {"NumCopies", Value("3")},
                                  {"OffsetMode", Value("None")},
                                  {"OutputTray", Value("Auto")},
                                  {"PagePrintOnCenter", Value(false)},
                                  {"Punch_PunchHoles", Value("None")},
                                  {"StapleMode", Value("None")}}));
  // The main panel's options are part of every PrintOption from the start.
  for (const char* key : {"StapleMode", "PagePrintOnCenter", "AutoTraySettingToBypass"}) {
    // The panel's own keys are in both the default and the current print option, next to the
    // panes' "Comment" given by the fixture.
    EXPECT_TRUE(panel->defaultPrintOption()->count(key)) << key;
    EXPECT_TRUE(panel->printOption()->count(key)) << key;
  }
  EXPECT_EQ(panel->defaultPrintOption()->at("Comment"), Value("note"));
}

TEST_F(MainPanel, NoVisibleControlCoversAnother) {
  auto panel = showPanel();
  ASSERT_TRUE(panel->mainView());
  // overlappingControls names each pair of visible controls whose frames meet, so an empty list
  // means that no control covers another.
  EXPECT_EQ(test_support::overlappingControls(*panel->mainView()), std::vector<std::string>{});
}

TEST_F(MainPanel, TheBypassSettingComesOnlyWithItsDescription) {
  for (bool described : {true, false}) {
    // The second pass drops the description. The button then hides and gathering leaves out the
    // key, while the button's title is the same in both passes.
    if (!described) mainDescriptions.erase("AutoTraySettingToBypass");
    auto panel = showPanel();
    EXPECT_EQ(panel->bypassPaperTraySelectionButton()->isHidden(), !described);
    EXPECT_EQ(panel->bypassPaperTraySelectionButton()->title(), "Bypass Tray...");
    Dictionary gathered = *panel->printOption();
    panel->_gatherValuesFromPane(gathered);
    EXPECT_EQ(gathered.count("AutoTraySettingToBypass"), described ? 1u : 0u);
    if (!described) continue;
    // Automatic selection of the bypass tray leaves nothing to choose by hand.
    panel->_restoreValuesToPane(Dictionary{{"AutoTraySettingToBypass", Value("True")}});
    EXPECT_EQ(value(*panel, "AutoTraySettingToBypass"), "True");
    EXPECT_FALSE(panel->bypassPaperTraySelectionButton()->isEnabled());
    panel->_gatherValuesFromPane(gathered);
    EXPECT_EQ(gathered.at("AutoTraySettingToBypass"), Value(true));
  }
}

TEST_F(MainPanel, ARestoreWithoutCentrePrintingTurnsItOff) {
  auto panel = showPanel();
  panel->_restoreValuesToPane(
      Dictionary{{"PagePrintOnCenter", Value(true)}, {"StapleMode", Value("TopEdge")}});
  EXPECT_EQ(value(*panel, "PagePrintOnCenter"), "True");
  // Restoring a dictionary without PagePrintOnCenter sets it to "False" instead of keeping the
  // earlier "True".
  panel->_restoreValuesToPane(Dictionary{{"StapleMode", Value("LeftEdge")}});
  EXPECT_EQ(value(*panel, "PagePrintOnCenter"), "False");
  EXPECT_EQ(value(*panel, "StapleMode"), "LeftEdge");
  // On screen the copies go to the dialog's field, whose action runs; the
  // dialog's collation and two-sided settings stay as they are.
  ps::PMSetDuplex(settings.get(), ps::kPMDuplexTumble);
  panel->_restoreValuesToPane(Dictionary{{"NumCopies", Value("4")}, {"Duplex", Value("None")}});
  EXPECT_EQ(dialog->copies->stringValue(), "4");
  // Setting the copies field runs its action once, so the dialog takes the new count as if typed.
  EXPECT_EQ(dialog->copiesActions, 1);
  EXPECT_EQ(storedDuplex(), ps::kPMDuplexTumble);
  EXPECT_EQ(dialog->collateActions + dialog->twoSidedActions, 0);
}

TEST_F(MainPanel, EveryDuplexNameSetsTheCheckBoxAndTheStoredMode) {
  auto panel = showPanel();
  // Each case gives the name passed to setDuplex, the check box state and stored mode it must
  // produce, what getDuplex reads back and what duplexName reports. An unknown name such as
  // "Sideways" ends as "None" with the box off. "SimplexTumble" turns the box on but gives no
  // constraint name.
  struct Case {
    std::optional<std::string> name;
    int boxState;
    std::int32_t mode;
    std::string readBack;
    std::optional<std::string> constraintName;  // what the save-time check reads
  } cases[] = {
      {"SimplexTumble", ui::kOnState, ps::kPMSimplexTumble, "SimplexTumble", std::nullopt},
      {"DuplexTumble", ui::kOnState, ps::kPMDuplexTumble, "DuplexTumble", "DuplexTumble"},
      {"None", ui::kOffState, ps::kPMDuplexNone, "None", "None"},
      {"DuplexNoTumble", ui::kOnState, ps::kPMDuplexNoTumble, "DuplexNoTumble", "DuplexNoTumble"},
      {"Sideways", ui::kOffState, ps::kPMDuplexNone, "None", "None"},
      {std::nullopt, ui::kOffState, ps::kPMDuplexNone, "None", "None"},
  };
  // The count rises on every case, even where the box state does not change, such as "Sideways"
  // then no name, both off. So each setDuplex call runs the two-sided action exactly once.
  int actions = 0;
  for (const Case& c : cases) {
    const std::string name = c.name.value_or("(none)");
    panel->setDuplex(c.name);
    EXPECT_EQ(dialog->twoSided->state(), c.boxState) << name;
    EXPECT_EQ(dialog->twoSidedActions, ++actions) << name;
    EXPECT_EQ(storedDuplex(), c.mode) << name;
    EXPECT_EQ(panel->getDuplex(), c.readBack) << name;
    EXPECT_EQ(panel->printSettingsStore().duplexName(nullptr), c.constraintName) << name;
  }
}

class MainPanelHidingDialogSettings : public MainPanel {
 protected:
  // The hidden flags go into extraInfo in the constructor, so they are in place before SetUp runs.
  MainPanelHidingDialogSettings() {
    extraInfo["isHiddenDuplex"] = Value(true);
    extraInfo["isHiddenCollate"] = Value(true);
  }
};

TEST_F(MainPanelHidingDialogSettings, HiddenSettingsAreNeitherReadNorWritten) {
  auto panel = showPanel();
  Dictionary gathered;
  panel->_gatherValuesFromPane(gathered);
  // With both settings hidden, gathering leaves out Duplex and Collate but still reads NumCopies
  // from the copies field.
  EXPECT_FALSE(gathered.count("Duplex"));
  EXPECT_FALSE(gathered.count("Collate"));
  EXPECT_EQ(gathered.at("NumCopies"), Value("1"));
  panel->setDuplex("DuplexTumble");
  panel->setCollate(false);
  // Neither setter writes its print-settings key, and neither touches a dialog check box or runs
  // its action.
  EXPECT_EQ(settings->find(ps::kPMDuplexingKey), nullptr);
  EXPECT_EQ(settings->find(ps::kPMCopyCollateKey), nullptr);
  EXPECT_EQ(dialog->twoSided->state(), ui::kOffState);
  EXPECT_EQ(dialog->twoSidedActions + dialog->collateActions, 0);
}

TEST_F(MainPanel, CollationGoesToTheSettingsAndTheCheckBox) {
  auto panel = showPanel();
  dialog->collate->setState(ui::kOnState);
  // setCollate turns the box off and runs the dialog's collation action once, which is what writes
  // the setting that getCollate then reads as "False".
  panel->setCollate(false);
  EXPECT_EQ(dialog->collate->state(), ui::kOffState);
  EXPECT_EQ(dialog->collateActions, 1);
  EXPECT_EQ(panel->getCollate(), "False");
  panel->setCollate(true);
  EXPECT_EQ(panel->getCollate(), "True");
}

TEST_F(MainPanel, TheDialogsControlsAreFoundByExactClassFrameAndAction) {
  // The field helper builds a text field at a given frame. The button helper builds a check box
  // whose only distinguishing mark is its action name.
  auto field = [](ui::Rect frame) { return std::make_shared<ui::TextField>(frame); };
  auto button = [](const std::string& action) {
    auto b = ui::Button::checkBox("x");
    b->setAction(action, [](ui::View*) {});
    return b;
  };
  struct Case {
    const char* what;
    std::shared_ptr<ui::View> control;
    const char* key;
    bool found;
  } cases[] = {
      {"copies at the first frame", field({95, 4, 70, 22}), "NumCopies", true},
      {"copies at the second frame", field({95, 4, 50, 22}), "NumCopies", true},
      {"copies at the third frame", field({101, 4, 60, 22}), "NumCopies", true},
      {"copies at the fourth frame", field({92, 4, 60, 22}), "NumCopies", true},
      {"a field elsewhere", field({95, 5, 70, 22}), "NumCopies", false},
      {"collation", button("collatedSelected:"), "Collate", true},
      {"two-sided", button("twoSidedSelected:"), "Duplex", true},
      {"a box with another action", button("collatedSelected:"), "Duplex", false},
  };
  for (const Case& c : cases) {
    // In a box, followed by a sibling view and a box that hold nothing: the
    // siblings searched after it do not lose the match.
    ui::View root;
    auto box = std::make_shared<ui::Box>();
    box->contentView()->addSubview(c.control);
    root.addSubview(box);
    root.addSubview(std::make_shared<ui::View>());
    root.addSubview(std::make_shared<ui::Box>());
    EXPECT_EQ(KvmoPDEByCocoa::getCocoaPDEsControl(&root, c.key), c.found ? c.control.get() : nullptr)
        << c.what;
  }
  // A null root gives null instead of a search.
  EXPECT_EQ(KvmoPDEByCocoa::getCocoaPDEsControl(nullptr, "NumCopies"), nullptr);
}

TEST_F(MainPanel, MissingDialogControlsAreLogged) {
  // makePanel without showPanel builds no Dialog, so the panel's view never sits in a window with
  // the dialog's controls.
  writePlist(bundlePath + "/Contents/Resources/MainPanel.plist", Value(mainDescriptions));
  auto panel = makePanel();
  panel->panelView();  // in the layout's own window, which has none of the dialog's controls
  panel->willShow();
  platform::LogCapture log;
  // Each missing control gives an empty result or writes nothing, and each logs its own error line
  // naming the key.
  EXPECT_EQ(panel->getCopies(), std::nullopt);
  panel->setDuplex("DuplexTumble");
  EXPECT_EQ(settings->find(ps::kPMDuplexingKey), nullptr);
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{"### Error NumCopies is NULL!", "### Error Duplex is NULL!"}));

  log.clear();
  // Detached from its superview, the main view has no dialog window to search, which logs the view
  // error instead.
  panel->mainView()->removeFromSuperview();
  EXPECT_EQ(panel->getCopies(), std::nullopt);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"### Error View is NULL!"});

  log.clear();
  // "sometimes" is neither a true nor a false collation value, so gathering leaves out Collate and
  // logs that it was not found.
  ps::PMPrintSettingsSetValue(settings.get(), ps::kPMCopyCollateKey, Value("sometimes"));
  Dictionary gathered;
  panel->_gatherValuesFromPane(gathered);
  EXPECT_FALSE(gathered.count("Collate"));
  EXPECT_TRUE(log.contains("### ### Error Collate not found."));
}

TEST_F(MainPanel, CancellingTheDetailedSettingsChangesNothing) {
  auto panel = showPanel();
  panel->panePlugInMgr()->setStringValue("TopEdge", "StapleMode");
  dialog->copies->setStringValue("2");
  // Saving first puts the pane values and the copies into the print option that the dialog must
  // leave alone.
  ASSERT_TRUE(panel->saveValuesAndReturnError(nullptr));
  // Going through the print settings may turn a "False" into false: the
  // same option value.
  auto texts = [](const Dictionary& options) {
    std::map<std::string, std::string> byKey;
    for (const auto& [key, value] : options) byKey[key] = value.toText();
    return byKey;
  };
  const auto before = texts(*panel->printOption());
  EXPECT_EQ(before.at("StapleMode"), "TopEdge");

  auto& center = platform::NotificationCenter::defaultCenter();
  const std::size_t observing = center.observationCount();
  // No scripted step confirms the detailed-settings dialog here. Afterwards the print option, the
  // pane values and the copies field must match what was saved.
  panel->clickedShowDetailedSettingsButton(nullptr);
  EXPECT_EQ(texts(*panel->printOption()), before);
  EXPECT_EQ(value(*panel, "StapleMode"), "TopEdge");
  EXPECT_EQ(dialog->copies->stringValue(), "2");
  EXPECT_EQ(center.observationCount(), observing);  // listening again
}

// The detailed-settings dialog over the fixture's pane, whose options
// include one that the consistency check asks a value of.
class DetailedSettings : public MainPanel {
 protected:
  // The extra panes' options give the consistency check something to refuse, since SecurityPrint
  // starts at "False" with an empty password.
  void SetUp() override {
    MainPanel::SetUp();
    writeFile(bundlePath + "/Contents/Resources/DetailedSettings.layout",
              entry_tests::readText(KZ_SOURCE_DIR "/product/plugin/Resources/DetailedSettings.layout"));
    givePanes(Dictionary{
        {"Comment", Value("note")}, {"SecurityPrint", Value("False")}, {"SecurityPrintPassword", Value("")}});
  }
  // Values are compared as text, because a round trip through the print settings may change a
  // string into a bool with the same meaning.
  std::map<std::string, std::string> texts(const Dictionary& options) {
    std::map<std::string, std::string> byKey;
    for (const auto& [key, value] : options) byKey[key] = value.toText();
    return byKey;
  }
};

TEST_F(DetailedSettings, ARefusedConfirmationLeavesThePrintOptionUntilTheCheckPasses) {
  auto panel = showPanel();
  auto controller = ComTavRinKZ2M4_Plugin::DetailedSettingsWinController::sharedInstance();
  auto& manager = *panel->panePlugInMgr();
  Dictionary printOption{{"Comment", Value("kept")}};
  ui::ScriptedInteraction user;
  // The steps run in order, one per modal window shown. The second step therefore sees the dialog
  // again after the check refused the first Setting press.
  user.onModalWindow([&](ui::Window& window) {
        EXPECT_EQ(window.title(), "Detailed Settings");
        manager.setStringValue("True", "SecurityPrint");
        EXPECT_TRUE(ui::ScriptedInteraction::pressButton(window, "Setting"));
      })
      .onModalWindow([&](ui::Window& window) {
        // Still open: what the check refused has not reached the caller.
        EXPECT_EQ(texts(printOption), (std::map<std::string, std::string>{{"Comment", "kept"}}));
        EXPECT_TRUE(ui::ScriptedInteraction::pressButton(window, "Cancel"));
      });
  // Cancel returns 0 and leaves the caller's dictionary as given. Exactly one alert came from the
  // refused check, and both scripted steps were used.
  EXPECT_EQ(controller->showAsModalDialog(printOption), 0);
  EXPECT_EQ(texts(printOption), (std::map<std::string, std::string>{{"Comment", "kept"}}));
  ASSERT_EQ(user.alerts().size(), 1u);
  EXPECT_EQ(user.alerts()[0].messageText, "Alert_ChkMsg");
  EXPECT_EQ(user.pendingModalSteps(), 0u);

  // With the value it asks for, confirming hands over the panes' values.
  user.onModalWindow([&](ui::Window& window) {
    manager.setStringValue("True", "SecurityPrint");
    manager.setStringValue("secret", "SecurityPrintPassword");
    ui::ScriptedInteraction::pressButton(window, "Setting");
  });
  // Setting returns 1 once the password is given, and it copies the pane values over the caller's
  // dictionary, so "kept" becomes the panes' "note".
  EXPECT_EQ(controller->showAsModalDialog(printOption), 1);
  EXPECT_EQ(printOption.at("SecurityPrintPassword").toText(), "secret");
  EXPECT_EQ(printOption.at("Comment").toText(), "note");
  // Alerts accumulate across runs with the same interaction, so the count stays at the one from
  // the refused attempt.
  EXPECT_EQ(user.alerts().size(), 1u);
  EXPECT_FALSE(controller->window()->isVisible());
}

TEST_F(DetailedSettings, CancellingFromThePanelLeavesItsPrintOption) {
  auto panel = showPanel();
  ASSERT_TRUE(panel->saveValuesAndReturnError(nullptr));
  const auto before = texts(*panel->printOption());
  ui::ScriptedInteraction user;
  user.onModalWindow([&](ui::Window& window) {
    panel->panePlugInMgr()->setStringValue("changed", "Comment");
    EXPECT_TRUE(ui::ScriptedInteraction::pressButton(window, "Cancel"));
  });
  panel->clickedShowDetailedSettingsButton(nullptr);
  // Only one modal window was shown, so Cancel closed the dialog without any alert.
  EXPECT_EQ(user.modalWindows().size(), 1u);
  EXPECT_EQ(texts(*panel->printOption()), before);
  EXPECT_EQ(value(*panel, "Comment"), "note");

  // Confirmed, the dialog's values become the panel's.
  user.onModalWindow([&](ui::Window& window) {
    panel->panePlugInMgr()->setStringValue("changed", "Comment");
    ui::ScriptedInteraction::pressButton(window, "Setting");
  });
  // After Setting, the panel's print option takes the value changed in the dialog.
  panel->clickedShowDetailedSettingsButton(nullptr);
  EXPECT_EQ(panel->printOption()->at("Comment").toText(), "changed");
}

TEST_F(DetailedSettings, TabsComeFromThePanesTreeAndTheStylesMoveThem) {
  showPanel();
  auto controller = ComTavRinKZ2M4_Plugin::DetailedSettingsWinController::sharedInstance();
  ASSERT_TRUE(controller->window());
  auto tabs = controller->tabView();
  ASSERT_TRUE(tabs);
  // The panes' tree gives a single "Options" tab, and the default style shows tabs with the
  // outline hidden.
  ASSERT_EQ(tabs->numberOfTabViewItems(), 1);
  EXPECT_EQ(tabs->tabViewItemAtIndex(0)->identifier(), "Options");
  EXPECT_TRUE(tabs->showsTabs());
  EXPECT_TRUE(controller->outlineView()->isHidden());
  const double tabsX = tabs->frame().origin.x;

  auto& popUp = *controller->viewStylePopUp();
  // Style tag 2 shows the outline and hides the tabs and their border. It moves the tab view 200
  // points right to make room for the outline's one row.
  popUp.selectItemWithTag(2);
  controller->setupViewStylePopupButton(&popUp);
  EXPECT_FALSE(controller->outlineView()->isHidden());
  EXPECT_FALSE(tabs->showsTabs());
  EXPECT_FALSE(tabs->hasBorder());
  EXPECT_EQ(tabs->frame().origin.x, tabsX + 200);
  EXPECT_EQ(controller->outlineView()->numberOfRows(), 1);
  // Twice the same style moves nothing further.
  controller->setupViewStylePopupButton(&popUp);
  EXPECT_EQ(tabs->frame().origin.x, tabsX + 200);

  // Style tag 1 moves the tab view back to its first position and shows the tabs again.
  popUp.selectItemWithTag(1);
  controller->setupViewStylePopupButton(&popUp);
  EXPECT_EQ(tabs->frame().origin.x, tabsX);
  EXPECT_TRUE(tabs->showsTabs());
}

TEST_F(DetailedSettings, ReformattingFillsInWhatThePrintOptionLacks) {
  auto panel = showPanel();
  panel->panePlugInMgr()->setStringValue("pane", "Comment");
  // Reformatting keeps the Collate value already present, and fills in the pane's Comment,
  // SecurityPrint and the main panel's StapleMode.
  Dictionary printOption{{"Collate", Value("False")}};
  ComTavRinKZ2M4_Plugin::DetailedSettingsWinController::sharedInstance()->reformatPrintOption(printOption);
  EXPECT_EQ(printOption.at("Collate"), Value("False"));
  EXPECT_EQ(printOption.at("Comment").toText(), "pane");
  EXPECT_TRUE(printOption.count("SecurityPrint"));
  EXPECT_TRUE(printOption.count("StapleMode"));
}

TEST_F(MainPanel, RevertResetsTheMainPanelAndTheDialogButNotThePanes) {
  auto panel = showPanel();
  auto& manager = *panel->panePlugInMgr();
  manager.setStringValue("TopEdge", "StapleMode");
  manager.setStringValue("True", "PagePrintOnCenter");
  manager.setStringValue("Stackertray", "OutputTray");
  manager.setStringValue("changed", "Comment");
  panel->setDuplex("DuplexTumble");
  panel->setCollate(false);

  // Revert resets the main panel's options and the dialog's duplex and collation to their
  // defaults. It updates the print option to match, with PagePrintOnCenter as the bool false,
  // while the pane's Comment keeps "changed".
  panel->clickedRevertToDefaultSettings(nullptr);
  EXPECT_EQ(value(*panel, "StapleMode"), "None");
  EXPECT_EQ(value(*panel, "PagePrintOnCenter"), "False");
  EXPECT_EQ(value(*panel, "OutputTray"), "Auto");
  EXPECT_EQ(storedDuplex(), ps::kPMDuplexNone);
  EXPECT_EQ(panel->getCollate(), "True");
  EXPECT_EQ(value(*panel, "Comment"), "changed");
  const Dictionary& now = *panel->printOption();
  EXPECT_EQ(now.at("StapleMode"), Value("None"));
  EXPECT_EQ(now.at("PagePrintOnCenter"), Value(false));
  EXPECT_EQ(now.at("Duplex"), Value("None"));
  EXPECT_EQ(now.at("Collate"), Value("True"));
}

TEST_F(MainPanel, PopUpsFilledFromThePpdAndRestoredByValue) {
  auto panel = makePanel();
  ui::PopUpButton popUp;
  auto title = ui::TextField::label("");
  // The pop-up gets one item per PPD choice of the option, titled for display and carrying the
  // choice name as represented object. The label takes the option's title.
  panel->_buildPopupByPpd(&popUp, title.get(), "Duplex");
  EXPECT_EQ(popUp.itemTitles(), (std::vector<std::string>{"Off", "Long-Edge Binding", "Short-Edge Binding",
                                                          "One-Sided, Rotated"}));
  EXPECT_EQ(popUp.itemAtIndex(2)->representedObject(), Value("DuplexTumble"));
  EXPECT_EQ(title->stringValue(), "Two-Sided:");

  struct Case {
    const char* what;
    std::optional<Dictionary> dictionary;
    ps::OSStatus status;
    int selected;
  } cases[] = {
      {"a choice", Dictionary{{"Duplex", Value("SimplexTumble")}}, ps::noErr, 3},
      {"no such item", Dictionary{{"Duplex", Value("Sideways")}}, ps::kPMPopUpValueNotFound, 3},
      {"no value", Dictionary{}, ps::noErr, 3},
      {"no dictionary", std::nullopt, ps::noErr, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(
        KvmoPDEByCocoa::_restoreValueToControl(&popUp, "Duplex", c.dictionary ? &*c.dictionary : nullptr),
        c.status)
        << c.what;
    EXPECT_EQ(popUp.indexOfSelectedItem(), c.selected) << c.what;
  }

  platform::LogCapture log;
  // An option the PPD lacks empties the pop-up and logs the missing alias, while the label keeps
  // its old title.
  panel->_buildPopupByPpd(&popUp, title.get(), "NoSuchOption");
  EXPECT_EQ(log.lines(), std::vector<std::string>{"### ## mainAlias for NoSuchOption is nil"});
  EXPECT_EQ(title->stringValue(), "Two-Sided:");
  EXPECT_EQ(popUp.numberOfItems(), 0);
}

TEST_F(MainPanel, TheJobNameLabelShowsASpecificNameOnly) {
  auto panel = showPanel();
  struct Case {
    std::string mode, name, shown;
  } cases[] = {{"Auto", "Report", "Auto"}, {"Manual", "Report", "Report"}, {"Manual", "", "Auto"}};
  // The label is found by its initial text, since showPanel leaves the job name in Auto mode.
  auto* label = panel->mainView()->findView<ui::TextField>(
      [](const ui::TextField& f) { return f.stringValue() == "Auto"; });
  ASSERT_NE(label, nullptr);
  for (const Case& c : cases) {
    panel->jobEntries()._specificJobNameValue = c.mode;
    panel->jobEntries()._jobNameValue = c.name;
    panel->_updateJobNameUI();
    EXPECT_EQ(label->stringValue(), c.shown) << c.mode << " " << c.name;
  }
}

TEST_F(MainPanel, TheJobNameButtonOpensTheDialogAndOnlyOkChangesTheEntries) {
  writeFile(bundlePath + "/Contents/Resources/JobName.layout",
            entry_tests::readText(KZ_SOURCE_DIR "/product/plugin/Resources/JobName.layout"));
  auto panel = showPanel();
  auto dialogController = ComTavRinKZ2M4_Plugin::JobNameWinController::sharedInstance();
  auto& entries = panel->jobEntries();
  // As a restore leaves them: the stored, escaped name in both.
  entries._specificJobNameValue = "Input";
  // Both fields hold the escaped form, so opening the dialog must show the name with its escapes
  // removed.
  entries._escapedJobNameValue = entries._jobNameValue = "Old \\\"x\\\"";
  panel->_updateJobNameUI();
  ASSERT_TRUE(panel->jobNameButton());

  ui::ScriptedInteraction user;
  std::string shown;
  user.onModalWindow([&](ui::Window& window) {
    shown = dialogController->jobName();
    ui::ScriptedInteraction::typeIntoField(window, "JobNameEdit", "Other");
    dialogController->cancelButton()->performClick();
  });
  // Cancel leaves all three entries exactly as they were before the dialog opened.
  panel->jobNameButton()->performClick();
  EXPECT_EQ(shown, "Old \"x\"");
  EXPECT_EQ(entries._specificJobNameValue, "Input");
  EXPECT_EQ(entries._escapedJobNameValue, "Old \\\"x\\\"");
  EXPECT_EQ(entries._jobNameValue, "Old \\\"x\\\"");

  user.onModalWindow([&](ui::Window& window) {
    // The C++ text "\\n" is a backslash followed by n, not a line feed. The escaped entry
    // therefore doubles the backslash, while the plain entry and the label keep the two
    // characters.
    ui::ScriptedInteraction::typeIntoField(window, "JobNameEdit", "New \"y\" \\n");
    dialogController->okButton()->performClick();
  });
  panel->jobNameButton()->performClick();
  EXPECT_EQ(entries._specificJobNameValue, "Input");
  EXPECT_EQ(entries._escapedJobNameValue, "New \\\"y\\\" \\\\n");
  EXPECT_EQ(entries._jobNameValue, "New \"y\" \\n");
  EXPECT_EQ(panel->jobNameLabel()->stringValue(), "New \"y\" \\n");

  // Opened again, the typed backslash and "n" stay what they were.
  user.onModalWindow([&](ui::Window&) { dialogController->okButton()->performClick(); });
  // Reopening loads the plain name into the field. OK without typing then escapes it again to the
  // same value, with no line feed appearing.
  panel->jobNameButton()->performClick();
  EXPECT_EQ(entries._escapedJobNameValue, "New \\\"y\\\" \\\\n");
  EXPECT_EQ(entries._jobNameValue, "New \"y\" \\n");
}

}  // namespace
