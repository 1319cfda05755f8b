// Command-line stand-in for the print dialog. Until the plug-in entry exists
// it runs a smoke check of what is built: the platform layer's property
// lists, formatting and release tests.
#include <cstdio>
#include <string>

#include "platform/Format.h"
#include "platform/PropertyList.h"
#include "platform/Toolkit.h"
#include "util/OSVersion.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::printf("usage: kzprint-host [--help]\n");
      return 0;
    }
    std::fprintf(stderr, "kzprint-host: unknown option %s\n", arg.c_str());
    return 2;
  }
  platform::Dictionary settings{
      {"toolkitVersion", platform::Value(platform::toolkitVersionNumber())},
      {"release", platform::Value(ComTavRinKZ2M4_Plugin::osVersionFromAppKitVersion())}};
  auto back = platform::PropertyList::read(platform::PropertyList::toXml(platform::Value(settings)));
  if (!back || !(*back == platform::Value(settings))) {
    std::fprintf(stderr, "kzprint-host: property-list round trip failed\n");
    return 1;
  }
  for (const auto& [key, value] : back->asDictionary())
    std::printf("%s\n", platform::format("%@ = %@", key, value).c_str());
  return 0;
}
