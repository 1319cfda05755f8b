#pragma once
// File operations as the toolkit offers them. Nothing throws: every operation
// answers success (a bool or an optional) and, on failure, a readable reason
// in *error when the caller passes a string for it.

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class FileServices {
 public:
  // The 16-bit "Finder flags" of a file live in this extended attribute, two
  // bytes, most significant first. kIsInvisible marks a file that listings
  // meant for the user leave out.
  static constexpr const char* kFinderFlagsAttribute = "user.kz.finderflags";
  static constexpr std::uint16_t kIsInvisible = 0x4000;

  // Both follow symbolic links: a dangling link does not exist.
  static bool fileExists(const std::string& path);
  static bool isDirectory(const std::string& path);

  // The names of the folder's entries (not "." and ".."), in the order the
  // file system lists them; not sorted, not recursive.
  static std::optional<std::vector<std::string>> contentsOfDirectory(const std::string& path,
                                                                     std::string* error = nullptr);

  // Creates the folder and every missing folder above it, giving each folder
  // it creates exactly these permissions (the umask does not apply). Existing
  // folders are left as they are; a file in the way is an error.
  static bool createDirectory(const std::string& path, mode_t permissions, std::string* error = nullptr);

  // Copy and move a file or a whole folder to a path that must not exist yet.
  // A move across file systems copies, then removes the source.
  static bool copyItem(const std::string& from, const std::string& to, std::string* error = nullptr);
  static bool moveItem(const std::string& from, const std::string& to, std::string* error = nullptr);
  // Removes a file, or a folder with everything in it.
  static bool removeItem(const std::string& path, std::string* error = nullptr);

  // Moves the file or folder to the user's trash (StandardFolders::trashFolder)
  // the freedesktop.org way: the item goes to Trash/files under a name not yet
  // taken there ("name.ext", then "name.2.ext", "name.3.ext", ...), and
  // Trash/info/<that name>.trashinfo records its original path and the
  // deletion time. Answers the item's path in the trash.
  static std::optional<std::string> trashItem(const std::string& path, std::string* error = nullptr);

  // None when the file has no flags attribute or it cannot be read.
  static std::optional<std::uint16_t> finderFlags(const std::string& path);
  static bool setFinderFlags(const std::string& path, std::uint16_t flags, std::string* error = nullptr);
};

}  // namespace platform
