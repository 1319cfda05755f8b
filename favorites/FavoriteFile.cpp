/*
 * Reads and writes favorite files. The constructor hands a path to _readFile, which opens the file
 * only through FileServices, reads the header lines and then the key/value entries with
 * TokenReader, and leaves the object at its initial values on any failure or exception.
 * writeToFile goes the other way: serialize builds the whole content in the server encoding,
 * raising for anything the reader would cut differently, and replaceFileContents swaps it in
 * atomically. The static path and name helpers and the exported Favorite* functions are thin
 * wrappers over the same class.
 */
#include "favorites/FavoriteFile.h"

#include <cstdio>
#include <memory>

#include "favorites/AppPreference.h"
#include "platform/AtomicFile.h"
#include "platform/Exception.h"
#include "platform/FileDescriptor.h"
#include "platform/FileServices.h"
#include "platform/Format.h"
#include "platform/Log.h"

namespace ComTavRinKZ2M4_Plugin {

namespace {

constexpr const char* kExtension = "pfj";
constexpr const char* kCommentLabel = "Comment";

// Lets a unique_ptr own the C stream, so every early return in _readFile closes it.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The byte stream of a favorite file, cut into tokens the way every reader
// of the format cuts them.
class TokenReader {
 public:
  struct Token {
    std::optional<std::string> text;  // none: no bytes, or bytes that do not decode
    bool atEnd = false;               // the end of the file was reached
  };

  explicit TokenReader(std::FILE* file) : file_(file) {}

  // Collects bytes up to the end byte (consumed, not kept), the end of the
  // file, or maxBytes + 1 bytes (the next byte then starts the next token).
  Token read(char end, std::size_t maxBytes, platform::TextEncoding encoding, bool skipLeadingTabs = false) {
    // Example: with end '\n' and maxBytes 32, a 40-digit line gives a 33-byte token, and the next
    // call starts at its 34th byte; a line feed straight away gives no text with atEnd false.
    Token token;
    std::string bytes;
    int c = std::getc(file_);
    // Tabs are skipped only before the first byte; this drops the second tab of each "\t\t" entry
    // separator before the next key is read.
    if (skipLeadingTabs)
      while (c == '\t') c = std::getc(file_);
    while (true) {
      // The end of the file marks the token even when bytes were collected, so callers drop or
      // blank such a trailing token.
      if (c == EOF) {
        token.atEnd = true;
        break;
      }
      if (c == static_cast<unsigned char>(end)) break;
      bytes.push_back(static_cast<char>(c));
      if (bytes.size() > maxBytes) break;
      c = std::getc(file_);
    }
    // An empty token keeps text none, which every caller treats as a missing field.
    if (!bytes.empty()) token.text = platform::decodeText(bytes, encoding);
    return token;
  }

  long position() const { return std::ftell(file_); }
  void seek(long position) { std::fseek(file_, position, SEEK_SET); }

  // Whether the rest of the file is well-formed UTF-8; the position stays.
  bool restIsValidUtf8() {
    const long start = position();
    bool valid = true;
    std::string pending;
    char chunk[65536];
    while (valid) {
      std::size_t count = std::fread(chunk, 1, sizeof chunk, file_);
      if (count == 0) break;
      pending.append(chunk, count);
      // Keep a sequence that the chunk cut short for the next round.
      std::size_t split = pending.size();
      // Example: a chunk ending in E3 81, the first two bytes of a three-byte sequence. Back 1
      // sees the continuation byte 0x81, back 2 sees the lead E3 of length 3 > 2, so split leaves
      // those two bytes in pending for the next chunk. A complete trailing sequence leaves split
      // at the end.
      for (std::size_t back = 1; back <= 3 && back <= pending.size(); ++back) {
        const auto byte = static_cast<unsigned char>(pending[pending.size() - back]);
        if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
        const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        if (length > back) split = pending.size() - back;
        break;
      }
      valid = platform::isValidUtf8(std::string_view(pending).substr(0, split));
      pending.erase(0, split);
    }
    // After the last chunk, a sequence still cut short is checked as it stands, so a truncated
    // final character makes the rest invalid.
    if (valid && !pending.empty()) valid = platform::isValidUtf8(pending);
    // fread set the end-of-file flag; clearing it lets the reads after the seek back work.
    std::clearerr(file_);
    seek(start);
    return valid;
  }

 private:
  std::FILE* file_;
};

// The text encoding of the favorite language code. Code 0 is what our own
// writer puts before UTF-8 text, and what older writers put before Shift_JIS:
// the text itself tells which (none here means "decide by the bytes").
std::optional<platform::TextEncoding> encodingForLanguageCode(std::int32_t code) {
  // A version 0 or 1 file has no language code line, so _encoding stays -1 and falls to the
  // default, Shift_JIS.
  switch (code) {
    case 0:
      return std::nullopt;
    case 2:
      return platform::TextEncoding::EUCJP;
    case 3:
      return platform::TextEncoding::Windows1252;
    case 4:
      return platform::TextEncoding::CP936;
    default:
      return platform::TextEncoding::ShiftJIS;
  }
}

// The bytes of a text in the file's encoding; raises when the text cannot be
// written so.
std::string encodeOrRaise(const std::string& text, platform::TextEncoding encoding, const char* what) {
  // encodeText answers none for text with no form in the encoding; writeToFile catches the raise
  // below and logs it.
  auto bytes = platform::encodeText(text, encoding);
  if (!bytes)
    platform::raise(platform::kInvalidArgumentException,
                    platform::format("%s \"%@\" cannot be written in %s", what, text,
                                     platform::textEncodingName(encoding)));
  return std::move(*bytes);
}

// A token that the reader would cut, or end early, would not read back.
void checkToken(const std::string& bytes, std::size_t maxBytes, std::string_view separators, const char* what,
                const std::string& text) {
  // The limit is maxBytes although the reader takes one byte more, so every written token reads
  // back whole.
  if (bytes.size() > maxBytes)
    platform::raise(platform::kInvalidArgumentException,
                    platform::format("%s \"%@\" is longer than %d bytes", what, text, maxBytes));
  // A separator inside the token would make the reader end it early, leaving the rest to be read
  // as the next token.
  if (bytes.find_first_of(separators) != std::string::npos)
    platform::raise(platform::kInvalidArgumentException,
                    platform::format("%s \"%@\" holds a separator of the file format", what, text));
}

std::string entryValueText(const platform::Value& value) {
  // Numbers and booleans are written as integers, any other value as its text; the reader gives
  // every value back as a string.
  if (value.isNumber() || value.isBool()) return std::to_string(value.intValue());
  return value.toText();
}

// The complete content of a favorite file.
std::string serialize(const std::optional<std::string>& comment,
                      const std::optional<platform::Dictionary>& options) {
  // Always writes version kCurrentVersion and, through languageCodeForEncoding, code 0 for UTF-8,
  // so the reader picks UTF-8 by checking the bytes.
  const platform::TextEncoding encoding = AppPreference::stringEncodingForServer();
  std::string out;
  out += std::to_string(FavoriteFile::kCurrentVersion) + "\n";
  out += std::to_string(AppPreference::destinationIotType()) + "\n";
  out += std::to_string(FavoriteFile::languageCodeForEncoding(encoding)) + "\n";

  // The comment line is written even without a comment, as an empty "Comment=", so the first key
  // is never taken for the label.
  std::string commentBytes = comment ? encodeOrRaise(*comment, encoding, "comment") : std::string();
  checkToken(commentBytes, FavoriteFile::kMaxCommentBytes, "\n", "comment", comment.value_or(""));
  out += kCommentLabel;
  out += "=" + commentBytes + "\n";

  if (options) {
    for (const auto& [key, value] : *options) {
      std::string keyBytes = encodeOrRaise(key, encoding, "key");
      if (keyBytes.empty()) platform::raise(platform::kInvalidArgumentException, "a key is empty");
      checkToken(keyBytes, FavoriteFile::kMaxKeyBytes, "=\t", "key", key);
      const std::string text = entryValueText(value);
      std::string valueBytes = encodeOrRaise(text, encoding, "value");
      checkToken(valueBytes, FavoriteFile::kMaxValueBytes, "\t", "value", text);
      // Each entry ends in two tabs: the reader's value stops at the first, and the next key read
      // skips the second.
      out += keyBytes + "=" + valueBytes + "\t\t";
    }
  }
  return out;
}

void logWriteFailure(const std::string& path, const std::string& reason) {
  platform::systemLog(platform::format("### ## fail to write \"%@\" (%@)", path, reason));
}

// Readers see the old favorite or the new one, never a part of either.
bool replaceFileContents(const std::string& path, const std::string& bytes) {
  std::string reason;
  if (platform::AtomicFile::write(path, bytes, &reason)) return true;
  logWriteFailure(path, reason);
  return false;
}

}  // namespace

FavoriteFile::FavoriteFile(const std::string& path) {
  bool read = false;
  // Any exception, such as the "File not found" that _readFile raises, is logged here, and the
  // constructor does not throw.
  try {
    read = _readFile(path, kCurrentVersion, AppPreference::destinationIotType());
  } catch (...) {
    const platform::CaughtException e = platform::describeCurrentException();
    platform::systemLog(platform::format("### ## exception caught \"%@\" \"%@\", whlie reading from \"%@\".",
                                         e.name, e.reason, path));
  }
  // A partial read may already have set _version or _iotType; resetting puts a failed object back
  // at exactly the initial values.
  if (!read) _reset();
}

void FavoriteFile::_reset() {
  _version = kFavoriteFile_UnknownVersion;
  _iotType = kFavoriteFile_UnknownIotType;
  _encoding = kFavoriteFile_UnknownEncoding;
  _comment.reset();
  _options.reset();
}

bool FavoriteFile::_readFile(const std::string& path, std::int32_t allowVersion, std::int32_t deviceType) {
  using platform::TextEncoding;
  // An empty path fails without a log, unlike a missing file, which raises.
  if (path.empty()) return false;
  if (!platform::FileServices::fileExists(path))
    platform::raise("File not found", platform::format("\"%@\" not found", path));
  // Only a regular file: opening a FIFO or reading a device would never end.
  // Nor one that a link brings in from elsewhere: the lines below log the
  // first bytes of a file that is no favorite.
  std::string refusal;
  platform::FileDescriptor fd = platform::FileServices::openFileForReading(path, &refusal);
  if (!fd) {
    if (refusal == platform::FileServices::kLinkOutOfFolder)
      platform::systemLog(platform::format("### ## refused to read \"%@\" (%@)", path, refusal));
    return false;
  }
  // fd keeps the descriptor until fdopen succeeds and is released only then, so a failed fdopen
  // still closes it and a successful one is not closed twice.
  FilePtr file(::fdopen(fd.get(), "rb"));
  if (!file) return false;
  fd.release();  // the stream closes it now
  TokenReader in(file.get());

  const TokenReader::Token version = in.read('\n', kMaxHeaderTokenBytes, TextEncoding::ASCII);
  if (!version.text || version.atEnd) return false;
  const std::string& v = *version.text;
  // Accepts one digit no greater than allowVersion: with allowVersion 2, "0", "1" and "2" pass,
  // while "3" or "10" fail.
  if (v.size() != 1 || !isDigit(v[0]) || v[0] - '0' > allowVersion) {
    platform::systemLog(
        platform::format("### ## allowVersion is invalid \"%@\" (%d required)", v, allowVersion));
    return false;
  }
  _version = v[0] - '0';

  const TokenReader::Token iotType = in.read('\n', kMaxHeaderTokenBytes, TextEncoding::ASCII);
  if (!iotType.text || iotType.atEnd) return false;
  const std::string& t = *iotType.text;
  // Takes at most two bytes and their leading digits: "4" gives 4, "12" gives 12, "4x" gives 4,
  // while "x4" or "123" leave _iotType at 0, which then fails the check below unless deviceType is
  // 0.
  if (t.size() <= 2 && isDigit(t[0])) {
    std::int32_t value = 0;
    for (std::size_t i = 0; i < t.size() && isDigit(t[i]); ++i) value = value * 10 + (t[i] - '0');
    _iotType = value;
  }
  if (_iotType != deviceType) {
    platform::systemLog(
        platform::format("### ## iotType is invalid format \"%@\" (%d required)", t, deviceType));
    return false;
  }

  // Versions 0 and 1 have no language code line; _encoding then stays -1 and reads as Shift_JIS.
  if (_version > 1) {
    const TokenReader::Token code = in.read('\n', kMaxHeaderTokenBytes, TextEncoding::ASCII);
    if (!code.text || code.atEnd) return false;
    const std::string& c = *code.text;
    if (c.size() != 1 || !isDigit(c[0])) {
      platform::systemLog(platform::format("### ## encoding is invalid \"%s\"", c));
      return false;
    }
    _encoding = c[0] - '0';
  }

  std::optional<TextEncoding> textEncoding = encodingForLanguageCode(_encoding);
  // Code 0 checks the whole remaining file before anything is read, so one invalid byte anywhere,
  // even in the last value, makes every token Shift_JIS.
  if (!textEncoding) textEncoding = in.restIsValidUtf8() ? TextEncoding::UTF8 : TextEncoding::ShiftJIS;

  // Remembered so that a first token that is not the comment label can be read again as a key.
  const long beforeComment = in.position();
  const TokenReader::Token label = in.read('=', kMaxHeaderTokenBytes, TextEncoding::ASCII);
  if (!label.text || label.atEnd) return false;
  if (*label.text == kCommentLabel) {
    const TokenReader::Token comment = in.read('\n', kMaxCommentBytes, *textEncoding);
    // A comment that runs to the end of the file is blanked; no entries follow it, so the read
    // then fails.
    _comment = comment.text && !comment.atEnd ? *comment.text : std::string();
  } else {
    in.seek(beforeComment);  // no comment line: that was the first key
  }

  platform::Dictionary entries;
  while (true) {
    // An empty key, or one cut off by the end of the file, ends the list and is dropped.
    const TokenReader::Token key = in.read('=', kMaxKeyBytes, *textEncoding, /*skipLeadingTabs=*/true);
    if (!key.text || key.atEnd) break;
    const TokenReader::Token value = in.read('\t', kMaxValueBytes, *textEncoding);
    // A later duplicate key replaces the earlier one; a value cut off by the end of the file is
    // stored empty and ends the list.
    entries[*key.text] = value.text && !value.atEnd ? *value.text : std::string();
    if (value.atEnd) break;
  }
  // A file without entries counts as unreadable, so after a successful read the options are never
  // empty.
  if (entries.empty()) return false;
  _options = std::move(entries);
  return true;
}

bool FavoriteFile::writeToFile(const std::string& path) const {
  if (path.empty()) return false;
  // serialize raises for content that would not read back; the catch turns that into a logged
  // false before anything is written.
  try {
    return replaceFileContents(path, serialize(_comment, _options));
  } catch (...) {
    const platform::CaughtException e = platform::describeCurrentException();
    platform::systemLog(platform::format("### ## exception in _readFile \"%@\" \"%@\"", e.name, e.reason));
    return false;
  }
}

// The inverse of encodingForLanguageCode, except that UTF-8 and Shift_JIS both give 0.
std::int32_t FavoriteFile::languageCodeForEncoding(platform::TextEncoding encoding) {
  switch (encoding) {
    case platform::TextEncoding::EUCJP:
      return 2;
    case platform::TextEncoding::Windows1252:
      return 3;
    case platform::TextEncoding::CP936:
      return 4;
    default:
      return 0;
  }
}

void FavoriteFile::setComment(std::optional<std::string> comment) {
  if (comment) _comment = std::move(comment);
}

void FavoriteFile::setOptions(std::optional<platform::Dictionary> options) {
  if (options) _options = std::move(options);
}

std::optional<std::string> FavoriteFile::pathWithName(const std::optional<std::string>& name,
                                                      const std::optional<std::string>& folder) {
  if (!name || !folder) return std::nullopt;
  // The name is a single path component: nothing may lead the file out of the folder.
  if (name->empty() || *name == "." || *name == ".." || name->find('/') != std::string::npos ||
      name->find('\0') != std::string::npos)
    return std::nullopt;
  std::string path = *folder;
  // An empty folder gives the relative path "name.pfj"; a folder already ending in "/" gets no
  // second one.
  if (!path.empty() && path.back() != '/') path += '/';
  return stringByAppendingExtension(path + *name);
}

std::optional<std::string> FavoriteFile::nameWithPath(const std::optional<std::string>& path) {
  if (!path) return std::nullopt;
  std::string component = *path;
  while (component.size() > 1 && component.back() == '/') component.pop_back();
  if (component != "/") {
    const std::size_t slash = component.rfind('/');
    if (slash != std::string::npos) component.erase(0, slash + 1);
  }
  const std::size_t dot = component.rfind('.');
  // A dot at position 0 is kept, so ".pfj" answers itself; "x.y.pfj" answers "x.y".
  if (dot != std::string::npos && dot != 0) component.erase(dot);
  return component;
}

std::optional<std::string> FavoriteFile::stringByAppendingExtension(
    const std::optional<std::string>& string) {
  if (!string) return std::nullopt;
  return *string + "." + kExtension;
}

bool FavoriteFile::hasExtension(const std::optional<std::string>& string) {
  return string && string->ends_with(std::string(".") + kExtension);
}

std::optional<std::string> FavoriteFile::nameAppendingClassic(const std::optional<std::string>& name) {
  if (!name) return std::nullopt;
  return *name + " (Classic)";
}

std::optional<std::string> FavoriteNameAppendingClassic(const std::optional<std::string>& name) {
  return FavoriteFile::nameAppendingClassic(name);
}

std::optional<std::string> FavoriteNameWithPath(const std::optional<std::string>& path) {
  return FavoriteFile::nameWithPath(path);
}

std::optional<std::string> FavoriteCommentWithContentsOfFile(const std::optional<std::string>& path) {
  if (!path) return std::nullopt;
  // A file that fails to read answers none, the initial comment; the same holds for the options
  // below.
  return FavoriteFile(*path).comment();
}

std::optional<platform::Dictionary> FavoriteDictionaryWithContentsOfFile(
    const std::optional<std::string>& path) {
  if (!path) return std::nullopt;
  return FavoriteFile(*path).options();
}

}  // namespace ComTavRinKZ2M4_Plugin
