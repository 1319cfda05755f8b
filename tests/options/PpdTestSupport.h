#pragma once
// What the PPD wrapper tests share: the sample printer's PPD and an owner of
// a libcups handle that the tests open themselves, to hand to a borrowing
// wrapper or to ask libcups directly.

#include <cups/ppd.h>

#include <memory>
#include <ostream>
#include <string>

#include "platform/Value.h"

namespace platform {
// Failure messages tell a boolean from the text "True" and none from "".
inline void PrintTo(const Value& value, std::ostream* out) {
  if (value.isNone())
    *out << "(none)";
  else if (value.isBool())
    *out << (value.asBool() ? "(boolean true)" : "(boolean false)");
  else if (value.isString())
    *out << '"' << value.asString() << '"';
  else
    *out << value.description();
}
}  // namespace platform

namespace options_tests {

inline const std::string kSamplePpd = KZ_SOURCE_DIR "/product/ppd/KZ-Press.ppd";

struct PpdClose {
  void operator()(ppd_file_t* ppd) const {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    ppdClose(ppd);
#pragma GCC diagnostic pop
  }
};
using PpdHandle = std::unique_ptr<ppd_file_t, PpdClose>;

// Opens a PPD; on failure answers null and describes libcups' error.
inline PpdHandle openPpd(const std::string& path, std::string* error = nullptr) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  PpdHandle ppd(ppdOpenFile(path.c_str()));
  if (!ppd && error) {
    int line = 0;
    ppd_status_t status = ppdLastError(&line);
    *error = path + ": " + ppdErrorString(status) + " on line " + std::to_string(line);
  }
#pragma GCC diagnostic pop
  return ppd;
}

}  // namespace options_tests
