#pragma once
// A length-limited formatter whose object value is the text escaped by its
// rules (none at first; attachEscapeRule adds the usual ones) while the
// field shows it unescaped. The limits apply to the shown text.

#include <cstdint>
#include <memory>

#include "util/MaxLengthFormatter.h"

namespace ComTavRinKZ2M4_Plugin {

class MaxLengthFormatterWithEscape : public MaxLengthFormatter {
 public:
  MaxLengthFormatterWithEscape(std::uint32_t minLength, std::uint32_t maxLength);

  static std::shared_ptr<MaxLengthFormatterWithEscape> setLengthFormatter(platform::ui::TextField* field,
                                                                          std::uint32_t minLength,
                                                                          std::uint32_t maxLength) {
    return makeFor<MaxLengthFormatterWithEscape>(field, minLength, maxLength);
  }
  static std::shared_ptr<MaxLengthFormatterWithEscape> setMaxLengthFormatter(platform::ui::TextField* field,
                                                                             std::uint32_t maxLength) {
    return makeFor<MaxLengthFormatterWithEscape>(field, 0u, maxLength);
  }

  using TextLimitFormatter::escapeConverter;
  using TextLimitFormatter::replace;

 protected:
  MaxLengthFormatterWithEscape(std::uint32_t minLength, std::uint32_t maxLength,
                               platform::CharacterSet characterSet);
};

}  // namespace ComTavRinKZ2M4_Plugin
