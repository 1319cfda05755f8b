/*
 * Checks how HttpCookie turns Set-Cookie response fields into cookies for one URL, which cookies
 * it refuses, how a Domain of a lone dot is handled, and how mergeCookies combines held and
 * received cookies. Every case goes through cookiesFrom, which fixes the current time so that
 * expiry values can be compared exactly.
 */
#include <gtest/gtest.h>

#include "platform/HttpCookie.h"

using platform::HttpCookie;
using platform::HttpHeaderFields;

namespace {

// The unrelated Content-Type field comes first and each cookie sits under the mixed-case name
// "set-COOKIE", so a cookie only appears if the parser skips other fields and matches the field
// name regardless of case.
std::vector<HttpCookie> cookiesFrom(const std::vector<std::string>& setCookies,
                                    const char* url = "http://kz.example.org:8888",
                                    std::time_t now = 1'700'000'000) {
  HttpHeaderFields fields{{"Content-Type", "text/xml"}};
  for (const auto& value : setCookies) fields.emplace_back("set-COOKIE", value);
  return HttpCookie::cookiesWithResponseHeaderFields(fields, *platform::URL::parse(url), now);
}

}  // namespace

TEST(HttpCookie, ResponseFieldsGiveTheCookiesForTheURL) {
  auto cookies = cookiesFrom({
      "session=ab12; Path=/; HttpOnly", "theme=\"dark\"; Domain=.example.org",
      "other=x; Domain=elsewhere.example",  // not this host's domain
      "tls=1; Secure",                      // never over plain HTTP
      "=nameless", "bad name=1", "noequals", "ctl=a\tb",
      "short=1; Max-Age=60; Expires=Wed, 09 Jun 2021 10:18:14 GMT",  // Max-Age wins
  });
  // Of the nine values, only session, theme and short remain; the others are refused for a foreign
  // domain, for Secure over http, or for a missing, spaced or control-character name or value.
  ASSERT_EQ(cookies.size(), 3u);
  EXPECT_EQ(cookies[0].name, "session");
  EXPECT_EQ(cookies[0].domain, "kz.example.org");
  EXPECT_EQ(cookies[0].expires, std::nullopt);
  EXPECT_EQ(cookies[1].value, "\"dark\"");
  EXPECT_EQ(cookies[1].domain, "example.org");
  // Max-Age=60 is added to now (1'700'000'000 + 60 = 1'700'000'060), and the Expires date in the
  // same value is ignored.
  EXPECT_EQ(cookies[2].expires, 1'700'000'060);
  EXPECT_EQ(HttpCookie::requestHeaderValue(cookies), "session=ab12; theme=\"dark\"; short=1");

  // An address is no domain anything belongs to.
  EXPECT_TRUE(cookiesFrom({"a=1; Domain=0.0.1"}, "http://127.0.0.1:8888").empty());
  // An IP host only accepts a Domain equal to the whole address.
  EXPECT_EQ(cookiesFrom({"a=1; Domain=127.0.0.1"}, "http://127.0.0.1:8888").size(), 1u);
}

TEST(HttpCookie, ADomainOfOnlyADotKeepsTheCookieWithItsHost) {
  struct Case {
    const char* url;
    const char* setCookie;
    const char* domain;  // nullptr: refused
  } cases[] = {
      {"http://example.com./", "dot=1; Domain=.", "example.com."},
      {"http://kz.example.org:8888", "dot=1; Domain=.", "kz.example.org"},
      {"http://kz.example.org:8888", "dot=1; Domain=example.org; Domain=.", "kz.example.org"},
      {"http://kz.example.org:8888", "dot=1; Domain=.; Domain=example.org", "example.org"},
      {"http://example.com./", "dot=1; Domain=..", nullptr},
  };
  // A Domain of "." leaves the cookie on its host, the last Domain attribute decides when there
  // are several, and ".." refuses the cookie.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.url) + " " + c.setCookie);
    auto cookies = cookiesFrom({c.setCookie}, c.url);
    if (!c.domain) {
      EXPECT_TRUE(cookies.empty());
      continue;
    }
    ASSERT_EQ(cookies.size(), 1u);
    EXPECT_EQ(cookies[0].domain, c.domain);
  }
}

TEST(HttpCookie, ReceivedCookiesReplaceTheirNamesakesAndExpiredOnesGo) {
  const std::time_t now = 1'700'000'000;
  auto held = cookiesFrom({"a=1", "b=2", "c=3"});
  auto received =
      cookiesFrom({"b=20", "c=gone; Max-Age=0", "d=4", "a=old; Expires=Wed, 09 Jun 2021 10:18:14 GMT"});
  // b is replaced, d is added, c goes because of Max-Age=0 and a goes because its Expires date is
  // before now, which leaves "b=20; d=4".
  auto merged = HttpCookie::mergeCookies(held, received, now);
  EXPECT_EQ(HttpCookie::requestHeaderValue(merged), "b=20; d=4");
  // A response without cookies keeps the ones held.
  EXPECT_EQ(HttpCookie::mergeCookies(held, {}, now), held);
}
