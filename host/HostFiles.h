#pragma once
// Where the host finds what it loads: its modules, the plug-in bundle and
// its own resources. Built, they sit in the build folder beside the host
// (the bundle one folder up); installed, in the package's library folder,
// found relative to the executable so that the prefix can be anywhere.

#include <string>

namespace kzhost {

class HostFiles {
 public:
  // A module of the host (kzprint-host-panel.so, kzprint-host-server.so).
  static std::string module(const std::string& name);
  // KZPrintPanel.plugin.
  static std::string plugInBundle();
  // The host application's bundle (its Contents/Resources), when installed;
  // empty in the build folder, where the executable's folder is that bundle.
  static std::string installedHostBundle();
};

}  // namespace kzhost
