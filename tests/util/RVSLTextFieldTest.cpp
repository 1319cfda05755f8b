/*
 * Checks RVSLTextField and RVSLSecureTextField. It covers the format and decimals each unit number
 * gets, and which keystrokes a numeric field takes for its unit, minimum and maximum. It covers
 * the text patterns of the text units and the clamping and rewriting of values in the unit's
 * format. It also covers what ending an edit does: a range alert from the shipped message bundle,
 * a notification named after the keyword, and, for fields built by a layout, a reply to
 * kValidateNotification.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "platform/Exception.h"
#include "platform/LanguagePreferences.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ScriptedInteraction.h"
#include "platform/ui/Stepper.h"
#include "platform/ui/Window.h"
#include "support/TempFolder.h"
#include "util/BundleFunctions.h"
#include "util/RVSLSecureTextField.h"
#include "util/RVSLTextField.h"

using namespace ComTavRinKZ2M4_Plugin;
using platform::Dictionary;
using platform::Value;
using platform::ui::ScriptedInteraction;

namespace {

// The bound a field made for a layout starts with, as maxValue and, negated, as minValue.
constexpr double kDoubleMax = std::numeric_limits<double>::max();

// Counts the posts of one notification name while it lives.
class PostCounter {
 public:
  // The observation is removed in the destructor, so the lambda that captures this is never called
  // after the counter is gone.
  explicit PostCounter(std::string name) {
    token_ = platform::NotificationCenter::defaultCenter().addObserver(
        this, std::move(name), nullptr, [this](const platform::Notification&) { ++count; });
  }
  ~PostCounter() { platform::NotificationCenter::defaultCenter().removeObserver(token_); }
  int count = 0;

 private:
  platform::ObservationToken token_;
};

// The unit is set before the maximum because maxDigit, the length limit, is worked out from the
// maximum written in the unit in force when setMax runs. For example, unit 3 with 99.9 gives
// "99.9", four characters.
template <class Field>
std::shared_ptr<Field> numericField(std::int32_t unit, double min, double max) {
  auto field = std::make_shared<Field>(platform::ui::Rect(10, 10, 100, 22));
  field->setNum(true);
  field->setUnit(unit);
  field->setMax(max);
  field->setMin(min);
  return field;
}

// A window with the field, and a plug-in bundle that ships the fields'
// message bundle as the product does.
class EntryField : public ::testing::Test {
 protected:
  // Each test gets a principal plug-in in its own temporary folder, with the product's
  // RVSLTextField.bundle copied into Contents/Resources. English is the preferred language, so
  // alert texts compare against the English table.
  void SetUp() override {
    platform::LanguagePreferences::setPreferredLanguages({"en"});
    const std::string plugin = tmp / "KZ.plugin";
    std::filesystem::create_directories(plugin + "/Contents/Resources");
    writePlist(plugin + "/Contents/Info.plist", Value(Dictionary{{"CFBundleName", Value("KZ")}}));
    std::filesystem::copy(KZ_SOURCE_DIR "/product/RVSLTextField.bundle",
                          plugin + "/Contents/Resources/RVSLTextField.bundle",
                          std::filesystem::copy_options::recursive);
    SetNSBundleForPrincipalBundle(platform::Bundle::bundleWithPath(plugin));
  }
  // Both are reset before tmp is removed, so no later test finds the principal bundle pointing
  // into a deleted folder.
  void TearDown() override {
    SetNSBundleForPrincipalBundle(nullptr);
    platform::LanguagePreferences::setPreferredLanguages({});
  }
  template <class Field>
  std::shared_ptr<Field> inWindow(std::shared_ptr<Field> field) {
    // The end-of-editing tests end the edit through this window's makeFirstResponder, so the field
    // goes into its content view and the window is ordered front.
    window->contentView()->addSubview(field);
    window->orderFront();
    return field;
  }

  TempFolder tmp;
  ScriptedInteraction user;
  std::shared_ptr<platform::ui::Window> window =
      std::make_shared<platform::ui::Window>(platform::ui::Rect(0, 0, 300, 200));
};

}  // namespace

TEST(EntryFieldUnits, FormatsAndDecimalsPerUnit) {
  struct Case {
    std::int32_t unit;
    const char* format;
    const char* cFormat;
    int decimals;
  } cases[] = {{0, "%.0f", "%.0f", 0},   {1, "%.02f", "%.2f", 2}, {2, "%.0f", "%.0f", 0},
               {3, "%.01f", "%.01f", 1}, {4, "%.02f", "%.2f", 2}, {5, "%.03f", "%.03f", 3},
               {6, "%.0f", "%.0f", 0},   {7, "%.0f", "%.0f", 0},  {9, "%.0f", "%.0f", 0},
               {10, "%.0f", "%.0f", 0},  {11, "%.0f", "%.0f", 0}, {-1, "%.0f", "%.0f", 0}};
  // Units 1 and 4 show that the display format and the C format can be spelled differently
  // ("%.02f" against "%.2f") and still give the same two decimals. Every listed unit other than 1,
  // 3, 4 and 5 gets "%.0f" and no decimals, -1 included.
  for (const auto& c : cases) {
    EXPECT_EQ(RVSLTextField::unitFormatFor(c.unit), c.format) << c.unit;
    EXPECT_EQ(RVSLTextField::unitCFormatFor(c.unit), c.cFormat) << c.unit;
    EXPECT_EQ(RVSLTextField::decimalPlacesFor(c.unit), c.decimals) << c.unit;
  }
}

TEST(EntryFieldKeystrokes, NumbersOfTheUnitsFormWithinTheLimits) {
  struct Case {
    std::int32_t unit;
    double min, max;
    const char* text;
    bool plain;   // RVSLTextField accepts
    bool secure;  // RVSLSecureTextField accepts
  } cases[] = {
      {3, 0, 99.9, "12.3", true, true},     {3, 0, 99.9, "12.34", false, false},
      {3, 0, 99.9, "-1", false, false},  // no sign with a minimum of 0 or more
      {3, 0, 99.9, "100", false, true},  // above the maximum: only the plain field refuses
      {3, 0, 99.9, "", true, true},      // an empty text always passes
      {3, 0, 99.9, ".", true, true},        {3, 0, 99.9, "1a", false, false},
      {3, 0, 1000, "1.23", false, false},  // two decimals for a one-decimal unit
      {0, 0, 500, "1.5", false, false},    // integer units take no decimal point
      {0, 0, 500, ".", false, false},       {0, 0, 500, "", true, true},
      {0, 0, 500, "5000", false, false},  // longer than the maximum written
      {1, 0, 100, "99.99", true, true},     {1, 0, 100, "99.999", false, false},
      {5, 0, 1, "0.123", true, true},       {2, -10, 10, "-", true, true},
      {2, -10, 10, "-10", true, true},  // one more character for the sign
      {2, -10, 10, "--1", false, false},    {2, -10, 10, "", true, true},
      {0, -500, 10, "-500", true, true},  // a minimum written longer than the maximum
      {0, -500, 10, "-5000", false, false},
  };
  // Fresh fields are made for each case. With unit 0 and maximum 500, the maximum is written
  // "500", so "5000" is refused on length alone. With unit 3 and maximum 99.9, "100" fits the
  // four-character limit, and only the plain field refuses it, for its value.
  for (const auto& c : cases) {
    auto plain = numericField<RVSLTextField>(c.unit, c.min, c.max);
    auto secure = numericField<RVSLSecureTextField>(c.unit, c.min, c.max);
    EXPECT_EQ(plain->shouldChangeTextTo(c.text), c.plain)
        << c.unit << " [" << c.min << ", " << c.max << "] " << c.text;
    EXPECT_EQ(secure->shouldChangeTextTo(c.text), c.secure)
        << c.unit << " [" << c.min << ", " << c.max << "] " << c.text;
  }
}

TEST(EntryFieldKeystrokes, TypingGoesThroughTheTest) {
  auto field = numericField<RVSLTextField>(3, 0, 99.9);
  EXPECT_EQ(field->maxDigit(), 4);  // "99.9"
  EXPECT_TRUE(field->typeText("12.3"));
  EXPECT_FALSE(field->typeText("12.34"));
  EXPECT_EQ(field->stringValue(), "12.3");  // the refused keystroke left the text alone
  EXPECT_FALSE(field->typeText("-1"));
  EXPECT_EQ(field->stringValue(), "12.3");
  // Deleting back to nothing is always allowed.
  field->currentEditor()->setSelectedRange({4, 0});
  // With the caret at the end of "12.3", the deletions leave "12.", "12", "1" and then "". Each of
  // these passes, since a trailing point and an empty text are both allowed.
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(field->currentEditor()->deleteBackward());
  EXPECT_EQ(field->stringValue(), "");

  auto integers = numericField<RVSLTextField>(0, 0, 500);
  EXPECT_TRUE(integers->typeText("12"));
  // A unit with no decimals refuses the point keystroke outright, just as the table above refuses
  // "." alone.
  EXPECT_FALSE(integers->currentEditor()->insertText("."));
  EXPECT_EQ(integers->stringValue(), "12");
}

TEST(EntryFieldKeystrokes, TextModeTakesAnyKeystroke) {
  for (std::int32_t unit : {7, 8, 9, 10}) {
    RVSLSecureTextField secure;
    secure.setUnit(unit);
    secure.setDigit(3);
    // setDigit(3) does not stop this eleven-character text: typing in units 7 to 10 takes any
    // text. isTextFormat below does apply length and pattern; it refuses "a b" for unit 8, which
    // plain typing here takes.
    EXPECT_TRUE(secure.typeText("日本 語! @@,,")) << unit;
    EXPECT_EQ(secure.stringValue(), "日本 語! @@,,");
    RVSLTextField plain;
    plain.setUnit(unit);
    EXPECT_TRUE(plain.typeText("a b")) << unit;
  }
}

TEST(EntryFieldTextKinds, EachKindHasItsPattern) {
  struct Case {
    std::int32_t unit;
    const char* text;
    bool accepted;
  } cases[] = {
      {7, "user.name@example.com", true},
      {7, "@example.com", false},
      {7, "user name@example.com", false},
      {9, "1-3,5", true},
      {9, ",-0123456789", true},
      {9, "12", true},
      {9, "1a", false},
      {9, "1 - 3", false},
      {8, "Report_2024.pdf", true},
      {8, "a b", false},
      {10, "50%+x", true},
      {10, "日本", false},
      {10, "", true},
      {10, "abcdefghijklmnopqrstuvwxy", false},  // 25 characters
  };
  for (const auto& c : cases) {
    RVSLTextField field;
    field.setUnit(c.unit);
    field.setDigit(24);
    // setDigit(24) is the length limit, so the 25-letter text for unit 10 is refused for length
    // alone, while an empty text passes.
    EXPECT_EQ(field.isTextFormat(c.text), c.accepted) << c.unit << " " << c.text;
  }
}

TEST(EntryFieldSettings, UnitChangesRewriteTheNumber) {
  RVSLTextField field;
  field.setStringValue("12");
  field.setUnit(3);
  EXPECT_EQ(field.stringValue(), "12.0");
  field.setUnit(5);
  EXPECT_EQ(field.stringValue(), "12.000");
  field.setUnit(7);  // a text kind: the text stays
  EXPECT_EQ(field.stringValue(), "12.000");
  RVSLTextField empty;
  empty.setUnit(3);
  EXPECT_EQ(empty.stringValue(), "");

  // The length limit follows the unit in force when the maximum is set.
  RVSLTextField limits;
  limits.setMax(99.9);
  EXPECT_EQ(limits.maxDigit(), 3);  // "%.0f" gives "100"
  // Changing the unit alone leaves maxDigit at 3. It becomes 5 only when setMax runs again under
  // unit 4, which writes 99.9 as "99.90".
  limits.setUnit(4);
  limits.setMax(99.9);
  EXPECT_EQ(limits.maxDigit(), 5);  // "99.90"

  RVSLTextField scrolling;
  // The field stays scrollable whatever setScrollable is given.
  scrolling.setScrollable(false);
  scrolling.setKeyword("Shift");
  EXPECT_TRUE(scrolling.isScrollable());
  EXPECT_EQ(scrolling.keyword(), "Shift");
}

TEST(EntryFieldSettings, NumbersAreClampedAndWrittenInTheUnitFormat) {
  auto field = numericField<RVSLTextField>(3, 0.5, 99.9);
  field->setTextColor(platform::ui::Color::lightGray());
  // Values out of range are clamped and written in the unit's format, and the text colour goes
  // back to black from the grey set just before.
  field->setDoubleValue(150);
  EXPECT_EQ(field->stringValue(), "99.9");
  EXPECT_EQ(field->textColor(), platform::ui::Color::black());
  field->setIntValue(-3);
  EXPECT_EQ(field->stringValue(), "0.5");
  // setStringValue keeps the text as given. The in-range readers parse it as 12.34 and 12, and
  // only validateTextField rewrites it in the unit-3 format.
  field->setStringValue("12.34");
  EXPECT_DOUBLE_EQ(field->doubleValueInRange(), 12.34);
  EXPECT_EQ(field->intValueInRange(), 12);
  field->validateTextField();
  EXPECT_EQ(field->stringValue(), "12.3");

  // The whole range of doubles does not overflow the integer reading.
  auto wide = RVSLTextField::makeForLayout();
  wide->setStringValue("1e300");
  EXPECT_EQ(wide->intValueInRange(), std::numeric_limits<long>::max());
  wide->setStringValue("-1e300");
  EXPECT_EQ(wide->intValueInRange(), std::numeric_limits<long>::min());
}

TEST_F(EntryField, EndOfEditingReportsClampsAndPostsTheKeyword) {
  auto field = inWindow(numericField<RVSLSecureTextField>(3, 0, 99.9));
  field->setKeyword("Shift");
  PostCounter posts("Shift");
  // The secure field takes "100" although it is above 99.9; the value is clamped only when editing
  // ends.
  ASSERT_TRUE(field->typeText("100"));
  ASSERT_TRUE(window->makeFirstResponder(nullptr));

  EXPECT_EQ(field->stringValue(), "99.9");
  EXPECT_EQ(posts.count, 1);
  ASSERT_EQ(user.alerts().size(), 1u);
  EXPECT_EQ(user.alerts()[0].messageText, "");
  // The range is written in the unit's format, so 0 appears as "0.0", and the text sits in the
  // informative text while the message text is empty.
  EXPECT_EQ(user.alerts()[0].informativeText, "Enter a value from 0.0 to 99.9.");
  EXPECT_EQ(user.alerts()[0].buttonTitles, std::vector<std::string>{"OK"});
  EXPECT_FALSE(user.alerts()[0].asSheet);

  // The shipped Japanese table has the message too.
  platform::LanguagePreferences::setPreferredLanguages({"ja"});
  // The message is looked up when errorMsg runs, so switching the preferred language after the
  // edit gives the Japanese text.
  field->errorMsg();
  ASSERT_EQ(user.alerts().size(), 2u);
  EXPECT_EQ(user.alerts()[1].informativeText, "0.0 から 99.9 までの値を入力してください。");
}

TEST_F(EntryField, AnEmptyNumericFieldIsClampedIntoTheRange) {
  auto field = inWindow(numericField<RVSLTextField>(0, 0, 10));
  ASSERT_TRUE(field->typeText("7"));
  // An empty text reads as 0. With a minimum of 0 that is in range, so the field is written as "0"
  // with no alert.
  ASSERT_TRUE(field->currentEditor()->deleteBackward());
  ASSERT_TRUE(window->makeFirstResponder(nullptr));
  EXPECT_EQ(field->stringValue(), "0");
  EXPECT_TRUE(user.alerts().empty());

  // Its number (0) below the minimum is reported as well.
  auto above = inWindow(numericField<RVSLTextField>(0, 1, 10));
  ASSERT_TRUE(above->selectText());
  ASSERT_TRUE(window->makeFirstResponder(nullptr));
  EXPECT_EQ(above->stringValue(), "1");
  ASSERT_EQ(user.alerts().size(), 1u);
  EXPECT_EQ(user.alerts()[0].informativeText, "Enter a value from 1 to 10.");
}

TEST_F(EntryField, TextModePostsOnlyWhenTheAcceptedTextChanges) {
  auto field = inWindow(std::make_shared<RVSLTextField>());
  field->setUnit(10);
  field->setKeyword("JobName");
  PostCounter posts("JobName");

  ASSERT_TRUE(field->typeText("abc"));
  ASSERT_TRUE(field->commitEditing());
  // acceptedText holds the last committed text, and a notification goes out only when a commit
  // changes it. "abc" posts, committing "abc" again does not, and "abd" posts a second time.
  EXPECT_EQ(field->acceptedText(), "abc");
  EXPECT_EQ(posts.count, 1);

  ASSERT_TRUE(field->selectText());
  ASSERT_TRUE(field->commitEditing());
  EXPECT_EQ(posts.count, 1);

  ASSERT_TRUE(field->typeText("abd"));
  ASSERT_TRUE(field->commitEditing());
  EXPECT_EQ(posts.count, 2);

  // Without a keyword there is nothing to post.
  auto anonymous = inWindow(std::make_shared<RVSLTextField>());
  PostCounter empty("");
  ASSERT_TRUE(anonymous->typeText("x"));
  ASSERT_TRUE(anonymous->commitEditing());
  EXPECT_EQ(anonymous->acceptedText(), "x");
  // A field with no keyword posts nothing, not even under the empty name.
  EXPECT_EQ(empty.count, 0);
}

TEST_F(EntryField, WithoutTheMessageBundleNothingIsShown) {
  // With neither the principal bundle nor the copied message bundle, the field still clamps 50 to
  // 10. It shows no alert and writes one line to the log instead.
  SetNSBundleForPrincipalBundle(nullptr);
  std::filesystem::remove_all(tmp / "KZ.plugin/Contents/Resources/RVSLTextField.bundle");
  auto field = inWindow(numericField<RVSLTextField>(0, 0, 10));
  field->setStringValue("50");
  platform::LogCapture log;
  ASSERT_TRUE(field->selectText());
  ASSERT_TRUE(field->commitEditing());
  EXPECT_EQ(field->stringValue(), "10");
  EXPECT_TRUE(user.alerts().empty());
  EXPECT_EQ(log.lines(), std::vector<std::string>{"### ## errorMsg: no bundle jp.tavrin.rvsl.RVSLTextField"});
}

TEST_F(EntryField, AStepperValueIsTakenAndEndsTheEdit) {
  auto field = inWindow(numericField<RVSLTextField>(3, 0, 10));
  field->setKeyword("Shift");
  PostCounter posts("Shift");
  platform::ui::Stepper stepper;
  stepper.setMinValue(0);
  stepper.setMaxValue(10);
  stepper.setDoubleValue(1.5);
  // The stepper's 1.5 is kept for a decimal unit, the field stays in editing and the keyword is
  // posted once. For an integer unit, 2.7 becomes 2, not 3.
  field->takeIntValueFrom(stepper);
  EXPECT_EQ(field->stringValue(), "1.5");  // a decimal unit keeps the step's decimals
  EXPECT_TRUE(field->isEditing());
  EXPECT_EQ(posts.count, 1);

  auto integers = inWindow(numericField<RVSLTextField>(0, 0, 10));
  stepper.setDoubleValue(2.7);
  integers->takeIntValueFrom(stepper);
  EXPECT_EQ(integers->stringValue(), "2");
  EXPECT_TRUE(integers->isEditing());
}

TEST_F(EntryField, LayoutFieldsAnswerValidate) {
  // A field made for a layout is numeric and has unit 2, with the whole double range as its
  // bounds. A layout object given no keys gets the same, as the pin field below shows.
  auto field = inWindow(RVSLTextField::makeForLayout());
  EXPECT_TRUE(field->isNumeric());
  EXPECT_EQ(field->unit(), 2);
  EXPECT_EQ(field->maxDigit(), 4);
  EXPECT_EQ(field->maxValue(), kDoubleMax);
  EXPECT_EQ(field->minValue(), -kDoubleMax);

  PostCounter cancels(kTextFieldValidateCancelNotification);
  field->setUnit(0);
  field->setMin(1);
  field->setMax(10);
  field->setStringValue("5.0");
  // On kValidateNotification a value in range is only rewritten in the unit's format, "5.0" to
  // "5", and no cancel notification is posted.
  platform::NotificationCenter::defaultCenter().post(kValidateNotification);
  EXPECT_EQ(field->stringValue(), "5");
  EXPECT_EQ(cancels.count, 0);

  field->setStringValue("50");
  // Out of range, the value is clamped to 10, one cancel notification goes out and the range alert
  // is shown.
  platform::NotificationCenter::defaultCenter().post(kValidateNotification);
  EXPECT_EQ(field->stringValue(), "10");
  EXPECT_EQ(cancels.count, 1);
  EXPECT_EQ(user.alerts().size(), 1u);

  // Disabled or text-mode fields, and fields built in code, are left alone.
  field->setStringValue("50");
  field->setEnabled(false);
  platform::NotificationCenter::defaultCenter().post(kValidateNotification);
  field->setEnabled(true);
  field->setNum(false);
  platform::NotificationCenter::defaultCenter().post(kValidateNotification);
  auto coded = inWindow(numericField<RVSLTextField>(0, 1, 10));
  coded->setStringValue("50");
  // None of these react: the disabled field, the same field switched to text mode, and a numeric
  // field built in code. The cancel count stays at 1.
  platform::NotificationCenter::defaultCenter().post(kValidateNotification);
  EXPECT_EQ(field->stringValue(), "50");
  EXPECT_EQ(coded->stringValue(), "50");
  EXPECT_EQ(cancels.count, 1);

  // A field that goes stops listening.
  const auto observations = platform::NotificationCenter::defaultCenter().observationCount();
  field->removeFromSuperview();
  field.reset();
  // Removing the field from its view and dropping the test's reference takes away its single
  // observation.
  EXPECT_EQ(platform::NotificationCenter::defaultCenter().observationCount(), observations - 1);
}

TEST(EntryFieldLayout, LayoutsNameBothFieldsAndSetThem) {
  auto object = [](Dictionary d) { return Value(std::move(d)); };
  const Value contents(
      Dictionary{{"objects", Value(platform::Array{
                                 object({{"class", Value("RVSLTextField")},
                                         {"id", Value("shift")},
                                         {"unit", Value(3)},
                                         {"max", Value(99.9)},
                                         {"min", Value(0)},
                                         {"keyword", Value("Shift")},
                                         {"stringValue", Value("12")}}),
                                 object({{"class", Value("RVSLSecureTextField")}, {"id", Value("pin")}}),
                             })}});
  // The shift field's unit, bounds, keyword and text come from its keys, and maxDigit 4 is 99.9
  // written in unit 3.
  platform::ui::Layout layout = platform::ui::loadLayout(contents, nullptr, "Fields.layout");
  auto shift = layout.object<RVSLTextField>("shift");
  ASSERT_TRUE(shift);
  EXPECT_EQ(shift->unit(), 3);
  EXPECT_EQ(shift->maxDigit(), 4);
  EXPECT_EQ(shift->minValue(), 0);
  EXPECT_EQ(shift->keyword(), "Shift");
  EXPECT_TRUE(shift->isNumeric());
  auto pin = layout.object<RVSLSecureTextField>("pin");
  ASSERT_TRUE(pin);
  // A field given no keys gets the same defaults as makeForLayout.
  EXPECT_EQ(pin->unit(), 2);
  EXPECT_EQ(pin->maxValue(), kDoubleMax);

  // A value of the wrong type, or a key no field knows.
  for (const auto& [key, value] : {std::pair{"unit", Value("three")}, std::pair{"digits", Value(3)}}) {
    const Value bad(Dictionary{
        {"objects", Value(platform::Array{object({{"class", Value("RVSLTextField")}, {key, value}})})}});
    // Loading throws platform::Exception both for a key with a value of the wrong type (a string
    // for "unit") and for a key no field knows ("digits").
    EXPECT_THROW(platform::ui::loadLayout(bad, nullptr, "Bad.layout"), platform::Exception) << key;
  }
}
