/*
 * Converts between UTF-8 and the narrow encodings of TextEncoding, validating UTF-8 itself and
 * passing every other conversion to iconv through the Converter wrapper. decodeText and encodeText
 * are strict and answer none on bad or unrepresentable input, while encodeTextLossy writes '?'
 * where a character cannot be written and goes on. defaultNarrowEncoding comes from a process-wide
 * atomic override or else from the locale's codeset, which narrowEncodingForCodeset maps onto the
 * enum with UTF-8 as the fallback.
 */
#include "platform/TextEncoding.h"

#include <errno.h>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <clocale>
#include <cstring>
#include <memory>
#include <type_traits>

#include "platform/Log.h"

namespace platform {

namespace {

// Maps each enum value to the name iconv_open takes; a value outside the enum gives null.
const char* iconvName(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::UTF8:
      return "UTF-8";
    case TextEncoding::ASCII:
      return "ASCII";
    case TextEncoding::ISOLatin1:
      return "ISO-8859-1";
    case TextEncoding::MacRoman:
      return "MACINTOSH";
    case TextEncoding::ShiftJIS:
      return "CP932";
    case TextEncoding::EUCJP:
      return "EUC-JP";
    case TextEncoding::Windows1252:
      return "CP1252";
    case TextEncoding::CP936:
      return "CP936";
    case TextEncoding::CP850:
      return "CP850";
    case TextEncoding::GB2312:
      return "GBK";
  }
  return nullptr;
}

// The length of the well-formed UTF-8 sequence that starts the text, or 0
// when it is invalid or cut short.
std::size_t sequenceLength(std::string_view s) {
  if (s.empty()) return 0;
  const auto c = static_cast<unsigned char>(s[0]);
  if (c < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
  // C0 and C1 could only start overlong two-byte forms, so two-byte leads begin at C2; F5 and
  // above would exceed U+10FFFF.
  if (c >= 0xC2 && c <= 0xDF) {
    length = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    length = 3;
    // E.g. E0 80 80 would spell U+0000 in three bytes; requiring A0 or more for the second byte
    // rejects it.
    if (c == 0xE0) low = 0xA0;   // overlong
    if (c == 0xED) high = 0x9F;  // surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    length = 4;
    if (c == 0xF0) low = 0x90;   // overlong
    if (c == 0xF4) high = 0x8F;  // above U+10FFFF
  } else {
    return 0;
  }
  // Input cut short answers 0 just as invalid input does.
  if (s.size() < length) return 0;
  const auto second = static_cast<unsigned char>(s[1]);
  if (second < low || second > high) return 0;
  // Later bytes need only the continuation pattern; the second-byte range alone rules out overlong
  // forms, surrogates and values above U+10FFFF.
  for (std::size_t i = 2; i < length; ++i)
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0;
  return length;
}

// One iconv conversion descriptor.
class Converter {
 public:
  enum class Result { Done, Failed };

  // Both names must be known; a failed iconv_open is logged and leaves the converter invalid,
  // which its users check through valid().
  Converter(TextEncoding to, TextEncoding from) {
    const char* toName = iconvName(to);
    const char* fromName = iconvName(from);
    if (toName && fromName) cd_ = iconv_open(toName, fromName);
    if (!valid() && toName && fromName)
      systemLog(std::string("### ## iconv_open failed: ") + fromName + " to " + toName);
  }
  ~Converter() {
    if (valid()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool valid() const { return cd_ != kInvalid; }
  // Conversions that iconv made but could not make exactly.
  std::size_t inexact() const { return inexact_; }

  // Converts `in`, appending to `out`. On failure `in` is left at the input
  // that could not be converted (invalid, cut short or unrepresentable) and
  // the descriptor is ready for the input after it.
  Result convert(std::string_view& in, std::string& out) {
    char buffer[1024];
    char* src = const_cast<char*>(in.data());  // iconv's signature; never written
    std::size_t srcLeft = in.size();
    while (srcLeft > 0) {
      char* dst = buffer;
      std::size_t dstLeft = sizeof buffer;
      // E2BIG only means the 1 KiB buffer filled; it is drained into out and the loop goes on from
      // where iconv stopped.
      const std::size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
      // Saved at once, before append could change errno.
      const int error = errno;
      out.append(buffer, static_cast<std::size_t>(dst - buffer));
      if (r != static_cast<std::size_t>(-1)) {
        // A successful return counts characters converted non-reversibly; encodeText refuses any
        // such approximation.
        inexact_ += r;
      } else if (error != E2BIG) {
        in = std::string_view(src, srcLeft);
        // Resets the shift state so that the next call, after the caller skips the bad input,
        // starts from the initial state.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        return Result::Failed;
      }
    }
    char* dst = buffer;
    std::size_t dstLeft = sizeof buffer;
    iconv(cd_, nullptr, nullptr, &dst, &dstLeft);  // shift back to the initial state
    out.append(buffer, static_cast<std::size_t>(dst - buffer));
    in = {};
    return Result::Done;
  }

 private:
  static inline const iconv_t kInvalid = reinterpret_cast<iconv_t>(-1);
  iconv_t cd_ = kInvalid;
  std::size_t inexact_ = 0;
};

// -1 means no override; otherwise it holds the enum value as an int, atomic so that
// setDefaultNarrowEncoding may run alongside readers on other threads.
std::atomic<int> narrowOverride{-1};

struct LocaleDeleter {
  void operator()(locale_t locale) const { ::freelocale(locale); }
};
using LocalePtr = std::unique_ptr<std::remove_pointer_t<locale_t>, LocaleDeleter>;

// A program that never called setlocale runs in "C" although its user chose
// a locale; the bytes it writes are still read in the user's character set,
// so the environment's locale stands in for it then.
std::string localeCodeset() {
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  if (current && std::strcmp(current, "C") != 0 && std::strcmp(current, "POSIX") != 0)
    return ::nl_langinfo(CODESET);
  // Asks newlocale for the environment's LC_CTYPE locale; when that fails, the empty codeset maps
  // to UTF-8 in narrowEncodingForCodeset.
  LocalePtr environment(::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr)));
  if (!environment) return "";
  return ::nl_langinfo_l(CODESET, environment.get());
}

}  // namespace

const char* textEncodingName(TextEncoding encoding) {
  const char* name = iconvName(encoding);
  return name ? name : "unknown";
}

bool isValidUtf8(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t n = sequenceLength(bytes);
    if (n == 0) return false;
    bytes.remove_prefix(n);
  }
  return true;
}

std::size_t utf8CharacterCount(std::string_view text) {
  std::size_t count = 0;
  while (!text.empty()) {
    // An invalid byte counts as one character and is skipped alone, so malformed text still gets a
    // count. E.g. "a\xFFb" counts 3.
    text.remove_prefix(std::max<std::size_t>(sequenceLength(text), 1));
    ++count;
  }
  return count;
}

std::optional<std::string> decodeText(std::string_view bytes, TextEncoding encoding) {
  if (!iconvName(encoding)) return std::nullopt;
  // UTF-8 input needs only validation, no conversion.
  if (encoding == TextEncoding::UTF8) {
    if (!isValidUtf8(bytes)) return std::nullopt;
    return std::string(bytes);
  }
  Converter converter(TextEncoding::UTF8, encoding);
  if (!converter.valid()) return std::nullopt;
  std::string out;
  // Only a reservation: doubling fits single-byte sources, whose non-ASCII characters take two
  // UTF-8 bytes.
  out.reserve(bytes.size() * 2);
  if (converter.convert(bytes, out) != Converter::Result::Done) return std::nullopt;
  // Holds iconv's output to the same UTF-8 rules as sequenceLength.
  if (!isValidUtf8(out)) return std::nullopt;
  return out;
}

std::optional<std::string> encodeText(std::string_view text, TextEncoding encoding) {
  if (!iconvName(encoding) || !isValidUtf8(text)) return std::nullopt;
  if (encoding == TextEncoding::UTF8) return std::string(text);
  Converter converter(encoding, TextEncoding::UTF8);
  if (!converter.valid()) return std::nullopt;
  std::string out;
  out.reserve(text.size());
  // Any inexact conversion makes the strict encode fail, as does any character iconv rejects.
  if (converter.convert(text, out) != Converter::Result::Done || converter.inexact() != 0)
    return std::nullopt;
  return out;
}

std::string encodeTextLossy(std::string_view text, TextEncoding encoding) {
  std::string out;
  out.reserve(text.size());
  std::optional<Converter> converter;
  if (encoding != TextEncoding::UTF8) converter.emplace(encoding, TextEncoding::UTF8);
  if (!converter || !converter->valid()) {
    // UTF-8 itself, or no converter to be had: keep the valid characters
    // (only ASCII when the target is not UTF-8).
    while (!text.empty()) {
      const std::size_t n = sequenceLength(text);
      // n > 1 is a valid multibyte character. E.g. for an ASCII target "é" (C3 A9) becomes a
      // single '?', and so does each invalid byte.
      const bool keep = n == 1 || (n > 1 && encoding == TextEncoding::UTF8);
      out.append(keep ? text.substr(0, n) : std::string_view("?"));
      text.remove_prefix(std::max<std::size_t>(n, 1));
    }
    return out;
  }
  // Every encoding here is a superset of ASCII, so '?' is the byte '?'.
  while (converter->convert(text, out) != Converter::Result::Done) {
    out += '?';
    text.remove_prefix(std::max<std::size_t>(sequenceLength(text), 1));
  }
  return out;
}

// Compares in upper case with '-' and '_' dropped, so "utf-8", "UTF8" and "Utf_8" all match; a
// codeset missing from the table is treated as UTF-8.
TextEncoding narrowEncodingForCodeset(std::string_view codeset) {
  std::string name;
  for (char c : codeset) {
    if (c == '-' || c == '_') continue;
    name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  static const struct {
    const char* name;
    TextEncoding encoding;
  } kCodesets[] = {
      {"UTF8", TextEncoding::UTF8},
      {"EUCJP", TextEncoding::EUCJP},
      {"SHIFTJIS", TextEncoding::ShiftJIS},
      {"SJIS", TextEncoding::ShiftJIS},
      {"CP932", TextEncoding::ShiftJIS},
      {"WINDOWS31J", TextEncoding::ShiftJIS},
      {"ISO88591", TextEncoding::ISOLatin1},
      {"CP1252", TextEncoding::Windows1252},
      {"WINDOWS1252", TextEncoding::Windows1252},
      {"GBK", TextEncoding::GB2312},
      {"GB2312", TextEncoding::GB2312},
      {"CP936", TextEncoding::CP936},
      {"CP850", TextEncoding::CP850},
      {"MACINTOSH", TextEncoding::MacRoman},
  };
  for (const auto& known : kCodesets)
    if (name == known.name) return known.encoding;
  return TextEncoding::UTF8;
}

TextEncoding defaultNarrowEncoding() {
  const int forced = narrowOverride.load();
  // The override wins; otherwise the locale is consulted again on every call, so a later setlocale
  // is picked up.
  if (forced >= 0) return static_cast<TextEncoding>(forced);
  return narrowEncodingForCodeset(localeCodeset());
}

void setDefaultNarrowEncoding(std::optional<TextEncoding> encoding) {
  narrowOverride.store(encoding ? static_cast<int>(*encoding) : -1);
}

// Exact length when the text encodes strictly, else the lossy length with one '?' per character
// that failed.
std::size_t narrowByteLength(std::string_view text) {
  const TextEncoding encoding = defaultNarrowEncoding();
  if (auto exact = encodeText(text, encoding)) return exact->size();
  return encodeTextLossy(text, encoding).size();
}

}  // namespace platform
