// URLs come from printer device URIs (any text a printer was set up with)
// and from print server addresses. A URL that parses is fully described by
// its parts: written back from them it parses to the same parts.
#include "platform/URL.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "platform/HttpConnection.h"

using platform::URL;

namespace {

std::string describe(const URL& url) {
  std::string text = url.scheme() + " | " + (url.hasAuthority() ? "//" : "") + url.userInfo().value_or("-") +
                     " | " + url.encodedHost() + " | " + (url.port() ? std::to_string(*url.port()) : "-") +
                     " | " + url.path() + " | " + url.query().value_or("-") + " | " +
                     url.fragment().value_or("-");
  return text;
}

std::string rebuild(const URL& url) {
  std::string text = url.scheme() + ":";
  if (url.hasAuthority()) {
    text += "//";
    if (url.userInfo()) text += *url.userInfo() + "@";
    const std::string& host = url.encodedHost();
    const bool bracketed = host.find_first_of(":[]") != std::string::npos;
    text += bracketed ? "[" + host + "]" : host;
    if (url.port()) text += ":" + std::to_string(*url.port());
  }
  text += url.path();
  if (url.query()) text += "?" + *url.query();
  if (url.fragment()) text += "#" + *url.fragment();
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::silenceLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::asText(data, size);
  std::string error;
  const std::optional<URL> url = URL::parse(text, &error);
  if (!url) {
    fuzz::check(!error.empty(), "a refused URL without a reason");
    return 0;
  }
  fuzz::check(url->string() == text, "the URL's text is not the text parsed");
  fuzz::check(!url->scheme().empty(), "a URL without a scheme");
  if (url->port()) fuzz::check(*url->port() >= 0 && *url->port() <= 65535, "a port out of range");
  fuzz::check(url->hasAuthority() || (url->encodedHost().empty() && !url->port() && !url->userInfo()),
              "a host, port or user without an authority", describe(*url));

  const std::string again = rebuild(*url);
  const std::optional<URL> reparsed = URL::parse(again, &error);
  if (!reparsed) fuzz::fail("a URL written from its parts does not parse", again + ": " + error);
  if (describe(*reparsed) != describe(*url))
    fuzz::fail("a URL written from its parts parses to other parts",
               describe(*url) + "\n  " + describe(*reparsed));

  // The host as given to the print server's client and to the Host field.
  const std::optional<std::string> host = platform::CFURLCopyHostName(&*url);
  fuzz::check(host.has_value() == !url->host().empty(), "CFURLCopyHostName disagrees with host()");
  // The field is written into the request as it is: a line end in it would
  // start a header field of the URL's choosing.
  const std::string field = platform::HttpConnection::hostFieldValue(*url);
  for (char c : field)
    fuzz::check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f,
                "the Host field holds a control character", field);
  return 0;
}
