#pragma once
// Measures what a binary property list would become before libplist parses it.
//
// libplist copies an object once for every reference to it, so a few hundred
// bytes whose arrays all point at the same array unfold into gigabytes. This
// reader walks the trailer, the offset table and the object headers (never
// the libplist tree) and adds up the nodes and the bytes of strings and data
// that the parsed tree would hold, each object measured once.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class BinaryPropertyListCheck {
 public:
  struct Limits {
    std::uint64_t nodes;  // objects in the parsed tree, dictionary keys included
    std::uint64_t bytes;  // bytes of strings, keys and data in the parsed tree
    int depth;            // containers inside containers below the root
  };

  // The reason the bytes must not reach libplist, or none when they may.
  static std::optional<std::string> refusal(std::string_view bytes, const Limits& limits);
};

}  // namespace platform
