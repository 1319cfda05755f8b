// The device data the panel reads from the PPD: resource lists stored as
// numbered data attributes, each a chunk of Base64 of one zlib stream of a
// property list. The first byte of the input says what the rest is:
//   0 (mod 3)  a property list, stored by the real writer (binary when the
//              byte's bit 2 is set, XML otherwise); it must read back as it was;
//   1          a zlib stream as it is, cut into chunks the writer's way;
//   2          any bytes, deflated first; they must inflate back unchanged.
// The PPD lives in memory only (a memfd); the reader and the property-list parse then
// run as the panel runs them.
#include <cups/ppd.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "options/DeflateStream.h"
#include "options/PpdDataAttributeReader.h"
#include "options/PpdDataAttributeWriter.h"
#include "platform/Base64.h"
#include "platform/Exception.h"
#include "platform/PropertyList.h"

#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

using ComTavRinKZ2M4_Plugin::DeflateStream;
using ComTavRinKZ2M4_Plugin::PpdDataAttributeReader;
using ComTavRinKZ2M4_Plugin::PpdDataAttributeWriter;
using ComTavRinKZ2M4_Plugin::StoredForm;

namespace {

constexpr std::string_view kListName = "StackerInfoList";
constexpr std::string_view kHead =
    "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n*LanguageVersion: English\n"
    "*LanguageEncoding: ISOLatin1\n*PCFileName: \"F.PPD\"\n*Manufacturer: \"F\"\n*Product: \"(F)\"\n"
    "*ModelName: \"F\"\n*ShortNickName: \"F\"\n*NickName: \"F\"\n";

struct PpdCloser {
  void operator()(ppd_file_t* ppd) const { ppdClose(ppd); }
};

// The stream in the writer's chunks and attribute names.
std::string attributeLines(std::string_view stream) {
  const std::size_t chunk = PpdDataAttributeWriter::chunkSize(kListName);
  std::string lines;
  for (std::size_t at = 0, n = 0; at < stream.size() && n < PpdDataAttributeWriter::kMaxChunks;
       at += chunk, ++n)
    lines += "*" + PpdDataAttributeWriter::attributeName(kListName, n) + ": \"" +
             platform::base64Encode(stream.substr(at, chunk)) + "\"\n";
  return lines;
}

// libcups reads the PPD from a file in memory (it reads through a file
// descriptor, which fmemopen does not give); none when it refuses it.
std::unique_ptr<ppd_file_t, PpdCloser> openPpd(const std::string& text) {
  const int fd = memfd_create("fuzz.ppd", MFD_CLOEXEC);
  if (fd < 0) fuzz::fail("memfd_create failed");
  std::unique_ptr<ppd_file_t, PpdCloser> ppd;
  if (::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
      ::lseek(fd, 0, SEEK_SET) == 0)
    ppd.reset(ppdOpenFd(fd));
  ::close(fd);
  return ppd;
}

// libplist stops on a NUL inside an XML text (the property_list target's
// open finding); a binary list holds NULs of its own and is read.
bool parsable(std::string_view bytes) { return !fuzz::hasNulByte(bytes) || bytes.starts_with("bplist00"); }

}  // namespace

// libcups itself loses a few bytes in _ppdOpen on some broken files; that
// is not this code's leak.
extern "C" const char* __lsan_default_suppressions() { return "leak:_ppdOpen\n"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::silenceLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int mode = data[0] % 3;
  const std::string_view rest = fuzz::asText(data + 1, size - 1);

  std::optional<platform::Value> stored;
  std::string stream;
  std::string lines;
  if (mode == 0) {
    if (fuzz::hasNulByte(rest)) return 0;
    stored = platform::PropertyList::read(rest);
    if (!stored) return 0;
    try {
      lines = PpdDataAttributeWriter::attributeLines(kListName, *stored,
                                                     (data[0] & 4) ? StoredForm::Binary : StoredForm::Xml);
    } catch (const platform::Exception&) {
      return 0;  // a list the writer says it cannot store
    }
  } else {
    stream = mode == 1 ? std::string(rest) : DeflateStream::compress(rest);
    lines = attributeLines(stream);
  }

  const std::string ppd = std::string(kHead) + lines;
  const auto file = openPpd(ppd);
  if (!file) {
    // Every line is one the writer would write, under 256 characters.
    fuzz::fail("libcups refuses a PPD of data attributes");
  }
  std::size_t bytes = 0;
  PpdDataAttributeReader::Outcome outcome;
  const std::optional<std::string> read =
      PpdDataAttributeReader::readData(file.get(), std::string(kListName).c_str(), &bytes, &outcome);
  if (read) fuzz::check(bytes < read->size() && (*read)[bytes] == '\0', "the data is not followed by a NUL");
  if (!read && mode == 1) return 0;
  const std::string_view inflated = read ? std::string_view(read->data(), bytes) : std::string_view();

  if (mode == 2) {
    // A whole stream of the writer's own making reads back exactly.
    fuzz::check(read.has_value(), "a deflated stream reads nothing");
    fuzz::check(outcome.streamEnded && !outcome.bytesAfterEnd && !outcome.chunksAfterEnd &&
                    !outcome.undecodableChunk && outcome.inflateErrors == 0 && !outcome.capped,
                "a deflated stream reads with a complaint");
    fuzz::check(inflated == rest, "the bytes inflate to other bytes");
  }

  // As the panel reads it.
  if (!parsable(inflated)) return 0;
  const std::optional<platform::Value> list =
      PpdDataAttributeReader::readList(file.get(), std::string(kListName));
  if (stored) {
    fuzz::check(list.has_value(), "a stored list does not read back");
    fuzz::check(platform::PropertyList::toXml(*list) == platform::PropertyList::toXml(*stored),
                "a stored list reads back as another list", platform::PropertyList::toXml(*stored));
  }
  return 0;
}
