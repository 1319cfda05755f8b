#include "platform/HttpConnection.h"

#include <curl/curl.h>
#include <poll.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "platform/Base64.h"

namespace platform {

namespace {

// libcurl keeps one header line below 100 KiB; the whole block of a response
// gets a limit of its own.
constexpr std::size_t kMaximumHeaderBytes = 256 * 1024;
// Interim responses and digest rounds in one transfer; an honest exchange
// has a handful (100 Continue, the 401, the final answer).
constexpr int kMaxResponsesPerRound = 8;

void ensureCurlInitialized() {
  struct Global {
    Global() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~Global() { curl_global_cleanup(); }
  };
  static Global global;
}

struct EasyDeleter {
  void operator()(CURL* h) const { curl_easy_cleanup(h); }
};
struct MultiDeleter {
  void operator()(CURLM* h) const { curl_multi_cleanup(h); }
};
struct HeaderListDeleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
using CurlEasy = std::unique_ptr<CURL, EasyDeleter>;
using CurlMulti = std::unique_ptr<CURLM, MultiDeleter>;
using CurlHeaderList = std::unique_ptr<curl_slist, HeaderListDeleter>;

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

// The realm parameter of a challenge, quoted or not.
std::string realmOf(std::string_view challenge) {
  std::string lowered = lower(challenge);
  std::size_t at = lowered.find("realm=");
  if (at == std::string::npos) return {};
  std::string_view rest = challenge.substr(at + 6);
  std::string realm;
  if (rest.starts_with('"')) {
    for (std::size_t i = 1; i < rest.size() && rest[i] != '"'; ++i) {
      if (rest[i] == '\\' && i + 1 < rest.size()) ++i;
      realm += rest[i];
    }
  } else {
    realm = std::string(rest.substr(0, rest.find_first_of(", \t")));
  }
  return realm;
}

// Whether a decoded host may go into a request: an IPv6 address (hex digits,
// ':' and '.'; an optional zone of unreserved characters after '%'), or a
// name or IPv4 address of unreserved characters and sub-delimiters. Anything
// else (a line end, a space, a '%' left over from an escape, a byte beyond
// ASCII) would reach the Host field or the resolver as something other than a
// host.
bool isRequestableHost(std::string_view host) {
  // ASCII by itself: the C library's classes follow the locale.
  auto isHexDigit = [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  };
  auto isUnreserved = [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' ||
           c == '.' || c == '_' || c == '~';
  };
  if (host.empty()) return false;
  if (host.find(':') != std::string_view::npos) {
    std::size_t zone = host.find('%');
    std::string_view address = host.substr(0, zone);
    if (address.empty() || !std::all_of(address.begin(), address.end(),
                                        [&](char c) { return isHexDigit(c) || c == ':' || c == '.'; }))
      return false;
    if (zone == std::string_view::npos) return true;
    std::string_view name = host.substr(zone + 1);
    return !name.empty() && std::all_of(name.begin(), name.end(), isUnreserved);
  }
  return std::all_of(host.begin(), host.end(), [&](char c) {
    return isUnreserved(c) || std::string_view("!$&'()*+,;=").find(c) != std::string_view::npos;
  });
}

Error errorForCurlCode(CURLcode code, const char* detail) {
  std::string reason = detail && *detail ? detail : curl_easy_strerror(code);
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
      return Error(kHttpConnectionErrorDomain, kHttpErrorTimedOut, "The request timed out.", reason);
    case CURLE_COULDNT_RESOLVE_HOST:
      return Error(kHttpConnectionErrorDomain, kHttpErrorCannotFindHost,
                   "A server with the specified hostname could not be found.", reason);
    case CURLE_COULDNT_CONNECT:
      return Error(kHttpConnectionErrorDomain, kHttpErrorCannotConnectToHost,
                   "Could not connect to the server.", reason);
    case CURLE_URL_MALFORMAT:
      return Error(kHttpConnectionErrorDomain, kHttpErrorUnsupportedURL, "unsupported URL", reason);
    case CURLE_FILESIZE_EXCEEDED:
      return Error(kHttpConnectionErrorDomain, kHttpErrorDataLengthExceedsMaximum,
                   "The response is larger than the client accepts.", reason);
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
      return Error(kHttpConnectionErrorDomain, kHttpErrorNetworkConnectionLost,
                   "The network connection was lost.", reason);
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_UNSUPPORTED_PROTOCOL:  // the URL was checked: an HTTP/0.9 or other non-HTTP reply
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_HTTP2:
      return Error(kHttpConnectionErrorDomain, kHttpErrorBadServerResponse, "The server sent a bad response.",
                   reason);
    default:
      return Error(kHttpConnectionErrorDomain, kHttpErrorUnknown, "The request failed.", reason);
  }
}

}  // namespace

// ---------------------------------------------------------------------------

std::optional<std::string> HttpResponse::valueForHeaderField(std::string_view name) const {
  std::string wanted = lower(name);
  for (const auto& [field, value] : headerFields)
    if (lower(field) == wanted) return value;
  return std::nullopt;
}

HttpCredentialStorage& HttpCredentialStorage::shared() {
  static HttpCredentialStorage storage;
  return storage;
}

std::optional<HttpCredential> HttpCredentialStorage::credentialFor(const HttpProtectionSpace& space) const {
  auto it = credentials_.find(space);
  if (it == credentials_.end()) return std::nullopt;
  return it->second;
}

void HttpCredentialStorage::setCredential(const HttpCredential& credential,
                                          const HttpProtectionSpace& space) {
  credentials_[space] = credential;
}

void HttpCredentialStorage::removeAll() { credentials_.clear(); }

// ---------------------------------------------------------------------------

// The multi handle under the connections of one run loop (and set of modes),
// with the run-loop sources of its sockets and its one timer. The current
// thread's loop keeps its multi handle for the thread's life, so that a
// kept-alive connection to the server and the easy handles carry over from one
// request to the next instead of a new handshake each time; a connection
// driven by another loop gets a multi handle of its own.
struct HttpConnection::Multi : std::enable_shared_from_this<HttpConnection::Multi> {
  struct Source {
    short events = 0;
    RunLoop::Id id = 0;
  };

  RunLoop* loop = nullptr;
  RunLoop::Modes modes;
  CurlMulti handle;
  std::map<curl_socket_t, Source> sources;
  std::shared_ptr<RunLoop::Timer> timer;
  RunLoop::Clock::time_point timerDue;
  // Connections that libcurl handed header or body bytes during the current
  // action; they deliver them once libcurl has returned.
  std::vector<std::weak_ptr<HttpConnection>> touched;
  bool closing = false;

  static std::shared_ptr<Multi> forLoop(RunLoop& loop, const RunLoop::Modes& modes) {
    if (&loop != &RunLoop::current()) return make(loop, modes);
    thread_local std::vector<std::shared_ptr<Multi>> kept;
    for (const auto& multi : kept)
      if (multi->modes == modes) return multi;
    auto multi = make(loop, modes);
    if (multi) kept.push_back(multi);
    return multi;
  }

  static std::shared_ptr<Multi> make(RunLoop& loop, const RunLoop::Modes& modes) {
    auto multi = std::make_shared<Multi>();
    multi->loop = &loop;
    multi->modes = modes;
    multi->handle.reset(curl_multi_init());
    if (!multi->handle) return nullptr;
    curl_multi_setopt(multi->handle.get(), CURLMOPT_SOCKETFUNCTION, &Multi::onSocket);
    curl_multi_setopt(multi->handle.get(), CURLMOPT_SOCKETDATA, multi.get());
    curl_multi_setopt(multi->handle.get(), CURLMOPT_TIMERFUNCTION, &Multi::onTimer);
    curl_multi_setopt(multi->handle.get(), CURLMOPT_TIMERDATA, multi.get());
    return multi;
  }

  Multi() = default;
  Multi(const Multi&) = delete;
  Multi& operator=(const Multi&) = delete;

  ~Multi() {
    closing = true;
    handle.reset();  // closes the kept connections; their sockets are not watched any more
    for (const auto& [socket, source] : sources) loop->removeSource(source.id);
    if (timer) timer->invalidate();
  }

  // A new easy handle for every request: the multi handle keeps the open
  // connections, so a fresh handle still reuses them. A reset handle would not
  // do: libcurl 7.88 keeps a pointer to the previous transfer's last header
  // across curl_easy_reset, and a folded header line in the next reply reads
  // freed memory through it.
  static CurlEasy takeEasy() { return CurlEasy(curl_easy_init()); }

  static int onSocket(CURL*, curl_socket_t socket, int what, void* user, void*) {
    auto* multi = static_cast<Multi*>(user);
    if (multi->closing) return 0;
    short events =
        static_cast<short>(((what & CURL_POLL_IN) ? POLLIN : 0) | ((what & CURL_POLL_OUT) ? POLLOUT : 0));
    auto it = multi->sources.find(socket);
    if (it != multi->sources.end()) {
      if (what != CURL_POLL_REMOVE && it->second.events == events) return 0;  // already watched so
      multi->loop->removeSource(it->second.id);
      multi->sources.erase(it);
    }
    if (what == CURL_POLL_REMOVE || !events) return 0;
    std::weak_ptr<Multi> weak = multi->weak_from_this();
    RunLoop::Id id = multi->loop->addSource(
        socket, events,
        [weak](int fd, short revents) {
          if (auto self = weak.lock()) {
            int flags = 0;
            if (revents & (POLLIN | POLLHUP)) flags |= CURL_CSELECT_IN;
            if (revents & POLLOUT) flags |= CURL_CSELECT_OUT;
            if (revents & POLLERR) flags |= CURL_CSELECT_ERR;
            self->drive(fd, flags);
          }
        },
        multi->modes);
    multi->sources[socket] = Source{events, id};
    return 0;
  }

  static int onTimer(CURLM*, long milliseconds, void* user) {
    auto* multi = static_cast<Multi*>(user);
    if (multi->closing) return 0;
    if (milliseconds < 0) {
      if (multi->timer) multi->timer->invalidate();
      multi->timer.reset();
      return 0;
    }
    auto due = RunLoop::Clock::now() + std::chrono::milliseconds(milliseconds);
    // libcurl names the same expiry again after most actions: a timer that
    // is already set for it stays.
    if (multi->timer && multi->timer->isValid() &&
        std::chrono::abs(due - multi->timerDue) < std::chrono::milliseconds(1))
      return 0;
    if (multi->timer) multi->timer->invalidate();
    multi->timerDue = due;
    std::weak_ptr<Multi> weak = multi->weak_from_this();
    multi->timer = multi->loop->scheduleTimer(
        static_cast<double>(milliseconds) / 1000.0, false,
        [weak](RunLoop::Timer&) {
          if (auto self = weak.lock()) {
            // Spent: whatever libcurl asks for next needs a timer of its own.
            self->timer.reset();
            self->drive(CURL_SOCKET_TIMEOUT, 0);
          }
        },
        multi->modes);
    return 0;
  }

  void noteTouched(HttpConnection* connection) { touched.push_back(connection->weak_from_this()); }

  void drive(curl_socket_t socket, int flags) {
    auto keep = shared_from_this();
    if (closing || !handle) return;
    int running = 0;
    curl_multi_socket_action(handle.get(), socket, flags, &running);
    // A delegate may start or end connections of this multi handle, or run
    // the loop nested: everything below works on what this action produced.
    std::vector<std::weak_ptr<HttpConnection>> received = std::move(touched);
    touched.clear();
    struct Done {
      std::weak_ptr<HttpConnection> connection;
      CURL* easy;
      CURLcode result;
    };
    std::vector<Done> done;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(handle.get(), &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      char* owner = nullptr;
      curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
      if (owner)
        done.push_back({reinterpret_cast<HttpConnection*>(owner)->weak_from_this(), message->easy_handle,
                        message->data.result});
    }
    for (const auto& weak : received)
      if (auto connection = weak.lock()) connection->deliverReceived();
    for (const auto& message : done)
      if (auto connection = message.connection.lock()) connection->transferDone(message.easy, message.result);
  }
};

// The libcurl side of a connection: its easy handle and what the current
// round has received.
struct HttpConnection::Private {
  HttpConnection* owner = nullptr;
  std::shared_ptr<Multi> multi;
  CurlEasy easy;
  CurlHeaderList headers;
  bool attached = false;
  bool touched = false;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  // The current round.
  long statusCode = 0;
  HttpHeaderFields fields;
  bool headersComplete = false;
  bool isChallenge = false;
  // Responses in this round: interim ones and the rounds of an
  // authentication libcurl carries out itself.
  int responses = 0;
  std::size_t headerBytes = 0;
  std::size_t bodyBytes = 0;
  bool tooLarge = false;
  // Why the head is malformed, once a line showed it.
  std::optional<std::string> malformedHead;
  std::string pending;  // body bytes not yet delivered
  bool responseDelivered = false;

  void resetRound() {
    statusCode = 0;
    fields.clear();
    headersComplete = false;
    isChallenge = false;
    responses = 0;
    headerBytes = 0;
    bodyBytes = 0;
    tooLarge = false;
    malformedHead.reset();
    pending.clear();
    errorBuffer[0] = '\0';
  }

  HttpResponse response() const { return HttpResponse{statusCode, fields}; }

  // Which scheme a 401 response offers, Digest before Basic.
  std::optional<HttpAuthenticationMethod> offeredMethod(std::string* realm) const {
    std::optional<HttpAuthenticationMethod> method;
    for (const auto& [name, value] : fields) {
      if (lower(name) != "www-authenticate") continue;
      std::string scheme = lower(trim(value).substr(0, trim(value).find_first_of(" \t,")));
      if (scheme == "digest") {
        method = HttpAuthenticationMethod::Digest;
        *realm = realmOf(value);
      } else if (scheme == "basic" && !method) {
        method = HttpAuthenticationMethod::Basic;
        *realm = realmOf(value);
      }
    }
    return method;
  }

  void touch() {
    if (touched || !multi) return;
    touched = true;
    multi->noteTouched(owner);
  }

  static size_t onHeader(char* buffer, size_t size, size_t count, void* user) {
    auto* p = static_cast<Private*>(user);
    std::size_t n = size * count;
    p->touch();
    p->headerBytes += n;
    if (p->headerBytes > kMaximumHeaderBytes) {
      p->tooLarge = true;
      return 0;
    }
    std::string_view raw(buffer, n);
    // A CR that does not end the line is no line end to libcurl, and would
    // reach the delegate inside a field; such a response is malformed.
    std::string_view content = raw;
    if (content.ends_with('\n')) content.remove_suffix(1);
    if (content.ends_with('\r')) content.remove_suffix(1);
    if (content.find('\r') != std::string_view::npos) {
      p->malformedHead = "a header line holds a carriage return that does not end it";
      return 0;  // libcurl ends the transfer with a write error
    }
    std::string_view line = trim(raw);
    if (line.starts_with("HTTP/")) {
      // A new response: an interim one, or the next round of an
      // authentication that libcurl carries out itself. A server that keeps
      // answering a digest with a stale nonce would have libcurl ask again
      // for as long as the time limit lets it, thousands of times a second.
      if (++p->responses > kMaxResponsesPerRound) {
        p->malformedHead = "the server answered " + std::to_string(kMaxResponsesPerRound) +
                           " times without a final response";
        return 0;  // libcurl ends the transfer with a write error
      }
      p->fields.clear();
      p->headersComplete = false;
      p->isChallenge = false;
      // The status is three digits, followed by a space or the line's end.
      std::size_t space = line.find(' ');
      std::string_view status =
          space == std::string_view::npos ? std::string_view() : line.substr(space + 1, 4);
      if (status.size() == 4 && status[3] != ' ') status = {};
      long code = 0;
      for (std::size_t i = 0; i < 3 && i < status.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(status[i]))) {
          code = -1;
          break;
        }
        code = code * 10 + (status[i] - '0');
      }
      if (status.size() < 3 || code < 100) {
        p->malformedHead = "the status line holds no three-digit status";
        return 0;  // libcurl ends the transfer with a write error
      }
      p->statusCode = code;
    } else if (line.empty()) {
      if (p->statusCode >= 200) {
        p->headersComplete = true;
        std::string realm;
        p->isChallenge = p->statusCode == 401 && p->offeredMethod(&realm).has_value();
      }
    } else if ((raw.front() == ' ' || raw.front() == '\t') && !p->fields.empty()) {
      p->fields.back().second += " " + std::string(line);
    } else if (std::size_t colon = line.find(':'); colon != std::string_view::npos) {
      p->fields.emplace_back(std::string(trim(line.substr(0, colon))),
                             std::string(trim(line.substr(colon + 1))));
    }
    return n;
  }

  static size_t onBody(char* buffer, size_t size, size_t count, void* user) {
    auto* p = static_cast<Private*>(user);
    std::size_t n = size * count;
    p->touch();
    p->bodyBytes += n;
    if (p->bodyBytes > p->owner->request_.maximumResponseBytes) {
      p->tooLarge = true;
      return 0;  // libcurl ends the transfer with a write error
    }
    p->pending.append(buffer, n);
    return n;
  }

  void detach() {
    if (attached) curl_multi_remove_handle(multi->handle.get(), easy.get());
    attached = false;
  }

  // Ends the current round and lets its easy handle go.
  void releaseEasy() {
    detach();
    easy.reset();
    headers.reset();
  }

  void teardown() {
    releaseEasy();
    multi.reset();
  }
};

// ---------------------------------------------------------------------------

std::shared_ptr<HttpConnection> HttpConnection::start(HttpRequest request,
                                                      std::shared_ptr<HttpConnectionDelegate> delegate,
                                                      RunLoop& loop, RunLoop::Modes modes) {
  auto connection = std::make_shared<HttpConnection>(Key{}, std::move(request), std::move(delegate), loop,
                                                     std::move(modes));
  connection->begin();
  return connection;
}

HttpConnection::HttpConnection(Key, HttpRequest request, std::shared_ptr<HttpConnectionDelegate> delegate,
                               RunLoop& loop, RunLoop::Modes modes)
    : request_(std::move(request)),
      delegate_(std::move(delegate)),
      loop_(&loop),
      modes_(std::move(modes)),
      p_(std::make_unique<Private>()) {
  p_->owner = this;
}

HttpConnection::~HttpConnection() { teardown(); }

void HttpConnection::teardown() {
  if (p_) p_->teardown();
}

std::string HttpConnection::hostFieldValue(const URL& url) {
  std::string host = url.host();
  if (!isRequestableHost(host)) return {};
  if (host.find(':') == std::string::npos) return host;
  return "[" + host.substr(0, host.find('%')) + "]";
}

void HttpConnection::begin() {
  ensureCurlInitialized();
  double timeout = request_.timeoutSeconds;
  if (!(timeout > 0)) timeout = 0.001;
  timeout = std::min(timeout, 7.0 * 24 * 3600);
  deadline_ = RunLoop::Clock::now() +
              std::chrono::duration_cast<RunLoop::Clock::duration>(std::chrono::duration<double>(timeout));

  auto failLater = [this](Error error) {
    std::weak_ptr<HttpConnection> weak = weak_from_this();
    loop_->perform(
        [weak, error] {
          if (auto self = weak.lock()) self->fail(error);
        },
        modes_);
  };
  if (lower(request_.url.scheme()) != "http" || request_.url.host().empty()) {
    failLater(Error(kHttpConnectionErrorDomain, kHttpErrorUnsupportedURL, "unsupported URL",
                    "only http URLs with a host are supported: " + request_.url.string()));
    return;
  }
  if (!isRequestableHost(request_.url.host())) {
    failLater(Error(kHttpConnectionErrorDomain, kHttpErrorBadURL, "bad URL",
                    "the host holds characters that no host may: " + request_.url.encodedHost()));
    return;
  }
  p_->multi = Multi::forLoop(*loop_, modes_);
  if (!p_->multi) {
    failLater(Error(kHttpConnectionErrorDomain, kHttpErrorUnknown, "The request failed.",
                    "curl_multi_init failed"));
    return;
  }
  startTransfer(std::nullopt, std::nullopt);
}

void HttpConnection::startTransfer(const std::optional<HttpCredential>& credential,
                                   std::optional<HttpAuthenticationMethod> method) {
  Private& p = *p_;
  p.releaseEasy();
  p.easy = p.multi->takeEasy();
  p.resetRound();
  auto remaining = std::chrono::ceil<std::chrono::milliseconds>(deadline_ - RunLoop::Clock::now()).count();
  if (remaining <= 0) {
    fail(errorForCurlCode(CURLE_OPERATION_TIMEDOUT, "the time for the request ran out"));
    return;
  }
  CURL* easy = p.easy.get();
  if (!easy) {
    fail(
        Error(kHttpConnectionErrorDomain, kHttpErrorUnknown, "The request failed.", "curl_easy_init failed"));
    return;
  }

  curl_slist* list = nullptr;
  auto append = [&list](const std::string& line) {
    curl_slist* grown = curl_slist_append(list, line.c_str());
    if (grown) list = grown;
  };
  // libcurl writes a Host field of its own right after the request line,
  // filled from the first "Host" of the list; an empty first "Host:" keeps
  // it from doing so, and the request's own Host then goes out in its place
  // among the fields.
  bool hasHost = std::any_of(request_.headerFields.begin(), request_.headerFields.end(),
                             [](const auto& field) { return lower(field.first) == "host"; });
  if (hasHost) append("Host:");
  for (const auto& [name, value] : request_.headerFields) {
    // A field must not carry a line break into the request.
    if (name.find_first_of("\r\n:") != std::string::npos || value.find_first_of("\r\n") != std::string::npos)
      continue;
    append(value.empty() ? name + ";" : name + ": " + value);
  }
  if (credential && method == HttpAuthenticationMethod::Basic)
    append("Authorization: Basic " + base64Encode(credential->user + ":" + credential->password));
  append("Expect:");
  append("Accept:");
  p.headers.reset(list);

  CURLcode setup = CURLE_OK;
  auto set = [&setup](CURLcode code) {
    if (setup == CURLE_OK) setup = code;
  };
  set(curl_easy_setopt(easy, CURLOPT_URL, request_.url.string().c_str()));
  set(curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http"));
  set(curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http"));
  set(curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L));
  set(curl_easy_setopt(easy, CURLOPT_PROXY, ""));
  set(curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L));
  set(curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1)));
  set(curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, p.errorBuffer));
  set(curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(remaining)));
  set(curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                       static_cast<curl_off_t>(request_.maximumResponseBytes)));
  set(curl_easy_setopt(easy, CURLOPT_HTTPHEADER, p.headers.get()));
  set(curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Private::onHeader));
  set(curl_easy_setopt(easy, CURLOPT_HEADERDATA, p_.get()));
  set(curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Private::onBody));
  set(curl_easy_setopt(easy, CURLOPT_WRITEDATA, p_.get()));
  set(curl_easy_setopt(easy, CURLOPT_PRIVATE, reinterpret_cast<char*>(this)));
  if (request_.method == "GET") {
    set(curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L));
  } else {
    set(curl_easy_setopt(easy, CURLOPT_POST, 1L));
    set(curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request_.body.size())));
    set(curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request_.body.data()));
    if (request_.method != "POST")
      set(curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request_.method.c_str()));
  }
  if (credential && method == HttpAuthenticationMethod::Digest) {
    set(curl_easy_setopt(easy, CURLOPT_HTTPAUTH, CURLAUTH_DIGEST));
    set(curl_easy_setopt(easy, CURLOPT_USERNAME, credential->user.c_str()));
    set(curl_easy_setopt(easy, CURLOPT_PASSWORD, credential->password.c_str()));
  }
  if (setup != CURLE_OK) {
    std::weak_ptr<HttpConnection> weak = weak_from_this();
    Error error = errorForCurlCode(setup, nullptr);
    loop_->perform(
        [weak, error] {
          if (auto self = weak.lock()) self->fail(error);
        },
        modes_);
    return;
  }
  CURLMcode added = curl_multi_add_handle(p.multi->handle.get(), easy);
  if (added != CURLM_OK) {
    std::weak_ptr<HttpConnection> weak = weak_from_this();
    Error error(kHttpConnectionErrorDomain, kHttpErrorUnknown, "The request failed.",
                curl_multi_strerror(added));
    loop_->perform(
        [weak, error] {
          if (auto self = weak.lock()) self->fail(error);
        },
        modes_);
    return;
  }
  p.attached = true;
}

void HttpConnection::deliverPending() {
  Private& p = *p_;
  if (finished_ || !p.headersComplete || p.isChallenge) return;
  auto delegate = delegate_;
  if (!p.responseDelivered) {
    p.responseDelivered = true;
    if (delegate) delegate->connectionDidReceiveResponse(*this, p.response());
    if (finished_) return;
  }
  if (!p.pending.empty()) {
    std::string data = std::move(p.pending);
    p.pending.clear();
    if (delegate) delegate->connectionDidReceiveData(*this, data);
  }
}

void HttpConnection::deliverReceived() {
  p_->touched = false;
  deliverPending();
}

void HttpConnection::transferDone(void* easy, int curlCode) {
  Private& p = *p_;
  // A message of a round that has since been replaced or ended.
  if (finished_ || !p.attached || p.easy.get() != easy) return;
  p.detach();
  auto code = static_cast<CURLcode>(curlCode);
  if (p.tooLarge) {
    fail(Error(kHttpConnectionErrorDomain, kHttpErrorDataLengthExceedsMaximum,
               "The response is larger than the client accepts.",
               "more than " + std::to_string(request_.maximumResponseBytes) + " bytes of body or " +
                   std::to_string(kMaximumHeaderBytes) + " bytes of header fields"));
  } else if (p.malformedHead) {
    fail(Error(kHttpConnectionErrorDomain, kHttpErrorBadServerResponse, "The server sent a bad response.",
               *p.malformedHead));
  } else if (code != CURLE_OK) {
    fail(errorForCurlCode(code, p.errorBuffer));
  } else if (!p.headersComplete) {
    fail(Error(kHttpConnectionErrorDomain, kHttpErrorBadServerResponse, "The server sent a bad response.",
               "the response ended before its header fields"));
  } else if (p.isChallenge) {
    challenge();
  } else {
    deliverPending();
    if (!finished_) finish();
  }
}

void HttpConnection::challenge() {
  Private& p = *p_;
  HttpAuthenticationChallenge challenge;
  std::string realm;
  auto method = p.offeredMethod(&realm);
  challenge.protectionSpace.host = request_.url.host();
  challenge.protectionSpace.port = request_.url.port().value_or(80);
  challenge.protectionSpace.realm = realm;
  challenge.protectionSpace.method = method.value_or(HttpAuthenticationMethod::Basic);
  challenge.previousFailureCount = answeredChallenges_;
  challenge.proposedCredential = HttpCredentialStorage::shared().credentialFor(challenge.protectionSpace);
  challenge.failureResponse = p.response();

  auto delegate = delegate_;
  HttpChallengeAnswer answer = delegate
                                   ? delegate->connectionDidReceiveAuthenticationChallenge(*this, challenge)
                                   : HttpChallengeAnswer::cancel();
  if (finished_) return;
  switch (answer.kind) {
    case HttpChallengeAnswer::Kind::UseCredential:
      if (answer.rememberForSession)
        HttpCredentialStorage::shared().setCredential(answer.credential, challenge.protectionSpace);
      ++answeredChallenges_;
      startTransfer(answer.credential, challenge.protectionSpace.method);
      break;
    case HttpChallengeAnswer::Kind::ContinueWithoutCredential:
      p.isChallenge = false;
      deliverPending();
      if (!finished_) finish();
      break;
    case HttpChallengeAnswer::Kind::Cancel:
      fail(Error(kHttpConnectionErrorDomain, kHttpErrorUserCancelledAuthentication,
                 "The authentication was cancelled."));
      break;
  }
}

void HttpConnection::finish() {
  if (finished_) return;
  finished_ = true;
  auto delegate = std::move(delegate_);
  teardown();
  if (delegate) delegate->connectionDidFinishLoading(*this);
}

void HttpConnection::fail(const Error& error) {
  if (finished_) return;
  finished_ = true;
  auto delegate = std::move(delegate_);
  teardown();
  if (delegate) delegate->connectionDidFailWithError(*this, error);
}

void HttpConnection::cancel() {
  if (finished_) return;
  finished_ = true;
  auto delegate = std::move(delegate_);
  teardown();
}

}  // namespace platform
