#pragma once
// Layouts and images that a bundle ships as resources.

#include <memory>
#include <optional>
#include <string>

#include "platform/Bundle.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"

namespace platform::ui {

// The bundle's layout resource "<name>.layout", loaded and connected to the
// owner; none when the bundle has no such resource. A resource that exists
// but cannot be loaded raises, as loadLayout does.
std::optional<Layout> loadLayoutNamed(const std::string& name, const Bundle& bundle, LayoutOwner* owner);

// The bundle's image resource "<name>.<type>"; none when it is missing or unreadable.
std::shared_ptr<Image> imageNamed(const std::string& name, const Bundle& bundle,
                                  const std::string& type = "png");

}  // namespace platform::ui
