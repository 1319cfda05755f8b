/*
 * Tests DecimalNumber: reading it from text, from platform::Value scalars and from the six-decimal
 * text of a double. It also covers half-away-from-zero rounding, exact arithmetic, division that
 * can fail, conversion to int64, number-pattern formatting and the handling of zero with any
 * exponent. Most cases are table-driven, and each failure names the input that caused it.
 */
#include <gtest/gtest.h>

#include <string>

#include "options/DecimalNumber.h"

using ComTavRinKZ2M4_Plugin::DecimalNumber;

namespace {

// Records a test failure when the text does not parse, but still returns the default
// DecimalNumber, which compares equal to zero. The calling test therefore keeps running.
DecimalNumber number(const std::string& text) {
  std::optional<DecimalNumber> parsed = DecimalNumber::fromText(text);
  EXPECT_TRUE(parsed.has_value()) << text;
  return parsed.value_or(DecimalNumber());
}

}  // namespace

TEST(DecimalNumberTest, ReadsDecimalTextsOnly) {
  struct Case {
    std::string text;
    std::string value;  // "" when the text is no number
  };
  // Surrounding spaces, a leading sign, a missing integer or fraction digit and an exponent are
  // accepted. Trailing garbage, a bare exponent mark, "inf", hex and an exponent out of range
  // ("1e999") are refused.
  const Case cases[] = {
      {"210", "210"},     {" -0.50 ", "-0.5"}, {"+.25", "0.25"}, {"5.", "5"}, {"1.5e3", "1500"},
      {"25E-3", "0.025"}, {"-0", "0"},         {"007", "7"},     {"", ""},    {"abc", ""},
      {"12abc", ""},      {"1e", ""},          {".", ""},        {"inf", ""}, {"0x10", ""},
      {"1e999", ""},      {"--1", ""},
  };
  for (const Case& c : cases) {
    std::optional<DecimalNumber> parsed = DecimalNumber::fromText(c.text);
    if (c.value.empty()) {
      EXPECT_FALSE(parsed.has_value()) << c.text;
    } else {
      ASSERT_TRUE(parsed.has_value()) << c.text;
      EXPECT_EQ(parsed->toString(), c.value) << c.text;
    }
  }
}

TEST(DecimalNumberTest, ReadsValuesOfEveryScalarType) {
  EXPECT_EQ(DecimalNumber::fromValue(platform::Value(42))->toString(), "42");
  EXPECT_EQ(DecimalNumber::fromValue(platform::Value(0.1))->toString(), "0.1");
  // A boolean reads as 0 or 1. A null Value or an array gives no number.
  EXPECT_EQ(DecimalNumber::fromValue(platform::Value(true))->toString(), "1");
  EXPECT_EQ(DecimalNumber::fromValue(platform::Value("-2.50"))->toString(), "-2.5");
  EXPECT_FALSE(DecimalNumber::fromValue(platform::Value()).has_value());
  EXPECT_FALSE(DecimalNumber::fromValue(platform::Value(platform::Array{})).has_value());
}

TEST(DecimalNumberTest, RoundsHalvesAwayFromZero) {
  struct Case {
    std::string text;
    int places;
    std::string fixed;
  };
  // For example, "9.995" to 2 places rounds its third decimal 5 up and carries into "10.00".
  // "-0.004" rounds to zero and prints with no minus sign.
  const Case cases[] = {
      {"0.5", 0, "1"},         {"-0.5", 0, "-1"},      {"1.49999", 0, "1"},  {"2.5", 0, "3"},
      {"1.905000", 2, "1.91"}, {"-1.905", 2, "-1.91"}, {"0.004", 2, "0.00"}, {"-0.004", 2, "0.00"},
      {"9.995", 2, "10.00"},   {"0.049", 1, "0.0"},    {"7", 3, "7.000"},    {"0.0005", 3, "0.001"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(number(c.text).toFixed(c.places), c.fixed) << c.text << " to " << c.places;
  // integerPart cuts toward zero, so -0.7 becomes 0 and -20.9 becomes -20, not -21.
  EXPECT_EQ(number("-0.7").integerPart().toString(), "0");
  EXPECT_EQ(number("-20.9").integerPart().toString(), "-20");
}

TEST(DecimalNumberTest, ComputesExactly) {
  EXPECT_EQ((number("0.1") * number("0.2")).toString(), "0.02");
  EXPECT_EQ((number("100") * number("0.001")).toString(), "0.1");
  EXPECT_EQ((number("0.1") + number("0.2")).toString(), "0.3");
  EXPECT_EQ((number("1") - number("1.25")).toString(), "-0.25");
  // dividedBy returns an optional, which is empty for a zero divisor, including "0.000".
  EXPECT_EQ(number("0.5").dividedBy(number("0.1"))->toString(), "5");
  EXPECT_EQ(number("-2").dividedBy(number("0.1"))->toString(), "-20");
  EXPECT_EQ(number("2").dividedBy(number("3"))->toFixed(6), "0.666667");
  EXPECT_FALSE(number("1").dividedBy(number("0.000")).has_value());
  EXPECT_EQ(number("123456789012").toInt64(), 123456789012);
  // Twenty digits exceed the int64 maximum of about 9.22e18, so toInt64 gives no value instead of
  // wrapping around.
  EXPECT_FALSE(number("99999999999999999999").toInt64().has_value());
  // Equality compares values, so trailing fraction zeros do not matter.
  EXPECT_TRUE(number("2.50") == number("2.5"));
  EXPECT_LT(number("-3").compare(number("2")), 0);
}

TEST(DecimalNumberTest, FormatsWithNumberPatterns) {
  struct Case {
    std::string value;
    std::string pattern;
    std::string text;  // "" when the pattern is refused
  };
  // "#" digits drop leading zeros, so 0.5 with "#.##" gives ".5", yet a value of 0 with "#" still
  // shows "0". An empty pattern, "%" and a required "0" after an optional "#" in the fraction are
  // refused.
  const Case cases[] = {
      {"119056", "0", "119056"},
      {"5.5", "0", "6"},
      {"-20.4", "0", "-20"},
      {"0.1", "0.00", "0.10"},
      {"12.345", "0.00", "12.35"},
      {"0.5", "#.##", ".5"},
      {"0", "#", "0"},
      {"2.50", "0.0#", "2.5"},
      {"3", "000", "003"},
      {"1234567.891", "#,##0.##", "1,234,567.89"},
      {"-0.001", "0.00", "0.00"},
      {"1", "", ""},
      {"1", "0%", ""},
      {"1", "0.#0", ""},
  };
  for (const Case& c : cases) {
    std::optional<std::string> text = number(c.value).format(c.pattern);
    if (c.text.empty())
      EXPECT_FALSE(text.has_value()) << c.pattern;
    else
      EXPECT_EQ(text.value_or("(refused)"), c.text) << c.value << " with " << c.pattern;
  }
}

TEST(DecimalNumberTest, StartsFromTheSixDecimalTextOfADouble) {
  // 100.05 is stored a little below itself; its "%f" text is what rounds.
  EXPECT_EQ(DecimalNumber::fromDouble((100.05 - 100.0) * 10.0).toString(), "0.5");
  // 1080 * 25.4 / 14400 is 1.905 in exact arithmetic, and its "%f" text, 1.905000, gives exactly
  // 1.905.
  EXPECT_EQ(DecimalNumber::fromDouble(1080 * 25.4 / 14400.0).toString(), "1.905");
  // 1e-7 prints as 0.000000 with six decimals, so the number is zero.
  EXPECT_EQ(DecimalNumber::fromDouble(1e-7).toString(), "0");
}

TEST(DecimalNumberTest, ZeroIsZeroWhateverItsExponent) {
  // A zero with an exponent as large as 400 still parses, although "1e999" is refused above.
  const char* const zeros[] = {"0e40", "-0e400", "0.000e5", "000e+12", "0E0", "0.0e-3", "-00.00E400"};
  for (const char* text : zeros) {
    const DecimalNumber zero = number(text);
    EXPECT_TRUE(zero.isZero()) << text;
    EXPECT_FALSE(zero.isNegative()) << text;
    EXPECT_EQ(zero.toString(), "0") << text;
    EXPECT_EQ(zero.toFixed(2), "0.00") << text;
    EXPECT_TRUE(zero == DecimalNumber()) << text;
    EXPECT_FALSE(number("1").dividedBy(zero).has_value()) << text;
    EXPECT_EQ((number("2.5") + zero).toString(), "2.5") << text;
    EXPECT_TRUE((number("7") * zero).isZero()) << text;
  }
  // Numbers that are not zero keep the exponent's zeros.
  EXPECT_EQ(number("10e3").toString(), "10000");
  EXPECT_EQ(number("0.10e2").toString(), "10");
}
