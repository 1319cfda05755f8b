/*
 * Maps windows to id strings and turns a dotted id back into the view it names. The dialog's
 * window is always "main"; other windows get "w1", "w2" and so on, in the order windowId first
 * meets them. view() resolves an id by walking down from the window's content view, one subview
 * index or tab step at a time.
 */
#include "host/web/ViewIds.h"

#include <algorithm>
#include <cstdlib>

#include "platform/ui/Application.h"
#include "platform/ui/TabView.h"
#include "platform/ui/Window.h"

namespace kzhost::web {

namespace ui = platform::ui;

std::string ViewIds::windowId(const ui::Window& window) {
  if (&window == main_) return "main";
  auto found = ids_.find(&window);
  if (found != ids_.end()) return found->second;
  // next_ only grows, so a window first seen after another has closed gets a fresh number, never
  // the closed window's.
  std::string id = "w" + std::to_string(next_++);
  ids_.emplace(&window, id);
  return id;
}

void ViewIds::forgetClosedWindows() {
  const std::vector<ui::Window*> open = ui::Application::shared().windows();
  for (auto it = ids_.begin(); it != ids_.end();)
    it = std::find(open.begin(), open.end(), it->first) == open.end() ? ids_.erase(it) : std::next(it);
}

ui::Window* ViewIds::window(const std::string& id) const {
  // Only the application's current windows are searched, so an id whose window has closed gives
  // null even before forgetClosedWindows runs.
  for (ui::Window* window : ui::Application::shared().windows()) {
    if (window == main_ && id == "main") return window;
    auto found = ids_.find(window);
    if (found != ids_.end() && found->second == id) return window;
  }
  return nullptr;
}

namespace {

// A path step that is a plain index; -1 when it is not one.
long indexOf(const std::string& step) {
  // At most six digits keeps strtol far from overflow; an empty step, a sign or any other
  // character gives -1.
  if (step.empty() || step.size() > 6 || step.find_first_not_of("0123456789") != std::string::npos) return -1;
  return std::strtol(step.c_str(), nullptr, 10);
}

}  // namespace

ui::View* ViewIds::view(const std::string& id) const {
  // The first segment names the window; an id with no dot names that window's content view itself.
  std::size_t dot = id.find('.');
  ui::Window* w = window(id.substr(0, dot));
  if (!w) return nullptr;
  ui::View* at = w->contentView().get();
  while (at && dot != std::string::npos) {
    const std::size_t next = id.find('.', dot + 1);
    const std::string step =
        id.substr(dot + 1, next == std::string::npos ? std::string::npos : next - dot - 1);
    dot = next;
    if (!step.empty() && step[0] == 't') {
      auto* tabs = dynamic_cast<ui::TabView*>(at);
      // A step "t2" names the third tab of a TabView; it resolves only while that tab is the
      // selected one.
      const long k = indexOf(step.substr(1));
      if (!tabs || k < 0 || k >= tabs->numberOfTabViewItems()) return nullptr;
      // Only the shown tab's view is in the window.
      ui::TabViewItem* item = tabs->tabViewItemAtIndex(static_cast<int>(k));
      if (item != tabs->selectedTabViewItem()) return nullptr;
      at = item->view().get();
      continue;
    }
    const long i = indexOf(step);
    // Any other step is a subview index; an index out of range gives null rather than the nearest
    // view.
    if (i < 0 || static_cast<std::size_t>(i) >= at->subviews().size()) return nullptr;
    at = at->subviews()[static_cast<std::size_t>(i)].get();
  }
  return at;
}

}  // namespace kzhost::web
