// Whatever answers at the print server's address may send any bytes back.
// The input is the whole response as a server on the loopback interface
// sends it to a real request of the HTTP client; the client's reading of
// the status line, header fields and authentication challenges must hold
// to the order of events it promises its delegate, and the fields it hands
// on must be single lines.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "LoopbackServer.h"
#include "platform/HttpConnection.h"
#include "platform/HttpCookie.h"
#include "platform/RunLoop.h"

namespace {

constexpr std::size_t kMaximumResponseBytes = 64 * 1024;

// Records the events and checks their order as they come.
struct Recorder : platform::HttpConnectionDelegate {
  bool response = false;
  bool ended = false;
  bool failed = false;
  std::size_t bytes = 0;
  int challenges = 0;
  platform::HttpResponse received;

  void notEnded(const char* event) {
    if (ended) fuzz::fail("an event after the end or the failure", event);
  }
  void connectionDidReceiveResponse(platform::HttpConnection&, const platform::HttpResponse& r) override {
    notEnded("response");
    fuzz::check(!response, "a second response");
    response = true;
    received = r;
  }
  void connectionDidReceiveData(platform::HttpConnection&, std::string_view data) override {
    notEnded("data");
    fuzz::check(response, "data before the response");
    bytes += data.size();
  }
  platform::HttpChallengeAnswer connectionDidReceiveAuthenticationChallenge(
      platform::HttpConnection&, const platform::HttpAuthenticationChallenge& challenge) override {
    notEnded("challenge");
    fuzz::check(!response, "a challenge after the response");
    fuzz::check(challenge.previousFailureCount == challenges, "the failure count does not count the answers");
    fuzz::check(challenge.failureResponse.statusCode == 401, "a challenge that is no 401 response");
    ++challenges;
    // One answer with a credential, then give up: the server says the same
    // thing every time.
    if (challenge.previousFailureCount == 0)
      return platform::HttpChallengeAnswer::use({"user", "secret"}, false);
    return challenge.previousFailureCount == 1 ? platform::HttpChallengeAnswer::continueWithoutCredential()
                                               : platform::HttpChallengeAnswer::cancel();
  }
  void connectionDidFailWithError(platform::HttpConnection&, const platform::Error&) override {
    notEnded("failure");
    ended = failed = true;
  }
  void connectionDidFinishLoading(platform::HttpConnection&) override {
    notEnded("end");
    fuzz::check(response, "the end without a response");
    ended = true;
  }
};

void checkFields(const platform::HttpHeaderFields& fields) {
  for (const auto& [name, value] : fields) {
    fuzz::check(name.find_first_of("\r\n:") == std::string::npos, "a field name with a line end or a colon",
                name);
    fuzz::check(value.find_first_of("\r\n") == std::string::npos, "a field value with a line end", value);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::silenceLogs();
  (void)fuzz::LoopbackServer::shared();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::LoopbackServer::shared().setReply(fuzz::asText(data, size));
  platform::HttpRequest request;
  request.url = *platform::URL::parse(
      "http://127.0.0.1:" + std::to_string(fuzz::LoopbackServer::shared().port()) + "/PrintService");
  request.headerFields = {{"Content-Type", "text/xml; charset=utf-8"}, {"SOAPAction", "\"tavrin:rvsl/x\""}};
  request.body = "<x/>";
  request.timeoutSeconds = 5;
  request.maximumResponseBytes = kMaximumResponseBytes;

  auto recorder = std::make_shared<Recorder>();
  platform::RunLoop& loop = platform::RunLoop::current();
  std::shared_ptr<platform::HttpConnection> connection =
      platform::HttpConnection::start(request, recorder, loop);
  const bool done = loop.runUntil([&] { return recorder->ended; }, platform::RunLoop::kDefaultMode, 10.0);
  if (!done) fuzz::fail("the exchange neither ended nor failed within its time limit");
  fuzz::check(connection->isFinished(), "an ended connection that is not finished");
  fuzz::check(recorder->bytes <= kMaximumResponseBytes, "more body than the limit was delivered");

  if (recorder->response) {
    const platform::HttpResponse& response = recorder->received;
    fuzz::check(response.statusCode >= 0 && response.statusCode < 1000, "a status code beyond three digits");
    checkFields(response.headerFields);
    for (const auto& [name, value] : response.headerFields)
      fuzz::check(response.valueForHeaderField(name).has_value(), "a field is not found by its own name",
                  name);
    for (const platform::HttpCookie& cookie :
         platform::HttpCookie::cookiesWithResponseHeaderFields(response.headerFields, request.url))
      fuzz::check(cookie.domain == "127.0.0.1", "a cookie for another host than the server", cookie.domain);
  }
  connection.reset();
  // Let the loop drop what the finished transfer left behind.
  loop.runOnce(platform::RunLoop::kDefaultMode, 0);
  fuzz::LoopbackServer::shared().waitIdle();
  return 0;
}
