/*
 * Starts a host as a child process serving its panel on a port it picks itself, reads the session
 * address the host prints as its first line, and talks to it over HTTP with libcurl.
 * ServedPanelProcess splits that address into base, token and port. get and post then attach a
 * session cookie built from the port and token, and post also adds the token as a form field. The
 * destructor asks the host to close through /close, polls for its exit, and kills it if it stays.
 * The free functions pull tags, attributes and ids out of the returned HTML with regular
 * expressions.
 */
#pragma once
// A host serving its panel (kzprint-host --serve 0) as a child process, and
// an HTTP client for it (libcurl).

#include <curl/curl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

// Handed to posix_spawn so the host inherits the test's current environment, including anything a
// live ScopedVariable has set.
extern char** environ;

// The host's environment is the test's: a home of its own for the favorites.
class ScopedVariable {
 public:
  // Keeps the previous value before overwriting it, so the destructor can restore it; a variable
  // that was unset is unset again rather than left empty. name_ keeps the caller's pointer, so the
  // name must outlive the object.
  ScopedVariable(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedVariable() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

struct HttpAnswer {
  long status = 0;
  std::string body;
  std::string headers;
};

class ServedPanelProcess {
 public:
  explicit ServedPanelProcess(std::vector<std::string> extra = {}) {
    // Port 0 makes the host choose its own port, which is why the address has to be read back from
    // its output; extra arguments follow the fixed ones.
    std::vector<std::string> args = {KZ_PRINT_HOST, "--serve", "0", "--serve-idle", "120"};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    // argv points into the strings of args, so args must stay alive until posix_spawn has run.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int fds[2];
    if (::pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the pipe's write end, and the child's copy of the read
    // end is closed so only the parent reads.
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    // The first line is the session's address.
    char c;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') url_ += c;
    ::close(fds[0]);
    const std::size_t at = url_.find("/?token=");
    if (at != std::string::npos) {
      base_ = url_.substr(0, at);
      token_ = url_.substr(at + 8);
      port_ = base_.substr(base_.rfind(':') + 1);
    }
  }
  ~ServedPanelProcess() {
    // A failed pipe leaves pid_ at -1, so there is nothing to stop.
    if (pid_ <= 0) return;
    if (!exited_) {
      // Asks politely first, then polls up to 100 times 50 ms apart, about five seconds, before
      // SIGKILL; the blocking wait then reaps the child.
      post("/close", {});
      for (int i = 0; i < 100 && !waitExit(false); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      if (!exited_) {
        ::kill(pid_, SIGKILL);
        waitExit(true);
      }
    }
  }

  const std::string& url() const { return url_; }
  const std::string& base() const { return base_; }
  const std::string& token() const { return token_; }
  // For port 4321 and token abc this gives "kz_session_4321=abc".
  std::string cookie() const { return "kz_session_" + port_ + "=" + token_; }

  // Waits for the process to end; its exit code, or -1.
  bool waitExit(bool block) {
    int status = 0;
    if (exited_) return true;
    if (::waitpid(pid_, &status, block ? 0 : WNOHANG) != pid_) return false;
    exited_ = true;
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
  }
  int exitCode() const { return exitCode_; }

  // Each call creates and frees its own handle. status stays 0 when the transfer fails, for
  // example on a refused connection or the 60-second timeout.
  static HttpAnswer request(const std::string& url, const std::string& method,
                            const std::vector<std::string>& headers, const std::string& body = {}) {
    HttpAnswer answer;
    CURL* curl = curl_easy_init();
    curl_slist* list = nullptr;
    for (const auto& h : headers) list = curl_slist_append(list, h.c_str());
    // The unary plus turns the captureless lambda into a plain function pointer, the form
    // curl_easy_setopt's variadic C interface needs; headers and body share it with different
    // targets.
    auto sink = +[](char* data, size_t size, size_t n, void* out) {
      static_cast<std::string*>(out)->append(data, size * n);
      return size * n;
    };
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, sink);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer.body);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, sink);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &answer.headers);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 60L);
    if (method == "POST") {
      curl_easy_setopt(curl, CURLOPT_POST, 1L);
      curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
      // The explicit size avoids a strlen on the body; body is a reference that lives until
      // curl_easy_perform returns.
      curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    }
    if (curl_easy_perform(curl) == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
    curl_slist_free_all(list);
    curl_easy_cleanup(curl);
    return answer;
  }

  HttpAnswer get(const std::string& path, std::vector<std::string> headers = {}) const {
    headers.push_back("Cookie: " + cookie());
    return request(base_ + path, "GET", headers);
  }
  HttpAnswer post(const std::string& path, std::map<std::string, std::string> fields,
                  std::vector<std::string> headers = {}) const {
    headers.push_back("Cookie: " + cookie());
    // emplace leaves an existing "token" field untouched, so a caller that supplies its own token
    // keeps it.
    fields.emplace("token", token_);
    return request(base_ + path, "POST", headers, encode(fields));
  }
  HttpAnswer act(const std::string& target, const std::string& op, const std::string& arg = {}) const {
    return post("/action", {{"target", target}, {"op", op}, {"arg", arg}});
  }

  // Fields come out in std::map key order, each percent-escaped, for example {op: x, target: a b}
  // gives "op=x&target=a%20b".
  static std::string encode(const std::map<std::string, std::string>& fields) {
    std::string body;
    for (const auto& [key, value] : fields) {
      char* k = curl_easy_escape(nullptr, key.c_str(), static_cast<int>(key.size()));
      char* v = curl_easy_escape(nullptr, value.c_str(), static_cast<int>(value.size()));
      body += (body.empty() ? "" : "&") + std::string(k) + "=" + v;
      curl_free(k);
      curl_free(v);
    }
    return body;
  }

 private:
  pid_t pid_ = -1;
  bool exited_ = false;
  int exitCode_ = -1;
  std::string url_, base_, token_, port_;
};

// Reading the rendered page.
inline std::string elementTag(const std::string& html, const std::string& id) {
  // Dots in the id are escaped so they match only literally; the result is the whole opening tag
  // of the first element with that id, or empty.
  std::smatch m;
  if (std::regex_search(
          html, m,
          std::regex("<[^>]*\\bid=\"" + std::regex_replace(id, std::regex("\\."), "\\.") + "\"[^>]*>")))
    return m.str(0);
  return {};
}

inline std::string attribute(const std::string& tag, const std::string& name) {
  std::smatch m;
  // Returns the quoted value of the first name="..." in the tag; a missing attribute and an empty
  // value both give an empty string.
  if (std::regex_search(tag, m, std::regex("\\b" + name + "=\"([^\"]*)\""))) return m.str(1);
  return {};
}

// The id of the first element with the attribute's value.
inline std::string idWith(const std::string& html, const std::string& name, const std::string& value) {
  std::smatch m;
  // The id must come before the attribute inside one tag, since [^>]* cannot cross a closing
  // bracket.
  if (std::regex_search(html, m,
                        std::regex("<[^>]*\\bid=\"([^\"]+)\"[^>]*\\b" + name + "=\"" + value + "\"")))
    return m.str(1);
  return {};
}

// The first control inside the option control of `key` with the tag's start.
inline std::string partOf(const std::string& html, const std::string& key, const std::string& element) {
  // First finds the control's id through data-key, then the first element tag whose id extends it
  // by a dot and digits, so control "opt.3" matches "opt.3.0" or "opt.3.1.2".
  const std::string control = idWith(html, "data-key", key);
  std::smatch m;
  if (control.empty() ||
      !std::regex_search(html, m,
                         std::regex("<" + element + "[^>]*\\bid=\"(" +
                                    std::regex_replace(control, std::regex("\\."), "\\.") + "\\.[0-9.]+)\"")))
    return {};
  return m.str(1);
}
