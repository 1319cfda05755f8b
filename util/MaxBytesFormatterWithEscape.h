#pragma once
// A byte-limited formatter whose object value is the text escaped by its
// rules (none at first; attachEscapeRule adds the usual ones) while the
// field shows it unescaped. The limits apply to the shown text.

#include <cstdint>
#include <memory>

#include "util/MaxBytesFormatter.h"

namespace ComTavRinKZ2M4_Plugin {

class MaxBytesFormatterWithEscape : public MaxBytesFormatter {
 public:
  MaxBytesFormatterWithEscape(std::uint32_t minBytes, std::uint32_t maxBytes);

  static std::shared_ptr<MaxBytesFormatterWithEscape> setLengthFormatter(platform::ui::TextField* field,
                                                                         std::uint32_t minBytes,
                                                                         std::uint32_t maxBytes) {
    return makeFor<MaxBytesFormatterWithEscape>(field, minBytes, maxBytes);
  }
  static std::shared_ptr<MaxBytesFormatterWithEscape> setMaxBytesFormatter(platform::ui::TextField* field,
                                                                           std::uint32_t maxBytes) {
    return makeFor<MaxBytesFormatterWithEscape>(field, 0u, maxBytes);
  }

  using TextLimitFormatter::escapeConverter;
  using TextLimitFormatter::replace;

 protected:
  MaxBytesFormatterWithEscape(std::uint32_t minBytes, std::uint32_t maxBytes,
                              platform::CharacterSet characterSet);
};

}  // namespace ComTavRinKZ2M4_Plugin
