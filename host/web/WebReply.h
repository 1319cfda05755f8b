#pragma once
// What the server answers one HTTP request with.

#include <string>

namespace kzhost::web {

struct WebReply {
  int status = 200;
  std::string contentType = "text/html; charset=utf-8";
  std::string body;
  static WebReply text(int status, std::string body) {
    return WebReply{status, "text/plain; charset=utf-8", std::move(body)};
  }
};

}  // namespace kzhost::web
