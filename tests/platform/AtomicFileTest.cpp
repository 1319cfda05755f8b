#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <utility>

#include "platform/AtomicFile.h"
#include "platform/FileDescriptor.h"
#include "support/TempFolder.h"

using platform::AtomicFile;
using platform::FileDescriptor;
namespace fs = std::filesystem;

namespace {

std::set<std::string> namesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

std::string contentsOf(const std::string& path) {
  FileDescriptor file = FileDescriptor::open(path, O_RDONLY);
  EXPECT_TRUE(file) << path;
  return file ? file.readAll().value_or("<unreadable>") : "";
}

mode_t modeOf(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

bool isOpen(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

}  // namespace

TEST(FileDescriptor, ClosesOnceWhereverOwnershipEndsUp) {
  TempFolder tmp;
  writeFile(tmp / "a", "x");
  FileDescriptor first = FileDescriptor::open(tmp / "a", O_RDONLY);
  ASSERT_TRUE(first);
  const int fd = first.get();
  EXPECT_TRUE(::fcntl(fd, F_GETFD) & FD_CLOEXEC);
  {
    FileDescriptor second = std::move(first);
    EXPECT_FALSE(first);  // NOLINT(bugprone-use-after-move): moved-from is empty by contract
    EXPECT_EQ(second.get(), fd);
    FileDescriptor third;
    third = std::move(second);
    EXPECT_TRUE(isOpen(fd));
  }
  EXPECT_FALSE(isOpen(fd));

  FileDescriptor kept = FileDescriptor::open(tmp / "a", O_RDONLY);
  const int raw = kept.release();
  EXPECT_FALSE(kept);
  EXPECT_TRUE(isOpen(raw));
  FileDescriptor adopted(raw);
  EXPECT_TRUE(adopted.close());
  EXPECT_FALSE(isOpen(raw));
  EXPECT_TRUE(adopted.close());  // nothing left to close

  errno = 0;
  EXPECT_FALSE(FileDescriptor::open(tmp / "missing", O_RDONLY));
  EXPECT_EQ(errno, ENOENT);
}

TEST(FileDescriptor, WritesAndReadsEveryByte) {
  TempFolder tmp;
  std::string bytes(200000, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  {
    FileDescriptor out = FileDescriptor::open(tmp / "big", O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_TRUE(out);
    ASSERT_TRUE(out.writeAll(bytes));
    EXPECT_TRUE(out.close());
  }
  EXPECT_EQ(contentsOf(tmp / "big"), bytes);
  FileDescriptor readOnly = FileDescriptor::open(tmp / "big", O_RDONLY);
  EXPECT_FALSE(readOnly.writeAll("x"));
  EXPECT_EQ(errno, EBADF);
}

TEST(AtomicFile, ReplacesTheContentsAndKeepsThePermissions) {
  TempFolder tmp;
  const std::string path = tmp / "settings.plist";
  ASSERT_TRUE(AtomicFile::write(path, "first"));
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(modeOf(path), 0666 & ~mask);

  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  ASSERT_TRUE(AtomicFile::write(path, "second, longer"));
  EXPECT_EQ(contentsOf(path), "second, longer");
  EXPECT_EQ(modeOf(path), 0640u);
  ASSERT_TRUE(AtomicFile::write(path, ""));
  EXPECT_EQ(contentsOf(path), "");
  EXPECT_EQ(namesIn(tmp.path()), std::set<std::string>{"settings.plist"});
}

TEST(AtomicFile, AFailedWriteLeavesNothingBehindAndSaysWhy) {
  TempFolder tmp;
  fs::create_directories(tmp / "folder/inside");
  writeFile(tmp / "folder/inside/keep", "kept");
  struct Case {
    std::string path, reason;
  } cases[] = {
      // The rename cannot put a file over a folder: the temporary file goes.
      {tmp / "folder", std::strerror(EISDIR)},
      {tmp / "missing/file", std::strerror(ENOENT)},
      {tmp / "folder/", "not a file path"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string reason;
    EXPECT_FALSE(AtomicFile::write(c.path, "bytes", &reason));
    EXPECT_EQ(reason, c.reason);
  }
  EXPECT_EQ(namesIn(tmp.path()), std::set<std::string>{"folder"});
  EXPECT_EQ(namesIn(tmp / "folder"), std::set<std::string>{"inside"});
  EXPECT_EQ(contentsOf(tmp / "folder/inside/keep"), "kept");
}
