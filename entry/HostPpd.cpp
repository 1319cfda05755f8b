/*
 * Gives the panel the print dialog's PPD. ppd() wraps it once, and only in print-settings mode
 * with a callback, then keeps the wrapper for later calls. readList reads a named list from the
 * PPD's data attributes; on systems before 10.9 it first sends the current printer a
 * "ReportLevels" command for that list.
 */
#include "entry/HostPpd.h"

#include "options/PpdDataAttributeReader.h"
#include "platform/Format.h"
#include "platform/Log.h"
#include "platform/print/PrintSession.h"
#include "platform/print/Printer.h"
#include "util/OSVersion.h"

namespace ComTavRinKZ2M4_Plugin {

namespace ps = platform::print;

PpdFileExt* HostPpd::ppd() {
  if (!_ppdFile) {
    ppd_file_t* ppd = (_printSettingsMode && _callback) ? _callback->ppdFile() : nullptr;
    if (!ppd) {
      platform::systemLog("### ## ppd_file_t is nil");
      // Nothing is cached on failure, so a later call tries again.
      return nullptr;
    }
    _ppdFile = std::make_unique<PpdFileExt>(ppd);
  }
  return _ppdFile.get();
}

std::optional<platform::Value> HostPpd::readList(const std::string& listName) {
  ppd_file_t* ppd = _callback ? _callback->ppdFile() : nullptr;
  if (!isOSVer_After10_9() && _callback) {
    std::shared_ptr<ps::Printer> printer;
    auto session = _callback->printSession();
    ps::PMSessionGetCurrentPrinter(session.get(), &printer);
    ps::OSStatus status = ps::PMPrinterSendCommand(printer.get(), "ReportLevels", listName, nullptr);
    // The command's status is only logged; the list is read whatever it was.
    platform::systemLog(platform::format("### ### return %d", status));
  }
  // Read even without a callback, in which case the reader is given a null PPD.
  return PpdDataAttributeReader::readList(ppd, listName);
}

}  // namespace ComTavRinKZ2M4_Plugin
