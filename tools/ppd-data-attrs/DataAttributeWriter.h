#pragma once
// Stores a resource list in a PPD the way the panel reads it back: the list
// as property-list bytes, deflated into one zlib stream, cut into chunks,
// each chunk Base64-encoded into the attribute named by the list name and the
// chunk number as four upper-case hexadecimal digits, from 0000.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/Value.h"

namespace kztools {

enum class StoredForm { Binary, Xml };

class DataAttributeWriter {
 public:
  // libcups keeps 40 characters of a PPD name; a reader cuts longer names,
  // which would give every chunk the same name.
  static constexpr std::size_t kMaxAttributeName = 40;
  static constexpr std::size_t kMaxListName = kMaxAttributeName - 4;
  // A reader decodes each chunk into at most this many bytes.
  static constexpr std::size_t kMaxChunkBytes = 159;
  // libcups refuses a PPD with a longer line.
  static constexpr std::size_t kMaxLineLength = 255;
  // Four hexadecimal digits number the chunks.
  static constexpr std::size_t kMaxChunks = 0x10000;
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

}  // namespace kztools
