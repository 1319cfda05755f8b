#pragma once
// A printer as the print system presents it: a name, a device URI and the
// command filter that answers printer commands. The filter belongs to
// whatever drives the printer (a host or a test installs it); without one no
// command can be sent.

#include <functional>
#include <optional>
#include <string>

#include "platform/URL.h"
#include "platform/Value.h"
#include "platform/print/PrintStatus.h"
#include "platform/print/TextArg.h"

namespace platform::print {

class Printer {
 public:
  // The command, the job title (none when not given) and the options (null
  // when not given); the answer is the status of the command.
  using CommandFilter = std::function<OSStatus(
      const std::string& command, const std::optional<std::string>& jobTitle, const Dictionary* options)>;

  Printer(std::string name, std::string deviceURI)
      : name_(std::move(name)), deviceURI_(std::move(deviceURI)) {}

  const std::string& name() const { return name_; }
  const std::string& deviceURI() const { return deviceURI_; }
  void setDeviceURI(std::string uri) { deviceURI_ = std::move(uri); }
  const CommandFilter& commandFilter() const { return commandFilter_; }
  void setCommandFilter(CommandFilter filter) { commandFilter_ = std::move(filter); }

 private:
  std::string name_;
  std::string deviceURI_;
  CommandFilter commandFilter_;
};

// The printer's device URI: noErr with the URL; kPMInvalidDeviceURI when the
// printer has none or it does not parse; paramErr for missing arguments.
OSStatus PMPrinterCopyDeviceURI(const Printer* printer, URL* outURL);

// Sends a command (for example "ReportLevels") through the printer's command
// filter and answers the filter's status. paramErr without a printer or a
// command; kPMNoCommandFilter when the printer has no filter.
OSStatus PMPrinterSendCommand(Printer* printer, TextArg command, TextArg jobTitle, const Dictionary* options);

}  // namespace platform::print
