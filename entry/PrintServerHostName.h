#pragma once
// The print server's host, taken from the current printer's device URI.

#include <optional>
#include <string>

#include "platform/print/PrintSession.h"

namespace ComTavRinKZ2M4_Plugin {

class PrintServerHostName {
 public:
  // Device URIs write a link-local IPv6 literal with its zone as
  // "v1.<address>+<zone>"; this gives the usual "<address>%<zone>". Any other
  // host is kept as it is.
  static std::string fromDeviceHost(std::string deviceHost);
  // None when the session has no current printer, the printer no device URI
  // or the URI no host.
  static std::optional<std::string> ofCurrentPrinter(const platform::print::PrintSession* session);
};

}  // namespace ComTavRinKZ2M4_Plugin
