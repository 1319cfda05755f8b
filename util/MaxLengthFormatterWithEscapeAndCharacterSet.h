#pragma once
// A length-limited formatter with escaping and a set of allowed characters.

#include "util/MaxLengthFormatterWithEscape.h"
#include "util/TextLimitFormatterOf.h"

namespace ComTavRinKZ2M4_Plugin {

class MaxLengthFormatterWithEscapeAndCharacterSet
    : public TextLimitFormatterOf<
          MaxLengthFormatterWithEscapeAndCharacterSet, MaxLengthFormatterWithEscape,
          TextLimitShape{.count = TextLimitCount::Characters, .escape = true, .characterSet = true}> {
 public:
  using TextLimitFormatterOf::TextLimitFormatterOf;
};

}  // namespace ComTavRinKZ2M4_Plugin
