#pragma once
// A byte-limited formatter with escaping and a set of allowed characters.

#include "util/MaxBytesFormatterWithEscape.h"
#include "util/TextLimitFormatterOf.h"

namespace ComTavRinKZ2M4_Plugin {

class MaxBytesFormatterWithEscapeAndCharacterSet
    : public TextLimitFormatterOf<MaxBytesFormatterWithEscapeAndCharacterSet, MaxBytesFormatterWithEscape,
                                  TextLimitShape{
                                      .count = TextLimitCount::Bytes, .escape = true, .characterSet = true}> {
 public:
  using TextLimitFormatterOf::TextLimitFormatterOf;
};

}  // namespace ComTavRinKZ2M4_Plugin
