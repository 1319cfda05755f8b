#include "options/PrintOptionConverter.h"

namespace ComTavRinKZ2M4_Plugin {

// The keyword rules (units, split keywords, imposition, passwords) arrive
// with the option conversion; until then both forms are the same.
void PrintOptionConverter::convertToCanonicalPpdKeyword(platform::Dictionary&, bool) {}

void PrintOptionConverter::convertToInternalPpdKeyword(platform::Dictionary&) {}

}  // namespace ComTavRinKZ2M4_Plugin
