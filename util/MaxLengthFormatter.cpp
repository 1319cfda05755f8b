/*
 * Constructs length-limited formatters, with or without a character set, and counts a text in
 * characters; that count is what the TextLimitFormatter base compares with the minimum and
 * maximum.
 */
#include "util/MaxLengthFormatter.h"

#include "platform/TextEncoding.h"

namespace ComTavRinKZ2M4_Plugin {

MaxLengthFormatter::MaxLengthFormatter(std::uint32_t minLength, std::uint32_t maxLength)
    : TextLimitFormatter(minLength, maxLength) {}

MaxLengthFormatter::MaxLengthFormatter(std::uint32_t minLength, std::uint32_t maxLength,
                                       platform::CharacterSet characterSet)
    : TextLimitFormatter(minLength, maxLength, std::move(characterSet)) {}

std::size_t MaxLengthFormatter::countOf(std::string_view text) const {
  // Counts the characters of the UTF-8 text, not its bytes.
  return platform::utf8CharacterCount(text);
}

}  // namespace ComTavRinKZ2M4_Plugin
