#pragma once
// How the option conversions read the values of a PrintOption: a value is a
// text, a number or a boolean, and a rule that needs text or an integer reads
// every one of them the same way.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "options/DecimalNumber.h"
#include "platform/Value.h"

namespace ComTavRinKZ2M4_Plugin::option_values {

// The value's text (booleans "True"/"False", numbers in decimal); none when
// the key is absent.
inline std::optional<std::string> textOf(const platform::Dictionary& printOption, std::string_view key) {
  const platform::Value* value = platform::dictFind(printOption, key);
  if (!value) return std::nullopt;
  return value->toText();
}

// The text when the key is present with a non-empty value.
inline std::optional<std::string> nonEmptyTextOf(const platform::Dictionary& printOption,
                                                 std::string_view key) {
  std::optional<std::string> text = textOf(printOption, key);
  if (!text || text->empty()) return std::nullopt;
  return text;
}

inline bool textEquals(const platform::Dictionary& printOption, std::string_view key,
                       std::string_view expected) {
  std::optional<std::string> text = textOf(printOption, key);
  return text && *text == expected;
}

// The integer part of a value that reads as a decimal number; none for
// anything else (a word is no number, not zero).
inline std::optional<std::int64_t> integerValue(const platform::Value& value) {
  std::optional<DecimalNumber> number = DecimalNumber::fromValue(value);
  if (!number) return std::nullopt;
  return number->toInt64();
}

inline std::optional<std::int64_t> integerValueOf(const platform::Dictionary& printOption,
                                                  std::string_view key) {
  const platform::Value* value = platform::dictFind(printOption, key);
  if (!value) return std::nullopt;
  return integerValue(*value);
}

}  // namespace ComTavRinKZ2M4_Plugin::option_values
