/*
 * Checks FavoriteItem's static name and comment checks, its built-in names, its setters and its
 * ordering. checkName and checkComment return nullopt for an acceptable value and the exact
 * localized message otherwise. Name limits are counted in bytes of the process's default narrow
 * encoding, while comments are counted in UTF-8. The characters a name may not contain come partly
 * from the localized string table and partly from fixed rules that no table can lift. Several
 * tests switch the narrow encoding, the string-table bundle or the preferred languages before they
 * check.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "favorites/FavoriteItem.h"
#include "favorites/FavoritesFixture.h"

using namespace ComTavRinKZ2M4_Plugin;
using favorites_tests::FavoritesTest;

namespace {

using FavoriteItemTest = FavoritesTest;

// The expected English text: every comparison is on the whole string, so a wording change in the
// string table must be made here too.
const std::string kInvalidName =
    "This name cannot be used for a favorite. Enter a name of up to 27 bytes that is not blank, does not "
    "begin "
    "with a period and contains none of these characters: / \\ : * ? \" < > |";
// Returned instead of kInvalidName when a name equals the default favorite's localized name
// exactly.
const std::string kReservedName = "This name is reserved for the default settings. Enter another name.";
const std::string kInvalidComment =
    "This comment cannot be used. Enter a comment on one line, of up to 255 bytes.";

// Concatenates count copies; for example repeat("あ", 13) is 13 characters, which is 39 bytes in
// this UTF-8 source but 26 in Shift_JIS.
std::string repeat(const std::string& text, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) out += text;
  return out;
}

// A nullopt name passes, and 27 bytes is the last length accepted. Names made only of white space
// are blank, but surrounding spaces on real text are not trimmed into a refusal. Only a leading
// period is refused, and the reserved-name match is case-sensitive.
TEST_F(FavoriteItemTest, CheckName) {
  struct Case {
    std::optional<std::string> name;
    std::optional<std::string> message;
  };
  const std::vector<Case> cases = {
      {std::nullopt, std::nullopt},
      {"Proof", std::nullopt},
      {std::string(27, 'n'), std::nullopt},
      {std::string(28, 'n'), kInvalidName},
      {"", kInvalidName},
      {"   ", kInvalidName},
      {"\t\u3000 ", kInvalidName},  // an ideographic space is white space too
      {" Proof ", std::nullopt},
      {"a:b", kInvalidName},
      {"a*b", kInvalidName},
      {"a<b", kInvalidName},
      {"a/b", kInvalidName},
      {".", kInvalidName},
      {"..", kInvalidName},
      {".Proof", kInvalidName},
      {"v1.2", std::nullopt},
      {"Default Settings", kReservedName},
      {"default settings", std::nullopt},
  };
  // The streamed name tells which case failed; "(none)" marks the nullopt case.
  for (const Case& c : cases)
    EXPECT_EQ(FavoriteItem::checkName(c.name), c.message) << c.name.value_or("(none)");
}

// In Shift_JIS each "あ" counts 2 bytes: 13 × 2 + 1 = 27 is accepted, and 14 × 2 = 28 is one over
// the limit.
TEST_F(FavoriteItemTest, NamesCountBytesOfTheNarrowEncoding) {
  platform::setDefaultNarrowEncoding(platform::TextEncoding::ShiftJIS);
  EXPECT_EQ(FavoriteItem::checkName(repeat("あ", 13) + "a"), std::nullopt);
  EXPECT_EQ(FavoriteItem::checkName(repeat("あ", 14)), kInvalidName);
  platform::setDefaultNarrowEncoding(platform::TextEncoding::MacRoman);
  // Characters that the encoding lacks count as their one-byte replacement.
  EXPECT_EQ(FavoriteItem::checkName(repeat("あ", 27)), std::nullopt);
}

// Star.bundle replaces the forbidden set with "*" alone, and it has no message entry, so the
// refusal text is the key itself.
TEST_F(FavoriteItemTest, PathSeparatorsAreRefusedWhateverTheStringTableSays) {
  const std::string strings = "/Contents/Resources/en.lproj/Localizable.strings";
  writePlist(folder_ / ("Star.bundle" + strings),
             platform::Value(platform::Dictionary{{"characterSet_InvalidCharsForFavorite", "*"}}));
  writePlist(folder_ / ("Bare.bundle" + strings), platform::Value(platform::Dictionary{{"Other", "x"}}));

  SetNSBundleForLocalizedString(platform::Bundle::bundleWithPath(folder_ / "Star.bundle"));
  // With the table's set in force, ':' is allowed again.
  EXPECT_EQ(FavoriteItem::checkName("a:b"), std::nullopt);
  EXPECT_EQ(FavoriteItem::checkName("a*b"), "Invalid favorite name");
  // Slashes, "." and ".." are refused by the fixed rules even though the table's set lacks them.
  for (const char* name : {"a/b", "../up", ".", ".."})
    EXPECT_EQ(FavoriteItem::checkName(std::string(name)), "Invalid favorite name") << name;
  // Built with an explicit length of 3, since a literal would end at the NUL; an embedded NUL is
  // refused as well.
  EXPECT_EQ(FavoriteItem::checkName(std::string("a\0b", 3)), "Invalid favorite name");

  // Without the entry the table answers its key: its letters forbid nothing.
  SetNSBundleForLocalizedString(platform::Bundle::bundleWithPath(folder_ / "Bare.bundle"));
  // The letters of the key itself would all be forbidden if the key were taken as the set; this
  // name passing shows they are not.
  EXPECT_EQ(FavoriteItem::checkName("characterSet"), std::nullopt);
  EXPECT_EQ(FavoriteItem::checkName("a/b"), "Invalid favorite name");
  // With no bundle, ordinary names pass and separators are still refused, with the key as the
  // message.
  SetNSBundleForLocalizedString(nullptr);
  EXPECT_EQ(FavoriteItem::checkName("Proof"), std::nullopt);
  EXPECT_EQ(FavoriteItem::checkName("a/b"), "Invalid favorite name");
}

// nullopt and the empty string both pass; 255 bytes is the last length accepted, and a line break
// is refused at any length.
TEST_F(FavoriteItemTest, CheckComment) {
  EXPECT_EQ(FavoriteItem::checkComment(std::nullopt), std::nullopt);
  EXPECT_EQ(FavoriteItem::checkComment(""), std::nullopt);
  EXPECT_EQ(FavoriteItem::checkComment(std::string(255, 'c')), std::nullopt);
  EXPECT_EQ(FavoriteItem::checkComment(std::string(256, 'c')), kInvalidComment);
  EXPECT_EQ(FavoriteItem::checkComment("first line\nsecond line"), kInvalidComment);
  // 100 characters are 200 bytes of Shift_JIS, but 300 in the file's UTF-8.
  platform::setDefaultNarrowEncoding(platform::TextEncoding::ShiftJIS);
  // Measured in UTF-8 even under Shift_JIS: 85 × 3 = 255 bytes passes, while 100 × 3 = 300 fails
  // although it would be 200 bytes of Shift_JIS.
  EXPECT_EQ(FavoriteItem::checkComment(repeat("日", 85)), std::nullopt);
  EXPECT_EQ(FavoriteItem::checkComment(repeat("日", 100)), kInvalidComment);
}

// The built-in names follow the preferred languages, and isEqualToDefaultFavoriteName answers
// false for a missing name.
TEST_F(FavoriteItemTest, BuiltInNames) {
  EXPECT_EQ(FavoriteItem::defaultFavoriteName(), "Default Settings");
  EXPECT_EQ(FavoriteItem::currentSettingName(), "<Current Setting>");
  EXPECT_TRUE(FavoriteItem::isEqualToDefaultFavoriteName("Default Settings"));
  EXPECT_FALSE(FavoriteItem::isEqualToDefaultFavoriteName(std::nullopt));

  // After the switch, the reserved name and its refusal message are the Japanese ones, so the
  // reservation follows the current language.
  platform::LanguagePreferences::setPreferredLanguages({"ja"});
  EXPECT_EQ(FavoriteItem::defaultFavoriteName(), "標準設定");
  EXPECT_EQ(FavoriteItem::currentSettingName(), "<現在の設定>");
  EXPECT_EQ(FavoriteItem::checkName("標準設定"),
            "この名前は標準設定用に予約されています。別の名前を入力してください。");
}

// Setters given nullopt leave the earlier value in place, so dictionary() still holds all three
// keys.
TEST_F(FavoriteItemTest, FieldsSettersKeepValuesOnNone) {
  auto item = FavoriteItem::favoriteItemWithName("Proof");
  EXPECT_EQ(item->name(), "Proof");
  EXPECT_EQ(item->comment(), std::nullopt);
  EXPECT_EQ(item->path(), std::nullopt);
  item->setComment("For proofs");
  item->setPath("/favs/Proof.pfj");
  item->setName(std::nullopt);
  item->setComment(std::nullopt);
  item->setPath(std::nullopt);
  EXPECT_EQ(
      item->dictionary(),
      (platform::Dictionary{{"name", "Proof"}, {"comment", "For proofs"}, {"path", "/favs/Proof.pfj"}}));
}

// The manager's order: rows without a path come first, with the current-setting row ahead of the
// default row, then files by path. "A" precedes "a" because their paths compare by byte.
TEST_F(FavoriteItemTest, SortOrderOfTheManager) {
  auto item = [](const std::string& name, std::optional<std::string> path) {
    FavoriteItem it(name);
    it.setPath(path);
    return it;
  };
  std::vector<FavoriteItem> items = {
      item("b", "/favs/b.pfj"), item("Default Settings", std::nullopt),
      item("a", "/favs/a.pfj"), item("<Current Setting>", std::nullopt),
      item("A", "/favs/A.pfj"),
  };
  // compare returns a negative, zero or positive number, so it is turned into the strict less-than
  // that std::sort needs.
  std::sort(items.begin(), items.end(), [](const auto& x, const auto& y) { return x.compare(y) < 0; });
  std::vector<std::string> names;
  for (const auto& it : items) names.push_back(*it.name());
  EXPECT_EQ(names, (std::vector<std::string>{"<Current Setting>", "Default Settings", "A", "a", "b"}));

  // Paths decide over names; without a path on either side the names do.
  EXPECT_TRUE(item("z", "/favs/1.pfj").compare(item("a", "/favs/2.pfj")) < 0);
  // A row without a path sorts first even though its name would come later.
  EXPECT_TRUE(item("z", "/favs/1.pfj").compare(item("a", std::nullopt)) > 0);
  EXPECT_TRUE(item("<Current Setting>", std::nullopt).compare(item("<Current Setting>", std::nullopt)) == 0);
  EXPECT_TRUE(item("<Current Setting>", std::nullopt).compare(item("Default Settings", std::nullopt)) < 0);
  // The default row also precedes every file row, whatever the file's name.
  EXPECT_TRUE(item("a", "/favs/a.pfj").compare(item("Default Settings", std::nullopt)) > 0);
}

}  // namespace
