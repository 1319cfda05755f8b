#include <gtest/gtest.h>

#include "platform/URL.h"

using namespace platform;

namespace {

TEST(URL, SplitsDeviceURIs) {
  struct Case {
    const char* text;
    const char* scheme;
    const char* host;  // decoded, as CFURLCopyHostName gives it
    std::optional<int> port;
    const char* path;
  } cases[] = {
      // A bare link-local address with its zone after "+": all of it is host.
      {"lpd://v1.fe80::1+en0/queue", "lpd", "v1.fe80::1+en0", std::nullopt, "/queue"},
      {"lpd://fe80::1:631/q", "lpd", "fe80::1:631", std::nullopt, "/q"},
      {"ipp://[fe80::1%25en0]:631/printers/kz", "ipp", "fe80::1%en0", 631, "/printers/kz"},
      {"ipp://[::1]/", "ipp", "::1", std::nullopt, "/"},
      {"socket://host:631", "socket", "host", 631, ""},
      {"dnssd://host", "dnssd", "host", std::nullopt, ""},
      {"ipp://host:/x", "ipp", "host", std::nullopt, "/x"},
      {"lpd://user:secret@host:515/queue?opt=1#frag", "lpd", "host", 515, "/queue"},
      {"file:///var/spool", "file", "", std::nullopt, "/var/spool"},
      {"usb:/dev/usb/lp0", "usb", "", std::nullopt, "/dev/usb/lp0"},
  };
  for (const auto& c : cases) {
    std::string error;
    auto url = URL::parse(c.text, &error);
    ASSERT_TRUE(url) << c.text << ": " << error;
    EXPECT_EQ(url->scheme(), c.scheme) << c.text;
    EXPECT_EQ(url->host(), c.host) << c.text;
    EXPECT_EQ(url->port(), c.port) << c.text;
    EXPECT_EQ(url->path(), c.path) << c.text;
    EXPECT_EQ(url->string(), c.text);
    if (*c.host)
      EXPECT_EQ(CFURLCopyHostName(&*url), c.host) << c.text;
    else
      EXPECT_EQ(CFURLCopyHostName(&*url), std::nullopt) << c.text;
  }
}

TEST(URL, KeepsUserInformationQueryAndFragment) {
  auto url = URL::parse("lpd://user:p%40ss@host:515/queue?opt=1#frag");
  ASSERT_TRUE(url);
  EXPECT_EQ(url->userInfo(), "user:p%40ss");
  EXPECT_EQ(url->query(), "opt=1");
  EXPECT_EQ(url->fragment(), "frag");
  EXPECT_EQ(URL::parse("lpd://host/q")->userInfo(), std::nullopt);
  EXPECT_EQ(URL::parse("ipp://[fe80::1%25en0]:631/")->encodedHost(), "fe80::1%25en0");
}

TEST(URL, RefusesWhatIsNoAbsoluteURL) {
  const char* bad[] = {
      "",
      "host",
      "/path/only",
      "1ab://host",
      "lpd://ho st/q",
      "ipp://[fe80::1/q",
      "ipp://[::1]x/q",
      "ipp://host:6x1/q",
      "ipp://host:65536/q",
      "ipp://ho]st/q",
  };
  for (const char* text : bad) {
    std::string error;
    EXPECT_FALSE(URL::parse(text, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
  EXPECT_EQ(CFURLCopyHostName(nullptr), std::nullopt);
}

}  // namespace
