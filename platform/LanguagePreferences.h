#pragma once
// The user's preferred languages, as language codes in order of preference
// ("ja", "en", "zh-Hans"). They come from the locale settings of the session;
// a host or a test may override them.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class LanguagePreferences {
 public:
  // The override when one is set, else the languages of the environment.
  // Never empty.
  static std::vector<std::string> preferredLanguages();
  // Overrides the preferred languages (each canonicalized, unusable entries
  // dropped); an empty list goes back to the environment.
  static void setPreferredLanguages(const std::vector<std::string>& languages);

  // The languages that a locale environment stands for: LANGUAGE (a colon-
  // separated list) when it names any language, else the first set one of
  // LC_ALL, LC_MESSAGES and LANG; English when none gives a language.
  // `lookup` answers a variable's value or null (std::getenv in production).
  static std::vector<std::string> languagesFromEnvironment(
      const std::function<const char*(const char*)>& lookup);

  // The language code that a locale or localization name stands for:
  // "ja_JP.UTF-8" → "ja", "Japanese" → "ja", "C"/"POSIX" → "en",
  // "zh_CN" → "zh-Hans", "zh_TW" → "zh-Hant". Empty when the name is not a
  // language.
  static std::string canonicalLanguage(std::string_view name);
};

}  // namespace platform
