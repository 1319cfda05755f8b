#pragma once
// Replacing a file's contents so that a reader sees the old file or the new
// one, never a part of either, and a failed write leaves the old one alone.

#include <string>
#include <string_view>

namespace platform {

class AtomicFile {
 public:
  // Writes the bytes to a new hidden file beside the target (".name.NNNNNN",
  // created exclusively with the permissions 0666 less the umask), flushes it
  // to disk and renames it over the target. A target that is a regular file
  // hands its permission bits on to the new file. On any failure the
  // temporary file is removed, the target is left as it was and *error (when
  // given) holds the reason: the system's error text, "not a file path" or
  // "no free temporary name".
  static bool write(const std::string& path, std::string_view bytes, std::string* error = nullptr);
};

}  // namespace platform
