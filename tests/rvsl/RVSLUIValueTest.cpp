// Reading and showing an option control's value, for every kind.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/Log.h"
#include "platform/RunLoop.h"
#include "rvsl/RVSLUIFixture.h"
#include "util/RVSLTextField.h"

using namespace rvsltest;
using ComTavRinKZ2M4_Plugin::RVSLTextField;
using ::testing::ElementsAre;

namespace {

using Values = RVSLUITest;

// When two items carry the value "Front", setting "Front" selects the later one at index 2.
// Because an item matches, nothing is held as unsupported. Item titles come from the label keys,
// e.g. "Top" shows "Top left".
TEST_F(Values, PopupItemListWithTwoEqualValuesSelectsTheLaterItem) {
  auto control = build(popupDescription());
  control->setPopupButtonArray({{"Top", "Front"}, {"Bottom", "Back"}, {"Staple", "Front"}});
  ASSERT_EQ(control->popupButton->itemTitles(),
            (std::vector<std::string>{"Top left", "Bottom left", "Staple position"}));

  control->setStringValue("Front");
  EXPECT_EQ(control->popupButton->indexOfSelectedItem(), 2);
  EXPECT_EQ(control->getStringValue(), "Front");
  EXPECT_EQ(control->getUnsportValue(), std::nullopt);
}

// A value that no item has is held in getUnsportValue and returned by getValue, while the pop-up
// keeps its previous selection at index 1.
TEST_F(Values, PopupValueNoItemHasIsHeldAsUnsupported) {
  auto control = build(popupDescription());
  control->setStringValue("Top");
  control->setStringValue("Saddle");
  EXPECT_EQ(control->getUnsportValue(), "Saddle");
  EXPECT_EQ(control->getValue(), "Saddle");
  EXPECT_EQ(control->popupButton->indexOfSelectedItem(), 1);  // the selection stays
  // Reading takes what the pop-up shows; the unsupported value is kept apart.
  EXPECT_EQ(control->getStringValue(), "Top");
  EXPECT_EQ(control->getUnsportValue(), "Saddle");
  // A value that an item has clears the held unsupported value.
  control->setStringValue("Bottom");
  EXPECT_EQ(control->getUnsportValue(), std::nullopt);
}

// With zero items there is nothing to select. Both getStringValue and getValue give nullopt even
// after setValue("Top").
TEST_F(Values, PopupWithoutAnItemOfItsChoicesReadsNoValue) {
  // A choice without a label and without "separator" makes no item.
  auto control = build(popupDescription(Value(Array{Value(Dictionary{{"choice", Value("Hidden")}})})));
  control->setValue("Top");
  EXPECT_EQ(control->popupButton->numberOfItems(), 0);
  EXPECT_EQ(control->getStringValue(), std::nullopt);
  EXPECT_EQ(control->getValue(), std::nullopt);

  // An item that is not one of its choices reads no value either.
  auto other = build(popupDescription());
  // An item added outside the control's choices maps to no choice, so selecting it reads nullopt.
  other->popupButton->addItemWithTitle("Added elsewhere");
  other->popupButton->selectItemAtIndex(3);
  EXPECT_EQ(other->getStringValue(), std::nullopt);
}

// Items map back to choices without counting the "Ghost" entry, which made no item. The separator
// takes index 1, index 2 reads "Top", and "None" selects index 0.
TEST_F(Values, PopupItemsKeepTheirChoicesAcrossSeparatorsAndUnlabelledChoices) {
  Array entries = choices({{"None", "None"}}).asArray();
  entries.push_back(Value(Dictionary{{"choice", Value("-")}, {"separator", Value(true)}}));
  entries.push_back(Value(Dictionary{{"choice", Value("Ghost")}}));  // no label, no separator: no item
  entries.push_back(Value(Dictionary{{"choice", Value("Top")}, {"text", Value("Top")}}));
  auto control = build(popupDescription(Value(entries)));
  ASSERT_EQ(control->popupButton->numberOfItems(), 3);
  EXPECT_TRUE(control->popupButton->itemAtIndex(1)->isSeparatorItem());
  control->popupButton->chooseItemAtIndex(2);
  EXPECT_EQ(control->getStringValue(), "Top");
  control->setStringValue("None");
  EXPECT_EQ(control->popupButton->indexOfSelectedItem(), 0);
}

// The radio value tests run once for "RadioButton" and once for "HRadioButton", so both layouts
// must handle values the same way.
class RadioValues : public RVSLUITest, public ::testing::WithParamInterface<const char*> {};

TEST_P(RadioValues, AValueNoButtonHasSwitchesEveryButtonOffAndIsHeld) {
  auto control = build({{"mainKeyword", Value("StapleMode")},
                        {"control_type", Value(GetParam())},
                        {"choices", choices({{"None", "None"}, {"Top", "Top"}, {"Bottom", "Bottom"}})}});
  control->setStringValue("Top");
  EXPECT_EQ(control->radioButtonMatrix->selectedRow(), 1);
  EXPECT_EQ(control->getSelectedOptionText(), "Top");

  // For a value no cell has, every cell is switched off and "Saddle" is held as unsupported.
  control->setStringValue("Saddle");
  for (const auto& cell : control->radioButtonMatrix->cells())
    EXPECT_EQ(cell->state(), platform::ui::kOffState);
  EXPECT_EQ(control->getUnsportValue(), "Saddle");
  EXPECT_EQ(control->getStringValue(), "Saddle");  // no button on: the stored value stands
  EXPECT_EQ(control->getSelectedOptionText(), std::nullopt);

  // Choosing a cell reads that cell's value. Setting a value that a cell has then clears the held
  // unsupported value.
  ASSERT_TRUE(control->radioButtonMatrix->chooseCellAtRow(2, 0));
  EXPECT_EQ(control->getStringValue(), "Bottom");
  control->setStringValue("Bottom");
  EXPECT_EQ(control->getUnsportValue(), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(BothRadioKinds, RadioValues, ::testing::Values("RadioButton", "HRadioButton"));

// setStringValue leaves a reselection that runs only in the modal-panel run-loop mode. A
// default-mode pass keeps the overwritten row 0, while the modal pass restores row 1 and leaves no
// pending work.
TEST_F(Values, RadioListIsSelectedOnceMoreInTheModalPanelLoop) {
  auto control = build({{"mainKeyword", Value("StapleMode")},
                        {"control_type", Value("RadioButton")},
                        {"choices", choices({{"None", "None"}, {"Top", "Top"}})}});
  auto& loop = platform::RunLoop::current();
  control->setStringValue("Top");
  // Something redraws the old selection while the event is handled.
  control->radioButtonMatrix->selectCellAtRow(0, 0);
  loop.runOnce(platform::RunLoop::kDefaultMode);
  EXPECT_EQ(control->radioButtonMatrix->selectedRow(), 0);
  loop.runOnce(platform::RunLoop::kModalPanelMode);
  EXPECT_EQ(control->radioButtonMatrix->selectedRow(), 1);
  EXPECT_FALSE(loop.hasPendingWork(platform::RunLoop::kModalPanelMode));

  // A control that goes first leaves nothing behind.
  control->setStringValue("None");
  // Releasing the control right after setting a value leaves no reselection pending, so that work
  // does not outlive the control.
  control.reset();
  EXPECT_FALSE(loop.hasPendingWork(platform::RunLoop::kModalPanelMode));
}

// The given text is shown as given only when both it and the shown text have a "." with equal
// decimals, or both have none. Otherwise it is formatted with the one-decimal unit: "2" gives
// "2.0" and "3.25" gives "3.2". getValue keeps the given string, and the stepper mirrors the shown
// number.
TEST_F(Values, NumberKeepsItsTextOnlyWhileTheDecimalsMatch) {
  // "0.5" and "9.5" give the one-decimal unit ("%.01f").
  auto control = build(numberDescription("0.5", "9.5"));
  struct Case {
    const char* shown;
    const char* given;
    const char* expected;
  } cases[] = {
      {"1.5", "2", "2.0"},     // only one has a "."
      {"1.5", "2.5", "2.5"},   // same decimals: shown as given
      {"1.5", "2.50", "2.5"},  // more decimals: rewritten
      {"1", "3", "3"},         // neither has a ".": shown as given
      {"1", "3.25", "3.2"},
  };
  for (const Case& c : cases) {
    control->text->setStringValue(c.shown);
    control->setStringValue(c.given);
    EXPECT_EQ(control->text->stringValue(), c.expected) << c.shown << " given " << c.given;
    EXPECT_DOUBLE_EQ(control->stepper->doubleValue(), control->text->doubleValue());
    EXPECT_EQ(control->getValue(), c.given);
  }
  // setDoubleValue formats through the same unit, so 4.44 shows as "4.4".
  control->setDoubleValue(4.44);
  EXPECT_EQ(control->text->stringValue(), "4.4");
}

// With invert, the mark shows the opposite of the logical state. checkBoxState, the string value
// and the option text all follow the logical value "On".
TEST_F(Values, InvertedCheckBoxShowsTheOppositeMark) {
  for (bool invert : {false, true}) {
    auto control = build(checkBoxDescription(invert));
    control->setStringValue("On");
    EXPECT_EQ(control->checkbox->state(), invert ? platform::ui::kOffState : platform::ui::kOnState);
    EXPECT_TRUE(control->checkBoxState());
    EXPECT_EQ(control->getStringValue(), "On");
    EXPECT_EQ(control->getSelectedOptionText(), "Staple on");

    // The user's click clears the logical state whatever the mark shows.
    Recorder recorder;
    // The click posts "Staple" with the control as object and the new value "Off" in userInfo.
    control->checkbox->performClick();
    EXPECT_FALSE(control->checkBoxState());
    EXPECT_EQ(control->getValue(), "Off");
    ASSERT_EQ(recorder.posted.size(), 1u);
    EXPECT_EQ(recorder.posted[0].name, "Staple");
    EXPECT_EQ(recorder.posted[0].object, control.get());
    EXPECT_EQ(recorder.posted[0].userInfo, (Dictionary{{"Paramater", Value("Off")}}));

    control->setStringValue("Maybe");  // neither choice: the mark stays
    EXPECT_FALSE(control->checkBoxState());
  }
}

// Without a checkbox, checkBoxState answers true, and both the read and the write log "###
// checkbox object is invalid".
TEST_F(Values, CheckBoxStateWithoutACheckBoxIsReported) {
  auto control = build(popupDescription());
  platform::LogCapture log;
  EXPECT_TRUE(control->checkBoxState());
  control->setCheckBoxState(false);
  EXPECT_THAT(log.lines(), ElementsAre("### checkbox object is invalid", "### checkbox object is invalid"));
}

TEST_F(Values, SliderStopsAndPlainNumbers) {
  auto stops = build({{"mainKeyword", Value("Density")},
                      {"control_type", Value("Slider")},
                      {"choices", choices({{"L", "Light"}, {"N", "Normal"}, {"D", "Dark"}})}},
                     Rect(0, 0, 300, 100));
  stops->setStringValue("N");
  EXPECT_EQ(stops->slider->doubleValue(), 1);
  ASSERT_TRUE(stops->slider->slideTo(1.8));
  EXPECT_EQ(stops->getStringValue(), "D");

  // Without choices the slider reads plain numbers. Its starting 50 is held to "max" 40, so the
  // first read gives "40".
  auto plain =
      build({{"mainKeyword", Value("Density")}, {"control_type", Value("Slider")}, {"max", Value("40")}},
            Rect(0, 0, 300, 100));
  EXPECT_EQ(plain->getStringValue(), "40");  // 50 at first, within 0..40
  plain->setStringValue("25");
  EXPECT_EQ(plain->getStringValue(), "25");
}

// A 203-high frame builds four pickers, and setting a value moves all of them. A user pick on one
// picker copies its date to the other three and posts the keyword with no object. The string value
// drops the fraction: 90061.75 gives "90061".
TEST_F(Values, DatePickersShowOneDateAndFollowEachOther) {
  auto control = build({{"mainKeyword", Value("PrintAt")},
                        {"control_type", Value("DatePicker")},
                        {"min", Value("1000")},
                        {"default", Value("5000")}},
                       Rect(0, 0, 400, 203));
  ASSERT_EQ(control->datePickers.size(), 4u);
  EXPECT_EQ(control->getStringValue(), "5000");
  control->setStringValue("86400");
  for (const auto& picker : control->datePickers) EXPECT_EQ(picker->dateValue().secondsSince1970, 86400);

  Recorder recorder;
  ASSERT_TRUE(control->datePickers[3]->pickDate(platform::Date{90061.75}));
  for (const auto& picker : control->datePickers) EXPECT_EQ(picker->dateValue().secondsSince1970, 90061.75);
  EXPECT_EQ(control->getStringValue(), "90061");
  EXPECT_THAT(recorder.names(), ElementsAre("PrintAt"));
  EXPECT_EQ(recorder.posted[0].object, nullptr);

  // A date before "min" is raised to it, so "10" reads "1000".
  control->setStringValue("10");  // before the earliest date
  EXPECT_EQ(control->getStringValue(), "1000");
}

// A "now-60" default becomes currentTime() minus 60 seconds at build. The 5-second tolerance
// covers the time between build and check.
TEST_F(Values, DatePickerDefaultsRelativeToNowBecomeSeconds) {
  auto control = build({{"mainKeyword", Value("PrintAt")},
                        {"control_type", Value("DatePicker")},
                        {"default", Value("now-60")}});
  const double expected = ComTavRinKZ2M4_Plugin::RVSLControlDescription::currentTime() - 60;
  ASSERT_TRUE(control->getValue());
  EXPECT_NEAR(std::stod(*control->getValue()), expected, 5);
  // The stored string keeps only the whole seconds: "1234.9" becomes "1234".
  EXPECT_EQ(RVSLUI::datePickerDictionaryValueToStringValue("1234.9"), "1234");
}

// setUpdateWithPrintOption sets one dictionary for the whole class. updateWithPrintOption returns
// true only when that dictionary holds the control's keyword. It then shows that value and records
// it as the old value. A dictionary without the keyword, or none at all, gives false.
TEST_F(Values, ClassWidePrintOptionUpdatesControlsThatHaveAValue) {
  auto popup = build(popupDescription());
  auto box = build({{"mainKeyword", Value("Staple")},
                    {"control_type", Value("CheckBox")},
                    {"choices", choices({{"True", "On"}, {"False", "Off"}})}});
  EXPECT_FALSE(popup->updateWithPrintOption());

  RVSLUI::setUpdateWithPrintOption(Dictionary{{"StapleMode", Value("Bottom")}, {"Staple", Value(true)}});
  EXPECT_TRUE(popup->updateWithPrintOption());
  EXPECT_EQ(popup->popupButton->titleOfSelectedItem(), "Bottom left");
  EXPECT_EQ(popup->getOldValue(), "Bottom");
  // A boolean travels as "True".
  EXPECT_TRUE(box->updateWithPrintOption());
  EXPECT_TRUE(box->checkBoxState());
  EXPECT_EQ(box->getOldValue(), "True");

  RVSLUI::setUpdateWithPrintOption(Dictionary{{"Other", Value("x")}});
  EXPECT_FALSE(popup->updateWithPrintOption());
  RVSLUI::setUpdateWithPrintOption(std::nullopt);
  EXPECT_FALSE(popup->updateWithPrintOption());
}

TEST_F(Values, UpdateValueShowsOnlyWhatDiffers) {
  auto control = build(popupDescription());
  control->setValue(std::nullopt);
  control->popupButton->selectItemAtIndex(2);
  control->updateValue("Top");  // nothing stored: stored, the view is left alone
  EXPECT_EQ(control->popupButton->indexOfSelectedItem(), 2);
  // "None" differs from the stored "Top", so it is shown and the selection moves to index 0.
  control->updateValue("None");
  EXPECT_EQ(control->popupButton->indexOfSelectedItem(), 0);
  // updateOldValue copies the current value into the old value.
  control->updateOldValue();
  EXPECT_EQ(control->getOldValue(), "None");
}

// setDefault shows the description's "default" over the current "Top" and posts the keyword with
// no object and empty userInfo.
TEST_F(Values, DefaultIsShownAndAnnounced) {
  Dictionary description = popupDescription();
  description["default"] = Value("Bottom");
  auto control = build(description);
  control->setStringValue("Top");
  Recorder recorder;
  control->setDefault();
  EXPECT_EQ(control->getStringValue(), "Bottom");
  ASSERT_THAT(recorder.names(), ElementsAre("StapleMode"));
  EXPECT_EQ(recorder.posted[0].object, nullptr);
  EXPECT_TRUE(recorder.posted[0].userInfo.empty());
}

// For a checkbox, any string other than "True" gives the unchecked text. For a pop-up,
// getOptionText gives "Bottom" for "Bottom" and nullopt for a value no choice has, while
// getSelectedOptionText gives the selected item's title.
TEST_F(Values, OptionTextsByKind) {
  auto box = build(checkBoxDescription());
  EXPECT_EQ(box->getOptionText("True"), "Staple on");
  EXPECT_EQ(box->getOptionText("On"), "Staple off");  // only "True" names the checked choice
  auto popup = build(popupDescription());
  EXPECT_EQ(popup->getOptionText("Bottom"), "Bottom");
  EXPECT_EQ(popup->getOptionText("Saddle"), std::nullopt);
  popup->setStringValue("Top");
  EXPECT_EQ(popup->getSelectedOptionText(), "Top left");  // the item's title

  // A plain text field names no option for a value, but its selected text is its content. A secure
  // field still returns its value yet gives no selected text.
  auto plain = build(
      {{"mainKeyword", Value("Name")}, {"control_type", Value("TextField_text")}, {"default", Value("abc")}});
  EXPECT_EQ(plain->getOptionText("abc"), std::nullopt);
  EXPECT_EQ(plain->getSelectedOptionText(), "abc");
  auto secret = build({{"mainKeyword", Value("Pin")},
                       {"control_type", Value("SecureTextField_text")},
                       {"default", Value("1234")}});
  EXPECT_EQ(secret->getStringValue(), "1234");
  EXPECT_EQ(secret->getSelectedOptionText(), std::nullopt);
}

// The range texts set the decimals: "0.50" and "99.25" give two, and desc_text's two %@ are filled
// with min and max.
TEST_F(Values, NumericRangeIsRoundedToTheEntrysDecimals) {
  Dictionary description = numberDescription("0.50", "99.25");
  description["desc_text"] = Value("(%@ - %@)");
  auto control = build(description);
  EXPECT_EQ(control->descText->stringValue(), "(0.50 - 99.25)");
  // updateMin rounds the new bounds to the entry's two decimals, 1.234 to 1.23. It applies them to
  // both the field and the stepper and refills desc_text as "1.23" and "50.50".
  control->updateMin(1.234, 50.5);
  auto* field = dynamic_cast<RVSLTextField*>(control->text.get());
  ASSERT_NE(field, nullptr);
  EXPECT_DOUBLE_EQ(field->minValue(), 1.23);
  EXPECT_DOUBLE_EQ(field->maxValue(), 50.5);
  EXPECT_DOUBLE_EQ(control->stepper->minValue(), 1.23);
  EXPECT_DOUBLE_EQ(control->stepper->maxValue(), 50.5);
  EXPECT_EQ(control->descText->stringValue(), "(1.23 - 50.50)");
}

// isEmptycheck is true for kinds with no entry field and for a disabled field. An enabled field
// passes only once it holds text.
TEST_F(Values, EmptyCheckConcernsOnlyEnabledEntryFields) {
  auto field = build({{"mainKeyword", Value("Name")}, {"control_type", Value("TextField_text")}});
  EXPECT_FALSE(field->isEmptycheck());
  field->text->setEnabled(false);
  EXPECT_TRUE(field->isEmptycheck());
  field->text->setEnabled(true);
  field->setStringValue("x");
  EXPECT_TRUE(field->isEmptycheck());
  EXPECT_TRUE(build(popupDescription())->isEmptycheck());
}

}  // namespace
