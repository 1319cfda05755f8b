#pragma once
// A pane bundle whose principal class is a class of the test program itself.
// The bundle's module is a link to the plug-in library that the test program
// already has loaded: loading the bundle then maps nothing new, and the class
// registry answers the class that the test registered under that name.

#include <dlfcn.h>

#include <filesystem>
#include <string>

#include "platform/ClassRegistry.h"
#include "platform/Value.h"
#include "support/TempFolder.h"
#include "util/BundleFunctions.h"

// The plug-in library as the dynamic loader knows it.
inline std::string loadedPlugInLibraryPath() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&ComTavRinKZ2M4_Plugin::BSPrincipalBundle), &info) == 0 ||
      !info.dli_fname)
    return {};
  return std::filesystem::canonical(info.dli_fname).string();
}

// Registers Pane under the class name (a name already taken keeps its first
// class) and lays out the bundle at bundlePath with it as principal class.
template <class Pane>
void writeInProcessPaneBundle(const std::string& bundlePath, const std::string& principalClass) {
  platform::detail::registerClassOf<Pane>(principalClass.c_str());
  const std::string name = std::filesystem::path(bundlePath).stem().string();
  writePlist(bundlePath + "/Contents/Info.plist",
             platform::Value(platform::Dictionary{{"CFBundleExecutable", platform::Value(name)},
                                                  {"NSPrincipalClass", platform::Value(principalClass)}}));
  std::filesystem::create_directories(bundlePath + "/Contents/Linux");
  std::filesystem::create_symlink(loadedPlugInLibraryPath(), bundlePath + "/Contents/Linux/" + name);
}
