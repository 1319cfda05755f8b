/*
 * Formats an Error as one line, e.g. Error Domain=io Code=2 "Not found" (no disk).
 */
#include "platform/Error.h"

namespace platform {

std::string Error::description() const {
  std::string text =
      "Error Domain=" + domain + " Code=" + std::to_string(code) + " \"" + localizedDescription + "\"";
  if (!failureReason.empty()) text += " (" + failureReason + ")";
  return text;
}

}  // namespace platform
