#pragma once
// A text argument of the print system's operations that may be missing, the
// way a null string reference is missing. It accepts std::string, string
// views, C strings (null means missing) and optional strings, so callers never
// have to build a string view from a null pointer. An empty text is present
// (a value may be empty); operations that take a key or a command refuse an
// empty one themselves.
//
// It only refers to the caller's characters: use it as a parameter type, never
// store it.

#include <optional>
#include <string>
#include <string_view>

namespace platform::print {

class TextArg {
 public:
  TextArg() = default;
  TextArg(std::nullptr_t) {}
  TextArg(const char* text) {
    if (text) set(text);
  }
  TextArg(std::string_view text) { set(text); }
  TextArg(const std::string& text) { set(text); }
  TextArg(const std::optional<std::string>& text) {
    if (text) set(*text);
  }

  bool isMissing() const { return !text_; }
  // Missing or empty: how a key or a command argument is judged.
  bool isMissingOrEmpty() const { return !text_ || text_->empty(); }
  // The text; empty when missing.
  std::string_view view() const { return text_.value_or(std::string_view()); }
  std::string str() const { return std::string(view()); }

 private:
  void set(std::string_view text) { text_ = text; }
  std::optional<std::string_view> text_;
};

}  // namespace platform::print
