#pragma once
// One column of a table or outline view: its identifier, width and the cell
// that draws its rows.

#include <memory>
#include <string>

#include "platform/ui/Cell.h"

namespace platform::ui {

class TableColumn {
 public:
  explicit TableColumn(std::string identifier) : identifier_(std::move(identifier)) {}

  const std::string& identifier() const { return identifier_; }
  double width() const { return width_; }
  void setWidth(double width) { width_ = width; }
  // Always present (a plain cell at first).
  const std::shared_ptr<Cell>& dataCell() const { return dataCell_; }
  void setDataCell(std::shared_ptr<Cell> cell) {
    dataCell_ = cell ? std::move(cell) : std::make_shared<Cell>();
  }

 private:
  std::string identifier_;
  double width_ = 100;
  std::shared_ptr<Cell> dataCell_ = std::make_shared<Cell>();
};

}  // namespace platform::ui
