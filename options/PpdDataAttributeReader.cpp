#include "options/PpdDataAttributeReader.h"

#include <cups/cups.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>

#include "options/InflateStream.h"
#include "platform/Format.h"
#include "platform/Log.h"
#include "platform/PropertyList.h"

// libcups marks its PPD interface deprecated; the lists live in the
// attributes of the PPD that the print dialog opened.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace ComTavRinKZ2M4_Plugin {

namespace {

// zlib's fast decoding loop runs only while at least 258 bytes of output
// room are left; a window in the tens of kilobytes keeps it there for nearly
// every byte, and doubling keeps the copies of a growing list linear.
constexpr std::size_t kInitialCapacity = 32 * 1024;

// "NAME" followed by the chunk number as four upper-case hexadecimal digits;
// the name is at most kMaxListName characters, so nothing is ever cut.
class AttributeName {
 public:
  explicit AttributeName(std::string_view base) : baseLength_(base.size()) {
    std::memcpy(text_, base.data(), base.size());
  }
  const char* operator()(unsigned number) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    char* digits = text_ + baseLength_;
    for (int i = 3; i >= 0; --i, number >>= 4) digits[i] = kDigits[number & 0xF];
    digits[4] = '\0';
    return text_;
  }

 private:
  char text_[PpdDataAttributeReader::kMaxAttributeName + 1];
  std::size_t baseLength_;
};

}  // namespace

std::optional<std::string> PpdDataAttributeReader::readData(ppd_file_t* ppd, const char* name,
                                                            std::size_t* size, Outcome* outcome) {
  if (size) *size = 0;
  Outcome ignored;
  Outcome& met = outcome ? *outcome : ignored;
  met = Outcome{};
  if (!ppd || !name) return std::nullopt;
  std::size_t baseLength = std::strlen(name);
  if (baseLength == 0 || baseLength > kMaxListName) return std::nullopt;

  AttributeName attributeName(std::string_view(name, baseLength));
  auto attributeNamed = [&](unsigned number) { return ppdFindAttr(ppd, attributeName(number), nullptr); };

  ppd_attr_t* attribute = attributeNamed(0);
  if (!attribute) return std::nullopt;

  std::string output;
  try {
    output.resize(kInitialCapacity + 1);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
  std::size_t capacity = kInitialCapacity;
  std::size_t produced = 0;
  InflateStream inflater;
  if (!inflater.ok()) return std::nullopt;
  z_stream& stream = inflater.stream();

  unsigned number = 0;
  while (attribute && !met.streamEnded) {
    // httpDecode64_2 keeps one byte of the output length for a terminator.
    unsigned char chunk[kMaxChunkBytes + 1];
    int chunkLength = kMaxChunkBytes + 1;
    if (!attribute->value ||
        !httpDecode64_2(reinterpret_cast<char*>(chunk), &chunkLength, attribute->value) || chunkLength <= 0) {
      met.undecodableChunk = true;
      break;
    }
    ++met.chunks;
    stream.next_in = chunk;
    stream.avail_in = static_cast<uInt>(chunkLength);
    while (stream.avail_in > 0) {
      if (produced == capacity) {
        // The last step stops exactly one byte past the limit, where the
        // growth by steps of 2048 from 2048 used to stop.
        std::size_t grown = std::min(capacity * 2, kCapacityLimit + 1);
        if (capacity > kCapacityLimit) {
          met.capped = true;  // the output is full: the rest of this chunk is dropped
          break;
        }
        try {
          output.resize(grown + 1);
        } catch (const std::bad_alloc&) {
          return std::nullopt;
        }
        capacity = grown;
      }
      stream.next_out = reinterpret_cast<Bytef*>(output.data() + produced);
      stream.avail_out = static_cast<uInt>(capacity - produced);
      uInt before = stream.avail_in;
      int result = inflate(&stream, Z_NO_FLUSH);
      produced = capacity - stream.avail_out;
      if (result == Z_STREAM_END) {
        // Bytes after the end of the stream are never consumed by inflate;
        // feeding them again would go on for ever.
        met.streamEnded = true;
        met.bytesAfterEnd = stream.avail_in > 0;
        break;
      }
      if (result != Z_OK && !(result == Z_BUF_ERROR && stream.avail_out == 0)) {
        platform::writeStandardError(
            platform::format("ERROR: inflate returned %d (%s)\n", result, stream.msg ? stream.msg : ""));
        ++met.inflateErrors;
        break;
      }
      if (result == Z_BUF_ERROR && stream.avail_in == before && stream.avail_out != 0) break;
    }
    if (number == kLastChunkNumber) {
      attribute = nullptr;
      break;
    }
    attribute = attributeNamed(++number);
  }
  met.chunksAfterEnd = met.streamEnded && attribute;

  output[produced] = '\0';
  output.resize(produced + 1);
  if (size) *size = produced;
  return output;
}

std::optional<platform::Value> PpdDataAttributeReader::readList(ppd_file_t* ppd, const std::string& name) {
  std::size_t size = 0;
  auto bytes = readData(ppd, name.c_str(), &size);
  if (!bytes) return std::nullopt;
  return platform::PropertyList::read(std::string_view(bytes->data(), size));
}

}  // namespace ComTavRinKZ2M4_Plugin

#pragma GCC diagnostic pop
