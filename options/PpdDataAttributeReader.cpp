#include "options/PpdDataAttributeReader.h"

#include <cups/cups.h>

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

constexpr std::size_t kInitialCapacity = 256;
constexpr std::size_t kGrowthStep = 2048;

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

  auto attributeNamed = [&](unsigned number) {
    std::string attributeName = platform::format("%s%04X", name, number);
    if (attributeName.size() > kMaxAttributeName) attributeName.resize(kMaxAttributeName);
    return ppdFindAttr(ppd, attributeName.c_str(), nullptr);
  };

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
        std::size_t grown = capacity < kGrowthStep ? capacity * 2 : capacity + kGrowthStep;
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
