#include "product/DataAttributeDecoder.h"

#include <cups/cups.h>
#include <zlib.h>

#include <cstdio>

#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace product_tests {

namespace {

constexpr int kMaxChunkBytes = 159;

class InflateStream {
 public:
  InflateStream() { ok_ = inflateInit(&stream_) == Z_OK; }
  ~InflateStream() {
    if (ok_) inflateEnd(&stream_);
  }
  InflateStream(const InflateStream&) = delete;
  InflateStream& operator=(const InflateStream&) = delete;

  // Inflates one chunk into out; answers zlib's last code.
  int feed(const char* bytes, int length, std::string& out) {
    stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes));
    stream_.avail_in = static_cast<uInt>(length);
    int code = Z_OK;
    do {
      char buffer[1024];
      stream_.next_out = reinterpret_cast<Bytef*>(buffer);
      stream_.avail_out = sizeof buffer;
      code = inflate(&stream_, Z_NO_FLUSH);
      out.append(buffer, sizeof buffer - stream_.avail_out);
      // A full buffer may mean zlib holds more output back.
    } while (code == Z_OK && (stream_.avail_in > 0 || stream_.avail_out == 0));
    // Z_BUF_ERROR only says that no progress was possible: nothing was left.
    return code == Z_BUF_ERROR ? Z_OK : code;
  }
  bool ok() const { return ok_; }
  uInt unusedInput() const { return stream_.avail_in; }

 private:
  z_stream stream_{};
  bool ok_ = false;
};

}  // namespace

DecodedList decodeDataAttributes(ppd_file_t* ppd, std::string_view name) {
  DecodedList result;
  InflateStream stream;
  if (!stream.ok()) {
    result.error = "inflateInit failed";
    return result;
  }
  bool ended = false;
  for (;; ++result.chunks) {
    char attribute[64];
    std::snprintf(attribute, sizeof attribute, "%.*s%04X", static_cast<int>(name.size()), name.data(),
                  static_cast<unsigned>(result.chunks));
    ppd_attr_t* attr = ppdFindAttr(ppd, attribute, nullptr);
    if (!attr) break;
    if (ended) {
      result.error = std::string(attribute) + " follows the end of the zlib stream";
      return result;
    }
    // httpDecode64_2 keeps one byte of the buffer for a terminator.
    char chunk[kMaxChunkBytes + 1];
    int length = sizeof chunk;
    if (!attr->value || !httpDecode64_2(chunk, &length, attr->value) || length <= 0) {
      result.error = std::string(attribute) + " holds no Base64 data";
      return result;
    }
    int code = stream.feed(chunk, length, result.bytes);
    if (code == Z_STREAM_END) {
      if (stream.unusedInput() != 0) {
        result.error = std::string(attribute) + " holds bytes after the end of the zlib stream";
        return result;
      }
      ended = true;
    } else if (code != Z_OK) {
      result.error = std::string(attribute) + ": inflate returned " + std::to_string(code);
      return result;
    }
  }
  if (result.chunks == 0)
    result.error = "no attribute " + std::string(name) + "0000";
  else if (!ended)
    result.error = "the zlib stream of " + std::string(name) + " is cut short";
  else
    result.ok = true;
  return result;
}

}  // namespace product_tests
