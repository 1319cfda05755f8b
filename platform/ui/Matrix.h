#pragma once
// A matrix: a grid of cells, in rows and columns, counted row by row. In
// radio mode the selected cell is on and every other off, and unless empty
// selection is allowed there always is a selected cell (the first one when
// cells are made). The matrix is one control: its action is sent when the
// user chooses a cell.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Control.h"

namespace platform::ui {

class Matrix : public Control {
 public:
  enum class Mode { Radio, Highlight, List, Track };

  // rows x columns cells, each a copy of the prototype (a radio cell when none).
  explicit Matrix(Rect frame = {}, Mode mode = Mode::Radio, int rows = 0, int columns = 0,
                  std::shared_ptr<Cell> prototype = nullptr);

  std::string className() const override { return "Matrix"; }

  Mode mode() const { return mode_; }
  void setMode(Mode mode) { mode_ = mode; }
  bool allowsEmptySelection() const { return allowsEmptySelection_; }
  void setAllowsEmptySelection(bool allows) { allowsEmptySelection_ = allows; }
  const std::shared_ptr<Cell>& prototype() const { return prototype_; }
  void setPrototype(std::shared_ptr<Cell> prototype);

  int numberOfRows() const { return rows_; }
  int numberOfColumns() const { return columns_; }
  // Re-shapes the grid: cells that keep their row and column stay, new ones
  // are copies of the prototype. The selection survives when its cell does.
  void renewRows(int rows, int columns);
  void addRow();
  void addColumn();
  void removeRow(int row);

  // All cells, row by row.
  const std::vector<std::shared_ptr<Cell>>& cells() const { return cells_; }
  // None out of range.
  Cell* cellAtRow(int row, int column) const;
  Cell* cellWithTag(long tag) const;
  // Row and column of a cell; false when it is not in the matrix.
  bool getRowColumn(const Cell* cell, int* row, int* column) const;

  Size cellSize() const { return cellSize_; }
  void setCellSize(Size size) { cellSize_ = size; }
  Size intercellSpacing() const { return intercellSpacing_; }
  void setIntercellSpacing(Size spacing) { intercellSpacing_ = spacing; }
  // Makes the frame exactly fit the cells.
  void sizeToCells();

  // The selection: -1 / none without one.
  Cell* selectedCell() const;
  int selectedRow() const { return selectedRow_; }
  int selectedColumn() const { return selectedColumn_; }
  using Control::cell;
  Cell* cell() override { return selectedCell(); }
  // Selects (in radio mode: turns on that cell and off every other). An
  // index out of range, or -1, clears the selection as deselectAllCells does.
  void selectCellAtRow(int row, int column);
  bool selectCellWithTag(long tag);
  bool selectCell(const Cell* cell);
  // Turns every cell off and clears the selection; does nothing in radio mode
  // without empty selection.
  void deselectAllCells();

  // Enabling the matrix enables every cell; cells may be disabled one by one.
  void setEnabled(bool enabled) override;

  // The user clicks a cell: refused (false) while the matrix or the cell is
  // disabled; otherwise it is selected and the action sent.
  bool chooseCellAtRow(int row, int column);
  bool chooseCellWithTag(long tag);

  // The value is the selected cell's tag.
  Value objectValue() const override;
  void setObjectValue(const Value& value) override { selectCellWithTag(static_cast<long>(value.intValue())); }
  double doubleValue() const override { return static_cast<double>(objectValue().intValue()); }
  void setDoubleValue(double d) override { selectCellWithTag(static_cast<long>(d)); }
  std::string stringValue() const override;

 private:
  std::shared_ptr<Cell> makeCell() const;
  void adopt(const std::shared_ptr<Cell>& cell);

  Mode mode_;
  bool allowsEmptySelection_ = false;
  std::shared_ptr<Cell> prototype_;
  int rows_ = 0, columns_ = 0;
  std::vector<std::shared_ptr<Cell>> cells_;
  int selectedRow_ = -1, selectedColumn_ = -1;
  Size cellSize_{100, 20};
  Size intercellSpacing_{1, 2};
};

}  // namespace platform::ui
