// kzprint-host: the print dialog's part, on the command line.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "host/PrintDialogHost.h"
#include "host/ServedHost.h"
#include "host/ServerCommand.h"
#include "host/web/ServeCommand.h"
#include "platform/DynamicLibrary.h"
#include "platform/Format.h"
#include "platform/Log.h"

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
    "  --set KEY=VALUE     change an option before saving, as a user would (repeatable): the\n"
    "                      panel's option control of KEY when it has one, so that its rules\n"
    "                      run, else the PPD choice in the dialog; options the panel changes or\n"
    "                      refuses on the way are reported on standard error. KEY and VALUE\n"
    "                      match without regard to case and are saved as the PPD or the panel\n"
    "                      spells them; the IPP names copies, sides (one-sided,\n"
    "                      two-sided-long-edge, two-sided-short-edge), media (a PageSize choice\n"
    "                      or a name such as iso_a4_210x297mm) and print-color-mode (color,\n"
    "                      monochrome) set the dialog's controls or the PPD options they stand for\n"
    "  --detailed KEY=VALUE\n"
    "                      change an option inside the detailed-settings dialog (repeatable):\n"
    "                      the panel's Show Detailed Settings button opens it, the option\n"
    "                      control of KEY is set and its Setting button pressed, so that the\n"
    "                      dialog's check of missing values runs (after --set)\n"
    "  --answer yes|no     how to answer the panel's questions about conflicting options:\n"
    "                      yes applies the repair it proposes, no (the default) keeps the\n"
    "                      other options and refuses the setting (exit status 3); after the\n"
    "                      panel's rules the saved choices are checked against the printer's\n"
    "                      PPD constraints: a forbidden pair fails with both options named\n"
    "                      (exit status 3), and yes takes libcups' resolution instead, keeping\n"
    "                      the choice set last\n"
    "  --copies N          type N into the dialog's copies field\n"
    "  --collate yes|no    check or uncheck the dialog's collation box\n"
    "  --duplex NAME       the dialog's two-sided printing: None, DuplexNoTumble (long-edge\n"
    "                      binding), DuplexTumble (short-edge binding) or SimplexTumble\n"
    "                      (the dialog's controls are set as a user would, before --set)\n"
    "  --job-name TEXT     name the job as a user would: click the panel's job-name button,\n"
    "                      choose Input, type TEXT into the field and press OK; the field\n"
    "                      takes 1 to 255 characters and no control characters (a line\n"
    "                      separator, U+2028, is the line break it takes); --job-name auto\n"
    "                      chooses Auto instead\n"
    "  --describe KEY      also print what the panel's option control of KEY shows: its title,\n"
    "                      its choices with their titles, its value, whether it is enabled and\n"
    "                      whether it is hidden (repeatable)\n"
    "  --list-options      print every option instead of the settings, as lpoptions -l does:\n"
    "                      KEY/TEXT: CHOICE *CURRENT CHOICE ..., the PPD's options first, then\n"
    "                      the panel's (a text option shows (text) *VALUE; an option the panel\n"
    "                      does not let the user change now ends with (disabled) or (hidden))\n"
    "  --summary           also print the panel's summary\n"
    "  --ticket-mode       act as a host that offers no PPD choice hand-over\n"
    "  --serve [ADDRESS:]PORT\n"
    "                      show the live panel in a browser instead of saving at once: prints\n"
    "                      the page's address with its session token on standard output; the\n"
    "                      page's Save button saves (to --output when given). Serves on the\n"
    "                      loopback interface unless ADDRESS is given (PORT 0: any free port);\n"
    "                      the session ends when the page closes or after --serve-idle\n"
    "  --serve-idle SECONDS\n"
    "                      end a served session nobody used for this long (default 1800)\n"
    "  --help              show this text\n"
    "\n"
    "Print server commands (the panel itself never contacts the server):\n"
    "  --server-lists HOST[:PORT]\n"
    "                      ask the print server for its resource lists and print them\n"
    "  --write-lists-into PPD --server HOST[:PORT]\n"
    "                      ask the print server for its resource lists and store them in PPD\n"
    "                      as data attributes (between the resource-list markers)\n"
    "                      (HOST[:PORT] may also be written http://HOST[:PORT]; the port\n"
    "                      defaults to 8888)\n"
    "  --server-auth USER:PASSWORD\n"
    "                      credentials to offer when the server asks for them\n"
    "  --server-timeout SECONDS\n"
    "                      time limit of each request (default 30)\n"
    "HOST is a host name, an IPv4 address or an IPv6 address ([ADDRESS]:PORT with a port);\n"
    "PORT defaults to the print service's port, 8888.\n";

bool takeValue(int argc, char** argv, int& i, std::string& out) {
  if (i + 1 >= argc) {
    std::fprintf(stderr, "kzprint-host: %s needs a value\n%s", argv[i], kUsage);
    return false;
  }
  out = argv[++i];
  return true;
}

int runServerCommand(const kzhost::ServerCommand& command) {
  std::string path = kzhost::executableFolder() + "/" + kzhost::kServerCommandModule, error;
  auto module = platform::DynamicLibrary::open(path, &error);
  auto entry = module
                   ? reinterpret_cast<kzhost::ServerCommandEntry>(module->symbol(kzhost::kServerCommandEntry))
                   : nullptr;
  if (!entry) {
    std::fprintf(stderr, "kzprint-host: cannot load the print server commands from %s: %s\n", path.c_str(),
                 module ? "no entry point" : error.c_str());
    return 1;
  }
  return entry(command);
}

}  // namespace

int main(int argc, char** argv) {
  // Standard output carries the result alone: what the plug-in writes there
  // inside a print dialog goes to the system log here (mirrored on standard
  // error with KZ_LOG_STDERR).
  platform::setLogHook([](platform::LogChannel channel, const std::string& text) {
    if (channel != platform::LogChannel::StandardOutput) return false;
    std::string line = text;
    while (!line.empty() && line.back() == '\n') line.pop_back();
    platform::systemLog(line);
    return true;
  });
  kzhost::HostOptions options;
  std::optional<std::string> serverText, listsPpd;
  bool printLists = false;
  kzhost::ServerOptions server;
  std::optional<kzhost::ServeOptions> serve;
  double serveIdle = 0;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i], value;
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (arg == "--ppd") {
      if (!takeValue(argc, argv, i, options.ppdPath)) return 2;
      if (options.ppdPath.empty()) {
        std::fprintf(stderr, "kzprint-host: --ppd needs the path of a PPD file, not an empty text\n");
        return 2;
      }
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
        std::fprintf(stderr, "kzprint-host: --set takes KEY=VALUE, not %s\n", value.c_str());
        return 2;
      }
      options.choices.emplace_back(value.substr(0, eq), value.substr(eq + 1));
    } else if (arg == "--detailed") {
      if (!takeValue(argc, argv, i, value)) return 2;
      auto eq = value.find('=');
      if (eq == std::string::npos || eq == 0) {
        std::fprintf(stderr, "kzprint-host: --detailed takes KEY=VALUE, not %s\n", value.c_str());
        return 2;
      }
      options.detailed.emplace_back(value.substr(0, eq), value.substr(eq + 1));
    } else if (arg == "--answer") {
      if (!takeValue(argc, argv, i, value)) return 2;
      if (value != "yes" && value != "no") {
        std::fprintf(stderr, "kzprint-host: --answer takes yes or no, not %s\n", value.c_str());
        return 2;
      }
      options.answerYes = value == "yes";
    } else if (arg == "--copies") {
      if (!takeValue(argc, argv, i, value)) return 2;
      char* end = nullptr;
      const long copies = std::strtol(value.c_str(), &end, 10);
      if (value.empty() || !end || *end || copies < 1 || copies > 9999) {
        std::fprintf(stderr, "kzprint-host: --copies takes a number from 1 to 9999, not %s\n", value.c_str());
        return 2;
      }
      options.copies = value;
    } else if (arg == "--collate") {
      if (!takeValue(argc, argv, i, value)) return 2;
      if (value != "yes" && value != "no") {
        std::fprintf(stderr, "kzprint-host: --collate takes yes or no, not %s\n", value.c_str());
        return 2;
      }
      options.collate = value == "yes";
    } else if (arg == "--duplex") {
      if (!takeValue(argc, argv, i, value)) return 2;
      if (!kzhost::PrintDialogWindow::duplexMode(value)) {
        std::fprintf(
            stderr,
            "kzprint-host: --duplex takes None, DuplexNoTumble, DuplexTumble or SimplexTumble, not %s\n",
            value.c_str());
        return 2;
      }
      options.duplex = value;
    } else if (arg == "--job-name") {
      if (!takeValue(argc, argv, i, value)) return 2;
      options.jobName = value;
    } else if (arg == "--describe") {
      if (!takeValue(argc, argv, i, value)) return 2;
      options.describe.push_back(value);
    } else if (arg == "--list-options") {
      options.listOptions = true;
    } else if (arg == "--summary") {
      options.summary = true;
    } else if (arg == "--ticket-mode") {
      options.ticketMode = true;
    } else if (arg == "--serve") {
      if (!takeValue(argc, argv, i, value)) return 2;
      serve = kzhost::parseServeAddress(value);
      if (!serve) {
        std::fprintf(stderr, "kzprint-host: --serve takes [ADDRESS:]PORT, not %s\n", value.c_str());
        return 2;
      }
    } else if (arg == "--serve-idle") {
      if (!takeValue(argc, argv, i, value)) return 2;
      char* end = nullptr;
      serveIdle = std::strtod(value.c_str(), &end);
      if (!end || *end || !(serveIdle > 0)) {
        std::fprintf(stderr, "kzprint-host: --serve-idle takes a number of seconds above 0, not %s\n",
                     value.c_str());
        return 2;
      }
    } else if (arg == "--server-lists" || arg == "--server") {
      if (!takeValue(argc, argv, i, value)) return 2;
      serverText = value;
      printLists = printLists || arg == "--server-lists";
    } else if (arg == "--write-lists-into") {
      if (!takeValue(argc, argv, i, value)) return 2;
      listsPpd = value;
    } else if (arg == "--server-auth") {
      if (!takeValue(argc, argv, i, value)) return 2;
      auto colon = value.find(':');
      if (colon == std::string::npos) {
        std::fprintf(stderr, "kzprint-host: --server-auth takes USER:PASSWORD\n");
        return 2;
      }
      server.user = value.substr(0, colon);
      server.password = value.substr(colon + 1);
    } else if (arg == "--server-timeout") {
      if (!takeValue(argc, argv, i, value)) return 2;
      char* end = nullptr;
      double seconds = std::strtod(value.c_str(), &end);
      if (!end || *end || !(seconds > 0)) {
        std::fprintf(stderr, "kzprint-host: --server-timeout takes a number of seconds above 0, not %s\n",
                     value.c_str());
        return 2;
      }
      server.timeout = seconds;
    } else {
      std::fprintf(stderr, "kzprint-host: unknown option %s\n%s", arg.c_str(), kUsage);
      return 2;
    }
  }

  if (serverText || listsPpd) {
    if (!serverText) {
      std::fprintf(stderr, "kzprint-host: --write-lists-into needs --server HOST[:PORT]\n");
      return 2;
    }
    if (printLists == static_cast<bool>(listsPpd)) {
      std::fprintf(stderr,
                   "kzprint-host: give either --server-lists HOST or --write-lists-into PPD --server HOST\n");
      return 2;
    }
    return runServerCommand(kzhost::ServerCommand{*serverText, listsPpd, server});
  }

  kzhost::PrintDialogHost host(options);
  if (serve) {
    if (serveIdle > 0) serve->idleSeconds = serveIdle;
    serve->assetsFolder = kzhost::executableFolder() + "/Contents/Resources/web";
    std::string path = kzhost::executableFolder() + "/" + kzhost::kServeModule, error;
    auto module = platform::DynamicLibrary::open(path, &error);
    auto entry = module ? reinterpret_cast<kzhost::ServeEntry>(module->symbol(kzhost::kServeEntry)) : nullptr;
    if (!entry) {
      std::fprintf(stderr, "kzprint-host: cannot load the panel's server from %s: %s\n", path.c_str(),
                   module ? "no entry point" : error.c_str());
      return 1;
    }
    kzhost::ServedHost served(host);
    return entry(*serve, served);
  }
  kzhost::HostResult result = host.run();
  if (result.exitCode != 0) {
    std::fprintf(stderr, "%s\n", result.message.c_str());
    return result.exitCode;
  }
  if (options.listOptions) {
    std::fputs(host.listing().c_str(), stdout);
    return 0;
  }
  // Booleans print as the texts they travel as ("True", "False").
  for (const auto& [key, value] : host.settings()->entries())
    std::printf("%s = %s\n", key.c_str(), value.toText().c_str());
  if (options.summary) {
    if (auto summary = host.panel()->summaryInfo()) {
      std::printf("\nSummary:\n");
      for (const auto& [title, text] : *summary)
        std::printf("%s\n", platform::format("  %@: %@", title, text).c_str());
    }
  }
  for (const std::string& description : host.descriptions()) std::printf("\n%s", description.c_str());
  return 0;
}
