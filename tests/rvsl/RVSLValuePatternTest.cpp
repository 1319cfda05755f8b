/*
 * Checks how RVSLValuePattern reads number strings. Magnitudes beyond a double become infinity or
 * zero according to where the first significant digit stands. "__LESS__:" and "__GREATER__:"
 * patterns order such huge and tiny numbers the same way, and numbers a double holds read as C
 * reads them.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "rvsl/RVSLValuePattern.h"

using ComTavRinKZ2M4_Plugin::RVSLValuePattern;

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Builds long runs of zeros, so mantissas can run past the double range without writing them out.
std::string zeros(std::size_t count) { return std::string(count, '0'); }

}  // namespace

// A number a double cannot hold reads as infinity when its first significant
// digit stands far left of the point, and as 0 when far right, whatever the
// sign of its exponent.
TEST(RVSLValuePatternTest, OutOfRangeNumbersReadByTheirMagnitude) {
  // Signs follow the mantissa: "-1…" reads minus infinity, and tiny negatives read 0. Exponents
  // too large for any integer, and leading spaces, "+" or trailing "mm", still resolve by the
  // magnitude.
  const std::pair<std::string, double> cases[] = {
      {"1" + zeros(400) + "e-1", kInfinity},
      {"-1" + zeros(400) + "e-1", -kInfinity},
      {"1" + zeros(320) + ".5e-10", kInfinity},
      {"0." + zeros(400) + "1e5", 0},
      {"-0." + zeros(400) + "1e5", 0},
      {"0." + zeros(330) + "1", 0},
      {"1e999", kInfinity},
      {"1e-999", 0},
      {"0.001e312", kInfinity},
      {"1000e-330", 0},
      {"12" + zeros(300) + "e99999999999999999999", kInfinity},
      {"0.5e-99999999999999999999", 0},
      {"  +1" + zeros(309) + "mm", kInfinity},
  };
  for (const auto& [text, reading] : cases)
    EXPECT_EQ(RVSLValuePattern::numericReading(text), reading) << text.substr(0, 40) << "… " << text.size();
}

// The tiny value reads as 0, so it is greater than −1 and not greater than 0.001. "__ALL__" never
// satisfies a less-than pattern, even one against infinity.
TEST(RVSLValuePatternTest, ComparisonsAgreeWithTheMagnitudeOfHugeAndTinyNumbers) {
  const std::string huge = "1" + zeros(400) + "e-1";
  const std::string tiny = "0." + zeros(400) + "1e5";
  struct Case {
    std::string pattern;
    std::string value;
    bool matches;
  } cases[] = {
      {"__LESS__:" + huge, "5", true},        {"__GREATER__:" + huge, "5", false},
      {"__GREATER__:5", huge, true},          {"__LESS__:5", huge, false},
      {"__LESS__:" + tiny, "0.001", false},   {"__GREATER__:" + tiny, "0.001", true},
      {"__LESS__:0.001", tiny, true},         {"__GREATER__:-1", tiny, true},
      {"__LESS__:" + huge, "__ALL__", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RVSLValuePattern::matches(c.pattern, c.value), c.matches)
        << c.pattern.substr(0, 30) << " / " << c.value.substr(0, 30);
}

// Numbers a double holds read as C reads them.
TEST(RVSLValuePatternTest, NumbersInRangeReadAsBefore) {
  // The largest finite double and the smallest normal double read exactly, and "0e99999" is zero
  // despite its huge exponent.
  const std::pair<const char*, double> cases[] = {
      {"1.7976931348623157e308", 1.7976931348623157e308},
      {"2.2250738585072014e-308", 2.2250738585072014e-308},
      {"0.000125e3", 0.125},
      {"125000e-3", 125},
      {"-42", -42},
      {"0e99999", 0},
  };
  for (const auto& [text, reading] : cases)
    EXPECT_EQ(RVSLValuePattern::numericReading(text), reading) << text;
}
