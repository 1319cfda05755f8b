#pragma once
// One zlib inflate stream in the zlib format (header and Adler-32 trailer),
// the counterpart of DeflateStream. The stream is held for the lifetime of
// the object; callers drive inflate() on stream() themselves, since how much
// output room to offer and when to stop is theirs to decide.

#include <zlib.h>

namespace ComTavRinKZ2M4_Plugin {

class InflateStream {
 public:
  InflateStream();
  ~InflateStream();
  InflateStream(const InflateStream&) = delete;
  InflateStream& operator=(const InflateStream&) = delete;

  // False when zlib could not set the stream up (out of memory); such a
  // stream must not be fed.
  bool ok() const { return ok_; }
  z_stream& stream() { return stream_; }

 private:
  z_stream stream_{};
  bool ok_ = false;
};

}  // namespace ComTavRinKZ2M4_Plugin
