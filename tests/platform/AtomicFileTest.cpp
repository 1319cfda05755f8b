/*
 * Tests the FileDescriptor wrapper and the AtomicFile writer against real files in a TempFolder
 * made for each test. The FileDescriptor tests move ownership through move construction, move
 * assignment and release, and check that bytes are written and read back exactly. The AtomicFile
 * tests check four things. A write replaces the contents and keeps the permissions. A failure or a
 * rejected check leaves the folder as it was. A process killed during the check leaves no
 * temporary file. Only stale entries of the temporary form are cleaned up. The helpers return
 * folder listings, contents and permission bits, so each test can compare whole folder states.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <ctime>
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

// Collects bare entry names, not full paths, so a test can compare a folder against an exact set;
// a leftover temporary file shows up as an extra member.
std::set<std::string> namesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// A failed open is recorded as a test failure naming the path, and an empty string is returned; a
// read error yields a marker text that no expected contents match.
std::string contentsOf(const std::string& path) {
  FileDescriptor file = FileDescriptor::open(path, O_RDONLY);
  EXPECT_TRUE(file) << path;
  return file ? file.readAll().value_or("<unreadable>") : "";
}

mode_t modeOf(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  // Masks off the file type bits so the result compares with plain permission values such as 0640;
  // if stat fails, st stays zeroed and the result is 0.
  return st.st_mode & 07777;
}

// F_GETFD returns -1 for a number that is not an open descriptor, so this tells whether a raw
// number is still open without changing it.
bool isOpen(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

}  // namespace

TEST(FileDescriptor, ClosesOnceWhereverOwnershipEndsUp) {
  TempFolder tmp;
  writeFile(tmp / "a", "x");
  FileDescriptor first = FileDescriptor::open(tmp / "a", O_RDONLY);
  ASSERT_TRUE(first);
  const int fd = first.get();
  // Descriptors from open are expected to carry close-on-exec.
  EXPECT_TRUE(::fcntl(fd, F_GETFD) & FD_CLOEXEC);
  {
    FileDescriptor second = std::move(first);
    EXPECT_FALSE(first);  // NOLINT(bugprone-use-after-move): moved-from is empty by contract
    EXPECT_EQ(second.get(), fd);
    FileDescriptor third;
    third = std::move(second);
    // Ownership has passed from first to second to third, and the number stays open until third,
    // the last holder, leaves this scope.
    EXPECT_TRUE(isOpen(fd));
  }
  // The number is closed once, when third is destroyed; the moved-from second and first hold
  // nothing to close.
  EXPECT_FALSE(isOpen(fd));

  FileDescriptor kept = FileDescriptor::open(tmp / "a", O_RDONLY);
  // release hands back the number without closing it and empties the wrapper; adopted then takes
  // ownership of that raw number.
  const int raw = kept.release();
  EXPECT_FALSE(kept);
  EXPECT_TRUE(isOpen(raw));
  FileDescriptor adopted(raw);
  EXPECT_TRUE(adopted.close());
  EXPECT_FALSE(isOpen(raw));
  // close on a wrapper that is already empty is expected to report success, not an error.
  EXPECT_TRUE(adopted.close());  // nothing left to close

  // errno is cleared first, so the check below shows that the failed open itself left ENOENT.
  errno = 0;
  EXPECT_FALSE(FileDescriptor::open(tmp / "missing", O_RDONLY));
  EXPECT_EQ(errno, ENOENT);
}

TEST(FileDescriptor, WritesAndReadsEveryByte) {
  TempFolder tmp;
  std::string bytes(200000, '\0');
  // Each byte is i*7 cut down to a char, for example i=37 gives 259, stored as 3. The pattern
  // includes zero bytes, so a reader that stops at a NUL or drops bytes would fail the comparison.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  {
    // O_EXCL makes the open fail if the file already exists, so the write goes to a new file with
    // mode 0600.
    FileDescriptor out = FileDescriptor::open(tmp / "big", O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_TRUE(out);
    ASSERT_TRUE(out.writeAll(bytes));
    EXPECT_TRUE(out.close());
  }
  EXPECT_EQ(contentsOf(tmp / "big"), bytes);
  FileDescriptor readOnly = FileDescriptor::open(tmp / "big", O_RDONLY);
  // writeAll reports false on a read-only descriptor and leaves the system's EBADF in errno.
  EXPECT_FALSE(readOnly.writeAll("x"));
  EXPECT_EQ(errno, EBADF);
}

TEST(AtomicFile, ReplacesTheContentsAndKeepsThePermissions) {
  TempFolder tmp;
  const std::string path = tmp / "settings.plist";
  ASSERT_TRUE(AtomicFile::write(path, "first"));
  // umask can only be read by setting it, so it is set to 0 and restored at once. A new file is
  // expected to get 0666 without the masked bits; for example, umask 022 gives 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(modeOf(path), 0666 & ~mask);

  // The mode is changed by hand so that the next write must copy 0640 onto the replacing file
  // rather than start again from 0666 and the umask.
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  ASSERT_TRUE(AtomicFile::write(path, "second, longer"));
  EXPECT_EQ(contentsOf(path), "second, longer");
  EXPECT_EQ(modeOf(path), 0640u);
  // An empty write still replaces the file, leaving it zero length.
  ASSERT_TRUE(AtomicFile::write(path, ""));
  EXPECT_EQ(contentsOf(path), "");
  // Only the target's name remains: none of the three writes left a temporary file beside it.
  EXPECT_EQ(namesIn(tmp.path()), std::set<std::string>{"settings.plist"});
}

TEST(AtomicFile, AFailedWriteLeavesNothingBehindAndSaysWhy) {
  TempFolder tmp;
  fs::create_directories(tmp / "folder/inside");
  writeFile(tmp / "folder/inside/keep", "kept");
  // Each case pairs a target with the exact reason text expected back. System failures give the
  // strerror text, and a path ending in a slash gives a fixed message.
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
  // After all three failures, only the folder that existed before is left, and the directory used
  // as a target keeps its contents.
  EXPECT_EQ(namesIn(tmp.path()), std::set<std::string>{"folder"});
  EXPECT_EQ(namesIn(tmp / "folder"), std::set<std::string>{"inside"});
  EXPECT_EQ(contentsOf(tmp / "folder/inside/keep"), "kept");
}

TEST(AtomicFile, TheCheckSeesTheWholeNewFileAndCanKeepTheOldOne) {
  TempFolder tmp;
  const std::string path = tmp / "printer.ppd";
  ASSERT_TRUE(AtomicFile::write(path, "old"));
  for (bool accept : {false, true}) {
    SCOPED_TRACE(accept);
    std::string seen, reason;
    // The check gets the temporary path before the rename and sets an error text, but only its
    // return value decides whether the new file replaces the old one.
    const bool written = AtomicFile::write(path, "new contents", &reason,
                                           [&](const std::string& temporaryPath, std::string* error) {
                                             seen = contentsOf(temporaryPath);
                                             *error = "does not parse";
                                             return accept;
                                           });
    EXPECT_EQ(written, accept);
    EXPECT_EQ(seen, "new contents");
    EXPECT_EQ(contentsOf(path), accept ? "new contents" : "old");
    // The check's error text reaches reason only when the check rejects; when it accepts, reason
    // stays empty.
    EXPECT_EQ(reason, accept ? "" : "does not parse");
    // In both outcomes the temporary file is gone.
    EXPECT_EQ(namesIn(tmp.path()), std::set<std::string>{"printer.ppd"});
  }
}

// A process killed in the middle of a write, here while its new file is
// checked, leaves the old file and nothing else.
TEST(AtomicFile, AKilledWriteLeavesNoTemporaryFile) {
  TempFolder tmp;
  const std::string path = tmp / "Proofs.pfj";
  ASSERT_TRUE(AtomicFile::write(path, "old"));
  // The write runs in a forked child, so SIGKILL ends only the child and not the test process.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The check kills the child while the new file exists but before the rename, so no code in
    // write runs after the kill.
    AtomicFile::write(path, std::string(100000, 'x'), nullptr, [](const std::string&, std::string*) {
      ::raise(SIGKILL);
      return true;
    });
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // The child must have died from SIGKILL; a normal exit would mean the check never ran.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  EXPECT_EQ(namesIn(tmp.path()), std::set<std::string>{"Proofs.pfj"});
  EXPECT_EQ(contentsOf(path), "old");
}

TEST(AtomicFile, OnlyStaleTemporariesOfItsOwnFormAreRemoved) {
  // Accepted names have a leading dot, a non-empty base, a final dot and an all-digit suffix. Each
  // rejected name lacks one of these: the leading dot, the digits or the base, or it has a
  // non-digit in the suffix.
  for (const char* name : {".a.pfj.123456", ".a.1", ".settings.plist.0"})
    EXPECT_TRUE(AtomicFile::isTemporaryName(name)) << name;
  for (const char* name : {"a.pfj.123456", ".a.pfj", ".a.", "..1", ".1", ".a.12x", ".hidden"})
    EXPECT_FALSE(AtomicFile::isTemporaryName(name)) << name;

  TempFolder tmp;
  // Sets both the access and the modification time that many seconds in the past;
  // AT_SYMLINK_NOFOLLOW ages the link itself, not its target.
  const auto age = [&](const std::string& name, std::chrono::seconds seconds) {
    const timespec times[2] = {{::time(nullptr) - seconds.count(), 0},
                               {::time(nullptr) - seconds.count(), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (tmp / name).c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << name;
  };
  // Sixty seconds past the threshold; for example, a threshold of 600 seconds gives 660.
  const std::chrono::seconds old = AtomicFile::kStaleTemporaryAge + std::chrono::seconds(60);
  for (const char* name : {".old.pfj.123456", ".fresh.pfj.654321", ".old-but-no-temporary.pfj"})
    writeFile(tmp / name, "x");
  fs::create_directory(tmp / ".folder.pfj.111111");
  // The link has a temporary name and points at the old temporary file; it is aged separately
  // below.
  fs::create_symlink(tmp / ".old.pfj.123456", tmp / ".link.pfj.222222");
  age(".old.pfj.123456", old);
  age(".old-but-no-temporary.pfj", old);
  age(".folder.pfj.111111", old);
  age(".link.pfj.222222", old);

  FileDescriptor folder = FileDescriptor::open(tmp.path(), O_RDONLY | O_DIRECTORY);
  ASSERT_TRUE(folder);
  std::set<std::string> removed;
  // Each name is passed relative to the open folder descriptor. Of the five entries, only the old
  // regular file with a temporary name goes. The fresh one is too young, the other old file has no
  // digit suffix, and the folder and the symlink are not plain files.
  for (const std::string& name : namesIn(tmp.path()))
    if (AtomicFile::removeIfStaleTemporary(folder.get(), name.c_str())) removed.insert(name);
  EXPECT_EQ(removed, std::set<std::string>{".old.pfj.123456"});
  EXPECT_EQ(namesIn(tmp.path()), (std::set<std::string>{".fresh.pfj.654321", ".old-but-no-temporary.pfj",
                                                        ".folder.pfj.111111", ".link.pfj.222222"}));
}
