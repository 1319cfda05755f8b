/*
 * Checks the plug-in's shared utility functions against a throwaway bundle built on disk in a
 * temporary folder. The areas covered are localized-string lookup, principal-bundle lookup,
 * string-to-bool conversion, byte counting in the default narrow encoding, reading dictionaries
 * from bundle resources, and the Finder invisible flag. Several of these read process-wide state:
 * the bundle set for localized strings, the bundle set for the principal bundle, the preferred
 * languages and the default narrow encoding. The fixture therefore fixes the language to English
 * before each test and resets all of that state afterwards, so tests do not depend on their order.
 */
#include <gtest/gtest.h>

#include "platform/FileServices.h"
#include "platform/LanguagePreferences.h"
#include "platform/TextEncoding.h"
#include "support/TempFolder.h"
#include "util/BundleFunctions.h"
#include "util/FileFunctions.h"
#include "util/ResourceFunctions.h"
#include "util/StringFunctions.h"

using namespace ComTavRinKZ2M4_Plugin;
using platform::Dictionary;
using platform::Value;

namespace {

// A plug-in-like bundle with an English string table and a resource dictionary.
std::shared_ptr<platform::Bundle> makeBundle(const TempFolder& tmp) {
  // The bundle is built inside the fixture's temporary folder, so every test gets a fresh copy
  // that goes away with the folder.
  std::string root = tmp / "Sample.plugin";
  writePlist(root + "/Contents/Info.plist", Value(Dictionary{{"CFBundleName", Value("Sample")}}));
  // "Auto" maps to "Automatic", so a translated lookup can be told apart from the key echoed back,
  // while "Job name" maps to itself.
  writePlist(root + "/Contents/Resources/en.lproj/Localizable.strings",
             Value(Dictionary{{"Job name", Value("Job name")}, {"Auto", Value("Automatic")}}));
  // A dictionary resource that DictionaryNamed finds by its base name, without the .plist
  // extension.
  writePlist(root + "/Contents/Resources/miscellaneous.plist",
             Value(Dictionary{{"Sample", Value(Dictionary{{"ppdFileName", Value("KZ-Press")}})}}));
  // An array at the top level, so DictionaryNamed can be shown refusing a plist that is not a
  // dictionary.
  writeFile(root + "/Contents/Resources/list.plist", platform::PropertyList::toXml(Value(platform::Array{})));
  return platform::Bundle::bundleWithPath(root);
}

class SharedUtilities : public ::testing::Test {
 protected:
  // English is forced so that lookups go to en.lproj whatever the machine's own languages are.
  void SetUp() override { platform::LanguagePreferences::setPreferredLanguages({"en"}); }
  void TearDown() override {
    // Both the bundle setter and the reference setter are cleared, for localized strings and for
    // the principal bundle, because a test may have used either one.
    SetNSBundleForLocalizedString(nullptr);
    SetCFBundleRefForLocalizedString(nullptr);
    SetNSBundleForPrincipalBundle(nullptr);
    SetCFBundleRefForPrincipalBundle(nullptr);
    platform::LanguagePreferences::setPreferredLanguages({});
    // std::nullopt restores the platform's default after tests that force Shift_JIS or MacRoman.
    platform::setDefaultNarrowEncoding(std::nullopt);
  }
  TempFolder tmp;
};

}  // namespace

TEST_F(SharedUtilities, LocalizedStringNeedsABundle) {
  // With no bundle set, the plain lookup yields no value at all, while the OrKey variant falls
  // back to the key itself.
  EXPECT_EQ(BSLocalizedString("Auto"), std::nullopt);
  EXPECT_EQ(BSLocalizedStringOrKey("Auto"), "Auto");

  auto bundle = makeBundle(tmp);
  SetCFBundleRefForLocalizedString(bundle);
  EXPECT_EQ(BSLocalizedString("Auto"), "Automatic");
  // Once a bundle is set, a missing key comes back as the key rather than as nullopt.
  EXPECT_EQ(BSLocalizedString("Missing key"), "Missing key");

  // The bundle itself wins over a reference.
  SetNSBundleForLocalizedString(bundle);
  EXPECT_EQ(BSLocalizedString("Auto"), "Automatic");
  EXPECT_EQ(BSLocalizedString("Missing key"), "Missing key");
}

TEST_F(SharedUtilities, PrincipalBundleFromBundleOrReference) {
  EXPECT_EQ(BSPrincipalBundle(), nullptr);
  auto bundle = makeBundle(tmp);
  SetCFBundleRefForPrincipalBundle(bundle);
  ASSERT_NE(BSPrincipalBundle(), nullptr);
  // After the reference setter, the result is compared by path, not by pointer; after the bundle
  // setter, the very same shared object comes back.
  EXPECT_EQ(BSPrincipalBundle()->bundlePath(), bundle->bundlePath());
  SetNSBundleForPrincipalBundle(bundle);
  EXPECT_EQ(BSPrincipalBundle(), bundle);
}

TEST_F(SharedUtilities, BoolValueIfString) {
  // Only the strings TRUE, True and true count as true; yes, 1, an empty string and a padded
  // string do not. A non-string value goes by its own value: 1 and true are true, while 0 and a
  // none Value are false. description() names the failing case.
  struct Case {
    Value value;
    bool expected;
  } cases[] = {{Value("TRUE"), true}, {Value("True"), true}, {Value("true"), true}, {Value("yes"), false},
               {Value("YES"), false}, {Value("1"), false},   {Value(""), false},    {Value(" True"), false},
               {Value(1), true},      {Value(0), false},     {Value(true), true},   {Value(), false}};
  for (const auto& c : cases) EXPECT_EQ(boolValueIfString(c.value), c.expected) << c.value.description();
}

TEST_F(SharedUtilities, LengthByBytesUsesTheNarrowEncodingAndItsLossyForm) {
  platform::setDefaultNarrowEncoding(platform::TextEncoding::ShiftJIS);
  // In Shift_JIS each ASCII letter is one byte, so this gives 3.
  EXPECT_EQ(lengthByBytes("Job"), 3u);
  // Five kana at two bytes each make 10.
  EXPECT_EQ(lengthByBytes("お気に入り"), 10u);
  // A character that Shift_JIS cannot hold counts as its one-byte replacement.
  EXPECT_EQ(lengthByBytes("a€b"), 3u);
  platform::setDefaultNarrowEncoding(platform::TextEncoding::MacRoman);
  // In MacRoman é is a single byte, where UTF-8 would need two.
  EXPECT_EQ(lengthByBytes("é"), 1u);
}

TEST_F(SharedUtilities, DictionaryNamedReadsOnlyDictionaries) {
  auto bundle = makeBundle(tmp);
  auto misc = DictionaryNamed("miscellaneous", bundle);
  ASSERT_TRUE(misc);
  EXPECT_TRUE(misc->count("Sample"));
  EXPECT_EQ(DictionaryNamed("list", bundle), std::nullopt);  // an array is not a dictionary
  EXPECT_EQ(DictionaryNamed("absent", bundle), std::nullopt);
  // A null bundle yields nullopt, the same result as a missing resource.
  EXPECT_EQ(DictionaryNamed("miscellaneous", nullptr), std::nullopt);
}

TEST_F(SharedUtilities, InvisibleFlagIsBitFourteen) {
  std::string path = tmp / "a.pfj";
  writeFile(path, "2\n4\n0\n");
  EXPECT_FALSE(isFileInVisible(path));
  // Setting the flags needs extended attributes on the file system; where they are unavailable,
  // the rest of the test is skipped rather than failed.
  if (!platform::FileServices::setFinderFlags(path, 0x4000)) GTEST_SKIP() << "no extended attributes here";
  // 0x4000 sets bit fourteen, and the file then reads as invisible.
  EXPECT_TRUE(isFileInVisible(path));
  // 0x0400 replaces the whole flag word, which clears bit fourteen and sets only a different bit.
  ASSERT_TRUE(platform::FileServices::setFinderFlags(path, 0x0400));
  EXPECT_FALSE(isFileInVisible(path));
  // A file that does not exist reads as visible.
  EXPECT_FALSE(isFileInVisible(tmp / "missing.pfj"));
}
