// Escaped values travel through print settings and favorite files, where any
// bytes may stand. Both directions must take any text; a text that the rule
// set can tell apart must read back exactly as it was written.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "favorites/AppPreference.h"
#include "util/FormatterFunctions.h"
#include "util/StringEscapeConverter.h"

using ComTavRinKZ2M4_Plugin::StringEscapeConverter;

namespace {

constexpr std::string_view kYenSign = "\u00a5";
constexpr std::string_view kLineSeparator = "\u2028";

// The panel's rules for a user who does not prefer Japanese: backslash and
// yen sign both become "\\" (read back as a backslash), line separator and
// line feed both "\n" (read back as a line feed).
const StringEscapeConverter& panelRules() {
  static const StringEscapeConverter converter = [] {
    fuzz::installProductBundle();
    StringEscapeConverter c;
    ComTavRinKZ2M4_Plugin::AppPreference preference;
    ComTavRinKZ2M4_Plugin::attachEscapeRule(c, preference);
    return c;
  }();
  return converter;
}

// A rule set whose escaped forms all begin with an escape character that is
// itself escaped: what the scan copies can never be mistaken for an escape.
const StringEscapeConverter& prefixRules() {
  static const StringEscapeConverter converter = [] {
    StringEscapeConverter c;
    c.replace("%", "%%");
    c.replace("\r\n", "%r%n");
    c.replace("\r", "%r");
    c.replace("\n", "%n");
    c.replace("\"", "%q");
    c.replace("\xe3\x80\x80", "%s");  // ideographic space
    return c;
  }();
  return converter;
}

// Reading back is promised where every original has an escaped form of its
// own that no copied text can imitate.
void checkRoundTrip(const StringEscapeConverter& converter, std::string_view text, const char* what) {
  const std::string escaped = converter.escape(text);
  const std::string back = converter.unEscape(escaped);
  if (back != text) fuzz::fail(what, "escaped: " + escaped);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::silenceLogs();
  (void)panelRules();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::asText(data, size);

  checkRoundTrip(prefixRules(), text, "unEscape(escape(x)) != x for a prefix-free rule set");

  const StringEscapeConverter& panel = panelRules();
  const std::string escaped = panel.escape(text);
  // The panel's escaped form stays on one line and never ends inside an
  // escape, so it can stand between double quotes.
  fuzz::check(escaped.find('\n') == std::string::npos, "an escaped value holds a line feed", escaped);
  fuzz::check(escaped.find(kLineSeparator) == std::string::npos, "an escaped value holds U+2028", escaped);
  // The two folds are the rule set's own; without those characters the
  // round trip is exact.
  if (text.find(kYenSign) == std::string_view::npos && text.find(kLineSeparator) == std::string_view::npos)
    checkRoundTrip(panel, text, "unEscape(escape(x)) != x for the panel's rules");
  // Unescaping any stored text must not throw or read past its end; and what
  // it gives escapes to a text that reads back the same way again.
  const std::string read = panel.unEscape(text);
  fuzz::check(panel.unEscape(panel.escape(read)) == read || read.find(kYenSign) != std::string::npos ||
                  read.find(kLineSeparator) != std::string::npos,
              "a read-back value does not survive another escape");
  return 0;
}
