// One SOAP round trip to a print server on loopback, through the client,
// against the least any client must do for it: a libcurl POST of the same
// envelope on a kept-alive connection and a parse of the reply. Both run in
// the same iterations, one after the other, so that a busy machine slows
// both alike; "ratio" is the client's time over the raw time.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <fcntl.h>
#include <libxml/parser.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "Common/WebService/PrintService/PrintServiceRequests.h"
#include "Common/WebService/PrintService/WebServiceClient.h"

extern char** environ;

namespace {

// The fake print server as a child process, answering from the product's
// sample replies; it ends with the object or when this process dies.
class FakeServer {
 public:
  FakeServer() {
#ifdef KZ_FAKE_PRINT_SERVER
    std::vector<std::string> args{KZ_FAKE_PRINT_SERVER, "--watch-stdin",
                                  "--lifetime",         "3600",
                                  "--fixtures",         KZ_SOURCE_DIR "/product/print-server"};
    if (::access(args[0].c_str(), X_OK) != 0) {
      problem_ = "no fake print server at " + args[0];
      return;
    }
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0) return;
    if (pipe2(out, O_CLOEXEC) != 0) {
      ::close(in[0]);
      ::close(in[1]);
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    stdin_ = in[1];
    std::string line;
    for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
         pid_ > 0 && line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < until;) {
      pollfd p{out[0], POLLIN, 0};
      if (::poll(&p, 1, 200) <= 0) continue;
      char buffer[64];
      ssize_t n = ::read(out[0], buffer, sizeof buffer);
      if (n <= 0) break;
      line.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    if (line.starts_with("port ")) port_ = std::stoi(line.substr(5));
    if (!port_) problem_ = "the fake print server did not start";
#else
    problem_ = "this build has no fake print server";
#endif
  }
  ~FakeServer() {
    if (stdin_ >= 0) ::close(stdin_);
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  FakeServer(const FakeServer&) = delete;
  FakeServer& operator=(const FakeServer&) = delete;

  int port() const { return port_; }
  const std::string& problem() const { return problem_; }

 private:
  pid_t pid_ = -1;
  int stdin_ = -1;
  int port_ = 0;
  std::string problem_;
};

struct CurlEasyFree {
  void operator()(CURL* h) const { curl_easy_cleanup(h); }
};
struct CurlListFree {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

size_t collect(char* data, size_t size, size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

// The raw side: one easy handle kept for every request, so that its
// connection stays open between them, as a hand-written client would do.
class RawSoapPost {
 public:
  RawSoapPost(const std::string& url, const std::string& envelope) : envelope_(envelope) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    easy_.reset(curl_easy_init());
    curl_slist* list = nullptr;
    for (const char* field : {"User-Agent: wsdl2objc", "SOAPAction:", "Content-Type: text/xml; charset=utf-8",
                              "Expect:", "Accept:"})
      list = curl_slist_append(list, field);
    headers_.reset(list);
    CURL* easy = easy_.get();
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers_.get());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, envelope_.data());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(envelope_.size()));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &reply_);
  }

  // The number of the root's children, so that the parse cannot be left out.
  int roundTrip() {
    reply_.clear();
    if (curl_easy_perform(easy_.get()) != CURLE_OK) return -1;
    xmlDoc* doc = xmlReadMemory(reply_.data(), static_cast<int>(reply_.size()), nullptr, nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc) return -1;
    int children = static_cast<int>(xmlChildElementCount(xmlDocGetRootElement(doc)));
    xmlFreeDoc(doc);
    return children;
  }

 private:
  std::string envelope_;
  std::string reply_;
  std::unique_ptr<CURL, CurlEasyFree> easy_;
  std::unique_ptr<curl_slist, CurlListFree> headers_;
};

void BM_SoapRoundTripAgainstRawPost(benchmark::State& state) {
  FakeServer server;
  if (!server.port()) {
    state.SkipWithError(("skipped: " + server.problem()).c_str());
    return;
  }
  RawSoapPost raw("http://127.0.0.1:" + std::to_string(server.port()) + "/",
                  PrintService_getStackerInfoList().soapEnvelope());
  WebServiceClient client;
  client.setPort(server.port());
  const std::string host = "127.0.0.1";
  // Both sides open their connection before the clock starts.
  if (raw.roundTrip() <= 0 || !client.getStackerInfoList(host) || client.lastFailure()) {
    state.SkipWithError("skipped: the fake print server does not answer the stacker list");
    return;
  }
  using Clock = std::chrono::steady_clock;
  Clock::duration rawTime{}, clientTime{};
  for (auto _ : state) {
    auto start = Clock::now();
    benchmark::DoNotOptimize(raw.roundTrip());
    auto middle = Clock::now();
    benchmark::DoNotOptimize(client.getStackerInfoList(host));
    auto end = Clock::now();
    rawTime += middle - start;
    clientTime += end - middle;
    state.SetIterationTime(std::chrono::duration<double>(end - middle).count());
  }
  const double iterations = static_cast<double>(state.iterations());
  const double rawMicroseconds = std::chrono::duration<double, std::micro>(rawTime).count() / iterations;
  const double clientMicroseconds =
      std::chrono::duration<double, std::micro>(clientTime).count() / iterations;
  state.counters["raw_us"] = rawMicroseconds;
  state.counters["client_us"] = clientMicroseconds;
  state.counters["ratio"] = clientMicroseconds / rawMicroseconds;
}
// The reported time is the client's; the raw side is in the counters.
BENCHMARK(BM_SoapRoundTripAgainstRawPost)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
