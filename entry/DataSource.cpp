/*
 * Feeds the outline view a tree that mirrors a tab view. A process-wide root holds the tab view
 * and one TabViewItem node per top-level tab, and setRootTabView rebuilds it. Each outline item is
 * a raw pointer to a node, and a null item stands for the root. Node methods answer the queries
 * below the top level, and a selection change is passed on to the selected node's select().
 */
#include "entry/DataSource.h"

namespace {

struct Root {
  platform::ui::TabView* tabView = nullptr;
  std::vector<std::unique_ptr<TabViewItem>> items;
};

Root& root() {
  static Root shared;
  return shared;
}

}  // namespace

void DataSource::setRootTabView(platform::ui::TabView* tabView) {
  Root& r = root();
  r.tabView = tabView;
  // Freeing the old nodes means outline items handed out before this call no longer point at live
  // nodes.
  r.items.clear();
  if (!tabView) return;
  for (const auto& tab : tabView->tabViewItems()) {
    auto item = std::make_unique<TabViewItem>();
    item->setTabViewItem(*tab, *tabView);
    r.items.push_back(std::move(item));
  }
}

platform::ui::TabView* DataSource::rootTabView() { return root().tabView; }

const std::vector<std::unique_ptr<TabViewItem>>& DataSource::rootItems() { return root().items; }

int DataSource::numberOfChildrenOfItem(platform::ui::OutlineView&, platform::ui::OutlineItem item) {
  if (!item) return static_cast<int>(root().items.size());
  return node(item)->numberOfChildren();
}

platform::ui::OutlineItem DataSource::childOfItem(platform::ui::OutlineView&, int index,
                                                  platform::ui::OutlineItem item) {
  if (item) return node(item)->childAtIndex(index);
  const auto& items = root().items;
  // An index out of range answers null rather than reading past the vector.
  if (index < 0 || index >= static_cast<int>(items.size())) return nullptr;
  return items[static_cast<std::size_t>(index)].get();
}

bool DataSource::isItemExpandable(platform::ui::OutlineView&, platform::ui::OutlineItem item) {
  // The root can expand only when the tab view has tabs.
  return item ? node(item)->isExpandable() : !root().items.empty();
}

platform::Value DataSource::objectValueForItem(platform::ui::OutlineView&, platform::ui::OutlineItem item) {
  // A null item is the root, which shows placeholder text.
  if (!item) return platform::Value("item Unknown");
  return platform::Value(node(item)->displayName());
}

void DataSource::outlineViewSelectionDidChange(platform::ui::OutlineView& view) {
  if (platform::ui::OutlineItem item = view.selectedItem()) node(item)->select();
}
