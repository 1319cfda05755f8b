#pragma once
// Answers the toolkit's interaction hook from the browser. A modal session
// or a sheet stays open and is ended by the controls the browser works; an
// alert waits for the browser's answer while the run loop keeps serving the
// server's queue, as a modal alert does in a real toolkit.

#include <functional>
#include <optional>
#include <vector>

#include "platform/ui/Application.h"

namespace kzhost::web {

class InteractionBridge {
 public:
  // `began` runs when an alert, modal session or sheet starts (the page
  // should then be shown the new state); `ended` says whether the session is over.
  InteractionBridge(std::function<void()> began, std::function<bool()> ended);
  ~InteractionBridge();
  InteractionBridge(const InteractionBridge&) = delete;
  InteractionBridge& operator=(const InteractionBridge&) = delete;

  // The alert waiting for the browser's answer, if any.
  const platform::ui::Alert* pendingAlert() const;
  // Answers the pending alert with the response of one of its buttons;
  // false when there is no alert or no such button.
  bool answerAlert(long response);
  // Whether an answered alert or an ended modal session has not yet
  // returned to the code that ran it: the state is between two steps.
  bool unwinding();
  // Ends what is open, answering nothing on the user's behalf: the pending
  // alert gets its last button, every modal session is aborted.
  void endAll();

 private:
  std::optional<long> answer(const platform::ui::Interaction& interaction);
  void forgetEndedSessions();

  struct PendingAlert {
    platform::ui::Alert* alert;
    std::optional<long> response;
  };
  std::function<void()> began_;
  std::function<bool()> ended_;
  platform::ui::InteractionHook previous_;
  std::vector<PendingAlert> alerts_;
  std::vector<const platform::ui::Window*> sessions_;
};

}  // namespace kzhost::web
