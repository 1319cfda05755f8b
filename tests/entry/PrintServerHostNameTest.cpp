/*
 * Checks how PrintServerHostName turns a device host into a host name, and how it finds that host
 * for the current printer. Only a "v1." prefix, matched case-sensitively, is removed, and then
 * only the first "+" becomes "%". The second test reads the host from the session printer's device
 * URI. A file URI, an empty or absent URI and a null session each yield no host.
 */
#include <gtest/gtest.h>

#include "entry/PrintServerHostName.h"
#include "platform/print/Printer.h"

using ComTavRinKZ2M4_Plugin::PrintServerHostName;
namespace ps = platform::print;

TEST(PrintServerHostName, LinkLocalLiteralsGetTheirZoneBack) {
  struct Case {
    const char* deviceHost;
    const char* host;
  } cases[] = {{"v1.fe80::1+en0", "fe80::1%en0"},
               {"v1.fe80::1+en0+x", "fe80::1%en0+x"},  // only the first "+"
               {"v1.fe80::1", "fe80::1"},
               {"a+b.example", "a+b.example"},  // without the prefix nothing changes
               {"xv1.a+b", "xv1.a+b"},
               {"V1.a+b", "V1.a+b"},
               {"10.0.0.7", "10.0.0.7"}};
  // The input is streamed into each failure, so a failing row is named by its device host.
  for (const auto& c : cases)
    EXPECT_EQ(PrintServerHostName::fromDeviceHost(c.deviceHost), c.host) << c.deviceHost;
}

TEST(PrintServerHostName, TakenFromTheCurrentPrintersDeviceUri) {
  struct Case {
    const char* uri;  // none: the session has no printer
    std::optional<std::string> host;
  } cases[] = {{"lpd://v1.fe80::1+en0/KZPress", "fe80::1%en0"},
               {"socket://10.0.0.7:9100", "10.0.0.7"},
               {"file:///dev/null", std::nullopt},
               {"", std::nullopt},
               {nullptr, std::nullopt}};
  for (const auto& c : cases) {
    // A null URI builds a session with no printer at all, which is a different case from a printer
    // whose URI is the empty string.
    auto session = c.uri ? std::make_shared<ps::PrintSession>(std::make_shared<ps::Printer>("KZPress", c.uri))
                         : std::make_shared<ps::PrintSession>();
    EXPECT_EQ(PrintServerHostName::ofCurrentPrinter(session.get()), c.host) << (c.uri ? c.uri : "no printer");
  }
  EXPECT_EQ(PrintServerHostName::ofCurrentPrinter(nullptr), std::nullopt);
}
