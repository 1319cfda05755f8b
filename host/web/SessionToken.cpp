/*
 * Makes the session secret by drawing 16 bytes from getrandom and writing each as two lowercase
 * hex digits, then checks a presented string against it without stopping at the first differing
 * digit.
 */
#include "host/web/SessionToken.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdint>
#include <stdexcept>

namespace kzhost::web {

SessionToken SessionToken::generate() {
  std::uint8_t bytes[16];
  std::size_t got = 0;
  // getrandom may fill fewer bytes than asked or be cut short by a signal (EINTR), so the loop
  // keeps asking until all 16 are filled.
  while (got < sizeof bytes) {
    const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("getrandom failed");
    }
    got += static_cast<std::size_t>(n);
  }
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (std::uint8_t b : bytes) {
    hex += kDigits[b >> 4];
    hex += kDigits[b & 0x0f];
  }
  return SessionToken(std::move(hex));
}

bool SessionToken::matches(std::string_view candidate) const {
  // The length is not secret (always 32); the digits are.
  if (candidate.size() != hex_.size()) return false;
  // Every digit's difference is ORed in, so the loop always runs the full length.
  unsigned char difference = 0;
  for (std::size_t i = 0; i < hex_.size(); ++i)
    difference |= static_cast<unsigned char>(hex_[i] ^ candidate[i]);
  return difference == 0;
}

}  // namespace kzhost::web
