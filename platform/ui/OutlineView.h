#pragma once
// A tree of rows: a data source answers the tree on demand, the view keeps
// which items are expanded and shows the rows of the root's children and of
// every expanded item beneath them, depth first. Items are the data source's
// own objects, known here only by address; the data source keeps them alive
// while the view shows them. The root is the null item.

#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "platform/Value.h"
#include "platform/ui/TableColumn.h"
#include "platform/ui/View.h"

namespace platform::ui {

class OutlineView;
using OutlineItem = const void*;

class OutlineViewDataSource {
 public:
  virtual ~OutlineViewDataSource() = default;
  virtual int numberOfChildrenOfItem(OutlineView& view, OutlineItem item) = 0;
  virtual OutlineItem childOfItem(OutlineView& view, int index, OutlineItem item) = 0;
  virtual bool isItemExpandable(OutlineView& view, OutlineItem item) = 0;
  // What the row of the item shows.
  virtual Value objectValueForItem(OutlineView& view, OutlineItem item) = 0;
};

class OutlineViewDelegate {
 public:
  virtual ~OutlineViewDelegate() = default;
  virtual bool outlineViewShouldSelectItem(OutlineView&, OutlineItem) { return true; }
  virtual bool outlineViewShouldEditItem(OutlineView&, OutlineItem) { return false; }
  virtual void outlineViewSelectionDidChange(OutlineView&) {}
  virtual void outlineViewItemDidExpand(OutlineView&, OutlineItem) {}
  virtual void outlineViewItemDidCollapse(OutlineView&, OutlineItem) {}
};

class OutlineView : public View {
 public:
  explicit OutlineView(Rect frame = {}) : View(frame) {}
  std::string className() const override { return "OutlineView"; }

  // Neither is owned: each must outlive the view or be cleared.
  OutlineViewDataSource* dataSource() const { return dataSource_; }
  void setDataSource(OutlineViewDataSource* source);
  OutlineViewDelegate* delegate() const { return delegate_; }
  void setDelegate(OutlineViewDelegate* delegate) { delegate_ = delegate; }

  // Asks the data source again for every shown row. Expanded items that are
  // not shown afterwards (gone, or inside a collapsed item) are forgotten; a
  // selected item that is gone leaves nothing selected.
  void reloadData();
  void reloadItem(OutlineItem item, bool reloadChildren = false);

  int numberOfRows() const { return static_cast<int>(rows_.size()); }
  // None for a row out of range.
  OutlineItem itemAtRow(int row) const;
  // -1 for an item that is not shown.
  int rowForItem(OutlineItem item) const;
  // 0 for the root's children; -1 for an item that is not shown.
  int levelForRow(int row) const;
  int levelForItem(OutlineItem item) const { return levelForRow(rowForItem(item)); }
  // What the row shows (nothing out of range).
  Value valueAtRow(int row);

  bool isExpandable(OutlineItem item);
  bool isItemExpanded(OutlineItem item) const { return expanded_.count(item) > 0; }
  // Only a shown item the data source calls expandable expands; with
  // children its expandable descendants expand too.
  void expandItem(OutlineItem item, bool expandChildren = false);
  void collapseItem(OutlineItem item, bool collapseChildren = false);

  // Selection of one row, as a click makes it: the delegate may refuse.
  // False when the row is not selected afterwards.
  bool selectRow(int row);
  bool selectItem(OutlineItem item) { return selectRow(rowForItem(item)); }
  int selectedRow() const { return selectedRow_; }
  OutlineItem selectedItem() const { return itemAtRow(selectedRow_); }
  void deselectAll();
  // Whether the row's cell may be edited in place (the delegate decides).
  bool canEditRow(int row);

  // The one column of the tree, and the indentation of each level.
  double columnWidth() const { return columnWidth_; }
  void setColumnWidth(double width) { columnWidth_ = width; }
  double indentationPerLevel() const { return indentation_; }
  void setIndentationPerLevel(double indentation) { indentation_ = indentation; }
  // Columns by identifier (a layout or its owner adds them).
  void addTableColumn(std::shared_ptr<TableColumn> column) {
    if (column) columns_.push_back(std::move(column));
  }
  const std::vector<std::shared_ptr<TableColumn>>& tableColumns() const { return columns_; }
  // The first column with the identifier; none when there is none.
  TableColumn* tableColumnWithIdentifier(std::string_view identifier) const {
    for (const auto& column : columns_)
      if (column->identifier() == identifier) return column.get();
    return nullptr;
  }

 private:
  struct Row {
    OutlineItem item;
    int level;
  };
  void rebuild(bool forgetHidden);
  void addChildren(OutlineItem parent, int level, std::set<OutlineItem>& seen);
  void expand(OutlineItem item, bool children);
  void collapse(OutlineItem item, bool children);

  OutlineViewDataSource* dataSource_ = nullptr;
  OutlineViewDelegate* delegate_ = nullptr;
  std::vector<Row> rows_;
  std::set<OutlineItem> expanded_;
  int selectedRow_ = -1;
  double columnWidth_ = 200;
  double indentation_ = 16;
  std::vector<std::shared_ptr<TableColumn>> columns_;
};

}  // namespace platform::ui
