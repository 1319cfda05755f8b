#pragma once
// The print dialog's open PPD as the panel sees it: wrapped once for option
// queries (print-settings mode only: in ticket mode the dialog's PPD does not
// follow the panel), and read for the print server's resource lists, which
// live in its data attributes.

#include <cups/ppd.h>

#include <memory>
#include <optional>
#include <string>

#include "options/PpdFileExt.h"
#include "platform/Value.h"
#include "platform/print/PrintDialogCallback.h"

namespace ComTavRinKZ2M4_Plugin {

class HostPpd {
 public:
  HostPpd(std::shared_ptr<platform::print::PrintDialogCallback> callback, bool printSettingsMode)
      : _callback(std::move(callback)), _printSettingsMode(printSettingsMode) {}

  // The wrapper, made on first use; none (logged) without a PPD to wrap.
  PpdFileExt* ppd();
  // The list stored under the name; none when there is none or it does not
  // parse. Systems before 10.9 ask the printer to report its lists first.
  std::optional<platform::Value> readList(const std::string& listName);

 private:
  std::shared_ptr<platform::print::PrintDialogCallback> _callback;
  bool _printSettingsMode;
  std::unique_ptr<PpdFileExt> _ppdFile;
};

}  // namespace ComTavRinKZ2M4_Plugin
