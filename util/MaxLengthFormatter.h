#pragma once
// Limits a text field by the number of characters of its text
// (TextLimitFormatter.h tells how).

#include "util/TextLimitFormatterOf.h"

namespace ComTavRinKZ2M4_Plugin {

class MaxLengthFormatter : public TextLimitFormatterOf<MaxLengthFormatter, TextLimitFormatter,
                                                       TextLimitShape{.count = TextLimitCount::Characters}> {
 public:
  using TextLimitFormatterOf::TextLimitFormatterOf;
};

}  // namespace ComTavRinKZ2M4_Plugin
