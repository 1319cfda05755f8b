/*
 * Resolves a selector through the registered table, answering an empty handler when it is absent.
 */
#include "platform/ui/ActionTarget.h"

namespace platform::ui {

ActionHandler ActionTarget::actionForSelector(const std::string& selector) const {
  auto it = actions_.find(selector);
  return it == actions_.end() ? ActionHandler() : it->second;
}

}  // namespace platform::ui
