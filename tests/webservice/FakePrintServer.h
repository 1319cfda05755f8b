#pragma once
// The fake print server as a child process of a test: started with the
// given switches, asked for its port, and always stopped with the object. It
// watches its standard input, so it also ends when the test process dies.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/TempFolder.h"

extern char** environ;

class FakePrintServer {
 public:
  explicit FakePrintServer(std::vector<std::string> switches) {
    logPath_ = folder_ / "requests.log";
    std::vector<std::string> args{
        KZ_FAKE_PRINT_SERVER, "--watch-stdin", "--lifetime", "120", "--log", logPath_};
    args.insert(args.end(), switches.begin(), switches.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    stdin_ = in[1];
    if (spawned != 0) {
      pid_ = -1;
      ::close(out[0]);
      return;
    }
    // "port N" comes once the server listens; without it the server has
    // ended (the pipe closes) or never got going.
    std::string line;
    for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
         line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < until;) {
      pollfd p{out[0], POLLIN, 0};
      if (::poll(&p, 1, 200) <= 0) continue;
      char buffer[64];
      ssize_t n = ::read(out[0], buffer, sizeof buffer);
      if (n <= 0) break;
      line.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    if (line.starts_with("port ")) port_ = std::stoi(line.substr(5));
  }

  ~FakePrintServer() { stop(); }
  FakePrintServer(const FakePrintServer&) = delete;
  FakePrintServer& operator=(const FakePrintServer&) = delete;

  bool running() const { return port_ > 0; }
  int port() const { return port_; }

  void stop() {
    if (stdin_ >= 0) ::close(stdin_);
    stdin_ = -1;
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    for (int i = 0; i < 100; ++i) {
      if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = -1;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

  // Everything the server logged: each request's head and body followed by
  // "=====", and a line "answer on connection N: <status line>" per answer.
  std::string log() const {
    std::ifstream in(logPath_, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The requests, each head and body.
  std::vector<std::string> requests() const {
    std::vector<std::string> requests;
    std::string text = log();
    for (std::size_t at = 0;;) {
      std::size_t end = text.find("\n=====\n", at);
      if (end == std::string::npos) break;
      std::string request = text.substr(at, end - at);
      if (request.starts_with("answer ")) request.erase(0, request.find('\n') + 1);
      requests.push_back(request);
      at = end + 7;
    }
    return requests;
  }

  // The connection each answer went out on, in the order of the answers.
  std::vector<int> answerConnections() const {
    std::vector<int> numbers;
    std::istringstream lines(log());
    for (std::string line; std::getline(lines, line);)
      if (line.starts_with("answer on connection ")) numbers.push_back(std::stoi(line.substr(21)));
    return numbers;
  }

  // Writes text to a file of the test's folder, for --reply.
  std::string fileWith(const std::string& name, const std::string& text) {
    std::string path = folder_ / name;
    writeFile(path, text);
    return path;
  }

 private:
  TempFolder folder_;
  std::string logPath_;
  pid_t pid_ = -1;
  int stdin_ = -1;
  int port_ = 0;
};

// A server that answers every request with the given reply text.
class ReplyServer {
 public:
  explicit ReplyServer(const std::string& reply, std::vector<std::string> more = {})
      : server_(arguments(reply, std::move(more))) {}
  FakePrintServer& operator*() { return server_; }
  FakePrintServer* operator->() { return &server_; }

 private:
  static std::vector<std::string> arguments(const std::string& reply, std::vector<std::string> more) {
    static TempFolder replies;
    static int count = 0;
    std::string path = replies / ("reply" + std::to_string(++count) + ".xml");
    writeFile(path, reply);
    more.insert(more.begin(), {"--reply", path});
    return more;
  }
  FakePrintServer server_;
};

// A SOAP 1.1 reply whose Body holds the given elements.
inline std::string soapReply(const std::string& bodyContent) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
         "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
         "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">"
         "<soap:Body>" +
         bodyContent + "</soap:Body></soap:Envelope>";
}

// Fixture building blocks for property containers in replies ("q1" is the
// service's namespace).
inline std::string keyValue(const std::string& key, const std::string& value,
                            const std::string& type = "xsd:string") {
  return "<item xsi:type=\"q1:PropKeyValue\" key=\"" + key + "\"><val xsi:type=\"" + type + "\">" + value +
         "</val></item>";
}
inline std::string propDict(const std::string& items) {
  return "<item xsi:type=\"q1:PropDict\" d=\"0\">" + items + "</item>";
}
inline std::string response(const std::string& element, const std::string& content) {
  return "<" + element + " xmlns=\"tavrin:rvsl\" xmlns:q1=\"tavrin:rvsl\">" + content + "</" + element + ">";
}
