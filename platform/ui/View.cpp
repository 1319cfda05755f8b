#include "platform/ui/View.h"

#include <algorithm>

#include "platform/ui/Window.h"

namespace platform::ui {

bool View::isHiddenOrHasHiddenAncestor() const {
  for (const View* v = this; v; v = v->superview_)
    if (v->hidden_) return true;
  return false;
}

void View::addSubview(std::shared_ptr<View> view) {
  if (!view || view.get() == this) return;
  view->removeFromSuperview();
  view->superview_ = this;
  subviews_.push_back(view);
  view->setWindowRecursive(window());
}

void View::removeFromSuperview() {
  View* parent = superview_;
  if (!parent) return;
  // Keep this view alive until it has left the tree.
  auto self = shared_from_this();
  // The window lets go of its focus first if it lies in this subtree.
  if (Window* w = window()) w->viewWillLeaveWindow(*this);
  auto& siblings = parent->subviews_;
  siblings.erase(std::remove_if(siblings.begin(), siblings.end(),
                                [this](const std::shared_ptr<View>& v) { return v.get() == this; }),
                 siblings.end());
  superview_ = nullptr;
  setWindowRecursive(nullptr);
}

void View::removeAllSubviews() {
  // From the last to the first, as the toolkit removes them.
  while (!subviews_.empty()) subviews_.back()->removeFromSuperview();
}

Window* View::window() const {
  const View* v = this;
  while (v->superview_) v = v->superview_;
  return v->window_;
}

bool View::isDescendantOf(const View* ancestor) const {
  for (const View* v = this; v; v = v->superview_)
    if (v == ancestor) return true;
  return false;
}

View* View::viewWithTag(long tag) {
  return findView([tag](const View& v) { return v.tag() == tag; });
}

View* View::viewWithIdentifier(const std::string& identifier) {
  return findView([&identifier](const View& v) { return v.identifier() == identifier; });
}

View* View::findView(const std::function<bool(const View&)>& predicate) {
  if (predicate(*this)) return this;
  for (auto& s : subviews_)
    if (View* found = s->findView(predicate)) return found;
  return nullptr;
}

void View::setWindowRecursive(Window* window) {
  // Only the root of a window's tree keeps the window pointer itself;
  // descendants find it through their superviews.
  window_ = superview_ ? nullptr : window;
  viewDidMoveToWindow();
  for (auto& s : subviews_) s->setWindowRecursive(window);
}

}  // namespace platform::ui
