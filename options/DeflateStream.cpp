/*
 * Compresses a whole input in one zlib call. The constructor opens the stream at the given level,
 * finish feeds all input with Z_FINISH into a buffer sized by deflateBound, and the destructor
 * ends the stream. Each zlib failure becomes a platform exception that carries the step, zlib's
 * code and zlib's message when it gives one.
 */
#include "options/DeflateStream.h"

#include <limits>

#include "platform/Exception.h"

namespace ComTavRinKZ2M4_Plugin {

namespace {

[[noreturn]] void raiseZlib(const char* step, int code, const z_stream& stream) {
  std::string reason = std::string(step) + " failed: " + std::to_string(code);
  if (stream.msg) reason += std::string(" (") + stream.msg + ")";
  platform::raise(platform::kGenericException, reason);
}

}  // namespace

DeflateStream::DeflateStream(int level) {
  int code = deflateInit(&stream_, level);
  if (code != Z_OK) raiseZlib("deflateInit", code, stream_);
}

DeflateStream::~DeflateStream() { deflateEnd(&stream_); }

std::string DeflateStream::finish(std::string_view input) {
  if (finished_)
    platform::raise(platform::kInternalInconsistencyException, "deflate stream already finished");
  if (input.size() > std::numeric_limits<uInt>::max())
    platform::raise(platform::kRangeException, "input too large for one deflate call");
  finished_ = true;

  // deflateBound gives the most that one Z_FINISH call can write for this size, so deflate has to
  // end the stream in this single call. Any result other than Z_STREAM_END raises.
  std::string out(deflateBound(&stream_, static_cast<uLong>(input.size())), '\0');
  // zlib's interface is not const-correct; it never writes through next_in.
  stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
  stream_.avail_in = static_cast<uInt>(input.size());
  stream_.next_out = reinterpret_cast<Bytef*>(out.data());
  stream_.avail_out = static_cast<uInt>(out.size());
  int code = deflate(&stream_, Z_FINISH);
  if (code != Z_STREAM_END) raiseZlib("deflate", code, stream_);
  out.resize(stream_.total_out);
  return out;
}

}  // namespace ComTavRinKZ2M4_Plugin
