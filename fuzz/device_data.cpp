// The device data read over attribute values taken from the input: each line
// of the input becomes the value of the next numbered data attribute.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "entry/KvmoPDEByCocoa.h"
#include "platform/Log.h"

#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    platform::setLogHook([](platform::LogChannel, const std::string&) { return true; });
    return true;
  }();
  (void)quiet;
  std::string ppd =
      "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n*LanguageVersion: English\n"
      "*LanguageEncoding: ISOLatin1\n*PCFileName: \"F.PPD\"\n*Manufacturer: \"F\"\n*Product: \"(F)\"\n"
      "*ModelName: \"F\"\n*ShortNickName: \"F\"\n*NickName: \"F\"\n";
  std::string line;
  unsigned number = 0;
  auto flush = [&] {
    char name[16];
    std::snprintf(name, sizeof name, "List%04X", number++);
    ppd += "*" + std::string(name) + ": \"" + line + "\"\n";
    line.clear();
  };
  for (std::size_t i = 0; i < size && number < 64; ++i) {
    char c = static_cast<char>(data[i]);
    if (c == '\n') flush();
    else if (c != '"' && c != '\r' && c != '\0' && line.size() < 220) line += c;
  }
  flush();
  int fd = memfd_create("fuzz.ppd", 0);
  if (fd < 0) return 0;
  if (::write(fd, ppd.data(), ppd.size()) == static_cast<ssize_t>(ppd.size())) {
    ::lseek(fd, 0, SEEK_SET);
    if (ppd_file_t* file = ppdOpenFd(fd)) {
      std::size_t out = 0;
      (void)ComTavRinKZ2M4_Plugin::KvmoPDEByCocoa::ppdxReadData(file, "List", &out);
      ppdClose(file);
    }
  }
  ::close(fd);
  return 0;
}
