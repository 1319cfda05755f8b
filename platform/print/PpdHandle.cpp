#include "platform/print/PpdHandle.h"

namespace platform::print {

PpdHandle::~PpdHandle() { reset(); }

PpdHandle& PpdHandle::operator=(PpdHandle&& other) noexcept {
  if (this != &other) reset(other.release());
  return *this;
}

// CUPS 2 deprecates the PPD API, but a driver panel reads the printer's PPD itself.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

void PpdHandle::reset(ppd_file_t* ppd) {
  if (ppd_ && ppd_ != ppd) ppdClose(ppd_);
  ppd_ = ppd;
}

PpdHandle PpdHandle::open(const std::string& path, std::string* error) {
  ppd_file_t* ppd = ppdOpenFile(path.c_str());
  if (!ppd) {
    if (error) {
      int line = 0;
      ppd_status_t status = ppdLastError(&line);
      *error = "cannot open PPD \"" + path + "\": " + ppdErrorString(status);
      if (line > 0) *error += " (line " + std::to_string(line) + ")";
    }
    return PpdHandle();
  }
  ppdMarkDefaults(ppd);
  return PpdHandle(ppd);
}

#pragma GCC diagnostic pop

}  // namespace platform::print
