/*
 * Builds buttons of each type through one factory helper, and implements a click that updates the
 * cell's state according to the button type before sending the action.
 */
#include "platform/ui/Button.h"

namespace platform::ui {

namespace {
std::shared_ptr<Button> make(std::string title, Rect frame, ButtonType type) {
  auto b = std::make_shared<Button>(frame);
  b->setTitle(std::move(title));
  b->setButtonType(type);
  return b;
}
}  // namespace

std::shared_ptr<Button> Button::pushButton(std::string title, Rect frame) {
  return make(std::move(title), frame, ButtonType::MomentaryPushIn);
}
std::shared_ptr<Button> Button::checkBox(std::string title, Rect frame) {
  return make(std::move(title), frame, ButtonType::Switch);
}
std::shared_ptr<Button> Button::radioButton(std::string title, Rect frame) {
  return make(std::move(title), frame, ButtonType::Radio);
}

// The empty title leaves a bare triangle; its cell state starts off, which reads as closed.
std::shared_ptr<Button> Button::disclosureTriangle(Rect frame) {
  return make(std::string(), frame, ButtonType::Disclosure);
}

bool Button::performClick() {
  if (!isEnabled() || isHiddenOrHasHiddenAncestor()) return false;
  switch (buttonType()) {
    case ButtonType::Switch:
    case ButtonType::PushOnPushOff:
    case ButtonType::Disclosure:
      // Example: a check box without mixed state goes from off to on and from on back to off; a
      // push-in button keeps its state.
      setState(cell()->nextState());
      break;
    case ButtonType::Radio:
      setState(kOnState);
      break;
    case ButtonType::MomentaryPushIn:
      break;
  }
  sendAction();
  return true;
}

}  // namespace platform::ui
