/*
 * Tests the toolkit-style controls: pop-up buttons, radio matrices, sliders, steppers, buttons,
 * tab views, boxes, images and named colours. Most tests attach an action closure and then drive
 * the control through its user-level methods (choose, click, step, slide), checking both the
 * resulting state and how many actions were sent. Programmatic setters are checked alongside these
 * to show that they change state without sending actions and that they bypass the enabled checks
 * the user-level methods apply.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/Exception.h"
#include "platform/ui/Box.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/Matrix.h"
#include "platform/ui/PopUpButton.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Stepper.h"
#include "platform/ui/TabView.h"

using namespace platform::ui;
using platform::Dictionary;
using platform::Value;

namespace {

// Builds the dictionary a pop-up item represents; two items compare equal when their option
// keywords match.
Value choice(const char* keyword) {
  return Value(Dictionary{{"mainKeyword", Value("StapleMode")}, {"optionKeyword", Value(keyword)}});
}

TEST(PopUpButton, SelectionFollowsItsItem) {
  PopUpButton popup;
  EXPECT_EQ(popup.indexOfSelectedItem(), -1);
  for (auto k : {"Off", "TopLeft", "TopRight"}) {
    MenuItem& item = popup.addItemWithTitle(std::string(k) + " title");
    item.setRepresentedObject(choice(k));
  }
  // The first item added becomes selected, so the selection is never -1 once an item exists.
  EXPECT_EQ(popup.indexOfSelectedItem(), 0);  // the first item added is selected
  int index = popup.indexOfItemWithRepresentedObject(choice("TopRight"));
  ASSERT_EQ(index, 2);
  popup.selectItemAtIndex(index);
  EXPECT_EQ(*platform::dictString(popup.selectedItem()->representedObject().asDictionary(), "optionKeyword"),
            "TopRight");

  // Inserting in front of the selection shifts its index from 2 to 3, so the selection follows the
  // item, not the position.
  popup.insertItemWithTitle("Change Setting A", 0);
  EXPECT_EQ(popup.indexOfSelectedItem(), 3);
  popup.addSeparator();
  // Index 4 is the separator just appended, and separators are never chosen.
  EXPECT_FALSE(popup.chooseItemAtIndex(4));  // separators cannot be chosen
  // After removing index 0 the items are Off, TopLeft, TopRight and the separator, so TopRight is
  // selected again at index 2.
  popup.removeItemAtIndex(0);
  EXPECT_EQ(popup.titleOfSelectedItem(), "TopRight title");
  // Removing the selected item hands the selection to the item that moves into its index, here the
  // separator.
  popup.removeItemAtIndex(2);  // the selected one: its successor takes over
  EXPECT_EQ(popup.indexOfSelectedItem(), 2);
  EXPECT_TRUE(popup.itemAtIndex(2)->isSeparatorItem());

  // Adding a title that exists replaces the old item, as the toolkit does.
  popup.addItemWithTitle("Off title");
  // The old "Off title" item is dropped and the new one is appended at the end, not put back in
  // its old place.
  EXPECT_EQ(popup.itemTitles(), (std::vector<std::string>{"TopLeft title", "", "Off title"}));
  EXPECT_FALSE(popup.selectItemWithTitle("missing"));
  // Items created without a tag answer to tag 0.
  EXPECT_TRUE(popup.selectItemWithTag(0));
  // Inserting past the end throws instead of clamping the index.
  EXPECT_THROW(popup.insertItemWithTitle("far", 9), platform::Exception);
}

TEST(PopUpButton, ChoosingRespectsEnabledItemsAndSendsTheAction) {
  PopUpButton popup;
  popup.addItemsWithTitles({"A", "B", "C"});
  std::vector<int> chosen;
  popup.setAction("popupButtonAction:", [&](View* sender) {
    chosen.push_back(static_cast<PopUpButton*>(sender)->indexOfSelectedItem());
  });
  popup.itemAtIndex(1)->setEnabled(false);
  // With auto-enabling on, the item's own enabled flag is ignored, so choosing it succeeds and
  // sends the action.
  EXPECT_TRUE(popup.chooseItemAtIndex(1));  // auto-enabling ignores the item's flag
  popup.setAutoenablesItems(false);
  EXPECT_FALSE(popup.chooseItemAtIndex(1));
  EXPECT_TRUE(popup.chooseItemWithTitle("C"));
  popup.setEnabled(false);
  // A disabled pop-up refuses every choice, so no action is recorded.
  EXPECT_FALSE(popup.chooseItemAtIndex(0));
  // Only the two successful choices sent the action, and each closure saw the index that was
  // already selected.
  EXPECT_EQ(chosen, (std::vector<int>{1, 2}));
  // The pop-up's object value is the selected index.
  EXPECT_EQ(popup.objectValue(), Value(2));
}

TEST(Matrix, RadioCellsSelectByCellAndTag) {
  Matrix radio(Rect(0, 0, 200, 48), Matrix::Mode::Radio, 2, 1);
  const char* words[] = {"Auto", "Input"};
  for (int row = 0; row < 2; ++row) {
    Cell* cell = radio.cellAtRow(row, 0);
    cell->setTitle(words[row]);
    cell->setRepresentedObject(Value(words[row]));
    cell->setTag(row * 10);
  }
  // A radio matrix selects its first cell from the start.
  EXPECT_EQ(radio.selectedRow(), 0);  // a radio matrix always has a selection
  int actions = 0;
  radio.setAction("selectRatio:", [&](View* sender) {
    ++actions;
    EXPECT_EQ(sender, &radio);
  });

  // Choosing by row selects the cell, turns the other cell off and sends the action once.
  EXPECT_TRUE(radio.chooseCellAtRow(1, 0));
  EXPECT_EQ(radio.selectedCell()->representedObject(), Value("Input"));
  EXPECT_EQ(radio.cellAtRow(0, 0)->state(), kOffState);
  EXPECT_EQ(radio.cellAtRow(1, 0)->state(), kOnState);
  EXPECT_EQ(radio.cell()->tag(), 10);  // the control's cell is the selected one

  radio.cellAtRow(0, 0)->setEnabled(false);
  // The user path refuses a disabled cell.
  EXPECT_FALSE(radio.chooseCellAtRow(0, 0));
  // Selecting by tag is the programmatic path: it ignores the enabled flag and sends no action.
  EXPECT_TRUE(radio.selectCellWithTag(0));  // code may still select it
  EXPECT_EQ(radio.selectedRow(), 0);
  EXPECT_FALSE(radio.selectCellWithTag(99));
  // Without empty selection allowed, deselecting is ignored and row 0 stays selected.
  radio.deselectAllCells();  // refused without empty selection
  EXPECT_EQ(radio.selectedRow(), 0);
  radio.setAllowsEmptySelection(true);
  radio.deselectAllCells();
  EXPECT_EQ(radio.selectedCell(), nullptr);
  // Only the single chooseCellAtRow call counted; selecting by tag and deselecting send nothing.
  EXPECT_EQ(actions, 1);

  // Growing the matrix keeps the existing cells; each new cell is a radio cell whose control view
  // is the matrix.
  radio.renewRows(3, 1);
  EXPECT_EQ(radio.cellAtRow(1, 0)->title(), "Input");
  EXPECT_EQ(radio.cellAtRow(2, 0)->buttonType(), ButtonType::Radio);
  EXPECT_EQ(radio.cellAtRow(2, 0)->controlView(), &radio);
}

TEST(Slider, OnlyTickValuesSnapToTheNearestTick) {
  Slider slider;
  slider.setMinValue(0);
  slider.setMaxValue(2);
  slider.setNumberOfTickMarks(3);
  slider.setAllowsTickMarkValuesOnly(true);
  struct Case {
    double given, shown;
  } cases[] = {{0.4, 0}, {0.6, 1}, {1.5, 2}, {7, 2}, {-3, 0}, {NAN, 0}};
  for (auto c : cases) {
    slider.setDoubleValue(c.given);
    EXPECT_EQ(slider.doubleValue(), c.shown) << c.given;
  }
  EXPECT_EQ(slider.tickMarkValueAtIndex(1), 1);
  // Only indices 0 to 2 exist for three tick marks, so index 3 throws.
  EXPECT_THROW(slider.tickMarkValueAtIndex(3), platform::Exception);
  slider.setAllowsTickMarkValuesOnly(false);
  slider.setDoubleValue(0.4);
  EXPECT_DOUBLE_EQ(slider.doubleValue(), 0.4);
  // With free values allowed, the stored value stays 0.4, while the nearest-tick query still
  // reports 0.
  EXPECT_EQ(slider.closestTickMarkValueToValue(0.4), 0);
  slider.setEnabled(false);
  // A disabled slider refuses slideTo.
  EXPECT_FALSE(slider.slideTo(1));
}

TEST(Stepper, StepsWrapOrStopAtTheEnds) {
  Stepper stepper;
  stepper.setMinValue(1);
  stepper.setMaxValue(3);
  stepper.setDoubleValue(3);
  int actions = 0;
  stepper.setAction("stepperAction:", [&](View*) { ++actions; });
  // Stepping up from the maximum 3 wraps round to the minimum 1.
  EXPECT_TRUE(stepper.stepUp());
  EXPECT_EQ(stepper.doubleValue(), 1);  // wraps
  EXPECT_TRUE(stepper.stepDown());
  EXPECT_EQ(stepper.doubleValue(), 3);
  stepper.setValueWraps(false);
  // Without wrapping, a step at the maximum leaves the value at 3 but still sends the action.
  stepper.stepUp();
  EXPECT_EQ(stepper.doubleValue(), 3);
  // Setting a value below the range clamps it to the minimum without sending the action.
  stepper.setDoubleValue(-5);
  EXPECT_EQ(stepper.doubleValue(), 1);
  // The three actions are the three steps; setDoubleValue sends none.
  EXPECT_EQ(actions, 3);
}

TEST(Button, ClicksMoveThroughStates) {
  auto box = Button::checkBox("Collate");
  std::vector<int> states;
  box->setAction("collatedSelected:", [&](View* s) { states.push_back(static_cast<Button*>(s)->state()); });
  // Clicks go off to on to off; once mixed is allowed, the next click from off goes to mixed and
  // the one after that to on.
  box->performClick();
  box->performClick();
  box->setAllowsMixedState(true);
  box->performClick();
  box->performClick();
  EXPECT_EQ(states, (std::vector<int>{kOnState, kOffState, kMixedState, kOnState}));
  // A state outside the known ones is stored as on.
  box->setState(5);
  EXPECT_EQ(box->state(), kOnState);
  box->setHidden(true);
  // A hidden button refuses clicks.
  EXPECT_FALSE(box->performClick());

  auto radio = Button::radioButton("Input");
  radio->performClick();
  // Clicking a radio button that is already on leaves it on.
  radio->performClick();
  EXPECT_EQ(radio->state(), kOnState);
  auto push = Button::pushButton("OK");
  // With no action set, nothing is sent and the call returns false.
  EXPECT_FALSE(push->sendAction());  // no action: nothing to send
  ActionTarget owner;
  owner.addAction("okButton:", [&](View* sender) {
    EXPECT_EQ(sender, push.get());
    push->setTag(1);
  });
  push->setTarget(&owner);
  // Naming the action without a closure makes the button look the name up on its target when it is
  // clicked.
  push->setAction("okButton:");
  EXPECT_TRUE(push->hasAction());
  EXPECT_TRUE(push->performClick());
  EXPECT_EQ(push->tag(), 1);
}

// Only the selected tab's view is ever a subview of the tab view, and selecting another tab swaps
// it in and sizes it to the content rectangle.
TEST(TabView, OnlyTheSelectedTabIsInTheTree) {
  TabView tabs(Rect(0, 0, 300, 200));
  std::vector<std::shared_ptr<TabViewItem>> items;
  for (auto id : {"Layout", "TabNotSupport", "Finishing"}) {
    auto item = std::make_shared<TabViewItem>(id);
    item->setLabel(std::string(id) + " label");
    tabs.addTabViewItem(item);
    items.push_back(item);
  }
  // The first tab added becomes selected.
  EXPECT_EQ(tabs.selectedTabViewItem(), items[0].get());
  ASSERT_EQ(tabs.subviews().size(), 1u);
  EXPECT_EQ(tabs.subviews()[0], items[0]->view());
  EXPECT_TRUE(tabs.selectTabViewItemWithIdentifier("Finishing"));
  EXPECT_EQ(tabs.subviews()[0], items[2]->view());
  EXPECT_EQ(items[2]->view()->frame(), tabs.contentRect());

  struct Refuse : TabViewDelegate {
    bool tabViewShouldSelectItem(TabView&, TabViewItem& item) override {
      return item.identifier() != "Layout";
    }
  } refuse;
  tabs.setDelegate(&refuse);
  // The delegate vetoes selecting "Layout", so the selection stays at index 2.
  EXPECT_FALSE(tabs.selectTabViewItemAtIndex(0));
  EXPECT_EQ(tabs.indexOfSelectedTabViewItem(), 2);
  tabs.setDelegate(nullptr);

  // Removing the selected tab selects the one before it and detaches the removed tab's view.
  tabs.removeTabViewItem(items[2].get());
  EXPECT_EQ(tabs.selectedTabViewItem(), items[1].get());
  EXPECT_EQ(items[2]->view()->superview(), nullptr);
  tabs.setTabViewType(TabView::TabViewType::NoTabsNoBorder);
  // Without tabs or border, the content rectangle fills the whole bounds.
  EXPECT_EQ(tabs.contentRect(), tabs.bounds());
  EXPECT_EQ(tabs.selectTabViewItemWithIdentifier("none"), false);
}

TEST(Box, SubviewsLiveInTheContentView) {
  Box box(Rect(0, 0, 100, 50));
  // A box starts with its own content view as its only subview.
  ASSERT_EQ(box.subviews().size(), 1u);
  auto content = std::make_shared<View>();
  box.setContentView(content);
  // Setting a content view replaces that subview.
  EXPECT_EQ(box.subviews(), std::vector<std::shared_ptr<View>>{content});
  box.setFrameSize(Size{80, 40});
  // Resizing the box resizes the content view to its full new bounds at the origin.
  EXPECT_EQ(content->frame(), Rect(0, 0, 80, 40));
}

TEST(Image, SizesComeFromTheFileHeader) {
  char dir[] = "/tmp/kz-image-XXXXXX";
  ASSERT_NE(::mkdtemp(dir), nullptr);
  std::string png = std::string(dir) + "/groupIcon.png";
  {
    std::ofstream out(png, std::ios::binary);
    // Only a header is written, with no image data; the size is still read from it.
    const unsigned char header[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13,
                                    'I',  'H', 'D', 'R', 0,    0,    0,    48,   0, 0, 0, 24};
    out.write(reinterpret_cast<const char*>(header), sizeof header);
  }
  std::string junk = std::string(dir) + "/junk.png";
  std::ofstream(junk) << "not an image";

  auto image = Image::fromFile(png);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->size(), (Size{48, 24}));
  // Files that are not images, and missing files, both give null rather than throwing.
  EXPECT_EQ(Image::fromFile(junk), nullptr);
  EXPECT_EQ(Image::fromFile(std::string(dir) + "/missing.png"), nullptr);

  // Named lookup finds nothing until the temporary folder is added as a search folder.
  EXPECT_EQ(Image::named("groupIcon"), nullptr);
  Image::addSearchFolder(dir);
  auto named = Image::named("groupIcon");
  ASSERT_TRUE(named);
  // Named images are cached, so a second lookup returns the same object.
  EXPECT_EQ(named, Image::named("groupIcon"));
  EXPECT_EQ(named->name(), "groupIcon");
  auto small = named->copy();
  small->setSize(Size{16, 16});
  // A copy has its own size, so resizing it leaves the cached image unchanged.
  EXPECT_EQ(named->size(), (Size{48, 24}));
  // A file found by name that is not a valid image still yields null.
  EXPECT_EQ(Image::named("junk"), nullptr);
  Image::removeSearchFolder(dir);
  // System icons resolve from built-in names; an unknown name gives an empty result.
  EXPECT_TRUE(Image::systemIcon("UnknownFileType"));
  EXPECT_FALSE(Image::systemIcon("Nothing"));

  ::unlink(png.c_str());
  ::unlink(junk.c_str());
  ::rmdir(dir);
}

TEST(Color, SystemColoursByName) {
  // Colours are looked up by their accessor names; unknown names give an empty result.
  EXPECT_EQ(Color::named("disabledControlTextColor"), Color::disabledControlText());
  EXPECT_FALSE(Color::named("chartreuseColor"));
  EXPECT_NE(Color::controlText(), Color::disabledControlText());
  EXPECT_EQ(Color::lightGray().name(), "lightGrayColor");
}

}  // namespace
