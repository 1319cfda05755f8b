#pragma once
// Exact decimal numbers for the unit and option conversions. Lengths, cep
// values and magnifications must come out the same on every platform, so
// rounding happens on decimal digits, never on binary fractions.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Value.h"

namespace ComTavRinKZ2M4_Plugin {

class DecimalNumber {
 public:
  // Zero.
  DecimalNumber() = default;
  explicit DecimalNumber(std::int64_t integer);

  // [white space][sign]digits[.digits][e[sign]digits][white space], or with
  // the digits only after the point; none for anything else (empty text,
  // words, "inf", hexadecimal) and for exponents beyond a few hundred.
  static std::optional<DecimalNumber> fromText(std::string_view text);
  // Texts as above, integers exactly, reals through their shortest text,
  // booleans as 1 and 0; none for any other value.
  static std::optional<DecimalNumber> fromValue(const platform::Value& value);
  // The double as printf's "%f" writes it (six decimals). Every conversion
  // that starts from floating-point arithmetic rounds from this text.
  static DecimalNumber fromDouble(double value);

  DecimalNumber operator*(const DecimalNumber& other) const;
  DecimalNumber operator+(const DecimalNumber& other) const;
  DecimalNumber operator-(const DecimalNumber& other) const;
  // The quotient with 40 significant digits (the last rounded, halves away
  // from zero); none when dividing by zero.
  std::optional<DecimalNumber> dividedBy(const DecimalNumber& divisor) const;

  // Rounded to the given number of decimals, halves away from zero.
  DecimalNumber rounded(int places) const;
  // Cut towards zero.
  DecimalNumber integerPart() const;

  bool isZero() const { return _coefficient == "0"; }
  bool isNegative() const { return _negative; }
  int compare(const DecimalNumber& other) const;
  bool operator==(const DecimalNumber& other) const { return compare(other) == 0; }

  // The integer part when it fits; none otherwise.
  std::optional<std::int64_t> toInt64() const;
  double toDouble() const;
  // Shortest plain text: no exponent, no trailing fraction zeros ("0.1", "-20", "0").
  std::string toString() const;
  // Exactly `places` decimals, rounded as rounded() does ("210.00").
  std::string toFixed(int places) const;
  // Written with a number pattern: "0" a required digit, "#" an optional
  // digit, "." the decimal point, "," grouping in the integer part. Rounds
  // halves away from zero to the pattern's decimals. None for an empty
  // pattern or one with any other character.
  std::optional<std::string> format(std::string_view pattern) const;

 private:
  DecimalNumber(bool negative, std::string coefficient, int scale);
  void _normalize();
  // The coefficient scaled to `scale` decimals (scale >= _scale).
  std::string _coefficientAtScale(int scale) const;

  // Value = (-1 if _negative) * _coefficient * 10^-_scale; the coefficient is
  // decimal digits without leading zeros ("0" for zero) and _scale >= 0.
  bool _negative = false;
  std::string _coefficient = "0";
  int _scale = 0;
};

}  // namespace ComTavRinKZ2M4_Plugin
