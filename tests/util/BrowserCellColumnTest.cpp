/*
 * Checks setBrowserCellToColumn on an outline view with two columns. The named column gets a new
 * leaf, wrapping browser cell, which the call also returns, and the other column keeps the data
 * cell it had. An unknown column or a null table gives nullptr.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/BrowserCell.h"
#include "platform/ui/OutlineView.h"
#include "platform/ui/TableColumn.h"
#include "util/ControlFunctions.h"

namespace {

using ComTavRinKZ2M4_Plugin::setBrowserCellToColumn;

TEST(BrowserCellColumn, TheNamedColumnGetsAWrappingLeafCellAndOthersStayAsTheyWere) {
  platform::ui::OutlineView table;
  auto name = std::make_shared<platform::ui::TableColumn>("name");
  auto value = std::make_shared<platform::ui::TableColumn>("value");
  table.addTableColumn(name);
  table.addTableColumn(value);
  // Kept so that the untouched column's cell can be compared by identity afterwards.
  const auto plain = value->dataCell();

  auto cell = setBrowserCellToColumn(&table, "name");
  ASSERT_TRUE(cell);
  EXPECT_TRUE(cell->isLeaf());
  EXPECT_TRUE(cell->wraps());
  EXPECT_EQ(name->dataCell(), cell);
  EXPECT_EQ(value->dataCell(), plain);

  EXPECT_EQ(setBrowserCellToColumn(&table, "missing"), nullptr);
  EXPECT_EQ(setBrowserCellToColumn(nullptr, "name"), nullptr);
  // A copy keeps the cell's kind and its settings.
  auto copy = std::dynamic_pointer_cast<platform::ui::BrowserCell>(cell->copy());
  ASSERT_TRUE(copy);
  EXPECT_TRUE(copy->isLeaf() && copy->wraps());
}

}  // namespace
