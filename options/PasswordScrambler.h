#pragma once
// The panel's own reversible scrambling of the passwords that secure text
// fields hold, so that PrintOption dictionaries and favorite files never carry
// them in clear text. A scrambled text is lowercase hexadecimal: the two
// digits of a random start byte, then two digits per clear-text byte, each
// byte chained to the one before it (modulo 255) and XORed with the key.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Value.h"

namespace ComTavRinKZ2M4_Plugin {

// The key of every scrambling in the system. Changing it makes every saved
// favorite's passwords unreadable.
inline constexpr char kPasswordScrambleKey[] = "parameters=ruby_mark";

// Scrambles the clear-text bytes into output as a NUL-terminated text, with a
// start byte drawn from the C library's generator. Refused (false, output
// empty) for an empty key, a clear text that holds a NUL byte, or an output
// of fewer than 2 × (clear-text bytes) + 3 bytes.
bool Encryption(std::string_view key, std::string_view clearText, char* output, std::size_t outputSize);
// As Encryption with the given start byte (0 to 254; anything else is refused).
bool EncryptionWithStartByte(std::string_view key, std::string_view clearText, unsigned startByte,
                             char* output, std::size_t outputSize);
// Unscrambles into output as a NUL-terminated text. Refused (false, output
// empty) for an empty key, a text that is not an even number (at least two)
// of hexadecimal digits, or an output of fewer than (text length) / 2 bytes.
bool Decryption(std::string_view key, std::string_view scrambledText, char* output, std::size_t outputSize);

// 2 × the text's length in bytes (lengthByBytes) + 3: room for its scrambled
// form and the terminator.
std::size_t encryptionBufLen(std::string_view text);

// Text in, text out. A key or clear text that can't be represented in ASCII
// (or holds a NUL) counts as empty, so such a clear text scrambles as the
// empty text. None when the scrambling is refused or memory runs out.
std::optional<std::string> encryptString(std::string_view key, std::string_view clearText);
// None when the text is not a scrambled text, its clear text is not ASCII,
// or memory runs out.
std::optional<std::string> decryptString(std::string_view key, std::string_view scrambledText);

// A NUL-terminated copy of the bytes that belongs to the caller; null when
// memory runs out.
std::unique_ptr<char[]> cStringByData(const platform::Data& data);
// The ASCII bytes as text; none for a null pointer or a byte above 127.
std::optional<std::string> stringByCString(const char* bytes);

}  // namespace ComTavRinKZ2M4_Plugin
