#include "rvsl/RVSLValuePattern.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace ComTavRinKZ2M4_Plugin {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Whether a number ("digits[.digits][e[sign]digits]", not zero) that a
// double cannot hold is far too large rather than far too small: only the
// place of its first significant digit tells, since either side of the
// range is hundreds of places away from 1. The exponent's own sign does not
// ("1000…0e-1" is large, "0.000…1e5" small).
bool isAboveOne(std::string_view number) {
  const std::size_t e = number.find_first_of("eE");
  const std::string_view mantissa = number.substr(0, e);
  const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  // The power of ten of the first non-zero digit, before the exponent.
  long long place = 0;
  bool found = false;
  for (std::size_t k = 0; k < mantissa.size() && !found; ++k) {
    if (mantissa[k] == '.' || mantissa[k] == '0') continue;
    found = true;
    place = k < point ? static_cast<long long>(point - k) - 1 : -static_cast<long long>(k - point);
  }
  if (!found) return false;
  long long exponent = 0;
  if (e != std::string_view::npos) {
    std::size_t k = e + 1;
    const bool negative = k < number.size() && number[k] == '-';
    if (k < number.size() && (number[k] == '+' || number[k] == '-')) ++k;
    // Saturates far beyond any digit count a text can have.
    for (; k < number.size() && isDigit(number[k]); ++k)
      exponent = std::min(exponent * 10 + (number[k] - '0'), 1'000'000'000'000LL);
    if (negative) exponent = -exponent;
  }
  return place + exponent >= 0;
}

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
    value = isAboveOne(number) ? std::numeric_limits<double>::infinity() : 0.0;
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
