#pragma once
// One HTTP request and its response, carried by libcurl and driven by the
// run loop of the thread that starts it: the connection's sockets and timers
// are run-loop sources and timers, so nothing happens between passes of the
// loop, and every delegate call comes from a pass of it, outside libcurl.
//
// The client speaks plain HTTP only: it follows no redirect (a 3xx response
// is delivered like any other), uses no proxy, sends no "Expect:
// 100-continue", asks for no compressed transfer and keeps no cookies of its
// own. Each request has a total time limit that covers every round of an
// authentication, and a limit on the size of the response. A header line
// with a carriage return anywhere but at its end fails the response as a bad
// server response rather than reach the delegate inside a field.
//
// Events reach the delegate in this order: at most one response (status and
// header fields), any number of data pieces, then either the end of the body
// or one failure. Authentication challenges (a 401 response that offers the
// Basic or Digest scheme) come before the response; the delegate answers each
// one. After cancel(), or after the end or the failure, the delegate hears
// nothing more.

#include <chrono>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Error.h"
#include "platform/HttpCookie.h"
#include "platform/RunLoop.h"
#include "platform/URL.h"

namespace platform {

// The domain of the connection's failures and its codes.
inline constexpr const char* kHttpConnectionErrorDomain = "HTTPConnectionErrorDomain";
enum HttpConnectionErrorCode : long {
  kHttpErrorUnknown = -1,
  kHttpErrorCancelled = -999,
  kHttpErrorBadURL = -1000,
  kHttpErrorTimedOut = -1001,
  kHttpErrorUnsupportedURL = -1002,
  kHttpErrorCannotFindHost = -1003,
  kHttpErrorCannotConnectToHost = -1004,
  kHttpErrorNetworkConnectionLost = -1005,
  kHttpErrorBadServerResponse = -1011,
  kHttpErrorUserCancelledAuthentication = -1012,
  kHttpErrorDataLengthExceedsMaximum = -1103,
};

struct HttpRequest {
  URL url;
  std::string method = "POST";  // "POST" or "GET"
  // Sent in this order, after the request line. A "Host" field replaces the
  // one libcurl would write.
  HttpHeaderFields headerFields;
  std::string body;
  double timeoutSeconds = 60;  // for the whole exchange, every round included
  std::size_t maximumResponseBytes = 8 * 1024 * 1024;
};

struct HttpResponse {
  long statusCode = 0;
  HttpHeaderFields headerFields;  // in the order received
  // The first value of the field (name compared without case).
  std::optional<std::string> valueForHeaderField(std::string_view name) const;
};

struct HttpCredential {
  std::string user;
  std::string password;
  bool operator==(const HttpCredential&) const = default;
};

enum class HttpAuthenticationMethod { Basic, Digest };

// Where a challenge comes from: the server and the realm it names.
struct HttpProtectionSpace {
  std::string host;
  int port = 0;
  std::string realm;
  HttpAuthenticationMethod method = HttpAuthenticationMethod::Basic;
  auto operator<=>(const HttpProtectionSpace&) const = default;
};

struct HttpAuthenticationChallenge {
  HttpProtectionSpace protectionSpace;
  // How many challenges of this connection were answered with a credential
  // before this one (each answer that led here failed).
  int previousFailureCount = 0;
  // The credential remembered for the protection space, if any.
  std::optional<HttpCredential> proposedCredential;
  HttpResponse failureResponse;
};

struct HttpChallengeAnswer {
  enum class Kind {
    UseCredential,              // send the request again with the credential
    Cancel,                     // fail with kHttpErrorUserCancelledAuthentication
    ContinueWithoutCredential,  // take the 401 response as the response
  };
  Kind kind = Kind::Cancel;
  HttpCredential credential;
  // Remember the credential for the protection space until the process ends.
  bool rememberForSession = false;

  static HttpChallengeAnswer use(HttpCredential c, bool remember) {
    return {Kind::UseCredential, std::move(c), remember};
  }
  static HttpChallengeAnswer cancel() { return {Kind::Cancel, {}, false}; }
  static HttpChallengeAnswer continueWithoutCredential() {
    return {Kind::ContinueWithoutCredential, {}, false};
  }
};

// Credentials remembered for the life of the process, by protection space.
class HttpCredentialStorage {
 public:
  static HttpCredentialStorage& shared();
  std::optional<HttpCredential> credentialFor(const HttpProtectionSpace& space) const;
  void setCredential(const HttpCredential& credential, const HttpProtectionSpace& space);
  void removeAll();

 private:
  std::map<HttpProtectionSpace, HttpCredential> credentials_;
};

class HttpConnection;

class HttpConnectionDelegate {
 public:
  virtual ~HttpConnectionDelegate() = default;
  virtual void connectionDidReceiveResponse(HttpConnection& connection, const HttpResponse& response) = 0;
  virtual void connectionDidReceiveData(HttpConnection& connection, std::string_view data) = 0;
  virtual HttpChallengeAnswer connectionDidReceiveAuthenticationChallenge(
      HttpConnection& connection, const HttpAuthenticationChallenge& challenge) = 0;
  virtual void connectionDidFailWithError(HttpConnection& connection, const Error& error) = 0;
  virtual void connectionDidFinishLoading(HttpConnection& connection) = 0;
};

class HttpConnection : public std::enable_shared_from_this<HttpConnection> {
 public:
  // Starts the request on the run loop; the first event comes on a later
  // pass. The connection keeps the delegate alive until it has heard its last
  // event. A request that cannot be started (not an http URL, a host whose
  // decoded text holds characters no host may, libcurl refusing) fails on the
  // first pass as well, before anything is sent.
  static std::shared_ptr<HttpConnection> start(HttpRequest request,
                                               std::shared_ptr<HttpConnectionDelegate> delegate,
                                               RunLoop& loop = RunLoop::current(),
                                               RunLoop::Modes modes = {RunLoop::kCommonModes});
  ~HttpConnection();
  HttpConnection(const HttpConnection&) = delete;
  HttpConnection& operator=(const HttpConnection&) = delete;

  const HttpRequest& request() const { return request_; }
  // Stops the exchange; the delegate hears nothing more.
  void cancel();
  bool isFinished() const { return finished_; }

  // The host text of a "Host" field for the URL: the host, IPv6 addresses in
  // brackets and without their zone (a zone means nothing to the server).
  // Empty for a host that start() refuses.
  static std::string hostFieldValue(const URL& url);

 private:
  struct Private;
  struct Multi;
  struct Key {};

 public:
  HttpConnection(Key, HttpRequest request, std::shared_ptr<HttpConnectionDelegate> delegate, RunLoop& loop,
                 RunLoop::Modes modes);

 private:
  void begin();
  void startTransfer(const std::optional<HttpCredential>& credential,
                     std::optional<HttpAuthenticationMethod> method);
  void deliverPending();
  void deliverReceived();
  void transferDone(void* easy, int curlCode);
  void challenge();
  void finish();
  void fail(const Error& error);
  void teardown();

  HttpRequest request_;
  std::shared_ptr<HttpConnectionDelegate> delegate_;
  RunLoop* loop_;
  RunLoop::Modes modes_;
  RunLoop::Clock::time_point deadline_;
  std::unique_ptr<Private> p_;
  int answeredChallenges_ = 0;
  bool finished_ = false;
};

}  // namespace platform
