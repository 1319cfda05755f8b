/*
 * Checks the escape rules that attachEscapeRule puts on a StringEscapeConverter. The yen sign and
 * the backslash both escape to two backslashes, and quotes and line breaks get backslash escapes.
 * The language decides which of the first two rules comes first, and so what two backslashes read
 * back as; it comes from the preferences, or from a registered source when no preferences are
 * given.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "favorites/AppPreference.h"
#include "platform/LanguagePreferences.h"
#include "util/FormatterFunctions.h"
#include "util/StringEscapeConverter.h"

using namespace ComTavRinKZ2M4_Plugin;

namespace {

const std::string kYen = "\u00A5";

// The usual rules as a user preferring the language sees them.
StringEscapeConverter rulesFor(const char* language) {
  // The language is set before AppPreference is built and cleared once the rules are attached, so
  // later tests start with no preferred language.
  platform::LanguagePreferences::setPreferredLanguages({language});
  AppPreference preference;
  StringEscapeConverter converter;
  attachEscapeRule(converter, preference);
  platform::LanguagePreferences::setPreferredLanguages({});
  return converter;
}

}  // namespace

TEST(EscapeRule, YenSignAndBackslashBothEscapeToTwoBackslashes) {
  for (const char* language : {"ja", "en"}) {
    SCOPED_TRACE(language);
    const StringEscapeConverter c = rulesFor(language);
    EXPECT_EQ(c.escape(kYen + "100\\a"), "\\\\100\\\\a");
    // The line separator U+2028 escapes to the same backslash-n as a newline, and backslash-n
    // unescapes to the newline.
    EXPECT_EQ(c.escape("say \"hi\"\nbye\u2028end"), "say \\\"hi\\\"\\nbye\\nend");
    EXPECT_EQ(c.unEscape("say \\\"hi\\\"\\nbye"), "say \"hi\"\nbye");
  }
}

TEST(EscapeRule, TwoBackslashesReadBackAsTheYenSignOnlyForJapanese) {
  const std::string escaped = rulesFor("ja").escape(kYen + "\\");
  ASSERT_EQ(escaped, "\\\\\\\\");
  EXPECT_EQ(rulesFor("ja").unEscape(escaped), kYen + kYen);
  EXPECT_EQ(rulesFor("en").unEscape(escaped), "\\\\");
  // A backslash not followed by an escape is kept.
  EXPECT_EQ(rulesFor("en").unEscape("a\\b\\"), "a\\b\\");
}

TEST(EscapeRule, RuleOrderFollowsTheLanguage) {
  using Rules = std::vector<std::pair<std::string, std::string>>;
  const Rules tail = {{"\"", "\\\""}, {"\n", "\\n"}, {"\u2028", "\\n"}};
  Rules japanese = {{kYen, "\\\\"}, {"\\", "\\\\"}};
  Rules other = {{"\\", "\\\\"}, {kYen, "\\\\"}};
  japanese.insert(japanese.end(), tail.begin(), tail.end());
  other.insert(other.end(), tail.begin(), tail.end());
  // The pair listed first wins when unescaping: with the yen rule first, two backslashes read back
  // as the yen sign, as the Japanese case above shows.
  EXPECT_EQ(rulesFor("ja").replacePattern(), japanese);
  EXPECT_EQ(rulesFor("en").replacePattern(), other);
}

TEST(EscapeRule, WithoutPreferencesTheRegisteredSourceChoosesTheOrder) {
  auto rulesFromSource = [](std::function<bool()> source) {
    setEscapeRuleLanguageSource(std::move(source));
    StringEscapeConverter converter;
    attachEscapeRule(converter);
    return converter.unEscape("\\\\");
  };
  // The favorites' preferences hand their answer down when the library loads.
  const std::function<bool()> registered = setEscapeRuleLanguageSource(nullptr);
  ASSERT_TRUE(registered);
  EXPECT_EQ(rulesFromSource([] { return true; }), kYen);
  EXPECT_EQ(rulesFromSource([] { return false; }), "\\");
  EXPECT_EQ(rulesFromSource(nullptr), "\\");
  setEscapeRuleLanguageSource(registered);
}
