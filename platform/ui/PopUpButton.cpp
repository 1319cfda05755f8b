/*
 * Keeps the selection as a shared pointer to an item, not an index, so indexOfSelectedItem looks
 * it up in menu_ each time. The selection therefore follows its item when other items move.
 * Inserts and removals go through insertItem and removeItemAtIndex, which apply the first-item and
 * removed-selection rules, and a pull-down pop-up gets no selection from either.
 */
#include "platform/ui/PopUpButton.h"

#include <algorithm>

#include "platform/Exception.h"

namespace platform::ui {

PopUpButton::PopUpButton(Rect frame, bool pullsDown)
    : Control(frame), menu_(std::make_shared<Menu>()), pullsDown_(pullsDown) {}

void PopUpButton::setMenu(std::shared_ptr<Menu> menu) {
  // A null menu becomes an empty one, so menu_ is never null for the forwarding members.
  menu_ = menu ? std::move(menu) : std::make_shared<Menu>();
  selected_.reset();
  if (!pullsDown_ && numberOfItems() > 0) selected_ = menu_->items().front();
}

void PopUpButton::setPullsDown(bool pullsDown) {
  pullsDown_ = pullsDown;
  if (pullsDown_) selected_.reset();
}

std::vector<std::string> PopUpButton::itemTitles() const {
  std::vector<std::string> titles;
  for (const auto& item : menu_->items())
    titles.push_back(item->isSeparatorItem() ? std::string() : item->title());
  return titles;
}

MenuItem& PopUpButton::addItemWithTitle(const std::string& title) {
  // Removing first means numberOfItems counts without the duplicate, so a re-added title moves to
  // the end.
  removeItemWithTitle(title);
  return insertItemWithTitle(title, numberOfItems());
}

void PopUpButton::addItemsWithTitles(const std::vector<std::string>& titles) {
  for (const auto& t : titles) addItemWithTitle(t);
}

MenuItem& PopUpButton::insertItemWithTitle(const std::string& title, int index) {
  if (index < 0 || index > numberOfItems())
    raise(kRangeException,
          "pop-up index " + std::to_string(index) + " beyond " + std::to_string(numberOfItems()));
  // The range is checked against the count before removal, so the index may equal that count.
  // Example: with A, B, C, inserting "A" at 3 removes A, drops the index to 2, and gives B, C, A.
  int existing = indexOfItemWithTitle(title);
  if (existing >= 0) {
    removeItemAtIndex(existing);
    if (existing < index) --index;
  }
  auto item = std::make_shared<MenuItem>(title);
  insertItem(item, index);
  return *item;
}

void PopUpButton::insertItem(std::shared_ptr<MenuItem> item, int index) {
  menu_->insertItem(item, index);
  // This only selects the first item added to an empty, non-pull-down pop-up.
  if (!selected_ && !pullsDown_ && numberOfItems() == 1) selected_ = item;
}

void PopUpButton::removeItemAtIndex(int index) {
  MenuItem* item = menu_->itemAtIndex(index);
  bool wasSelected = item && item == selected_.get();
  menu_->removeItemAtIndex(index);
  if (!wasSelected) return;
  selected_.reset();
  // The item now at the removed index takes the selection, or else the new last item. Example:
  // with A, B, C and C selected, removing index 2 gives min(2, 1) = 1, so B.
  if (numberOfItems() > 0)
    selected_ = menu_->items()[static_cast<std::size_t>(std::min(index, numberOfItems() - 1))];
}

void PopUpButton::removeItemWithTitle(const std::string& title) {
  int index = indexOfItemWithTitle(title);
  if (index >= 0) removeItemAtIndex(index);
}

void PopUpButton::removeAllItems() {
  menu_->removeAllItems();
  selected_.reset();
}

int PopUpButton::indexOfSelectedItem() const { return selected_ ? menu_->indexOfItem(selected_.get()) : -1; }

MenuItem* PopUpButton::selectedItem() const { return menu_->itemAtIndex(indexOfSelectedItem()); }

std::string PopUpButton::titleOfSelectedItem() const {
  MenuItem* item = selectedItem();
  return item ? item->title() : std::string();
}

void PopUpButton::selectItemAtIndex(int index) {
  MenuItem* item = menu_->itemAtIndex(index);
  // itemAtIndex only validates the index; the shared pointer itself comes from the item list.
  selected_ = item ? menu_->items()[static_cast<std::size_t>(index)] : nullptr;
}

bool PopUpButton::selectItemWithTitle(const std::string& title) {
  int index = indexOfItemWithTitle(title);
  if (index < 0) return false;
  selectItemAtIndex(index);
  return true;
}

bool PopUpButton::selectItemWithTag(long tag) {
  int index = indexOfItemWithTag(tag);
  if (index < 0) return false;
  selectItemAtIndex(index);
  return true;
}

bool PopUpButton::isItemEnabledAtIndex(int index) const {
  MenuItem* item = menu_->itemAtIndex(index);
  return item && !item->isHidden() && menu_->isItemEnabled(*item);
}

bool PopUpButton::chooseItemAtIndex(int index) {
  // The selection is set before the action is sent, so the action's target sees the chosen item.
  if (!isEnabled() || isHiddenOrHasHiddenAncestor() || !isItemEnabledAtIndex(index)) return false;
  selectItemAtIndex(index);
  sendAction();
  return true;
}

}  // namespace platform::ui
