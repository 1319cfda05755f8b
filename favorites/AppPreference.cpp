/*
 * Locates the plugin's folders for favorites, profiles and spot-color data, and lists the favorite
 * (.pfj) and profile (.cps) files in them. It reads profiles as key=value settings, saves
 * favorites, and fills the favorite and profile pop-up buttons. Every folder path comes from
 * _subFolderPathArray, which takes productFolderName and subFolderName from the bundle's
 * information dictionary, so a missing entry there leaves the folder lists empty. Listings go
 * through listFolder, and the popup builders turn them into menu items. The shared instance caches
 * the Japanese-language answer, and a static initializer hands that answer to the escape rules
 * when the library loads.
 */
#include "favorites/AppPreference.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "favorites/FavoriteFile.h"
#include "platform/AtomicFile.h"
#include "platform/Bundle.h"
#include "platform/Exception.h"
#include "platform/FileDescriptor.h"
#include "platform/FileServices.h"
#include "platform/Format.h"
#include "platform/Log.h"
#include "platform/StandardFolders.h"
#include "platform/ui/Image.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/PopUpButton.h"
#include "util/BundleFunctions.h"
#include "util/FormatterFunctions.h"
#include "util/OSVersion.h"
#include "util/ResourceFunctions.h"

namespace ComTavRinKZ2M4_Plugin {

namespace {

constexpr const char* kFavoriteKind = "favorite";
constexpr const char* kProfileKind = "profile";
constexpr const char* kSpotColorKind = "SpotColor";
constexpr const char* kSpotColorDataUserKind = "SpotColorDataUser";
constexpr std::string_view kProfileExtension = ".cps";
// What FavoriteFile::hasExtension looks for.
constexpr std::string_view kFavoriteExtension = ".pfj";
constexpr mode_t kFolderPermissions = 0775;
// The first release whose machine-wide folders live under "Preferences".
constexpr int kRelease10_7 = 10070;

std::string joinPath(std::string path, const std::string& component) {
  if (component.empty()) return path;
  // A separator is added only when path lacks one, so a folder ending in '/' does not get a second
  // one; an empty path yields the component alone.
  if (!path.empty() && path.back() != '/') path += '/';
  return path + component;
}

// The user's own Library even when the host runs in a container whose
// Library lies deeper: the path up to its first "Library" component.
std::string userLibraryRoot(const std::string& library) {
  std::size_t start = 0;
  while (start <= library.size()) {
    std::size_t end = library.find('/', start);
    if (end == std::string::npos) end = library.size();
    // Components are compared whole: "/Users/u/Library/Containers/app/Data/Library" returns
    // "/Users/u/Library" at the first match. A path with no such component comes back unchanged.
    if (library.compare(start, end - start, "Library") == 0) return library.substr(0, end);
    start = end + 1;
  }
  return library;
}

// Only regular files: opening a FIFO or reading a device would never end.
std::optional<std::string> readWholeFile(const std::string& path, std::string* error) {
  platform::FileDescriptor file = platform::FileServices::openFileForReading(path, error);
  if (!file) return std::nullopt;
  std::optional<std::string> bytes = file.readAll();
  // An open failure leaves whatever openFileForReading put in error; a read failure takes errno's
  // text.
  if (!bytes) *error = std::strerror(errno);
  return bytes;
}

// The type of a folder entry where the listing did not tell it.
unsigned char entryType(int folderFd, const char* name, unsigned char listed) {
  if (listed != DT_UNKNOWN) return listed;
  struct stat st {};
  // Checked without following links, so a link reports as DT_LNK. Folders, FIFOs, devices and a
  // failed stat all become DT_UNKNOWN, which the caller rejects.
  if (::fstatat(folderFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return DT_UNKNOWN;
  return S_ISREG(st.st_mode) ? DT_REG : S_ISLNK(st.st_mode) ? DT_LNK : DT_UNKNOWN;
}

// Full paths of the visible regular files of the folder whose names end with
// the extension, in the order of the listing. A folder may hold thousands of
// favorites, so each entry costs at most one look at its inode and one at its
// flags: d_type answers for plain files, and only links are followed (and
// kept only when they stay in the folder, so that no file from elsewhere is
// offered and read as a favorite or profile).
std::vector<std::string> listFolder(const std::string& folder, std::string_view extension,
                                    bool removeStaleTemporaries) {
  std::vector<std::string> paths;
  // path is built once and reused: for folder "/a/b" it is "/a/b/x" and nameStart is 5, so each
  // entry resizes it back to "/a/b/" before appending its name.
  std::string path = joinPath(folder, "x");
  const std::size_t nameStart = path.size() - 1;
  std::string error;
  const bool listed = platform::FileServices::forEachEntry(
      folder,
      [&](int folderFd, const char* name, unsigned char type) {
        const std::string_view entry(name);
        // Hidden names are never offered; in favorite folders they are also checked for stale
        // temporaries.
        if (entry.starts_with('.')) {
          // Left behind by a write that was killed on its way.
          if (removeStaleTemporaries) platform::AtomicFile::removeIfStaleTemporary(folderFd, name);
          return;
        }
        if (!entry.ends_with(extension)) return;
        type = entryType(folderFd, name, type);
        if (type == DT_LNK) {
          // A dangling link or one to a folder or a FIFO is no favorite either.
          struct stat st {};
          // This second stat follows the link: the target must be a regular file, and
          // linkStaysInFolder must also agree.
          if (::fstatat(folderFd, name, &st, 0) != 0 || !S_ISREG(st.st_mode) ||
              !platform::FileServices::linkStaysInFolder(folderFd, folder, name))
            return;
        } else if (type != DT_REG) {
          return;
        }
        path.resize(nameStart);
        path += entry;
        const std::optional<std::uint16_t> flags = platform::FileServices::finderFlags(path);
        // A file whose flags cannot be read is kept.
        if (flags && (*flags & platform::FileServices::kIsInvisible) != 0) return;
        paths.push_back(path);
      },
      &error);
  // A listing failure discards any paths gathered so far and answers an empty list.
  if (!listed) {
    platform::systemLog(platform::format("### ## Fail to list \"%@\" (%@)", folder, error));
    return {};
  }
  return paths;
}

// The platform keeps no icon of a file's own; a favorite or profile file
// shows as the document it is.
std::shared_ptr<platform::ui::Image> smallDocumentIcon() {
  std::shared_ptr<platform::ui::Image> icon = platform::ui::Image::systemIcon("GenericDocument");
  // A missing system icon leaves the item without an image.
  if (icon) icon->setSize({16, 16});
  return icon;
}

std::shared_ptr<platform::ui::MenuItem> popupItem(const std::string& title,
                                                  const std::string& representedObject) {
  auto item = std::make_shared<platform::ui::MenuItem>(title);
  // The file path rides along as the item's represented object; the default entries carry an empty
  // string.
  item->setRepresentedObject(platform::Value(representedObject));
  item->setImage(smallDocumentIcon());
  return item;
}

// The formatters' escape rules sit below this folder and cannot ask the
// shared preferences themselves; the answer is handed down once the library
// is loaded, before any field can be given a formatter.
[[maybe_unused]] const bool kEscapeRuleLanguageRegistered = [] {
  // Only the lambda is registered at load; the shared instance is made on the lambda's first call.
  setEscapeRuleLanguageSource([] { return AppPreference::sharedInstance()->isJapanesePreferred(); });
  return true;
}();

}  // namespace

std::shared_ptr<AppPreference> AppPreference::sharedInstance() {
  static const std::shared_ptr<AppPreference> instance = std::make_shared<AppPreference>();
  return instance;
}

bool AppPreference::isJapanesePreferred() {
  // Computed on the first call and cached for the instance's lifetime, so later language changes
  // are not picked up. Only the host's first preferred localization is checked, and it must equal
  // "Japanese" or "ja" exactly. No host bundle gives false.
  if (!_isJapanesePreferred) {
    bool japanese = false;
    if (auto host = platform::Bundle::mainBundle()) {
      const std::vector<std::string> localizations = host->preferredLocalizations();
      japanese =
          !localizations.empty() && (localizations.front() == "Japanese" || localizations.front() == "ja");
    }
    _isJapanesePreferred = japanese;
  }
  return *_isJapanesePreferred;
}

std::optional<platform::Dictionary> AppPreference::_informations(
    const std::optional<std::string>& appName) const {
  const std::shared_ptr<platform::Bundle> bundle = BSPrincipalBundle();
  std::optional<std::string> type = appName;
  // With no app name, the principal bundle's name is used.
  if (!type && bundle) type = bundle->bundleName();
  // The name picks an entry of the bundle's "miscellaneous" dictionary, and that entry must itself
  // be a dictionary. An empty name, or a missing bundle, table or entry, all end in the log line
  // and no value.
  if (type && !type->empty()) {
    if (auto miscellaneous = DictionaryNamed("miscellaneous", bundle)) {
      if (const platform::Value* entry = platform::dictFind(*miscellaneous, *type))
        if (const platform::Dictionary* informations = entry->dictionaryIf()) return *informations;
    }
  }
  platform::systemLog("### ## fail to retrieve infomations dictionary");
  return std::nullopt;
}

std::optional<std::string> AppPreference::_informationNamed(const char* key,
                                                            const std::optional<std::string>& appName) const {
  auto informations = _informations(appName);
  if (!informations) return std::nullopt;
  // A key whose value is not a string answers nothing, like a missing key.
  if (const std::string* value = platform::dictString(*informations, key)) return *value;
  return std::nullopt;
}

std::optional<std::string> AppPreference::convertTableFileNameWithAppName(
    const std::optional<std::string>& appName) const {
  return _informationNamed("convertTableFileName", appName);
}

std::optional<std::string> AppPreference::panesTreeFileNameWithAppName(
    const std::optional<std::string>& appName) const {
  return _informationNamed("panesTreeFileName", appName);
}

std::optional<std::string> AppPreference::ppdFileNameWithAppName(
    const std::optional<std::string>& appName) const {
  return _informationNamed("ppdFileName", appName);
}

std::vector<std::string> AppPreference::_subFolderPathArray(const std::string& kind,
                                                            bool createIfNeed) const {
  auto informations = _informations(std::nullopt);
  if (!informations) return {};
  // Both names are required; without them no folder is offered and none is created.
  const std::string* product = platform::dictString(*informations, "productFolderName");
  const std::string* sub = platform::dictString(*informations, "subFolderName");
  if (!product || !sub) return {};

  // Only favorites are per user; profiles and both spot-color kinds live under the machine-wide
  // Library.
  const bool perUser = kind == kFavoriteKind;
  std::optional<std::string> library = perUser ? platform::StandardFolders::userLibraryFolder()
                                               : platform::StandardFolders::machineLibraryFolder();
  std::string path;
  if (library && !library->empty()) {
    // Machine-wide folders sit under "Printers" before release 10.7 and under "Preferences" from
    // then on. The per-user favorite folder is always under "Preferences", below the user's own
    // Library root.
    const bool legacy = !perUser && osVersionFromAppKitVersion() < kRelease10_7;
    path = joinPath(perUser ? userLibraryRoot(*library) : *library, legacy ? "Printers" : "Preferences");
    path = joinPath(path, perUser ? "Tav Rin" : "TavRin");
    // For example, a user Library at "/Users/u/Library", product P and sub-folder S give a
    // favorite folder below "/Users/u/Library/Preferences" and the vendor folder, ending in
    // "P/S/favorite".
    path = joinPath(joinPath(joinPath(path, *product), *sub), kind);
    // Creation errors show later, when the listing of the folder fails.
    if (createIfNeed && !platform::FileServices::fileExists(path))
      platform::FileServices::createDirectory(path, kFolderPermissions);
  } else {
    // Without a Library folder the user's Preferences folder is used, and nothing is created
    // there.
    path = joinPath(platform::StandardFolders::userPreferencesFolder(), "Tav Rin");
    path = joinPath(joinPath(joinPath(path, *product), *sub), kind);
  }
  // At most one folder is ever returned.
  if (path.empty()) return {};
  return {path};
}

std::vector<std::string> AppPreference::favoriteFolderPathArray(bool createIfNeed) const {
  return _subFolderPathArray(kFavoriteKind, createIfNeed);
}

std::vector<std::string> AppPreference::profileFolderPathArray(bool createIfNeed) const {
  return _subFolderPathArray(kProfileKind, createIfNeed);
}

std::vector<std::string> AppPreference::spotColorFolderPathArray(bool createIfNeed) const {
  return _subFolderPathArray(kSpotColorKind, createIfNeed);
}

std::vector<std::string> AppPreference::spotColorDataUserFolderPathArray(bool createIfNeed) const {
  return _subFolderPathArray(kSpotColorDataUserKind, createIfNeed);
}

namespace {
std::string firstOrHome(const std::vector<std::string>& folders) {
  // With no folder configured, the home folder stands in.
  return folders.empty() ? platform::StandardFolders::homeFolder() : folders.front();
}
}  // namespace

std::string AppPreference::firstProfileFolder(bool createIfNeed) const {
  return firstOrHome(profileFolderPathArray(createIfNeed));
}

std::string AppPreference::firstSpotColorFolder(bool createIfNeed) const {
  return firstOrHome(spotColorFolderPathArray(createIfNeed));
}

std::string AppPreference::firstSpotColorDataUserFolder(bool createIfNeed) const {
  return firstOrHome(spotColorDataUserFolderPathArray(createIfNeed));
}

std::vector<std::string> AppPreference::_pathArrayForOneFavoriteFolder(const std::string& folder) const {
  // Only favorite listings remove stale temporaries; profile listings just skip hidden files.
  return listFolder(folder, kFavoriteExtension, /*removeStaleTemporaries=*/true);
}

std::vector<std::string> AppPreference::_pathArrayForOneProfileFolder(const std::string& folder) const {
  return listFolder(folder, kProfileExtension, /*removeStaleTemporaries=*/false);
}

std::vector<std::string> AppPreference::arrayForFavoritePath() const {
  std::vector<std::string> paths;
  // Folders are created when missing, so listing favorites also lays out the folder tree.
  for (const std::string& folder : favoriteFolderPathArray(true)) {
    std::vector<std::string> some = _pathArrayForOneFavoriteFolder(folder);
    paths.insert(paths.end(), some.begin(), some.end());
  }
  return paths;
}

std::optional<std::string> AppPreference::saveFavoriteOnFavoriteDirectory(
    const std::optional<std::string>& name, const std::optional<std::string>& comment,
    const std::optional<platform::Dictionary>& content) const {
  if (!name || !content) return std::nullopt;
  const std::vector<std::string> folders = favoriteFolderPathArray(true);
  if (folders.empty()) return std::nullopt;
  // New favorites always go to the first folder; a name that pathWithName refuses is logged and
  // answers nothing.
  std::optional<std::string> path = FavoriteFile::pathWithName(name, folders.front());
  if (!path) {
    platform::systemLog(platform::format("### ## invalid favorite name \"%@\"", *name));
    return std::nullopt;
  }
  FavoriteFile favorite;
  favorite.setOptions(content);
  favorite.setComment(comment);
  favorite.writeToFile(*path);
  return path;
}

std::optional<platform::Dictionary> AppPreference::profileDictionaryWithContentsOfFile(
    const std::optional<std::string>& path) const {
  if (!path || path->empty()) return std::nullopt;
  // A missing file raises rather than answering nothing; buildProfilePopup catches this for files
  // removed since the listing.
  if (!platform::FileServices::fileExists(*path))
    platform::raise("File not found", platform::format("%@ not found", *path));

  std::string error;
  std::optional<std::string> text;
  if (auto bytes = readWholeFile(*path, &error)) {
    // The server's text encoding is tried first and CP850 second; the file is logged and skipped
    // only when both fail.
    text = platform::decodeText(*bytes, stringEncodingForServer());
    if (!text) {
      error = "not valid UTF-8";
      text = platform::decodeText(*bytes, platform::TextEncoding::CP850);
    }
  }
  if (!text) {
    platform::systemLog(platform::format("### ## fail to read \"%@\" (encoding=%d, error=%@)", *path,
                                         static_cast<int>(stringEncodingForServer()), error));
    return std::nullopt;
  }

  platform::Dictionary settings;
  std::size_t start = 0;
  while (start < text->size()) {
    std::size_t end = text->find('\n', start);
    end = end == std::string::npos ? text->size() : end + 1;
    std::string_view line = std::string_view(*text).substr(start, end - start);
    start = end;
    // A bare line end holds nothing to read.
    if (line.size() < 2) continue;
    // Lines end with CR LF; a line with only LF, or a last line with no end,
    // keeps all its own characters.
    if (line.ends_with("\r\n"))
      line.remove_suffix(2);
    else if (line.ends_with('\n'))
      line.remove_suffix(1);
    // Leading blanks, including a stray CR, are dropped, and a line of blanks only is skipped.
    const std::size_t first = line.find_first_not_of(" \t\v\f\r");
    if (first == std::string_view::npos) continue;
    line.remove_prefix(first);
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    // The key is everything before the first '=' and may be empty or keep trailing spaces; the
    // value is the rest, with any further '=' included. "  Mode=A=B\r\n" stores key "Mode" with
    // value "A=B". A later line with the same key replaces the earlier one.
    settings[std::string(line.substr(0, equals))] = std::string(line.substr(equals + 1));
  }
  return settings;
}

void AppPreference::buildFavoritePopup(platform::ui::PopUpButton& popup) const {
  try {
    popup.removeAllItems();
    // Item 0 is always this default entry with an empty path, so a separator comes before every
    // non-empty folder's group.
    popup.addItem(popupItem(BSLocalizedStringOrKey("DefaultFavorite"), ""));
    for (const std::string& folder : favoriteFolderPathArray(true)) {
      const std::vector<std::string> paths = _pathArrayForOneFavoriteFolder(folder);
      if (!paths.empty() && popup.numberOfItems() > 0) popup.addSeparator();
      for (const std::string& path : paths) popup.addItem(popupItem(*FavoriteFile::nameWithPath(path), path));
    }
    // The default entry is selected after every rebuild.
    popup.selectItemAtIndex(0);
  } catch (...) {
    // Any exception is only logged, and the popup keeps whatever items were added before it.
    const platform::CaughtException e = platform::describeCurrentException();
    platform::systemLog(
        platform::format("### ## exception caught in buildFavoritePopup %@ %@", e.name, e.reason));
  }
}

void AppPreference::buildProfilePopup(platform::ui::PopUpButton& popup,
                                      const std::optional<std::string>& selectTitle) const {
  try {
    // Called only for their side effect: both spot-color folders are created when missing before
    // the profiles are listed.
    spotColorFolderPathArray(true);
    spotColorDataUserFolderPathArray(true);
    popup.removeAllItems();
    popup.addItem(popupItem(BSLocalizedStringOrKey("none"), ""));
    for (const std::string& folder : profileFolderPathArray(true)) {
      std::vector<std::string> paths = _pathArrayForOneProfileFolder(folder);
      // Files that cannot be read or parsed at build time are left out. A file removed since the
      // listing raises, and it is dropped as well.
      std::erase_if(paths, [this](const std::string& path) {
        try {
          return !profileDictionaryWithContentsOfFile(path);
        } catch (const platform::Exception&) {
          return true;  // gone since the listing
        }
      });
      if (!paths.empty() && popup.numberOfItems() > 0) popup.addSeparator();
      for (const std::string& path : paths) popup.addItem(popupItem(*FavoriteFile::nameWithPath(path), path));
    }
    popup.selectItemAtIndex(0);
    // The default entry is selected first, so it stays chosen when no title is given.
    if (selectTitle) popup.selectItemWithTitle(*selectTitle);
  } catch (...) {
    // Any exception is only logged, and the popup keeps whatever items were added before it.
    const platform::CaughtException e = platform::describeCurrentException();
    platform::systemLog(
        platform::format("### ## exception caught in buildProfilePopup %@ %@", e.name, e.reason));
  }
}

void attachEscapeRule(StringEscapeConverter& converter, AppPreference& preference) {
  // Forwards the preference's cached language answer to the overload that takes a flag.
  attachEscapeRule(converter, preference.isJapanesePreferred());
}

}  // namespace ComTavRinKZ2M4_Plugin
