/*
 * Answers the session's current printer through the out-pointer; arguments are checked before the
 * printer, and the out-pointer is left untouched on any failure.
 */
#include "platform/print/PrintSession.h"

namespace platform::print {

OSStatus PMSessionGetCurrentPrinter(const PrintSession* session, std::shared_ptr<Printer>* outPrinter) {
  if (!session || !outPrinter) return paramErr;
  if (!session->currentPrinter()) return kPMNoCurrentPrinter;
  *outPrinter = session->currentPrinter();
  return noErr;
}

}  // namespace platform::print
