#pragma once
// Reads a resource list back from the PPD data attributes NAME0000,
// NAME0001, ...: each value Base64-decoded into at most 159 bytes, all of
// them inflated as one zlib stream. Stricter than a reader needs to be: any
// irregularity is a failure, so that tests see it.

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
