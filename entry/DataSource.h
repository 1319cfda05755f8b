#pragma once
// The detailed-settings dialog's tree: one top-level row per tab of the
// dialog's tab view, the nested tabs beneath. Choosing a row shows its tab.
// The root tab view and its nodes are kept process-wide, like the dialog.

#include <memory>
#include <vector>

#include "entry/TabViewItem.h"
#include "platform/ui/OutlineView.h"
#include "platform/ui/TabView.h"

class DataSource : public platform::ui::OutlineViewDataSource, public platform::ui::OutlineViewDelegate {
 public:
  // The tab view beside the tree (not owned; none forgets it). The nodes are
  // made again from its tabs.
  static void setRootTabView(platform::ui::TabView* tabView);
  static platform::ui::TabView* rootTabView();
  static const std::vector<std::unique_ptr<TabViewItem>>& rootItems();

  int numberOfChildrenOfItem(platform::ui::OutlineView& view, platform::ui::OutlineItem item) override;
  platform::ui::OutlineItem childOfItem(platform::ui::OutlineView& view, int index,
                                        platform::ui::OutlineItem item) override;
  bool isItemExpandable(platform::ui::OutlineView& view, platform::ui::OutlineItem item) override;
  platform::Value objectValueForItem(platform::ui::OutlineView& view,
                                     platform::ui::OutlineItem item) override;

  bool outlineViewShouldSelectItem(platform::ui::OutlineView&, platform::ui::OutlineItem) override {
    return true;
  }
  bool outlineViewShouldEditItem(platform::ui::OutlineView&, platform::ui::OutlineItem) override {
    return false;
  }
  void outlineViewSelectionDidChange(platform::ui::OutlineView& view) override;

 private:
  static TabViewItem* node(platform::ui::OutlineItem item) {
    return static_cast<TabViewItem*>(const_cast<void*>(item));
  }
};
