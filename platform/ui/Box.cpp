/*
 * Keeps one content view always present and sized to the box's bounds.
 */
#include "platform/ui/Box.h"

namespace platform::ui {

Box::Box(Rect frame) : View(frame) { setContentView(std::make_shared<View>()); }

void Box::setContentView(std::shared_ptr<View> view) {
  if (!view) view = std::make_shared<View>();
  // Re-setting the current view returns early, so it is not removed and re-added.
  if (view == contentView_) return;
  if (contentView_) contentView_->removeFromSuperview();
  contentView_ = std::move(view);
  contentView_->setFrame(bounds());
  addSubview(contentView_);
}

void Box::setFrame(const Rect& frame) {
  View::setFrame(frame);
  if (contentView_) contentView_->setFrame(bounds());
}

}  // namespace platform::ui
