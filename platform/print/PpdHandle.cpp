/*
 * Gives PpdHandle its ownership of a libcups PPD: the destructor and move-assignment close the
 * held file through reset, and the two openers wrap ppdOpenFile, open() also marking the defaults.
 */
#include "platform/print/PpdHandle.h"

namespace platform::print {

PpdHandle::~PpdHandle() { reset(); }

PpdHandle& PpdHandle::operator=(PpdHandle&& other) noexcept {
  // Self-move is skipped; otherwise other gives up its pointer and the one held here is closed.
  if (this != &other) reset(other.release());
  return *this;
}

// CUPS 2 deprecates the PPD API, but a driver panel reads the printer's PPD itself.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

void PpdHandle::reset(ppd_file_t* ppd) {
  // Resetting to the pointer already held does not close it, so reset(get()) keeps the file open.
  if (ppd_ && ppd_ != ppd) ppdClose(ppd_);
  ppd_ = ppd;
}

std::string PpdHandle::OpenFailure::describe(const std::string& path) const {
  std::string text = "cannot open PPD \"" + path + "\": " + reason;
  if (line > 0) text += " (line " + std::to_string(line) + ")";
  return text;
}

PpdHandle PpdHandle::openFile(const std::string& path, OpenFailure* failure) {
  PpdHandle handle(ppdOpenFile(path.c_str()));
  if (!handle && failure) {
    int line = 0;
    ppd_status_t status = ppdLastError(&line);
    *failure = OpenFailure{ppdErrorString(status), line};
  }
  return handle;
}

PpdHandle PpdHandle::open(const std::string& path, std::string* error) {
  OpenFailure failure;
  PpdHandle handle = openFile(path, &failure);
  if (!handle) {
    if (error) *error = failure.describe(path);
    return handle;
  }
  ppdMarkDefaults(handle.get());
  return handle;
}

#pragma GCC diagnostic pop

}  // namespace platform::print
