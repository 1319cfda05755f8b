#pragma once
// Text encodings of the byte strings that the system reads and writes: PPD
// strings, favorite files, fields limited by their byte length. Text inside
// the program is UTF-8; these functions convert at the edges (through iconv).
// Invalid input never yields partial text: a conversion succeeds completely
// or answers none.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class TextEncoding {
  UTF8,
  ASCII,
  ISOLatin1,
  MacRoman,
  // The Shift_JIS family (Mac Japanese, Windows-31J). Read and written as
  // code page 932, whose vendor characters (circled digits, Roman numerals)
  // occur in real Japanese text.
  ShiftJIS,
  EUCJP,
  Windows1252,
  // Simplified Chinese of DOS and Windows (GBK).
  CP936,
  // Western European of DOS.
  CP850,
  // The GB 2312 family (Mac Simplified Chinese). Read and written as GBK, the
  // superset, so that text from newer sources still decodes.
  GB2312,
};

// The encoding's name for logs and for iconv ("CP932", "MACINTOSH", ...).
const char* textEncodingName(TextEncoding encoding);

// Bytes in the encoding → UTF-8 text; none when any byte sequence is invalid,
// truncated or has no Unicode counterpart.
std::optional<std::string> decodeText(std::string_view bytes, TextEncoding encoding);
// UTF-8 text → bytes; none when the text is not valid UTF-8 or a character
// has no exact counterpart in the encoding.
std::optional<std::string> encodeText(std::string_view text, TextEncoding encoding);
// As encodeText, but every character that cannot be represented (and every
// byte of invalid UTF-8) becomes '?'.
std::string encodeTextLossy(std::string_view text, TextEncoding encoding);

// The system's default narrow (byte-string) encoding: the override when a host
// or a test set one, else the character set of the locale (LC_CTYPE), because
// that is how the files and the print server get the bytes. The process's
// locale when it has chosen one (setlocale), else the one the environment
// names (LC_ALL, LC_CTYPE, LANG), without changing the process's locale.
TextEncoding defaultNarrowEncoding();
// Overrides the default narrow encoding; none follows the locale again.
void setDefaultNarrowEncoding(std::optional<TextEncoding> encoding);
// The encoding of a locale's character set name (nl_langinfo(CODESET)),
// compared without case, "-" and "_": "UTF-8", "EUC-JP", "SHIFT_JIS",
// "ISO-8859-1", "CP1252", "GBK"... UTF-8 for the "C" locale's
// "ANSI_X3.4-1968", for no name and for names it does not know.
TextEncoding narrowEncodingForCodeset(std::string_view codeset);
// The length in bytes of the text in the default narrow encoding; when it
// cannot be converted exactly, the length of its lossy conversion.
std::size_t narrowByteLength(std::string_view text);

// The number of characters (code points) of a UTF-8 text; each byte of an
// invalid sequence counts as one character.
std::size_t utf8CharacterCount(std::string_view text);
// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
bool isValidUtf8(std::string_view bytes);

}  // namespace platform
