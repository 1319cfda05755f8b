#pragma once
// Escapes and unescapes a text with an ordered list of rules, each a pair
// (original, escaped). One left-to-right scan: at each position the first rule
// whose text stands there is applied, else the character is copied. Because
// the scan never looks at what it wrote, a well-formed rule set reads back
// exactly what it escaped.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ComTavRinKZ2M4_Plugin {

class StringEscapeConverter {
 public:
  StringEscapeConverter() = default;
  static StringEscapeConverter emptyConverter() { return {}; }

  // replace:to: — appends the rule "original" → "escaped". Empty originals
  // are ignored: they would match everywhere.
  void replace(std::string original, std::string escaped);

  std::string escape(std::string_view text) const;
  std::string unEscape(std::string_view text) const;

  const std::vector<std::pair<std::string, std::string>>& replacePattern() const { return replacePattern_; }

 private:
  static std::string convert(std::string_view text,
                             const std::vector<std::pair<std::string, std::string>>& rules, bool forward);

  std::vector<std::pair<std::string, std::string>> replacePattern_;
};

}  // namespace ComTavRinKZ2M4_Plugin
