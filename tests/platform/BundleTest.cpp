/*
 * Tests Bundle objects built over sample folders in a TempFolder. Bundles are shared per canonical
 * folder and read their Info.plist. Resources are found across shared and localized folders, and
 * localizations are ordered by the preferred languages. Localized strings have fallbacks and
 * caching, and the main bundle follows the executable. PreferredLanguages sets the language list
 * for one scope and clears it on destruction, so each case runs with its own preferences.
 * makeSampleBundle lays out shared resources, several .lproj folders including a legacy
 * Japanese.lproj, and string tables, one of them binary, for the resource and string tests to
 * query.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "platform/Bundle.h"
#include "platform/LanguagePreferences.h"
#include "platform/Log.h"
#include "support/TempFolder.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Preferred languages for the life of the object; the environment's again after.
struct PreferredLanguages {
  explicit PreferredLanguages(const std::vector<std::string>& languages) {
    LanguagePreferences::setPreferredLanguages(languages);
  }
  // Clearing the list hands the choice back to the environment for later code.
  ~PreferredLanguages() { LanguagePreferences::setPreferredLanguages({}); }
};

// Builds a Dictionary from a brace list, so plist contents can be written inline.
Dictionary strings(std::initializer_list<std::pair<const std::string, Value>> entries) {
  return Dictionary(entries);
}

// A pane-like bundle with shared and localized resources and string tables
// (one binary), a legacy "Japanese.lproj" next to "ja.lproj", and a
// development region spelled the legacy way.
std::string makeSampleBundle(const TempFolder& folder) {
  const std::string root = folder / "Sample.bundle";
  const std::string res = root + "/Contents/Resources/";
  // The development region is spelled the legacy way, English; the lookups below expect it to act
  // as en.
  writePlist(root + "/Contents/Info.plist", Value(strings({{"CFBundleIdentifier", "jp.co.tavrin.sample"},
                                                           {"CFBundleName", "Sample Pane"},
                                                           {"CFBundleDevelopmentRegion", "English"},
                                                           {"TNAboutImage", "about"}})));
  writeFile(res + "Image.png", "shared");
  writeFile(res + "Readme.txt", "shared");
  writeFile(res + "Icons/Tray.png", "tray");
  writeFile(res + "ja.lproj/Image.png", "ja");
  writeFile(res + "ja.lproj/Help.txt", "ja");
  writeFile(res + "en.lproj/Help.txt", "en");
  writeFile(res + "en.lproj/EnglishOnly.txt", "en");
  writeFile(res + "fr.lproj/Other.txt", "fr");
  writeFile(res + "Base.lproj/About.layout", "base");
  writePlist(res + "Localizable.strings", Value(strings({{"SharedOnly", "shared table"}})));
  writePlist(res + "en.lproj/Localizable.strings",
             Value(strings({{"Hello", "Hello there"}, {"OnlyEnglish", "English only"}, {"Number", 3}})));
  writePlist(res + "ja.lproj/Localizable.strings", Value(strings({{"Hello", "こんにちは"}})));
  writePlist(res + "Japanese.lproj/Localizable.strings", Value(strings({{"Legacy", "旧形式"}})));
  writePlist(res + "Base.lproj/Localizable.strings", Value(strings({{"BaseOnly", "from Base"}})));
  writePlist(res + "en.lproj/UI.strings", Value(strings({{"Paper", "Paper size"}, {"Tray", "Output tray"}})));
  // The Japanese UI table is binary, so string lookup has to read both plist encodings.
  writePlist(res + "ja.lproj/UI.strings", Value(strings({{"Paper", "用紙サイズ"}})), /*binary=*/true);
  return root;
}

// Returns the path relative to the bundle folder, or (none) when nothing was found, so expected
// values do not depend on where the temporary folder is.
std::string relativeTo(const std::shared_ptr<Bundle>& bundle, const std::optional<std::string>& path) {
  if (!path) return "(none)";
  return fs::path(*path).lexically_relative(bundle->bundlePath()).string();
}

}  // namespace

TEST(Bundle, OneObjectPerFolderWithItsInfo) {
  TempFolder folder;
  const std::string root = makeSampleBundle(folder);
  auto bundle = Bundle::bundleWithPath(root);
  ASSERT_NE(bundle, nullptr);
  // A trailing slash and a .. component canonicalize to the same folder and therefore return the
  // same shared object.
  EXPECT_EQ(Bundle::bundleWithPath(root + "/"), bundle);
  EXPECT_EQ(Bundle::bundleWithPath(root + "/Contents/.."), bundle);
  EXPECT_EQ(bundle->bundlePath(), fs::canonical(root).string());
  EXPECT_EQ(bundle->resourcePath(), bundle->bundlePath() + "/Contents/Resources");
  EXPECT_EQ(bundle->builtInPlugInsPath(), bundle->bundlePath() + "/Contents/PlugIns");

  ASSERT_NE(bundle->infoDictionary(), nullptr);
  EXPECT_EQ(bundle->bundleIdentifier(), "jp.co.tavrin.sample");
  EXPECT_EQ(bundle->bundleName(), "Sample Pane");
  ASSERT_NE(bundle->objectForInfoDictionaryKey("TNAboutImage"), nullptr);
  EXPECT_EQ(bundle->objectForInfoDictionaryKey("TNAboutImage")->asString(), "about");
  // A key that is absent from Info.plist gives null.
  EXPECT_EQ(bundle->objectForInfoDictionaryKey("TNPOD"), nullptr);

  EXPECT_EQ(Bundle::bundleWithPath(root + "/Missing.bundle"), nullptr);
  EXPECT_EQ(Bundle::bundleWithPath(root + "/Contents/Info.plist"), nullptr);  // a file, not a folder
  EXPECT_EQ(Bundle::bundleWithPath(""), nullptr);
}

TEST(Bundle, InfoDictionaryIsNoneWhenMissingOrUnreadable) {
  TempFolder folder;
  struct Case {
    std::string folderName;
    std::optional<std::string> info;  // Info.plist bytes; none: no file
    std::string name;
  } cases[] = {
      {"Plain.bundle", std::nullopt, "Plain"},
      {"Broken.bundle", "<plist><dict><key>CFBundleName</key>", "Broken"},
      {"Listed.pane.bundle", PropertyList::toXml(Value(Array{Value("CFBundleName")})), "Listed.pane"},
  };
  // The three cases are no Info.plist, truncated XML, and a valid plist whose root is an array
  // instead of a dictionary.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folderName);
    const std::string root = folder / c.folderName;
    fs::create_directories(root + "/Contents");
    if (c.info) writeFile(root + "/Contents/Info.plist", *c.info);
    LogCapture log;
    auto bundle = Bundle::bundleWithPath(root);
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(bundle->infoDictionary(), nullptr);
    // Without a usable name, the folder name minus its last extension is used: Listed.pane.bundle
    // gives Listed.pane.
    EXPECT_EQ(bundle->bundleName(), c.name);
    EXPECT_EQ(bundle->bundleIdentifier(), std::nullopt);
    // Without usable info, the development region defaults to en.
    EXPECT_EQ(bundle->developmentRegion(), "en");
    EXPECT_EQ(bundle->executablePath(), std::nullopt);
    EXPECT_FALSE(bundle->load());
    std::vector<std::string> expected;
    // Only an Info.plist that exists but cannot be used is logged; a missing one is not.
    if (c.info)
      expected.push_back("### ## Bundle: unreadable Info.plist " + bundle->bundlePath() +
                         "/Contents/Info.plist");
    EXPECT_EQ(log.lines(), expected);
  }
}

TEST(Bundle, ResourcesAreFoundSharedFirstThenByLocalization) {
  TempFolder folder;
  auto bundle = Bundle::bundleWithPath(makeSampleBundle(folder));
  ASSERT_NE(bundle, nullptr);
  PreferredLanguages japanese({"ja"});
  const std::string res = "Contents/Resources/";
  struct Case {
    std::string name, type, subdirectory, want;
  } cases[] = {
      {"Image", "png", "", res + "Image.png"},  // the shared copy wins over ja.lproj's
      {"Help", "txt", "", res + "ja.lproj/Help.txt"},
      {"Help", ".txt", "", res + "ja.lproj/Help.txt"},
      {"Help.txt", "", "", res + "ja.lproj/Help.txt"},
      {"EnglishOnly", "txt", "", res + "en.lproj/EnglishOnly.txt"},  // development region "English"
      {"About", "layout", "", res + "Base.lproj/About.layout"},
      {"Tray", "png", "Icons", res + "Icons/Tray.png"},
      {"Other", "txt", "", "(none)"},  // only in a localization nobody asked for
      {"Missing", "txt", "", "(none)"},
      {"", "png", "", "(none)"},
      {"../Info", "plist", "", "(none)"},
      {"Info", "plist", "..", "(none)"},
      {"Tray", "png", "Icons/../../..", "(none)"},
      {"Tray", "png", "/tmp", "(none)"},
  };
  // Files directly in Resources win over localized copies. After them come the folders for the
  // preferred languages, the development region and Base. A name with its extension, an empty type
  // and a type with a leading dot all find the same file. Names or subdirectories that climb out
  // of Resources, and absolute subdirectories, find nothing.
  for (const auto& c : cases)
    EXPECT_EQ(relativeTo(bundle, bundle->pathForResource(c.name, c.type, c.subdirectory)), c.want)
        << c.name << " / " << c.type << " / " << c.subdirectory;

  std::vector<std::string> texts;
  // Each .txt file is listed once, shared files first, then ja.lproj, then en.lproj; fr.lproj's
  // Other.txt is left out because no preference names fr.
  for (const auto& path : bundle->pathsForResourcesOfType("txt")) texts.push_back(relativeTo(bundle, path));
  EXPECT_EQ(texts, (std::vector<std::string>{res + "Readme.txt", res + "ja.lproj/Help.txt",
                                             res + "en.lproj/EnglishOnly.txt"}));

  // This second object sets English until the end of the test, so the same lookup now finds the
  // English copy.
  PreferredLanguages english({"en"});
  EXPECT_EQ(relativeTo(bundle, bundle->pathForResource("Help", "txt")), res + "en.lproj/Help.txt");
}

TEST(Bundle, PreferredLocalizationsFollowTheUsersLanguages) {
  // The list mixes legacy names such as English and Japanese with codes and region variants.
  const std::vector<std::string> available{"Base", "English", "Japanese", "en", "fr", "ja", "zh_CN", "zh_TW"};
  struct Case {
    std::vector<std::string> preferences, want;
  } cases[] = {
      {{"ja", "en"}, {"ja", "Japanese", "en", "English"}},
      {{"Japanese"}, {"Japanese", "ja"}},
      {{"en_GB.UTF-8"}, {"en", "English"}},
      {{"zh-Hans", "zh-Hant"}, {"zh_CN", "zh_TW"}},
      {{"de", "fr"}, {"fr"}},
      {{"de", "Base", ""}, {}},
  };
  // Each preference brings in both its code and its legacy spelling, with the form that was asked
  // for first. Encodings and region suffixes are dropped: en_GB.UTF-8 gives en. Script tags map to
  // region folders: zh-Hans gives zh_CN. Unmatched languages are skipped, and Base and empty
  // preferences are not returned.
  for (const auto& c : cases)
    EXPECT_EQ(Bundle::preferredLocalizationsFrom(available, c.preferences), c.want) << c.preferences.front();

  TempFolder folder;
  auto bundle = Bundle::bundleWithPath(makeSampleBundle(folder));
  ASSERT_NE(bundle, nullptr);
  // The names come from the bundle's .lproj folders in sorted order.
  EXPECT_EQ(bundle->localizations(), (std::vector<std::string>{"Base", "Japanese", "en", "fr", "ja"}));
  {
    PreferredLanguages languages({"ja", "en"});
    // This bundle has no English.lproj, so only en follows the Japanese pair.
    EXPECT_EQ(bundle->preferredLocalizations(), (std::vector<std::string>{"ja", "Japanese", "en"}));
  }
  {
    PreferredLanguages german({"de"});  // nothing matches: the development region
    // No localization matches de, so the development region is used, with English turned into en.
    EXPECT_EQ(bundle->preferredLocalizations(), std::vector<std::string>{"en"});
    fs::create_directories(folder / "Tool");
    // A folder with no Info.plist and no localizations returns the preferred language itself.
    EXPECT_EQ(Bundle::bundleWithPath(folder / "Tool")->preferredLocalizations(),
              std::vector<std::string>{"de"});
  }
}

TEST(Bundle, LocalizedStringsFallBackThroughLocalizationsToValueAndKey) {
  TempFolder folder;
  auto bundle = Bundle::bundleWithPath(makeSampleBundle(folder));
  ASSERT_NE(bundle, nullptr);
  struct Case {
    std::vector<std::string> languages;
    std::string key, value, table, want;
  } cases[] = {
      {{"ja", "en"}, "Hello", "", "", "こんにちは"},
      {{"ja", "en"}, "Hello", "", "Localizable", "こんにちは"},
      {{"ja", "en"}, "OnlyEnglish", "", "", "English only"},  // missing in ja: the next language has it
      {{"ja", "en"}, "Legacy", "", "", "旧形式"},
      {{"ja", "en"}, "BaseOnly", "", "", "from Base"},
      {{"ja", "en"}, "SharedOnly", "", "", "shared table"},
      {{"ja", "en"}, "Missing", "", "", "Missing"},
      {{"ja", "en"}, "Missing", "Fallback", "", "Fallback"},
      {{"ja", "en"}, "Number", "", "", "Number"},  // not a string
      {{"ja", "en"}, "Paper", "", "UI", "用紙サイズ"},
      {{"ja", "en"}, "Tray", "", "UI", "Output tray"},
      {{"ja", "en"}, "Hello", "", "UI", "Hello"},
      {{"ja", "en"}, "Hello", "", "NoSuchTable", "Hello"},
      {{"ja", "en"}, "Hello", "", "../Localizable", "Hello"},
      {{"en", "ja"}, "Hello", "", "", "Hello there"},
      {{"en"}, "Paper", "", "UI", "Paper size"},
      {{"de"}, "Hello", "", "", "Hello there"},  // development region
  };
  // Each key is looked up in the tables of the preferred localizations in order, the legacy
  // Japanese.lproj among them, then in Base and the shared table. If all miss, the given value is
  // returned, or else the key itself. A non-string entry counts as missing, and a table name that
  // climbs out of the folder is not read.
  for (const auto& c : cases) {
    PreferredLanguages languages(c.languages);
    EXPECT_EQ(bundle->localizedString(c.key, c.value, c.table), c.want)
        << c.languages.front() << ": " << c.key << " in " << c.table;
  }
}

TEST(Bundle, StringTablesAreReadOnceAndBadOnesAreReported) {
  TempFolder folder;
  const std::string root = makeSampleBundle(folder);
  auto bundle = Bundle::bundleWithPath(root);
  ASSERT_NE(bundle, nullptr);
  PreferredLanguages english({"en"});
  const std::string table = root + "/Contents/Resources/en.lproj/Localizable.strings";

  EXPECT_EQ(bundle->localizedString("Hello"), "Hello there");
  // Rewriting the table after the first lookup changes nothing, because the table was read once
  // and kept.
  writePlist(table, Value(strings({{"Hello", "changed"}})));
  EXPECT_EQ(bundle->localizedString("Hello"), "Hello there");

  writeFile(root + "/Contents/Resources/en.lproj/Broken.strings", "\"Hello\" = \"old style\";");
  LogCapture log;
  EXPECT_EQ(bundle->localizedString("Hello", "", "Broken"), "Hello");
  // The old-style text table is not a property list; it is asked for twice but logged once, so
  // failed reads are remembered too.
  EXPECT_EQ(bundle->localizedString("Hello", "", "Broken"), "Hello");
  EXPECT_EQ(log.lines(),
            std::vector<std::string>{"### ## Bundle: unreadable string table " + bundle->bundlePath() +
                                     "/Contents/Resources/en.lproj/Broken.strings"});
}

TEST(Bundle, MainBundleIsTheExecutablesFolderUntilSet) {
  // /proc/self/exe links to the running test binary.
  const fs::path executable = fs::read_symlink("/proc/self/exe");
  auto main = Bundle::mainBundle();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->bundlePath(), fs::canonical(executable.parent_path()).string());
  EXPECT_EQ(main->bundleName(), executable.filename().string());
  ASSERT_NE(main->infoDictionary(), nullptr);
  // The executable's folder has no Info.plist, yet the main bundle gives an empty dictionary
  // rather than null.
  EXPECT_TRUE(main->infoDictionary()->empty());
  EXPECT_EQ(main->executablePath(), executable.string());
  EXPECT_TRUE(main->isLoaded());
  EXPECT_TRUE(main->load());
  EXPECT_EQ(main->principalClass(), nullptr);

  TempFolder folder;
  const std::string root = makeSampleBundle(folder);
  // setMainBundle makes the shared object for that folder the main bundle.
  ASSERT_TRUE(Bundle::setMainBundle(root));
  EXPECT_EQ(Bundle::mainBundle(), Bundle::bundleWithPath(root));
  EXPECT_EQ(Bundle::mainBundle()->objectForInfoDictionaryKey("TNAboutImage")->asString(), "about");
  // A path that is not a bundle fails and leaves the current main bundle in place.
  EXPECT_FALSE(Bundle::setMainBundle(root + "/Missing.app"));
  EXPECT_EQ(Bundle::mainBundle(), Bundle::bundleWithPath(root));

  // Null restores the default, the same object as before.
  Bundle::setMainBundle(nullptr);
  EXPECT_EQ(Bundle::mainBundle(), main);
}
