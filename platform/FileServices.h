#pragma once
// File operations as the toolkit offers them. Nothing throws: every operation
// answers success (a bool or an optional) and, on failure, a readable reason
// in *error when the caller passes a string for it.

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/FileDescriptor.h"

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

  // Hands each entry of the folder (not "." and "..") to the visitor in the
  // order the file system lists them: the open folder's descriptor, for
  // calls relative to it (fstatat, openat), the entry's name and its d_type
  // (DT_UNKNOWN when the file system does not tell). False, with the same
  // reason as contentsOfDirectory, when the folder cannot be listed.
  using EntryVisitor = std::function<void(int folderFd, const char* name, unsigned char type)>;
  static bool forEachEntry(const std::string& path, const EntryVisitor& visitor,
                           std::string* error = nullptr);

  // Whether target lies in folder or below it, compared component by
  // component (so "/a/bc" is not in "/a/b"); both must be resolved paths.
  static bool isWithinFolder(const std::string& target, const std::string& folder);
  // Whether the symbolic link `name` in the open folder leads to a file in
  // that folder or below it (a dangling link leads nowhere: false).
  static bool linkStaysInFolder(int folderFd, const std::string& folderPath, const char* name);

  // Opens a regular file for reading, never waiting on a FIFO. A symbolic
  // link is followed only when it leads into the link's own folder or below
  // it: a link in a folder of favorites or profiles must not hand their
  // readers some other file of the user. An invalid descriptor on failure,
  // with *error: the system's error text, "not a regular file" or "a link
  // out of its folder".
  static constexpr const char* kLinkOutOfFolder = "a link out of its folder";
  static FileDescriptor openFileForReading(const std::string& path, std::string* error = nullptr);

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
