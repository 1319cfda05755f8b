// fake-print-server: answers the print service's SOAP requests on the
// loopback interface, for tests and demos. Run with --help for usage.
//
// One thread, one poll loop, every connection non-blocking; the server ends
// after its lifetime, on SIGTERM/SIGINT, or (with --watch-stdin) when its
// standard input closes, so that a test that dies takes its server along.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kUsage =
    "usage: fake-print-server [options]\n"
    "\n"
    "Serves SOAP replies of the KZ Print Server's print service over HTTP on\n"
    "127.0.0.1 (or ::1). Prints \"port N\" on standard output once it listens.\n"
    "\n"
    "  --port N             listen on port N (default 0: a free port)\n"
    "  --ipv6               listen on ::1 instead of 127.0.0.1\n"
    "  --fixtures DIR       answer each operation with DIR/<operation>.xml,\n"
    "                       GetJobResourceList with DIR/GetJobResourceList-<type>.xml;\n"
    "                       an operation without a file gets a SOAP fault\n"
    "  --reply FILE         answer every request with FILE\n"
    "  --fault              answer every request with a SOAP 1.1 fault (HTTP 500)\n"
    "  --garbage            answer with a body that is not XML\n"
    "  --garbage-http       answer with bytes that are not HTTP, then close\n"
    "  --empty              answer with an empty body\n"
    "  --size N             answer with N bytes of body, no length given, then close\n"
    "  --status N           answer with HTTP status N instead of 200 (with --reply,\n"
    "                       --garbage, --empty or --fixtures)\n"
    "  --delay SECONDS      wait this long before each answer\n"
    "  --cookie TEXT        add \"Set-Cookie: TEXT\" to each answer (repeatable)\n"
    "  --first-line TEXT    put TEXT as the first line after the status line of each\n"
    "                       answer (for malformed heads)\n"
    "  --status-line TEXT   answer with TEXT in place of the status line\n"
    "  --auth USER:PASSWORD ask for Basic authentication with these credentials\n"
    "  --auth-always        answer every request with an authentication challenge\n"
    "  --auth-digest-stale  answer every request with a digest challenge whose nonce\n"
    "                       is stale, whatever the request's credentials\n"
    "  --log FILE           append each request (head and body, then a line\n"
    "                       \"=====\") and a line \"answer on connection N: <status\n"
    "                       line>\" per answer to FILE (N counts connections from 1)\n"
    "  --lifetime SECONDS   end after this long (default 300)\n"
    "  --watch-stdin        end when standard input reaches its end\n"
    "  --help               show this text\n";

constexpr std::size_t kMaximumHead = 64 * 1024;
constexpr std::size_t kMaximumBody = 16 * 1024 * 1024;
constexpr std::size_t kMaximumConnections = 32;

enum class Mode { Fixtures, Reply, Fault, Garbage, GarbageHttp, Empty, Size };

struct Options {
  int port = 0;
  bool ipv6 = false;
  Mode mode = Mode::Fixtures;
  std::string fixtures;
  std::string replyFile;
  std::size_t size = 0;
  int status = 200;
  double delay = 0;
  std::vector<std::string> cookies;
  std::optional<std::string> firstLine;
  std::optional<std::string> statusLine;
  std::optional<std::string> auth;
  bool authAlways = false;
  bool authDigestStale = false;
  std::string logPath;
  double lifetime = 300;
  bool watchStdin = false;
};

volatile sig_atomic_t stopRequested = 0;
void onSignal(int) { stopRequested = 1; }

// Standard base64 with '=' padding. Each 3 input bytes become 4 output characters, so --auth a:b
// (3 bytes) encodes to YTpi with no padding. Two trailing bytes give 3 characters and '=', and one
// trailing byte gives 2 characters and '=='.
std::string base64(const std::string& in) {
  static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  // Each full 3-byte group is packed into 24 bits and emitted as four 6-bit indices, from high to
  // low.
  for (; i + 2 < in.size(); i += 3) {
    unsigned v = static_cast<unsigned char>(in[i]) << 16 | static_cast<unsigned char>(in[i + 1]) << 8 |
                 static_cast<unsigned char>(in[i + 2]);
    for (int s = 18; s >= 0; s -= 6) out += alphabet[v >> s & 63];
  }
  // One or two bytes remain here. The missing low bytes count as zero, and each absent byte turns
  // one output character into '='.
  if (i < in.size()) {
    unsigned v = static_cast<unsigned char>(in[i]) << 16;
    if (i + 1 < in.size()) v |= static_cast<unsigned char>(in[i + 1]) << 8;
    out += alphabet[v >> 18 & 63];
    out += alphabet[v >> 12 & 63];
    out += i + 1 < in.size() ? alphabet[v >> 6 & 63] : '=';
    out += '=';
  }
  return out;
}

// Reads the whole file in binary mode. It returns nullopt only when the file can't be opened, so
// an existing empty file yields an empty string.
std::optional<std::string> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Lowercases by ASCII through the unsigned char cast, so header field names become
// case-insensitive map keys.
std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Builds a SOAP 1.1 fault envelope with faultcode soap:Server. The message is inserted as is after
// a fixed exception prefix and is followed by fixed stack-like lines.
std::string soapFault(const std::string& message) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
         "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><soap:Fault>"
         "<faultcode>soap:Server</faultcode>"
         "<faultstring>System.Web.Services.Protocols.SoapException: " +
         message +
         "\n   at KZ.PrintService.Dispatch()\n   at KZ.PrintService.Serve()</faultstring>"
         "<detail/></soap:Fault></soap:Body></soap:Envelope>";
}

// Gives the reason phrase for a --status value. Statuses outside the switch get the generic word,
// so --status 418 yields 'HTTP/1.1 418 Status'.
const char* reasonPhrase(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 400:
      return "Bad Request";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 500:
      return "Internal Server Error";
    case 502:
      return "Bad Gateway";
    case 503:
      return "Service Unavailable";
    default:
      return "Status";
  }
}

// Builds a whole HTTP/1.1 reply whose Content-Length is body.size(). The status-line override,
// extra first line and cookies from the options apply to every reply built here, 401s and 501s
// included, and extraFields follow the cookies. With status 200, a 10-byte body and no overrides,
// the head is 'HTTP/1.1 200 OK', the content type, 'Content-Length: 10', then a blank line before
// the body.
std::string response(int status, const std::string& reason, const std::string& body, const Options& options,
                     const std::vector<std::string>& extraFields = {}) {
  std::string head = options.statusLine ? *options.statusLine + "\r\n"
                                        : "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\n";
  if (options.firstLine) head += *options.firstLine + "\r\n";
  head += "Content-Type: text/xml; charset=utf-8\r\n";
  head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  for (const std::string& cookie : options.cookies) head += "Set-Cookie: " + cookie + "\r\n";
  for (const std::string& field : extraFields) head += field + "\r\n";
  return head + "\r\n" + body;
}

// The operation element's name: the first element inside the Body.
std::string operationOf(const std::string& body) {
  // A prefixed ':Body' is looked for before a bare '<Body'. The code skips to the '>' ending that
  // tag and takes the next tag's name up to a space, '/' or '>', dropping any prefix, so
  // '<s:Body><p:GetStatus xmlns:p=...>' yields 'GetStatus'.
  std::size_t bodyAt = body.find(":Body");
  if (bodyAt == std::string::npos) bodyAt = body.find("<Body");
  if (bodyAt == std::string::npos) return {};
  std::size_t open = body.find('<', body.find('>', bodyAt));
  if (open == std::string::npos) return {};
  std::size_t end = body.find_first_of(" />", open + 1);
  std::string name = body.substr(open + 1, end - open - 1);
  if (std::size_t colon = name.find(':'); colon != std::string::npos) name = name.substr(colon + 1);
  return name;
}

// Returns the text between the first '<name>' and the next '</name>'. Only a bare start tag
// without attributes or prefix matches. A missing element or close tag gives an empty string, and
// '<type>Pdf</type>' with name 'type' gives 'Pdf'.
std::string elementText(const std::string& body, const std::string& name) {
  std::size_t open = body.find("<" + name + ">");
  if (open == std::string::npos) return {};
  open += name.size() + 2;
  std::size_t close = body.find("</" + name + ">", open);
  return close == std::string::npos ? std::string() : body.substr(open, close - open);
}

// Accepts a non-empty name made only of letters, digits, '-' and '_'. Such a name can contain no
// '/' or '.', so it names a file directly inside the fixtures folder.
bool safeName(const std::string& name) {
  if (name.empty()) return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
  return true;
}

// Holds per-socket state. in buffers received bytes until a whole request has arrived, and out
// holds bytes to send, with written counting those already sent. pending keeps a delayed reply
// until answerAt. fd -1 marks a closed connection that run() later erases.
struct Connection {
  int fd = -1;
  int number = 0;  // in the order of acceptance, from 1
  std::string in;
  std::string out;
  std::size_t written = 0;
  std::optional<std::string> pending;  // an answer waiting for its delay
  Clock::time_point answerAt;
  bool closeAfterWrite = false;
};

// Owns the listener and every connection, and run() drives all of them from one poll loop.
class Server {
 public:
  explicit Server(Options options) : options_(std::move(options)) {}

  // Returns 3 when it can't listen, 1 on a poll error other than EINTR, and 0 at the end of the
  // lifetime, on a stop signal or when watched standard input ends. 'port N' is printed and
  // flushed only after listen() succeeded, so a caller can wait for that line to learn the chosen
  // port.
  int run() {
    if (!listen()) return 3;
    std::printf("port %d\n", port_);
    std::fflush(stdout);
    const auto endOfLife = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                              std::chrono::duration<double>(options_.lifetime));
    while (!stopRequested && Clock::now() < endOfLife) {
      // The poll set is rebuilt on each turn, so connections accepted or erased in the previous
      // turn take effect here.
      std::vector<pollfd> fds;
      fds.push_back({listener_, POLLIN, 0});
      if (options_.watchStdin) fds.push_back({0, POLLIN, 0});
      auto wake = endOfLife;
      for (auto& [fd, c] : connections_) {
        // A connection with a delayed answer is not read, so no further request is parsed before
        // that answer goes out. A connection is polled for writing only while out has unsent
        // bytes.
        short events = c.pending ? 0 : POLLIN;
        if (c.written < c.out.size()) events |= POLLOUT;
        fds.push_back({fd, events, 0});
        if (c.pending) wake = std::min(wake, c.answerAt);
      }
      // The wait is rounded up to whole milliseconds and capped at 1000, so the stop flag and
      // lifetime are rechecked at least once a second. An answer due in 2.5 s gives a 1000 ms
      // wait, and one due in 0.2 ms gives 1 ms.
      auto wait = std::chrono::ceil<std::chrono::milliseconds>(wake - Clock::now()).count();
      int ready = ::poll(fds.data(), fds.size(),
                         static_cast<int>(std::max<long long>(0, std::min<long long>(wait, 1000))));
      // On EINTR, as after SIGTERM, every revents is still zero, so the loop below does nothing
      // and the while condition sees the flag.
      if (ready < 0 && errno != EINTR) return 1;
      // Events are handled in the order the set was built: the listener first, then standard
      // input, then the connections.
      for (const pollfd& p : fds) {
        if (!p.revents) continue;
        if (p.fd == listener_) {
          accept();
        } else if (p.fd == 0) {
          // Standard input is only drained. End of file or a read error ends the server with
          // status 0.
          char buffer[256];
          if (::read(0, buffer, sizeof buffer) <= 0) return 0;
        } else {
          service(p.fd, p.revents);
        }
      }
      const auto now = Clock::now();
      // Delayed answers that have come due move into out and are sent at once, as far as the
      // socket takes them.
      for (auto& [fd, c] : connections_) {
        if (c.pending && now >= c.answerAt) {
          c.out += *c.pending;
          c.pending.reset();
          flush(c);
        }
      }
      // Connections closed during this turn are dropped only here, after every reference to them
      // in the turn has been used.
      std::erase_if(connections_, [](const auto& entry) {
        if (entry.second.fd >= 0) return false;
        return true;
      });
    }
    return 0;
  }

 private:
  // Binds a non-blocking listener to the loopback address of one family only. SO_REUSEADDR lets a
  // fixed --port bind again while old connections linger. With port 0 the kernel picks the port,
  // and getsockname reads the real one back into port_.
  bool listen() {
    int family = options_.ipv6 ? AF_INET6 : AF_INET;
    listener_ = ::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listener_ < 0) return fail("socket");
    int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    int bound;
    if (options_.ipv6) {
      ::setsockopt(listener_, IPPROTO_IPV6, IPV6_V6ONLY, &yes, sizeof yes);
      sockaddr_in6 address{};
      address.sin6_family = AF_INET6;
      address.sin6_addr = in6addr_loopback;
      address.sin6_port = htons(static_cast<uint16_t>(options_.port));
      bound = ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    } else {
      sockaddr_in address{};
      address.sin_family = AF_INET;
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      address.sin_port = htons(static_cast<uint16_t>(options_.port));
      bound = ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
    if (bound < 0) return fail(options_.ipv6 ? "bind ::1" : "bind 127.0.0.1");
    if (::listen(listener_, 16) < 0) return fail("listen");
    sockaddr_storage local{};
    socklen_t length = sizeof local;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&local), &length);
    port_ = ntohs(options_.ipv6 ? reinterpret_cast<sockaddr_in6*>(&local)->sin6_port
                                : reinterpret_cast<sockaddr_in*>(&local)->sin_port);
    return true;
  }

  // Reports the failed step with errno's text and returns false, so callers can return its result
  // directly.
  static bool fail(const char* what) {
    std::fprintf(stderr, "fake-print-server: %s: %s\n", what, std::strerror(errno));
    return false;
  }

  // Takes one connection per readiness event and ignores accept failures such as EAGAIN. Past
  // kMaximumConnections the new socket is closed at once, and number counts only the connections
  // that are kept, starting from 1.
  void accept() {
    int fd = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;
    if (connections_.size() >= kMaximumConnections) {
      ::close(fd);
      return;
    }
    connections_[fd] = Connection{};
    connections_[fd].fd = fd;
    connections_[fd].number = ++accepted_;
  }

  // Closes the socket at most once and leaves fd at -1. flush, service and handleInput test that
  // value to stop, and run() erases the entry.
  void close(Connection& c) {
    if (c.fd >= 0) ::close(c.fd);
    c.fd = -1;
  }

  // Writing comes before reading so queued output drains first. recv also runs on POLLHUP and
  // POLLERR, so it reports the end or the error and the connection gets closed. Each event reads
  // at most 64 KiB, and any remainder raises a new event on the next turn.
  void service(int fd, short revents) {
    auto it = connections_.find(fd);
    if (it == connections_.end()) return;
    Connection& c = it->second;
    if (revents & POLLOUT) flush(c);
    if (c.fd < 0) return;
    if (revents & (POLLIN | POLLHUP | POLLERR)) {
      char buffer[65536];
      ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      // A result of 0 means the peer closed. EAGAIN and EINTR leave the connection open.
      if (n <= 0) {
        if (n == 0 || (errno != EAGAIN && errno != EINTR)) close(c);
        return;
      }
      c.in.append(buffer, static_cast<std::size_t>(n));
      handleInput(c);
    }
  }

  // Sends until out is empty or the socket would block. MSG_NOSIGNAL and the ignored SIGPIPE turn
  // a send to a departed peer into an error that closes the connection. Once all bytes are out,
  // the buffer is reset and a closeAfterWrite connection is closed.
  void flush(Connection& c) {
    while (c.fd >= 0 && c.written < c.out.size()) {
      ssize_t n = ::send(c.fd, c.out.data() + c.written, c.out.size() - c.written, MSG_NOSIGNAL);
      if (n < 0) {
        if (errno != EAGAIN && errno != EINTR) close(c);
        return;
      }
      c.written += static_cast<std::size_t>(n);
    }
    if (c.fd >= 0 && c.written == c.out.size()) {
      c.out.clear();
      c.written = 0;
      if (c.closeAfterWrite) close(c);
    }
  }

  // Answers as many complete requests from in as have arrived, one at a time. It stops once an
  // answer is delayed or the connection is to close, so pipelined requests stay in in until the
  // next call. A request is complete when its head up to the blank line and Content-Length body
  // bytes are present.
  void handleInput(Connection& c) {
    while (c.fd >= 0 && !c.pending && !c.closeAfterWrite) {
      std::size_t headEnd = c.in.find("\r\n\r\n");
      if (headEnd == std::string::npos) {
        if (c.in.size() > kMaximumHead) close(c);
        return;
      }
      // head includes the closing CRLF CRLF, so the body starts at head.size().
      std::string head = c.in.substr(0, headEnd + 4);
      std::map<std::string, std::string> fields;
      std::istringstream lines(head);
      std::string line;
      // The request line is skipped, because method and path play no part in choosing the answer.
      std::getline(lines, line);
      while (std::getline(lines, line)) {
        // Field names are lowercased and values lose leading blanks. A repeated field keeps its
        // last value, and lines without a colon are ignored.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string value = line.substr(colon + 1);
        value.erase(0, value.find_first_not_of(" \t"));
        fields[lower(line.substr(0, colon))] = value;
      }
      std::size_t length = 0;
      if (auto it = fields.find("content-length"); it != fields.end())
        length = std::strtoull(it->second.c_str(), nullptr, 10);
      // Encoded bodies and oversize lengths are never read. A 501 is queued, and the connection
      // closes after it, leaving any remaining input unread.
      if (fields.count("transfer-encoding") || length > kMaximumBody) {
        c.out += response(501, "Not Implemented", "", options_);
        c.closeAfterWrite = true;
        flush(c);
        return;
      }
      // Waits for more data, and the head is parsed again on the next call.
      if (c.in.size() < head.size() + length) return;
      std::string body = c.in.substr(head.size(), length);
      c.in.erase(0, head.size() + length);
      // Each request is logged before its answer is chosen, so the log shows requests that get a
      // 401 or a fault too.
      log(head + body + "\n=====\n");
      answer(c, fields, body);
    }
  }

  // Picks the reply in a fixed order. A stale digest challenge comes first when set, then a Basic
  // challenge when --auth-always is set or the credentials don't match, and only then the mode's
  // answer. Authorization must equal 'Basic ' plus the base64 of USER:PASSWORD exactly, so --auth
  // a:b expects 'Basic YTpi'.
  void answer(Connection& c, const std::map<std::string, std::string>& fields, const std::string& body) {
    std::string reply;
    bool close = false;
    auto authorization = fields.find("authorization");
    bool authorized = !options_.auth || (authorization != fields.end() &&
                                         authorization->second == "Basic " + base64(*options_.auth));
    if (options_.authDigestStale) {
      // Each challenge carries a fresh nonce from a counter that runs for the server's lifetime:
      // 1, 2, 3 and so on.
      reply = response(401, "Unauthorized", "Unauthorized", options_,
                       {"WWW-Authenticate: Digest realm=\"KZ Print Server\", nonce=\"" +
                        std::to_string(++staleNonces_) + "\", qop=\"auth\", stale=true"});
    } else if (options_.authAlways || !authorized) {
      reply = response(401, "Unauthorized", "Unauthorized", options_,
                       {"WWW-Authenticate: Basic realm=\"KZ Print Server\""});
    } else {
      switch (options_.mode) {
        case Mode::Reply:
          // A reply file that can't be read gives an empty body with the chosen status.
          reply = response(options_.status, reasonPhrase(options_.status),
                           readFile(options_.replyFile).value_or(""), options_);
          break;
        case Mode::Fault:
          reply = response(500, "Internal Server Error", soapFault("ServerBusy"), options_);
          break;
        case Mode::Garbage:
          reply =
              response(options_.status, reasonPhrase(options_.status), "this is not XML <<< & >>>", options_);
          break;
        case Mode::GarbageHttp:
          // This reply is sent raw, not through response(), so it has no status line, cookies or
          // overrides, and the connection closes after it.
          reply = "\x01\x02 definitely not HTTP\r\n\r\n";
          close = true;
          break;
        case Mode::Empty:
          reply = response(options_.status, reasonPhrase(options_.status), "", options_);
          break;
        case Mode::Size:
          // There is no Content-Length, so the body ends only when the connection closes. --status
          // and the head overrides don't apply here.
          reply = "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nConnection: close\r\n\r\n" +
                  std::string(options_.size, 'x');
          close = true;
          break;
        case Mode::Fixtures: {
          std::string operation = operationOf(body);
          std::string name = operation;
          // GetJobResourceList answers depend on the request's type text, so type Pdf reads
          // GetJobResourceList-Pdf.xml. A missing type leaves a trailing '-', which still passes
          // safeName.
          if (operation == "GetJobResourceList") name += "-" + elementText(body, "type");
          std::optional<std::string> file;
          // Names that fail safeName, including the empty name of a body without an operation, get
          // the fault just as a missing file does.
          if (safeName(name)) file = readFile(options_.fixtures + "/" + name + ".xml");
          reply = file ? response(options_.status, reasonPhrase(options_.status), *file, options_)
                       : response(500, "Internal Server Error", soapFault("no reply for " + name), options_);
          break;
        }
      }
    }
    // Logs only the reply's first line, which for GarbageHttp is its raw first line.
    log("answer on connection " + std::to_string(c.number) + ": " + reply.substr(0, reply.find("\r\n")) +
        "\n");
    // handleInput checks this flag and parses no further requests from a connection that will
    // close.
    c.closeAfterWrite = close;
    // With a delay, the reply waits in pending until run() releases it. Without one, it goes to
    // out and is sent now.
    if (options_.delay > 0) {
      c.pending = std::move(reply);
      c.answerAt = Clock::now() +
                   std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options_.delay));
    } else {
      c.out += reply;
      flush(c);
    }
  }

  // The file is opened, appended to and closed on each call, so every entry reaches the system
  // before the next request. A path that can't be opened is skipped without a message.
  void log(const std::string& text) {
    if (options_.logPath.empty()) return;
    std::ofstream out(options_.logPath, std::ios::binary | std::ios::app);
    out << text;
  }

  Options options_;
  // Counts the nonces handed out in stale digest challenges.
  long staleNonces_ = 0;
  int listener_ = -1;
  int port_ = 0;
  int accepted_ = 0;
  // Keyed by socket descriptor. A closed entry stays here with fd -1 until the end of the loop
  // turn.
  std::map<int, Connection> connections_;
};

// Exit status 2 marks command-line errors, apart from 3 when listening fails and 1 on a poll
// error.
int usageError(const std::string& message) {
  std::fprintf(stderr, "fake-print-server: %s\nTry 'fake-print-server --help' for more information.\n",
               message.c_str());
  return 2;
}

}  // namespace

// Options are read from left to right. value() consumes the next argument, and number() also
// requires that whole argument to be a nonnegative number. A later option of the same kind
// replaces an earlier one, except --cookie, which adds up.
int main(int argc, char** argv) {
  Options options;
  std::vector<std::string> args(argv + 1, argv + argc);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= args.size()) return std::nullopt;
      return args[++i];
    };
    auto number = [&](double* out) {
      auto v = value();
      if (!v) return false;
      char* end = nullptr;
      *out = std::strtod(v->c_str(), &end);
      // Trailing characters or a negative value are rejected, so '5s' and '-1' both fail.
      return end && *end == '\0' && *out >= 0;
    };
    double n = 0;
    if (arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (arg == "--port") {
      // Fractions are truncated, so --port 80.9 listens on 80.
      if (!number(&n) || n > 65535) return usageError("--port needs a port number");
      options.port = static_cast<int>(n);
    } else if (arg == "--ipv6") {
      options.ipv6 = true;
    } else if (arg == "--fixtures") {
      auto v = value();
      if (!v) return usageError("--fixtures needs a folder");
      options.fixtures = *v;
      options.mode = Mode::Fixtures;
    } else if (arg == "--reply") {
      auto v = value();
      if (!v) return usageError("--reply needs a file");
      options.replyFile = *v;
      options.mode = Mode::Reply;
    } else if (arg == "--fault") {
      options.mode = Mode::Fault;
    } else if (arg == "--garbage") {
      options.mode = Mode::Garbage;
    } else if (arg == "--garbage-http") {
      options.mode = Mode::GarbageHttp;
    } else if (arg == "--empty") {
      options.mode = Mode::Empty;
    } else if (arg == "--size") {
      if (!number(&n) || n > 1e9) return usageError("--size needs a byte count");
      options.size = static_cast<std::size_t>(n);
      options.mode = Mode::Size;
    } else if (arg == "--status") {
      if (!number(&n) || n < 200 || n > 599)
        return usageError("--status needs an HTTP status from 200 to 599");
      options.status = static_cast<int>(n);
    } else if (arg == "--delay") {
      if (!number(&options.delay)) return usageError("--delay needs seconds");
    } else if (arg == "--cookie") {
      auto v = value();
      if (!v) return usageError("--cookie needs a text");
      options.cookies.push_back(*v);
    } else if (arg == "--status-line") {
      auto v = value();
      if (!v) return usageError("--status-line needs a text");
      options.statusLine = *v;
    } else if (arg == "--first-line") {
      auto v = value();
      if (!v) return usageError("--first-line needs a text");
      options.firstLine = *v;
    } else if (arg == "--auth") {
      auto v = value();
      if (!v || v->find(':') == std::string::npos) return usageError("--auth needs USER:PASSWORD");
      options.auth = *v;
    } else if (arg == "--auth-always") {
      options.authAlways = true;
    } else if (arg == "--auth-digest-stale") {
      options.authDigestStale = true;
    } else if (arg == "--log") {
      auto v = value();
      if (!v) return usageError("--log needs a file");
      options.logPath = *v;
    } else if (arg == "--lifetime") {
      if (!number(&options.lifetime)) return usageError("--lifetime needs seconds");
    } else if (arg == "--watch-stdin") {
      options.watchStdin = true;
    } else {
      return usageError("unknown option " + arg);
    }
  }
  // Fixtures is the default mode, so a command line with no answer option ends up here.
  if (options.mode == Mode::Fixtures && options.fixtures.empty())
    return usageError("give --fixtures DIR or one of the fixed answers");
  // The handler only sets the flag, and the signal interrupts poll with EINTR. SIGPIPE is ignored
  // so that writing to a departed peer returns an error instead of ending the process.
  struct sigaction action {};
  action.sa_handler = onSignal;
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGINT, &action, nullptr);
  ::signal(SIGPIPE, SIG_IGN);
  return Server(std::move(options)).run();
}
