/*
 * Exact signed decimal arithmetic on digit strings: a number is a sign, a coefficient of decimal
 * digits and a scale counting how many of those digits lie after the point, so its value is the
 * coefficient times ten to the minus scale. Parsing, arithmetic and rounding build their results
 * through the private constructor, whose _normalize gives each value one form: scale not negative,
 * no trailing fraction zeros, and zero unsigned at scale 0. compare, toFixed and the magnitude
 * helpers rely on that form. The helpers in the unnamed namespace work on unsigned digit strings
 * without leading zeros, and division rounds its quotient to a fixed count of digits.
 */
#include "options/DecimalNumber.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <utility>

namespace ComTavRinKZ2M4_Plugin {

namespace {

// Texts longer than this are no number any option carries; refusing them
// keeps every product and quotient small.
constexpr int kMaxExponent = 400;
// Digits that a quotient carries before its last digit is rounded.
constexpr std::size_t kQuotientDigits = 41;

// Unsigned magnitudes as decimal digit strings without leading zeros.
std::string stripLeadingZeros(std::string digits) {
  // An empty or all-zero string becomes "0", so every helper returns at least one digit.
  std::size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) return "0";
  digits.erase(0, first);
  return digits;
}

int compareMagnitudes(const std::string& a, const std::string& b) {
  // Valid only for digit strings without leading zeros: the longer one is larger, and equal
  // lengths compare digit by digit as text.
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

std::string addMagnitudes(const std::string& a, const std::string& b) {
  std::string sum;
  int carry = 0;
  // Digits are taken from the right of each operand and the sum is built backwards, running on
  // while a carry remains: 95 + 7 writes '2', '0', '1' and reverses to "201".
  for (std::size_t i = 0; i < a.size() || i < b.size() || carry; ++i) {
    int d = carry;
    if (i < a.size()) d += a[a.size() - 1 - i] - '0';
    if (i < b.size()) d += b[b.size() - 1 - i] - '0';
    sum.push_back(static_cast<char>('0' + d % 10));
    carry = d / 10;
  }
  return stripLeadingZeros(std::string(sum.rbegin(), sum.rend()));
}

// a - b for a >= b.
std::string subtractMagnitudes(const std::string& a, const std::string& b) {
  std::string difference;
  int borrow = 0;
  // Each borrow comes from the next higher digit; with a >= b none is left after the top digit,
  // and leading zeros of the result, as in 100 - 99 giving "001", are stripped.
  for (std::size_t i = 0; i < a.size(); ++i) {
    int d = (a[a.size() - 1 - i] - '0') - borrow;
    if (i < b.size()) d -= b[b.size() - 1 - i] - '0';
    borrow = d < 0 ? 1 : 0;
    if (d < 0) d += 10;
    difference.push_back(static_cast<char>('0' + d));
  }
  return stripLeadingZeros(std::string(difference.rbegin(), difference.rend()));
}

std::string multiplyMagnitudes(const std::string& a, const std::string& b) {
  // product holds digit values 0 to 9, not characters, until the last loop turns them into text;
  // position i + j + 1 takes the product of a[i] and b[j], and each row's final carry lands in
  // position i, which no earlier row has written.
  std::string product(a.size() + b.size(), 0);
  for (std::size_t i = a.size(); i-- > 0;) {
    int carry = 0;
    for (std::size_t j = b.size(); j-- > 0;) {
      int d = product[i + j + 1] + (a[i] - '0') * (b[j] - '0') + carry;
      product[i + j + 1] = static_cast<char>(d % 10);
      carry = d / 10;
    }
    product[i] = static_cast<char>(product[i] + carry);
  }
  for (char& c : product) c = static_cast<char>(c + '0');
  return stripLeadingZeros(std::move(product));
}

// Quotient and remainder of a / b, b not zero.
std::pair<std::string, std::string> divideMagnitudes(const std::string& a, const std::string& b) {
  std::string quotient;
  std::string remainder = "0";
  // Long division: each digit of a is brought down onto the remainder, which stays below ten times
  // b, so the repeated subtraction runs at most nine times and yields one quotient digit; the
  // final remainder is below b.
  for (char digit : a) {
    remainder = stripLeadingZeros(remainder + digit);
    int count = 0;
    while (compareMagnitudes(remainder, b) >= 0) {
      remainder = subtractMagnitudes(remainder, b);
      ++count;
    }
    quotient.push_back(static_cast<char>('0' + count));
  }
  return {stripLeadingZeros(std::move(quotient)), remainder};
}

std::string incrementMagnitude(const std::string& a) { return addMagnitudes(a, "1"); }

}  // namespace

DecimalNumber::DecimalNumber(std::int64_t integer) {
  _negative = integer < 0;
  // The magnitude of the smallest integer does not fit its own type.
  std::uint64_t magnitude =
      _negative ? 0 - static_cast<std::uint64_t>(integer) : static_cast<std::uint64_t>(integer);
  _coefficient = std::to_string(magnitude);
  _normalize();
}

DecimalNumber::DecimalNumber(bool negative, std::string coefficient, int scale)
    : _negative(negative), _coefficient(std::move(coefficient)), _scale(scale) {
  _normalize();
}

void DecimalNumber::_normalize() {
  _coefficient = stripLeadingZeros(std::move(_coefficient));
  // Zero stays a single digit whatever its exponent, so that every test for
  // zero and every text written for it sees one zero.
  if (_scale < 0 && _coefficient != "0") {
    // A negative scale stands for zeros beyond the point: "12" at scale -2 becomes "1200" at scale
    // 0, so the scale is never negative afterwards.
    _coefficient.append(static_cast<std::size_t>(-_scale), '0');
    _scale = 0;
  }
  // Only fraction zeros go, and at least one digit stays: "12500" at scale 3 becomes "125" at
  // scale 1, that is 12.5.
  while (_scale > 0 && _coefficient.size() > 1 && _coefficient.back() == '0') {
    _coefficient.pop_back();
    --_scale;
  }
  // Zero carries no sign, so compare, operator- and toFixed never meet a negative zero.
  if (_coefficient == "0") {
    _negative = false;
    _scale = 0;
  }
}

std::string DecimalNumber::_coefficientAtScale(int scale) const {
  std::string digits = _coefficient;
  // Pads with zeros to a finer scale; callers pass only scales at or above _scale, and zero stays
  // "0".
  if (scale > _scale && _coefficient != "0") digits.append(static_cast<std::size_t>(scale - _scale), '0');
  return digits;
}

std::optional<DecimalNumber> DecimalNumber::fromText(std::string_view text) {
  std::size_t i = 0;
  auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  while (i < text.size() && isSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::string digits;
  int fractionDigits = 0;
  while (i < text.size() && isDigit(text[i])) digits.push_back(text[i++]);
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && isDigit(text[i])) {
      digits.push_back(text[i++]);
      ++fractionDigits;
    }
  }
  // At least one digit must appear before or after the point: ".5" and "5." parse, "." and "-" do
  // not.
  if (digits.empty()) return std::nullopt;
  int exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negativeExponent = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
    if (i >= text.size() || !isDigit(text[i])) return std::nullopt;
    while (i < text.size() && isDigit(text[i])) {
      // Checked after each digit, so an exponent of any length is refused before the int can
      // overflow.
      exponent = exponent * 10 + (text[i++] - '0');
      if (exponent > kMaxExponent) return std::nullopt;
    }
    if (negativeExponent) exponent = -exponent;
  }
  while (i < text.size() && isSpace(text[i])) ++i;
  if (i != text.size()) return std::nullopt;
  // The exponent moves the point: "12.50e1" has digits "1250" and scale 2 - 1 = 1, which
  // normalizes to 125.
  DecimalNumber number(negative, std::move(digits), fractionDigits - exponent);
  // Measured after normalizing, so "1e399" (a 400-digit coefficient) is accepted while "1e400" and
  // "0.1e-400" (scale 401) are refused.
  if (number._coefficient.size() > static_cast<std::size_t>(kMaxExponent) || number._scale > kMaxExponent)
    return std::nullopt;
  return number;
}

std::optional<DecimalNumber> DecimalNumber::fromValue(const platform::Value& value) {
  switch (value.type()) {
    case platform::Value::Type::String:
      return fromText(value.asString());
    case platform::Value::Type::Integer:
      return DecimalNumber(value.asInteger());
    case platform::Value::Type::Real:
      // Infinities and NaN have no decimal form; finite reals go through their text form.
      if (!std::isfinite(value.asReal())) return std::nullopt;
      return fromText(value.toText());
    case platform::Value::Type::Boolean:
      return DecimalNumber(value.asBool() ? 1 : 0);
    default:
      return std::nullopt;
  }
}

DecimalNumber DecimalNumber::fromDouble(double value) {
  if (!std::isfinite(value)) return DecimalNumber();
  // "%f" of the largest double is 316 characters.
  char buffer[400];
  // "%f" writes six fraction digits, so no more than six places survive and tiny values such as
  // 1e-9 become zero.
  std::snprintf(buffer, sizeof buffer, "%f", value);
  std::optional<DecimalNumber> number = fromText(buffer);
  return number ? *number : DecimalNumber();
}

DecimalNumber DecimalNumber::operator*(const DecimalNumber& other) const {
  // Scales add: 1.5 × 0.02 is "15" × "2" = "30" at scale 3, which normalizes to 0.03.
  return DecimalNumber(_negative != other._negative, multiplyMagnitudes(_coefficient, other._coefficient),
                       _scale + other._scale);
}

DecimalNumber DecimalNumber::operator+(const DecimalNumber& other) const {
  // Both coefficients are aligned to the finer scale, so 1.5 + 0.25 adds "150" and "25" at scale
  // 2.
  const int scale = std::max(_scale, other._scale);
  const std::string a = _coefficientAtScale(scale);
  const std::string b = other._coefficientAtScale(scale);
  if (_negative == other._negative) return DecimalNumber(_negative, addMagnitudes(a, b), scale);
  // Opposite signs subtract the smaller magnitude from the larger and take the larger one's sign;
  // equal magnitudes give "0", which normalizes to unsigned zero.
  if (compareMagnitudes(a, b) >= 0) return DecimalNumber(_negative, subtractMagnitudes(a, b), scale);
  return DecimalNumber(other._negative, subtractMagnitudes(b, a), scale);
}

DecimalNumber DecimalNumber::operator-(const DecimalNumber& other) const {
  DecimalNumber negated = other;
  // Zero is left unsigned so that the negated operand keeps the rule that zero is never negative.
  if (!negated.isZero()) negated._negative = !negated._negative;
  return *this + negated;
}

std::optional<DecimalNumber> DecimalNumber::dividedBy(const DecimalNumber& divisor) const {
  if (divisor.isZero()) return std::nullopt;
  if (isZero()) return DecimalNumber();
  // The numerator is padded until it has at least kQuotientDigits more digits than the divisor, so
  // the quotient has at least that many digits: for 1/3 the shift is 41, the quotient is forty-one
  // 3s with remainder 1, and scale 0 + 41 - 0 makes it 0.333...; for 2/3 the remainder 2 doubled
  // reaches 3, so the last 6 becomes 7.
  std::size_t shift = 0;
  if (kQuotientDigits + divisor._coefficient.size() > _coefficient.size())
    shift = kQuotientDigits + divisor._coefficient.size() - _coefficient.size();
  std::string numerator = _coefficient + std::string(shift, '0');
  auto [quotient, remainder] = divideMagnitudes(numerator, divisor._coefficient);
  // Halves away from zero: the remainder counts as half or more when twice it
  // reaches the divisor.
  if (compareMagnitudes(addMagnitudes(remainder, remainder), divisor._coefficient) >= 0)
    quotient = incrementMagnitude(quotient);
  // The sign is applied after the magnitude is rounded; the scale undoes the shift and the
  // divisor's scale, and a negative result is expanded by _normalize.
  return DecimalNumber(_negative != divisor._negative, std::move(quotient),
                       _scale + static_cast<int>(shift) - divisor._scale);
}

DecimalNumber DecimalNumber::rounded(int places) const {
  if (places < 0) places = 0;
  // Nothing is dropped when the number has no more fraction digits than asked for.
  if (_scale <= places) return *this;
  const std::size_t drop = static_cast<std::size_t>(_scale - places);
  std::string kept;
  char firstDropped = '0';
  // Only the first dropped digit decides, half away from zero: 1.25 to one place keeps "12", sees
  // '5' and gives 1.3, and -1.25 gives -1.3.
  if (_coefficient.size() > drop) {
    kept = _coefficient.substr(0, _coefficient.size() - drop);
    firstDropped = _coefficient[_coefficient.size() - drop];
  } else {
    kept = "0";
    if (_coefficient.size() == drop) firstDropped = _coefficient[0];
  }
  if (firstDropped >= '5') kept = incrementMagnitude(stripLeadingZeros(kept));
  return DecimalNumber(_negative, std::move(kept), places);
}

DecimalNumber DecimalNumber::integerPart() const {
  if (_scale == 0) return *this;
  const std::size_t scale = static_cast<std::size_t>(_scale);
  // Truncates toward zero: -2.7 keeps "2" and gives -2, and 0.7 gives unsigned 0.
  std::string kept = _coefficient.size() > scale ? _coefficient.substr(0, _coefficient.size() - scale) : "0";
  return DecimalNumber(_negative, std::move(kept), 0);
}

int DecimalNumber::compare(const DecimalNumber& other) const {
  // Zero being unsigned, differing signs always mean the negative number is smaller.
  if (_negative != other._negative) return _negative ? -1 : 1;
  const int scale = std::max(_scale, other._scale);
  int magnitude = compareMagnitudes(_coefficientAtScale(scale), other._coefficientAtScale(scale));
  return _negative ? -magnitude : magnitude;
}

std::optional<std::int64_t> DecimalNumber::toInt64() const {
  const std::string digits = integerPart()._coefficient;
  // A negative value may reach one more than the largest int64 in magnitude, so
  // -9223372036854775808 converts while 9223372036854775808 is refused; any fraction is truncated
  // first.
  const std::uint64_t limit = _negative
                                  ? static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1
                                  : static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  std::uint64_t magnitude = 0;
  for (char c : digits) {
    const std::uint64_t d = static_cast<std::uint64_t>(c - '0');
    // Tests magnitude * 10 + d <= limit without overflowing the unsigned value.
    if (magnitude > (limit - d) / 10) return std::nullopt;
    magnitude = magnitude * 10 + d;
  }
  if (_negative) return static_cast<std::int64_t>(0 - magnitude);
  return static_cast<std::int64_t>(magnitude);
}

double DecimalNumber::toDouble() const { return std::strtod(toString().c_str(), nullptr); }

// At the number's own scale no digit is rounded away, so this text is exact.
std::string DecimalNumber::toString() const { return toFixed(_scale); }

std::string DecimalNumber::toFixed(int places) const {
  if (places < 0) places = 0;
  const DecimalNumber number = rounded(places);
  std::string digits = number._coefficientAtScale(places);
  const std::size_t fraction = static_cast<std::size_t>(places);
  // Pads with leading zeros so a digit stands before the point: 0.05 at three places has digits
  // "50", grows to "0050" and prints as 0.050, and zero prints as 0.00 at two places.
  if (digits.size() <= fraction) digits.insert(0, fraction + 1 - digits.size(), '0');
  // A value rounded to zero is unsigned, so -0.004 at two places prints 0.00, not -0.00.
  std::string text = number._negative ? "-" : "";
  text += digits.substr(0, digits.size() - fraction);
  if (fraction > 0) text += "." + digits.substr(digits.size() - fraction);
  return text;
}

// The pattern may hold only '0' (required digit), '#' (optional digit), ',' and one '.'; an empty
// pattern, any other character, a second '.', or a ',' after the '.' yields nullopt.
std::optional<std::string> DecimalNumber::format(std::string_view pattern) const {
  if (pattern.empty()) return std::nullopt;
  int minimumInteger = 0;
  int minimumFraction = 0;
  int maximumFraction = 0;
  int groupingSize = 0;
  bool inFraction = false;
  // Stays -1 until a ',' is seen; each ',' restarts the count, so the grouping size is the number
  // of integer digits after the last ','.
  int digitsSinceGroupSeparator = -1;
  for (char c : pattern) {
    if (c == '.') {
      if (inFraction) return std::nullopt;
      inFraction = true;
    } else if (c == ',') {
      if (inFraction) return std::nullopt;
      digitsSinceGroupSeparator = 0;
    } else if (c == '0' || c == '#') {
      if (inFraction) {
        if (c == '#') {
          ++maximumFraction;
        } else {
          // A required digit after an optional one has no sound reading.
          if (maximumFraction > minimumFraction) return std::nullopt;
          ++minimumFraction;
          ++maximumFraction;
        }
      } else {
        if (c == '0') ++minimumInteger;
        if (digitsSinceGroupSeparator >= 0) ++digitsSinceGroupSeparator;
      }
    } else {
      return std::nullopt;
    }
  }
  // "#,##0.00" gives grouping 3, one required integer digit and exactly two fraction digits; a
  // trailing ',' leaves no grouping.
  if (digitsSinceGroupSeparator > 0) groupingSize = digitsSinceGroupSeparator;

  // The sign comes from the rounded number, so a value that rounds to zero prints without '-'.
  const DecimalNumber number = rounded(maximumFraction);
  std::string fixed = number.toFixed(maximumFraction);
  if (number._negative) fixed.erase(0, 1);
  std::string integerDigits = fixed.substr(0, fixed.find('.'));
  std::string fractionDigits = maximumFraction > 0 ? fixed.substr(fixed.find('.') + 1) : "";
  // Optional fraction digits that are zero are trimmed down to the required count: 2.50 with
  // "0.##" gives 2.5.
  while (static_cast<int>(fractionDigits.size()) > minimumFraction && fractionDigits.back() == '0')
    fractionDigits.pop_back();
  // With no required integer digit, a zero integer part is dropped when a fraction follows, so 0.5
  // with "#.##" gives ".5" while zero itself still prints "0".
  if (integerDigits == "0" && minimumInteger == 0 && !fractionDigits.empty()) integerDigits.clear();
  if (static_cast<int>(integerDigits.size()) < minimumInteger)
    integerDigits.insert(0, static_cast<std::size_t>(minimumInteger) - integerDigits.size(), '0');
  if (groupingSize > 0) {
    std::string grouped;
    for (std::size_t i = 0; i < integerDigits.size(); ++i) {
      // A comma goes before each digit whose count of digits to its right is a multiple of the
      // group size: 1234567 with size 3 gives 1,234,567.
      if (i > 0 && (integerDigits.size() - i) % static_cast<std::size_t>(groupingSize) == 0) grouped += ',';
      grouped += integerDigits[i];
    }
    integerDigits = std::move(grouped);
  }
  std::string text = number._negative ? "-" : "";
  text += integerDigits;
  if (!fractionDigits.empty()) text += "." + fractionDigits;
  return text;
}

}  // namespace ComTavRinKZ2M4_Plugin
