#pragma once
// A server on the loopback interface for the targets that reach their code
// through a real HTTP exchange: it is started once per process and answers
// every connection with the same bytes, changed between inputs. Each answer
// waits for the whole request (head and body), since a client that is still
// writing would take an early answer as a broken connection.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "FuzzSupport.h"

namespace fuzz {

class LoopbackServer {
 public:
  // Listens on an ephemeral port of 127.0.0.1; fails the run when it can't.
  static LoopbackServer& shared() {
    static LoopbackServer* const server = new LoopbackServer();
    return *server;
  }
  int port() const { return port_; }
  // Waits until every connection is answered and closed, so that nothing
  // of one input is still in the air when the next begins (or when the
  // leak check looks).
  void waitIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait_for(lock, std::chrono::seconds(5), [this] { return busy_ == 0; });
  }
  void setReply(std::string_view bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    reply_.assign(bytes);
  }

 private:
  LoopbackServer() {
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, 64) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      fail("no loopback server");
    port_ = ntohs(address.sin_port);
    std::thread([this, listener] { serve(listener); }).detach();
  }

  void serve(int listener) {
    for (;;) {
      const int client = ::accept(listener, nullptr, nullptr);
      if (client < 0) continue;
      // A client may open its next connection (after a challenge, say)
      // before it has finished with this one: each is served on its own.
      {
        std::lock_guard<std::mutex> lock(mutex_);
        ++busy_;
      }
      std::thread([this, client] {
        answer(client);
        std::lock_guard<std::mutex> lock(mutex_);
        --busy_;
        idle_.notify_all();
      }).detach();
    }
  }

  void answer(int client) {
    timeval limit{2, 0};
    ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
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
        // While it negotiates authentication libcurl may hold the body back
        // until it hears an answer: the reply does not wait long for it.
        timeval shortWait{0, 20000};
        ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &shortWait, sizeof shortWait);
      }
    }
    std::string reply;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      reply = reply_;
    }
    for (std::size_t sent = 0; sent < reply.size();) {
      const ssize_t n = ::send(client, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<std::size_t>(n);
    }
    ::shutdown(client, SHUT_WR);
    ::close(client);
  }

  std::mutex mutex_;
  std::condition_variable idle_;
  int busy_ = 0;  // connections being answered
  std::string reply_;
  int port_ = 0;
};

}  // namespace fuzz
