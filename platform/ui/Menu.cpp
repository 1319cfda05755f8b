/*
 * Holds its items by shared pointer while each item keeps a plain pointer back to its menu. Every
 * insert sets that pointer, and every removal and the destructor clear it. Adding an item that
 * already sits in a menu first takes it out there, so an item is in one menu at most. Lookups scan
 * the list in order and return the first match or -1.
 */
#include "platform/ui/Menu.h"

#include <algorithm>

#include "platform/Exception.h"

namespace platform::ui {

Menu::~Menu() {
  // Clearing the back pointers keeps items that outlive the menu from pointing at it.
  for (auto& item : items_) item->menu_ = nullptr;
}

MenuItem* Menu::itemAtIndex(int index) const {
  if (index < 0 || index >= numberOfItems()) return nullptr;
  return items_[static_cast<std::size_t>(index)].get();
}

void Menu::addItem(std::shared_ptr<MenuItem> item) {
  if (!item) raise(kInvalidArgumentException, "a menu item is required");
  // Removing first means the end index is counted without the item: moving an item of a 3-item
  // menu to its end inserts at index 2.
  if (item->menu_) item->menu_->removeItem(item.get());
  insertItem(std::move(item), numberOfItems());
}

void Menu::insertItem(std::shared_ptr<MenuItem> item, int index) {
  if (!item) raise(kInvalidArgumentException, "a menu item is required");
  if (item->menu_) {
    // Moving within this menu shifts the positions after the item.
    if (item->menu_ == this && indexOfItem(item.get()) < index) --index;
    item->menu_->removeItem(item.get());
  }
  if (index < 0 || index > numberOfItems())
    raise(kRangeException,
          "menu index " + std::to_string(index) + " beyond " + std::to_string(numberOfItems()));
  // The back pointer is set before the shared pointer is moved into the list.
  item->menu_ = this;
  items_.insert(items_.begin() + index, std::move(item));
}

MenuItem& Menu::addItemWithTitle(std::string title) {
  auto item = std::make_shared<MenuItem>(std::move(title));
  addItem(item);
  // The reference stays valid while the menu, or any other holder, keeps the item.
  return *item;
}

void Menu::removeItemAtIndex(int index) {
  if (index < 0 || index >= numberOfItems())
    raise(kRangeException,
          "menu index " + std::to_string(index) + " beyond " + std::to_string(numberOfItems()));
  items_[static_cast<std::size_t>(index)]->menu_ = nullptr;
  items_.erase(items_.begin() + index);
}

void Menu::removeItem(MenuItem* item) {
  int index = indexOfItem(item);
  if (index >= 0) removeItemAtIndex(index);
}

void Menu::removeAllItems() {
  for (auto& item : items_) item->menu_ = nullptr;
  items_.clear();
}

int Menu::indexOfItem(const MenuItem* item) const {
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (items_[i].get() == item) return static_cast<int>(i);
  return -1;
}

int Menu::indexOfItemWithTitle(const std::string& title) const {
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (!items_[i]->isSeparatorItem() && items_[i]->title() == title) return static_cast<int>(i);
  return -1;
}

int Menu::indexOfItemWithTag(long tag) const {
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (!items_[i]->isSeparatorItem() && items_[i]->tag() == tag) return static_cast<int>(i);
  return -1;
}

int Menu::indexOfItemWithRepresentedObject(const Value& object) const {
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (!items_[i]->isSeparatorItem() && items_[i]->representedObject() == object) return static_cast<int>(i);
  return -1;
}

bool Menu::isItemEnabled(const MenuItem& item) const {
  // A separator is disabled even when the menu enables its items itself.
  if (item.isSeparatorItem()) return false;
  return autoenablesItems_ || item.isEnabled();
}

}  // namespace platform::ui
