#pragma once
// A bundle is a folder with a fixed layout:
//   <bundle>/Contents/Info.plist             the information dictionary
//   <bundle>/Contents/Resources/             resources that every language shares
//   <bundle>/Contents/Resources/<l>.lproj/   resources of one localization
//   <bundle>/Contents/PlugIns/               bundles built into this one
//   <bundle>/Contents/Linux/<executable>     the loadable module ("CFBundleExecutable")
// There is one Bundle object per folder for the life of the process, so that
// its tables and its loaded module are read and loaded once.

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ClassRegistry.h"
#include "platform/Value.h"

namespace platform {

class DynamicLibrary;

class Bundle {
 public:
  // The bundle of the folder at the path (the same object for every spelling
  // of the path); none when there is no folder there.
  static std::shared_ptr<Bundle> bundleWithPath(const std::string& path);

  // The host application's bundle: the one a host or a test set, else the
  // bundle of the running executable's folder (for an executable at
  // X/Contents/Linux/tool, the bundle X).
  static std::shared_ptr<Bundle> mainBundle();
  // Sets the main bundle; false (and no change) when there is no folder there.
  static bool setMainBundle(const std::string& path);
  // Sets the main bundle; none goes back to the executable's folder.
  static void setMainBundle(std::shared_ptr<Bundle> bundle);
  static void setMainBundle(std::nullptr_t) { setMainBundle(std::shared_ptr<Bundle>()); }

  // Finding a bundle by its "CFBundleIdentifier": the bundles already opened
  // (whose folders still exist), then the bundles directly inside the search
  // folders registered below and then inside the extra folders given, each
  // folder's entries by name. None when no bundle has the identifier. A
  // bundle is a folder with a Contents/Info.plist; the others are passed over
  // without being opened.
  static std::shared_ptr<Bundle> bundleWithIdentifier(std::string_view identifier,
                                                      const std::vector<std::string>& moreFolders = {});
  // The search folders, in registration order (a folder registered twice
  // counts once).
  static void addBundleSearchFolder(const std::string& folder);
  static void removeBundleSearchFolder(const std::string& folder);

  ~Bundle();
  Bundle(const Bundle&) = delete;
  Bundle& operator=(const Bundle&) = delete;

  const std::string& bundlePath() const { return path_; }
  std::string resourcePath() const;
  std::string builtInPlugInsPath() const;
  // The loadable module named by "CFBundleExecutable" (the running executable
  // for the main bundle); none when the Info.plist names none.
  std::optional<std::string> executablePath() const;

  // The Info.plist dictionary; null when the file is missing or is not a
  // property-list dictionary (the executable's own folder has an empty one).
  const Dictionary* infoDictionary() const;
  const Value* objectForInfoDictionaryKey(std::string_view key) const;
  // "CFBundleIdentifier" when it is a string.
  std::optional<std::string> bundleIdentifier() const;
  // "CFBundleName"; else the folder name without its extension (the
  // executable's name for the executable's own folder).
  std::string bundleName() const;
  // "CFBundleDevelopmentRegion"; English when the Info.plist names none.
  std::string developmentRegion() const;

  // The path of the resource "<name>.<type>" (just <name> when type is empty)
  // in Resources[/subdirectory]; searched in the shared resources first, then
  // in the preferred localizations, the development region and "Base".
  // None when it is nowhere, or when a part is empty or leaves its folder.
  std::optional<std::string> pathForResource(std::string_view name, std::string_view type,
                                             std::string_view subdirectory = {}) const;
  // Every resource of the type (every file for an empty type) in the same
  // order of folders; a localized file shadows its namesakes of less
  // preferred localizations. Sorted by name within a folder.
  std::vector<std::string> pathsForResourcesOfType(std::string_view type,
                                                   std::string_view subdirectory = {}) const;

  // The names of the bundle's ".lproj" folders, sorted.
  std::vector<std::string> localizations() const;
  // The bundle's localizations that match the user's preferred languages, in
  // their order; when none matches, those of the development region. A bundle
  // without any localization follows the user: it answers the preferred
  // languages themselves.
  std::vector<std::string> preferredLocalizations() const;
  // The localizations that match the preferences, in the preferences' order:
  // "ja" matches "ja", "ja_JP" and "Japanese", the exact name first.
  static std::vector<std::string> preferredLocalizationsFrom(const std::vector<std::string>& localizations,
                                                             const std::vector<std::string>& preferences);

  // The key's text in the string table "<table>.strings" ("Localizable" when
  // the table is empty), looked up in the preferred localizations, then the
  // development region, "Base" and the shared resources, until one table has
  // it. Not found: the value when it is non-empty, else the key.
  std::string localizedString(std::string_view key, std::string_view value = {},
                              std::string_view table = {}) const;

  // Loads the executable module; true when it is (or already was) loaded; the
  // main bundle counts as loaded. A module that cannot be loaded is tried once;
  // the loader's message goes to the system log.
  bool load();
  bool isLoaded() const;
  // The class registered under the Info.plist key "NSPrincipalClass", after
  // loading; none when the bundle does not load or the class is not registered.
  ClassRef principalClass();
  // The class registered under the name, after loading; none when the bundle
  // does not load or no class has that name.
  ClassRef classNamed(std::string_view name);

 private:
  explicit Bundle(std::string canonicalPath);

  using Table = std::shared_ptr<const Dictionary>;

  std::vector<std::string> lookupLocalizations() const;
  std::string resourceFolder(std::string_view localization, std::string_view subdirectory) const;
  Table stringTable(const std::string& localization, const std::string& table) const;

  const std::string path_;
  // The running executable when this is the executable's own folder.
  std::string mainExecutable_;
  std::optional<Dictionary> info_;

  mutable std::mutex mutex_;  // guards the caches below
  mutable std::optional<std::vector<std::string>> localizations_;
  // The preferred languages it was made for, and the lookup order.
  mutable std::optional<std::pair<std::vector<std::string>, std::vector<std::string>>> lookupLocalizations_;
  mutable std::map<std::string, Table, std::less<>> tables_;  // "<localization>/<table>"

  // Recursive: a module's static initializers may ask their own bundle again.
  mutable std::recursive_mutex loadMutex_;
  std::unique_ptr<DynamicLibrary> module_;
  bool loadTried_ = false;
};

}  // namespace platform
