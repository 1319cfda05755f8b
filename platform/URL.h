#pragma once
// An absolute URL split into its parts: scheme, user information, host, port,
// path, query and fragment. Printer device URIs are the main customer, and
// they write link-local IPv6 hosts both in brackets ("[fe80::1%25en0]:631")
// and bare with a zone after "+" ("v1.fe80::1+en0"); an authority with more
// than one ':' and no '[' is therefore taken as all host, with no port.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

class URL {
 public:
  // An empty URL: no scheme, no host; what an out-parameter starts as.
  URL() = default;
  // None, with the reason in *error, when the text is not an absolute URL: no
  // scheme, white space or control characters, an unclosed '[', text after
  // ']' other than a port, or a port that is not a number up to 65535.
  static std::optional<URL> parse(std::string_view text, std::string* error = nullptr);

  // The text as parsed.
  const std::string& string() const { return text_; }
  const std::string& scheme() const { return scheme_; }
  // Whether "//" introduced an authority (it may still be empty, as in "file:///x").
  bool hasAuthority() const { return hasAuthority_; }
  // Everything before the last '@' of the authority, as written.
  const std::optional<std::string>& userInfo() const { return userInfo_; }
  // The host without brackets and with percent escapes decoded: the host of
  // "ipp://[fe80::1%25en0]:631/" is "fe80::1%en0". Empty when there is none.
  std::string host() const;
  // The host without brackets, as written.
  const std::string& encodedHost() const { return host_; }
  std::optional<int> port() const { return port_; }
  // The path as written (percent escapes kept); may be empty.
  const std::string& path() const { return path_; }
  const std::optional<std::string>& query() const { return query_; }
  const std::optional<std::string>& fragment() const { return fragment_; }

 private:
  std::string text_;
  std::string scheme_;
  bool hasAuthority_ = false;
  std::optional<std::string> userInfo_;
  std::string host_;
  std::optional<int> port_;
  std::string path_;
  std::optional<std::string> query_;
  std::optional<std::string> fragment_;
};

// The URL's host part (URL::host()), or none when there is no URL or no host.
std::optional<std::string> CFURLCopyHostName(const URL* url);

}  // namespace platform
