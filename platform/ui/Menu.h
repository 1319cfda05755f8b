#pragma once
// A menu: an ordered list of items. Indices run from 0; -1 means "none".

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/MenuItem.h"

namespace platform::ui {

class Menu {
 public:
  Menu() = default;
  explicit Menu(std::string title) : title_(std::move(title)) {}
  ~Menu();
  Menu(const Menu&) = delete;
  Menu& operator=(const Menu&) = delete;

  const std::string& title() const { return title_; }
  void setTitle(std::string title) { title_ = std::move(title); }

  const std::vector<std::shared_ptr<MenuItem>>& items() const { return items_; }
  int numberOfItems() const { return static_cast<int>(items_.size()); }
  // None for an index out of range.
  MenuItem* itemAtIndex(int index) const;
  // Adds or inserts the item (an item already in a menu is moved); an index
  // out of range raises RangeException.
  void addItem(std::shared_ptr<MenuItem> item);
  void insertItem(std::shared_ptr<MenuItem> item, int index);
  MenuItem& addItemWithTitle(std::string title);
  void removeItemAtIndex(int index);
  void removeItem(MenuItem* item);
  void removeAllItems();

  int indexOfItem(const MenuItem* item) const;
  int indexOfItemWithTitle(const std::string& title) const;
  int indexOfItemWithTag(long tag) const;
  int indexOfItemWithRepresentedObject(const Value& object) const;
  MenuItem* itemWithTitle(const std::string& title) const { return itemAtIndex(indexOfItemWithTitle(title)); }
  MenuItem* itemWithTag(long tag) const { return itemAtIndex(indexOfItemWithTag(tag)); }

  // With auto-enabling on (the default), every item but separators counts as
  // enabled whatever its own flag says; with it off, the item's flag decides.
  bool autoenablesItems() const { return autoenablesItems_; }
  void setAutoenablesItems(bool autoenables) { autoenablesItems_ = autoenables; }
  bool isItemEnabled(const MenuItem& item) const;

 private:
  std::string title_;
  std::vector<std::shared_ptr<MenuItem>> items_;
  bool autoenablesItems_ = true;
};

}  // namespace platform::ui
