/*
 * Runs the host's print-server commands through WebServiceClient. parseServerAddress turns the
 * command-line text into a host and a port. readLists fetches every named list with one client
 * built from the options. The two commands then either print the lists or turn them into
 * data-attribute lines written into the PPD's resource block. Both commands read every list first
 * and act only when all of them arrived.
 */
#include "host/ServerLists.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <map>

#include "Common/WebService/PrintService/WebServiceClient.h"
#include "options/PpdDataAttributeWriter.h"
#include "options/PpdResourceBlock.h"
#include "platform/Exception.h"
#include "platform/Format.h"
#include "platform/Log.h"

namespace kzhost {

namespace {

// from_chars must consume the whole text, so "80x" fails on the end check, and "" or "+80" fail
// with an error code. "0" and "70000" fail the range check.
std::optional<int> portNumber(std::string_view text) {
  int port = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
  if (ec != std::errc() || end != text.data() + text.size() || port < 1 || port > 65535) return std::nullopt;
  return port;
}

// The timeout is passed whenever one was given, even 0. Credentials are set only when a user was
// given, and the password may be empty.
WebServiceClient clientFor(const ServerOptions& options) {
  WebServiceClient client;
  client.setPort(options.address.port);
  if (options.timeout) client.setTimeout(options.timeout);
  if (options.user) client.setCredentials(*options.user, options.password);
  return client;
}

// Every list by name; false (with the failures on standard error) when any
// of them could not be read.
bool readLists(const ServerOptions& options, std::map<std::string, platform::Array>* lists) {
  WebServiceClient client = clientFor(options);
  bool complete = true;
  // Every list is requested even after one fails, so each failure is reported. A failed list is
  // still stored, as an empty array.
  for (const std::string& name : WebServiceClient::listNames()) {
    auto list = client.listNamed(name, options.address.host);
    if (client.lastFailure()) {
      // The failure may quote the server.
      std::fprintf(stderr, "kzprint-host: %s: %s\n", name.c_str(),
                   platform::escapeForLog(*client.lastFailure()).c_str());
      complete = false;
    }
    (*lists)[name] = list.value_or(platform::Array{});
  }
  return complete;
}

}  // namespace

std::optional<ServerAddress> parseServerAddress(const std::string& text, std::string* error) {
  ServerAddress address;
  std::string_view rest = text;
  const std::string shown = platform::escapeForLog(text);  // for the messages
  // Users paste the address from a browser: "http://HOST[:PORT]" names the
  // same endpoint; anything more in the URL would name another one.
  if (std::size_t scheme = rest.find("://"); scheme != std::string_view::npos) {
    std::string name(rest.substr(0, scheme));
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (name != "http") {
      *error = "the print server speaks plain HTTP only (http://HOST[:PORT]), not \"" + shown + "\"";
      return std::nullopt;
    }
    rest.remove_prefix(scheme + 3);
    if (rest.ends_with('/')) rest.remove_suffix(1);
    if (rest.find_first_of("/?#@") != std::string_view::npos) {
      *error =
          "give the print server as http://HOST[:PORT], without a path, query or user: \"" + shown + "\"";
      return std::nullopt;
    }
    if (!rest.starts_with('[') && std::count(rest.begin(), rest.end(), ':') > 1) {
      *error = "an IPv6 address in a URL goes in square brackets: \"" + shown + "\"";
      return std::nullopt;
    }
  }
  // The whole text is kept to notice a trailing colon, after which rest is empty.
  const std::string whole(rest);
  // For example, "[::1]:631" gives the host "[::1]" (brackets kept) and the rest "631". "[::1]"
  // alone gives an empty rest and the default port.
  if (rest.starts_with('[')) {
    std::size_t close = rest.find(']');
    if (close == std::string_view::npos) {
      *error = "unclosed '[' in " + shown;
      return std::nullopt;
    }
    address.host = std::string(rest.substr(0, close + 1));
    rest.remove_prefix(close + 1);
    if (!rest.empty() && !rest.starts_with(':')) {
      *error = "unexpected text after ']' in " + shown;
      return std::nullopt;
    }
    if (!rest.empty()) rest.remove_prefix(1);
  } else if (std::count(rest.begin(), rest.end(), ':') == 1) {
    std::size_t colon = rest.find(':');
    address.host = std::string(rest.substr(0, colon));
    rest.remove_prefix(colon + 1);
  } else {
    address.host = whole;  // a host name, an IPv4 address or a bare IPv6 address
    rest = {};
  }
  // ":80" gives an empty host, and "[]" has brackets around nothing.
  if (address.host.empty() || address.host == "[]") {
    *error = "no host in \"" + shown + "\"";
    return std::nullopt;
  }
  // Without the trailing-colon check, "host:" would quietly get the default port. With it,
  // portNumber("") fails and "host:" is refused as not a port.
  if (!rest.empty() || whole.ends_with(':')) {
    auto port = portNumber(rest);
    if (!port) {
      *error = "not a port: \"" + platform::escapeForLog(rest) + "\"";
      return std::nullopt;
    }
    address.port = *port;
  }
  return address;
}

int printServerLists(const ServerOptions& options) {
  std::map<std::string, platform::Array> lists;
  // Half an answer on standard output would pass for the server's lists.
  if (!readLists(options, &lists)) return 1;
  for (const std::string& name : WebServiceClient::listNames()) {
    // Every name is in the map, because readLists stored an entry for each name even when it
    // failed.
    const platform::Array& list = lists[name];
    std::printf("%s\n", platform::format("%@ (%d entries)", name, static_cast<int>(list.size())).c_str());
    // An entry that is not an array prints as an empty indented line. ["A4", "210x297"] prints as
    // "  A4 | 210x297".
    for (const platform::Value& entry : list) {
      std::string line;
      if (const platform::Array* texts = entry.arrayIf())
        for (const platform::Value& text : *texts) line += (line.empty() ? "" : " | ") + text.toText();
      std::printf("  %s\n", line.c_str());
    }
  }
  return 0;
}

int writeServerListsIntoPpd(const ServerOptions& options, const std::string& ppdPath) {
  std::map<std::string, platform::Array> lists;
  if (!readLists(options, &lists)) {
    // The PPD is opened only after every list was read, so a partial answer never reaches it.
    std::fprintf(stderr, "kzprint-host: %s was left as it was\n", ppdPath.c_str());
    return 1;
  }
  try {
    // In the order of the list names, as the block is made from a folder of
    // list files.
    std::string block;
    for (const auto& [name, list] : lists)
      block += ComTavRinKZ2M4_Plugin::PpdDataAttributeWriter::attributeLines(
          name, platform::Value(list), ComTavRinKZ2M4_Plugin::StoredForm::Binary);
    // update reports whether the file's text changed. Both outcomes exit with 0 and differ only in
    // the message.
    bool changed = ComTavRinKZ2M4_Plugin::PpdResourceBlock::update(ppdPath, block);
    std::printf(
        "%s\n",
        changed
            ? platform::format("%@: wrote %d resource lists", ppdPath, static_cast<int>(lists.size())).c_str()
            : platform::format("%@: the resource lists were already up to date", ppdPath).c_str());
    return 0;
  } catch (...) {
    std::fprintf(stderr, "kzprint-host: %s\n", platform::describeCurrentException().reason.c_str());
    return 1;
  }
}

}  // namespace kzhost
