/*
 * Constructs the escaping character-set variant; its one constructor requires a set and forwards
 * it to MaxBytesFormatterWithEscape.
 */
#include "util/MaxBytesFormatterWithEscapeAndCharacterSet.h"

namespace ComTavRinKZ2M4_Plugin {

MaxBytesFormatterWithEscapeAndCharacterSet::MaxBytesFormatterWithEscapeAndCharacterSet(
    std::uint32_t minBytes, std::uint32_t maxBytes, platform::CharacterSet characterSet)
    : MaxBytesFormatterWithEscape(minBytes, maxBytes, std::move(characterSet)) {}

}  // namespace ComTavRinKZ2M4_Plugin
