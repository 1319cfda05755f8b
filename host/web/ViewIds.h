#pragma once
// Element ids of the page, derived from the view tree so that they stay the
// same from one render to the next: a window's id, then the index of each
// subview on the way down ("main.0.3"); a tab view's tabs are "t" and the
// tab's index ("w2.0.t1.4"), so that a control keeps its id whichever tab is
// shown. The dialog's window is "main"; every other window gets "w" and a
// number when it is first seen.

#include <map>
#include <string>

namespace platform::ui {
class View;
class Window;
}  // namespace platform::ui

namespace kzhost::web {

class ViewIds {
 public:
  explicit ViewIds(const platform::ui::Window* mainWindow) : main_(mainWindow) {}

  std::string windowId(const platform::ui::Window& window);
  // Forgets windows that no longer exist.
  void forgetClosedWindows();
  platform::ui::Window* window(const std::string& id) const;
  // The view an id names; none when the path leads nowhere.
  platform::ui::View* view(const std::string& id) const;

  static std::string child(const std::string& parent, std::size_t index) {
    return parent + "." + std::to_string(index);
  }
  static std::string tab(const std::string& tabView, std::size_t index) {
    return tabView + ".t" + std::to_string(index);
  }

 private:
  const platform::ui::Window* main_;
  std::map<const platform::ui::Window*, std::string> ids_;
  int next_ = 1;
};

}  // namespace kzhost::web
