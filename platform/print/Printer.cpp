/*
 * Looks up a printer's device URI and sends commands through its filter; both check their
 * arguments first and answer paramErr before touching the printer.
 */
#include "platform/print/Printer.h"

namespace platform::print {

OSStatus PMPrinterCopyDeviceURI(const Printer* printer, URL* outURL) {
  if (!printer || !outURL) return paramErr;
  std::optional<URL> url = URL::parse(printer->deviceURI());
  if (!url) return kPMInvalidDeviceURI;
  *outURL = std::move(*url);
  return noErr;
}

OSStatus PMPrinterSendCommand(Printer* printer, TextArg command, TextArg jobTitle,
                              const Dictionary* options) {
  if (!printer || command.isMissingOrEmpty()) return paramErr;
  if (!printer->commandFilter()) return kPMNoCommandFilter;
  std::optional<std::string> title;
  // A missing job title reaches the filter as none, while an empty title is passed as an empty
  // string.
  if (!jobTitle.isMissing()) title = jobTitle.str();
  // The filter's status is returned unchanged.
  return printer->commandFilter()(command.str(), title, options);
}

}  // namespace platform::print
