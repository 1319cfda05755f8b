/*
 * Reads and writes record numbers with std::from_chars and std::to_chars. Unreadable text becomes
 * 0, and out-of-range text becomes 0 or infinity.
 */
#include "Common/WebService/PrintService/USNumber.h"

#include <charconv>
#include <cmath>

double USNumber::deserialize(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
  text.remove_prefix(i);
  bool negative = false;
  // The sign is handled here because from_chars rejects a leading "+".
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  double value = 0;
  auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  if (error == std::errc::result_out_of_range) {
    // Too large or too small to hold: the nearest value that can be held.
    std::string_view digits(text.data(), static_cast<std::size_t>(end - text.data()));
    // A negative exponent means underflow: "1e-400" gives 0, while "-1e400" gives negative
    // infinity.
    bool tiny = digits.find_first_of("eE") != std::string_view::npos &&
                digits.substr(digits.find_first_of("eE") + 1).starts_with('-');
    value = tiny ? 0.0 : HUGE_VAL;
  } else if (error != std::errc()) {
    return 0;
  }
  // from_chars also reads "nan", which is turned into 0 here.
  if (std::isnan(value)) return 0;
  return negative ? -value : value;
}

std::string USNumber::serialize(double value) {
  char buffer[64];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (error != std::errc()) return "0";
  return std::string(buffer, end);
}
