// The pane manager's services on toolkit controls: binding them to PPD
// keywords, reading and writing their values, menu items, aliases and the
// deferred action.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "options/PasswordScrambler.h"
#include "panes/PaneManagerFixture.h"
#include "platform/RunLoop.h"
#include "platform/ui/ActionTarget.h"
#include "platform/ui/Button.h"
#include "platform/ui/Matrix.h"
#include "platform/ui/PopUpButton.h"
#include "platform/ui/SecureTextField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextField.h"
#include "util/FormatterFunctions.h"

namespace panes_tests {
namespace {

using ::testing::ElementsAre;
namespace ui = platform::ui;

using ControlServices = PaneManagerTest;

// Builds the represented object that a built pop-up item carries: its choice keyword and the
// option's main keyword.
Value itemObject(const std::string& optionKeyword, const std::string& mainKeyword) {
  return Value(Dictionary{{"optionKeyword", Value(optionKeyword)}, {"mainKeyword", Value(mainKeyword)}});
}

// Building the control drops the stale item, fills in the PPD choices and selects the first, so it
// reads "A". A value that is not among the choices leaves the earlier selection in place.
TEST_F(ControlServices, PopUpTakesThePpdChoicesAndKeepsItsSelectionForAnUnknownValue) {
  ui::PopUpButton popUp;
  popUp.addItemWithTitle("stale");
  manager->_buildControl(&popUp, "Density", std::nullopt);
  EXPECT_FALSE(popUp.autoenablesItems());
  EXPECT_THAT(popUp.itemTitles(), ElementsAre("Light", "Normal", "Dark"));
  EXPECT_EQ(popUp.itemAtIndex(2)->representedObject(), itemObject("C", "Density"));
  EXPECT_EQ(manager->_getValueFromControl(&popUp), Value("A"));

  manager->_setValueToControl(&popUp, Value("B"));
  EXPECT_EQ(popUp.indexOfSelectedItem(), 1);
  manager->_setValueToControl(&popUp, Value("Z"));
  EXPECT_EQ(popUp.indexOfSelectedItem(), 1);
  EXPECT_EQ(manager->getValueFromControl(&popUp), Value("B"));

  // A boolean is looked for as "True" / "False".
  manager->_buildControl(&popUp, "Staple", std::nullopt);
  // Boolean true is matched against the choice "True", which is then read back as text.
  manager->_setValueToControl(&popUp, Value(true));
  EXPECT_EQ(manager->_getValueFromControl(&popUp), Value("True"));

  // An option the PPD lacks leaves an empty pop-up that reads none.
  manager->_buildControl(&popUp, "Punch", std::nullopt);
  EXPECT_EQ(popUp.numberOfItems(), 0);
  EXPECT_TRUE(manager->_getValueFromControl(&popUp).isNone());
}

// The slider gets one tick per choice and can stop only on ticks. With a title it also keeps the
// choice aliases in its represented object, in PPD order.
TEST_F(ControlServices, SliderRunsFromTheLastChoiceAtItsLeftToTheFirstAtItsRight) {
  ui::Slider slider;
  manager->_buildControl(&slider, "Density", std::string("Density"));
  EXPECT_EQ(slider.minValue(), 0);
  EXPECT_EQ(slider.maxValue(), 2);
  EXPECT_EQ(slider.numberOfTickMarks(), 3);
  EXPECT_EQ(slider.altIncrementValue(), 1);
  EXPECT_TRUE(slider.allowsTickMarkValuesOnly());
  const Value object = slider.representedObject();
  const Value* aliases = object.find("optionAliases");
  ASSERT_TRUE(aliases);
  EXPECT_EQ(*aliases, Value(Array{Value("Light"), Value("Normal"), Value("Dark")}));

  // Position 0 is the last choice ("C"), and "A" moves the slider to the right end. An unknown
  // value leaves the slider where it is.
  slider.setDoubleValue(0);
  EXPECT_EQ(manager->_getValueFromControl(&slider), Value("C"));
  manager->_setValueToControl(&slider, Value("A"));
  EXPECT_EQ(slider.doubleValue(), 2);
  manager->_setValueToControl(&slider, Value("Z"));
  EXPECT_EQ(slider.doubleValue(), 2);

  // Without a title the slider keeps no choice list and reads none.
  ui::Slider untitled;
  // The range is still set from the choices, but with no title there is no keyword list to map a
  // position back to a value.
  manager->_buildControl(&untitled, "Density", std::nullopt);
  EXPECT_EQ(untitled.maxValue(), 2);
  EXPECT_TRUE(manager->_getValueFromControl(&untitled).isNone());
}

// Staple's PPD choices are True and False, and the state maps to them. Any value other than "True"
// turns the box off.
TEST_F(ControlServices, CheckBoxReadsAndWritesThePpdChoices) {
  auto box = ui::Button::checkBox("Staple");
  manager->_buildControl(box.get(), "Staple", std::nullopt);
  box->setState(ui::kOnState);
  EXPECT_EQ(manager->_getValueFromControl(box.get()), Value("True"));
  box->setState(ui::kOffState);
  EXPECT_EQ(manager->_getValueFromControl(box.get()), Value("False"));

  struct Case {
    Value written;
    int state;
  };
  for (const Case& c : {Case{Value("True"), ui::kOnState}, Case{Value("False"), ui::kOffState},
                        Case{Value("True"), ui::kOnState}, Case{Value("Maybe"), ui::kOffState}}) {
    manager->_setValueToControl(box.get(), c.written);
    EXPECT_EQ(box->state(), c.state) << c.written.description();
  }
}

// For this option the represented object holds only the main keyword, so the state is read as a
// boolean, not as choice text.
TEST_F(ControlServices, CheckBoxOfAnotherUserInterfaceTypeReadsABoolean) {
  auto box = ui::Button::checkBox("Duplex");
  manager->_buildControl(box.get(), "Duplex", std::nullopt);
  EXPECT_EQ(box->representedObject(), Value(Dictionary{{"mainKeyword", Value("Duplex")}}));
  box->setState(ui::kOnState);
  EXPECT_EQ(manager->_getValueFromControl(box.get()), Value(true));

  struct Case {
    Value written;
    int state;
  };
  // Without a choice list only the exact text "True" is on; other values by
  // their boolean reading.
  for (const Case& c : {Case{Value("true"), ui::kOffState}, Case{Value("True"), ui::kOnState},
                        Case{Value(false), ui::kOffState}, Case{Value(1), ui::kOnState}}) {
    manager->_setValueToControl(box.get(), c.written);
    EXPECT_EQ(box->state(), c.state) << c.written.description();
  }

  // A choice list of one entry reads none and writes off.
  box->setRepresentedObject(Value(Dictionary{{"optionKeywords", Value(Array{Value("On")})}}));
  // A list of one keyword cannot stand for both on and off, so reading gives none and writing
  // leaves the box off.
  EXPECT_TRUE(manager->_getValueFromControl(box.get()).isNone());
  manager->_setValueToControl(box.get(), Value("On"));
  EXPECT_EQ(box->state(), ui::kOffState);
}

TEST_F(ControlServices, RadioMatrixCellsCarryTheChoicesRowByRow) {
  // A 2×2 radio matrix gets its three choices in row order. The fourth cell is left without a
  // choice and reads none.
  ui::Matrix matrix({}, ui::Matrix::Mode::Radio, 2, 2);
  manager->_buildControl(&matrix, "Density", std::nullopt);
  EXPECT_EQ(matrix.cellAtRow(0, 1)->title(), "Normal");
  EXPECT_EQ(matrix.cellAtRow(1, 0)->representedObject(), Value("C"));
  EXPECT_TRUE(matrix.cellAtRow(1, 1)->representedObject().isNone());

  matrix.selectCellAtRow(1, 0);
  EXPECT_EQ(manager->_getValueFromControl(&matrix), Value("C"));
  // "B" is the second choice, at row 0, column 1. An unknown value leaves that selection in place.
  manager->_setValueToControl(&matrix, Value("B"));
  EXPECT_EQ(matrix.selectedRow(), 0);
  EXPECT_EQ(matrix.selectedColumn(), 1);
  manager->_setValueToControl(&matrix, Value("Z"));
  EXPECT_EQ(matrix.selectedColumn(), 1);
}

// A value is written to a secure field in scrambled form and shown in clear. Reading scrambles it
// again, and decrypting with the same key gives the clear text back.
TEST_F(ControlServices, SecureFieldHoldsTheClearTextAndAnswersItScrambled) {
  ui::SecureTextField field;
  auto scrambled =
      ComTavRinKZ2M4_Plugin::encryptString(ComTavRinKZ2M4_Plugin::kPasswordScrambleKey, "s3cret");
  ASSERT_TRUE(scrambled);
  manager->_setValueToControl(&field, Value(*scrambled));
  EXPECT_EQ(field.stringValue(), "s3cret");

  Value read = manager->_getValueFromControl(&field);
  ASSERT_TRUE(read.isString());
  EXPECT_NE(read.asString(), "s3cret");
  EXPECT_EQ(
      ComTavRinKZ2M4_Plugin::decryptString(ComTavRinKZ2M4_Plugin::kPasswordScrambleKey, read.asString()),
      "s3cret");
}

TEST_F(ControlServices, TextFieldWithAnEscapingFormatterTakesAndAnswersTheEscapedForm) {
  ui::TextField escaping;
  ComTavRinKZ2M4_Plugin::attachMaxLengthFormatterWithEscape(&escaping, 255, std::nullopt);
  // With the escaping formatter, the escaped backslash-n becomes a real newline in the field, and
  // reading escapes it again.
  manager->_setValueToControl(&escaping, Value("one\\ntwo"));
  EXPECT_EQ(escaping.stringValue(), "one\ntwo");
  EXPECT_EQ(manager->_getValueFromControl(&escaping), Value("one\\ntwo"));

  // The byte-limited family with a character set escapes too.
  ui::TextField bytes;
  ComTavRinKZ2M4_Plugin::attachMaxBytesFormatterWithEscape(
      &bytes, 32, std::nullopt, platform::CharacterSet::characterSetWithCharactersInString("ab\"\\"));
  // The escaped quote is unescaped to a bare quote. The formatter's character set allows the quote
  // and the backslash.
  manager->_setValueToControl(&bytes, Value("a\\\"b"));
  EXPECT_EQ(bytes.stringValue(), "a\"b");

  ui::TextField plain;
  // Without a formatter no unescaping happens. A number is written as its text, but writing a
  // boolean leaves the earlier text "12".
  manager->_setValueToControl(&plain, Value("one\\ntwo"));
  EXPECT_EQ(plain.stringValue(), "one\\ntwo");
  manager->_setValueToControl(&plain, Value(12));
  EXPECT_EQ(manager->_getValueFromControl(&plain), Value("12"));
  manager->_setValueToControl(&plain, Value(true));
  EXPECT_EQ(plain.stringValue(), "12");

  // For a text field, building sets only a represented object with the title and main keyword.
  manager->_buildControl(&plain, "JobName", std::string("Job name"));
  EXPECT_EQ(plain.representedObject(),
            Value(Dictionary{{"title", Value("Job name")}, {"mainKeyword", Value("JobName")}}));
}

TEST_F(ControlServices, MenuItemsAndRepresentedObjects) {
  ui::Menu menu;
  // An item gets a represented object only when the main keyword, the title and the option keyword
  // are all given. Without a title, the item is kept but has no object.
  manager->addMenuItem(&menu, std::string("Tray"), std::string("Tray 1"), std::string("Tray1"));
  manager->addMenuItem(&menu, std::string("Tray"), std::nullopt, std::string("Tray2"));
  ASSERT_EQ(menu.numberOfItems(), 2);
  EXPECT_EQ(menu.itemAtIndex(0)->title(), "Tray 1");
  EXPECT_EQ(PanePlugInMgr::representedObjectOfMenuItem(menu.itemAtIndex(0), "optionKeyword"), Value("Tray1"));
  // Not every part given: the item stays as it was made.
  EXPECT_TRUE(menu.itemAtIndex(1)->representedObject().isNone());
  EXPECT_TRUE(PanePlugInMgr::representedObjectOfMenuItem(menu.itemAtIndex(1), "optionKeyword").isNone());

  auto box = ui::Button::checkBox("x");
  box->setRepresentedObject(Value(Dictionary{{"mainKeyword", Value("Staple")}}));
  EXPECT_EQ(PanePlugInMgr::representedObject(box.get(), "mainKeyword"), Value("Staple"));
  // The lookup needs a dictionary object. A plain string object answers none for any key.
  box->setRepresentedObject(Value("Staple"));
  EXPECT_TRUE(PanePlugInMgr::representedObject(box.get(), "mainKeyword").isNone());
}

TEST_F(ControlServices, AliasesComeFromThePpdThenTheStringTables) {
  std::optional<std::string> main, option;
  // A main keyword and a choice give both aliases, Dark being the title of C. With no main
  // keyword, both outputs are reset to nullopt.
  manager->getAlias(&main, &option, std::string("Density"), std::string("C"));
  EXPECT_EQ(main, "Density");
  EXPECT_EQ(option, "Dark");
  manager->getAlias(&main, &option, std::nullopt, std::string("C"));
  EXPECT_EQ(main, std::nullopt);
  EXPECT_EQ(option, std::nullopt);

  // Here the main alias comes from the PPD, and when the PPD has none, from the plug-in's
  // localized string table.
  EXPECT_EQ(manager->_mainAlias("ColorModel"), "Colour");
  EXPECT_EQ(manager->_mainAlias("DefaultFavorite"), localized("DefaultFavorite"));

  auto pane = bundleWithStrings("Pane.bundle", Dictionary{{"Heavy", Value("Heavy stock")}});
  EXPECT_EQ(PanePlugInMgr::_localizedStringInPlugin("Heavy", pane.get()), "Heavy stock");
  EXPECT_EQ(PanePlugInMgr::_localizedStringInPlugin("Heavy", nullptr), std::nullopt);
  // The option alias comes from the pane bundle first, then from the plug-in table. With no pane,
  // or with an empty main keyword, there is no alias.
  EXPECT_EQ(manager->_optionAlias("Paper", "Heavy", pane.get()), "Heavy stock");
  // The pane does not know it: the plug-in's own table is asked.
  EXPECT_EQ(manager->_optionAlias("Paper", "none", pane.get()), localized("none"));
  EXPECT_EQ(manager->_optionAlias("Paper", "Heavy"), std::nullopt);
  EXPECT_EQ(manager->_optionAlias("", "Heavy", pane.get()), std::nullopt);
}

TEST_F(ControlServices, ProfileAliasTitlesNumbersBeyondThePpdsList) {
  // With the format "Profile%d", "Profile7" gives "Profile-7" while "Profile2" gives "Profile 2".
  // A keyword that does not match the format gets no alias, and fmtProfileLeftValue replaces the
  // text before the hyphen.
  ComTavRinKZ2M4_Plugin::ProfileUiInformations profiles;
  profiles["Profile"].fmtOptionKeywod = "Profile%d";
  EXPECT_EQ(manager->_optionAlias("Profile", "Profile7", nullptr, nullptr, nullptr, &profiles), "Profile-7");
  EXPECT_EQ(manager->_optionAlias("Profile", "Profile2", nullptr, nullptr, nullptr, &profiles), "Profile 2");
  EXPECT_EQ(manager->_optionAlias("Profile", "Other7", nullptr, nullptr, nullptr, &profiles), std::nullopt);
  profiles["Profile"].fmtProfileLeftValue = "Set";
  EXPECT_EQ(manager->_optionAlias("Profile", "Profile7", nullptr, nullptr, nullptr, &profiles), "Set-7");
}

TEST_F(ControlServices, HidingAndEnablingEveryControlGiven) {
  auto box = ui::Button::checkBox("x");
  auto label = ui::TextField::label("Label");
  // The null entry shows that empty slots in the list are skipped.
  std::vector<std::shared_ptr<ui::View>> controls{box, label, nullptr};
  PanePlugInMgr::setHidden(true, controls);
  EXPECT_TRUE(box->isHidden());
  EXPECT_TRUE(label->isHidden());
  PanePlugInMgr::setEnabled(false, controls);
  EXPECT_FALSE(box->isEnabled());
  // A disabled label is not a control with a state of its own, so it is dimmed by having its text
  // colour changed away from the control-text colour.
  EXPECT_NE(label->textColor(), ui::Color::controlText());
}

TEST_F(ControlServices, DelayedActionRunsOnlyWhenTheLoopTurnsInTheModalPanelMode) {
  auto& loop = platform::RunLoop::current();
  ui::ActionTarget target;
  std::vector<ui::View*> senders;
  target.addAction("apply:", [&](ui::View* sender) { senders.push_back(sender); });
  auto button = ui::Button::pushButton("Apply");
  button->setTarget(&target);
  button->setAction("apply:");

  // The action is queued on the current run loop, not sent at once. It fires only when the loop
  // turns in modal-panel mode, and only once.
  manager->delayedAction(button.get());
  EXPECT_TRUE(senders.empty());
  loop.runOnce(platform::RunLoop::kDefaultMode);
  EXPECT_TRUE(senders.empty());
  loop.runOnce(platform::RunLoop::kModalPanelMode);
  EXPECT_THAT(senders, ElementsAre(button.get()));
  loop.runOnce(platform::RunLoop::kModalPanelMode);
  EXPECT_EQ(senders.size(), 1u);

  // Without a target or an action nothing is scheduled.
  auto loose = ui::Button::pushButton("Loose");
  loose->setAction("apply:");
  manager->delayedAction(loose.get());
  button->setAction("");
  manager->delayedAction(button.get());
  EXPECT_FALSE(loop.hasPendingWork(platform::RunLoop::kModalPanelMode));

  // A control gone before the loop turns is not sent to.
  button->setAction("apply:");
  // Releasing the button before the loop turns means the queued send finds no control, so the
  // sender list keeps its single entry.
  manager->delayedAction(button.get());
  button.reset();
  loop.runOnce(platform::RunLoop::kModalPanelMode);
  EXPECT_EQ(senders.size(), 1u);
}

}  // namespace
}  // namespace panes_tests
