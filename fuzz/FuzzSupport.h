#pragma once
// What the fuzz targets share: keeping the code's diagnostics out of the
// fuzzer's output, failing loudly on a broken promise, splitting an input
// into fields, and a private copy of the sample product's plug-in bundle for
// the readers that look for their resources there.

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Bundle.h"
#include "platform/LanguagePreferences.h"
#include "platform/Log.h"
#include "platform/StandardFolders.h"
#include "platform/TextEncoding.h"
#include "util/BundleFunctions.h"

namespace fuzz {

// Every channel's lines are swallowed: the readers log each input they
// refuse, and at thousands of inputs a second that buries the fuzzer's own
// report. The hook keeps nothing, so memory stays flat.
inline void silenceLogs() {
  static const bool done = [] {
    platform::setLogHook([](platform::LogChannel, const std::string&) { return true; });
    return true;
  }();
  (void)done;
}

// A broken invariant: say which, then abort so that libFuzzer keeps the input.
[[noreturn]] inline void fail(const char* what, std::string_view detail = {}) {
  std::fprintf(stderr, "invariant broken: %s\n", what);
  if (!detail.empty()) std::fprintf(stderr, "  %.*s\n", static_cast<int>(detail.size()), detail.data());
  std::abort();
}

inline void check(bool condition, const char* what, std::string_view detail = {}) {
  if (!condition) fail(what, detail);
}

inline std::string_view asText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A NUL byte inside a text of a property list stops libplist with an
// assertion (an open finding of the property_list target). The targets that
// only use a property list to carry their own input leave out inputs with
// NUL bytes, binary lists among them (property_list reads those), so that
// they get on with their own code.
inline bool hasNulByte(std::string_view bytes) { return bytes.find('\0') != std::string_view::npos; }

// The input cut at every separator (empty pieces kept), so that one input can
// carry several texts and the corpus files stay readable.
inline std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  for (std::size_t start = 0;;) {
    std::size_t end = text.find(separator, start);
    if (end == std::string_view::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

// A temporary folder removed when the process ends normally (libFuzzer's
// -runs and -max_total_time end through exit()). It is in memory where the
// machine has /dev/shm: the targets that rewrite a file for every input
// would otherwise wait on the disk (a file truncated and written again is
// flushed when it is closed).
inline const std::string& scratchFolder() {
  // Never destroyed: the clean-up below runs after static destructors.
  static const std::string* const path = [] {
    std::error_code error;
    const std::filesystem::path memory = "/dev/shm";
    const std::filesystem::path base =
        std::filesystem::is_directory(memory, error) && ::access("/dev/shm", W_OK) == 0
            ? memory
            : std::filesystem::temp_directory_path();
    std::string pattern = (base / "kzfuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) fail("no temporary folder");
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(scratchFolder(), ignored);
    });
    return new std::string(pattern);
  }();
  return *path;
}

inline void writeFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out.good()) fail("cannot write a scratch file", path);
}

// A copy of the sample product's plug-in bundle (Info.plist and resources)
// as the plug-in's own bundle, with English preferred, the narrow encoding
// fixed and every standard folder inside the scratch folder, as the panel
// would have it. Answers the bundle's path.
inline std::string installProductBundle() {
  namespace fs = std::filesystem;
  const std::string root = scratchFolder();
  const std::string bundlePath = root + "/KZPrintPanel.plugin";
  fs::create_directories(bundlePath + "/Contents");
  fs::copy_file(KZ_SOURCE_DIR "/product/plugin/Info.plist", bundlePath + "/Contents/Info.plist",
                fs::copy_options::overwrite_existing);
  fs::copy(KZ_SOURCE_DIR "/product/plugin/Resources", bundlePath + "/Contents/Resources",
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  std::shared_ptr<platform::Bundle> bundle = platform::Bundle::bundleWithPath(bundlePath);
  if (!bundle) fail("the product bundle does not open", bundlePath);
  ComTavRinKZ2M4_Plugin::SetNSBundleForPrincipalBundle(bundle);
  ComTavRinKZ2M4_Plugin::SetNSBundleForLocalizedString(bundle);
  platform::LanguagePreferences::setPreferredLanguages({"en"});
  platform::setDefaultNarrowEncoding(platform::TextEncoding::MacRoman);
  platform::StandardFolders::setUserLibraryFolder(root + "/home/Library");
  platform::StandardFolders::setMachineLibraryFolder(root + "/machine/Library");
  platform::StandardFolders::setUserPreferencesFolder(root + "/home/.config/Preferences");
  platform::StandardFolders::setHomeFolder(root + "/home");
  return bundlePath;
}

}  // namespace fuzz
