/*
 * Makes the About panel close on the first click or key: mouse-down and key-down events end the
 * modal session instead of being dispatched.
 */
#include "util/RVSL_AboutPanel.h"

#include "platform/ui/Application.h"
#include "platform/ui/ClassRegistry.h"

namespace ComTavRinKZ2M4_Plugin {

void RVSL_AboutPanel::sendEvent(const platform::ui::Event& event) {
  if (event.isMouseDown() || event.isKeyDown()) {
    // The event is swallowed, so the click or key never reaches the panel's controls.
    platform::ui::Application::shared().stopModalWithCode(platform::ui::kModalResponseStop);
    return;
  }
  platform::ui::Panel::sendEvent(event);
}

namespace {
[[maybe_unused]] const bool registered = [] {
  platform::ui::ClassRegistry::shared().registerWindow<RVSL_AboutPanel>("RVSL_AboutPanel");
  return true;
}();
}  // namespace

}  // namespace ComTavRinKZ2M4_Plugin
