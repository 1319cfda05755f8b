/*
 * Tests AppPreference against a fixture that supplies a temporary home folder, a machine library
 * folder and the product's bundle resources. The tests check the resource names it reports and
 * where it places favorite, profile and spot color folders, and with what permissions. They also
 * check how it lists, saves and reads favorite (.pfj) and profile (.cps) files. The popup tests
 * build PopUpButton menus from those listings and compare them row by row through rows(). Log
 * lines are captured with LogCapture and compared exactly, so changing a message text breaks these
 * tests; the last test reads the product's resource files directly, without AppPreference.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>

#include "favorites/AppPreference.h"
#include "favorites/FavoriteFile.h"
#include "favorites/FavoritesFixture.h"
#include "platform/AtomicFile.h"
#include "platform/Exception.h"
#include "platform/FileServices.h"
#include "platform/Log.h"
#include "platform/PropertyList.h"
#include "platform/ui/PopUpButton.h"

using namespace ComTavRinKZ2M4_Plugin;
using favorites_tests::FavoritesTest;
using platform::Dictionary;
namespace fs = std::filesystem;

namespace {

using AppPreferenceTest = FavoritesTest;

// Keeps only the permission and special bits (mask 07777) so results compare directly with octal
// modes such as 0775; a failing stat is reported as a test failure naming the path.
mode_t permissionsOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

TEST_F(AppPreferenceTest, ResourceNamesOfTheProduct) {
  AppPreference preference;
  EXPECT_EQ(AppPreference::destinationIotType(), 4);
  EXPECT_EQ(AppPreference::stringEncodingForServer(), platform::TextEncoding::UTF8);
  EXPECT_EQ(preference.convertTableFileNameWithAppName(), "KZ-Press_ConvertTable");
  EXPECT_EQ(preference.panesTreeFileNameWithAppName(), "KZ-Press_PanesTree");
  EXPECT_EQ(preference.ppdFileNameWithAppName(), "KZ-Press");
  // The product key "KZPrintPanel" resolves to the same file name as the default lookup, while a
  // key absent from the product resources gives nullopt.
  EXPECT_EQ(preference.ppdFileNameWithAppName("KZPrintPanel"), "KZ-Press");

  // Capture starts here so the expected log holds exactly the four failing lookups below, one line
  // each.
  platform::LogCapture log;
  EXPECT_EQ(preference.ppdFileNameWithAppName("Other Product"), std::nullopt);
  // With no principal bundle, every lookup that needs the information dictionary fails. The PPD
  // name is nullopt, the favorites array is empty even with creation asked, and the first profile
  // folder falls back to the fixture's home folder.
  SetNSBundleForPrincipalBundle(nullptr);
  EXPECT_EQ(preference.ppdFileNameWithAppName(), std::nullopt);
  EXPECT_EQ(preference.favoriteFolderPathArray(true), std::vector<std::string>{});
  EXPECT_EQ(preference.firstProfileFolder(true), folder_ / "home");
  EXPECT_EQ(log.lines(), std::vector<std::string>(4, "### ## fail to retrieve infomations dictionary"));
}

TEST_F(AppPreferenceTest, JapanesePreferenceIsAskedOnce) {
  // isJapanesePreferred reads the preferred languages once per instance, so changing them
  // afterwards leaves the first answer in place; a new instance sees "en" first and answers false.
  platform::LanguagePreferences::setPreferredLanguages({"ja", "en"});
  AppPreference first;
  EXPECT_TRUE(first.isJapanesePreferred());
  platform::LanguagePreferences::setPreferredLanguages({"en", "ja"});
  EXPECT_TRUE(first.isJapanesePreferred());
  EXPECT_FALSE(AppPreference().isJapanesePreferred());
}

TEST_F(AppPreferenceTest, FoldersOfEachKind) {
  AppPreference preference;
  const std::string product = "/KZ Print Server/KZ-Press/";
  // Machine-wide folders sit under the machine library's Preferences/TavRin followed by the
  // product path, while favorites use the fixture's favoriteFolder() instead.
  const std::string machine = machineLibrary() + "/Preferences/TavRin" + product;

  // Asked without creation: the paths, and nothing on disk.
  EXPECT_EQ(preference.favoriteFolderPathArray(false), std::vector<std::string>{favoriteFolder()});
  EXPECT_EQ(preference.profileFolderPathArray(false), std::vector<std::string>{machine + "profile"});
  EXPECT_EQ(preference.spotColorFolderPathArray(false), std::vector<std::string>{machine + "SpotColor"});
  EXPECT_EQ(preference.spotColorDataUserFolderPathArray(false),
            std::vector<std::string>{machine + "SpotColorDataUser"});
  EXPECT_FALSE(fs::exists(folder_ / "home/Library"));
  EXPECT_FALSE(fs::exists(machineLibrary()));

  // Created: every folder that was missing gets 775, one that existed keeps its own.
  fs::create_directories(folder_ / "home");
  // Home is made 0700 beforehand so the checks below can tell a folder that already existed, which
  // must keep its mode, from folders AppPreference created, which must get 0775.
  ASSERT_EQ(::chmod((folder_ / "home").c_str(), 0700), 0);
  EXPECT_EQ(preference.firstProfileFolder(true), machine + "profile");
  EXPECT_EQ(preference.firstSpotColorFolder(true), machine + "SpotColor");
  EXPECT_EQ(preference.firstSpotColorDataUserFolder(true), machine + "SpotColorDataUser");
  preference.favoriteFolderPathArray(true);
  EXPECT_TRUE(fs::is_directory(favoriteFolder()));
  // Walks from the favorites folder up to, but not including, home; every level in between was
  // created by the call above and must be 0775.
  for (std::string path = favoriteFolder(); path != folder_ / "home"; path = fs::path(path).parent_path())
    EXPECT_EQ(permissionsOf(path), 0775u) << path;
  EXPECT_EQ(permissionsOf(folder_ / "home"), 0700u);
  EXPECT_EQ(permissionsOf(machine + "SpotColorDataUser"), 0775u);
  EXPECT_EQ(permissionsOf(machineLibrary()), 0775u);

  // Before 10.7 the machine-wide folders live under "Printers".
  platform::setToolkitVersionNumber(1038);
  // With toolkit version 1038 only the machine-wide folders move; the favorites path is unchanged.
  EXPECT_EQ(preference.profileFolderPathArray(false),
            std::vector<std::string>{machineLibrary() + "/Printers/TavRin" + product + "profile"});
  EXPECT_EQ(preference.favoriteFolderPathArray(false), std::vector<std::string>{favoriteFolder()});
}

TEST_F(AppPreferenceTest, WithoutLibraryFoldersThePreferencesFolderIsUsedAndNotCreated) {
  // Empty library folders make AppPreference fall back to home/.config/Preferences with the
  // company folder spelled "Tav Rin". Even with create=true, nothing is made on disk.
  platform::StandardFolders::setUserLibraryFolder("");
  platform::StandardFolders::setMachineLibraryFolder("");
  AppPreference preference;
  const std::string base = folder_ / "home/.config/Preferences/Tav Rin/KZ Print Server/KZ-Press/";
  EXPECT_EQ(preference.favoriteFolderPathArray(true), std::vector<std::string>{base + "favorite"});
  EXPECT_EQ(preference.firstSpotColorFolder(true), base + "SpotColor");
  EXPECT_FALSE(fs::exists(folder_ / "home/.config"));
}

TEST_F(AppPreferenceTest, ListingKeepsOnlyVisibleFavoriteFiles) {
  const std::string folder = favoriteFolder();
  // Each name probes one filter rule: a dot prefix hides a file, the extension match is
  // case-sensitive so b.PFJ is skipped, and d.txt and g.pfj.bak have other extensions. All get the
  // same minimal valid favorite body, so only the name or file kind decides.
  for (const char* name : {"a.pfj", ".hidden.pfj", "b.PFJ", "d.txt", "f.pfj", "g.pfj.bak"})
    writeFile(folder + "/" + name, "2\n4\n0\nComment=\nA=1\t\t");
  // A folder, a file flagged invisible, a dangling link and a FIFO all carry the .pfj extension,
  // yet each must be left out of the listing.
  fs::create_directories(folder + "/e.pfj");
  ASSERT_TRUE(
      platform::FileServices::setFinderFlags(folder + "/f.pfj", platform::FileServices::kIsInvisible));
  fs::create_symlink(folder + "/gone.pfj", folder + "/dangling.pfj");
  ASSERT_EQ(::mkfifo((folder + "/pipe.pfj").c_str(), 0644), 0);

  AppPreference preference;
  EXPECT_EQ(preference.arrayForFavoritePath(), std::vector<std::string>{folder + "/a.pfj"});
}

// Files that a write killed on its way left behind go once they are old
// enough that no write can still be using them.
TEST_F(AppPreferenceTest, ListingRemovesStaleTemporaryFiles) {
  const std::string folder = favoriteFolder();
  for (const char* name : {"a.pfj", ".a.pfj.123456", ".b.pfj.654321", ".c.pfj"})
    writeFile(folder + "/" + name, "2\n4\n0\nComment=\nA=1\t\t");
  // One minute past the stale age, so the age check cannot race with the clock; both access and
  // modification times are set to it.
  const std::time_t old = std::time(nullptr) - platform::AtomicFile::kStaleTemporaryAge.count() - 60;
  for (const char* name : {".a.pfj.123456", ".c.pfj"}) {
    const timespec times[2] = {{old, 0}, {old, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (folder + "/" + name).c_str(), times, 0), 0);
  }

  AppPreference preference;
  // Dot files are never listed, so only a.pfj comes back; the listing call itself is what clears
  // the stale temporary file.
  EXPECT_EQ(preference.arrayForFavoritePath(), std::vector<std::string>{folder + "/a.pfj"});
  EXPECT_FALSE(fs::exists(folder + "/.a.pfj.123456"));
  EXPECT_TRUE(fs::exists(folder + "/.b.pfj.654321"));  // may still be on its way
  EXPECT_TRUE(fs::exists(folder + "/.c.pfj"));         // not a temporary file
}

// A link in the favorites or profile folder must not bring another file of
// the user into the plug-in, nor its bytes into the log.
TEST_F(AppPreferenceTest, LinksOutOfTheirFolderAreNeitherListedNorRead) {
  const std::string secret = folder_ / "home/.ssh/id_secret";
  writeFile(secret, "SECRET-KEY-BYTES\nKey=SECRET-VALUE\r\n");
  const std::string favorites = favoriteFolder();
  writeFile(favorites + "/a.pfj", "2\n4\n0\nComment=\nA=1\t\t");
  // A relative link that stays inside the folder counts as a favorite and reads through to its
  // target's options; the absolute link to a file under home/.ssh does not.
  fs::create_symlink("a.pfj", favorites + "/alias.pfj");
  fs::create_symlink(secret, favorites + "/stolen.pfj");

  AppPreference preference;
  std::vector<std::string> listed = preference.arrayForFavoritePath();
  // Sorted because the order of the listing is not part of what is asserted.
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, (std::vector<std::string>{favorites + "/a.pfj", favorites + "/alias.pfj"}));
  EXPECT_EQ(FavoriteFile(favorites + "/alias.pfj").options(), (Dictionary{{"A", "1"}}));

  // The profile link to the same outside file can only be placed once firstProfileFolder(true) has
  // created the folder.
  const std::string profiles = preference.firstProfileFolder(true);
  fs::create_symlink(secret, profiles + "/stolen.cps");

  platform::LogCapture log;
  // Both favorite readers log the refusal, giving the two identical lines expected below. The
  // profile reader reports it through its generic read-failure message with encoding=0, and
  // building the popup adds no line of its own.
  EXPECT_EQ(FavoriteFile(favorites + "/stolen.pfj").options(), std::nullopt);
  EXPECT_EQ(FavoriteDictionaryWithContentsOfFile(favorites + "/stolen.pfj"), std::nullopt);
  EXPECT_EQ(preference.profileDictionaryWithContentsOfFile(profiles + "/stolen.cps"), std::nullopt);
  platform::ui::PopUpButton popup;
  // The popup holds only "None", with no separator, because the linked profile is not offered.
  preference.buildProfilePopup(popup, std::nullopt);
  EXPECT_EQ(popup.numberOfItems(), 1);
  EXPECT_EQ(
      log.lines(),
      (std::vector<std::string>{
          "### ## refused to read \"" + favorites + "/stolen.pfj\" (a link out of its folder)",
          "### ## refused to read \"" + favorites + "/stolen.pfj\" (a link out of its folder)",
          "### ## fail to read \"" + profiles + "/stolen.cps\" (encoding=0, error=a link out of its folder)",
      }));
  for (const std::string& line : log.lines()) EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
}

TEST_F(AppPreferenceTest, ListingThatFailsIsLogged) {
  // A file where the favorites folder should be: it cannot be made or listed.
  writeFile(favoriteFolder(), "in the way");
  AppPreference preference;
  platform::LogCapture log;
  // Creating and listing the folder both fail, yet exactly one line is logged; only its prefix is
  // fixed because the trailing system error text varies.
  EXPECT_TRUE(preference.arrayForFavoritePath().empty());
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.lines()[0].starts_with("### ## Fail to list \"" + favoriteFolder() + "\" ("))
      << log.lines()[0];
}

TEST_F(AppPreferenceTest, SavingANewFavorite) {
  AppPreference preference;
  const Dictionary settings{{"Copies", "2"}, {"Paper", "A4"}};
  // The name becomes the file name with .pfj appended, non-ASCII characters kept as they are, and
  // the returned path is the file written.
  auto path = preference.saveFavoriteOnFavoriteDirectory("校正用", "For proofs", settings);
  ASSERT_EQ(path, favoriteFolder() + "/校正用.pfj");
  FavoriteFile saved(*path);
  EXPECT_EQ(saved.comment(), "For proofs");
  EXPECT_EQ(saved.options(), settings);

  // The same name replaces the file; no comment writes an empty one.
  EXPECT_EQ(preference.saveFavoriteOnFavoriteDirectory("校正用", std::nullopt, Dictionary{{"Copies", "3"}}),
            path);
  EXPECT_EQ(FavoriteFile(*path).comment(), "");
  // Saving again under the same name returned the same path, and the listing still shows one file.
  EXPECT_EQ(preference.arrayForFavoritePath(), std::vector<std::string>{*path});

  // A missing name or missing settings writes nothing and returns nullopt.
  EXPECT_EQ(preference.saveFavoriteOnFavoriteDirectory(std::nullopt, "c", settings), std::nullopt);
  EXPECT_EQ(preference.saveFavoriteOnFavoriteDirectory("Name", "c", std::nullopt), std::nullopt);

  // No name leads out of the favorites folder.
  platform::LogCapture log;
  // Each name would resolve outside the folder or into a subfolder. Each is refused with its own
  // log line, and no file appears in the favorites folder's parent.
  for (const char* name : {"../Escaped", "..", "sub/Name"}) {
    EXPECT_EQ(preference.saveFavoriteOnFavoriteDirectory(std::string(name), "c", settings), std::nullopt)
        << name;
    EXPECT_TRUE(log.contains("### ## invalid favorite name \"" + std::string(name) + "\"")) << name;
  }
  EXPECT_FALSE(fs::exists(fs::path(favoriteFolder()).parent_path() / "Escaped.pfj"));
  EXPECT_EQ(preference.arrayForFavoritePath(), std::vector<std::string>{*path});
}

TEST_F(AppPreferenceTest, ReadingProfiles) {
  struct Case {
    const char* what;
    std::string bytes;
    Dictionary expected;
  };
  // Profiles are key=value lines: the key ends at the first '=', leading white space is dropped,
  // lines with no '=' are skipped, and LF and CRLF both end a line. Text that is not valid UTF-8
  // is decoded as code page 850.
  const std::vector<Case> cases = {
      {"value holding =", "K=V=W\r\n", {{"K", "V=W"}}},
      {"leading white space, lines without =, a later key wins",
       "  Gamma=2.2\r\nnot a setting\r\n\tGamma=1.8\r\n",
       {{"Gamma", "1.8"}}},
      {"empty value, bare line ends", "\n\r\nName=\r\n\n", {{"Name", ""}}},
      {"line ends without CR and a last line without an end", "A=1\nB=2", {{"A", "1"}, {"B", "2"}}},
      {"UTF-8", "Name=Grüße 日本\r\n", {{"Name", "Grüße 日本"}}},
      {"code page 850 when not UTF-8", "Name=Caf\x82\r\n", {{"Name", "Café"}}},
      {"no settings", "", {}},
  };
  AppPreference preference;
  const std::string path = folder_ / "Profile.cps";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The same path is rewritten for each case, so nothing from an earlier case is left over.
    writeFile(path, c.bytes);
    EXPECT_EQ(preference.profileDictionaryWithContentsOfFile(path), c.expected);
  }
}

TEST_F(AppPreferenceTest, ProfilesThatCannotBeRead) {
  AppPreference preference;
  // A null or empty path returns nullopt without throwing.
  EXPECT_EQ(preference.profileDictionaryWithContentsOfFile(std::nullopt), std::nullopt);
  EXPECT_EQ(preference.profileDictionaryWithContentsOfFile(""), std::nullopt);

  const std::string missing = folder_ / "Missing.cps";
  // A missing file is the one failure here that throws rather than returning nullopt, and the
  // exception's reason carries the full path.
  try {
    preference.profileDictionaryWithContentsOfFile(missing);
    ADD_FAILURE() << "no exception";
  } catch (const platform::Exception& e) {
    EXPECT_EQ(e.name(), "File not found");
    EXPECT_EQ(e.reason(), missing + " not found");
  }

  const std::string folder = folder_ / "Folder.cps";
  fs::create_directories(folder);
  platform::LogCapture log;
  // A folder, by contrast, is logged and gives nullopt, with the system's error text after error=.
  EXPECT_EQ(preference.profileDictionaryWithContentsOfFile(folder), std::nullopt);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0], "### ## fail to read \"" + folder + "\" (encoding=0, error=Is a directory)");
}

// Reading a FIFO would wait for a writer forever: readers take regular files only.
TEST_F(AppPreferenceTest, SpecialFilesAreNotRead) {
  const std::string pipe = folder_ / "pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  AppPreference preference;
  platform::LogCapture log;
  EXPECT_EQ(preference.profileDictionaryWithContentsOfFile(pipe), std::nullopt);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"### ## fail to read \"" + pipe +
                                                  "\" (encoding=0, error=not a regular file)"});
  // FavoriteFile refuses the FIFO too, so neither reader can block on it.
  EXPECT_EQ(FavoriteFile(pipe).options(), std::nullopt);
}

// One popup item flattened for comparison: its title and its represented object as text.
struct PopupRow {
  std::string title;
  std::string representedObject;  // "-" for a separator
  bool operator==(const PopupRow&) const = default;
};

// Flattens a popup into rows, and also fails the test for any non-separator item without a 16 by
// 16 image, so every test using it checks item icons too.
std::vector<PopupRow> rows(const platform::ui::PopUpButton& popup) {
  std::vector<PopupRow> out;
  for (const auto& item : popup.itemArray()) {
    if (item->isSeparatorItem()) {
      out.push_back({"", "-"});
      continue;
    }
    out.push_back({item->title(), item->representedObject().toText()});
    EXPECT_TRUE(item->image() && item->image()->size() == (platform::ui::Size{16, 16})) << item->title();
  }
  return out;
}

TEST_F(AppPreferenceTest, FavoritesPopupWithoutFavorites) {
  AppPreference preference;
  platform::ui::PopUpButton popup;
  // A left-over item shows that building clears the popup first.
  popup.addItemWithTitle("left over");
  preference.buildFavoritePopup(popup);
  // Without favorites there is only the default row, with an empty represented object and no
  // separator; building also creates the favorites folder.
  EXPECT_EQ(rows(popup), (std::vector<PopupRow>{{"Default Settings", ""}}));
  EXPECT_EQ(popup.indexOfSelectedItem(), 0);
  EXPECT_TRUE(fs::is_directory(favoriteFolder()));
}

TEST_F(AppPreferenceTest, FavoritesPopupWithFavorites) {
  AppPreference preference;
  const std::string proof = *preference.saveFavoriteOnFavoriteDirectory("Proof", "", Dictionary{{"A", "1"}});
  // A file can carry the default's name (copied in by hand): it must not take the default's place.
  const std::string twin = favoriteFolder() + "/Default Settings.pfj";
  writeFile(twin, "2\n4\n0\nComment=\nA=1\t\t");
  writeFile(favoriteFolder() + "/notes.txt", "not a favorite");

  platform::ui::PopUpButton popup;
  preference.buildFavoritePopup(popup);
  preference.buildFavoritePopup(popup);  // built again, not added to
  // Expected rows follow arrayForFavoritePath order, each titled with the file name minus .pfj and
  // representing its path. notes.txt is not listed, giving default, separator and two favorites.
  std::vector<PopupRow> expected = {{"Default Settings", ""}, {"", "-"}};
  for (const std::string& path : preference.arrayForFavoritePath())
    expected.push_back({*FavoriteFile::nameWithPath(path), path});
  EXPECT_EQ(rows(popup), expected);
  ASSERT_EQ(expected.size(), 4u);
  // Both files sit at index 2 or later, after the default row and separator, so the twin never
  // takes index 0.
  EXPECT_GE(popup.indexOfItemWithRepresentedObject(platform::Value(proof)), 2);
  EXPECT_GE(popup.indexOfItemWithRepresentedObject(platform::Value(twin)), 2);
  EXPECT_EQ(popup.indexOfSelectedItem(), 0);
}

TEST_F(AppPreferenceTest, ProfilePopup) {
  AppPreference preference;
  const std::string folder = preference.firstProfileFolder(true);
  writeFile(folder + "/Coated.cps", "Gamma=2.2\r\n");
  writeFile(folder + "/Unreadable.cps", "Gamma=1.8\r\n");
  writeFile(folder + "/Other.icc", "not a profile");
  fs::create_directories(folder + "/Folder.cps");
  const bool canLock = ::geteuid() != 0;  // root reads whatever the permissions say
  if (canLock) {
    // Mode 0 makes the file unreadable, so the popup drops it; as root it stays readable and is
    // listed.
    ASSERT_EQ(::chmod((folder + "/Unreadable.cps").c_str(), 0), 0);
  }

  platform::ui::PopUpButton popup;
  preference.buildProfilePopup(popup, "Coated");
  // Other.icc has the wrong extension and Folder.cps is a folder, so neither appears.
  std::vector<PopupRow> expected = {{"None", ""}, {"", "-"}, {"Coated", folder + "/Coated.cps"}};
  if (!canLock) expected.push_back({"Unreadable", folder + "/Unreadable.cps"});
  std::vector<PopupRow> actual = rows(popup);
  // Only the rows after "None" and the separator are sorted, since the listing order of profiles
  // is not fixed.
  std::sort(actual.begin() + 2, actual.end(), [](const auto& a, const auto& b) { return a.title < b.title; });
  EXPECT_EQ(actual, expected);
  // The selection is matched by title, which is the profile name without .cps.
  EXPECT_EQ(popup.titleOfSelectedItem(), "Coated");
  // After building the profile popup, the spot color folders exist, since asking without creation
  // finds them as directories.
  EXPECT_TRUE(fs::is_directory(preference.firstSpotColorFolder(false)));
  EXPECT_TRUE(fs::is_directory(preference.firstSpotColorDataUserFolder(false)));

  // Nullopt, or a name no item has, selects the "None" row at index 0.
  preference.buildProfilePopup(popup, std::nullopt);
  EXPECT_EQ(popup.indexOfSelectedItem(), 0);
  preference.buildProfilePopup(popup, "No such profile");
  EXPECT_EQ(popup.indexOfSelectedItem(), 0);

  // Without profiles: "None" alone.
  fs::remove_all(folder);
  // With the folder gone, the popup holds "None" alone, without a trailing separator.
  preference.buildProfilePopup(popup, std::nullopt);
  EXPECT_EQ(rows(popup), (std::vector<PopupRow>{{"None", ""}}));
}

// The sample product's resources hold everything the favorites need, in
// every localization, with keys in order so that merges stay simple.
TEST(ProductResources, MiscellaneousAndStringTables) {
  // Reads the resource files straight from disk, independent of AppPreference and the fixture.
  const std::string resources = favorites_tests::kProductResources;
  auto miscellaneous = platform::PropertyList::readFile(resources + "/miscellaneous.plist");
  ASSERT_TRUE(miscellaneous && miscellaneous->isDictionary());
  const platform::Value* product = miscellaneous->find("KZPrintPanel");
  ASSERT_NE(product, nullptr);
  // Each of these five product keys must be a non-empty string.
  for (const char* key :
       {"convertTableFileName", "panesTreeFileName", "ppdFileName", "productFolderName", "subFolderName"}) {
    const platform::Value* value = product->find(key);
    ASSERT_NE(value, nullptr) << key;
    EXPECT_TRUE(value->isString() && !value->asString().empty()) << key;
  }

  std::optional<Dictionary> english;
  for (const char* localization : {"en", "ja"}) {
    SCOPED_TRACE(localization);
    const std::string path = resources + "/" + localization + ".lproj/Localizable.strings";
    auto table = platform::PropertyList::readFile(path);
    ASSERT_TRUE(table && table->isDictionary());
    // Each localization must define every key the favorites code looks up.
    for (const char* key :
         {"CurrentSetting", "DefaultFavorite", "Invalid favorite comment", "Invalid favorite name",
          "Invalid favorite name2", "characterSet_InvalidCharsForFavorite", "none"})
      EXPECT_NE(platform::dictString(table->asDictionary(), key), nullptr) << key;
    const std::string forbidden =
        *platform::dictString(table->asDictionary(), "characterSet_InvalidCharsForFavorite");
    EXPECT_NE(forbidden.find('/'), std::string::npos);
    EXPECT_NE(forbidden.find(':'), std::string::npos);

    // The first localization, en, sets the reference key list; each later one must have the same
    // keys in the same dictionary order.
    if (!english) {
      english = table->asDictionary();
    } else {
      std::vector<std::string> englishKeys, keys;
      for (const auto& entry : *english) englishKeys.push_back(entry.first);
      for (const auto& entry : table->asDictionary()) keys.push_back(entry.first);
      EXPECT_EQ(keys, englishKeys);
    }

    // The keys of the file, in the file's order, are sorted.
    const std::string text = favorites_tests::readBytes(path);
    std::vector<std::string> fileKeys;
    // Scans the raw text for every "<key>" tag and takes the text between the 5-character tag and
    // the next "</key>". The collected keys must then be in byte order.
    for (std::size_t at = text.find("<key>"); at != std::string::npos; at = text.find("<key>", at + 1))
      fileKeys.push_back(text.substr(at + 5, text.find("</key>", at) - at - 5));
    EXPECT_TRUE(std::is_sorted(fileKeys.begin(), fileKeys.end()));
  }
}

}  // namespace
