#pragma once
// The served panel: an HTTP server on threads of its library and the
// panel on the main thread, which owns every toolkit object. The HTTP
// threads only check a request (token, origin, method) and hand it to the
// main thread through MainThreadQueue; the main thread runs its run loop,
// nested in modal sessions and alerts as a real toolkit does, and answers.
//
// One panel per session: it loads on the first page request (in the
// browser's languages) and the session ends when the page closes or after
// an idle time, without saving anything the user did not save.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/web/MainThreadQueue.h"
#include "host/web/ServeCommand.h"
#include "host/web/SessionToken.h"
#include "host/web/ViewRenderer.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace kzhost::web {

class ActionDispatcher;
class InteractionBridge;

class PanelServer {
 public:
  PanelServer(ServeOptions options, ServedPanel& panel, ViewRenderer::KeyOf keyOf);
  ~PanelServer();
  PanelServer(const PanelServer&) = delete;
  PanelServer& operator=(const PanelServer&) = delete;

  // Binds, prints the session's URL on standard output, serves until the
  // session ends; answers the exit code.
  int run();

  // The languages an Accept-Language header asks for, most wanted first.
  static std::vector<std::string> acceptedLanguages(const std::string& header);

 private:
  // HTTP thread.
  bool admits(const httplib::Request& request, httplib::Response& response) const;
  bool carriesToken(const httplib::Request& request, httplib::Response& response) const;
  std::string cookieToken(const httplib::Request& request) const;
  void answer(httplib::Response& response, const WebReply& reply) const;
  // Main thread.
  WebReply ensureOpen(const std::string& acceptLanguage);
  WebReply render();
  // Forgets what the last request showed (its message, settings and job).
  void clearShown();
  // A request of the page's own buttons waits while a dialog or an alert
  // does: answered 409 with `why`, true.
  bool refusedBehindDialog(const std::shared_ptr<MainThreadQueue::Pending>& pending, const char* why);
  void wait(const std::shared_ptr<MainThreadQueue::Pending>& pending, int status);
  // Runs an action that may open a dialog: the request is answered as soon
  // as the page has something new to show (the dialog, an alert or the end),
  // with the action's status and message when it failed.
  struct Outcome {
    int status = 200;
    std::string message;
  };
  void performAnswered(const std::shared_ptr<MainThreadQueue::Pending>& pending,
                       const std::function<Outcome()>& action);
  void scheduleFlush();
  void flush();
  void end(int exitCode, const std::string& why);

  ServeOptions options_;
  ServedPanel& panel_;
  ViewRenderer::KeyOf keyOf_;
  SessionToken token_;
  std::string cookieName_;
  std::string page_, script_, style_;
  std::unique_ptr<httplib::Server> server_;
  MainThreadQueue queue_;
  std::atomic<long long> lastActivity_{0};

  bool opened_ = false;
  bool ended_ = false;
  int exitCode_ = 0;
  std::string openFailure_;
  std::unique_ptr<ViewIds> ids_;
  std::unique_ptr<ViewRenderer> renderer_;
  std::unique_ptr<InteractionBridge> interactions_;
  std::unique_ptr<ActionDispatcher> dispatcher_;
  RenderState state_;
  std::vector<std::pair<std::shared_ptr<MainThreadQueue::Pending>, int>> waiting_;
  bool flushScheduled_ = false;
};

}  // namespace kzhost::web
