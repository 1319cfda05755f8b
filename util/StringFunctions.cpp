/*
 * String helpers: a byte length in the system's narrow encoding, and a boolean reading in which a
 * string counts as true only when it spells "true".
 */
#include "util/StringFunctions.h"

#include <strings.h>

#include "platform/TextEncoding.h"

namespace ComTavRinKZ2M4_Plugin {

std::size_t lengthByBytes(std::string_view text) { return platform::narrowByteLength(text); }

bool boolValueIfString(const platform::Value& value) {
  if (const std::string* s = value.stringIf())
    return s->size() == 4 && ::strncasecmp(s->c_str(), "true", 4) == 0;
  return value.boolValue();
}

}  // namespace ComTavRinKZ2M4_Plugin
