/*
 * Encodes and decodes the PJL head that carries a job's PPD choices and ticket entries ahead of
 * the document. escape and unescape form a strict percent encoding in which each byte has exactly
 * one form, so read accepts only what write could have produced. entriesFromOptions pulls the
 * ticket entries out of the CUPS option string for write, and read walks the head with nextLine
 * over CR LF lines and reports how many bytes it took so the document can follow.
 */
#include "product/filter/TicketHead.h"

#include <cups/cups.h>

#include <memory>

namespace kzfilter {

namespace {

constexpr std::string_view kLinePrefix = "@PJL COMMENT KZTICKET ";
constexpr std::string_view kChoicePrefix = "@PJL COMMENT KZCHOICE ";
constexpr std::string_view kBegin = "BEGIN";
constexpr std::string_view kEnd = "END";
constexpr std::string_view kEnterLanguage = "@PJL ENTER LANGUAGE=";
constexpr std::string_view kNewline = "\r\n";

// The printable range without '%' (the escape mark), '"', '\\' and '='; since '=' is always
// encoded, read can split a line at its first '='.
bool keptAsIs(unsigned char byte) {
  return byte >= '!' && byte <= '~' && byte != '%' && byte != '"' && byte != '\\' && byte != '=';
}

// Only upper-case digits are accepted, matching escape's output, so "%3d" is refused.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The next line of bytes from *at, without its CR LF; none when no CR LF
// ends it.
std::optional<std::string_view> nextLine(std::string_view bytes, std::size_t* at) {
  // A bare LF does not end a line; only CR LF does.
  const std::size_t end = bytes.find(kNewline, *at);
  if (end == std::string_view::npos) return std::nullopt;
  std::string_view line = bytes.substr(*at, end - *at);
  *at = end + kNewline.size();
  return line;
}

struct OptionsDeleter {
  int count;
  void operator()(cups_option_t* options) const { cupsFreeOptions(count, options); }
};

}  // namespace

std::string TicketHead::escape(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(bytes.size());
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (keptAsIs(byte)) {
      text += c;
    } else {
      // Example: "a b=" becomes "a%20b%3D", the space 0x20 and '=' 0x3D each written as '%' and
      // two hexadecimal digits.
      text += '%';
      text += kHex[byte >> 4];
      text += kHex[byte & 0xF];
    }
  }
  return text;
}

std::optional<std::string> TicketHead::unescape(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      if (!keptAsIs(static_cast<unsigned char>(text[i]))) return std::nullopt;
      bytes += text[i];
      continue;
    }
    // Needs two characters after '%': for "%4" i + 2 is 2, not below the size 2, so the text is
    // refused.
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = hexDigit(text[i + 1]), low = hexDigit(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    const auto byte = static_cast<unsigned char>(high << 4 | low);
    // One form per byte: a byte kept as is was never encoded.
    if (keptAsIs(byte)) return std::nullopt;
    bytes += static_cast<char>(byte);
    // Skips the two digits; the loop's increment then moves past them.
    i += 2;
  }
  return bytes;
}

std::vector<TicketHead::Entry> TicketHead::entriesFromOptions(const char* options) {
  std::vector<Entry> entries;
  if (!options) return entries;
  cups_option_t* parsed = nullptr;
  const int count = cupsParseOptions(options, 0, &parsed);
  std::unique_ptr<cups_option_t, OptionsDeleter> owner(parsed, OptionsDeleter{count});
  for (int i = 0; i < count; ++i) {
    const std::string_view name = parsed[i].name;
    // An option named only by the prefix is not an entry; a missing value becomes an empty one.
    if (name.starts_with(kEntryPrefix) && name.size() > kEntryPrefix.size())
      entries.emplace_back(parsed[i].name, parsed[i].value ? parsed[i].value : "");
  }
  return entries;
}

std::string TicketHead::write(const Content& content, std::string_view language) {
  std::string head(kUniversalExit);
  head += "@PJL";
  head += kNewline;
  auto line = [&](std::string_view prefix, std::string_view text) {
    head += prefix;
    head += text;
    head += kNewline;
  };
  line(kLinePrefix, kBegin);
  for (const auto& [keyword, choice] : content.choices)
    line(kChoicePrefix, escape(keyword) + "=" + escape(choice));
  // An entry keyed "END" is written as "END=...", so it cannot be taken for the END line.
  for (const auto& [key, value] : content.entries) line(kLinePrefix, escape(key) + "=" + escape(value));
  line(kLinePrefix, kEnd);
  head += kEnterLanguage;
  head += language;
  head += kNewline;
  return head;
}

std::optional<TicketHead::Content> TicketHead::read(std::string_view bytes, std::size_t* length) {
  std::size_t at = 0;
  // The universal exit must start at byte 0; nothing may precede it.
  if (!bytes.starts_with(kUniversalExit)) return std::nullopt;
  at = kUniversalExit.size();
  auto line = nextLine(bytes, &at);
  if (!line || *line != "@PJL") return std::nullopt;
  line = nextLine(bytes, &at);
  if (!line || !line->starts_with(kLinePrefix) || line->substr(kLinePrefix.size()) != kBegin)
    return std::nullopt;
  Content content;
  for (;;) {
    line = nextLine(bytes, &at);
    if (!line) return std::nullopt;
    std::vector<Entry>* into = nullptr;
    std::string_view text;
    // A choice line after any entry line is refused, since it does not start with the entry prefix
    // either.
    if (line->starts_with(kChoicePrefix) && content.entries.empty()) {
      into = &content.choices;
      text = line->substr(kChoicePrefix.size());
    } else if (line->starts_with(kLinePrefix)) {
      into = &content.entries;
      text = line->substr(kLinePrefix.size());
      // Checked before the '=' search: END is the only entry-prefix line without a key and value.
      if (text == kEnd) break;
    } else {
      return std::nullopt;
    }
    const std::size_t eq = text.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    auto key = unescape(text.substr(0, eq)), value = unescape(text.substr(eq + 1));
    if (!key || !value) return std::nullopt;
    into->emplace_back(std::move(*key), std::move(*value));
  }
  line = nextLine(bytes, &at);
  // Only the prefix is checked, not the language it names.
  if (!line || !line->starts_with(kEnterLanguage)) return std::nullopt;
  // The length runs through the CR LF of the ENTER LANGUAGE line, so the document starts at
  // bytes[*length].
  if (length) *length = at;
  return content;
}

}  // namespace kzfilter
