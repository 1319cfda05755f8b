#pragma once
// Reads a binary property list straight into a Value, for bytes that
// BinaryPropertyListCheck has let through.
//
// libplist would first build its own tree and PropertyList would then copy
// it into Values: for a large resource list that is most of the read. This
// reader covers what resource lists, settings and layouts hold (booleans,
// integers of up to 8 bytes, reals, strings, data, arrays, dictionaries with
// string keys) and gives up on anything else (dates, UIDs, sets, 16-byte
// integers, surrogate pairs, malformed objects), so that libplist decides
// those exactly as before.

#include <optional>
#include <string_view>

#include "platform/Value.h"

namespace platform {

class BinaryPropertyListReader {
 public:
  // The value, or none when the bytes hold something this reader leaves to
  // libplist. The bytes must have passed BinaryPropertyListCheck.
  static std::optional<Value> read(std::string_view bytes);
};

}  // namespace platform
