/*
 * Implements the owning descriptor's opening, closing and whole-buffer reading and writing,
 * retrying open, read and write when a signal interrupts them.
 */
#include "platform/FileDescriptor.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

FileDescriptor FileDescriptor::open(const std::string& path, int flags, mode_t mode) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  return FileDescriptor(fd);
}

void FileDescriptor::reset(int fd) noexcept {
  if (fd_ >= 0 && fd_ != fd) {
    // Saves errno so that closing the old descriptor, for instance in the destructor, leaves the
    // caller's error number intact.
    const int saved = errno;
    ::close(fd_);
    errno = saved;
  }
  fd_ = fd;
}

bool FileDescriptor::close() noexcept {
  if (fd_ < 0) return true;
  // Linux releases the descriptor even when close reports EINTR; closing
  // again could close a descriptor another thread has just been given.
  const int result = ::close(release());
  return result == 0;
}

bool FileDescriptor::writeAll(std::string_view bytes) const noexcept {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    // A write of zero bytes would repeat forever; it is reported as EIO instead.
    if (n == 0) {
      errno = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::optional<std::string> FileDescriptor::readAll() const {
  std::string bytes;
  // Reads in 64 KiB chunks until read returns 0 at the end of the file; the bytes gathered so far
  // are dropped on an error.
  char buffer[65536];
  while (true) {
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) return bytes;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
}

}  // namespace platform
