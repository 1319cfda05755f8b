/*
 * Constructs byte-limited formatters, with or without a character set, and counts a text with
 * lengthByBytes; that count is what the TextLimitFormatter base compares with the minimum and
 * maximum.
 */
#include "util/MaxBytesFormatter.h"

#include "util/StringFunctions.h"

namespace ComTavRinKZ2M4_Plugin {

MaxBytesFormatter::MaxBytesFormatter(std::uint32_t minBytes, std::uint32_t maxBytes)
    : TextLimitFormatter(minBytes, maxBytes) {}

MaxBytesFormatter::MaxBytesFormatter(std::uint32_t minBytes, std::uint32_t maxBytes,
                                     platform::CharacterSet characterSet)
    : TextLimitFormatter(minBytes, maxBytes, std::move(characterSet)) {}

std::size_t MaxBytesFormatter::countOf(std::string_view text) const { return lengthByBytes(text); }

}  // namespace ComTavRinKZ2M4_Plugin
