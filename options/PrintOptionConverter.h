#pragma once
// Conversions of a PrintOption between its forms. The panel converts to the
// canonical form before it writes the print settings and back to the
// internal form right after.

#include "platform/Value.h"

namespace ComTavRinKZ2M4_Plugin {

class PrintOptionConverter {
 public:
  // Internal → canonical form, in place (lengths in cep, split keywords,
  // encoded passwords ...). With convertCustom NO the password, length and
  // magnification steps that only custom entries need are skipped.
  static void convertToCanonicalPpdKeyword(platform::Dictionary& printOption, bool convertCustom);
  // Canonical → internal form, in place.
  static void convertToInternalPpdKeyword(platform::Dictionary& printOption);
};

}  // namespace ComTavRinKZ2M4_Plugin
