/*
 * Wraps POSIX and std::filesystem calls for the toolkit's file work: existence tests, folder
 * listings, opening files for reading, creating folder paths, copying, moving, removing, moving to
 * the trash, and two-byte flags kept in an extended attribute. Failures answer false, none or an
 * invalid descriptor, with a sentence in *error when the caller passes one. Links are judged by
 * resolving the file actually opened through /proc/self/fd. trashItem builds on createDirectory
 * and moveItem, which falls back to copyItem and removeItem.
 */
#include "platform/FileServices.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>

#include "platform/FileDescriptor.h"
#include "platform/StandardFolders.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

// Always false, so callers can write return fail(...); e.g. "cannot list" with ENOENT gives:
// cannot list "/x": No such file or directory.
bool fail(std::string* error, const std::string& what, const std::string& path, int errorNumber) {
  if (error) *error = what + " \"" + path + "\": " + std::strerror(errorNumber);
  return false;
}

bool fail(std::string* error, std::string reason) {
  if (error) *error = std::move(reason);
  return false;
}

// lstat: whether anything, even a dangling link, occupies the path.
bool occupied(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

// Keeps a lone "/": "a//" becomes "a", and "/" stays "/".
std::string stripTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// The candidate name in the trash for the n-th try: "name.ext", "name.2.ext", ...
std::string trashName(const std::string& base, int attempt) {
  if (attempt == 1) return base;
  // The number goes before the last dot: "a.tar.gz" on try 3 gives "a.tar.3.gz"; a leading dot is
  // not an extension, so ".profile" gives ".profile.3".
  std::size_t dot = base.rfind('.');
  if (dot == std::string::npos || dot == 0) return base + "." + std::to_string(attempt);
  return base.substr(0, dot) + "." + std::to_string(attempt) + base.substr(dot);
}

// The Path value of a .trashinfo file: the bytes of the path, escaped as in URLs.
std::string escapeTrashPath(const std::string& path) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : path) {
    // Every other byte becomes %XX with two upper-case hex digits, e.g. a space becomes %20.
    if (std::isalnum(c) || std::strchr("-_.!~*'()/", c)) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(hex[c >> 4]);
      out.push_back(hex[c & 15]);
    }
  }
  return out;
}

std::string localTimeStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &tm);
  return text;
}

std::optional<std::string> realPath(const std::string& path) {
  char resolved[PATH_MAX];
  if (!::realpath(path.c_str(), resolved)) return std::nullopt;
  return std::string(resolved);
}

// The resolved path of the file an open descriptor refers to.
std::optional<std::string> resolvedPath(const FileDescriptor& file) {
  // Each /proc/self/fd entry is a link to the open file, so this names the object actually held,
  // even if the path it was opened by has changed since.
  return realPath("/proc/self/fd/" + std::to_string(file.get()));
}

}  // namespace

// stat follows links, so a dangling link counts as absent here, unlike in occupied.
bool FileServices::fileExists(const std::string& path) {
  struct stat st;
  return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

bool FileServices::isDirectory(const std::string& path) {
  struct stat st;
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::optional<std::vector<std::string>> FileServices::contentsOfDirectory(const std::string& path,
                                                                          std::string* error) {
  std::unique_ptr<DIR, DirCloser> dir(::opendir(path.c_str()));
  if (!dir) {
    fail(error, "cannot list", path, errno);
    return std::nullopt;
  }
  std::vector<std::string> names;
  while (true) {
    // readdir answers null both at the end and on an error; only errno, cleared before each call,
    // tells them apart.
    errno = 0;
    dirent* entry = ::readdir(dir.get());
    if (!entry) break;
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    names.emplace_back(entry->d_name);
  }
  if (errno != 0) {
    fail(error, "cannot list", path, errno);
    return std::nullopt;
  }
  return names;
}

bool FileServices::forEachEntry(const std::string& path, const EntryVisitor& visitor, std::string* error) {
  std::unique_ptr<DIR, DirCloser> dir(::opendir(path.c_str()));
  if (!dir) return fail(error, "cannot list", path, errno);
  // The visitor gets the open folder's descriptor for *at calls, and d_type, which may be
  // DT_UNKNOWN on filesystems that do not fill it.
  const int folderFd = ::dirfd(dir.get());
  while (true) {
    errno = 0;
    const dirent* entry = ::readdir(dir.get());
    if (!entry) break;
    const char* name = entry->d_name;
    if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
    visitor(folderFd, name, entry->d_type);
  }
  if (errno != 0) return fail(error, "cannot list", path, errno);
  return true;
}

bool FileServices::isWithinFolder(const std::string& target, const std::string& folder) {
  // Whole components only: "/a/b" and "/a" are within "/a", "/ab" is not. The root needs its own
  // case because the general rule would require a slash after "/".
  if (folder == "/") return target.starts_with('/');
  return target.starts_with(folder) && (target.size() == folder.size() || target[folder.size()] == '/');
}

bool FileServices::linkStaysInFolder(int folderFd, const std::string& folderPath, const char* name) {
  // O_PATH opens without read access and, without O_NOFOLLOW, follows the link to its target; a
  // dangling link gives false.
  FileDescriptor file(::openat(folderFd, name, O_PATH | O_CLOEXEC));
  if (!file) return false;
  const auto target = resolvedPath(file);
  // The folder is resolved too, so links among its own components do not make a contained target
  // look outside.
  const auto folder = realPath(folderPath);
  return target && folder && isWithinFolder(*target, *folder);
}

FileDescriptor FileServices::openFileForReading(const std::string& path, std::string* error) {
  auto refuse = [&](std::string reason) {
    if (error) *error = std::move(reason);
    return FileDescriptor();
  };
  // O_NOFOLLOW makes a link in the last component fail with ELOOP; O_NONBLOCK keeps a FIFO from
  // blocking the open before fstat rejects it.
  FileDescriptor file = FileDescriptor::open(path, O_RDONLY | O_NONBLOCK | O_NOFOLLOW);
  if (!file && errno == ELOOP) {
    // The last component is a link. Judge the file actually opened, not a
    // name that could be changed between the check and the open.
    file = FileDescriptor::open(path, O_RDONLY | O_NONBLOCK);
    if (!file) return refuse(std::strerror(errno));
    const std::size_t slash = path.rfind('/');
    // The link's folder: "a.txt" gives ".", "/a" gives "/", and "x/y/a" gives "x/y".
    const auto folder = realPath(slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash));
    const auto target = resolvedPath(file);
    if (!folder || !target || !isWithinFolder(*target, *folder)) return refuse(kLinkOutOfFolder);
  }
  if (!file) return refuse(std::strerror(errno));
  struct stat st {};
  if (::fstat(file.get(), &st) != 0) return refuse(std::strerror(errno));
  if (!S_ISREG(st.st_mode)) return refuse(S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "not a regular file");
  return file;
}

// Creates each prefix that ends at a slash in turn, e.g. "a/b/c" tries "a", "a/b", then "a/b/c";
// folders that already exist are passed over.
bool FileServices::createDirectory(const std::string& path, mode_t permissions, std::string* error) {
  if (path.empty()) return fail(error, "cannot create a folder with an empty path");
  std::string partial;
  std::size_t pos = 0;
  while (pos <= path.size()) {
    std::size_t slash = path.find('/', pos);
    if (slash == std::string::npos) slash = path.size();
    partial = path.substr(0, slash);
    pos = slash + 1;
    // Skips prefixes that name nothing new: the empty one before a leading slash, those left by
    // doubled slashes, and "." components.
    if (partial.empty() || partial.back() == '/' || partial.ends_with("/.") || partial == ".") continue;
    if (isDirectory(partial)) continue;
    if (::mkdir(partial.c_str(), permissions) != 0) {
      int saved = errno;
      if (saved == EEXIST && isDirectory(partial)) continue;  // made meanwhile by someone else
      if (saved == EEXIST)
        return fail(error, "cannot create folder \"" + partial + "\": a file is in the way");
      return fail(error, "cannot create folder", partial, saved);
    }
    // mkdir's mode is reduced by the umask, so chmod sets the exact permissions; folders that
    // already existed keep theirs.
    if (::chmod(partial.c_str(), permissions) != 0)
      return fail(error, "cannot set permissions of", partial, errno);
  }
  return true;
}

bool FileServices::copyItem(const std::string& from, const std::string& to, std::string* error) {
  if (!occupied(from)) return fail(error, "cannot copy", from, ENOENT);
  // An existing destination, even a dangling link, is refused with EEXIST rather than merged into.
  if (to.empty() || occupied(to)) return fail(error, "cannot copy to", to, EEXIST);
  std::error_code ec;
  // copy_symlinks copies links as links instead of the files they point to.
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
  if (ec) {
    std::error_code ignored;
    // The destination was checked free, so this removes what the failed copy left there.
    fs::remove_all(to, ignored);
    return fail(error, "cannot copy \"" + from + "\" to \"" + to + "\": " + ec.message());
  }
  return true;
}

bool FileServices::moveItem(const std::string& from, const std::string& to, std::string* error) {
  if (!occupied(from)) return fail(error, "cannot move", from, ENOENT);
  if (to.empty() || occupied(to)) return fail(error, "cannot move to", to, EEXIST);
  // Within one filesystem rename is the whole move; EXDEV means the paths are on different
  // filesystems, so the item is copied and then the source is removed.
  if (::rename(from.c_str(), to.c_str()) == 0) return true;
  if (errno != EXDEV)
    return fail(error, "cannot move \"" + from + "\" to \"" + to + "\": " + std::strerror(errno));
  if (!copyItem(from, to, error)) return false;
  return removeItem(from, error);
}

bool FileServices::removeItem(const std::string& path, std::string* error) {
  if (path.empty() || !occupied(path)) return fail(error, "cannot remove", path, ENOENT);
  std::error_code ec;
  fs::remove_all(path, ec);
  if (ec) return fail(error, "cannot remove \"" + path + "\": " + ec.message());
  return true;
}

// Moves the item into files/ of the trash folder under a free name, and records its original
// absolute path and the time in info/<name>.trashinfo; answers the new path.
std::optional<std::string> FileServices::trashItem(const std::string& path, std::string* error) {
  auto bad = [&](auto... reason) -> std::optional<std::string> {
    fail(error, reason...);
    return std::nullopt;
  };
  std::string source = stripTrailingSlashes(path);
  if (source.empty() || !occupied(source)) return bad("cannot move to the trash", path, ENOENT);
  std::error_code ec;
  // Made absolute against the working folder and normalized lexically, without resolving links:
  // "x/../y" becomes "<cwd>/y".
  std::string absolute = fs::absolute(source, ec).lexically_normal().string();
  if (ec) return bad("cannot move to the trash \"" + path + "\": " + ec.message());
  absolute = stripTrailingSlashes(absolute);
  std::string base = fs::path(absolute).filename().string();
  if (base.empty() || base == "." || base == "..") return bad("cannot move \"" + path + "\" to the trash");

  std::string trash = StandardFolders::trashFolder();
  std::string files = trash + "/files", info = trash + "/info";
  // Created private (0700) when missing; createDirectory fills *error on failure.
  if (!createDirectory(files, 0700, error) || !createDirectory(info, 0700, error)) return std::nullopt;

  // The .trashinfo file is created exclusively first: it reserves the name
  // against another program trashing a file of the same name meanwhile.
  for (int attempt = 1; attempt < 10000; ++attempt) {
    std::string name = trashName(base, attempt);
    std::string infoPath = info + "/" + name + ".trashinfo";
    FileDescriptor infoFile = FileDescriptor::open(infoPath, O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (!infoFile) {
      if (errno == EEXIST) continue;
      return bad("cannot write", infoPath, errno);
    }
    std::string target = files + "/" + name;
    // The info name was free, but files/ may still hold an entry of that name without an info
    // file; the reservation is dropped and the next name is tried.
    if (occupied(target)) {
      ::unlink(infoPath.c_str());
      continue;
    }
    // E.g. "/home/u/My File" is recorded as Path=/home/u/My%20File.
    std::string text =
        "[Trash Info]\nPath=" + escapeTrashPath(absolute) + "\nDeletionDate=" + localTimeStamp() + "\n";
    if (!infoFile.writeAll(text)) {
      int saved = errno;
      ::unlink(infoPath.c_str());
      return bad("cannot write", infoPath, saved);
    }
    // moveItem has already set *error; the info file is removed so that no record is left without
    // its item.
    if (!moveItem(source, target, error)) {
      ::unlink(infoPath.c_str());
      return std::nullopt;
    }
    return target;
  }
  return bad("cannot find a free name for \"" + base + "\" in the trash \"" + trash + "\"");
}

std::optional<std::uint16_t> FileServices::finderFlags(const std::string& path) {
  unsigned char bytes[2];
  ssize_t n = ::getxattr(path.c_str(), kFinderFlagsAttribute, bytes, sizeof bytes);
  // A missing attribute or any length other than exactly two bytes gives none.
  if (n != 2) return std::nullopt;
  // Stored high byte first: the bytes 40 00 read as 0x4000.
  return static_cast<std::uint16_t>(bytes[0] << 8 | bytes[1]);
}

bool FileServices::setFinderFlags(const std::string& path, std::uint16_t flags, std::string* error) {
  unsigned char bytes[2] = {static_cast<unsigned char>(flags >> 8), static_cast<unsigned char>(flags & 0xff)};
  if (::setxattr(path.c_str(), kFinderFlagsAttribute, bytes, sizeof bytes, 0) != 0)
    return fail(error, "cannot set the flags of", path, errno);
  return true;
}

}  // namespace platform
