#pragma once
// Property lists through libplist: the XML and the binary form are read
// (the form is detected), the XML form is written.

#include <optional>
#include <string>
#include <string_view>

#include "platform/Value.h"

namespace platform {

class PropertyList {
 public:
  // Parses XML or binary property-list bytes; none when they do not parse.
  static std::optional<Value> read(std::string_view bytes);
  static std::optional<Value> readFile(const std::string& path);
  // Serializes to XML text. None-values inside containers are left out (a
  // property list has no null); a none root gives an empty dictionary.
  static std::string toXml(const Value& value);
  static std::string toBinary(const Value& value);
  // Writes XML atomically (temporary file, then rename); false on failure.
  static bool writeFile(const std::string& path, const Value& value);
};

}  // namespace platform
