/*
 * The application singleton runs modal window sessions, sheets and alerts, and tracks windows, the
 * key window, the current event and active-state observers. Every modal wait first asks the
 * optional interaction hook, which can answer at once; a modal window otherwise spins the current
 * run loop in modal-panel mode until its session ends. Sessions form a stack: stopModalWithCode
 * and modalWindow act on the innermost session that has not ended. A parent has at most one
 * attached sheet; later sheets are queued and started when the attached one ends.
 */
#include "platform/ui/Application.h"

#include <algorithm>
#include <cmath>

#include "platform/Exception.h"
#include "platform/Log.h"
#include "platform/RunLoop.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Window.h"

namespace platform::ui {

Application& Application::shared() {
  // Never destroyed: windows that live in static objects unregister from it
  // during the process's exit.
  static Application* app = new Application();
  return *app;
}

std::optional<long> Application::ask(const Interaction& interaction) {
  if (!hook_) return std::nullopt;
  // The hook may replace itself while it runs.
  InteractionHook hook = hook_;
  return hook(interaction);
}

InteractionHook Application::setInteractionHook(InteractionHook hook) {
  // Returns the previous hook so the caller can restore it later.
  std::swap(hook, hook_);
  return hook;
}

long Application::runModalForWindow(Window& window) {
  // A window may appear only once on the stack, even in an ended session that has not yet been
  // popped.
  for (const auto& s : sessions_)
    if (s->window == &window)
      raise(kInternalInconsistencyException,
            "window \"" + window.title() + "\" already runs a modal session");
  // When the window is owned by a shared pointer, this keeps it alive for the whole session even
  // if its other owners let go.
  std::shared_ptr<Window> keep = window.weak_from_this().lock();
  sessions_.push_back(std::make_unique<Session>());
  Session* session = sessions_.back().get();
  session->window = &window;
  // Pop removes this session on every exit, including when an exception leaves the loop; it
  // searches by pointer rather than popping the back.
  struct Pop {
    std::vector<std::unique_ptr<Session>>& sessions;
    Session* session;
    ~Pop() {
      auto it =
          std::find_if(sessions.begin(), sessions.end(), [this](auto& s) { return s.get() == session; });
      if (it != sessions.end()) sessions.erase(it);
    }
  } pop{sessions_, session};

  window.makeKeyAndOrderFront();
  Interaction interaction;
  interaction.kind = Interaction::Kind::ModalWindow;
  interaction.window = &window;
  // A hook answer ends the session before the run loop runs. The ended check keeps a code already
  // set by stopModalWithCode during makeKeyAndOrderFront or the hook.
  if (auto answer = ask(interaction); answer && !session->ended) {
    session->ended = true;
    session->code = *answer;
  }
  RunLoop& loop = RunLoop::current();
  while (!session->ended) {
    // There is no timeout; the session ends only when an event handler calls stopModalWithCode or
    // the window is unregistered.
    auto result = loop.runOnce(RunLoop::kModalPanelMode, INFINITY);
    // If the loop reports Finished while the session is still open, nothing is left that could end
    // it, so the session aborts instead of spinning forever.
    if (!session->ended && result == RunLoop::RunResult::Finished) {
      systemLog("### ## modal session for window \"" + window.title() +
                "\" aborted: nothing left to answer it");
      session->ended = true;
      session->code = kModalResponseAbort;
    }
  }
  return session->code;
}

void Application::stopModalWithCode(long code) {
  // Ends the innermost open session, skipping ended sessions that are still unwinding; with no
  // open session it does nothing.
  for (auto it = sessions_.rbegin(); it != sessions_.rend(); ++it) {
    if ((*it)->ended) continue;
    (*it)->ended = true;
    (*it)->code = code;
    return;
  }
}

Window* Application::modalWindow() const {
  // Answers the window of the innermost open session, or null when every session has ended.
  for (auto it = sessions_.rbegin(); it != sessions_.rend(); ++it)
    if (!(*it)->ended) return (*it)->window;
  return nullptr;
}

void Application::beginSheet(std::shared_ptr<Window> sheet, Window& parent,
                             std::function<void(long)> completion) {
  if (!sheet) raise(kInvalidArgumentException, "beginSheet needs a sheet");
  if (sheet.get() == &parent) raise(kInvalidArgumentException, "a window cannot be its own sheet");
  if (sheet->sheetParent_)
    raise(kInternalInconsistencyException, "window \"" + sheet->title() + "\" already is a sheet");
  // When the parent already has an attached sheet, the new one is queued. Setting its sheetParent_
  // now makes a second beginSheet of the same window raise.
  if (parent.attachedSheet_) {
    sheet->sheetParent_ = &parent;
    parent.queuedSheets_.push_back({std::move(sheet), std::move(completion)});
    return;
  }
  parent.attachedSheet_ = sheet;
  parent.sheetCompletion_ = std::move(completion);
  sheet->sheetParent_ = &parent;
  sheet->orderFront();
  Interaction interaction;
  interaction.kind = Interaction::Kind::Sheet;
  interaction.window = sheet.get();
  interaction.parent = &parent;
  // The hook's answer ends the sheet only if it is still attached, since the hook may already have
  // ended it.
  if (auto answer = ask(interaction); answer && parent.attachedSheet_ == sheet) endSheet(*sheet, *answer);
}

void Application::endSheet(Window& sheet, long code) {
  Window* parent = sheet.sheetParent_;
  // Ignores any sheet that is not the attached one, including a queued sheet, whose sheetParent_
  // is set but which is not attachedSheet_.
  if (!parent || parent->attachedSheet_.get() != &sheet) return;
  // keep holds the sheet alive through orderOut and the completion after the parent releases it.
  std::shared_ptr<Window> keep = parent->attachedSheet_;
  // The completion and the attachment are cleared before the completion runs, so the completion
  // can begin another sheet on the same parent.
  auto completion = std::move(parent->sheetCompletion_);
  parent->sheetCompletion_ = nullptr;
  parent->attachedSheet_.reset();
  sheet.sheetParent_ = nullptr;
  sheet.orderOut();
  if (completion) completion(code);
  // A queued sheet starts only if the completion attached none itself. Its sheetParent_ is cleared
  // first so that beginSheet's already-a-sheet check passes.
  if (!parent->attachedSheet_ && !parent->queuedSheets_.empty()) {
    auto next = std::move(parent->queuedSheets_.front());
    parent->queuedSheets_.pop_front();
    next.sheet->sheetParent_ = nullptr;
    beginSheet(std::move(next.sheet), *parent, std::move(next.completion));
  }
}

long Application::runAlert(Alert& alert) {
  // The OK button is added before the hook sees the alert, so defaultResponse() is the first
  // button's tag.
  alert.layout();
  Interaction interaction;
  interaction.kind = Interaction::Kind::Alert;
  interaction.alert = &alert;
  // Without a hook, or when the hook answers none, the alert answers its default response; for
  // example, an alert whose only button is the added OK answers kAlertFirstButtonReturn.
  return ask(interaction).value_or(alert.defaultResponse());
}

void Application::runAlertSheet(Alert& alert, Window& parent, const std::function<void(long)>& completion) {
  alert.layout();
  Interaction interaction;
  interaction.kind = Interaction::Kind::Alert;
  interaction.alert = &alert;
  interaction.parent = &parent;
  long code = ask(interaction).value_or(alert.defaultResponse());
  // The completion runs synchronously, before this function returns.
  if (completion) completion(code);
}

void Application::setActive(bool active) {
  // Observers are notified only on an actual change.
  if (active == active_) return;
  active_ = active;
  // Iterates over a copy so observers can add or remove observers. One removed during the pass is
  // skipped, and one added during it is not called this time.
  auto observers = activeObservers_;
  for (auto& [id, fn] : observers) {
    bool stillThere = std::any_of(activeObservers_.begin(), activeObservers_.end(),
                                  [id = id](const auto& o) { return o.first == id; });
    if (stillThere) fn(active);
  }
}

ObserverToken Application::observeActiveState(std::function<void(bool)> observer) {
  // Each id is used only once, so each token removes only its own entry.
  std::uint64_t id = nextObserverId_++;
  activeObservers_.emplace_back(id, std::move(observer));
  // The token's action erases the entry by id; once the entry is gone it does nothing.
  return ObserverToken([this, id] {
    activeObservers_.erase(std::remove_if(activeObservers_.begin(), activeObservers_.end(),
                                          [id](const auto& o) { return o.first == id; }),
                           activeObservers_.end());
  });
}

void Application::sendEvent(Window& window, const Event& event) {
  // currentEvent_ holds the event during dispatch, and the previous event is restored afterwards,
  // even when dispatch throws, so nested sendEvent calls unwind correctly.
  Event previous = currentEvent_;
  currentEvent_ = event;
  struct Restore {
    Event& current;
    Event previous;
    ~Restore() { current = previous; }
  } restore{currentEvent_, previous};
  window.sendEvent(event);
}

void Application::registerWindow(Window* window) { windows_.push_back(window); }

void Application::unregisterWindow(Window* window) {
  // Removes every occurrence of the window and clears the key window if it was this one.
  windows_.erase(std::remove(windows_.begin(), windows_.end(), window), windows_.end());
  if (keyWindow_ == window) keyWindow_ = nullptr;
  // The window's open sessions end with kModalResponseAbort, so runModalForWindow does not keep
  // waiting on a window that is going away.
  for (auto& s : sessions_)
    if (s->window == window && !s->ended) {
      s->ended = true;
      s->code = kModalResponseAbort;
    }
}

}  // namespace platform::ui
