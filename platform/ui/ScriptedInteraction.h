#pragma once
// A scripted user for tests and unattended hosts. While it exists it is the
// application's interaction hook: it answers alerts and drives modal windows
// and sheets from queues filled in advance, in order, and records everything
// it was shown. An alert with no queued answer gets its first button; a modal
// window or sheet with no queued step is left alone (a modal session then
// ends with kModalResponseAbort).

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"

namespace platform::ui {

class Button;
class Window;

class ScriptedInteraction {
 public:
  struct AlertRecord {
    std::string messageText;
    std::string informativeText;
    std::string title;
    std::vector<std::string> buttonTitles;
    AlertStyle style = AlertStyle::Warning;
    bool asSheet = false;
    long response = 0;
  };
  struct WindowRecord {
    std::string title;
    Window* window = nullptr;  // may be gone by the time it is read
  };

  ScriptedInteraction();
  // Puts the previous hook back.
  ~ScriptedInteraction();
  ScriptedInteraction(const ScriptedInteraction&) = delete;
  ScriptedInteraction& operator=(const ScriptedInteraction&) = delete;

  // Alert answers, used in order.
  ScriptedInteraction& answerAlert(long response);
  // The response of the button with that title; when the alert has no such
  // button its first button answers and a problem is recorded.
  ScriptedInteraction& answerAlertWithButton(std::string title);
  // A step that looks at the alert and answers (none: its first button).
  ScriptedInteraction& onAlert(std::function<std::optional<long>(Alert&)> step);

  // Steps for modal windows, used in order: each runs when the next modal
  // session starts and may type, press buttons, or end the session itself.
  ScriptedInteraction& onModalWindow(std::function<void(Window&)> step);
  // Ends the next modal session with a code.
  ScriptedInteraction& respondToModalWindow(long code);
  // Steps for sheets, used in order.
  ScriptedInteraction& onSheet(std::function<void(Window& sheet, Window& parent)> step);

  const std::vector<AlertRecord>& alerts() const { return alerts_; }
  const std::vector<WindowRecord>& modalWindows() const { return modalWindows_; }
  const std::vector<WindowRecord>& sheets() const { return sheets_; }
  // Answers and steps not used yet.
  std::size_t pendingAlertAnswers() const { return alertSteps_.size(); }
  std::size_t pendingModalSteps() const { return modalSteps_.size(); }
  std::size_t pendingSheetSteps() const { return sheetSteps_.size(); }
  // Script steps that did not fit what was shown (for example a button title
  // that the alert does not have).
  const std::vector<std::string>& problems() const { return problems_; }

  // Helpers for steps: the visible button with a title in the window (its
  // content view and any attached sheet's), pressing it, and typing into the
  // text field with an identifier (false when it is missing or refuses).
  static Button* findButton(Window& window, const std::string& title);
  static bool pressButton(Window& window, const std::string& title);
  static bool typeIntoField(Window& window, const std::string& identifier, const std::string& text);

 private:
  std::optional<long> handle(const Interaction& interaction);

  InteractionHook previous_;
  std::deque<std::function<std::optional<long>(Alert&)>> alertSteps_;
  std::deque<std::function<std::optional<long>(Window&)>> modalSteps_;
  std::deque<std::function<void(Window&, Window&)>> sheetSteps_;
  std::vector<AlertRecord> alerts_;
  std::vector<WindowRecord> modalWindows_;
  std::vector<WindowRecord> sheets_;
  std::vector<std::string> problems_;
};

}  // namespace platform::ui
