#pragma once
// One open file descriptor, closed exactly once by its owner. Move-only: the
// descriptor travels with the object, never copied into a second closer.

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace platform {

class FileDescriptor {
 public:
  FileDescriptor() = default;
  // Takes over the descriptor (-1: none).
  explicit FileDescriptor(int fd) noexcept : fd_(fd) {}
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() { reset(); }

  // ::open with O_CLOEXEC added; an invalid object on failure, errno kept.
  static FileDescriptor open(const std::string& path, int flags, mode_t mode = 0);

  int get() const noexcept { return fd_; }
  bool valid() const noexcept { return fd_ >= 0; }
  explicit operator bool() const noexcept { return valid(); }

  // Gives the descriptor up without closing it (to fdopen, for instance).
  int release() noexcept {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  // Closes the current descriptor, if any, and takes over fd.
  void reset(int fd = -1) noexcept;
  // Closes now and tells whether the close succeeded (errno set when not):
  // for a written file a failed close can be the first report of a lost write.
  bool close() noexcept;

  // Writes every byte, resuming after interruptions and short writes; false
  // (errno set) on the first error.
  bool writeAll(std::string_view bytes) const noexcept;
  // Reads to the end of the file; none (errno set) on an error.
  std::optional<std::string> readAll() const;

 private:
  int fd_ = -1;
};

}  // namespace platform
