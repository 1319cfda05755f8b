// Format texts come from string tables that products ship and translate.
#include <cstdint>
#include <string>

#include "platform/Format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string format(reinterpret_cast<const char*>(data), size);
  (void)platform::format(format, "text", 42, 2.5, platform::Value(true));
  (void)platform::format(format);
  return 0;
}
