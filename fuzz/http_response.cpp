// Whatever answers at the print server's address may send any bytes back.
// The input is the whole response as a server on the loopback interface
// sends it to a real request of the HTTP client; the client's reading of
// the status line, header fields and authentication challenges must hold
// to the order of events it promises its delegate, and the fields it hands
// on must be single lines.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "FuzzSupport.h"
#include "platform/HttpConnection.h"
#include "platform/HttpCookie.h"
#include "platform/RunLoop.h"

namespace {

constexpr std::size_t kMaximumResponseBytes = 64 * 1024;

// One reply for every connection, changed between inputs.
std::mutex replyMutex;
std::string reply;
int serverPort = 0;

void serve(int listener) {
  for (;;) {
    const int client = ::accept(listener, nullptr, nullptr);
    if (client < 0) continue;
    timeval limit{2, 0};
    ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    // The request's head, then its body, before the answer: a client that
    // is still writing would take an early answer as a broken connection.
    std::string request;
    char buffer[4096];
    std::size_t wanted = std::string::npos;
    while (wanted == std::string::npos || request.size() < wanted) {
      const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      request.append(buffer, static_cast<std::size_t>(n));
      const std::size_t end = request.find("\r\n\r\n");
      if (wanted == std::string::npos && end != std::string::npos) {
        std::size_t length = 0;
        const std::size_t at = request.find("Content-Length: ");
        if (at != std::string::npos && at < end)
          length = std::strtoul(request.c_str() + at + 16, nullptr, 10);
        wanted = end + 4 + length;
      }
    }
    std::string answer;
    {
      std::lock_guard<std::mutex> lock(replyMutex);
      answer = reply;
    }
    for (std::size_t sent = 0; sent < answer.size();) {
      const ssize_t n = ::send(client, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<std::size_t>(n);
    }
    ::shutdown(client, SHUT_WR);
    ::close(client);
  }
}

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
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener, 16) != 0 ||
      ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    fuzz::fail("no loopback server");
  serverPort = ntohs(address.sin_port);
  std::thread(serve, listener).detach();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  {
    std::lock_guard<std::mutex> lock(replyMutex);
    reply.assign(reinterpret_cast<const char*>(data), size);
  }
  platform::HttpRequest request;
  request.url = *platform::URL::parse("http://127.0.0.1:" + std::to_string(serverPort) + "/PrintService");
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
  return 0;
}
