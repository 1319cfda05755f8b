#pragma once
// A pop-up button: a menu of items of which one is selected. Item changes
// made through the pop-up keep the selection on the same item; adding the
// first item selects it. A pull-down pop-up has no selection.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Control.h"
#include "platform/ui/Menu.h"

namespace platform::ui {

class PopUpButton : public Control {
 public:
  explicit PopUpButton(Rect frame = {}, bool pullsDown = false);

  std::string className() const override { return "PopUpButton"; }

  Menu& menu() { return *menu_; }
  const Menu& menu() const { return *menu_; }
  // Replaces the menu; the selection goes to its first item (none when empty).
  void setMenu(std::shared_ptr<Menu> menu);
  bool pullsDown() const { return pullsDown_; }
  void setPullsDown(bool pullsDown);
  bool autoenablesItems() const { return menu_->autoenablesItems(); }
  void setAutoenablesItems(bool autoenables) { menu_->setAutoenablesItems(autoenables); }

  int numberOfItems() const { return menu_->numberOfItems(); }
  const std::vector<std::shared_ptr<MenuItem>>& itemArray() const { return menu_->items(); }
  std::vector<std::string> itemTitles() const;
  MenuItem* itemAtIndex(int index) const { return menu_->itemAtIndex(index); }
  MenuItem* itemWithTitle(const std::string& title) const { return menu_->itemWithTitle(title); }
  MenuItem* lastItem() const { return menu_->itemAtIndex(numberOfItems() - 1); }

  // As the toolkit does, adding or inserting an item by title first removes
  // any item that already has that title. Items added through menu() are not
  // checked.
  MenuItem& addItemWithTitle(const std::string& title);
  void addItemsWithTitles(const std::vector<std::string>& titles);
  // An index out of range raises RangeException.
  MenuItem& insertItemWithTitle(const std::string& title, int index);
  void addItem(std::shared_ptr<MenuItem> item) { insertItem(std::move(item), numberOfItems()); }
  void insertItem(std::shared_ptr<MenuItem> item, int index);
  void addSeparator() { addItem(MenuItem::separatorItem()); }
  // Removing the selected item selects the item that takes its place (or the
  // new last one); an index out of range raises RangeException.
  void removeItemAtIndex(int index);
  void removeItemWithTitle(const std::string& title);
  void removeAllItems();

  int indexOfItem(const MenuItem* item) const { return menu_->indexOfItem(item); }
  int indexOfItemWithTitle(const std::string& title) const { return menu_->indexOfItemWithTitle(title); }
  int indexOfItemWithTag(long tag) const { return menu_->indexOfItemWithTag(tag); }
  int indexOfItemWithRepresentedObject(const Value& object) const {
    return menu_->indexOfItemWithRepresentedObject(object);
  }

  // The selection (-1 / none when there is none). Selecting -1, an index out
  // of range or an item of another menu clears it.
  int indexOfSelectedItem() const;
  MenuItem* selectedItem() const;
  std::string titleOfSelectedItem() const;
  void selectItemAtIndex(int index);
  void selectItem(MenuItem* item) { selectItemAtIndex(item ? indexOfItem(item) : -1); }
  // False (selection unchanged) when no item has the title / tag.
  bool selectItemWithTitle(const std::string& title);
  bool selectItemWithTag(long tag);
  // Whether the user can choose the item at the index.
  bool isItemEnabledAtIndex(int index) const;

  // The user chooses an item: refused (false) while the pop-up or the item
  // is disabled; otherwise the item is selected and the action sent.
  bool chooseItemAtIndex(int index);
  bool chooseItemWithTitle(const std::string& title) {
    return chooseItemAtIndex(indexOfItemWithTitle(title));
  }

  // The value is the index of the selected item.
  Value objectValue() const override { return Value(indexOfSelectedItem()); }
  void setObjectValue(const Value& value) override { selectItemAtIndex(static_cast<int>(value.intValue())); }
  double doubleValue() const override { return indexOfSelectedItem(); }
  void setDoubleValue(double d) override { selectItemAtIndex(static_cast<int>(d)); }
  std::string stringValue() const override { return titleOfSelectedItem(); }
  void setStringValue(const std::string& s) override { selectItemWithTitle(s); }

 private:
  std::shared_ptr<Menu> menu_;
  std::shared_ptr<MenuItem> selected_;
  bool pullsDown_ = false;
};

}  // namespace platform::ui
