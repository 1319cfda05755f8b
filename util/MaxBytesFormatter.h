#pragma once
// Limits a text field by the length of its text in bytes of the system's
// default narrow encoding (TextLimitFormatter.h tells how).

#include "util/TextLimitFormatterOf.h"

namespace ComTavRinKZ2M4_Plugin {

class MaxBytesFormatter : public TextLimitFormatterOf<MaxBytesFormatter, TextLimitFormatter,
                                                      TextLimitShape{.count = TextLimitCount::Bytes}> {
 public:
  using TextLimitFormatterOf::TextLimitFormatterOf;
};

}  // namespace ComTavRinKZ2M4_Plugin
