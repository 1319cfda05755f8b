#pragma once
// The host's print server commands run in a module of their own
// (kzprint-host-server.so, next to the host) that the host loads only when
// such a command is given: the print server client brings libcurl and
// libxml2 with dozens of libraries behind them, which opening a panel never
// needs.

#include <optional>
#include <string>

#include "host/ServerLists.h"

namespace kzhost {

struct ServerCommand {
  std::string serverText;               // HOST[:PORT] as given
  std::optional<std::string> listsPpd;  // --write-lists-into, else the lists are printed
  ServerOptions options;                // everything but the address
};

// What the module exports: parses the address and runs the command; the
// result is the host's exit code.
using ServerCommandEntry = int (*)(const ServerCommand& command);
inline constexpr const char* kServerCommandModule = "kzprint-host-server.so";
inline constexpr const char* kServerCommandEntry = "kzhostRunServerCommand";

}  // namespace kzhost
