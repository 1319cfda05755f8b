#pragma once
// The plug-in bundle of this build without its panes: a folder whose
// Info.plist, module folder and resources link to the real bundle's and
// whose PlugIns folder is empty. Made once per process.

#include <unistd.h>

#include <filesystem>
#include <string>

namespace kzbench {

inline const std::string& bundleWithoutPanes() {
  static const std::string copy = [] {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("kz-bench-nopanes-" + std::to_string(::getpid()));
    const fs::path contents = root / "KZPrintPanel.plugin" / "Contents";
    fs::create_directories(contents / "PlugIns");
    for (const char* part : {"Info.plist", "Linux", "Resources"})
      fs::create_symlink(fs::path(KZ_PLUGIN_BUNDLE_PATH) / "Contents" / part, contents / part);
    return (root / "KZPrintPanel.plugin").string();
  }();
  return copy;
}

}  // namespace kzbench
