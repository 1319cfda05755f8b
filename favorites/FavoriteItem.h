#pragma once
// One row of the favorites manager: a favorite's name, comment and file, and
// the rules for names and comments that the user types. Two rows have no
// file: the current setting ("<" localized "CurrentSetting" ">") and the
// default favorite (localized "DefaultFavorite", the driver's defaults).

#include <compare>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "platform/Value.h"

namespace ComTavRinKZ2M4_Plugin {

class FavoriteItem {
 public:
  static std::shared_ptr<FavoriteItem> favoriteItemWithName(const std::optional<std::string>& name);
  // initWithName:
  explicit FavoriteItem(const std::optional<std::string>& name = std::nullopt);

  std::optional<std::string> name() const { return _field("name"); }
  std::optional<std::string> comment() const { return _field("comment"); }
  std::optional<std::string> path() const { return _field("path"); }
  // Each setter given none leaves its field as it is.
  void setName(const std::optional<std::string>& name) { _setField("name", name); }
  void setComment(const std::optional<std::string>& comment) { _setField("comment", comment); }
  void setPath(const std::optional<std::string>& path) { _setField("path", path); }
  // The fields under "name", "comment" and "path".
  const platform::Dictionary& dictionary() const { return _item; }

  // Bytes in the system's default narrow encoding.
  static constexpr std::size_t maxNameLength() { return 27; }
  static constexpr std::size_t maxCommentLength() { return 255; }

  // None when the name may be used, else the localized message saying why.
  // Besides the length, white space and the localized forbidden characters,
  // a name must make exactly one visible file in the favorites folder: it
  // holds no "/" and does not begin with ".".
  static std::optional<std::string> checkName(const std::optional<std::string>& name);
  // None when the comment fits (also in the UTF-8 of favorite files), else
  // the localized message.
  static std::optional<std::string> checkComment(const std::optional<std::string>& comment);

  static std::string defaultFavoriteName();
  static std::string currentSettingName();
  static bool isEqualToDefaultFavoriteName(const std::optional<std::string>& name);

  // The manager's order: the current setting, the default favorite, then
  // the favorites by path (by name when either has no path).
  std::weak_ordering compare(const FavoriteItem& other) const;

 private:
  std::optional<std::string> _field(const char* key) const;
  void _setField(const char* key, const std::optional<std::string>& value);

  platform::Dictionary _item;
};

}  // namespace ComTavRinKZ2M4_Plugin
