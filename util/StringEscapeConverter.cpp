/*
 * Applies ordered replacement rules in a single scan, with original to escaped for escaping and
 * the reverse for unescaping. Both directions share convert, which tries the rules in insertion
 * order at each position and otherwise copies one UTF-8 character.
 */
#include "util/StringEscapeConverter.h"

namespace ComTavRinKZ2M4_Plugin {

void StringEscapeConverter::replace(std::string original, std::string escaped) {
  // An empty side is refused as well, since in one direction it would match at every position
  // without advancing, so the scan would never end.
  if (original.empty() || escaped.empty()) return;
  replacePattern_.emplace_back(std::move(original), std::move(escaped));
}

std::string StringEscapeConverter::escape(std::string_view text) const {
  return convert(text, replacePattern_, true);
}

std::string StringEscapeConverter::unEscape(std::string_view text) const {
  return convert(text, replacePattern_, false);
}

std::string StringEscapeConverter::convert(std::string_view text,
                                           const std::vector<std::pair<std::string, std::string>>& rules,
                                           bool forward) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    bool applied = false;
    // The first matching rule wins: with rules ("a", "b") then ("ab", "c"), escaping "ab" gives
    // "bb".
    for (const auto& [original, escaped] : rules) {
      const std::string& from = forward ? original : escaped;
      const std::string& to = forward ? escaped : original;
      // A rule reaching past the end of the text compares against a shorter remainder and does not
      // match.
      if (text.compare(i, from.size(), from) == 0) {
        out += to;
        i += from.size();
        applied = true;
        break;
      }
    }
    if (!applied) {
      // Copy one whole UTF-8 character so that a rule never starts inside one.
      std::size_t length = 1;
      auto lead = static_cast<unsigned char>(text[i]);
      // A stray continuation byte (0x80 to 0xBF) is below 0xC0 and is copied alone.
      if (lead >= 0xF0)
        length = 4;
      else if (lead >= 0xE0)
        length = 3;
      else if (lead >= 0xC0)
        length = 2;
      // A missing continuation byte cuts the copy short, so the next byte is tested against the
      // rules on its own.
      for (std::size_t k = 1; k < length && i + k < text.size(); ++k)
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
          length = k;
          break;
        }
      out.append(text.substr(i, length));
      i += length;
    }
  }
  return out;
}

}  // namespace ComTavRinKZ2M4_Plugin
