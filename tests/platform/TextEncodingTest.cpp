/*
 * Tests conversion between UTF-8 text and byte strings in several encodings, along with the
 * helpers that count UTF-8 characters and measure text in the process's narrow encoding.
 * decodeText and encodeText return nullopt on any failure. encodeTextLossy always yields bytes,
 * putting '?' where something cannot be encoded. The narrow encoding comes from the locale unless
 * a NarrowEncoding guard overrides it for a scope. Fixed round-trip tables are followed by a
 * seeded random test that checks the same rules hold for arbitrary bytes.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <random>
#include <string>

#include "platform/LanguagePreferences.h"
#include "platform/TextEncoding.h"

using namespace platform;

namespace {

// These are the encodings the random test cycles through.
const TextEncoding kAllEncodings[] = {
    TextEncoding::UTF8,     TextEncoding::ASCII,  TextEncoding::ISOLatin1,   TextEncoding::MacRoman,
    TextEncoding::ShiftJIS, TextEncoding::EUCJP,  TextEncoding::Windows1252, TextEncoding::CP936,
    TextEncoding::CP850,    TextEncoding::GB2312,
};

// Overrides the default narrow encoding for one scope. The destructor clears the override, so
// later tests see the locale-derived default again.
struct NarrowEncoding {
  explicit NarrowEncoding(std::optional<TextEncoding> encoding) { setDefaultNarrowEncoding(encoding); }
  ~NarrowEncoding() { setDefaultNarrowEncoding(std::nullopt); }
};

}  // namespace

TEST(TextEncoding, RoundTripsBetweenTextAndBytes) {
  struct Case {
    TextEncoding encoding;
    std::string text, bytes;
  } cases[] = {
      {TextEncoding::MacRoman, "\u2022", "\xA5"},
      {TextEncoding::MacRoman, "Caf\u00e9 \u2122", "Caf\x8E \xAA"},
      {TextEncoding::ShiftJIS, "日本語", "\x93\xFA\x96\x7B\x8C\xEA"},
      {TextEncoding::ShiftJIS, "ｱ1①",
       "\xB1"
       "1\x87\x40"},  // half-width kana; a vendor character
      {TextEncoding::EUCJP, "日本", "\xC6\xFC\xCB\xDC"},
      {TextEncoding::Windows1252, "\u20ac\u00e9", "\x80\xE9"},
      {TextEncoding::CP850, "\u00e9", "\x82"},
      {TextEncoding::CP936, "中文", "\xD6\xD0\xCE\xC4"},
      {TextEncoding::GB2312, "中文", "\xD6\xD0\xCE\xC4"},
      {TextEncoding::ISOLatin1, "\u00e9", "\xE9"},
      {TextEncoding::ASCII, std::string("a\0b", 3), std::string("a\0b", 3)},
      {TextEncoding::UTF8, "\u00e9", "\xC3\xA9"},
      {TextEncoding::ShiftJIS, "", ""},
  };
  for (const auto& c : cases) {
    // Labels any failure with the encoding name and the text.
    SCOPED_TRACE(textEncodingName(c.encoding) + (" " + c.text));
    EXPECT_EQ(decodeText(c.bytes, c.encoding), c.text);
    // When every character can be represented, the exact and lossy forms must give the same bytes.
    // The ASCII case uses the length-taking constructor so its embedded NUL survives.
    EXPECT_EQ(encodeText(c.text, c.encoding), c.bytes);
    EXPECT_EQ(encodeTextLossy(c.text, c.encoding), c.bytes);
  }
}

// Any bad byte must make decoding fail as a whole, rather than yield the text read before it.
TEST(TextEncoding, InvalidBytesDecodeToNothingNotPartialText) {
  struct Case {
    TextEncoding encoding;
    std::string bytes;
  } cases[] = {
      {TextEncoding::ShiftJIS, "abc\x93"},  // cut short
      {TextEncoding::ShiftJIS, "abc\xA0"},  // unassigned
      {TextEncoding::EUCJP, "\x8E"},
      {TextEncoding::Windows1252, "ok\x81"},
      {TextEncoding::ASCII, "ok\x80"},
      {TextEncoding::UTF8, "\xC0\xAF"},          // overlong
      {TextEncoding::UTF8, "\xED\xA0\x80"},      // surrogate
      {TextEncoding::UTF8, "\xF4\x90\x80\x80"},  // above U+10FFFF
      {TextEncoding::UTF8, "ok\xE3\x81"},
      {static_cast<TextEncoding>(99), "ok"},
  };
  // An encoding value outside the enumerators also fails to decode.
  for (const auto& c : cases)
    EXPECT_EQ(decodeText(c.bytes, c.encoding), std::nullopt)
        << textEncodingName(c.encoding) << " " << c.bytes;
}

TEST(TextEncoding, UnrepresentableTextFailsExactlyAndBecomesQuestionMarksLossily) {
  struct Case {
    TextEncoding encoding;
    std::string text, lossy;
  } cases[] = {
      {TextEncoding::ASCII, "a\u00e9日", "a??"},
      {TextEncoding::MacRoman, "Tray 日本", "Tray ??"},
      {TextEncoding::ShiftJIS, "\u20ac日", "?\x93\xFA"},
      {TextEncoding::ShiftJIS,
       "a\xFF"
       "b\xE3\x81",
       "a?b??"},  // invalid UTF-8: one '?' a byte
      {TextEncoding::UTF8,
       "a\xFF"
       "b",
       "a?b"},
      {TextEncoding::EUCJP, "\U0001F600", "?"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(textEncodingName(c.encoding) + (" " + c.text));
    EXPECT_EQ(encodeText(c.text, c.encoding), std::nullopt);
    EXPECT_EQ(encodeTextLossy(c.text, c.encoding), c.lossy);
  }
}

TEST(TextEncoding, NarrowByteLengthUsesTheLossyFormWhenExactFails) {
  struct Case {
    TextEncoding encoding;
    std::string text;
    std::size_t bytes;
  } cases[] = {
      {TextEncoding::ShiftJIS, "用紙サイズを選択してください", 28},
      {TextEncoding::ShiftJIS, "Job 1", 5},
      {TextEncoding::ShiftJIS, "\u20ac1", 2},
      {TextEncoding::MacRoman, "日本", 2},
      {TextEncoding::MacRoman, "Caf\u00e9", 4},
      {TextEncoding::GB2312, "中文A", 5},
  };
  for (const auto& c : cases) {
    // Each case gets its own override, cleared at the end of the iteration.
    NarrowEncoding narrow(c.encoding);
    EXPECT_EQ(narrowByteLength(c.text), c.bytes) << c.text;
  }
  // The same text counts 14 characters but 28 Shift JIS bytes.
  EXPECT_EQ(utf8CharacterCount("用紙サイズを選択してください"), 14u);
}

// ASCII, empty and unrecognised codesets all map to UTF-8. CP932 maps to Shift JIS and GBK to
// GB2312.
TEST(TextEncoding, NarrowEncodingOfALocaleCharacterSet) {
  struct Case {
    const char* codeset;
    TextEncoding want;
  } cases[] = {{"UTF-8", TextEncoding::UTF8},          {"utf8", TextEncoding::UTF8},
               {"ANSI_X3.4-1968", TextEncoding::UTF8}, {"", TextEncoding::UTF8},
               {"KOI8-R", TextEncoding::UTF8},         {"EUC-JP", TextEncoding::EUCJP},
               {"eucJP", TextEncoding::EUCJP},         {"SHIFT_JIS", TextEncoding::ShiftJIS},
               {"CP932", TextEncoding::ShiftJIS},      {"ISO-8859-1", TextEncoding::ISOLatin1},
               {"CP1252", TextEncoding::Windows1252},  {"GBK", TextEncoding::GB2312},
               {"GB2312", TextEncoding::GB2312}};
  for (const auto& c : cases) EXPECT_EQ(narrowEncodingForCodeset(c.codeset), c.want) << c.codeset;
}

// The byte limits count what files and the print server receive: the
// locale's bytes, whatever language the user reads.
TEST(TextEncoding, DefaultNarrowEncodingIsTheLocalesNotTheLanguages) {
  // Saves the process's LC_CTYPE and LC_ALL so they can be restored after the loop.
  const std::string processLocale = std::setlocale(LC_CTYPE, nullptr);
  const char* lcAll = std::getenv("LC_ALL");
  // The value is copied because setenv below may invalidate the pointer getenv returned.
  const std::optional<std::string> savedLcAll = lcAll ? std::optional<std::string>(lcAll) : std::nullopt;
  // A Japanese language preference is set to show that it does not steer the default.
  LanguagePreferences::setPreferredLanguages({"ja"});

  struct Case {
    const char* processLocale;
    const char* environment;  // LC_ALL
  } cases[] = {
      {"C.UTF-8", "C"},         // the process's choice comes first
      {"C", "C.UTF-8"},         // a process left in "C" takes the environment's
      {"C", "C"},               // "C" itself names ASCII: UTF-8 stands in
      {"C", "no_SUCH.LOCALE"},  // and so it does for a locale that does not exist
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.processLocale) + " / " + c.environment);
    // Stops the case if this locale cannot be set on the machine.
    ASSERT_NE(std::setlocale(LC_CTYPE, c.processLocale), nullptr);
    ::setenv("LC_ALL", c.environment, 1);
    EXPECT_EQ(defaultNarrowEncoding(), TextEncoding::UTF8);
    // In every case the default is UTF-8, where "日本" takes 6 bytes.
    EXPECT_EQ(narrowByteLength("日本"), 6u);
    {
      NarrowEncoding forced(TextEncoding::ShiftJIS);
      // Forcing Shift JIS makes the same text take 4 bytes.
      EXPECT_EQ(narrowByteLength("日本"), 4u);
    }
  }

  std::setlocale(LC_CTYPE, processLocale.c_str());
  if (savedLcAll)
    ::setenv("LC_ALL", savedLcAll->c_str(), 1);
  else
    ::unsetenv("LC_ALL");
  // Clears the language preference so later tests do not inherit it.
  LanguagePreferences::setPreferredLanguages({});
}

// Valid sequences count one character each, while each byte of an invalid or truncated sequence
// counts as one, so a cut-short two-byte tail counts 2.
TEST(TextEncoding, Utf8CountsAndValidity) {
  struct Case {
    std::string text;
    std::size_t characters;
    bool valid;
  } cases[] = {
      {"", 0, true},
      {"abc", 3, true},
      {"日本語", 3, true},
      {"\U0001F600!", 2, true},
      {"\xEF\xBF\xBF", 1, true},
      {"\xE6\x97", 2, false},  // cut short: two bytes, two characters
      {"\x80\x80", 2, false},
      {"\xC1\xBF", 2, false},
      {"\xF5\x80\x80\x80", 4, false},
      {"a\xED\xBF\xBF", 4, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf8CharacterCount(c.text), c.characters) << c.text;
    EXPECT_EQ(isValidUtf8(c.text), c.valid) << c.text;
  }
}

TEST(TextEncoding, ArbitraryBytesNeverYieldInvalidText) {
  // The fixed seed makes every run see the same inputs.
  std::mt19937 random(20240601);
  std::uniform_int_distribution<int> byte(0, 255), length(0, 24);
  for (int round = 0; round < 300; ++round) {
    std::string bytes;
    // Builds between 0 and 24 random bytes.
    for (int i = length(random); i > 0; --i) bytes += static_cast<char>(byte(random));
    for (TextEncoding encoding : kAllEncodings) {
      SCOPED_TRACE(textEncodingName(encoding));
      // Whatever decodes must be valid UTF-8 and must encode back exactly.
      if (auto text = decodeText(bytes, encoding)) {
        EXPECT_TRUE(isValidUtf8(*text));
        EXPECT_TRUE(encodeText(*text, encoding).has_value());
      }
      // The random bytes, taken as possibly invalid UTF-8 text, always encode lossily to bytes
      // that decode again.
      EXPECT_TRUE(decodeText(encodeTextLossy(bytes, encoding), encoding).has_value());
      // Since a character is at least one byte, the count can never exceed the byte count.
      EXPECT_LE(utf8CharacterCount(bytes), bytes.size());
    }
  }
}
