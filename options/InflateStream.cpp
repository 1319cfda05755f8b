/*
 * Opens the inflate stream once; ends it only if setup succeeded.
 */
#include "options/InflateStream.h"

namespace ComTavRinKZ2M4_Plugin {

InflateStream::InflateStream() { ok_ = inflateInit(&stream_) == Z_OK; }

InflateStream::~InflateStream() {
  if (ok_) inflateEnd(&stream_);
}

}  // namespace ComTavRinKZ2M4_Plugin
