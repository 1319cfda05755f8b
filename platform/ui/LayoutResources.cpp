/*
 * Finds a layout or image resource in a bundle, then loads it from the found path.
 */
#include "platform/ui/LayoutResources.h"

namespace platform::ui {

std::optional<Layout> loadLayoutNamed(const std::string& name, const Bundle& bundle, LayoutOwner* owner) {
  auto path = bundle.pathForResource(name, "layout");
  if (!path) return std::nullopt;
  return loadLayout(*path, owner);
}

std::shared_ptr<Image> imageNamed(const std::string& name, const Bundle& bundle, const std::string& type) {
  // An empty name returns none before the bundle is asked.
  if (name.empty()) return nullptr;
  auto path = bundle.pathForResource(name, type);
  return path ? Image::fromFile(*path) : nullptr;
}

}  // namespace platform::ui
