#pragma once
// One node of the detailed-settings dialog's tree. A node stands for a tab:
// the top-level nodes for the dialog's own tabs (one per pane), the nodes
// below them for the tabs of tab views nested in a pane's view. The tree
// finds a node's children only when asked, by looking into the tab's view.
//
// Nested tab identifiers steer the tree: "parent_main" is the tab that shows
// whenever its parent is chosen (it has no row of its own), and
// "TabNotSupport" stands for a tab view of sub-tabs that the tree lists
// one leaf each, instead of a row for the tab itself.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/TabView.h"

class TabViewItem {
 public:
  // A top-level node: the tab of the dialog's tab view with that label.
  void setTabViewItem(platform::ui::TabViewItem& item, platform::ui::TabView& view);

  const std::string& titlename() const { return titlename_; }
  const std::optional<std::string>& subtitlename() const { return subtitlename_; }
  // What the node's row shows.
  const std::string& displayName() const { return subtitlename_ ? *subtitlename_ : titlename_; }
  platform::ui::TabView* tabview() const { return tabview_; }
  // A leaf copy's place among the sub-tabs, from 1; 0 for other nodes.
  int myIndex() const { return myIndex_; }
  bool isHidden() const { return isHidden_; }
  bool isLeafNode() const { return isLeafNode_; }
  TabViewItem* parent() const { return parent_; }
  TabViewItem* childMain();

  bool isExpandable();
  // Children the tree shows: hidden ones are neither counted nor answered.
  int numberOfChildren();
  TabViewItem* childAtIndex(int index);

  // Shows the node's tab: its ancestors' tabs from the top down, then its
  // own; then its main child the same way.
  void select();

 private:
  // The tab the node stands for in its tab view; none when it is gone.
  platform::ui::TabViewItem* tab() const;
  void loadChildren();
  void addNestedTab(platform::ui::TabViewItem& nested, platform::ui::TabView& nestedView);
  void selectme();
  void tabBackup();
  void tabRestore();

  std::string titlename_;
  std::optional<std::string> subtitlename_;
  platform::ui::TabView* tabview_ = nullptr;
  int myIndex_ = 0;
  bool isHidden_ = false;
  bool isLeafNode_ = false;
  TabViewItem* parent_ = nullptr;
  TabViewItem* child_main_ = nullptr;
  // Not looked for yet, none to find (not expandable), or found.
  enum class Children { Unknown, NotExpandable, Loaded } childrenState_ = Children::Unknown;
  std::vector<std::unique_ptr<TabViewItem>> children_;
  // A leaf copy's sub-tabs.
  platform::ui::TabView* subTabView_ = nullptr;
  std::vector<platform::ui::TabView*> backup_tab_;
  std::vector<int> backup_index_;
};
