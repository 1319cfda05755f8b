#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

#include "platform/FileDescriptor.h"

namespace platform {

namespace {

bool fail(std::string* error, std::string reason) {
  if (error) *error = std::move(reason);
  return false;
}

bool failWithErrno(std::string* error, int errorNumber) { return fail(error, std::strerror(errorNumber)); }

}  // namespace

bool AtomicFile::write(const std::string& path, std::string_view bytes, std::string* error) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  if (base.empty()) return fail(error, "not a file path");

  // Same folder, so the rename stays on one file system; a leading "." keeps
  // a file left by a crash out of listings meant for the user.
  thread_local std::mt19937 random{std::random_device{}()};
  std::string temporary;
  FileDescriptor file;
  for (int attempt = 0; attempt < 100 && !file; ++attempt) {
    temporary = (folder == "/" ? "" : folder) + "/." + base + "." + std::to_string(random() % 1000000);
    file = FileDescriptor::open(temporary, O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (!file && errno != EEXIST) return failWithErrno(error, errno);
  }
  if (!file) return fail(error, "no free temporary name");

  auto discard = [&](int errorNumber) {
    file.reset();
    ::unlink(temporary.c_str());
    return failWithErrno(error, errorNumber);
  };

  struct stat existing {};
  if (::stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
    ::fchmod(file.get(), existing.st_mode & 07777);

  if (!file.writeAll(bytes)) return discard(errno);
  if (::fsync(file.get()) != 0) return discard(errno);
  if (!file.close()) return discard(errno);
  if (::rename(temporary.c_str(), path.c_str()) != 0) return discard(errno);
  return true;
}

}  // namespace platform
