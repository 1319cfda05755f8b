#pragma once
// A cell that shows one row of a browser or a table column: a leaf has no
// children to open, and a wrapping cell breaks long text over lines.

#include <memory>
#include <string>

#include "platform/ui/Cell.h"

namespace platform::ui {

class BrowserCell : public Cell {
 public:
  using Cell::Cell;
  std::shared_ptr<Cell> copy() const override { return std::make_shared<BrowserCell>(*this); }

  bool isLeaf() const { return leaf_; }
  void setLeaf(bool leaf) { leaf_ = leaf; }
  bool wraps() const { return wraps_; }
  void setWraps(bool wraps) { wraps_ = wraps; }

 private:
  bool leaf_ = false;
  bool wraps_ = false;
};

}  // namespace platform::ui
