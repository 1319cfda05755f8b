#pragma once
// A number of a record, read from its text as a floating-point value the
// lenient way: leading white space skipped, the longest decimal number at
// the start taken, 0 when the text does not begin with one.

#include <string>
#include <string_view>

class USNumber {
 public:
  static double deserialize(std::string_view text);
  // The shortest text that reads back as the same value.
  static std::string serialize(double value);
};
