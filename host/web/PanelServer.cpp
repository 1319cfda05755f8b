/*
 * Serves the panel to a browser. The constructor loads the page's three assets and a fresh session
 * token. run binds the port, installs an admission filter and the routes, prints the address with
 * the token, and turns the main run loop until end is called. HTTP threads only check requests;
 * all work on the panel is a job on MainThreadQueue. Jobs that change the panel register their
 * Pending in waiting_ with a status, and flush renders the view once and answers them all, but
 * only when the InteractionBridge reports that nothing is half-way.
 */
#include "host/web/PanelServer.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <thread>

#include "host/web/ActionDispatcher.h"
#include "host/web/InteractionBridge.h"
#include "platform/LanguagePreferences.h"
#include "platform/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/PopUpButton.h"
#include "platform/ui/Window.h"

namespace kzhost::web {

namespace {

// A steady clock, so changes to the wall clock do not move the idle limit.
long long nowMillis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::string readAsset(const std::string& folder, const char* name) {
  std::ifstream in(folder + "/" + name, std::ios::binary);
  // A missing asset throws from the constructor, so no server starts without its page.
  if (!in) throw std::runtime_error("kzprint-host: the page's file " + folder + "/" + name + " is missing");
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Only literal loopback addresses count; any other name, "localhost" included, gets the warning in
// run.
bool isLoopback(const std::string& address) { return address == "::1" || address.rfind("127.", 0) == 0; }

// How long the HTTP thread waits for the main thread. Long, since a job
// may wait behind an action that talks to the print server.
constexpr double kAnswerSeconds = 120;
constexpr std::size_t kConnectionThreads = 6;

}  // namespace

PanelServer::PanelServer(ServeOptions options, ServedPanel& panel, ViewRenderer::KeyOf keyOf)
    : options_(std::move(options)),
      panel_(panel),
      keyOf_(std::move(keyOf)),
      token_(SessionToken::generate()),
      server_(std::make_unique<httplib::Server>()) {
  page_ = readAsset(options_.assetsFolder, "panel.html");
  script_ = readAsset(options_.assetsFolder, "panel.js");
  style_ = readAsset(options_.assetsFolder, "panel.css");
}

PanelServer::~PanelServer() = default;

std::vector<std::string> PanelServer::acceptedLanguages(const std::string& header) {
  std::vector<std::pair<double, std::string>> weighted;
  std::size_t start = 0;
  // Each comma-separated item may carry ;q=weight. Example: "de;q=0.5, en" gives (0.5, de) and (1,
  // en), and if canonicalLanguage keeps both names, the stable sort orders en before de; equal
  // weights keep their header order.
  while (start < header.size()) {
    std::size_t end = header.find(',', start);
    if (end == std::string::npos) end = header.size();
    std::string item = header.substr(start, end - start);
    start = end + 1;
    double q = 1;
    if (const std::size_t semi = item.find(';'); semi != std::string::npos) {
      const std::size_t at = item.find("q=", semi);
      // atof reads a malformed weight as 0, which drops the item just as q=0 does.
      if (at != std::string::npos) q = std::atof(item.c_str() + at + 2);
      item.erase(semi);
    }
    item.erase(std::remove(item.begin(), item.end(), ' '), item.end());
    if (item.empty() || item == "*" || q <= 0) continue;
    std::replace(item.begin(), item.end(), '-', '_');
    const std::string language = platform::LanguagePreferences::canonicalLanguage(item);
    if (!language.empty()) weighted.emplace_back(q, language);
  }
  std::stable_sort(weighted.begin(), weighted.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<std::string> languages;
  // Tags that canonicalize alike keep only the place of the heaviest one.
  for (const auto& [q, language] : weighted)
    if (std::find(languages.begin(), languages.end(), language) == languages.end())
      languages.push_back(language);
  return languages;
}

std::string PanelServer::cookieToken(const httplib::Request& request) const {
  const std::string cookies = request.get_header_value("Cookie");
  std::size_t at = 0;
  while (at < cookies.size()) {
    std::size_t end = cookies.find(';', at);
    if (end == std::string::npos) end = cookies.size();
    std::string item = cookies.substr(at, end - at);
    at = end + 1;
    item.erase(0, item.find_first_not_of(' '));
    // The cookie name carries the port, so hosts on different ports of one machine, which share
    // cookies, each find their own. The first matching cookie wins, and finding none gives an
    // empty token.
    if (item.rfind(cookieName_ + "=", 0) == 0) return item.substr(cookieName_.size() + 1);
  }
  return {};
}

bool PanelServer::admits(const httplib::Request& request, httplib::Response& response) const {
  auto refuse = [&](int status, const char* why) {
    response.status = status;
    response.set_content(why, "text/plain; charset=utf-8");
    return false;
  };
  // A page of another site that rebinds its name to this address still
  // names itself in Host.
  const std::string host = request.get_header_value("Host");
  const std::string port = ":" + std::to_string(options_.port);
  const bool ipv6 = options_.address.find(':') != std::string::npos;
  // The two loopback names, the IPv6 loopback and the configured address (bracketed when it holds
  // a colon), each with the bound port that run stored.
  const std::vector<std::string> hosts = {"127.0.0.1" + port, "localhost" + port, "[::1]" + port,
                                          (ipv6 ? "[" + options_.address + "]" : options_.address) + port};
  if (std::find(hosts.begin(), hosts.end(), host) == hosts.end()) return refuse(403, "Unknown host.\n");

  const std::string site = request.get_header_value("Sec-Fetch-Site");
  const bool post = request.method == "POST";
  // A request without the header goes on to the origin and token checks; "none", a typed address
  // or bookmark, is allowed only for GET.
  if (!site.empty() && site != "same-origin" && !(site == "none" && !post))
    return refuse(403, "Requests from other sites are refused.\n");
  const std::string origin = request.get_header_value("Origin");
  // A POST that carries an Origin must name exactly this host over http.
  if (post && !origin.empty() && origin != "http://" + host)
    return refuse(403, "Requests from other origins are refused.\n");
  if (request.method != "GET" && !post) return refuse(405, "Only GET and POST.\n");

  const std::string cookie = cookieToken(request);
  // A POST must carry the token itself too (carriesToken, once its body is read).
  if (token_.matches(cookie)) return true;
  if (post) return refuse(403, "The session token is missing.\n");
  if (request.path == "/" && token_.matches(request.get_param_value("token"))) return true;
  return refuse(403, "The session token is missing.\n");
}

bool PanelServer::carriesToken(const httplib::Request& request, httplib::Response& response) const {
  // The cookie alone would ride along with a forged form; the token in the
  // body or a header shows the request comes from the page itself.
  std::string carried = request.get_header_value("X-KZ-Token");
  if (carried.empty()) carried = request.get_param_value("token");
  if (token_.matches(carried)) return true;
  response.status = 403;
  response.set_content("The session token is missing.\n", "text/plain; charset=utf-8");
  return false;
}

void PanelServer::answer(httplib::Response& response, const WebReply& reply) const {
  response.status = reply.status;
  response.set_content(reply.body, reply.contentType.c_str());
}

int PanelServer::run() {
  httplib::Server& server = *server_;
  // A browser opens several connections at once and keeps each alive: a
  // thread of the library's own for each, or one would wait out another's
  // keep-alive. The main thread still does the work one request at a time.
  server.new_task_queue = [] { return new httplib::ThreadPool(kConnectionThreads); };
  server.set_keep_alive_max_count(100);
  // Request bodies are capped at 1 MiB (1 << 20 bytes).
  server.set_payload_max_length(1 << 20);
  server.set_default_headers(
      {{"Cache-Control", "no-store"},
       {"X-Content-Type-Options", "nosniff"},
       {"X-Frame-Options", "DENY"},
       {"Referrer-Policy", "no-referrer"},
       {"Content-Security-Policy",
        "default-src 'self'; frame-ancestors 'none'; form-action 'self'; base-uri 'none'"}});
  // Port 0 asks the library for any free port; a failed bind of a given port becomes -1, and
  // either failure exits with 2.
  const int port = options_.port ? (server.bind_to_port(options_.address, options_.port) ? options_.port : -1)
                                 : server.bind_to_any_port(options_.address);
  if (port <= 0) {
    std::fprintf(stderr, "kzprint-host: cannot listen on %s port %d\n", options_.address.c_str(),
                 options_.port);
    return 2;
  }
  // The real port is stored so that the Host check and the cookie name use it.
  options_.port = port;
  cookieName_ = "kz_session_" + std::to_string(port);
  lastActivity_ = nowMillis();

  server.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
    // Refused requests end here with refuse's status; only admitted ones count as activity for the
    // idle timer.
    if (!admits(request, response)) return httplib::Server::HandlerResponse::Handled;
    lastActivity_ = nowMillis();
    return httplib::Server::HandlerResponse::Unhandled;
  });
  server.Get("/", [this](const httplib::Request& request, httplib::Response& response) {
    // A first visit with ?token= only trades it for the cookie and reloads "/"; the page itself is
    // served on the next request, which is admitted by the cookie.
    if (request.has_param("token")) {
      // The token leaves the address bar for a cookie only this origin's
      // own requests carry.
      response.status = 303;
      response.set_header("Location", "/");
      response.set_header("Set-Cookie",
                          cookieName_ + "=" + token_.text() + "; Path=/; HttpOnly; SameSite=Strict");
      return;
    }
    const std::string language = request.get_header_value("Accept-Language");
    // The panel opens on the main thread, and a failed open's 500 goes to the browser instead of
    // the page.
    WebReply opened = queue_.call(
        [this, language](const auto& pending) { pending->answer(ensureOpen(language)); }, kAnswerSeconds);
    if (opened.status != 200) return answer(response, opened);
    std::string page = page_;
    // The placeholders are 9, 8 and 9 characters long, and every occurrence is replaced: by the
    // token, by the first accepted language or "en", and by nothing or " hidden".
    for (std::size_t at; (at = page.find("{{TOKEN}}")) != std::string::npos;)
      page.replace(at, 9, token_.text());
    const std::vector<std::string> languages = acceptedLanguages(language);
    const std::string lang = languages.empty() ? "en" : languages.front();
    for (std::size_t at; (at = page.find("{{LANG}}")) != std::string::npos;) page.replace(at, 8, lang);
    // The Print button is there only when the command line named what to print.
    for (std::size_t at; (at = page.find("{{PRINT}}")) != std::string::npos;)
      page.replace(at, 9, panel_.prints() ? "" : " hidden");
    response.set_content(page, "text/html; charset=utf-8");
  });
  server.Get("/assets/panel.js", [this](const httplib::Request&, httplib::Response& response) {
    response.set_content(script_, "text/javascript; charset=utf-8");
  });
  server.Get("/assets/panel.css", [this](const httplib::Request&, httplib::Response& response) {
    response.set_content(style_, "text/css; charset=utf-8");
  });
  // The view is answered at once with a fresh render, not through waiting_, since it changes
  // nothing.
  server.Get("/view", [this](const httplib::Request& request, httplib::Response& response) {
    const std::string language = request.get_header_value("Accept-Language");
    answer(response, queue_.call(
                         [this, language](const auto& pending) {
                           WebReply opened = ensureOpen(language);
                           pending->answer(opened.status == 200 ? render() : opened);
                         },
                         kAnswerSeconds));
  });
  server.Post("/action", [this](const httplib::Request& request, httplib::Response& response) {
    if (!carriesToken(request, response)) return;
    WebAction action{request.get_param_value("target"), request.get_param_value("op"),
                     request.get_param_value("arg")};
    answer(response, queue_.call(
                         [this, action](const auto& pending) {
                           // Actions need a panel that is already open; unlike the page and view
                           // requests, they never open it.
                           if (!opened_)
                             return pending->answer(WebReply::text(409, "The panel is not open.\n"));
                           // The old message, saved path and job id are cleared, so the reply
                           // shows only this step's results.
                           clearShown();
                           // Waiting from the start: an alert or a modal dialog the
                           // action opens is shown to the page before the action returns.
                           performAnswered(pending, [&] {
                             const ActionOutcome outcome = dispatcher_->perform(action);
                             return Outcome{outcome.status, outcome.message};
                           });
                         },
                         kAnswerSeconds));
  });
  server.Post("/save", [this](const httplib::Request& request, httplib::Response& response) {
    if (!carriesToken(request, response)) return;
    answer(response, queue_.call(
                         [this](const auto& pending) {
                           if (!opened_)
                             return pending->answer(WebReply::text(409, "The panel is not open.\n"));
                           clearShown();
                           // Saving is refused while an alert waits or any modal window runs; the
                           // refusal comes back as a render with 409.
                           if (refusedBehindDialog(pending, "Close the dialog before saving.")) return;
                           std::string saved;
                           const HostResult result = panel_.save(saved);
                           // The message is shown only on failure, while the path that save
                           // reports is shown either way.
                           if (result.exitCode) state_.message = result.message;
                           state_.saved = saved;
                           wait(pending, result.exitCode ? 409 : 200);
                         },
                         kAnswerSeconds));
  });
  // The print dialog hides the panel's favorites row; the page offers its
  // dialogs as the dialog's own presets would.
  server.Post("/favorites", [this](const httplib::Request& request, httplib::Response& response) {
    if (!carriesToken(request, response)) return;
    const std::string dialog = request.get_param_value("dialog");
    // Checked on the HTTP thread, so a bad request never reaches the main thread.
    if (dialog != "save" && dialog != "manage") {
      response.status = 400;
      response.set_content("The dialog is save or manage.\n", "text/plain; charset=utf-8");
      return;
    }
    answer(response, queue_.call(
                         [this, manager = dialog == "manage"](const auto& pending) {
                           if (!opened_)
                             return pending->answer(WebReply::text(409, "The panel is not open.\n"));
                           clearShown();
                           if (refusedBehindDialog(pending, "Close the dialog first.")) return;
                           // Answered as soon as the dialog shows, like a click that opens one.
                           performAnswered(pending, [&] {
                             const HostResult result = panel_.showFavorites(manager);
                             return Outcome{result.exitCode ? 409 : 200, result.message};
                           });
                         },
                         kAnswerSeconds));
  });
  // The page's favorite chooser stands for the hidden pop-up: choosing an
  // item there is choosing it in the pop-up.
  server.Post("/favorite", [this](const httplib::Request& request, httplib::Response& response) {
    if (!carriesToken(request, response)) return;
    const std::string text = request.get_param_value("index");
    // At most six digits with no sign, so stoi cannot throw and the index is a non-negative int.
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos) {
      response.status = 400;
      response.set_content("The favorite is chosen by its index.\n", "text/plain; charset=utf-8");
      return;
    }
    answer(response,
           queue_.call(
               [this, index = std::stoi(text)](const auto& pending) {
                 if (!opened_) return pending->answer(WebReply::text(409, "The panel is not open.\n"));
                 clearShown();
                 if (refusedBehindDialog(pending, "Close the dialog first.")) return;
                 std::string label;
                 const platform::ui::PopUpButton* popUp = panel_.favoritePopUp(label);
                 if (!popUp) {
                   state_.message = "The panel shows no favorites.";
                   return wait(pending, 409);
                 }
                 // The index must name an item of the pop-up as it is now, and not a separator;
                 // otherwise a render with 400 explains why.
                 if (index >= popUp->numberOfItems() || popUp->itemAtIndex(index)->isSeparatorItem()) {
                   state_.message = "The favorites offer no such item.";
                   return wait(pending, 400);
                 }
                 performAnswered(pending, [&] {
                   const HostResult result = panel_.chooseFavorite(index);
                   return Outcome{result.exitCode ? 409 : 200, result.message};
                 });
               },
               kAnswerSeconds));
  });
  server.Post("/print", [this](const httplib::Request& request, httplib::Response& response) {
    if (!carriesToken(request, response)) return;
    answer(response, queue_.call(
                         [this](const auto& pending) {
                           if (!opened_)
                             return pending->answer(WebReply::text(409, "The panel is not open.\n"));
                           // The files and the queue are the command line's; without them
                           // the page offers no Print button.
                           if (!panel_.prints())
                             return pending->answer(WebReply::text(
                                 404, "The host was started without --printer and --print.\n"));
                           clearShown();
                           if (refusedBehindDialog(pending, "Close the dialog before printing.")) return;
                           std::string saved, job;
                           // saved and job receive what print reports and are shown in the next
                           // render, even on failure.
                           const HostResult result = panel_.print(saved, job);
                           if (result.exitCode) state_.message = result.message;
                           state_.saved = saved;
                           state_.job = job;
                           // A print server that did not take the job is not the page's fault.
                           wait(pending, result.exitCode == 4 ? 502 : result.exitCode ? 409 : 200);
                         },
                         kAnswerSeconds));
  });
  server.Post("/close", [this](const httplib::Request& request, httplib::Response& response) {
    if (!carriesToken(request, response)) return;
    answer(response, queue_.call(
                         [this](const auto& pending) {
                           // The reply goes out before end, so the page gets 200 rather than the
                           // 503 that close gives every request still waiting.
                           pending->answer(WebReply::text(200, "The session has ended.\n"));
                           end(0, "kzprint-host: the page was closed; nothing more is saved");
                         },
                         kAnswerSeconds));
  });

  std::string shown =
      options_.address.find(':') != std::string::npos ? "[" + options_.address + "]" : options_.address;
  if (!isLoopback(options_.address))
    std::fprintf(stderr,
                 "kzprint-host: warning: serving on %s, which is not the loopback interface: anyone who can "
                 "reach it and learns the address below can use the panel\n",
                 options_.address.c_str());
  // The token travels only in this printed address; fflush hands it to a reader of stdout at once.
  std::printf("http://%s:%d/?token=%s\n", shown.c_str(), port, token_.text().c_str());
  std::fflush(stdout);

  platform::RunLoop& loop = platform::RunLoop::current();
  queue_.attach(loop);
  // Checked every second in common modes, so an idle session also ends while a modal dialog or an
  // alert pumps the loop.
  auto idle = loop.scheduleTimer(
      1.0, true,
      [this](platform::RunLoop::Timer&) {
        if (nowMillis() - lastActivity_ > static_cast<long long>(options_.idleSeconds * 1000))
          end(0, "kzprint-host: the session was idle too long; nothing more is saved");
      },
      {platform::RunLoop::kCommonModes});
  std::thread listener([&server] { server.listen_after_bind(); });
  // Returns once end sets ended_. Then the timer stops, close answers blocked requests with 503,
  // the server stops, and its thread is joined.
  loop.runUntil([this] { return ended_; });
  idle->invalidate();
  queue_.close();
  server.stop();
  listener.join();
  // The dispatcher holds a reference to the bridge, so it goes first; destroying the bridge puts
  // back the previous interaction hook.
  dispatcher_.reset();
  interactions_.reset();
  return exitCode_;
}

WebReply PanelServer::ensureOpen(const std::string& acceptLanguage) {
  if (opened_) return {};
  // Opening is tried once: a failure is remembered, ends the session with its exit code, and
  // answers every later request with the same 500.
  if (!openFailure_.empty()) return WebReply::text(500, openFailure_ + "\n");
  // The plug-in reads its strings in the user's languages when it loads.
  const std::vector<std::string> languages = acceptedLanguages(acceptLanguage);
  if (!languages.empty()) platform::LanguagePreferences::setPreferredLanguages(languages);
  const HostResult result = panel_.open();
  if (result.exitCode) {
    openFailure_ = result.message;
    end(result.exitCode, result.message);
    return WebReply::text(500, openFailure_ + "\n");
  }
  // The print dialog is on screen from here on.
  if (platform::ui::Window* dialog = panel_.dialogWindow()) dialog->makeKeyAndOrderFront();
  // The objects are built in dependency order: ids from the dialog window, the renderer on the
  // ids, the bridge, and then the dispatcher on the ids and the bridge. The bridge's began
  // callback schedules a flush, and its ended callback reads ended_.
  ids_ = std::make_unique<ViewIds>(panel_.dialogWindow());
  renderer_ = std::make_unique<ViewRenderer>(*ids_, keyOf_);
  interactions_ = std::make_unique<InteractionBridge>([this] { scheduleFlush(); }, [this] { return ended_; });
  dispatcher_ = std::make_unique<ActionDispatcher>(*ids_, *interactions_);
  opened_ = true;
  return {};
}

void PanelServer::clearShown() {
  state_.message.clear();
  state_.saved.clear();
  state_.job.clear();
}

bool PanelServer::refusedBehindDialog(const std::shared_ptr<MainThreadQueue::Pending>& pending,
                                      const char* why) {
  // Either an alert waiting for its answer or any running modal window blocks the panel's own
  // commands.
  if (!interactions_->pendingAlert() && !platform::ui::Application::shared().modalWindow()) return false;
  state_.message = why;
  wait(pending, 409);
  return true;
}

WebReply PanelServer::render() {
  state_.alert = interactions_ ? interactions_->pendingAlert() : nullptr;
  // Read afresh each time: saving, the manager and a changed setting all
  // rebuild the pop-up.
  state_.favorites = panel_.favoritePopUp(state_.favoritesLabel);
  return WebReply{200, "text/html; charset=utf-8", renderer_->render(state_)};
}

void PanelServer::wait(const std::shared_ptr<MainThreadQueue::Pending>& pending, int status) {
  // A Pending is added only once: one already answered is skipped, and one that performAnswered
  // registered keeps the status set there, so the status given here counts only for new entries.
  if (!pending->answered() &&
      std::none_of(waiting_.begin(), waiting_.end(), [&](const auto& w) { return w.first == pending; }))
    waiting_.emplace_back(pending, status);
  scheduleFlush();
}

void PanelServer::performAnswered(const std::shared_ptr<MainThreadQueue::Pending>& pending,
                                  const std::function<Outcome()>& action) {
  // Registered as 200 before the action runs. If the action opens an alert or a modal dialog,
  // began schedules a flush that answers the page with that state while the action is still inside
  // it.
  waiting_.emplace_back(pending, 200);
  const Outcome outcome = action();
  if (outcome.status != 200) {
    state_.message = outcome.message;
    // After an early answer the entry is gone, and wait skips the answered Pending; otherwise the
    // waiting entry takes the failure status.
    for (auto& [waiter, status] : waiting_)
      if (waiter == pending) status = outcome.status;
  }
  wait(pending, outcome.status);
}

void PanelServer::scheduleFlush() {
  // Many changes in one turn of the loop produce a single flush, scheduled in common modes so that
  // it also runs inside modal loops.
  if (flushScheduled_) return;
  flushScheduled_ = true;
  platform::RunLoop::current().perform(
      [this] {
        flushScheduled_ = false;
        flush();
      },
      {platform::RunLoop::kCommonModes});
}

void PanelServer::flush() {
  // Between an answer and the code that waited for it the toolkit is
  // half-way; the job that finishes the step flushes again.
  if (waiting_.empty() || interactions_->unwinding()) return;
  // One render serves every waiter, each with its own status.
  WebReply reply = render();
  for (auto& [pending, status] : waiting_) {
    reply.status = status;
    pending->answer(reply);
  }
  waiting_.clear();
}

void PanelServer::end(int exitCode, const std::string& why) {
  if (ended_) return;
  ended_ = true;
  exitCode_ = exitCode;
  if (!why.empty() && exitCode == 0) std::fprintf(stderr, "%s\n", why.c_str());
  // Modal sessions are aborted here, and a pending alert's loop sees ended_ and returns its last
  // button.
  if (interactions_) interactions_->endAll();
}

}  // namespace kzhost::web
