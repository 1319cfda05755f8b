#pragma once
// Stores a resource list in a PPD the way PpdDataAttributeReader reads it
// back: the list as property-list bytes, deflated into one zlib stream, cut
// into chunks, each chunk Base64-encoded into the attribute named by the list
// name and the chunk number as four upper-case hexadecimal digits, from 0000.

#include <cstddef>
#include <string>
#include <string_view>

#include "options/PpdDataAttributeReader.h"
#include "platform/Value.h"

namespace ComTavRinKZ2M4_Plugin {

enum class StoredForm { Binary, Xml };

class PpdDataAttributeWriter {
 public:
  // libcups keeps 40 characters of a PPD name; the reader refuses a list
  // name whose chunk numbers would be cut off.
  static constexpr std::size_t kMaxAttributeName = PpdDataAttributeReader::kMaxAttributeName;
  static constexpr std::size_t kMaxListName = PpdDataAttributeReader::kMaxListName;
  // The reader decodes each chunk into at most this many bytes.
  static constexpr std::size_t kMaxChunkBytes = PpdDataAttributeReader::kMaxChunkBytes;
  // libcups refuses a PPD with a longer line.
  static constexpr std::size_t kMaxLineLength = 255;
  // Four hexadecimal digits number the chunks.
  static constexpr std::size_t kMaxChunks = PpdDataAttributeReader::kLastChunkNumber + 1;
  // A reader stops growing its output buffer at 16 MiB.
  static constexpr std::size_t kMaxListBytes = 16 * 1024 * 1024;

  // Raises platform::Exception unless name can be stored as attribute names.
  static void checkListName(std::string_view name);
  // The chunk size for a list name: the largest multiple of 3 up to
  // kMaxChunkBytes whose line still fits kMaxLineLength.
  static std::size_t chunkSize(std::string_view name);
  static std::string attributeName(std::string_view name, std::size_t chunk);

  // The attribute lines of the list (each ended by "\n"). Raises
  // platform::Exception when the list can't be stored under that name.
  static std::string attributeLines(std::string_view name, const platform::Value& list, StoredForm form);
};

}  // namespace ComTavRinKZ2M4_Plugin
