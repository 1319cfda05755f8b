/*
 * Tests the eight text formatters that cap a field's content by byte count or by character count,
 * optionally restricting characters to a set and escaping the stored value. It also tests the
 * attach functions that choose a class and install it on a field. Each formatter sits on a
 * TextField inside a window and acts as the field's delegate, so typing, pasting and committing
 * through ScriptedInteraction go through the real edit path. An edit that goes past the limit or
 * adds a refused character is rejected with a beep, leaving the text and the selection as they
 * were. Shift_JIS is forced as the narrow encoding, so byte counts are fixed on any machine.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

#include "platform/TextEncoding.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScriptedInteraction.h"
#include "platform/ui/SecureTextField.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "util/FormatterFunctions.h"
#include "util/MaxBytesFormatter.h"
#include "util/MaxBytesFormatterWithCharacterSet.h"
#include "util/MaxBytesFormatterWithEscape.h"
#include "util/MaxBytesFormatterWithEscapeAndCharacterSet.h"
#include "util/MaxLengthFormatter.h"
#include "util/MaxLengthFormatterWithCharacterSet.h"
#include "util/MaxLengthFormatterWithEscape.h"
#include "util/MaxLengthFormatterWithEscapeAndCharacterSet.h"

using namespace ComTavRinKZ2M4_Plugin;
using platform::CharacterSet;
using platform::Value;
using platform::ui::Application;
using platform::ui::ScriptedInteraction;
using platform::ui::TextField;
using platform::ui::TextRange;
using platform::ui::Window;

namespace {

// Concatenates n copies of s; an n of zero or less gives an empty string.
std::string repeated(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// A field in a window, with byte lengths counted in Shift_JIS (two bytes for
// a kana, one for ASCII) whatever the machine's languages are.
struct TextFormatter : ::testing::Test {
  // SetUp adds the field to this window; alerts raised by a field inside a window come as sheets.
  std::shared_ptr<Window> window = std::make_shared<Window>(platform::ui::Rect(0, 0, 400, 200));
  std::shared_ptr<TextField> field = std::make_shared<TextField>(platform::ui::Rect(10, 10, 200, 22));
  ScriptedInteraction user;
  // Taken when the fixture is built, before any test step, so beeps() counts only this test's
  // beeps against the application's running total.
  int beepsBefore = Application::shared().beepCount();

  void SetUp() override {
    platform::setDefaultNarrowEncoding(platform::TextEncoding::ShiftJIS);
    window->contentView()->addSubview(field);
  }
  void TearDown() override { platform::setDefaultNarrowEncoding(std::nullopt); }
  int beeps() const { return Application::shared().beepCount() - beepsBefore; }
};

}  // namespace

TEST_F(TextFormatter, KeystrokePastTheLimitIsRefusedKeepingTextAndSelection) {
  // 13 kana are 26 bytes or 13 characters; the 14th makes 28 bytes or 14.
  struct Case {
    const char* family;
    std::function<void(TextField*)> attach;
  } cases[] = {{"bytes", [](TextField* f) { MaxBytesFormatter::setMaxBytesFormatter(f, 27); }},
               {"length", [](TextField* f) { MaxLengthFormatter::setMaxLengthFormatter(f, 13); }}};
  const std::string thirteen = repeated("あ", 13);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.family);
    // The field is cleared before each attach, since the second family reuses the field the first
    // one left behind.
    field->setStringValue("");
    c.attach(field.get());
    int before = beeps();
    ASSERT_TRUE(field->typeText(thirteen));
    EXPECT_EQ(beeps(), before);
    field->currentEditor()->insertText("い");
    EXPECT_EQ(beeps(), before + 1);
    EXPECT_EQ(field->stringValue(), thirteen);
    // The caret stays after the thirteenth character, where it was before the refused insert.
    EXPECT_EQ(field->currentEditor()->selectedRange(), (TextRange{13, 0}));

    // A paste over a selection made before the first change puts that
    // selection back.
    ASSERT_TRUE(field->commitEditing());
    ASSERT_TRUE(field->selectText());
    field->currentEditor()->setSelectedRange({2, 3});
    // Replacing three kana with four gives 14 characters, or 28 bytes, which is over both limits.
    // The paste is refused with a beep and the selection {2, 3} is restored.
    field->pasteText(repeated("う", 4));
    EXPECT_EQ(beeps(), before + 2);
    EXPECT_EQ(field->stringValue(), thirteen);
    EXPECT_EQ(field->currentEditor()->selectedRange(), (TextRange{2, 3}));
    // Dropping the session lets the next family start from a clean field.
    field->abortEditing();
  }
}

TEST_F(TextFormatter, FamiliesCountBytesOrCharacters) {
  MaxBytesFormatter bytes(0, 100);
  MaxLengthFormatter length(0, 100);
  // Two kana at two bytes each plus one ASCII byte make 5 bytes, or 3 characters.
  EXPECT_EQ(bytes.countOf("あいa"), 5u);
  EXPECT_EQ(length.countOf("あいa"), 3u);
  // Characters that Shift_JIS lacks count as one byte each (their lossy form).
  EXPECT_EQ(bytes.countOf("é€"), 2u);
}

TEST_F(TextFormatter, PastedControlCharacterIsRefusedUnlessEnabled) {
  auto secure = std::make_shared<platform::ui::SecureTextField>(platform::ui::Rect(10, 40, 200, 22));
  window->contentView()->addSubview(secure);
  // The secure field is passed through its TextField base, so the same formatter code handles both
  // kinds of field.
  for (TextField* f : {field.get(), static_cast<TextField*>(secure.get())}) {
    SCOPED_TRACE(f->className());
    auto formatter = MaxLengthFormatter::setMaxLengthFormatter(f, 20);
    f->setStringValue("ab");
    int before = beeps();
    f->selectText();
    f->currentEditor()->setSelectedRange({2, 0});
    // The tab inside the pasted text is a control character, so the whole paste is refused with a
    // beep and the text stays "ab".
    f->pasteText("x\ty");
    EXPECT_EQ(beeps(), before + 1);
    EXPECT_EQ(f->stringValue(), "ab");
    f->pasteText("x\u0085y");  // NEL, a C1 control
    EXPECT_EQ(f->stringValue(), "ab");

    // Once control characters are enabled, the same paste goes through and is inserted at the
    // caret after "ab".
    formatter->setControlCharactersEnabled(true);
    f->pasteText("x\ty");
    EXPECT_EQ(f->stringValue(), "abx\ty");
    // Two beeps in all, one for each refused paste; the accepted paste adds none.
    EXPECT_EQ(beeps(), before + 2);
    ASSERT_TRUE(f->commitEditing());
    // The committed value equals the displayed text, because this class does not escape.
    EXPECT_EQ(f->objectValue(), Value("abx\ty"));
  }
}

TEST_F(TextFormatter, CharacterSetRefusesOtherCharacters) {
  const CharacterSet digits = CharacterSet::characterSetWithCharactersInString("0123456789");
  auto formatter = MaxBytesFormatterWithCharacterSet::setMaxBytesFormatter(field.get(), 4, digits);
  // Any character outside the set makes the check true.
  EXPECT_TRUE(formatter->containNotAllowedCharactor("1a"));
  EXPECT_FALSE(formatter->containNotAllowedCharactor("12"));
  // Control characters are refused even when the set holds them.
  MaxLengthFormatterWithCharacterSet withTab(0, 4,
                                             digits.unionWith(CharacterSet::characterSetWithRange(9, 9)));
  // Even with the tab (code 9) in the set, it is refused until control characters are enabled.
  EXPECT_TRUE(withTab.containNotAllowedCharactor("1\t"));
  withTab.setControlCharactersEnabled(true);
  EXPECT_FALSE(withTab.containNotAllowedCharactor("1\t"));

  // Typed one character at a time: x is not a digit, and 5 would make five bytes against a limit
  // of 4, leaving 1234.
  field->typeText("1x2345");
  EXPECT_EQ(field->stringValue(), "1234");
  EXPECT_EQ(beeps(), 2);  // the letter and the fifth digit
}

TEST_F(TextFormatter, TooLongTextFromOutsideCanBeCutDownButNotLengthened) {
  // Setting the string value directly bypasses the edit checks, so the field holds six characters
  // against a limit of three.
  MaxLengthFormatter::setMaxLengthFormatter(field.get(), 3);
  field->setStringValue("abcdef");
  field->selectText();
  field->currentEditor()->setSelectedRange({6, 0});
  // A deletion that shortens an over-long text is allowed without a beep, even though the result
  // is still over the limit.
  EXPECT_TRUE(field->currentEditor()->deleteBackward());
  EXPECT_EQ(field->stringValue(), "abcde");
  EXPECT_EQ(beeps(), 0);
  // Lengthening the text is refused, which gives the first beep.
  field->currentEditor()->insertText("x");
  EXPECT_EQ(field->stringValue(), "abcde");
  // Shorter, but with a tab that was not there: refused.
  field->currentEditor()->selectAll();
  field->currentEditor()->insertText("a\tb");
  EXPECT_EQ(field->stringValue(), "abcde");
  EXPECT_EQ(beeps(), 2);
  field->currentEditor()->selectAll();
  // Replacing everything with text inside the limit is accepted.
  field->currentEditor()->insertText("xyz");
  EXPECT_EQ(field->stringValue(), "xyz");
}

TEST_F(TextFormatter, ShortTextMayNotEndEditingAndSaysWhy) {
  // The field needs at least 3 characters and allows at most 10.
  MaxLengthFormatter::setLengthFormatter(field.get(), 3, 10);
  field->setRepresentedObject(Value(platform::Dictionary{{"title", Value("Favorite name")}}));
  field->typeText("ab");
  // The commit fails and the field stays in editing. One alert appears as a sheet, because the
  // field has a window, and it names the field by the title in its represented object.
  EXPECT_FALSE(field->commitEditing());
  EXPECT_TRUE(field->isEditing());
  ASSERT_EQ(user.alerts().size(), 1u);
  EXPECT_TRUE(user.alerts()[0].asSheet);
  EXPECT_EQ(user.alerts()[0].messageText, "Please specify at least 3 characters for Favorite name.");

  // Without a title the field is named "--"; without a window the alert runs modally.
  field->setRepresentedObject(Value());
  EXPECT_FALSE(field->commitEditing());
  ASSERT_EQ(user.alerts().size(), 2u);
  EXPECT_EQ(user.alerts()[1].messageText, "Please specify at least 3 characters for --.");
  TextField loose;
  // This field has no window, and its minimum is 2 bytes.
  MaxBytesFormatter::setLengthFormatter(&loose, 2, 10);
  loose.typeText("あ");  // two bytes: long enough
  // One kana is two bytes, so it meets the minimum; one ASCII letter is a single byte, so it does
  // not.
  EXPECT_TRUE(loose.commitEditing());
  loose.typeText("a");
  EXPECT_FALSE(loose.commitEditing());
  ASSERT_EQ(user.alerts().size(), 3u);
  EXPECT_FALSE(user.alerts()[2].asSheet);

  // Empty and long enough texts end editing.
  field->typeText("");
  EXPECT_TRUE(field->commitEditing());
  field->typeText("abc");
  EXPECT_TRUE(field->commitEditing());
  // The two accepted commits add no alerts.
  EXPECT_EQ(user.alerts().size(), 3u);
}

TEST_F(TextFormatter, ValueIsEscapedWhileTheFieldShowsItPlain) {
  // The %d in the format is filled with the limit, 255, and the result serves as both placeholder
  // and tool tip.
  auto formatter = attachMaxLengthFormatterWithEscape(field.get(), 255, "Up to %d characters");
  ASSERT_NE(formatter, nullptr);
  EXPECT_EQ(field->placeholderString(), "Up to 255 characters");
  EXPECT_EQ(field->toolTip(), "Up to 255 characters");
  // The field owns the formatter through a shared pointer, while its delegate is a plain pointer
  // to the same object.
  EXPECT_EQ(field->formatter(), formatter);
  EXPECT_EQ(field->delegate(), formatter.get());

  field->typeText("say \"hi\"");
  ASSERT_TRUE(field->commitEditing());
  // Committing escapes the quotes in the stored value, and setting an escaped value shows it
  // unescaped in the field.
  EXPECT_EQ(field->objectValue(), Value("say \\\"hi\\\""));
  field->setObjectValue(Value("one\\ntwo"));
  EXPECT_EQ(field->stringValue(), "one\ntwo");

  // The value pointer is required.
  std::string error;
  // With a null value pointer, getObjectValue fails and writes an error that names the family
  // class.
  EXPECT_FALSE(formatter->getObjectValue(nullptr, "x", &error));
  EXPECT_EQ(error, "NULL Object pointer to MaxLengthFormatter");
  EXPECT_FALSE(MaxBytesFormatter(0, 1).getObjectValue(nullptr, "x", &error));
  EXPECT_EQ(error, "NULL Object pointer to MaxBytesFormatter");
  // A value that is not a string has no string form.
  EXPECT_EQ(formatter->stringForObjectValue(Value(3)), std::nullopt);
}

TEST_F(TextFormatter, AttachFunctionsChooseTheClassAndNeedAField) {
  const CharacterSet digits = CharacterSet::characterSetWithCharactersInString("0123456789");
  // A null field gives a null formatter, whatever the other arguments are.
  EXPECT_EQ(attachMaxBytesFormatter(nullptr, 27, "%d"), nullptr);
  EXPECT_EQ(attachMaxLengthFormatterWithEscape(nullptr, 27, "%d", digits), nullptr);

  // A nullopt format leaves no placeholder and no tool tip, and the minimum defaults to 0.
  auto bytes = attachMaxBytesFormatter(field.get(), 27, std::nullopt);
  EXPECT_EQ(typeid(*bytes), typeid(MaxBytesFormatter));
  EXPECT_EQ(bytes->minBytes(), 0u);
  EXPECT_EQ(bytes->maxBytes(), 27u);
  EXPECT_EQ(field->placeholderString(), "");
  EXPECT_FALSE(field->hasToolTip());
  // Passing a character set picks the WithCharacterSet class. Each attach call replaces the
  // field's previous formatter.
  auto bytesSet = attachMaxBytesFormatter(field.get(), 27, "%d", digits);
  EXPECT_EQ(typeid(*bytesSet), typeid(MaxBytesFormatterWithCharacterSet));
  auto bytesEscape = attachMaxBytesFormatterWithEscape(field.get(), 8, "%d", digits);
  EXPECT_EQ(typeid(*bytesEscape), typeid(MaxBytesFormatterWithEscapeAndCharacterSet));
  // The escaping class comes with a non-empty replace pattern already in its converter.
  EXPECT_FALSE(bytesEscape->escapeConverter().replacePattern().empty());
  auto length = attachMaxLengthFormatter(field.get(), 5, "%d", digits);
  EXPECT_EQ(typeid(*length), typeid(MaxLengthFormatterWithCharacterSet));
  EXPECT_EQ(length->maxLength(), 5u);
  auto lengthEscape = attachMaxLengthFormatterWithEscape(field.get(), 5, "%d");
  EXPECT_EQ(typeid(*lengthEscape), typeid(MaxLengthFormatterWithEscape));
  // A bare "%d" format yields just the number as the tool tip.
  EXPECT_EQ(field->toolTip(), "5");
}

TEST_F(TextFormatter, EachClassHasTheShapeItsNameSays) {
  const CharacterSet digits = CharacterSet::characterSetWithCharactersInString("0123456789");
  // What a factory of the class made, and its limits read through the
  // family's own accessors.
  struct Made {
    // Held through the common base class, so one loop can check all eight classes.
    std::shared_ptr<TextLimitFormatter> formatter;
    std::uint32_t minimum, maximum;
  };
  auto made = [](const auto& formatter, auto minimum, auto maximum) {
    // minimum and maximum are member-function pointers, because the byte family and the length
    // family name their limit accessors differently.
    return Made{formatter, ((*formatter).*minimum)(), ((*formatter).*maximum)()};
  };
  // The escaping classes get one rule, so that escaping shows in the value.
  auto escaping = [](auto formatter) {
    formatter->replace("\"", "\\\"");
    // The formatter is returned so the call can wrap a factory inline.
    return formatter;
  };
  using Bytes = MaxBytesFormatter;
  using Length = MaxLengthFormatter;
  TextField* f = field.get();
  struct Case {
    const std::type_info& type;
    std::function<Made()> make;
    std::uint32_t minimum;
    bool countsBytes, escapes, hasCharacterSet;
  } cases[] = {
      {typeid(MaxBytesFormatter),
       [&] { return made(Bytes::setLengthFormatter(f, 1, 6), &Bytes::minBytes, &Bytes::maxBytes); }, 1, true,
       false, false},
      {typeid(MaxBytesFormatterWithCharacterSet),
       [&] {
         return made(MaxBytesFormatterWithCharacterSet::setMaxBytesFormatter(f, 1, 6, digits),
                     &Bytes::minBytes, &Bytes::maxBytes);
       },
       1, true, false, true},
      {typeid(MaxBytesFormatterWithEscape),
       [&] {
         return made(escaping(MaxBytesFormatterWithEscape::setLengthFormatter(f, 1, 6)), &Bytes::minBytes,
                     &Bytes::maxBytes);
       },
       1, true, true, false},
      {typeid(MaxBytesFormatterWithEscapeAndCharacterSet),
       [&] {
         // Factories that take no minimum argument leave it at 0, which this case and the other
         // single-limit cases expect.
         return made(escaping(MaxBytesFormatterWithEscapeAndCharacterSet::setMaxBytesFormatter(f, 6, digits)),
                     &Bytes::minBytes, &Bytes::maxBytes);
       },
       0, true, true, true},
      {typeid(MaxLengthFormatter),
       [&] { return made(Length::setLengthFormatter(f, 1, 6), &Length::minLength, &Length::maxLength); }, 1,
       false, false, false},
      {typeid(MaxLengthFormatterWithCharacterSet),
       [&] {
         return made(MaxLengthFormatterWithCharacterSet::setMaxLengthFormatter(f, 1, 6, digits),
                     &Length::minLength, &Length::maxLength);
       },
       1, false, false, true},
      {typeid(MaxLengthFormatterWithEscape),
       [&] {
         return made(escaping(MaxLengthFormatterWithEscape::setMaxLengthFormatter(f, 6)), &Length::minLength,
                     &Length::maxLength);
       },
       0, false, true, false},
      {typeid(MaxLengthFormatterWithEscapeAndCharacterSet),
       [&] {
         return made(
             escaping(MaxLengthFormatterWithEscapeAndCharacterSet::setMaxLengthFormatter(f, 6, digits)),
             &Length::minLength, &Length::maxLength);
       },
       0, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type.name());
    // Every factory installs its formatter on the same field, replacing the one made by the
    // previous case.
    Made m = c.make();
    ASSERT_NE(m.formatter, nullptr);
    EXPECT_EQ(typeid(*m.formatter), c.type);
    EXPECT_EQ(field->formatter(), m.formatter);
    EXPECT_EQ(m.minimum, c.minimum);
    EXPECT_EQ(m.maximum, 6u);
    // あい is four bytes, or two characters.
    EXPECT_EQ(m.formatter->countOf("あい"), c.countsBytes ? 4u : 2u);
    // Only the classes with a character set refuse the letter, and digits pass everywhere.
    EXPECT_EQ(m.formatter->containNotAllowedCharactor("1a"), c.hasCharacterSet);
    EXPECT_FALSE(m.formatter->containNotAllowedCharactor("12"));
    Value value;
    ASSERT_TRUE(m.formatter->getObjectValue(&value, "\"1\"", nullptr));
    // The escaping classes store the quotes escaped; the others store the text as typed.
    EXPECT_EQ(value, Value(c.escapes ? "\\\"1\\\"" : "\"1\""));
    std::string error;
    EXPECT_FALSE(m.formatter->getObjectValue(nullptr, "1", &error));
    // The error names the family base class, not the subclass that was made.
    EXPECT_EQ(error, c.countsBytes ? "NULL Object pointer to MaxBytesFormatter"
                                   : "NULL Object pointer to MaxLengthFormatter");
  }
}

TEST_F(TextFormatter, ReplacingTheFormatterReleasesItsDelegateRole) {
  // Only a weak reference is kept here, so the field holds the only owning one.
  std::weak_ptr<MaxBytesFormatter> old = MaxBytesFormatter::setMaxBytesFormatter(field.get(), 3);
  EXPECT_EQ(field->delegate(), old.lock().get());
  field->setFormatter(nullptr);
  // Clearing the formatter frees it, and the delegate is reset with it, so the field keeps no
  // pointer to the freed object.
  EXPECT_TRUE(old.expired());
  EXPECT_EQ(field->delegate(), nullptr);
  // With neither a formatter nor a delegate, six characters go in past the former limit of 3.
  EXPECT_TRUE(field->typeText("abcdef"));  // no formatter, no delegate: anything goes
  EXPECT_EQ(field->stringValue(), "abcdef");
}
