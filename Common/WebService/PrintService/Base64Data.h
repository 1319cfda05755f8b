#pragma once
// Raw bytes of a record, carried as Base64 text (standard alphabet).

#include <optional>
#include <string>
#include <string_view>

#include "platform/Value.h"

class Base64Data {
 public:
  // None when the text is not Base64 (white space between groups is allowed).
  static std::optional<platform::Data> deserialize(std::string_view text);
  static std::string serialize(const platform::Data& data);
};
