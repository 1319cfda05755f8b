/*
 * Strings pass through unchanged in both directions and every partial text is accepted, so a
 * subclass overrides only what it restricts.
 */
#include "platform/ui/Formatter.h"

namespace platform::ui {

std::optional<std::string> Formatter::stringForObjectValue(const Value& object) const {
  if (const std::string* s = object.stringIf()) return *s;
  return std::nullopt;
}

bool Formatter::getObjectValue(Value* object, const std::string& string, std::string*) const {
  if (!object) return false;
  *object = Value(string);
  return true;
}

bool Formatter::isPartialStringValid(const std::string&, std::optional<std::string>*, std::string*) const {
  return true;
}

}  // namespace platform::ui
