#pragma once
// HTTP cookies as a client keeps them: read from the "Set-Cookie" fields of a
// response, merged into the cookies already held, and sent back in one
// "Cookie" field.

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/URL.h"

namespace platform {

using HttpHeaderFields = std::vector<std::pair<std::string, std::string>>;

class HttpCookie {
 public:
  std::string name;
  std::string value;
  std::string domain;  // the host the cookie belongs to (lower case, no leading ".")
  std::string path = "/";
  // When the cookie stops being valid; none for a session cookie.
  std::optional<std::time_t> expires;

  bool isExpired(std::time_t now) const { return expires && *expires <= now; }

  // The cookies that the "Set-Cookie" fields of a response (field names
  // compared without case) set for url. A field is skipped when it has no
  // "=", an empty name, a name or value with characters not allowed in a
  // cookie, a Domain that the host does not belong to, or the Secure flag
  // (the connection is plain HTTP). A Domain that is empty once its leading
  // "." is gone leaves the cookie with the host alone, as if there were no
  // Domain. Max-Age wins over Expires; a date that
  // does not parse is ignored. Cookies that arrive already expired are kept:
  // they remove their namesakes in mergeCookies.
  static std::vector<HttpCookie> cookiesWithResponseHeaderFields(const HttpHeaderFields& fields,
                                                                 const URL& url,
                                                                 std::time_t now = std::time(nullptr));
  // held with each received cookie replacing the one of the same name, domain
  // and path (or added at the end); expired cookies are left out.
  static std::vector<HttpCookie> mergeCookies(std::vector<HttpCookie> held,
                                              const std::vector<HttpCookie>& received,
                                              std::time_t now = std::time(nullptr));
  // The value of the "Cookie" request field: "name=value" pairs joined by
  // "; ", in order; empty when there are none.
  static std::string requestHeaderValue(const std::vector<HttpCookie>& cookies);

  bool operator==(const HttpCookie&) const = default;
};

}  // namespace platform
