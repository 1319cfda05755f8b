/*
 * Splits URL text into parts in one pass. It rejects white space and control bytes, takes the
 * scheme before the first ':', and when "//" follows, cuts the authority at the first '/', '?' or
 * '#' into user information, host and port. The rest is split at '#' and then at '?', leaving the
 * path. Parts are stored as written; only host() decodes, on each call.
 */
#include "platform/URL.h"

#include <algorithm>
#include <cctype>

namespace platform {

namespace {

// Stores the reason only when the caller asked for one, and always answers false so that callers
// can return it directly.
bool fail(std::string* error, std::string reason) {
  if (error) *error = std::move(reason);
  return false;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes %XX escapes; a malformed escape, or one that would give a NUL byte,
// stays as written.
std::string percentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Both hex digits must exist, so a '%' in the last two places is copied literally; the (hi ||
    // lo) test keeps "%00" as written.
    if (text[i] == '%' && i + 2 < text.size()) {
      int hi = hexDigit(text[i + 1]), lo = hexDigit(text[i + 2]);
      if (hi >= 0 && lo >= 0 && (hi || lo)) {
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

bool parsePort(std::string_view text, std::optional<int>* port, std::string* error) {
  if (text.empty()) return true;  // "host:" has no port
  // At most five digits, all decimal, so stoi can neither throw nor overflow; "99999" passes here
  // and is rejected below.
  if (text.size() > 5 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return fail(error, "invalid port \"" + std::string(text) + "\"");
  int value = std::stoi(std::string(text));
  if (value > 65535) return fail(error, "port " + std::string(text) + " is out of range");
  *port = value;
  return true;
}

}  // namespace

std::optional<URL> URL::parse(std::string_view text, std::string* error) {
  auto bad = [&](std::string reason) -> std::optional<URL> {
    fail(error, std::move(reason));
    return std::nullopt;
  };
  for (char c : text) {
    auto u = static_cast<unsigned char>(c);
    // Bytes of 0x80 and above pass, so UTF-8 text in a URL is accepted as is.
    if (u <= 0x20 || u == 0x7f) return bad("URL contains white space or a control character");
  }

  URL url;
  url.text_ = std::string(text);

  std::size_t colon = text.find(':');
  // The scheme needs at least one character and must start with a letter: "1http:x" fails here.
  if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(text[0])))
    return bad("URL has no scheme");
  for (char c : text.substr(0, colon)) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
      return bad("URL has no scheme");
  }
  url.scheme_ = std::string(text.substr(0, colon));
  std::string_view rest = text.substr(colon + 1);

  if (rest.starts_with("//")) {
    url.hasAuthority_ = true;
    rest.remove_prefix(2);
    std::size_t end = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);

    // The last '@' is used: "a@b@host" gives user information "a@b" and host "host".
    std::size_t at = authority.rfind('@');
    if (at != std::string_view::npos) {
      url.userInfo_ = std::string(authority.substr(0, at));
      authority.remove_prefix(at + 1);
    }

    std::string_view portText;
    if (authority.starts_with('[')) {
      std::size_t close = authority.find(']');
      if (close == std::string_view::npos) return bad("unclosed '[' in the host of the URL");
      // "[fe80::1%25en0]:631" gives host "fe80::1%25en0" and port text "631".
      url.host_ = std::string(authority.substr(1, close - 1));
      std::string_view after = authority.substr(close + 1);
      if (!after.empty() && after[0] != ':') return bad("unexpected text after ']' in the URL");
      if (!after.empty()) portText = after.substr(1);
    } else if (authority.find_first_of("[]") != std::string_view::npos) {
      return bad("misplaced bracket in the host of the URL");
    } else if (std::count(authority.begin(), authority.end(), ':') > 1) {
      url.host_ = std::string(authority);
    } else {
      std::size_t portColon = authority.find(':');
      url.host_ = std::string(authority.substr(0, portColon));
      if (portColon != std::string_view::npos) portText = authority.substr(portColon + 1);
    }
    if (!parsePort(portText, &url.port_, error)) return std::nullopt;
  }

  // The fragment is cut first, so a '?' after '#' stays in it: "x?a#b?c" gives query "a" and
  // fragment "b?c".
  std::size_t hash = rest.find('#');
  if (hash != std::string_view::npos) {
    url.fragment_ = std::string(rest.substr(hash + 1));
    rest = rest.substr(0, hash);
  }
  std::size_t question = rest.find('?');
  if (question != std::string_view::npos) {
    url.query_ = std::string(rest.substr(question + 1));
    rest = rest.substr(0, question);
  }
  url.path_ = std::string(rest);
  return url;
}

std::string URL::host() const { return percentDecode(host_); }

std::optional<std::string> CFURLCopyHostName(const URL* url) {
  if (!url) return std::nullopt;
  std::string host = url->host();
  if (host.empty()) return std::nullopt;
  return host;
}

}  // namespace platform
