#pragma once
// One item of a menu: a title, a represented object, a tag, an image, an
// enabled flag, a state; or a separator.

#include <memory>
#include <string>

#include "platform/Value.h"
#include "platform/ui/Cell.h"
#include "platform/ui/Image.h"

namespace platform::ui {

class Menu;

class MenuItem {
 public:
  MenuItem() = default;
  explicit MenuItem(std::string title) : title_(std::move(title)) {}
  static std::shared_ptr<MenuItem> separatorItem();

  const std::string& title() const { return title_; }
  void setTitle(std::string title) { title_ = std::move(title); }
  bool isSeparatorItem() const { return separator_; }
  const Value& representedObject() const { return representedObject_; }
  void setRepresentedObject(Value object) { representedObject_ = std::move(object); }
  long tag() const { return tag_; }
  void setTag(long tag) { tag_ = tag; }
  const std::shared_ptr<Image>& image() const { return image_; }
  void setImage(std::shared_ptr<Image> image) { image_ = std::move(image); }
  // The item's own flag; a menu that enables its items by itself ignores it
  // (see Menu::isItemEnabled).
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isHidden() const { return hidden_; }
  void setHidden(bool hidden) { hidden_ = hidden; }
  int state() const { return state_; }
  void setState(int state) { state_ = state; }
  const std::string& toolTip() const { return toolTip_; }
  void setToolTip(std::string tip) { toolTip_ = std::move(tip); }

  // The menu that holds the item (not owned); none outside a menu.
  Menu* menu() const { return menu_; }

 private:
  friend class Menu;
  std::string title_;
  bool separator_ = false;
  Value representedObject_;
  long tag_ = 0;
  std::shared_ptr<Image> image_;
  bool enabled_ = true;
  bool hidden_ = false;
  int state_ = kOffState;
  std::string toolTip_;
  Menu* menu_ = nullptr;
};

}  // namespace platform::ui
