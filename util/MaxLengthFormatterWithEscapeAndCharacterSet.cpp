/*
 * Constructs the escaping character-set variant; its one constructor requires a set and forwards
 * it to MaxLengthFormatterWithEscape.
 */
#include "util/MaxLengthFormatterWithEscapeAndCharacterSet.h"

namespace ComTavRinKZ2M4_Plugin {

MaxLengthFormatterWithEscapeAndCharacterSet::MaxLengthFormatterWithEscapeAndCharacterSet(
    std::uint32_t minLength, std::uint32_t maxLength, platform::CharacterSet characterSet)
    : MaxLengthFormatterWithEscape(minLength, maxLength, std::move(characterSet)) {}

}  // namespace ComTavRinKZ2M4_Plugin
