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
#include "platform/Exception.h"
#include "platform/print/PpdHandle.h"

namespace ComTavRinKZ2M4_Plugin {

namespace {

[[noreturn]] void fail(const std::string& path, const std::string& what) {
  platform::raise(platform::kInvalidArgumentException, path + ": " + what);
}

struct Line {
  std::size_t begin;      // offset of the first character
  std::size_t end;        // offset after the line feed (or the end of the text)
  std::string_view text;  // without the line ending
};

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

// A temporary file next to the target; removed unless it was moved into place.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::string& target) : path_(target + ".XXXXXX") {
    fd_ = mkstemp(path_.data());
    if (fd_ < 0) fail(target, std::string("can't create a temporary file: ") + std::strerror(errno));
  }
  ~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!moved_) std::remove(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  const std::string& path() const { return path_; }

  void write(std::string_view bytes, mode_t mode) {
    while (!bytes.empty()) {
      ssize_t written = ::write(fd_, bytes.data(), bytes.size());
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) fail(path_, std::string("write error: ") + std::strerror(errno));
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    if (fchmod(fd_, mode) != 0) fail(path_, std::string("can't set its mode: ") + std::strerror(errno));
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) fail(path_, std::string("write error: ") + std::strerror(errno));
  }

  void moveTo(const std::string& target) {
    if (std::rename(path_.c_str(), target.c_str()) != 0)
      fail(target, std::string("can't be replaced: ") + std::strerror(errno));
    moved_ = true;
  }

 private:
  std::string path_;
  int fd_ = -1;
  bool moved_ = false;
};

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
  if (updated == old) return false;

  TemporaryFile temporary(ppdPath);
  temporary.write(updated, info.st_mode & 07777);
  platform::print::PpdHandle::OpenFailure failure;
  if (!platform::print::PpdHandle::openFile(temporary.path(), &failure))
    fail(ppdPath, "the updated file does not open with libcups (" + failure.reason + " on line " +
                      std::to_string(failure.line) + "); the file is unchanged");
  temporary.moveTo(ppdPath);
  return true;
}

}  // namespace ComTavRinKZ2M4_Plugin
