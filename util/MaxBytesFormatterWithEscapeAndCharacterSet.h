#pragma once
// A byte-limited formatter with escaping and a set of allowed characters.

#include <cstdint>
#include <memory>

#include "platform/CharacterSet.h"
#include "util/MaxBytesFormatterWithEscape.h"

namespace ComTavRinKZ2M4_Plugin {

class MaxBytesFormatterWithEscapeAndCharacterSet : public MaxBytesFormatterWithEscape {
 public:
  MaxBytesFormatterWithEscapeAndCharacterSet(std::uint32_t minBytes, std::uint32_t maxBytes,
                                             platform::CharacterSet characterSet);

  static std::shared_ptr<MaxBytesFormatterWithEscapeAndCharacterSet> setMaxBytesFormatter(
      platform::ui::TextField* field, std::uint32_t maxBytes, const platform::CharacterSet& characterSet) {
    return makeFor<MaxBytesFormatterWithEscapeAndCharacterSet>(field, 0u, maxBytes, characterSet);
  }

  const platform::CharacterSet& characterSet() const { return *allowedCharacters(); }
};

}  // namespace ComTavRinKZ2M4_Plugin
