#include "util/MailAddressFormatter.h"

namespace ComTavRinKZ2M4_Plugin {

namespace {

bool isSeparator(char c) { return c == ';' || c == ',' || c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

bool MailAddressFormatter::isValid(std::string_view text) const {
  // A longer list would be read only in part; it is refused rather than
  // judged by its beginning.
  if (text.size() > kMaxListBytes) return false;
  std::size_t addresses = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && isSeparator(text[i])) ++i;
    if (i == text.size()) break;
    const std::size_t start = i;
    while (i < text.size() && !isSeparator(text[i])) ++i;
    if (!_checkOneAddress(text.substr(start, i - start))) return false;
    ++addresses;
  }
  return addresses > 0;
}

bool MailAddressFormatter::_checkOneAddress(std::string_view address) const { return !address.empty(); }

}  // namespace ComTavRinKZ2M4_Plugin
