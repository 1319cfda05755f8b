#pragma once
// A length-limited formatter that also refuses every character outside a set.

#include "util/MaxLengthFormatter.h"
#include "util/TextLimitFormatterOf.h"

namespace ComTavRinKZ2M4_Plugin {

class MaxLengthFormatterWithCharacterSet
    : public TextLimitFormatterOf<MaxLengthFormatterWithCharacterSet, MaxLengthFormatter,
                                  TextLimitShape{.count = TextLimitCount::Characters, .characterSet = true}> {
 public:
  using TextLimitFormatterOf::TextLimitFormatterOf;
};

}  // namespace ComTavRinKZ2M4_Plugin
