#pragma once
// Replacing a file's contents so that a reader sees the old file or the new
// one, never a part of either, and a failed write leaves the old one alone.

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

class AtomicFile {
 public:
  // Looks at the complete new contents before they replace the target: true
  // lets them through; false keeps the target as it is, with *error (never
  // null) saying why. temporaryPath names the new file while it is checked.
  using Check = std::function<bool(const std::string& temporaryPath, std::string* error)>;

  // Writes the bytes to a new file in the target's folder (permissions 0666
  // less the umask), flushes it to disk, runs the check when one is given and
  // renames the file over the target. A target that is a regular file hands
  // its permission bits on to the new file. On any failure the new file is
  // removed, the target is left as it was and *error (when given) holds the
  // reason: the system's error text, "not a file path", "no free temporary
  // name" or the check's own reason.
  //
  // Where the file system allows, the new file has no name until it is
  // complete and checked: a process killed before then leaves nothing. It
  // is then linked as a hidden ".name.NNNNNN" beside the target and renamed;
  // only a kill between those two steps (or a file system without unnamed
  // files, where the hidden name is there from the start) leaves that name
  // behind, for removeIfStaleTemporary to collect.
  static bool write(const std::string& path, std::string_view bytes, std::string* error = nullptr,
                    const Check& check = {});

  // Whether a folder entry has the form of the hidden file that write uses
  // on its way: "." + a name + "." + digits.
  static bool isTemporaryName(std::string_view name);

  // How old a left-over temporary file must be before it is taken for
  // abandoned: no write in progress lasts that long.
  static constexpr std::chrono::seconds kStaleTemporaryAge{3600};

  // Removes the entry `name` of the open folder folderFd when it is such a
  // temporary (a regular file, not a link) unchanged for longer than
  // kStaleTemporaryAge; answers whether it did. Meant for a listing that
  // meets the entry anyway: it costs nothing for other names.
  static bool removeIfStaleTemporary(int folderFd, const char* name);
};

}  // namespace platform
