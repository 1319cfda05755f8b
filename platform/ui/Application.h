#pragma once
// The application: modal sessions, sheets, alerts, the beep, the active
// state, the event being handled and the windows that exist.
//
// Nothing waits for a person. When a modal session or a sheet begins, or an
// alert runs, the interaction hook is called with it: a host or a test
// answers there (types into fields, presses buttons, chooses items, or just
// answers a response code). A modal session that the hook leaves open runs the
// run loop in the modal-panel mode; once that mode has nothing left to do the
// session ends with kModalResponseAbort and a system-log line says so (work
// that never runs out, such as a repeating timer of the modal mode, keeps it
// running). An alert nobody answers gets its first button. Everything here
// belongs to the main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Event.h"
#include "platform/ui/ObserverToken.h"
#include "platform/ui/View.h"

namespace platform::ui {

class Alert;
class Window;

// Response codes of modal sessions, sheets and alerts.
enum : long {
  kModalResponseStop = -1000,      // stopModal()
  kModalResponseAbort = -1001,     // abortModal(), or nobody answered
  kModalResponseContinue = -1002,  // never returned: "keep running"
  kModalResponseOK = 1,
  kModalResponseCancel = 0,
  kAlertFirstButtonReturn = 1000,
  kAlertSecondButtonReturn = 1001,
  kAlertThirdButtonReturn = 1002,
  // Alerts made with Alert::alertWithMessage answer these instead.
  kAlertDefaultReturn = 1,
  kAlertAlternateReturn = 0,
  kAlertOtherReturn = -1,
};

// What the interaction hook is called with.
struct Interaction {
  enum class Kind { Alert, ModalWindow, Sheet };
  Kind kind = Kind::Alert;
  Alert* alert = nullptr;    // Kind::Alert
  Window* window = nullptr;  // the modal window, or the sheet
  Window* parent = nullptr;  // the window a sheet, or an alert shown as a sheet, is attached to
};

// Answers an interaction. For an alert the answer is its response (none: its
// first button); for a modal window or a sheet an answer ends it with that
// code (none: it stays open, for the controls the hook pressed to end it).
using InteractionHook = std::function<std::optional<long>(const Interaction&)>;

class Application {
 public:
  // The one application object of the process (never destroyed).
  static Application& shared();

  // Modal sessions. runModalForWindow shows the window, calls the hook and
  // runs until the session is stopped; it answers the code. Sessions nest;
  // stop and abort end the innermost one and are ignored without one.
  long runModalForWindow(Window& window);
  void stopModal() { stopModalWithCode(kModalResponseStop); }
  void stopModalWithCode(long code);
  void abortModal() { stopModalWithCode(kModalResponseAbort); }
  // The window of the innermost session; none outside sessions.
  Window* modalWindow() const;
  int modalSessionDepth() const { return static_cast<int>(sessions_.size()); }

  // Sheets. A parent shows one sheet at a time; a sheet begun while another
  // is attached waits until that one ends. endSheet hides the sheet and calls
  // its completion with the code. A sheet that is not attached is ignored.
  void beginSheet(std::shared_ptr<Window> sheet, Window& parent, std::function<void(long)> completion = {});
  void endSheet(Window& sheet, long code = kModalResponseStop);

  // Alerts (Alert::runModal and Alert::beginSheetModalForWindow use these).
  long runAlert(Alert& alert);
  void runAlertSheet(Alert& alert, Window& parent, const std::function<void(long)>& completion);

  // Installs the hook; answers the one it replaces.
  InteractionHook setInteractionHook(InteractionHook hook);
  const InteractionHook& interactionHook() const { return hook_; }

  // The beep, counted instead of heard.
  void beep() { ++beeps_; }
  int beepCount() const { return beeps_; }

  // Active or not; observers hear every change.
  bool isActive() const { return active_; }
  void setActive(bool active);
  void activate() { setActive(true); }
  void deactivate() { setActive(false); }
  ObserverToken observeActiveState(std::function<void(bool active)> observer);

  // The event being handled (type None outside event handling). sendEvent
  // hands an event to a window with the event made current meanwhile.
  const Event& currentEvent() const { return currentEvent_; }
  void sendEvent(Window& window, const Event& event);

  // Windows that exist, oldest first; the key window.
  std::vector<Window*> windows() const { return windows_; }
  Window* keyWindow() const { return keyWindow_; }
  // The screen windows are centred on.
  Rect screenFrame() const { return screenFrame_; }
  void setScreenFrame(Rect frame) { screenFrame_ = frame; }

 private:
  friend class Window;
  Application() = default;
  struct Session {
    Window* window = nullptr;
    bool ended = false;
    long code = kModalResponseAbort;
  };
  void registerWindow(Window* window);
  void unregisterWindow(Window* window);
  void setKeyWindow(Window* window) { keyWindow_ = window; }
  std::optional<long> ask(const Interaction& interaction);

  std::vector<std::unique_ptr<Session>> sessions_;
  InteractionHook hook_;
  int beeps_ = 0;
  bool active_ = true;
  std::uint64_t nextObserverId_ = 1;
  std::vector<std::pair<std::uint64_t, std::function<void(bool)>>> activeObservers_;
  Event currentEvent_;
  std::vector<Window*> windows_;
  Window* keyWindow_ = nullptr;
  Rect screenFrame_{0, 0, 1440, 900};
};

}  // namespace platform::ui
