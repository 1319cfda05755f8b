/*
 * Creates a plain view on first request and, when setView swaps in a different view, tells the
 * holding tab view so it can replace the shown one.
 */
#include "platform/ui/TabViewItem.h"

#include "platform/ui/TabView.h"

namespace platform::ui {

const std::shared_ptr<View>& TabViewItem::view() const {
  if (!view_) view_ = std::make_shared<View>();
  return view_;
}

void TabViewItem::setView(std::shared_ptr<View> view) {
  if (!view) view = std::make_shared<View>();
  if (view == view_) return;
  auto old = view_;
  view_ = std::move(view);
  if (tabView_) tabView_->itemViewDidChange(*this, old);
}

}  // namespace platform::ui
