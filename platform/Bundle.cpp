/*
 * Models a bundle folder with Contents/Info.plist, Contents/Resources, Contents/PlugIns and an
 * executable in Contents/Linux. A registry shared by the whole process hands out one Bundle for
 * each canonical folder, and also holds an optional main bundle and the search folders used to
 * find bundles by identifier. Resource and string lookups try the unlocalized Resources folder and
 * then each .lproj folder in the order lookupLocalizations gives. Localizations, that order and
 * string tables are cached under mutex_. load opens the executable once through DynamicLibrary;
 * the running executable's own bundle counts as loaded from the start.
 */
#include "platform/Bundle.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "platform/DynamicLibrary.h"
#include "platform/Format.h"
#include "platform/LanguagePreferences.h"
#include "platform/Log.h"
#include "platform/PropertyList.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// bundles is keyed by canonical folder, so every spelling of a folder shares one Bundle;
// std::less<> lets string views be looked up without a copy.
struct Registry {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<Bundle>, std::less<>> bundles;
  std::shared_ptr<Bundle> main;
  std::vector<std::string> searchFolders;
};

// A function-local static, built on first use, with initialization that C++ makes thread-safe.
Registry& registry() {
  static Registry r;
  return r;
}

// canonical resolves symbolic links, "." and ".." and fails for missing paths; a path with an
// embedded NUL is refused because the system calls would cut it short there.
std::optional<std::string> canonicalFolder(const std::string& path) {
  if (path.empty() || path.find('\0') != std::string::npos) return std::nullopt;
  std::error_code ec;
  fs::path canonical = fs::canonical(path, ec);
  if (ec || !fs::is_directory(canonical, ec)) return std::nullopt;
  return canonical.string();
}

fs::path runningExecutable() {
  std::error_code ec;
  // Linux-only; without /proc the empty path leads executableBundlePath to an empty string.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe;
}

// The folder that stands for the running executable: the bundle around it when
// it sits in a bundle's Contents/Linux, else its own folder.
std::string executableBundlePath() {
  // Worked once per process: /Apps/Tool.app/Contents/Linux/tool gives /Apps/Tool.app, while
  // /usr/bin/tool gives /usr/bin.
  static const std::string path = [] {
    fs::path folder = runningExecutable().parent_path();
    if (folder.filename() == "Linux" && folder.parent_path().filename() == "Contents")
      folder = folder.parent_path().parent_path();
    return canonicalFolder(folder.string()).value_or(std::string());
  }();
  return path;
}

// One path component or a relative path inside a folder: nothing that climbs
// out of it or that the file system would read differently.
bool isPlainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

// Empty means no subdirectory; an absolute path and any ".." part are refused: "x/../y" fails on
// its second part, while "a/./b" passes.
bool isInnerPath(std::string_view path) {
  if (path.empty()) return true;
  if (path.front() == '/' || path.find('\0') != std::string_view::npos) return false;
  while (!path.empty()) {
    auto cut = path.find('/');
    auto part = path.substr(0, cut);
    if (part == "..") return false;
    if (cut == std::string_view::npos) break;
    path.remove_prefix(cut + 1);
  }
  return true;
}

bool exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

// An empty string counts as missing, so callers fall back to their defaults.
const std::string* infoString(const std::optional<Dictionary>& info, std::string_view key) {
  if (!info) return nullptr;
  const std::string* s = dictString(*info, key);
  return s && !s->empty() ? s : nullptr;
}

}  // namespace

// A missing Info.plist is allowed; an unreadable one is logged and leaves info_ empty.
Bundle::Bundle(std::string canonicalPath) : path_(std::move(canonicalPath)) {
  const std::string infoPath = path_ + "/Contents/Info.plist";
  if (exists(infoPath)) {
    auto info = PropertyList::readFile(infoPath);
    if (info && info->isDictionary())
      info_ = std::move(info->asDictionary());
    else
      systemLog(format("### ## Bundle: unreadable Info.plist %@", infoPath));
  }
  // The running executable's bundle records the real executable, which executablePath, load and
  // isLoaded rely on, and always gets some info dictionary.
  if (path_ == executableBundlePath()) {
    mainExecutable_ = runningExecutable().string();
    if (!info_) info_ = Dictionary{};
  }
}

Bundle::~Bundle() = default;

std::shared_ptr<Bundle> Bundle::bundleWithPath(const std::string& path) {
  // Canonicalizing outside the lock keeps the file system call from holding up other threads.
  auto canonical = canonicalFolder(path);
  if (!canonical) return nullptr;
  std::lock_guard<std::mutex> lock(registry().mutex);
  auto& slot = registry().bundles[*canonical];
  // operator[] inserts an empty slot first; building the Bundle under the lock means two threads
  // asking for one folder share a single Bundle.
  if (!slot) slot = std::shared_ptr<Bundle>(new Bundle(*canonical));
  return slot;
}

std::shared_ptr<Bundle> Bundle::bundleWithIdentifier(std::string_view identifier,
                                                     const std::vector<std::string>& moreFolders) {
  if (identifier.empty()) return nullptr;
  std::vector<std::string> folders;
  {
    std::lock_guard<std::mutex> lock(registry().mutex);
    // Registered bundles are tried first, skipping any whose folder is no longer a directory.
    for (const auto& [path, bundle] : registry().bundles) {
      auto id = bundle->bundleIdentifier();
      std::error_code ec;
      if (id && *id == identifier && fs::is_directory(path, ec)) return bundle;
    }
    // The folders are copied and scanned after the lock is released, because bundleWithPath below
    // takes the same non-recursive mutex.
    folders = registry().searchFolders;
  }
  folders.insert(folders.end(), moreFolders.begin(), moreFolders.end());
  for (const auto& folder : folders) {
    std::vector<fs::path> entries;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
      entries.push_back(it->path());
    // Sorting makes the first match in path order win when several bundles share an identifier.
    std::sort(entries.begin(), entries.end());
    for (const auto& entry : entries) {
      const std::string info = (entry / "Contents" / "Info.plist").string();
      if (!exists(info)) continue;
      auto plist = PropertyList::readFile(info);
      const std::string* id =
          plist && plist->isDictionary() ? dictString(plist->asDictionary(), "CFBundleIdentifier") : nullptr;
      if (id && *id == identifier)
        if (auto bundle = bundleWithPath(entry.string())) return bundle;
    }
  }
  return nullptr;
}

void Bundle::addBundleSearchFolder(const std::string& folder) {
  std::lock_guard<std::mutex> lock(registry().mutex);
  auto& folders = registry().searchFolders;
  // Adding a folder twice keeps its first place; the order of additions is the search order.
  if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
}

void Bundle::removeBundleSearchFolder(const std::string& folder) {
  std::lock_guard<std::mutex> lock(registry().mutex);
  auto& folders = registry().searchFolders;
  folders.erase(std::remove(folders.begin(), folders.end(), folder), folders.end());
}

std::shared_ptr<Bundle> Bundle::mainBundle() {
  {
    std::lock_guard<std::mutex> lock(registry().mutex);
    if (registry().main) return registry().main;
  }
  // Resolving the executable's folder asks the file system each time, and
  // callers such as every print service call ask often; the folder of the
  // running executable does not move.
  static const std::shared_ptr<Bundle> executableBundle = bundleWithPath(executableBundlePath());
  // A null executable bundle (for example without /proc) falls back to the current directory,
  // resolved again on each call.
  if (executableBundle) return executableBundle;
  return bundleWithPath(".");  // no /proc: the best guess left
}

bool Bundle::setMainBundle(const std::string& path) {
  auto bundle = bundleWithPath(path);
  if (!bundle) return false;
  setMainBundle(std::move(bundle));
  return true;
}

// Setting null drops the override, and mainBundle answers the executable's bundle again.
void Bundle::setMainBundle(std::shared_ptr<Bundle> bundle) {
  std::lock_guard<std::mutex> lock(registry().mutex);
  registry().main = std::move(bundle);
}

std::string Bundle::resourcePath() const { return path_ + "/Contents/Resources"; }

std::string Bundle::builtInPlugInsPath() const { return path_ + "/Contents/PlugIns"; }

std::optional<std::string> Bundle::executablePath() const {
  if (!mainExecutable_.empty()) return mainExecutable_;
  const std::string* name = infoString(info_, "CFBundleExecutable");
  // The name must be a single path component so the path cannot leave Contents/Linux.
  if (!name || !isPlainName(*name)) return std::nullopt;
  return path_ + "/Contents/Linux/" + *name;
}

const Dictionary* Bundle::infoDictionary() const { return info_ ? &*info_ : nullptr; }

const Value* Bundle::objectForInfoDictionaryKey(std::string_view key) const {
  return info_ ? dictFind(*info_, key) : nullptr;
}

std::optional<std::string> Bundle::bundleIdentifier() const {
  const std::string* id = infoString(info_, "CFBundleIdentifier");
  return id ? std::optional<std::string>(*id) : std::nullopt;
}

// Falls back to the executable's file name, then to the folder name without its extension:
// "/x/Mail.app" gives "Mail".
std::string Bundle::bundleName() const {
  if (const std::string* name = infoString(info_, "CFBundleName")) return *name;
  if (!mainExecutable_.empty()) return fs::path(mainExecutable_).filename().string();
  return fs::path(path_).stem().string();
}

std::string Bundle::developmentRegion() const {
  const std::string* region = infoString(info_, "CFBundleDevelopmentRegion");
  return region ? *region : "en";
}

// Read once and cached, so folders added later are not seen; "Base" is included like any other.
std::vector<std::string> Bundle::localizations() const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!localizations_) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(resourcePath(), ec), end; !ec && it != end; it.increment(ec)) {
      const fs::path& entry = it->path();
      std::error_code typeError;
      if (entry.extension() == ".lproj" && it->is_directory(typeError) && !entry.stem().empty())
        names.push_back(entry.stem().string());
    }
    std::sort(names.begin(), names.end());
    localizations_ = std::move(names);
  }
  return *localizations_;
}

// Preferences whose canonical language is empty are skipped, and each folder appears at most once,
// at its first match.
std::vector<std::string> Bundle::preferredLocalizationsFrom(const std::vector<std::string>& localizations,
                                                            const std::vector<std::string>& preferences) {
  std::vector<std::string> ordered;
  auto add = [&ordered](const std::string& name) {
    if (std::find(ordered.begin(), ordered.end(), name) == ordered.end()) ordered.push_back(name);
  };
  for (const auto& preference : preferences) {
    const std::string language = LanguagePreferences::canonicalLanguage(preference);
    if (language.empty()) continue;
    // The folder spelled like the preference or its code first, then the
    // other spellings of the same language ("ja", then "Japanese").
    for (const auto& name : localizations)
      if (name == preference || name == language) add(name);
    for (const auto& name : localizations)
      if (LanguagePreferences::canonicalLanguage(name) == language) add(name);
  }
  return ordered;
}

std::vector<std::string> Bundle::preferredLocalizations() const {
  const auto available = localizations();
  const auto languages = LanguagePreferences::preferredLanguages();
  // A bundle whose only localization is Base counts as unlocalized.
  bool localized =
      std::any_of(available.begin(), available.end(), [](const std::string& name) { return name != "Base"; });
  // Without localizations of its own a bundle (a tool, the host stand-in) is
  // not tied to a language: it speaks whatever the user prefers.
  if (!localized) return languages;
  auto ordered = preferredLocalizationsFrom(available, languages);
  // When none of the user's languages match, the development region's folders are used.
  if (ordered.empty()) ordered = preferredLocalizationsFrom(available, {developmentRegion()});
  return ordered;
}

std::vector<std::string> Bundle::lookupLocalizations() const {
  // Asked for every string looked up: answered again while the user's
  // languages stay the same (the bundle's localizations are read once).
  const auto languages = LanguagePreferences::preferredLanguages();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The cache is valid only while the user's language list is unchanged.
    if (lookupLocalizations_ && lookupLocalizations_->first == languages) return lookupLocalizations_->second;
  }
  // Computed without holding mutex_, since localizations takes it again; two threads may compute
  // at once, and the last to store wins.
  auto order = preferredLocalizations();
  const auto available = localizations();
  auto add = [&order](const std::string& name) {
    if (std::find(order.begin(), order.end(), name) == order.end()) order.push_back(name);
  };
  // Order: the user's matches, then the development region's spellings, then Base.
  for (const auto& name : preferredLocalizationsFrom(available, {developmentRegion()})) add(name);
  if (std::find(available.begin(), available.end(), "Base") != available.end()) add("Base");
  std::lock_guard<std::mutex> lock(mutex_);
  lookupLocalizations_.emplace(languages, order);
  return order;
}

// Builds paths such as Resources/ja.lproj/sub; an empty localization gives the shared folder.
std::string Bundle::resourceFolder(std::string_view localization, std::string_view subdirectory) const {
  std::string folder = resourcePath();
  if (!localization.empty()) folder.append("/").append(localization).append(".lproj");
  if (!subdirectory.empty()) folder.append("/").append(subdirectory);
  return folder;
}

std::optional<std::string> Bundle::pathForResource(std::string_view name, std::string_view type,
                                                   std::string_view subdirectory) const {
  // "png" and ".png" are treated the same.
  if (!type.empty() && type.front() == '.') type.remove_prefix(1);
  std::string file(name);
  if (!type.empty()) file.append(".").append(type);
  if (!isPlainName(name) || (!type.empty() && !isPlainName(type)) || !isInnerPath(subdirectory))
    return std::nullopt;
  // The unlocalized file wins over localized ones, and the first existing path is returned.
  std::string path = resourceFolder({}, subdirectory) + "/" + file;
  if (exists(path)) return path;
  for (const auto& localization : lookupLocalizations()) {
    path = resourceFolder(localization, subdirectory) + "/" + file;
    if (exists(path)) return path;
  }
  return std::nullopt;
}

std::vector<std::string> Bundle::pathsForResourcesOfType(std::string_view type,
                                                         std::string_view subdirectory) const {
  if (!type.empty() && type.front() == '.') type.remove_prefix(1);
  if ((!type.empty() && !isPlainName(type)) || !isInnerPath(subdirectory)) return {};
  std::vector<std::string> folders{resourceFolder({}, subdirectory)};
  for (const auto& localization : lookupLocalizations())
    folders.push_back(resourceFolder(localization, subdirectory));

  std::vector<std::string> paths;
  std::set<std::string> seen;
  const std::string suffix = type.empty() ? std::string() : "." + std::string(type);
  for (const auto& folder : folders) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code typeError;
      if (!it->is_regular_file(typeError)) continue;
      std::string name = it->path().filename().string();
      // The name must be longer than the suffix, so a file named just ".png" is not matched; with
      // no type, every regular file matches.
      if (name.size() > suffix.size() &&
          name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    for (auto& name : names)
      if (seen.insert(name).second) paths.push_back(folder + "/" + name);
  }
  return paths;
}

Bundle::Table Bundle::stringTable(const std::string& localization, const std::string& table) const {
  // An empty localization gives "/Localizable", the table in the shared Resources folder.
  const std::string key = localization + "/" + table;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (auto it = tables_.find(key); it != tables_.end()) return it->second;
  }
  // A missing or unreadable table is cached as null, so it is not read or logged again.
  Table loaded;
  const std::string path = resourceFolder(localization, {}) + "/" + table + ".strings";
  if (exists(path)) {
    auto value = PropertyList::readFile(path);
    if (value && value->isDictionary())
      loaded = std::make_shared<const Dictionary>(std::move(value->asDictionary()));
    else
      systemLog(format("### ## Bundle: unreadable string table %@", path));
  }
  std::lock_guard<std::mutex> lock(mutex_);
  // If another thread stored the key first, its table is kept and returned.
  return tables_.try_emplace(key, std::move(loaded)).first->second;
}

std::string Bundle::localizedString(std::string_view key, std::string_view value,
                                    std::string_view table) const {
  const std::string tableName = table.empty() ? std::string("Localizable") : std::string(table);
  // A table name that is not a plain name skips the search and returns the fallback.
  if (isPlainName(tableName)) {
    auto search = lookupLocalizations();
    search.emplace_back();  // the shared resources last
    for (const auto& localization : search) {
      Table strings = stringTable(localization, tableName);
      if (!strings) continue;
      if (const std::string* text = dictString(*strings, key)) return *text;
    }
  }
  // The given value, or the key itself when no value is given.
  return std::string(value.empty() ? key : value);
}

bool Bundle::load() {
  // Recursive, so code reached from here may call load or isLoaded again on this thread.
  std::lock_guard<std::recursive_mutex> lock(loadMutex_);
  if (module_ || !mainExecutable_.empty()) return true;
  // A failed load is not retried; every later call answers false.
  if (loadTried_) return false;
  loadTried_ = true;
  auto executable = executablePath();
  if (!executable) return false;
  // Local symbols: every pane module is built on its own and may well define
  // helpers of the same name as another; with global symbols the first module
  // loaded would silently answer the later ones' calls. The modules share
  // state only through the libraries they link (the class registry among
  // them), and their classes are found by name there, never through dlsym.
  // The code stays mapped after the handle closes: instances made by the
  // module's factories can outlive this bundle's handle (at process exit, for
  // one), and their code must not disappear under them.
  DynamicLibrary::Options options;
  options.globalSymbols = false;
  options.keepCodeLoaded = true;
  std::string error;
  module_ = DynamicLibrary::open(*executable, options, &error);
  if (!module_) {
    systemLog(format("### ## Bundle load failed: %@", error));
    return false;
  }
  return true;
}

bool Bundle::isLoaded() const {
  std::lock_guard<std::recursive_mutex> lock(loadMutex_);
  return module_ || !mainExecutable_.empty();
}

ClassRef Bundle::principalClass() {
  // Both class lookups load first and answer null when that fails; the class comes from the shared
  // registry by name, not from the module itself.
  if (!load()) return nullptr;
  const std::string* name = infoString(info_, "NSPrincipalClass");
  return name ? ClassRegistry::shared().classNamed(*name) : nullptr;
}

ClassRef Bundle::classNamed(std::string_view name) {
  if (!load()) return nullptr;
  return ClassRegistry::shared().classNamed(name);
}

}  // namespace platform
