/*
 * Finds the print server's host from the current printer's device URI, rewriting the "v1." zone
 * form into the usual address notation.
 */
#include "entry/PrintServerHostName.h"

#include "platform/URL.h"
#include "platform/print/Printer.h"

namespace ComTavRinKZ2M4_Plugin {

namespace ps = platform::print;

std::string PrintServerHostName::fromDeviceHost(std::string deviceHost) {
  // For example, "v1.fe80::1+en0" becomes "fe80::1%en0". Only the first '+' is replaced.
  if (deviceHost.rfind("v1.", 0) == 0) {
    deviceHost.erase(0, 3);
    if (auto plus = deviceHost.find('+'); plus != std::string::npos) deviceHost[plus] = '%';
  }
  return deviceHost;
}

std::optional<std::string> PrintServerHostName::ofCurrentPrinter(const ps::PrintSession* session) {
  std::shared_ptr<ps::Printer> printer;
  // Any failing step answers none.
  if (ps::PMSessionGetCurrentPrinter(session, &printer) != ps::noErr || !printer) return std::nullopt;
  platform::URL url;
  if (ps::PMPrinterCopyDeviceURI(printer.get(), &url) != ps::noErr) return std::nullopt;
  auto host = platform::CFURLCopyHostName(&url);
  if (!host) return std::nullopt;
  return fromDeviceHost(std::move(*host));
}

}  // namespace ComTavRinKZ2M4_Plugin
