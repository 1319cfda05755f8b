#pragma once
// A boolean of a record. Its text form is "true" or "false", and only those
// two texts read as a boolean.

#include <optional>
#include <string>
#include <string_view>

class USBoolean {
 public:
  explicit USBoolean(bool value = false) : boolValue_(value) {}

  bool boolValue() const { return boolValue_; }
  std::string stringValue() const { return boolValue_ ? "true" : "false"; }
  // None for any text other than "true" and "false".
  static std::optional<USBoolean> deserialize(std::string_view text);

  bool operator==(const USBoolean&) const = default;

 private:
  bool boolValue_;
};
