#pragma once
// One zlib stream in the zlib format (header and Adler-32 trailer), which is
// what inflateInit on the reading side expects. The stream is held for the
// lifetime of the object.

#include <zlib.h>

#include <string>
#include <string_view>

namespace ComTavRinKZ2M4_Plugin {

class DeflateStream {
 public:
  explicit DeflateStream(int level = Z_BEST_COMPRESSION);
  ~DeflateStream();
  DeflateStream(const DeflateStream&) = delete;
  DeflateStream& operator=(const DeflateStream&) = delete;

  // Compresses all of input and ends the stream; a stream is finished once.
  // Raises platform::Exception when zlib fails.
  std::string finish(std::string_view input);

  static std::string compress(std::string_view input) { return DeflateStream().finish(input); }

 private:
  z_stream stream_{};
  bool finished_ = false;
};

}  // namespace ComTavRinKZ2M4_Plugin
