/*
 * Constructs the escaping byte-limited formatter with or without a character set; both
 * constructors forward unchanged to MaxBytesFormatter and add no rules, so attachEscapeRule must
 * follow.
 */
#include "util/MaxBytesFormatterWithEscape.h"

namespace ComTavRinKZ2M4_Plugin {

MaxBytesFormatterWithEscape::MaxBytesFormatterWithEscape(std::uint32_t minBytes, std::uint32_t maxBytes)
    : MaxBytesFormatter(minBytes, maxBytes) {}

MaxBytesFormatterWithEscape::MaxBytesFormatterWithEscape(std::uint32_t minBytes, std::uint32_t maxBytes,
                                                         platform::CharacterSet characterSet)
    : MaxBytesFormatter(minBytes, maxBytes, std::move(characterSet)) {}

}  // namespace ComTavRinKZ2M4_Plugin
