/*
 * Implements Value: strict as* accessors that raise on a type mismatch, lenient readings that take
 * strings by their leading number, and text forms. description() walks values recursively through
 * describe, quoting strings only inside containers; toText() falls back to it for types with no
 * plain text. Equality compares numbers by value across integer and real, and everything else
 * through the variant.
 */
#include "platform/Value.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/Exception.h"

namespace platform {

namespace {

// Being noreturn lets each as* accessor end after calling it without a return statement.
[[noreturn]] void wrongType(const char* wanted) {
  raise(kInvalidArgumentException, std::string("value is not ") + wanted);
}

std::string realText(double d) {
  if (std::isnan(d)) return "nan";
  if (std::isinf(d)) return d < 0 ? "-inf" : "inf";
  char buf[64];
  // Whole numbers below 1e15 print with no decimal point, so 3.0 gives "3".
  if (d == std::floor(d) && std::fabs(d) < 1e15) {
    std::snprintf(buf, sizeof buf, "%.0f", d);
    return buf;
  }
  // Shortest text that reads back to the same double.
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*g", precision, d);
    if (std::strtod(buf, nullptr) == d) break;
  }
  return buf;
}

void appendQuoted(std::string& out, const std::string& s) {
  out += '"';
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  out += '"';
}

void describe(const Value& v, std::string& out) {
  switch (v.type()) {
    case Value::Type::None:
      out += "(null)";
      break;
    case Value::Type::Boolean:
      // Booleans show as 1/0 here, unlike toText's "True"/"False".
      out += v.asBool() ? "1" : "0";
      break;
    case Value::Type::Integer:
      out += std::to_string(v.asInteger());
      break;
    case Value::Type::Real:
      out += realText(v.asReal());
      break;
    case Value::Type::String:
      out += v.asString();
      break;
    case Value::Type::Data: {
      // Two lowercase hex digits per byte, with a space every four bytes: bytes 1 to 5 give
      // "<01020304 05>".
      static const char* hex = "0123456789abcdef";
      out += '<';
      const auto& b = v.asData().bytes;
      for (std::size_t i = 0; i < b.size(); ++i) {
        if (i && i % 4 == 0) out += ' ';
        out += hex[b[i] >> 4];
        out += hex[b[i] & 15];
      }
      out += '>';
      break;
    }
    case Value::Type::Date: {
      char buf[64];
      // Fractional seconds are floored, so 1.0 and 1.9 show the same second, and the time is
      // printed in UTC.
      std::time_t t = static_cast<std::time_t>(std::floor(v.asDate().secondsSince1970));
      std::tm tm{};
      gmtime_r(&t, &tm);
      std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S +0000", &tm);
      out += buf;
      break;
    }
    case Value::Type::Array: {
      out += '(';
      bool first = true;
      for (const auto& e : v.asArray()) {
        out += first ? "" : ", ";
        first = false;
        // Nested strings are quoted and escaped so that an element containing ", " reads
        // differently from two elements; a top-level string is not quoted.
        if (e.isString())
          appendQuoted(out, e.asString());
        else
          describe(e, out);
      }
      out += ')';
      break;
    }
    case Value::Type::Dictionary: {
      out += '{';
      bool first = true;
      for (const auto& [k, e] : v.asDictionary()) {
        out += first ? "" : "; ";
        first = false;
        appendQuoted(out, k);
        out += " = ";
        if (e.isString())
          appendQuoted(out, e.asString());
        else
          describe(e, out);
      }
      out += '}';
      break;
    }
  }
}

// Reads a decimal number from the start of a text (after white space), the
// way a text's numeric value is read: "12abc" is 12, "abc" is 0.
double leadingNumber(const std::string& s) {
  const char* p = s.c_str();
  while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
  char* end = nullptr;
  double d = std::strtod(p, &end);
  // No number at the start: "abc" reads as 0.
  if (end == p) return 0;
  // strtod accepts "inf", "nan" and hexadecimal; a text number does not.
  for (const char* q = p; q < end; ++q) {
    unsigned char c = static_cast<unsigned char>(*q);
    if (!(std::isdigit(c) || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) {
      // Fall back to the plain decimal prefix.
      std::string digits;
      for (const char* r = p; *r; ++r) {
        unsigned char ch = static_cast<unsigned char>(*r);
        if (std::isdigit(ch) || ch == '.' || ((ch == '-' || ch == '+') && r == p))
          digits += *r;
        else
          break;
      }
      return std::strtod(digits.c_str(), nullptr);
    }
  }
  return d;
}

}  // namespace

bool Value::asBool() const {
  if (auto p = std::get_if<bool>(&v_)) return *p;
  wrongType("a boolean");
}
std::int64_t Value::asInteger() const {
  if (auto p = std::get_if<std::int64_t>(&v_)) return *p;
  wrongType("an integer");
}
double Value::asReal() const {
  if (auto p = std::get_if<double>(&v_)) return *p;
  // Integers convert to double, rounding above 2^53; asInteger does not accept a real.
  if (auto p = std::get_if<std::int64_t>(&v_)) return static_cast<double>(*p);
  wrongType("a number");
}
const std::string& Value::asString() const {
  if (auto p = std::get_if<std::string>(&v_)) return *p;
  wrongType("a string");
}
const platform::Data& Value::asData() const {
  if (auto p = std::get_if<platform::Data>(&v_)) return *p;
  wrongType("data");
}
platform::Date Value::asDate() const {
  if (auto p = std::get_if<platform::Date>(&v_)) return *p;
  wrongType("a date");
}
const platform::Array& Value::asArray() const {
  if (auto p = std::get_if<platform::Array>(&v_)) return *p;
  wrongType("an array");
}
platform::Array& Value::asArray() {
  if (auto p = std::get_if<platform::Array>(&v_)) return *p;
  wrongType("an array");
}
const platform::Dictionary& Value::asDictionary() const {
  if (auto p = std::get_if<platform::Dictionary>(&v_)) return *p;
  wrongType("a dictionary");
}
platform::Dictionary& Value::asDictionary() {
  if (auto p = std::get_if<platform::Dictionary>(&v_)) return *p;
  wrongType("a dictionary");
}

bool Value::boolValue() const {
  switch (type()) {
    case Type::Boolean:
      return asBool();
    case Type::Integer:
      return asInteger() != 0;
    case Type::Real:
      return asReal() != 0;
    case Type::String: {
      const std::string& s = asString();
      // "  -007" skips the spaces, sign and zeros and is true on '7'; "000" runs out of text and
      // is false.
      std::size_t i = 0;
      while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
      if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
      while (i < s.size() && s[i] == '0') ++i;
      if (i >= s.size()) return false;
      char c = s[i];
      return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
    }
    default:
      return false;
  }
}

std::int64_t Value::intValue() const {
  switch (type()) {
    case Type::Boolean:
      return asBool() ? 1 : 0;
    case Type::Integer:
      return asInteger();
    case Type::Real: {
      double d = asReal();
      if (std::isnan(d)) return 0;
      // ±9.2e18 lies just inside the int64 range, so larger magnitudes clamp instead of
      // overflowing the cast; other values truncate toward zero, so 2.9 gives 2.
      if (d >= 9.2e18) return INT64_MAX;
      if (d <= -9.2e18) return INT64_MIN;
      return static_cast<std::int64_t>(d);
    }
    case Type::String: {
      // Same clamping as for reals: "12.7abc" reads 12.7 and gives 12.
      double d = leadingNumber(asString());
      if (std::isnan(d)) return 0;
      if (d >= 9.2e18) return INT64_MAX;
      if (d <= -9.2e18) return INT64_MIN;
      return static_cast<std::int64_t>(d);
    }
    default:
      return 0;
  }
}

double Value::doubleValue() const {
  switch (type()) {
    case Type::Boolean:
      return asBool() ? 1 : 0;
    case Type::Integer:
      return static_cast<double>(asInteger());
    case Type::Real:
      return asReal();
    case Type::String:
      return leadingNumber(asString());
    default:
      return 0;
  }
}

std::string Value::toText() const {
  switch (type()) {
    case Type::None:
      return {};
    case Type::Boolean:
      return boolText(asBool());
    case Type::String:
      return asString();
    default:
      return description();
  }
}

std::string Value::description() const {
  std::string out;
  describe(*this, out);
  return out;
}

const Value* Value::find(std::string_view key) const {
  auto d = dictionaryIf();
  if (!d) return nullptr;
  auto it = d->find(key);
  return it == d->end() ? nullptr : &it->second;
}

Value* Value::find(std::string_view key) {
  auto d = dictionaryIf();
  if (!d) return nullptr;
  auto it = d->find(key);
  return it == d->end() ? nullptr : &it->second;
}

bool Value::operator==(const Value& other) const {
  // Booleans are not numbers, so they fall to the variant comparison, where true never equals 1; 1
  // and 1.0 are equal because mixed numbers compare as doubles.
  if (isNumber() && other.isNumber()) {
    if (isInteger() && other.isInteger()) return asInteger() == other.asInteger();
    return asReal() == other.asReal();
  }
  return v_ == other.v_;
}

std::optional<bool> boolFromText(std::string_view text) {
  // Only the exact words match; "true" or "1" give none.
  if (text == "True") return true;
  if (text == "False") return false;
  return std::nullopt;
}

const Value* dictFind(const Dictionary& d, std::string_view key) {
  auto it = d.find(key);
  return it == d.end() ? nullptr : &it->second;
}

const std::string* dictString(const Dictionary& d, std::string_view key) {
  auto v = dictFind(d, key);
  // A key holding a non-string gives null, the same as a missing key.
  return v ? v->stringIf() : nullptr;
}

}  // namespace platform
