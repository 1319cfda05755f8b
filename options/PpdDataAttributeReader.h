#pragma once
// Reads what PpdDataAttributeWriter stores: the attributes NAME0000,
// NAME0001, ... of a PPD, each value Base64 that decodes into at most 159
// bytes, all of them together one zlib stream of a property list.
//
// The read is lenient, as the panel needs it to be: it keeps whatever it
// could inflate. A chunk that is not Base64 ends the read with the chunks
// before it, an inflate error is reported on standard error and the next
// chunk is read, and the read ends at the end of the zlib stream. What it
// met on the way is told in an Outcome, for callers that want to be strict.

#include <cups/ppd.h>

#include <cstddef>
#include <optional>
#include <string>

#include "platform/Value.h"

namespace ComTavRinKZ2M4_Plugin {

class PpdDataAttributeReader {
 public:
  // libcups keeps 40 characters of a PPD name; the four digits of the chunk
  // number must fit in them.
  static constexpr std::size_t kMaxAttributeName = PPD_MAX_NAME - 1;
  static constexpr std::size_t kMaxListName = kMaxAttributeName - 4;
  // A chunk's Base64 text decodes into at most this many bytes.
  static constexpr std::size_t kMaxChunkBytes = 159;
  // Four hexadecimal digits: 0xFFFF is the last chunk number.
  static constexpr unsigned kLastChunkNumber = 0xFFFF;
  // The output stops growing once its capacity exceeds this many bytes.
  static constexpr std::size_t kCapacityLimit = 16777215;

  // What a read met, beyond the bytes it answers.
  struct Outcome {
    std::size_t chunks = 0;         // attributes whose bytes were fed to inflate
    bool streamEnded = false;       // the zlib stream reached its end
    bool bytesAfterEnd = false;     // the chunk that ended the stream held more bytes
    bool chunksAfterEnd = false;    // a further numbered attribute follows that chunk
    bool undecodableChunk = false;  // an attribute that is not Base64 stopped the read
    int inflateErrors = 0;          // chunks that inflate refused
    bool capped = false;            // output was dropped at the capacity limit
  };

  // The inflated bytes of the data attributes of `name`, followed by a zero
  // byte that *size does not count; none (and *size 0) without a PPD, a
  // name, a chunk 0000, or memory. A name longer than kMaxListName reads
  // nothing: cut to libcups' length, every chunk would have the same name.
  static std::optional<std::string> readData(ppd_file_t* ppd, const char* name, std::size_t* size,
                                             Outcome* outcome = nullptr);
  // The property list stored under `name` (XML or binary); none when there
  // is no data or it does not parse.
  static std::optional<platform::Value> readList(ppd_file_t* ppd, const std::string& name);
};

}  // namespace ComTavRinKZ2M4_Plugin
