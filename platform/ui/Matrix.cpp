/*
 * Keeps the cells in one flat vector, row by row, so the cell at (r, c) sits at index r * columns
 * + c. The selection is kept as a row and column index, not as a cell. Every reshape (renewRows,
 * removeRow) clears a selection that falls outside the grid. In radio mode without empty selection
 * it then selects the first cell again. A user's choice runs chooseCellAtRow, which selects or
 * steps the cell's state and then sends the control's action.
 */
#include "platform/ui/Matrix.h"

#include <algorithm>

#include "platform/Exception.h"

namespace platform::ui {

Matrix::Matrix(Rect frame, Mode mode, int rows, int columns, std::shared_ptr<Cell> prototype)
    : Control(frame), mode_(mode) {
  // The prototype is set before the grid is built because makeCell copies prototype_, which
  // setPrototype never leaves null.
  setPrototype(std::move(prototype));
  renewRows(rows, columns);
}

void Matrix::setPrototype(std::shared_ptr<Cell> prototype) {
  if (!prototype) {
    prototype = std::make_shared<Cell>();
    prototype->setButtonType(ButtonType::Radio);
  }
  prototype_ = std::move(prototype);
}

std::shared_ptr<Cell> Matrix::makeCell() const {
  auto cell = prototype_->copy();
  cell->setState(kOffState);
  return cell;
}

void Matrix::adopt(const std::shared_ptr<Cell>& cell) { cell->setControlView(this); }

void Matrix::renewRows(int rows, int columns) {
  if (rows < 0 || columns < 0)
    raise(kRangeException, "a matrix cannot have a negative number of rows or columns");
  // A zero in either dimension empties both, so renewRows(3, 0) gives a 0 x 0 grid and rows *
  // columns always matches the cell count.
  if (rows == 0 || columns == 0) rows = columns = 0;
  std::vector<std::shared_ptr<Cell>> cells;
  cells.reserve(static_cast<std::size_t>(rows * columns));
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      std::shared_ptr<Cell> cell;
      // Old cells are indexed with the old column count: going from 2 x 3 to 3 x 2, cell (1, 1)
      // moves from index 1*3+1 = 4 to index 1*2+1 = 3.
      if (r < rows_ && c < columns_)
        cell = cells_[static_cast<std::size_t>(r * columns_ + c)];
      else
        cell = makeCell();
      adopt(cell);
      cells.push_back(std::move(cell));
    }
  // Only cells that dropped out of the grid lose their control view; kept cells were adopted again
  // above.
  for (auto& old : cells_)
    if (std::find(cells.begin(), cells.end(), old) == cells.end()) old->setControlView(nullptr);
  cells_ = std::move(cells);
  rows_ = rows;
  columns_ = columns;
  // A selection outside the new bounds is cleared, not moved.
  if (selectedRow_ >= rows_ || selectedColumn_ >= columns_) selectedRow_ = selectedColumn_ = -1;
  // This restores the radio rule that some cell is on whenever there are cells.
  if (selectedRow_ < 0 && mode_ == Mode::Radio && !allowsEmptySelection_ && !cells_.empty())
    selectCellAtRow(0, 0);
}

// On an empty grid the column count becomes 1, so 0 x 0 grows to 1 x 1 instead of collapsing back
// to zero.
void Matrix::addRow() { renewRows(rows_ + 1, columns_ == 0 ? 1 : columns_); }

void Matrix::addColumn() { renewRows(rows_ == 0 ? 1 : rows_, columns_ + 1); }

void Matrix::removeRow(int row) {
  if (row < 0 || row >= rows_) raise(kRangeException, "matrix row " + std::to_string(row) + " out of range");
  // A row's cells are contiguous, from row * columns_ for columns_ entries.
  auto begin = cells_.begin() + row * columns_;
  for (auto it = begin; it != begin + columns_; ++it) (*it)->setControlView(nullptr);
  cells_.erase(begin, begin + columns_);
  --rows_;
  // Removing the last row also zeroes the columns, keeping the 0 x 0 shape for an empty grid.
  if (rows_ == 0) columns_ = 0;
  // A selection below the removed row moves up one row with its cell.
  if (selectedRow_ == row)
    selectedRow_ = selectedColumn_ = -1;
  else if (selectedRow_ > row)
    --selectedRow_;
  if (selectedRow_ < 0 && mode_ == Mode::Radio && !allowsEmptySelection_ && !cells_.empty())
    selectCellAtRow(0, 0);
}

Cell* Matrix::cellAtRow(int row, int column) const {
  if (row < 0 || column < 0 || row >= rows_ || column >= columns_) return nullptr;
  return cells_[static_cast<std::size_t>(row * columns_ + column)].get();
}

Cell* Matrix::cellWithTag(long tag) const {
  for (const auto& c : cells_)
    if (c->tag() == tag) return c.get();
  return nullptr;
}

bool Matrix::getRowColumn(const Cell* cell, int* row, int* column) const {
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    if (cells_[i].get() != cell) continue;
    // With 3 columns, index 7 gives row 7 / 3 = 2 and column 7 % 3 = 1; columns_ is never zero
    // while there are cells.
    if (row) *row = static_cast<int>(i) / columns_;
    if (column) *column = static_cast<int>(i) % columns_;
    return true;
  }
  return false;
}

void Matrix::sizeToCells() {
  // With 3 columns of the default width 100 and spacing 1, the width is 300 + 2 * 1 = 302; spacing
  // only falls between cells.
  double w = columns_ * cellSize_.width + std::max(0, columns_ - 1) * intercellSpacing_.width;
  double h = rows_ * cellSize_.height + std::max(0, rows_ - 1) * intercellSpacing_.height;
  setFrameSize(Size{w, h});
}

Cell* Matrix::selectedCell() const { return cellAtRow(selectedRow_, selectedColumn_); }

void Matrix::selectCellAtRow(int row, int column) {
  Cell* target = cellAtRow(row, column);
  // Out of range goes through deselectAllCells, so in radio mode without empty selection the
  // current selection stays.
  if (!target) {
    deselectAllCells();
    return;
  }
  selectedRow_ = row;
  selectedColumn_ = column;
  // In the other modes the remaining cells keep their states; only the target is turned on.
  if (mode_ == Mode::Radio)
    for (auto& c : cells_) c->setState(c.get() == target ? kOnState : kOffState);
  else
    target->setState(kOnState);
}

bool Matrix::selectCellWithTag(long tag) { return selectCell(cellWithTag(tag)); }

bool Matrix::selectCell(const Cell* cell) {
  int row = -1, column = -1;
  if (!cell || !getRowColumn(cell, &row, &column)) return false;
  selectCellAtRow(row, column);
  return true;
}

void Matrix::deselectAllCells() {
  // Clearing is refused here so the radio rule of one cell on is never broken.
  if (mode_ == Mode::Radio && !allowsEmptySelection_ && !cells_.empty()) return;
  selectedRow_ = selectedColumn_ = -1;
  for (auto& c : cells_) c->setState(kOffState);
}

void Matrix::setEnabled(bool enabled) {
  Control::setEnabled(enabled);
  for (auto& c : cells_) c->setEnabled(enabled);
}

bool Matrix::chooseCellAtRow(int row, int column) {
  Cell* target = cellAtRow(row, column);
  // A hidden matrix, or a matrix inside a hidden view, refuses the choice as well.
  if (!target || !isEnabled() || !target->isEnabled() || isHiddenOrHasHiddenAncestor()) return false;
  // List and Track modes record the position and step only the target to its next state, leaving
  // the other cells alone.
  if (mode_ == Mode::Radio || mode_ == Mode::Highlight) {
    selectCellAtRow(row, column);
  } else {
    selectedRow_ = row;
    selectedColumn_ = column;
    target->setState(target->nextState());
  }
  // The action is sent after the state changes, so a target reading the value sees the new
  // selection.
  sendAction();
  return true;
}

bool Matrix::chooseCellWithTag(long tag) {
  int row = -1, column = -1;
  // An unknown tag gives a null cell, which matches no stored cell, so this returns false.
  if (!getRowColumn(cellWithTag(tag), &row, &column)) return false;
  return chooseCellAtRow(row, column);
}

Value Matrix::objectValue() const {
  Cell* c = selectedCell();
  return c ? Value(c->tag()) : Value();
}

std::string Matrix::stringValue() const {
  Cell* c = selectedCell();
  return c ? c->title() : std::string();
}

}  // namespace platform::ui
