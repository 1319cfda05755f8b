// Mail address lists are typed by the user and restored from favorites with
// their escapes. The check must take any text and answer the same for the
// same addresses however they are separated.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "util/MailAddressFormatter.h"

using ComTavRinKZ2M4_Plugin::MailAddressFormatter;

namespace {

MailAddressFormatter& formatter() {
  static MailAddressFormatter* const f = [] {
    auto* made = new MailAddressFormatter(
        0, 1024, platform::CharacterSet::characterSetWithRange(0x20, 0x10FFFF), std::string("bad address"));
    // What the pane plug-ins add for values kept in quoted settings.
    made->replace("\\", "\\\\");
    made->replace("\"", "\\\"");
    made->replace("\n", "\\n");
    return made;
  }();
  return *f;
}

bool isSeparator(char c) { return c == ';' || c == ',' || c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::silenceLogs();
  (void)formatter();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::asText(data, size);
  const MailAddressFormatter& f = formatter();
  const bool valid = f.isValid(text);

  bool hasToken = false;
  for (char c : text) hasToken = hasToken || !isSeparator(c);
  fuzz::check(valid == (hasToken && text.size() <= MailAddressFormatter::kMaxListBytes),
              "validity is not \"one address and at most 128 bytes\"");

  // Another separator between the same addresses changes nothing, as long
  // as the list keeps its length.
  std::string other(text);
  for (char& c : other)
    if (c == ';')
      c = ',';
    else if (c == ',')
      c = ' ';
  fuzz::check(f.isValid(other) == valid, "the kind of separator changes the answer", other);

  // The value is kept escaped and shown unescaped: the field gets back what
  // was typed.
  platform::Value stored;
  std::string error;
  fuzz::check(f.getObjectValue(&stored, std::string(text), &error), "no object value for a text");
  fuzz::check(!f.getObjectValue(nullptr, std::string(text), &error) && !error.empty(),
              "a missing value pointer is not refused with a message");
  const std::optional<std::string> shown = f.stringForObjectValue(stored);
  fuzz::check(shown && *shown == text, "the field does not show back what was typed",
              stored.isString() ? stored.asString() : std::string());
  return 0;
}
