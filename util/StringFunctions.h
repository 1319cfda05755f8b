#pragma once

#include <cstddef>
#include <string_view>

#include "platform/Value.h"

namespace ComTavRinKZ2M4_Plugin {

// The text's length in bytes in the system's default narrow encoding; a text
// that cannot be converted exactly counts with its lossy conversion.
std::size_t lengthByBytes(std::string_view text);

// A string is true exactly when it equals "True" ignoring case; any other
// value by its boolean value.
bool boolValueIfString(const platform::Value& value);

}  // namespace ComTavRinKZ2M4_Plugin
