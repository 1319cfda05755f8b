#pragma once
// The secret of one served session: 128 random bits from the kernel, written
// as 32 hexadecimal digits. Whoever shows it (in the URL the server prints,
// then in the cookie and in every POST) is the user who started the host.

#include <string>
#include <string_view>

namespace kzhost::web {

class SessionToken {
 public:
  // Draws a new token; throws std::runtime_error when the kernel gives no randomness.
  static SessionToken generate();
  explicit SessionToken(std::string hex) : hex_(std::move(hex)) {}

  const std::string& text() const { return hex_; }
  // Compares in constant time, so that the time of a refusal tells nothing
  // about how much of a guess was right.
  bool matches(std::string_view candidate) const;

 private:
  std::string hex_;
};

}  // namespace kzhost::web
