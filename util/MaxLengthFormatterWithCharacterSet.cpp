/*
 * Constructs the character-set variant of the length-limited formatter; its one constructor takes
 * the set and hands all three values to MaxLengthFormatter.
 */
#include "util/MaxLengthFormatterWithCharacterSet.h"

namespace ComTavRinKZ2M4_Plugin {

MaxLengthFormatterWithCharacterSet::MaxLengthFormatterWithCharacterSet(std::uint32_t minLength,
                                                                       std::uint32_t maxLength,
                                                                       platform::CharacterSet characterSet)
    : MaxLengthFormatter(minLength, maxLength, std::move(characterSet)) {}

}  // namespace ComTavRinKZ2M4_Plugin
