/*
 * Takes over the application's interaction hook from construction until destruction, when the
 * previous hook is put back. Modal sessions and sheets are let run with no answer, and each modal
 * window is recorded. Alerts are stacked and answered by pumping the run loop in modal panel mode
 * until answerAlert sets a response or the session ends.
 */
#include "host/web/InteractionBridge.h"

#include <cmath>

#include "platform/RunLoop.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Button.h"

namespace kzhost::web {

namespace ui = platform::ui;

InteractionBridge::InteractionBridge(std::function<void()> began, std::function<bool()> ended)
    : began_(std::move(began)), ended_(std::move(ended)) {
  previous_ = ui::Application::shared().setInteractionHook(
      [this](const ui::Interaction& interaction) { return answer(interaction); });
}

InteractionBridge::~InteractionBridge() { ui::Application::shared().setInteractionHook(previous_); }

const ui::Alert* InteractionBridge::pendingAlert() const {
  // Answered alerts stay stacked until their loop returns, so the newest unanswered entry is the
  // pending one.
  for (auto it = alerts_.rbegin(); it != alerts_.rend(); ++it)
    if (!it->response) return it->alert;
  return nullptr;
}

bool InteractionBridge::answerAlert(long response) {
  for (auto it = alerts_.rbegin(); it != alerts_.rend(); ++it) {
    if (it->response) continue;
    if (!it->alert) return false;
    for (const auto& button : it->alert->buttons())
      if (button->tag() == response) {
        it->response = response;
        return true;
      }
    return false;
  }
  return false;
}

void InteractionBridge::forgetEndedSessions() {
  const auto depth = static_cast<std::size_t>(ui::Application::shared().modalSessionDepth());
  while (sessions_.size() > depth) sessions_.pop_back();
}

// An answered alert still on the stack has not returned from answer yet, and a recorded window
// that is no longer the modal one belongs to a session that ended but has not unwound.
bool InteractionBridge::unwinding() {
  for (const PendingAlert& pending : alerts_)
    if (pending.response) return true;
  forgetEndedSessions();
  return !sessions_.empty() && sessions_.back() != ui::Application::shared().modalWindow();
}

void InteractionBridge::endAll() {
  ui::Application& app = ui::Application::shared();
  while (app.modalWindow()) app.abortModal();
}

std::optional<long> InteractionBridge::answer(const ui::Interaction& interaction) {
  switch (interaction.kind) {
    case ui::Interaction::Kind::ModalWindow:
      // A session begun after the end is aborted at once.
      if (ended_()) return ui::kModalResponseAbort;
      forgetEndedSessions();
      // The session just begun counts in the depth already.
      if (!sessions_.empty() &&
          sessions_.size() >= static_cast<std::size_t>(ui::Application::shared().modalSessionDepth()))
        sessions_.pop_back();
      sessions_.push_back(interaction.window);
      began_();
      return std::nullopt;
    case ui::Interaction::Kind::Sheet:
      began_();
      return std::nullopt;
    case ui::Interaction::Kind::Alert:
      break;
  }
  ui::Alert* alert = interaction.alert;
  // The last button is the answer when the session ends before the browser replies; an alert
  // without buttons falls back to the first-button response.
  const long last =
      alert && !alert->buttons().empty() ? alert->buttons().back()->tag() : ui::kAlertFirstButtonReturn;
  if (ended_()) return last;
  alerts_.push_back({alert, std::nullopt});
  const std::size_t index = alerts_.size() - 1;
  began_();
  platform::RunLoop& loop = platform::RunLoop::current();
  while (!alerts_[index].response && !ended_()) loop.runOnce(platform::RunLoop::kModalPanelMode, INFINITY);
  const std::optional<long> response = alerts_[index].response;
  // Once nested alerts have returned, this alert is the top entry again, so resizing to its index
  // removes just this alert.
  alerts_.resize(index);
  return response.value_or(last);
}

}  // namespace kzhost::web
