// kzprint-host: the print dialog's part, on the command line.
#include <cstdio>
#include <cstring>
#include <string>

#include "host/PrintDialogHost.h"
#include "platform/Format.h"

namespace {

const char* kUsage =
    "usage: kzprint-host [options]\n"
    "Opens a PPD, loads the KZ Print Server panel the way a print dialog does, shows it,\n"
    "restores and saves the job's print settings, and prints them one entry per line.\n"
    "\n"
    "  --ppd FILE          the printer's PPD (default: the sample PPD inside the plug-in bundle)\n"
    "  --plugin BUNDLE     the plug-in bundle (default: KZPrintPanel.plugin of this build)\n"
    "  --settings FILE     print settings (a property list) to restore before saving\n"
    "  --output FILE       also write the saved print settings to FILE (XML property list)\n"
    "  --device-uri URI    the printer's device URI (the print server's host comes from it)\n"
    "  --set KEY=CHOICE    change a PPD choice in the dialog before saving (repeatable)\n"
    "  --summary           also print the panel's summary\n"
    "  --ticket-mode       act as a host that offers no PPD choice hand-over\n"
    "  --help              show this text\n";

bool takeValue(int argc, char** argv, int& i, std::string& out) {
  if (i + 1 >= argc) {
    std::fprintf(stderr, "kzprint-host: %s needs a value\n%s", argv[i], kUsage);
    return false;
  }
  out = argv[++i];
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  kzhost::HostOptions options;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i], value;
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (arg == "--ppd") {
      if (!takeValue(argc, argv, i, options.ppdPath)) return 2;
    } else if (arg == "--plugin") {
      if (!takeValue(argc, argv, i, options.bundlePath)) return 2;
    } else if (arg == "--settings") {
      if (!takeValue(argc, argv, i, value)) return 2;
      options.settingsPath = value;
    } else if (arg == "--output") {
      if (!takeValue(argc, argv, i, value)) return 2;
      options.outputPath = value;
    } else if (arg == "--device-uri") {
      if (!takeValue(argc, argv, i, options.deviceURI)) return 2;
    } else if (arg == "--set") {
      if (!takeValue(argc, argv, i, value)) return 2;
      auto eq = value.find('=');
      if (eq == std::string::npos || eq == 0) {
        std::fprintf(stderr, "kzprint-host: --set takes KEY=CHOICE, not %s\n", value.c_str());
        return 2;
      }
      options.choices.emplace_back(value.substr(0, eq), value.substr(eq + 1));
    } else if (arg == "--summary") {
      options.summary = true;
    } else if (arg == "--ticket-mode") {
      options.ticketMode = true;
    } else {
      std::fprintf(stderr, "kzprint-host: unknown option %s\n%s", arg.c_str(), kUsage);
      return 2;
    }
  }

  kzhost::PrintDialogHost host(options);
  kzhost::HostResult result = host.run();
  if (result.exitCode != 0) {
    std::fprintf(stderr, "%s\n", result.message.c_str());
    return result.exitCode;
  }
  for (const auto& [key, value] : host.settings()->entries())
    std::printf("%s\n", platform::format("%@ = %@", key, value).c_str());
  if (options.summary) {
    if (auto summary = host.panel()->summaryInfo()) {
      std::printf("\nSummary:\n");
      for (const auto& [title, text] : *summary) std::printf("%s\n", platform::format("  %@: %@", title, text).c_str());
    }
  }
  return 0;
}
