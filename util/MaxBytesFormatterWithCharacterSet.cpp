/*
 * Constructs the character-set variant, which has only the constructor that takes a set and passes
 * all three values to MaxBytesFormatter's set constructor.
 */
#include "util/MaxBytesFormatterWithCharacterSet.h"

namespace ComTavRinKZ2M4_Plugin {

MaxBytesFormatterWithCharacterSet::MaxBytesFormatterWithCharacterSet(std::uint32_t minBytes,
                                                                     std::uint32_t maxBytes,
                                                                     platform::CharacterSet characterSet)
    : MaxBytesFormatter(minBytes, maxBytes, std::move(characterSet)) {}

}  // namespace ComTavRinKZ2M4_Plugin
