#pragma once
// The host's commands that talk to a print server: ask it for every resource
// list and print them, or store them in a PPD as data attributes (the form in
// which the panel reads them).

#include <optional>
#include <string>

namespace kzhost {

struct ServerAddress {
  std::string host;  // as the list builders take it: name, IPv4, IPv6 (bracketed or not)
  int port = 8888;
};

struct ServerOptions {
  ServerAddress address;
  std::optional<std::string> user;  // credentials offered when the server asks
  std::string password;
  std::optional<double> timeout;  // seconds per call; the client's own when none
};

// "HOST", "HOST:PORT", "[IPV6]:PORT" or a bare IPv6 address, each also as an
// http URL ("http://HOST[:PORT]", a "/" at the end allowed); none (with the
// reason) for an empty host, a port that is not 1 to 65535, another scheme or
// a URL with more than the host and port.
std::optional<ServerAddress> parseServerAddress(const std::string& text, std::string* error);

// Prints every list: its name and entry count, then one line per entry with
// the texts separated by " | ". Exit code 0, or 1 when any list could not be
// read (each such list is reported on standard error).
int printServerLists(const ServerOptions& options);

// Reads every list and writes them into the PPD between its resource-list
// markers. Nothing is written unless every list was read; exit code 0 or 1.
int writeServerListsIntoPpd(const ServerOptions& options, const std::string& ppdPath);

}  // namespace kzhost
