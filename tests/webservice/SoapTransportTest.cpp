/*
 * Tests the SOAP layer under WebServiceClient: how hosts become http endpoints and Host fields,
 * what a PrintServiceSoap binding sends, and how it reads replies. The reply cases include
 * cookies, authentication, malformed HTTP, oversized or late replies, and faults. Most tests start
 * a FakePrintServer whose switches shape its answer, make a binding with bindingFor and ask for
 * the stacker list. They then inspect the response's error and body parts together with the
 * server's recorded requests and the captured log. The last tests check that a synchronous call
 * keeps the run loop serving and that an asynchronous call tells its delegate once.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "Common/WebService/PrintService/PrintServiceOperationTable.h"
#include "Common/WebService/PrintService/PrintServiceSoap.h"
#include "Common/WebService/PrintService/SOAPFault.h"
#include "Common/WebService/PrintService/WebServiceClient.h"
#include "entry/PrintServerHostName.h"
#include "platform/HttpConnection.h"
#include "platform/Log.h"
#include "platform/RunLoop.h"
#include "webservice/FakePrintServer.h"

namespace {

const std::string kProductReplies = KZ_SOURCE_DIR "/product/print-server";

// Binding aimed at the fake server on loopback with logXMLInOut on; each call site gets a binding
// of its own.
std::shared_ptr<PrintServiceSoap> bindingFor(const FakePrintServer& server) {
  auto binding = PrintService::PrintServiceSoap("http://127.0.0.1:" + std::to_string(server.port()));
  binding->logXMLInOut = true;
  return binding;
}

// Stacker-list request with default fields, the call most tests use to exercise the transport.
std::shared_ptr<PrintServiceSoapResponse> askForStackers(PrintServiceSoap& binding) {
  return binding.getStackerInfoListUsingParameters(std::make_shared<PrintService_getStackerInfoList>());
}

// Keeps only the captured lines that start with prefix, in the order they were logged.
std::vector<std::string> logLinesStartingWith(const platform::LogCapture& log, const std::string& prefix) {
  std::vector<std::string> lines;
  for (const auto& line : log.lines())
    if (line.starts_with(prefix)) lines.push_back(line);
  return lines;
}

}  // namespace

TEST(SoapEndpoint, HostsBecomeEndpoints) {
  struct Case {
    std::string host, converted;
  } cases[] = {
      {"192.168.10.20", "192.168.10.20"},
      {"kzserver.example.org", "kzserver.example.org"},
      {"fe80::1%en0", "[fe80::1%25en0]"},
      {"[fe80::1%en0]", "[fe80::1%25en0]"},
      {"::1", "[::1]"},
      {"[::1]", "[::1]"},
  };
  for (const auto& c : cases) EXPECT_EQ(WebServiceClient::convertUrlAddress(c.host), c.converted) << c.host;

  WebServiceClient client;
  EXPECT_EQ(client.endpointForHost("fe80::1%en0"), "http://[fe80::1%25en0]:8888");
  client.setPort(18888);
  EXPECT_EQ(client.endpointForHost("192.168.10.20"), "http://192.168.10.20:18888");

  // The Host field names an IPv6 server in brackets, without its zone.
  auto url = platform::URL::parse("http://[fe80::1%25en0]:8888");
  ASSERT_TRUE(url);
  EXPECT_EQ(platform::HttpConnection::hostFieldValue(*url), "[fe80::1]");
  EXPECT_EQ(platform::HttpConnection::hostFieldValue(*platform::URL::parse("http://10.0.0.5:8888")),
            "10.0.0.5");
}

// Device URIs of the socket, lpd, ipp and http schemes map to endpoints whose parsed host equals
// the decoded device host exactly. A percent sign in the host stays encoded as %25, so the
// endpoint is not decoded a second time, for example host a%41 keeps the endpoint text a%2541.
TEST(SoapEndpoint, TheEndpointReachesExactlyThePrintersHost) {
  // The device URI's host arrives decoded; its endpoint must decode back to
  // it and to nothing else.
  struct Case {
    const char* deviceUri;
    const char* endpoint;
  } cases[] = {
      {"socket://10.0.0.7:9100", "http://10.0.0.7:8888"},
      {"lpd://kzserver.example.org/KZPress", "http://kzserver.example.org:8888"},
      {"lpd://v1.fe80::1+en0/KZPress", "http://[fe80::1%25en0]:8888"},
      {"ipp://[fe80::1%25en0]:631/", "http://[fe80::1%25en0]:8888"},
      {"http://a%2541/", "http://a%2541:8888"},  // the host is "a%41", not "aA"
      {"http://100%25/", "http://100%25:8888"},
  };
  WebServiceClient client;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.deviceUri);
    auto uri = platform::URL::parse(c.deviceUri);
    ASSERT_TRUE(uri);
    const std::string host =
        ComTavRinKZ2M4_Plugin::PrintServerHostName::fromDeviceHost(*platform::CFURLCopyHostName(&*uri));
    EXPECT_EQ(client.endpointForHost(host), c.endpoint);
    auto endpoint = platform::URL::parse(client.endpointForHost(host));
    ASSERT_TRUE(endpoint);
    // Round trip: parsing the endpoint gives back the same host, so encoding neither adds nor
    // loses anything.
    EXPECT_EQ(endpoint->host(), host);
  }
}

// hostFieldValue gives an empty string for a host holding CR, LF, a space, NUL, a leftover percent
// sign, non-ASCII bytes, or a control character or nothing in the zone. For each refused address
// the binding fails with the bad-URL error before sending and logs one ResponseError line.
TEST(SoapEndpoint, AHostThatIsNoHostIsRefusedBeforeAnythingIsSent) {
  // The Host field is written from the decoded host: a line end in it would
  // add header fields of the address's choosing.
  struct Case {
    const char* address;
    const char* hostField;  // empty: refused
  } cases[] = {
      {"http://kzserver.example.org:8888", "kzserver.example.org"},
      {"http://[fe80::1%25en0]:8888", "[fe80::1]"},
      {"http://a%0d%0aX:1/", ""},
      {"http://a%0aInjected:%20yes:8888", ""},
      {"http://a%20b:8888", ""},
      {"http://a%00b:8888", ""},
      {"http://a%2541:8888", ""},
      {"http://%C3%A9.example:8888", ""},
      {"http://[fe80::1%25en%0d0]:8888", ""},
      {"http://[fe80::1%25]:8888", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    auto url = platform::URL::parse(c.address);
    ASSERT_TRUE(url);
    EXPECT_EQ(platform::HttpConnection::hostFieldValue(*url), c.hostField);
    // Accepted hosts need only the Host field check; only refused ones are sent through a binding.
    if (*c.hostField) continue;
    platform::LogCapture log;
    auto binding = PrintService::PrintServiceSoap(c.address);
    binding->logXMLInOut = true;
    // A limit on the call so a refused address that were sent anyway could not hang the test.
    binding->defaultTimeout = 5;
    auto response = askForStackers(*binding);
    ASSERT_TRUE(response->error);
    EXPECT_EQ(response->error->domain, platform::kHttpConnectionErrorDomain);
    EXPECT_EQ(response->error->code, platform::kHttpErrorBadURL) << response->error->description();
    EXPECT_EQ(log.lines(), std::vector<std::string>{"### ResponseError:\n" + response->error->description()});
  }
}

// Checks the exact request bytes: POST to /, then User-Agent, an empty SOAPAction, the content
// type, the envelope's length, Host, a blank line and the envelope. The reply must read as one
// record with status OK and four stacker items.
TEST(SoapTransport, RequestCarriesTheFieldsInOrderAndTheEnvelope) {
  FakePrintServer server({"--fixtures", kProductReplies});
  ASSERT_TRUE(server.running());
  auto binding = bindingFor(server);
  auto response = askForStackers(*binding);

  EXPECT_FALSE(response->error);
  auto records = response->bodyPartsOfType<PrintService_getStackerInfoListResponse>();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]->status, PrintService_ServiceResult_OK);
  ASSERT_TRUE(records[0]->ary);
  EXPECT_EQ(records[0]->ary->item.size(), 4u);
  // Set once the synchronous call has finished.
  EXPECT_TRUE(binding->synchronousOperationComplete);

  const std::string envelope = PrintService_getStackerInfoList().soapEnvelope();
  auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0],
            "POST / HTTP/1.1\r\n"
            "User-Agent: wsdl2objc\r\n"
            "SOAPAction:\r\n"
            "Content-Type: text/xml; charset=utf-8\r\n"
            "Content-Length: " +
                std::to_string(envelope.size()) +
                "\r\n"
                "Host: 127.0.0.1\r\n"
                "\r\n" +
                envelope);
}

// PRINT_SERVICE_OPERATIONS expands CALL_OPERATION once per operation in table order. That way
// responses[i] and envelopes[i] line up with PrintServiceOperationTable::all()[i] and with the
// i-th recorded request.
TEST(SoapTransport, EveryOperationOfTheTableSendsItsEnvelopeAndReadsItsReply) {
  FakePrintServer server({"--fixtures", kProductReplies});
  ASSERT_TRUE(server.running());
  // Each typed call, in the order of the operation table.
  std::vector<std::shared_ptr<PrintServiceSoapResponse>> responses;
  std::vector<std::string> envelopes;
  // Only request types that have a type field get it set to 4; the requires expression skips the
  // assignment at compile time for the others.
  auto jobResourceType4 = [](auto& request) {
    if constexpr (requires { request.type; }) request.type = 4;
  };
// Records the envelope before the request is moved into the call, then keeps the response; each
// call uses a fresh binding.
#define CALL_OPERATION(name)                                                            \
  {                                                                                     \
    auto request = std::make_shared<PrintService_##name>();                             \
    jobResourceType4(*request);                                                         \
    envelopes.push_back(request->soapEnvelope());                                       \
    responses.push_back(bindingFor(server)->name##UsingParameters(std::move(request))); \
  }
  PRINT_SERVICE_OPERATIONS(CALL_OPERATION)
#undef CALL_OPERATION

  auto operations = PrintServiceOperationTable::all();
  // 16 operations, each giving one request and one body part of its response element's record
  // type.
  ASSERT_EQ(operations.size(), 16u);
  ASSERT_EQ(responses.size(), operations.size());
  auto requests = server.requests();
  ASSERT_EQ(requests.size(), operations.size());
  for (std::size_t i = 0; i < operations.size(); ++i) {
    const auto& operation = operations[i];
    SCOPED_TRACE(std::string(operation.name));
    EXPECT_EQ(PrintServiceOperationTable::named(operation.name), &operation);
    // The request ends with the blank line after the headers followed by exactly this operation's
    // envelope.
    EXPECT_TRUE(requests[i].ends_with("\r\n\r\n" + envelopes[i]));
    EXPECT_NE(envelopes[i].find("<" + std::string(operation.name) + " xmlns=\"tavrin:rvsl\""),
              std::string::npos);
    EXPECT_FALSE(responses[i]->error);
    ASSERT_EQ(responses[i]->bodyParts.size(), 1u);
    EXPECT_EQ(responses[i]->bodyParts[0]->recordTypeName(),
              "PrintService_" + std::string(operation.responseElement));
  }
  // An unknown name finds no table entry.
  EXPECT_EQ(PrintServiceOperationTable::named("getNothing"), nullptr);
}

TEST(SoapTransport, CallsOneAfterAnotherKeepTheirConnectionOpenBetweenThem) {
  // Each call has a binding of its own, as the list builders make them.
  FakePrintServer server({"--fixtures", kProductReplies});
  ASSERT_TRUE(server.running());
  for (int i = 0; i < 3; ++i) EXPECT_EQ(askForStackers(*bindingFor(server))->bodyParts.size(), 1u);
  // The server records, for each answer, which connection served it: three calls on fresh bindings
  // all use connection 1.
  EXPECT_EQ(server.answerConnections(), (std::vector<int>{1, 1, 1}));

  // A server that closes after its answer gets a new connection each time.
  FakePrintServer closing({"--size", "10"});
  ASSERT_TRUE(closing.running());
  for (int i = 0; i < 2; ++i) {
    auto response = askForStackers(*bindingFor(closing));
    ASSERT_TRUE(response->error);
    EXPECT_EQ(response->error->domain, "PrintServiceResponseXML");
  }
  EXPECT_EQ(closing.answerConnections(), (std::vector<int>{1, 2}));
}

// Set-Cookie answers are kept on the binding and sent on the next request as one Cookie line
// placed before User-Agent, joined with "; ". The cookie for another domain is dropped, and
// attributes such as Path are not sent back.
TEST(SoapTransport, CookiesOfAReplyGoFirstOnTheNextRequest) {
  FakePrintServer server({"--fixtures", kProductReplies, "--cookie", "session=ab12; Path=/", "--cookie",
                          "tracking=x; Domain=elsewhere.example", "--cookie", "lang=ja"});
  ASSERT_TRUE(server.running());
  auto binding = bindingFor(server);
  askForStackers(*binding);
  // A cookie for another domain is not taken.
  ASSERT_EQ(binding->cookies.size(), 2u);
  askForStackers(*binding);
  auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].find("Cookie:"), std::string::npos);
  EXPECT_TRUE(requests[1].starts_with(
      "POST / HTTP/1.1\r\nCookie: session=ab12; lang=ja\r\nUser-Agent: wsdl2objc\r\n"))
      << requests[1];
}

// Each server challenges the first request, which never carries Authorization. The binding answers
// once with Basic credentials from authUsername and authPassword. A second challenge ends the call
// with the Connection Authentication error, no body parts and one log line. On success the
// credential is remembered in the shared storage.
TEST(SoapTransport, AuthenticationIsAnsweredOnceThenRefused) {
  struct Case {
    const char* name;
    std::vector<std::string> switches;
    std::string user, password;
    bool succeeds;
    std::string secondAuthorization;
  } cases[] = {
      // Nothing sets credentials: the challenge is answered with empty ones.
      {"challenge every time", {"--auth-always"}, "", "", false, "Authorization: Basic Og=="},
      {"wrong password", {"--auth", "kz:secret"}, "kz", "guess", false, "Authorization: Basic a3o6Z3Vlc3M="},
      {"right password", {"--auth", "kz:secret"}, "kz", "secret", true, "Authorization: Basic a3o6c2VjcmV0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> switches{"--fixtures", kProductReplies};
    switches.insert(switches.end(), c.switches.begin(), c.switches.end());
    FakePrintServer server(switches);
    ASSERT_TRUE(server.running());
    auto binding = bindingFor(server);
    binding->authUsername = c.user;
    binding->authPassword = c.password;
    platform::LogCapture log;
    auto response = askForStackers(*binding);

    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].find("Authorization:"), std::string::npos);
    EXPECT_NE(requests[1].find(c.secondAuthorization + "\r\n"), std::string::npos) << requests[1];
    if (c.succeeds) {
      EXPECT_FALSE(response->error);
      EXPECT_EQ(response->bodyParts.size(), 1u);
      // Looked up by host, port, realm and the Basic method.
      auto remembered = platform::HttpCredentialStorage::shared().credentialFor(
          {"127.0.0.1", server.port(), "KZ Print Server", platform::HttpAuthenticationMethod::Basic});
      EXPECT_EQ(remembered, (platform::HttpCredential{"kz", "secret"}));
    } else {
      ASSERT_TRUE(response->error);
      EXPECT_EQ(*response->error, platform::Error("Connection Authentication", 0, "Authentication Error"));
      EXPECT_TRUE(response->bodyParts.empty());
      EXPECT_EQ(log.lines(),
                std::vector<std::string>{"### ResponseError:\nError Domain=Connection Authentication Code=0 "
                                         "\"Authentication Error\""});
    }
  }
}

TEST(SoapTransport, AServerThatCallsEveryDigestStaleIsAskedOnlyAFewTimes) {
  // libcurl answers a stale digest nonce by itself, as often as it comes:
  // such a server would get thousands of requests a second until the time
  // limit. The transfer ends after a few rounds as a bad response.
  FakePrintServer server({"--fixtures", kProductReplies, "--auth-digest-stale"});
  ASSERT_TRUE(server.running());
  auto binding = bindingFor(server);
  binding->authUsername = "kz";
  binding->authPassword = "secret";
  platform::LogCapture log;
  const auto start = std::chrono::steady_clock::now();
  auto response = askForStackers(*binding);
  // Well under the time limit and at most 10 requests show the rounds were cut short.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  ASSERT_TRUE(response->error);
  EXPECT_TRUE(response->bodyParts.empty());
  EXPECT_LE(server.requests().size(), 10u);
}

// Each case maps a server misbehaviour to an error domain and code. Unparsable XML and a reply
// with a DOCTYPE both fail as XML with code 1, no body parts and no log line, so no entity in it
// is expanded. Transport failures fall in the HTTP connection domain and also log one
// ResponseError line.
TEST(SoapTransport, FailuresSurfaceAsTheResponsesError) {
  struct Case {
    const char* name;
    std::vector<std::string> switches;
    std::string domain;
    long code;
    bool logged;
  } cases[] = {
      {"not XML", {"--garbage"}, "PrintServiceResponseXML", 1, false},
      {"a DTD with entities", {"--reply", "doctype"}, "PrintServiceResponseXML", 1, false},
      {"not HTTP",
       {"--garbage-http"},
       platform::kHttpConnectionErrorDomain,
       platform::kHttpErrorBadServerResponse,
       true},
      {"longer than the client accepts",
       {"--size", "9000000"},
       platform::kHttpConnectionErrorDomain,
       platform::kHttpErrorDataLengthExceedsMaximum,
       true},
      {"no answer in time",
       {"--empty", "--delay", "30"},
       platform::kHttpConnectionErrorDomain,
       platform::kHttpErrorTimedOut,
       true},
  };
  const std::string doctype =
      "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\"><!ENTITY lol2 \"&lol;&lol;&lol;&lol;\">"
      "<!ENTITY xxe SYSTEM \"file:///etc/passwd\">]>"
      "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
      "<getStackerInfoListResponse "
      "xmlns=\"tavrin:rvsl\"><status>&lol2;&xxe;</status></getStackerInfoListResponse>"
      "</soap:Body></soap:Envelope>";
  // cases is copied per iteration so the doctype placeholder can be replaced by a real file path
  // without touching the array.
  for (auto c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    for (auto& s : c.switches) {
      // Replaces the placeholder switch value doctype with the path of a file holding the DTD
      // reply, written in this iteration's temporary folder.
      if (s != "doctype") continue;
      s = folder / "doctype.xml";
      writeFile(s, doctype);
    }
    FakePrintServer server(c.switches);
    ASSERT_TRUE(server.running());
    auto binding = bindingFor(server);
    // Only the case about the time limit waits for it; the others must not
    // race a short limit on a busy machine (a 9 MB reply takes a while).
    binding->defaultTimeout = c.code == platform::kHttpErrorTimedOut ? 0.5 : 30.0;
    platform::LogCapture log;
    auto response = askForStackers(*binding);
    ASSERT_TRUE(response->error);
    EXPECT_EQ(response->error->domain, c.domain);
    EXPECT_EQ(response->error->code, c.code) << response->error->description();
    EXPECT_TRUE(response->bodyParts.empty());
    if (c.logged)
      EXPECT_EQ(log.lines(),
                std::vector<std::string>{"### ResponseError:\n" + response->error->description()});
    else
      EXPECT_TRUE(log.lines().empty());
  }
}

TEST(SoapTransport, AHeaderLineWithABareCarriageReturnIsABadResponse) {
  // A carriage return that does not end its line would bring a field of the
  // server's making inside a value; the response is malformed.
  for (const char* cookie : {"a=1\rInjected: yes", "a=1\r", "\ra=1", "a=1; Path=/\r\rx"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(cookie)));
    FakePrintServer server({"--fixtures", kProductReplies, "--cookie", cookie});
    ASSERT_TRUE(server.running());
    auto binding = bindingFor(server);
    platform::LogCapture log;
    auto response = askForStackers(*binding);
    ASSERT_TRUE(response->error);
    EXPECT_EQ(response->error->domain, platform::kHttpConnectionErrorDomain);
    EXPECT_EQ(response->error->code, platform::kHttpErrorBadServerResponse) << response->error->description();
    EXPECT_TRUE(response->bodyParts.empty());
    // A refused response leaves no cookie on the binding, not even the part before the carriage
    // return.
    EXPECT_TRUE(binding->cookies.empty());
  }
  // The same reply with the cookie on one line is read.
  FakePrintServer server({"--fixtures", kProductReplies, "--cookie", "a=1"});
  ASSERT_TRUE(server.running());
  auto binding = bindingFor(server);
  auto response = askForStackers(*binding);
  EXPECT_FALSE(response->error);
  EXPECT_EQ(binding->cookies.size(), 1u);
}

TEST(SoapTransport, AContinuationLineWithNothingToContinueIsABadResponse) {
  // A folded line right after the status line continues no field. It must
  // not reach into the fields of the call before (libcurl keeps a pointer to
  // them on a handle that is reset for reuse), so that call comes first.
  FakePrintServer plain({"--fixtures", kProductReplies, "--cookie", "a=1"});
  ASSERT_TRUE(plain.running());
  // Leaves the reused handle holding header fields from a normal reply before the folded line
  // arrives.
  EXPECT_FALSE(askForStackers(*bindingFor(plain))->error);
  FakePrintServer folded({"--fixtures", kProductReplies, "--first-line", " continued"});
  ASSERT_TRUE(folded.running());
  auto response = askForStackers(*bindingFor(folded));
  ASSERT_TRUE(response->error);
  EXPECT_EQ(response->error->domain, platform::kHttpConnectionErrorDomain);
  EXPECT_TRUE(response->bodyParts.empty());
}

// The status code must be exactly three digits from 100 up: four digits, two digits, a letter and
// 099 are all refused. A status line with no reason phrase is accepted.
TEST(SoapTransport, AStatusOfOtherThanThreeDigitsIsABadResponse) {
  for (const char* line : {"HTTP/1.1 1200 OK", "HTTP/1.1 20 OK", "HTTP/1.1 2x0 OK", "HTTP/1.1 099 Low"}) {
    SCOPED_TRACE(line);
    FakePrintServer server({"--fixtures", kProductReplies, "--status-line", line});
    ASSERT_TRUE(server.running());
    auto response = askForStackers(*bindingFor(server));
    ASSERT_TRUE(response->error);
    EXPECT_EQ(response->error->domain, platform::kHttpConnectionErrorDomain);
    EXPECT_EQ(response->error->code, platform::kHttpErrorBadServerResponse) << response->error->description();
  }
  FakePrintServer server({"--fixtures", kProductReplies, "--status-line", "HTTP/1.1 200"});
  ASSERT_TRUE(server.running());
  EXPECT_FALSE(askForStackers(*bindingFor(server))->error);
}

// Error statuses fail with a description naming HTTP and the code. With an empty body the error is
// in the HTTP connection domain and logs one line. With a garbage body under 502 the XML domain is
// reported, but the status is still named. A 204 with an empty body is no failure.
TEST(SoapTransport, AnErrorStatusIsNamedInTheFailure) {
  struct Case {
    std::vector<std::string> switches;
    std::string domain;  // empty: no failure
    std::string named;
  } cases[] = {
      {{"--empty", "--status", "503"}, platform::kHttpConnectionErrorDomain, "HTTP 503"},
      {{"--empty", "--status", "404"}, platform::kHttpConnectionErrorDomain, "HTTP 404"},
      {{"--garbage", "--status", "502"}, "PrintServiceResponseXML", "HTTP 502"},
      {{"--empty", "--status", "204"}, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.switches[0] + " " + c.switches[2]);
    FakePrintServer server(c.switches);
    ASSERT_TRUE(server.running());
    platform::LogCapture log;
    auto response = askForStackers(*bindingFor(server));
    EXPECT_TRUE(response->bodyParts.empty());
    if (c.domain.empty()) {
      EXPECT_FALSE(response->error);
      continue;
    }
    ASSERT_TRUE(response->error);
    EXPECT_EQ(response->error->domain, c.domain);
    EXPECT_NE(response->error->description().find(c.named), std::string::npos)
        << response->error->description();
    if (c.domain == platform::kHttpConnectionErrorDomain) {
      EXPECT_EQ(log.lines(),
                std::vector<std::string>{"### ResponseError:\n" + response->error->description()});
    }

    // What a list builder's caller is told.
    WebServiceClient client;
    client.setPort(server.port());
    EXPECT_EQ(client.getStackerInfoList("127.0.0.1"), platform::Array{});
    ASSERT_TRUE(client.lastFailure());
    EXPECT_NE(client.lastFailure()->find(c.named), std::string::npos) << *client.lastFailure();
  }
}

TEST(SoapTransport, ADeclaredLengthBeyondTheLimitFailsBeforeReading) {
  FakePrintServer server({"--fixtures", kProductReplies});
  ASSERT_TRUE(server.running());
  auto binding = bindingFor(server);
  // The limit is checked against the declared Content-Length, so the call fails with the length
  // error.
  binding->maximumResponseBytes = 1000;  // the stacker reply is longer
  auto response = askForStackers(*binding);
  ASSERT_TRUE(response->error);
  EXPECT_EQ(response->error->code, platform::kHttpErrorDataLengthExceedsMaximum);
}

TEST(SoapTransport, UnreachableServersAndBadAddressesFailCleanly) {
  int port = 0;
  {
    FakePrintServer server({"--empty"});
    ASSERT_TRUE(server.running());
    // The port is kept after the server's scope ends, so nothing listens on it when the binding
    // connects.
    port = server.port();
  }
  platform::LogCapture log;
  auto binding = PrintService::PrintServiceSoap("http://127.0.0.1:" + std::to_string(port));
  binding->logXMLInOut = true;
  auto refused = askForStackers(*binding);
  ASSERT_TRUE(refused->error);
  EXPECT_EQ(refused->error->code, platform::kHttpErrorCannotConnectToHost);
  // Exactly one ResponseError line with the cannot-connect code is logged.
  EXPECT_EQ(
      logLinesStartingWith(log, "### ResponseError:\nError Domain=HTTPConnectionErrorDomain Code=-1004 ")
          .size(),
      1u);

  // Text that is no URL, another scheme and a URL without a host fail as unsupported without any
  // connection.
  for (const char* address : {"not a URL", "ftp://127.0.0.1/", "http:///nohost"}) {
    auto bad = askForStackers(*PrintService::PrintServiceSoap(address));
    ASSERT_TRUE(bad->error) << address;
    EXPECT_EQ(bad->error->code, platform::kHttpErrorUnsupportedURL) << address;
  }
}

// An empty body with a success status is no error and gives no parts.
TEST(SoapTransport, AnEmptyReplyHasNoPartsAndNoError) {
  FakePrintServer server({"--empty"});
  ASSERT_TRUE(server.running());
  auto response = askForStackers(*bindingFor(server));
  EXPECT_FALSE(response->error);
  EXPECT_TRUE(response->bodyParts.empty());
}

// Newlines, spaces and a tab between every '>' and the following '<' must read the same as the
// compact reply. Both give one record with d=2 and one item, and the unrelated element before the
// record gives no part.
TEST(SoapTransport, WhiteSpaceInTheBodyReadsLikeACompactBody) {
  const std::string record =
      response("getStackerInfoListResponse",
               "<status>OK</status><ary d=\"2\">" + propDict(keyValue("Type", "9")) + "</ary>");
  // White space between every two tags, none inside a text.
  const std::string compact = soapReply("<unrelated/>" + record);
  std::string spaced;
  for (std::size_t i = 0; i < compact.size(); ++i) {
    spaced += compact[i];
    // Inserts white space only between adjacent tags, so no text content changes.
    if (compact[i] == '>' && i + 1 < compact.size() && compact[i + 1] == '<') spaced += "\n   \t";
  }
  for (const std::string& reply : {compact, spaced}) {
    ReplyServer server(reply);
    ASSERT_TRUE(server->running());
    auto response = askForStackers(*bindingFor(*server));
    ASSERT_EQ(response->bodyParts.size(), 1u) << reply;
    auto records = response->bodyPartsOfType<PrintService_getStackerInfoListResponse>();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->status, PrintService_ServiceResult_OK);
    ASSERT_TRUE(records[0]->ary);
    EXPECT_EQ(records[0]->ary->d, 2);
    ASSERT_EQ(records[0]->ary->item.size(), 1u);
  }
}

// SOAP 1.1 faults are recognised by the envelope namespace under any prefix. In SOAP 1.2,
// Code/Value, Reason/Text, Node and Detail fill faultcode, faultstring, faultactor and detail. An
// envelope in an unknown namespace still gives one fault with all fields empty, and no case sets
// the response's error.
TEST(SoapTransport, FaultsAreReadByTheirEnvelopeVersion) {
  struct Case {
    const char* name;
    std::string reply;
    SOAPFault expected;
  } cases[] = {
      {"SOAP 1.1",
       soapReply("<soap:Fault><faultcode>soap:Server</faultcode><faultstring>Busy</faultstring>"
                 "<faultactor>http://kz/ps</faultactor><detail><code>17</code></detail></soap:Fault>"),
       {}},
      {"SOAP 1.1 under another prefix",
       "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><s:Fault>"
       "<faultcode>s:Client</faultcode><faultstring>Bad</faultstring></s:Fault></s:Body></s:Envelope>",
       {}},
      {"SOAP 1.2",
       "<env:Envelope xmlns:env=\"http://www.w3.org/2003/05/soap-envelope\"><env:Body><env:Fault>"
       "<env:Code><env:Value>env:Receiver</env:Value><env:Subcode><env:Value>kz:Busy</env:Value></"
       "env:Subcode>"
       "</env:Code><env:Reason><env:Text xml:lang=\"en\">Server busy</env:Text></env:Reason>"
       "<env:Node>http://kz/node</env:Node><env:Detail><n>3</n></env:Detail></env:Fault></env:Body></"
       "env:Envelope>",
       {}},
      {"unknown namespace",
       "<soap:Envelope xmlns:soap=\"urn:not-soap\"><soap:Body><soap:Fault><faultcode>x</faultcode>"
       "</soap:Fault></soap:Body></soap:Envelope>",
       {}},
  };
  // Expected fields per case; the unknown-namespace case keeps every field at its default.
  cases[0].expected.faultcode = "soap:Server";
  cases[0].expected.faultstring = "Busy";
  cases[0].expected.faultactor = "http://kz/ps";
  cases[0].expected.detail = "17";
  cases[1].expected.faultcode = "s:Client";
  cases[1].expected.faultstring = "Bad";
  cases[2].expected.faultcode = "env:Receiver";
  cases[2].expected.faultstring = "Server busy";
  cases[2].expected.faultactor = "http://kz/node";
  cases[2].expected.detail = "3";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ReplyServer server(c.reply);
    ASSERT_TRUE(server->running());
    auto response = askForStackers(*bindingFor(*server));
    EXPECT_FALSE(response->error);
    auto faults = response->bodyPartsOfType<SOAPFault>();
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0]->faultcode, c.expected.faultcode);
    EXPECT_EQ(faults[0]->faultstring, c.expected.faultstring);
    EXPECT_EQ(faults[0]->faultactor, c.expected.faultactor);
    EXPECT_EQ(faults[0]->detail, c.expected.detail);
  }
}

// simpleFaultString drops a leading SoapException prefix and everything from the first line that
// begins with spaces and "at". Other lines are kept, and an empty string stays empty.
TEST(SoapTransport, TheServersFaultStringIsTrimmedToItsMessage) {
  FakePrintServer server({"--fault"});
  ASSERT_TRUE(server.running());
  auto response = askForStackers(*bindingFor(server));
  auto faults = response->bodyPartsOfType<SOAPFault>();
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_TRUE(
      faults[0]->faultstring.starts_with("System.Web.Services.Protocols.SoapException: ServerBusy\n   at "));
  EXPECT_EQ(faults[0]->simpleFaultString(), "ServerBusy");

  struct Case {
    std::string faultstring, simple;
  } cases[] = {
      {"System.Web.Services.Protocols.SoapException: Busy\n   at A.B()\n   at C.D()", "Busy"},
      {"System.Web.Services.Protocols.SoapException: Disk full", "Disk full"},
      {"Plain message\n   at A.B()", "Plain message"},
      {"Two lines\nno trace", "Two lines\nno trace"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SOAPFault fault;
    fault.faultstring = c.faultstring;
    EXPECT_EQ(fault.simpleFaultString(), c.simple) << c.faultstring;
  }
}

// While waiting for the delayed reply, the synchronous call runs the current loop at depth 1, so
// the performed block and the 0.01 s timer both run before it returns.
TEST(SoapTransport, TheSynchronousWaitKeepsServingTheRunLoop) {
  FakePrintServer server({"--fixtures", kProductReplies, "--delay", "0.2"});
  ASSERT_TRUE(server.running());
  auto& loop = platform::RunLoop::current();
  int depthSeen = -1;
  bool timerFired = false;
  loop.perform([&] { depthSeen = loop.runDepth(); });
  auto timer = loop.scheduleTimer(0.01, false, [&](platform::RunLoop::Timer&) { timerFired = true; });
  auto response = askForStackers(*bindingFor(server));
  EXPECT_EQ(response->bodyParts.size(), 1u);
  EXPECT_EQ(depthSeen, 1);
  EXPECT_TRUE(timerFired);
}

namespace {

// Counts delegate calls and keeps the last response; each call must pass its operation.
struct RecordingDelegate : PrintServiceSoapResponseDelegate {
  int calls = 0;
  std::shared_ptr<PrintServiceSoapResponse> response;
  void operation(PrintServiceSoapOperation* operation,
                 const std::shared_ptr<PrintServiceSoapResponse>& r) override {
    EXPECT_NE(operation, nullptr);
    ++calls;
    response = r;
  }
};

}  // namespace

// The async call returns before any delegate call and keeps going after the caller's binding goes
// out of scope. The extra runOnce after the wait gives a second delegate call the chance to appear
// before the count is checked to be exactly 1.
TEST(SoapTransport, AnAsynchronousCallReturnsAtOnceAndTellsItsDelegateOnce) {
  FakePrintServer server({"--fixtures", kProductReplies});
  ASSERT_TRUE(server.running());
  auto delegate = std::make_shared<RecordingDelegate>();
  {
    auto binding = bindingFor(server);
    binding->getFeederInfoListAsyncUsingParameters(std::make_shared<PrintService_getFeederInfoList>(),
                                                   delegate);
    EXPECT_EQ(delegate->calls, 0);
  }  // the caller lets go of the binding; the call goes on
  auto& loop = platform::RunLoop::current();
  EXPECT_TRUE(loop.runUntil([&] { return delegate->calls > 0; }, platform::RunLoop::kDefaultMode, 20.0));
  loop.runOnce(platform::RunLoop::kDefaultMode, 0);
  EXPECT_EQ(delegate->calls, 1);
  ASSERT_TRUE(delegate->response);
  EXPECT_EQ(delegate->response->bodyPartsOfType<PrintService_getFeederInfoListResponse>().size(), 1u);
}
