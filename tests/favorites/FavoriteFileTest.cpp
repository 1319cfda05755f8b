/*
 * Tests how FavoriteFile reads and writes .pfj favorites, starting with a parameterized table of
 * byte strings and the fields and log lines each must produce. Further tests cover the write
 * format, round trips, size and character limits, replacing existing files, and the name and path
 * helpers. The cases pin the format down as a version line, a device type line, an encoding line
 * (absent in version 1), an optional "Comment=" line, then key=value entries each closed by two
 * tabs. A read that fails anywhere leaves every field at its unknown value. The writes tested
 * produce version 2, device type 4 and encoding 0 whatever was set.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "favorites/FavoriteFile.h"
#include "favorites/FavoritesFixture.h"
#include "platform/FileServices.h"
#include "platform/Log.h"
#include "support/TempFolder.h"

using namespace ComTavRinKZ2M4_Plugin;
using favorites_tests::readBytes;
using platform::Dictionary;

namespace {

// One read case: the file bytes, what each accessor should return, and the exact log lines.
struct ReadCase {
  const char* name;
  std::string bytes;
  // Expected fields; a failed read expects the initial ones.
  std::int32_t version;
  std::int32_t iotType;
  std::int32_t encoding;
  std::optional<std::string> comment;
  std::optional<Dictionary> options;
  std::vector<std::string> log;
};

std::string repeated(char c, std::size_t count) { return std::string(count, c); }

std::string japanese(std::size_t characters) {
  std::string text;
  for (std::size_t i = 0; i < characters; ++i) text += "日";
  return text;
}

// Builds a successful case; the device type is fixed at 4 and no log line is expected.
ReadCase read(const char* name, std::string bytes, std::int32_t version, std::int32_t encoding,
              std::optional<std::string> comment, Dictionary options) {
  return ReadCase{name, std::move(bytes), version, 4, encoding, std::move(comment), std::move(options), {}};
}

// Builds a failed case with every field at its unknown constant, comment and options nullopt, and
// the given log lines, none by default for failures that are silent.
ReadCase failed(const char* name, std::string bytes, std::vector<std::string> log = {}) {
  return ReadCase{name,
                  std::move(bytes),
                  kFavoriteFile_UnknownVersion,
                  kFavoriteFile_UnknownIotType,
                  kFavoriteFile_UnknownEncoding,
                  std::nullopt,
                  std::nullopt,
                  std::move(log)};
}

const std::vector<ReadCase>& readCases() {
  // Built once in a function-local static. Rules traced by the cases: lines split on LF only, so
  // "2\r" is a bad version, and "04" parses as device type 4. A file with no entries fails, and a
  // last value without its closing tabs reads as empty. Values are cut at 513 bytes.
  static const std::vector<ReadCase> cases = {
      read("Written by us", "2\n4\n0\nComment=Proof\nCopies=3\t\tDuplex=True\t\t", 2, 0, "Proof",
           {{"Copies", "3"}, {"Duplex", "True"}}),
      // Everything that was read before the failure is dropped, the comment too.
      failed("Header and comment only", "2\n4\n0\nComment=Proof\n"),
      failed("Version 3", "3\n4\n0\nComment=\nA=1\t\t",
             {"### ## allowVersion is invalid \"3\" (2 required)"}),
      failed("Version 12", "12\n4\n0\nComment=\nA=1\t\t",
             {"### ## allowVersion is invalid \"12\" (2 required)"}),
      failed("Version with a carriage return", "2\r\n4\r\n0\r\nComment=\r\nA=1\t\t",
             {"### ## allowVersion is invalid \"2\r\" (2 required)"}),
      failed("Device type 5", "2\n5\n0\nComment=\nA=1\t\t",
             {"### ## iotType is invalid format \"5\" (4 required)"}),
      failed("Device type not a number", "2\nx4\n0\nComment=\nA=1\t\t",
             {"### ## iotType is invalid format \"x4\" (4 required)"}),
      read("Device type 04", "2\n04\n0\nComment=\nA=1\t\t", 2, 0, "", {{"A", "1"}}),
      failed("Language code 10", "2\n4\n10\nComment=\nA=1\t\t", {"### ## encoding is invalid \"10\""}),
      failed("Empty version line", "\n4\n0\nComment=\nA=1\t\t"),
      failed("Version without its line feed", "2"),
      failed("Empty file", ""),
      read("Version 1 has no language code and is Shift_JIS",
           "1\n4\nComment=\x93\xfa\x96\x7b\x8c\xea\nA=\x95\x5c\x8e\xa6\t\t", 1, kFavoriteFile_UnknownEncoding,
           "日本語", {{"A", "表示"}}),
      read("No comment line", "2\n4\n0\nPaper=A4\t\tCopies=2\t\t", 2, 0, std::nullopt,
           {{"Paper", "A4"}, {"Copies", "2"}}),
      read("Empty comment and empty value", "2\n4\n0\nComment=\nStaple=\t\tPunch=2\t\t", 2, 0, "",
           {{"Staple", ""}, {"Punch", "2"}}),
      read("A value ending the file without tabs is empty", "2\n4\n0\nComment=\nA=1\t\tB=2", 2, 0, "",
           {{"A", "1"}, {"B", ""}}),
      read("A later entry replaces an earlier one", "2\n4\n0\nComment=\nA=1\t\tA=2\t\t", 2, 0, "",
           {{"A", "2"}}),
      read("A value is cut after 513 bytes", "2\n4\n0\nComment=\nA=1\t\tLong=" + repeated('x', 600) + "\t\t",
           2, 0, "", {{"A", "1"}, {"Long", repeated('x', 513)}}),
      read("Code 0 with UTF-8 text", "2\n4\n0\nComment=日本語\nキー=値 a\\b\t\t", 2, 0, "日本語",
           {{"キー", "値 a\\b"}}),
      // Shift_JIS keeps ASCII bytes: 0x5C is a backslash, also as a second byte.
      read("Code 0 with Shift_JIS text",
           "2\n4\n0\nComment=\x93\xfa\x96\x7b\x8c\xea\nA=\x95\x5c\x8e\xa6 a\\b\t\t", 2, 0, "日本語",
           {{"A", "表示 a\\b"}}),
      read("Code 2 is EUC-JP", "2\n4\n2\nComment=\xa4\xab\xa4\xca\nA=\xa4\xab\t\t", 2, 2, "かな",
           {{"A", "か"}}),
      read("Code 3 is windows-1252", "2\n4\n3\nComment=\xe9\x80\nA=\xe9\t\t", 2, 3, "é€", {{"A", "é"}}),
      read("Code 4 is code page 936", "2\n4\n4\nComment=\xd6\xd0\xce\xc4\nA=\xd6\xd0\t\t", 2, 4, "中文",
           {{"A", "中"}}),
      read("Code 1 is Shift_JIS", "2\n4\n1\nComment=\x93\xfa\nA=1\t\t", 2, 1, "日", {{"A", "1"}}),
  };
  return cases;
}

// Parameterized over readCases(); each case runs in its own temporary folder.
class FavoriteFileRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(FavoriteFileRead, FieldsAndLogLines) {
  const ReadCase& c = GetParam();
  TempFolder folder;
  const std::string path = folder / "Favorite.pfj";
  writeFile(path, c.bytes);
  // Capture starts before the constructor, which is where the file is read.
  platform::LogCapture log;

  FavoriteFile favorite(path);

  EXPECT_EQ(favorite.version(), c.version);
  EXPECT_EQ(favorite.iotType(), c.iotType);
  EXPECT_EQ(favorite.encoding(), c.encoding);
  EXPECT_EQ(favorite.comment(), c.comment);
  EXPECT_EQ(favorite.options(), c.options);
  EXPECT_EQ(log.lines(), c.log);
}

// gtest test names allow only letters, digits and underscores, so each case name keeps only its
// letters and digits, e.g. "Device type 04" becomes "Devicetype04".
INSTANTIATE_TEST_SUITE_P(Files, FavoriteFileRead, ::testing::ValuesIn(readCases()), [](const auto& info) {
  std::string name;
  for (char c : std::string(info.param.name))
    if (std::isalnum(static_cast<unsigned char>(c))) name += c;
  return name;
});

TEST(FavoriteFile, MissingFileIsLoggedAndEmptyPathReadsNothing) {
  TempFolder folder;
  const std::string path = folder / "Missing.pfj";
  platform::LogCapture log;

  // A missing file logs the caught exception's name and reason along with the path that was read.
  FavoriteFile missing(path);
  EXPECT_FALSE(missing.options());
  EXPECT_EQ(log.lines(), std::vector<std::string>{"### ## exception caught \"File not found\" \"\"" + path +
                                                  "\" not found\", whlie reading from \"" + path + "\"."});

  log.clear();
  // An empty path and a folder path give no options and, unlike a missing file, log nothing.
  FavoriteFile none("");
  EXPECT_FALSE(none.options());
  EXPECT_EQ(FavoriteFile(folder.path()).options(), std::nullopt);  // a folder is no favorite
  EXPECT_TRUE(log.lines().empty());
}

TEST(FavoriteFile, WritesTheCurrentFormatWhateverWasRead) {
  TempFolder folder;
  const std::string path = folder / "Proof.pfj";
  FavoriteFile favorite;
  // These header values are ignored on write; the file gets version 2, device type 4 and encoding
  // 0.
  favorite.setVersion(1);
  favorite.setIotType(7);
  favorite.setEncoding(3);
  favorite.setComment("For proofs");
  // Keys are written sorted, booleans as 1 and 0, and 97.6 as 97, each entry closed by two tabs;
  // an empty value leaves nothing after '='.
  favorite.setOptions(Dictionary{
      {"Copies", 3}, {"Duplex", true}, {"Collate", false}, {"Scale", 97.6}, {"Paper", "A4"}, {"Title", ""}});
  ASSERT_TRUE(favorite.writeToFile(path));
  EXPECT_EQ(readBytes(path),
            "2\n4\n0\nComment=For proofs\n"
            "Collate=0\t\tCopies=3\t\tDuplex=1\t\tPaper=A4\t\tScale=97\t\tTitle=\t\t");

  // A favorite with no comment set still writes an empty Comment= line.
  FavoriteFile noComment;
  noComment.setOptions(Dictionary{{"A", "1"}});
  ASSERT_TRUE(noComment.writeToFile(path));
  EXPECT_EQ(readBytes(path), "2\n4\n0\nComment=\nA=1\t\t");
}

TEST(FavoriteFile, RoundTripOfTextInAnyLanguage) {
  TempFolder folder;
  const std::string path = folder / "お気に入り.pfj";
  // Covers non-ASCII keys and values, a backslash, and the longest key and value the writer
  // accepts.
  const Dictionary options{{"JobName", "月次報告書 ¥100 a\\b"},
                           {"ユーザー名", "山田"},
                           {"Note", "Grüße, 中文"},
                           {"Copies", 12},
                           {"Long", repeated('y', FavoriteFile::kMaxValueBytes)},
                           {repeated('k', FavoriteFile::kMaxKeyBytes), "key of the longest length"}};
  FavoriteFile written;
  written.setComment("校正用の設定 ①");
  written.setOptions(options);
  ASSERT_TRUE(written.writeToFile(path));

  FavoriteFile read = FavoriteFile::favoriteFileWithContentsOfFile(path);
  EXPECT_EQ(read.version(), 2);
  EXPECT_EQ(read.iotType(), 4);
  EXPECT_EQ(read.encoding(), 0);
  EXPECT_EQ(read.comment(), "校正用の設定 ①");
  Dictionary expected = options;
  expected["Copies"] = "12";  // every value reads back as text
  EXPECT_EQ(read.options(), expected);

  FavoriteFile longestComment;
  longestComment.setComment(repeated('c', FavoriteFile::kMaxCommentBytes));
  longestComment.setOptions(Dictionary{{"A", "1"}});
  ASSERT_TRUE(longestComment.writeToFile(path));
  // A comment of exactly kMaxCommentBytes survives the round trip.
  EXPECT_EQ(FavoriteFile(path).comment(), longestComment.comment());
}

// The choice between UTF-8 and Shift_JIS looks at the whole text, which is
// read in pieces: a character cut by a piece's end must not tip the choice.
TEST(FavoriteFile, LargeUtf8FileReadsAsUtf8) {
  const std::string header = "2\n4\n0\n";
  // The piece size at which the boundary is placed.
  const std::size_t piece = 65536;
  // Each padding byte shifts the text by one, so with 3-byte characters one of three shifts puts a
  // continuation byte (top bits 10) at offset piece.
  for (std::size_t pad = 0; pad < 3; ++pad) {
    Dictionary options;
    std::string rest = "Comment=" + repeated('a', pad) + "\n";
    // Entries of 100 three-byte characters are added until the text runs 1000 bytes past the
    // piece.
    for (int i = 0; rest.size() < piece + 1000; ++i) {
      std::string key = "K" + std::to_string(10000 + i);
      options[key] = japanese(100);
      rest += key + "=" + japanese(100) + "\t\t";
    }
    // Skips paddings where offset piece starts a character rather than falling inside one.
    if ((static_cast<unsigned char>(rest[piece]) & 0xC0) != 0x80) continue;  // a character must straddle
    TempFolder folder;
    writeFile(folder / "Large.pfj", header + rest);
    EXPECT_EQ(FavoriteFile(folder / "Large.pfj").options(), options);
    return;
  }
  // Reached only if no padding from 0 to 2 placed a continuation byte at the boundary.
  FAIL() << "no padding made a character straddle the piece boundary";
}

// Content that the reader would cut or split is refused, and the favorite
// already on disk stays as it was.
TEST(FavoriteFile, RefusesContentThatWouldNotReadBack) {
  struct Case {
    const char* what;
    std::optional<std::string> comment;
    Dictionary options;
  };
  // Each case breaks the format: '=' or a tab in a key, an empty key, a tab in a value, a line
  // feed in the comment, byte lengths over the limits, or invalid UTF-8.
  const std::vector<Case> cases = {
      {"key with =", {}, {{"A=B", "1"}}},
      {"key with a tab", {}, {{"A\tB", "1"}}},
      {"empty key", {}, {{"", "1"}}},
      {"value with a tab", {}, {{"A", "1\t2"}}},
      {"comment with a line feed", "one\ntwo", {{"A", "1"}}},
      {"long key", {}, {{repeated('k', FavoriteFile::kMaxKeyBytes + 1), "1"}}},
      {"long value", {}, {{"A", repeated('v', FavoriteFile::kMaxValueBytes + 1)}}},
      {"long comment", repeated('c', FavoriteFile::kMaxCommentBytes + 1), {{"A", "1"}}},
      // 86 characters, but 258 bytes in the file.
      {"long comment in UTF-8", japanese(86), {{"A", "1"}}},
      {"text that is not UTF-8", {}, {{"A", "\xff"}}},
  };
  TempFolder folder;
  const std::string path = folder / "Good.pfj";
  const std::string good = "2\n4\n0\nComment=kept\nA=1\t\t";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The good file is rewritten before each case so a refused write is checked against known
    // bytes.
    writeFile(path, good);
    FavoriteFile favorite;
    favorite.setComment(c.comment);
    favorite.setOptions(c.options);
    platform::LogCapture log;
    EXPECT_FALSE(favorite.writeToFile(path));
    ASSERT_EQ(log.lines().size(), 1u);
    // Each refusal logs exactly one line naming InvalidArgumentException.
    EXPECT_TRUE(log.lines()[0].starts_with("### ## exception in _readFile \"InvalidArgumentException\" \""))
        << log.lines()[0];
    EXPECT_EQ(readBytes(path), good);
  }
  // After all cases the folder holds only Good.pfj, so no refused write left a temporary file.
  auto names = platform::FileServices::contentsOfDirectory(folder.path());
  EXPECT_EQ(names, std::vector<std::string>{"Good.pfj"});
}

TEST(FavoriteFile, ReplacesTheFileOnlyWhenTheNewOneIsComplete) {
  TempFolder folder;
  const std::string path = folder / "Shared.pfj";
  writeFile(path, "old");
  // Mode 0640 is set to check that replacing the file keeps its existing permissions.
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  FavoriteFile favorite;
  favorite.setOptions(Dictionary{{"A", "1"}});

  ASSERT_TRUE(favorite.writeToFile(path));
  EXPECT_EQ(readBytes(path), "2\n4\n0\nComment=\nA=1\t\t");
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  // A folder in the way: the write fails and leaves no temporary file behind.
  const std::string blocked = folder / "Blocked.pfj";
  // Writing a file inside Blocked.pfj leaves a non-empty folder at the target path.
  writeFile(blocked + "/inside", "x");
  platform::LogCapture log;
  EXPECT_FALSE(favorite.writeToFile(blocked));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.lines()[0].starts_with("### ## fail to write \"" + blocked + "\" (")) << log.lines()[0];
  auto names = platform::FileServices::contentsOfDirectory(folder.path());
  ASSERT_TRUE(names);
  std::sort(names->begin(), names->end());
  EXPECT_EQ(names, (std::vector<std::string>{"Blocked.pfj", "Shared.pfj"}));

  // No folder at all: nothing is created.
  log.clear();
  // A missing parent folder is not created, and the write fails with one log line; an empty path
  // fails too.
  EXPECT_FALSE(favorite.writeToFile(folder / "missing/Fav.pfj"));
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
  EXPECT_FALSE(favorite.writeToFile(""));
}

TEST(FavoriteFile, NamesPathsAndExtensions) {
  // A trailing slash on the folder does not double the separator, and spaces and dots in a name
  // are kept.
  EXPECT_EQ(FavoriteFile::pathWithName("Proof", "/favs"), "/favs/Proof.pfj");
  EXPECT_EQ(FavoriteFile::pathWithName("Proof", "/favs/"), "/favs/Proof.pfj");
  EXPECT_EQ(FavoriteFile::pathWithName("校正 v1.2", "/favs"), "/favs/校正 v1.2.pfj");
  EXPECT_EQ(FavoriteFile::pathWithName(std::nullopt, "/favs"), std::nullopt);
  EXPECT_EQ(FavoriteFile::pathWithName("Proof", std::nullopt), std::nullopt);
  // Empty, dot, dot-dot and any name containing a slash are rejected, so the path can neither
  // leave the folder nor name it.
  for (const char* escaping : {"", ".", "..", "../Proof", "a/b", "/etc/passwd"})
    EXPECT_EQ(FavoriteFile::pathWithName(std::string(escaping), "/favs"), std::nullopt) << escaping;
  // An embedded NUL byte, built with an explicit length of 3, is refused as well.
  EXPECT_EQ(FavoriteFile::pathWithName(std::string("a\0b", 3), "/favs"), std::nullopt);

  // Only the folder and a final .pfj are stripped, so inner dots stay and a bare name passes
  // through.
  EXPECT_EQ(FavoriteFile::nameWithPath("/favs/My proof.pfj"), "My proof");
  EXPECT_EQ(FavoriteFile::nameWithPath("/favs/v1.2.pfj"), "v1.2");
  EXPECT_EQ(FavoriteFile::nameWithPath("Plain"), "Plain");
  EXPECT_EQ(FavoriteFile::nameWithPath(std::nullopt), std::nullopt);

  EXPECT_EQ(FavoriteFile::stringByAppendingExtension("Proof"), "Proof.pfj");
  EXPECT_EQ(FavoriteFile::stringByAppendingExtension(std::nullopt), std::nullopt);
  // The extension check is case-sensitive and must match the end of the name.
  EXPECT_TRUE(FavoriteFile::hasExtension("Proof.pfj"));
  EXPECT_FALSE(FavoriteFile::hasExtension("Proof.PFJ"));
  EXPECT_FALSE(FavoriteFile::hasExtension("Proof.pfj.txt"));
  EXPECT_FALSE(FavoriteFile::hasExtension(std::nullopt));
  EXPECT_EQ(FavoriteFile::nameAppendingClassic("Proof"), "Proof (Classic)");
  // The free functions give the same results as the static members.
  EXPECT_EQ(FavoriteNameAppendingClassic(std::nullopt), std::nullopt);
  EXPECT_EQ(FavoriteNameWithPath("/favs/Proof.pfj"), "Proof");
}

TEST(FavoriteFile, ExportedReadsAndAccessors) {
  TempFolder folder;
  const std::string path = folder / "Proof.pfj";
  writeFile(path, "2\n4\n0\nComment=For proofs\nA=1\t\t");
  // The exported readers return the comment and options of a valid file, and nullopt for a null
  // path or a missing file.
  EXPECT_EQ(FavoriteCommentWithContentsOfFile(path), "For proofs");
  EXPECT_EQ(FavoriteDictionaryWithContentsOfFile(path), (Dictionary{{"A", "1"}}));
  EXPECT_EQ(FavoriteCommentWithContentsOfFile(std::nullopt), std::nullopt);
  EXPECT_EQ(FavoriteDictionaryWithContentsOfFile(std::nullopt), std::nullopt);
  EXPECT_EQ(FavoriteDictionaryWithContentsOfFile(folder / "Missing.pfj"), std::nullopt);

  FavoriteFile favorite;
  favorite.setComment("c");
  favorite.setOptions(Dictionary{{"A", "1"}});
  // Setting nullopt leaves the previous comment and options in place.
  favorite.setComment(std::nullopt);
  favorite.setOptions(std::nullopt);
  EXPECT_EQ(favorite.comment(), "c");
  EXPECT_EQ(favorite.options(), (Dictionary{{"A", "1"}}));
}

}  // namespace
