/*
 * Connects a loaded object by running the setter registered under the outlet's name.
 */
#include "platform/ui/LayoutOwner.h"

namespace platform::ui {

bool LayoutOwner::connectOutlet(const std::string& name, const LayoutObject& object) {
  auto it = outlets_.find(name);
  return it != outlets_.end() && it->second(object);
}

}  // namespace platform::ui
