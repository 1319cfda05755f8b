/*
 * Checks TicketHead's line encoding and the head it writes in front of a document. escape
 * percent-encodes, with upper-case hex, every byte a head line cannot hold. unescape reverses that
 * and refuses any text escape would not produce. Option strings from the server yield only the
 * prefixed entries, and a written head reads back whole and reports where it ends.
 */
#include <gtest/gtest.h>

#include <string>

#include "product/filter/TicketHead.h"

using kzfilter::TicketHead;

TEST(TicketHead, EscapesEveryByteALineCannotHoldAndReadsItBack) {
  struct Case {
    std::string bytes;
    std::string escaped;
  } cases[] = {
      {"ops@example.com", "ops@example.com"},
      {"", ""},
      {"50% \"a\" b\\c=d", "50%25%20%22a%22%20b%5Cc%3Dd"},
      {"line\r\nbreak\t", "line%0D%0Abreak%09"},
      {std::string("nul\0byte", 8), "nul%00byte"},
      {"\xc3\xa9\x7f\xff", "%C3%A9%7F%FF"},
      {"%x2C already escaped", "%25x2C%20already%20escaped"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TicketHead::escape(c.bytes), c.escaped);
    EXPECT_EQ(TicketHead::unescape(c.escaped), c.bytes) << c.escaped;
  }
  std::string everyByte;
  // Every one of the 256 byte values, NUL and high bytes included, must survive one round trip.
  for (int b = 0; b < 256; ++b) everyByte += static_cast<char>(b);
  EXPECT_EQ(TicketHead::unescape(TicketHead::escape(everyByte)), everyByte);
}

TEST(TicketHead, RefusesTextEscapeCannotHaveWritten) {
  // Each text is refused: a cut-off or non-hex escape, lower-case hex, a raw space, quote or
  // equals sign, and an escape of a byte that escape would have written plainly.
  for (const char* text : {"%", "%4", "%G0", "%2a", "a b", "a\"b", "a=b", "%41"})
    EXPECT_FALSE(TicketHead::unescape(text)) << text;
}

TEST(TicketHead, TakesTheTicketEntriesFromTheJobsOptions) {
  const std::string prefix(TicketHead::kEntryPrefix);
  // As cupsd writes them: backslashes before blanks, quotes and backslashes.
  const std::string options = "Collate ColorModel=Gray " + prefix + "JobName=Q4\\ \\\"x\\\"\\\\y " + prefix +
                              "Empty= " + prefix + "Flag " + "job-uuid=urn:uuid:1 " + prefix + "=orphan";
  // Options without the prefix, and the prefix with no name after it, are dropped. A bare prefixed
  // flag still yields an entry, and cupsd's backslashes are removed from values. The entries here
  // come back in key order, not input order.
  const auto entries = TicketHead::entriesFromOptions(options.c_str());
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0], (TicketHead::Entry{prefix + "Empty", ""}));
  EXPECT_EQ(entries[1].first, prefix + "Flag");
  EXPECT_EQ(entries[2], (TicketHead::Entry{prefix + "JobName", "Q4 \"x\"\\y"}));
  // A null options pointer gives no entries.
  EXPECT_TRUE(TicketHead::entriesFromOptions(nullptr).empty());
}

TEST(TicketHead, AHeadReadsBackAndEndsWhereTheDocumentBegins) {
  TicketHead::Content content;
  content.choices = {{"ColorModel", "Gray"}, {"PageSize", "A4"}};
  content.entries = {{"jp.co.tavrin.print.PrintSettingsTicket.Memo", "two\r\nlines = %x25"},
                     {"jp.co.tavrin.print.PrintSettingsTicket.Empty", ""}};
  const std::string head = TicketHead::write(content, "PDF");
  EXPECT_TRUE(
      head.starts_with("\x1b%-12345X@PJL\r\n@PJL COMMENT KZTICKET BEGIN\r\n"
                       "@PJL COMMENT KZCHOICE ColorModel=Gray\r\n"));
  EXPECT_TRUE(head.ends_with("@PJL COMMENT KZTICKET END\r\n@PJL ENTER LANGUAGE=PDF\r\n"));
  // The document contains a line resembling a head comment, so the length check below shows that
  // read stops at the head's own end.
  const std::string document = "%PDF-1.4\r\n@PJL COMMENT KZTICKET not the head\r\n";
  std::size_t length = 0;
  auto read = TicketHead::read(head + document, &length);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->choices, content.choices);
  EXPECT_EQ(read->entries, content.entries);
  EXPECT_EQ(length, head.size());

  // Anything but a whole head is not one.
  for (std::size_t cut : {std::size_t(0), std::size_t(5), head.size() / 2, head.size() - 1})
    EXPECT_FALSE(TicketHead::read(head.substr(0, cut))) << cut;
  // Text with no head at all is refused.
  EXPECT_FALSE(TicketHead::read("%PDF-1.4\n"));
}
