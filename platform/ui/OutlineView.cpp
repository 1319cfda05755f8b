/*
 * Shows the tree as a flat list of rows with levels, rebuilt depth first by asking the data source
 * each time. Which items are open is kept as a set of item addresses. The selection is kept as a
 * row index and carried across rebuilds by item. Expanding and collapsing change that set and
 * rebuild without forgetting hidden open items, so an item that is reopened shows its open
 * descendants again. Reloads rebuild and drop open items that are no longer shown.
 */
#include "platform/ui/OutlineView.h"

namespace platform::ui {

void OutlineView::setDataSource(OutlineViewDataSource* source) {
  dataSource_ = source;
  // Addresses from the old source mean nothing for the new one, so the open items and the
  // selection are dropped.
  expanded_.clear();
  selectedRow_ = -1;
  rebuild(true);
}

void OutlineView::reloadData() { rebuild(true); }

void OutlineView::reloadItem(OutlineItem item, bool reloadChildren) {
  // Rows are cheap to ask again: a reload of one item redoes the tree, which
  // also catches children that came or went.
  (void)item;
  (void)reloadChildren;
  rebuild(true);
}

void OutlineView::rebuild(bool forget) {
  // The selected item is read before the rows are cleared, because selectedRow_ indexes the old
  // rows.
  OutlineItem selected = selectedItem();
  rows_.clear();
  std::set<OutlineItem> seen;
  // Without a data source the view has no rows.
  if (dataSource_) addChildren(nullptr, 0, seen);
  // After a reload an expanded item that is not shown is forgotten, so that
  // an address reused by a new item does not open it.
  if (forget)
    for (auto it = expanded_.begin(); it != expanded_.end();)
      it = seen.count(*it) ? std::next(it) : expanded_.erase(it);
  // A selected item that moved keeps its selection at its new row; the delegate is not told of
  // this change.
  selectedRow_ = selected ? rowForItem(selected) : -1;
  setNeedsDisplay();
}

void OutlineView::addChildren(OutlineItem parent, int level, std::set<OutlineItem>& seen) {
  int count = dataSource_->numberOfChildrenOfItem(*this, parent);
  for (int i = 0; i < count; ++i) {
    OutlineItem child = dataSource_->childOfItem(*this, i, parent);
    // A null child is skipped, since null stands for the root.
    if (!child) continue;
    rows_.push_back(Row{child, level});
    seen.insert(child);
    // An item met again under itself would never end.
    if (expanded_.count(child) && level < 64 && dataSource_->isItemExpandable(*this, child))
      addChildren(child, level + 1, seen);
  }
}

OutlineItem OutlineView::itemAtRow(int row) const {
  if (row < 0 || row >= numberOfRows()) return nullptr;
  return rows_[static_cast<std::size_t>(row)].item;
}

int OutlineView::rowForItem(OutlineItem item) const {
  if (!item) return -1;
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].item == item) return static_cast<int>(i);
  return -1;
}

int OutlineView::levelForRow(int row) const {
  if (row < 0 || row >= numberOfRows()) return -1;
  return rows_[static_cast<std::size_t>(row)].level;
}

Value OutlineView::valueAtRow(int row) {
  OutlineItem item = itemAtRow(row);
  if (!item || !dataSource_) return Value();
  return dataSource_->objectValueForItem(*this, item);
}

bool OutlineView::isExpandable(OutlineItem item) {
  return item && dataSource_ && dataSource_->isItemExpandable(*this, item);
}

void OutlineView::expandItem(OutlineItem item, bool expandChildren) {
  // Only an item shown in a row may be expanded.
  if (rowForItem(item) < 0) return;
  expand(item, expandChildren);
  rebuild(false);
}

void OutlineView::expand(OutlineItem item, bool children) {
  if (!isExpandable(item)) return;
  // The delegate hears only of a real change: an item that was already open is not reported again.
  bool opened = expanded_.insert(item).second;
  if (opened && delegate_) delegate_->outlineViewItemDidExpand(*this, item);
  if (!children) return;
  int count = dataSource_->numberOfChildrenOfItem(*this, item);
  for (int i = 0; i < count; ++i)
    if (OutlineItem child = dataSource_->childOfItem(*this, i, item)) expand(child, true);
}

void OutlineView::collapseItem(OutlineItem item, bool collapseChildren) {
  if (!item) return;
  collapse(item, collapseChildren);
  // Rebuilding without forgetting keeps the collapsed item's open descendants, so they open again
  // along with it.
  rebuild(false);
}

void OutlineView::collapse(OutlineItem item, bool children) {
  // Children are collapsed before their parent, depth first.
  if (children && dataSource_ && isExpandable(item)) {
    int count = dataSource_->numberOfChildrenOfItem(*this, item);
    for (int i = 0; i < count; ++i)
      if (OutlineItem child = dataSource_->childOfItem(*this, i, item)) collapse(child, true);
  }
  // The delegate is told only when the item really was open, since erase returns the number of
  // items removed.
  if (expanded_.erase(item) && delegate_) delegate_->outlineViewItemDidCollapse(*this, item);
}

bool OutlineView::selectRow(int row) {
  OutlineItem item = itemAtRow(row);
  if (!item) return false;
  // Selecting the row that is already selected neither asks nor notifies the delegate.
  if (row == selectedRow_) return true;
  if (delegate_ && !delegate_->outlineViewShouldSelectItem(*this, item)) return false;
  selectedRow_ = row;
  setNeedsDisplay();
  if (delegate_) delegate_->outlineViewSelectionDidChange(*this);
  return true;
}

void OutlineView::deselectAll() {
  if (selectedRow_ < 0) return;
  // Clearing the selection is not offered to the delegate for refusal; it is only told afterwards.
  selectedRow_ = -1;
  if (delegate_) delegate_->outlineViewSelectionDidChange(*this);
}

bool OutlineView::canEditRow(int row) {
  OutlineItem item = itemAtRow(row);
  // Without a delegate every shown row may be edited; a delegate that does not override the method
  // refuses.
  return item && (!delegate_ || delegate_->outlineViewShouldEditItem(*this, item));
}

}  // namespace platform::ui
