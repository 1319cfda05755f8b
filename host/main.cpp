// kzprint-host: the print dialog's part, on the command line.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "host/HostFiles.h"
#include "host/PrintDialogHost.h"
#include "host/ServedHost.h"
#include "host/ServerCommand.h"
#include "host/web/ServeCommand.h"
#include "platform/Bundle.h"
#include "platform/DynamicLibrary.h"
#include "platform/Format.h"
#include "platform/Log.h"

namespace {

// Printed to standard output on --help, and appended to standard error after an unknown option or
// a missing value.
const char* kUsage =
    "usage: kzprint-host [options]\n"
    "Opens a PPD, loads the KZ Print Server panel the way a print dialog does, shows it,\n"
    "restores and saves the job's print settings, and prints them one entry per line.\n"
    "\n"
    "  --printer QUEUE[/INSTANCE]\n"
    "                      open a CUPS destination as the print dialog does: the queue's PPD,\n"
    "                      its device URI (the print server's host comes from it), its saved\n"
    "                      defaults and the instance's options (lpoptions) before the panel\n"
    "                      restores; the server is libcups' (CUPS_SERVER, client.conf)\n"
    "  --print FILE...     after a successful save, print the files on the --printer queue with\n"
    "                      every PPD choice, the copies, collation and two-sided setting, the\n"
    "                      job name from the job-name dialog and every custom print-settings\n"
    "                      entry as job options, and print the line \"job-id QUEUE-N\" last\n"
    "                      (a refused save prints nothing)\n"
    "  --ppd FILE          the printer's PPD when no --printer is given (default: the sample PPD\n"
    "                      inside the plug-in bundle)\n"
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
    "  --version           show the host's version\n"
    "  --serve [ADDRESS:]PORT\n"
    "                      show the live panel in a browser instead of saving at once: prints\n"
    "                      the page's address with its session token on standard output; the\n"
    "                      page's Save button saves (to --output when given); with --printer\n"
    "                      and --print its Print button saves and prints those files (the page\n"
    "                      names no file). Serves on the loopback interface unless ADDRESS is\n"
    "                      given (PORT 0: any free port); the session ends when the page\n"
    "                      closes or after --serve-idle\n"
    "  --serve-idle SECONDS\n"
    "                      end a served session nobody used for this long (default 1800)\n"
    "  --help              show this text\n"
    "\n"
    "Favorites (the user's favorites folder; each step goes through the panel's own dialogs):\n"
    "  --favorite NAME     choose the favorite NAME in the panel first; its settings are applied\n"
    "                      and the other options change them\n"
    "  --save-favorite NAME [--comment TEXT]\n"
    "                      save the current settings (after the other options) as the favorite\n"
    "                      NAME through the panel's save dialog, whose name rules apply\n"
    "  --rename-favorite OLD NEW, --delete-favorite NAME, --import-favorite FILE,\n"
    "  --export-favorite NAME FILE\n"
    "                      change the favorites in the favorites manager and press OK\n"
    "                      (repeatable, in order); they print nothing unless --favorites\n"
    "  --favorites         print the favorites instead of the settings, one a line:\n"
    "                      NAME<TAB>COMMENT<TAB>PATH\n"
    "A favorite a dialog refuses exits with status 2 and the dialog's message.\n"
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
    "PORT defaults to the print service's port, 8888.\n"
    "\n"
    "Exit status: 0 done, 1 the panel or the plug-in failed, 2 bad input, 3 the panel or the\n"
    "printer's PPD constraints refused a setting, 4 the print server did not take the job.\n";

// Advances i past the value, so the caller's loop continues after it. On failure, argv[i] is still
// the option's name for the message. The next argument is taken as the value even if it starts
// with "--", so "--job-name --summary" names the job "--summary".
bool takeValue(int argc, char** argv, int& i, std::string& out) {
  if (i + 1 >= argc) {
    std::fprintf(stderr, "kzprint-host: %s needs a value\n%s", argv[i], kUsage);
    return false;
  }
  out = argv[++i];
  return true;
}

// The server commands live in a module loaded only here. A missing library reports the loader's
// error, and a library without the entry symbol reports "no entry point"; both exit with 1.
// Otherwise the entry's own exit code is returned.
int runServerCommand(const kzhost::ServerCommand& command) {
  std::string path = kzhost::HostFiles::module(kzhost::kServerCommandModule), error;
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
  // Installed, the host's resources are not beside the executable.
  if (const std::string bundle = kzhost::HostFiles::installedHostBundle(); !bundle.empty())
    platform::Bundle::setMainBundle(bundle);
  // Standard output carries the result alone: what the plug-in writes there
  // inside a print dialog goes to the system log here (mirrored on standard
  // error with KZ_LOG_STDERR).
  platform::setLogHook([](platform::LogChannel channel, const std::string& text) {
    // Only text sent to the standard-output channel is taken; every other channel returns false
    // from the hook.
    if (channel != platform::LogChannel::StandardOutput) return false;
    // Trailing newlines are stripped, since each text goes to the system log as one line.
    std::string line = text;
    while (!line.empty() && line.back() == '\n') line.pop_back();
    platform::systemLog(line);
    return true;
  });
  kzhost::HostOptions options;
  // Optionals, so that presence can be told apart from an empty value in the checks after the
  // loop.
  std::optional<std::string> serverText, listsPpd;
  // Set once --server-lists is seen and never cleared by a later --server.
  bool printLists = false;
  kzhost::ServerOptions server;
  std::optional<kzhost::ServeOptions> serve;
  // 0 means --serve-idle was not given; a given value is always above 0.
  double serveIdle = 0;
  // Options are taken left to right. A later single-valued option replaces an earlier one, and the
  // repeatable ones (--set, --detailed, --describe and the favorite changes) append. Any error
  // returns at once, before anything runs.
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i], value;
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (arg == "--version") {
      // KZ_VERSION must expand to a string literal, since it is joined to the text at compile
      // time.
      std::puts("kzprint-host " KZ_VERSION);
      return 0;
    } else if (arg == "--ppd") {
      if (!takeValue(argc, argv, i, options.ppdPath)) return 2;
      // An empty path is refused because an empty ppdPath is what the check against --printer
      // after the loop reads as no --ppd given.
      if (options.ppdPath.empty()) {
        std::fprintf(stderr, "kzprint-host: --ppd needs the path of a PPD file, not an empty text\n");
        return 2;
      }
    } else if (arg == "--printer") {
      if (!takeValue(argc, argv, i, value)) return 2;
      // "/q" and "q/" are refused and "q/i" is accepted; slashes inside the text are not checked
      // here.
      if (value.empty() || value.front() == '/' || value.back() == '/') {
        std::fprintf(stderr, "kzprint-host: --printer takes QUEUE or QUEUE/INSTANCE, not %s\n",
                     value.c_str());
        return 2;
      }
      options.printer = value;
    } else if (arg == "--print") {
      // Takes every following argument until one starting with "--". For example, "--print a.pdf
      // b.pdf --printer q" gives two files, and a file whose name starts with "--" cannot be
      // listed.
      while (i + 1 < argc && !std::string_view(argv[i + 1]).starts_with("--"))
        options.printFiles.push_back(argv[++i]);
      if (options.printFiles.empty()) {
        std::fprintf(stderr, "kzprint-host: --print needs at least one FILE\n%s", kUsage);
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
      // The split is at the first '=', so "Note=a=b" gives ("Note", "a=b") and "PageSize=" gives
      // an empty value. A leading '=' means an empty key and is refused.
      auto eq = value.find('=');
      if (eq == std::string::npos || eq == 0) {
        std::fprintf(stderr, "kzprint-host: --set takes KEY=VALUE, not %s\n", value.c_str());
        return 2;
      }
      options.choices.emplace_back(value.substr(0, eq), value.substr(eq + 1));
    } else if (arg == "--detailed") {
      if (!takeValue(argc, argv, i, value)) return 2;
      // Same split as --set: the first '=' ends the key, and an empty key is refused.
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
      // The end check refuses trailing text such as "3x" and the empty check refuses "". strtol
      // still accepts leading blanks or a '+', so " 5" passes.
      const long copies = std::strtol(value.c_str(), &end, 10);
      if (value.empty() || !end || *end || copies < 1 || copies > 9999) {
        std::fprintf(stderr, "kzprint-host: --copies takes a number from 1 to 9999, not %s\n", value.c_str());
        return 2;
      }
      // The text is kept as typed, not the parsed number, since it is typed into the dialog's
      // copies field; "007" stays "007".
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
      // Only a name that duplexMode accepts passes; the name itself is stored, not what duplexMode
      // returns.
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
      // No check here, so "auto" and any other text pass through as given.
      options.jobName = value;
    } else if (arg == "--describe") {
      if (!takeValue(argc, argv, i, value)) return 2;
      options.describe.push_back(value);
    } else if (arg == "--favorites") {
      options.listFavorites = true;
    } else if (arg == "--favorite") {
      if (!takeValue(argc, argv, i, value)) return 2;
      options.favorite = value;
    } else if (arg == "--save-favorite") {
      if (!takeValue(argc, argv, i, value)) return 2;
      options.saveFavorite = value;
    } else if (arg == "--comment") {
      if (!takeValue(argc, argv, i, value)) return 2;
      options.favoriteComment = value;
    } else if (arg == "--rename-favorite" || arg == "--export-favorite") {
      std::string other;
      // Both values are required. For a rename they are the old and the new name, and for an
      // export the favorite's name and the file.
      if (!takeValue(argc, argv, i, value) || !takeValue(argc, argv, i, other)) return 2;
      options.favoriteRequests.push_back({arg == "--rename-favorite" ? kzhost::FavoriteRequest::Kind::Rename
                                                                     : kzhost::FavoriteRequest::Kind::Export,
                                          value, other});
    } else if (arg == "--delete-favorite") {
      if (!takeValue(argc, argv, i, value)) return 2;
      // Delete carries the name only, and the third field stays empty.
      options.favoriteRequests.push_back({kzhost::FavoriteRequest::Kind::Delete, value, ""});
    } else if (arg == "--import-favorite") {
      if (!takeValue(argc, argv, i, value)) return 2;
      // Import carries only the file, in the third field; the name is left empty.
      options.favoriteRequests.push_back({kzhost::FavoriteRequest::Kind::Import, "", value});
    } else if (arg == "--list-options") {
      options.listOptions = true;
    } else if (arg == "--summary") {
      options.summary = true;
    } else if (arg == "--ticket-mode") {
      options.ticketMode = true;
    } else if (arg == "--serve") {
      if (!takeValue(argc, argv, i, value)) return 2;
      // An address that parseServeAddress cannot read leaves serve empty, which ends the run with
      // 2.
      serve = kzhost::parseServeAddress(value);
      if (!serve) {
        std::fprintf(stderr, "kzprint-host: --serve takes [ADDRESS:]PORT, not %s\n", value.c_str());
        return 2;
      }
    } else if (arg == "--serve-idle") {
      if (!takeValue(argc, argv, i, value)) return 2;
      char* end = nullptr;
      // An empty text parses as 0, and "nan" fails the comparison because NaN compares false. Both
      // are refused by the same check.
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
      // The split is at the first colon, so the password may itself contain colons, and ":pw"
      // gives an empty user.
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

  // Any server option turns the run into a server command: every panel option given with it is
  // ignored and no PPD is opened.
  if (serverText || listsPpd) {
    // Only --write-lists-into was given, so there is no address to ask.
    if (!serverText) {
      std::fprintf(stderr, "kzprint-host: --write-lists-into needs --server HOST[:PORT]\n");
      return 2;
    }
    // Refused when both or neither are set. "--server X" alone has neither, and "--server-lists X
    // --write-lists-into P" has both. Only "--server-lists X" or "--write-lists-into P --server X"
    // pass.
    if (printLists == static_cast<bool>(listsPpd)) {
      std::fprintf(stderr,
                   "kzprint-host: give either --server-lists HOST or --write-lists-into PPD --server HOST\n");
      return 2;
    }
    // The address is checked inside the module, so a bad address is reported there, also with exit
    // code 2.
    return runServerCommand(kzhost::ServerCommand{*serverText, listsPpd, server});
  }

  // A comment without --save-favorite would have no favorite to go with.
  if (options.favoriteComment && !options.saveFavorite) {
    std::fprintf(stderr, "kzprint-host: --comment goes with --save-favorite NAME\n");
    return 2;
  }
  // --printer brings its own PPD from the queue, so an explicit --ppd would compete with it.
  if (options.printer && !options.ppdPath.empty()) {
    std::fprintf(stderr, "kzprint-host: give either --printer QUEUE or --ppd FILE\n");
    return 2;
  }
  // Printing needs a destination queue, which only --printer gives.
  if (!options.printFiles.empty() && !options.printer) {
    std::fprintf(stderr, "kzprint-host: --print needs --printer QUEUE\n");
    return 2;
  }
  // Every file is checked for reading before the panel opens, so an unreadable file fails with 2
  // instead of after a save.
  for (const std::string& file : options.printFiles)
    if (::access(file.c_str(), R_OK) != 0) {
      std::fprintf(stderr, "kzprint-host: cannot read %s\n", file.c_str());
      return 2;
    }
  // Built before the branch: the served session and the direct run both drive this same host.
  kzhost::PrintDialogHost host(options);
  if (serve) {
    // A given --serve-idle replaces the idle time; otherwise idleSeconds keeps what
    // parseServeAddress set.
    if (serveIdle > 0) serve->idleSeconds = serveIdle;
    // The page's files come from the main bundle, which may be the installed one set at the start
    // of main.
    serve->assetsFolder = platform::Bundle::mainBundle()->resourcePath() + "/web";
    // Loaded the same way as the server commands: a missing library or entry symbol exits with 1.
    std::string path = kzhost::HostFiles::module(kzhost::kServeModule), error;
    auto module = platform::DynamicLibrary::open(path, &error);
    auto entry = module ? reinterpret_cast<kzhost::ServeEntry>(module->symbol(kzhost::kServeEntry)) : nullptr;
    if (!entry) {
      std::fprintf(stderr, "kzprint-host: cannot load the panel's server from %s: %s\n", path.c_str(),
                   module ? "no entry point" : error.c_str());
      return 1;
    }
    // ServedHost holds the host by reference; both live until main returns, past the served
    // session.
    kzhost::ServedHost served(host);
    return entry(*serve, served);
  }
  // A failed run prints its message on standard error and passes its exit code through unchanged,
  // so the codes 1 to 4 from the usage text reach the caller.
  kzhost::HostResult result = host.run();
  if (result.exitCode != 0) {
    std::fprintf(stderr, "%s\n", result.message.c_str());
    return result.exitCode;
  }
  // --list-options wins over --favorites, and the settings print only when neither is set and no
  // favorite change was requested.
  if (options.listOptions) {
    std::fputs(host.listing().c_str(), stdout);
  } else if (options.listFavorites) {
    for (const kzhost::FavoriteRow& row : host.favoriteRows())
      std::printf("%s\t%s\t%s\n", row.name.c_str(), row.comment.c_str(), row.path.c_str());
  } else if (options.favoriteRequests.empty()) {  // changing favorites has no settings to show
    // Booleans print as the texts they travel as ("True", "False").
    for (const auto& [key, value] : host.settings()->entries())
      std::printf("%s = %s\n", key.c_str(), value.toText().c_str());
    // Nothing is printed when the panel offers no summary.
    if (options.summary) {
      if (auto summary = host.panel()->summaryInfo()) {
        std::printf("\nSummary:\n");
        for (const auto& [title, text] : *summary)
          std::printf("%s\n", platform::format("  %@: %@", title, text).c_str());
      }
    }
    // Each description is preceded by a blank line, which separates it from the settings or
    // summary above.
    for (const std::string& description : host.descriptions()) std::printf("\n%s", description.c_str());
  }
  // Printed last, after whichever listing ran, whenever the host holds a printed job; for example
  // "job-id office-42".
  if (host.printedJob()) std::printf("job-id %s\n", host.printedJob()->c_str());
  return 0;
}
