/*
 * Tests DataSource as the data source and delegate of an outline view that mirrors a pane's nested
 * tab views as a tree. Helpers build tab items and views that hold a tab view. show() registers
 * the root tab view with DataSource and attaches the source to the outline, and TearDown undoes
 * both so no test sees another's root. The tests check which tabs become rows, which are skipped
 * or flattened, and that selecting a row selects the matching tab at each level of nesting.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "entry/DataSource.h"
#include "entry/TabViewItem.h"
#include "platform/ui/OutlineView.h"
#include "platform/ui/TabView.h"

namespace ui = platform::ui;

namespace {

// Content is optional: a tab without it has no nested tab view and so no children.
std::shared_ptr<ui::TabViewItem> tab(const std::string& identifier, const std::string& label,
                                     std::shared_ptr<ui::View> content = nullptr, bool hidden = false) {
  auto item = std::make_shared<ui::TabViewItem>(identifier);
  item->setLabel(label);
  item->setHidden(hidden);
  if (content) item->setView(content);
  return item;
}

// A view holding a tab view with the tabs given, as a pane lays them out.
std::shared_ptr<ui::View> withTabs(std::vector<std::shared_ptr<ui::TabViewItem>> tabs,
                                   std::shared_ptr<ui::TabView>* made = nullptr) {
  auto content = std::make_shared<ui::View>(ui::Rect(0, 0, 400, 300));
  auto tabView = std::make_shared<ui::TabView>(ui::Rect(0, 0, 400, 300));
  for (auto& item : tabs) tabView->addTabViewItem(item);
  content->addSubview(tabView);
  // Hands back the inner tab view so a test can inspect or change its selection and tab display.
  if (made) *made = tabView;
  return content;
}

class DetailedSettingsTree : public ::testing::Test {
 protected:
  // The root tab view is registered through a static setter on DataSource, so it is cleared after
  // each test along with the outline's links.
  void TearDown() override {
    outline.setDataSource(nullptr);
    outline.setDelegate(nullptr);
    DataSource::setRootTabView(nullptr);
  }
  void show(ui::TabView& root) {
    DataSource::setRootTabView(&root);
    outline.setDataSource(&source);
    outline.setDelegate(&source);
  }
  // Each row's text is indented two spaces per outline level, so the expected lists show the
  // tree's shape.
  std::vector<std::string> rows() {
    std::vector<std::string> shown;
    for (int r = 0; r < outline.numberOfRows(); ++r)
      shown.push_back(std::string(static_cast<std::size_t>(outline.levelForRow(r)) * 2, ' ') +
                      outline.valueAtRow(r).toText());
    return shown;
  }
  // Returns -1 when no row shows that text.
  int row(const std::string& text) {
    for (int r = 0; r < outline.numberOfRows(); ++r)
      if (outline.valueAtRow(r).toText() == text) return r;
    return -1;
  }
  DataSource source;
  ui::OutlineView outline;
};

TEST_F(DetailedSettingsTree, SubTabsBecomeLeavesAndChoosingOneShowsItsTabs) {
  std::shared_ptr<ui::TabView> subTabs, nested;
  auto sub = withTabs(
      {tab("s1", "Booklet"), tab("s2", "Off", nullptr, true), tab("s3", "N-up"), tab("s4", "Poster")},
      &subTabs);
  // The tab identified as TabNotSupport holds the sub-tabs. It gets no row of its own, and its
  // visible sub-tabs appear as leaves in its place.
  auto layoutPane = withTabs({tab("basic", "Basic"), tab("TabNotSupport", "Imposition", sub)}, &nested);
  ui::TabView root(ui::Rect(0, 0, 600, 400));
  root.addTabViewItem(tab("Color", "Colour"));
  root.addTabViewItem(tab("Layout", "Layout", layoutPane));
  show(root);

  EXPECT_EQ(rows(), (std::vector<std::string>{"Colour", "Layout"}));
  EXPECT_FALSE(outline.isExpandable(outline.itemAtRow(0)));  // no nested tab view
  outline.expandItem(outline.itemAtRow(1));
  // The tab of sub-tabs has no row of its own: one leaf per visible sub-tab.
  EXPECT_EQ(rows(),
            (std::vector<std::string>{"Colour", "Layout", "  Basic", "  Booklet", "  N-up", "  Poster"}));
  // Looking for children moved no selection and turned the nested tabs off.
  EXPECT_EQ(root.indexOfSelectedTabViewItem(), 0);
  EXPECT_FALSE(nested->showsTabs());

  // Choosing a leaf selects the tab on its path at every level: Layout in the root, TabNotSupport
  // in the pane, and s3 among the sub-tabs.
  ASSERT_TRUE(outline.selectRow(row("N-up")));
  EXPECT_EQ(root.selectedTabViewItem()->identifier(), "Layout");
  EXPECT_EQ(nested->selectedTabViewItem()->identifier(), "TabNotSupport");
  EXPECT_EQ(subTabs->selectedTabViewItem()->identifier(), "s3");
  EXPECT_FALSE(outline.isExpandable(outline.itemAtRow(row("N-up"))));
  EXPECT_FALSE(outline.canEditRow(row("N-up")));

  outline.selectRow(row("Colour"));
  EXPECT_EQ(root.selectedTabViewItem()->identifier(), "Color");
}

TEST_F(DetailedSettingsTree, HiddenChildrenAreSkippedWhereverTheyStand) {
  std::shared_ptr<ui::TabView> nested;
  // Two hidden children, one of them the main tab, both before the last
  // visible one: asking for child i must skip both.
  auto pane = withTabs(
      {tab("a", "First"), tab("parent_main", "Main"), tab("b", "Gone", nullptr, true), tab("c", "Last")},
      &nested);
  ui::TabView root;
  root.addTabViewItem(tab("Job", "Job", pane));
  show(root);
  // childAtIndex counts only visible children other than the main tab, so index 1 is Last and
  // index 2 is past the end.
  TabViewItem* job = DataSource::rootItems().front().get();
  EXPECT_EQ(job->numberOfChildren(), 2);
  ASSERT_TRUE(job->childAtIndex(1));
  EXPECT_EQ(job->childAtIndex(1)->titlename(), "Last");
  EXPECT_EQ(job->childAtIndex(2), nullptr);
  // The main tab, though it has no row, stays reachable through childMain.
  ASSERT_TRUE(job->childMain());
  EXPECT_EQ(job->childMain()->titlename(), "Main");

  outline.expandItem(outline.itemAtRow(0));
  EXPECT_EQ(rows(), (std::vector<std::string>{"Job", "  First", "  Last"}));
  // Choosing the pane shows its main tab.
  nested->selectTabViewItemAtIndex(3);
  ASSERT_TRUE(outline.selectRow(0));
  EXPECT_EQ(nested->selectedTabViewItem()->identifier(), "parent_main");
  // A null item gets a fixed placeholder text.
  EXPECT_EQ(source.objectValueForItem(outline, nullptr).toText(), "item Unknown");
}

TEST_F(DetailedSettingsTree, TabViewsWithoutFocusRingAreNotNavigation) {
  std::shared_ptr<ui::TabView> decoration;
  auto pane = withTabs({tab("x", "X"), tab("y", "Y")}, &decoration);
  // A tab view without a focus ring counts as decoration: its tab gives no children, and it keeps
  // showing its tabs.
  decoration->setFocusRingType(ui::FocusRingType::None);
  ui::TabView root;
  root.addTabViewItem(tab("Stamp", "Stamp", pane));
  show(root);
  EXPECT_FALSE(outline.isExpandable(outline.itemAtRow(0)));
  EXPECT_TRUE(decoration->showsTabs());
}

}  // namespace
