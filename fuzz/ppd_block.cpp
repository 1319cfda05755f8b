// The list tool rewrites the block of resource-list attributes in a PPD that
// a product's maker edits by hand. The input is that PPD's text; the block is
// the one generated from a sample list. Replacing must either refuse the text
// with InvalidArgumentException or keep every line outside the markers and
// put the block between them, so that doing it again changes nothing; the
// file update must do the same to the file or leave it as it was, and a
// file it wrote must open with libcups.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "options/PpdDataAttributeReader.h"
#include "options/PpdResourceBlock.h"
#include "options/ResourceListFile.h"
#include "platform/Exception.h"
#include "platform/PropertyList.h"
#include "platform/print/PpdHandle.h"

using ComTavRinKZ2M4_Plugin::PpdDataAttributeReader;
using ComTavRinKZ2M4_Plugin::PpdResourceBlock;
using ComTavRinKZ2M4_Plugin::ResourceListFile;

namespace {

const std::string kListFile = KZ_SOURCE_DIR "/product/lists/StackerInfoList.plist";
std::string block;
std::string listName;
std::string listXml;
std::string ppdPath;

constexpr std::string_view kHeader =
    "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n*LanguageVersion: English\n"
    "*LanguageEncoding: ISOLatin1\n*PCFileName: \"F.PPD\"\n*Manufacturer: \"F\"\n*Product: \"(F)\"\n"
    "*ModelName: \"F\"\n*ShortNickName: \"F\"\n*NickName: \"F\"\n";
constexpr std::string_view kMarkers = "*% BEGIN KZ RESOURCE LISTS\n*% END KZ RESOURCE LISTS\n";

std::optional<std::string> replaced(std::string_view text) {
  try {
    return PpdResourceBlock::replace(text, block, ppdPath);
  } catch (const platform::Exception& e) {
    fuzz::check(e.name() == platform::kInvalidArgumentException, "replace raised another exception",
                e.name());
    return std::nullopt;
  }
}

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Where a marker line starts, or npos.
std::size_t markerLine(std::string_view text, std::string_view marker) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t feed = text.find('\n', at);
    std::string_view line = text.substr(at, feed == std::string_view::npos ? feed : feed - at);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line == marker) return at;
    if (feed == std::string_view::npos) break;
    at = feed + 1;
  }
  return std::string_view::npos;
}

}  // namespace

// libcups itself loses a few bytes in _ppdOpen on some broken files; that
// is not this code's leak.
extern "C" const char* __lsan_default_suppressions() { return "leak:_ppdOpen\n"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::silenceLogs();
  block = PpdResourceBlock::generate({kListFile}, ComTavRinKZ2M4_Plugin::StoredForm::Xml);
  listName = ResourceListFile::listName(kListFile);
  listXml = platform::PropertyList::toXml(ResourceListFile::read(kListFile));
  ppdPath = fuzz::scratchFolder() + "/fuzz.ppd";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::asText(data, size);
  const std::optional<std::string> out = replaced(text);
  if (out) {
    const std::size_t begin = markerLine(text, PpdResourceBlock::kBeginMarker);
    const std::size_t end = markerLine(text, PpdResourceBlock::kEndMarker);
    fuzz::check(begin != std::string_view::npos && end != std::string_view::npos && begin < end,
                "a block replaced without both markers in order");
    fuzz::check(out->starts_with(text.substr(0, begin)), "the lines before the block changed");
    fuzz::check(out->ends_with(text.substr(end)), "the lines after the block changed");
    fuzz::check(replaced(*out) == out, "replacing the block again changes the text");
  }

  // The tool's update of a file: the same text, or the file as it was.
  fuzz::writeFile(ppdPath, text);
  bool changed = false;
  bool raised = false;
  try {
    changed = PpdResourceBlock::update(ppdPath, block);
  } catch (const platform::Exception& e) {
    fuzz::check(e.name() == platform::kInvalidArgumentException, "update raised another exception", e.name());
    raised = true;
  }
  const std::string after = contents(ppdPath);
  if (!out) {
    fuzz::check(raised, "update took a text that replace refuses");
    fuzz::check(after == text, "a refused update changed the file");
    return 0;
  }
  if (raised) {
    // libcups would not read the updated text.
    fuzz::check(after == text, "a refused update changed the file");
    return 0;
  }
  fuzz::check(changed == (*out != text), "update's answer is not whether the text changed");
  fuzz::check(after == *out, "the updated file is not the replaced text");

  // A file the tool wrote opens with libcups. (Whether the panel then reads
  // the list back depends on the rest of the hand-written text, e.g. a quoted
  // value left open before the block, which the tool does not promise.)
  const platform::print::PpdHandle ppd = platform::print::PpdHandle::openFile(ppdPath);
  fuzz::check(static_cast<bool>(ppd), "an updated file does not open with libcups");
  // For a PPD of nothing but a header and the markers it does.
  if (text.starts_with(kHeader) && text.substr(kHeader.size()) == kMarkers) {
    const std::optional<platform::Value> list = PpdDataAttributeReader::readList(ppd.get(), listName);
    fuzz::check(list && platform::PropertyList::toXml(*list) == listXml,
                "the updated file holds another list");
  }
  return 0;
}
