/*
 * Implements the panel's hexadecimal password scrambling and its inverse over raw buffers, then
 * wraps both in text-in, text-out helpers. EncryptionWithStartByte and Decryption do the byte work
 * in caller-owned buffers. Encryption adds a start byte from the C library generator, which is
 * seeded once per process. encryptString and decryptString first reduce the key and text to ASCII
 * bytes and size a buffer, then turn a refusal or exhausted memory into none.
 */
#include "options/PasswordScrambler.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <new>
#include <vector>

#include "platform/TextEncoding.h"
#include "util/StringFunctions.h"

namespace ComTavRinKZ2M4_Plugin {

namespace {

// Seeded once: seeding on every call would give every scrambling within the
// same second the same start byte, and so equal passwords equal texts.
unsigned drawStartByte() {
  static std::once_flag seeded;
  std::call_once(seeded, [] { std::srand(static_cast<unsigned>(std::time(nullptr))); });
  // Taking the value modulo 255 keeps the start byte in 0 to 254, the range
  // EncryptionWithStartByte accepts.
  return static_cast<unsigned>(std::rand()) % 255;
}

// Gives the value of one hexadecimal digit in either case, and -1 for anything else, which makes
// Decryption refuse the whole text.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Refused calls still leave an empty text in any usable buffer, so a caller that ignores the
// result reads no leftover bytes.
void clearOutput(char* output, std::size_t outputSize) {
  if (output && outputSize > 0) output[0] = '\0';
}

std::string asciiOrEmpty(std::string_view text) {
  // An embedded NUL would cut the text short in the C buffers, so such a text counts as empty, the
  // same as one that ASCII cannot hold.
  if (text.find('\0') != std::string_view::npos) return {};
  return platform::encodeText(text, platform::TextEncoding::ASCII).value_or(std::string());
}

}  // namespace

bool EncryptionWithStartByte(std::string_view key, std::string_view clearText, unsigned startByte,
                             char* output, std::size_t outputSize) {
  clearOutput(output, outputSize);
  // The room needed is two digits for the start byte, two per clear byte and the terminator; for
  // example, three clear bytes need 9.
  if (!output || key.empty() || startByte > 254 || clearText.find('\0') != std::string_view::npos ||
      outputSize < 2 * clearText.size() + 3) {
    return false;
  }
  static constexpr char kDigits[] = "0123456789abcdef";
  char* out = output;
  *out++ = kDigits[startByte >> 4];
  *out++ = kDigits[startByte & 0x0f];
  // Worked example: with start byte 0x10, clear byte 65 and key byte 0x70, v is (16 + 65) % 255 =
  // 81 and x is 0x70 ^ 0x51 = 0x21, so the text is "1021" and 0x21 is chained into the next byte.
  unsigned previous = startByte;
  std::size_t k = 0;
  for (unsigned char b : clearText) {
    unsigned v = (previous + b) % 255;
    unsigned x = static_cast<unsigned char>(key[k]) ^ v;
    // The key bytes repeat cyclically when the clear text is longer than the key.
    k = (k + 1) % key.size();
    *out++ = kDigits[(x >> 4) & 0x0f];
    *out++ = kDigits[x & 0x0f];
    previous = x;
  }
  *out = '\0';
  return true;
}

bool Encryption(std::string_view key, std::string_view clearText, char* output, std::size_t outputSize) {
  return EncryptionWithStartByte(key, clearText, drawStartByte(), output, outputSize);
}

bool Decryption(std::string_view key, std::string_view scrambledText, char* output, std::size_t outputSize) {
  clearOutput(output, outputSize);
  std::size_t length = scrambledText.size();
  // The output holds (length - 2) / 2 clear bytes and a terminator, which is length / 2 in all;
  // "1021" needs 2 bytes.
  if (!output || key.empty() || length < 2 || length % 2 != 0 || outputSize < length / 2) return false;
  // Every digit is checked before anything is written, so a refused text leaves the output empty.
  for (char c : scrambledText) {
    if (hexDigit(c) < 0) return false;
  }
  auto byteAt = [&](std::size_t i) {
    return static_cast<unsigned>(hexDigit(scrambledText[i]) << 4 | hexDigit(scrambledText[i + 1]));
  };
  // The first pair is the start byte: it only seeds the chain and is never written out.
  unsigned previous = byteAt(0);
  std::size_t k = 0;
  char* out = output;
  for (std::size_t i = 2; i < length; i += 2) {
    unsigned x = byteAt(i);
    // Undoes the XOR with the same key byte that the scrambling used at this position.
    unsigned v = static_cast<unsigned char>(key[k]) ^ x;
    k = (k + 1) % key.size();
    // Both sides reduced modulo 255: a previous byte of 0xff (which the XOR
    // can produce) is 0 to the scrambling's sum, and a clear byte of 255
    // after it must not come back as 0.
    unsigned b = (v % 255 + 255 - previous % 255) % 255;
    *out++ = static_cast<char>(b == 0 ? 255 : b);
    // The chain carries the scrambled byte, not the clear one, just as the scrambling sets
    // previous to x.
    previous = x;
  }
  *out = '\0';
  return true;
}

// This is the same bound that EncryptionWithStartByte checks before it writes.
std::size_t encryptionBufLen(std::string_view text) { return 2 * lengthByBytes(text) + 3; }

std::optional<std::string> encryptString(std::string_view key, std::string_view clearText) {
  try {
    std::string keyBytes = asciiOrEmpty(key);
    std::string clearBytes = asciiOrEmpty(clearText);
    // The buffer is one byte more than the 2 × bytes + 3 that EncryptionWithStartByte requires.
    std::vector<char> buffer(2 * clearBytes.size() + 4);
    if (!Encryption(keyBytes, clearBytes, buffer.data(), buffer.size())) return std::nullopt;
    return std::string(buffer.data());
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

std::optional<std::string> decryptString(std::string_view key, std::string_view scrambledText) {
  try {
    std::string keyBytes = asciiOrEmpty(key);
    std::string scrambledBytes = asciiOrEmpty(scrambledText);
    // At size + 1 bytes, the buffer always passes Decryption's length / 2 room check.
    std::vector<char> buffer(scrambledBytes.size() + 1);
    if (!Decryption(keyBytes, scrambledBytes, buffer.data(), buffer.size())) return std::nullopt;
    // The clear bytes are read back through stringByCString, so any byte above 127, such as a
    // wrong key can yield, gives none.
    return stringByCString(buffer.data());
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

std::unique_ptr<char[]> cStringByData(const platform::Data& data) {
  // The nothrow form of new yields null instead of throwing, which the next line turns into the
  // null result.
  std::unique_ptr<char[]> copy(new (std::nothrow) char[data.bytes.size() + 1]);
  if (!copy) return nullptr;
  // Empty data still gives a one-byte terminated copy; memcpy is skipped so that it is never
  // handed the storage of an empty container.
  if (!data.bytes.empty()) std::memcpy(copy.get(), data.bytes.data(), data.bytes.size());
  copy[data.bytes.size()] = '\0';
  return copy;
}

std::optional<std::string> stringByCString(const char* bytes) {
  if (!bytes) return std::nullopt;
  return platform::decodeText(bytes, platform::TextEncoding::ASCII);
}

}  // namespace ComTavRinKZ2M4_Plugin
