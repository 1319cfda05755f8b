#pragma once
// A byte-limited formatter that also refuses every character outside a set.

#include <cstdint>
#include <memory>

#include "platform/CharacterSet.h"
#include "util/MaxBytesFormatter.h"

namespace ComTavRinKZ2M4_Plugin {

class MaxBytesFormatterWithCharacterSet : public MaxBytesFormatter {
 public:
  MaxBytesFormatterWithCharacterSet(std::uint32_t minBytes, std::uint32_t maxBytes,
                                    platform::CharacterSet characterSet);

  static std::shared_ptr<MaxBytesFormatterWithCharacterSet> setMaxBytesFormatter(
      platform::ui::TextField* field, std::uint32_t minBytes, std::uint32_t maxBytes,
      const platform::CharacterSet& characterSet) {
    return makeFor<MaxBytesFormatterWithCharacterSet>(field, minBytes, maxBytes, characterSet);
  }
  static std::shared_ptr<MaxBytesFormatterWithCharacterSet> setMaxBytesFormatter(
      platform::ui::TextField* field, std::uint32_t maxBytes, const platform::CharacterSet& characterSet) {
    return makeFor<MaxBytesFormatterWithCharacterSet>(field, 0u, maxBytes, characterSet);
  }

  const platform::CharacterSet& characterSet() const { return *allowedCharacters(); }
};

}  // namespace ComTavRinKZ2M4_Plugin
