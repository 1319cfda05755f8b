// Cookies come from whatever answers at the print server's address. The
// first line of the input is the request's URL, every further line a header
// field of the response ("Name: value").
#include <algorithm>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "platform/HttpCookie.h"
#include "platform/URL.h"

using platform::HttpCookie;

namespace {

// A fixed clock keeps a run repeatable.
constexpr std::time_t kNow = 1700000000;

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

void checkCookie(const HttpCookie& cookie, const std::string& host) {
  const std::string where = cookie.name + "=" + cookie.value + " for " + cookie.domain + " from " + host;
  fuzz::check(!cookie.name.empty(), "a cookie without a name", where);
  for (char c : cookie.name + cookie.value) {
    const auto u = static_cast<unsigned char>(c);
    fuzz::check(u > 0x20 && u < 0x7f && c != ';' && c != ',', "a cookie with a character it may not send",
                where);
  }
  // The cookie goes back to its own host or one the host belongs to, never
  // to every host.
  fuzz::check(!cookie.domain.empty(), "a cookie for no domain", where);
  fuzz::check(host == cookie.domain || (host.size() > cookie.domain.size() && host.ends_with(cookie.domain) &&
                                        host[host.size() - cookie.domain.size() - 1] == '.'),
              "a cookie for a domain the host does not belong to", where);
  fuzz::check(cookie.path.starts_with('/'), "a cookie path that is not absolute", where);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::silenceLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string_view> lines = fuzz::split(fuzz::asText(data, size), '\n');
  const std::optional<platform::URL> url = platform::URL::parse(lines[0]);
  if (!url) return 0;
  platform::HttpHeaderFields fields;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::size_t colon = lines[i].find(':');
    if (colon == std::string_view::npos) continue;
    std::string_view value = lines[i].substr(colon + 1);
    while (value.starts_with(' ')) value.remove_prefix(1);
    fields.emplace_back(std::string(lines[i].substr(0, colon)), std::string(value));
  }

  const std::string host = lower(url->host());
  const std::vector<HttpCookie> received = HttpCookie::cookiesWithResponseHeaderFields(fields, *url, kNow);
  for (const HttpCookie& cookie : received) checkCookie(cookie, host);

  // Held cookies: one pair of each name, domain and path, and none expired;
  // receiving the same fields again changes nothing.
  const std::vector<HttpCookie> held = HttpCookie::mergeCookies({}, received, kNow);
  for (std::size_t i = 0; i < held.size(); ++i) {
    fuzz::check(!held[i].isExpired(kNow), "an expired cookie is held");
    for (std::size_t j = i + 1; j < held.size(); ++j)
      fuzz::check(
          !(held[i].name == held[j].name && held[i].domain == held[j].domain && held[i].path == held[j].path),
          "two cookies of the same name, domain and path are held", held[i].name);
  }
  fuzz::check(HttpCookie::mergeCookies(held, received, kNow) == held,
              "receiving a response twice changes the cookies");

  // The request field is one line of "name=value" pairs.
  const std::string field = HttpCookie::requestHeaderValue(held);
  fuzz::check(field.find_first_of("\r\n") == std::string::npos, "the Cookie field breaks the line", field);
  fuzz::check(held.empty() == field.empty(), "the Cookie field and the cookies disagree", field);
  return 0;
}
