#pragma once
// Base64 of RFC 4648 with the standard alphabet ("+", "/") and "=" padding.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

std::string base64Encode(std::string_view bytes);
// The bytes of the text. White space between the groups (line breaks of
// wrapped text) is skipped; padding may be left out. None when a character is
// outside the alphabet, padding stands in the middle, or the length leaves a
// single character in the last group.
std::optional<std::string> base64Decode(std::string_view text);

}  // namespace platform
