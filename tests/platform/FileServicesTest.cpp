/*
 * Tests the file service layer against a fresh temporary folder for each test, whose Trash
 * subfolder stands in for the trash location. Covers directory listing and its error text, opening
 * files for reading while following symbolic links only inside the file's own folder, recursive
 * folder creation with exact modes, copy, move and remove that refuse to overwrite, moving items
 * to the trash with info files, flags kept in an extended attribute, and the library folders
 * derived from XDG_DATA_HOME and the home folder. SetUp and TearDown set and clear the trash
 * folder override, so no test touches the user's real trash.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "platform/FileServices.h"
#include "platform/StandardFolders.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

class FileServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/kz-files-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    StandardFolders::setTrashFolder(dir + "/Trash");
  }
  void TearDown() override {
    StandardFolders::setTrashFolder(std::nullopt);
    fs::remove_all(dir);
  }

  // Creates any missing parent folders before writing, so nested names such as "favs/sub/b.pfj"
  // work directly.
  std::string write(const std::string& name, const std::string& text = "x") {
    std::string path = dir + "/" + name;
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << text;
    return path;
  }
  static std::string read(const std::string& path) {
    std::stringstream s;
    s << std::ifstream(path).rdbuf();
    return s.str();
  }
  static mode_t modeOf(const std::string& path) {
    struct stat st {};
    stat(path.c_str(), &st);
    // Keeps the permission and special bits and drops the file-type bits, so results compare with
    // octal literals such as 0775.
    return st.st_mode & 07777;
  }

  std::string dir;
};

TEST_F(FileServicesTest, ListsEntriesInFileSystemOrder) {
  for (const char* name : {"b.pfj", "a.pfj", ".hidden", "c.cps"}) write(std::string("favs/") + name);
  fs::create_directory(dir + "/favs/sub");

  std::string error;
  auto names = FileServices::contentsOfDirectory(dir + "/favs", &error);
  ASSERT_TRUE(names) << error;
  std::vector<std::string> expected;
  for (const auto& entry : fs::directory_iterator(dir + "/favs")) expected.push_back(entry.path().filename());
  // The listing follows filesystem order, not sorted order, and includes hidden entries and
  // subfolders but not "." or "..".
  EXPECT_EQ(*names, expected);
  EXPECT_EQ(std::set<std::string>(names->begin(), names->end()),
            (std::set<std::string>{"a.pfj", "b.pfj", ".hidden", "c.cps", "sub"}));

  // The visiting listing sees the same entries in the same order.
  std::vector<std::string> visited;
  ASSERT_TRUE(FileServices::forEachEntry(
      dir + "/favs", [&](int, const char* name, unsigned char) { visited.emplace_back(name); }, &error))
      << error;
  EXPECT_EQ(visited, expected);
}

TEST_F(FileServicesTest, ListingFailuresCarryTheReason) {
  write("plain");
  struct Case {
    std::string path;
    const char* reason;
  } cases[] = {{dir + "/missing", "No such file or directory"}, {dir + "/plain", "Not a directory"}};
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(FileServices::contentsOfDirectory(c.path, &error)) << c.path;
    EXPECT_NE(error.find(c.path), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    std::string visitError;
    EXPECT_FALSE(FileServices::forEachEntry(
        c.path, [](int, const char*, unsigned char) {}, &visitError));
    // Both listing calls fail with exactly the same message.
    EXPECT_EQ(visitError, error);
  }
}

TEST_F(FileServicesTest, LinksAreReadOnlyWhereTheyStayInTheirFolder) {
  write("favs/a.pfj", "mine");
  write("favs/sub/b.pfj", "mine too");
  write("favs2/c.pfj", "a neighbour's");
  write("secret", "not a favorite");
  fs::create_symlink("a.pfj", dir + "/favs/same.pfj");
  fs::create_symlink("sub/b.pfj", dir + "/favs/below.pfj");
  // This link leaves the folder with "..", so it must be refused.
  fs::create_symlink("../secret", dir + "/favs/out.pfj");
  // This target starts with the string ".../favs" but sits in favs2, which checks whole path
  // components.
  fs::create_symlink(dir + "/favs2/c.pfj", dir + "/favs/prefix.pfj");
  // This link passes through sub before climbing out, so only the resolved target decides.
  fs::create_symlink("sub/../../secret", dir + "/favs/climbing.pfj");
  fs::create_symlink("sub", dir + "/favs/folder.pfj");
  ASSERT_EQ(::mkfifo((dir + "/favs/pipe.pfj").c_str(), 0644), 0);
  // A folder reached through a link is still the folder the file is in.
  fs::create_directory_symlink(dir + "/favs", dir + "/alias");

  struct Case {
    std::string path;
    std::string contents;  // empty: refused with the reason
    std::string reason;
  } cases[] = {
      {dir + "/favs/a.pfj", "mine", ""},
      {dir + "/favs/same.pfj", "mine", ""},
      {dir + "/favs/below.pfj", "mine too", ""},
      {dir + "/alias/same.pfj", "mine", ""},
      {dir + "/favs/out.pfj", "", FileServices::kLinkOutOfFolder},
      {dir + "/favs/prefix.pfj", "", FileServices::kLinkOutOfFolder},
      {dir + "/favs/climbing.pfj", "", FileServices::kLinkOutOfFolder},
      {dir + "/favs/folder.pfj", "", "Is a directory"},
      {dir + "/favs/pipe.pfj", "", "not a regular file"},
      {dir + "/favs/missing.pfj", "", "No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string error;
    FileDescriptor file = FileServices::openFileForReading(c.path, &error);
    if (c.contents.empty()) {
      EXPECT_FALSE(file);
      // Refusals carry the exact reason with no path, unlike listing errors.
      EXPECT_EQ(error, c.reason);
    } else {
      ASSERT_TRUE(file) << error;
      EXPECT_EQ(file.readAll(), c.contents);
    }
  }

  // Whole components: a folder's name that only begins another's is not it.
  EXPECT_TRUE(FileServices::isWithinFolder("/a/b/c", "/a/b"));
  // A folder counts as within itself, and "/" contains every path.
  EXPECT_TRUE(FileServices::isWithinFolder("/a/b", "/a/b"));
  EXPECT_TRUE(FileServices::isWithinFolder("/x", "/"));
  EXPECT_FALSE(FileServices::isWithinFolder("/a/bc", "/a/b"));
  EXPECT_FALSE(FileServices::isWithinFolder("/a", "/a/b"));
}

TEST_F(FileServicesTest, CreatesFoldersRecursivelyWithExactPermissions) {
  // A umask of 022 would turn 0775 into 0755 unless the modes are set explicitly.
  mode_t old = umask(022);  // would turn 0775 into 0755 if the permissions were not set explicitly
  fs::create_directory(dir + "/existing");
  fs::permissions(dir + "/existing", fs::perms(0700));
  std::string error;
  // The trailing slash is accepted, and only a and b are created.
  bool created = FileServices::createDirectory(dir + "/existing/a/b/", 0775, &error);
  umask(old);
  ASSERT_TRUE(created) << error;
  EXPECT_EQ(modeOf(dir + "/existing"), 0700u);  // not created here, left alone
  EXPECT_EQ(modeOf(dir + "/existing/a"), 0775u);
  EXPECT_EQ(modeOf(dir + "/existing/a/b"), 0775u);
  // Creating a folder that already exists succeeds.
  EXPECT_TRUE(FileServices::createDirectory(dir + "/existing/a/b", 0775));  // already there

  write("file");
  EXPECT_FALSE(FileServices::createDirectory(dir + "/file/sub", 0775, &error));
  // Creation fails when a component is a file, and the error names that component.
  EXPECT_NE(error.find(dir + "/file"), std::string::npos) << error;
  // An empty path is rejected.
  EXPECT_FALSE(FileServices::createDirectory("", 0775, &error));
}

TEST_F(FileServicesTest, CopyMoveAndRemoveNeverOverwrite) {
  std::string a = write("a.pfj", "A"), b = write("b.pfj", "B");
  std::string error;
  EXPECT_FALSE(FileServices::copyItem(a, b, &error));
  EXPECT_FALSE(FileServices::moveItem(a, b, &error));
  // The error from the failed move names the destination.
  EXPECT_NE(error.find(b), std::string::npos) << error;
  EXPECT_EQ(read(a), "A");
  EXPECT_EQ(read(b), "B");

  ASSERT_TRUE(FileServices::copyItem(a, dir + "/copy.pfj", &error)) << error;
  EXPECT_EQ(read(dir + "/copy.pfj"), "A");
  ASSERT_TRUE(FileServices::moveItem(a, dir + "/moved.pfj", &error)) << error;
  EXPECT_FALSE(FileServices::fileExists(a));
  EXPECT_EQ(read(dir + "/moved.pfj"), "A");

  write("tree/x/y.txt", "Y");
  // Folders are copied and removed recursively.
  ASSERT_TRUE(FileServices::copyItem(dir + "/tree", dir + "/tree2", &error)) << error;
  EXPECT_EQ(read(dir + "/tree2/x/y.txt"), "Y");
  ASSERT_TRUE(FileServices::removeItem(dir + "/tree", &error)) << error;
  EXPECT_FALSE(FileServices::isDirectory(dir + "/tree"));
  EXPECT_TRUE(FileServices::isDirectory(dir + "/tree2"));

  // Removing, copying or moving a missing item fails, and the error names it.
  EXPECT_FALSE(FileServices::removeItem(dir + "/tree", &error));
  EXPECT_FALSE(FileServices::copyItem(dir + "/missing", dir + "/c", &error));
  EXPECT_FALSE(FileServices::moveItem(dir + "/missing", dir + "/c", &error));
  EXPECT_NE(error.find("missing"), std::string::npos) << error;
}

TEST_F(FileServicesTest, TrashKeepsBothItemsOfOneNameWithTheirOrigins) {
  std::string first = write("one/My Fav.pfj", "1"), second = write("two/My Fav.pfj", "2");
  std::string error;
  auto firstInTrash = FileServices::trashItem(first, &error);
  ASSERT_TRUE(firstInTrash) << error;
  auto secondInTrash = FileServices::trashItem(second, &error);
  ASSERT_TRUE(secondInTrash) << error;

  EXPECT_EQ(*firstInTrash, dir + "/Trash/files/My Fav.pfj");
  // A name clash in the trash inserts ".2" before the extension, so both items keep their names.
  EXPECT_EQ(*secondInTrash, dir + "/Trash/files/My Fav.2.pfj");
  EXPECT_FALSE(FileServices::fileExists(first));
  EXPECT_FALSE(FileServices::fileExists(second));
  EXPECT_EQ(read(*firstInTrash), "1");
  EXPECT_EQ(read(*secondInTrash), "2");

  // The Path line percent-encodes spaces, so spaces in the temporary folder are escaped the same
  // way before matching.
  std::string escapedDir = std::regex_replace(dir, std::regex(" "), "%20");
  struct Case {
    std::string info, originalPath;
  } cases[] = {{"My Fav.pfj", escapedDir + "/one/My%20Fav.pfj"},
               {"My Fav.2.pfj", escapedDir + "/two/My%20Fav.pfj"}};
  for (const auto& c : cases) {
    std::string info = read(dir + "/Trash/info/" + c.info + ".trashinfo");
    // Each info file holds the header, the original path and a local date and time to the second,
    // with no time zone.
    EXPECT_TRUE(
        std::regex_match(info, std::regex("\\[Trash Info\\]\nPath=" + c.originalPath +
                                          "\nDeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\n")))
        << info;
  }
  // The trash's files folder is created readable only by its owner.
  EXPECT_EQ(modeOf(dir + "/Trash/files"), 0700u);

  // Trashing an item that has already gone fails, and the error names its path.
  EXPECT_FALSE(FileServices::trashItem(first, &error));
  EXPECT_NE(error.find(first), std::string::npos) << error;
}

TEST_F(FileServicesTest, TrashSkipsNamesLeftOverInTheFilesFolder) {
  // An item in Trash/files without its .trashinfo still owns its name.
  write("Trash/files/doc");
  std::string path = write("doc");
  auto inTrash = FileServices::trashItem(path);
  ASSERT_TRUE(inTrash);
  // "doc" is already taken in the files folder, so the item becomes "doc.2" even though no info
  // file exists for "doc"; without an extension the suffix is appended.
  EXPECT_EQ(*inTrash, dir + "/Trash/files/doc.2");
  EXPECT_FALSE(FileServices::fileExists(dir + "/Trash/info/doc.trashinfo"));
  EXPECT_TRUE(FileServices::fileExists(dir + "/Trash/info/doc.2.trashinfo"));
}

TEST_F(FileServicesTest, FinderFlagsLiveInAnExtendedAttribute) {
  std::string path = write("fav.pfj");
  // A file with no attribute has no flags rather than zero.
  EXPECT_EQ(FileServices::finderFlags(path), std::nullopt);
  std::string error;
  ASSERT_TRUE(FileServices::setFinderFlags(path, FileServices::kIsInvisible | 0x0001, &error)) << error;
  // The flags are stored as given: kIsInvisible ORed with 0x0001 reads back as 0x4001.
  EXPECT_EQ(FileServices::finderFlags(path), 0x4001);

  const char wrongSize[] = {1, 2, 3};
  ASSERT_EQ(setxattr(path.c_str(), FileServices::kFinderFlagsAttribute, wrongSize, sizeof wrongSize, 0), 0);
  // An attribute of the wrong length is ignored and reads as no flags.
  EXPECT_EQ(FileServices::finderFlags(path), std::nullopt);
  EXPECT_EQ(FileServices::finderFlags(dir + "/missing"), std::nullopt);
  EXPECT_FALSE(FileServices::setFinderFlags(dir + "/missing", 0, &error));
  EXPECT_NE(error.find("missing"), std::string::npos) << error;
}

TEST(StandardFolders, LibraryFoldersFollowXdgAndCanBeRedirected) {
  // The environment is global, so the old value is saved and put back before the later checks.
  const char* saved = std::getenv("XDG_DATA_HOME");
  std::string savedValue = saved ? saved : "";
  setenv("XDG_DATA_HOME", "/data/home", 1);
  // An absolute XDG_DATA_HOME decides the user library and trash folders; the machine library
  // stays at a fixed path.
  EXPECT_EQ(StandardFolders::userLibraryFolder(), "/data/home/KZPrint/Library");
  EXPECT_EQ(StandardFolders::trashFolder(), "/data/home/Trash");
  EXPECT_EQ(StandardFolders::machineLibraryFolder(), "/var/lib/KZPrint/Library");
  setenv("XDG_DATA_HOME", "relative/ignored", 1);
  StandardFolders::setHomeFolder("/home/kz");
  // A relative XDG_DATA_HOME is ignored, and the folders fall back to .local/share under the home
  // folder.
  EXPECT_EQ(StandardFolders::userLibraryFolder(), "/home/kz/.local/share/KZPrint/Library");
  if (saved)
    setenv("XDG_DATA_HOME", savedValue.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");

  StandardFolders::setUserLibraryFolder("/tmp/box/Library");
  // An empty machine library folder turns that folder off, and it then reads as nullopt.
  StandardFolders::setMachineLibraryFolder("");
  EXPECT_EQ(StandardFolders::userLibraryFolder(), "/tmp/box/Library");
  EXPECT_EQ(StandardFolders::machineLibraryFolder(), std::nullopt);
  // The home override set earlier is still in effect.
  EXPECT_EQ(StandardFolders::homeFolder(), "/home/kz");

  StandardFolders::setUserLibraryFolder(std::nullopt);
  StandardFolders::setMachineLibraryFolder(std::nullopt);
  StandardFolders::setHomeFolder(std::nullopt);
  // Passing nullopt clears each override and restores the defaults.
  EXPECT_EQ(StandardFolders::machineLibraryFolder(), "/var/lib/KZPrint/Library");
  EXPECT_NE(StandardFolders::homeFolder(), "/home/kz");
  EXPECT_NE(StandardFolders::userPreferencesFolder(), "");
}

}  // namespace
