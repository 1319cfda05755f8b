/*
 * Constructs the escaping length-limited formatter with or without a character set; both
 * constructors forward unchanged to MaxLengthFormatter and add no rules, so attachEscapeRule must
 * follow.
 */
#include "util/MaxLengthFormatterWithEscape.h"

namespace ComTavRinKZ2M4_Plugin {

MaxLengthFormatterWithEscape::MaxLengthFormatterWithEscape(std::uint32_t minLength, std::uint32_t maxLength)
    : MaxLengthFormatter(minLength, maxLength) {}

MaxLengthFormatterWithEscape::MaxLengthFormatterWithEscape(std::uint32_t minLength, std::uint32_t maxLength,
                                                           platform::CharacterSet characterSet)
    : MaxLengthFormatter(minLength, maxLength, std::move(characterSet)) {}

}  // namespace ComTavRinKZ2M4_Plugin
