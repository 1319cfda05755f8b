// The password encoder library itself, loaded as the plug-in loads it.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "encoder/encryption.h"
#include "options/EncoderLibrary.h"
#include "platform/DynamicLibrary.h"

using namespace ComTavRinKZ2M4_Plugin;

namespace {

// Fixture that opens the encoder library from KZ_ENCODER_DIR and looks up its four C entry points
// by name. Every test calls the encoder only through these function pointers.
class EncryptionLibraryTest : public ::testing::Test {
 protected:
  // A failing ASSERT_TRUE in SetUp ends the test before its body runs, so the body never calls a
  // null entry point.
  void SetUp() override {
    std::string error;
    library_ =
        platform::DynamicLibrary::open(std::string(KZ_ENCODER_DIR) + "/" + kEncoderLibraryName, &error);
    // error carries the loader's own message into the failure output.
    ASSERT_TRUE(library_) << error;
    encodeCount_ =
        reinterpret_cast<encryption_guess_count_function>(library_->symbol("encryption_encode_guess_count"));
    encode_ = reinterpret_cast<encryption_convert_function>(library_->symbol("encryption_encode"));
    decodeCount_ =
        reinterpret_cast<encryption_guess_count_function>(library_->symbol("encryption_decode_guess_count"));
    decode_ = reinterpret_cast<encryption_convert_function>(library_->symbol("encryption_decode"));
    ASSERT_TRUE(encodeCount_ && encode_ && decodeCount_ && decode_);
  }

  // Encodes into exactly the space that the count entry asks for.
  std::string encodeExactly(const std::string& input) {
    uint64_t guess = 0;
    // The count entry fills guess with the text length for this input.
    EXPECT_EQ(encodeCount_(input.data(), input.size(), &guess), ENCRYPTION_OK);
    // The '#' fill makes any byte the encoder leaves unwritten show up in the returned text.
    std::string output(guess, '#');
    uint64_t count = guess;
    EXPECT_EQ(encode_(input.data(), input.size(), output.data(), &count), ENCRYPTION_OK);
    // count coming back equal to guess shows the guess is the exact length, not only an upper
    // bound.
    EXPECT_EQ(count, guess);
    return output;
  }

  // The decode status; the output must stay untouched unless it succeeds.
  int decodeStatus(const std::string& text, std::string* decoded = nullptr) {
    // The full kEncoderOutputSpace buffer means buffer size is never the reason a decode fails.
    std::string output(kEncoderOutputSpace, '#');
    uint64_t count = output.size();
    int status = decode_(text.data(), text.size(), output.data(), &count);
    if (status == ENCRYPTION_OK) {
      // On success count holds the bytes written, and resize drops the unused '#' padding.
      output.resize(count);
      if (decoded) *decoded = output;
    } else {
      EXPECT_EQ(output, std::string(kEncoderOutputSpace, '#')) << text;
      // A refused decode must also report zero bytes written.
      EXPECT_EQ(count, 0u) << text;
    }
    return status;
  }

  std::unique_ptr<platform::DynamicLibrary> library_;
  encryption_guess_count_function encodeCount_ = nullptr;
  encryption_convert_function encode_ = nullptr;
  encryption_guess_count_function decodeCount_ = nullptr;
  encryption_convert_function decode_ = nullptr;
};

std::string allBytes() {
  std::string bytes;
  // Covers 0 through 255, including NUL and bytes above 0x7f, so binary passwords are
  // round-tripped too.
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  return bytes;
}

}  // namespace

TEST_F(EncryptionLibraryTest, RoundTripsIntoShortPrintableText) {
  // The 758-byte input is the longest one expected to fit; 759 bytes is refused in the next test.
  const std::string inputs[] = {"",          "a",
                                "p@ss w0rd", "\xe3\x83\x91\xe3\x82\xb9\xe3\x83\xaf\xe3\x83\xbc\xe3\x83\x89",
                                allBytes(),  std::string(758, 'x')};
  for (const std::string& input : inputs) {
    SCOPED_TRACE(input.size());
    std::string text = encodeExactly(input);
    // The text must leave at least one byte of kEncoderOutputSpace unused.
    EXPECT_LE(text.size(), kEncoderOutputSpace - 1);
    // Only printable ASCII from 0x21 to 0x7e is allowed, so spaces and control characters never
    // appear.
    for (char c : text) EXPECT_TRUE(c > ' ' && c < 0x7f) << text;
    // Equal passwords give equal texts, so saved settings stay comparable.
    EXPECT_EQ(encodeExactly(input), text);

    uint64_t guess = 0;
    EXPECT_EQ(decodeCount_(text.data(), text.size(), &guess), ENCRYPTION_OK);
    // The decode count equals the original input size exactly.
    EXPECT_EQ(guess, input.size());
    std::string decoded;
    EXPECT_EQ(decodeStatus(text, &decoded), ENCRYPTION_OK);
    EXPECT_EQ(decoded, input);
  }
  EXPECT_NE(encodeExactly("secret1"), encodeExactly("secret2"));
}

TEST_F(EncryptionLibraryTest, RefusesAnInputWhoseTextWouldNotFit) {
  const std::string input(759, 'x');
  // count starts at 99 so the test can see the refusal reset it to 0.
  uint64_t count = 99;
  EXPECT_EQ(encodeCount_(input.data(), input.size(), &count), ENCRYPTION_TOO_LONG);
  EXPECT_EQ(count, 0u);
  // The 4096-byte buffer is large enough that the refusal can only come from the input length.
  std::string output(4096, '#');
  count = output.size();
  EXPECT_EQ(encode_(input.data(), input.size(), output.data(), &count), ENCRYPTION_TOO_LONG);
  EXPECT_EQ(output, std::string(4096, '#'));
}

TEST_F(EncryptionLibraryTest, WritesExactlyWithinTheCallersCount) {
  const std::string input = "secret";
  const std::string text = encodeExactly(input);
  struct Case {
    encryption_convert_function entry;
    std::string in;
    std::string out;
  };
  // The decode case feeds the encoded text back in and expects the password, so both entries are
  // held to the same capacity rules.
  for (const Case& c : {Case{encode_, input, text}, Case{decode_, text, input}}) {
    // Capacities are one byte short and exact. For decode of "secret" these are 5 and 6.
    for (uint64_t capacity : {c.out.size() - 1, c.out.size()}) {
      // Eight spare '#' bytes past the needed size catch any write beyond it.
      std::string buffer(c.out.size() + 8, '#');
      uint64_t count = capacity;
      int status = c.entry(c.in.data(), c.in.size(), buffer.data(), &count);
      // Too small: the size needed comes back and nothing is written.
      EXPECT_EQ(status, capacity < c.out.size() ? ENCRYPTION_BUFFER_TOO_SMALL : ENCRYPTION_OK);
      // count reports the needed size whether the call succeeds or is refused.
      EXPECT_EQ(count, c.out.size());
      std::string expected = status == ENCRYPTION_OK ? c.out : std::string(c.out.size(), '#');
      EXPECT_EQ(buffer, expected + std::string(8, '#')) << "no terminator or anything else beyond";
    }
  }
}

// Each position is tried with ten replacement characters and swapped with its neighbour. Every
// proper prefix, from the empty one up, is also tried, along with the text with "AAAA" appended.
TEST_F(EncryptionLibraryTest, EveryCorruptionOfATextIsRefused) {
  const std::string text = encodeExactly("job password 1234");
  for (std::size_t i = 0; i < text.size(); ++i) {
    for (char replacement : {'A', 'B', 'z', '0', '+', '/', '=', ':', ' ', '\0'}) {
      // Replacing a character with itself would leave the valid text, which must decode.
      if (text[i] == replacement) continue;
      std::string corrupted = text;
      corrupted[i] = replacement;
      EXPECT_NE(decodeStatus(corrupted), ENCRYPTION_OK) << corrupted;
    }
    // Swapping two equal characters would also leave the text unchanged.
    if (i + 1 < text.size() && text[i] != text[i + 1]) {
      std::string swapped = text;
      std::swap(swapped[i], swapped[i + 1]);
      EXPECT_NE(decodeStatus(swapped), ENCRYPTION_OK) << swapped;
    }
    EXPECT_NE(decodeStatus(text.substr(0, i)), ENCRYPTION_OK) << i;
  }
  EXPECT_NE(decodeStatus(text + "AAAA"), ENCRYPTION_OK);
}

TEST_F(EncryptionLibraryTest, ForeignTextsAreRefused) {
  const std::string valid = encodeExactly("secret");
  struct Case {
    std::string text;
    int status;
  };
  // Only the Base64 body that parses but fails the check is expected as CORRUPTED. A wrong or
  // lowercase prefix, surrounding whitespace, a short body or a 2000-character body are all
  // MALFORMED.
  const Case cases[] = {
      {"", ENCRYPTION_MALFORMED},
      {"secret", ENCRYPTION_MALFORMED},
      {"KZ1:", ENCRYPTION_MALFORMED},
      {"KZ1:AAAA", ENCRYPTION_MALFORMED},  // shorter than the checksum
      {"kz1:" + valid.substr(4), ENCRYPTION_MALFORMED},
      {" " + valid, ENCRYPTION_MALFORMED},
      {valid + "\n", ENCRYPTION_MALFORMED},
      {"KZ1:aGVsbG8gd29ybGQh", ENCRYPTION_CORRUPTED},  // Base64 of someone else's bytes
      {"KZ1:" + std::string(2000, 'A'), ENCRYPTION_MALFORMED},
  };
  for (const Case& c : cases) EXPECT_EQ(decodeStatus(c.text), c.status) << c.text;
}

TEST_F(EncryptionLibraryTest, NullArgumentsAreRefused) {
  char output[16];
  uint64_t count = sizeof output;
  EXPECT_EQ(encodeCount_("abc", 3, nullptr), ENCRYPTION_BAD_ARGUMENT);
  EXPECT_EQ(encodeCount_(nullptr, 3, &count), ENCRYPTION_BAD_ARGUMENT);
  EXPECT_EQ(encode_("abc", 3, nullptr, &count), ENCRYPTION_BAD_ARGUMENT);
  EXPECT_EQ(encode_("abc", 3, output, nullptr), ENCRYPTION_BAD_ARGUMENT);
  EXPECT_EQ(decodeCount_(nullptr, 8, &count), ENCRYPTION_BAD_ARGUMENT);
  // decodeCount_ may have written count, so it is reset to the buffer size before decode_ is
  // called.
  count = sizeof output;
  EXPECT_EQ(decode_(nullptr, 8, output, &count), ENCRYPTION_BAD_ARGUMENT);
  // A null count pointer is refused even with a well-formed input and a real buffer.
  EXPECT_EQ(decode_("KZ1:AAAAAAAA", 12, output, nullptr), ENCRYPTION_BAD_ARGUMENT);
}
