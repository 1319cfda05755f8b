/*
 * Checks the text validation formatters two ways: directly through isValid and _isValidPageRange
 * on tables of texts, and through a TextField in a Window, where committing an edit consults the
 * formatter attached by setValidationFormatter or attachTo. ScriptedInteraction records the alerts
 * the user would see, so the field tests count them and read their message and whether they came
 * as a sheet. The test that switches the default narrow encoding sets it back to std::nullopt
 * before it ends, so later tests run with the default.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/TextEncoding.h"
#include "platform/ui/ScriptedInteraction.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "util/MailAddressFormatter.h"
#include "util/PageRangeFormatter.h"

using namespace ComTavRinKZ2M4_Plugin;
using platform::CharacterSet;
using platform::ui::ScriptedInteraction;
using platform::ui::TextField;
using platform::ui::Window;

namespace {

// Allows every character from the space to the last Unicode code point, so the cases below pass or
// fail on syntax and length; tab and newline lie below this range, yet page-range cases containing
// them are still expected to pass.
const CharacterSet kAnyText = CharacterSet::characterSetWithRange(0x20, 0x10FFFF);

}  // namespace

TEST(PageRangeFormatter, AcceptsPagesRangesAndOpenEnds) {
  // Minimum length 0 and at most 255 bytes. The table shows the rules: blank text passes, open
  // ends like 3- and -5 pass, empty items between commas are skipped but at least one page is
  // needed, page 0 and descending ranges fail, and 2147483647 is the largest number accepted.
  PageRangeFormatter formatter(0, 255, kAnyText, "Invalid page range");
  struct Case {
    const char* text;
    bool valid;
  } cases[] = {
      {"1-3,5", true},
      {"2, 4", true},
      {"", true},
      {" \t ", true},
      {"7", true},
      {"3-", true},
      {"-5", true},
      {"1\n4-6", true},
      {",,2,,", true},
      {"2147483647", true},
      {"-", false},
      {"0", false},
      {"5-3", false},
      {"3x", false},
      {"1,-", false},
      {"0-4", false},
      {"-0", false},
      {"1--2", false},
      {"1-2-3", false},
      {"+1", false},
      {",,", false},
      {"2147483648", false},
      {"99999999999999999999", false},
      {"１", false},  // a full-width digit is no digit
  };
  for (const auto& c : cases) EXPECT_EQ(formatter.isValid(c.text), c.valid) << '"' << c.text << '"';
}

TEST(PageRangeFormatter, OneRangeMustReachTheAllowedPages) {
  // Pages 10 to 20: a range starting below reaches in when it runs into them.
  EXPECT_TRUE(PageRangeFormatter::_isValidPageRange("5-12", 10, 20));
  EXPECT_TRUE(PageRangeFormatter::_isValidPageRange("-12", 10, 20));
  EXPECT_TRUE(PageRangeFormatter::_isValidPageRange("1,15", 10, 20));
  // 5-9 ends below page 10 and 21-30 starts above 20, so neither touches the allowed pages, while
  // one item inside them is enough for 1,15.
  EXPECT_FALSE(PageRangeFormatter::_isValidPageRange("5-9", 10, 20));
  EXPECT_TRUE(PageRangeFormatter::_isValidPageRange("5-25", 10, 20));
  EXPECT_FALSE(PageRangeFormatter::_isValidPageRange("21-30", 10, 20));
  // A text the narrow encoding cannot hold is invalid whatever it says.
  platform::setDefaultNarrowEncoding(platform::TextEncoding::ASCII);
  EXPECT_FALSE(
      PageRangeFormatter::_isValidPageRange("1,\u3000"
                                            "2",
                                            1, 20));
  platform::setDefaultNarrowEncoding(platform::TextEncoding::ShiftJIS);
  EXPECT_TRUE(
      PageRangeFormatter::_isValidPageRange("1,\u3000"
                                            "2",
                                            1, 20));
  platform::setDefaultNarrowEncoding(std::nullopt);
}

TEST(MailAddressFormatter, NeedsOneAddressInAtMost128Bytes) {
  MailAddressFormatter formatter(0, 255, kAnyText, "Invalid address");
  // 127 letters and a separator make 128 bytes, the most accepted; one byte more fails.
  const std::string longest = std::string(127, 'a') + ";";
  struct Case {
    std::string text;
    bool valid;
  } cases[] = {
      {"someone", true},
      {"a@example.com; b@example.com,c@example.com", true},
      {" ;, x ,; ", true},
      {"名前@例え.jp", true},
      {longest, true},
      {"", false},
      {" , ; ,,", false},
      {"\t\n ", false},
      {longest + "b", false},  // 129 bytes: not read completely, so refused
      {std::string(60, ' ') + "あ" + std::string(66, ' '), false},  // 129 bytes in UTF-8
  };
  for (const auto& c : cases) EXPECT_EQ(formatter.isValid(c.text), c.valid) << '"' << c.text << '"';
}

namespace {

// Puts a text field in a visible window before each test, since a hidden window lets every commit
// through; user collects the alerts raised meanwhile.
struct ValidationSheet : ::testing::Test {
  std::shared_ptr<Window> window = std::make_shared<Window>(platform::ui::Rect(0, 0, 400, 200));
  std::shared_ptr<TextField> field = std::make_shared<TextField>(platform::ui::Rect(10, 10, 200, 22));
  ScriptedInteraction user;
  void SetUp() override {
    window->contentView()->addSubview(field);
    window->orderFront();
  }
};

}  // namespace

TEST_F(ValidationSheet, InvalidTextKeepsTheFocusAndShowsTheMessage) {
  auto formatter = PageRangeFormatter::setValidationFormatter(field.get(), 255, kAnyText, "Check the pages");
  EXPECT_EQ(field->delegate(), formatter.get());
  EXPECT_EQ(formatter->maxBytes(), 255u);
  field->typeText("5-3");
  EXPECT_FALSE(field->commitEditing());
  EXPECT_TRUE(field->isEditing());
  ASSERT_EQ(user.alerts().size(), 1u);
  EXPECT_TRUE(user.alerts()[0].asSheet);
  EXPECT_EQ(user.alerts()[0].messageText, "Check the pages");

  field->typeText("3-5");
  EXPECT_TRUE(field->commitEditing());
  field->typeText("");
  EXPECT_TRUE(field->commitEditing());
  // Still one alert: the valid and the empty commits raised none.
  EXPECT_EQ(user.alerts().size(), 1u);
}

TEST_F(ValidationSheet, HiddenWindowLetsAnyTextGoAndMissingMessageShowsDashes) {
  auto formatter = MailAddressFormatter::setValidationFormatter(field.get(), 255, kAnyText, std::nullopt);
  field->typeText(",");
  EXPECT_FALSE(field->commitEditing());
  ASSERT_EQ(user.alerts().size(), 1u);
  EXPECT_EQ(user.alerts()[0].messageText, "--");

  // Once the window is hidden the same invalid text commits, raises nothing and stays in the
  // field.
  window->orderOut();
  EXPECT_TRUE(field->commitEditing());
  EXPECT_EQ(user.alerts().size(), 1u);
  EXPECT_EQ(field->stringValue(), ",");

  // The base class accepts every text.
  window->orderFront();
  ValidationFormatter::setValidationFormatter(field.get(), 255, kAnyText, "never shown");
  field->typeText(",");
  EXPECT_TRUE(field->commitEditing());
}

TEST_F(ValidationSheet, MinimumIsCheckedBeforeValidity) {
  auto formatter = std::make_shared<MailAddressFormatter>(4, 255, kAnyText, "Invalid address");
  TextLimitFormatter::attachTo(field.get(), formatter);
  field->typeText("ab");
  EXPECT_FALSE(field->commitEditing());
  ASSERT_EQ(user.alerts().size(), 1u);
  // ab would pass as an address, but it is shorter than the minimum of 4, so the message comes
  // from the minimum check and not from the formatter's own Invalid address.
  EXPECT_EQ(user.alerts()[0].messageText, "Please specify at least 4 characters for --.");
}
