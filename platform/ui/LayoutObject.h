#pragma once
// One object of a layout file as the loader hands it to an outlet: a view, a
// window, a menu item or a tab view item.

#include <memory>
#include <string>
#include <type_traits>
#include <variant>

#include "platform/ui/MenuItem.h"
#include "platform/ui/TabViewItem.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace platform::ui {

class LayoutObject {
 public:
  LayoutObject() = default;
  LayoutObject(std::shared_ptr<View> v) : v_(std::move(v)) {}
  LayoutObject(std::shared_ptr<Window> w) : v_(std::move(w)) {}
  LayoutObject(std::shared_ptr<MenuItem> m) : v_(std::move(m)) {}
  LayoutObject(std::shared_ptr<TabViewItem> t) : v_(std::move(t)) {}

  // The object as a T (a view or window class, MenuItem or TabViewItem);
  // none when it is something else.
  template <class T>
  std::shared_ptr<T> as() const {
    if constexpr (std::is_base_of_v<View, T>) {
      if (auto* v = std::get_if<std::shared_ptr<View>>(&v_)) return std::dynamic_pointer_cast<T>(*v);
    } else if constexpr (std::is_base_of_v<Window, T>) {
      if (auto* w = std::get_if<std::shared_ptr<Window>>(&v_)) return std::dynamic_pointer_cast<T>(*w);
    } else if constexpr (std::is_same_v<T, MenuItem>) {
      if (auto* m = std::get_if<std::shared_ptr<MenuItem>>(&v_)) return *m;
    } else if constexpr (std::is_same_v<T, TabViewItem>) {
      if (auto* t = std::get_if<std::shared_ptr<TabViewItem>>(&v_)) return *t;
    }
    return nullptr;
  }
  bool isEmpty() const { return std::holds_alternative<std::monostate>(v_); }
  // "View"-like class name of the object ("MenuItem", "TabViewItem" for those).
  std::string className() const;

 private:
  std::variant<std::monostate, std::shared_ptr<View>, std::shared_ptr<Window>, std::shared_ptr<MenuItem>,
               std::shared_ptr<TabViewItem>>
      v_;
};

inline std::string LayoutObject::className() const {
  if (auto* v = std::get_if<std::shared_ptr<View>>(&v_)) return (*v)->className();
  if (auto* w = std::get_if<std::shared_ptr<Window>>(&v_)) return (*w)->className();
  if (std::holds_alternative<std::shared_ptr<MenuItem>>(v_)) return "MenuItem";
  if (std::holds_alternative<std::shared_ptr<TabViewItem>>(v_)) return "TabViewItem";
  return "";
}

}  // namespace platform::ui
