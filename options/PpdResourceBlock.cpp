/*
 * Regenerates the marked block of resource-list attributes inside a PPD file. generate joins the
 * attribute lines written for each list file in turn. replace uses splitLines to find the single
 * begin and end marker lines, then splices the new lines between them using the file's own line
 * ending. update reads the file, calls replace, and writes the result back through an atomic write
 * whose check opens the new file with libcups. Every structural or I/O problem is raised as an
 * invalid-argument exception whose reason starts with the PPD's path.
 */
#include "options/PpdResourceBlock.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

#include "options/ResourceListFile.h"
#include "platform/AtomicFile.h"
#include "platform/Exception.h"
#include "platform/print/PpdHandle.h"

namespace ComTavRinKZ2M4_Plugin {

namespace {

// Never returns: replace relies on this, because the optional markers it dereferences afterwards
// are then always set.
[[noreturn]] void fail(const std::string& path, const std::string& what) {
  platform::raise(platform::kInvalidArgumentException, path + ": " + what);
}

struct Line {
  std::size_t begin;      // offset of the first character
  std::size_t end;        // offset after the line feed (or the end of the text)
  std::string_view text;  // without the line ending
};

// Each line keeps its byte span including the line feed, while its text drops the ending. A last
// line without a feed still counts, and empty input gives no lines: "a\r\nb" yields {0, 3, "a"}
// and {3, 4, "b"}.
std::vector<Line> splitLines(std::string_view text) {
  std::vector<Line> lines;
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t feed = text.find('\n', begin);
    std::size_t end = feed == std::string_view::npos ? text.size() : feed + 1;
    std::string_view line = text.substr(begin, (feed == std::string_view::npos ? text.size() : feed) - begin);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back({begin, end, line});
    begin = end;
  }
  return lines;
}

}  // namespace

std::string PpdResourceBlock::generate(const std::vector<std::string>& listFiles, StoredForm form) {
  std::string block;
  for (const std::string& path : listFiles)
    block += PpdDataAttributeWriter::attributeLines(ResourceListFile::listName(path),
                                                    ResourceListFile::read(path), form);
  return block;
}

std::string PpdResourceBlock::replace(std::string_view ppdText, std::string_view block,
                                      const std::string& ppdPath) {
  std::optional<Line> begin, end;
  for (const Line& line : splitLines(ppdText)) {
    // Markers match only whole lines, so leading blanks or anything after the marker text make it
    // an ordinary line.
    if (line.text == kBeginMarker) {
      if (begin) fail(ppdPath, "holds the line \"" + std::string(kBeginMarker) + "\" more than once");
      begin = line;
    } else if (line.text == kEndMarker) {
      if (!begin)
        fail(ppdPath,
             "holds \"" + std::string(kEndMarker) + "\" before \"" + std::string(kBeginMarker) + "\"");
      if (end) fail(ppdPath, "holds the line \"" + std::string(kEndMarker) + "\" more than once");
      end = line;
    }
  }
  if (!begin) fail(ppdPath, "lacks the line \"" + std::string(kBeginMarker) + "\"");
  if (!end) fail(ppdPath, "lacks the line \"" + std::string(kEndMarker) + "\"");

  // Keep the file's own line ending for the new lines.
  std::string_view ending =
      ppdText.substr(begin->begin + begin->text.size(), begin->end - begin->begin - begin->text.size());
  // The ending is whatever followed the begin marker's text: "\r\n", "\n", or nothing when the
  // marker ends the file, in which case a line feed is used.
  if (ending.empty()) ending = "\n";
  std::string lines;
  for (const Line& line : splitLines(block)) {
    lines += line.text;
    lines += ending;
  }

  std::string out(ppdText.substr(0, begin->begin));
  out += begin->text;
  out += ending;
  out += lines;
  // Everything between the markers is dropped; the end marker line and the rest of the file are
  // copied byte for byte.
  out += ppdText.substr(end->begin);
  return out;
}

bool PpdResourceBlock::update(const std::string& ppdPath, std::string_view block) {
  struct stat info {};
  if (stat(ppdPath.c_str(), &info) != 0) fail(ppdPath, std::string("can't be read: ") + std::strerror(errno));
  std::ifstream in(ppdPath, std::ios::binary);
  if (!in) fail(ppdPath, std::string("can't be read: ") + std::strerror(errno));
  std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) fail(ppdPath, "read error");

  std::string updated = replace(old, block, ppdPath);
  // An unchanged result answers false without writing anything.
  if (updated == old) return false;

  // libcups must still read the updated file before it takes the old one's place.
  std::string refusal;
  // The check handed to AtomicFile::write also records its reason in refusal, so the raised
  // message can tell a libcups rejection apart from a failure to write.
  auto opensWithLibcups = [&](const std::string& temporaryPath, std::string* reason) {
    platform::print::PpdHandle::OpenFailure failure;
    if (platform::print::PpdHandle::openFile(temporaryPath, &failure)) return true;
    refusal = "the updated file does not open with libcups (" + failure.reason + " on line " +
              std::to_string(failure.line) + "); the file is unchanged";
    *reason = refusal;
    return false;
  };
  std::string error;
  if (!platform::AtomicFile::write(ppdPath, updated, &error, opensWithLibcups))
    fail(ppdPath, refusal.empty() ? "can't be replaced: " + error : refusal);
  return true;
}

}  // namespace ComTavRinKZ2M4_Plugin
