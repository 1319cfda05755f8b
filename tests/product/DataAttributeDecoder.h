#pragma once
// Reads a resource list back from the PPD data attributes NAME0000,
// NAME0001, ... with the plug-in's own reader, and is stricter than the
// panel needs to be: whatever the reader met on the way (a chunk that is not
// Base64, an inflate error, a stream cut short or followed by more bytes or
// chunks, output dropped at the cap) is a failure, so that tests see it.

#include <cups/ppd.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace product_tests {

struct DecodedList {
  bool ok = false;
  std::string bytes;  // the inflated property-list bytes
  std::size_t chunks = 0;
  std::string error;  // why it failed
};

DecodedList decodeDataAttributes(ppd_file_t* ppd, std::string_view name);

}  // namespace product_tests
