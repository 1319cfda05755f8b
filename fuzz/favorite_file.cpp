// Favorite files are read from folders other users may write to, and imported.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "favorites/FavoriteFile.h"
#include "platform/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    platform::setLogHook([](platform::LogChannel, const std::string&) { return true; });
    return true;
  }();
  (void)quiet;
  char path[] = "/tmp/kzfuzz-XXXXXX.pfj";
  int fd = mkstemps(path, 4);
  if (fd < 0) return 0;
  bool written = ::write(fd, data, size) == static_cast<ssize_t>(size);
  ::close(fd);
  if (written) ComTavRinKZ2M4_Plugin::FavoriteFile file(path);
  ::unlink(path);
  return 0;
}
