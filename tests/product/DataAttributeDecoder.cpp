#include "product/DataAttributeDecoder.h"

#include "options/PpdDataAttributeReader.h"
#include "platform/Log.h"

namespace product_tests {

using ComTavRinKZ2M4_Plugin::PpdDataAttributeReader;

DecodedList decodeDataAttributes(ppd_file_t* ppd, std::string_view name) {
  DecodedList result;
  const std::string list(name);
  PpdDataAttributeReader::Outcome met;
  std::size_t size = 0;
  // The reader reports inflate errors on standard error; here they are failures.
  platform::LogCapture errors(platform::LogChannel::StandardError);
  auto bytes = PpdDataAttributeReader::readData(ppd, list.c_str(), &size, &met);
  result.chunks = met.chunks;
  if (!bytes) {
    result.error = "no attribute " + list + "0000";
    return result;
  }
  result.bytes.assign(bytes->data(), size);
  if (met.undecodableChunk)
    result.error = "chunk " + std::to_string(met.chunks) + " of " + list + " holds no Base64 data";
  else if (met.inflateErrors != 0)
    result.error = list + ": inflate failed on " + std::to_string(met.inflateErrors) + " chunks";
  else if (met.capped)
    result.error = list + " inflates to more than the reader keeps";
  else if (!met.streamEnded)
    result.error = "the zlib stream of " + list + " is cut short";
  else if (met.bytesAfterEnd)
    result.error = "chunk " + std::to_string(met.chunks - 1) + " of " + list +
                   " holds bytes after the end of the zlib stream";
  else if (met.chunksAfterEnd)
    result.error = "a chunk of " + list + " follows the end of the zlib stream";
  else
    result.ok = true;
  return result;
}

}  // namespace product_tests
