#include "platform/ui/MenuItem.h"

namespace platform::ui {

std::shared_ptr<MenuItem> MenuItem::separatorItem() {
  auto item = std::make_shared<MenuItem>();
  item->separator_ = true;
  // A separator can never be chosen.
  item->enabled_ = false;
  return item;
}

}  // namespace platform::ui
