#pragma once
// A tab view: tabs (TabViewItem) of which one is selected; the selected tab's
// view is the tab view's one subview, sized to the content area.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/TabViewItem.h"
#include "platform/ui/View.h"

namespace platform::ui {

class TabView;

class TabViewDelegate {
 public:
  virtual ~TabViewDelegate() = default;
  virtual bool tabViewShouldSelectItem(TabView&, TabViewItem&) { return true; }
  virtual void tabViewWillSelectItem(TabView&, TabViewItem&) {}
  virtual void tabViewDidSelectItem(TabView&, TabViewItem&) {}
};

class TabView : public View {
 public:
  enum class TabViewType {
    TopTabsBezelBorder,
    BottomTabsBezelBorder,
    NoTabsBezelBorder,
    NoTabsLineBorder,
    NoTabsNoBorder
  };

  explicit TabView(Rect frame = {}) : View(frame) {}
  std::string className() const override { return "TabView"; }

  TabViewType tabViewType() const { return type_; }
  void setTabViewType(TabViewType type);
  bool showsTabs() const {
    return type_ == TabViewType::TopTabsBezelBorder || type_ == TabViewType::BottomTabsBezelBorder;
  }
  bool hasBorder() const { return type_ != TabViewType::NoTabsNoBorder; }
  bool drawsBackground() const { return drawsBackground_; }
  void setDrawsBackground(bool draws) { drawsBackground_ = draws; }
  // The area the selected tab's view fills, in the tab view's bounds.
  Rect contentRect() const;

  const std::vector<std::shared_ptr<TabViewItem>>& tabViewItems() const { return items_; }
  int numberOfTabViewItems() const { return static_cast<int>(items_.size()); }
  TabViewItem* tabViewItemAtIndex(int index) const;
  int indexOfTabViewItem(const TabViewItem* item) const;
  int indexOfTabViewItemWithIdentifier(const std::string& identifier) const;
  // Adding the first item selects it. An item already in a tab view moves;
  // an index out of range raises RangeException.
  void addTabViewItem(std::shared_ptr<TabViewItem> item);
  void insertTabViewItem(std::shared_ptr<TabViewItem> item, int index);
  // Removing the selected item selects the one that takes its place (or the new last one).
  void removeTabViewItem(TabViewItem* item);
  void removeAllTabViewItems();

  TabViewItem* selectedTabViewItem() const { return selected_.get(); }
  int indexOfSelectedTabViewItem() const { return indexOfTabViewItem(selected_.get()); }
  // The delegate may refuse; false when the item is not selected afterwards.
  bool selectTabViewItem(TabViewItem* item);
  bool selectTabViewItemAtIndex(int index) { return selectTabViewItem(tabViewItemAtIndex(index)); }
  bool selectTabViewItemWithIdentifier(const std::string& identifier) {
    return selectTabViewItemAtIndex(indexOfTabViewItemWithIdentifier(identifier));
  }

  // Not owned: the delegate must outlive the tab view or be cleared.
  TabViewDelegate* delegate() const { return delegate_; }
  void setDelegate(TabViewDelegate* delegate) { delegate_ = delegate; }

  void setFrame(const Rect& frame) override;

 private:
  friend class TabViewItem;
  void itemViewDidChange(TabViewItem& item, const std::shared_ptr<View>& old);
  void show(const std::shared_ptr<TabViewItem>& item);

  std::vector<std::shared_ptr<TabViewItem>> items_;
  std::shared_ptr<TabViewItem> selected_;
  TabViewType type_ = TabViewType::TopTabsBezelBorder;
  bool drawsBackground_ = true;
  TabViewDelegate* delegate_ = nullptr;
};

}  // namespace platform::ui
