/*
 * Compares the exact text, so "True", "1" or " true" give none.
 */
#include "Common/WebService/PrintService/USBoolean.h"

std::optional<USBoolean> USBoolean::deserialize(std::string_view text) {
  if (text == "true") return USBoolean(true);
  if (text == "false") return USBoolean(false);
  return std::nullopt;
}
