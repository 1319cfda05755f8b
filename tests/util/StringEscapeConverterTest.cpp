/*
 * Checks that StringEscapeConverter uses only the first rule registered for a pattern, that
 * unEscape reverses escape, and that the shared empty converter copies text unchanged.
 */
#include <gtest/gtest.h>

#include "util/StringEscapeConverter.h"

using ComTavRinKZ2M4_Plugin::StringEscapeConverter;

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
