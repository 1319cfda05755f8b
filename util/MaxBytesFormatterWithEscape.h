#pragma once
// A byte-limited formatter whose object value is the text escaped by its
// rules (none at first; attachEscapeRule adds the usual ones) while the
// field shows it unescaped. The limits apply to the shown text.

#include "util/MaxBytesFormatter.h"
#include "util/TextLimitFormatterOf.h"

namespace ComTavRinKZ2M4_Plugin {

class MaxBytesFormatterWithEscape
    : public TextLimitFormatterOf<MaxBytesFormatterWithEscape, MaxBytesFormatter,
                                  TextLimitShape{.count = TextLimitCount::Bytes, .escape = true}> {
 public:
  using TextLimitFormatterOf::TextLimitFormatterOf;
};

}  // namespace ComTavRinKZ2M4_Plugin
