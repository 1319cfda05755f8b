/*
 * Builds the detailed-settings tree lazily from the live tab views. A node finds its tab by label
 * on every use. It finds its children only when first asked, by selecting its own tab so the
 * nested tab view can be found, then putting the earlier selections back. selectme walks from the
 * root down, so outer tabs are shown before inner ones. tabBackup and tabRestore save and restore
 * the selections of up to three ancestor tab views around that search.
 */
#include "entry/TabViewItem.h"

namespace {

constexpr const char* kMainChild = "parent_main";
constexpr const char* kSubTabs = "TabNotSupport";
// The tree follows nested tab views this far up when it saves selections.
constexpr std::size_t kBackupDepth = 3;

// A tab view nested in a view. Panes switch the focus ring off on tab views
// that are decoration rather than navigation, and the tree leaves those out.
platform::ui::TabView* nestedTabView(platform::ui::View& view) {
  return view.findView<platform::ui::TabView>([&](const platform::ui::TabView& tabs) {
    // The view itself is excluded, so only tab views inside it count.
    return &tabs != &view && tabs.focusRingType() != platform::ui::FocusRingType::None;
  });
}

platform::ui::TabViewItem* tabWithLabel(platform::ui::TabView& view, const std::string& label) {
  // With duplicate labels the first tab wins; a renamed or removed tab gives null.
  for (const auto& item : view.tabViewItems())
    if (item->label() == label) return item.get();
  return nullptr;
}

}  // namespace

void TabViewItem::setTabViewItem(platform::ui::TabViewItem& item, platform::ui::TabView& view) {
  titlename_ = item.label();
  tabview_ = &view;
  parent_ = nullptr;
}

platform::ui::TabViewItem* TabViewItem::tab() const {
  return tabview_ ? tabWithLabel(*tabview_, titlename_) : nullptr;
}

TabViewItem* TabViewItem::childMain() {
  loadChildren();
  return child_main_;
}

bool TabViewItem::isExpandable() {
  loadChildren();
  // A nested tab view whose tabs are all hidden still leaves the node unexpandable, since only
  // visible children are counted.
  return childrenState_ == Children::Loaded && numberOfChildren() > 0;
}

int TabViewItem::numberOfChildren() {
  loadChildren();
  int count = 0;
  for (const auto& child : children_)
    if (!child->isHidden_) ++count;
  return count;
}

TabViewItem* TabViewItem::childAtIndex(int index) {
  loadChildren();
  if (index < 0) return nullptr;
  for (const auto& child : children_) {
    if (child->isHidden_) continue;
    // index counts visible children only: with children [main (hidden), X, Y], index 0 gives X, 1
    // gives Y and 2 gives null.
    if (index-- == 0) return child.get();
  }
  return nullptr;
}

void TabViewItem::loadChildren() {
  if (childrenState_ != Children::Unknown) return;
  // Marked before any work, so a node is searched at most once. A leaf, a missing tab, or a view
  // with no nested tab view stays NotExpandable for good.
  childrenState_ = Children::NotExpandable;
  platform::ui::TabViewItem* own = tab();
  if (isLeafNode_ || !own) return;

  // Looking means selecting: put back every selection the search moved.
  platform::ui::TabViewItem* remembered = tabview_->selectedTabViewItem();
  tabBackup();
  selectme();
  platform::ui::TabView* nested = nestedTabView(*own->view());
  if (nested) {
    nested->setTabViewType(platform::ui::TabView::TabViewType::NoTabsBezelBorder);
    childrenState_ = Children::Loaded;
    for (const auto& item : nested->tabViewItems()) addNestedTab(*item, *nested);
  }
  tabRestore();
  // Done after the ancestors are restored, so the node's own tab view ends on the tab it showed
  // before the search.
  if (remembered) tabview_->selectTabViewItem(remembered);
}

void TabViewItem::addNestedTab(platform::ui::TabViewItem& nested, platform::ui::TabView& nestedView) {
  auto child = std::make_unique<TabViewItem>();
  child->titlename_ = nested.label();
  child->tabview_ = &nestedView;
  child->parent_ = this;
  child->isHidden_ = nested.isHidden();
  // The main child is still stored in children_ but hidden, so the tree never lists it and only
  // childMain reaches it.
  if (nested.identifier() == kMainChild) {
    child->isHidden_ = true;
    child_main_ = child.get();
  } else if (nested.identifier() == kSubTabs) {
    platform::ui::TabView* subTabs = nestedTabView(*nested.view());
    if (!subTabs) return;
    subTabs->setTabViewType(platform::ui::TabView::TabViewType::NoTabsBezelBorder);
    // myIndex_ keeps the position among all sub-tabs, hidden ones included: sub-tabs A, hidden B
    // and C give leaves A with 1 and C with 3. The leaves become children of this node and carry
    // the TabNotSupport tab's label so selectme can find that tab. The tab's own node is dropped.
    for (int i = 0; i < subTabs->numberOfTabViewItems(); ++i) {
      const platform::ui::TabViewItem& sub = *subTabs->tabViewItemAtIndex(i);
      if (sub.isHidden()) continue;
      auto leaf = std::make_unique<TabViewItem>();
      leaf->titlename_ = child->titlename_;
      leaf->tabview_ = &nestedView;
      leaf->parent_ = this;
      leaf->myIndex_ = i + 1;
      leaf->subtitlename_ = sub.label();
      leaf->isLeafNode_ = true;
      leaf->subTabView_ = subTabs;
      // Set here so that a leaf never searches for children of its own.
      leaf->childrenState_ = Children::NotExpandable;
      children_.push_back(std::move(leaf));
    }
    return;
  }
  children_.push_back(std::move(child));
}

void TabViewItem::selectme() {
  if (parent_) parent_->selectme();
  if (platform::ui::TabViewItem* own = tab()) tabview_->selectTabViewItem(own);
  // myIndex_ counts from 1, so the sub-tab is chosen at myIndex_ - 1, after the outer tabs have
  // been shown.
  if (isLeafNode_ && subTabView_) subTabView_->selectTabViewItemAtIndex(myIndex_ - 1);
}

void TabViewItem::select() {
  selectme();
  if (TabViewItem* main = childMain()) main->selectme();
}

void TabViewItem::tabBackup() {
  backup_tab_.clear();
  backup_index_.clear();
  // Nodes without a tab view are passed over and do not count toward the kBackupDepth limit.
  for (TabViewItem* node = parent_; node && backup_tab_.size() < kBackupDepth; node = node->parent_) {
    if (!node->tabview_) continue;
    backup_tab_.push_back(node->tabview_);
    backup_index_.push_back(node->tabview_->indexOfSelectedTabViewItem());
  }
}

void TabViewItem::tabRestore() {
  // Outermost first, as a user would click back.
  for (std::size_t i = backup_tab_.size(); i-- > 0;)
    backup_tab_[i]->selectTabViewItemAtIndex(backup_index_[i]);
}
