/*
 * Turns locale and localization names into language codes and answers the user's ordered list of
 * languages. canonicalLanguage strips the codeset and modifier, maps C/POSIX and English folder
 * names, keeps the lowercased first subtag, and splits Chinese by script. languagesFromEnvironment
 * runs each LANGUAGE entry through it, or else the first usable value of LC_ALL, LC_MESSAGES and
 * LANG. preferredLanguages answers the process-wide override under its mutex before it reads the
 * real environment, and setPreferredLanguages canonicalizes a list before storing it.
 */
#include "platform/LanguagePreferences.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

namespace platform {

namespace {

// The mutex guards every read and write of languages; an empty list means that no override is set.
struct OverrideState {
  std::mutex mutex;
  std::vector<std::string> languages;
};

// A function-local static, so it is built on first use and never before another file's static
// initializer could reach it.
OverrideState& overrideState() {
  static OverrideState s;
  return s;
}

// ASCII-only lowering that does not depend on the current C locale, which the environment being
// parsed may itself describe.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

// Localization folders of older bundles are named after the language in English.
struct LegacyName {
  std::string_view name;
  std::string_view code;
};
constexpr LegacyName kLegacyNames[] = {
    {"English", "en"}, {"Japanese", "ja"},   {"French", "fr"},  {"German", "de"},  {"Italian", "it"},
    {"Spanish", "es"}, {"Dutch", "nl"},      {"Swedish", "sv"}, {"Danish", "da"},  {"Norwegian", "no"},
    {"Finnish", "fi"}, {"Portuguese", "pt"}, {"Korean", "ko"},  {"Russian", "ru"}, {"Polish", "pl"},
};

// Drops empty codes (names that canonicalLanguage rejected) and repeats, keeping the first
// position: "de_DE:de_AT" gives a single "de".
void appendUnique(std::vector<std::string>& list, std::string language) {
  if (language.empty()) return;
  if (std::find(list.begin(), list.end(), language) == list.end()) list.push_back(std::move(language));
}

}  // namespace

std::string LanguagePreferences::canonicalLanguage(std::string_view name) {
  // Codeset and modifier say nothing about the language: "de_DE.UTF-8@euro".
  name = name.substr(0, name.find_first_of(".@"));
  // Checked after the codeset is cut, so "C.UTF-8" also gives "en".
  if (name == "C" || name == "POSIX") return "en";
  for (const auto& legacy : kLegacyNames)
    if (equalsIgnoringCase(name, legacy.name)) return std::string(legacy.code);

  // Splits on both underscore and hyphen: "zh_Hant-TW" gives "zh", "Hant" and "TW". An empty name
  // still yields one empty part, which then fails the length check.
  std::vector<std::string_view> parts;
  while (true) {
    auto cut = name.find_first_of("_-");
    parts.push_back(name.substr(0, cut));
    if (cut == std::string_view::npos) break;
    name.remove_prefix(cut + 1);
  }
  std::string language;
  for (char c : parts.front()) {
    // A non-letter anywhere in the first subtag, such as a digit, rejects the whole name.
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return "";
    language += lower(c);
  }
  // Two or three letters pass as they stand ("eng" stays "eng"); a longer word that is not a
  // legacy name fails.
  if (language.size() < 2 || language.size() > 3) return "";
  if (language == "zh") {
    // The script decides which characters the user reads; the regions that
    // write traditional characters imply it.
    for (std::size_t i = 1; i < parts.size(); ++i)
      for (std::string_view traditional : {"Hant", "TW", "HK", "MO"})
        if (equalsIgnoringCase(parts[i], traditional)) return "zh-Hant";
    // Every other zh, including bare "zh" and "zh_SG", is simplified.
    return "zh-Hans";
  }
  return language;
}

std::vector<std::string> LanguagePreferences::languagesFromEnvironment(
    const std::function<const char*(const char*)>& lookup) {
  std::vector<std::string> languages;
  if (const char* list = lookup("LANGUAGE")) {
    std::string_view rest(list);
    while (!rest.empty()) {
      auto cut = rest.find(':');
      // Empty or unusable entries are skipped, so "x1::fr" yields just "fr".
      appendUnique(languages, canonicalLanguage(rest.substr(0, cut)));
      if (cut == std::string_view::npos) break;
      rest.remove_prefix(cut + 1);
    }
  }
  // A LANGUAGE that names no usable language falls through to the single-value variables.
  if (!languages.empty()) return languages;
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = lookup(variable);
    // An unset or empty variable is skipped. A set value that is not a language also lets the next
    // variable be tried, since only a non-empty result returns.
    if (!value || !*value) continue;
    appendUnique(languages, canonicalLanguage(value));
    if (!languages.empty()) return languages;
  }
  return {"en"};
}

std::vector<std::string> LanguagePreferences::preferredLanguages() {
  {
    std::lock_guard<std::mutex> lock(overrideState().mutex);
    // The copy is made while the lock is held, and the lock is released before the environment is
    // read.
    if (!overrideState().languages.empty()) return overrideState().languages;
  }
  return languagesFromEnvironment([](const char* name) -> const char* { return std::getenv(name); });
}

void LanguagePreferences::setPreferredLanguages(const std::vector<std::string>& languages) {
  std::vector<std::string> canonical;
  // Canonicalized before the lock is taken; a list whose entries all fail clears the override.
  for (const auto& language : languages) appendUnique(canonical, canonicalLanguage(language));
  std::lock_guard<std::mutex> lock(overrideState().mutex);
  overrideState().languages = std::move(canonical);
}

}  // namespace platform
