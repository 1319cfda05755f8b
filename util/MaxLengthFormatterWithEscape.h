#pragma once
// A length-limited formatter whose object value is the text escaped by its
// rules (none at first; attachEscapeRule adds the usual ones) while the
// field shows it unescaped. The limits apply to the shown text.

#include "util/MaxLengthFormatter.h"
#include "util/TextLimitFormatterOf.h"

namespace ComTavRinKZ2M4_Plugin {

class MaxLengthFormatterWithEscape
    : public TextLimitFormatterOf<MaxLengthFormatterWithEscape, MaxLengthFormatter,
                                  TextLimitShape{.count = TextLimitCount::Characters, .escape = true}> {
 public:
  using TextLimitFormatterOf::TextLimitFormatterOf;
};

}  // namespace ComTavRinKZ2M4_Plugin
