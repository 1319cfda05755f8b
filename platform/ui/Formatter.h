#pragma once
// A formatter turns a text field's object value into the text it shows and
// back, and may refuse a text while it is typed. The base passes strings
// through unchanged.

#include <optional>
#include <string>

#include "platform/Value.h"

namespace platform::ui {

class Formatter {
 public:
  virtual ~Formatter() = default;

  // The text shown for an object value; none when the object cannot be shown
  // (the field then shows an empty text). The base shows strings as they are.
  virtual std::optional<std::string> stringForObjectValue(const Value& object) const;
  // The object value for a text. Without a place for the value (object is
  // null) the answer is false. On failure an error description may be given.
  virtual bool getObjectValue(Value* object, const std::string& string, std::string* errorDescription) const;
  // Whether a text being typed is acceptable. A formatter that refuses may
  // propose a replacement text through newString.
  virtual bool isPartialStringValid(const std::string& partialString, std::optional<std::string>* newString,
                                    std::string* errorDescription) const;
};

}  // namespace platform::ui
