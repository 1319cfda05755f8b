/*
 * Holds a favorite's name, comment and path as string fields of one dictionary, and checks the
 * names and comments the user types. checkName and checkComment answer a localized message, or
 * none, from byte limits, the localized forbidden-character list, folder-escaping names and white
 * space, decoding UTF-8 one code point at a time where characters matter. compare sorts the two
 * built-in rows, named by localized strings, ahead of the favorites.
 */
#include "favorites/FavoriteItem.h"

#include "favorites/FavoriteFile.h"
#include "platform/Format.h"
#include "util/BundleFunctions.h"
#include "util/StringFunctions.h"

namespace ComTavRinKZ2M4_Plugin {

namespace {

// The code point that starts at `i` (advancing past it); a byte that does not
// start a well-formed sequence stands for itself.
char32_t nextCodePoint(std::string_view text, std::size_t& i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  if (length > 1 && i + length <= text.size()) {
    // Example: "é" is C3 A9, so length is 2, the mask 0x3F >> 1 keeps 0x03 of the lead, and (0x03
    // << 6) | 0x29 gives U+00E9. A sequence cut by the end of the text or with a bad continuation
    // byte advances one byte.
    char32_t c = lead & (0x3F >> (length - 1));
    bool valid = true;
    for (std::size_t k = 1; k < length; ++k) {
      const auto byte = static_cast<unsigned char>(text[i + k]);
      valid = valid && (byte & 0xC0) == 0x80;
      c = (c << 6) | (byte & 0x3F);
    }
    if (valid) {
      i += length;
      return c;
    }
  }
  i += 1;
  return lead;
}

bool isWhiteSpace(char32_t c) {
  // Tab through carriage return, space and the listed Unicode spaces; a stray byte 0x85 or 0xA0
  // also counts, since nextCodePoint answers it as itself.
  return c == ' ' || (c >= '\t' && c <= '\r') || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

bool isOnlyWhiteSpace(std::string_view text) {
  for (std::size_t i = 0; i < text.size();)
    if (!isWhiteSpace(nextCodePoint(text, i))) return false;
  return true;
}

bool containsAnyCharacterOf(std::string_view text, std::string_view characters) {
  // Walks the list by code point, so a multi-byte forbidden character matches only as its whole
  // sequence, never by one of its bytes.
  for (std::size_t i = 0; i < characters.size();) {
    const std::size_t start = i;
    nextCodePoint(characters, i);
    if (text.find(characters.substr(start, i - start)) != std::string_view::npos) return true;
  }
  return false;
}

// Whatever the localized list says, a name is one path component that makes
// a file the favorites listing shows.
bool escapesFolder(std::string_view name) {
  // A leading dot covers "." and ".." and also hidden files, which the favorites listing leaves
  // out.
  return name.find('/') != std::string_view::npos || name.find('\0') != std::string_view::npos ||
         name.starts_with(".");
}

// The localized list of characters that names must not hold. A table without
// the entry answers the key itself, whose letters are no such list.
std::string forbiddenCharacters() {
  constexpr const char* kKey = "characterSet_InvalidCharsForFavorite";
  std::optional<std::string> characters = BSLocalizedString(kKey);
  if (!characters || *characters == kKey) return {};
  return *characters;
}

}  // namespace

std::shared_ptr<FavoriteItem> FavoriteItem::favoriteItemWithName(const std::optional<std::string>& name) {
  return std::make_shared<FavoriteItem>(name);
}

FavoriteItem::FavoriteItem(const std::optional<std::string>& name) { setName(name); }

std::optional<std::string> FavoriteItem::_field(const char* key) const {
  // A field that exists but is not a string answers none, like a missing one.
  if (const std::string* value = platform::dictString(_item, key)) return *value;
  return std::nullopt;
}

void FavoriteItem::_setField(const char* key, const std::optional<std::string>& value) {
  if (value) _item[key] = *value;
}

std::string FavoriteItem::defaultFavoriteName() { return BSLocalizedStringOrKey("DefaultFavorite"); }

std::string FavoriteItem::currentSettingName() {
  return platform::format("<%@>", BSLocalizedStringOrKey("CurrentSetting"));
}

bool FavoriteItem::isEqualToDefaultFavoriteName(const std::optional<std::string>& name) {
  return name && *name == defaultFavoriteName();
}

std::optional<std::string> FavoriteItem::checkName(const std::optional<std::string>& name) {
  if (!name) return std::nullopt;
  // Any failing condition gives the same message; the default favorite's name gets its own message
  // only after passing them all.
  if (name->empty() || lengthByBytes(*name) > maxNameLength() ||
      containsAnyCharacterOf(*name, forbiddenCharacters()) || escapesFolder(*name) || isOnlyWhiteSpace(*name))
    return BSLocalizedStringOrKey("Invalid favorite name");
  if (isEqualToDefaultFavoriteName(name)) return BSLocalizedStringOrKey("Invalid favorite name2");
  return std::nullopt;
}

std::optional<std::string> FavoriteItem::checkComment(const std::optional<std::string>& comment) {
  if (!comment) return std::nullopt;
  // Favorite files hold the comment in UTF-8 on one line, with the same limit.
  if (lengthByBytes(*comment) > maxCommentLength() || comment->size() > FavoriteFile::kMaxCommentBytes ||
      comment->find('\n') != std::string::npos)
    return BSLocalizedStringOrKey("Invalid favorite comment");
  return std::nullopt;
}

std::weak_ordering FavoriteItem::compare(const FavoriteItem& other) const {
  const std::string mine = name().value_or(""), theirs = other.name().value_or("");
  // Example: with rows Fav, the default favorite and the current setting, the current setting
  // sorts first and the default second, whatever their paths.
  for (const std::string& builtIn : {currentSettingName(), defaultFavoriteName()}) {
    const bool isMine = mine == builtIn, isTheirs = theirs == builtIn;
    if (isMine && isTheirs) return std::weak_ordering::equivalent;
    if (isMine) return std::weak_ordering::less;
    if (isTheirs) return std::weak_ordering::greater;
  }
  const std::optional<std::string> myPath = path(), theirPath = other.path();
  if (myPath && theirPath) return *myPath <=> *theirPath;
  // Missing names count as empty strings here.
  return mine <=> theirs;
}

}  // namespace ComTavRinKZ2M4_Plugin
