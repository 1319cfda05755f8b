#pragma once
// One dynamic value type for everything that travels as property-list data:
// PrintOption dictionaries, control descriptions, represented objects and
// user-information dictionaries of notifications.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

class Value;

// Arrays and dictionaries are plain containers with value semantics; an
// operation that changes a "mutable dictionary" in place takes a reference.
using Array = std::vector<Value>;
// Keys are visited in byte order of their UTF-8 text: one fixed order, the
// same on every run, whatever order a file or a caller inserted them in.
using Dictionary = std::map<std::string, Value, std::less<>>;

struct Data {
  std::vector<std::uint8_t> bytes;
  bool operator==(const Data&) const = default;
};

// A point in time as seconds since 1970-01-01 00:00 UTC.
struct Date {
  double secondsSince1970 = 0;
  bool operator==(const Date&) const = default;
};

class Value {
 public:
  enum class Type { None, Boolean, Integer, Real, String, Data, Date, Array, Dictionary };

  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool b) : v_(b) {}
  Value(int i) : v_(static_cast<std::int64_t>(i)) {}
  Value(long i) : v_(static_cast<std::int64_t>(i)) {}
  Value(long long i) : v_(static_cast<std::int64_t>(i)) {}
  Value(unsigned i) : v_(static_cast<std::int64_t>(i)) {}
  Value(unsigned long i) : v_(static_cast<std::int64_t>(i)) {}
  Value(unsigned long long i) : v_(static_cast<std::int64_t>(i)) {}
  Value(double d) : v_(d) {}
  Value(const char* s) : v_(std::string(s ? s : "")) {}
  Value(std::string s) : v_(std::move(s)) {}
  Value(std::string_view s) : v_(std::string(s)) {}
  Value(platform::Data d) : v_(std::move(d)) {}
  Value(platform::Date d) : v_(d) {}
  Value(platform::Array a) : v_(std::move(a)) {}
  Value(platform::Dictionary d) : v_(std::move(d)) {}

  Type type() const { return static_cast<Type>(v_.index()); }
  bool isNone() const { return type() == Type::None; }
  bool isBool() const { return type() == Type::Boolean; }
  bool isInteger() const { return type() == Type::Integer; }
  bool isReal() const { return type() == Type::Real; }
  bool isNumber() const { return isInteger() || isReal(); }
  bool isString() const { return type() == Type::String; }
  bool isData() const { return type() == Type::Data; }
  bool isDate() const { return type() == Type::Date; }
  bool isArray() const { return type() == Type::Array; }
  bool isDictionary() const { return type() == Type::Dictionary; }
  explicit operator bool() const = delete;  // ambiguous: use isNone() or boolValue()

  // Typed access; each throws platform::Exception ("InvalidArgumentException")
  // when the value is of another type.
  bool asBool() const;
  std::int64_t asInteger() const;
  double asReal() const;  // integers convert
  const std::string& asString() const;
  const platform::Data& asData() const;
  platform::Date asDate() const;
  const platform::Array& asArray() const;
  platform::Array& asArray();
  const platform::Dictionary& asDictionary() const;
  platform::Dictionary& asDictionary();

  // Pointers for "is it a string? then use it" code paths; null otherwise.
  const std::string* stringIf() const { return std::get_if<std::string>(&v_); }
  const platform::Array* arrayIf() const { return std::get_if<platform::Array>(&v_); }
  platform::Array* arrayIf() { return std::get_if<platform::Array>(&v_); }
  const platform::Dictionary* dictionaryIf() const { return std::get_if<platform::Dictionary>(&v_); }
  platform::Dictionary* dictionaryIf() { return std::get_if<platform::Dictionary>(&v_); }

  // Lenient readings, as the toolkit's objects answer them:
  // boolValue: a boolean itself; a number is true when non-zero; a string is
  // true when, after leading white space, it starts with Y, y, T, t or a
  // non-zero digit (an optional sign or leading zeros first); anything else false.
  bool boolValue() const;
  // intValue / doubleValue: numbers converted, booleans 1/0, strings read as a
  // decimal number from their start (0 when they do not begin with one).
  std::int64_t intValue() const;
  double doubleValue() const;

  // Text form: strings as they are, booleans "True"/"False", integers in
  // decimal, reals in the shortest form that reads back; none gives "".
  // Arrays, dictionaries, data and dates give their description().
  std::string toText() const;
  // A readable, stable rendering of any value (used for "%@" and for logs).
  std::string description() const;

  // Dictionary helpers (none when this is not a dictionary or the key is absent).
  const Value* find(std::string_view key) const;
  Value* find(std::string_view key);

  // Deep equality. Integers and reals compare by numeric value; a boolean
  // equals only a boolean; containers compare element by element.
  bool operator==(const Value& other) const;

 private:
  std::variant<std::monostate, bool, std::int64_t, double, std::string, platform::Data, platform::Date,
               platform::Array, platform::Dictionary>
      v_;
};

// "True"/"False" is how booleans travel wherever text is required.
inline const char* boolText(bool b) { return b ? "True" : "False"; }
// The boolean a text stands for when it is exactly "True" or "False"; none otherwise.
std::optional<bool> boolFromText(std::string_view text);

// Convenience lookups on dictionaries.
const Value* dictFind(const Dictionary& d, std::string_view key);
// The string under key, or none when absent or not a string.
const std::string* dictString(const Dictionary& d, std::string_view key);

}  // namespace platform
