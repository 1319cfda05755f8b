/*
 * Makes the borderless, shadowed panel and ties its window level to the application's activity:
 * each change of the active state marks every view for redraw and calls display, which picks the
 * level before drawing.
 */
#include "util/TitlelessPanel.h"

#include "platform/ui/Application.h"
#include "platform/ui/ClassRegistry.h"

namespace ComTavRinKZ2M4_Plugin {

namespace {
// Recurses through every subview, so the whole tree under the content view draws again; a null
// view ends that branch.
void redraw(platform::ui::View* view) {
  if (!view) return;
  view->setNeedsDisplay();
  for (const auto& subview : view->subviews()) redraw(subview.get());
}
}  // namespace

TitlelessPanel::TitlelessPanel(platform::ui::Rect frame)
    : platform::ui::Panel(frame, platform::ui::kBorderlessWindowMask) {
  setHasShadow(true);
  activeObservation_ = platform::ui::Application::shared().observeActiveState([this](bool) {
    redraw(contentView().get());
    display();
  });
}

void TitlelessPanel::display() {
  // The level is chosen on each display, which is why the observer calls display after an activity
  // change.
  setLevel(platform::ui::Application::shared().isActive() ? platform::ui::kMainMenuWindowLevel
                                                          : platform::ui::kNormalWindowLevel);
  platform::ui::Panel::display();
}

namespace {
[[maybe_unused]] const bool registered = [] {
  platform::ui::ClassRegistry::shared().registerWindow<TitlelessPanel>("TitlelessPanel");
  return true;
}();
}  // namespace

}  // namespace ComTavRinKZ2M4_Plugin
