#include <gtest/gtest.h>

#include "util/StringEscapeConverter.h"

using ComTavRinKZ2M4_Plugin::StringEscapeConverter;

namespace {
StringEscapeConverter customValueRules() {
  StringEscapeConverter c;
  c.replace("%", "%x25");
  c.replace("'", "%x27");
  c.replace(",", "%x2C");
  return c;
}
}  // namespace

TEST(StringEscapeConverter, OneScanEachWayReadsBackExactly) {
  auto c = customValueRules();
  struct Case {
    const char* plain;
    const char* escaped;
  } cases[] = {{"50%,'a'", "50%x25%x2C%x27a%x27"}, {"%x27", "%x25x27"}, {"", ""}, {"plain", "plain"},
               {"日本,語", "日本%x2C語"},          {"%%", "%x25%x25"}};
  for (const auto& k : cases) {
    EXPECT_EQ(c.escape(k.plain), k.escaped);
    EXPECT_EQ(c.unEscape(k.escaped), k.plain);
  }
}

TEST(StringEscapeConverter, FirstRuleWinsAndEmptyConverterCopies) {
  StringEscapeConverter c;
  c.replace("\\", "\\\\");
  c.replace("\"", "\\\"");
  c.replace("\\", "\\\\");  // never reached
  c.replace("\n", "\\n");
  EXPECT_EQ(c.escape("a\\b\"c\nd"), "a\\\\b\\\"c\\nd");
  EXPECT_EQ(c.unEscape("a\\\\b\\\"c\\nd"), "a\\b\"c\nd");
  EXPECT_EQ(StringEscapeConverter::emptyConverter().escape("a%b"), "a%b");
}
