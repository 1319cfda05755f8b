#pragma once
// Where the plug-in keeps its per-user and per-machine files, which resource
// files belong to the running product, and a few fixed settings.
//
// Folders are <base>/<first level>/<maker>/<product>/<sub folder>/<kind>:
//   favorite            user's Library/Preferences/Tav Rin/...
//   profile, SpotColor, SpotColorDataUser
//                       machine's Library/Preferences/TavRin/...
//                       ("Printers" instead of "Preferences" before 10.7)
// The product and sub folder names come from the "miscellaneous" resource of
// the plug-in: a dictionary keyed by application type (the plug-in's bundle
// name) whose entries name the product's folders and resource files.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/TextEncoding.h"
#include "platform/Value.h"

namespace platform::ui {
class PopUpButton;
}

namespace ComTavRinKZ2M4_Plugin {

class StringEscapeConverter;

class AppPreference {
 public:
  static std::shared_ptr<AppPreference> sharedInstance();
  // A separate instance (its own cached language answer); the plug-in uses
  // the shared one.
  AppPreference() = default;
  AppPreference(const AppPreference&) = delete;
  AppPreference& operator=(const AppPreference&) = delete;

  // The device type that favorite files carry.
  static constexpr std::int32_t destinationIotType() { return 4; }
  // Text of favorite files and of the exchange with the print server.
  static constexpr platform::TextEncoding stringEncodingForServer() { return platform::TextEncoding::UTF8; }

  // Whether the host application's first preferred localization is Japanese;
  // asked once, then kept.
  bool isJapanesePreferred();

  // The resource names of an application type (none: the plug-in's bundle
  // name); none, logged, when the "miscellaneous" resource has no such entry.
  std::optional<std::string> convertTableFileNameWithAppName(
      const std::optional<std::string>& appName = {}) const;
  std::optional<std::string> panesTreeFileNameWithAppName(
      const std::optional<std::string>& appName = {}) const;
  std::optional<std::string> ppdFileNameWithAppName(const std::optional<std::string>& appName = {}) const;

  // One folder each (empty when the product's folder names are unknown);
  // created, with every missing folder above it, when asked.
  std::vector<std::string> favoriteFolderPathArray(bool createIfNeed) const;
  std::vector<std::string> profileFolderPathArray(bool createIfNeed) const;
  std::vector<std::string> spotColorFolderPathArray(bool createIfNeed) const;
  std::vector<std::string> spotColorDataUserFolderPathArray(bool createIfNeed) const;

  // The first folder of the list, else the user's home folder.
  std::string firstProfileFolder(bool createIfNeed) const;
  std::string firstSpotColorFolder(bool createIfNeed) const;
  std::string firstSpotColorDataUserFolder(bool createIfNeed) const;

  // Every favorite file of every favorite folder (created when missing),
  // folder by folder, in the order of the folder listing.
  std::vector<std::string> arrayForFavoritePath() const;

  // Writes a new favorite file in the favorite folder, replacing one of the
  // same name, and answers its path (written or not). None when the name or
  // the settings are none, or when the name cannot be a file name in the
  // folder (logged).
  std::optional<std::string> saveFavoriteOnFavoriteDirectory(
      const std::optional<std::string>& name, const std::optional<std::string>& comment,
      const std::optional<platform::Dictionary>& content) const;

  // The settings of a ".cps" profile: "key=value" lines ended by CR LF, UTF-8
  // or else code page 850. None for a none or empty path and for a file that
  // cannot be read (logged); raises "File not found" when nothing is there.
  std::optional<platform::Dictionary> profileDictionaryWithContentsOfFile(
      const std::optional<std::string>& path) const;

  // Fills the favorites pop-up: the default favorite (represented object "")
  // first, then, after a separator, one item per favorite file (represented
  // object its path), folder by folder; the first item selected. Items are
  // added as they are, so a favorite that shares a title with another item
  // never takes that item's place.
  void buildFavoritePopup(platform::ui::PopUpButton& popup) const;
  // The same for profiles: "none" first, then the profile files that can be
  // read; the item titled selectTitle selected, else the first. Makes sure
  // the spot-colour folders exist.
  void buildProfilePopup(platform::ui::PopUpButton& popup,
                         const std::optional<std::string>& selectTitle) const;

 private:
  // The listing of one folder: full paths of the visible files with the
  // extension, in the order of the listing.
  std::vector<std::string> _pathArrayForOneFavoriteFolder(const std::string& folder) const;
  std::vector<std::string> _pathArrayForOneProfileFolder(const std::string& folder) const;
  std::vector<std::string> _subFolderPathArray(const std::string& kind, bool createIfNeed) const;
  std::optional<platform::Dictionary> _informations(const std::optional<std::string>& appName) const;
  std::optional<std::string> _informationNamed(const char* key,
                                               const std::optional<std::string>& appName) const;

  std::optional<bool> _isJapanesePreferred;
};

// The usual escape rules (util/FormatterFunctions.h) for the language that
// these preferences prefer.
void attachEscapeRule(StringEscapeConverter& converter, AppPreference& preference);

}  // namespace ComTavRinKZ2M4_Plugin
