// Profile files (".cps") are read from a folder every user of the machine
// may write to. Reading must take any bytes; the settings it reads, written
// again as "key=value" lines ended by CR LF, must read back the same.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "favorites/AppPreference.h"
#include "platform/Exception.h"

using ComTavRinKZ2M4_Plugin::AppPreference;

namespace {

const std::string& profilePath() {
  static const std::string path = fuzz::scratchFolder() + "/fuzz.cps";
  return path;
}

std::optional<platform::Dictionary> read(const AppPreference& preference, std::string_view bytes) {
  fuzz::writeFile(profilePath(), bytes);
  try {
    return preference.profileDictionaryWithContentsOfFile(profilePath());
  } catch (const platform::Exception& e) {
    fuzz::fail("reading an existing profile raised", e.what());
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::silenceLogs();
  fuzz::installProductBundle();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const AppPreference& preference = *AppPreference::sharedInstance();
  const std::optional<platform::Dictionary> settings = read(preference, fuzz::asText(data, size));
  // Every byte sequence is text in code page 850, so every file reads.
  if (!settings) fuzz::fail("a profile that exists does not read");

  std::string written;
  for (const auto& [key, value] : *settings) {
    fuzz::check(value.isString(), "a profile value that is no text", key);
    fuzz::check(key.find_first_of("=\n") == std::string::npos, "a key holds \"=\" or a line feed", key);
    fuzz::check(value.asString().find('\n') == std::string::npos, "a value holds a line feed", key);
    written += key + "=" + value.asString() + "\r\n";
  }
  const std::optional<platform::Dictionary> again = read(preference, written);
  fuzz::check(again && *again == *settings, "the settings written as a profile read back otherwise", written);
  return 0;
}
