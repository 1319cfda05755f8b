/*
 * Converts bytes to Base64 text and back. Encoding packs each three bytes into four six-bit
 * indexes of kAlphabet. Decoding maps characters back through sextet, shifts them into an
 * accumulator and writes three bytes per full group of four.
 */
#include "platform/Base64.h"

namespace platform {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int sextet(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

std::string base64Encode(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  auto byte = [&](std::size_t k) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[k])); };
  for (; i + 3 <= bytes.size(); i += 3) {
    unsigned v = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
    out += kAlphabet[v >> 18 & 63];
    out += kAlphabet[v >> 12 & 63];
    out += kAlphabet[v >> 6 & 63];
    out += kAlphabet[v & 63];
  }
  // One leftover byte gives two characters and "=="; two give three characters and "=".
  if (std::size_t rest = bytes.size() - i; rest > 0) {
    unsigned v = byte(i) << 16 | (rest == 2 ? byte(i + 1) << 8 : 0);
    out += kAlphabet[v >> 18 & 63];
    out += kAlphabet[v >> 12 & 63];
    out += rest == 2 ? kAlphabet[v >> 6 & 63] : '=';
    out += '=';
  }
  return out;
}

std::optional<std::string> base64Decode(std::string_view text) {
  std::string out;
  out.reserve(text.size() / 4 * 3);
  unsigned accumulator = 0;
  int count = 0;    // sextets in the current group
  int padding = 0;  // "=" seen
  for (char c : text) {
    if (isSpace(c)) continue;
    if (c == '=') {
      // "=" is accepted only after at least two sextets of a group, and only until the group
      // reaches four.
      if (count < 2 || count + padding >= 4) return std::nullopt;
      ++padding;
      continue;
    }
    int v = sextet(c);
    if (v < 0 || padding > 0) return std::nullopt;
    accumulator = accumulator << 6 | static_cast<unsigned>(v);
    if (++count == 4) {
      out += static_cast<char>(accumulator >> 16 & 0xff);
      out += static_cast<char>(accumulator >> 8 & 0xff);
      out += static_cast<char>(accumulator & 0xff);
      accumulator = 0;
      count = 0;
    }
  }
  // A shorter final group needs no padding: "QQ" (sextets 16 and 16, accumulator 1040) yields 1040
  // >> 4 = 65, one byte, just as "QQ==" does.
  if (padding > 0 && count + padding != 4) return std::nullopt;
  if (count == 1) return std::nullopt;
  if (count == 2) out += static_cast<char>(accumulator >> 4 & 0xff);
  if (count == 3) {
    out += static_cast<char>(accumulator >> 10 & 0xff);
    out += static_cast<char>(accumulator >> 2 & 0xff);
  }
  return out;
}

}  // namespace platform
