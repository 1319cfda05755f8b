#pragma once
// Target/action: a control names its action by a selector ("okButton:") and
// sends it to its target, which resolves the name to a callable. A layout
// connects controls to their owner by these names; code can also bind a
// callable to a control directly and still give it a name that tests and
// searches (for example "the button whose action is collatedSelected:") see.

#include <functional>
#include <map>
#include <string>

namespace platform::ui {

class View;

// What an action runs; the sender is the control that sent it (or none when
// code calls the action itself).
using ActionHandler = std::function<void(View* sender)>;

class ActionTarget {
 public:
  virtual ~ActionTarget() = default;
  // The callable for a selector, or an empty one when this target does not
  // answer it. The default looks in the table filled by addAction().
  virtual ActionHandler actionForSelector(const std::string& selector) const;

  // Registers a callable under a selector name (replacing an earlier one).
  void addAction(const std::string& selector, ActionHandler handler) {
    actions_[selector] = std::move(handler);
  }

 private:
  std::map<std::string, ActionHandler> actions_;
};

}  // namespace platform::ui
