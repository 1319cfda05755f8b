#pragma once
// printf-style formatting at run time, for format texts that come from string
// tables and log lines that the system fixes ("### ## err=%d ...", "%@-%@").
// "%@" takes any argument and writes its text form; the numeric and "%s"
// conversions take the usual flags, width, precision and length modifiers.
// A format that asks for more arguments than given, or for a conversion the
// argument cannot give, never fails: a missing object prints "(null)", a
// missing number 0.

#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/Value.h"

namespace platform {

class FormatArg {
 public:
  FormatArg(const char* s) : v_(s ? Value(s) : Value()) {}
  FormatArg(const std::string& s) : v_(Value(s)) {}
  FormatArg(std::string_view s) : v_(Value(s)) {}
  FormatArg(const Value& v) : v_(v) {}
  FormatArg(bool b) : v_(Value(b)) {}
  FormatArg(double d) : v_(Value(d)) {}
  FormatArg(float d) : v_(Value(static_cast<double>(d))) {}
  template <class I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>, int> = 0>
  FormatArg(I i) : v_(Value(static_cast<long long>(i))) {}
  FormatArg(const void* p)
      : v_(Value(static_cast<long long>(reinterpret_cast<std::uintptr_t>(p)))), pointer_(true) {}

  const Value& value() const { return v_; }
  bool isPointer() const { return pointer_; }

 private:
  Value v_;
  bool pointer_ = false;
};

std::string formatv(const std::string& format, const std::vector<FormatArg>& args);

template <class... A>
std::string format(const std::string& fmt, A&&... args) {
  return formatv(fmt, std::vector<FormatArg>{FormatArg(std::forward<A>(args))...});
}

}  // namespace platform
