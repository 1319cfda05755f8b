// The print server's address is derived from the printer's device URI, any
// text the printer was set up with. The input is either that URI (first byte
// 'u') or the host text itself; the endpoint made from the host must reach
// exactly that host at the service's port, with nothing smuggled into the
// request.
#include <cstdint>
#include <string>
#include <string_view>

#include "Common/WebService/PrintService/PrintServiceSoap.h"
#include "Common/WebService/PrintService/WebServiceClient.h"
#include "FuzzSupport.h"
#include "platform/HttpConnection.h"
#include "platform/URL.h"

namespace {

void checkHost(const std::string& host, int port) {
  WebServiceClient client;
  client.setPort(port);
  const std::string endpoint = client.endpointForHost(host);
  fuzz::check(endpoint == "http://" + WebServiceClient::convertUrlAddress(host) + ":" + std::to_string(port),
              "the endpoint is not http://, the address and the port", endpoint);
  const std::optional<platform::URL> url = platform::URL::parse(endpoint);
  const std::shared_ptr<PrintServiceSoap> binding = PrintService::PrintServiceSoap(endpoint);
  fuzz::check(binding && binding->address.has_value() == url.has_value(),
              "the binding's address is not the endpoint's URL", endpoint);
  if (!url) return;
  // An endpoint that has nothing but a host and a port is one the client
  // calls: its host must be the host it was made for.
  const bool plain = url->scheme() == "http" && !url->userInfo() && url->path().empty() && !url->query() &&
                     !url->fragment() && url->port() == port;
  if (!plain) return;
  // A host given in brackets keeps them in the endpoint; the URL's host is
  // the address inside them.
  const bool bracketed = host.size() >= 2 && host.front() == '[' && host.back() == ']';
  const std::string expected = bracketed ? host.substr(1, host.size() - 2) : host;
  fuzz::check(url->host() == expected, "the endpoint reaches another host than the one given",
              host + " -> " + endpoint + " -> " + url->host());
  const std::string field = platform::HttpConnection::hostFieldValue(*url);
  for (char c : field)
    fuzz::check(static_cast<unsigned char>(c) > 0x20 && c != 0x7f,
                "the Host field of the endpoint holds white space or a control", endpoint);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::silenceLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view rest = fuzz::asText(data + 1, size - 1);
  if (data[0] == 'u') {
    // As the panel does: the device URI's host, when it has one.
    const std::optional<platform::URL> uri = platform::URL::parse(rest);
    const std::optional<std::string> host = platform::CFURLCopyHostName(uri ? &*uri : nullptr);
    if (host) {
      checkHost(*host, WebServiceClient::kDefaultPort);
      checkHost(*host, 631);
    }
  } else {
    checkHost(std::string(rest), WebServiceClient::kDefaultPort);
  }
  return 0;
}
