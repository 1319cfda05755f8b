/*
 * Entry point that the host finds by name in this module. It parses the server address and exits
 * with 2 on a bad one, then either writes the lists into the PPD or prints them.
 */
#include "host/ServerCommand.h"

#include <cstdio>

extern "C" __attribute__((visibility("default"))) int kzhostRunServerCommand(
    const kzhost::ServerCommand& command) {
  std::string error;
  auto address = kzhost::parseServerAddress(command.serverText, &error);
  if (!address) {
    std::fprintf(stderr, "kzprint-host: %s\n", error.c_str());
    return 2;
  }
  kzhost::ServerOptions server = command.options;
  server.address = *address;
  return command.listsPpd ? kzhost::writeServerListsIntoPpd(server, *command.listsPpd)
                          : kzhost::printServerLists(server);
}
