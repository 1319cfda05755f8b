#pragma once
// A length-limited formatter that also refuses every character outside a set.

#include <cstdint>
#include <memory>

#include "platform/CharacterSet.h"
#include "util/MaxLengthFormatter.h"

namespace ComTavRinKZ2M4_Plugin {

class MaxLengthFormatterWithCharacterSet : public MaxLengthFormatter {
 public:
  MaxLengthFormatterWithCharacterSet(std::uint32_t minLength, std::uint32_t maxLength,
                                     platform::CharacterSet characterSet);

  static std::shared_ptr<MaxLengthFormatterWithCharacterSet> setMaxLengthFormatter(
      platform::ui::TextField* field, std::uint32_t minLength, std::uint32_t maxLength,
      const platform::CharacterSet& characterSet) {
    return makeFor<MaxLengthFormatterWithCharacterSet>(field, minLength, maxLength, characterSet);
  }
  static std::shared_ptr<MaxLengthFormatterWithCharacterSet> setMaxLengthFormatter(
      platform::ui::TextField* field, std::uint32_t maxLength, const platform::CharacterSet& characterSet) {
    return makeFor<MaxLengthFormatterWithCharacterSet>(field, 0u, maxLength, characterSet);
  }

  const platform::CharacterSet& characterSet() const { return *allowedCharacters(); }
};

}  // namespace ComTavRinKZ2M4_Plugin
