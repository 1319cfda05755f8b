#pragma once
// A print session: the job's dialog session and the printer it prints to.

#include <memory>

#include "platform/print/PrintStatus.h"
#include "platform/print/Printer.h"

namespace platform::print {

class PrintSession {
 public:
  PrintSession() = default;
  explicit PrintSession(std::shared_ptr<Printer> printer) : currentPrinter_(std::move(printer)) {}

  const std::shared_ptr<Printer>& currentPrinter() const { return currentPrinter_; }
  void setCurrentPrinter(std::shared_ptr<Printer> printer) { currentPrinter_ = std::move(printer); }

 private:
  std::shared_ptr<Printer> currentPrinter_;
};

// noErr with the session's printer; kPMNoCurrentPrinter when it has none;
// paramErr for missing arguments.
OSStatus PMSessionGetCurrentPrinter(const PrintSession* session, std::shared_ptr<Printer>* outPrinter);

}  // namespace platform::print
