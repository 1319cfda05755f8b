#pragma once
// Property lists through libplist: the XML and the binary form are read
// (the form is detected), the XML form is written.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Value.h"

namespace platform {

class PropertyList {
 public:
  // A binary list is measured before libplist parses it, because libplist
  // copies a shared object once per reference: a few hundred hostile bytes
  // would otherwise unfold into gigabytes. An XML resource list at the device
  // data read's 16 MiB cap holds under a million elements ("<string></string>"
  // alone is 17 bytes), so honest lists stay below the node budget, and the
  // trees libplist and Value build for it stay in the low hundreds of MB.
  static constexpr std::uint64_t kMaxNodes = 1000000;
  // No more text and data than the largest file that is read.
  static constexpr std::uint64_t kMaxExpandedBytes = 64 * 1024 * 1024;
  // Nesting deeper than this is refused: a hostile list must not exhaust the stack.
  static constexpr int kMaxDepth = 512;
  // Property-list files are resources, settings and layouts; none comes near this.
  static constexpr std::uint64_t kMaxFileBytes = 64 * 1024 * 1024;

  // Parses XML or binary property-list bytes; none when they do not parse.
  static std::optional<Value> read(std::string_view bytes);
  // The same; when none, *error (if given) says why.
  static std::optional<Value> read(std::string_view bytes, std::string* error);
  // The same read with libplist building every binary list; read() decodes
  // the usual binary objects itself and is meant to answer exactly this.
  static std::optional<Value> readWithLibplist(std::string_view bytes, std::string* error = nullptr);
  static std::optional<Value> readFile(const std::string& path);
  // Reads only regular files up to kMaxFileBytes; when none, *error says why.
  static std::optional<Value> readFile(const std::string& path, std::string* error);
  // The same file read once while it stays the same file (same inode, size
  // and modification time): resources that every panel reads again. The
  // value is shared, not copied; none as readFile.
  static std::shared_ptr<const Value> readFileShared(const std::string& path);
  // Serializes to XML text. None-values inside containers are left out (a
  // property list has no null); a none root gives an empty dictionary.
  static std::string toXml(const Value& value);
  static std::string toBinary(const Value& value);
  // True when every string and key is UTF-8. The binary form stores text as
  // ASCII or UTF-16, so other bytes cannot come back as they went in.
  static bool holdsOnlyUtf8Text(const Value& value);
  // Writes XML atomically (temporary file, then rename); false on failure.
  static bool writeFile(const std::string& path, const Value& value);

 private:
  static std::optional<Value> readBytes(std::string_view bytes, std::string* error, bool direct);
};

}  // namespace platform
