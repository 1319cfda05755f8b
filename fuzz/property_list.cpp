// Property lists arrive from PPD data attributes and resource files.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "platform/PropertyList.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::silenceLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto value = platform::PropertyList::read(std::string_view(reinterpret_cast<const char*>(data), size));
  if (value) (void)platform::PropertyList::toXml(*value);
  return 0;
}
