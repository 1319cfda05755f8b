/*
 * Covers LanguagePreferences: canonicalLanguage reduces locale strings and folder-style language
 * names to short language tags, languagesFromEnvironment reads locale variables through a caller's
 * lookup function, and an override set with setPreferredLanguages takes the place of the
 * environment until it is set to an empty list.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/LanguagePreferences.h"

using platform::LanguagePreferences;

TEST(LanguagePreferences, CanonicalLanguageOfLocaleAndFolderNames) {
  struct Case {
    std::string name, want;
  } cases[] = {
      {"ja", "ja"},
      {"ja_JP.UTF-8", "ja"},
      {"Japanese", "ja"},
      {"japanese", "ja"},
      {"English", "en"},
      {"en-US", "en"},
      {"C", "en"},
      {"POSIX", "en"},
      {"C.UTF-8", "en"},
      {"de_DE.UTF-8@euro", "de"},
      {"zh_CN.GB2312", "zh-Hans"},
      {"zh", "zh-Hans"},
      {"zh-Hans", "zh-Hans"},
      {"zh_TW.Big5", "zh-Hant"},
      {"zh-Hant-HK", "zh-Hant"},
      {"zh_HK", "zh-Hant"},
      {"", ""},
      {"Base", ""},
      {"x", ""},
      {"j4_JP", ""},
      {"_JP", ""},
      {".UTF-8", ""},
      {"ja JP", ""},
  };
  // Region, codeset and modifier are stripped, C and POSIX become en, Chinese splits into zh-Hans
  // or zh-Hant by script or region, and anything unrecognised gives an empty string.
  for (const auto& c : cases) EXPECT_EQ(LanguagePreferences::canonicalLanguage(c.name), c.want) << c.name;
}

TEST(LanguagePreferences, LanguagesComeFromTheLocaleEnvironmentInOrder) {
  using Environment = std::map<std::string, std::string>;
  struct Case {
    Environment environment;
    std::vector<std::string> want;
  } cases[] = {
      {{{"LANGUAGE", "ja_JP:en_US:ja"}, {"LANG", "fr_FR.UTF-8"}}, {"ja", "en"}},
      {{{"LANGUAGE", "::nonsense!:de"}}, {"de"}},
      {{{"LANGUAGE", ""}, {"LC_ALL", "ja_JP.UTF-8"}, {"LANG", "fr_FR"}}, {"ja"}},
      {{{"LC_ALL", ""}, {"LC_MESSAGES", "zh_CN.UTF-8"}, {"LANG", "fr_FR"}}, {"zh-Hans"}},
      {{{"LC_ALL", "??"}, {"LANG", "it_IT"}}, {"it"}},
      {{{"LANG", "C"}}, {"en"}},
      {{{"LANG", "POSIX"}}, {"en"}},
      {{}, {"en"}},
  };
  // A non-empty LANGUAGE list wins, in its own order, with unknown and repeated entries dropped;
  // otherwise the first usable one of LC_ALL, LC_MESSAGES and LANG applies, and with nothing
  // usable the result is en.
  for (const auto& c : cases) {
    // Unset names give nullptr; the returned pointer lives as long as the case's map.
    auto lookup = [&c](const char* name) -> const char* {
      auto it = c.environment.find(name);
      return it == c.environment.end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(LanguagePreferences::languagesFromEnvironment(lookup), c.want) << c.want.front();
  }
}

TEST(LanguagePreferences, OverrideWinsUntilCleared) {
  const auto fromEnvironment = LanguagePreferences::preferredLanguages();
  ASSERT_FALSE(fromEnvironment.empty());
  // The names are canonicalised, the empty entry is dropped and the second ja is collapsed,
  // leaving ja then en.
  LanguagePreferences::setPreferredLanguages({"Japanese", "ja_JP", "", "en_US"});
  EXPECT_EQ(LanguagePreferences::preferredLanguages(), (std::vector<std::string>{"ja", "en"}));
  LanguagePreferences::setPreferredLanguages({});
  EXPECT_EQ(LanguagePreferences::preferredLanguages(), fromEnvironment);
}
