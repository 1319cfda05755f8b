/*
 * Drives PrintOptionTreeDataSource through a real outline view. Each test writes a PanesTree.plist
 * into the fixture bundle, points the principal bundle at it and attaches the data source, then
 * reads the visible rows back. Groups carry itemName and items, options carry mainAlias, and
 * differedWithDefault marks an item whose value differs from its default.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PanelFixture.h"
#include "entry/PrintOptionTreeDataSource.h"
#include "platform/ui/OutlineView.h"
#include "util/BundleFunctions.h"

using ComTavRinKZ2M4_Plugin::PrintOptionTreeDataSource;
using platform::Array;
using platform::Dictionary;
using platform::Value;
namespace ui = platform::ui;

namespace {

Value group(const std::string& name, Array items, bool differed = false) {
  Dictionary node{{"itemName", Value(name)}, {"items", Value(std::move(items))}};
  if (differed) node["differedWithDefault"] = Value(true);
  return Value(node);
}

Value option(const std::string& alias, bool differed = false) {
  Dictionary node{{"mainAlias", Value(alias)}};
  if (differed) node["differedWithDefault"] = Value(true);
  return Value(node);
}

class PrintOptionTree : public entry_tests::PanelFixture {
 protected:
  // The principal bundle is global, so clearing it keeps later tests from reading this fixture's
  // bundle.
  void TearDown() override { ComTavRinKZ2M4_Plugin::SetNSBundleForPrincipalBundle(nullptr); }
  // Rewrites the tree file before attaching, so each load within a test starts from the new tree.
  void load(const Array& top) {
    writePlist(bundlePath + "/Contents/Resources/PanesTree.plist", Value(Dictionary{{"items", Value(top)}}));
    ComTavRinKZ2M4_Plugin::SetNSBundleForPrincipalBundle(bundle);
    source.setOutlineView(&outline, false);
  }
  // Renders each row as its text indented two spaces per outline level, so that expansion shows up
  // in the comparison.
  std::vector<std::string> rows() {
    std::vector<std::string> shown;
    for (int r = 0; r < outline.numberOfRows(); ++r)
      shown.push_back(std::string(static_cast<std::size_t>(outline.levelForRow(r)) * 2, ' ') +
                      outline.valueAtRow(r).toText());
    return shown;
  }
  ui::OutlineView outline;
  PrintOptionTreeDataSource source;
};

TEST_F(PrintOptionTree, TheCurrentSettingNodeIsLeftOutOrIsTheWholeTree) {
  const Value current = group("CurrentSetting", {group("Finishing", {option("Staple")})});
  load({group("Paper", {option("Size"), option("Type")}), current});
  outline.reloadData();
  // Placed last at the top level, CurrentSetting is left out.
  EXPECT_EQ(rows(), (std::vector<std::string>{"Paper"}));

  load({current, group("Paper", {option("Size")})});
  outline.reloadData();
  // Placed first at the top level, its children replace the whole tree.
  EXPECT_EQ(rows(), (std::vector<std::string>{"Finishing"}));

  // Nowhere else does the node count.
  load({group("Paper", {}), current, group("Job", {})});
  outline.reloadData();
  EXPECT_EQ(rows(), (std::vector<std::string>{"Paper", "CurrentSetting", "Job"}));
}

TEST_F(PrintOptionTree, RefreshOpensExactlyTheGroupsThatHoldADifference) {
  load({group("Paper", {group("Tray", {option("Bypass", true)}), group("Size", {option("A4")})}),
        group("Job", {option("Name")})});
  outline.reloadData();
  // While Paper is collapsed, row 1 is Job.
  outline.expandItem(outline.itemAtRow(1), true);  // Job, opened by hand
  // Refresh collapses Job, which holds no difference, and opens Paper and Tray down to Bypass.
  source.refresh();
  EXPECT_EQ(rows(), (std::vector<std::string>{"Paper", "  Tray", "    Bypass", "  Size", "Job"}));
  // Icons tell groups, settings and differences apart.
  const ui::OutlineItem bypass = outline.itemAtRow(2);
  ASSERT_TRUE(source.iconForItem(outline.itemAtRow(0)));
  EXPECT_EQ(source.iconForItem(outline.itemAtRow(0))->size(), (ui::Size{16, 16}));
  // A differing option, a plain option and a group each get a different icon.
  EXPECT_NE(source.iconForItem(bypass), source.iconForItem(outline.itemAtRow(3)));
  EXPECT_NE(source.iconForItem(outline.itemAtRow(0)), source.iconForItem(bypass));
}

TEST_F(PrintOptionTree, PanesWithoutAPanelNameAreGrayAndCannotBeChosen) {
  load({Value(Dictionary{{"bundleName", Value("NoSuchPane")}}), group("Group", {})});
  outline.reloadData();
  ASSERT_EQ(outline.numberOfRows(), 2);
  EXPECT_EQ(outline.valueAtRow(0).toText(), "NoSuchPane");
  // A pane whose bundle cannot be found shows its bundle name and is drawn gray.
  EXPECT_TRUE(source.isGrayItem(outline.itemAtRow(0)));
  EXPECT_FALSE(outline.selectRow(0));
  EXPECT_TRUE(outline.selectRow(1));
  // A group can be selected but not edited.
  EXPECT_FALSE(outline.canEditRow(1));
}

TEST_F(PrintOptionTree, AWideRowWidensTheColumn) {
  load({group(std::string(80, 'W'), {})});
  const double before = outline.columnWidth();
  outline.reloadData();
  // Asking for the row's value measures its text and widens the column to fit.
  outline.valueAtRow(0);
  EXPECT_GT(outline.columnWidth(), before);
}

}  // namespace
