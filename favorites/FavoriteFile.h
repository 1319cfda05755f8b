#pragma once
// One favorite: a named set of print settings kept in a ".pfj" file whose
// name (without the extension) is the favorite's name. The settings are a
// flat dictionary in InputMgr format (tag key to tag value).
//
// File layout, lines ended by a single line feed:
//   <format version>            one digit, ASCII
//   <device type>               decimal, ASCII
//   <language code>             one digit; only from version 2 on
//   Comment=<comment>           optional on reading
//   key=value\t\tkey=value\t\t  the entries, no line feeds between them
// Everything from the language code on is text in the server encoding
// (UTF-8), written under language code 0. Older writers used code 0 for
// Shift_JIS, so code 0 reads as UTF-8 when the whole text is valid UTF-8 and
// as Shift_JIS (code page 932, ASCII bytes kept) otherwise; codes 2, 3 and 4
// are EUC-JP, windows-1252 and code page 936, any other code Shift_JIS. Readers of other products cut tokens
// at fixed byte limits, so the writer refuses content that would not read back as it was written.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/TextEncoding.h"
#include "platform/Value.h"

namespace ComTavRinKZ2M4_Plugin {

// The values of a FavoriteFile before anything was read (and after a failed read).
inline constexpr std::int32_t kFavoriteFile_UnknownVersion = -1;
inline constexpr std::int32_t kFavoriteFile_UnknownIotType = 0;
inline constexpr std::int32_t kFavoriteFile_UnknownEncoding = -1;

class FavoriteFile {
 public:
  // The format version written into every file, and the highest one read.
  static constexpr std::int32_t kCurrentVersion = 2;
  // Longest tokens the reader takes, in bytes of the file; a token may hold
  // one byte more than these.
  static constexpr std::size_t kMaxHeaderTokenBytes = 32;
  static constexpr std::size_t kMaxCommentBytes = 255;
  static constexpr std::size_t kMaxKeyBytes = 128;
  static constexpr std::size_t kMaxValueBytes = 512;

  // The initial values: unknown version, device type and encoding, no
  // comment, no options.
  FavoriteFile() = default;
  // initWithContentsOfFile: reads the file; on any failure the object keeps
  // the initial values (the log tells why).
  explicit FavoriteFile(const std::string& path);
  static FavoriteFile favoriteFileWithContentsOfFile(const std::string& path) { return FavoriteFile(path); }

  // Writes the favorite as the current version for the device type of
  // AppPreference, whatever version, device type and encoding were read.
  // The file is replaced only once the new content is complete on disk, so a
  // failure leaves the previous file as it was. Failures, and content that
  // would not read back (an empty key, "=" or a tab in a key, a tab in a
  // value, a line feed in the comment, a token over the reading limits), are
  // logged and write nothing; the answer tells whether the file was written.
  bool writeToFile(const std::string& path) const;

  // folder/name.pfj; none when either is none, or when the name could place
  // the file elsewhere than directly in the folder (empty, ".", "..", or
  // holding a "/" or a NUL).
  static std::optional<std::string> pathWithName(const std::optional<std::string>& name,
                                                 const std::optional<std::string>& folder);
  // The last path component without its extension.
  static std::optional<std::string> nameWithPath(const std::optional<std::string>& path);
  static std::optional<std::string> stringByAppendingExtension(const std::optional<std::string>& string);
  // True when the text ends in ".pfj" (case-sensitive).
  static bool hasExtension(const std::optional<std::string>& string);
  // The name followed by " (Classic)".
  static std::optional<std::string> nameAppendingClassic(const std::optional<std::string>& name);

  // The language code written for a text encoding: 2 EUC-JP, 3 windows-1252,
  // 4 code page 936, 0 for every other encoding.
  static std::int32_t languageCodeForEncoding(platform::TextEncoding encoding);

  std::int32_t version() const { return _version; }
  void setVersion(std::int32_t version) { _version = version; }
  std::int32_t iotType() const { return _iotType; }
  void setIotType(std::int32_t iotType) { _iotType = iotType; }
  std::int32_t encoding() const { return _encoding; }
  void setEncoding(std::int32_t encoding) { _encoding = encoding; }

  const std::optional<std::string>& comment() const { return _comment; }
  // None leaves the comment as it is.
  void setComment(std::optional<std::string> comment);
  const std::optional<platform::Dictionary>& options() const { return _options; }
  // None leaves the options as they are.
  void setOptions(std::optional<platform::Dictionary> options);

 private:
  void _reset();
  // Reads the file into this object; false on any failure.
  bool _readFile(const std::string& path, std::int32_t allowVersion, std::int32_t deviceType);

  std::int32_t _version = kFavoriteFile_UnknownVersion;
  std::int32_t _iotType = kFavoriteFile_UnknownIotType;
  std::int32_t _encoding = kFavoriteFile_UnknownEncoding;
  std::optional<std::string> _comment;
  std::optional<platform::Dictionary> _options;
};

// Exported for pane plug-ins and host applications. Each answers none when
// its argument is none or the result is none.
std::optional<std::string> FavoriteNameAppendingClassic(const std::optional<std::string>& name);
std::optional<std::string> FavoriteNameWithPath(const std::optional<std::string>& path);
std::optional<std::string> FavoriteCommentWithContentsOfFile(const std::optional<std::string>& path);
std::optional<platform::Dictionary> FavoriteDictionaryWithContentsOfFile(
    const std::optional<std::string>& path);

}  // namespace ComTavRinKZ2M4_Plugin
