#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "options/PasswordScrambler.h"

using namespace ComTavRinKZ2M4_Plugin;

namespace {

std::optional<std::string> scramble(std::string_view clear, unsigned startByte) {
  std::vector<char> buffer(2 * clear.size() + 3);
  if (!EncryptionWithStartByte(kPasswordScrambleKey, clear, startByte, buffer.data(), buffer.size())) {
    return std::nullopt;
  }
  return std::string(buffer.data());
}

std::optional<std::string> unscramble(std::string_view scrambled) {
  std::vector<char> buffer(scrambled.size() / 2 + 1);
  if (!Decryption(kPasswordScrambleKey, scrambled, buffer.data(), buffer.size())) return std::nullopt;
  return std::string(buffer.data());
}

}  // namespace

// Scrambled texts live in saved favorites, so the exact form must never drift.
// Expected texts computed independently from the algorithm's definition.
TEST(PasswordScramblerTest, KnownTextsScrambleAndUnscrambleExactly) {
  struct Case {
    unsigned startByte;
    std::string clear;
    std::string scrambled;
  };
  const Case cases[] = {
      {0x00, "", "00"},
      {0xfe, "a", "fe10"},
      {0x07, "secret", "070a0e031414ed"},
      // 25 bytes: the key (20 bytes) starts again from its first byte.
      {0x2a, "The quick brown fox jumps", "2a0e170e4fad46db5ab7a43ade3bd04639f2030942dc33d222f8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clear);
    EXPECT_EQ(scramble(c.clear, c.startByte), c.scrambled);
    EXPECT_EQ(unscramble(c.scrambled), c.clear);
  }
}

// The XOR can make a scrambled byte 0xff; a clear byte 255 right after it used
// to come back as 0, cutting the text short.
TEST(PasswordScramblerTest, EveryClearByteSurvivesIncludingAfterAnFFByte) {
  EXPECT_EQ(scramble("\x8f\xff", 0), "00ff61");
  EXPECT_EQ(unscramble("00ff61"), "\x8f\xff");

  std::string allBytes;
  for (int b = 1; b <= 255; ++b) allBytes += static_cast<char>(b);
  for (unsigned start : {0u, 1u, 127u, 254u}) {
    auto scrambled = scramble(allBytes, start);
    ASSERT_TRUE(scrambled);
    EXPECT_EQ(unscramble(*scrambled), allBytes) << start;
  }
}

TEST(PasswordScramblerTest, RandomStartBytesGiveDifferentTextsThatAllUnscramble) {
  std::set<std::string> texts;
  for (int i = 0; i < 8; ++i) {
    auto scrambled = encryptString(kPasswordScrambleKey, "p@ssw0rd");
    ASSERT_TRUE(scrambled);
    ASSERT_EQ(scrambled->size(), 2u + 2 * 8);
    EXPECT_EQ(scrambled->find_first_not_of("0123456789abcdef"), std::string::npos) << *scrambled;
    EXPECT_LE(std::stoul(scrambled->substr(0, 2), nullptr, 16), 254u) << *scrambled;
    EXPECT_EQ(decryptString(kPasswordScrambleKey, *scrambled), "p@ssw0rd");
    texts.insert(*scrambled);
  }
  // Eight draws from 255 start bytes all equal only if the generator is not
  // advancing (for example re-seeded with the same second on every call).
  EXPECT_GT(texts.size(), 1u);
}

TEST(PasswordScramblerTest, TextWrappersTreatNonAsciiAsEmpty) {
  struct Case {
    std::string clear;
    std::string expected;
  };
  const Case cases[] = {{"", ""}, {"p\xc3\xa4ssword", ""}, {std::string("pass\0word", 9), ""}};
  for (const Case& c : cases) {
    auto scrambled = encryptString(kPasswordScrambleKey, c.clear);
    ASSERT_TRUE(scrambled) << c.clear;
    EXPECT_EQ(scrambled->size(), 2u) << *scrambled;
    EXPECT_EQ(decryptString(kPasswordScrambleKey, *scrambled), c.expected);
  }
  // A key that can't be represented counts as empty, and an empty key would
  // leave the text unscrambled: refused.
  EXPECT_EQ(encryptString("schl\xc3\xbcssel", "secret"), std::nullopt);
  EXPECT_EQ(encryptString("", "secret"), std::nullopt);
}

TEST(PasswordScramblerTest, RefusesTextsThatAreNotScrambledTexts) {
  const std::string cases[] = {"", "0", "fe1", "zz10", "fe1g", "fe 10", "f\xc3\xa9"};
  for (const std::string& text : cases) {
    EXPECT_EQ(decryptString(kPasswordScrambleKey, text), std::nullopt) << text;
  }
  // Well-formed, but its clear byte (0x8f) is not ASCII.
  EXPECT_EQ(decryptString(kPasswordScrambleKey, "00ff"), std::nullopt);
  EXPECT_EQ(decryptString("", "fe10"), std::nullopt);
  // Upper-case digits are read too.
  EXPECT_EQ(decryptString(kPasswordScrambleKey, "FE10"), "a");
}

TEST(PasswordScramblerTest, BuffersAreNeverWrittenPastTheirSize) {
  const std::string clear = "secret";
  ASSERT_EQ(encryptionBufLen(clear), 15u);
  for (std::size_t size : {encryptionBufLen(clear) - 1, encryptionBufLen(clear)}) {
    std::vector<char> buffer(size + 1, '#');
    bool done = EncryptionWithStartByte(kPasswordScrambleKey, clear, 7, buffer.data(), size);
    EXPECT_EQ(done, size == encryptionBufLen(clear));
    EXPECT_EQ(std::string(buffer.data()), done ? "070a0e031414ed" : "");
    EXPECT_EQ(buffer[size], '#');
  }
  const std::string scrambled = "070a0e031414ed";
  for (std::size_t size : {clear.size(), clear.size() + 1}) {
    std::vector<char> buffer(size + 1, '#');
    bool done = Decryption(kPasswordScrambleKey, scrambled, buffer.data(), size);
    EXPECT_EQ(done, size == clear.size() + 1);
    EXPECT_EQ(std::string(buffer.data()), done ? clear : "");
    EXPECT_EQ(buffer[size], '#');
  }
  char unused = '#';
  EXPECT_FALSE(EncryptionWithStartByte(kPasswordScrambleKey, clear, 255, &unused, 1));
  EXPECT_FALSE(Encryption(kPasswordScrambleKey, clear, nullptr, 100));
}

TEST(PasswordScramblerTest, CStringConversions) {
  auto copy = cStringByData(platform::Data{{'a', 'b', 'c'}});
  ASSERT_TRUE(copy);
  EXPECT_STREQ(copy.get(), "abc");
  auto empty = cStringByData(platform::Data{});
  ASSERT_TRUE(empty);
  EXPECT_STREQ(empty.get(), "");

  EXPECT_EQ(stringByCString("070a"), "070a");
  EXPECT_EQ(stringByCString("\x8f"), std::nullopt);
  EXPECT_EQ(stringByCString(nullptr), std::nullopt);
}
