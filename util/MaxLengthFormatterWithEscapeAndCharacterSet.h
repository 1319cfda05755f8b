#pragma once
// A length-limited formatter with escaping and a set of allowed characters.

#include <cstdint>
#include <memory>

#include "platform/CharacterSet.h"
#include "util/MaxLengthFormatterWithEscape.h"

namespace ComTavRinKZ2M4_Plugin {

class MaxLengthFormatterWithEscapeAndCharacterSet : public MaxLengthFormatterWithEscape {
 public:
  MaxLengthFormatterWithEscapeAndCharacterSet(std::uint32_t minLength, std::uint32_t maxLength,
                                              platform::CharacterSet characterSet);

  static std::shared_ptr<MaxLengthFormatterWithEscapeAndCharacterSet> setMaxLengthFormatter(
      platform::ui::TextField* field, std::uint32_t maxLength, const platform::CharacterSet& characterSet) {
    return makeFor<MaxLengthFormatterWithEscapeAndCharacterSet>(field, 0u, maxLength, characterSet);
  }

  const platform::CharacterSet& characterSet() const { return *allowedCharacters(); }
};

}  // namespace ComTavRinKZ2M4_Plugin
