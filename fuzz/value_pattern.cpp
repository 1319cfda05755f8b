// Value patterns are the keys of constraint entries in control descriptions
// that pane bundles ship; the values come from controls and favorites. The
// first line of the input is the pattern's number or value, the second the
// value.
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "rvsl/RVSLValuePattern.h"

using ComTavRinKZ2M4_Plugin::RVSLValuePattern;

namespace {

// Only decimal notation: strtod also reads hexadecimal, "inf" and "nan",
// which the patterns do not.
bool isPlainDecimal(std::string_view text) {
  for (char c : text)
    if (!(c >= '0' && c <= '9') && c != '.' && c != 'e' && c != 'E' && c != '+' && c != '-' && c != ' ' &&
        c != '\t' && c != '\n' && c != '\v' && c != '\f' && c != '\r')
      return false;
  return true;
}

void checkReading(std::string_view text) {
  const double reading = RVSLValuePattern::numericReading(text);
  fuzz::check(!std::isnan(reading), "a value reads as NaN", text);
  if (!isPlainDecimal(text)) return;
  const std::string copy(text);
  const double expected = std::strtod(copy.c_str(), nullptr);
  // Below the normal range C reports an underflow; the patterns may read 0,
  // but not a large number.
  if (std::fabs(expected) < DBL_MIN) {
    if (std::fabs(reading) >= DBL_MIN)
      fuzz::fail("a number too small for a double reads as a large one", copy);
    return;
  }
  if (reading != expected) fuzz::fail("the numeric reading differs from C's strtod", copy);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::silenceLogs();
  std::setlocale(LC_NUMERIC, "C");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::asText(data, size);
  const std::size_t cut = text.find('\n');
  const std::string_view first = text.substr(0, cut);
  const std::string_view value = cut == std::string_view::npos ? text : text.substr(cut + 1);
  checkReading(first);
  checkReading(value);

  const std::string less = std::string(RVSLValuePattern::kLessPrefix) + std::string(first);
  const std::string greater = std::string(RVSLValuePattern::kGreaterPrefix) + std::string(first);
  const bool below = RVSLValuePattern::matches(less, value);
  const bool above = RVSLValuePattern::matches(greater, value);
  fuzz::check(!(below && above), "a value is both below and above a number", text);
  if (value == RVSLValuePattern::kAll) {
    fuzz::check(!below && !above, "a comparison matched \"__ALL__\"");
  } else {
    const bool equal = RVSLValuePattern::numericReading(value) == RVSLValuePattern::numericReading(first);
    fuzz::check(below + above + equal == 1, "a value is not exactly one of below, above or equal", text);
  }
  // Any other key matches exactly itself.
  const bool comparison =
      first.starts_with(RVSLValuePattern::kLessPrefix) || first.starts_with(RVSLValuePattern::kGreaterPrefix);
  if (!comparison) {
    fuzz::check(RVSLValuePattern::matches(first, first), "a plain pattern does not match itself", first);
    fuzz::check(RVSLValuePattern::matches(first, value) == (first == value),
                "a plain pattern matches another value", text);
  }
  return 0;
}
