/*
 * Drives OutlineView with Tree, a data source over an owned Node hierarchy, and Watcher, a
 * delegate that can veto one item by name and records selection, expand and collapse notices as
 * strings. Items are raw Node addresses, a null item meaning the root, and the fixture's rows and
 * item helpers read back only what is visible. The tests cover depth-first rows of expanded items,
 * collapsing with or without children, delegate-approved selection that follows its item across
 * reloadData, items that leave the tree, and a layout dictionary that builds a TabView and an
 * OutlineView.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Layout.h"
#include "platform/ui/OutlineView.h"
#include "platform/ui/TabView.h"

using namespace platform::ui;
using platform::Value;

namespace {

struct Node {
  std::string name;
  // Children are held through unique_ptr so each Node keeps its address when the vector grows;
  // those addresses are the items the view holds.
  std::vector<std::unique_ptr<Node>> children;
  Node* add(std::string childName) {
    children.push_back(std::make_unique<Node>());
    children.back()->name = std::move(childName);
    return children.back().get();
  }
};

// A tree held in memory; it counts the questions so that tests can see the
// view asks only about what it shows.
struct Tree : OutlineViewDataSource {
  Node root;
  int childQuestions = 0;
  static const Node& of(OutlineItem item, const Node& root) {
    // A null item stands for the root, so top-level questions are answered from root.
    return item ? *static_cast<const Node*>(item) : root;
  }
  int numberOfChildrenOfItem(OutlineView&, OutlineItem item) override {
    ++childQuestions;
    return static_cast<int>(of(item, root).children.size());
  }
  OutlineItem childOfItem(OutlineView&, int index, OutlineItem item) override {
    // at throws on an index outside the children instead of reading past them.
    return of(item, root).children.at(static_cast<std::size_t>(index)).get();
  }
  // Only nodes with children are expandable, which is why expanding the leaf B does nothing.
  bool isItemExpandable(OutlineView&, OutlineItem item) override { return !of(item, root).children.empty(); }
  Value objectValueForItem(OutlineView&, OutlineItem item) override { return Value(of(item, root).name); }
};

struct Watcher : OutlineViewDelegate {
  std::string refuse;
  std::vector<std::string> events;
  // Casts the item straight to a Node, so it relies on being given a non-null item.
  static std::string name(OutlineItem item) { return static_cast<const Node*>(item)->name; }
  bool outlineViewShouldSelectItem(OutlineView&, OutlineItem item) override { return name(item) != refuse; }
  void outlineViewSelectionDidChange(OutlineView& view) override {
    // With nothing selected the notice reads "selected none", which the selection test checks
    // last.
    events.push_back("selected " + (view.selectedItem() ? name(view.selectedItem()) : std::string("none")));
  }
  void outlineViewItemDidExpand(OutlineView&, OutlineItem item) override {
    events.push_back("+" + name(item));
  }
  void outlineViewItemDidCollapse(OutlineView&, OutlineItem item) override {
    events.push_back("-" + name(item));
  }
};

class OutlineViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Node* a = tree.root.add("A");
    Node* a1 = a->add("A1");
    a1->add("A1x");
    a->add("A2");
    tree.root.add("B");
    view.setDataSource(&tree);
    view.setDelegate(&watcher);
  }
  // Each visible row becomes its text after two spaces per level, e.g. A1x at level 2 reads "
  // A1x".
  std::vector<std::string> rows() {
    std::vector<std::string> shown;
    for (int r = 0; r < view.numberOfRows(); ++r)
      shown.push_back(std::string(static_cast<std::size_t>(view.levelForRow(r)) * 2, ' ') +
                      view.valueAtRow(r).toText());
    return shown;
  }
  // Searches visible rows only, so an item inside a collapsed parent gives nullptr.
  OutlineItem item(const std::string& name) {
    for (int r = 0; r < view.numberOfRows(); ++r)
      if (view.valueAtRow(r).toText() == name) return view.itemAtRow(r);
    return nullptr;
  }
  Tree tree;
  Watcher watcher;
  // Declared after tree and watcher so it is destroyed before the data source and delegate it
  // points to.
  OutlineView view;
};

TEST_F(OutlineViewTest, ShowsExpandedItemsDepthFirstAndCollapsesWithOrWithoutChildren) {
  EXPECT_EQ(rows(), (std::vector<std::string>{"A", "B"}));
  view.expandItem(item("B"));  // a leaf does not expand
  EXPECT_FALSE(view.isItemExpanded(item("B")));

  view.expandItem(item("A"));
  EXPECT_EQ(rows(), (std::vector<std::string>{"A", "  A1", "  A2", "B"}));
  view.collapseItem(item("A"));
  // Passing true also expands the children, which adds the "+A1" notice and shows A1x.
  view.expandItem(item("A"), true);
  EXPECT_EQ(rows(), (std::vector<std::string>{"A", "  A1", "    A1x", "  A2", "B"}));
  EXPECT_EQ(view.levelForItem(item("A1x")), 2);

  // Collapsing alone keeps the inner state for the next opening; with the
  // children it does not.
  OutlineItem a = item("A");
  view.collapseItem(a);
  EXPECT_EQ(rows(), (std::vector<std::string>{"A", "B"}));
  view.expandItem(a);
  EXPECT_EQ(rows().size(), 5u);
  // Collapsing with children notifies the inner item first, "-A1" before "-A", and the next plain
  // expand shows A1 closed again.
  view.collapseItem(a, true);
  view.expandItem(a);
  EXPECT_EQ(rows(), (std::vector<std::string>{"A", "  A1", "  A2", "B"}));
  EXPECT_EQ(watcher.events,
            (std::vector<std::string>{"+A", "-A", "+A", "+A1", "-A", "+A", "-A1", "-A", "+A"}));
}

TEST_F(OutlineViewTest, SelectionAsksTheDelegateAndFollowsItsItemAcrossReloads) {
  watcher.refuse = "B";
  // The delegate refuses B, so the call fails and nothing becomes selected.
  EXPECT_FALSE(view.selectItem(item("B")));
  EXPECT_EQ(view.selectedRow(), -1);
  // Row 7 is beyond the two visible rows, so it is refused.
  EXPECT_FALSE(view.selectRow(7));

  EXPECT_TRUE(view.selectItem(item("A")));
  // Reselecting the current item succeeds without a second change notice; the count of "selected
  // A" at the end checks that.
  EXPECT_TRUE(view.selectItem(item("A")));  // already selected: no second notice
  view.expandItem(item("A"));
  ASSERT_TRUE(view.selectItem(item("A2")));
  // Rows are A, A1, A2, B, so A2 is row 2.
  EXPECT_EQ(view.selectedRow(), 2);

  // A new first row moves the selected row, not the selected item.
  tree.root.children.insert(tree.root.children.begin(), std::make_unique<Node>(Node{"Z", {}}));
  // After reloadData the selection is found again by item: Z takes row 0, so A2 moves to row 3.
  view.reloadData();
  EXPECT_EQ(view.selectedRow(), 3);
  EXPECT_EQ(view.valueAtRow(view.selectedRow()).toText(), "A2");

  // A selected item that is gone leaves nothing selected.
  view.collapseItem(item("A"));
  // Collapsing A hides A2, so the selection is dropped and selectedRow reports -1.
  EXPECT_EQ(view.selectedRow(), -1);
  view.selectItem(item("Z"));
  view.deselectAll();
  EXPECT_EQ(watcher.events.back(), "selected none");
  EXPECT_EQ(std::count(watcher.events.begin(), watcher.events.end(), "selected A"), 1);
}

TEST_F(OutlineViewTest, AnItemGoneFromTheTreeIsNoLongerExpanded) {
  view.expandItem(item("A"));
  // The node is moved out rather than destroyed, so taken keeps its address valid to ask about
  // after reloadData has forgotten it.
  std::unique_ptr<Node> taken = std::move(tree.root.children.front());
  tree.root.children.erase(tree.root.children.begin());
  view.reloadData();
  EXPECT_EQ(rows(), (std::vector<std::string>{"B"}));
  EXPECT_FALSE(view.isItemExpanded(taken.get()));
  // Without a data source there are no rows to ask about.
  view.setDataSource(nullptr);
  EXPECT_EQ(view.numberOfRows(), 0);
  // With no data source, valueAtRow answers an empty Value even for row 0.
  EXPECT_EQ(view.valueAtRow(0), Value());
}

TEST(OutlineViewLayout, LayoutsNameTheTreeAndHiddenTabs) {
  platform::Dictionary tab1{{"identifier", Value("one")}, {"label", Value("One")}};
  platform::Dictionary tab2{{"identifier", Value("two")}, {"hidden", Value(true)}};
  platform::Dictionary tabs{{"class", Value("TabView")},
                            {"id", Value("tabs")},
                            {"tabViewType", Value("noTabsNoBorder")},
                            {"items", Value(platform::Array{Value(tab1), Value(tab2)})}};
  platform::Dictionary tree{{"class", Value("OutlineView")}, {"id", Value("tree")}};
  platform::Dictionary file{{"objects", Value(platform::Array{Value(tabs), Value(tree)})}};
  // Objects in the file are found again by their "id" and the requested type.
  Layout layout = loadLayout(Value(file), nullptr, "test");
  auto tabView = layout.object<TabView>("tabs");
  ASSERT_TRUE(tabView);
  // The tab view type noTabsNoBorder turns off both the tabs and the border.
  EXPECT_FALSE(tabView->showsTabs());
  EXPECT_FALSE(tabView->hasBorder());
  EXPECT_FALSE(tabView->tabViewItemAtIndex(0)->isHidden());
  EXPECT_TRUE(tabView->tabViewItemAtIndex(1)->isHidden());
  EXPECT_TRUE(tabView->selectTabViewItemAtIndex(1));  // hidden, yet selectable
  EXPECT_TRUE(layout.object<OutlineView>("tree"));
}

}  // namespace
