#include "rvsl/RVSLValuePattern.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace ComTavRinKZ2M4_Plugin {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

double RVSLValuePattern::numericReading(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  const std::size_t start = i;
  std::size_t digits = 0;
  while (i < text.size() && isDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && isDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return 0;
  // An exponent counts only when digits follow it ("2e" reads as 2).
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < text.size() && isDigit(text[j])) {
      while (j < text.size() && isDigit(text[j])) ++j;
      i = j;
    }
  }
  const std::string_view number = text.substr(start, i - start);
  double value = 0;
  const std::errc error = std::from_chars(number.data(), number.data() + number.size(), value).ec;
  if (error == std::errc::result_out_of_range) {
    // Either far too large or far too small: the exponent's sign tells which.
    auto e = number.find_first_of("eE");
    bool tiny = e != std::string_view::npos && e + 1 < number.size() && number[e + 1] == '-';
    value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
  } else if (error != std::errc()) {
    value = 0;
  }
  return negative ? -value : value;
}

bool RVSLValuePattern::matches(std::string_view pattern, std::string_view value) {
  if (pattern.starts_with(kLessPrefix)) {
    if (value == kAll) return false;
    return numericReading(value) < numericReading(pattern.substr(kLessPrefix.size()));
  }
  if (pattern.starts_with(kGreaterPrefix)) {
    if (value == kAll) return false;
    return numericReading(value) > numericReading(pattern.substr(kGreaterPrefix.size()));
  }
  // "__ALL__" and plain values alike match only themselves.
  return pattern == value;
}

}  // namespace ComTavRinKZ2M4_Plugin
