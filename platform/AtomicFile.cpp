#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <random>

#include "platform/FileDescriptor.h"

namespace platform {

namespace {

bool fail(std::string* error, std::string reason) {
  if (error) *error = std::move(reason);
  return false;
}

bool failWithErrno(std::string* error, int errorNumber) { return fail(error, std::strerror(errorNumber)); }

// The name through which an open file can be reached again, named or not.
std::string descriptorPath(const FileDescriptor& file) {
  return "/proc/self/fd/" + std::to_string(file.get());
}

// The errors by which a file system says it has no unnamed files.
bool unnamedFilesUnsupported(int errorNumber) {
  return errorNumber == EOPNOTSUPP || errorNumber == EISDIR || errorNumber == EINVAL;
}

}  // namespace

bool AtomicFile::write(const std::string& path, std::string_view bytes, std::string* error,
                       const Check& check) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  if (base.empty()) return fail(error, "not a file path");

  // Same folder, so the rename stays on one file system; a leading "." keeps
  // a file left by a crash out of listings meant for the user.
  thread_local std::mt19937 random{std::random_device{}()};
  const std::string prefix = (folder == "/" ? "" : folder) + "/." + base + ".";
  auto candidateName = [&] { return prefix + std::to_string(random() % 1000000); };

  std::string temporary;  // the new file's name; empty while it has none
  FileDescriptor file = FileDescriptor::open(folder, O_TMPFILE | O_RDWR, 0666);
  if (!file) {
    if (!unnamedFilesUnsupported(errno)) return failWithErrno(error, errno);
    for (int attempt = 0; attempt < 100 && !file; ++attempt) {
      temporary = candidateName();
      file = FileDescriptor::open(temporary, O_RDWR | O_CREAT | O_EXCL, 0666);
      if (!file && errno != EEXIST) return failWithErrno(error, errno);
    }
    if (!file) return fail(error, "no free temporary name");
  }

  auto discard = [&](std::string reason) {
    file.reset();
    if (!temporary.empty()) ::unlink(temporary.c_str());
    return fail(error, std::move(reason));
  };

  struct stat existing {};
  if (::stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
    ::fchmod(file.get(), existing.st_mode & 07777);

  if (!file.writeAll(bytes)) return discard(std::strerror(errno));
  if (::fsync(file.get()) != 0) return discard(std::strerror(errno));
  if (check) {
    std::string reason = "the new contents were refused";
    if (!check(temporary.empty() ? descriptorPath(file) : temporary, &reason)) return discard(reason);
  }

  if (temporary.empty()) {
    // Only now, complete and checked, does the file get a name.
    const std::string source = descriptorPath(file);
    for (int attempt = 0; attempt < 100 && temporary.empty(); ++attempt) {
      std::string name = candidateName();
      if (::linkat(AT_FDCWD, source.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
        temporary = std::move(name);
      else if (errno != EEXIST)
        return discard(std::strerror(errno));
    }
    if (temporary.empty()) return discard("no free temporary name");
  }
  if (!file.close()) return discard(std::strerror(errno));
  if (::rename(temporary.c_str(), path.c_str()) != 0) return discard(std::strerror(errno));
  return true;
}

bool AtomicFile::isTemporaryName(std::string_view name) {
  if (name.size() < 4 || name.front() != '.') return false;
  const std::size_t dot = name.rfind('.');
  if (dot < 2 || dot + 1 == name.size()) return false;
  for (char c : name.substr(dot + 1))
    if (c < '0' || c > '9') return false;
  return true;
}

bool AtomicFile::removeIfStaleTemporary(int folderFd, const char* name) {
  if (!isTemporaryName(name)) return false;
  struct stat st {};
  if (::fstatat(folderFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) return false;
  if (std::time(nullptr) - st.st_mtime <= kStaleTemporaryAge.count()) return false;
  return ::unlinkat(folderFd, name, 0) == 0;
}

}  // namespace platform
