/*
 * Holds an ordered list of tab items and at most one selected item, whose view is kept as a
 * subview fitted to contentRect. Adding, removing and selecting all go through show. Only
 * selectTabViewItem consults the delegate, so automatic selection on adding or removing never asks
 * it.
 */
#include "platform/ui/TabView.h"

#include <algorithm>

#include "platform/Exception.h"

namespace platform::ui {

void TabView::setTabViewType(TabViewType type) {
  type_ = type;
  // The type changes the inset and tab row, so the shown view is refitted.
  if (selected_) selected_->view()->setFrame(contentRect());
}

Rect TabView::contentRect() const {
  Rect b = bounds();
  // Room for the bezel and, when shown, the row of tabs.
  double inset = hasBorder() ? 10 : 0;
  double tabs = showsTabs() ? 26 : 0;
  // Example: 300x200 bounds with top tabs give inset 10 and tabs 26, so Rect(10, 10, 280, 154);
  // width and height clamp at zero.
  double x = inset, w = std::max(0.0, b.size.width - 2 * inset);
  double bottom = inset + (type_ == TabViewType::BottomTabsBezelBorder ? tabs : 0);
  double top = inset + (type_ == TabViewType::TopTabsBezelBorder ? tabs : 0);
  return Rect(x, bottom, w, std::max(0.0, b.size.height - bottom - top));
}

TabViewItem* TabView::tabViewItemAtIndex(int index) const {
  if (index < 0 || index >= numberOfTabViewItems()) return nullptr;
  return items_[static_cast<std::size_t>(index)].get();
}

int TabView::indexOfTabViewItem(const TabViewItem* item) const {
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (items_[i].get() == item) return static_cast<int>(i);
  return -1;
}

int TabView::indexOfTabViewItemWithIdentifier(const std::string& identifier) const {
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (items_[i]->identifier() == identifier) return static_cast<int>(i);
  return -1;
}

void TabView::addTabViewItem(std::shared_ptr<TabViewItem> item) {
  // Removing first makes the end index count the list without the item.
  if (item && item->tabView_ == this) removeTabViewItem(item.get());
  insertTabViewItem(std::move(item), numberOfTabViewItems());
}

void TabView::insertTabViewItem(std::shared_ptr<TabViewItem> item, int index) {
  if (!item) raise(kInvalidArgumentException, "a tab view item is required");
  if (item->tabView_) {
    // Removing an earlier item shifts the rest down: moving A of A,B,C to index 3 inserts at 2,
    // giving B,C,A.
    if (item->tabView_ == this && indexOfTabViewItem(item.get()) < index) --index;
    item->tabView_->removeTabViewItem(item.get());
  }
  if (index < 0 || index > numberOfTabViewItems())
    raise(kRangeException,
          "tab index " + std::to_string(index) + " beyond " + std::to_string(numberOfTabViewItems()));
  item->tabView_ = this;
  items_.insert(items_.begin() + index, item);
  // The first item added is shown without asking the delegate.
  if (!selected_) show(item);
}

void TabView::removeTabViewItem(TabViewItem* item) {
  int index = indexOfTabViewItem(item);
  if (index < 0) return;
  // The copy keeps the item alive after the erase.
  auto removed = items_[static_cast<std::size_t>(index)];
  items_.erase(items_.begin() + index);
  removed->tabView_ = nullptr;
  if (removed != selected_) return;
  removed->view()->removeFromSuperview();
  selected_.reset();
  // The item that slid into the removed index is shown, or the new last one: removing index 3 of
  // four shows index 2.
  if (!items_.empty()) show(items_[static_cast<std::size_t>(std::min(index, numberOfTabViewItems() - 1))]);
}

void TabView::removeAllTabViewItems() {
  while (!items_.empty()) removeTabViewItem(items_.back().get());
}

void TabView::show(const std::shared_ptr<TabViewItem>& item) {
  if (selected_) selected_->view()->removeFromSuperview();
  selected_ = item;
  if (!item) return;
  const auto& view = item->view();
  view->setFrame(contentRect());
  addSubview(view);
}

bool TabView::selectTabViewItem(TabViewItem* item) {
  int index = indexOfTabViewItem(item);
  if (index < 0) return false;
  auto target = items_[static_cast<std::size_t>(index)];
  // Reselecting the current item succeeds with no delegate calls.
  if (target == selected_) return true;
  if (delegate_ && !delegate_->tabViewShouldSelectItem(*this, *target)) return false;
  if (delegate_) delegate_->tabViewWillSelectItem(*this, *target);
  show(target);
  if (delegate_) delegate_->tabViewDidSelectItem(*this, *target);
  return true;
}

// Only the selected item's view is in the tree, so view changes of other items need nothing here.
void TabView::itemViewDidChange(TabViewItem& item, const std::shared_ptr<View>& old) {
  if (selected_.get() != &item) return;
  if (old) old->removeFromSuperview();
  item.view()->setFrame(contentRect());
  addSubview(item.view());
}

void TabView::setFrame(const Rect& frame) {
  View::setFrame(frame);
  if (selected_) selected_->view()->setFrame(contentRect());
}

}  // namespace platform::ui
