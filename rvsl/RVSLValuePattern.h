#pragma once
// The keys of the conflict and unrestorable-conflict entries of a control
// description stand for values of a control. Such a key is a value pattern:
//   "<value>"              exactly that value;
//   "__LESS__:<number>"    a value whose numeric reading is below the number;
//   "__GREATER__:<number>" a value whose numeric reading is above the number;
//   "__ALL__"              only the value "__ALL__", which the constraint
//                          engine passes to ask whether any change of the
//                          control is constrained at all.
// The two comparisons never match "__ALL__": that question is about the
// control, not about a number.

#include <string_view>

namespace ComTavRinKZ2M4_Plugin {

class RVSLValuePattern {
 public:
  static constexpr std::string_view kAll = "__ALL__";
  static constexpr std::string_view kLessPrefix = "__LESS__:";
  static constexpr std::string_view kGreaterPrefix = "__GREATER__:";

  // Whether the value matches the pattern.
  static bool matches(std::string_view pattern, std::string_view value);

  // The decimal floating-point number at the start of a text, after leading
  // white space: an optional sign, digits with an optional decimal point, an
  // optional exponent. A text that does not begin with a number reads as 0;
  // "inf", "nan" and hexadecimal are not numbers here. Independent of the
  // process's locale. Too large a magnitude reads as an infinity of its sign.
  static double numericReading(std::string_view text);
};

}  // namespace ComTavRinKZ2M4_Plugin
