/*
 * Tests the date picker's bounds and action handling, the font's string width arithmetic, and the
 * disclosure triangle button. Date values are plain numbers, and the picker keeps them inside the
 * optional minimum and maximum.
 */
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Font.h"

using namespace platform::ui;
using platform::Date;
using platform::Value;

namespace {

TEST(DatePicker, DatesStayWithinTheBounds) {
  DatePicker picker;
  picker.setDateValue(Date{500});
  picker.setMinDate(Date{1000});
  // A new minimum moves an earlier date up to that minimum.
  EXPECT_EQ(picker.dateValue(), Date{1000});  // a new bound moves the date inside
  picker.setMaxDate(Date{2000});
  // A plain number is accepted as a date and clamped to the maximum.
  picker.setObjectValue(Value(3000));
  EXPECT_EQ(picker.dateValue(), Date{2000});
  picker.setObjectValue(Value(Date{1500.5}));
  EXPECT_EQ(picker.doubleValue(), 1500.5);
  // The string value drops the fractional part, giving "1500" for 1500.5.
  EXPECT_EQ(picker.stringValue(), "1500");
  picker.setObjectValue(Value("not a date"));  // ignored
  EXPECT_EQ(picker.doubleValue(), 1500.5);
  picker.setMinDate(std::nullopt);
  picker.setDoubleValue(-50);
  // Clearing the minimum lets a negative date through.
  EXPECT_EQ(picker.dateValue(), Date{-50});
}

TEST(DatePicker, PickingSendsTheActionUnlessDisabled) {
  DatePicker picker;
  int sent = 0;
  picker.setAction("datePickerAction:", [&](View*) { ++sent; });
  EXPECT_TRUE(picker.pickDate(Date{60}));
  EXPECT_EQ(sent, 1);
  picker.setEnabled(false);
  // A disabled picker refuses the pick, keeps its date and sends no action.
  EXPECT_FALSE(picker.pickDate(Date{120}));
  EXPECT_EQ(picker.dateValue(), Date{60});
  EXPECT_EQ(sent, 1);
}

TEST(Font, WidthsAddUpFixedAdvances) {
  const Font bold{"Helvetica Neue Bold", 15};
  EXPECT_DOUBLE_EQ(bold.widthOfString(""), 0);
  // Each advance is in thousandths of an em, scaled by the point size: (722 + 611) × 15 / 1000 =
  // 19.995.
  EXPECT_DOUBLE_EQ(bold.widthOfString("Ab"), (722 + 611) * 15 / 1000.0);
  EXPECT_DOUBLE_EQ(bold.widthOfString("1 0"), (556 + 278 + 556) * 15 / 1000.0);
  EXPECT_DOUBLE_EQ(bold.widthOfString("濃い"), 2 * 15.0);        // wide characters: one em each
  EXPECT_DOUBLE_EQ(bold.widthOfString("é"), 556 * 15 / 1000.0);  // others: an average advance
  // The carriage return adds no width.
  EXPECT_DOUBLE_EQ(bold.widthOfString("a\rb"), (556 + 611) * 15 / 1000.0);
  EXPECT_DOUBLE_EQ(bold.widthOfString("\xff"), 556 * 15 / 1000.0);  // a stray byte is one character
  // 9.44 at size 10 means an advance of 944 thousandths for W.
  EXPECT_DOUBLE_EQ((Font{"System", 10}.advanceOf(U'W')), 9.44);
}

TEST(Button, DisclosureTriangleOpensAndCloses) {
  auto triangle = Button::disclosureTriangle(Rect(0, 0, 13, 13));
  EXPECT_EQ(triangle->buttonType(), ButtonType::Disclosure);
  EXPECT_EQ(triangle->state(), kOffState);
  // Each click toggles the triangle between off and on.
  triangle->performClick();
  EXPECT_EQ(triangle->state(), kOnState);
  triangle->performClick();
  EXPECT_EQ(triangle->state(), kOffState);
}

}  // namespace
