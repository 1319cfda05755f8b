// Enabling, hiding, pop-up re-population and the actions of option controls.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/Log.h"
#include "platform/ui/Color.h"
#include "rvsl/RVSLUIFixture.h"

using namespace rvsltest;
using platform::ui::Color;
using ::testing::ElementsAre;

namespace {

using State = RVSLUITest;

// A control keeps a set of disabling sources keyed by name, and a source that disables twice is
// stored once. The control becomes enabled only when that set is empty, and its title colour
// switches between the disabled and selected text colours with it.
TEST_F(State, ControlDisabledByTwoSourcesNeedsBothToEnableIt) {
  auto control = build(popupDescription());
  control->setEnabled(false, "Duplex");
  control->setEnabled(false, "Booklet");
  control->setEnabled(false, "Duplex");  // counted once
  EXPECT_FALSE(control->isEnabled());
  EXPECT_EQ(control->titleText->textColor(), Color::disabledControlText());

  control->setEnabled(true, "Punch");  // never disabled it: removes nothing
  EXPECT_FALSE(control->isEnabled());
  control->setEnabled(true, "Duplex");
  EXPECT_FALSE(control->isEnabled());
  // With "Duplex" removed, only "Booklet" is left in disabledBy, and that one source is enough to
  // keep the control disabled.
  EXPECT_THAT(control->disabledBy(), ElementsAre("Booklet"));
  control->setEnabled(true, "Booklet");
  EXPECT_TRUE(control->isEnabled());
  EXPECT_TRUE(control->popupButton->isEnabled());
  EXPECT_EQ(control->titleText->textColor(), Color::selectedControlText());
}

// setEnabledPositively works the other way round: it keeps a set of enabling sources, and the
// control is enabled while at least one is present. When the last one goes, disabledBy reports the
// source "logical_sum_condition".
TEST_F(State, LogicalSumEnablesWhileAnySourceEnables) {
  auto control = build(popupDescription());
  control->setEnabledPositively(false, "A");  // no source at all: disabled
  EXPECT_FALSE(control->isEnabled());
  control->setEnabledPositively(true, "A");
  control->setEnabledPositively(true, "B");
  EXPECT_TRUE(control->isEnabled());
  control->setEnabledPositively(false, "C");  // not a source: nothing changes
  control->setEnabledPositively(false, "A");
  EXPECT_TRUE(control->isEnabled());
  control->setEnabledPositively(false, "B");
  EXPECT_FALSE(control->isEnabled());
  EXPECT_THAT(control->disabledBy(), ElementsAre("logical_sum_condition"));

  // Another disabling source still holds the control down.
  control->setEnabled(false, "Duplex");
  // "A" gives the logical sum an enabling source again, yet "Duplex" still sits among the
  // disabling sources, so the control stays disabled.
  control->setEnabledPositively(true, "A");
  EXPECT_FALSE(control->isEnabled());
}

// setEnabledByDictionary turns off automatic item enabling and enables only the items whose value
// maps to true. The selected "Top" becomes disabled, so the selection moves to the enabled "None"
// at index 0. Then one notification is posted, named after the mainKeyword, with the control as
// object and the new value in userInfo.
TEST_F(State, EnablingItemsByValueMovesADisabledSelectionAndAnnouncesIt) {
  auto control = build(popupDescription());
  control->setStringValue("Top");
  Recorder recorder;
  control->setEnabledByDictionary({{"None", Value(true)}, {"Top", Value(false)}});
  EXPECT_FALSE(control->popupButton->autoenablesItems());
  EXPECT_TRUE(control->popupButton->isItemEnabledAtIndex(0));
  EXPECT_FALSE(control->popupButton->isItemEnabledAtIndex(1));
  EXPECT_FALSE(control->popupButton->isItemEnabledAtIndex(2));  // missing: disabled
  EXPECT_EQ(control->popupButton->indexOfSelectedItem(), 0);
  EXPECT_EQ(control->getValue(), "None");
  ASSERT_EQ(recorder.posted.size(), 1u);
  EXPECT_EQ(recorder.posted[0].name, "StapleMode");
  EXPECT_EQ(recorder.posted[0].object, control.get());
  EXPECT_EQ(recorder.posted[0].userInfo, (Dictionary{{"Paramater", Value("None")}}));

  // A selection that stays enabled is not announced; with nothing enabled
  // the selection stays.
  recorder.clear();
  // "Bottom" maps to Value(1), not Value(true), and "None" stays enabled, so index 0 keeps the
  // selection.
  control->setEnabledByDictionary({{"None", Value(true)}, {"Bottom", Value(1)}});
  control->setEnabledByDictionary({});
  EXPECT_EQ(control->popupButton->indexOfSelectedItem(), 0);
  EXPECT_TRUE(recorder.posted.empty());
}

// Once an item list is installed, the dictionary keys are that list's values ("S1", "S2"). Only
// "S2" is enabled, so the selection lands on its index 1 and the value reads "S2".
TEST_F(State, EnablingItemsFollowsAnItemList) {
  auto control = build(popupDescription());
  control->setPopupButtonArray({{"Stacker 1", "S1"}, {"Stacker 2", "S2"}});
  control->setEnabledByDictionary({{"S2", Value(true)}});
  EXPECT_EQ(control->popupButton->indexOfSelectedItem(), 1);
  EXPECT_EQ(control->getValue(), "S2");
}

// setHidden(true) hides the checkbox, the group title and both state icons. setHidden(false) shows
// only the icon that matches the checked value "On", so the false icon stays hidden.
TEST_F(State, HidingTakesEveryPartButShowsOneCheckBoxIcon) {
  Dictionary description = checkBoxDescription();
  description["isEnabledIcon"] = Value(true);
  description["groupTitle"] = Value("Finishing");
  auto control = build(description);
  control->setStringValue("On");
  control->setHidden(true);
  EXPECT_TRUE(control->isHidden());
  const std::vector<platform::ui::View*> parts{control->checkbox.get(), control->groupTitleText.get(),
                                               control->icon_imageview_true.get(),
                                               control->icon_imageview_false.get()};
  for (auto* part : parts) EXPECT_TRUE(part->isHidden());

  control->setHidden(false);
  EXPECT_FALSE(control->isHidden());
  EXPECT_FALSE(control->icon_imageview_true->isHidden());
  EXPECT_TRUE(control->icon_imageview_false->isHidden());
}

// For the DatePicker kind, setEnabled and setHidden reach every picker in datePickers as well as
// the control itself.
TEST_F(State, DatePickersAreEnabledAndHiddenWithTheControl) {
  auto control =
      build({{"mainKeyword", Value("PrintAt")}, {"control_type", Value("DatePicker")}}, Rect(0, 0, 400, 179));
  control->setEnabled(false, "JobHold");
  EXPECT_FALSE(control->isEnabled());
  for (const auto& picker : control->datePickers) EXPECT_FALSE(picker->isEnabled());
  control->setHidden(true);
  EXPECT_TRUE(control->isHidden());
  for (const auto& picker : control->datePickers) EXPECT_TRUE(picker->isHidden());
}

// A description with no control_type builds only the label from "text". With no input part to ask,
// isEnabled answers true and isHidden also answers true.
TEST_F(State, AControlWithoutInputPartsCountsAsEnabledAndHidden) {
  auto control = build({{"mainKeyword", Value("Note")}, {"text", Value("Staple")}});
  EXPECT_TRUE(control->isEnabled());
  EXPECT_TRUE(control->isHidden());
  ASSERT_TRUE(control->titleText);  // only its label was built
}

// The "disableForPDE" list names choice values. After disableForPDE(), the "Top" cell at row 1 can
// no longer be chosen, while "Bottom" at row 2 still can.
TEST_F(State, RadioButtonsDisabledForThisPanel) {
  Dictionary description{{"mainKeyword", Value("StapleMode")},
                         {"control_type", Value("RadioButton")},
                         {"choices", choices({{"None", "None"}, {"Top", "Top"}, {"Bottom", "Bottom"}})},
                         {"disableForPDE", strings({"Top"})}};
  auto control = build(description);
  control->disableForPDE();
  EXPECT_FALSE(control->radioButtonMatrix->chooseCellAtRow(1, 0));
  EXPECT_TRUE(control->radioButtonMatrix->chooseCellAtRow(2, 0));
}

// makePane registers the "Punch" description so that other_controls can link it as a child. The
// child is found by its own keyword "Staple", and it is enabled only while the parent's value
// equals other_controls_enable_choice ("Top"). An unknown keyword gives nullptr.
TEST_F(State, ChildrenFollowTheEnablingChoice) {
  makePane({{"Punch", Value(checkBoxDescription())}});
  Dictionary description = popupDescription();
  description["other_controls"] = strings({"Punch"});
  description["other_controls_enable_choice"] = Value("Top");
  auto control = build(description, Rect(0, 0, 300, 200));
  auto child = control->getChildRVSLUI("Staple");
  ASSERT_TRUE(child);
  control->setStringValue("None");
  EXPECT_FALSE(child->isEnabled());
  // chooseItemAtIndex acts as a user pick of "Top", so it runs the action that re-evaluates the
  // children.
  control->popupButton->chooseItemAtIndex(1);
  EXPECT_TRUE(child->isEnabled());
  EXPECT_EQ(control->getChildRVSLUI("Nothing"), nullptr);
}

// Each click on a checkbox with icons toggles which of the two state icons is visible. It also
// enables the single child only while the box is checked.
TEST_F(State, CheckBoxWithIconsSwitchesIconAndChildren) {
  makePane({{"Punch", Value(popupDescription())}});
  Dictionary description = checkBoxDescription();
  description["isEnabledIcon"] = Value(true);
  description["other_controls"] = strings({"Punch"});
  auto control = build(description, Rect(0, 0, 300, 200));
  ASSERT_EQ(control->childControls().size(), 1u);
  ASSERT_TRUE(control->icon_imageview_true->image());
  control->checkbox->performClick();  // checked
  EXPECT_FALSE(control->icon_imageview_true->isHidden());
  EXPECT_TRUE(control->childControls()[0]->isEnabled());
  control->checkbox->performClick();
  EXPECT_TRUE(control->icon_imageview_true->isHidden());
  EXPECT_FALSE(control->icon_imageview_false->isHidden());
  EXPECT_FALSE(control->childControls()[0]->isEnabled());
}

// removePopupButtonArray drops the listed values and keeps the remaining items in order. The shown
// "Bottom" survives because its item remains. With isEnabledIcon, each item gets an icon named
// from the keyword and value, when such an icon exists, drawn at 16 x 16.
TEST_F(State, PopupRepopulation) {
  Dictionary description = popupDescription();
  description["isEnabledIcon"] = Value(true);
  auto control = build(description);
  control->setStringValue("Bottom");

  control->removePopupButtonArray({"Top"});
  EXPECT_EQ(control->popupButton->itemTitles(), (std::vector<std::string>{"No staple", "Bottom left"}));
  EXPECT_EQ(control->getPopupButtonArray(),
            (std::vector<RVSLPopupItem>{{"No staple", "None"}, {"Bottom left", "Bottom"}}));
  ASSERT_TRUE(control->popupButton->itemAtIndex(0)->image());  // "StapleMode_None", drawn at 16 x 16
  EXPECT_EQ(control->popupButton->itemAtIndex(0)->image()->size(), (platform::ui::Size{16, 16}));
  EXPECT_EQ(control->popupButton->itemAtIndex(1)->image(), nullptr);  // no such icon
  EXPECT_EQ(control->getStringValue(), "Bottom");                     // the shown value survives

  // Adding starts again from the full choices, so "Top left" returns and "Saddle" is appended as
  // the fourth item.
  control->addPopupButtonArray({{"Saddle", "Saddle"}});
  EXPECT_EQ(control->popupButton->itemTitles(),
            (std::vector<std::string>{"No staple", "Top left", "Bottom left", "Saddle"}));
  EXPECT_EQ(control->popupButton->itemAtIndex(0)->image(), nullptr);  // no icons here
  control->popupButton->chooseItemAtIndex(3);
  EXPECT_EQ(control->getValue(), "Saddle");

  // An item list survives a rebuild.
  control->updateControl();
  // updateControl rebuilds the views from the stored item list, so all four items are still there.
  EXPECT_EQ(control->popupButton->numberOfItems(), 4);

  // Empty lists are refused. Remove and add each log "### ## Invalid list!", set logs nothing, and
  // in all three cases the four items stay as they were.
  platform::LogCapture log;
  control->removePopupButtonArray({});
  control->addPopupButtonArray({});
  control->setPopupButtonArray({});
  EXPECT_THAT(log.lines(), ElementsAre("### ## Invalid list!", "### ## Invalid list!"));
  EXPECT_EQ(control->popupButton->numberOfItems(), 4);

  // Other kinds are left alone.
  auto box = build(checkBoxDescription());
  // On a checkbox these calls change nothing, and getPopupButtonArray gives nullopt.
  box->setPopupButtonArray({{"A", "a"}});
  box->addPopupButtonArray({{"A", "a"}});
  EXPECT_EQ(box->getPopupButtonArray(), std::nullopt);
}

// For a radio control with icons, icon_imageview_group shows the icon for the current value and
// switches to the chosen value's file. Its notification carries no object and no userInfo, unlike
// the pop-up and checkbox ones.
TEST_F(State, ActionsAndTheirNotifications) {
  Dictionary radio{{"mainKeyword", Value("StapleMode")},
                   {"control_type", Value("RadioButton")},
                   {"isEnabledIcon", Value(true)},
                   {"default", Value("None")},
                   {"choices", choices({{"None", "None"}, {"Top", "Top"}})}};
  auto radioControl = build(radio, Rect(0, 0, 300, 100));
  ASSERT_TRUE(radioControl->icon_imageview_group->image());  // "StapleMode_None"
  Recorder recorder;
  radioControl->radioButtonMatrix->chooseCellAtRow(1, 0);
  EXPECT_EQ(radioControl->getValue(), "Top");
  EXPECT_NE(radioControl->icon_imageview_group->image()->path().find("StapleMode_Top.png"),
            std::string::npos);
  ASSERT_EQ(recorder.posted.size(), 1u);
  EXPECT_EQ(recorder.posted[0].object, nullptr);
  EXPECT_TRUE(recorder.posted[0].userInfo.empty());

  auto number = build(numberDescription("0", "10"));
  recorder.clear();
  number->stepper->stepUp();  // from 1
  EXPECT_EQ(number->text->stringValue(), "2");
  number->text->setStringValue("7");
  // Sending the text field's action pushes 7 into the stepper. The step and this action each post
  // "Copies" with no object.
  number->text->sendAction();
  EXPECT_EQ(number->stepper->doubleValue(), 7);
  EXPECT_THAT(recorder.names(), ElementsAre("Copies", "Copies"));
  EXPECT_EQ(recorder.posted[0].object, nullptr);
  // While typing the stepper follows without a notification.
  recorder.clear();
  ASSERT_TRUE(number->text->typeText("9"));
  EXPECT_EQ(number->stepper->doubleValue(), 9);
  EXPECT_TRUE(recorder.posted.empty());

  auto withButton = build({{"mainKeyword", Value("Mail")},
                           {"control_type", Value("TextField_text")},
                           {"isEnabledButton", Value(true)},
                           {"button_text", Value("Staple")}});
  recorder.clear();
  ASSERT_TRUE(withButton->button);
  // "button_text" is looked up like an item label: "Staple" shows as "Staple position", the same
  // title the pop-up list gives that label. A click posts the keyword plus "_Button".
  EXPECT_EQ(withButton->button->title(), "Staple position");
  withButton->button->performClick();
  EXPECT_THAT(recorder.names(), ElementsAre("Mail_Button"));
}

// The triangle starts in the on state, so the first click closes it.
TEST_F(State, DisclosureTriangleCollapsesToTheTopRow) {
  auto control = build(popupDescription(), Rect(10, 100, 300, 120));
  control->maxHeight = 120;
  control->disclosureTriangle = platform::ui::Button::disclosureTriangle();
  control->disclosureTriangle->setTarget(control.get());
  control->disclosureTriangle->setAction("disclosureTriangleAction:");
  control->disclosureTriangle->setState(platform::ui::kOnState);
  control->disclosureTriangle->performClick();  // closes
  // Closing keeps the top edge: 100 + 120 − 24 = 196, so the 24-high top row stays where it was.
  // Opening restores maxHeight 120 at y 100.
  EXPECT_EQ(control->frame(), Rect(10, 196, 300, 24));
  control->disclosureTriangle->performClick();  // opens
  EXPECT_EQ(control->frame(), Rect(10, 100, 300, 120));
}

// controlRemoveAll removes every subview, releases popupButton and clears the disabling sources.
// The stored value is not cleared.
TEST_F(State, RemovingEverythingLeavesAnEmptyView) {
  auto control = build(popupDescription());
  control->setStringValue("Top");
  control->setEnabled(false, "Duplex");
  control->controlRemoveAll();
  EXPECT_TRUE(control->subviews().empty());
  EXPECT_EQ(control->popupButton, nullptr);
  EXPECT_TRUE(control->disabledBy().empty());
  EXPECT_EQ(control->getStringValue(), "Top");  // nothing to read from: the stored value stands
}

}  // namespace
