#pragma once
// A byte-limited formatter that also refuses every character outside a set.

#include "util/MaxBytesFormatter.h"
#include "util/TextLimitFormatterOf.h"

namespace ComTavRinKZ2M4_Plugin {

class MaxBytesFormatterWithCharacterSet
    : public TextLimitFormatterOf<MaxBytesFormatterWithCharacterSet, MaxBytesFormatter,
                                  TextLimitShape{.count = TextLimitCount::Bytes, .characterSet = true}> {
 public:
  using TextLimitFormatterOf::TextLimitFormatterOf;
};

}  // namespace ComTavRinKZ2M4_Plugin
