/*
 * Turns a byte string into text and back: encoding XORs the bytes with a keystream seeded by their
 * length, appends a 4-byte CRC-32 tag (also XORed), base64-encodes that body and puts "KZ1:" in
 * front; decoding reverses each step and checks the tag. Each *_guess_count call checks the
 * arguments and sizes a result, and the matching encode or decode calls it first. In encode and
 * decode, *count is read as the output buffer's capacity and then overwritten with the length
 * needed. Work is done in a local kMaxBody array that is zeroed before returning.
 */
#include "encoder/encryption.h"

#include <string.h>

#include <array>
#include <cstdint>
#include <cstring>

// C linkage and default visibility keep these four entry points exported under plain names, even
// in a build that hides symbols by default.
#define ENCRYPTION_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr char kPrefix[] = "KZ1:";
constexpr std::size_t kPrefixLength = sizeof kPrefix - 1;
constexpr std::size_t kTagLength = 4;
// The longest body (password and tag) whose text still fits.
constexpr std::size_t kMaxBody = (ENCRYPTION_MAX_TEXT - kPrefixLength) / 4 * 3;
// Seeds every KeyStream; text encoded under one value fails the tag check under any other.
constexpr std::uint64_t kKey = 0x4b5a2d5077642d31ULL;

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The inverse of kAlphabet; '=' and every other byte give -1, which callers treat as invalid or as
// zero bits.
int alphabetIndex(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// SplitMix64, keyed and seeded with the password's length so that texts of
// different lengths share no stream.
class KeyStream {
 public:
  // The +1 keeps the multiplier nonzero for an empty input, so length 0 still moves the seed away
  // from kKey.
  explicit KeyStream(std::size_t length) : state_(kKey ^ ((length + 1) * 0x9e3779b97f4a7c15ULL)) {}
  std::uint8_t next() {
    // used_ starts at 8, so the first call already makes a fresh word; each word then gives eight
    // bytes, lowest byte first.
    if (used_ == 8) {
      state_ += 0x9e3779b97f4a7c15ULL;
      std::uint64_t z = state_;
      z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
      z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
      word_ = z ^ (z >> 31);
      used_ = 0;
    }
    return static_cast<std::uint8_t>(word_ >> (8 * used_++));
  }

 private:
  std::uint64_t state_;
  std::uint64_t word_ = 0;
  int used_ = 8;
};

class Crc32 {
 public:
  void add(std::uint8_t byte) {
    crc_ ^= byte;
    // Reflected CRC-32 with polynomial 0xedb88320; 0u - (crc_ & 1u) is all ones when the low bit
    // is set and zero otherwise, so the XOR is applied without a branch.
    for (int bit = 0; bit < 8; ++bit) crc_ = (crc_ >> 1) ^ (0xedb88320u & (0u - (crc_ & 1u)));
  }
  std::uint32_t value() const { return ~crc_; }

 private:
  std::uint32_t crc_ = 0xffffffffu;
};

// The tag covers the length too, so that a text cut at a group boundary fails.
std::uint32_t tagOf(const std::uint8_t* plain, std::size_t length) {
  Crc32 crc;
  // The length goes in first as 8 bytes, lowest byte first, then the plain bytes.
  for (int i = 0; i < 8; ++i)
    crc.add(static_cast<std::uint8_t>(static_cast<std::uint64_t>(length) >> (8 * i)));
  for (std::size_t i = 0; i < length; ++i) crc.add(plain[i]);
  return crc.value();
}

std::size_t encodedLength(std::size_t inputLength) {
  // Four characters per started group of three body bytes; for 5 input bytes the body is 9 bytes,
  // so 4 + 11 / 3 * 4 = 16 characters, and an empty input still needs 4 + 6 / 3 * 4 = 12.
  return kPrefixLength + (inputLength + kTagLength + 2) / 3 * 4;
}

// Checks the text's shape strictly (one spelling per body, no stray bytes) and
// answers the body's length, or 0 when the text is not ours.
std::size_t parsedBodyLength(const char* input, std::size_t length) {
  if (length > ENCRYPTION_MAX_TEXT || length < kPrefixLength) return 0;
  if (std::memcmp(input, kPrefix, kPrefixLength) != 0) return 0;
  const char* text = input + kPrefixLength;
  std::size_t textLength = length - kPrefixLength;
  if (textLength == 0 || textLength % 4 != 0) return 0;
  std::size_t padding = 0;
  if (text[textLength - 1] == '=') padding = text[textLength - 2] == '=' ? 2 : 1;
  for (std::size_t i = 0; i < textLength - padding; ++i) {
    if (alphabetIndex(text[i]) < 0) return 0;
  }
  // The bits that padding leaves over must be zero.
  int last = alphabetIndex(text[textLength - padding - 1]);
  // One '=' means the last character carries 2 unused low bits, two '=' mean 4; a nonzero value
  // there would be a second spelling of the same body.
  if ((padding == 2 && (last & 0x0f) != 0) || (padding == 1 && (last & 0x03) != 0)) return 0;
  // For example, 12 characters with one '=' give 12 / 4 * 3 - 1 = 8 body bytes, which is 4 plain
  // bytes plus the tag.
  std::size_t body = textLength / 4 * 3 - padding;
  return body >= kTagLength ? body : 0;
}

void decodeBody(const char* text, std::size_t bodyLength, std::uint8_t* body) {
  std::size_t out = 0;
  // Expects a text parsedBodyLength has accepted; padding characters decode as zero bits, and
  // bytes past bodyLength are not written.
  for (std::size_t i = 0; out < bodyLength; i += 4) {
    std::uint32_t group = 0;
    for (std::size_t j = 0; j < 4; ++j) {
      int v = alphabetIndex(text[i + j]);
      group = (group << 6) | static_cast<std::uint32_t>(v < 0 ? 0 : v);
    }
    for (int shift = 16; shift >= 0 && out < bodyLength; shift -= 8) {
      body[out++] = static_cast<std::uint8_t>(group >> shift);
    }
  }
}

}  // namespace

ENCRYPTION_EXPORT int encryption_encode_guess_count(const char* input, size_t inputLength, uint64_t* count) {
  if (!count || (!input && inputLength > 0)) return ENCRYPTION_BAD_ARGUMENT;
  *count = 0;
  // This limit keeps the body (input plus tag) within the kMaxBody array that encryption_encode
  // fills.
  if (inputLength > kMaxBody - kTagLength) return ENCRYPTION_TOO_LONG;
  *count = encodedLength(inputLength);
  return ENCRYPTION_OK;
}

ENCRYPTION_EXPORT int encryption_encode(const char* input, size_t inputLength, char* output,
                                        uint64_t* count) {
  if (!count) return ENCRYPTION_BAD_ARGUMENT;
  // The capacity must be read here, because the guess call below overwrites *count with the length
  // needed.
  std::uint64_t capacity = *count;
  if (!output || (!input && inputLength > 0)) {
    *count = 0;
    return ENCRYPTION_BAD_ARGUMENT;
  }
  if (int status = encryption_encode_guess_count(input, inputLength, count)) return status;
  std::uint64_t needed = *count;
  // *count still holds the needed length, so the caller can allocate and call again; no
  // terminating NUL is written or counted.
  if (capacity < needed) return ENCRYPTION_BUFFER_TOO_SMALL;

  std::array<std::uint8_t, kMaxBody> body;
  const auto* plain = reinterpret_cast<const std::uint8_t*>(input);
  KeyStream stream(inputLength);
  // The tag is computed from the plain bytes, not from the XORed ones, so decoding must remove the
  // keystream before it can check the tag.
  for (std::size_t i = 0; i < inputLength; ++i) body[i] = plain[i] ^ stream.next();
  std::uint32_t tag = tagOf(plain, inputLength);
  for (std::size_t i = 0; i < kTagLength; ++i) {
    body[inputLength + i] = static_cast<std::uint8_t>(tag >> (8 * i)) ^ stream.next();
  }
  std::size_t bodyLength = inputLength + kTagLength;

  std::memcpy(output, kPrefix, kPrefixLength);
  char* out = output + kPrefixLength;
  for (std::size_t i = 0; i < bodyLength; i += 3) {
    std::size_t n = bodyLength - i < 3 ? bodyLength - i : 3;
    std::uint32_t group = static_cast<std::uint32_t>(body[i]) << 16;
    if (n > 1) group |= static_cast<std::uint32_t>(body[i + 1]) << 8;
    if (n > 2) group |= body[i + 2];
    *out++ = kAlphabet[(group >> 18) & 0x3f];
    *out++ = kAlphabet[(group >> 12) & 0x3f];
    *out++ = n > 1 ? kAlphabet[(group >> 6) & 0x3f] : '=';
    *out++ = n > 2 ? kAlphabet[group & 0x3f] : '=';
  }
  explicit_bzero(body.data(), body.size());
  return ENCRYPTION_OK;
}

ENCRYPTION_EXPORT int encryption_decode_guess_count(const char* input, size_t inputLength, uint64_t* count) {
  if (!count || (!input && inputLength > 0)) return ENCRYPTION_BAD_ARGUMENT;
  *count = 0;
  // Zero covers every rejection, including a well-formed text whose body is shorter than the tag.
  std::size_t body = parsedBodyLength(input, inputLength);
  if (body == 0) return ENCRYPTION_MALFORMED;
  *count = body - kTagLength;
  return ENCRYPTION_OK;
}

ENCRYPTION_EXPORT int encryption_decode(const char* input, size_t inputLength, char* output,
                                        uint64_t* count) {
  if (!count) return ENCRYPTION_BAD_ARGUMENT;
  std::uint64_t capacity = *count;
  if (!output || (!input && inputLength > 0)) {
    *count = 0;
    return ENCRYPTION_BAD_ARGUMENT;
  }
  if (int status = encryption_decode_guess_count(input, inputLength, count)) return status;
  std::size_t plainLength = static_cast<std::size_t>(*count);
  if (capacity < plainLength) return ENCRYPTION_BUFFER_TOO_SMALL;

  // Checked in full before the caller's buffer sees a byte.
  std::array<std::uint8_t, kMaxBody> body;
  // The tag bytes are read lowest byte first, the same order in which encryption_encode wrote
  // them.
  decodeBody(input + kPrefixLength, plainLength + kTagLength, body.data());
  KeyStream stream(plainLength);
  for (std::size_t i = 0; i < plainLength + kTagLength; ++i) body[i] ^= stream.next();
  std::uint32_t tag = 0;
  for (std::size_t i = 0; i < kTagLength; ++i)
    tag |= static_cast<std::uint32_t>(body[plainLength + i]) << (8 * i);
  int status = ENCRYPTION_OK;
  // On a mismatch the output buffer is left untouched and *count is reset to 0.
  if (tag != tagOf(body.data(), plainLength)) {
    *count = 0;
    status = ENCRYPTION_CORRUPTED;
  } else if (plainLength > 0) {
    // The copy is skipped for an empty plain text.
    std::memcpy(output, body.data(), plainLength);
  }
  explicit_bzero(body.data(), body.size());
  return status;
}
