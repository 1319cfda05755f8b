/*
 * Turns the "Set-Cookie" fields of a response into cookies, merges them into a held list, and
 * joins them for a "Cookie" request field. cookiesWithResponseHeaderFields lowers the URL host and
 * passes each matching field to parseSetCookie. parseSetCookie checks the name=value pair, then
 * reads the attributes in order, using domainMatches for Domain and curl_getdate for Expires.
 * Because mergeCookies replaces before it drops expired cookies, a cookie that arrives already
 * expired deletes its namesake. No state is kept between calls; the time is passed in.
 */
#include "platform/HttpCookie.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>

namespace platform {

namespace {

// Strips only spaces and tabs; other whitespace stays part of the text.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::string lower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char keeps bytes above 0x7f from reaching tolower as negative values,
  // which is undefined.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// A token of RFC 6265: visible ASCII without separators.
bool isValidName(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name) {
    auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7f || std::string_view("()<>@,;:\\\"/[]?={}").find(c) != std::string_view::npos)
      return false;
  }
  return true;
}

bool isValidValue(std::string_view value) {
  // One pair of surrounding quotes is allowed and skipped only for the check; the stored value
  // keeps them. A lone '"' is checked as is and rejected.
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
    value = value.substr(1, value.size() - 2);
  for (char c : value) {
    auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7f || c == '"' || c == ',' || c == ';' || c == '\\') return false;
  }
  return true;
}

// Whether host belongs to domain: equal, or a name below it (never an IP
// address below a "domain").
bool domainMatches(const std::string& host, const std::string& domain) {
  if (domain.empty()) return false;  // a cookie for no domain would go to every host
  if (host == domain) return true;
  // A host no longer than the domain cannot lie below it, and a ':' marks an IPv6 address, which
  // never matches a wider domain.
  if (host.size() <= domain.size() || host.find(':') != std::string::npos) return false;
  bool numeric = std::all_of(host.begin(), host.end(),
                             [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == '.'; });
  return !numeric && host.ends_with(domain) && host[host.size() - domain.size() - 1] == '.';
}

std::optional<HttpCookie> parseSetCookie(std::string_view field, const std::string& host, std::time_t now) {
  // With no ';', substr(0, npos) takes the whole field as the pair.
  std::size_t semicolon = field.find(';');
  std::string_view pair = field.substr(0, semicolon);
  std::size_t eq = pair.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  HttpCookie cookie;
  cookie.name = std::string(trim(pair.substr(0, eq)));
  cookie.value = std::string(trim(pair.substr(eq + 1)));
  if (!isValidName(cookie.name) || !isValidValue(cookie.value)) return std::nullopt;
  cookie.domain = host;

  std::optional<std::time_t> maxAgeExpiry, dateExpiry;
  std::string_view rest =
      semicolon == std::string_view::npos ? std::string_view() : field.substr(semicolon + 1);
  // Attributes are split on ';'; one without '=' gets an empty value, so only "secure" acts on it.
  while (!rest.empty()) {
    std::size_t next = rest.find(';');
    std::string_view attribute = rest.substr(0, next);
    rest = next == std::string_view::npos ? std::string_view() : rest.substr(next + 1);
    std::size_t aeq = attribute.find('=');
    std::string name = lower(trim(attribute.substr(0, aeq)));
    std::string_view value =
        aeq == std::string_view::npos ? std::string_view() : trim(attribute.substr(aeq + 1));
    // Secure discards the whole cookie, not just the flag.
    if (name == "secure") return std::nullopt;
    if (name == "domain" && !value.empty()) {
      std::string domain = lower(value);
      if (domain.starts_with('.')) domain.erase(0, 1);
      // "Domain=." names no domain: the cookie stays with its host, as it
      // would without the attribute (the last Domain attribute decides).
      if (domain.empty()) {
        cookie.domain = host;
        continue;
      }
      // Each Domain is checked against the host itself, not against an earlier Domain.
      if (!domainMatches(host, domain)) return std::nullopt;
      cookie.domain = domain;
    } else if (name == "path" && value.starts_with('/')) {
      cookie.path = std::string(value);
    } else if (name == "max-age" && !value.empty()) {
      long long seconds = 0;
      bool negative = value.front() == '-';
      std::string_view digits = negative ? value.substr(1) : value;
      // The sign is taken off first: "-5" gives digits "5" and expiry 0. Trailing text such as
      // "10s" skips the attribute; too many digits clamp to the largest value.
      auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), seconds);
      if (ec == std::errc::result_out_of_range)
        seconds = std::numeric_limits<long long>::max();
      else if (ec != std::errc() || end != digits.data() + digits.size())
        continue;
      if (negative || seconds == 0)
        maxAgeExpiry = 0;
      else if (seconds > std::numeric_limits<std::time_t>::max() - now)
        maxAgeExpiry = std::numeric_limits<std::time_t>::max();
      else
        maxAgeExpiry = now + static_cast<std::time_t>(seconds);
    } else if (name == "expires" && !value.empty()) {
      std::string date(value);
      std::time_t t = curl_getdate(date.c_str(), nullptr);
      // curl_getdate returns -1 for a date it cannot parse, and that date is ignored.
      if (t != -1) dateExpiry = t;
    }
  }
  // Max-Age wins whichever order the two attributes came in.
  cookie.expires = maxAgeExpiry ? maxAgeExpiry : dateExpiry;
  return cookie;
}

}  // namespace

std::vector<HttpCookie> HttpCookie::cookiesWithResponseHeaderFields(const HttpHeaderFields& fields,
                                                                    const URL& url, std::time_t now) {
  std::vector<HttpCookie> cookies;
  std::string host = lower(url.host());
  if (host.empty()) return cookies;
  for (const auto& [name, value] : fields) {
    if (lower(name) != "set-cookie") continue;
    if (auto cookie = parseSetCookie(value, host, now)) cookies.push_back(std::move(*cookie));
  }
  return cookies;
}

std::vector<HttpCookie> HttpCookie::mergeCookies(std::vector<HttpCookie> held,
                                                 const std::vector<HttpCookie>& received, std::time_t now) {
  for (const HttpCookie& cookie : received) {
    // Only name, domain and path identify a cookie; value and expiry do not.
    auto same = std::find_if(held.begin(), held.end(), [&](const HttpCookie& c) {
      return c.name == cookie.name && c.domain == cookie.domain && c.path == cookie.path;
    });
    if (same != held.end())
      *same = cookie;
    else
      held.push_back(cookie);
  }
  // Filtering after the merge lets an expired arrival first replace, then remove, the held cookie.
  std::erase_if(held, [&](const HttpCookie& c) { return c.isExpired(now); });
  return held;
}

std::string HttpCookie::requestHeaderValue(const std::vector<HttpCookie>& cookies) {
  std::string text;
  for (const HttpCookie& cookie : cookies) {
    if (!text.empty()) text += "; ";
    text += cookie.name + "=" + cookie.value;
  }
  return text;
}

}  // namespace platform
